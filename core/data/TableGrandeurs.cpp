/*
 * Maintains the table of quantities, ctx().grandeurs, in which document quantities fill slots 0 to
 * NbGrandeurs-1 without gaps. Each page stores its values under the same codes, so adding,
 * removing or swapping has to change pages and table together. Additions go to the end and
 * removals close the gap; both finish by rebuilding the lists of codes by kind. The other
 * functions find quantities and parameters by name or role, and create derivatives and initial
 * values when asked.
 */
#include "data/TableGrandeurs.h"

#include <new>

#include "base/Services.h"
#include "data/MessagesData.h"

namespace {

bool estDocument(TcodeGrandeur code) { return code >= 0 && code < ctx().NbGrandeurs; }

// Every page gives storage to a new code; on failure the pages already served give it back.
bool AjouteSurPages(TcodeGrandeur code) {
  auto& c = ctx();
  for (int p = 1; p <= c.NbrePages; ++p) {
    if (!c.pages[p]->AjouteGrandeurP(code)) {
      // The page that failed is not released here: if page 3 refuses, pages 1 and 2 give their
      // storage back.
      for (int q = 1; q < p; ++q) c.pages[q]->LibereGrandeurP(code);
      return false;
    }
  }
  return true;
}

// A variable borrows pointers to the page's own columns, which the page still owns, while a
// constant gets copies of its value and uncertainty. Without a current page nothing is bound.
void LieAPageCourante(Tgrandeur& g, TcodeGrandeur code) {
  Tpage* page = ctx().pageCouranteP();
  if (!page) return;
  if (g.genreG == Variable) {
    g.valeur = page->ValeurVar[code].get();
    g.ValIncert = page->IncertVar[code].get();
  } else if (g.genreG == Constante) {
    g.valeurCourante = page->ValeurConst[code];
    g.IncertCourante = page->IncertConst[code];
  }
}

// The slots above code move down by one.
void DescendSlots(TcodeGrandeur code) {
  auto& c = ctx();
  // Slot code must already be emptied by Retire. Going upwards, each quantity lands in the slot
  // just vacated: with 5 quantities and code 2, 3 goes to 2, 4 goes to 3, and 4 remain. The pages
  // shift their own data in SupprimeGrandeurP.
  for (int k = code; k < c.NbGrandeurs - 1; ++k) {
    c.grandeurs.Place(k, c.grandeurs.Retire(k + 1));
    c.grandeurs[k]->indexG = k;
  }
  c.NbGrandeurs--;
}

// Computed quantities and global constants get no snapshot, so deleting one cannot be undone.
std::unique_ptr<Tsauvegarde> CreeSauvegarde(const Tgrandeur& g) {
  const bool variable = g.genreG == Variable, constante = g.genreG == Constante;
  if (!variable && !constante) return nullptr;
  switch (g.fonct->genreC) {
    case g_experimentale: return std::make_unique<Tsauvegarde>(variable ? UsupprVariab : UsupprConst);
    case g_texte: return std::make_unique<Tsauvegarde>(variable ? UsupprVariabTexte : UsupprConstTexte);
    default: return nullptr;
  }
}

// Difference quotient such as (y[i+1]-y[i-1])/(t[i+1]-t[i-1]).
bool EstQuotientDifferences(const std::string& texte, const std::string& y, const std::string& x) {
  const auto barre = texte.find('/');
  if (barre == std::string::npos) return false;
  // Counts how many of the three index forms of a name have their first occurrence on the wanted
  // side of the first slash.
  auto compte = [&](const std::string& nom, bool apres) {
    int n = 0;
    for (const char* suffixe : {"[i+1]", "[i]", "[i-1]"}) {
      auto pos = texte.find(nom + suffixe);
      if (pos != std::string::npos && (apres ? pos > barre : pos < barre)) ++n;
    }
    return n;
  };
  // Exactly two forms of y before the slash and two of x after it. The formula above gives 2 and
  // 2, so it matches; y[i+1]/t[i] gives 1 and 1 and does not.
  return compte(x, true) == 2 && compte(y, false) == 2;
}

// Makes g the derivative of y by x: unit, formula text and tree.
void FaitDerivee(Tgrandeur& g, Tgrandeur* y, Tgrandeur* x) {
  g.RecopieUnite(*y);
  try {
    g.MoinsUnite(*x);
  } catch (const EUniteError&) {
    // A unit that cannot be formed only marks the quantity as incorrect; the formula and tree
    // below are still set.
    g.Correct = false;
  }
  g.fonct->expression = "d(" + y->nom + ")/d(" + x->nom + ")";
  g.fonct->genreC = g_derivee;
  LibereElement(g.fonct->calcul);
  // The tree takes x before y; AjouteDerivee later recognises the derivative by comparing these
  // two pointers.
  g.fonct->calcul = NouvelleFonctionGlb(Derivee, nullptr, nullptr, nullptr, x, y);
}

TcodeGrandeur AjoutePython(const std::string& nom, TgenreGrandeur genre) {
  if (ctx().NbGrandeurs >= MaxGrandeurs) return grandeurInconnue;
  auto g = std::make_unique<Tgrandeur>();
  const bool variable = genre == Variable;
  g->init(nom, "", genre, variable ? "PYTHON" : "PYPARAM");
  g->fonct->genreC = variable ? g_PythonVar : g_PythonConst;
  // The tree points to the quantity itself. That pointer stays good after the table takes
  // ownership, since the object does not move.
  g->fonct->calcul = NouvelleFonctionGlb(variable ? PythonVar : PythonConst, nullptr, nullptr, nullptr, g.get(),
                                         nullptr);
  return AjouteGrandeur(g);
}

TcodeGrandeur CherchePourPosition(TgenreMecanique genre, const std::string& nomPosition) {
  auto& c = ctx();
  // Starts at 1: quantity 0 is the one the derivatives are taken by. The first match wins.
  for (int k = 1; k < c.NbGrandeurs; ++k) {
    const Tgrandeur* g = c.grandeurs[k];
    if (g->GenreMecanique == genre && g->nomVarPosition == nomPosition) return k;
  }
  return grandeurInconnue;
}

// Derivative by quantity 0, without computing nor creating; never quantity 0 itself.
TcodeGrandeur DeriveeParPremiere(TcodeGrandeur code) {
  if (code == grandeurInconnue || ctx().NbGrandeurs == 0) return grandeurInconnue;
  TcodeGrandeur r = AjouteDerivee(ctx().grandeurs[code], ctx().grandeurs[0], false, false);
  return r == 0 ? grandeurInconnue : r;
}

}  // namespace

