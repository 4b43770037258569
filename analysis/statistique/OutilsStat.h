#pragma once
// What the statistics and Cornish-Bowden windows share: the histogram curves of a statistics object, the table
// cells, the rich-text copy of a table, the print of a graph then its tables, and the mouse tools (select and
// drag an annotation or mark a value, place a text, erase annotations or values), with their overlay.
#include <QLine>
#include <QRect>
#include <functional>
#include <string>
#include <vector>

#include "calculstat/DessinStat.h"
#include "documents/echange/Echange.h"
#include "model/TypesGraphe.h"

class QPainter;
class QTableWidget;
class TgrapheVex;
class Tgrandeur;
class TpaintBoxGraphe;
struct TsourisGraphe;
class TcalculStatistique;
class TCourbe;

// Histogram bars of classes premiere..derniere (bounds against counts) and, with `moyennes`, the class means as a
// line; nothing when no class holds values.
void AjouteHistogramme(TgrapheVex& g, TcalculStatistique& s, Tgrandeur* gx, Tgrandeur* gy, TColor couleur, int page,
                       int premiere, int derniere, bool moyennes);
// A curve owning its points.
TCourbe* AjouteCourbePropre(TgrapheVex& g, TpointsCourbe points, Tgrandeur* gx, Tgrandeur* gy, int page);
// The rows into the table (row 0 the header when `entete`), column widths given.
void RemplitTableau(QTableWidget& t, const TlignesTableau& lignes, const std::vector<int>& largeurs, bool entete);
// The table's texts, its header (when shown) as row 0.
TgrilleTexte GrilleTableau(const QTableWidget& t);
// Title then the table, as rich text on the clipboard.
void CopieTableauRTF(const QTableWidget& t, const std::string& titre);
// After "Impression du graphe": the graph in portrait over `hauteur` of the page; after "Impression des tableaux":
// the title line then each table. A printer failure is shown and ends the job.
void ImprimeGrapheEtTableaux(TgrapheVex& g, double hauteur, const std::string& titre,
                             const std::vector<const QTableWidget*>& tableaux);

// The mouse tools of a statistics graph.
class ToutilsStat {
public:
  ToutilsStat(TgrapheVex& g, TpaintBoxGraphe& boite);
  TcurseurStat CurseurStat = crsSelect;
  int IndexPointCourant = -1;
  bool reelClick = false;
  QRect zoneSelect;  // rubber band of the eraser, or frame of the annotation dragged
  bool zoneActive = false;
  // The values of the first curve (pixels computed by the graph's worlds) and what the window does on removal.
  std::function<bool(int x, int y, int& index, int& xi, int& yi)> pointProche;
  // The eraser's rectangle (engine pixels, normalized) released; the window asks and removes.
  std::function<void(const QRect& zone, int xAppui, int xRelache)> efface;
  // The marked value removed (Delete key).
  std::function<void(int index)> supprimePoint;
  // A text added or an annotation changed: the window redraws.
  std::function<void()> redessine;
  int xPoint = 0, yPoint = 0, rayon = 6;
  // Moving with the button held from outside any annotation takes the one met on the way and drags it.
  bool prendAuPassage = false;

  void Souris(const TsourisGraphe& s);
  // Delete, Backspace or the keypad's decimal key; Break (VK_CANCEL) back to the select tool.
  bool Touche(int touche);
  // The pointer moved from the keyboard (within the box), acting as the mouse would; the real pointer follows
  // where the platform lets it.
  void DeplacePointeur(int dx, int dy);
  QPoint Pointeur() const { return {xSouris_, ySouris_}; }
  void Dessine(QPainter& p) const;
  // The text tool's recall line while it is dragged (null otherwise).
  QLine Rappel() const { return rappel_; }
  void Outil(TcurseurStat outil);

private:
  TgrapheVex& g_;
  TpaintBoxGraphe& boite_;
  int xAppui_ = 0, yAppui_ = 0;
  int xSouris_ = 0, ySouris_ = 0;
  bool appui_ = false;
  bool glisse_ = false;
  QLine rappel_;
};
