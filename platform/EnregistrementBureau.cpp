#include "platform/EnregistrementBureau.h"

#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <filesystem>

#include "base/Services.h"
#include "platform/FichiersBureau.h"
#include "text/Dossiers.h"
#include "fileio/Fichiers.h"

namespace fs = std::filesystem;

namespace {
std::string Variable(const char* nom) {
  auto v = services().environnement->Variable(nom);
  return v && !v->empty() && v->front() == '/' ? *v : std::string();
}

std::string Dossier(std::string d) {
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

bool Existe(const std::string& f) {
  std::error_code ec;
  return fs::is_regular_file(f, ec);
}

// Present in the user's folder or in one of the system's.
bool Present(const TemplacementsBureau& e, const std::string& relatif) {
  if (!e.donneesUtilisateur.empty() && Existe(e.donneesUtilisateur + "/" + relatif)) return true;
  for (const std::string& d : e.donneesSysteme)
    if (Existe(d + "/" + relatif)) return true;
  return false;
}

bool Ecrit(const std::string& fichier, std::string_view texte) {
  std::error_code ec;
  fs::create_directories(fs::path(fichier).parent_path(), ec);
  return !ec && EcritFichierAtomique(fichier, texte);
}

// A tool of the desktop run on a folder, when it is installed; a bounded wait, its result ignored.
void Outil(const char* nom, const std::string& dossier) {
  const QString programme = QStandardPaths::findExecutable(nom);
  if (programme.isEmpty()) return;
  QProcess p;
  p.start(programme, {QString::fromStdString(dossier)});
  if (!p.waitForFinished(10000)) p.kill();
}

// An argument of the entry's Exec line: quoted when it holds characters the format reserves.
std::string ArgumentExec(const std::string& a) {
  if (a.find_first_of(" \t\n\"'\\><~|&;$*?#()`=%") == std::string::npos) return a;
  std::string r = "\"";
  for (char c : a) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') r += '\\';
    r += c;
  }
  r += '"';
  // the entry's own escapes come on top: a backslash and a percent sign are doubled
  std::string s;
  for (char c : r) {
    if (c == '\\') s += "\\\\";
    else if (c == '%') s += "%%";
    else s += c;
  }
  return s;
}
}  // namespace

std::optional<std::string> AjouteDefautMimeapps(std::string_view texte, std::string_view type,
                                                std::string_view entree) {
  auto sansBlancs = [](std::string_view l) {
    constexpr std::string_view blancs = " \t\r\n";
    const size_t d = l.find_first_not_of(blancs);
    if (d == std::string_view::npos) return std::string_view();
    return l.substr(d, l.find_last_not_of(blancs) - d + 1);
  };
  bool dansSection = false;
  size_t apresTitre = std::string_view::npos;  // where the first heading's line ends
  for (size_t debut = 0; debut < texte.size();) {
    size_t fin = texte.find('\n', debut);
    fin = fin == std::string_view::npos ? texte.size() : fin + 1;
    const std::string_view ligne = sansBlancs(texte.substr(debut, fin - debut));
    if (!ligne.empty() && ligne.front() == '[') {
      dansSection = ligne == "[Default Applications]";
      if (dansSection && apresTitre == std::string_view::npos) apresTitre = fin;
    } else if (dansSection) {
      const size_t egal = ligne.find('=');
      if (egal != std::string_view::npos && sansBlancs(ligne.substr(0, egal)) == type) return std::nullopt;
    }
    debut = fin;
  }
  const std::string cle = std::string(type) + "=" + std::string(entree) + "\n";
  std::string r(texte);
  if (apresTitre != std::string_view::npos) {
    // a heading on the file's last line, without its line end
    if (apresTitre == r.size() && !r.empty() && r.back() != '\n') r += '\n', ++apresTitre;
    r.insert(apresTitre, cle);
  } else {
    if (!r.empty() && r.back() != '\n') r += '\n';
    r += "[Default Applications]\n" + cle;
  }
  return r;
}

