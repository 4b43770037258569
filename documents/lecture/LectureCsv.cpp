// Tables of instruments as CSV or text: the layout is recognised from the first lines (a multi-run export, three
// oscilloscope layouts, a thermal camera, a spectrophotometer, or a generic table with header lines). The file is
// read as 8-bit text (Windows-1252): UTF-8 text arrives as pairs of characters, a few of which are put right.
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "data/TableGrandeurs.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/lecture/LectureCsvCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/Codec8.h"
#include "fileio/MessagesFichier.h"
#include "text/DateHeure.h"
#include "fileio/Fichiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

namespace lecturecsv {

// The tests run from the most particular layout to the most general and the first match wins, so a
// new layout must go before any test that its files would also pass. Nothing matched means the
// generic table.
Tdisposition TlecteurCsv::Reconnait(bool pasco) {
  Tlignes lignes(octets_);
  std::string_view brut;
  std::string t1, t2, tampon;
  if (lignes.Suivante(brut)) t1 = Decode(brut, tampon);
  if (lignes.Suivante(brut)) t2 = Decode(brut, tampon);
  if (pasco) return Tdisposition::Pasco;
  // An export of several runs repeats its label over the columns, hence the threshold: five
  // occurrences are not enough, six are. The last word is "Exécuter" in UTF-8 seen as 8-bit text,
  // where the é has become two characters.
  for (std::string_view mot : {"Set", "Calibrate", "Run #", "Monitor Run", "Ex\u00C3\u00A9cuter"})
    if (NbreOccurrences(t1, mot) > 5) return Tdisposition::Pasco;
  // a names line a user added may stand above the settings
  if (Contient(t1, "Record Length") || Contient(t2, "Record Length")) return Tdisposition::OscilloEnregistrement;
  std::vector<std::string> champs1;
  echange::Decoupe(t1, ',', false, champs1);
  // Whole fields are compared, so a longer cell that merely contains "Start" does not count.
  const auto nomme = [&](std::string_view nom) { return std::find(champs1.begin(), champs1.end(), nom) != champs1.end(); };
  if (nomme("Start") && nomme("Increment")) return Tdisposition::OscilloDebutIncrement;
  if (Contient(t1, "IR Camera")) return Tdisposition::Camera;
  if (Contient(t1, "Memory Length")) return Tdisposition::OscilloMemoire;
  if (Contient(t1, "DESCRIPTION") && Contient(t2, "MANUFACTURE")) return Tdisposition::OscilloPoints;
  // the four lines after the first that holds a delimiter
  Tlignes suite(octets_);
  bool trouve = false;
  int apres = 0;
  while (suite.Suivante(brut) && apres < 4) {
    const std::string_view l = Decode(brut, tampon);
    if (trouve) {
      // Counts the lines after the table's first delimiter, not from the top of the file, so title
      // lines of any number may come before.
      ++apres;
      if (Contient(l, "UviLine")) return Tdisposition::Spectro;
    } else if (Delimiteur(l)) {
      trouve = true;
    }
  }
  return Tdisposition::Generique;
}

TcodeGrandeur TlecteurCsv::Cree(const std::string& nom, int colonne, const std::string& unite,
                               const std::string& description) {
  // An empty name gives no quantity and no warning, while a refusal by AjouteColonne sets the
  // warning. The unknown code returned still lets callers keep one entry per column.
  if (nom.empty()) return grandeurInconnue;
  const TcodeGrandeur code = lecture::AjouteColonne(nom, colonne, Variable);
  if (code == grandeurInconnue) {
    avert.tropDeColonnes = true;
    return code;
  }
  Tgrandeur& g = *ctx().grandeurs[code];
  g.SetNomUnite(unite);
  g.FnomComplet = description;
  return code;
}

bool TlecteurCsv::Lit(bool pasco) {
  auto& c = ctx();
  // Set beforehand so that a layout reader can return false without a message of its own; Echec
  // replaces the text where more is known.
  c.MessageLecture = std::string(MsgDonneesIncorrectes);
  c.genreAcquisition = 1;
  switch (Reconnait(pasco)) {
    case Tdisposition::Pasco: return LitPasco();
    case Tdisposition::OscilloEnregistrement: return LitEnregistrement();
    case Tdisposition::OscilloDebutIncrement: return LitDebutIncrement();
    case Tdisposition::OscilloMemoire: return LitOscillo(Tdisposition::OscilloMemoire);
    case Tdisposition::OscilloPoints: return LitOscillo(Tdisposition::OscilloPoints);
    case Tdisposition::Camera: return LitCamera();
    case Tdisposition::Spectro: return LitSpectro();
    case Tdisposition::Generique: return LitGenerique();
  }
  return false;
}

Tpage* TlecteurCsv::PageLue() {
  MajListesGrandeurs();
  if (!AjoutePage()) {
    lecture::Echec(MsgMaxPages);
    return nullptr;
  }
  // room for as many rows as the file has lines, so that rows added one by one never move the columns
  Tpage* page = ctx().pageCouranteP();
  // The line count includes headers, which only makes the reserve larger. It is capped at
  // MaxLignes, and the page is set back to zero rows once the room is made.
  const auto lignes = std::count(octets_.begin(), octets_.end(), '\n');
  if (page && page->nmes() == 0 && page->SetNmes(static_cast<int>(std::min<std::ptrdiff_t>(lignes, MaxLignes))))
    page->SetNmes(0);
  return page;
}

bool TlecteurCsv::Resultat(Tpage& page) {
  MajListesGrandeurs();
  // A page without rows or a document without quantities is a failed read; the caller's false
  // leads to the undo in LitCsv.
  if (page.nmes() == 0 || ctx().NbGrandeurs == 0) return false;
  page.CommentaireP = titre_;
  lecture::LieePage(page);
  return true;
}

// ---------------------------------------------------------------- generic table

bool TlecteurCsv::LitGenerique() {
  // Goes through title, delimiter, header lines and rows in turn. A new document creates its
  // quantities from the header; an addition has to match the existing ones. Columns without use
  // are removed after the rows are in, and a leading date column is turned into days last.
  auto& c = ctx();
  Tdecoupeur d(octets_);
  // the table starts at the first line that holds a delimiter; the first line before it is the title
  bool premiere = true;
  while (d.Lit()) {
    if (const char s = Delimiteur(d.ligne)) {
      d.sep = s;
      d.Decoupe();
      break;
    }
    if (premiere) titre_ = std::string(d.ligne);
    premiere = false;
  }
  if (d.fin) {
    // no line holds ';', ',' or a tab: columns parted by blanks, or a single column of numbers
    d = Tdecoupeur(octets_);
    d.sep = ' ';
    titre_.clear();
    while (d.Lit() && d.champs.empty()) {
    }
    if (d.fin) return false;
  }
  const bool entete = !d.LigneDeNombres();
  std::vector<TcodeGrandeur> colonnes;
  std::vector<const Tgrandeur*> aSupprimer;  // columns marked as a second time base
  if (nouveau_) {
    if (entete) {
      // Skips lines until one has at least two fields, one of them not empty; such a line gives
      // the names.
      while (!d.fin && !(d.champs.size() >= 2 && std::any_of(d.champs.begin(), d.champs.end(),
                                                              [](const std::string& s) { return !s.empty(); })))
        d.Lit();
      if (d.fin) return false;
      bool unites = false;
      for (std::size_t i = 0; i < d.champs.size(); ++i) {
        const TchampEntete e(d.champs[i], i);
        unites = unites || e.avecUnite;
        // Pushed even when no quantity came of it, so that the index in colonnes stays the
        // column's index in a row.
        colonnes.push_back(Cree(e.nom, static_cast<int>(i) + 1, e.unite, e.texte));
      }
      d.Lit();
      // A line of text under the names is taken for units only if no name carried one, as in "U
      // (V)".
      if (!unites && !d.fin && !d.numerique) {
        for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i) {
          if (colonnes[i] == grandeurInconnue) continue;
          std::string u = d.champs[i];
          // The squared forms go first: replacing "Volt" before them would turn "Volt²" into "V²",
          // which would no longer match.
          Remplace(u, "Volt\u00B2", "V2");
          Remplace(u, "Ampere\u00B2", "A2");
          Remplace(u, "Volt", "V");
          Remplace(u, "second", "s");
          if (u == "Second") u = "s";
          Tgrandeur& g = *c.grandeurs[colonnes[i]];
          if (Contient(u, "_Time")) {
            // Among several time bases the one marked "1" is kept as t in seconds. The others are
            // noted by pointer and removed after the rows, since a removal now would shift the
            // codes held in colonnes.
            if (!Contient(u, "1")) {
              aSupprimer.push_back(&g);
              continue;
            }
            u = "s";
            if (lecture::NomLibre("t")) g.nom = "t";
          }
          g.SetNomUnite(u);
        }
        d.Lit();
      }
      // One more line of text, after names and perhaps units, holds the full descriptions.
      if (!d.fin && !d.numerique) {
        for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i)
          if (colonnes[i] != grandeurInconnue) c.grandeurs[colonnes[i]]->FnomComplet = d.champs[i];
        d.Lit();
      }
    } else {
      for (std::size_t i = 0; i < d.champs.size(); ++i)
        colonnes.push_back(i == 0 ? Cree("t", 1, "s", "") : Cree("V" + std::to_string(i + 1), static_cast<int>(i) + 1, "V", ""));
    }
  } else {
    // An addition creates nothing: the columns have to fall on the experimental quantities already
    // there.
    MajListesGrandeurs();
    const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
    if (exp.empty()) return false;
    if (entete) {
      if (d.champs.size() != exp.size()) return false;
      for (std::size_t i = 0; i < d.champs.size(); ++i) {
        const std::string nom = TchampEntete(d.champs[i], i).nom;
        TcodeGrandeur code = nom.empty() ? grandeurInconnue : IndexNom(nom);
        // A name met twice is looked up with its column number, as NomColonne named it when the
        // document was created: a second "U" in column 3 is sought as "U3".
        if (code != grandeurInconnue && std::find(colonnes.begin(), colonnes.end(), code) != colonnes.end())
          code = IndexNom(nom + std::to_string(i + 1));
        // the header does not match the document: nothing is read
        if (!Experimentale(code)) return false;
        colonnes.push_back(code);
      }
      d.Lit();
      // Up to three further lines of text, such as units and descriptions, may stand before the
      // rows.
      for (int k = 0; k < 3 && !d.fin && !d.numerique; ++k) d.Lit();
    } else {
      colonnes = exp;
    }
  }
  MajListesGrandeurs();
  Tpage* lue = PageLue();
  if (!lue) return false;
  Tpage& page = *lue;
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  const std::size_t nbreVariab = exp.size();
  int ligne = 0;
  // The table ends at the first line that is not numeric, or when NouvelleLigne refuses a row;
  // what follows is not read.
  for (; !d.fin && d.numerique; d.Lit()) {
    if (!NouvelleLigne(page, exp, ligne, avert)) break;
    const std::size_t n = d.champs.size();
    if (d.sep == ',' && n > nbreVariab) {
      // decimal commas in a comma-separated file: a value written across two fields
      std::string paire;
      // With two quantities, the fields 1 5 2 7 are joined as "1,5" and "2,7". An odd last field
      // stands alone.
      for (std::size_t k = 0; 2 * k < n && k < colonnes.size(); ++k) {
        paire = d.champs[2 * k];
        if (2 * k + 1 < n) paire += "," + d.champs[2 * k + 1];
        Ecrit(page, colonnes[k], ligne, StrToFloatPoint(paire));
      }
    } else {
      for (std::size_t i = 0; i < n && i < colonnes.size(); ++i)
        if (colonnes[i] != grandeurInconnue) Ecrit(page, colonnes[i], ligne, Convertit(d.champs[i], colonnes[i], dates_));
    }
  }
  avert.tropDeColonnes = avert.tropDeColonnes || d.tropDeChamps;
  // Removed through their pointers: each removal can change the codes of the others, so CodeDe
  // looks the code up afresh.
  for (const Tgrandeur* g : aSupprimer) EnleveGrandeur(CodeDe(g));
  if (nouveau_ && page.nmes() > 0) {
    // a column without values in its first rows is no data (in an added page, a quantity may hold data elsewhere)
    const int n = std::min(page.nmes(), 4);
    // Goes down from the last code so that a removal does not move the codes still to be visited.
    for (int code = c.NbGrandeurs - 1; code >= 0; --code) {
      if (!Experimentale(code) || !page.ValeurVar[code]) continue;
      const TVecteur& v = *page.ValeurVar[code];
      if (std::all_of(v.begin(), v.begin() + n, [](double x) { return std::isnan(x); })) EnleveGrandeur(code);
    }
  }
  if (!Resultat(page)) return false;
  // separate date and time columns: t, their sum, for the user to keep
  if (dates_.date && dates_.temps && !dates_.dateHeure && CodeDe(dates_.date) != grandeurInconnue &&
      CodeDe(dates_.temps) != grandeurInconnue) {
    // The sum is offered as a memo line instead of being computed here, followed by its
    // description.
    echange::AjouteMemo("t=" + dates_.date->nom + "+" + dates_.temps->nom);
    echange::AjouteMemo("'t=date et heure");
  }
  if (nouveau_ && c.grandeurs[0]->nom == "Date") {
    // dates as days since the first row, the dates themselves as text
    Tgrandeur& t = *c.grandeurs[0];
    // The first quantity gives up the name "Date" here, before the text quantity below asks for
    // it.
    t.nom = lecture::NomLibre("t") ? "t" : lecture::NomColonne("t", 1);
    t.SetNomUnite("jour");
    t.FormatU = fDefaut;
    const TcodeGrandeur texte = AjouteGrandeurExp("Date", Variable);
    TVecteur& v = *page.ValeurVar[0];
    if (texte != grandeurInconnue) {
      c.grandeurs[texte]->fonct->genreC = g_texte;
      // The text is made while v still holds full dates; the subtraction below leaves differences
      // from which no date could be written.
      for (int i = 0; i < page.nmes(); ++i) page.setTexteVar(texte, i, lecture::TexteDate(v[static_cast<std::size_t>(i)]));
    } else {
      avert.tropDeColonnes = true;
    }
    // A copy, because the first pass of the loop sets v[0] to 0. Values 45000 and 45001.5 become 0
    // and 1.5 days.
    const double origine = v[0];
    for (int i = 0; i < page.nmes(); ++i) v[static_cast<std::size_t>(i)] -= origine;
    MajListesGrandeurs();
    // The column changed after Resultat had bound the page, so it is bound once more.
    lecture::LieePage(page);
  }
  return true;
}

