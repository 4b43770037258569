/*
 * Turns statistics into curves and tables, copies or prints them, and runs the mouse and keyboard
 * tools on the graph. The free functions keep no state: curves are added to the graph passed in,
 * and copying and printing both read cells through the same helper. The tool object is a small
 * state machine in which a press records the start, moves update a zone or recall line, and the
 * release applies the result. Changes to the data go out through optional callbacks, so each is
 * tested before use. The feedback drawn over the graph depends only on the state left by the last
 * event.
 */
#include "statistique/OutilsStat.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "base/Services.h"
#include "calculstat/MessagesStatistique.h"
#include "documents/echange/CopieRTF.h"
#include "documents/ui/FormDDE.h"
#include "export/Exports.h"
#include "graphvar/ui/outils/Outils.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"
#include "stats/Statistique.h"

// Both curves share the count array and differ in abscissa and first index. With premiere 1 and
// derniere 5, each is declared with 6 points; the bars run over indexes 0 to 5, the line through
// the means over 1 to 5. The bars need the extra index before the first class for its lower bound.
void AjouteHistogramme(TgrapheVex& g, TcalculStatistique& s, Tgrandeur* gx, Tgrandeur* gy, TColor couleur, int page,
                       int premiere, int derniere, bool moyennes) {
  // An empty class range adds no curve; premiere must be at least 1 because the bars start at
  // premiere - 1.
  if (premiere < 1 || derniere < premiere) return;
  TCourbe* barres = g.AjouteCourbe(&s.BornesDist, &s.NbreDist, 1, derniere + 1, gx, gy, page);
  barres->DebutC = premiere - 1;
  barres->finC = derniere;
  barres->setStyle(couleur, psSolid, mCroix);
  barres->trace = {trStat};
  if (!moyennes) return;
  TCourbe* ligne = g.AjouteCourbe(&s.MoyDist, &s.NbreDist, 1, derniere + 1, gx, gy, page);
  ligne->DebutC = premiere;
  ligne->finC = derniere;
  ligne->setStyle(couleur, psSolid, mCroix);
  ligne->trace = {trLigne};
}

TCourbe* AjouteCourbePropre(TgrapheVex& g, TpointsCourbe points, Tgrandeur* gx, Tgrandeur* gy, int page) {
  // The size is read before the vectors are moved into the curve, which then owns its points
  // instead of referring to the caller's arrays.
  const int n = static_cast<int>(points.x.size());
  TCourbe* c = g.AjouteCourbe(nullptr, nullptr, 1, n, gx, gy, page);
  c->Possede(std::move(points.x), std::move(points.y));
  c->DebutC = 0;
  c->finC = n - 1;
  return c;
}

// With entete set, the first of lignes becomes the horizontal header and the others move up one
// row: 5 lines give a header and 4 rows. The column count is the larger of the longest line and
// the number of widths, so uneven lines fit. A width of 0 hides its column.
void RemplitTableau(QTableWidget& t, const TlignesTableau& lignes, const std::vector<int>& largeurs, bool entete) {
  const int premiere = entete && !lignes.empty() ? 1 : 0;
  int colonnes = static_cast<int>(largeurs.size());
  for (const auto& l : lignes) colonnes = std::max(colonnes, static_cast<int>(l.size()));
  t.clear();
  t.setColumnCount(colonnes);
  t.setRowCount(static_cast<int>(lignes.size()) - premiere);
  if (premiere) {
    QStringList titres;
    for (const std::string& c : lignes[0]) titres << qs(c);
    t.setHorizontalHeaderLabels(titres);
  }
  for (int i = premiere; i < static_cast<int>(lignes.size()); ++i)
    for (int j = 0; j < static_cast<int>(lignes[i].size()); ++j) {
      auto* item = new QTableWidgetItem(qs(lignes[i][j]));
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      t.setItem(i - premiere, j, item);
    }
  for (int j = 0; j < static_cast<int>(largeurs.size()); ++j) {
    t.setColumnWidth(j, largeurs[j]);
    t.setColumnHidden(j, largeurs[j] == 0);
  }
  // twice the font size plus 3 pixels a row
  const int hauteur = 2 * t.fontInfo().pixelSize() + 3;
  t.verticalHeader()->setDefaultSectionSize(hauteur);
}

