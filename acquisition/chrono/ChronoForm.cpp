/*
 * Runs the window in which positions are clicked on a picture, turned into a table of times and
 * coordinates or angles, and handed over as text. Mouse, keyboard and magnifier events all end in
 * the same ImageMouse handlers or in Enregistre and SupprimePoint, and BorneSelect decides what
 * they mean: idle, dragging a handle, recording or deleting. Points are kept in mesures in picture
 * pixels; pasZoom converts them to and from the displayed size. Changes to the points are followed
 * by MajBoutons, RemplitGrille and a repaint. A picture must be opened and the scale dialog closed
 * before recording can start.
 */
#include "acquisition/chrono/ChronoForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "acquisition/chrono/ImageChrono.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "acquisition/ui/TransfertArduino.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "fileio/Ini.h"
#include "graphvar/ui/outils/Hints.h"
#include "loupe/ClavierImage.h"
#include "loupe/Loupe.h"
#include "platform/ChargeImage.h"
#include "platform/Dialogues.h"
#include "platform/Images.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"
#include "acquisition/grapheu/Grapheu.h"

using namespace chrono;

// Until it is replaced, every cursor number gives a plain cross, so the window can be used without
// the program's own cursors.
std::function<QCursor(int)> TChronoForm::curseurProgramme = [](int) { return QCursor(Qt::CrossCursor); };

namespace {
constexpr std::string_view Section = "Chronophoto";
constexpr int CurseurCible = 5, CurseurCibleMove = 6, CurseurOrigine = 7;

const std::pair<const char*, QColor> Couleurs[] = {
    {"Rouge", QColor(255, 0, 0)},   {"Bleu", QColor(0, 0, 255)},      {"Vert", QColor(0, 128, 0)},
    {"Fuchsia", QColor(255, 0, 255)}, {"Noir", QColor(0, 0, 0)},      {"Blanc", QColor(255, 255, 255)},
    {"Jaune", QColor(255, 255, 0)}, {"Aqua", QColor(0, 255, 255)},    {"Citron", QColor(0, 255, 0)},
    {"Olive", QColor(128, 128, 0)}, {"Marron", QColor(128, 0, 0)},    {"Violet", QColor(128, 0, 128)},
    {"Sarcelle", QColor(0, 128, 128)}, {"Marine", QColor(0, 0, 128)}, {"Gris", QColor(128, 128, 128)}};

// Packs red into the low byte and blue into the high one, the reverse of QRgb: (255, 128, 0) gives
// 255 + 128 * 256 = 33023. TColorVersColor undoes it, and the settings store colours in this form.
int ColorVersTColor(QColor c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
QColor TColorVersColor(long long t) { return QColor(t & 0xFF, (t >> 8) & 0xFF, (t >> 16) & 0xFF); }

// A series colour readable as text on the white grid.
QColor CouleurLisible(QColor c) {
  const QColor bleu(0, 0, 255), vert(0, 128, 0), gris(128, 128, 128);
  // The mask drops the alpha byte that rgb() sets to 0xFF; without it no case below would match.
  // Here red is the high byte, unlike in ColorVersTColor.
  const QRgb v = c.rgb() & 0xFFFFFF;
  switch (v) {
    case 0x00FFFF:  // aqua
    case 0xA6CAF0: return bleu;  // sky blue
    case 0x00FF00:  // lime
    case 0xC0DCC0: return vert;  // money green
    case 0xA0A0A4: return gris;  // medium grey
    case 0x0000FF: case 0xFF00FF: case 0x808080: case 0x008080: case 0x000080: case 0x800080: case 0x800000:
    case 0xFF0000: case 0x008000: case 0x808000: return c;
    // White and yellow end up here too and are written in black, since they would hardly show on
    // the white grid.
    default: return Qt::black;
  }
}

QToolButton* Bouton(QWidget* parent, const char* texte, const char* bulle = nullptr) {
  auto* b = new QToolButton(parent);
  b->setText(QString::fromUtf8(texte));
  if (bulle) Hint(b, bulle);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  return b;
}

QComboBox* ChoixCouleur(QWidget* parent) {
  auto* cb = new QComboBox(parent);
  for (const auto& [nom, c] : Couleurs) {
    QPixmap carre(12, 12);
    carre.fill(c);
    // The colour travels as item data: the currentIndexChanged handlers read it back from there,
    // and ChoisitCouleur searches on it.
    cb->addItem(QIcon(carre), QString::fromUtf8(nom), c);
  }
  return cb;
}

// Shows a colour in a combo without running its currentIndexChanged handler, which would write
// into Couleur and refill the grid. A colour outside the palette, such as one read from the
// settings, is appended under its #rrggbb name, so the combo can show any colour.
void ChoisitCouleur(QComboBox* cb, QColor c) {
  const QSignalBlocker b(cb);
  int i = cb->findData(c);
  if (i < 0) {
    QPixmap carre(12, 12);
    carre.fill(c);
    cb->addItem(QIcon(carre), c.name(), c);
    i = cb->count() - 1;
  }
  cb->setCurrentIndex(i);
}

// Rounds halves away from zero (2.5 gives 3), whereas Rpair gives 2. In both, the clamp comes
// before the cast because converting a double beyond the int range is undefined, and NaN or
// infinity becomes 0.
int R(double v) { return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e7, 1e7))) : 0; }
// Round with halves to even, as the points are stored.
int Rpair(double v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(std::clamp(v, -1e7, 1e7))) : 0; }
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// the window

TChronoForm::TChronoForm(IHoteAcquisition& hote, QWidget* parent) : QWidget(parent), hote_(hote) {
  Couleur.fill(QColor(255, 0, 0));
  // The order matters: Construit makes the combos and buttons that AppliqueCouleurs and MajBoutons
  // use, and LitReglages writes into EchelleDlg, so the dialog must exist by then.
  Construit();
  EchelleDlg = new TEchelleMecaBmpDlg(this);
  LitReglages();
  AppliqueCouleurs();
  MajBoutons();
}

