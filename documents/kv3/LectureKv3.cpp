// The kv3 reader: the document sections in any order, the window sections handed to their windows, then the pages.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/kv3/Kv3Commun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "fileio/MessagesFichier.h"
#include "fileio/ReelFichier.h"
#include "calc/Definitions.h"
#include "data/Liaison.h"
#include "indicateur/Indicateur.h"
#include "text/LectureNombre.h"
#include "text/TypesVex.h"

using kv3::Contient;
using kv3::MotA4;

namespace {

// Only the first Nbre entries of the index array are copied, so the size of the result is the
// list's count and De can check a place in the file against it.
std::vector<TcodeGrandeur> Codes(const TlisteIndex& l) {
  return std::vector<TcodeGrandeur>(l.index.begin(), l.index.begin() + l.Nbre);
}

// Trims blanks and control bytes at both ends. The cast to unsigned char matters: with a signed
// char the bytes of UTF-8 letters would be negative and be cut too. The result points into the
// caller's text, which must outlive it.
std::string_view Rogne(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

// Reads by one line of look-ahead: f_.LigneLue holds the section line to treat, and each handler
// must leave it on the first line it did not use, since Lit and Page decide from it whether to go
// on. Sections that describe quantities (units, formats, genres) carry no names, so they rely on
// the name sections read earlier.
class TlecteurKv3 {
public:
  explicit TlecteurKv3(TFichierTexte& f) : f_(f) {}

  // The first line after the header is read here, then sections follow until a line that does not
  // open one. The sorted flag is cleared first because a file without a TRIDATA section would
  // otherwise keep the former value.
  void Lit() {
    f_.LitLigne(l_);
    ctx().DonneesDejaTriees = false;
    while (kv3::EstSection(f_.LigneLue)) Section();
  }
  // Text variables that no page gave texts to are predefined names still to be defined.
  void TextesSansTexte();

  kv3::TavertissementsLecture avert;
  // Set once a page exists. It selects how Page obtains the next one, and without it LitFichierKv3
  // answers false.
  bool pageLue = false;

private:
  TFichierTexte& f_;
  std::string l_;
  // Codes in the order of the file's name lines: the i-th line of a later unit or format section
  // belongs to the i-th code here.
  std::vector<TcodeGrandeur> codesVar_, codesConst_;
  // Kept here because the DOSAGE section stands outside the pages; Page copies them into each page
  // read after it.
  int stoechBecher_ = 1, stoechBurette_ = 1;

  void Suivante() { f_.LitLigne(l_); }
  std::vector<std::string> Ansi(int n) { return kv3::LignesAnsi(f_, n, avert.debutIncomplet); }
  // The result is shorter than n when the file ends, so callers test its size before taking a
  // line.
  std::vector<std::string> Lignes(int n) {
    std::vector<std::string> lignes;
    for (int i = 0; i < n; ++i) {
      f_.LitLigne(l_);
      if (f_.FinFichier) {
        avert.debutIncomplet = true;
        break;
      }
      lignes.push_back(l_);
    }
    return lignes;
  }
  // The quantity of the list at i, or none.
  static Tgrandeur* De(const std::vector<TcodeGrandeur>& codes, std::size_t i) {
    // Null covers a file with more lines than names, a code outside the table and an empty slot;
    // callers test the pointer before use.
    return i < codes.size() && codes[i] >= 0 && codes[i] < MaxGrandeurs ? ctx().grandeurs[codes[i]] : nullptr;
  }
  // n reals alone on their lines; stops at the end of the file.
  template <class F>
  void Reels(int n, F&& f) {
    // The end is tested before each read, so values missing from a short file leave their targets
    // as they were and the current page is reported incomplete.
    for (int i = 0; i < n; ++i) {
      if (f_.Eof()) {
        avert.pagesIncompletes.insert(ctx().pageCourante);
        break;
      }
      double x;
      f_.LitReel(x);
      f(i, x);
    }
  }
  template <class F>
  void Entiers(int n, F&& f) {
    for (int i = 0; i < n; ++i) f(i, f_.LitEntier());
  }

  void Section();
  void Noms(int n, TgenreGrandeur genre, std::vector<TcodeGrandeur>& codes);
  void Genres(int n, const std::vector<TcodeGrandeur>& codes);
  void Fenetre(TsectionFenetre s, int n);
  void Page();
  void SousSection(Tpage& page);
  void Simulation(Tpage& page);
};

void TlecteurKv3::Noms(int n, TgenreGrandeur genre, std::vector<TcodeGrandeur>& codes) {
  for (const auto& nom : Ansi(n)) {
    const TcodeGrandeur code = AjouteGrandeurExp(kv3::NomLu(nom), genre);
    if (code == grandeurInconnue) avert.maxGrandeurs = true;
    // The code is stored even when the quantity could not be added: leaving it out would shift the
    // units, formats and genres of all the names after it by one place.
    codes.push_back(code);
  }
  MajListesGrandeurs();
}

void TlecteurKv3::Genres(int n, const std::vector<TcodeGrandeur>& codes) {
  Entiers(n, [&](int i, int genre) {
    // Checked before the cast to TgenreCalcul, and for lines without a quantity too. The exception
    // ends the whole reading; LitFichierKv3 catches it.
    if (genre < g_experimentale || genre > g_PythonConst) throw ELectureFichier(std::string(MsgErreurLectureFichier));
    if (Tgrandeur* g = De(codes, i); g && genre != g_experimentale) g->fonct->genreC = static_cast<TgenreCalcul>(genre);
  });
  MajListesGrandeurs();
}

void TlecteurKv3::Fenetre(TsectionFenetre s, int n) {
  // The section's own n lines are dropped and one more is read, so that LigneLue stands on the
  // first sub-section when the window takes over. With no window, the sub-sections are skipped
  // instead; otherwise Lit would stop on a "&" line.
  for (int i = 0; i < n && !f_.FinFichier; ++i) Suivante();
  Suivante();
  ISectionFenetre* fenetre = SectionFenetre(s);
  if (!fenetre) {
    kv3::SauteSousSections(f_);
    return;
  }
  fenetre->Ouvre();
  fenetre->LitConfig(f_);
}

void TlecteurKv3::Section() {
  auto& c = ctx();
  auto& textes = textesDocument();
  auto& graphe = grapheVariabDocument();
  // A copy is needed: reading the section's lines replaces LigneLue, while the keywords are still
  // tested afterwards, for example inside the loops over units.
  const std::string ligne = f_.LigneLue;
  const int n = NbreItemSection(ligne);
  auto a = [&](std::string_view mot) { return Contient(ligne, mot); };
  // Parameter numbers start at 1, so callers pass i + 1 for line i of the file.
  auto parametre = [&](TgenreGrandeur genre, int i) { return c.parametres[genre - ParamGlb][i].get(); };
  auto variables = [&] { return codesVar_; };
  auto constantes = [&] { return codesConst_; };
  // the first line of a one-line option
  auto option = [&] {
    // Exactly "0" means false and other text means true; a missing line gives false. It also moves
    // to the next section line, so its callers return without calling Suivante.
    const auto lignes = Lignes(n);
    Suivante();
    return !lignes.empty() && lignes[0] != "0";
  };

  // The tests run from the first to the last and several words contain others, so their order
  // matters. PAGE is looked for at its fixed place because a CBPAGESINDEP line contains PAGE as
  // well and would be taken for a page.
  if (MotA4(ligne, "PAGE")) return Page();
  if (MotA4(ligne, "GRAPHE") && a("CONST")) return Fenetre(TsectionFenetre::GrapheConst, n);
  if (MotA4(ligne, "GRAPHE")) return Fenetre(TsectionFenetre::GrapheVar, n);
  if (MotA4(ligne, "FOURIER")) return Fenetre(TsectionFenetre::Fourier, n);
  if (MotA4(ligne, "STATISTIQUE")) return Fenetre(TsectionFenetre::Statistique, n);
  if (MotA4(ligne, "EULER")) return Fenetre(TsectionFenetre::Euler, n);

  if (a("NOM") && (a("CONST") || a("VAR") || a("PARAM") || a("SAUVE") || a("GLB") || a("TC"))) {
    if (a("CONST")) Noms(n, Constante, codesConst_);
    else if (a("VAR")) Noms(n, Variable, codesVar_);
    else if (a("PARAM") || a("SAUVE") || a("GLB")) {
      // GLB alone means the global parameters; with PARAM or SAUVE on the line, the names go to
      // the normal ones.
      const TgenreGrandeur genre = a("GLB") && !a("PARAM") && !a("SAUVE") ? ParamGlb : ParamNormal;
      const auto noms = Ansi(n);
      const int m = std::min(static_cast<int>(noms.size()), MaxParam);
      for (int i = 0; i < m; ++i) parametre(genre, i + 1)->nom = noms[i];
      // A SAUVE section gives names without changing how many parameters are in use.
      if (!a("SAUVE")) c.NbreParam[genre - ParamGlb] = m;
    } else {  // text constants
      for (const auto& nom : Ansi(n)) {
        const TcodeGrandeur code = AjouteGrandeurExp(kv3::NomLu(nom), Constante);
        if (code == grandeurInconnue) {
          avert.maxGrandeurs = true;
          continue;
        }
        // The constant is created as an ordinary one, then turned into text; the lists are updated
        // after the loop so that ConstTexte, used by later sections, can include it.
        c.grandeurs[code]->fonct->genreC = g_texte;
      }
      MajListesGrandeurs();
    }
    return Suivante();
  }
  if (a("MECA") && a("VAR")) {
    const auto lignes = Ansi(n);
    for (std::size_t i = 0; i < lignes.size(); ++i) {
      Tgrandeur* g = De(codesVar_, i);
      if (!g) continue;
      const std::string& l = lignes[i];
      // A line holds a digit from 0 to 3, one separator and a name: "1 x" gives genre 1 and the
      // position variable x. Another first character counts as 0.
      const int genre = !l.empty() && l[0] >= '0' && l[0] <= '3' ? l[0] - '0' : 0;
      g->GenreMecanique = static_cast<TgenreMecanique>(genre);
      g->nomVarPosition.clear();
      // The name is kept only if a quantity already bears it, so the name sections have to come
      // first.
      if (genre != 0 && l.size() > 2 && IndexNom(l.substr(2)) != grandeurInconnue) g->nomVarPosition = l.substr(2);
    }
    return Suivante();
  }
  if (a("GENRE") && (a("VAR") || a("CONST"))) {
    Genres(n, a("VAR") ? variables() : constantes());
    return Suivante();
  }
  if (a("UNITE") && (a("CONST") || a("VAR") || a("PARAM"))) {
    const auto unites = Ansi(n);
    for (std::size_t i = 0; i < unites.size(); ++i) {
      // CONST is tested before VAR, and what remains is PARAM. Units of parameters go to the
      // normal ones, and lines beyond MaxParam are dropped.
      Tgrandeur* g = a("CONST") ? De(codesConst_, i)
                     : a("VAR") ? De(codesVar_, i)
                                : (i < static_cast<std::size_t>(MaxParam) ? parametre(ParamNormal, static_cast<int>(i) + 1) : nullptr);
      if (g) g->SetNomUnite(unites[i]);
    }
    return Suivante();
  }
  if ((a("FORMAT") || a("AFF") || a("PRECISION")) && (a("CONST") || a("VAR"))) {
    const auto codes = a("CONST") ? constantes() : variables();
    if (a("FORMAT")) {
      Entiers(n, [&](int i, int format) {
        // A format out of range is ignored, unlike a bad genre, which ends the reading.
        if (Tgrandeur* g = De(codes, i); g && format >= fDefaut && format <= fHexa)
          g->FormatU = static_cast<TnombreFormat>(format);
      });
    } else {
      const auto lignes = Lignes(n);
      for (std::size_t i = 0; i < lignes.size(); ++i) {
        Tgrandeur* g = De(codes, i);
        if (!g) continue;
        if (a("AFF")) {
          g->AffSignif = lignes[i] != "0";
        } else {  // an unreadable precision leaves the value
          long long p = 0;
          std::string_view t = Rogne(lignes[i]);
          auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), p);
          // The whole trimmed text must be a number from 0 to 1000: "3" is taken, while "3.5", "3
          // a" and "1001" change nothing.
          if (ec == std::errc() && fin == t.data() + t.size() && p >= 0 && p <= 1000) g->PrecisionU = static_cast<int>(p);
        }
      }
    }
    return Suivante();
  }
  if (a("SIGNIF") && (a("CONST") || a("VAR") || a("TC"))) {
    // Constants follow the order of their name section, but variables and text constants follow
    // the current lists, so the result depends on the names and genres read before.
    const auto codes = a("CONST") ? constantes() : a("VAR") ? Codes(c.VariabExp) : Codes(c.ConstTexte);
    const auto textes = Ansi(n);
    for (std::size_t i = 0; i < textes.size(); ++i)
      if (Tgrandeur* g = De(codes, i)) g->fonct->expression = textes[i];
    return Suivante();
  }
  if (a("INCERTITUDE") || a("INCERT_TYPEB")) {
    const auto exp = Codes(c.VariabExp);
    const auto formules = Ansi(n);
    for (std::size_t i = 0; i < formules.size(); ++i) {
      Tgrandeur* g = De(exp, i);
      if (!g) continue;
      std::string formule = formules[i];
      PrefixeSIVersExposantNombre(formule);
      (a("INCERTITUDE") ? g->IncertCalcA : g->IncertCalcB)->expression = formule;
      try {
        // The expression is already stored, so a failure here loses nothing; without the catch the
        // exception would end the whole reading.
        CompileIncertitude(*g);
      } catch (const std::exception&) {
        // compiled again with the expressions
      }
    }
    return Suivante();
  }
  // SauteSection already leaves LigneLue on the next section line; a further Suivante would lose
  // it.
  if (a("INCERT GLB")) return kv3::SauteSection(f_, n);
  if (a("GRANDEURS") && a("MEMO")) {
    // Lines are added to the present memo, so several such sections add up, whereas the Python
    // text below is replaced.
    auto memo = textes.MemoGrandeurs();
    for (auto& l : Ansi(n)) memo.push_back(kv3::ReecritLigneAncienne(std::move(l)));
    textes.SetMemoGrandeurs(std::move(memo));
    return Suivante();
  }
  if (a("MODELISATION")) {
    for (auto& l : Ansi(n)) c.TexteModelisation.push_back(std::move(l));
    return Suivante();
  }
  if (a("PYTHON")) {
    // a Python text saved without Python quantities was edited: the next save keeps it
    auto python = Ansi(n);
    // Tested before the move on the next line, after which python can no longer be relied on to
    // hold its lines.
    if (!python.empty()) textes.SetPythonEdite(true);
    textes.SetMemoPython(std::move(python));
    return Suivante();
  }
  if (a("TRIGO")) return void(reglages().AngleEnDegre = option());
  if (a("CHI2")) return graphe.SetAvecChi2(option());
  if (a("ELLIPSE")) return graphe.SetAffIncertitude(option());
  if (a("uniteSI")) return void(reglages().UniteSI = option());
  if (a("TRIDATA")) return void(c.DonneesDejaTriees = option());
  if (a("MODELEGLB")) {
    textes.SetMemoModeleGlb(Ansi(n));
    return Suivante();
  }
  if (a("ACQUISITION")) {
    // 2 stays when the section is empty or names an unknown source; otherwise the value is the
    // place of the name in NomsSourceAcquisition, compared in capitals. Simulation acts on the
    // value 5, so this section must precede the pages.
    c.genreAcquisition = 2;
    const auto lignes = Lignes(n);
    if (!lignes.empty()) {
      std::string source = lignes[0];
      for (char& ch : source)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
      auto it = std::find(NomsSourceAcquisition.begin(), NomsSourceAcquisition.end(), source);
      if (it != NomsSourceAcquisition.end()) c.genreAcquisition = static_cast<int>(it - NomsSourceAcquisition.begin());
    }
    // only recorded: the program is never started from here
    if (lignes.size() >= 2) c.NomProgAcquisition = lignes[1];
    return Suivante();
  }
  if (MotA4(ligne, "LOGBOX")) return void(c.RemplissageExponentiel = option());
  if (MotA4(ligne, "CBPAGESINDEP")) return textes.SetPagesIndependantes(option());
  if (MotA4(ligne, "DATETIME")) {
    // Two lines are passed over whatever count the section line gives.
    Lignes(2);
    return Suivante();
  }
  if (a("VALEUR PARAM GLB")) {
    const auto lignes = Lignes(n);
    for (std::size_t i = 0; i < lignes.size() && i < static_cast<std::size_t>(MaxParam); ++i)
      parametre(ParamGlb, static_cast<int>(i) + 1)->valeurCourante = LitReelItem(Rogne(lignes[i]));
    return Suivante();
  }
  if (a("GrandeurTri")) {
    const auto noms = Ansi(n);
    if (!noms.empty()) c.nomTri = noms[0];
    return Suivante();
  }
  if (a("FenetreTxt")) return Fenetre(TsectionFenetre::FenetreTxt, n);
  if (a("DOSAGE")) {
    // The first number is for the beaker and the second for the burette. Values below 1 become 1,
    // so 0 or -2 both give 1. Further lines are passed over by the loop below.
    Entiers(std::min(n, 2), [&](int i, int k) { (i == 0 ? stoechBecher_ : stoechBurette_) = std::max(k, 1); });
    for (int i = 2; i < n && !f_.FinFichier; ++i) Suivante();
    return Suivante();
  }
  if (a("PANEL") && a("CONST")) {
    c.ListeConstAffichees = Ansi(n);
    return Suivante();
  }
  // An unknown keyword costs only its own lines and sub-sections; the reading goes on with the
  // next section.
  kv3::SauteSection(f_, n);
}

