/*
 * Builds the sound window and runs its loading, plots, selection, keyboard and hand-over.
 * OuvreFichier fills vecteurSon, which both plots read, while debut and fin hold the selection in
 * samples for the zoom, the player and the transfer. etat and occupe decide which actions are
 * accepted, and MajBoutons has to follow their changes to bring the buttons into line. A private
 * WAV, named by nomFichierWav, holds a recording, a conversion or the player's copy, until
 * Reinitialise or the destructor removes it. A short sound skips the player and goes directly to
 * VexmetraBtnClick.
 */
#include "acquisition/wave/WaveForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "acquisition/son/MessagesSon.h"
#include "acquisition/son/TransfertSon.h"
#include "acquisition/son/WavTemp.h"
#include "acquisition/wave/HoteSon.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "platform/audio/Son.h"
#include "text/Dossiers.h"

namespace {
// The count is in samples, not in time: one second at 44100 Hz, but four at 11025 Hz.
constexpr int EchantillonsImmediats = 44100;  // a shorter sound goes to the document at once

// Gives the extension in capitals with its dot, so "a.wav" and "a.Wav" both give ".WAV". A name
// without one gives an empty text, and OuvreFichier then sends it to Decode. The unsigned char
// matters: toupper is undefined for negative values, which accented bytes can be.
std::string Extension(const std::string& nom) {
  std::string e = std::filesystem::path(nom).extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return e;
}
std::string NomSeul(const std::string& chemin) { return std::filesystem::path(chemin).filename().string(); }

// The hourglass for a scope.
struct TsablierSon {
  // Override cursors stack in Qt, so each set needs its restore; the destructor sees to it when an
  // exception leaves the scope too.
  TsablierSon() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TsablierSon() { QApplication::restoreOverrideCursor(); }
};
}  // namespace

// A plain paint widget of the window; its mouse goes to the window's handlers.
class TboiteSon : public QWidget {
public:
  TboiteSon(TWaveForm& f, bool zoom) : QWidget(&f), f_(f), zoom_(zoom) {
    // Tracking brings moves without a button pressed, which AdapteCurseur needs to show what a
    // click would take hold of. The zoom plot has no mouse actions.
    setMouseTracking(!zoom);
    setMinimumHeight(80);
    // Qt no longer erases the background, so paintEvent has to fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (zoom_) f_.PaintBoxZoomPaint(p);
    else f_.PaintBoxPaint(p);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (!zoom_ && e->button() == Qt::LeftButton) f_.PaintBoxMouseDown(e->position().toPoint().x());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (zoom_) return;
    // Kept up to date for the arrow keys, which move on from the last mouse position.
    f_.souris = e->position().toPoint();
    f_.PaintBoxMouseMove(f_.souris.x());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (!zoom_ && e->button() == Qt::LeftButton) f_.PaintBoxMouseUp(e->position().toPoint().x());
  }
  void resizeEvent(QResizeEvent* e) override {
    // The trace was drawn for the old size; a null pixmap makes PaintBoxPaint draw it again.
    if (!zoom_) f_.trace_ = QPixmap();
    QWidget::resizeEvent(e);
  }

private:
  TWaveForm& f_;
  bool zoom_;
};

