// Reading and compiling the model lines, their derivatives by the parameters, and the memo's change handler.
#include "fit/Modelisation.h"

#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "fileio/FichierTexte.h"
#include "fit/MessagesModele.h"
#include "fit/MoteurAjustement.h"
#include "fit/OptionsModele.h"
#include "formula/Analyse.h"
#include "formula/Compilation.h"
#include "calc/Definitions.h"
#include "formula/Derivation.h"
#include "data/Liaison.h"
#include "formula/MessagesFormule.h"
#include "formula/Modele.h"
#include "text/LectureNombre.h"

namespace {
Tmodele& modele(int m) { return *ctx().fonctionTheorique[m]; }

// Empty for a code out of range or a free slot, so callers can compare names without testing the
// code first.
std::string nomDe(TcodeGrandeur code) {
  const Tgrandeur* g = code >= 0 && code < NbreSlots ? grandeur(code) : nullptr;
  return g ? g->nom : std::string();
}

Tgrandeur* parametre(int p) { return ctx().parametres[ParamNormal - ParamGlb][p].get(); }

// Clamped because the count is used directly as the upper bound of indexes into the parameter
// tables.
int nbreParam() { return std::clamp(ctx().NbreParamNormal(), 0, MaxParam); }

// The line without its blanks and control characters, with the position in the line of each character kept.
struct LigneCompacte {
  std::string texte;
  // Has one entry more than texte has characters: the last is the length of the line, so that an
  // error at the very end still has a place.
  std::vector<int> origine;  // character index in the line of each character of texte
  explicit LigneCompacte(const std::string& ligne) {
    // Works on whole characters and not on bytes: τ takes two bytes in UTF-8 but counts for one
    // position.
    const std::u32string u = VersUtf32(ligne);
    std::u32string r;
    for (size_t i = 0; i < u.size(); ++i) {
      if (u[i] <= U' ') continue;
      r.push_back(u[i]);
      origine.push_back(static_cast<int>(i));
    }
    origine.push_back(static_cast<int>(u.size()));
    texte = VersUtf8(r);
  }
  // (first character, length) in the line of the compiler's error (position 1-based, 0 for the start).
  std::pair<int, int> place(int pos, int longueur) const {
    const int n = static_cast<int>(origine.size()) - 1;
    const int d = std::clamp(pos - 1, 0, n);
    const int f = std::clamp(d + std::max(longueur, 0), d, n);
    const int debut = origine[d];
    // Ends just after the last character concerned, which leaves out the blanks that follow it but
    // keeps those in between. In "y = a*x", position 3 with length 1 in "y=a*x" gives (4, 1), and
    // position 2 with length 2 gives (2, 3). A length of zero gives an empty selection.
    const int fin = f > d ? origine[f - 1] + 1 : debut;
    return {debut, fin - debut};
  }
};

bool contientRadian(const std::string& ligne) {
  // Only ASCII letters are raised, so pi is found in any case; the Greek letters are searched in
  // the line itself.
  std::string u = ligne;
  for (char& ch : u)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return u.find("PI") != std::string::npos || ligne.find("π") != std::string::npos ||
         ligne.find("ω") != std::string::npos;
}

// A parameter line: the text before the first "=", blanks removed, names an existing model parameter.
bool estLigneParametre(const std::string& ligne) {
  const size_t e = ligne.find('=');
  if (e == std::string::npos) return false;
  std::string nom = ligne.substr(0, e);
  SupprimeBlancs(nom);
  const TcodeGrandeur code = IndexNom(nom);
  if (code == grandeurInconnue) return false;
  const int k = IndexParam(ParamNormal, code);
  // Tested against the present count, which DefinitModeles puts back to zero, so the answer
  // depends on the parameters known so far in the compilation.
  return k >= 1 && k <= nbreParam();
}
}  // namespace

// The point must be active and have finite values for both variables of the model. A missing
// vector or a line beyond its end counts as inactive, so the caller can pass any line.
bool PointActifModele(const Tpage& page, const Tmodele& m, int ligne) {
  if (!page.getPointActif(ligne)) return false;
  for (TcodeGrandeur code : {m.indexX, m.indexY}) {
    if (code < 0 || code >= NbreSlots) return false;
    const TVecteur* v = page.ValeurVar[code].get();
    if (!v || ligne < 0 || static_cast<size_t>(ligne) >= v->size() || !std::isfinite((*v)[ligne])) return false;
  }
  return true;
}