// Takes g only on success. On failure g still owns the quantity and grandeurInconnue is returned,
// with a message when a page lacked memory but none when the table is full.
TcodeGrandeur AjouteGrandeur(std::unique_ptr<Tgrandeur>& g) {
  auto& c = ctx();
  if (!g || c.NbGrandeurs >= MaxGrandeurs) return grandeurInconnue;
  const TcodeGrandeur code = c.NbGrandeurs;
  Tgrandeur* p = g.get();
  c.grandeurs.Place(code, std::move(g));
  // Global constants need no storage on the pages. NbGrandeurs has not grown yet, so a failure
  // here leaves the table as it was once the slot is emptied.
  if ((p->genreG == Variable || p->genreG == Constante) && !AjouteSurPages(code)) {
    g = c.grandeurs.Retire(code);
    AfficheErreur(MsgMemoireInsuffisante);
    return grandeurInconnue;
  }
  p->indexG = code;
  LieAPageCourante(*p, code);
  c.NbGrandeurs++;
  MajListesGrandeurs();
  return code;
}

// Name and kind must both match for an existing quantity to be reused. A constant may thus be
// created beside a variable of the same name, and a search by name then finds the lower code.
TcodeGrandeur AjouteGrandeurExp(const std::string& nom, TgenreGrandeur genre) {
  auto& c = ctx();
  for (int k = 0; k < c.NbGrandeurs; ++k)
    if (c.grandeurs[k]->nom == nom && c.grandeurs[k]->genreG == genre) return k;
  if (c.NbGrandeurs >= MaxGrandeurs) return grandeurInconnue;
  auto g = std::make_unique<Tgrandeur>();
  g->init(nom, "", genre, "");
  return AjouteGrandeur(g);
}