TemplacementsBureau EmplacementsBureau() {
  TemplacementsBureau e;
  const std::string home = RepertoirePersonnel();
  e.donneesUtilisateur = Variable("XDG_DATA_HOME");
  if (e.donneesUtilisateur.empty() && !home.empty()) e.donneesUtilisateur = home + "/.local/share";
  e.configUtilisateur = Variable("XDG_CONFIG_HOME");
  if (e.configUtilisateur.empty() && !home.empty()) e.configUtilisateur = home + "/.config";
  std::string dirs = services().environnement->Variable("XDG_DATA_DIRS").value_or("");
  if (dirs.empty()) dirs = "/usr/local/share/:/usr/share/";
  size_t debut = 0;
  while (debut <= dirs.size()) {
    size_t fin = dirs.find(':', debut);
    if (fin == std::string::npos) fin = dirs.size();
    const std::string d = dirs.substr(debut, fin - debut);
    if (!d.empty() && d.front() == '/') e.donneesSysteme.push_back(Dossier(d));
    debut = fin + 1;
  }
  e.donneesUtilisateur = Dossier(e.donneesUtilisateur);
  e.configUtilisateur = Dossier(e.configUtilisateur);
  return e;
}

std::string EntreeBureauPour(const std::string& programme) {
  std::string texte(TexteEntreeBureau);
  const std::string cle = "\nExec=vexmetra ";
  const size_t p = texte.find(cle);
  if (p != std::string::npos) texte.replace(p + 6, 8, ArgumentExec(programme));
  return texte;
}

TenregistrementBureau EnregistreTypeFichier(const TemplacementsBureau& e, const std::string& programme) {
  TenregistrementBureau r;
  const std::string paquet = std::string("mime/packages/") + NomPaquetMime;
  const std::string entree = std::string("applications/") + NomEntreeBureau;
  if (!e.donneesUtilisateur.empty()) {
    if (!Present(e, paquet) && Ecrit(e.donneesUtilisateur + "/" + paquet, TexteTypeMime)) {
      r.typeEcrit = true;
      Outil("update-mime-database", e.donneesUtilisateur + "/mime");
    }
    if (!programme.empty() && !Present(e, entree) &&
        Ecrit(e.donneesUtilisateur + "/" + entree, EntreeBureauPour(programme))) {
      r.entreeEcrite = true;
      Outil("update-desktop-database", e.donneesUtilisateur + "/applications");
    }
  }
  // the program becomes the type's default application only when the type has none
  if (!e.configUtilisateur.empty()) {
    // the file belongs to the user and other programs: only our own line is added, every other byte kept
    const std::string nom = e.configUtilisateur + "/mimeapps.list";
    std::error_code ec;
    std::optional<std::string> texte;
    if (!fs::exists(nom, ec)) {
      if (!ec) texte.emplace();
    } else {
      texte = LitFichierEntier(nom);
    }
    if (texte)
      if (const auto nouveau = AjouteDefautMimeapps(*texte, TypeMimeVexmetra, NomEntreeBureau))
        r.defautEcrit = Ecrit(nom, *nouveau);
    // the program's folder, with its final '/', in the program's native settings
    if (!programme.empty()) {
      QSettings reglages(QString::fromStdString(e.configUtilisateur + "/Vexmetra/Vexmetra.conf"),
                         QSettings::NativeFormat);
      const QString dossier = QFileInfo(QString::fromStdString(programme)).absolutePath() + "/";
      // written only when it changed: a close rewrites nothing of the user's
      for (const char* cle : {"Path", "Vexmetra/Path"})
        if (reglages.value(cle).toString() != dossier) reglages.setValue(cle, dossier);
      reglages.sync();
      r.cheminEcrit = reglages.status() == QSettings::NoError;
    }
  }
  return r;
}
