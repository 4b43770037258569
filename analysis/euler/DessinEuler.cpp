// The Euler window's graph: axes, the data and model curves, the memo's completion at each drawing, the
// magnifier, the coordinates dialog, the copies, the saved pictures and the printout.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "euler/CoordonneesEuler.h"
#include "euler/GrapheEuler.h"
#include "euler/HoteEuler.h"
#include "euler/MessagesEuler.h"
#include "export/Exports.h"
#include "graphvar/ui/fenetre/ImagesGraphe.h"
#include "graphvar/ui/fenetre/IncertitudesCourbe.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "model/TransfertGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "ui/PaintBoxGraphe.h"

using namespace euler;

namespace {
Tpage* Page() { return ctx().pageCouranteP(); }
}  // namespace

// Makes sure the first coordinate names two variables, then derives from the names what MajCourbes
// needs: the codes, the abscissa index and the model of each axis. The names are the reference and
// the codes are worked out again at each call, so a name that no longer belongs to a variable is
// noticed here.
void TFgrapheEuler::MajAxes() {
  auto& c = ctx();
  TgrapheVex& g = *GraphePrinc;
  TCoordonnee& co = g.coordonnee[1];
  const TcodeGrandeur X = IndexNom(co.nomX), Y = IndexNom(co.nomY);
  const auto estVariable = [](TcodeGrandeur k) {
    return k >= 0 && k < NbreSlots && grandeur(k) && grandeur(k)->genreG == Variable && k < ctx().NbGrandeurs;
  };
  for (int i = 2; i <= MaxOrdonnee; ++i) {
    g.coordonnee[i].codeX = g.coordonnee[i].codeY = grandeurInconnue;
    g.coordonnee[i].iMondeC = 1;
    g.coordonnee[i].nomX.clear();
    g.coordonnee[i].nomY.clear();
  }
  g.NbreOrdonnee = 1;
  // One unusable name replaces both: the pair becomes the first two variables, on linear scales.
  // With fewer than two variables the names stay, and the codes found below may be invalid;
  // MajCourbes tests them before it reads a column.
  if (!estVariable(X) || !estVariable(Y)) {
    for (Tmonde& m : g.monde) m.Graduation = gLin;
    if (c.Variab.Nbre >= 2) {
      co.nomX = grandeur(c.Variab.index[0])->nom;
      co.nomY = grandeur(c.Variab.index[1])->nom;
    }
    co.iMondeC = 1;
    Curseur = curSelect;
  }
  co.codeX = IndexNom(co.nomX);
  co.codeY = IndexNom(co.nomY);
  indexAbscisse = co.codeX;
  // 1 is also the value kept when no model computes the axis quantity, so these indexes do not
  // prove that such a model exists. MajCourbes looks for the abscissa's model itself before using
  // indexModeleX.
  indexModeleX = indexModeleY = 1;
  for (int d = 1; d <= std::clamp(c.NbreModele, 0, NbreModelesMax); ++d) {
    const TcodeGrandeur y = c.fonctionTheorique[d]->indexY;
    if (y == co.codeX) indexModeleX = d;
    if (y == co.codeY) indexModeleY = d;
  }
}