TChronoForm::~TChronoForm() {
  // the magnifier may be routing its events here: the next user makes a new one
  TLoupeForm::Libere();
}

void TChronoForm::Construit() {
  setWindowTitle(qs(MsgCaption));
  auto* racine = new QVBoxLayout(this);
  racine->setContentsMargins(2, 2, 2, 2);
  auto* barre = new QHBoxLayout;
  FileBtn = Bouton(this, "Ouvrir", "Charger une image");
  EchelleBtn = Bouton(this, "Echelle", "Définition de l'échelle...");
  MesureBtn = Bouton(this, "Mesurer", "RàZ et début des mesures");
  MesureBtn->setCheckable(true);
  LoupeBtn = Bouton(this, "Loupe x");
  LoupeBtn->setCheckable(true);
  zoomUD = new QSpinBox(this);
  zoomUD->setRange(1, 4);
  zoomUD->setValue(2);
  RazBtn = Bouton(this, "RàZ", "RàZ|Remise à zéro");
  UndoBtn = Bouton(this, "Défaire", "Annuler dernier point");
  SupprBtn = Bouton(this, "Effacer");
  VexmetraBtn = Bouton(this, "Traiter", "Traitement des données");
  HelpBtn = Bouton(this, "Aide");
  ExiBtn = Bouton(this, "Quitter");
  for (QWidget* w : std::initializer_list<QWidget*>{FileBtn, EchelleBtn, MesureBtn, LoupeBtn, zoomUD, RazBtn,
                                                    UndoBtn, SupprBtn, VexmetraBtn})
    barre->addWidget(w);
  barre->addStretch();
  barre->addWidget(HelpBtn);
  barre->addWidget(ExiBtn);
  racine->addLayout(barre);

  auto* options = new QHBoxLayout;
  angleCB = new QCheckBox("Mesure d'angle", this);
  EtiquetteCB = new QCheckBox("Etiquette", this);
  EtiquetteCB->setChecked(true);
  SerieLabel = new QLabel("Série courante", this);
  SerieSE = new QSpinBox(this);
  SerieSE->setRange(1, 1);
  CouleurPointsCB = ChoixCouleur(this);
  CouleurPointsCB->setToolTip("Couleur de la courbe courante");
  CouleurAxeCB = ChoixCouleur(this);
  options->addWidget(angleCB);
  options->addWidget(EtiquetteCB);
  options->addWidget(SerieLabel);
  options->addWidget(SerieSE);
  options->addWidget(new QLabel(QString::fromUtf8("Couleur de tracé"), this));
  options->addWidget(CouleurPointsCB);
  options->addWidget(new QLabel(QString::fromUtf8("Couleur des axes"), this));
  options->addWidget(CouleurAxeCB);
  options->addStretch();
  racine->addLayout(options);

  Splitter = new QSplitter(Qt::Horizontal, this);
  Hint(Splitter, "|Déplacer pour changer les dimensions relatives des deux images");
  auto* fond = new QWidget(Splitter);
  fond->setMinimumSize(100, 100);
  // Image and vue_ point to the same object: Image serves as a plain widget, vue_ gives access to
  // Echelonnee when painting.
  vue_ = new TimageChrono(*this, fond);
  Image = vue_;
  // The picture is fitted to this background widget, so eventFilter watches its resizes to
  // recompute the zoom.
  fond->installEventFilter(this);
  Grid = new QTableWidget(Splitter);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setDefaultSectionSize(64);
  Splitter->addWidget(fond);
  Splitter->addWidget(Grid);
  Splitter->setStretchFactor(0, 3);
  Splitter->setStretchFactor(1, 1);
  racine->addWidget(Splitter, 1);

  // A one-pixel line edit that serves as a keyboard target: eventFilter passes the key presses it
  // receives to keyPressEvent.
  EditBidon = new QLineEdit(this);
  EditBidon->setFixedSize(1, 1);
  EditBidon->setFrame(false);
  EditBidon->installEventFilter(this);
  Statut = new QStatusBar(this);
  Statut->setSizeGripEnabled(false);
  Statut2 = new QLabel(Statut);
  Statut->addPermanentWidget(Statut2);
  racine->addWidget(Statut);

  // Signals are connected after the controls have their starting values, so filling the combos and
  // setting the zoom above runs none of these handlers.
  connect(FileBtn, &QToolButton::clicked, this, [this] { FileBtnClick(); });
  connect(EchelleBtn, &QToolButton::clicked, this, [this] { EchelleBtnClick(); });
  connect(MesureBtn, &QToolButton::clicked, this, [this](bool b) { MesureBtnClick(b); });
  connect(RazBtn, &QToolButton::clicked, this, [this] { RazBtnClick(); });
  connect(UndoBtn, &QToolButton::clicked, this, [this] { UndoBtnClick(); });
  connect(SupprBtn, &QToolButton::clicked, this, [this] { SupprBtnClick(); });
  connect(VexmetraBtn, &QToolButton::clicked, this, [this] { VexmetraBtnClick(); });
  connect(HelpBtn, &QToolButton::clicked, this, [this] { hote_.Aide(); });
  connect(ExiBtn, &QToolButton::clicked, this, [this] { close(); });
  connect(zoomUD, &QSpinBox::valueChanged, this, [this](int z) {
    if (z == 1) CacheLoupe();
  });
  connect(LoupeBtn, &QToolButton::toggled, this, [this](bool b) {
    if (!b) CacheLoupe();
  });
  // Angle mode always works on the first two series in turn, so the series selector is hidden
  // while it is on.
  connect(angleCB, &QCheckBox::toggled, this, [this](bool a) {
    SerieLabel->setVisible(!a && nbreSeriesDlg > 1);
    SerieSE->setVisible(!a && nbreSeriesDlg > 1);
    Image->update();
  });
  connect(EtiquetteCB, &QCheckBox::toggled, this, [this] { Image->update(); });
  connect(SerieSE, &QSpinBox::valueChanged, this, [this](int s) {
    // The spin box counts from 1, objetCourant from 0, and Couleur keeps slot 0 for the axes:
    // choosing series 3 gives objetCourant 2 and Couleur[3].
    objetCourant = std::clamp(s - 1, 0, NbreSeriesMax - 1);
    ChoisitCouleur(CouleurPointsCB, Couleur[static_cast<size_t>(objetCourant) + 1]);
    MajBoutons();
  });
  connect(CouleurPointsCB, &QComboBox::currentIndexChanged, this, [this](int i) {
    Couleur[static_cast<size_t>(objetCourant) + 1] = CouleurPointsCB->itemData(i).value<QColor>();
    RemplitGrille();
    Image->update();
  });
  connect(CouleurAxeCB, &QComboBox::currentIndexChanged, this, [this](int i) {
    Couleur[0] = CouleurAxeCB->itemData(i).value<QColor>();
    Image->update();
  });
  SerieLabel->hide();
  SerieSE->hide();
}