TWaveForm::TWaveForm(IHoteSon& hote, QWidget* parent) : QWidget(parent), hote_(hote) {
  setWindowTitle("Lecture de fichier son");
  setFocusPolicy(Qt::StrongFocus);
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(0);
  auto* barre = new QHBoxLayout;
  barre->setContentsMargins(2, 2, 2, 2);
  // Adds a button to the bar. NoFocus leaves the keyboard with the window, where keyPressEvent
  // moves the pointer.
  auto bouton = [&](const char* nom, const char* texte, const char* bulle) {
    auto* b = new QToolButton(this);
    b->setObjectName(nom);
    b->setText(QString::fromUtf8(texte));
    b->setToolTip(QString::fromUtf8(bulle));
    b->setFocusPolicy(Qt::NoFocus);
    barre->addWidget(b);
    return b;
  };
  OpenFileBtn = bouton("OpenFileBtn", "Ouvrir", "Ouverture d'un fichier son .WAV");
  PlayBtn = bouton("PlayBtn", "Jouer", "Ecouter la partie sélectionnée");
  StopBtn = bouton("StopBtn", "Stop", "Arrêt de l'enregistrement");
  RecordBtn = bouton("RecordBtn", "Enregistrer", "Début de l'enregistrement");
  ModeBtn = bouton("ModeBtn", "Mode", "Configuration de l'enregistrement");
  VexmetraBtn = bouton("VexmetraBtn", "Traiter", "Traitement des données : FFT, sonagramme ...");
  SaveFileBtn = bouton("SaveFileBtn", "Sauver (wav)", "Sauver dans un fichier son .WAV");
  ExitBtn = bouton("ExitBtn", "Quitter", "Quitter");
  barre->addStretch(1);
  principal->addLayout(barre);
  // These four need a sound or a running action, and the window opens empty.
  for (QToolButton* b : {PlayBtn, StopBtn, VexmetraBtn, SaveFileBtn}) b->setEnabled(false);

  Panneau = new QFrame(this);
  Panneau->setAutoFillBackground(true);
  QPalette pp = Panneau->palette();
  pp.setColor(QPalette::Window, palette().color(QPalette::Button));
  Panneau->setPalette(pp);
  auto* ligne = new QHBoxLayout(Panneau);
  ligne->setContentsMargins(6, 3, 6, 3);
  auto label = [&](const char* nom) {
    auto* l = new QLabel(Panneau);
    l->setObjectName(nom);
    ligne->addWidget(l);
    return l;
  };
  DureeTot = label("DureeTot");
  FreqLabel = label("FreqLabel");
  PositionLabel = label("PositionLabel");
  PositionLabel->hide();
  ligne->addStretch(1);
  auto fleche = [&](const char* nom, Qt::ArrowType sens) {
    auto* b = new QToolButton(Panneau);
    b->setObjectName(nom);
    b->setArrowType(sens);
    b->setToolTip("Taille de la sélection / Zoom");
    b->setFocusPolicy(Qt::NoFocus);
    ligne->addWidget(b);
    return b;
  };
  ZoomGauche = fleche("ZoomGauche", Qt::LeftArrow);
  ZoomDroite = fleche("ZoomDroite", Qt::RightArrow);
  DureeLabel = label("DureeLabel");
  FreqVexLabel = label("FreqVexLabel");
  BoucleCB = new QCheckBox("Lecture en boucle", Panneau);
  ligne->addWidget(BoucleCB);
  EnveloppeCB = new QCheckBox("Enveloppe", Panneau);
  EnveloppeCB->hide();
  ligne->addWidget(EnveloppeCB);
  principal->addWidget(Panneau);

  PaintBox = new TboiteSon(*this, false);
  PaintBoxZoom = new TboiteSon(*this, true);
  principal->addWidget(PaintBox, 1);
  principal->addWidget(PaintBoxZoom, 1);

  // Both plots keep the address of this member, so a new sound is assigned into it and the
  // pointers stay valid.
  graphe.vecteurSon = &vecteurSon;
  grapheZoom.vecteurSon = &vecteurSon;
  connect(OpenFileBtn, &QToolButton::clicked, this, [this] { OpenFileBtnClick(); });
  connect(VexmetraBtn, &QToolButton::clicked, this, [this] { VexmetraBtnClick(); });
  connect(ExitBtn, &QToolButton::clicked, this, [this] { close(); });
  connect(RecordBtn, &QToolButton::clicked, this, [this] { RecordBtnClick(); });
  connect(StopBtn, &QToolButton::clicked, this, [this] { StopBtnClick(); });
  connect(PlayBtn, &QToolButton::clicked, this, [this] { PlayBtnClick(); });
  connect(SaveFileBtn, &QToolButton::clicked, this, [this] { SaveFileBtnClick(); });
  connect(ModeBtn, &QToolButton::clicked, this, [this] { ModeBtnClick(); });
  Timer1 = new QTimer(this);
  // The same period paces the playing cursor and the delay at the end of a recording; changing it
  // changes both.
  Timer1->setInterval(110);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(ZoomGauche, &QToolButton::clicked, this, [this] { ZoomUDClick(false); });
  connect(ZoomDroite, &QToolButton::clicked, this, [this] { ZoomUDClick(true); });
  // The main trace is cached and must be dropped to show the change; the zoom plot is drawn anew
  // at each paint.
  connect(EnveloppeCB, &QCheckBox::toggled, this, [this](bool b) {
    graphe.Enveloppe = grapheZoom.Enveloppe = b;
    trace_ = QPixmap();
    PaintBox->update();
    PaintBoxZoom->update();
  });
  LitReglages();
}