// Rebuilds the curve list from nothing: the measured points, then for the models of the ordinate
// the present curve and the previous one. There must be a current page, which Peint has tested.
// The page is sorted before its columns are given to the curve, and a missing column leaves the
// list empty.
void TFgrapheEuler::MajCourbes(TgrapheVex& g) {
  auto& c = ctx();
  Tpage& page = *Page();
  g.courbes.Clear();
  MajAxes();
  const TCoordonnee& co = g.coordonnee[1];
  page.Tri();
  if (co.codeX < 0 || co.codeX >= NbreSlots || co.codeY < 0 || co.codeY >= NbreSlots || !page.ValeurVar[co.codeX] ||
      !page.ValeurVar[co.codeY])
    return;
  Tgrandeur *gx = grandeur(co.codeX), *gy = grandeur(co.codeY);
  g.monde[0].Axe = gx;
  g.monde[1].Axe = gy;
  TCourbe* donnees = g.AjouteCourbe(page.ValeurVar[co.codeX].get(), page.ValeurVar[co.codeY].get(), 1, page.nmes(),
                                     gx, gy, c.pageCourante);
  donnees->setStyle(couleurs::noir, psSolid, mCroix);
  donnees->trace = {trPoint};
  donnees->CourbeExp = true;
  // the bars are drawn by the engine from these columns, as on the variables graph
  if (reglagesGraphe().traceIncertitudes) Incertitudes(*donnees, page, co.codeX, co.codeY);
  if (!etatModele.ModeleDefini) return;
  const int n = std::clamp(c.NbreModele, 0, NbreModelesMax);
  // the steps are drawn against the model of the horizontal quantity
  bool modeleX = false;
  for (int m = 1; m <= n; ++m) modeleX = modeleX || c.fonctionTheorique[m]->indexY == co.codeX;
  if (!modeleX) return;
  Tmodele& mx = *c.fonctionTheorique[std::clamp(indexModeleX, 1, n)];
  for (int i = 1; i <= n; ++i) {
    Tmodele& mod = *c.fonctionTheorique[i];
    if (mod.indexY != co.codeY || mod.Implicite) continue;
    // Point k of a model curve is (mx.valeurYEuler[k], mod.valeurYEuler[k]): both coordinates are
    // computed, none is measured. Columns of different lengths could not be paired, so they draw
    // nothing.
    if (page.ModeleCalcule && mod.valeurYEuler.size() == mx.valeurYEuler.size() && !mod.valeurYEuler.empty()) {
      const int N = static_cast<int>(mod.valeurYEuler.size());
      TCourbe* m = g.AjouteCourbe(&mx.valeurYEuler, &mod.valeurYEuler, 1, N, gx, gy, c.pageCourante);
      m->setStyle(couleurs::bleu, psSolid, mLigneEuler);
      m->trace = {trLigne, trPoint};
      // The sign tells the present curve from the previous one: model 2 gives 2 here and -2 below.
      m->IndexModele = static_cast<signed char>(i);
    }
    if (oldModeleCalcule && CoordonneesEuler->OldParamCB->isChecked() && !oldvaleurYEuler[i].empty() &&
        oldvaleurXEuler[i].size() == oldvaleurYEuler[i].size()) {
      // oldFinC is an index, hence the + 1 to make a count: with 50 stored values and oldFinC at
      // 29, the 30 values from 0 to 29 are drawn.
      const int N = std::min(static_cast<int>(oldvaleurYEuler[i].size()), oldFinC + 1);
      TCourbe* a = g.AjouteCourbe(&oldvaleurXEuler[i], &oldvaleurYEuler[i], 1, N, gx, gy, c.pageCourante);
      a->setStyle(couleurs::bleuCiel, psSolid, mLigneEuler);
      a->trace = {trLigne, trPoint};
      a->IndexModele = static_cast<signed char>(-i);
    }
  }
}

// Draws in a fixed order: curves if their content changed, then the scale, then the drawing, and
// last the labels and the memo, which use the axis names that MajAxes may just have replaced.
// Nothing is drawn while a file is being read or imported.
void TFgrapheEuler::Peint(TgrapheVex& g) {
  auto& c = ctx();
  if (!Page() || c.LectureEnCours || c.ImportEnCours) return;
  // a redraw of a long page takes a while: the wait cursor until it ends, whatever way it ends
  struct TcurseurAttente {
    TcurseurAttente() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TcurseurAttente() { QApplication::restoreOverrideCursor(); }
  } attente;
  enPeinture_ = true;
  const bool dessinable = c.Variab.Nbre >= 2 && c.NbrePages >= 1;
  if (!dessinable) {
    g.raz();
    g.OptionGraphe = reglagesGraphe().OptionGrapheDefaut;
  } else {
    // a new scale alone keeps the curves (adding a curve drops the zoomed worlds)
    const TsetModifGraphe m = g.modif;
    if (m.contient(gmXY) || m.contient(gmValeurs) || m.contient(gmModele) || m.contient(gmPage) ||
        m.contient(gmValeurModele) || g.courbes.Count() == 0)
      MajCourbes(g);
    g.ChercheMonde();
    if (g.grapheOK) g.Draw();
    // Cleared after the drawing, since these flags decide above whether the curves are rebuilt. A
    // later repaint with no new flag reuses the list.
    g.modif = {};
    // CoordonneesClick arms orthoAverifier, and it is dropped here at once, so the message comes
    // at most once for each accepted dialog and not at every repaint.
    if (g.verifierOrtho && orthoAverifier) {
      orthoAverifier = false;
      // a box never opens inside a paint
      QTimer::singleShot(0, this, [] { AfficheErreur(TxtVerifierOrtho); });
    }
  }
  MajLabels();
  CompleteMemo();
  enPeinture_ = false;
}

