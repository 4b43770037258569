#include "documents/kv3/Kv3Commun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/Avancement.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/kv3/EcritureKv3.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "fileio/ReelFichier.h"

namespace kv3 {

bool EstSection(std::string_view ligne) { return ligne.substr(0, Livre.size()) == Livre; }
bool EstSousSection(std::string_view ligne) { return !ligne.empty() && ligne.front() == '&'; }
bool Contient(std::string_view ligne, std::string_view mot) { return ligne.find(mot) != std::string_view::npos; }

bool MotA4(std::string_view ligne, std::string_view mot) {
  // the fourth character: three characters of UTF-8 skipped
  std::size_t i = 0;
  for (int c = 0; c < 3 && i < ligne.size(); ++c) {
    ++i;
    while (i < ligne.size() && (static_cast<unsigned char>(ligne[i]) & 0xC0) == 0x80) ++i;
  }
  return i <= ligne.size() && ligne.substr(i, mot.size()) == mot;
}

void SauteSousSections(TFichierTexte& f) {
  std::string l;
  while (EstSousSection(f.LigneLue)) {
    const int n = NbreItemSection(f.LigneLue);
    for (int i = 0; i < n && !f.FinFichier; ++i) f.LitLigne(l);
    f.LitLigne(l);
  }
}

void SauteSection(TFichierTexte& f, int n) {
  std::string l;
  for (int i = 0; i < n && !f.FinFichier; ++i) f.LitLigne(l);
  f.LitLigne(l);
  SauteSousSections(f);
}

std::vector<std::string> LignesAnsi(TFichierTexte& f, int n, bool& incomplet) {
  std::vector<std::string> lignes;
  std::string l;
  for (int i = 0; i < n; ++i) {
    f.LitLigneAnsi(l);
    if (f.FinFichier) {
      incomplet = true;
      break;
    }
    lignes.push_back(l);
  }
  return lignes;
}

std::string NomLu(std::string nom) {
  if (nom == "Longueur d''onde" || nom == "Longueur d'onde") return "λ";
  if (nom == "%") return "T";
  return nom;
}

std::string NomDefini(std::string_view ligne) {
  const std::size_t egal = ligne.find('=');
  if (egal == std::string_view::npos) return {};
  std::string_view avant = ligne.substr(0, egal);
  avant = avant.substr(0, avant.find_first_of("['"));
  std::string nom;
  for (char c : avant)
    if (static_cast<unsigned char>(c) > ' ') nom.push_back(c);
  return nom;
}

namespace {
bool CaractereDeNom(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string MajusculesAscii(std::string_view s) {
  std::string m(s);
  for (char& c : m)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return m;
}
}  // namespace

std::string ReecritLigneAncienne(std::string ligne) {
  std::string haut = MajusculesAscii(ligne);
  if (haut.rfind("FOR ", 0) == 0) {
    const Tgrandeur* npoints = ctx().grandeurs[cNpoints];
    for (std::string_view mot : {" NOMBRE", " NBRE", " NPOINTS", " N"}) {
      // beyond the tenth character, and the whole word: a name such as Nmax is not the point count
      std::size_t p = haut.find(mot, 10);
      while (p != std::string::npos && p + mot.size() < haut.size() && CaractereDeNom(haut[p + mot.size()]))
        p = haut.find(mot, p + 1);
      if (p == std::string::npos || !npoints) continue;
      ligne.replace(p, mot.size(), " " + npoints->nom);
      haut = MajusculesAscii(ligne);
      break;
    }
  }
  const std::size_t env = haut.find("ENVNEG(");
  if (env != std::string::npos) {
    ligne.erase(env + 3, 3);
    // ",min" before the parenthesis that closes the envelope's
    int profondeur = 0;
    std::size_t fin = std::string::npos;
    for (std::size_t i = env + 3; i < ligne.size(); ++i) {
      if (ligne[i] == '(') ++profondeur;
      else if (ligne[i] == ')' && --profondeur == 0) {
        fin = i;
        break;
      }
    }
    if (fin != std::string::npos) ligne.insert(fin, ",min");
  }
  return ligne;
}

std::string TexteFormule(std::string_view ligne) {
  std::string s(ligne);
  struct Remplacement {
    std::string_view de, vers;
  };
  static constexpr Remplacement remplacements[] = {
      {"\u2264", "<="}, {"\u2265", ">="}, {"\u2219", "\u00B7"}, {"\u22C5", "\u00B7"}};
  for (const auto& r : remplacements)
    for (std::size_t p = s.find(r.de); p != std::string::npos; p = s.find(r.de, p + r.vers.size()))
      s.replace(p, r.de.size(), r.vers);
  return s;
}

std::string TavertissementsLecture::Texte() const {
  std::vector<std::string> lignes;
  if (debutIncomplet) lignes.emplace_back(MsgFichierIncompletDebut);
  for (int p : pagesIncompletes) lignes.push_back(std::string(MsgFichierIncomplet) + std::to_string(p));
  for (int p : pagesSansMemoire) lignes.push_back(std::string(MsgMemoireLecture) + std::to_string(p));
  if (maxLignes) lignes.emplace_back(MsgMaxLignes);
  if (maxPages) lignes.emplace_back(MsgMaxPages);
  if (maxGrandeurs) lignes.emplace_back(MsgMaxGrandeurs);
  if (tropDeColonnes) lignes.emplace_back(MsgTropDeColonnes);
  std::string t;
  for (const auto& l : lignes) t += (t.empty() ? "" : "\n") + l;
  return t;
}

void TavertissementsLecture::Affiche() const {
  const std::string t = Texte();
  if (!t.empty()) services().dialogues->Information(t);
}

namespace {
bool DebutDeSection(std::string_view o) {
  return !o.empty() && (o.front() == '&' || static_cast<unsigned char>(o.front()) == 0xA3 ||
                        o.substr(0, 2) == "\xC2\xA3");
}
}  // namespace

namespace {
// Rows of a value section read from the file, parsed on worker threads while the file's next rows are read.
struct TlotRangees {
  enum Fin { plein, finFichier, section, vide } fin = plein;
  std::string octets;                 // the rows as the file holds them, line ends included
  std::vector<std::size_t> debuts, fins;  // where each row starts and ends in octets, its line end excluded
  std::vector<double> valeurs;         // k per row, when the workers do not store them
  std::vector<int> lus;                // values each row gave
  // Where the workers store the values of whole rows themselves: the column of each value (none: dropped), the row
  // of the lot's first line and the rows the columns hold. Without columns the values are kept in valeurs.
  std::vector<double*> colonnes;
  int premiere = 0, limite = 0;
  int Nbre() const { return static_cast<int>(debuts.size()); }
  std::string_view Ligne(int i) const { return std::string_view(octets).substr(debuts[i], fins[i] - debuts[i]); }
};

// Worker threads parsing the rows of one lot at a time, by slices taken in turn; the calling thread takes slices
// too once it has read the next lot.
class TanalyseRangees {
public:
  TanalyseRangees(int k, int taches) : k_(k) {
    try {
      for (int t = 1; t < taches; ++t) ouvriers_.emplace_back([this] { Travaille(); });
    } catch (const std::system_error&) {
      // fewer threads: the calling thread parses what they do not
    }
  }
  ~TanalyseRangees() {
    {
      std::lock_guard verrou(m_);
      arret_ = true;
    }
    cv_.notify_all();
    for (auto& t : ouvriers_) t.join();
  }
  TanalyseRangees(const TanalyseRangees&) = delete;
  TanalyseRangees& operator=(const TanalyseRangees&) = delete;

