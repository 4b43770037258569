#pragma once
// The chronophotograph window: a picture of a moving object at equal time steps; the origin and a scale vector
// dragged on it, the successive positions of up to five objects clicked (or the angle between two of them), the
// table of times and coordinates, handed to the document. The arithmetic is chrono/calcul's; this window paints
// the picture and its marks, and drives the shared magnifier.
#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>

#include "acquisition/chrono/EchelleChrono.h"
#include "acquisition/chrono/calcul/MesuresChrono.h"
#include "text/TypesVex.h"

class IHoteAcquisition;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QSplitter;
class QStatusBar;
class QTableWidget;
class QToolButton;
class TimageChrono;

class TChronoForm : public QWidget {
public:
  explicit TChronoForm(IHoteAcquisition& hote, QWidget* parent = nullptr);
  ~TChronoForm() override;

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
  // the virtual pointer moved by the keyboard, in screen pixels of the picture
  void DeplacePointeur(int dx, int dy);

  // picture mouse, in the picture component's pixels
  void ImageMouseDown(QPoint p, Qt::MouseButton bouton);
  void ImageMouseMove(QPoint p, bool shift);
  void ImageMouseUp(QPoint p, Qt::MouseButton bouton);
  void ImageSortie();
  void PaintImage(QPainter& p);

  // controls
  QToolButton *FileBtn, *EchelleBtn, *MesureBtn, *LoupeBtn, *RazBtn, *UndoBtn, *SupprBtn, *VexmetraBtn, *HelpBtn,
      *ExiBtn;
  QSpinBox *zoomUD, *SerieSE;
  QLabel* SerieLabel;
  QCheckBox *angleCB, *EtiquetteCB;
  QComboBox *CouleurPointsCB, *CouleurAxeCB;
  QTableWidget* Grid;
  QSplitter* Splitter;
  QWidget* Image = nullptr;  // the picture component
  QLineEdit* EditBidon = nullptr;
  QStatusBar* Statut;
  QLabel* Statut2;
  TEchelleMecaBmpDlg* EchelleDlg;

  // state, as the design names it
  QImage Abitmap;  // RGB888
  int Largeur = 0, Hauteur = 0;
  double pasZoom = 1;
  int LargeurAff = 0, Hauteuraff = 0;
  chrono::TmesuresChrono mesures;
  chrono::TparamChrono param;
  int nbreSeriesDlg = 1;  // the dialog's number of series
  TstyleDrag BorneSelect = bsNone, oldBorne = bsNone;
  int objetCourant = 0;                   // 0-based
  int pointCourant = -1, objetSelect = -1;
  std::array<QColor, 6> Couleur;          // 0 axes, 1..5 series
  std::string NomFichier;                 // as given; empty: no picture
  QPoint souris;                          // the pointer over the picture, real or moved by the keys
  std::optional<QPoint> elastique;        // the rubber line's end (angle mode)
  std::string repertoire;                 // initial folder of the open dialog
  int filterIndex = 0;
  std::string statutMemorise;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

private:
  void Construit();
  void LitReglages();
  void EcritReglages();
  void CalculeZoom();
  void MajBoutons();
  void Stop();
  void Enregistre(QPoint p);
  void SupprimePoint(QPoint p);
  void AfficheLoupe(QPoint p);
  void CacheLoupe();
  void AppliqueCouleurs();
  void AfficheStatut(std::string_view t);
  void AfficheBulle(const char* t);
  chrono::Tpoint Image_(QPoint p) const;
  QPoint Ecran(chrono::Tpoint p) const;
  chrono::Tpoint& Poignee(TstyleDrag b);
  bool Angle() const;

  IHoteAcquisition& hote_;
  TimageChrono* vue_ = nullptr;
};
