/*
 * Carries one page's settings between a graph and a plain copy of them. AssignEntree copies them
 * unchanged, and the corrections are made when AssignSortie writes them back, so an edited copy
 * needs no earlier check. Applying also reaches the current page through the shared context.
 */
#include "model/TransfertGraphe.h"

#include "data/Contexte.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"

// The colours and markers are read from the options at construction; a later change of the options
// leaves existing copies as they are.
TtransfertGraphe::TtransfertGraphe() {
  const auto& r = reglagesGraphe();
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    nomY[i] = "Y";
    nomX[i] = "X";
    iMonde[i] = 1;
    Trace[i] = {trLigne};
    Ligne[i] = LiDroite;
    Couleur[i] = r.couleurCoord[i];
    Motif[i] = r.motifCoord[i];
    Style[i] = psSolid;
  }
  for (int m = 0; m < NbreMondes; ++m) {
    Grad[m] = gLin;
    Zero[m] = true;
    MinidB[m] = 0;
    AxeInverse[m] = false;
  }
}

void TtransfertGraphe::AssignEntree(const TgrapheVex& g) {
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    const TCoordonnee& c = g.coordonnee[i];
    nomY[i] = c.nomY;
    nomX[i] = c.nomX;
    iMonde[i] = c.iMondeC;
    Trace[i] = c.Trace;
    Ligne[i] = c.Ligne;
    Couleur[i] = c.couleur;
    Style[i] = c.styleT;
    Motif[i] = c.Motif;
  }
  for (int m = 0; m < NbreMondes; ++m) {
    const Tmonde& w = g.monde[m];
    Grad[m] = w.Graduation;
    Zero[m] = w.zeroInclus;
    MinidB[m] = w.MinidB;
    AxeInverse[m] = w.axeInverse;
  }
  ZeroPolaire = g.zeroPolaire;
  optionGr = g.OptionGraphe;
  optionModele = g.OptionModele;
  SuperposePage = g.superposePage;
  FilDeFer = g.FilDeFer;
  UseDefault = g.useDefault;
  UseDefaultX = g.useDefaultX;
  AutoTick = g.AutoTick;
  PasPoint = g.PasPoint;
  // Only the pointer is copied, so the indicator must outlive this object's use of it.
  indicateur = g.indicateur;
}

void TtransfertGraphe::AssignSortie(TgrapheVex& g) {
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    TCoordonnee& c = g.coordonnee[i];
    c.nomY = nomY[i];
    c.nomX = nomX[i];
    // a world outside the engine's goes to the first one
    c.iMondeC = iMonde[i] >= 1 && iMonde[i] < NbreMondes ? iMonde[i] : 1;
    c.Trace = Trace[i];
    c.Ligne = Ligne[i];
    c.couleur = Couleur[i];
    c.styleT = Style[i];
    c.Motif = Motif[i];
  }
  // Computed once for all worlds, because either option forbids reversal on every axis.
  const bool inversable = !optionGr.contient(OgOrthonorme) && !optionGr.contient(OgMemeZero);
  for (int m = 0; m < NbreMondes; ++m) {
    Tmonde& w = g.monde[m];
    // This must precede the copy to zeroInclus. Since the stored flag is cleared, returning to a
    // linear axis later does not bring zero back.
    if (Grad[m] != gLin) Zero[m] = false;
    w.Graduation = Grad[m];
    w.zeroInclus = Zero[m];
    w.MinidB = MinidB[m];
    // Unlike the zero flag, AxeInverse keeps its value here, so a reversal held back by an option
    // returns once that option is removed and the settings are applied again.
    w.axeInverse = AxeInverse[m] && inversable;
  }
  g.zeroPolaire = ZeroPolaire;
  g.OptionGraphe = optionGr;
  g.OptionModele = optionModele;
  g.superposePage = SuperposePage;
  g.FilDeFer = FilDeFer;
  g.useDefault = UseDefault;
  g.useDefaultX = UseDefaultX;
  g.AutoTick = AutoTick;
  g.PasPoint = PasPoint;
  g.indicateur = indicateur;
  // With no current page, the graph alone receives the indicator.
  if (Tpage* p = ctx().pageCouranteP()) p->indicateurP = indicateur;
}
