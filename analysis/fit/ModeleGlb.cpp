// The global models: the editor's text compiled, the models built (derivative trees, linearity, units), and the
// update driver that computes or fits them.
#include "fit/ModeleGlb.h"

#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fileio/FichierTexte.h"
#include "fit/MessagesModele.h"
#include "fit/MessagesModeleGlb.h"
#include "fit/OptionsModele.h"
#include "formula/Derivation.h"
#include "formula/Modele.h"
#include "text/Utilitaires.h"
#include "text/LectureNombre.h"

namespace {

// Character of the line under the compiler's position in the line without its blanks (1-based, 0 the start).
int PlaceDansLigne(const std::u32string& u, int pos) {
  // For "a = b+c" and pos 3, the third visible character is b, so the result is 4. A position past
  // the last visible character gives the length of the line.
  int vus = 0;
  for (size_t i = 0; i < u.size(); ++i)
    if (u[i] > U' ' && ++vus >= pos) return static_cast<int>(i);
  return static_cast<int>(u.size());
}

// The left side of the line, blanks removed, names a global parameter.
bool estParametreGlb(const std::string& ligne) {
  std::string nom = ligne.substr(0, ligne.find('='));
  SupprimeBlancs(nom);
  if (nom.empty()) return false;
  // Searches up to MaxParam and not up to the current count, which CompileTexteModele has reset to
  // 0 before reading the lines.
  for (int k = 1; k <= MaxParam; ++k)
    if (const Tgrandeur* p = Parametre(ParamGlb, k); p && p->nom == nom) return true;
  return false;
}

int nbreParamGlb() { return std::clamp(ctx().NbreParamGlb(), 0, MaxParam); }
int nbreModeles() { return std::clamp(ctx().NbreModeleGlb, 0, 4); }
Tmodele& modele(int m) { return *ctx().fonctionTheoriqueGlb[static_cast<size_t>(m)]; }
}  // namespace

TmodeleGlb::TmodeleGlb(IHoteModeleGlb& hote, TsetEtatModele& etat, bool& modeleCalcule)
    : hote_(hote), etat_(etat), modeleCalcule_(modeleCalcule) {}

TmodeleGlb::~TmodeleGlb() { Libere(); }

// Goes through the whole table and not just the current counts, because the trees may come from an
// earlier model with more parameters.
void TmodeleGlb::Libere() {
  for (auto& ligne : DerF)
    for (Pelement& e : ligne) LibereElement(e);
}