TWaveForm::~TWaveForm() {
  // Stopped first, while the members its callbacks write to still exist.
  if (source_) source_->Arrete();
  lecteur_.reset();
  EcritReglages();
  // the temporary file is the window's own, made by it
  if (!nomFichierWav.empty()) ::unlink(nomFichierWav.c_str());
}

// Values from the file are brought into range, as it can be edited by hand: a bits entry of 24 is
// read as 16, a freq of 0 as 1.
void TWaveForm::LitReglages() {
  const TFichierIni ini(dossiers().NomFichierIni);
  FreqEch = static_cast<uint32_t>(std::clamp<long long>(ini.LitEntier("WAV", "freq", 11025), 1, 384000));
  filterIndex = static_cast<int>(std::clamp<long long>(ini.LitEntier("WAV", "filterIndex", 0), 0, 5));
  NBits = ini.LitEntier("WAV", "bits", 16) == 8 ? 8 : 16;
  IndexMode = static_cast<int>(std::clamp<long long>(ini.LitEntier("WAV", "Mode", 0), 0, 255));
}

void TWaveForm::EcritReglages() const {
  const std::string& nom = dossiers().NomFichierIni;
  if (nom.empty()) return;
  // The existing file is loaded before the four entries are set, so that saving keeps its other
  // contents.
  TFichierIni ini;
  std::error_code e;
  // a file that exists but cannot be read is never written over; failures are ignored
  if (std::filesystem::exists(nom, e) && !ini.Charge(nom)) return;
  ini.DefinitNom(nom);
  ini.EcritEntier("WAV", "freq", FreqEch);
  ini.EcritEntier("WAV", "filterIndex", filterIndex);
  ini.EcritEntier("WAV", "bits", NBits);
  ini.EcritEntier("WAV", "Mode", IndexMode);
  ini.Sauve();
}

// Both tests count: closeEvent clears the name but leaves the samples in vecteurSon.
bool TWaveForm::Charge() { return !NomFichier.empty() && vecteurSon.NbrePoints() > 0; }

// Derives the buttons from occupe, etat and the loaded sound. SaveFileBtn is left out on purpose,
// because its state is itself the mark of an unsaved recording. PlayBtn also needs fichierLecteur,
// so it stays off when the player's file could not be made or opened.
void TWaveForm::MajBoutons() {
  const bool enregistre = etat == Tetat::Enregistre || etat == Tetat::Arret;
  const bool libre = !occupe && !enregistre;
  OpenFileBtn->setEnabled(libre);
  ExitBtn->setEnabled(!occupe);
  ZoomGauche->setEnabled(libre);
  ZoomDroite->setEnabled(libre);
  VexmetraBtn->setEnabled(libre && Charge());
  PlayBtn->setEnabled(!occupe && etat == Tetat::Charge && !fichierLecteur.empty());
  StopBtn->setEnabled(etat == Tetat::Joue || etat == Tetat::Enregistre);
  RecordBtn->setEnabled(!occupe && (etat == Tetat::Vide || etat == Tetat::Charge));
  ModeBtn->setEnabled(!occupe && (etat == Tetat::Vide || etat == Tetat::Charge));
}