// ---------------------------------------------------------------------------------------------------------------
// settings

void TChronoForm::LitReglages() {
  const TFichierIni ini(dossiers().NomFichierIni);
  // Kept within 0..3 because it indexes the four name filters of FileBtnClick.
  filterIndex = static_cast<int>(std::clamp(ini.LitEntier(Section, "Filtre", 0), 0LL, 3LL));
  for (size_t i = 0; i < Couleur.size(); ++i) {
    // The default 255 is pure red in this byte order; a stored value outside 0..0xFFFFFF also
    // falls back to it.
    const long long c = ini.LitEntier(Section, "Couleur" + std::to_string(i), 255);
    Couleur[i] = TColorVersColor(c >= 0 && c <= 0xFFFFFF ? c : 255);
  }
  param.unite = ini.LitTexte(Section, "UniteX", "m");
  EchelleDlg->UniteEdit->setText(qs(param.unite));
  EchelleDlg->signeYCB->setChecked(ini.LitBooleen(Section, "SigneY", false));
}

// Unit and axis sign are taken from the dialog's controls, not from param, so what is saved is
// what the dialog last held.
void TChronoForm::EcritReglages() {
  TFichierIni ini(dossiers().NomFichierIni);
  ini.EcritEntier(Section, "Filtre", filterIndex);
  for (size_t i = 0; i < Couleur.size(); ++i) ini.EcritEntier(Section, "Couleur" + std::to_string(i), ColorVersTColor(Couleur[i]));
  ini.EcritTexte(Section, "UniteX", EchelleDlg->UniteEdit->text().toStdString());
  ini.EcritBooleen(Section, "SigneY", EchelleDlg->signeYCB->isChecked());
  (void)ini.Sauve();  // failures while writing the settings are ignored
}

void TChronoForm::AppliqueCouleurs() {
  ChoisitCouleur(CouleurAxeCB, Couleur[0]);
  ChoisitCouleur(CouleurPointsCB, Couleur[static_cast<size_t>(objetCourant) + 1]);
}

// ---------------------------------------------------------------------------------------------------------------
// picture

bool TChronoForm::OuvreFichier(const std::string& nom, bool sansDialogue) {
  QImage image;
  QString erreur;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Loading goes into a local image first; Abitmap, the points and the running mode are touched
  // only once it has succeeded.
  const bool ok = ChargeImage(qs(nom), image, &erreur);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    AfficheErreur(erreur.toStdString());
    return false;
  }
  // Ends any recording or drag and hides the magnifier before the picture they refer to is
  // replaced.
  Stop();
  Abitmap = std::move(image);
  Largeur = Abitmap.width();
  Hauteur = Abitmap.height();
  NomFichier = nom;
  mesures.Raz();
  mesures.NbreObjet = nbreSeriesDlg;
  const QColor contraste = CouleurContraste(Abitmap);
  // The axes and the first series take a colour computed from the new picture, replacing the
  // stored or chosen ones; the other series keep theirs.
  Couleur[0] = Couleur[1] = contraste;
  mesures.PlaceHandles(Largeur, Hauteur);
  BorneSelect = bsNone;
  objetCourant = 0;
  {
    // objetCourant is already reset by hand, so the spin box only has to follow without calling
    // its handler.
    const QSignalBlocker b(SerieSE);
    SerieSE->setValue(1);
  }
  AppliqueCouleurs();
  setWindowTitle(qs("Lecture de chronophotographie [" + std::filesystem::path(nom).filename().string() + "]"));
  AfficheStatut("Cliquer sur les points à repérer");
  CalculeZoom();
  CalculeEchelle();
  MajBoutons();
  // Recording stays locked until ApresEchelle has run, which unlocks it whether the dialog was
  // accepted or cancelled. With sansDialogue, the caller has to see to that step.
  MesureBtn->setEnabled(false);
  VexmetraBtn->setEnabled(false);
  EchelleBtn->setEnabled(true);
  Image->update();
  if (!sansDialogue) {
    EchelleBtnClick();
    AfficheStatut("Cliquer sur le bouton Paramètres pour configurer");
  }
  return true;
}