// Unlike SupprimeGrandeur, this keeps no undo snapshot. The object goes into grandeursEnlevees,
// with the page values of Python quantities saved under the same position.
void EnleveGrandeur(TcodeGrandeur code) {
  auto& c = ctx();
  if (!estDocument(code)) return;
  Tgrandeur* g = c.grandeurs[code];
  const int pos = c.posGrandeurEnlevee;
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = *c.pages[p];
    // Has to come before SupprimeGrandeurP, which removes the page's data for this code.
    if (g->genreG == Variable && g->fonct->genreC == g_PythonVar) page.SauveVarP(code, pos);
    if (g->genreG == Constante && g->fonct->genreC == g_PythonConst) page.OldValeurConst[pos] = page.ValeurConst[code];
    // Keeps the per-code data of the codes above aligned with their quantities.
    page.SupprimeGrandeurP(code, nullptr);
  }
  c.grandeursEnlevees[pos] = c.grandeurs.Retire(code);
  // The positions form a ring: after MaxGrandeurs-1 comes 0, and the object held there is freed
  // when it is replaced.
  c.posGrandeurEnlevee = (pos + 1) % MaxGrandeurs;
  DescendSlots(code);
  MajListesGrandeurs();
}

// Refused during a calculation. An experimental or text quantity, variable or constant, can be
// brought back by the undo command.
void SupprimeGrandeur(TcodeGrandeur code) {
  if (CommandeRefuseePendantCalcul()) return;
  auto& c = ctx();
  if (!estDocument(code)) return;
  Tgrandeur* g = c.grandeurs[code];
  auto sauvegarde = CreeSauvegarde(*g);
  if (sauvegarde) {
    // The snapshot is complete before anything is deleted, or nothing is deleted.
    try {
      for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->SauveGrandeurP(code, *sauvegarde);
    } catch (const std::bad_alloc&) {
      AfficheErreur(MsgSuppressionAnnulee);
      return;
    }
  }
  for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->SupprimeGrandeurP(code, nullptr);
  auto objet = c.grandeurs.Retire(code);
  // Without a snapshot, objet frees the quantity when the function returns, after the slots and
  // lists have stopped referring to it.
  if (sauvegarde) sauvegarde->GrandeurSauvee = std::move(objet);
  DescendSlots(code);
  MajListesGrandeurs();
  if (sauvegarde) c.pileSauvegarde.Push(std::move(sauvegarde));
}

void EchangeGrandeurs(TcodeGrandeur a, TcodeGrandeur b) {
  auto& c = ctx();
  if (a == b || !estDocument(a) || !estDocument(b)) return;
  // Values and table slots must swap together, because the same code reaches both. A global
  // constant has no values on the pages.
  if (c.grandeurs[a]->genreG != ConstanteGlb)
    for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->TransfereVariabP(a, b);
  c.grandeurs.Echange(a, b);
}

// Swaps the values on all pages; the parameter objects, with their names, stay in place. Global
// parameters are refused, as ValeurParam starts at ParamNormal. Indexes run from 1 to MaxParam.
void EchangeParametres(TgenreGrandeur genre, TCodeParam a, TCodeParam b) {
  if (a == b || genre == ParamGlb || genre < ParamNormal || genre > ParamDiff2) return;
  if (a < 1 || a > MaxParam || b < 1 || b > MaxParam) return;
  auto& c = ctx();
  for (int p = 1; p <= c.NbrePages; ++p) {
    auto& valeurs = c.pages[p]->ValeurParam[genre - ParamNormal];
    std::swap(valeurs[a], valeurs[b]);
  }
}

// Document quantities are searched first, so one named i hides the built-in row index. The result
// may therefore be a code outside the document, which callers must check before using page data.
TcodeGrandeur IndexNomGrandeur(const std::string& nom) {
  auto& c = ctx();
  if (nom.empty()) return grandeurInconnue;
  for (int k = 0; k < c.NbGrandeurs; ++k)
    if (c.grandeurs[k]->nom == nom) return k;
  if (nom == "i") return cIndice;
  // The slot of cDeltaT may be empty, hence the test before reading its name.
  if (c.grandeurs[cDeltaT] && nom == c.grandeurs[cDeltaT]->nom) return cDeltaT;
  if (nom == "Npoints") return cNpoints;
  return grandeurInconnue;
}

// On equal names, quantities win over global parameters, and these over model parameters.
TcodeGrandeur IndexNom(const std::string& nom) {
  if (nom.empty()) return grandeurInconnue;
  TcodeGrandeur code = IndexNomGrandeur(nom);
  if (code != grandeurInconnue) return code;
  auto& c = ctx();
  for (TgenreGrandeur genre : {ParamGlb, ParamNormal}) {
    const int n = c.NbreParam[genre - ParamGlb];
    // Parameter slots count from 1, and those beyond the current count are ignored even if they
    // still carry a name.
    for (int k = 1; k <= n && k <= MaxParam; ++k)
      if (c.parametres[genre - ParamGlb][k]->nom == nom) return CodeParam(genre, k);
  }
  return grandeurInconnue;
}

