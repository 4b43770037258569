// Spreadsheet text files: any data file the main window has no reader for is a table of the exchange layout; the
// current page is written back as TAB-separated or CSV text.
#include <algorithm>
#include <string>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "documents/FenetresDocument.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/Codec8.h"
#include "fileio/MessagesFichier.h"
#include "text/FormatNombre.h"
#include "fileio/Fichiers.h"
#include "text/Utilitaires.h"

namespace {

// Appends the UTF-8 form of UTF-16 units to what sortie already holds. The loop needs two bytes
// per unit, so an odd last byte is dropped.
void AjouteUtf16(std::string& sortie, std::string_view octets, bool petitBoutiste) {
  sortie.reserve(sortie.size() + octets.size());
  for (size_t i = 0; i + 1 < octets.size(); i += 2) {
    auto mot = [&](size_t k) {
      const auto a = static_cast<unsigned char>(octets[k]), b = static_cast<unsigned char>(octets[k + 1]);
      return static_cast<char32_t>(petitBoutiste ? a | (b << 8) : (a << 8) | b);
    };
    char32_t c = mot(i);
    // A high surrogate is paired only if a whole second unit follows; at the very end it falls to
    // the branch below and becomes U+FFFD. When the next unit is not a low surrogate, i is not
    // moved past it, so that unit is still decoded on its own.
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < octets.size()) {
      const char32_t d = mot(i + 2);
      if (d >= 0xDC00 && d < 0xE000) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step on i then skips
        // the low half.
        c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
        i += 2;
      } else {
        c = 0xFFFD;
      }
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c == 0) continue;
    AjouteUtf8(sortie, c);
  }
}

}  // namespace

// Looks for the marker while skipping NUL bytes, so one scan matches both byte orders of 16-bit
// text. The result is true only if a NUL came before the marker's end: the same marker in 8-bit
// text gives false.
bool EstExportSpectrometre(std::string_view octets) {
  static constexpr std::string_view marque = ".spc\r";
  bool nul = false;
  size_t trouve = 0;
  int autres = 0;
  for (char ch : octets) {
    if (ch == '\0') {
      nul = true;
      continue;
    }
    if (ch == marque[trouve]) {
      if (++trouve == marque.size()) return nul;
      continue;
    }
    // Only bytes that break the match count, not NULs or matched ones; the 129th ends the scan,
    // which keeps this test short on large tables.
    if (++autres > 128) return false;
    // A "." that breaks a match may start the next one, as in "a..spc". No other restart is
    // needed, since "." occurs only at the marker's head.
    trouve = ch == marque[0] ? 1 : 0;
  }
  return false;
}

std::string DecodeTexteTableur(std::string_view octets) {
  std::string t;
  if (EstExportSpectrometre(octets)) {
    // a 16-bit text export: its first line dropped, doubled carriage returns made single, all in memory
    const bool bom = octets.size() >= 2 && static_cast<unsigned char>(octets[0]) + static_cast<unsigned char>(octets[1]) == 0xFF + 0xFE;
    bool petit = true;
    if (bom) petit = static_cast<unsigned char>(octets[0]) == 0xFF;
    else if (octets.size() >= 2) petit = octets[1] == '\0';
    std::string brut;
    AjouteUtf16(brut, bom ? octets.substr(2) : octets, petit);
    size_t debut = brut.find_first_of("\r\n");
    // The end of the first line counts as two characters for CR LF and one otherwise; with no line
    // end at all, nothing is kept.
    debut = debut == std::string::npos ? brut.size() : debut + (brut.compare(debut, 2, "\r\n") == 0 ? 2 : 1);
    t.reserve(brut.size() - debut);
    // Comparing with the last character kept reduces a run of any length: "a\r\r\r\nb" becomes
    // "a\r\nb".
    for (size_t i = debut; i < brut.size(); ++i)
      if (!(brut[i] == '\r' && !t.empty() && t.back() == '\r')) t += brut[i];
    return t;
  }
  if (std::string_view texte; TexteTableurSansCopie(octets, texte)) return std::string(texte);
  auto u = [&](size_t i) { return static_cast<unsigned char>(octets[i]); };
  if (octets.size() >= 2 && u(0) == 0xFF && u(1) == 0xFE) {
    AjouteUtf16(t, octets.substr(2), true);
    return t;
  }
  if (octets.size() >= 2 && u(0) == 0xFE && u(1) == 0xFF) {
    AjouteUtf16(t, octets.substr(2), false);
    return t;
  }
  // Reached only by bytes that have no byte order mark and are not valid UTF-8.
  return DecodeCp1252(octets);
}

