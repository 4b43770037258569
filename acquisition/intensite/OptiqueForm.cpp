/*
 * Builds the light measurement window and turns the loaded picture into an intensity profile, an
 * angle or a distance. Changes to the measure, scale, smoothing, components or gamma end in
 * Calcule, which reads the edits through LitEchelle, fills profil or texteMesure and has both
 * paint areas redrawn. A newly opened picture passes through ReinitImage, which resets handles,
 * zoom and visibility before that computation. The shared state mesure, typeEchelle, enVideo and
 * imageChargee decides what is shown, so AppliqueVisibilite has to follow a change to it. Settings
 * are read in the constructor and written on closing.
 */
#include "acquisition/intensite/OptiqueForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QSocketNotifier>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "acquisition/intensite/BoitesOptique.h"
#include "acquisition/intensite/calcul/MessagesOptique.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "acquisition/ui/TransfertArduino.h"
#include "base/Services.h"
#include "fileio/Ini.h"
#include "platform/ChargeImage.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "text/Utilitaires.h"
#include "text/LectureNombre.h"
#include "platform/v4l2/CameraV4l2.h"

using namespace optique;

// Replaceable source of the cursors used over the picture; this default ignores the number and
// gives a cross.
std::function<QCursor(int)> TOptiqueForm::curseurProgramme = [](int) { return QCursor(Qt::CrossCursor); };

