// Painting the graphs: what a change asks to rebuild (curves, model curves, bands, scales), the drawing into the
// paint box's picture, and the warnings the drawing leaves. Redraw requests only invalidate the boxes, so that
// several requests make one drawing; nothing is drawn while the window is being resized.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QWidget>

#include "base/Services.h"
#include "base/Reglages.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/dialogues/PropCourbe.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/animation/PanneauAnimation.h"

// Any number outside 1 to 3 is ignored. Nothing is drawn here: the animation panel is told first,
// then the box is invalidated, and PaintBoxPaint does the work when the paint event comes. It
// repeats the tests on reading, import and resizing, because a paint event can also come from the
// system without passing through here.
void TFgrapheVariab::RedessineGraphe(int g) {
  if (g < 1 || g > 3) return;
  auto& c = ctx();
  if (c.LectureEnCours || c.ImportEnCours || majFichierEnCours) return;
  if (!PaintBox[g]->isVisibleTo(this) || Sizing) return;
  // during an animation the frame is computed again after a change
  PanelAnimation->Redessine(g);
  PaintBox[g]->Invalide();
}

void TFgrapheVariab::RedessineGraphes() {
  for (int i = 1; i <= 3; ++i) RedessineGraphe(i);
}

// The curves are rebuilt when the pending change touches the axes, the values, the model or the
// page, or when there is no curve yet. A change of scale alone keeps them. This method does not
// clear modif itself; PaintBoxPaint does so after the drawing.
void TFgrapheVariab::ReconstruitCourbes(int n) {
  TgrapheVex& g = *Graphes[n];
  const TsetModifGraphe& m = g.modif;
  const bool changement = m.contient(gmXY) || m.contient(gmValeurs) || m.contient(gmModele) || m.contient(gmPage);
  if (!changement && g.courbes.Count() > 0) return;
  const bool bloque = g.useDefault;
  // This is an equality, not a membership test: gmValeurs together with gmPage goes through raz()
  // unless the scale is locked.
  if (m == TsetModifGraphe{gmValeurs} || bloque) {
    g.courbes.Clear();
  } else {
    g.raz();
    if (!m.contient(gmPage) && !m.contient(gmValeurs) && !configCharge) g.ResetEquivalence();
  }
  if (n == 3 && ResidusItem->isChecked() && PanneauModeleOuvert()) TraceResidus();
  else SetCoordonnee(n);
  if (bloque) {
    // the scale chosen by the user survives the rebuild
    g.monde[0].defini = true;
    for (int i = 1; i <= g.NbreOrdonnee; ++i) g.monde[std::clamp(g.coordonnee[i].iMondeC, 1, 10)].defini = true;
  }
}

void TFgrapheVariab::MajBoutonsEchelle(const TgrapheVex& g) {
  const bool bloque = g.useDefault;
  ZoomManuelBtn->setChecked(bloque);
  Hint(ZoomManuelBtn, bloque ? HintEchelleBloquee : HintEchelleManuelle);
  Hint(ZoomAutoBtn, bloque ? HintRetourAuto : HintEchelleAuto);
}

void TFgrapheVariab::PlaceAbscisseCB() {
  const TgrapheVex& g = *Graphes[1];
  if (!g.grapheOK || ctx().Variab.Nbre < 2) {
    AbscisseCB->hide();
    return;
  }
  // The title position is relative to the paint box, so the box's corner in PanelPrinc is added.
  // Taking off the width puts the right edge on xTitre: with the corner at 10, xTitre at 500 and a
  // width of 80, the list runs from 430 to 510.
  const QPoint coin = PaintBox[1]->mapTo(PanelPrinc, QPoint(0, 0));
  const int largeur = std::max(AbscisseCB->sizeHint().width(), 60);
  AbscisseCB->setGeometry(coin.x() + g.monde[0].xTitre - largeur, coin.y() + g.monde[0].yTitre, largeur,
                          AbscisseCB->sizeHint().height());
  AbscisseCB->show();
  AbscisseCB->raise();
}

