// The video window's reference frame and manual measurement: the origin, the scale and the axes dragged on the
// picture, the points clicked (or placed with the keys) frame after frame into the measurement store, the table,
// undo and reset, the buttons' states and the hand-off to the document.
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Services.h"
#include "platform/Dialogues.h"
#include <QScreen>
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/outils/Outils.h"
#include "loupe/Loupe.h"
#include "platform/BoiteCouleur.h"
#include "platform/CouleursQt.h"
#include "platform/TexteQt.h"
#include "text/FormatNombre.h"
#include "video/mesure/CorrectionRS.h"
#include "video/mesure/Repere.h"
#include "video/ui/FormeVideo.h"
#include "video/ui/MessagesVideo.h"
#include "video/ui/ObturateurVideo.h"

namespace {
constexpr double pi = std::numbers::pi;

// The parent owns the button, so callers keep a plain pointer and delete nothing. The text is
// decoded as UTF-8 because the labels hold accents.
QToolButton* BoutonMesure(QWidget* parent, const char* nom, const char* texte, const char* aide) {
  auto* b = new QToolButton(parent);
  b->setObjectName(nom);
  b->setText(QString::fromUtf8(texte));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  Hint(b, aide);
  return b;
}

QCheckBox* Case(QWidget* parent, const char* nom, const char* texte) {
  auto* c = new QCheckBox(QString::fromUtf8(texte), parent);
  c->setObjectName(nom);
  return c;
}

// The range is set before a caller connects valueChanged, so a minimum above 0 moves the initial
// value without running a slot.
QSpinBox* Compteur(QWidget* parent, const char* nom, int min, int max) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(nom);
  s->setRange(min, max);
  // chosen with the arrows only
  if (auto* l = s->findChild<QLineEdit*>()) l->setReadOnly(true);
  return s;
}

// D and Q carry points between Qt and the geometry functions. They change the type only: any zoom
// factor must be applied by the caller.
TpointD D(QPointF p) { return {p.x(), p.y()}; }
QPointF Q(TpointD p) { return {p.x, p.y}; }

// the default colours of the points, where the settings hold none
constexpr TColor CouleursPoints[5] = {0x0000FF, 0xFF0000, 0x008000, 0xFF00FF, 0x808000};
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// controls and settings

