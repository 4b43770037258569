#pragma once
// TffmpegForm: the video measuring window. A video is opened through the frame decoders, its frames are decoded
// once, in order, into a cache of BMP files in a folder of the window's own, then stepped, played, selected and
// turned.
#include <QImage>
#include <QSlider>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "indicateur/Hls.h"
#include "video/mesure/Suivi.h"

#include "text/TypesVex.h"
#include "video/ui/ReglagesAVI.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class TBoiteCouleur;
class TVideoChronoForm;
class TEcrivainCache;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QTemporaryDir;
class QTimer;
class QToolButton;
class TAVPreview;
class TAVProbe;

enum Tmethode { mPreview, mProbe };

// The frame index with the selection SelStart..SelEnd painted under the groove.
class TTrackBarVideo : public QSlider {
public:
  explicit TTrackBarVideo(QWidget* parent);
  int SelStart() const { return selStart_; }
  int SelEnd() const { return selEnd_; }
  void SetSelStart(int v);
  void SetSelEnd(int v);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  int selStart_ = 0, selEnd_ = 0;
};

// The picture of the frame on display with its overlay, scaled to the widget; the mouse goes to the window.
class TImageVideo : public QWidget {
public:
  explicit TImageVideo(QWidget* parent);
  QImage image;
  std::function<void(QMouseEvent&)> appui, deplace, relache;
  std::function<void()> sortie;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
};

class TffmpegForm : public QWidget {
public:
  explicit TffmpegForm(QWidget* parent = nullptr);
  ~TffmpegForm() override;

  // Opens the video file; false, the window then without video and the user told, when it cannot be read. With
  // echec, why it cannot be read goes there instead of a box (the caller tells the user).
  bool OuvreFichier(const std::string& Anom, std::string* echec = nullptr);
  bool VideoActive() const;

  // Path of the cache file of frame index; empty outside 0..Max or without a cache.
  std::string NomImage(int index) const;
  // The private folder of the frame cache; empty without one.
  std::string DossierCache() const;
  // Time of frame k in seconds from the first frame (its own time in the video).
  double TempsImage(int k) const;

  void OpenFileBtnClick();
  void TrackBarChange();
  void PlayBtnClick();
  void StopBtnClick();
  void PrecedentBtnClick();
  void SuivantBtnClick();
  void RewindBtnClick();
  void DebutBtnClick();
  void FinBtnClick();
  void rotateMoinsBtnClick(int tag);
  void Reaffiche();
  void CalculeZoom();

  // --- the reference frame and the manual measurement
  // the reference point of a mouse mode (origin, scale ends, axis handles, last click, last target), working pixels
  QPointF& P(TstyleDrag mode);
  void SetModeSouris(TstyleDrag mode);
  TstyleDrag ChercheRepere(double x, double y, bool commit);
  void AjusteAxes();
  // false (the user told, the previous length back) when the typed length or the scale cannot be used
  bool LitEchelle();
  void AjoutePoint();
  void RemplitGrille();
  TColor CouleurColonne(int colonne) const;
  void MajBoutonsMesure();
  void MesureBtnClick();
  void UndoBtnClick();
  void RazBtnClick();
  void RazAxesClick();
  void OrigineItemClick();
  void altitudeCBClick();
  void EchelleEditExit();
  void VexmetraBtnClick();
  void RollingShutterSEChange();
  void RollingShutterBtnClick();
  // mouse in display pixels of the picture (events of the magnifier are brought back first)
  void PaintBoxMouseDown(QPointF e, Qt::MouseButton b);
  void PaintBoxMouseMove(QPointF e);
  void PaintBoxMouseUp(QPointF e, Qt::MouseButton b);
  // true when the key was used
  bool FormKeyDown(int touche, Qt::KeyboardModifiers m);
  // the pointer the keys move, in display pixels of the picture
  QPoint pointeur;

  // --- the overlay and the magnifier
  void TraceSurImage();
  // the overlay drawn on a copy of the working picture
  QImage ImageAvecSurcouche() const;
  void AfficheLoupe(int x, int y);
  void CacheLoupe();
  void zoomUDChange();

  // --- automatic tracking and the chronophotograph
  void DebutMesuresAuto();
  void ChoixCible();
  void SuitCibles();
  void FinChrono();
  void ChronoPhotoBtnClick();
  std::string nomFichierChrono;
  std::array<TcouleurCible, 6> CouleurCible{};
  QImage bitmapInit, bitmapFin;
  TVideoChronoForm* VideoChronoForm = nullptr;