namespace {
// The table's cells with its header as row 0 when it shows one. An empty first cell would mark a column of row
// numbers, which copies leave out: a blank stands there so that the labels' column is kept.
bool AvecEntete(const QTableWidget& t) { return !t.horizontalHeader()->isHidden(); }
// With a visible header, ligne 0 is the header and ligne 3 reads table row 2. Cells or headers
// never filled have a null item and read as empty text.
QString Cellule(const QTableWidget& t, int ligne, int colonne) {
  if (AvecEntete(t)) {
    if (ligne == 0) {
      const QTableWidgetItem* h = t.horizontalHeaderItem(colonne);
      const QString texte = h ? h->text() : QString();
      return colonne == 0 && texte.isEmpty() ? QString(" ") : texte;
    }
    --ligne;
  }
  const QTableWidgetItem* item = t.item(ligne, colonne);
  return item ? item->text() : QString();
}
int Lignes(const QTableWidget& t) { return t.rowCount() + (AvecEntete(t) ? 1 : 0); }
}  // namespace

TgrilleTexte GrilleTableau(const QTableWidget& t) {
  TgrilleTexte grille;
  grille.lignes = Lignes(t);
  grille.colonnes = t.columnCount();
  // The lambda keeps a reference to the table, so the grid must be used while the table exists,
  // and it reads the cells as they are at the time of the call.
  grille.cellule = [&t](int ligne, int colonne) { return Cellule(t, ligne, colonne).toStdString(); };
  return grille;
}

void CopieTableauRTF(const QTableWidget& t, const std::string& titre) {
  const TgrilleTexte grille = GrilleTableau(t);
  TcopieRTF copie;
  copie.RazRTF();
  copie.AjouteStringList({titre});
  copie.AjouteGrid(grille);
  TFormDDE::CopieRTF(copie);
}

// y is the current height on the paper, passed by reference from one printing step to the next.
// Declining the first question leaves before any job is opened; declining the second still ends
// the job with the graph alone.
void ImprimeGrapheEtTableaux(TgrapheVex& g, double hauteur, const std::string& titre,
                             const std::vector<const QTableWidget*>& tableaux) {
  if (!OuiNon(std::string(MsgImpressionGraphe))) return;
  int y = 0;
  std::string erreur;
  if (!DebutImpression(QPageLayout::Portrait, y, &erreur)) {
    // A start that fails without a message ends quietly; an error box appears only when there is
    // text to show.
    if (!erreur.empty()) AfficheErreur(erreur);
    return;
  }
  if (QPainter* p = CanevasImpression()) VersImprimante(g, *p, hauteur, y);
  if (OuiNon(std::string(MsgImpressionTableaux))) {
    InitPageImprimante(y);
    ImprimeLigne(qs(titre), y);
    for (const QTableWidget* t : tableaux) {
      TGrilleTexte grille;
      grille.lignes = Lignes(*t);
      grille.colonnes = t->columnCount();
      // This grid type asks for the column first, unlike the one used for copying, hence the
      // swapped arguments.
      grille.cellule = [t](int colonne, int ligne) { return Cellule(*t, ligne, colonne); };
      ImprimeGrille(grille, y);
    }
  }
  FinImpression();
}

ToutilsStat::ToutilsStat(TgrapheVex& g, TpaintBoxGraphe& boite) : g_(g), boite_(boite) {}

// Changing tool abandons any gesture under way: with appui_ cleared, the release that follows is
// ignored. The marked point is kept.
void ToutilsStat::Outil(TcurseurStat outil) {
  CurseurStat = outil;
  // the program's text and eraser cursors
  if (outil == crsSelect) boite_.unsetCursor();
  else boite_.setCursor(CurseurProgramme(outil == crsTexte ? 1 : 2));
  zoneActive = false;
  rappel_ = QLine();
  appui_ = glisse_ = false;
  boite_.update();
}