void TWaveForm::Reinitialise() {
  setWindowTitle(qs(son::MsgCaption));
  NomFichier.clear();
  // an emptied window keeps no sound on disk; the next one makes its file again
  if (!nomFichierWav.empty()) ::unlink(nomFichierWav.c_str());
  nomFichierWav.clear();
  // Assigned in place, since the two plots point to this object.
  vecteurSon = TvecteurSon();
  trace_ = QPixmap();
  curseurT = curNormal;
  lecteur_.reset();
  fichierLecteur.clear();
  // Comes before MajBoutons, which reads it to allow recording again.
  etat = Tetat::Vide;
  MajBoutons();
  for (QLabel* l : {DureeTot, FreqLabel, DureeLabel, FreqVexLabel}) l->clear();
  PaintBox->update();
  PaintBoxZoom->update();
}

void TWaveForm::Decode(const std::string& Nom) {
  // The progress callback below lets events run during the conversion, so clicks can arrive in the
  // middle of it. occupe makes the handlers and closeEvent refuse them.
  occupe = true;
  MajBoutons();
  setWindowTitle(qs(son::MsgConversionDebut));
  // Resets occupe at the end of the function, including when DecodeEnWav throws; otherwise the
  // window would stay blocked and could not be closed.
  struct Fin {
    TWaveForm& f;
    ~Fin() {
      f.occupe = false;
      f.MajBoutons();
    }
  } fin{*this};
  son::DecodeEnWav(Nom, nomFichierWav, [this](int pourcent) {
    percentdone = pourcent;
    setWindowTitle(qs(std::string(son::MsgConversion) + std::to_string(pourcent) + "%"));
    services().progression->Pompe();
    return true;
  });
  // Reached when the conversion did not throw: the decoded WAV is from now on the file that is
  // read.
  NomFichier = nomFichierWav;
}

// Chooses the player's file and opens it. A recording or a converted sound is already in the
// private WAV and is used as it is; a WAV of the user is first written there from vecteurSon. On
// failure fichierLecteur stays empty, which keeps PlayBtn off.
void TWaveForm::PrepareLecteur() {
  // the file the player reads: a WAV of the user rewritten as 16 bits into the private one
  fichierLecteur.clear();
  lecteur_.reset();
  if (NomFichier != nomFichierWav) {
    try {
      if (nomFichierWav.empty()) nomFichierWav = CreeFichierTemp("son", "wav");
      if (nomFichierWav.empty()) return;
      vecteurSon.ecrit(nomFichierWav);
    } catch (const EWavError&) {
      // without its file the player stays off; the sound stays loaded
      return;
    }
  }
  fichierLecteur = nomFichierWav;
  if (!OuvreLecteur()) fichierLecteur.clear();
}

// Can be called again at will: an open player is kept as it is. One that fails to open is dropped,
// so the next call starts with a new one.
bool TWaveForm::OuvreLecteur() {
  if (fichierLecteur.empty()) return false;
  if (!lecteur_) {
    lecteur_ = NouveauLecteurSon();
    if (!lecteur_->Ouvre(fichierLecteur)) {
      lecteur_.reset();
      return false;
    }
  }
  return true;
}