void TlecteurKv3::Page() {
  auto& c = ctx();
  std::string commentaire;
  // The comment line is read before a page is requested, because it directly follows the section
  // line and has to be consumed in either case.
  f_.LitLigneAnsi(commentaire);
  // the first page may take an empty page the caller prepared; the others are new, empty or not
  const bool ajoutee = pageLue ? NouvellePage() : AjoutePage();
  if (!ajoutee) {
    avert.maxPages = c.NbrePages >= MaxPages;
    Suivante();  // a "&" line: the reading of pages ends here
    return;
  }
  pageLue = true;
  Tpage& page = *c.pages[c.pageCourante];
  page.CommentaireP = commentaire;
  page.StoechBecher = stoechBecher_;
  page.StoechBurette = stoechBurette_;
  Suivante();
  while (kv3::EstSousSection(f_.LigneLue)) SousSection(page);
  // Runs after all the sub-sections because it changes the first and last values of rows they have
  // just read.
  Simulation(page);
}

void TlecteurKv3::SousSection(Tpage& page) {
  auto& c = ctx();
  const std::string ligne = f_.LigneLue;
  const int n = NbreItemSection(ligne);
  auto a = [&](std::string_view mot) { return Contient(ligne, mot); };
  const auto exp = Codes(c.VariabExp);
  // Same work as Lignes, but a file that ends early is charged to this page instead of to the
  // opening sections.
  auto lignes = [&](int m) {
    std::vector<std::string> l;
    for (int i = 0; i < m; ++i) {
      Suivante();
      if (f_.FinFichier) {
        avert.pagesIncompletes.insert(page.Numero);
        break;
      }
      l.push_back(l_);
    }
    return l;
  };
  auto parametres = [&](TableauParam& t) {
    Reels(n, [&](int i, double x) {
      // Values beyond MaxParam are still read, then dropped, so that the next sub-section is found
      // at its right line. Slot 0 is not filled, as parameters are numbered from 1.
      if (i < MaxParam) t[i + 1] = x;
    });
  };
  auto constantes = [&](const TlisteIndex& liste, auto&& f) {
    Reels(n, [&](int i, double x) {
      // The i-th value belongs to the i-th code of the list as it stands now; surplus values are
      // read and dropped.
      if (i < liste.Nbre && liste.index[i] < MaxGrandeurs) f(liste.index[i], x);
    });
  };

  // Becomes true when LitRangees ran into the next section line while expecting a row. That line
  // is then already in LigneLue, and the Suivante at the end would skip it.
  bool ligneEnAttente = false;
  // This branch sets the page's row count. The uncertainty and Python rows are read without growth
  // and lose the rows beyond that count, so they must come after it.
  if (a("VALEUR") && a("VAR")) {
    // the computed quantities' columns are made by the compilation that follows the reading
    ligneEnAttente = kv3::LitRangees(f_, page, exp, n, false, true, exp, avert, false);
    kv3::RetireLignesVides(page);
  } else if (a("VALEUR") && a("PYCONST")) {
    // Tested before CONST, since "PYCONST" contains that word too and would fill the experimental
    // constants.
    constantes(c.ConstPython, [&](int k, double x) { page.ValeurConst[k] = x; });
  } else if (a("VALEUR") && a("CONST")) {
    constantes(c.ConstExp, [&](int k, double x) { page.ValeurConst[k] = x; });
  } else if (a("VALEUR") && a("PARAM")) {
    parametres(page.ValeurParam[0]);
  } else if (a("VALEUR") && a("STAT")) {
    TcalculStatistique& s = *page.Stat;
    int m = 0;
    Reels(n, [&](int i, double x) {
      if (i >= MaxLignes) return;
      // The room at least doubles when it runs out, so a long series is not resized at each value.
      // m follows the last value stored, which makes the count right for a file cut short.
      if (static_cast<std::size_t>(i) >= s.Donnees.size()) s.Donnees.resize(std::max<std::size_t>(2 * s.Donnees.size(), i + 1));
      s.Donnees[i] = x;
      m = i + 1;
    });
    s.SetNbre(m);
    s.StatOK = true;
  } else if (a("VALEUR") && a("PYTHON")) {
    ligneEnAttente = kv3::LitRangees(f_, page, Codes(c.VariabPython), n, false, false, {}, avert);
  } else if (a("DEBUT") || a("FIN")) {
    auto& t = a("DEBUT") ? page.Debut : page.Fin;
    Entiers(n, [&](int i, int r) {
      // The limits are numbered from 1 to 4; further values are read and dropped.
      if (i < 4) t[i + 1] = r;
    });
  } else if (a("OPTIONS")) {
    page.Active = f_.LitBooleen();
    page.Experimentale = f_.LitBooleen();
    // The lines after the two flags are skipped; with n at 2 or less nothing more is read.
    lignes(n - 2);
  } else if (a("INCERT") && a("VAR")) {
    ligneEnAttente = kv3::LitRangees(f_, page, exp, n, true, false, {}, avert);
  } else if (a("INCERT") && a("CONST")) {
    constantes(c.ConstExp, [&](int k, double x) { page.IncertConst[k] = x; });
  } else if (a("INCERT") && a("GLB")) {
    // This uncertainty is held by the quantity, not by the page, so a later page that has this
    // sub-section replaces the value.
    constantes(c.ConstGlb, [&](int k, double x) { c.grandeurs[k]->IncertCourante = x; });
  } else if (a("INCERT") && a("PARAM")) {
    parametres(page.incertParam);
  } else if (a("STDEV") && a("PARAM")) {
    parametres(page.incert95Param);
  } else if (a("ORIGINE TEMPS")) {
    lignes(1);
  } else if (a("TEXTE") && a("VAR")) {
    bool incomplet = false;
    for (int i = 0; i < c.VariabTexte.Nbre && !incomplet; ++i) {
      const auto textes = kv3::LignesAnsi(f_, n, incomplet);
      for (std::size_t r = 0; r < textes.size() && r < static_cast<std::size_t>(MaxLignes); ++r)
        page.setTexteVar(c.VariabTexte.index[i], static_cast<int>(r), textes[r]);
    }
    if (incomplet) avert.pagesIncompletes.insert(page.Numero);
  } else if (a("TEXTE") && a("CONST")) {
    bool incomplet = false;
    const auto textes = kv3::LignesAnsi(f_, n, incomplet);
    if (incomplet) avert.pagesIncompletes.insert(page.Numero);
    for (std::size_t i = 0; i < textes.size() && i < static_cast<std::size_t>(c.ConstTexte.Nbre); ++i) {
      const TcodeGrandeur k = c.ConstTexte.index[i];
      page.TexteConst[k] = textes[i];
      page.ValeurConst[k] = 0;
    }
  } else if (a("EQUIVALENCE")) {
    for (const auto& l : lignes(n)) {
      std::vector<std::string_view> items;
      for (std::size_t p = 0; p < l.size();) {
        p = l.find_first_not_of(" \t", p);
        if (p == std::string::npos) break;
        // The last item has no blank after it, so the search finds nothing and the end of the line
        // is used.
        const std::size_t q = std::min(l.find_first_of(" \t", p), l.size());
        items.emplace_back(l.data() + p, q - p);
        p = q;
      }
      // A line needs seven reals followed by four integers, in the order of the two arrays below.
      // Fewer items end the whole reading with an exception; items after the eleventh are ignored.
      if (items.size() < 11) throw ELectureFichier(std::string(MsgErreurLectureFichier));
      TequivalenceDocument e;
      double* reels[] = {&e.pente, &e.ve, &e.phe, &e.x1, &e.y1, &e.x2, &e.y2};
      for (int i = 0; i < 7; ++i) *reels[i] = LitReelItem(items[i]);
      int* entiers[] = {&e.x1i, &e.y1i, &e.x2i, &e.y2i};
      for (int i = 0; i < 4; ++i) {
        auto [fin, ec] = std::from_chars(items[7 + i].data(), items[7 + i].data() + items[7 + i].size(), *entiers[i]);
        if (ec != std::errc() || fin != items[7 + i].data() + items[7 + i].size())
          throw ELectureFichier(std::string(MsgErreurLectureFichier));
      }
      // A zero slope marks an entry that is not added to the graph.
      if (e.pente != 0) grapheVariabDocument().AjouteEquivalence(page.Numero, e);
    }
  } else if (a("INDICATEUR")) {
    Entiers(std::min(n, 1), [&](int, int i) {
      // The file gives a place in the document's list of indicators; a place outside it, such as
      // -1, means none. The page only points at the indicator, which the list owns.
      TlisteIndicateurs* liste = listeIndicateursDocument();
      page.indicateurP = liste && i >= 0 && i < static_cast<int>(liste->indicateurs.size())
                             ? liste->indicateurs[i].get()
                             : nullptr;
    });
    lignes(n - 1);
  } else if (a("MODELEPAGE")) {
    bool incomplet = false;
    for (auto& l : kv3::LignesAnsi(f_, n, incomplet)) page.TexteModeleP.push_back(std::move(l));
    // One page with its own model is enough to switch the whole document; LitFichierKv3 clears the
    // setting before the reading.
    grapheVariabDocument().SetModelePagesIndependantes(true);
  } else if (a("BORNES FFT") && n == 2) {
    // Taken only with a count of 2; with another count the sub-section is not read as limits.
    page.debutFFT = f_.LitEntier();
    page.finFFT = f_.LitEntier();
  } else if (a("BITMAP")) {
    const auto l = lignes(n);
    if (!l.empty()) page.SetNomFichierBitMapDocument(l[0]);
  } else if (a("REPERE")) {
    for (const auto& l : lignes(n)) {
      const std::size_t tab = l.find('\t');
      // The value stands before the tab and the label after it: "12.5", a tab and "peak" give 12.5
      // and "peak". Without a tab the whole line is the value and the label is empty.
      const std::string_view valeur = Rogne(std::string_view(l).substr(0, tab));
      page.AjouteRepere(tab == std::string::npos ? std::string() : l.substr(tab + 1), LitReelItem(valeur));
    }
  } else {
    lignes(n);
  }
  if (!ligneEnAttente) Suivante();
}