// The inverse of CodeParam: base+3 gives 3, while the base itself and anything above base+MaxParam
// give grandeurInconnue.
int IndexParam(TgenreGrandeur genre, TcodeGrandeur code) {
  const int base = BaseParam(genre);
  if (code <= base || code > base + MaxParam) return grandeurInconnue;
  return code - base;
}

Tgrandeur* Parametre(TgenreGrandeur genre, TCodeParam index) {
  if (genre < ParamGlb || genre > ParamDiff2 || index < 1 || index > MaxParam) return nullptr;
  return ctx().parametres[genre - ParamGlb][index].get();
}

TcodeGrandeur CodeParam(TgenreGrandeur genre, TCodeParam index) {
  // Only global and model parameters have slots; the sensitivities (base 0) would land on document quantities.
  if ((genre != ParamGlb && genre != ParamNormal) || index < 1 || index > MaxParam) return grandeurInconnue;
  const TcodeGrandeur code = BaseParam(genre) + index;
  // Puts the parameter in the table under its code, so that c.grandeurs[code] can be used as soon
  // as this returns.
  ctx().grandeurs.Reference(code, Parametre(genre, index));
  return code;
}

// Rebuilds the lists from scratch, in increasing code order. To be called after any change of
// codes; a quantity can be in two lists, such as Variab and VariabExp.
void MajListesGrandeurs() {
  auto& c = ctx();
  for (TlisteIndex* l : {&c.Variab, &c.VariabExp, &c.VariabTexte, &c.VariabPython, &c.Filtre, &c.Const, &c.ConstExp,
                         &c.ConstTexte, &c.ConstPython, &c.ConstGlb})
    *l = TlisteIndex{};
  auto ajoute = [](TlisteIndex& l, TcodeGrandeur code) { l.index[l.Nbre++] = code; };
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    const TgenreCalcul genreC = g.fonct->genreC;
    switch (g.genreG) {
      case Variable:
        ajoute(c.Variab, k);
        if (genreC == g_experimentale) ajoute(c.VariabExp, k);
        if (genreC == g_texte) ajoute(c.VariabTexte, k);
        if (genreC == g_PythonVar) ajoute(c.VariabPython, k);
        if (genreC == g_definitionFiltre) ajoute(c.Filtre, k);
        break;
      case Constante:
        ajoute(c.Const, k);
        if (genreC == g_experimentale) ajoute(c.ConstExp, k);
        if (genreC == g_texte) ajoute(c.ConstTexte, k);
        if (genreC == g_PythonConst) ajoute(c.ConstPython, k);
        break;
      case ConstanteGlb:
        ajoute(c.ConstGlb, k);
        break;
      default:
        break;
    }
  }
  // Stored just past the last entry without raising Nbre: with 2 experimental constants, index[2]
  // is cNpoints and Nbre stays 2. A loop over Nbre entries does not meet it.
  c.ConstExp.index[c.ConstExp.Nbre] = cNpoints;
}

TcodeGrandeur AjoutePythonVar(const std::string& nom) { return AjoutePython(nom, Variable); }
TcodeGrandeur AjoutePythonConst(const std::string& nom) { return AjoutePython(nom, Constante); }