// Loads a sound, replacing the one shown. The result tells whether the document has a current
// page, not whether this file was read. An exception on the way shows its text and empties the
// window.
bool TWaveForm::OuvreFichier(const std::string& Nom) {
  if (occupe || etat == Tetat::Enregistre || etat == Tetat::Arret) return false;
  ArretLecture();
  lecteur_.reset();
  fichierLecteur.clear();
  VexmetraBtn->setEnabled(false);
  PlayBtn->setEnabled(false);
  try {
    if (Extension(Nom) == ".WAV") NomFichier = Nom;
    else Decode(Nom);
    // Read into a local and checked for samples before it replaces the sound that the plots point
    // to.
    TvecteurSon lu;
    lu.lit(NomFichier);
    if (lu.NbrePoints() <= 0) throw EWavError(std::string(son::MsgLectureWav));
    vecteurSon = std::move(lu);
    // The recording rate follows the opened file, and EcritReglages will store it; the width NBits
    // is not changed.
    FreqEch = vecteurSon.freqAudio;
    // the user's file: the private copy's name means nothing to them
    setWindowTitle(qs(std::string(son::MsgCaption) + " [" + NomSeul(Nom) + "]" +
                      (vecteurSon.fichierTronque ? std::string(son::MsgTronque) : std::string())));
    debut = 0;
    // The last sample is included: 88200 samples give a selection from 0 to 88199.
    fin = vecteurSon.NbrePoints() - 1;
    // Kept for PaintBoxMouseUp, which uses it to limit the end of the selection to what the trace
    // covers.
    pasTrace = son::PasTrace(vecteurSon.NbrePoints(), PaintBox->width());
    const std::string duree = son::TexteDuree(static_cast<double>(vecteurSon.NbrePoints()) / FreqEch);
    DureeTot->setText(qs(duree));
    DureeLabel->setText(qs(duree));
    trace_ = QPixmap();
    lecteur_.reset();
    fichierLecteur.clear();
    // Set before the two ways out below, as MajSelection and MajBoutons depend on it.
    etat = Tetat::Charge;
    // On success VexmetraBtnClick closes the window, so no player is prepared for a short sound.
    // 44099 samples take this way, 44100 do not.
    if (vecteurSon.NbrePoints() < EchantillonsImmediats) {
      VexmetraBtnClick();
      return ctx().pageCourante != 0;
    }
    // Before MajSelection, which gives the range to the new player, and before MajBoutons, which
    // looks at fichierLecteur to enable PlayBtn.
    PrepareLecteur();
    MajSelection();
    PaintBox->update();
    MajBoutons();
    FreqLabel->setText(qs(son::TexteFrequence(FreqEch)));
  } catch (const std::exception& e) {
    AfficheErreur(e.what());
    Reinitialise();
  }
  return ctx().pageCourante != 0;
}

void TWaveForm::OpenFileBtnClick() {
  if (occupe) return;
  QFileDialog d(this);
  d.setOption(QFileDialog::DontUseNativeDialog);
  QStringList filtres{"Fichiers WAV (*.wav)"};
  if (bassOK)
    filtres << "Fichier MP3 (*.mp3)" << "Fichier AAC (*.aac)" << "Fichier MP4 (*.mp4 *.m4a)"
            << "Tous (*.mp3 *.wav *.aac *.mp4 *.m4a)";
  d.setNameFilters(filtres);
  // filterIndex counts from 1, and 0 means no choice. A stored 5 is passed over when the list
  // holds just the WAV filter.
  if (filterIndex >= 1 && filterIndex <= filtres.size()) d.selectNameFilter(filtres[filterIndex - 1]);
  d.setDefaultSuffix("wav");
  d.setFileMode(QFileDialog::ExistingFile);
  d.setDirectory(qs(repertoire.empty() ? dossiers().RepertoireSon : repertoire));
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  // indexOf gives -1 for a filter not in the list, which becomes 0 here.
  filterIndex = static_cast<int>(filtres.indexOf(d.selectedNameFilter())) + 1;
  const std::string nom = d.selectedFiles().front().toStdString();
  OuvreFichier(nom);
  // The sound now comes from a file of the user, so there is no recording left to save.
  SaveFileBtn->setEnabled(false);
  repertoire = std::filesystem::path(nom).parent_path().string();
}

// Carries debut and fin to the player, the labels and the zoom plot, and has to be called after
// either changes. ArretLecture calls it again to catch up on what was skipped during the playing.
void TWaveForm::MajSelection() {
  // while the extract plays, "Jouer" is off: the band moves, the rest waits
  if (!Charge() || etat == Tetat::Joue) return;
  if (lecteur_) lecteur_->DefinitPlage(debut, fin);
  // the sound's own rate: the mode dialog may have changed the recording's since it was opened
  const uint32_t freq = vecteurSon.freqAudio;
  // Measures from the first to the last sample: 0 to 44100 at 44100 Hz is one second.
  DureeLabel->setText(qs(son::TexteDuree(static_cast<double>(fin - debut) / freq)));
  decimation = son::Decimation(freq, debut, fin);
  FreqVexLabel->setText(qs(son::TexteFrequenceVex(decimation)));
  PaintBoxZoom->update();
}