// Compiles line by line and stops at the first error. A line with ":=" becomes a superposed
// function, another line with "=" a model, unless its left side names a global parameter, in which
// case it is passed over here. On failure both counts return to 0 and etat_ stays empty, which is
// how PrepareModele recognises it.
bool TmodeleGlb::CompileTexteModele(const std::vector<std::string>& lignes) {
  auto& c = ctx();
  c.NbreParamGlb() = 0;
  c.NbreModeleGlb = 0;
  c.NbreFonctionSuperGlb = 0;
  c.MessageErreur.clear();
  posErreur = 0;
  longErreur = 0;
  etat_.vide();
  int debutLigne = 0;  // characters before the line in the editor's text
  for (size_t i = 0; i < lignes.size(); ++i) {
    const std::string& ligne = lignes[i];
    const std::u32string u = VersUtf32(ligne);
    int pos = 0, longueur = 0;
    if (!isCommentaire(ligne)) {
      const bool dessinee = ligne.find(":=") != std::string::npos;
      const bool egal = ligne.find('=') != std::string::npos;
      if (!egal) {
        c.MessageErreur = MsgSyntaxeFonctions;
        longueur = static_cast<int>(u.size());
      } else if (dessinee || !estParametreGlb(ligne)) {
        // A reference, so that the code below counts and limits either kind; each has its own four
        // places.
        int& nombre = dessinee ? c.NbreFonctionSuperGlb : c.NbreModeleGlb;
        if (nombre >= 4) {
          c.MessageErreur = MsgMaxModeles;
        } else {
          ++nombre;
          Tmodele& m = dessinee ? *c.fonctionSuperposeeGlb[static_cast<size_t>(nombre)]
                                : *c.fonctionTheoriqueGlb[static_cast<size_t>(nombre)];
          m.Vide();
          m.GenreParam = ParamGlb;
          m.LigneMemo = static_cast<int>(i);
          std::string compacte = ligne;
          SupprimeBlancs(compacte);
          int p = 0, l = 0;
          const bool ok = compileM(m, compacte, p, l);
          if (!ok && c.MessageErreur.empty()) c.MessageErreur = MsgSyntaxeFonctions;
          if (!ok) {
            // The compiler worked on the line without blanks, so its position has to be carried
            // back to the line as typed.
            pos = PlaceDansLigne(u, p);
            longueur = std::max(l, 0);
          }
          // the compiler refuses every kind but a function across pages: the kind it found tells which message
          const bool pasFonction = ok ? m.genreC != g_fonction : c.MessageErreur == MsgFonctionParametres;
          const bool diff = m.genreC == g_diff1 || m.genreC == g_diff2;
          if (pasFonction && (dessinee || diff)) {
            c.MessageErreur = dessinee ? MsgMemeType : MsgSystemeDiff;
            pos = 0;
            longueur = static_cast<int>(u.size());
          }
        }
      }
    }
    if (!c.MessageErreur.empty()) {
      // 1-based position in the whole text, in characters and not bytes. Two are added per line
      // for its ending: after a first line of 5 characters, an error at index 3 of the second is
      // at 5 + 2 + 3 + 1 = 11.
      posErreur = debutLigne + pos + 1;
      longErreur = longueur;
      break;
    }
    debutLigne += static_cast<int>(u.size()) + 2;
  }
  hote_.ModeleModifie();
  if (!c.MessageErreur.empty()) {
    AfficheErreur(c.MessageErreur);
    c.NbreModeleGlb = 0;
    c.NbreFonctionSuperGlb = 0;
    return false;
  }
  etat_.ajoute(c.NbreModeleGlb > 0 ? ModeleDefini : PasDeModele);
  if (c.NbreFonctionSuperGlb > 0) etat_.ajoute(SimulationDefinie);
  return true;
}

// Tidies the editor's text, compiles it and goes on to build the models, or selects the error in
// the editor. The tidied text is written back before compiling, so that line numbers and error
// positions match what the editor shows.
void TmodeleGlb::PrepareModele() {
  hote_.MajBtnActif(false);
  std::vector<std::string> lignes = hote_.LignesModele();
  auto vide = [](const std::string& l) { return std::all_of(l.begin(), l.end(), [](char ch) { return ch == ' '; }); };
  if (!lignes.empty()) {
    const auto debut = std::find_if_not(lignes.begin(), lignes.end(), vide);
    const bool change = debut != lignes.begin();
    lignes.erase(lignes.begin(), debut);
    bool fin = false;
    // Keeps one blank line at the end: a formula followed by three blank lines keeps the first of
    // them.
    while (lignes.size() >= 3 && vide(lignes.back()) && vide(lignes[lignes.size() - 2])) {
      lignes.pop_back();
      fin = true;
    }
    if (change || fin) hote_.EcritLignesModele(lignes);
  }
  CompileTexteModele(lignes);
  if (etat_.contient(ModeleDefini)) {
    ConstruitModele();
  } else {
    hote_.SelectionneErreur(std::max(posErreur - 1, 0), longErreur);
    hote_.MajBtnActif(true);
  }
}