// Looks for an existing derivative before making one: first by its tree, then as a difference
// quotient typed as a formula, then by the name y'. A new one is made only if creation is true.
TcodeGrandeur AjouteDerivee(Tgrandeur* y, Tgrandeur* x, bool calculeMaintenant, bool creation) {
  auto& c = ctx();
  if (!y || !x) return grandeurInconnue;
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tfonction& f = *c.grandeurs[k]->fonct;
    const Pelement e = f.calcul;
    if (f.genreC == g_derivee && e && e->TypeElement == FonctionGlb && e->CodeFglb == Derivee && e->varx == x &&
        e->vary == y)
      return k;
  }
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tfonction& f = *c.grandeurs[k]->fonct;
    if (f.genreC == g_fonction && EstQuotientDifferences(f.expression, y->nom, x->nom)) return k;
  }
  const std::string nom = y->nom + "'";
  TcodeGrandeur code = IndexNomGrandeur(nom);
  if (code != grandeurInconnue) {
    Tgrandeur* g = c.grandeurs[code];
    // A forward variable of that name is turned into the derivative, even when creation is false.
    // Any other holder of the name is returned unchanged.
    if (code < MaxGrandeurs && g->genreG == Variable && g->fonct->genreC == g_forward) FaitDerivee(*g, y, x);
    return code;
  }
  if (!creation || c.NbGrandeurs >= MaxGrandeurs) return grandeurInconnue;
  auto g = std::make_unique<Tgrandeur>();
  g->init(nom, "", Variable, "");
  FaitDerivee(*g, y, x);
  code = AjouteGrandeur(g);
  if (code == grandeurInconnue) return code;
  // The column is computed by the next recalculation of each page.
  (void)calculeMaintenant;
  for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->ModifiedP = true;
  return code;
}

// A quantity marked as the velocity of this position comes first; failing that, an existing
// derivative of the position by quantity 0. Nothing is created.
TcodeGrandeur ChercheVitesse(const std::string& nomPosition) {
  TcodeGrandeur code = CherchePourPosition(gm_vitesse, nomPosition);
  if (code != grandeurInconnue) return code;
  return DeriveeParPremiere(IndexNomGrandeur(nomPosition));
}

TcodeGrandeur ChercheAcceleration(const std::string& nomPosition) {
  TcodeGrandeur code = CherchePourPosition(gm_acceleration, nomPosition);
  if (code != grandeurInconnue) return code;
  // Derives twice by quantity 0: for x it looks for x' and then x''. If the first step finds
  // nothing, the unknown code passes through the second.
  return DeriveeParPremiere(DeriveeParPremiere(IndexNomGrandeur(nomPosition)));
}

// For y named x, tries the quantity marked as its initial value, then x[0], then x0, and only then
// creates x0. parametreVoulu matters for that creation alone. When no slot is left, trouvee stays
// null.
TcodeGrandeur ChercheValeurInitiale(Tgrandeur* y, Tgrandeur*& trouvee, bool parametreVoulu) {
  auto& c = ctx();
  trouvee = nullptr;
  if (!y) return grandeurInconnue;
  TcodeGrandeur code = CherchePourPosition(gm_initial, y->nom);
  if (code == grandeurInconnue) code = IndexNom(y->nom + "[0]");
  if (code == grandeurInconnue) code = IndexNom(y->nom + "0");
  if (code != grandeurInconnue) {
    trouvee = c.grandeurs[code];
    return code;
  }
  Tgrandeur* g = nullptr;
  if (parametreVoulu) {
    // n refers to the count in the context, so raising it reserves the slot: with 3 model
    // parameters the new one gets index 4.
    int& n = c.NbreParamNormal();
    if (n >= MaxParam) return grandeurInconnue;  // no slot for an eleventh model parameter
    ++n;
    code = CodeParam(ParamNormal, n);
    g = c.grandeurs[code];
    g->nom = y->nom + "0";
  } else {
    code = AjouteGrandeurExp(y->nom + "0", Constante);
    if (code == grandeurInconnue) return code;
    g = c.grandeurs[code];
  }
  g->RecopieUnite(*y);
  g->UniteDonnee = false;
  trouvee = g;
  return code;
}

// The frequency unit is the inverse of the unit of the sort quantity, for example s gives s^-1.
// Call it again when the sort quantity or its unit changes.
void MajUniteFrequence() {
  auto& c = ctx();
  if (c.NbGrandeurs == 0) return;
  TcodeGrandeur code = c.nomTri.empty() ? grandeurInconnue : IndexNomGrandeur(c.nomTri);
  // A sort name that is empty, gone or not a document quantity falls back to quantity 0, and the
  // name is cleared so that index and name agree.
  if (code == grandeurInconnue || code >= c.NbGrandeurs) {
    c.indexTri = 0;
    c.nomTri.clear();
    code = 0;
  } else {
    c.indexTri = code;
  }
  Tgrandeur* f = c.grandeurs[cFrequence];
  f->RecopieUnite(*c.grandeurs[code]);
  f->UniteDonnee = false;
  f->UniteImposee = false;
  try {
    f->InverseUnite();
  } catch (const EUniteError&) {
    f->Correct = false;
  }
}