void TffmpegForm::CreeControlesMesure(QWidget* panneau) {
  // Builds the two rows of controls, then wires them. IncertitudeSE must already exist, since it
  // is used here without being created, and LitReglagesMesure can run only afterwards because it
  // fills these controls.
  auto* g = new QGridLayout(panneau);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(2);
  auto* rangee = new QHBoxLayout;
  MesureBtn = BoutonMesure(panneau, "MesureBtn", "Mesurer", MsgDebutMesures);
  // A checkable button has already changed state when clicked arrives, so MesureBtnClick reads
  // isChecked() as the state the user asks for.
  MesureBtn->setCheckable(true);
  UndoBtn = BoutonMesure(panneau, "UndoBtn", "Défaire", "|Annuler le dernier point");
  RazBtn = BoutonMesure(panneau, "RazBtn", "RàZ", "");
  VexmetraBtn = BoutonMesure(panneau, "VexmetraBtn", "&Traiter", "|Traitement des données");
  ChronoPhotoBtn = BoutonMesure(panneau, "ChronoPhotoBtn", "Chrono", MsgDebutChrono);
  ChronoPhotoBtn->setCheckable(true);
  zoomUD = Compteur(panneau, "zoomUD", 1, 5);
  NbreSE = Compteur(panneau, "NbreSE", 1, 5);
  Hint(NbreSE, "|nombre de points à enregistrer par image");
  EchelleEdit = new QLineEdit(panneau);
  EchelleEdit->setObjectName("EchelleEdit");
  EchelleEdit->setFixedHeight(22);
  EchelleEdit->setMaximumWidth(80);
  EchelleEdit->setText("1");
  Hint(EchelleEdit, "Echelle|Longueur en mètre de l'échelle");
  // characters that cannot belong to a length are discarded as typed
  EchelleEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9,.+\\-eE%']*"), EchelleEdit));
  for (QWidget* w : std::initializer_list<QWidget*>{MesureBtn, UndoBtn, RazBtn, VexmetraBtn, ChronoPhotoBtn})
    rangee->addWidget(w);
  rangee->addWidget(new QLabel("  Loupe x ", panneau));
  rangee->addWidget(zoomUD);
  rangee->addWidget(NbreSE);
  rangee->addWidget(new QLabel("points/image", panneau));
  rangee->addWidget(new QLabel("Échelle/m ", panneau));
  rangee->addWidget(EchelleEdit);
  rangee->addStretch();
  g->addLayout(rangee, 0, 0);

  auto* bas = new QHBoxLayout;
  auto* axes = new QGroupBox("Axes et échelle", panneau);
  auto* la = new QHBoxLayout(axes);
  la->setContentsMargins(4, 0, 4, 0);
  TraceEchCB = Case(axes, "TraceEchCB", "visibles");
  origineMobileCB = Case(axes, "origineMobileCB", "origine mobile");
  altitudeCB = Case(axes, "altitudeCB", "sens trigo");
  Hint(altitudeCB, "Orientation des axes");
  CouleurAxeCB = new TBoiteCouleur(axes);
  CouleurAxeCB->setObjectName("CouleurAxeCB");
  RazAxes = BoutonMesure(axes, "RazAxes", "RàZ axes", "Axes parallèles aux côtés de la video");
  for (QWidget* w : std::initializer_list<QWidget*>{TraceEchCB, origineMobileCB, altitudeCB, CouleurAxeCB, RazAxes})
    la->addWidget(w);
  auto* points = new QGroupBox("Points", panneau);
  auto* lp = new QHBoxLayout(points);
  lp->setContentsMargins(4, 0, 4, 0);
  TracePointsCB = Case(points, "TracePointsCB", "visibles");
  EtiquetteCB = Case(points, "EtiquetteCB", "étiquette");
  CouleurPointsCB = new TBoiteCouleur(points);
  CouleurPointsCB->setObjectName("CouleurPointsCB");
  Hint(CouleurPointsCB, "|Couleur du prochain point à acquérir");
  for (QWidget* w : std::initializer_list<QWidget*>{TracePointsCB, EtiquetteCB, CouleurPointsCB}) lp->addWidget(w);
  MesureAutoCB = Case(panneau, "MesureAutoCB", "Mesures auto");
  RollingShutterLabel = new QLabel("  Correction obturateur déroulant Δt/ms= ", panneau);
  RollingShutterLabel->setObjectName("RollingShutterLabel");
  RollingShutterSE = new QSpinBox(panneau);
  RollingShutterSE->setObjectName("RollingShutterSE");
  RollingShutterSE->setRange(0, 50);
  RollingShutterBtn = BoutonMesure(panneau, "RollingShutterBtn", "…", "Obturateur déroulant");
  for (QWidget* w : std::initializer_list<QWidget*>{axes, points, MesureAutoCB, RollingShutterLabel, RollingShutterSE,
                                                    RollingShutterBtn})
    bas->addWidget(w);
  bas->addStretch();
  g->addLayout(bas, 1, 0);
  if (auto* l = IncertitudeSE->findChild<QLineEdit*>()) l->setReadOnly(true);
  Hint(IncertitudeSE, "Incertitude|Incertitude en pixels (0 si pas d'incertitude)");

  // The buttons and boxes use clicked, which setChecked does not emit, so loading the settings
  // does not run their slots. The spin boxes below use valueChanged, which setValue does emit when
  // the value differs.
  connect(MesureBtn, &QToolButton::clicked, this, [this] { MesureBtnClick(); });
  connect(UndoBtn, &QToolButton::clicked, this, [this] { UndoBtnClick(); });
  connect(RazBtn, &QToolButton::clicked, this, [this] { RazBtnClick(); });
  connect(RazAxes, &QToolButton::clicked, this, [this] { RazAxesClick(); });
  connect(VexmetraBtn, &QToolButton::clicked, this, [this] { VexmetraBtnClick(); });
  connect(ChronoPhotoBtn, &QToolButton::clicked, this, [this] { ChronoPhotoBtnClick(); });
  connect(origineMobileCB, &QCheckBox::clicked, this, [this] { OrigineItemClick(); });
  connect(altitudeCB, &QCheckBox::clicked, this, [this] { altitudeCBClick(); });
  for (QCheckBox* c : {TraceEchCB, TracePointsCB, EtiquetteCB, MesureAutoCB})
    connect(c, &QCheckBox::clicked, this, [this] {
      // Entry 0 of Couleur belongs to the axes and the scale; entries 1 to 5 belong to the points.
      Couleur[0] = CouleurAxeCB->couleur();
      TraceSurImage();
    });
  CouleurAxeCB->changement = [this](TColor c) {
    Couleur[0] = c;
    TraceSurImage();
  };
  CouleurPointsCB->changement = [this](TColor c) {
    // PointCourant is 0 while a moving origin is awaited. Entry 0 being the colour of the axes,
    // the choice then goes to point 1.
    Couleur[static_cast<size_t>(PointCourant > 0 ? PointCourant : 1)] = c;
    TraceSurImage();
  };
  connect(EchelleEdit, &QLineEdit::editingFinished, this, [this] { EchelleEditExit(); });
  connect(zoomUD, &QSpinBox::valueChanged, this, [this] { zoomUDChange(); });
  connect(NbreSE, &QSpinBox::valueChanged, this, [this] { MajBoutonsMesure(); });
  connect(RollingShutterSE, &QSpinBox::valueChanged, this, [this] { RollingShutterSEChange(); });
  connect(RollingShutterBtn, &QToolButton::clicked, this, [this] { RollingShutterBtnClick(); });

  // The picture widget hands over its mouse events through these callbacks. Positions arrive in
  // displayed pixels and are divided by pasZoom before they are kept.
  ImgPreview->appui = [this](QMouseEvent& e) { PaintBoxMouseDown(e.position(), e.button()); };
  ImgPreview->deplace = [this](QMouseEvent& e) { PaintBoxMouseMove(e.position()); };
  ImgPreview->relache = [this](QMouseEvent& e) { PaintBoxMouseUp(e.position(), e.button()); };
  ImgPreview->sortie = [this] {
    // the pointer went onto the magnifier, which lies under it: that is no leaving
    TLoupeForm* l = TLoupeForm::LoupeForm();
    if (l && l->isVisible() && l->geometry().contains(QCursor::pos())) return;
    CacheLoupe();
  };
  largeurStylo = 1;
  // The pen thickens with the screen through an integer division: 1920 / 1024 + 1 gives 2, and
  // 3840 / 1024 + 1 gives 4. Without a primary screen it stays at 1.
  if (const QScreen* ecran = QGuiApplication::primaryScreen()) largeurStylo = ecran->size().width() / 1024 + 1;
}

