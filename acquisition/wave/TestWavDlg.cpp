/*
 * Lists the modes the sound input accepts and listens in the chosen one so that its level can be
 * watched. The constructor starts the input; the arriving bytes go through Donnees, which cuts
 * them into full buffers for TamponComplet to measure. Choosing another line just raises
 * change_invoked, and the next full buffer restarts the input in the new mode. Closing goes
 * through done, which stops a running input first and closes from the event loop afterwards.
 */
#include "acquisition/wave/TestWavDlg.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "acquisition/son/MessagesSon.h"
#include "base/Services.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "platform/audio/Son.h"

namespace {
constexpr int LargeurBarre = 260;  // 2 pixels a level, and the frame
}

TTestWavDlg::TTestWavDlg(uint32_t freqEch, int nbits, int indexMode, QWidget* parent) : QDialog(parent) {
  source_ = NouvelleSourceSon();
  setWindowTitle(qs(std::string(son::MsgChoixMode) + (source_->Existe() ? source_->Nom() : std::string())));
  auto* principal = new QVBoxLayout(this);
  ModeRG = new QGroupBox(qs(son::MsgModeEnregistrement), this);
  auto* liste = new QVBoxLayout(ModeRG);
  AucunMode = new QLabel(qs(son::MsgAucunMode), ModeRG);
  liste->addWidget(AucunMode);
  principal->addWidget(ModeRG);

  // the bar with the bevel of the instant level moved along it
  auto* mesure = new QWidget(this);
  mesure->setFixedSize(LargeurBarre, 26);
  VolumePB = new QProgressBar(mesure);
  VolumePB->setRange(0, 128);
  VolumePB->setValue(0);
  VolumePB->setTextVisible(false);
  VolumePB->setGeometry(0, 3, LargeurBarre, 20);
  CourantB = new QFrame(mesure);
  CourantB->setFrameStyle(QFrame::Panel | QFrame::Raised);
  CourantB->setLineWidth(1);
  CourantB->setGeometry(0, 0, 4, 26);
  principal->addWidget(mesure, 0, Qt::AlignHCenter);
  auto* pied = new QHBoxLayout;
  principal->addLayout(pied);
  const TboutonsDialogue b = RangeeBoutons(*this, *pied, {"OK", "Annuler", ""});
  BitBtn1 = b.ok;
  BitBtn2 = b.abandon;
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  // Echec does not close a dialog that is not yet visible; it clears pret_, which the caller reads
  // through Pret().
  if (!source_->Existe()) {
    Echec(son::MsgPasEntreeSon);
    return;
  }
  for (const son::TmodeSon& m : son::ModesCandidats)
    if (source_->Supporte(static_cast<int>(m.frequence), m.bits)) modes.push_back(m);
  // One button per mode in the same order: Ligne() gives an index into items that ModeChoisi uses
  // in modes.
  for (const son::TmodeSon& m : modes) {
    auto* r = new QRadioButton(qs(son::TexteMode(m)), ModeRG);
    liste->addWidget(r);
    items.push_back(r);
    // The button being unchecked also signals, hence the test of coche. While the constructor
    // checks the default line the input is not running, so no change is noted.
    connect(r, &QRadioButton::toggled, this, [this](bool coche) {
      if (coche && source_ && source_->EnCours()) change_invoked = true;
    });
  }
  const int ligne = son::LigneParDefaut(modes, freqEch, nbits, indexMode);
  AucunMode->setVisible(ligne < 0);
  if (ligne < 0) {
    // nothing to measure nor to choose: Annuler only
    BitBtn1->setEnabled(false);
    VolumePB->setEnabled(false);
    CourantB->hide();
    return;
  }
  // Checked before the opening, because OuvreEntree takes its mode from the checked button.
  items[static_cast<size_t>(ligne)]->setChecked(true);
  OuvreEntree();
}

TTestWavDlg::~TTestWavDlg() {
  if (source_) source_->Arrete();
}

