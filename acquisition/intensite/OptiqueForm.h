#pragma once
// The light intensity window: a picture from a file or a webcam frame, scaled on screen; the intensity profile
// along a line dragged on it, with its scale and the table handed to the document; angles and distances between
// dragged points. The computations are the plain ones of intensite/calcul; this window reads the picture's rows,
// draws the overlay over the picture in its paint and watches the webcam's descriptor.
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "acquisition/grapheu/Grapheu.h"
#include "acquisition/intensite/calcul/PoigneesOptique.h"
#include "acquisition/intensite/calcul/ProfilOptique.h"
#include "acquisition/intensite/calcul/ReglagesOptique.h"
#include "units/Unite.h"

class IHoteAcquisition;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSocketNotifier;
class QSpinBox;
class QStatusBar;
class QToolButton;
namespace v4l2 {
class ICamera;
}

class TimageOptique;
class TprofilOptiqueBoite;

class TOptiqueForm : public QWidget {
public:
  explicit TOptiqueForm(IHoteAcquisition& hote, QWidget* parent = nullptr);
  ~TOptiqueForm() override;

  // A picture file: false (message, window unchanged) when it does not load.
  bool OuvreFichier(const std::string& nom);
  // 0: intensity, 1: angle (the main window's two commands).
  void ChoixMesure(int m);
  // The program's cursor n (6: the moving target); the app fills it, a cross otherwise.
  static std::function<QCursor(int)> curseurProgramme;

  // commands, by the design's names
  void OpenFileBtnClick();
  void SaveBtnClick();
  void CameraBtnClick();
  void ConnectBtnClick();
  void ConfigVideoBtnClick();
  void AcquireBtnClick();
  void VexmetraBtnClick();
  void MesureRGClick(int m);
  void EchelleRGClick(int t);
  void GammaBtnClick(bool haut);
  void OrigineZeroBtnClick();
  void RazProprieteClick(int propriete);
  // Recomputes the profile (or the angle or distance) and repaints.
  void Calcule();
  // The virtual pointer moved by the keyboard while a button is held.
  void DeplacePointeur(int dx, int dy);

  // picture mouse, in the picture component's screen pixels
  void ImageMouseDown(QPoint p, Qt::MouseButtons boutons);
  void ImageMouseMove(QPoint p, Qt::MouseButtons boutons, bool shift);
  void ImageMouseUp(QPoint p, bool shift);
  // profile plot mouse
  void IntensiteMouseMove(int x);
  void IntensiteMouseDown(int x);
  void IntensiteMouseEnter();

  // controls
  QToolButton *OpenFileBtn, *SaveBtn, *CameraBtn, *ConnectBtn, *ConfigVideoBtn, *AcquireBtn, *VexmetraBtn, *ExitBtn;
  QComboBox* VideoDevices;
  QButtonGroup* MesureRG;
  QGroupBox *EchelleGB, *LissageGB, *LargeurGB, *CouleursGB, *gammaGB, *ValeurGB, *CouleurGB;
  QLineEdit *EchelleEdit, *OrigineEdit, *GammaEdit, *EditBidon;
  QLabel *EchelleLabel, *OrigineLabel, *UniteLabel, *AngleLabel, *AngleLabelbis, *LabelX, *LabelDeltaX;
  QComboBox *UniteCB, *CouleurCB;
  QButtonGroup* EchelleRG;
  QToolButton *OrigineZeroBtn, *GammaHaut, *GammaBas;
  QSpinBox *MoyenneSE, *LargeurSE;
  QToolButton *BlueBtn, *RedBtn, *GreenBtn, *LumBtn;
  QWidget* PanelImage;
  TimageOptique* Image;
  TprofilOptiqueBoite* IntensitePB;
  QStatusBar* Statut;
  struct TpropCtrl {
    QGroupBox* groupe = nullptr;
    QSlider* curseur = nullptr;
    QToolButton* raz = nullptr;
    uint32_t id = 0, idAuto = 0;
    int32_t valeurConnexion = 0, autoConnexion = 0;
    bool automatique = false;
  };
  std::array<TpropCtrl, 5> PropCtrl;

  // state, as the design names it
  QImage bitmapOriginal;  // RGB888
  double zoomAffichage = 1, zoomVideo = 1;
  int LargeurI = 0, HauteurI = 0;
  std::string NomFichier;  // the picture's file as given; empty for a webcam frame never saved
  bool imageChargee = false;
  bool enVideo = false;  // the preview runs
  optique::TMesure mesure = optique::TMesure::mIntensite;
  Tunite axeDesX;
  bool fActivated = false;
  bool Finitializing = false;
  optique::TpoigneesOptique poignees;
  optique::TstyleDragOptique BorneSelect = optique::bsNone;
  int magnetInterf = 5;
  int largeurTrait = 1;
  QColor couleurTrait = Qt::black;
  std::unique_ptr<optique::TprofilOptique> profil;
  optique::Techelle echelle;
  optique::TtypeEchelle typeEchelle = optique::TtypeEchelle::Echelle;
  optique::TcomposantesOptique composantes;
  int calculLuminance = optique::cMaxi;
  int xRef = 0, xCourant = 0;
  bool mesureDelta = false;
  QPoint souris;  // the virtual pointer over the picture
  Qt::MouseButtons boutonsTenus;
  std::string repertoire;  // initial folder of the open dialog
  int filterIndex = 0;
  grapheu::Tgraphe graphe;
  std::string texteMesure;  // angle or distance shown
  std::string deviceConnecte;

  // painting, called by the picture and the plot
  void PaintImage(QPainter& p);
  void PaintIntensite(QPainter& p);

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  void Construit();
  void LitReglages();
  void EcritReglages();
  void ReinitImage();
  void CalculeZoom();
  void LitEchelle();
  void AppliqueVisibilite();
  void AppliqueCouleurs();
  void PlaceLabelMesure();
  void Legende();
  void NouvelleImageVideo();
  void FinVideo(bool deconnectee);
  // frames read when the camera's descriptor is readable
  void SurveilleCamera();
  void AfficheStatut(std::string_view t);
  optique::TimageRGB Pixels() const;
  optique::TpoigneesOptique::Tcontexte Contexte() const;

  IHoteAcquisition& hote_;
  std::unique_ptr<v4l2::ICamera> camera_;
  QSocketNotifier* notificateur_ = nullptr;
  std::vector<uint8_t> trame_;
};