void TFgrapheVariab::PaintBoxPaint(int n, TgrapheVex& g) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page || majFichierEnCours || c.ImportEnCours || c.LectureEnCours || Sizing) return;
  if (PanelAnimation->Peint(n, g)) return;
  ++traces_[n];
  g.grapheOK = c.Variab.Nbre >= 2 && c.NbrePages >= 1;
  const bool residus = (n == 2 || n == 3) && ResidusItem->isChecked() && PanneauModeleOuvert();
  // Residuals need a model that is built, defined and computed on this page. Like the return
  // further down, this one comes before modif is cleared, so the change is still pending at the
  // next paint.
  if (residus && (!g.grapheOK || !page->ModeleCalcule || !etatModele.contient(ModeleConstruit) ||
                  !etatModele.contient(ModeleDefini))) {
    g.canvas->SetCouleurTexte(couleurs::noir);
    g.canvas->Texte(g.LimiteFenetre.Width() / 2 - g.canvas->TailleTexte(TxtNonDisponible).largeur / 2,
                    g.LimiteFenetre.Height() / 2, TxtNonDisponible);
    return;
  }
  if (!g.grapheOK) {
    g.courbes.Clear();
    g.ResetEquivalence();
    g.OptionGraphe = reglagesGraphe().OptionGrapheDefaut;
    if (n == 1) AbscisseCB->hide();
    return;
  }
  const bool incert = reglagesGraphe().traceIncertitudes;
  IncertBtn->setChecked(incert);
  if (!incert)
    for (int k = 0; k < g.courbes.Count(); ++k)
      if (g.courbes[k]->Motif == mIncert) g.courbes[k]->Motif = static_cast<Tmotif>(k % (mIncert + 1));
  MajBoutonsEchelle(g);
  g.CurReticuleDataActif = Curseur == curReticuleData;
  g.curReticuleModeleActif = Curseur == curReticuleModele;
  ReconstruitCourbes(n);
  // A locked scale keeps its own time range. Otherwise the end is the last value present: with 100
  // rows but 80 values in the vector, t[79].
  if (!g.useDefault && page->nmes() > 0 && page->ValeurVar[0] && !page->ValeurVar[0]->empty()) {
    const TVecteur& t = *page->ValeurVar[0];
    g.MiniTemps = t[0];
    g.MaxiTemps = t[std::min<size_t>(page->nmes(), t.size()) - 1];
  }
  const TsetModifGraphe modif = g.modif;
  if (modif.contient(gmEchelle) || modif.contient(gmValeurModele) || (modif.contient(gmPage) && page->ModeleCalcule))
    AffecteCourbesModele(n);
  // Cleared before the scale search and tested after the drawing, so that the warning concerns
  // this drawing only.
  etatDessin().logImpossible = false;
  g.ChercheMonde();
  if (g.grapheOK) {
    // Extrapolated curves depend on the scale, so they are generated after ChercheMonde. Under 128
    // rows this is done at each paint; from 128 on, only after a change of scale or of model
    // values.
    if ((modif.contient(gmEchelle) || page->nmes() < 128 || modif.contient(gmValeurModele)) &&
        g.OptionModele.contient(OmExtrapole)) {
      GenereCourbesModele(n);
      GenereCourbesSimulation(n);
    }
    if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire) &&
        (sectionLue.options.BandeConfiance || sectionLue.options.BandePrediction))
      CalculBandes(n);
  }
  g.avecBorne = PanneauModeleOuvert();
  if (n == 1) MajIntersections();
  g.setEchelle(*g.canvas);
  g.resetEchelle();
  g.Draw();
  if (n == 1) DessineModelesGr(g);
  g.modif = {};
  if (nbreGraphe != UnGr) g.EncadreTitre(n == indexGrCourant);
  if (n == 1) PlaceAbscisseCB();
  // the warnings of this drawing, each once, after the paint
  if (orthoAverifier && g.verifierOrtho) {
    g.hote().AfficheErreur(MsgVerifOrtho);
    orthoAverifier = false;
  }
  g.verifierOrtho = false;
  if (g.verifierInv) {
    g.hote().AfficheErreur(MsgVerifInverse);
    g.verifierInv = false;
  }
  if (etatDessin().logImpossible) {
    g.hote().AfficheErreur(MsgLogImpossible);
    etatDessin().logImpossible = false;
  }
  g.ApresDessin();
  // The page's record is created at the first drawing of that page, then overwritten at each later
  // one.
  if (grapheParPage && n == 1 && c.pageCourante >= 1 && c.pageCourante <= 32) {
    auto& t = transferts[c.pageCourante];
    if (!t) t = std::make_unique<TtransfertGraphe>();
    t->AssignEntree(g);
  }
  // Null when the graph has no curve, which hides the vectors button. An axis whose quantity has
  // code 0 hides it too.
  const TCourbe* premiere = g.courbes.Count() > 0 ? g.courbes[0] : nullptr;
  VisibleBarre(VecteursBtn, premiere && premiere->varX && premiere->varY && IndexNom(premiere->varX->nom) != 0 &&
                          IndexNom(premiere->varY->nom) != 0 && (reglages().modulesPermis & (1u << 13)));
  MajIdentAction();
  if (ProprietesCourbe() && ProprietesCourbe()->isVisible()) ProprietesCourbe()->MaJ();
  if (Curseur != curMove) {
    indexPointCourant = -1;
    courbePointCourant = 0;
  }
}