  void Lance(TlotRangees& lot) {
    const int m = lot.Nbre();
    lot.valeurs.resize(lot.colonnes.empty() ? static_cast<std::size_t>(m) * std::max(k_, 1) : 0);
    lot.lus.resize(static_cast<std::size_t>(m));
    {
      std::lock_guard verrou(m_);
      lot_ = &lot;
      prochaine_ = 0;
      tranches_ = (m + Tranche - 1) / Tranche;
      ++generation_;
    }
    cv_.notify_all();
  }
  // Takes the slices left, then waits for those the workers hold. A worker's failure is thrown here.
  void Attend() {
    while (Prend()) {
    }
    std::unique_lock verrou(m_);
    cv_.wait(verrou, [&] { return enCours_ == 0; });
    lot_ = nullptr;
    if (erreur_) std::rethrow_exception(erreur_);
  }

private:
  static constexpr int Tranche = 512;

  // Parses one slice of the lot; false when none is left.
  bool Prend() {
    TlotRangees* lot;
    int t;
    {
      std::lock_guard verrou(m_);
      if (!lot_ || prochaine_ >= tranches_) return false;
      lot = lot_;
      t = prochaine_++;
      ++enCours_;
    }
    try {
      const int fin = std::min(lot->Nbre(), (t + 1) * Tranche);
      if (lot->colonnes.empty()) {
        for (int i = t * Tranche; i < fin; ++i)
          lot->lus[i] = LitRangee(lot->Ligne(i), lot->valeurs.data() + static_cast<std::size_t>(i) * std::max(k_, 1), k_);
      } else {
        std::vector<double> v(std::max(k_, 1));
        for (int i = t * Tranche; i < fin; ++i) {
          const int lus = lot->lus[i] = LitRangee(lot->Ligne(i), v.data(), k_);
          const int r = lot->premiere + i;
          if (lus < k_ || r >= lot->limite) continue;
          for (int j = 0; j < k_; ++j)
            if (double* c = lot->colonnes[j]) c[r] = v[j];
        }
      }
    } catch (...) {
      std::lock_guard verrou(m_);
      if (!erreur_) erreur_ = std::current_exception();
    }
    {
      std::lock_guard verrou(m_);
      --enCours_;
    }
    cv_.notify_all();
    return true;
  }
  void Travaille() {
    long vue = 0;
    for (;;) {
      {
        std::unique_lock verrou(m_);
        cv_.wait(verrou, [&] { return arret_ || generation_ != vue; });
        if (arret_) return;
        vue = generation_;
      }
      while (Prend()) {
      }
    }
  }