void TChronoForm::FileBtnClick() {
  QFileDialog d(this);
  d.setOption(QFileDialog::DontUseNativeDialog);
  const QStringList filtres{"bitmap (*.bmp)", "Jpeg (*.jpg *.jpeg)", "GIF (*.gif)", "Png (*.png)"};
  d.setNameFilters(filtres);
  d.selectNameFilter(filtres[std::clamp(filterIndex, 0, 3)]);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDirectory(qs(repertoire.empty() ? dossiers().RepertoireImages : repertoire));
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  // indexOf gives -1 when the selected filter is not in the list; the first filter is then
  // remembered.
  filterIndex = std::max(0, static_cast<int>(filtres.indexOf(d.selectedNameFilter())));
  const std::string nom = d.selectedFiles().front().toStdString();
  // The folder is remembered even if the picture then fails to load, so the next dialog opens at
  // the same place.
  repertoire = std::filesystem::path(nom).parent_path().string();
  OuvreFichier(nom);
}

void TChronoForm::CalculeZoom() {
  // Without a picture there is nothing to divide by, and pasZoom keeps its starting value of 1.
  if (Largeur <= 0 || Hauteur <= 0) return;
  const QWidget* fond = Image->parentWidget();
  // The smaller ratio makes the whole picture fit with its proportions kept: 1600 x 900 in an 800
  // x 600 background gives min(0.667, 0.5) = 0.5, shown as 800 x 450. A small picture is enlarged,
  // as the ratio may exceed 1.
  pasZoom = std::min(static_cast<double>(fond->height()) / Hauteur, static_cast<double>(fond->width()) / Largeur);
  LargeurAff = R(Largeur * pasZoom);
  Hauteuraff = R(Hauteur * pasZoom);
  Image->setGeometry(0, 0, LargeurAff, Hauteuraff);
}

// Display pixel to picture pixel, with Ecran as the way back. Both round, so a round trip can
// shift a pixel: at zoom 2, x = 5 becomes 2.5, stored as 2, and is drawn at 4.
Tpoint TChronoForm::Image_(QPoint p) const { return {Rpair(p.x() / pasZoom), Rpair(p.y() / pasZoom)}; }
QPoint TChronoForm::Ecran(Tpoint p) const { return {R(p.x * pasZoom), R(p.y * pasZoom)}; }

// Returns a reference into mesures, so assigning to it moves the handle. Any value other than
// bsOrigine and bsEchelle1 yields the scale's end, hence callers must pass one of the three handle
// modes.
Tpoint& TChronoForm::Poignee(TstyleDrag b) {
  return b == bsOrigine ? mesures.origine : b == bsEchelle1 ? mesures.echelle1 : mesures.echelle2;
}

bool TChronoForm::Angle() const { return angleCB->isChecked(); }

// ---------------------------------------------------------------------------------------------------------------
// scale

void TChronoForm::EchelleBtnClick() {
  EchelleDlg->Montre(param);
  const bool ok = ExecuteDialogue(*EchelleDlg) == QDialog::Accepted;
  // param is updated only on OK; ApresEchelle runs in both cases because it also brings the window
  // back to its idle state.
  if (ok) EchelleDlg->Lit(param);
  ApresEchelle(ok);
}

void TChronoForm::ApresEchelle(bool ok) {
  BorneSelect = bsNone;
  Image->unsetCursor();
  AfficheStatut("Cliquer pour enregistrer le point");
  Statut2->clear();
  MesureBtn->setEnabled(!NomFichier.empty());
  EchelleBtn->setEnabled(true);
  pointCourant = -1;
  if (ok) {
    nbreSeriesDlg = EchelleDlg->NbreSE->value();
    mesures.NbreObjet = nbreSeriesDlg;
    {
      const QSignalBlocker b(SerieSE);
      SerieSE->setRange(1, nbreSeriesDlg);
    }
    // Narrowing the range may have lowered the spin box value, and with its signals blocked
    // objetCourant has to be reread here. For example, with series 4 selected and the range cut to
    // 1..2, the value becomes 2 and objetCourant 1.
    objetCourant = SerieSE->value() - 1;
    const bool plusieurs = nbreSeriesDlg > 1 && !Angle();
    SerieSE->setVisible(plusieurs);
    SerieLabel->setVisible(plusieurs);
    // -1 means y grows upwards, against the screen's direction; PaintImage points the y arrow
    // according to this sign.
    mesures.signeY = EchelleDlg->signeYCB->isChecked() ? 1 : -1;
  }
  CalculeEchelle();
  Image->update();
}

void TChronoForm::CalculeEchelle() {
  // The error is shown only once a picture is open. The table is refilled either way, since its
  // coordinates depend on the scale and its headings on the unit.
  if (!mesures.CalculeEchelle(param.Longueur) && !NomFichier.empty()) AfficheErreur(std::string(MsgVecteurCourt));
  RemplitGrille();
}

// ---------------------------------------------------------------------------------------------------------------
// recording

void TChronoForm::MesureBtnClick(bool enfonce) {
  if (!enfonce) {
    Stop();
    return;
  }
  if (NomFichier.empty()) {
    // The click has already pushed the checkable button in, so it is released again. setChecked
    // does not emit clicked, so this method is not called back.
    MesureBtn->setChecked(false);
    return;
  }
  BorneSelect = bsMesure;
  MesureBtn->setText("Stop");
  Hint(MesureBtn, "|Arrêt des mesures");
  Image->setCursor(curseurProgramme(CurseurCible));
  AfficheStatut("Cliquer pour enregistrer le point");
  EchelleBtn->setEnabled(false);
  // angle mode cycles over series 1 and 2
  mesures.NbreObjet = Angle() ? 2 : nbreSeriesDlg;
  objetCourant = Angle() ? 0 : mesures.SerieMoinsRemplie();
  {
    const QSignalBlocker b(SerieSE);
    SerieSE->setValue(objetCourant + 1);
  }
  pointCourant = -1;
  // NbreObjet may just have changed, and with it the number of columns.
  RemplitGrille();
  Image->update();
}