// Needs at least one compiled model, which ModeleDefini guarantees at both calls. It completes the
// abscissa, then builds the derivative trees that CalculResiduGlb evaluates.
void TmodeleGlb::ConstruitModele() {
  auto& c = ctx();
  Tmodele& m1 = modele(1);
  if (m1.indexX == 0 || m1.indexX == grandeurInconnue) {
    const TcodeGrandeur x = IndexNom(hote_.AbscisseGraphe());
    if (x != grandeurInconnue) m1.indexX = x;
  }
  const Tgrandeur* gx = m1.indexX != grandeurInconnue ? grandeur(m1.indexX) : nullptr;
  const Tgrandeur* gy = m1.addrY;
  // verifGraphe set to false silences the question for one build only, as it is set again just
  // after.
  if (gx && gy && (gx->nom != hote_.AbscisseGraphe() || gy->nom != hote_.OrdonneeGraphe()) && verifGraphe &&
      OuiNon(MsgModifGraphe))
    hote_.GrapheSelonModele(gx->nom, gy->nom);
  verifGraphe = true;
  if (optionsModele().UnitParam) {
    CalculUniteParamGlb();
    etat_.ajoute(UniteParamDefinie);
  }
  // Linear until a derivative is found to contain a parameter: a*x+b has derivatives x and 1 and
  // stays linear, exp(a*x) has x*exp(a*x), which contains a.
  etat_.ajoute(ModeleLineaire);
  Libere();
  for (int m = 1; m <= nbreModeles(); ++m) {
    Tmodele& mod = modele(m);
    for (int j = 1; j <= nbreParamGlb(); ++j) {
      TsetGrandeur depend;
      DeriveePartielle(mod, Parametre(ParamGlb, j), DerF[m][j], depend);
      // Tells CalculIncrement which models count towards a parameter's scatter and degrees of
      // freedom.
      dependDe[m][j] = mod.depend.test(CodeParam(ParamGlb, j));
      for (int k = 1; k <= nbreParamGlb(); ++k)
        if (depend.test(CodeParam(ParamGlb, k))) etat_.retire(ModeleLineaire);
    }
    if (optionsModele().AvecChi2 && mod.indexX != grandeurInconnue && grandeur(mod.indexX)) {
      TsetGrandeur depend;
      DeriveePartielle(mod, grandeur(mod.indexX), mod.fchi2, depend);
    } else {
      LibereElement(mod.fchi2);
    }
  }
  CalculUniteParamGlb();
  // The old theoretical values belong to the previous model, so they are made undefined until the
  // next computation.
  modeleCalcule_ = false;
  for (int p = 1; p <= c.NbrePages; ++p)
    if (c.pages[static_cast<size_t>(p)]) c.page(p).ValeurTheoriqueGlb.fill(NaN);
  etat_.ajoute(ModeleConstruit);
}

// Entry point for both a plain update and a fit. A plain update is skipped when the host is in
// manual mode or its panel is closed; a requested fit is not.
void TmodeleGlb::LanceAjustement(bool ajuste) {
  if (!ajuste && (hote_.Manuel() || !hote_.PanneauOuvert())) return;
  // Host calls and the update message sent below may lead back here; a nested call returns at
  // once. The flag must therefore be cleared on every way out after it is set.
  if (modeleEnCours) return;
  auto& c = ctx();
  modeleEnCours = true;
  hote_.LabelErreur("");
  if (!etat_.contient(ModeleDefini)) PrepareModele();
  if (etat_.contient(ModeleDefini) && !etat_.contient(ModeleConstruit)) ConstruitModele();
  if (etat_.contient(ModeleConstruit)) {
    // A fit needs a finite starting point, and 1 replaces an undefined value.
    for (int j = 1; j <= nbreParamGlb(); ++j)
      if (Tgrandeur* p = Parametre(ParamGlb, j); p && !std::isfinite(p->valeurCourante)) p->valeurCourante = 1;
    for (int i = 1; i <= c.NbrePages; ++i) {
      Tpage& page = c.page(i);
      for (int m = 1; m <= nbreModeles(); ++m) {
        const Tmodele& mod = modele(m);
        if (std::isfinite(page.ValeurParametre(mod.indexY)) && std::isfinite(page.ValeurParametre(mod.indexX)))
          continue;
        // A page without a finite x or y is switched off, because a single undefined residual on
        // an active page makes CalculResiduGlb abandon the whole computation. The label ends up
        // naming the last such page.
        if (page.Active) {
          page.Active = false;
          hote_.PageDesactivee(i);
        }
        hote_.LabelErreur(MsgValeurNonDefinieGlb + std::to_string(i));
      }
    }
    if (!etat_.contient(UniteParamDefinie)) {
      CalculUniteParamGlb();
      etat_.ajoute(UniteParamDefinie);
    }
    AjusteModeleGlb(ajuste);
    EnvoieMaj(majModeleParam);
    hote_.MajBtnActif(false);
  }
  modeleEnCours = false;
}
