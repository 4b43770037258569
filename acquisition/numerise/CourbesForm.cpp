/*
 * Turns a picture of a curve into numbers: the user opens a picture, sets an origin and two axis
 * ends, clicks points by series, and the window hands the resulting text to the host. Mouse events
 * from the paint box and from the magnifier meet in ImageMouseDown, ImageMouseMove and
 * ImageMouseUp, where BorneSelect decides what they mean. Points and marks stay in picture pixels
 * in mesures; Image_ and Ecran convert them with pasZoom, which CalculeZoom must have set. An
 * empty NomFichier means no picture, and mouse handling and painting then do nothing.
 */
#include "acquisition/numerise/CourbesForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFileDialog>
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

#include "acquisition/grapheu/Grapheu.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "acquisition/ui/TransfertArduino.h"
#include "data/Contexte.h"
#include "fileio/Ini.h"
#include "graphvar/ui/outils/Hints.h"
#include "loupe/ClavierImage.h"
#include "loupe/Loupe.h"
#include "platform/BoiteCouleur.h"
#include "platform/ChargeImage.h"
#include "platform/CouleursQt.h"
#include "platform/Dialogues.h"
#include "platform/Images.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

using namespace numerise;

// Replaceable source of the cursors; it is called with the non-zero numbers 5 to 7 only, since 0
// means the default arrow and is handled by the callers.
std::function<QCursor(int)> TCourbesForm::curseurProgramme = [](int) { return QCursor(Qt::CrossCursor); };

namespace {
constexpr std::string_view Section = "CourbesBMP";
constexpr int CurseurCible = 5, CurseurCibleMove = 6, CurseurOrigine = 7;

// A series colour readable as text on the white table: the dark named colours stay, the light ones darken.
QColor Lisible(QColor c) {
  switch (VersTColor(c)) {
    case RGB(128, 0, 0): case RGB(255, 0, 0): case RGB(0, 128, 0): case RGB(128, 128, 0): case RGB(0, 0, 128):
    case RGB(128, 0, 128): case RGB(0, 128, 128): case RGB(128, 128, 128): case RGB(0, 0, 255): case RGB(255, 0, 255):
      return c;
    case RGB(0, 255, 0): case RGB(192, 220, 192): return QColor(0, 128, 0);     // lime, money green
    case RGB(0, 255, 255): case RGB(166, 202, 240): return QColor(0, 0, 255);   // aqua, sky blue
    case RGB(160, 160, 164): return QColor(128, 128, 128);                      // medium grey
    // Every colour not listed becomes black, even a dark one: (10, 20, 30) does not stay as it is.
    default: return Qt::black;
  }
}

int R(double v) { return std::isfinite(v) ? static_cast<int>(std::lround(std::clamp(v, -1e7, 1e7))) : 0; }
// Halves to even, as the design's Round.
int Rpair(double v) { return std::isfinite(v) ? static_cast<int>(std::nearbyint(std::clamp(v, -1e7, 1e7))) : 0; }

// The text after the hint's bar, as the status bar shows it.
std::string_view ApresBarre(std::string_view t) {
  // Only the first bar counts, and a text without one comes back whole: "Fin X|Cliquer" gives
  // "Cliquer". The result is a view into the argument's characters, so it must not outlive them.
  const size_t b = t.find('|');
  return b == std::string_view::npos ? t : t.substr(b + 1);
}

// Every state other than the first two gives 2, so call it only when b is one of the three marks.
int IndexRepere(TstyleDrag b) { return b == bsOrigine ? 0 : b == bsEchelle1 ? 1 : 2; }
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// the paint box

class TimageCourbes : public QWidget {
public:
  // Without mouse tracking Qt sends moves only while a button is down, and the hover cursor, the
  // tooltips and the magnifier would not follow the pointer.
  TimageCourbes(TCourbesForm& f, QWidget* parent) : QWidget(parent), f_(f) { setMouseTracking(true); }
  // The picture scaled for display, made again when the picture or the size changes.
  const QPixmap& Echelonnee(const QImage& image, QSize taille) {
    // Smooth scaling is slow and the box is repainted after each change of a point, hence the
    // cache. The key differs for another picture even when the display size is the same.
    if (image.cacheKey() != cle_ || cache_.size() != taille) {
      cache_ = QPixmap::fromImage(image.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
      cle_ = image.cacheKey();
    }
    return cache_;
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    f_.PaintImage(p);
  }
  void mousePressEvent(QMouseEvent* e) override { f_.ImageMouseDown(e->position().toPoint(), e->button()); }
  void mouseMoveEvent(QMouseEvent* e) override { f_.ImageMouseMove(e->position().toPoint()); }
  void mouseReleaseEvent(QMouseEvent* e) override { f_.ImageMouseUp(e->position().toPoint(), e->button()); }
  void leaveEvent(QEvent*) override { f_.ImageSortie(); }

private:
  TCourbesForm& f_;
  QPixmap cache_;
  qint64 cle_ = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// the window

TCourbesForm::TCourbesForm(IHoteAcquisition& hote, QWidget* parent) : QWidget(parent), hote_(hote) {
  Couleur.fill(QColor(255, 0, 0));
  // While this timer runs, ImageMouseMove skips the steps of a mark being dragged, so the mark is
  // redrawn at most about six times a second.
  TimerMove.setSingleShot(true);
  TimerMove.setInterval(165);
  // The order matters: LitReglages writes into the fields of the scale dialog, and the colour
  // boxes that then show its result are made by Construit.
  Construit();
  EchelleBmpDlg = new TEchelleBmpDlg(this);
  LitReglages();
  CouleurAxeCB->SelectionneCouleur(VersTColor(Couleur[0]));
  CouleurPointsCB->SelectionneCouleur(VersTColor(Couleur[1]));
  // These wait for a picture or for points: OuvreFichier enables the scale and measure buttons,
  // Boutons the four others.
  for (QToolButton* b : {EchelleBtn, MesureBtn, UndoBtn, VexmetraBtn, RazBtn, SupprBtn}) b->setEnabled(false);
  RemplitGrille();
}

TCourbesForm::~TCourbesForm() {
  // the magnifier may be routing its events here: the next user makes a new one
  TLoupeForm::Libere();
}

void TCourbesForm::Construit() {
  setWindowTitle(qs(MsgCaption));
  auto* racine = new QVBoxLayout(this);
  racine->setContentsMargins(2, 2, 2, 2);
  auto* barre = new QHBoxLayout;
  // Adds each button at the end of the bar, so the order of the calls is the order on screen.
  auto bouton = [this, barre](const char* texte, const char* bulle = nullptr) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromUtf8(texte));
    if (bulle) Hint(b, bulle);
    barre->addWidget(b);
    return b;
  };
  FileBtn = bouton("Ouvrir");
  EchelleBtn = bouton("Echelle", "Echelle/options|Définition de l'échelle, options");
  MesureBtn = bouton("Mesurer", "RàZ et début des mesures");
  MesureBtn->setCheckable(true);
  LoupeBtn = bouton("Loupe  x");
  LoupeBtn->setCheckable(true);
  zoomUD = new QSpinBox(this);
  // A factor of 1 switches the magnifier off: ImageMouseMove shows it only above 1.
  zoomUD->setRange(1, 4);
  zoomUD->setValue(2);
  barre->addWidget(zoomUD);
  RazBtn = bouton("RàZ", "RàZ|Remise à zéro");
  UndoBtn = bouton("Défaire", "Annuler dernier point");
  SupprBtn = bouton("Effacer");
  VexmetraBtn = bouton("Traiter", "Vexmetra|Envoi de données vers Vexmetra");
  barre->addStretch();
  HelpBtn = bouton("Aide");
  ExiBtn = bouton("Quitter");
  racine->addLayout(barre);