void ToutilsStat::Souris(const TsourisGraphe& s) {
  xSouris_ = s.x;
  ySouris_ = s.y;
  switch (s.genre) {
    case TsourisGraphe::doubleClic:
      // Only noted here; the next release that ends a press reads the flag and clears it.
      reelClick = true;
      return;
    case TsourisGraphe::appui: {
      if (s.bouton != Qt::LeftButton) return;
      appui_ = true;
      xAppui_ = s.x;
      yAppui_ = s.y;
      g_.SetDessinCourant(s.x, s.y);
      if (CurseurStat == crsSelect) {
        if (g_.DessinCourant) {
          glisse_ = true;
          const Trect& c = g_.DessinCourant->cadre;
          zoneSelect = QRect(QPoint(c.Left, c.Top), QPoint(c.Right, c.Bottom));
          // The dotted frame follows the mouse only when the annotation was caught by its frame;
          // for another part the move is applied at the release alone.
          zoneActive = g_.posDessinCourant == sdCadre;
        } else {
          int index, xi, yi;
          // index, xi and yi have no value until pointProche succeeds, so they are read only after
          // it returns true. Pressing away from any point clears the mark.
          IndexPointCourant = pointProche && pointProche(s.x, s.y, index, xi, yi) ? index : -1;
          if (IndexPointCourant >= 0) xPoint = xi, yPoint = yi;
        }
      } else if (CurseurStat == crsEfface) {
        if (g_.DessinCourant) {
          g_.SupprimeDessin(g_.DessinCourant);
          // The deletion is complete at the press; clearing appui_ keeps the release from also
          // erasing a zone.
          appui_ = false;
          if (redessine) redessine();
          return;
        }
        zoneSelect = QRect(QPoint(s.x, s.y), QSize(1, 1));
        zoneActive = true;
      }
      boite_.update();
      return;
    }
    case TsourisGraphe::deplacement:
      if (CurseurStat == crsSelect && !(s.boutons & Qt::LeftButton)) {
        // the annotation under the mouse stays the current one, shown by the four-way cursor
        g_.SetDessinCourant(s.x, s.y);
        if (g_.DessinCourant) boite_.setCursor(Qt::SizeAllCursor);
        else boite_.unsetCursor();
        return;
      }
      if (!appui_ || !(s.boutons & Qt::LeftButton)) return;
      // With prendAuPassage, a drag begun on an empty spot picks up the first annotation it passes
      // over.
      if (CurseurStat == crsSelect && !glisse_ && prendAuPassage) {
        g_.SetDessinCourant(s.x, s.y);
        if (g_.DessinCourant) {
          glisse_ = true;
          const Trect& c = g_.DessinCourant->cadre;
          zoneSelect = QRect(QPoint(c.Left, c.Top), QPoint(c.Right, c.Bottom));
          zoneActive = true;
          boite_.setCursor(Qt::SizeAllCursor);
        }
      }
      if (CurseurStat == crsEfface) zoneSelect = QRect(QPoint(xAppui_, yAppui_), QPoint(s.x, s.y)).normalized();
      else if (CurseurStat == crsTexte) rappel_ = QLine(xAppui_, yAppui_, s.x, s.y);
      else if (CurseurStat == crsSelect && zoneActive) {
        // QRect's right and bottom are inclusive and its two-corner constructor takes them the
        // same way, so converting back and forth at each move does not change the frame's size.
        Trect r{zoneSelect.left(), zoneSelect.top(), zoneSelect.right(), zoneSelect.bottom()};
        g_.AffecteCentreRect(s.x, s.y, r);
        zoneSelect = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom));
      }
      boite_.update();
      return;
    case TsourisGraphe::relache: {
      if (!appui_) return;
      appui_ = false;
      const bool double_ = reelClick;
      reelClick = false;
      if (CurseurStat == crsSelect && glisse_) {
        glisse_ = false;
        zoneActive = false;
        if (Tdessin* d = g_.DessinCourant) {
          if (double_) d->LitOption(g_);
          else if (s.x != xAppui_ || s.y != yAppui_) d->AffectePosition(s.x, s.y, s.shift, g_.posDessinCourant);
          if (redessine) redessine();
        }
      } else if (CurseurStat == crsTexte) {
        rappel_ = QLine();
        auto* d = new Tdessin(&g_);
        d->isTexte = true;
        // anchored where pressed, written where released, the recall line between them
        d->SetUnPointInt(xAppui_, yAppui_);
        if (s.x != xAppui_ || s.y != yAppui_) {
          d->x2i = s.x;
          d->y2i = s.y;
          d->PointsDepuisPixels(false, true);
          d->avecLigneRappel = true;
        }
        d->pen.couleur = 0;
        // The annotation joins the graph's list only if its dialog is accepted; otherwise it is
        // still owned here and is deleted.
        if (d->LitOption(g_)) {
          g_.Dessins.Add(d);
          if (redessine) redessine();
        } else {
          delete d;
        }
        // The text tool serves once and gives way to selection, whereas the eraser stays active
        // after a zone.
        Outil(crsSelect);
      } else if (CurseurStat == crsEfface && zoneActive) {
        zoneActive = false;
        const QRect zone = QRect(QPoint(xAppui_, yAppui_), QPoint(s.x, s.y)).normalized();
        // The zone is normalized but the two abscissas are passed raw, so the receiver can tell
        // the direction of the drag: from 80 back to 50 it gets 80, then 50.
        if (efface) efface(zone, xAppui_, s.x);
      }
      boite_.update();
      return;
    }
  }
}