// Brings the window back to idle from any mode. Opening a picture, resetting, handing over and
// closing all go through it, and Enregistre calls it when a later series is complete.
void TChronoForm::Stop() {
  CacheLoupe();
  BorneSelect = bsNone;
  elastique.reset();
  {
    const QSignalBlocker b(MesureBtn);
    MesureBtn->setChecked(false);
  }
  MesureBtn->setText("Mesurer");
  Hint(MesureBtn, "|Commencer les mesures");
  UndoBtn->setEnabled(false);
  EchelleBtn->setEnabled(true);
  RazBtn->setEnabled(mesures.NbrePoints(0) > 0);
  Image->unsetCursor();
  AfficheStatut("Transférer vers Vexmetra");
}

void TChronoForm::MajBoutons() {
  const int courante = mesures.NbrePoints(objetCourant);
  // Undo is offered only while recording, whereas deletion needs just one point in the current
  // series.
  UndoBtn->setEnabled(courante > 0 && BorneSelect == bsMesure);
  SupprBtn->setEnabled(courante > 0);
  RazBtn->setEnabled(mesures.NbrePoints(0) > 0);
  // The hand-over needs at least three points in the first series, whichever series is current.
  VexmetraBtn->setEnabled(mesures.NbrePoints(0) > 2);
}

// Ends a click, or a key press that stands for one, in recording mode. ImageMouseDown has left
// pointCourant at -1 for a new point, or at the index of an existing point, which is then moved to
// p. Only a new point can change the current series or end the recording.
void TChronoForm::Enregistre(QPoint p) {
  if (pointCourant < 0) {
    if (!mesures.Ajoute(objetCourant, Image_(p))) {
      AfficheStatut(MsgSerieComplete);
      return;
    }
  } else if (objetSelect >= 0) {
    mesures.XY[static_cast<size_t>(objetSelect)][static_cast<size_t>(pointCourant)] = {
        Rpair(p.x() / pasZoom - 0.5), Rpair(p.y() / pasZoom - 0.5)};
  }
  // Must be read before pointCourant is cleared, as the choice of the next series depends on it.
  const bool nouveau = pointCourant < 0;
  pointCourant = -1;
  objetSelect = -1;
  // Set before the possible Stop below, whose unsetCursor must have the last word.
  Image->setCursor(curseurProgramme(CurseurCible));
  if (nouveau) {
    if (Angle()) {
      // Clicks alternate between the two ends of the angle: 0, 1, 0, 1 and so on.
      objetCourant = (objetCourant + 1) % 2;
    } else if (objetCourant > 0 && mesures.NbrePoints(objetCourant) >= mesures.NbrePoints(0)) {
      // A later series ends by itself once it has as many points as the first: with 8 points in
      // series 1, the eighth click in series 2 stops the recording. The first series has no such
      // limit and ends with the Stop button.
      Stop();
    }
  }
  MajBoutons();
  RemplitGrille();
  Image->update();
}

void TChronoForm::SupprimePoint(QPoint p) {
  if (const auto proche = mesures.PlusProche(Image_(p))) mesures.Supprime(proche->first, proche->second);
  // The mode and status text saved by SupprBtnClick come back even if no point was close enough to
  // delete, so a deletion made during recording lets the recording go on.
  BorneSelect = oldBorne;
  AfficheStatut(statutMemorise);
  Image->setCursor(BorneSelect == bsMesure ? curseurProgramme(CurseurCible) : QCursor());
  MajBoutons();
  RemplitGrille();
  Image->update();
}

void TChronoForm::SupprBtnClick() {
  oldBorne = BorneSelect;
  statutMemorise = Statut->currentMessage().toStdString();
  BorneSelect = bsSuppr;
  Image->unsetCursor();
  AfficheStatut("Suppression du point");
}

void TChronoForm::UndoBtnClick() {
  mesures.Defaire(objetCourant);
  MajBoutons();
  RemplitGrille();
  Image->update();
}

void TChronoForm::RazBtnClick() {
  // Comes first because Stop sets RazBtn from the old number of points; the loop below then
  // disables it along with the others.
  Stop();
  mesures.Raz();
  nbreSeriesDlg = 1;
  objetCourant = 0;
  {
    const QSignalBlocker b(SerieSE);
    // The range 1..1 forces the value to 1 silently, which is why objetCourant is set by hand
    // above.
    SerieSE->setRange(1, 1);
  }
  SerieSE->hide();
  SerieLabel->hide();
  for (QToolButton* b : {RazBtn, UndoBtn, SupprBtn, VexmetraBtn}) b->setEnabled(false);
  EchelleBtn->setEnabled(true);
  Grid->clearContents();
  Image->update();
}

// ---------------------------------------------------------------------------------------------------------------
// table