// Fills the controls and the working fields from the settings; EcritReglagesMesure is its
// counterpart, and a setting added to one needs its line in the other.
void TffmpegForm::LitReglagesMesure() {
  TraceEchCB->setChecked(reglages.TraceEchelle);
  TracePointsCB->setChecked(reglages.TracePoints);
  EtiquetteCB->setChecked(reglages.Etiquette);
  altitudeCB->setChecked(reglages.Altitude);
  signeY = reglages.Altitude ? -1 : 1;
  zoomUD->setValue(reglages.Loupe);
  RollingShutterSE->setValue(reglages.RollingShutter);
  // The axis colour is stored as a Qt RGB value and has to be converted, while the point colours
  // below are stored as TColor, with blue in the high byte. In those, 0 means that nothing is set
  // and selects the default.
  Couleur[0] = VersTColor(QColor::fromRgb(static_cast<QRgb>(reglages.CouleurEchelle)));
  for (size_t k = 0; k < 5; ++k)
    Couleur[k + 1] = reglages.Couleur[k] != 0 ? static_cast<TColor>(reglages.Couleur[k]) : CouleursPoints[k];
  CouleurAxeCB->SelectionneCouleur(Couleur[0]);
  CouleurPointsCB->SelectionneCouleur(Couleur[1]);
  // Called directly because setValue emits nothing when the stored value equals the one already
  // shown, for instance 0 on a new control, and the label would then keep its initial style.
  RollingShutterSEChange();
}

void TffmpegForm::EcritReglagesMesure() {
  reglages.TraceEchelle = TraceEchCB->isChecked();
  reglages.TracePoints = TracePointsCB->isChecked();
  reglages.Etiquette = EtiquetteCB->isChecked();
  reglages.Altitude = altitudeCB->isChecked();
  reglages.Loupe = zoomUD->value();
  reglages.RollingShutter = RollingShutterSE->value();
  // The mask drops the alpha byte that rgb() sets, so that LitReglagesMesure reads back a plain
  // 24-bit colour.
  reglages.CouleurEchelle = static_cast<int>(VersQColor(CouleurAxeCB->couleur()).rgb() & 0xFFFFFF);
  for (size_t k = 0; k < 5; ++k) reglages.Couleur[k] = static_cast<int>(Couleur[k + 1] & 0xFFFFFF);
}

// ---------------------------------------------------------------------------------------------------------------
// reference points and mouse modes

QPointF& TffmpegForm::P(TstyleDrag mode) {
  // Gives the stored position that goes with a mode, by reference, so callers can assign to it.
  // Positions are in pixels of the unzoomed picture: multiply by pasZoom to draw or compare with
  // the mouse, divide to store. Modes without a position of their own share the last slot, so
  // nothing lasting should be kept there.
  switch (mode) {
    case bsOrigine: return Reperes[0];
    case bsEchelle1: return Reperes[1];
    case bsEchelle2: return Reperes[2];
    case bsAxeX: return Reperes[3];
    case bsAxeY: return Reperes[4];
    case bsMesure: return Reperes[5];
    case bsChronoInit: return Reperes[6];
    default: return Reperes[7];
  }
}

// The text is given to Hint first, then the status line copies the picture's status tip, so the
// two steps cannot be swapped.
void TffmpegForm::MetAide(const QString& aide) {
  const QByteArray t = aide.toUtf8();
  for (QWidget* w : std::initializer_list<QWidget*>{PanelVideo, ImgPreview}) Hint(w, t.constData());
  Status[2]->setText(ImgPreview->statusTip());
}

// Enters a mode: sets BorneSelect, the cursor and the help text together. Since the help is
// replaced at each call, a caller with a more precise text must call MetAide afterwards, as
// MesureBtnClick does. The mode's number indexes hintBorne, so a new mode needs an entry there at
// the same place.
void TffmpegForm::SetModeSouris(TstyleDrag mode) {
  BorneSelect = mode;
  switch (mode) {
    case bsMesure:
    case bsChronoInit: ImgPreview->setCursor(Qt::BlankCursor); break;
    case bsOrigine:
    case bsEchelle1:
    case bsEchelle2:
    case bsAxeX:
    case bsAxeY: ImgPreview->setCursor(Qt::SizeAllCursor); break;
    case bsSuppr: break;
    default:
      ImgPreview->setCursor(Qt::ArrowCursor);
      CacheLoupe();
  }
  const char* aide = hintBorne[static_cast<int>(mode)];
  Hint(this, aide);
  MetAide(QString::fromUtf8(aide));
}