TModelisation::TModelisation(IHoteModelisation& hote) : hote_(hote) {}

TModelisation::~TModelisation() { libereDerivees(); }

void TModelisation::Vide() {
  libereDerivees();
  etatModele.vide();
  // The next ConstruitModeles will then leave the graph alone; the check starts again with the one
  // after it.
  verifGraphe = false;
  InitiationAfaire = true;
  Resultats.clear();
  pageDonneesNulles_ = 0;
}

// derf holds expression trees made by the derivation. They are released here before new ones are
// built, on Vide and on destruction.
void TModelisation::libereDerivees() {
  for (auto& ligne : derf)
    for (Pelement& e : ligne) LibereElement(e);
}

// Compiles the memo, then either builds the models or selects the faulty text. It returns true
// when no line is in error, even if there is no model at all.
bool TModelisation::DefinitModeles() {
  auto& c = ctx();
  // While this is false MemoModeleChange returns at once, so replacing the lines below cannot wipe
  // the state being built. It is set back near the end, and no path may return before that.
  MajModelePermis = false;
  etatModele.vide();
  c.NbreModele = 0;
  c.NbreFonctionSuper = 0;
  c.NbreParamNormal() = 0;
  std::vector<std::string> lignes = hote_.LignesModele();
  bool change = false;
  for (std::string& l : lignes)
    while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.pop_back(), change = true;
  while (!lignes.empty() && lignes.front().empty()) lignes.erase(lignes.begin()), change = true;
  // Blank lines at the end are reduced to a single one, and only while more than two lines remain.
  while (lignes.size() > 2 && lignes[lignes.size() - 1].empty() && lignes[lignes.size() - 2].empty())
    lignes.pop_back(), change = true;
  // The memo is rewritten before compiling because LigneMemo and the line of an error are indexes
  // into the trimmed list.
  if (change) hote_.RemplaceLignesModele(lignes);
  const bool ok = compileLignes(lignes);
  if (etatModele.contient(ModeleDefini)) {
    ConstruitModeles();
    const Tmodele& m1 = modele(1);
    const bool equaDiff = m1.genreC == g_diff2 || (m1.genreC == g_diff1 && reglages().AjusteOrigine);
    hote_.BoutonEquaDiff(equaDiff, equaDiff && m1.addrYp ? MsgInitialise + m1.addrYp->nom + "0 " : std::string());
    hote_.ActiveMajBtn(false);
    if (Tpage* page = c.pageCouranteP()) {
      // Goes up to MaxParam and not just to the count, so that names left by a longer model are
      // cleared.
      for (int p = 1; p <= MaxParam; ++p) page->nomParam[p] = p <= nbreParam() ? parametre(p)->nom : std::string();
    }
  } else if (!etatModele.contient(PasDeModele)) {
    // Neither state is set only when compileLignes failed, so ErreurMemo holds the place to
    // select.
    hote_.SelectionneModele(ErreurMemo.ligne, ErreurMemo.debut, ErreurMemo.longueur);
    hote_.BoutonEquaDiff(false, {});
    hote_.ActiveMajBtn(true);
    hote_.FocusModele();
  }
  hote_.MajMenusModele();
  MajModelePermis = true;
  hote_.TrigoVisible(c.NbreModele >= 1 && modele(1).IsSinusoide);
  hote_.AjustePanneauModele();
  return ok;
}