void TChronoForm::RemplitGrille() {
  const int n = mesures.NbrePoints(0);
  const bool angle = Angle();
  // One time column plus x and y for each series: 3 series take 7 columns, series k (from 0)
  // filling columns 2k + 1 and 2k + 2.
  const int colonnes = angle ? 2 : 2 * mesures.NbreObjet + 1;
  Grid->setColumnCount(colonnes);
  QStringList titres{qs(param.nomT + "(" + param.uniteT + ")")};
  if (angle) {
    titres << QString::fromUtf8("angle(°)");
  } else {
    for (int k = 1; k <= mesures.NbreObjet; ++k) {
      const std::string i = std::to_string(k);
      titres << qs(param.nomX + i + "(" + param.unite + ")") << qs(param.nomY + i + "(" + param.unite + ")");
    }
  }
  Grid->setHorizontalHeaderLabels(titres);
  // Rows are added in advance and never removed here: 10 points in a table of fewer than 12 rows
  // give 15. The spare rows also hold the current cell set at the end.
  if (Grid->rowCount() < n + 2) Grid->setRowCount(n + 5);
  Grid->clearContents();
  auto cellule = [this](int r, int c, const std::string& t, QColor couleur) {
    auto* item = new QTableWidgetItem(qs(t));
    item->setForeground(couleur);
    // The table takes ownership of the item, and clearContents deletes it at the next refill.
    Grid->setItem(r, c, item);
  };
  for (int i = 0; i < n; ++i) {
    char temps[64];
    // Row i is at time i * deltaT, written with a decimal point whatever the locale: with deltaT =
    // 0.04, row 3 shows 0.12.
    const auto r = std::to_chars(temps, temps + sizeof temps, i * param.deltaT, std::chars_format::fixed, 2);
    cellule(i, 0, std::string(temps, r.ptr), Qt::black);
  }
  if (angle) {
    // An angle needs a point in both series, so a first point still waiting for its partner shows
    // only its time.
    for (int i = 0; i < std::min(n, mesures.NbrePoints(1)); ++i) cellule(i, 1, mesures.TexteAngle(i), Qt::black);
  } else {
    for (int k = 0; k < mesures.NbreObjet; ++k) {
      const QColor c = CouleurLisible(Couleur[static_cast<size_t>(k) + 1]);
      for (int i = 0; i < mesures.NbrePoints(k); ++i) {
        const Tpoint q = mesures.XY[static_cast<size_t>(k)][static_cast<size_t>(i)];
        cellule(i, 2 * k + 1, mesures.TexteX(q), c);
        cellule(i, 2 * k + 2, mesures.TexteY(q), c);
      }
    }
  }
  // The current cell goes just past the last time, which keeps the newest rows in view as the
  // table grows.
  Grid->setCurrentCell(n + 1 < Grid->rowCount() ? n + 1 : 0, 0);
}

// ---------------------------------------------------------------------------------------------------------------
// hand-over