// Appends the start of a line for quantity 0 and for the ordinate when no memo line begins with
// it. With quantities t and v and a memo holding "t[i]=t[i-1]+Δt", the missing "v[i]=" alone is
// added. If both are the same quantity, the first addition is already in lignes when the second is
// tested, so it is not doubled.
void TFgrapheEuler::CompleteMemo() {
  const TCoordonnee& co = GraphePrinc->coordonnee[1];
  const Tgrandeur* x = ctx().NbGrandeurs > 0 ? grandeur(0) : nullptr;
  std::vector<std::string> debuts;
  if (x) debuts.push_back(x->nom + "[i]=");
  if (!co.nomY.empty() && IndexNom(co.nomY) != grandeurInconnue) debuts.push_back(co.nomY + "[i]=");
  std::vector<std::string> lignes = LignesMemo();
  bool ajout = false;
  for (const std::string& d : debuts) {
    bool present = false;
    for (const std::string& l : lignes) present = present || l.rfind(d, 0) == 0;
    if (present) continue;
    lignes.push_back(d);
    ajout = true;
  }
  if (!ajout) return;
  // the window's own writing is no change of the user's model
  const bool permis = MajModelePermis;
  MajModelePermis = false;
  QTextCursor curseur(memoModele->document());
  curseur.movePosition(QTextCursor::End);
  // lignes begins with the lines already in the memo, so writing starts just past them. An empty
  // document already owns one block, which takes the first line without a new one.
  for (size_t k = LignesMemo().size(); k < lignes.size(); ++k) {
    if (!memoModele->document()->isEmpty()) curseur.insertBlock();
    curseur.insertText(qs(lignes[k]));
  }
  MajModelePermis = permis;
}

// While the magnifier is on it takes all mouse events, through the return that ends its branch, so
// a double click or right click cannot open the coordinates dialog during a zoom. Otherwise those
// two gestures lead to CoordonneesClick.
void TFgrapheEuler::Souris(const TsourisGraphe& s) {
  TgrapheVex& g = *GraphePrinc;
  if (Curseur == curZoomAv) {
    if (s.genre == TsourisGraphe::appui && s.bouton == Qt::LeftButton) {
      zoomEnCours = true;
      zoneZoom = {s.x, s.y, s.x, s.y};
      texteAide = HintLoupe2;
      PaintBoxPrinc->setToolTip(QString::fromUtf8(HintLoupe2));
    } else if (s.genre == TsourisGraphe::deplacement && zoomEnCours && (s.boutons & Qt::LeftButton)) {
      zoneZoom.Right = s.x;
      zoneZoom.Bottom = s.y;
      g.RectangleGr(zoneZoom);
      PaintBoxPrinc->update();
    } else if (s.genre == TsourisGraphe::relache && zoomEnCours && s.bouton == Qt::LeftButton) {
      zoomEnCours = false;
      zoneZoom.Right = s.x;
      zoneZoom.Bottom = s.y;
      g.EffaceElastique();
      Curseur = SauveCurseur;
      PaintBoxPrinc->setCursor(Qt::ArrowCursor);
      texteAide = HintMenuLocal;
      PaintBoxPrinc->setToolTip(QString::fromUtf8(HintMenuLocal));
      // The drag may go in any direction, so the corners are put in order: from (300, 200) to
      // (100, 50) gives Left 100, Right 300, Top 50, Bottom 200. A plain click has no width or
      // height and leaves the scale alone.
      Trect r = zoneZoom;
      if (r.Left > r.Right) std::swap(r.Left, r.Right);
      if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
      if (r.Width() > 0 && r.Height() > 0) {
        g.AffecteZoomAvant(r, true);
        g.modif.ajoute(gmEchelle);
      }
      PaintBoxPrinc->Invalide();
    }
    return;
  }
  if (s.genre == TsourisGraphe::doubleClic && g.grapheOK && g.isAxe(s.x, s.y) != 0) {
    CoordonneesClick();
    return;
  }
  // the right button released above or below the plot area
  if (s.genre == TsourisGraphe::relache && s.bouton == Qt::RightButton && g.grapheOK &&
      (s.y < g.LimiteCourbe.Top || s.y > g.LimiteCourbe.Bottom))
    CoordonneesClick();
}