void TlecteurKv3::Simulation(Tpage& page) {
  auto& c = ctx();
  const int n = page.nmes();
  // Only for acquisition genre 5, on a page that has rows; the first experimental variable is
  // taken as the simulation's axis.
  if (c.genreAcquisition != 5 || n == 0 || c.VariabExp.Nbre == 0) return;
  TVecteur* x = page.ValeurVar[c.VariabExp.index[0]].get();
  if (!x || x->size() < static_cast<std::size_t>(n)) return;
  // The end rows are put in rising order: 10 and 0 are swapped, and 5 and 5 become 5 and 6. Only
  // the first and last rows are written, not those between. With a single row both are the same
  // one, and the minimum, written last, stays.
  double mini = (*x)[0], maxi = (*x)[n - 1];
  if (!std::isnan(mini) && !std::isnan(maxi) && mini > maxi) std::swap(mini, maxi);
  if (mini == maxi) maxi = mini + 1;
  (*x)[n - 1] = maxi;
  // with one row there is no step: the maximum stays one above the minimum
  if (n >= 2) maxi += (maxi - mini) / (n - 1);
  (*x)[0] = mini;
  // The recorded maximum lies one step beyond the last row: 11 rows from 0 to 10 have a step of 10
  // / 10 = 1, which gives 0 and 11.
  page.miniSimulation = mini;
  page.maxiSimulation = maxi;
}