void TChronoForm::VexmetraBtnClick() {
  if (NomFichier.empty()) return;
  Stop();
  // Recomputes the scale after Stop has ended any mode, so the text is built from the handles as
  // they now stand.
  CalculeEchelle();
  const auto texte = TexteTransfert(mesures, param, Angle(), ctx().pageCourante == 0, NomFichier, Largeur, Hauteur);
  // Without a text the window stays open with its points intact, so the user can correct and try
  // again.
  if (!texte) {
    AfficheErreur(std::string(MsgZoneEtroite));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TransfereTableau(hote_, *texte, 8);
  QApplication::restoreOverrideCursor();
  close();
}

// ---------------------------------------------------------------------------------------------------------------
// mouse

void TChronoForm::ImageMouseDown(QPoint p, Qt::MouseButton bouton) {
  if (NomFichier.empty() || bouton != Qt::LeftButton) return;
  souris = p;
  if (BorneSelect == bsMesure) {
    // The press only notes whether a point lies under the pointer; the release does the work in
    // Enregistre, so a point can be dragged between the two.
    const auto proche = mesures.PlusProche(Image_(p));
    pointCourant = proche ? proche->second : -1;
    objetSelect = proche ? proche->first : -1;
    return;
  }
  // In deletion mode the press does nothing; the release deletes.
  if (BorneSelect != bsNone) return;
  for (TstyleDrag b : {bsOrigine, bsEchelle1, bsEchelle2}) {
    const QPoint e = Ecran(Poignee(b));
    // The distance |dx| + |dy| is taken in display pixels, so a handle is as easy to grab at any
    // zoom. Where handles overlap, the first in the list wins, so the origin goes before the scale
    // ends.
    if (std::abs(e.x() - p.x()) + std::abs(e.y() - p.y()) < grapheu::dimPointEcran) {
      BorneSelect = b;
      return;
    }
  }
}

void TChronoForm::ImageMouseMove(QPoint p, bool shift) {
  if (NomFichier.empty()) return;
  souris = p;
  switch (BorneSelect) {
    case bsMesure: {
      const bool sur = mesures.PlusProche(Image_(p)).has_value();
      Image->setCursor(curseurProgramme(sur ? CurseurCibleMove : CurseurCible));
      AfficheBulle(sur ? "|Déplacer le point" : "|Cliquer pour enregistrer le point");
      // The rubber line is drawn only while the button is held for the second point of an angle;
      // it starts from the last point of the previous series.
      if (Angle() && (QGuiApplication::mouseButtons() & Qt::LeftButton) && objetCourant > 0 &&
          mesures.NbrePoints(objetCourant - 1) > 0) {
        QPoint q = p;
        const QPoint a = Ecran(mesures.XY[static_cast<size_t>(objetCourant - 1)].back());
        if (shift) {
          // Shift makes the line horizontal or vertical, along the larger offset: from (100, 100)
          // to (130, 110), dx = 30 exceeds dy = 10, so y becomes 100 and the line is horizontal.
          if (std::abs(q.y() - a.y()) > std::abs(q.x() - a.x())) q.setX(a.x());
          else q.setY(a.y());
        }
        elastique = q;
        Image->update();
      }
      break;
    }
    case bsOrigine:
    case bsEchelle1:
    case bsEchelle2: {
      // Keeps the handle 4 pixels inside the picture, the length of a cross arm. The inner max
      // holds the upper bound at 4 or more for tiny pictures, since std::clamp is undefined when
      // the bounds cross.
      const int x = std::clamp(p.x(), 4, std::max(4, LargeurAff - 4));
      const int y = std::clamp(p.y(), 4, std::max(4, Hauteuraff - 4));
      // Only the handle moves during the drag; the scale and the table are recomputed on release.
      Poignee(BorneSelect) = {R(x / pasZoom), R(y / pasZoom)};
      Image->update();
      break;
    }
    case bsNone: {
      const char* bulle = "|Utiliser le clic droit pour ouvrir le menu local";
      QCursor curseur;
      for (TstyleDrag b : {bsOrigine, bsEchelle1, bsEchelle2}) {
        const QPoint e = Ecran(Poignee(b));
        if (std::abs(e.x() - p.x()) + std::abs(e.y() - p.y()) < grapheu::dimPointEcran) {
          curseur = curseurProgramme(b == bsOrigine ? CurseurOrigine : CurseurCibleMove);
          bulle = b == bsOrigine ? "Déplacer l'origine" : b == bsEchelle1 ? "Déplacer le début de l'échelle"
                                                                          : "Déplacer la fin de l'échelle";
          break;
        }
      }
      Image->setCursor(curseur);
      AfficheBulle(bulle);
      Statut->showMessage(Image->statusTip());
      break;
    }
    default: break;
  }
  // The magnifier follows the pointer in every mode but idle, so also while dragging a handle or
  // deleting.
  if (BorneSelect != bsNone && LoupeBtn->isChecked() && zoomUD->value() > 1) AfficheLoupe(p);
  else CacheLoupe();
}

void TChronoForm::ImageMouseUp(QPoint p, Qt::MouseButton bouton) {
  if (NomFichier.empty() || bouton != Qt::LeftButton) return;
  souris = p;
  elastique.reset();
  switch (BorneSelect) {
    case bsMesure: Enregistre(p); break;
    case bsSuppr: SupprimePoint(p); break;
    case bsOrigine:
    case bsEchelle1:
    case bsEchelle2:
      // The drag ends before CalculeEchelle, which may report a scale vector that is too short.
      BorneSelect = bsNone;
      Image->unsetCursor();
      CalculeEchelle();
      Image->update();
      break;
    default: break;
  }
}

void TChronoForm::ImageSortie() {
  // the pointer went onto the magnifier, which lies under it: that is no leaving
  if (!TLoupeForm::SousPointeur()) CacheLoupe();
}

// ---------------------------------------------------------------------------------------------------------------
// magnifier

void TChronoForm::AfficheLoupe(QPoint p) {
  // The magnifier lies over the picture and receives the events there, so it is given the window's
  // own handlers; recording and dragging go on through it.
  TLoupeForm::AfficheSur(Image, p, zoomUD->value(), LargeurAff, Hauteuraff, Abitmap, pasZoom, Couleur[0], false,
                         {[this](QPoint q, Qt::MouseButton b) { ImageMouseDown(q, b); },
                          [this](QPoint q, Qt::KeyboardModifiers m) { ImageMouseMove(q, m & Qt::ShiftModifier); },
                          [this](QPoint q, Qt::MouseButton b) { ImageMouseUp(q, b); },
                          [this](QKeyEvent& e) { keyPressEvent(&e); }});
}

void TChronoForm::CacheLoupe() {
  // The window is activated only when a magnifier was really hidden; this is called on every idle
  // mouse move, which must not pull the focus each time.
  if (TLoupeForm::CacheSiVisible()) activateWindow();
}

// ---------------------------------------------------------------------------------------------------------------
// painting

void TChronoForm::PaintImage(QPainter& p) {
  if (NomFichier.empty()) return;
  for (TstyleDrag b : {bsOrigine, bsEchelle1, bsEchelle2}) {
    Tpoint& h = Poignee(b);
    // Painting also corrects the stored handles, in picture pixels, so they are inside the picture
    // before being converted for display below.
    h.x = std::clamp(h.x, 4, std::max(4, Largeur - 4));
    h.y = std::clamp(h.y, 4, std::max(4, Hauteur - 4));
  }
  p.drawPixmap(0, 0, vue_->Echelonnee(Abitmap, QSize(LargeurAff, Hauteuraff)));
  p.setBrush(Qt::NoBrush);
  QFont police = p.font();
  police.setPointSize(8);
  p.setFont(police);
  auto croix = [&](QPoint c) {
    // The cross is shifted inwards near an edge so that its arms stay visible; a point at x = 0 is
    // drawn at 4, while the stored point does not change.
    const int x = std::clamp(c.x(), 4, std::max(4, LargeurAff - 4)), y = std::clamp(c.y(), 4, std::max(4, Hauteuraff - 4));
    p.drawLine(x - 4, y, x + 4, y);
    p.drawLine(x, y - 4, x, y + 4);
  };
  const QPoint o = Ecran(mesures.origine);
  if (!Angle()) {
    for (int k = 0; k < mesures.NbreObjet; ++k) {
      p.setPen(Couleur[static_cast<size_t>(k) + 1]);
      for (int i = 0; i < mesures.NbrePoints(k); ++i) {
        const QPoint e = Ecran(mesures.XY[static_cast<size_t>(k)][static_cast<size_t>(i)]);
        croix(e);
        if (EtiquetteCB->isChecked()) {
          // Labels count from 0 like the table rows, so label i is the point at time i * deltaT;
          // with several series, 3(2) is the fourth point of series 2. Angles are numbered from 1
          // instead.
          std::string t = std::to_string(i);
          if (mesures.NbreObjet > 1) t += "(" + std::to_string(k + 1) + ")";
          p.drawText(e + QPoint(4, 4 + p.fontMetrics().ascent()), qs(t));
        }
      }
    }
  } else {
    // Only complete pairs form an angle; first points without a partner get a bare cross further
    // down.
    const int n = std::min(mesures.NbrePoints(0), mesures.NbrePoints(1));
    p.setPen(Couleur[1]);
    for (int i = 0; i < n; ++i) {
      const QPoint a = Ecran(mesures.XY[0][static_cast<size_t>(i)]), b = Ecran(mesures.XY[1][static_cast<size_t>(i)]);
      croix(b);
      p.drawText(b + QPoint(2, 2 + p.fontMetrics().ascent()), QString::number(i + 1));
      p.drawLine(o, a);
      p.drawLine(o, b);
      // counter-clockwise on screen from the first point to the second
      const double debut = std::atan2(-(a.y() - o.y()), a.x() - o.x()) * 180 / M_PI;
      // drawArc takes sixteenths of a degree, counter-clockwise from three o'clock: an angle of 90
      // degrees spans 1440.
      p.drawArc(QRect(o.x() - 25, o.y() - 25, 50, 50), R(debut * 16), R(mesures.Angle(i) * 16));
    }
    for (int i = n; i < mesures.NbrePoints(0); ++i) croix(Ecran(mesures.XY[0][static_cast<size_t>(i)]));
    if (elastique && objetCourant > 0 && mesures.NbrePoints(objetCourant - 1) > 0)
      p.drawLine(Ecran(mesures.XY[static_cast<size_t>(objetCourant - 1)].back()), *elastique);
  }
  // axes and scale
  p.setPen(QPen(Couleur[0], 1));
  const QPoint e1 = Ecran(mesures.echelle1), e2 = Ecran(mesures.echelle2);
  p.drawLine(e1, e2);
  croix(e1);
  croix(e2);
  QFont grande = police;
  grande.setPointSize(12);
  p.setFont(grande);
  double ang = std::atan2(e2.y() - e1.y(), e2.x() - e1.x()) * 180 / M_PI;
  // Turning by half a turn keeps the text readable along the same line: a scale drawn towards the
  // left at 170 degrees is labelled at -10, one at -135 at 45.
  if (ang > 90) ang -= 180;
  if (ang < -90) ang += 180;  // never upside down
  p.save();
  p.translate((e1 + e2) / 2);
  p.rotate(ang);
  // The painter's origin is now the middle of the scale: half the text width to the left centres
  // the label, and -3 lifts it off the line.
  p.drawText(QPoint(-p.fontMetrics().horizontalAdvance(qs(param.texteLongueur + param.unite)) / 2, -3),
             qs(param.texteLongueur + param.unite));
  p.restore();
  p.setFont(police);
  p.drawEllipse(QRect(o.x() - 5, o.y() - 5, 11, 11));
  const double tete = 2 * grapheu::dimPointEcran;
  // The x axis is two thirds of the picture wide but stops 4 pixels before the edge: at width 600,
  // an origin at 100 ends it at 500, an origin at 300 at 596. The y axis follows the same rule,
  // upwards or downwards by signeY.
  const double xFin = std::min(o.x() + 2.0 * LargeurAff / 3, LargeurAff - 4.0);
  const double yFin = mesures.signeY < 0 ? std::max(o.y() - 2.0 * Hauteuraff / 3, 4.0)
                                         : std::min(o.y() + 2.0 * Hauteuraff / 3, Hauteuraff - 4.0);
  p.setBrush(Couleur[0]);
  for (const QPointF fin : {QPointF(xFin, o.y()), QPointF(o.x(), yFin)}) {
    p.drawLine(o, fin);
    PointeFleche(p, fin, fin - QPointF(o), tete);
  }
  p.setBrush(Qt::NoBrush);
}

// ---------------------------------------------------------------------------------------------------------------
// keyboard, events

void TChronoForm::DeplacePointeur(int dx, int dy) {
  souris = DeplacePointeurVue(Image, souris, dx, dy);
  // A move by keyboard is treated as a mouse move, so cursor, hint, dragged handle and magnifier
  // follow it; Shift is taken as not pressed.
  ImageMouseMove(souris, false);
}

void TChronoForm::keyPressEvent(QKeyEvent* e) {
  const bool prise = ToucheImage(*e, [this](int dx, int dy) { DeplacePointeur(dx, dy); }, [this] {
    // No mouse press comes first here, so pointCourant is normally still -1 and the key adds a
    // point where the pointer stands.
    if (BorneSelect == bsMesure) Enregistre(souris);
    else if (BorneSelect == bsSuppr) SupprimePoint(souris);
  });
  // Keys that ToucheImage does not take go to the base class, which leaves them to the parent
  // widget.
  if (!prise) return QWidget::keyPressEvent(e);
  e->accept();
}

bool TChronoForm::eventFilter(QObject* o, QEvent* e) {
  if (o == EditBidon && e->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    // A key the window has accepted is withheld from the line edit; any other goes on to it as
    // usual.
    return e->isAccepted();
  }
  // The background changes size with the window and also when the splitter is dragged, so watching
  // it covers both.
  if (Image && o == Image->parentWidget() && e->type() == QEvent::Resize) CalculeZoom();
  return QWidget::eventFilter(o, e);
}

void TChronoForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // at most a third of the window to the table
  const QList<int> tailles = Splitter->sizes();
  const int total = Splitter->width();
  // Sizes are total - total / 3 and total / 3, so integer division loses no pixel: 1000 gives 667
  // and 333. A table collapsed to 0 is also brought back here.
  if (tailles.size() == 2 && (tailles[1] > total / 3 || tailles[1] == 0)) Splitter->setSizes({total - total / 3, total / 3});
}

void TChronoForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  const int total = Splitter->width();
  if (Splitter->sizes().value(1) > total / 3) Splitter->setSizes({total - total / 3, total / 3});
}

void TChronoForm::closeEvent(QCloseEvent* e) {
  Stop();
  // the window is only hidden: the magnifier goes now, and the next user makes a new one
  TLoupeForm::Libere();
  EcritReglages();
  // parent_path leaves no trailing slash, so one is added for the shared folder. It is left alone
  // if no picture was chosen through the dialog, and FileBtnClick starts from it while repertoire
  // is empty.
  if (!repertoire.empty()) dossiers().RepertoireImages = repertoire + "/";
  QWidget::closeEvent(e);
}

void TChronoForm::AfficheStatut(std::string_view t) { Statut->showMessage(qs(t)); }
void TChronoForm::AfficheBulle(const char* t) { Hint(Image, t); }