void TFgrapheEuler::LoupeClick() {
  SauveCurseur = Curseur;
  Curseur = curZoomAv;
  texteAide = HintLoupe1;
  PaintBoxPrinc->setToolTip(QString::fromUtf8(HintLoupe1));
  PaintBoxPrinc->setCursor(Qt::CrossCursor);
}

// Drops the scale settings and adds gmEchelle alone, so Peint looks for the scale again but keeps
// the curves it has.
void TFgrapheEuler::ZoomAutoClick() {
  TgrapheVex& g = *GraphePrinc;
  g.monde[0].defini = false;
  g.useDefault = g.useDefaultX = false;
  g.AutoTick = true;
  g.modif.ajoute(gmEchelle);
  PaintBoxPrinc->Invalide();
}

// The dialog works on its own copy: AssignEntree fills it from the graph and AssignSortie writes
// it back after OK, so giving up changes nothing in the graph. gmXY then makes Peint rebuild the
// curves for the new axes.
void TFgrapheEuler::CoordonneesClick() {
  TgrapheVex& g = *GraphePrinc;
  if (!g.grapheOK) return;
  CoordonneesEuler->transfert.AssignEntree(g);
  if (CoordonneesEuler->Execute() != QDialog::Accepted) return;
  Curseur = curSelect;
  orthoAverifier = true;
  CoordonneesEuler->transfert.AssignSortie(g);
  g.modif.ajoute(gmXY);
  PaintBoxPrinc->Invalide();
}

void TFgrapheEuler::CopierMetafichierClick() {
  if (GraphePrinc->grapheOK) VersMetaFile(*GraphePrinc, "");
}

void TFgrapheEuler::CopierBitmapClick() {
  if (GraphePrinc->grapheOK) VersBitmap(*GraphePrinc, "");
}

bool TFgrapheEuler::Enregistre(const std::string& nomDonne) {
  return EnregistreImageGraphe(*GraphePrinc, PaintBoxPrinc, nomDonne);
}

void TFgrapheEuler::EnregistrerClick() {
  const std::string nom = ChoixImageGraphe(this);
  if (!nom.empty()) Enregistre(nom);
}

void TFgrapheEuler::ImprimeClick() {
  TgrapheVex& g = *GraphePrinc;
  if (!g.grapheOK || !OuiNon(TxtImpressionGraphe)) return;
  // The vertical position on the paper, handed from one printing call to the next so that the
  // graph, the model, the page title and the results follow one another.
  int y = 0;
  std::string erreur;
  // a printer that fails says why and ends the job
  if (!DebutImpression(QPageLayout::Portrait, y, &erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);
    return;
  }
  VersImprimante(g, *CanevasImpression(), 0.43, y);
  InitPageImprimante(y);
  ImprimeLigne(QString::fromUtf8(TxtModelisationEuler), y);
  for (const std::string& l : LignesMemo())
    if (!l.empty()) ImprimeLigne(qs(l), y);
  if (const Tpage* page = Page()) ImprimeLigne(qs(page->TitrePage()), y);
  for (QTextBlock b = memoResultat->document()->begin(); b.isValid(); b = b.next()) ImprimeLigne(b.text(), y);
  FinImpression();
}