// Gives -1 when no line is checked, which ModeChoisi turns into the mode {0, 0}.
int TTestWavDlg::Ligne() const {
  for (size_t k = 0; k < items.size(); ++k)
    if (items[k]->isChecked()) return static_cast<int>(k);
  return -1;
}

son::TmodeSon TTestWavDlg::ModeChoisi() const {
  const int l = Ligne();
  return l < 0 ? son::TmodeSon{0, 0} : modes[static_cast<size_t>(l)];
}

// Starts the input in the checked mode, at first and after a change. The peak and the waiting
// bytes are reset, since those of the former mode have another width or rate.
bool TTestWavDlg::OuvreEntree() {
  const son::TmodeSon m = ModeChoisi();
  is8bits = m.bits == 8;
  crete.Regle(m.frequence, m.bits);
  tampon_.clear();
  source_->donnees = [this] { Donnees(); };
  source_->panne = [this] {
    // Queued because Echec stops the source, which is still inside its own signal here.
    QMetaObject::invokeMethod(this, [this] { Echec(son::MsgErreurTampon); }, Qt::QueuedConnection);
  };
  switch (source_->Demarre(static_cast<int>(m.frequence), m.bits)) {
    case TechecSource::Ouverture: Echec(son::MsgErreurOuverture); return false;
    case TechecSource::Demarrage: Echec(son::MsgErreurDemarrage); return false;
    case TechecSource::Aucun: break;
  }
  close_invoked = change_invoked = close_complete = false;
  return true;
}

// With one and a half buffers waiting, one is measured and the half stays for the next call.
// TamponComplet may restart or stop the input, so EnCours is tested again at each turn.
void TTestWavDlg::Donnees() {
  if (!source_ || !source_->EnCours()) return;
  tampon_ += source_->Lit();
  // one buffer at a time; what arrives after a reopening belongs to the new mode
  while (tampon_.size() >= son::OctetsTampon && source_->EnCours()) {
    // A copy, since OuvreEntree can clear tampon_ while this buffer is being handled.
    const std::string tampon = tampon_.substr(0, son::OctetsTampon);
    tampon_.erase(0, son::OctetsTampon);
    TamponComplet(reinterpret_cast<const unsigned char*>(tampon.data()));
  }
}

void TTestWavDlg::TamponComplet(const unsigned char* octets) {
  niveau = son::NiveauTampon(octets, son::OctetsTampon, is8bits ? 8 : 16);
  // Centres the 4-pixel bevel on the level at 2 pixels each: level 100 puts it at 198 to 202 from
  // the bar's left edge.
  CourantB->move(VolumePB->x() + 2 * niveau - 2, CourantB->y());
  VolumePB->setValue(crete.Ajoute(niveau));
  // The change waits for this point so that the buffer is measured with the width it was recorded
  // in.
  if (change_invoked) {
    source_->Arrete();
    OuvreEntree();
  }
}

void TTestWavDlg::Echec(std::string_view message) {
  if (source_) source_->Arrete();
  AfficheErreur(std::string(message));
  pret_ = false;
  // Lets a later done() close at once, with no wait for the input.
  close_complete = true;
  if (isVisible()) QDialog::done(Rejected);
}

// Receives both OK and Annuler. With the input running it takes two steps, and the result of the
// first request is kept in resultat_ until the second; further requests in between are ignored.
void TTestWavDlg::done(int r) {
  if (close_complete || !source_ || !source_->EnCours()) {
    if (source_) source_->Arrete();
    QDialog::done(r);
    return;
  }
  // first step: the input is reset and gives back its pending buffer; the dialog closes after it
  if (close_invoked) return;
  close_invoked = true;
  resultat_ = r;
  source_->Arrete();
  QMetaObject::invokeMethod(
      this,
      [this] {
        close_complete = true;
        QDialog::done(resultat_);
      },
      Qt::QueuedConnection);
}