// Sorts the lines into models ("="), drawn functions (":="), parameter lines and comments, and
// compiles the first two into their slots in order. The first error stops the work; its message in
// MessageErreur is what marks the failure, and the text is stored in the context only on success.
bool TModelisation::compileLignes(const std::vector<std::string>& lignes) {
  auto& c = ctx();
  IsModeleSysteme = true;
  etatModele.retire(ModeleDefini);
  ctx().ParamInverse.fill(false);
  ctx().ParamInversable.fill(true);
  c.MessageErreur.clear();
  ctx().ParamInverseChange = false;
  ErreurMemo = {};
  bool radian = false;
  int ligneErreur = -1, debutErreur = 0, longueurErreur = 0;
  auto erreur = [&](int i, std::pair<int, int> place) {
    ligneErreur = i;
    debutErreur = place.first;
    longueurErreur = place.second;
  };
  // An inversion undone makes every line compile again; inversions are only ever undone, so this ends.
  for (int passe = 0; passe <= 2 * MaxParam + 1; ++passe) {
    // The counts restart with each pass, but ParamInverse does not: it carries over which
    // inversions remain from the pass before.
    c.NbreModele = 0;
    c.NbreFonctionSuper = 0;
    c.MessageErreur.clear();
    ctx().ParamInverseChange = false;
    bool recommence = false;
    for (int i = 0; i < static_cast<int>(lignes.size()) && !recommence; ++i) {
      const std::string& ligne = lignes[i];
      if (isCommentaire(ligne)) continue;
      const bool dessinee = ligne.find(":=") != std::string::npos;
      if (!dessinee && ligne.find('=') == std::string::npos) {
        c.MessageErreur = MsgSyntaxeFonctions;
        erreur(i, {0, static_cast<int>(VersUtf32(ligne).size())});
        break;
      }
      // A parameter line such as a=3 gives a value and is not a model, so it takes no slot.
      if (!dessinee && estLigneParametre(ligne)) continue;
      const LigneCompacte compacte(ligne);
      // A reference to the counter concerned, so that the limit of four and the increment serve
      // both sorts of line.
      int& nombre = dessinee ? c.NbreFonctionSuper : c.NbreModele;
      if (nombre == 4) {
        c.MessageErreur = MsgMaxModeles;
        erreur(i, {0, 0});
        break;
      }
      ++nombre;
      Tmodele& m = dessinee ? *c.fonctionSuperposee[nombre] : *c.fonctionTheorique[nombre];
      m.Vide();
      m.LigneMemo = i;
      int pos = 0, longueur = 0;
      const bool compile = compileM(m, compacte.texte, pos, longueur);
      // A generic message is supplied because the tests that follow look at MessageErreur and not
      // at the result of compileM.
      if (!compile && c.MessageErreur.empty()) c.MessageErreur = MsgErreurSyntaxe;
      if (!c.MessageErreur.empty()) {
        erreur(i, compacte.place(pos, longueur));
        break;
      }
      if (dessinee) {
        // Only explicit functions and implicit equations can be drawn over the graph; differential
        // equations and recurrences are refused here.
        if (m.genreC != g_fonction && m.genreC != g_equation) {
          c.MessageErreur = MsgMemeType;
          erreur(i, {0, static_cast<int>(VersUtf32(ligne).size())});
          break;
        }
        const Tgrandeur* y = m.addrY;
        m.CoeffSI = reglages().UniteSI && y && y->fonct->genreC == g_experimentale ? y->coeffSI : 1;
      } else {
        radian = radian || contientRadian(compacte.texte);
        // Tested before the lines below use the model, since it is about to be compiled again. The
        // same test further down serves the drawn functions.
        if (ctx().ParamInverseChange) {
          recommence = true;
          break;
        }
        const Tmodele& m1 = modele(1);
        // The models form a system only if all are of the same kind as the first, and differential
        // equations must also not share the first one's unknown.
        if (nombre > 1) {
          if (m.genreC != m1.genreC) IsModeleSysteme = false;
          if ((m1.genreC == g_diff1 || m1.genreC == g_diff2) && m.indexY == m1.indexY) IsModeleSysteme = false;
        }
        Tpage* page = c.pageCouranteP();
        const TVecteur* y =
            page && m.indexY >= 0 && m.indexY < NbreSlots ? page->ValeurVar[m.indexY].get() : nullptr;
        const int n = page ? page->nmes() : 0;
        if (y && n > 0 && static_cast<int>(y->size()) >= n) {
          // A missing value at either end is left out of the model's range, but only while that
          // limit is still at its extreme, so a narrower choice is respected. With 10 points, Fin
          // goes from 9 to 8.
          if (page->Debut[nombre] == 0 && std::isnan((*y)[0])) page->Debut[nombre] = 1;
          if (page->Fin[nombre] == n - 1 && std::isnan((*y)[n - 1])) page->Fin[nombre] = n - 2;
        }
      }
      if (ctx().ParamInverseChange) {
        recommence = true;
        break;
      }
      // a parameter can be inverted only by the line that first uses it
      for (int p = 1; p <= nbreParam(); ++p)
        if (!ctx().ParamInverse[p]) ctx().ParamInversable[p] = false;
    }
    if (!recommence) break;
  }
  // Done once after the loop, and even when a line is in error, as soon as one compiled model
  // contains pi, π or ω.
  if (radian) hote_.PassageEnRadian();
  hote_.ModeleModifie();
  if (!c.MessageErreur.empty()) {
    ErreurMemo.message = c.MessageErreur;
    ErreurMemo.ligne = ligneErreur;
    ErreurMemo.debut = debutErreur;
    ErreurMemo.longueur = longueurErreur;
    AfficheErreur(c.MessageErreur);
    return false;
  }
  c.TexteModelisation = lignes;
  for (int m = 1; m <= c.NbreModele; ++m) {
    Tmodele& mod = modele(m);
    mod.NbreParamModele = 0;
    // Counts only the parameters this model depends on, which can be fewer than those of all the
    // models together.
    for (int p = 1; p <= nbreParam(); ++p)
      if (mod.depend.test(CodeParam(ParamNormal, p))) ++mod.NbreParamModele;
  }
  // Exactly one of the two states is added, and DefinitModeles relies on it to tell an empty memo
  // from a faulty one.
  etatModele.ajoute(c.NbreModele > 0 ? ModeleDefini : PasDeModele);
  if (c.NbreFonctionSuper > 0) etatModele.ajoute(SimulationDefinie);
  return true;
}