// Widens the selection with the right arrow and narrows it with the left one. During playing the
// band is repainted, while the labels and the player wait for ArretLecture.
void TWaveForm::ZoomUDClick(bool droite) {
  if (!Charge() || occupe) return;
  const bool change = droite ? son::ZoomAgrandit(debut, fin, vecteurSon.NbrePoints()) : son::ZoomReduit(debut, fin);
  if (!change) return;
  PaintBox->update();
  MajSelection();
}

// ---------------------------------------------------------------------------------------------------------------
// painting

void TWaveForm::PaintBoxPaint(QPainter& p) {
  if (!Charge()) return;
  const QSize taille = PaintBox->size();
  // Set at every paint, cached trace or not, because Xecran and the mouse handlers work from these
  // limits.
  graphe.LimiteCourbe = {2, 0, taille.width() - 2, taille.height()};
  graphe.debutS = 0;
  graphe.finS = vecteurSon.NbrePoints() - 1;
  // The curve is drawn once per size and then copied, so the cursor's ticks and the mouse moves do
  // not go through all the samples again.
  if (trace_.size() != taille) {
    trace_ = QPixmap(taille);
    trace_.fill(PaintBox->palette().color(QPalette::Window));
    QPainter t(&trace_);
    graphe.DrawG(t);
  }
  p.drawPixmap(0, 0, trace_);
  // the band follows the data, except while the mouse moves its edges
  if (curseurT == curNormal) {
    debutPB = graphe.Xecran(debut);
    finPB = graphe.Xecran(fin);
  }
  QColor fond(Qt::lightGray);
  fond.setAlpha(110);
  p.setPen(QPen(QColor(0, 128, 128), 3));
  p.setBrush(fond);
  // Top and bottom lie just outside the widget, so of the 3-pixel outline the two sides alone are
  // seen.
  p.drawRect(QRect(QPoint(debutPB, -2), QPoint(finPB, taille.height())));
  // A positionPB of -1 means there is no cursor to draw.
  if (etat == Tetat::Joue && positionPB >= 0) {
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(positionPB, 0, positionPB, taille.height() - 1);
  }
}

void TWaveForm::PaintBoxZoomPaint(QPainter& p) {
  if (!Charge()) return;
  grapheZoom.LimiteCourbe = {0, 0, PaintBoxZoom->width(), PaintBoxZoom->height()};
  grapheZoom.debutS = debut;
  grapheZoom.finS = fin;
  // Integer division plus one: a selection shorter than LignesMax gives a step of 1, each sample
  // drawn; one of two and a half times LignesMax gives 3.
  grapheZoom.pasS = (fin - debut) / son::LignesMax + 1;
  grapheZoom.DrawG(p);
  // the frame over the trace, which fills its whole area
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(1, 1, PaintBoxZoom->width() - 2, PaintBoxZoom->height() - 2));
}

// ---------------------------------------------------------------------------------------------------------------
// selection with the mouse

void TWaveForm::AdapteCurseur(int x) {
  // Follows the same tests in the same order as PaintBoxMouseDown, so the cursor shows what a
  // click will do; a change in one must be made in the other.
  Qt::CursorShape forme = Qt::ArrowCursor;
  if (finPB - debutPB < 50 && x >= debutPB && x <= finPB) forme = Qt::PointingHandCursor;
  else if (std::abs(x - debutPB) < 5 || std::abs(x - finPB) < 5) forme = Qt::SplitHCursor;
  else if (x > debutPB && x < finPB) forme = Qt::PointingHandCursor;
  PaintBox->setCursor(forme);
}

void TWaveForm::PaintBoxMouseDown(int x) {
  if (!Charge() || occupe) return;
  curseurT = curNormal;
  // In a band under 50 pixels the edges cannot be taken, or there would be little room left to
  // move it. With edges at 100 and 130, x = 102 moves the whole band; with 100 and 200 it takes
  // the left edge.
  if (finPB - debutPB < 50 && x >= debutPB && x <= finPB) curseurT = curDeplace;
  else if (std::abs(x - debutPB) < 5) curseurT = curDebut;
  else if (std::abs(x - finPB) < 5) curseurT = curFin;
  else if (x > debutPB && x < finPB) curseurT = curDeplace;
  PaintBox->setCursor(curseurT == curDeplace ? Qt::PointingHandCursor
                      : curseurT == curNormal ? Qt::ArrowCursor
                                              : Qt::SplitHCursor);
  // The reference for a move of the whole band: each accepted step is measured from here.
  Xdeplace = x;
}