// On success texte is a view into octets, so the caller must keep that buffer alive as long as the
// text is used; on false it is left untouched. The spectrometer test comes first because ASCII
// stored as 16-bit units is also legal UTF-8, NULs included.
bool TexteTableurSansCopie(std::string_view octets, std::string_view& texte) {
  if (EstExportSpectrometre(octets)) return false;
  auto u = [&](size_t i) { return static_cast<unsigned char>(octets[i]); };
  if (octets.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF) {
    texte = octets.substr(3);
    return true;
  }
  if (octets.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF))) return false;
  if (!EstUtf8Valide(octets)) return false;
  texte = octets;
  return true;
}

bool TechangeTableau::ImporteFichierTableur(const std::string& nom) {
  auto& c = ctx();
  Vide();
  std::string erreur;
  TfichierLu fichier;
  if (!fichier.Ouvre(nom, &erreur)) {
    c.MessageLecture = erreur;
    return false;
  }
  // a file already in UTF-8 is read where it lies, not copied
  if (std::string_view texte; TexteTableurSansCopie(fichier.octets(), texte)) DefinitTexteEnPlace(texte);
  else DefinitTexte(DecodeTexteTableur(fichier.octets()));
  // a read that fails takes away what it added: pages, quantities and memo lines
  lecture::TajoutLecture avant;
  const std::vector<std::string> memo = textesDocument().MemoGrandeurs();
  bool ok = false;
  // An exception from the reader is turned into an ordinary failure, so both take the same
  // rollback below.
  try {
    ok = LitDonnees();
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) {
    avant.Annule();
    textesDocument().SetMemoGrandeurs(memo);
    c.MessageLecture = std::string(MsgFormatFichierIncorrect);
  }
  c.genreAcquisition = 1;
  // Text set in place lies in the buffer of fichier, which is destroyed on return, so the exchange
  // is emptied first, on success and failure alike.
  Vide();
  return ok;
}

// Adds the table to the open document. A result of 1 from AjouteDonnees is a success; 6 makes the
// file be read again from disk as a new document; other results return false.
bool TechangeTableau::AjouteFichierTableur(const std::string& nom) {
  auto& c = ctx();
  std::string erreur;
  const auto octets = LitFichierEntier(nom, &erreur);
  if (!octets) {
    c.MessageLecture = erreur;
    services().dialogues->AfficheErreur(erreur);
    return false;
  }
  DefinitTexte(DecodeTexteTableur(*octets));
  c.ImportEnCours = true;
  bool ok = false;
  const int r = AjouteDonnees();
  if (r == 1) {
    ok = true;
  } else if (r == 6) {
    // ImporteFichierTableur sets genreAcquisition to 1, so the caller's value is kept here and put
    // back whatever the import gives.
    const int genre = c.genreAcquisition;
    ok = ImporteFichierTableur(nom);
    if (ok) {
      Tpage& page = *c.pages[c.pageCourante];
      const size_t barre = nom.find_last_of('/');
      // "/a/b/mes.txt" puts "mes.txt : " before the page's comment.
      page.CommentaireP = (barre == std::string::npos ? nom : nom.substr(barre + 1)) + " : " + page.CommentaireP;
    }
    c.genreAcquisition = genre;
  }
  c.ImportEnCours = false;
  Vide();
  return ok;
}

// ---------------------------------------------------------------- export