// Derives every model by its parameters and prepares the pages for a new fit. It needs models
// compiled without error, since it reads their trees and dependencies.
void TModelisation::ConstruitModeles() {
  auto& c = ctx();
  if (verifGraphe) verifieGraphe();
  verifGraphe = true;
  ParamAdditif.fill(false);
  // Assumed at first, then withdrawn by the first model found not to be linear in its parameters.
  etatModele.ajoute(ModeleLineaire);
  libereDerivees();
  const int np = nbreParam();
  TsetGrandeur codesParam;
  for (int p = 1; p <= np; ++p) codesParam.set(CodeParam(ParamNormal, p));
  for (int m = 1; m <= c.NbreModele; ++m) {
    Tmodele& mod = modele(m);
    TsetGrandeur dep;
    switch (mod.genreC) {
      case g_fonction: {
        mod.Lineaire = true;
        const Tgrandeur* x = mod.indexX >= 0 && mod.indexX < NbreSlots ? grandeur(mod.indexX) : nullptr;
        // The derivative by x also shows whether the model is linear in x: for a*x+b it is a,
        // which does not contain x. The tree itself is kept only when the chi2 option is on.
        DeriveePartielle(mod, x, mod.fchi2, dep);
        mod.LineaireVar = !(mod.indexX >= 0 && mod.indexX < NbreSlots && dep.test(mod.indexX));
        if (!optionsModele().AvecChi2) LibereElement(mod.fchi2);
        for (int p = 1; p <= np; ++p) {
          DeriveePartielle(mod, parametre(p), derf[m][p], dep);
          // In a*x+b the derivative by b is the shared node for 1, so b is additive and a is not.
          // If several models use the parameter, the last one decides.
          if (mod.depend.test(CodeParam(ParamNormal, p))) ParamAdditif[p] = derf[m][p] == elementUn;
          // A derivative that still contains a parameter means a model that is not linear in them:
          // a*exp(-x/τ) derived by a still holds τ.
          if ((dep & codesParam).any()) {
            etatModele.retire(ModeleLineaire);
            mod.Lineaire = false;
          }
        }
        break;
      }
      case g_diff1:
      case g_diff2: {
        etatModele.retire(ModeleLineaire);
        mod.Lineaire = mod.LineaireVar = false;
        LibereElement(mod.fchi2);
        // Derivatives by the unknown and its slope, needed only to turn each derf entry into the
        // right side of a sensitivity equation; they are released once the loop is over.
        Pelement fy = nullptr, fyp = nullptr;
        DeriveePartielle(mod, mod.addrY, fy, dep);
        if (mod.genreC == g_diff2) DeriveePartielle(mod, mod.addrYp, fyp, dep);
        const Pelement e = mod.calcul;
        for (int p = 1; p <= np; ++p) {
          DeriveePartielle(mod, parametre(p), derf[m][p], dep);
          if (mod.genreC == g_diff1)
            GenereEquaSensibilite1(fy, derf[m][p], p);
          else
            GenereEquaSensibilite2(fy, fyp, derf[m][p], p);
          const bool initialeY = e && e->TypeElement == FonctionGlb && e->varx == parametre(p);
          const bool initialeYp = e && e->TypeElement == FonctionGlb && e->vary == parametre(p);
          // Starting value of the sensitivity: 1 if this parameter is itself the initial value of
          // y, since dy/dp is then 1 at the origin, and 0 otherwise. The next line does the same
          // for the initial slope.
          derf[m][p]->valeurGlb = initialeY ? 1 : 0;
          derf[m][p]->valeurInitDer = initialeYp ? 1 : 0;
        }
        LibereElement(fy);
        LibereElement(fyp);
        break;
      }
      case g_equation: {
        etatModele.retire(ModeleLineaire);
        mod.Lineaire = mod.LineaireVar = false;
        LibereElement(mod.fchi2);
        // For F(x, y, p) = 0 the derivative of y by p is -Fp/Fy, so the derivative by y is
        // computed once and shared by all the parameters.
        Pelement Fy = nullptr;
        DeriveePartielle(mod, mod.addrY, Fy, dep);
        for (int p = 1; p <= np; ++p) {
          DeriveePartielle(mod, parametre(p), derf[m][p], dep);
          GenereDeriveeImplicite(Fy, derf[m][p]);
        }
        LibereElement(Fy);
        break;
      }
      default:  // recurrences are fitted in their own window: no derivative here, the fit refuses them
        etatModele.retire(ModeleLineaire);
        mod.Lineaire = mod.LineaireVar = false;
        LibereElement(mod.fchi2);
        break;
    }
  }
  UniteParametres();
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = c.page(p);
    page.ParamAjustes = page.ModeleCalcule = page.ModeleErrone = false;
    for (int m = 1; m <= c.NbreModele; ++m) {
      TVecteur& t = page.ValeurTheorique[m];
      // Sized for the larger of the two counts and filled with NaN, so that no value of a former
      // model can be taken for a new one.
      const size_t n = static_cast<size_t>(std::max(page.NmesMax, page.nmes()));
      if (t.size() != n) t.assign(n, NaN);
      else std::fill(t.begin(), t.end(), NaN);
    }
  }
  etatModele.ajoute(ModeleConstruit);
  const std::string abscisse = hote_.NomAbscisseGraphe1();
  // Covers all four slots so that the unused ones are set to false. An unknown abscissa, given as
  // an empty name, matches no model.
  for (int m = 1; m <= 4; ++m)
    modele(m).VariableEgalAbscisse = m <= c.NbreModele && !abscisse.empty() && nomDe(modele(m).indexX) == abscisse;
}

