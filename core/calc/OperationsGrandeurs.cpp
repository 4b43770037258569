/*
 * Carries out commands on one quantity of the document held in ctx(). Each command gives up before
 * changing anything when the code does not suit it or a calculation is running, and sets
 * ModifFichier once it has succeeded. Deleting and sorting work across pages, so they end by
 * binding the current page again, and the two sorts then send majTri. The two phase commands
 * differ in kind: one rewrites the stored values, the other adds a computed variable and
 * recomputes every page.
 */
#include "calc/OperationsGrandeurs.h"

#include <memory>
#include <numbers>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/CalculColonnes.h"
#include "calc/Definitions.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/MessagesData.h"
#include "data/OperationsPages.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"

namespace {

bool EstCalculee(const Tgrandeur& g) {
  const TgenreCalcul genre = g.fonct->genreC;
  return genre != g_experimentale && genre != g_texte;
}

// The current page bound again after work on other pages.
void LiePageCourante() {
  if (Tpage* p = ctx().pageCouranteP()) {
    AffecteConstParam(*p);
    AffecteVariableP(*p, false);
  }
}

}  // namespace

void SupprimeGrandeurEtDependances(TcodeGrandeur code) {
  auto& c = ctx();
  if (code < 0 || code >= c.NbGrandeurs || CommandeRefuseePendantCalcul()) return;
  // The dependent formulas are cleared while code still designates this quantity in the depend
  // sets, so this loop must come before SupprimeGrandeur.
  for (int k = code + 1; k < c.NbGrandeurs; ++k) {
    Tgrandeur& g = *c.grandeurs[k];
    if (!EstCalculee(g) || !g.fonct->depend.test(code)) continue;
    g.fonct->expression.clear();
    // its tree refers to the deleted quantity, which the undo stack may free
    LibereElement(g.fonct->calcul);
  }
  SupprimeGrandeur(code);
  LiePageCourante();
  c.ModifFichier = true;
}

void TriDonneesVariable(TcodeGrandeur code, bool triDesactive) {
  auto& c = ctx();
  if (code < 0 || code >= c.NbGrandeurs || CommandeRefuseePendantCalcul()) return;
  c.DonneesDejaTriees = false;
  Tgrandeur& g = *c.grandeurs[code];
  if (code != 0 && g.genreG == Variable && EstCalculee(g)) {
    c.nomTri = g.nom;
  } else {
    c.nomTri.clear();
    if (code != 0 && g.genreG == Variable && g.fonct->genreC == g_experimentale) {
      EchangeGrandeurs(code, 0);
      // indexG must equal the slot in the table, so both are set after the exchange and before the
      // lists are rebuilt from the table.
      c.grandeurs[0]->indexG = 0;
      c.grandeurs[code]->indexG = code;
      MajListesGrandeurs();
    }
  }
  MajUniteFrequence();
  for (int p = 1; p <= c.NbrePages; ++p) {
    c.pages[p]->TriAfaire = true;
    c.pages[p]->Tri();
  }
  c.DonneesDejaTriees = triDesactive;
  LiePageCourante();
  c.ModifFichier = true;
  EnvoieMaj(majTri);
}

bool TriPagesGrandeur(TcodeGrandeur code) {
  auto& c = ctx();
  if (CommandeRefuseePendantCalcul()) return false;
  if (code >= 0 && code < c.NbGrandeurs && c.grandeurs[code]->genreG == Constante) {
    TriPagesConst(code);
  } else {
    // Parameter indexes start at 1, so a result below 1 or above the number of parameters in use
    // means that code is no parameter, and no page is moved.
    const int index = IndexParam(ParamNormal, code);
    if (index < 1 || index > MaxParam || index > c.NbreParamNormal()) return false;
    TriPagesParam(index);
  }
  MajNumerosPages();
  LiePageCourante();
  c.ModifFichier = true;
  EnvoieMaj(majTri);
  return true;
}

double PeriodeAngle() { return reglages().AngleEnDegre ? 360.0 : 2 * std::numbers::pi; }

void PhaseContinueExperimentale(TcodeGrandeur code) {
  auto& c = ctx();
  if (code < 0 || code >= c.NbGrandeurs || CommandeRefuseePendantCalcul()) return;
  const double periode = PeriodeAngle();
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = *c.pages[p];
    // A page without this column is skipped. With a period of 360, the values 350 and 10 become
    // 350 and 370.
    if (TVecteur* v = page.ValeurVar[code].get())
      RendContinu(v->data(), std::min(page.nmes(), static_cast<int>(v->size())), periode);
  }
  c.ModifFichier = true;
}

TcodeGrandeur AjoutePhaseContinue(TcodeGrandeur code, std::string& ligne) {
  auto& c = ctx();
  if (code < 0 || code >= c.NbGrandeurs || CommandeRefuseePendantCalcul()) return grandeurInconnue;
  const Tgrandeur& v = *c.grandeurs[code];
  const std::string nom = v.nom + "C";
  if (!NomCorrect(nom, grandeurInconnue)) return grandeurInconnue;
  if (c.NbGrandeurs >= MaxGrandeurs) {
    c.MessageErreur = MsgMaxGrandeurs;
    return grandeurInconnue;
  }
  const std::string formule = "PhaseC(" + v.nom + ")";
  auto g = std::make_unique<Tgrandeur>();
  g->init(nom, v.nomUnite(), Variable, formule);
  int pos = 0, longueur = 0;
  // The formula is compiled before the quantity enters the table, so a failure leaves the table as
  // it was and g is simply freed. For a variable phi the new one is phiC, defined as PhaseC(phi).
  if (!CompileG(*g, pos, longueur, 0)) return grandeurInconnue;
  g->RecopieUnite(v);
  const TcodeGrandeur nouveau = AjouteGrandeur(g);
  if (nouveau == grandeurInconnue) {
    c.MessageErreur = MsgMaxGrandeurs;
    return grandeurInconnue;
  }
  RecalculeTout();
  ligne = nom + "=" + formule;
  c.ModifFichier = true;
  return nouveau;
}
