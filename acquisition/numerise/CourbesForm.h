#pragma once
// The curve digitiser: a scanned graph, its origin and axis ends dragged on it, the axis values given (linear,
// logarithmic or polar), the points of up to six curves clicked, their table handed to the document. The arithmetic
// is numerise/calcul's; this window paints the picture and its marks, and drives the shared magnifier.
#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "acquisition/numerise/EchelleCourbes.h"
#include "acquisition/numerise/calcul/MesuresCourbes.h"
#include "text/TypesVex.h"

class IHoteAcquisition;
class QLabel;
class QLineEdit;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QToolButton;
class TBoiteCouleur;
class TimageCourbes;

class TCourbesForm : public QWidget {
public:
  explicit TCourbesForm(IHoteAcquisition& hote, QWidget* parent = nullptr);
  ~TCourbesForm() override;

  // A picture file: false (message, window unchanged) when it does not load. The scale dialog follows unless
  // sansDialogue.
  bool OuvreFichier(const std::string& nom, bool sansDialogue = false);
  // The program's cursor n (5 target, 6 moving target, 7 origin); the app fills it.
  static std::function<QCursor(int)> curseurProgramme;

  // commands, by the design's names
  void FileBtnClick();
  void EchelleBtnClick();
  // after the scale dialog (OK or not)
  void ApresEchelle(bool ok);
  void MesureBtnClick(bool enfonce);
  void RazBtnClick();
  void UndoBtnClick();
  void SupprBtnClick();
  void VexmetraBtnClick();
  void CalculeEchelle();
  void RemplitGrille();
  // the pointer moved by the keyboard, in screen pixels of the picture
  void DeplacePointeur(int dx, int dy);

  // picture mouse, in the picture component's pixels
  void ImageMouseDown(QPoint p, Qt::MouseButton bouton);
  void ImageMouseMove(QPoint p);
  void ImageMouseUp(QPoint p, Qt::MouseButton bouton);
  void ImageSortie();
  void PaintImage(QPainter& p);
  // a reference point's screen position
  QPoint Ecran(numerise::Tpoint p) const;

  QToolButton *FileBtn, *EchelleBtn, *MesureBtn, *LoupeBtn, *RazBtn, *UndoBtn, *SupprBtn, *VexmetraBtn, *HelpBtn,
      *ExiBtn;
  QSpinBox *zoomUD, *NbreSE, *SerieSE;
  QLabel *SerieLabel, *ZoomEdit;
  QLineEdit* SignifEdit;
  TBoiteCouleur *CouleurPointsCB, *CouleurAxeCB;
  QTableWidget* Grid;
  QSplitter* Splitter;
  QWidget* Image = nullptr;  // the paint box
  QLineEdit* EditBidon = nullptr;
  QStatusBar* Statut;
  TEchelleBmpDlg* EchelleBmpDlg;
  QTimer TimerMove;

  // state, as the design names it
  QImage Abitmap;  // RGB888
  int Largeur = 0, Hauteur = 0;
  double pasZoom = 1;
  int LargeurAff = 0, HauteurAff = 0;
  numerise::TmesuresCourbes mesures;
  numerise::TnomsCourbes noms;
  TstyleDrag BorneSelect = bsNone, oldBorne = bsNone;
  int objetCourant = 0;  // 0-based
  int pointCourant = -1, objetSelect = 0;
  std::array<QColor, numerise::NbreSeriesMax + 1> Couleur;  // 0 axes, 1..6 series
  std::string NomFichier;                                  // as given; empty: no picture
  QPoint souris;  // the pointer over the picture, real or moved by the keys
  std::string repertoire;  // initial folder of the open dialog
  std::string oldStatus;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Construit();
  void LitReglages();
  void EcritReglages();
  void CalculeZoom();
  void Boutons();
  void Enregistre(QPoint p);
  void SupprimePoint(QPoint p);
  void DeplaceRepere(QPoint p);
  void AfficheLoupe(QPoint p);
  void CacheLoupe();
  void Curseur(int n);  // 0 the default pointer
  void AfficheStatut(std::string_view t);
  void AfficheBulle(std::string_view t);
  numerise::Tpoint Image_(QPoint p) const;
  // the reference point under screen point p: bsOrigine, bsEchelle1 (end of X), bsEchelle2 (end of Y) or bsNone
  TstyleDrag RepereSous(QPoint p) const;

  IHoteAcquisition& hote_;
  TimageCourbes* vue_ = nullptr;
};