// Makes sure that a graph shows the first model, and asks before changing anything. Nothing
// happens if the curve is already there or the user declines.
void TModelisation::verifieGraphe() {
  auto& c = ctx();
  if (c.NbreModele < 1) return;
  const std::vector<TCoordonneeGraphe> coords = hote_.PremieresCoordonnees();
  auto montre = [&](const std::string& a, const std::string& b) {
    for (const TCoordonneeGraphe& g : coords) {
      if (g.nomX.empty() && g.nomY.empty()) continue;
      // The axes may be swapped: y against x and x against y both count as shown.
      if ((g.nomX == a && g.nomY == b) || (g.nomX == b && g.nomY == a)) return true;
    }
    return false;
  };
  const std::string x1 = nomDe(modele(1).indexX), y1 = nomDe(modele(1).indexY);
  bool trouve = montre(x1, y1);
  // With two models, a plot of one unknown against the other is accepted as well.
  if (!trouve && c.NbreModele > 1) trouve = montre(y1, nomDe(modele(2).indexY));
  if (trouve || !OuiNon(MsgModifGraphe)) return;
  constexpr size_t maxCoord = 6;
  // The first graph takes the models that share the abscissa of model 1, the second those that
  // share the next abscissa met. A model with a third abscissa goes on neither.
  std::vector<TCoordonneeGraphe> g1{{x1, y1}}, g2;
  auto ajoute = [&](std::vector<TCoordonneeGraphe>& g, const TCoordonneeGraphe& k) {
    if (g.size() < maxCoord && std::find(g.begin(), g.end(), k) == g.end()) g.push_back(k);
  };
  for (int m = 2; m <= c.NbreModele; ++m) {
    const TCoordonneeGraphe k{nomDe(modele(m).indexX), nomDe(modele(m).indexY)};
    if (k.nomX == g1[0].nomX) {
      ajoute(g1, k);
    } else if (g2.empty()) {
      g2.push_back(k);
    } else if (k.nomX == g2[0].nomX) {
      ajoute(g2, k);
    }
  }
  hote_.ChangeCoordonnees(1, g1);
  if (!g2.empty()) hote_.ChangeCoordonnees(2, g2);
  hote_.ModeleModifie();
}