// ---------------------------------------------------------------- multi-run export

struct TprefixePasco {
  std::string_view debut, symbole, signification;
};
// The search stops at the first entry that starts the name. No entry here is the beginning of
// another, so their order has no effect; a longer variant of an existing entry would have to go
// before it.
constexpr TprefixePasco PrefixesPasco[] = {
    {"Velocite", "v", "vitesse"},
    {"Vitesseangulaire", "\u03C9", "vitesse angulaire"},
    {"Temps", "t", "temps"},
    {"Position", "d", "position"},
    {"PhaseShift", "\u03C6", "phase"},
    {"Frequency", "f", "fréquence"},
    {"Velocity", "v", "vitesse"},
    {"Angle", "\u03B8", "angle"},
    {"AngularVelocity", "\u03C9", "vitesse angulaire"},
    {"Force", "F", "force"},
    {"AngularAcceleration", "\u03B1", "accélération angulaire"},
    {"Time", "t", "temps"},
    {"Acceleration", "a", "accélération"},
};

bool TlecteurCsv::LitPasco() {
  // The first line gives the run of each column, the second its name. Columns are assigned to
  // pages and quantities, the rows are spread over the pages, then poor runs and quantities are
  // removed. The clean-up works with pointers because page numbers and codes shift as things go.
  auto& c = ctx();
  Tdecoupeur d(octets_);
  if (!d.Lit()) return false;
  if (const char s = Delimiteur(d.ligne)) d.sep = s;
  d.Decoupe();
  const std::vector<std::string> runs = d.champs;
  if (!d.Lit()) return false;
  const std::vector<std::string> noms = d.champs;
  const int pagesAvant = c.NbrePages;
  // each run a page, in order of first appearance
  std::vector<std::string> nomsRuns;
  struct Tcolonne {
    int page = 0;  // 1.. among the pages of this read; 0: not read
    const Tgrandeur* g = nullptr;
  };
  std::vector<Tcolonne> colonnes(noms.size());
  std::map<std::string, int> vusPremierRun;
  std::vector<const Tgrandeur*> crees;
  for (std::size_t i = 0; i < noms.size(); ++i) {
    const std::string run = i < runs.size() ? runs[i] : std::string();
    // Runs labelled A, A, B, A give pages 1, 1, 2, 1. A column beyond the last label belongs to a
    // run with an empty name.
    auto r = std::find(nomsRuns.begin(), nomsRuns.end(), run);
    if (r == nomsRuns.end()) r = nomsRuns.insert(nomsRuns.end(), run);
    int page = static_cast<int>(r - nomsRuns.begin()) + 1;
    std::string nomBrut, unite;
    bool avecUnite;
    NomEtUnite(noms[i], nomBrut, unite, avecUnite);
    std::string nom = NomAscii(nomBrut, true);
    std::string signification = noms[i];
    for (const auto& p : PrefixesPasco)
      if (nom.compare(0, p.debut.size(), p.debut) == 0) {
        std::string reste = nom.substr(p.debut.size());
        signification = std::string(p.signification);
        // What follows the prefix is kept after the symbol: "Accelerationresultante" becomes "aR",
        // described as "accélération résultante".
        if (reste == "resultante") {
          reste = "R";
          signification += " résultante";
        }
        nom = std::string(p.symbole) + reste;
        break;
      }
    // The column keeps page 0 and is passed over when the rows are read, as after the other
    // refusals in this loop.
    if (nom.empty()) continue;
    if (page == 1) {
      // a name met again in the first run: the same quantity on a further page
      const int vus = vusPremierRun[nom]++;
      // The first occurrence stays on page 1, the second goes to page 2 and the twelfth to page
      // 12; later ones are not read.
      if (vus >= 12) continue;
      page += vus;
    }
    if (pagesAvant + page > MaxPages) {
      avert.maxPages = true;
      continue;
    }
    TcodeGrandeur code = IndexNom(nom);
    if (!Experimentale(code)) {
      // The name belongs to something that is not an experimental quantity, so the column is left
      // out rather than written over it. An experimental one is shared by the runs.
      if (code != grandeurInconnue) continue;
      code = Cree(nom, static_cast<int>(i) + 1, unite, signification);
      if (code == grandeurInconnue) continue;
      crees.push_back(c.grandeurs[code]);
    }
    // The pointer is kept, not the code, because removing a quantity can change the codes of
    // others.
    colonnes[i] = {page, c.grandeurs[code]};
  }
  MajListesGrandeurs();
  int nbrePages = 0;
  for (const auto& col : colonnes) nbrePages = std::max(nbrePages, col.page);
  std::vector<Tpage*> pages;
  for (int p = 1; p <= nbrePages; ++p) {
    // When no more pages can be had, the runs already given one are still read; the rest are left
    // out by the tests against pages.size().
    if (!NouvellePage()) break;
    Tpage& page = *c.pages[c.NbrePages];
    for (const auto& col : colonnes)
      if (col.page == p) {
        const std::size_t i = static_cast<std::size_t>(&col - colonnes.data());
        page.CommentaireP = i < runs.size() ? runs[i] : std::string();
        break;
      }
    pages.push_back(&page);
  }
  std::vector<std::vector<std::pair<TcodeGrandeur, double>>> valeurs(pages.size());
  // Worked out once for the row loop, which is correct because no quantity is created or removed
  // before it ends.
  std::vector<TcodeGrandeur> codes(colonnes.size(), grandeurInconnue);
  for (std::size_t i = 0; i < colonnes.size(); ++i)
    if (colonnes[i].g) codes[i] = CodeDe(colonnes[i].g);
  const std::vector<TcodeGrandeur> exp = CodesExperimentaux();
  while (d.Lit()) {
    for (auto& v : valeurs) v.clear();
    for (std::size_t i = 0; i < d.champs.size() && i < colonnes.size(); ++i) {
      const int p = colonnes[i].page;
      if (p < 1 || p > static_cast<int>(pages.size()) || d.champs[i].empty()) continue;
      valeurs[static_cast<std::size_t>(p - 1)].emplace_back(codes[i], StrToFloatPoint(d.champs[i]));
    }
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // a row counts for a run when more than two of its fields were filled
      if (valeurs[p].size() <= 2) continue;
      int ligne;
      // Continues with the next run instead of ending the loop, so that a refusal on one page does
      // not cut the others short.
      if (!NouvelleLigne(*pages[p], exp, ligne, avert)) continue;
      for (const auto& [code, v] : valeurs[p]) Ecrit(*pages[p], code, ligne, v);
    }
  }
  avert.tropDeColonnes = avert.tropDeColonnes || d.tropDeChamps;
  // the clean-up of the runs
  auto supprimePage = [&](Tpage* page) {
    // Taken off the list while the pointer is still good, since deleting the page ends the object.
    pages.erase(std::find(pages.begin(), pages.end(), page));
    const int k = IndexPage(page);
    // When just one page is left in the document, it is emptied and stays.
    if (c.NbrePages == 1) {
      page->SetNmes(0);
    } else {
      SupprimePage(k, false);
    }
  };
  auto pageDe = [&](const Tcolonne& col) -> Tpage* {
    // This numbering holds until the first page is deleted, which is why the pointers are
    // collected right below, before the clean-up.
    return col.page >= 1 && col.page <= nbrePages ? c.pages[pagesAvant + col.page].get() : nullptr;
  };
  // the page objects of the columns, before pages go
  std::vector<Tpage*> pageColonne(colonnes.size(), nullptr);
  for (std::size_t i = 0; i < colonnes.size(); ++i)
    if (colonnes[i].g && colonnes[i].page <= static_cast<int>(pages.size())) pageColonne[i] = pageDe(colonnes[i]);
  // Counts the columns that feed this quantity on pages still kept, so the answer changes as runs
  // are dropped.
  auto colonnesDe = [&](const Tgrandeur* g) {
    int n = 0;
    for (std::size_t i = 0; i < colonnes.size(); ++i)
      if (colonnes[i].g == g && pageColonne[i] && std::find(pages.begin(), pages.end(), pageColonne[i]) != pages.end())
        ++n;
    return n;
  };
  auto supprimeGrandeur = [&](const Tgrandeur* g) {
    const TcodeGrandeur code = CodeDe(g);
    if (code != grandeurInconnue) EnleveGrandeur(code);
    crees.erase(std::find(crees.begin(), crees.end(), g));
  };
  auto nettoieGrandeurs = [&](auto&& condition) {
    // Loops over a copy because supprimeGrandeur erases from crees. Quantities that existed before
    // the read are not in that list and stay.
    for (const Tgrandeur* g : std::vector<const Tgrandeur*>(crees))
      if (condition(g)) supprimeGrandeur(g);
  };
  if (pages.size() > 1) {
    // Among several runs, those with fewer than 8 rows are dropped. If all of them go, pages is
    // empty and the read fails at the final test.
    for (Tpage* p : std::vector<Tpage*>(pages))
      if (p->nmes() < 8) supprimePage(p);
    nettoieGrandeurs([&](const Tgrandeur* g) { return colonnesDe(g) == 0; });
  }
  // With more than three runs left, a quantity other than t that was measured in a single one is
  // dropped.
  if (pages.size() > 3) nettoieGrandeurs([&](const Tgrandeur* g) { return g->nom != "t" && colonnesDe(g) < 2; });
  const TcodeGrandeur t = IndexNom("t");
  if (pages.size() > 1 && Experimentale(t)) {
    const TVecteur& t1 = *pages[0]->ValeurVar[t];
    for (std::size_t p = 1; p < pages.size(); ++p) {
      TVecteur& tp = *pages[p]->ValeurVar[t];
      // An empty third value is taken as a sign that the run has no times of its own, so the first
      // run's are copied, over the shorter of the two lengths: 100 and 80 rows copy 80 times.
      if (pages[p]->nmes() < 3 || !std::isnan(tp[2])) continue;
      const int n = std::min(pages[0]->nmes(), pages[p]->nmes());
      std::copy(t1.begin(), t1.begin() + n, tp.begin());
    }
  }
  // Zeros count as missing, like NaN.
  auto manquantes = [](const Tpage& page, TcodeGrandeur code) {
    int n = 0;
    const TVecteur& v = *page.ValeurVar[code];
    for (int i = 0; i < page.nmes(); ++i)
      if (std::isnan(v[static_cast<std::size_t>(i)]) || v[static_cast<std::size_t>(i)] == 0) ++n;
    return n;
  };
  // A quantity goes when at least half its values are missing on each page left: 5 missing out of
  // 10 is enough, 4 is not. The code is looked up afresh for each, as earlier removals may have
  // moved it.
  nettoieGrandeurs([&](const Tgrandeur* g) {
    const TcodeGrandeur code = CodeDe(g);
    return std::all_of(pages.begin(), pages.end(), [&](const Tpage* p) { return 2 * manquantes(*p, code) >= p->nmes(); });
  });
  if (pages.size() > 1)
    for (Tpage* p : std::vector<Tpage*>(pages)) {
      // A run needs at least two columns more than half filled, so that there is something to plot
      // against something.
      int pleines = 0;
      for (TcodeGrandeur code : CodesExperimentaux())
        if (2 * manquantes(*p, code) < p->nmes()) ++pleines;
      if (pleines <= 1) supprimePage(p);
    }
  MajListesGrandeurs();
  // The earlier tests may have removed all the pages, hence the check for an empty list before
  // pages[0] is used.
  const bool ok = !pages.empty() && pages[0]->nmes() > 0 && c.VariabExp.Nbre >= 2;
  if (!ok) return false;
  for (Tpage* p : pages) lecture::LieePage(*p);
  // Binding writes into quantities that the pages share, so the last page bound is the one in
  // force. The first run is bound again to end as the current page.
  c.pageCourante = IndexPage(pages[0]);
  lecture::LieePage(*pages[0]);
  return true;
}

}  // namespace lecturecsv