void TlecteurKv3::TextesSansTexte() {
  auto& c = ctx();
  bool change = false;
  for (int i = c.VariabTexte.Nbre - 1; i >= 0; --i) {
    const TcodeGrandeur code = c.VariabTexte.index[i];
    bool texte = false;
    for (int p = 1; p <= c.NbrePages && !texte; ++p) {
      // One page with a list of texts for the variable is enough for it to remain a text variable.
      const auto* l = c.pages[p]->ListeTexteVar(code);
      texte = l && !l->empty();
    }
    if (!texte) {
      c.grandeurs[code]->fonct->genreC = g_forward;
      change = true;
    }
  }
  // Done after the loop, which walks VariabTexte itself and must not have that list changed under
  // it.
  if (change) MajListesGrandeurs();
}

}  // namespace

bool LitFichierKv3() {
  auto& c = ctx();
  TFichierTexte f;
  std::string erreur;
  if (!f.OuvreLecture(c.NomFichierData, &erreur)) {
    c.MessageLecture = erreur;
    return false;
  }
  return LitFichierKv3(f);
}

bool LitFichierKv3(TFichierTexte& f) {
  auto& c = ctx();
  // Set in advance for a file that raises no error but gives no page. It is not cleared on
  // success, so it has a meaning only when the answer is false.
  c.MessageLecture = std::string(MsgDonneesIncorrectes);
  // a file of another kind leaves the document as it was
  if (!f.VerifEnteteFichier()) {
    c.MessageLecture = std::string(MsgFormatFichierIncorrect);
    f.Ferme();
    return false;
  }
  // Set after the header check, so the early return above has nothing to undo.
  c.LectureEnCours = true;
  // 0 until an ACQUISITION section says otherwise, so a genre left by an earlier document cannot
  // start the simulation adjustment.
  c.genreAcquisition = 0;
  grapheVariabDocument().SetModelePagesIndependantes(false);
  grapheVariabDocument().AvantLecture();
  TlecteurKv3 lecteur(f);
  bool ok = false;
  try {
    lecteur.Lit();
    ok = lecteur.pageLue && c.pageCourante > 0;
    if (ok) {
      Tpage& page = *c.pages[c.pageCourante];
      AffecteConstParam(page);
      AffecteVariableP(page, false);
    }
  } catch (const std::exception&) {
    // a line the format needs as a number, or no memory: what was read stays
    c.MessageLecture = std::string(MsgErreurLectureFichier);
    // ok may already be true here, when the exception comes from assigning the page's values after
    // the reading.
    ok = false;
  }
  f.Ferme();
  // Also runs after a failed reading, since the pages and quantities read so far remain in the
  // document.
  lecteur.TextesSansTexte();
  // the windows wait for the compilation while the warnings are shown: the computed columns are not made yet
  lecteur.avert.Affiche();
  c.LectureEnCours = false;
  return ok;
}