void TModelisation::MemoModeleChange() {
  auto& c = ctx();
  if (hote_.GrilleStatistiqueVisible() || !MajModelePermis) return;
  // Blocks a nested call while the memo is being emptied; each way out below sets it back.
  MajModelePermis = false;
  etatModele.vide();
  if (c.NbrePages == 0) {
    hote_.RemplaceLignesModele({});
    MajModelePermis = true;
    return;
  }
  Resultats.clear();
  size_t caracteres = 0;
  const std::vector<std::string> lignes = hote_.LignesModele();
  // Counts characters and not bytes, plus one for each line break. At five or fewer, as in
  // "y=a*x", the messages stay empty and the button inactive; "y=a*x+b" has seven and turns them
  // on.
  for (size_t i = 0; i < lignes.size(); ++i) caracteres += VersUtf32(lignes[i]).size() + (i > 0 ? 1 : 0);
  if (caracteres > 5) {
    for (const char* t : {LigneOptimisation1, LigneOptimisation2, LigneOptimisation3})
      Resultats.push_back({t, clRouge, {}});
    hote_.ActiveMajBtn(true);
  } else {
    hote_.ActiveMajBtn(false);
  }
  hote_.MajResultats();
  for (int p = 1; p <= c.NbrePages; ++p) c.page(p).ModeleCalcule = c.page(p).ModeleErrone = false;
  hote_.QuitteOutilModeleGraphique();
  MajModelePermis = true;
  hote_.MajMenusModele();
}

void TModelisation::UniteParametres() {
  if (optionsModele().UnitParam) CalculUniteParam();
  // Added even when the option is off and nothing was computed: it tells that this stage is over.
  etatModele.ajoute(UniteParamDefinie);
}

void TModelisation::CompleteParametres() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return;
  for (int p = 1; p <= nbreParam(); ++p) {
    // A reference, so the value chosen goes straight into the page. Only parameters that are still
    // NaN are filled in.
    double& v = page->ValeurParam[0][p];
    if (!std::isnan(v)) continue;
    const int k = c.pageCourante;
    // Takes the value of the page before, then that of page 1, then an order of magnitude. On page
    // 3, a parameter missing from page 2 but known on page 1 gets the value of page 1.
    if (k > 1 && !std::isnan(c.page(k - 1).ValeurParam[0][p])) v = c.page(k - 1).ValeurParam[0][p];
    else if (k != 1 && c.NbrePages >= 1 && !std::isnan(c.page(1).ValeurParam[0][p])) v = c.page(1).ValeurParam[0][p];
    else v = OrdreDeGrandeur(*parametre(p));
  }
}