// Moves just the pixel edges debutPB and finPB. The samples debut and fin keep their values until
// PaintBoxMouseUp, so the zoom plot does not follow during the drag.
void TWaveForm::PaintBoxMouseMove(int x) {
  if (!Charge() || occupe) return;
  const int gauche = graphe.LimiteCourbe.Left, droite = graphe.LimiteCourbe.Right;
  switch (curseurT) {
    case curDebut:
      // Strict bounds keep the edge inside the plot and left of the other one, so the band cannot
      // turn over or become empty in pixels.
      if (gauche < x && x < finPB) debutPB = x;
      break;
    case curFin:
      if (debutPB < x && x < droite) finPB = x;
      break;
    case curDeplace: {
      const int d = x - Xdeplace;
      // Both edges must stay inside or the step is refused whole, which keeps the band's width.
      // With gauche = 2 and debutPB = 10, d = -7 passes and d = -8 does not. Xdeplace is left as
      // it was after a refusal, so the next step counts from the last accepted place.
      if (gauche < debutPB + d && finPB + d < droite) {
        debutPB += d;
        finPB += d;
        Xdeplace = x;
      }
      break;
    }
    // No drag is under way: the cursor's shape changes and no repaint is needed.
    case curNormal:
      AdapteCurseur(x);
      return;
  }
  PaintBox->update();
}

// Ends a drag by turning the pixel edges into samples, bringing them within the sound, then
// passing the result on through MajSelection.
void TWaveForm::PaintBoxMouseUp(int x) {
  if (!Charge() || occupe) return;
  PaintBox->setCursor(Qt::ArrowCursor);
  // The clamp comes before the conversion to int32_t, and at 1e9 leaves room for adding debutS.
  auto echantillon = [this](int pixel) {
    double xm = 0, ym = 0;
    graphe.MondeXY(pixel, 0, xm, ym);
    return static_cast<int32_t>(std::clamp(std::nearbyint(xm), -1e9, 1e9)) + graphe.debutS;
  };
  if (curseurT == curDebut || curseurT == curDeplace) {
    // The release point is used too, as it may differ from the last move; it is refused if it
    // would cross the other edge.
    if (curseurT == curDebut && x < finPB) debutPB = x;
    debut = echantillon(debutPB);
  }
  if (curseurT == curFin || curseurT == curDeplace) {
    if (curseurT == curFin && x > debutPB) finPB = x;
    fin = echantillon(finPB);
  }
  if (curseurT != curNormal) {
    if (debut < graphe.debutS) {
      debut = graphe.debutS;
      debutPB = graphe.Xecran(debut);
    }
    // When a sample is corrected its pixel is computed again, so that the two do not disagree.
    if (fin > vecteurSon.NbrePoints() - 1) {
      fin = vecteurSon.NbrePoints() - 1;
      finPB = graphe.Xecran(fin);
    }
    // Computed in 64 bits, as the width times the step could pass 32 bits. A width of 1000 with a
    // step of 50 gives 50000 from debutS = 0, so fin can be at most 49999.
    const int64_t limite = static_cast<int64_t>(PaintBox->width()) * pasTrace + graphe.debutS;
    if (fin >= limite) {
      fin = static_cast<int32_t>(limite - 1);
      finPB = graphe.Xecran(fin);
    }
  }
  // Back to normal before the repaint, so that PaintBoxPaint places the band from debut and fin
  // again.
  curseurT = curNormal;
  PaintBox->update();
  MajSelection();
}

// ---------------------------------------------------------------------------------------------------------------
// keyboard