bool LitCsv(std::string_view octets, bool nouveau, bool pasco) {
  auto& c = ctx();
  // Constructed before the reader, so that it notes the document as it was before any quantity or
  // page was added.
  lecture::TajoutLecture ajout;
  // a UTF-8 byte-order mark is no text of the table
  if (octets.substr(0, 3) == "\xEF\xBB\xBF") octets.remove_prefix(3);
  lecturecsv::TlecteurCsv lecteur(octets, nouveau);
  bool ok;
  try {
    // Exceptions, such as a failed allocation, are turned into an ordinary failure so that the
    // undo below still runs.
    ok = lecteur.Lit(pasco);
  } catch (const std::exception&) {
    ok = lecture::Echec(MsgErreurLectureFichier);
  }
  if (!ok) {
    // the document is as it was: empty for a new one, without a trace of the file for an addition
    const std::string message = c.MessageLecture;
    // A new read clears the whole document; an addition takes away just what this read brought in.
    if (nouveau) RazDonnees();
    else ajout.Annule();
    // The reason for the failure was set aside before the clean-up and is put back, so the user
    // sees it whatever that did to the field.
    c.MessageLecture = message;
    return false;
  }
  lecteur.avert.Affiche();
  return true;
}

bool LitFichierCsv(const std::string& nom, bool nouveau, bool pasco) {
  std::string erreur;
  TfichierLu fichier;
  if (!fichier.Ouvre(nom, &erreur)) return lecture::Echec(erreur);
  // The bytes are passed as a view, so fichier has to live until LitCsv returns.
  return LitCsv(fichier.octets(), nouveau, pasco);
}

bool AjouteFichierCsv(const std::string& nom) { return LitFichierCsv(nom, false, false); }