// Finds what lies under a displayed position: first the five handles, then the axis lines. The
// list order is the priority, so where the origin and another handle overlap, the origin wins.
// With pasZoom at 0.5, a handle stored at (200, 100) is looked for around (100, 50), within half
// of tailleMarque.
TstyleDrag TffmpegForm::ChercheRepere(double x, double y, bool commit) {
  TstyleDrag r = bsNone;
  for (TstyleDrag m : {bsOrigine, bsEchelle1, bsEchelle2, bsAxeX, bsAxeY}) {
    const QPointF e = P(m) * pasZoom;
    if (std::hypot(e.x() - x, e.y() - y) < tailleMarque * pasZoom) {
      r = m;
      break;
    }
  }
  if (r == bsNone) {
    r = AxeSousPoint({x, y}, D(P(bsOrigine) * pasZoom), angleX, signeY);
    // Grabbing an axis away from its handle brings the handle to the pointer, and the drag goes on
    // from there. Hovering passes commit as false, so that merely moving the mouse leaves the axes
    // as they are.
    if (commit && r != bsNone) P(r) = QPointF(x, y) / pasZoom;
  }
  if (r == bsOrigine) ImgPreview->setCursor(CurseurProgramme(7));
  else if (r != bsNone) ImgPreview->setCursor(Qt::SizeAllCursor);
  else ImgPreview->setCursor(Qt::ArrowCursor);
  return r;
}

// Brings both axis handles into agreement after one reference point has moved; BorneSelect tells
// the geometry which one. It works in displayed pixels and converts back for storage. The angle is
// then taken from the X handle: with the origin at (100, 100) and the handle at (200, 200),
// atan2(100, 100) gives pi/4.
void TffmpegForm::AjusteAxes() {
  TpointD eX = D(P(bsAxeX) * pasZoom), eY = D(P(bsAxeY) * pasZoom);
  ::AjusteAxes(BorneSelect, D(P(bsOrigine) * pasZoom), eX, eY, angleX, signeY);
  P(bsAxeX) = Q(eX) / pasZoom;
  P(bsAxeY) = Q(eY) / pasZoom;
  angleX = std::atan2(P(bsAxeX).y() - P(bsOrigine).y(), P(bsAxeX).x() - P(bsOrigine).x());
  RazAxes->setEnabled(VideoActive() && angleX != 0);
}

// Passes the origin and the scale to the store and tells whether the length was usable. The origin
// and signeY are updated before the length is read, so they take effect even when the result is
// false.
bool TffmpegForm::LitEchelle() {
  if (!VideoActive()) return false;
  TCorrectionRS& c = correctionRS();
  c.OrigineFixe = {static_cast<float>(P(bsOrigine).x()), static_cast<float>(P(bsOrigine).y())};
  signeY = altitudeCB->isChecked() ? -1 : 1;
  double l = LongueurEchelle, e = 0;
  const bool lu = LitLongueurEchelle(EchelleEdit->text().toStdString(), l);
  // an unreadable length, 0 m, or a scale whose ends coincide: the previous length and scale stay
  if (!lu || !CalculeEchelle(l, D(P(bsEchelle1)), D(P(bsEchelle2)), e)) {
    AfficheErreur(std::string(MsgEchelleIncorrecte));
    EchelleEdit->setText(qs(formatReel(LongueurEchelle)));
    return false;
  }
  // Kept only once both the reading and the scale have succeeded, because this value is what the
  // field is restored to after a wrong entry.
  LongueurEchelle = l;
  c.SetEchelle(e);
  return true;
}

void TffmpegForm::EchelleEditExit() {
  // The result is not needed: the table is filled again in both cases, with the new scale or with
  // the one that stayed.
  LitEchelle();
  RemplitGrille();
  TraceSurImage();
}

// ---------------------------------------------------------------------------------------------------------------
// the mouse

void TffmpegForm::PaintBoxMouseDown(QPointF e, Qt::MouseButton b) {
  // A press starts something only from the neutral mode. While points are being measured it does
  // nothing, and the release is what records the point.
  if (b != Qt::LeftButton || !VideoActive() || BorneSelect != bsNone) return;
  SetModeSouris(ChercheRepere(e.x(), e.y(), true));
  MajBoutons();
}

void TffmpegForm::PaintBoxMouseMove(QPointF e) {
  // Follows the pointer. In the neutral mode it only shows what could be grabbed; during a drag it
  // moves the handle; when a click is awaited it just moves the magnifier. FormKeyDown calls it
  // too, so the arrow keys behave like the mouse.
  if (!VideoActive() || BorneSelect == bsChrono || BorneSelect == bsPlay) return;
  const double x = e.x(), y = e.y();
  if (!(x > 0 && x < LargeurAff && y > 0 && y < HauteurAff)) {
    CacheLoupe();
    return;
  }
  // Kept for the keyboard: the arrows start from this position and Enter records it.
  pointeur = QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
  switch (BorneSelect) {
    case bsNone: {
      const char* aide = hintBorne[static_cast<int>(ChercheRepere(x, y, false))];
      Hint(this, aide);
      MetAide(QString::fromUtf8(aide));
      CacheLoupe();
      return;
    }
    case bsOrigine:
    case bsEchelle1:
    case bsEchelle2:
    case bsAxeX:
    case bsAxeY:
      // a drag redraws at most five times a second
      if (!TimerMove->isActive()) {
        P(BorneSelect) = QPointF(x, y) / pasZoom;
        AjusteAxes();
        TraceSurImage();
        // Moves that come while this timer runs are not stored. PaintBoxMouseUp makes up for it by
        // taking the position of the release.
        TimerMove->start();
      }
      break;
    default: break;
  }
  if (BorneSelect == bsMesure || BorneSelect == bsOrigine || BorneSelect == bsEchelle1 ||
      BorneSelect == bsEchelle2 || BorneSelect == bsChronoInit || BorneSelect == bsAxeX || BorneSelect == bsAxeY)
    AfficheLoupe(pointeur.x(), pointeur.y());
  else CacheLoupe();
}