void TWaveForm::DeplacePointeur(int dx, int dy) {
  // The inner max keeps the upper bound at 0 or more for a widget without width; std::clamp needs
  // its bounds in order.
  souris.setX(std::clamp(souris.x() + dx, 0, std::max(0, PaintBox->width() - 1)));
  souris.setY(std::clamp(souris.y() + dy, 0, std::max(0, PaintBox->height() - 1)));
  // pointer warping is refused on Wayland and meaningless offscreen
  if (QGuiApplication::platformName() == QLatin1String("xcb")) QCursor::setPos(PaintBox->mapToGlobal(souris));
  // Called directly, so a selection under way follows the keys even where the pointer itself
  // cannot be moved.
  PaintBoxMouseMove(souris.x());
}

// Arrows move the pointer by one pixel and the page keys by ten: vertically alone, horizontally
// with Shift.
void TWaveForm::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
    case Qt::Key_Left: DeplacePointeur(-1, 0); break;
    case Qt::Key_Right: DeplacePointeur(1, 0); break;
    case Qt::Key_Up: DeplacePointeur(0, -1); break;
    case Qt::Key_Down: DeplacePointeur(0, 1); break;
    case Qt::Key_PageUp: shift ? DeplacePointeur(-10, 0) : DeplacePointeur(0, -10); break;
    case Qt::Key_PageDown: shift ? DeplacePointeur(10, 0) : DeplacePointeur(0, 10); break;
    // Delete is accepted with no action, so it does not go on to the parent widget.
    case Qt::Key_Delete: break;
    // Returns before accept(), leaving the base class to decide what becomes of the event.
    default: QWidget::keyPressEvent(e); return;
  }
  e->accept();
}

// ---------------------------------------------------------------------------------------------------------------
// hand-over

void TWaveForm::VexmetraBtnClick() {
  if (!Charge() || occupe || etat == Tetat::Enregistre || etat == Tetat::Arret) return;
  // an unsaved recording
  if (SaveFileBtn->isEnabled() && OuiNon(std::string(son::MsgSauvegardePrelim))) SaveFileBtnClick();
  ArretLecture();
  son::Ttransfert r;
  {
    // The inner block ends the hourglass before any message of the switch is shown.
    TsablierSon sablier;
    // Computed again here because MajSelection does not refresh it while the sound plays.
    decimation = son::Decimation(vecteurSon.freqAudio, debut, fin);
    try {
      r = son::TransfereSon(vecteurSon, debut, fin, hote_.TriParDefaut());
    } catch (const std::bad_alloc&) {
      r.message = "Mémoire insuffisante";
    }
  }
  switch (r.issue) {
    // The window stays open with its sound and selection, so the user can change the extract and
    // try again.
    case son::TissueTransfert::Refuse:
      AfficheErreur(r.message);
      return;
    case son::TissueTransfert::Ajoute:
      hote_.MontreGrapheVariab();
      break;
    case son::TissueTransfert::Nouveau:
      // The graph is set before FinOuvertureSon, which ends the opening and saves the document.
      hote_.RegleGrapheSon(vecteurSon.stereo);
      hote_.FinOuvertureSon();
      hote_.MontreGrapheVariab();
      break;
  }
  // after the end of the opening, which clears it
  ctx().ModifFichier = true;
  // Reached after a successful transfer; closeEvent then empties the window's state.
  close();
}

void TWaveForm::closeEvent(QCloseEvent* e) {
  // A conversion is still running further up the call stack and will use this window when it
  // resumes.
  if (occupe) {
    e->ignore();
    return;
  }
  // a recording under way is dropped
  Timer1->stop();
  if (source_) source_->Arrete();
  source_.reset();
  enregistre_.clear();
  stopEnCours = false;
  // Needs etat still at Joue to act, hence its place before the change to Vide.
  ArretLecture();
  lecteur_.reset();
  fichierLecteur.clear();
  // Makes Charge() false. nomFichierWav is kept, so the destructor or Reinitialise can still
  // remove the private file.
  NomFichier.clear();
  etat = Tetat::Vide;
  MajBoutons();
  QWidget::closeEvent(e);
}