bool TechangeTableau::ExporteFichierTableur(const std::string& nom) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return false;
  MajListesGrandeurs();
  std::string ext;
  // Searching for "." and "/" together keeps a dot in a folder name from passing for an extension:
  // "/a.b/mes" has none and takes the fuller layout of autre.
  if (const size_t p = nom.find_last_of("./"); p != std::string::npos && nom[p] == '.')
    for (char ch : nom.substr(p)) ext += static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
  const bool csv = ext == ".CSV", txt = ext == ".TXT", autre = !csv && !txt;
  std::vector<TcodeGrandeur> choix;
  for (int i = 0; i < c.Variab.Nbre; ++i) choix.push_back(c.Variab.index[i]);
  bool vraiCsv = false, valeursSeules = false;
  // The dialog may change the columns and both flags through its arguments; refusing it ends the
  // export before the file is opened.
  if (const auto& dialogue = hoteEchange().ChoixColonnes; dialogue && !dialogue(choix, vraiCsv, valeursSeules, csv))
    return false;
  if (choix.empty()) return false;
  const bool point = reglages().SeparateurDecimal == '.';
  // The separator must differ from the decimal sign. With a decimal comma, 1.5 is written "1,5"
  // between semicolons; with vraiCsv or a decimal point it stays "1.5" between commas. TAB files
  // keep the point.
  const char sep = !csv ? '\t' : (point || vraiCsv) ? ',' : ';';
  const bool virgule = csv && sep == ';';
  const std::string_view finLigne = csv ? "\n" : "\r\n";
  std::string texte;
  auto ligne = [&](const auto& champ, size_t n, bool sepFinal) {
    for (size_t k = 0; k < n; ++k) {
      texte += champ(k);
      if (sepFinal || k + 1 < n) texte += sep;
    }
    texte += finLigne;
  };
  auto nombre = [&](double x) {
    std::string s = FloatToStrPoint(x);
    if (virgule) std::replace(s.begin(), s.end(), '.', ',');
    return s;
  };
  if (autre) {
    texte += page->TitrePage();
    texte += finLigne;
  }
  if (!valeursSeules) {
    ligne([&](size_t k) { return c.grandeurs[choix[k]]->nom; }, choix.size(), false);
    ligne([&](size_t k) { return c.grandeurs[choix[k]]->nomUnite(); }, choix.size(), false);
  }
  if (autre) ligne([&](size_t k) { return c.grandeurs[choix[k]]->fonct->expression; }, choix.size(), false);
  std::vector<const TVecteur*> colonnes;
  // These pointers are borrowed from the page, which must keep its columns until the last row is
  // written; a null one yields NaN in each row.
  for (TcodeGrandeur code : choix) colonnes.push_back(page->ValeurVar[code].get());
  TEcritureAtomique f;
  f.Ouvre(nom);
  texte.reserve(1 << 20);
  const int n = page->nmes();
  for (int r = 0; r < n; ++r) {
    for (size_t k = 0; k < colonnes.size(); ++k) {
      if (k) texte += sep;
      const double x = colonnes[k] ? (*colonnes[k])[static_cast<size_t>(r)] : NaN;
      if (const TcodeGrandeur code = choix[k]; c.grandeurs[code]->fonct->genreC == g_texte)
        texte += page->getTexteVar(code, r);
      else
        texte += nombre(x);
    }
    texte += finLigne;
    // The buffer is flushed at 1 MiB, only between rows, so no multi-byte character is split
    // across two conversions.
    if (texte.size() >= (1u << 20)) {
      f.Ecrit(EncodeCp1252(texte));
      texte.clear();
    }
  }
  // Constants follow the rows after an empty line, one column each: names, units, expressions,
  // then this page's values, every field followed by a separator.
  if (autre && c.Const.Nbre > 0) {
    texte += finLigne;
    std::vector<TcodeGrandeur> constantes;
    for (int i = 0; i < c.Const.Nbre; ++i) constantes.push_back(c.Const.index[i]);
    ligne([&](size_t k) { return c.grandeurs[constantes[k]]->nom; }, constantes.size(), true);
    ligne([&](size_t k) { return c.grandeurs[constantes[k]]->nomUnite(); }, constantes.size(), true);
    ligne([&](size_t k) { return c.grandeurs[constantes[k]]->fonct->expression; }, constantes.size(), true);
    ligne([&](size_t k) { return FloatToStrPoint(page->ValeurConst[constantes[k]]); }, constantes.size(), true);
  }
  f.Ecrit(EncodeCp1252(texte));
  // a failed export says so, and the file that was there stays as it was
  if (!f.Valide()) {
    services().dialogues->AfficheErreur(std::string(MsgErreurEcriture));
    return false;
  }
  return true;
}