void TffmpegForm::PaintBoxMouseUp(QPointF e, Qt::MouseButton b) {
  if (b != Qt::LeftButton || !VideoActive()) return;
  // Copied before the work below, which can change BorneSelect: AjoutePoint may end the
  // measurement, and the end of a drag returns to bsNone.
  const TstyleDrag mode = BorneSelect;
  // a release outside the picture places nothing
  if (mode == bsNone || !(e.x() >= 0 && e.x() <= LargeurAff && e.y() >= 0 && e.y() <= HauteurAff)) return;
  pointeur = QPoint(static_cast<int>(std::lround(e.x())), static_cast<int>(std::lround(e.y())));
  // The exact position is stored here, unrounded, before the switch: AjoutePoint reads it from
  // P(bsMesure), not from an argument.
  P(mode) = e / pasZoom;
  AjusteAxes();
  switch (mode) {
    case bsMesure: AjoutePoint(); break;
    case bsChronoInit: ChoixCible(); break;
    case bsOrigine:
    case bsEchelle1:
    case bsEchelle2:
    case bsAxeX:
    case bsAxeY: {
      TimerMove->stop();
      // After a drag both axis handles return to a fixed distance from the origin, keeping only
      // the direction. With a height of 480, d is 120; with angleX at 0 and signeY at -1 the Y
      // handle lands 120 pixels above the origin, since y grows downwards in the picture.
      const double d = Hauteur / 4.0;
      const QPointF o = P(bsOrigine);
      P(bsAxeX) = o + d * QPointF(std::cos(angleX), std::sin(angleX));
      P(bsAxeY) = o + d * QPointF(std::cos(signeY * pi / 2 + angleX), std::sin(signeY * pi / 2 + angleX));
      // Back to the neutral mode before the buttons are updated, because their state is worked out
      // from BorneSelect. Without this the next press would be refused.
      SetModeSouris(bsNone);
      MajBoutons();
      TraceSurImage();
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// the keys

void TffmpegForm::keyPressEvent(QKeyEvent* e) {
  // A key that FormKeyDown does not use goes on to Qt's normal handling.
  if (!FormKeyDown(e->key(), e->modifiers())) QWidget::keyPressEvent(e);
}

// Moves the pointer or records a point from the keyboard, and returns true when the key is used
// up. The step is one displayed pixel, or eight with Shift.
bool TffmpegForm::FormKeyDown(int touche, Qt::KeyboardModifiers m) {
  if (!VideoActive() || BorneSelect == bsPlay) return false;
  const bool shift = m & Qt::ShiftModifier;
  const bool pave = m & Qt::KeypadModifier;
  const int pas = shift ? 8 : 1;
  int dx = 0, dy = 0;
  switch (touche) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      if (BorneSelect == bsMesure && pointeur.x() >= 0 && pointeur.x() <= LargeurAff && pointeur.y() >= 0 &&
          pointeur.y() <= HauteurAff) {
        P(bsMesure) = QPointF(pointeur) / pasZoom;
        AjoutePoint();
      }
      // These keys are used up even when no point is recorded, so they do not reach the default
      // handling.
      return true;
    case Qt::Key_Left: dx = -pas; break;
    case Qt::Key_Right: dx = pas; break;
    case Qt::Key_Up: dy = -pas; break;
    case Qt::Key_Down: dy = pas; break;
    // Digits act as arrows only on the keypad; those of the main row are left to the caller.
    case Qt::Key_4: if (!pave) return false; dx = -pas; break;
    case Qt::Key_6: if (!pave) return false; dx = pas; break;
    case Qt::Key_8: if (!pave) return false; dy = -pas; break;
    case Qt::Key_2: if (!pave) return false; dy = pas; break;
    // The page keys move by 8, vertically, or horizontally when Shift is held.
    case Qt::Key_PageUp: (shift ? dx : dy) = -8; break;
    case Qt::Key_PageDown: (shift ? dx : dy) = 8; break;
    default: return false;
  }
  // a logical pointer inside the picture; the real one follows where the platform lets a program move it
  pointeur.setX(std::clamp(pointeur.x() + dx, 1, std::max(1, LargeurAff - 1)));
  // The bounds match the strict test of PaintBoxMouseMove, which ignores a position on the edge.
  // With a displayed height of 480, going down 8 from 476 stops at 479. The inner max keeps the
  // upper bound from falling below the lower one, which std::clamp does not allow.
  pointeur.setY(std::clamp(pointeur.y() + dy, 1, std::max(1, HauteurAff - 1)));
  if (QGuiApplication::platformName() == QLatin1String("xcb")) QCursor::setPos(ImgPreview->mapToGlobal(pointeur));
  PaintBoxMouseMove(pointeur);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// recording

void TffmpegForm::MetCellule(int colonne, int ligne, const std::string& texte) {
  // row 0 of the design is the header: its row r is the table's row r - 1
  if (ligne < 1 || colonne < 0 || colonne >= Grid->columnCount()) return;
  // Three spare rows are added at each growth, so the table is not resized for every image:
  // writing row 5 into a full table makes it 8 rows long.
  if (Grid->rowCount() < ligne) Grid->setRowCount(ligne + 3);
  auto* item = new QTableWidgetItem(qs(texte));
  item->setForeground(VersQColor(CouleurGrid[static_cast<size_t>(std::min(colonne, 11))]));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  // The table takes ownership of the item and deletes the one it replaces, so a cell can be
  // written again freely.
  Grid->setItem(ligne - 1, colonne, item);
}

void TffmpegForm::EffaceLignes(int depuis) {
  // The argument counts rows from 1, like MetCellule. The cells are emptied but the rows remain;
  // takeItem gives null for an empty cell, and deleting null does nothing.
  for (int r = std::max(depuis, 1) - 1; r < Grid->rowCount(); ++r)
    for (int c = 0; c < Grid->columnCount(); ++c) delete Grid->takeItem(r, c);
}

void TffmpegForm::EnTetes() {
  const int n = NbreSE->value();
  // One column for the time and two for each point: 2 points give 5 columns. MetCellule refuses a
  // column beyond this count, so the headers must be set before the cells are filled.
  Grid->setColumnCount(2 * n + 1);
  QStringList t{"t(s)"};
  for (int k = 1; k <= n; ++k) {
    if (n == 1) t << "x(m)" << "y(m)";
    else t << QString("x%1(m)").arg(k) << QString("y%1(m)").arg(k);
  }
  Grid->setHorizontalHeaderLabels(t);
  for (int c = 0; c < Grid->columnCount(); ++c) Grid->setColumnWidth(c, 50);
}

namespace {
QString AidePoint(int nbre, int image) {
  return QString::fromUtf8(nbre == 1 ? MsgPointUnique : MsgPremierPoint).arg(image);
}
}  // namespace

// Records the position held in P(bsMesure) as the current point of the current image, then moves
// on to the next point or image. Nmes counts the finished images and is thus the index of the one
// in progress. PointCourant is 0 for a moving origin and 1 to n for the points.
void TffmpegForm::AjoutePoint() {
  TCorrectionRS& c = correctionRS();
  // Both values index the store's arrays just below, so anything out of range is refused before
  // the first write.
  if (Nmes < 0 || Nmes >= TCorrectionRS::MaxImages || PointCourant < 0 || PointCourant >= TCorrectionRS::MaxObjets)
    return;
  const int position = TrackBar->value();
  c.XY[static_cast<size_t>(PointCourant)][static_cast<size_t>(Nmes)] = {static_cast<float>(P(bsMesure).x()),
                                                                          static_cast<float>(P(bsMesure).y())};
  c.Temps[static_cast<size_t>(Nmes)] = TempsImage(position);
  // The image in progress is counted from its first point on, while Nmes itself grows only when
  // the image is complete.
  c.SetNbre(Nmes + 1);
  c.SetNPoints(NbreSE->value());
  MetCellule(0, Nmes + 1, c.StrT(Nmes));
  // The origin has no columns of its own. Point k fills columns 2k - 1 and 2k, so point 2 goes to
  // columns 3 and 4.
  if (PointCourant > 0) {
    MetCellule(2 * PointCourant - 1, Nmes + 1, c.StrX(PointCourant, Nmes));
    MetCellule(2 * PointCourant, Nmes + 1, c.StrY(PointCourant, Nmes));
  }
  PointCourant += 1;
  const int n = NbreSE->value();
  QString aide = ImgPreview->toolTip();
  if (origineMobileCB->isChecked()) {
    aide = PointCourant != 1 ? QString::fromUtf8(MsgIemePoint).arg(PointCourant).arg(Nmes + 1) : AidePoint(n, Nmes + 1);
  } else if (n > 1) {
    aide = QString::fromUtf8(MsgIemePoint).arg(PointCourant).arg(Nmes + 1);
  }
  UndoBtn->setEnabled(true);
  // The image is complete. With n = 2 and a fixed origin, two clicks take PointCourant from 1 to
  // 3; with a moving origin it starts at 0 and a third click is needed.
  if (PointCourant > n) {
    Nmes += 1;
    if (origineMobileCB->isChecked()) {
      PointCourant = 0;
      aide = QString::fromUtf8(MsgOrigineSuivante) + QString::number(Nmes + 1);
    } else {
      PointCourant = 1;
      aide = AidePoint(n, Nmes + 1);
    }
    VexmetraBtn->setEnabled(Nmes > 3);
    // With position 10 and a step of 5, the next image is 15: if the selection ends at 14, the
    // measurement stops here.
    const int suivante = position + NimagesSE->value();
    if (Nmes >= TCorrectionRS::MaxImages) {
      // the store is full
      FinMesure();
      AfficheErreur(std::string(MsgMaxImages));
    } else if (suivante <= TrackBar->SelEnd() && position < TrackBar->maximum()) {
      SuivantBtnClick();
    } else {
      // the next step would pass the selection's end: no frame is measured twice
      FinMesure();
    }
  }
  MetAide(aide);
  TraceSurImage();
}

// Ends a measurement from the program's side. setChecked emits no clicked signal, so
// MesureBtnClick does not run as well.
void TffmpegForm::FinMesure() {
  SetModeSouris(bsNone);
  MesureBtn->setChecked(false);
  MajBoutons();
  TraceSurImage();
}

// ---------------------------------------------------------------------------------------------------------------
// starting, undo, reset, axes

void TffmpegForm::MesureBtnClick() {
  if (MesureBtn->isChecked()) {
    if (MesureAutoCB->isChecked()) {
      // Without a cache directory the name is left empty, so that no path is built from the root.
      nomFichierChrono = DossierCache().empty() ? std::string() : DossierCache() + "/vexmetra.bmp";
      DebutMesuresAuto();
    } else {
      // The mode comes first because it sets a general help text, which the MetAide calls below
      // replace. A wrong scale does not stop the start: LitEchelle reports it and the previous
      // scale serves.
      SetModeSouris(bsMesure);
      LitEchelle();
      TCorrectionRS& c = correctionRS();
      c.SetRSvalue(RollingShutterSE->value());
      c.SetNPoints(NbreSE->value());
      c.SetHauteur(Hauteur);
      c.SetAngleX(angleX);
      c.SetSigneY(static_cast<float>(signeY));
      c.SetIncertXY(IncertitudeSE->value());
      c.SetWithOrigine(origineMobileCB->isChecked());
      // Each manual start begins again at the first image, and the points recorded earlier will be
      // overwritten.
      Nmes = 0;
      if (origineMobileCB->isChecked()) {
        PointCourant = 0;
        MetAide(QString::fromUtf8(MsgOriginePremiere));
      } else {
        PointCourant = 1;
        MetAide(AidePoint(NbreSE->value(), 1));
      }
      EnTetes();
    }
    // With Nmes at 0 this empties the table from its second row; the cells of the first are
    // replaced as AjoutePoint writes them.
    EffaceLignes(Nmes + 2);
  } else {
    // The button was released: a running chronophotograph is halted and the mode returns to
    // neutral. The recorded points stay, ready for the hand-off.
    if (BorneSelect == bsChrono || BorneSelect == bsChronoInit) TimerChrono->stop();
    SetModeSouris(bsNone);
  }
  MajBoutons();
}

// Removes a whole image, not a single point, and sets PointCourant back to the first thing to
// click for it.
void TffmpegForm::UndoBtnClick() {
  if (Nmes > 0) Nmes -= 1;
  UndoBtn->setEnabled(Nmes > 0);
  if (origineMobileCB->isChecked()) {
    PointCourant = 0;
    MetAide(QString::fromUtf8(MsgOrigineSuivante) + QString::number(Nmes + 1));
  } else {
    PointCourant = 1;
    MetAide(AidePoint(NbreSE->value(), Nmes + 1));
  }
  // Nmes has already been lowered, so it is now the index of the removed row: from 5 images it
  // becomes 4, which is the fifth row counted from 0.
  for (int c = 0; c < Grid->columnCount(); ++c) delete Grid->takeItem(Nmes, c);
  correctionRS().SetNbre(Nmes);
  PrecedentBtnClick();
  MajBoutons();
  TraceSurImage();
}

void TffmpegForm::RazBtnClick() {
  // A refusal leaves everything as it was. On acceptance only the measurements go; the origin, the
  // axes and the scale are kept.
  if (!OuiNon(std::string(MsgSuppression))) return;
  EffaceLignes(1);
  Nmes = 0;
  correctionRS().SetNbre(0);
  MajBoutons();
  TraceSurImage();
}

void TffmpegForm::RazAxesClick() {
  angleX = 0;
  const QPointF o = P(bsOrigine);
  // Both handles are placed at a quarter of the width, in whole pixels: 640 gives 160. With signeY
  // at -1 the Y handle is 160 pixels above the origin, otherwise below it.
  const int q = Largeur / 4;
  P(bsAxeX) = o + QPointF(q, 0);
  P(bsAxeY) = o + QPointF(0, signeY * q);
  MajBoutons();
  TraceSurImage();
}

void TffmpegForm::altitudeCBClick() {
  signeY = altitudeCB->isChecked() ? -1 : 1;
  correctionRS().SetSigneY(static_cast<float>(signeY));
  // The y values change with the orientation, so the whole table is written again from the store.
  RemplitGrille();
  // the Y handle reflected through the origin
  P(bsAxeY) = 2 * P(bsOrigine) - P(bsAxeY);
  TraceSurImage();
}

void TffmpegForm::OrigineItemClick() {
  correctionRS().SetWithOrigine(origineMobileCB->isChecked());
  MajBoutons();
  TraceSurImage();
}

// ---------------------------------------------------------------------------------------------------------------
// the table and the buttons

TColor TffmpegForm::CouleurColonne(int colonne) const {
  // Gives the text colour of a table column. The time is black, and (colonne + 1) / 2 finds the
  // point: columns 1 and 2 give 1, columns 9 and 10 give 5. The clamp keeps column 11, which
  // RemplitGrille also asks for, on entry 5. Some light colours become a darker one, the listed
  // dark ones pass unchanged, and others, such as white, turn black.
  if (colonne <= 0) return 0;
  const TColor c = Couleur[static_cast<size_t>(std::clamp((colonne + 1) / 2, 1, 5))] & 0xFFFFFF;
  switch (c) {
    case 0x00FF00:  // lime
    case 0xC0DCC0:  // money green
      return 0x008000;
    case 0xF0CAA6:  // sky blue
    case 0xFFFF00:  // aqua
      return 0xFF0000;
    case 0xA4A0A0:  // medium grey
      return 0x808080;
    case 0x000080: case 0x0000FF: case 0x008000: case 0x008080: case 0x800000: case 0x800080: case 0x808000:
    case 0x808080: case 0xFF0000: case 0xFF00FF:
      return c;
    default: return 0;
  }
}

// Rewrites the table from the store for the finished images. The colours and headers are prepared
// first because MetCellule depends on both, and the axes are passed on before the coordinates are
// asked for as text.
void TffmpegForm::RemplitGrille() {
  if (!VideoActive()) return;
  for (int c = 0; c < 12; ++c) CouleurGrid[static_cast<size_t>(c)] = CouleurColonne(c);
  EnTetes();
  if (Grid->rowCount() < Nmes + 1) Grid->setRowCount(Nmes + 4);
  TCorrectionRS& s = correctionRS();
  s.SetSigneY(static_cast<float>(signeY));
  s.SetAngleX(angleX);
  s.SetWithOrigine(origineMobileCB->isChecked());
  for (int i = 0; i < Nmes; ++i) {
    MetCellule(0, i + 1, s.StrT(i));
    for (int k = 1; k <= NbreSE->value(); ++k) {
      MetCellule(2 * k - 1, i + 1, s.StrX(k, i));
      MetCellule(2 * k, i + 1, s.StrY(k, i));
    }
  }
  // Empties what remains below, such as rows left by a longer series.
  EffaceLignes(Nmes + 1);
}

// Works out the state of each measurement control from the mode, the buttons and Nmes alone, so it
// can be called again at any time. Measuring and the chronophotograph exclude each other.
void TffmpegForm::MajBoutonsMesure() {
  // nothing is measured while the frames are being cached
  const bool v = VideoActive() && BorneSelect != bsPlay;
  const bool mesure = BorneSelect == bsMesure;
  EchelleEdit->setEnabled(v);
  // Stays enabled during a measurement, since the same button then serves as "Stop".
  MesureBtn->setEnabled(v && !ChronoPhotoBtn->isChecked());
  ChronoPhotoBtn->setEnabled(v && !mesure);
  VexmetraBtn->setEnabled(Nmes > 3);
  RazAxes->setEnabled(v && angleX != 0);
  NbreSE->setEnabled(v && !mesure);
  RazBtn->setEnabled(v && !mesure && Nmes > 0);
  UndoBtn->setEnabled(v && !mesure && Nmes > 0);
  if (mesure) {
    Hint(MesureBtn, MsgArretMesures);
    MesureBtn->setText("Stop");
  } else {
    Hint(MesureBtn, MsgDebutMesures);
    MesureBtn->setText("Mesurer");
  }
  Hint(ChronoPhotoBtn, ChronoPhotoBtn->isChecked() ? MsgArretChrono : MsgDebutChrono);
  if (BorneSelect == bsNone || BorneSelect == bsChrono) CacheLoupe();
}

// ---------------------------------------------------------------------------------------------------------------
// the hand-off and the rolling shutter

void TffmpegForm::VexmetraBtnClick() {
  // At least four images are needed, the same threshold that enables the button.
  if (Nmes <= 3) return;
  SetModeSouris(bsNone);
  MesureBtn->setChecked(false);
  MajBoutons();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // The scale and the settings are passed on again because the user may have changed them since
  // the measurement began. All of this must come before SauveData.
  LitEchelle();
  TCorrectionRS& c = correctionRS();
  c.SetWithOrigine(origineMobileCB->isChecked());
  c.SetRSvalue(RollingShutterSE->value());
  c.SetNbre(Nmes);
  c.SetNPoints(NbreSE->value());
  c.SetHauteur(Hauteur);
  c.SetLargeur(Largeur);
  c.SetAngleX(angleX);
  c.SetSigneY(static_cast<float>(signeY));
  c.SetIncertXY(IncertitudeSE->value());
  c.SetNomFichierVideo(nomFichier);
  const bool pris = c.SauveData();
  QGuiApplication::restoreOverrideCursor();
  MajBoutons();
  // a table the document did not take stays here
  if (pris) close();
}

void TffmpegForm::RollingShutterSEChange() {
  // Red warns that a correction other than 0 is in force.
  RollingShutterLabel->setStyleSheet(RollingShutterSE->value() != 0 ? "color: red" : "color: black");
}

void TffmpegForm::RollingShutterBtnClick() {
  TRollingShutterForm d(this);
  ExecuteDialogue(d);
}