// Returns true only when the key was used, so the caller can pass on the others. For deletion, an
// annotation under the last mouse position comes before the marked point, and it counts only with
// the selection tool.
bool ToutilsStat::Touche(int touche) {
  if (touche == Qt::Key_Cancel || touche == Qt::Key_Pause) {
    if (CurseurStat == crsSelect) return false;
    Outil(crsSelect);
    return true;
  }
  if (touche != Qt::Key_Delete && touche != Qt::Key_Backspace && touche != Qt::Key_Period) return false;
  g_.SetDessinCourant(xSouris_, ySouris_);
  if (CurseurStat == crsSelect && g_.DessinCourant) {
    g_.SupprimeDessin(g_.DessinCourant);
    if (redessine) redessine();
    return true;
  }
  if (IndexPointCourant < 0 || !supprimePoint) return false;
  const int i = IndexPointCourant;
  // The mark is cleared before the callback, so a repaint or a second key during the removal
  // cannot use the old index.
  IndexPointCourant = -1;
  supprimePoint(i);
  return true;
}

void ToutilsStat::DeplacePointeur(int dx, int dy) {
  TsourisGraphe s;
  s.genre = TsourisGraphe::deplacement;
  // Kept inside the widget: at width 400, x 395 moved by 10 stops at 399. The inner max keeps the
  // upper bound from falling below 0, which std::clamp does not allow.
  s.x = std::clamp(xSouris_ + dx, 0, std::max(0, boite_.width() - 1));
  s.y = std::clamp(ySouris_ + dy, 0, std::max(0, boite_.height() - 1));
  // The real button state is read so that moving the pointer by keyboard with the left button held
  // continues a drag.
  s.boutons = QGuiApplication::mouseButtons();
  // pointer warping is refused on Wayland and meaningless offscreen
  if (QGuiApplication::platformName() == QLatin1String("xcb")) QCursor::setPos(boite_.mapToGlobal(QPoint(s.x, s.y)));
  // The move is handed over directly, so the tools follow even where the system pointer was not
  // moved.
  Souris(s);
}

void ToutilsStat::Dessine(QPainter& p) const {
  const auto& r = reglagesGraphe();
  QPen stylo(VersQColor(r.couleurReticule[0]));
  stylo.setStyle(Qt::DotLine);
  p.setPen(stylo);
  p.setBrush(Qt::NoBrush);
  if (zoneActive) p.drawRect(zoneSelect);
  if (!rappel_.isNull()) p.drawLine(rappel_);
  if (IndexPointCourant >= 0) p.drawEllipse(QPoint(xPoint, yPoint), rayon, rayon);
}