namespace {
// The position in this table is the index kept in the settings and handed to the scale
// computation, so reordering it would change the meaning of saved settings.
const char* const NomsUnites[] = {"m", "mm", "µm", "nm"};
// The colours of "Couleur de tracé": black first.
const std::pair<const char*, QColor> CouleursTrace[] = {
    {"Noir", Qt::black}, {"Blanc", Qt::white}, {"Rouge", Qt::red}, {"Vert", Qt::green}, {"Bleu", Qt::blue},
    {"Jaune", Qt::yellow}, {"Cyan", Qt::cyan}, {"Magenta", Qt::magenta}};
// Red sits in the low byte and blue in the third: (255, 128, 0) gives 255 + 128 * 256 = 33023. The
// function below undoes this and drops whatever lies above 24 bits.
int ColorVersTColor(QColor c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
QColor TColorVersColor(int t) { return QColor(t & 0xFF, (t >> 8) & 0xFF, (t >> 16) & 0xFF); }

QToolButton* Bouton(QWidget* parent, const char* texte, const char* bulle = nullptr) {
  auto* b = new QToolButton(parent);
  b->setText(QString::fromUtf8(texte));
  if (bulle) b->setToolTip(QString::fromUtf8(bulle));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

// Keeps only what FiltreToucheReel lets through.
class TfiltreReel : public QObject {
public:
  using QObject::QObject;
  // Returning true swallows the key. Keys without a single printable character, such as Backspace,
  // the arrows or Enter, pass untouched. FiltreToucheReel receives c by reference and sets it to 0
  // to refuse it; that refusal is the sole result used here, so an accepted key reaches the edit
  // as it was typed.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (t.size() != 1 || !t[0].isPrint()) return false;
    char32_t c = t[0].unicode();
    FiltreToucheReel(c);
    return c == 0;
  }
};
}  // namespace

// The order matters: Construit creates the widgets that LitReglages fills, and ReinitImage then
// sets the title, the enabled state and the visibility from the settings just read. The abscissas
// in graphe.ValeurX are the sample indexes themselves and are set once here.
TOptiqueForm::TOptiqueForm(IHoteAcquisition& hote, QWidget* parent)
    : QWidget(parent), profil(std::make_unique<TprofilOptique>()), hote_(hote) {
  Construit();
  for (int i = grapheu::IndiceOptiqueMin; i <= grapheu::IndiceOptiqueMax; ++i) graphe.ValeurX[i] = i;
  axeDesX.nom = "x";
  axeDesX.SetNomUnite("m");
  LitReglages();
  AppliqueCouleurs();
  ReinitImage();
}

// The notifier goes first, so that no notification can arrive for a camera that has been stopped.
TOptiqueForm::~TOptiqueForm() {
  delete notificateur_;
  if (camera_) camera_->Arrete();
}

// Creates the widgets first and makes the main connections at the end, so the initial values set
// on the way (first combo item, checked buttons, ranges) do not start a computation on a
// half-built window. Widgets get a parent here, which deletes them.
void TOptiqueForm::Construit() {
  setWindowTitle(qs(MsgCaption));
  auto* racine = new QVBoxLayout(this);
  racine->setContentsMargins(2, 2, 2, 2);
  auto* barre = new QHBoxLayout;
  OpenFileBtn = Bouton(this, "Charger", "Ouverture d'un fichier image");
  SaveBtn = Bouton(this, "Enregistrer");
  VideoDevices = new QComboBox(this);
  VideoDevices->setMinimumWidth(160);
  CameraBtn = Bouton(this, "Cherche", "Mise à jour de la liste des caméras connectées");
  ConnectBtn = Bouton(this, "Connect.", "Connecter une webcam");
  ConfigVideoBtn = Bouton(this, "Options", "Options de la webcam");
  AcquireBtn = Bouton(this, "Acquisition", "Acquisition d'une image à partir de la webcam");
  VexmetraBtn = Bouton(this, "Traitements");
  ExitBtn = Bouton(this, "Fermer");
  for (QWidget* w : std::initializer_list<QWidget*>{OpenFileBtn, SaveBtn, VideoDevices, CameraBtn, ConnectBtn,
                                                    ConfigVideoBtn, AcquireBtn, VexmetraBtn})
    barre->addWidget(w);
  barre->addStretch();
  barre->addWidget(ExitBtn);
  racine->addLayout(barre);

  auto* centre = new QHBoxLayout;
  auto* gauche = new QVBoxLayout;
  PanelImage = new QWidget(this);
  PanelImage->setMinimumSize(100, 100);
  // The filter gives this window the panel's resizes, which change the zoom, and the presses that
  // fall beside the picture.
  PanelImage->installEventFilter(this);
  // Image is in no layout: CalculeZoom sets its geometry inside the panel. AngleLabel is its
  // child, so PlaceLabelMesure can position it in component pixels.
  Image = new TimageOptique(*this, PanelImage);
  AngleLabel = new QLabel(Image);
  AngleLabel->setAutoFillBackground(true);
  gauche->addWidget(PanelImage, 1);
  IntensitePB = new TprofilOptiqueBoite(*this, this);
  IntensitePB->setFixedHeight(120);
  LabelX = new QLabel(IntensitePB);
  LabelDeltaX = new QLabel(IntensitePB);
  for (QLabel* l : {LabelX, LabelDeltaX}) {
    l->setAutoFillBackground(true);
    // The labels follow the pointer over the plot. Without this attribute they would take the
    // mouse events themselves and the reading line would stop following.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  LabelDeltaX->hide();
  gauche->addWidget(IntensitePB);
  centre->addLayout(gauche, 1);

  auto* droite = new QVBoxLayout;
  auto* mesureGB = new QGroupBox("Mesure", this);
  auto* lm = new QVBoxLayout(mesureGB);
  MesureRG = new QButtonGroup(this);
  // The button ids 0, 1, 2 are cast to TMesure in MesureRGClick, so the captions have to stay in
  // the order of that enumeration. The scale buttons below depend on TtypeEchelle in the same way.
  int k = 0;
  for (const char* t : {"Intensité", "Angle", "Distance"}) {
    auto* r = new QRadioButton(QString::fromUtf8(t), mesureGB);
    MesureRG->addButton(r, k++);
    lm->addWidget(r);
  }
  MesureRG->button(0)->setChecked(true);
  droite->addWidget(mesureGB);

  EchelleGB = new QGroupBox("Echelle OA", this);
  auto* le = new QVBoxLayout(EchelleGB);
  EchelleRG = new QButtonGroup(this);
  auto* lrg = new QHBoxLayout;
  k = 0;
  for (const char* t : {"Echelle", "Pixel", "Index"}) {
    auto* r = new QRadioButton(t, EchelleGB);
    EchelleRG->addButton(r, k++);
    lrg->addWidget(r);
  }
  le->addLayout(lrg);
  EchelleLabel = new QLabel(EchelleGB);
  EchelleEdit = new QLineEdit(EchelleGB);
  OrigineLabel = new QLabel(EchelleGB);
  OrigineEdit = new QLineEdit(EchelleGB);
  OrigineZeroBtn = Bouton(EchelleGB, "0", "Remise à zéro de la valeur de l'origine");
  auto* filtre = new TfiltreReel(this);
  EchelleEdit->installEventFilter(filtre);
  OrigineEdit->installEventFilter(filtre);
  le->addWidget(EchelleLabel);
  le->addWidget(EchelleEdit);
  le->addWidget(OrigineLabel);
  auto* lo = new QHBoxLayout;
  lo->addWidget(OrigineEdit);
  lo->addWidget(OrigineZeroBtn);
  le->addLayout(lo);
  auto* lu = new QHBoxLayout;
  UniteLabel = new QLabel("Unité", EchelleGB);
  UniteCB = new QComboBox(EchelleGB);
  for (const char* u : NomsUnites) UniteCB->addItem(QString::fromUtf8(u));
  lu->addWidget(UniteLabel);
  lu->addWidget(UniteCB);
  le->addLayout(lu);
  droite->addWidget(EchelleGB);

  LissageGB = new QGroupBox("Lissage", this);
  LissageGB->setToolTip("Lissage entre prenant la moyenne sur x lignes au-dessus et en-dessous");
  auto* ll = new QVBoxLayout(LissageGB);
  auto* lx = new QHBoxLayout;
  lx->addWidget(new QLabel("x=", LissageGB));
  MoyenneSE = new QSpinBox(LissageGB);
  // The value counts the lines taken on each side of the axis: 3 means 2 * 3 + 1 = 7 lines, and 0
  // the axis alone.
  MoyenneSE->setRange(0, 128);
  lx->addWidget(MoyenneSE);
  ll->addLayout(lx);
  ll->addWidget(new QLabel(QString::fromUtf8("Moyenne sur 2x+1 lignes \nau-dessus et en-dessous"), LissageGB));
  droite->addWidget(LissageGB);

  LargeurGB = new QGroupBox("Largeur du tracé", this);
  auto* lg = new QHBoxLayout(LargeurGB);
  LargeurSE = new QSpinBox(LargeurGB);
  LargeurSE->setRange(1, 5);
  LargeurSE->setToolTip(QString::fromUtf8("Largeur du tracé de l'échelle sur l'image (en pixel original)"));
  lg->addWidget(LargeurSE);
  droite->addWidget(LargeurGB);

  CouleursGB = new QGroupBox("Couleurs exploitées", this);
  auto* lc = new QHBoxLayout(CouleursGB);
  BlueBtn = Bouton(CouleursGB, "B", "Bleu");
  RedBtn = Bouton(CouleursGB, "R", "Rouge");
  GreenBtn = Bouton(CouleursGB, "V", "Vert");
  LumBtn = Bouton(CouleursGB, "L", "Luminosité");
  for (QToolButton* b : {BlueBtn, RedBtn, GreenBtn, LumBtn}) {
    b->setCheckable(true);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    lc->addWidget(b);
  }
  LumBtn->setChecked(true);
  droite->addWidget(CouleursGB);

  gammaGB = new QGroupBox("Gamma", this);
  auto* lgm = new QHBoxLayout(gammaGB);
  GammaEdit = new QLineEdit("1", gammaGB);
  GammaEdit->setReadOnly(true);
  GammaHaut = Bouton(gammaGB, "▲");
  GammaBas = Bouton(gammaGB, "▼");
  lgm->addWidget(GammaEdit);
  lgm->addWidget(GammaHaut);
  lgm->addWidget(GammaBas);
  droite->addWidget(gammaGB);

  ValeurGB = new QGroupBox("Valeur", this);
  auto* lv = new QVBoxLayout(ValeurGB);
  AngleLabelbis = new QLabel(ValeurGB);
  QFont grand = AngleLabelbis->font();
  grand.setPointSize(grand.pointSize() + 4);
  AngleLabelbis->setFont(grand);
  lv->addWidget(AngleLabelbis);
  droite->addWidget(ValeurGB);

  CouleurGB = new QGroupBox("Couleur de tracé", this);
  CouleurGB->setToolTip("Couleur de tracé des angles");
  auto* lct = new QHBoxLayout(CouleurGB);
  CouleurCB = new QComboBox(CouleurGB);
  CouleurCB->setToolTip("Couleur de la courbe courante");
  for (const auto& [nom, c] : CouleursTrace) {
    QPixmap carre(12, 12);
    carre.fill(c);
    // The item data carries the colour itself: LitReglages searches by it and the slot reads it
    // back, so the caption can be anything.
    CouleurCB->addItem(QIcon(carre), QString::fromUtf8(nom), c);
  }
  lct->addWidget(CouleurCB);
  droite->addWidget(CouleurGB);

  const char* proprietes[] = {"Luminosité", "Contraste", "Saturation", "Gamma", "Gain"};
  // The loop index is also the v4l2 property number, so the captions above follow the order of
  // TproprieteVideo. The groups start hidden.
  for (int i = 0; i < 5; ++i) {
    TpropCtrl& c = PropCtrl[static_cast<size_t>(i)];
    c.groupe = new QGroupBox(QString::fromUtf8(proprietes[i]), this);
    auto* l = new QHBoxLayout(c.groupe);
    c.curseur = new QSlider(Qt::Horizontal, c.groupe);
    c.curseur->setTickPosition(QSlider::TicksBelow);
    c.raz = Bouton(c.groupe, "RàZ");
    l->addWidget(c.curseur);
    l->addWidget(c.raz);
    c.id = v4l2::IdPropriete(static_cast<v4l2::TproprieteVideo>(i));
    c.idAuto = v4l2::IdAutomatique(static_cast<v4l2::TproprieteVideo>(i));
    c.groupe->hide();
    droite->addWidget(c.groupe);
    connect(c.curseur, &QSlider::valueChanged, this, [this, i](int v) {
      TpropCtrl& p = PropCtrl[static_cast<size_t>(i)];
      // Finitializing marks slider changes that must not be sent to the device, and without a
      // camera there is nowhere to write. When the property has an automatic control (idAuto not
      // zero), that one is written before the value.
      if (Finitializing || !camera_) return;
      if (p.idAuto) camera_->EcritControle(p.idAuto, p.autoConnexion);
      camera_->EcritControle(p.id, v);
    });
    connect(c.raz, &QToolButton::clicked, this, [this, i] { RazProprieteClick(i); });
  }
  droite->addStretch();
  auto* panneauDroit = new QWidget(this);
  panneauDroit->setLayout(droite);
  panneauDroit->setFixedWidth(250);
  centre->addWidget(panneauDroit);
  racine->addLayout(centre, 1);

  EditBidon = new QLineEdit(this);
  // This one-pixel edit is in no layout. It serves to hold the keyboard focus, so that the arrow
  // keys come to eventFilter instead of moving a cursor or a value in another widget.
  EditBidon->setFixedSize(1, 1);
  EditBidon->setFrame(false);
  EditBidon->installEventFilter(this);
  Statut = new QStatusBar(this);
  Statut->setSizeGripEnabled(false);
  racine->addWidget(Statut);

  connect(OpenFileBtn, &QToolButton::clicked, this, [this] { OpenFileBtnClick(); });
  connect(SaveBtn, &QToolButton::clicked, this, [this] { SaveBtnClick(); });
  connect(CameraBtn, &QToolButton::clicked, this, [this] { CameraBtnClick(); });
  connect(ConnectBtn, &QToolButton::clicked, this, [this] { ConnectBtnClick(); });
  connect(ConfigVideoBtn, &QToolButton::clicked, this, [this] { ConfigVideoBtnClick(); });
  connect(AcquireBtn, &QToolButton::clicked, this, [this] { AcquireBtnClick(); });
  connect(VexmetraBtn, &QToolButton::clicked, this, [this] { VexmetraBtnClick(); });
  connect(ExitBtn, &QToolButton::clicked, this, [this] { close(); });
  // activated is emitted for a choice made by the user, even of the item already shown, and not
  // when the program fills or changes the list. Filling it therefore does not connect a camera.
  connect(VideoDevices, &QComboBox::activated, this, [this](int) { ConnectBtnClick(); });
  // idClicked does not follow a setChecked made by the program; that is why ChoixMesure calls
  // MesureRGClick itself.
  connect(MesureRG, &QButtonGroup::idClicked, this, [this](int m) { MesureRGClick(m); });
  connect(EchelleRG, &QButtonGroup::idClicked, this, [this](int t) { EchelleRGClick(t); });
  connect(UniteCB, &QComboBox::currentIndexChanged, this, [this](int) { Calcule(); });
  // editingFinished comes with Enter or when the edit loses the focus, so a half-typed number is
  // not computed. A setText does not emit it either.
  connect(EchelleEdit, &QLineEdit::editingFinished, this, [this] { Calcule(); });
  connect(OrigineEdit, &QLineEdit::editingFinished, this, [this] { Calcule(); });
  connect(OrigineZeroBtn, &QToolButton::clicked, this, [this] { OrigineZeroBtnClick(); });
  connect(MoyenneSE, &QSpinBox::valueChanged, this, [this](int) { Calcule(); });
  connect(LargeurSE, &QSpinBox::valueChanged, this, [this](int v) {
    largeurTrait = v;
    Image->update();
  });
  for (QToolButton* b : {BlueBtn, RedBtn, GreenBtn, LumBtn})
    connect(b, &QToolButton::toggled, this, [this](bool) {
      AppliqueCouleurs();
      Calcule();
    });
  connect(GammaHaut, &QToolButton::clicked, this, [this] { GammaBtnClick(true); });
  connect(GammaBas, &QToolButton::clicked, this, [this] { GammaBtnClick(false); });
  connect(CouleurCB, &QComboBox::currentIndexChanged, this, [this](int i) {
    couleurTrait = CouleurCB->itemData(i).value<QColor>();
    Image->update();
  });
  SaveBtn->setEnabled(false);
  ConfigVideoBtn->setEnabled(false);
  AcquireBtn->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------------------------
// settings

void TOptiqueForm::LitReglages() {
  TreglagesOptique r;
  r.Lit(TFichierIni(dossiers().NomFichierIni));
  // Without the blockers each value set below would run its slot, and Calcule could start with
  // half of the settings in place. Since the slots stay silent, largeurTrait and couleurTrait have
  // to be assigned by hand next to their widgets.
  const QSignalBlocker b1(LargeurSE), b2(MoyenneSE), b3(UniteCB), b4(CouleurCB);
  LargeurSE->setValue(r.Largeur);
  largeurTrait = r.Largeur;
  EchelleEdit->setText(qs(r.Echelle));
  calculLuminance = r.Luminance;
  OrigineEdit->setText(qs(r.Origine));
  // The settings keep gamma as a whole number of hundredths: 180 is shown as 1.8. EcritReglages
  // makes the opposite conversion.
  GammaEdit->setText(qs(formatChiffres(2, r.Gamma / 100.0)));
  UniteCB->setCurrentIndex(r.Unite);
  typeEchelle = static_cast<TtypeEchelle>(r.TypeEchelle);
  // The stored type must be 0, 1 or 2, since button() returns null for an id that is not in the
  // group.
  EchelleRG->button(r.TypeEchelle)->setChecked(true);
  MoyenneSE->setValue(r.Moyenne);
  filterIndex = r.FilterOpen;
  const QColor c = TColorVersColor(r.CouleurAngle);
  int i = CouleurCB->findData(c);
  // A saved colour that is not in the list gets an item of its own, named by its number, so that
  // the combo and couleurTrait agree.
  if (i < 0) {
    CouleurCB->addItem(QString::number(r.CouleurAngle), c);
    i = CouleurCB->count() - 1;
  }
  CouleurCB->setCurrentIndex(i);
  couleurTrait = c;
}

void TOptiqueForm::EcritReglages() {
  TFichierIni ini(dossiers().NomFichierIni);
  TreglagesOptique r;
  r.Largeur = LargeurSE->value();
  r.Echelle = EchelleEdit->text().toStdString();
  r.Origine = OrigineEdit->text().toStdString();
  const double g = StrToFloatPoint(GammaEdit->text().toStdString());
  // Gamma is kept between 1 and 3, the limits of GammaBtnClick: 1.8 is stored as 180, 5 as 300,
  // and a text that is not a number as 100.
  r.Gamma = std::isfinite(g) ? static_cast<int>(std::clamp(std::lround(g * 100), 100L, 300L)) : 100;
  r.Unite = UniteCB->currentIndex();
  r.TypeEchelle = static_cast<int>(typeEchelle);
  r.Moyenne = MoyenneSE->value();
  r.FilterOpen = filterIndex;
  r.CouleurAngle = ColorVersTColor(couleurTrait);
  r.Ecrit(ini);
  (void)ini.Sauve();  // failures while writing the settings are ignored
}

// ---------------------------------------------------------------------------------------------------------------
// pictures

bool TOptiqueForm::OuvreFichier(const std::string& nom) {
  // The file is decoded into a local image, so a failure leaves the current picture, its name and
  // a running video as they were. The wait cursor is removed before the error message is shown.
  // Video stops only once the new picture is ready, and size, name and imageChargee are set before
  // ReinitImage, which uses them.
  QImage image;
  QString erreur;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ChargeImage(qs(nom), image, &erreur);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    AfficheErreur(erreur.toStdString());
    return false;
  }
  if (enVideo) FinVideo(false);
  bitmapOriginal = std::move(image);
  LargeurI = bitmapOriginal.width();
  HauteurI = bitmapOriginal.height();
  NomFichier = nom;
  imageChargee = true;
  SaveBtn->setEnabled(false);
  ReinitImage();
  return true;
}

void TOptiqueForm::OpenFileBtnClick() {
  QFileDialog d(this);
  d.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filtres{"Tous (*.gif *.png *.jpg *.jpeg *.bmp)", "Image GIF (*.gif)",
                            "Portable Network Graphics (*.png)", "Fichier image JPEG (*.jpg *.jpeg)",
                            "Bitmaps (*.bmp)"};
  d.setNameFilters(filtres);
  d.selectNameFilter(filtres[std::clamp(filterIndex, 0, 4)]);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDirectory(qs(repertoire.empty() ? dossiers().RepertoireImages : repertoire));
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  // indexOf returns -1 for an unknown filter, which max turns into 0, the filter for all formats.
  filterIndex = std::max(0, static_cast<int>(filtres.indexOf(d.selectedNameFilter())));
  const std::string nom = d.selectedFiles().front().toStdString();
  // The folder serves the next opening, and closeEvent passes it on to the program's folders.
  repertoire = std::filesystem::path(nom).parent_path().string();
  OuvreFichier(nom);
}

// Gives the computation direct access to the picture through constBits, which does not make a
// private copy as bits could. The pointer holds as long as bitmapOriginal is neither changed nor
// replaced. The row length is passed separately because QImage may pad its rows.
optique::TimageRGB TOptiqueForm::Pixels() const {
  return {bitmapOriginal.constBits(), bitmapOriginal.width(), bitmapOriginal.height(),
          static_cast<ptrdiff_t>(bitmapOriginal.bytesPerLine())};
}

// The zoom is the number of picture pixels per screen pixel: 1600 by 1200 at a zoom of 2 gives a
// component of 800 by 600. Video and still picture each keep their own zoom, so a video does not
// disturb the one used to convert handle positions. The catch distance of the handles depends on
// the zoom and is updated with it. Without a picture there is nothing to scale and the previous
// geometry stays.
void TOptiqueForm::CalculeZoom() {
  if (LargeurI <= 0 || HauteurI <= 0) return;
  double& zoom = enVideo ? zoomVideo : zoomAffichage;
  zoom = ZoomAffichage(LargeurI, HauteurI, PanelImage->width(), PanelImage->height());
  Image->setGeometry(0, 0, static_cast<int>(std::lround(LargeurI / zoom)), static_cast<int>(std::lround(HauteurI / zoom)));
  if (!enVideo) magnetInterf = MagnetInterf(grapheu::dimPointEcran, zoom);
}

// Puts the window in its starting state for the current picture, or for none when the constructor
// calls it. The zoom has to be known before Calcule, which places the label with it. The profile
// bounds are reset because they belong to the previous picture, and in the angle and distance
// modes Calcule would not replace them.
void TOptiqueForm::ReinitImage() {
  poignees.Initialise(LargeurI, HauteurI);
  CalculeZoom();
  profil->Debut = profil->Fin = 0;
  for (QWidget* w : std::initializer_list<QWidget*>{VexmetraBtn, CouleursGB, gammaGB}) w->setEnabled(imageChargee);
  Legende();
  AppliqueVisibilite();
  if (imageChargee) Calcule();
  Image->update();
  IntensitePB->update();
  EditBidon->setFocus();
}

void TOptiqueForm::Legende() {
  std::string titre(MsgCaption);
  if (imageChargee) {
    // A picture without a file name is titled with the name of the connected device.
    const std::string nom = NomFichier.empty() ? deviceConnecte : std::filesystem::path(NomFichier).filename().string();
    titre += "[" + nom + "]";
  }
  setWindowTitle(qs(titre));
}

// Derives the visibility of the groups from mesure, typeEchelle, enVideo and imageChargee, without
// keeping any state. The plot with its settings and the angle or distance value exclude each
// other; the Index scale needs neither length nor unit, and an origin makes sense with the drawn
// scale alone.
void TOptiqueForm::AppliqueVisibilite() {
  const bool intensite = mesure == TMesure::mIntensite;
  IntensitePB->setVisible(intensite);
  LabelX->setVisible(intensite);
  CouleursGB->setVisible(intensite && !enVideo);
  gammaGB->setVisible(intensite && !enVideo);
  LissageGB->setVisible(intensite && !enVideo);
  EchelleGB->setVisible(!enVideo);
  AngleLabel->setVisible(!intensite && imageChargee && !enVideo);
  ValeurGB->setVisible(!intensite);
  CouleurGB->setVisible(!intensite);
  // captions and edits of the scale mode
  const bool echelleMode = typeEchelle == TtypeEchelle::Echelle;
  const bool index = typeEchelle == TtypeEchelle::Index;
  EchelleLabel->setVisible(!index);
  EchelleEdit->setVisible(!index);
  UniteLabel->setVisible(!index);
  UniteCB->setVisible(!index);
  OrigineLabel->setVisible(echelleMode);
  OrigineEdit->setVisible(echelleMode);
  OrigineZeroBtn->setVisible(echelleMode);
}

// Copies the four buttons into composantes, which PaintIntensite and the transfer read. Callers
// that need new results run Calcule afterwards, as the toggled slot does. A component that is off
// has its letter in grey.
void TOptiqueForm::AppliqueCouleurs() {
  composantes.bleu = BlueBtn->isChecked();
  composantes.rouge = RedBtn->isChecked();
  composantes.vert = GreenBtn->isChecked();
  composantes.luminance = LumBtn->isChecked();
  const std::pair<QToolButton*, QColor> c[] = {
      {BlueBtn, Qt::blue}, {RedBtn, Qt::red}, {GreenBtn, Qt::darkGreen}, {LumBtn, Qt::black}};
  for (const auto& [b, couleur] : c) {
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, b->isChecked() ? couleur : QColor(128, 128, 128));
    b->setPalette(p);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// scale and computation

void TOptiqueForm::LitEchelle() {
  // The qualified name is needed because this method hides the function of the same name. A text
  // reported as incorrect is replaced in its edit, by 0 for the origin and 10 for the length, so
  // that the next reading finds a usable number.
  echelle = optique::LitEchelle(typeEchelle, UniteCB->currentIndex(), EchelleEdit->text().toStdString(),
                                OrigineEdit->text().toStdString(), GammaEdit->text().toStdString());
  if (echelle.origineIncorrecte) {
    OrigineEdit->setText("0");
    AfficheErreur(std::string(MsgEchelleIncorrecte));
  }
  if (echelle.longueurIncorrecte) {
    EchelleEdit->setText("10");
    AfficheErreur(std::string(MsgEchelleIncorrecte));
  }
  if (typeEchelle == TtypeEchelle::Pixel) {
    EchelleGB->setTitle("Echelle");
    EchelleLabel->setText("Dimension d'un pixel");
  } else if (typeEchelle == TtypeEchelle::Echelle) {
    EchelleGB->setTitle("Echelle OA");
    // With an origin other than 0 the number typed for A is a coordinate and no longer a length,
    // so both captions change.
    const bool coord = echelle.origineEchelle != 0;
    EchelleLabel->setText(QString::fromUtf8(coord ? "Coordonnée de A" : "Longueur de l'échelle"));
    OrigineLabel->setText(QString::fromUtf8(coord ? "Coordonnée de O" : "Origine de l'échelle"));
  }
  EchelleEdit->setToolTip(EchelleLabel->text() + " (validez avec Entrée)");
  axeDesX.SetNomUnite(typeEchelle == TtypeEchelle::Index ? "" : UniteCB->currentText().toStdString());
  axeDesX.nom = "x";
}

// Single point where the results are renewed, called after each change of a handle or of a
// setting. It does nothing without a picture or during video. LitEchelle runs first because the
// profile and the distance depend on echelle. The intensity measure fills profil for the plot, the
// others fill texteMesure, which PlaceLabelMesure then shows. The wait cursor is stacked by Qt, so
// an early return added between the two cursor calls would leave it on.
void TOptiqueForm::Calcule() {
  if (!imageChargee || enVideo) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  LitEchelle();
  const auto& P = poignees;
  switch (mesure) {
    case TMesure::mIntensite: {
      TparamProfil p;
      p.O = P[optique::bsOrigine];
      p.D = P[optique::bsDirection];
      p.echelleO = P[optique::bsEchelle1];
      p.echelleA = P[optique::bsEchelle2];
      p.type = typeEchelle;
      p.echelle = echelle;
      p.moyenneI = MoyenneSE->value();
      p.calculLuminance = calculLuminance;
      CalculeProfil(Pixels(), p, *profil);
      break;
    }
    case TMesure::mAngle: texteMesure = TexteAngle(AngleDegres(P[optique::bsAngle1], P[optique::bsAngle2], P[optique::bsAngle3])); break;
    case TMesure::mDistance: {
      // The scale handles give the factor applied to the distance between the two measure handles.
      // The last argument is false for the Index type, which has no unit.
      const double r = PixelEchelle(typeEchelle, echelle.longueurRef, P[optique::bsEchelle1], P[optique::bsEchelle2]);
      texteMesure = TexteDistance(P[optique::bsAngle1], P[optique::bsAngle2], r, typeEchelle != TtypeEchelle::Index);
      break;
    }
  }
  if (mesure != TMesure::mIntensite) PlaceLabelMesure();
  Image->update();
  IntensitePB->update();
  QApplication::restoreOverrideCursor();
}

// A caller can choose the angle with 1; any other value selects the intensity, so the distance is
// not reachable from here.
void TOptiqueForm::ChoixMesure(int m) {
  MesureRG->button(m == 1 ? 1 : 0)->setChecked(true);
  MesureRGClick(m == 1 ? 1 : 0);
}

// An id outside 0 to 2 is brought back to the nearest measure, and the button is then checked to
// match. Visibility is updated before the computation, which may place the label.
void TOptiqueForm::MesureRGClick(int m) {
  mesure = static_cast<TMesure>(std::clamp(m, 0, 2));
  if (MesureRG->checkedId() != m) MesureRG->button(static_cast<int>(mesure))->setChecked(true);
  AppliqueVisibilite();
  Calcule();
}

void TOptiqueForm::EchelleRGClick(int t) {
  typeEchelle = static_cast<TtypeEchelle>(std::clamp(t, 0, 2));
  if (EchelleRG->checkedId() != static_cast<int>(typeEchelle)) EchelleRG->button(static_cast<int>(typeEchelle))->setChecked(true);
  AppliqueVisibilite();
  Calcule();
}

void TOptiqueForm::GammaBtnClick(bool haut) {
  double g = StrToFloatPoint(GammaEdit->text().toStdString());
  if (!std::isfinite(g)) g = 1;
  // Steps of 0.1 between 1 and 3, rounded to a tenth below so that repeated steps do not gather
  // binary errors: 1.2 goes up to 1.3, and 3 stays at 3. An unreadable text counts as 1. Calcule
  // is called because setText does not trigger it.
  g = haut ? std::min(3.0, g + 0.1) : std::max(1.0, g - 0.1);
  GammaEdit->setText(qs(formatChiffres(2, std::round(g * 10) / 10)));
  Calcule();
}

void TOptiqueForm::OrigineZeroBtnClick() {
  OrigineEdit->setText("0");
  Calcule();
}

// ---------------------------------------------------------------------------------------------------------------
// hand-over

void TOptiqueForm::VexmetraBtnClick() {
  if (!imageChargee || enVideo) return;
  // A tool button does not take the focus when clicked, so a number typed in an edit may not have
  // been validated yet; this computation reads it before the text is built.
  Calcule();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string texte = TexteTransfertOptique(QCoreApplication::applicationFilePath().toStdString(), *profil,
                                                  composantes, typeEchelle, NomFichier);
  TransfereTableau(hote_, texte, 4);
  QApplication::restoreOverrideCursor();
  close();
}

// ---------------------------------------------------------------------------------------------------------------
// keyboard, events

void TOptiqueForm::DeplacePointeur(int dx, int dy) {
  // The position moves by component pixels, so at a zoom of 2.5 one key press shifts the handle by
  // about 2.5 picture pixels. The inner max keeps the bounds of clamp in order when the component
  // has no width or height.
  souris.setX(std::clamp(souris.x() + dx, 0, std::max(0, Image->width() - 1)));
  souris.setY(std::clamp(souris.y() + dy, 0, std::max(0, Image->height() - 1)));
  // pointer warping is refused on Wayland and meaningless offscreen
  if (QGuiApplication::platformName() == QLatin1String("xcb")) QCursor::setPos(Image->mapToGlobal(souris));
  // The move is replayed directly, so the handle follows the keys even where the real pointer
  // cannot be moved.
  ImageMouseMove(souris, boutonsTenus, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
}

// Arrows act only while a mouse button is held, to refine the place of the handle being dragged.
// Other keys, and all keys when no button is held, go to the base class. The digits 4, 6, 8 and 2
// stand for the arrows of the numeric keypad.
void TOptiqueForm::keyPressEvent(QKeyEvent* e) {
  if (boutonsTenus == Qt::NoButton) {
    QWidget::keyPressEvent(e);
    return;
  }
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_4: DeplacePointeur(-1, 0); break;
    case Qt::Key_Right:
    case Qt::Key_6: DeplacePointeur(1, 0); break;
    case Qt::Key_Up:
    case Qt::Key_8: DeplacePointeur(0, -1); break;
    case Qt::Key_Down:
    case Qt::Key_2: DeplacePointeur(0, 1); break;
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

bool TOptiqueForm::eventFilter(QObject* o, QEvent* e) {
  if (o == EditBidon && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool pave = k->modifiers() & Qt::KeypadModifier;
    const int t = k->key();
    // The line edit would use these keys itself, so they are passed to keyPressEvent and stopped
    // here. Digits count only when they come from the keypad.
    if (t == Qt::Key_Left || t == Qt::Key_Right || t == Qt::Key_Up || t == Qt::Key_Down ||
        (pave && (t == Qt::Key_4 || t == Qt::Key_6 || t == Qt::Key_8 || t == Qt::Key_2))) {
      keyPressEvent(k);
      return true;
    }
  }
  if (o == PanelImage && e->type() == QEvent::Resize && (imageChargee || enVideo)) CalculeZoom();
  if (o == PanelImage && e->type() == QEvent::MouseButtonPress) {
    // A press on the panel beside the picture brings the reading line and the gap origin back to
    // the middle of the plot.
    xRef = xCourant = IntensitePB->width() / 2;
    IntensitePB->update();
  }
  return QWidget::eventFilter(o, e);
}

void TOptiqueForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // The plot takes a quarter of the window height but at least 40 pixels: 600 gives 150, 120 gives
  // 40.
  IntensitePB->setFixedHeight(std::max(40, height() / 4));
}

void TOptiqueForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The cameras are searched at the first showing, not in the constructor, and not again when a
  // hidden window comes back.
  if (!fActivated) {
    fActivated = true;
    CameraBtnClick();
  }
}

void TOptiqueForm::changeEvent(QEvent* e) {
  // The reading line and the gap origin return to the middle each time the window becomes active.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
    xRef = xCourant = IntensitePB->width() / 2;
    IntensitePB->update();
  }
  QWidget::changeEvent(e);
}

void TOptiqueForm::closeEvent(QCloseEvent* e) {
  // the device is released: the window only hides, and another program may want the camera
  if (enVideo) FinVideo(false);
  EcritReglages();
  // parent_path gives the folder without a final separator, which is added here for the shared
  // setting.
  if (!repertoire.empty()) dossiers().RepertoireImages = repertoire + "/";
  QWidget::closeEvent(e);
}

void TOptiqueForm::AfficheStatut(std::string_view t) { Statut->showMessage(qs(t)); }