  auto* options = new QHBoxLayout;
  auto label = [this, options](const char* t) {
    auto* l = new QLabel(QString::fromUtf8(t), this);
    options->addWidget(l);
    return l;
  };
  label("  Nombre de courbes  ");
  NbreSE = new QSpinBox(this);
  NbreSE->setRange(1, NbreSeriesMax);
  Hint(NbreSE, "|Deux série de points peuvent correspondre à deux courbes");
  options->addWidget(NbreSE);
  SerieLabel = label("Courbe courante");
  SerieSE = new QSpinBox(this);
  SerieSE->setRange(1, 1);
  options->addWidget(SerieSE);
  label("Signification");
  SignifEdit = new QLineEdit(this);
  options->addWidget(SignifEdit);
  label("Couleur de tracé");
  CouleurPointsCB = new TBoiteCouleur(this);
  options->addWidget(CouleurPointsCB);
  label("Couleur des axes");
  CouleurAxeCB = new TBoiteCouleur(this);
  options->addWidget(CouleurAxeCB);
  ZoomEdit = new QLabel(this);
  options->addWidget(ZoomEdit);
  options->addStretch();
  racine->addLayout(options);

  Splitter = new QSplitter(Qt::Horizontal, this);
  auto* fond = new QWidget(Splitter);
  fond->setMinimumSize(100, 100);
  // Both pointers name the same widget: vue_ keeps the type needed to call Echelonnee. No layout
  // places it in its panel; CalculeZoom sets its geometry, and the event filter on the panel calls
  // that at each resize.
  vue_ = new TimageCourbes(*this, fond);
  Image = vue_;
  fond->installEventFilter(this);
  Grid = new QTableWidget(5, 3, Splitter);
  // The cells are rebuilt from mesures by RemplitGrille, so anything typed into them would be
  // lost.
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setDefaultSectionSize(72);
  Splitter->addWidget(fond);
  Splitter->addWidget(Grid);
  Splitter->setStretchFactor(0, 3);
  Splitter->setStretchFactor(1, 1);
  racine->addWidget(Splitter, 1);