  const int k_;
  std::mutex m_;
  std::condition_variable cv_;
  TlotRangees* lot_ = nullptr;
  int prochaine_ = 0, tranches_ = 0, enCours_ = 0;
  long generation_ = 0;
  bool arret_ = false;
  std::exception_ptr erreur_;
  std::vector<std::thread> ouvriers_;
};
}  // namespace

bool LitRangees(TFichierTexte& f, Tpage& page, const std::vector<TcodeGrandeur>& colonnes, int n, bool incertitudes,
                bool croissance, const std::vector<TcodeGrandeur>& exp, TavertissementsLecture& avert,
                bool calculees) {
  const int k = static_cast<int>(colonnes.size());
  const auto& reglage = reglageRangees();
  const int parLot = reglage.lignesParBloc > 0 ? reglage.lignesParBloc : 16384;
  TanalyseRangees analyse(k, n > parLot ? (reglage.taches > 0 ? reglage.taches : ProcesseursDisponibles()) : 1);
  std::string tampon;
  // The next rows, up to a lot, until the end of the file, a section's start or an empty line (a damaged row when
  // values are expected); the line that stopped it is taken as the line read. The file's bytes are read by blocks
  // straight into the lot; those past its last row start the next lot, or go back to the file after the last one.
  int lues = 0;
  std::string reste;
  double parLigne = 0;  // bytes a row, as read so far: the blocks asked for end near the lot's last row
  auto lit = [&](TlotRangees& lot) {
    lot.octets.assign(reste);
    reste.clear();
    lot.debuts.clear();
    lot.fins.clear();
    lot.fin = TlotRangees::plein;
    std::size_t pos = 0;
    bool finSource = false;
    auto garde = [&](std::size_t fin) {
      // the bytes past fin go back to the file
      f.Rend(std::string_view(lot.octets).substr(fin));
      lot.octets.resize(fin);
    };
    while (lot.Nbre() < parLot && lues < n) {
      const char* base = lot.octets.data();
      const void* nl = pos < lot.octets.size() ? std::memchr(base + pos, '\n', lot.octets.size() - pos) : nullptr;
      std::size_t fin = lot.octets.size(), suite = fin;
      if (nl) {
        fin = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
        suite = fin + 1;
      } else if (!finSource) {
        const double lignes = std::min(parLot - lot.Nbre(), n - lues) + 1;
        const std::size_t bloc = std::clamp<std::size_t>(static_cast<std::size_t>(lignes * parLigne), 1 << 16, 1 << 22);
        const std::size_t avant = lot.octets.size();
        lot.octets.resize(avant + bloc);
        const std::size_t lus = f.LitBloc(lot.octets.data() + avant, bloc);
        lot.octets.resize(avant + lus);
        finSource = lus < bloc;
        continue;
      } else if (pos == fin) {
        std::string_view o;
        f.LitOctets(o);  // the end of the file, as a line read tells it
        lot.fin = TlotRangees::finFichier;
        return;
      }  // else the file's last line, without its end
      std::string_view o(lot.octets.data() + pos, fin - pos);
      if (!o.empty() && o.back() == '\r') o.remove_suffix(1);
      if (DebutDeSection(o) || (o.empty() && k > 0)) {
        lot.fin = o.empty() ? TlotRangees::vide : TlotRangees::section;
        garde(pos);
        f.LitOctets(o);
        f.PrendLigne(o, tampon);
        return;
      }
      lot.debuts.push_back(pos);
      lot.fins.push_back(pos + o.size());
      pos = suite;
      ++lues;
    }
    if (lot.Nbre() > 0) parLigne = static_cast<double>(pos) / lot.Nbre();
    if (lues < n) {
      reste.assign(lot.octets, pos);
      lot.octets.resize(pos);
    } else {
      garde(pos);
    }
  };
  // A page's values are stored by the workers straight into its columns, sized once for the rows announced as far
  // as the bytes left can hold them (a row takes two bytes a value at least): a lying count costs no memory.
  const bool direct = croissance && !incertitudes && k > 0;
  constexpr std::int64_t Avance = std::int64_t{64} << 20;
  std::int64_t prevu = 0;  // bytes asked ahead of the reading
  bool memoire = false;
  if (direct) {
    const std::int64_t possibles = f.OctetsRestants() / (2 * k) + 1;
    const int prevues = static_cast<int>(std::min<std::int64_t>({n, MaxLignes, possibles}));
    f.Prevoit(Avance);  // read from the disk while the columns are made, and kept ahead of the reading
    prevu = Avance;
    if (prevues > page.NmesMax) page.SetNmes(prevues, calculees);  // on failure the lots grow the page as they come
  }
  // the experimental columns the section does not give, missing in the rows it adds, and their uncertainties
  std::vector<TcodeGrandeur> manquantes;
  if (direct)
    for (TcodeGrandeur code : exp)
      if (code >= 0 && code < NbreSlots && std::find(colonnes.begin(), colonnes.end(), code) == colonnes.end())
        manquantes.push_back(code);
  auto destinations = [&](TlotRangees& lot, int premiere) {
    lot.colonnes.clear();
    if (!direct) return;
    const int m = lot.Nbre();
    if (!memoire && std::min(premiere + m, MaxLignes) > page.NmesMax && !page.SetNmes(std::min(premiere + m, MaxLignes), calculees)) {
      memoire = true;
      avert.pagesSansMemoire.insert(page.Numero);
    }
    lot.premiere = premiere;
    lot.limite = std::min(page.NmesMax, MaxLignes);
    for (int j = 0; j < k; ++j) {
      const TcodeGrandeur code = colonnes[j];
      TVecteur* c = code >= 0 && code < NbreSlots ? page.ValeurVar[code].get() : nullptr;
      lot.colonnes.push_back(c && c->size() >= static_cast<std::size_t>(lot.limite) ? c->data() : nullptr);
    }
  };
  // rows a..b of the page, missing in the columns given
  auto manque = [&](const std::vector<TVecteur*>& cols, int a, int b) {
    for (TVecteur* c : cols)
      if (c && a < b && static_cast<std::size_t>(b) <= c->size()) std::fill(c->begin() + a, c->begin() + b, NAN);
  };
  TlotRangees lots[2];
  int courant = 0, r = 0, stockees = 0;
  bool ligneEnAttente = false, suite = true;
  // the page ends at the last row stored, also when a failure ends the reading
  struct Tfin {
    Tpage& page;
    const int& stockees;
    bool croissance, calculees;
    ~Tfin() {
      if (croissance) page.SetNmes(stockees, calculees);
    }
  } fin{page, stockees, croissance, calculees};
  lit(lots[0]);
  while (suite) {
    TlotRangees& lot = lots[courant];
    if (direct && prevu < Avance / 2) {
      f.Prevoit(Avance);
      prevu = Avance;
    }
    destinations(lot, r);
    analyse.Lance(lot);
    // the next lot is read while this one is parsed
    TlotRangees& suivant = lots[1 - courant];
    const bool encore = lot.fin == TlotRangees::plein && lues < n;
    if (encore) lit(suivant);
    analyse.Attend();
    const int m = lot.Nbre();
    bool abime = false;
    if (direct) {
      const int premiere = r;
      for (int i = 0; i < m; ++i, ++r) {
        if (lot.lus[i] < k) {
          abime = true;
          break;
        }
        if (r >= MaxLignes) avert.maxLignes = true;
        else if (r < lot.limite) stockees = r + 1;
      }
      std::vector<TVecteur*> autres;
      for (TcodeGrandeur code : manquantes) autres.push_back(page.ValeurVar[code].get());
      for (TcodeGrandeur code : exp)
        if (code >= 0 && code < NbreSlots) autres.push_back(page.IncertVar[code].get());
      manque(autres, premiere, std::min(r, lot.limite));
      if (abime) {
        // the rows the workers stored past the damaged one are dropped
        std::vector<TVecteur*> donnees;
        for (TcodeGrandeur code : colonnes)
          if (code >= 0 && code < NbreSlots) donnees.push_back(page.ValeurVar[code].get());
        manque(donnees, r, std::min(premiere + m, lot.limite));
      }
    } else {
      for (int i = 0; i < m; ++i, ++r) {
        const double* v = lot.valeurs.data() + static_cast<std::size_t>(i) * std::max(k, 1);
        if (lot.lus[i] < k) {
          abime = true;
          break;
        }
        if (r >= MaxLignes) {
          avert.maxLignes = true;
          continue;
        }
        if (memoire) continue;
        if (croissance) {
          if (r >= page.NmesMax && !page.SetNmes(r + 1, calculees)) {
            memoire = true;
            avert.pagesSansMemoire.insert(page.Numero);
            continue;
          }
          for (TcodeGrandeur code : exp) {
            if (page.ValeurVar[code]) (*page.ValeurVar[code])[r] = NAN;
            if (page.IncertVar[code]) (*page.IncertVar[code])[r] = NAN;
          }
        } else if (r >= page.nmes()) {
          continue;
        }
        for (int j = 0; j < k; ++j) {
          const TcodeGrandeur code = colonnes[j];
          if (code < 0 || code >= NbreSlots) continue;
          TVecteur* colonne = incertitudes ? page.IncertVar[code].get() : page.ValeurVar[code].get();
          // an uncertainty column is made by its first value
          if (!colonne && incertitudes && !std::isnan(v[j]) && page.ValeurVar[code]) {
            colonne = page.IncertEcrite(code);
            if (!colonne) avert.pagesSansMemoire.insert(page.Numero);
          }
          if (colonne && static_cast<std::size_t>(r) < colonne->size()) (*colonne)[r] = v[j];
        }
        stockees = r + 1;
      }
    }
    if (abime) {
      // a damaged row: the rows before it stay, the lines up to the next section or empty line are dropped (the
      // lots read past it held only such lines)
      avert.pagesIncompletes.insert(page.Numero);
      ligneEnAttente = true;
      f.Rend(reste);
      const TlotRangees& dernier = encore ? suivant : lot;
      if (dernier.fin == TlotRangees::plein) {
        std::string_view o = "x";
        while (!o.empty() && !DebutDeSection(o))
          if (!f.LitOctets(o)) break;
        if (!f.FinFichier) f.PrendLigne(o, tampon);
      }
      break;
    }
    if (lot.fin != TlotRangees::plein) {
      // fewer rows than announced
      avert.pagesIncompletes.insert(page.Numero);
      ligneEnAttente = true;
      break;
    }
    suite = encore;
    courant = 1 - courant;
    prevu -= static_cast<std::int64_t>(lot.octets.size());
    AvanceLecture(static_cast<int64_t>(lot.octets.size()));
  }
  return ligneEnAttente;
}

void RetireLignesVides(Tpage& page) {
  auto& c = ctx();
  if (c.VariabExp.Nbre == 0) return;
  int r = page.nmes();
  auto vide = [&](int ligne) {
    for (int i = 0; i < c.VariabExp.Nbre; ++i) {
      const auto& col = page.ValeurVar[c.VariabExp.index[i]];
      if (col && static_cast<std::size_t>(ligne) < col->size() && !std::isnan((*col)[ligne])) return false;
    }
    return true;
  };
  while (r > 0 && vide(r - 1)) --r;
  page.SetNmes(r);
}

}  // namespace kv3