  // fields of the design
  std::string nomFichier;
  Tmethode methode = mPreview;
  int rotation = 0;
  double DureeImage = 0.04;
  float dureeSec = 0;
  int Largeur = 0, Hauteur = 0;
  float zoomBmp = 1, pasZoom = 1;
  int LargeurAff = 0, HauteurAff = 0;
  QImage bitmapC;
  std::string imageCourante;
  TstyleDrag BorneSelect = bsNone;
  // the mark size of this window's pictures (Largeur div 100 at each opening)
  int tailleMarque = 5;
  // the reference frame's points in working pixels: origin, scale start and end, X and Y axis handles, then the
  // slots of the measurement tools
  std::array<QPointF, 11> Reperes{};
  TreglagesAVI reglages;
  double angleX = 0;
  int signeY = -1;
  double LongueurEchelle = 1.0;
  int Nmes = 0;
  int PointCourant = 1;
  std::array<TColor, 6> Couleur{};
  std::array<TColor, 12> CouleurGrid{};
  // the overlay's pen width (screen width div 1024 + 1)
  int largeurStylo = 1;

  // controls
  QToolButton *RewindBtn, *PlayBtn, *StopBtn, *PrecedentBtn, *SuivantBtn, *rotateMoinsBtn, *RotatePlusBtn;
  QLabel *TempsLabel, *LabelFPS, *LabelAttente;
  QRadioButton *Methode1, *Methode2;
  QWidget *MethodeRG, *ToolBarBoutons, *PanelVideo, *GridPanel;
  QToolButton *CaptureBtn, *OpenBtn, *ExitBtn;
  QSpinBox *NimagesSE, *IncertitudeSE;
  QSlider* RalentiTB;
  TImageVideo* ImgPreview;
  QToolButton *DebutBtn, *FinBtn;
  TTrackBarVideo* TrackBar;
  QTableWidget* Grid;
  QSplitter* GridSplitter;
  std::array<QLabel*, 3> Status{};
  QToolButton *MesureBtn, *UndoBtn, *RazBtn, *RazAxes, *VexmetraBtn, *RollingShutterBtn, *ChronoPhotoBtn;
  QSpinBox *zoomUD, *NbreSE, *RollingShutterSE;
  QLineEdit* EchelleEdit;
  QCheckBox *TraceEchCB, *origineMobileCB, *altitudeCB, *TracePointsCB, *EtiquetteCB, *MesureAutoCB;
  TBoiteCouleur *CouleurAxeCB, *CouleurPointsCB;
  QLabel* RollingShutterLabel;
  QTimer *TimerPlayVideo, *TimerPlayImages, *TimerChrono, *TimerMove;
  // how long a tick of the cache pass decodes frames before showing the last one
  qint64 trancheCacheMs = 40;

protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  std::unique_ptr<TAVPreview> APreview;
  std::unique_ptr<TAVProbe> FProbe;
  std::unique_ptr<QTemporaryDir> cache_;
  // the cache pass's files, written while the next frame decodes
  std::unique_ptr<TEcrivainCache> ecrivain_;
  // every file handed to the writer is on disk: before a cached file is looked for or read
  void AttendFichiers();
  bool tag_ = false;  // the track bar moved by the window: TrackBarChange does nothing
  std::string* echec_ = nullptr;
  void SignaleEchec(const std::string& message);

  void FormCreate();
  void CreeControlesMesure(QWidget* panneau);
  void LitReglagesMesure();
  void EcritReglagesMesure();
  void EnTetes();
  void EffaceLignes(int depuis);
  void MetCellule(int colonne, int ligne, const std::string& texte);
  void MetAide(const QString& aide);
  void FinMesure();
  TvuePixels Vue(QImage& im) const;
  void EffaceFichiersTemp();
  bool InitVideo();
  void Deactive();
  bool DecodeImage(int k);
  void DecodeImageCourante();
  void ChargeImage(const std::string& chemin);
  QImage Decode(int k);
  void TimerPlayVideoTimer();
  void TimerPlayImagesTimer();
  void WMFinConversion();
  void MajBoutons();
  void PlaceTrackBar(int k);
  void MontreBitmapC();
  QImage ImageDecodeur() const;
  int NbImages() const;
};