  // A one-pixel field that holds the keyboard focus for the picture: eventFilter passes its key
  // presses to keyPressEvent, so the keys act on the picture and not on a spin box.
  EditBidon = new QLineEdit(this);
  EditBidon->setFixedSize(1, 1);
  EditBidon->setFrame(false);
  EditBidon->installEventFilter(this);
  Statut = new QStatusBar(this);
  Statut->setSizeGripEnabled(false);
  racine->addWidget(Statut);
  AfficheStatut("Cliquer sur le bouton ouvrir pour charger un fichier");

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
  connect(NbreSE, &QSpinBox::valueChanged, this, [this](int n) {
    // Set before the series limit, because setMaximum can run the SerieSE handler at once. With
    // series 3 current and n lowered to 2, that handler sets objetCourant to 1 before
    // RemplitGrille reads it. The points of series 3 stay in XY and show again when n is raised.
    mesures.NbreObjet = n;
    SerieSE->setMaximum(n);  // brings the current series back to n when it was above
    SerieSE->setVisible(n > 1);
    SerieLabel->setVisible(n > 1);
    RemplitGrille();
    Image->update();
  });
  connect(SerieSE, &QSpinBox::valueChanged, this, [this](int s) {
    objetCourant = std::clamp(s - 1, 0, NbreSeriesMax - 1);
    // Couleur[0] belongs to the axes, so the series counted from 0 has its colour one place
    // further.
    CouleurPointsCB->SelectionneCouleur(VersTColor(Couleur[static_cast<size_t>(objetCourant) + 1]));
    const QSignalBlocker b(SignifEdit);
    SignifEdit->setText(qs(noms.Signif[static_cast<size_t>(objetCourant)]));
    Boutons();
  });
  // textEdited fires for typing only, so the setText done on a change of series does not write a
  // name back.
  connect(SignifEdit, &QLineEdit::textEdited, this,
          [this](const QString& t) { noms.Signif[static_cast<size_t>(objetCourant)] = t.toStdString(); });
  CouleurPointsCB->changement = [this](TColor c) {
    // Without a picture the choice is dropped; OuvreFichier picks a colour that contrasts with the
    // picture anyway.
    if (NomFichier.empty()) return;
    Couleur[static_cast<size_t>(objetCourant) + 1] = VersQColor(c);
    RemplitGrille();
    Image->update();
  };
  CouleurAxeCB->changement = [this](TColor c) {
    if (NomFichier.empty()) return;
    Couleur[0] = VersQColor(c);
    Image->update();
  };
  SerieLabel->hide();
  SerieSE->hide();
}

// ---------------------------------------------------------------------------------------------------------------
// settings

void TCourbesForm::LitReglages() {
  const TFichierIni ini(dossiers().NomFichierIni);
  for (size_t i = 0; i < Couleur.size(); ++i) {
    const long long c = ini.LitEntier(Section, "Couleur" + std::to_string(i), 255);
    // A number outside 0 to 0xFFFFFF is replaced by 255, the value a missing entry also gets.
    Couleur[i] = VersQColor(static_cast<TColor>(c >= 0 && c <= 0xFFFFFF ? c : 255));
  }
  EchelleBmpDlg->UniteX->setText(qs(ini.LitTexte(Section, "UniteX", "m")));
  EchelleBmpDlg->UniteY->setText(qs(ini.LitTexte(Section, "UniteY", "m")));
  EchelleBmpDlg->EditX->setText(qs(ini.LitTexte(Section, "EditX", "m")));
  EchelleBmpDlg->EditY->setText(qs(ini.LitTexte(Section, "EditY", "m")));
  EchelleBmpDlg->LitNoms(noms);
}

void TCourbesForm::EcritReglages() {
  TFichierIni ini(dossiers().NomFichierIni);
  for (size_t i = 0; i < Couleur.size(); ++i)
    ini.EcritEntier(Section, "Couleur" + std::to_string(i), VersTColor(Couleur[i]));
  ini.EcritTexte(Section, "UniteX", EchelleBmpDlg->UniteX->text().toStdString());
  ini.EcritTexte(Section, "UniteY", EchelleBmpDlg->UniteY->text().toStdString());
  ini.EcritTexte(Section, "EditX", EchelleBmpDlg->EditX->text().toStdString());
  ini.EcritTexte(Section, "EditY", EchelleBmpDlg->EditY->text().toStdString());
  (void)ini.Sauve();  // failures while writing the settings are ignored
}

// ---------------------------------------------------------------------------------------------------------------
// picture

bool TCourbesForm::OuvreFichier(const std::string& nom, bool sansDialogue) {
  QImage image;
  QString erreur;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Loading goes into a local image, so after a failure the current picture, its points and its
  // scale are still in place. The wait cursor is removed before the error is shown.
  const bool ok = ChargeImage(qs(nom), image, &erreur);
  QApplication::restoreOverrideCursor();
  if (!ok) {
    AfficheErreur(erreur.toStdString());
    return false;
  }
  // Recording stops first, while the old picture is still there, so that the button, the cursor
  // and BorneSelect leave measuring mode together.
  if (MesureBtn->isChecked()) MesureBtnClick(false);
  Abitmap = std::move(image);
  Largeur = Abitmap.width();
  Hauteur = Abitmap.height();
  NomFichier = nom;
  mesures.Raz();
  // The marks are placed from the new size, so Largeur and Hauteur must be set before this.
  mesures.PlaceReperes(Largeur, Hauteur);
  // Only the axes and the first series take the contrasting colour; the other series keep theirs.
  Couleur[0] = Couleur[1] = CouleurContraste(Abitmap);
  CouleurAxeCB->SelectionneCouleur(VersTColor(Couleur[0]));
  CouleurPointsCB->SelectionneCouleur(VersTColor(Couleur[1]));
  BorneSelect = bsNone;
  EchelleBtn->setEnabled(true);
  MesureBtn->setEnabled(true);
  UndoBtn->setEnabled(false);
  VexmetraBtn->setEnabled(false);
  NbreSE->setValue(1);
  SerieSE->setValue(1);
  setWindowTitle(qs(std::string(MsgCaption) + " [" + std::filesystem::path(nom).filename().string() + "]"));
  AfficheStatut("Cliquer sur les points à repérer");
  CalculeZoom();
  CalculeEchelle();
  Curseur(0);
  if (!sansDialogue) {
    EchelleBtnClick();
    AfficheStatut("Cliquer sur le bouton Paramètres pour configurer");
  }
  return true;
}

void TCourbesForm::FileBtnClick() {
  QFileDialog d(this);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setNameFilters({"bitmap (*.bmp *.BMP)", "Jpeg (*.jpg *.jpeg *.JPG *.JPEG)", "GIF (*.gif *.GIF)", "Ping (*.png *.PNG)"});
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDirectory(qs(repertoire.empty() ? dossiers().RepertoireImages : repertoire));
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  const std::string nom = d.selectedFiles().front().toStdString();
  // Kept even if the loading then fails, so the next dialog opens in the same folder; closeEvent
  // passes it on to the shared folders.
  repertoire = std::filesystem::path(nom).parent_path().string();
  OuvreFichier(nom);
}

void TCourbesForm::CalculeZoom() {
  if (Largeur <= 0 || Hauteur <= 0) return;
  const QWidget* fond = Image->parentWidget();
  // The smaller ratio lets the whole picture fit without distortion. A 1000 x 500 picture in an
  // 800 x 600 panel has ratios 1.2 and 0.8: it is shown at 0.8, as 800 x 400, and labelled "Zoom
  // /1.25".
  pasZoom = std::min(static_cast<double>(fond->height()) / Hauteur, static_cast<double>(fond->width()) / Largeur);
  // A panel of zero width or height gives 0, and Image_ divides by this value.
  if (!(pasZoom > 0)) pasZoom = 1;
  LargeurAff = R(Largeur * pasZoom);
  HauteurAff = R(Hauteur * pasZoom);
  Image->setGeometry(0, 0, LargeurAff, HauteurAff);
  char t[32];
  auto chiffres = [&t](double v) {
    // to_chars writes a decimal point whatever the locale and adds no final zero, so the string is
    // cut at r.ptr.
    const auto r = std::to_chars(t, t + sizeof t, v, std::chars_format::fixed, 2);
    return std::string(t, r.ptr);
  };
  ZoomEdit->setText(pasZoom > 1.1   ? qs("Zoom x" + chiffres(pasZoom))
                    : pasZoom < 0.9 ? qs("Zoom /" + chiffres(1 / pasZoom))
                                    : QString::fromUtf8("Taille réelle"));
}

// At zoom 2, display position 5 becomes 2.5 and then picture pixel 2, which Ecran puts back at 4:
// a position can shift by a pixel or so on the way there and back.
Tpoint TCourbesForm::Image_(QPoint p) const { return {Rpair(p.x() / pasZoom), Rpair(p.y() / pasZoom)}; }
QPoint TCourbesForm::Ecran(Tpoint p) const { return {R(p.x * pasZoom), R(p.y * pasZoom)}; }

TstyleDrag TCourbesForm::RepereSous(QPoint p) const {
  // The first mark within reach wins, so the origin is taken when marks overlap. The distance is
  // in display pixels and the reach is thus the same at every zoom, unlike that of PlusProche: its
  // 10 picture pixels cover 20 display pixels at zoom 2.
  for (TstyleDrag b : {bsOrigine, bsEchelle1, bsEchelle2}) {
    const QPoint e = Ecran(mesures.Repere(IndexRepere(b)));
    if (std::abs(e.x() - p.x()) + std::abs(e.y() - p.y()) < grapheu::dimPointEcran) return b;
  }
  return bsNone;
}

// ---------------------------------------------------------------------------------------------------------------
// scale

void TCourbesForm::EchelleBtnClick() {
  EchelleBmpDlg->Montre(mesures.axes);
  NbreSE->setMaximum(NbreSeriesMax);
  const bool ok = ExecuteDialogue(*EchelleBmpDlg) == QDialog::Accepted;
  if (ok) {
    // The axes change only when the dialog is accepted; after a cancel ApresEchelle returns at
    // once and the old scale stays.
    mesures.axes = LitAxes(EchelleBmpDlg->Saisie());
    EchelleBmpDlg->LitNoms(noms);
  }
  ApresEchelle(ok);
}

void TCourbesForm::ApresEchelle(bool ok) {
  if (!ok) return;
  CalculeEchelle();
  BorneSelect = bsNone;
  Curseur(CurseurCible);
  AfficheStatut(ApresBarre("|Cliquer pour enregistrer le point"));
  AfficheBulle("");
  EchelleBtn->setEnabled(!NomFichier.empty());
  pointCourant = -1;
}

void TCourbesForm::CalculeEchelle() {
  // Without a picture the size is 0 and a failure is expected, so it is not reported. The table
  // and the picture are refreshed even after a failure, and VexmetraBtnClick tests echelleValide
  // before handing anything over.
  if (!mesures.CalculeEchelle(Largeur, Hauteur) && !NomFichier.empty()) AfficheErreur(std::string(MsgEchelleIncorrecte));
  RemplitGrille();
  Image->update();
}

// ---------------------------------------------------------------------------------------------------------------
// recording

void TCourbesForm::MesureBtnClick(bool enfonce) {
  // A start asked for without a picture falls through to the stop part, which raises the button
  // again.
  if (enfonce && !NomFichier.empty()) {
    Hint(MesureBtn, "|Arrêt des mesures");
    MesureBtn->setText("Stop");
    MesureBtn->setChecked(true);
    BorneSelect = bsMesure;
    Curseur(CurseurCible);
    AfficheStatut(ApresBarre("|Cliquer pour enregistrer le point"));
    AfficheBulle("");
    // The scale is locked while recording: accepting its dialog would set BorneSelect to bsNone
    // while the button still reads "Stop".
    EchelleBtn->setEnabled(false);
    pointCourant = -1;
    Grid->setCurrentCell(0, 0);
    Image->update();
    return;
  }
  BorneSelect = bsNone;
  {
    const QSignalBlocker b(MesureBtn);
    MesureBtn->setChecked(false);
  }
  UndoBtn->setEnabled(false);
  EchelleBtn->setEnabled(!NomFichier.empty());
  Curseur(0);
  AfficheStatut("Transférer vers Vexmetra");
  Hint(MesureBtn, "|Commencer les mesures");
  MesureBtn->setText("Mesurer");
}

void TCourbesForm::Boutons() {
  const bool points = mesures.NbrePoints(objetCourant) > 0;
  UndoBtn->setEnabled(points);
  SupprBtn->setEnabled(points);
  // Undo and delete look at the current series, these two at the total: reset needs at least two
  // points, hand-over at least four.
  RazBtn->setEnabled(mesures.NbreTotal() > 1);
  VexmetraBtn->setEnabled(mesures.NbreTotal() > 3);
}

void TCourbesForm::Enregistre(QPoint p) {
  // A negative pointCourant means that the press met no recorded point, so a new one joins the
  // current series. Otherwise the point taken by ImageMouseDown is moved.
  if (pointCourant < 0) {
    if (!mesures.Ajoute(objetCourant, Image_(p))) AfficheStatut(MsgSerieComplete);
  } else {
    // The point taken may belong to another series than the current one, hence objetSelect. Its
    // index dates from the press, so it is compared with the size again before use.
    auto& s = mesures.XY[static_cast<size_t>(objetSelect)];
    if (pointCourant < static_cast<int>(s.size()))
      s[static_cast<size_t>(pointCourant)] = {Rpair(p.x() / pasZoom - 0.5), Rpair(p.y() / pasZoom - 0.5)};
  }
  // Back to adding: without this, a point confirmed from the keyboard, which has no press before
  // it, would move the last dragged one again.
  pointCourant = -1;
  Curseur(CurseurCible);
  Boutons();
  Image->update();
  RemplitGrille();
}

void TCourbesForm::SupprimePoint(QPoint p) {
  // The search covers every series in use. When no point is near enough nothing is deleted, but
  // the mode still ends and the one saved by SupprBtnClick returns.
  if (const auto proche = mesures.PlusProche(Image_(p))) mesures.Supprime(proche->first, proche->second);
  BorneSelect = oldBorne;
  AfficheStatut(oldStatus);
  Curseur(BorneSelect == bsMesure ? CurseurCible : 0);
  Boutons();
  Image->update();
  RemplitGrille();
}

void TCourbesForm::SupprBtnClick() {
  oldBorne = BorneSelect;
  oldStatus = Statut->currentMessage().toStdString();
  BorneSelect = bsSuppr;
  // Besides the arrow, this gives the focus to EditBidon, so the point to delete can also be aimed
  // at and confirmed with the keys.
  Curseur(0);
  AfficheStatut(ApresBarre("|Suppression du point"));
  AfficheBulle("");
}

void TCourbesForm::UndoBtnClick() {
  // Takes the last point in list order. Moving a point keeps its place in the list, so undoing
  // after a move removes the last point and does not restore the position.
  mesures.Defaire(objetCourant);
  Boutons();
  RemplitGrille();  // the table follows at once
  Image->update();
}

void TCourbesForm::RazBtnClick() {
  if (MesureBtn->isChecked()) MesureBtnClick(false);
  mesures.Raz();
  Grid->clearContents();
  NbreSE->setValue(1);
  SerieSE->setValue(1);
  // Done directly because setValue(1) sends no signal when the value is already 1, and Boutons
  // would then not run.
  for (QToolButton* b : {RazBtn, UndoBtn, SupprBtn, VexmetraBtn}) b->setEnabled(false);
  MesureBtn->setText("Mesurer");
  EchelleBtn->setEnabled(!NomFichier.empty());
  RemplitGrille();
  Image->update();
}

// ---------------------------------------------------------------------------------------------------------------
// table

void TCourbesForm::RemplitGrille() {
  // the rows follow the longest series
  const int n = mesures.NbreMax();
  // Rows are added in batches and never removed here. From the 5 rows at the start, a third point
  // makes 5 < 6 and gives 14 rows, which last until the twelfth point.
  if (Grid->rowCount() < n + 3) Grid->setRowCount(n + 11);
  const std::vector<std::string> titres = TitresGrille(mesures, noms);
  Grid->setColumnCount(static_cast<int>(titres.size()));
  QStringList t;
  for (const auto& s : titres) t << qs(s);
  Grid->setHorizontalHeaderLabels(t);
  Grid->clearContents();
  for (int k = 0; k < mesures.NbreObjet; ++k) {
    const QColor c = Lisible(Couleur[static_cast<size_t>(k) + 1]);
    for (int i = 0; i < mesures.NbrePoints(k); ++i) {
      const auto [x, y] = mesures.Textes(mesures.XY[static_cast<size_t>(k)][static_cast<size_t>(i)]);
      // Series k fills columns 2k and 2k + 1, so the second series (k = 1) goes into columns 2 and
      // 3; TitresGrille has to supply as many titles.
      for (auto [col, texte] : {std::pair{2 * k, &x}, std::pair{2 * k + 1, &y}}) {
        auto* item = new QTableWidgetItem(qs(*texte));
        item->setForeground(c);
        // The table owns the item from here on, and the next clearContents deletes it.
        Grid->setItem(i, col, item);
      }
    }
  }
  // Selects the row after the last point of the current series, where the next one will appear,
  // without passing the last row.
  Grid->setCurrentCell(std::min(mesures.NbrePoints(objetCourant), Grid->rowCount() - 1), 0);
}

// ---------------------------------------------------------------------------------------------------------------
// hand-over

void TCourbesForm::VexmetraBtnClick() {
  if (NomFichier.empty()) return;
  MesureBtnClick(false);
  if (!mesures.echelleValide) {
    // no values to hand over while an axis has no length
    AfficheErreur(std::string(MsgEchelleIncorrecte));
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const std::string texte = TexteTransfert(mesures, noms, ctx().pageCourante == 0,
                                           QCoreApplication::applicationFilePath().toStdString(), NomFichier);
  TransfereTableau(hote_, texte, 9);
  QApplication::restoreOverrideCursor();
  Curseur(0);
  // closeEvent runs from here and writes the settings.
  close();
}

// ---------------------------------------------------------------------------------------------------------------
// mouse

void TCourbesForm::Curseur(int n) {
  const QCursor c = n ? curseurProgramme(n) : QCursor();
  // All cursors made from a picture share the shape BitmapCursor, so comparing shapes cannot tell
  // them apart and such a cursor is set each time.
  if (Image->cursor().shape() != c.shape() || c.shape() == Qt::BitmapCursor) Image->setCursor(c);
  // Returning to the arrow also ends the magnifier and brings the keyboard back to the picture.
  // Callers that must not move the focus set the cursor themselves.
  if (n == 0) {
    CacheLoupe();
    EditBidon->setFocus();
  }
}

void TCourbesForm::ImageMouseDown(QPoint p, Qt::MouseButton bouton) {
  if (NomFichier.empty()) return;
  souris = p;
  if (BorneSelect == bsMesure) {
    const auto proche = mesures.PlusProche(Image_(p));
    // The press only notes which point is meant, if there is one; Enregistre adds or moves it on
    // release.
    pointCourant = proche ? proche->second : -1;
    objetSelect = proche ? proche->first : 0;
    Curseur(proche ? CurseurCibleMove : CurseurCible);
    AfficheBulle(proche ? "|Déplacer le point" : "|Cliquer pour enregistrer le point");
    return;
  }
  if (BorneSelect == bsSuppr || bouton != Qt::LeftButton) return;
  // A press on a mark turns BorneSelect into that mark, which makes the following moves a drag
  // until ImageMouseUp sets bsNone again.
  BorneSelect = RepereSous(p);
  Curseur(BorneSelect == bsOrigine ? CurseurOrigine : BorneSelect == bsNone ? CurseurCible : CurseurCibleMove);
}

void TCourbesForm::DeplaceRepere(QPoint p) {
  // The mark stays at least 5 display pixels from the right and bottom edges: with a width of 800,
  // x = 900 becomes 795. The max keeps the upper bound from going below 0 on a tiny picture, as
  // clamp requires.
  const int x = std::clamp(p.x(), 0, std::max(0, LargeurAff - 5)), y = std::clamp(p.y(), 0, std::max(0, HauteurAff - 5));
  mesures.DeplaceRepere(IndexRepere(BorneSelect), {R(x / pasZoom), R(y / pasZoom)});
  Image->update();
  TimerMove.start();
}

void TCourbesForm::ImageMouseMove(QPoint p) {
  if (NomFichier.empty()) return;
  souris = p;
  // Qt keeps sending moves during a drag that leaves the widget. They are dropped here, so a mark
  // waits at its last place inside until the pointer returns or the button is released.
  if (p.x() <= 0 || p.y() <= 0 || p.x() >= LargeurAff || p.y() >= HauteurAff) {
    CacheLoupe();
    return;
  }
  switch (BorneSelect) {
    case bsNone: {
      const TstyleDrag b = RepereSous(p);
      const std::string bulle = b == bsOrigine    ? std::string("Déplacer l'origine")
                                : b == bsEchelle1 ? "Fin X|Cliquer sur la fin de l'échelle horizontale de " + noms.NomX
                                : b == bsEchelle2 ? "Fin Y|Cliquer sur la fin de l'échelle verticale de " + noms.NomY
                                                  : std::string("|Utiliser le clic droit pour ouvrir le menu local");
      const int c = b == bsOrigine ? CurseurOrigine : b == bsNone ? 0 : CurseurCibleMove;
      const QCursor q = c ? curseurProgramme(c) : QCursor();
      // Set directly and not through Curseur, whose 0 would move the focus to EditBidon at each
      // hover and interrupt typing in another field.
      Image->setCursor(q);
      AfficheBulle(bulle);
      break;
    }
    case bsMesure:
      // With the left button down a point is being added or moved, and the cursor chosen at the
      // press is kept.
      if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        const bool sur = mesures.PlusProche(Image_(p)).has_value();
        Curseur(sur ? CurseurCibleMove : CurseurCible);
        AfficheBulle(sur ? "|Déplacer le point" : "|Cliquer pour enregistrer le point");
      }
      break;
    case bsOrigine:
    case bsEchelle1:
    case bsEchelle2:
      // Moves that come while the timer runs are skipped; nothing is lost, because the release
      // places the mark at its own position.
      if (!TimerMove.isActive()) DeplaceRepere(p);
      break;
    default: break;
  }
  // The magnifier serves measuring, deleting and dragging a mark, not plain hovering.
  if (BorneSelect != bsNone && LoupeBtn->isChecked() && zoomUD->value() > 1) AfficheLoupe(p);
  else CacheLoupe();
}

void TCourbesForm::ImageMouseUp(QPoint p, Qt::MouseButton bouton) {
  if (NomFichier.empty() || bouton != Qt::LeftButton) return;
  souris = p;
  switch (BorneSelect) {
    // Takes back the target cursor that a press beside the marks had set.
    case bsNone: Curseur(0); break;
    case bsMesure: Enregistre(p); break;
    case bsSuppr: SupprimePoint(p); break;
    case bsOrigine:
    case bsEchelle1:
    case bsEchelle2:
      // Must come before BorneSelect is reset: DeplaceRepere gets the mark's index from it, and
      // bsNone would give index 2 and move the wrong mark.
      DeplaceRepere(p);
      BorneSelect = bsNone;
      Curseur(0);
      // The scale and the table are recomputed once, at the end of the drag, and not at each step.
      CalculeEchelle();
      break;
    default: break;
  }
}

void TCourbesForm::ImageSortie() {
  // The magnifier lies over the picture, so its appearance under the pointer makes the picture
  // receive a leave event. Hiding it then would make it flicker.
  if (!TLoupeForm::SousPointeur()) CacheLoupe();
}

// ---------------------------------------------------------------------------------------------------------------
// magnifier

void TCourbesForm::AfficheLoupe(QPoint p) {
  // The magnifier covers the pointer and receives the mouse and keys in place of the picture.
  // These callbacks send them to the same handlers, so recording works alike in both. They hold
  // this window's address, which is why the destructor calls Libere.
  TLoupeForm::AfficheSur(Image, p, zoomUD->value(), LargeurAff, HauteurAff, Abitmap, pasZoom, Couleur[0], false,
                         {[this](QPoint q, Qt::MouseButton b) { ImageMouseDown(q, b); },
                          [this](QPoint q, Qt::KeyboardModifiers) { ImageMouseMove(q); },
                          [this](QPoint q, Qt::MouseButton b) { ImageMouseUp(q, b); },
                          [this](QKeyEvent& e) { keyPressEvent(&e); }});
}

void TCourbesForm::CacheLoupe() {
  // The window is activated only if a magnifier was really hidden: this runs at nearly every hover
  // move and would otherwise keep pulling the window to the front.
  if (TLoupeForm::CacheSiVisible()) activateWindow();
}

// ---------------------------------------------------------------------------------------------------------------
// painting

void TCourbesForm::PaintImage(QPainter& p) {
  if (NomFichier.empty()) return;
  p.drawPixmap(0, 0, vue_->Echelonnee(Abitmap, QSize(LargeurAff, HauteurAff)));
  p.setBrush(Qt::NoBrush);
  QFont police = p.font();
  police.setPointSize(8);
  p.setFont(police);
  for (int k = 0; k < mesures.NbreObjet; ++k) {
    p.setPen(Couleur[static_cast<size_t>(k) + 1]);
    for (int i = 0; i < mesures.NbrePoints(k); ++i) {
      // Converted at each paint, so the crosses follow a change of zoom while the stored points
      // stay as they are.
      const QPoint e = Ecran(mesures.XY[static_cast<size_t>(k)][static_cast<size_t>(i)]);
      p.drawLine(e.x() - 4, e.y(), e.x() + 4, e.y());
      p.drawLine(e.x(), e.y() - 4, e.x(), e.y() + 4);
      // Points are numbered from 0 and series from 1: "0(2)" is the first point of the second
      // series.
      std::string t = std::to_string(i);
      if (mesures.NbreObjet > 1) t += "(" + std::to_string(k + 1) + ")";
      p.drawText(e + QPoint(4, 4 + p.fontMetrics().ascent()), qs(t));
    }
  }
  // the axes, with an arrow head at their ends
  p.setPen(Couleur[0]);
  const int d = grapheu::dimPointEcran;
  const QPoint o = Ecran(mesures.origine);
  for (const Tpoint fin : {mesures.finY, mesures.finX}) {
    const QPoint e = Ecran(fin);
    p.drawLine(o, e);
    const double l = std::hypot(o.x() - e.x(), o.y() - e.y());
    // An axis of no length has no direction, and the division by l below would fail.
    if (l == 0) continue;
    // (gx, gy) goes back from the tip towards the origin over 2d pixels, and a third of it, turned
    // by a right angle, spreads the two strokes. If d were 6, an axis from (0, 100) to (200, 100)
    // would give gx = -12 and ox = -4, with strokes from the tip to (188, 96) and (188, 104).
    const int gx = R(2 * d * (o.x() - e.x()) / l), gy = R(2 * d * (o.y() - e.y()) / l);
    const int ox = R(gx / 3.0), oy = R(gy / 3.0);
    p.drawLine(e, QPoint(e.x() + gx - oy, e.y() + gy + ox));
    p.drawLine(e, QPoint(e.x() + gx + oy, e.y() + gy - ox));
  }
  p.drawEllipse(QRect(o.x() - 5, o.y() - 5, 11, 11));
  p.drawLine(o.x() - d, o.y(), o.x() + d, o.y());
  p.drawLine(o.x(), o.y() - d, o.x(), o.y() + d);
}

// ---------------------------------------------------------------------------------------------------------------
// keyboard, events

void TCourbesForm::DeplacePointeur(int dx, int dy) {
  souris = DeplacePointeurVue(Image, souris, dx, dy);
  // Called by hand so that hovering, dragging a mark and the magnifier respond to the keys as they
  // do to the mouse.
  ImageMouseMove(souris);
}

void TCourbesForm::keyPressEvent(QKeyEvent* e) {
  // The second action does at the last known pointer position what a release of the button does
  // there, when measuring or deleting; in the other modes it does nothing.
  const bool prise = ToucheImage(*e, [this](int dx, int dy) { DeplacePointeur(dx, dy); }, [this] {
    if (BorneSelect == bsMesure) Enregistre(souris);
    else if (BorneSelect == bsSuppr) SupprimePoint(souris);
  });
  if (!prise) return QWidget::keyPressEvent(e);
  e->accept();
}

bool TCourbesForm::eventFilter(QObject* o, QEvent* e) {
  if (o == EditBidon && e->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    // A key that ToucheImage did not take is ignored by QWidget::keyPressEvent, so this returns
    // false and the field handles the key itself.
    return e->isAccepted();
  }
  // Covers a resize of the window as well as a move of the splitter, since both change the panel.
  if (Image && o == Image->parentWidget() && e->type() == QEvent::Resize) CalculeZoom();
  return QWidget::eventFilter(o, e);
}

void TCourbesForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // at most a third of the window to the table
  const QList<int> tailles = Splitter->sizes();
  const int total = Splitter->width();
  // In a window 900 wide, a table of 400 is brought back to 300 and a collapsed one reopened at
  // 300; a narrower table is left alone. The limit applies only on a resize, so the splitter can
  // still be dragged further.
  if (tailles.size() == 2 && (tailles[1] > total / 3 || tailles[1] == 0)) Splitter->setSizes({total - total / 3, total / 3});
}

void TCourbesForm::closeEvent(QCloseEvent* e) {
  if (MesureBtn->isChecked()) MesureBtnClick(false);
  CacheLoupe();
  EcritReglages();
  if (!repertoire.empty()) dossiers().RepertoireImages = repertoire + "/";
  QWidget::closeEvent(e);
}

void TCourbesForm::AfficheStatut(std::string_view t) { Statut->showMessage(qs(t)); }
// The part before the bar is cut here, whereas AfficheStatut shows its text whole and leaves the
// cutting to its callers.
void TCourbesForm::AfficheBulle(std::string_view t) { Image->setToolTip(qs(ApresBarre(t))); }
