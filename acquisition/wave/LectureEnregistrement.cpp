// The sound window's second half: recording from the sound card into the private WAV, playing the extract, saving a
// recording, and the recording-mode dialog.
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "acquisition/son/EnregistrementSon.h"
#include "acquisition/son/MessagesSon.h"
#include "acquisition/son/SelectionSon.h"
#include "acquisition/wave/TestWavDlg.h"
#include "acquisition/wave/WaveForm.h"
#include "base/Services.h"
#include "fileio/Fichiers.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "platform/audio/Son.h"
#include "text/Dossiers.h"

// ---------------------------------------------------------------------------------------------------------------
// recording

void TWaveForm::RecordBtnClick() {
  // Recording starts from an empty or a loaded window; while a sound plays, or a former recording
  // is still ending, the click is ignored.
  if (occupe || (etat != Tetat::Vide && etat != Tetat::Charge)) return;
  ArretLecture();
  // the plots go blank; the former recording's file goes with them
  Reinitialise();
  // Reinitialise leaves this button alone. Enabled, it means "a recording not yet saved", and that
  // recording has just been dropped.
  SaveFileBtn->setEnabled(false);
  source_ = NouvelleSourceSon();
  if (!source_->Existe()) {
    source_.reset();
    AfficheErreur(std::string(son::MsgPasEntreeSon));
    return;
  }
  // The mode is copied at the start, so that FinEnregistrement describes the bytes with the rate
  // and width they were asked for.
  freqEnregistre_ = FreqEch;
  bitsEnregistre_ = NBits;
  enregistre_.clear();
  // The samples gather in memory as they arrive; nothing goes to disk before FinEnregistrement.
  source_->donnees = [this] { enregistre_ += source_->Lit(); };
  // told from inside the device's signal: the end runs after it
  source_->panne = [this] {
    // FinEnregistrement destroys source_, and this callback with it, so a direct call would delete
    // the object that is still running.
    QMetaObject::invokeMethod(
        this, [this] { FinEnregistrement(std::string(son::MsgEntreeInterrompue)); }, Qt::QueuedConnection);
  };
  const son::TmodeSon mode{FreqEch, NBits};
  // On either failure etat is still Vide, as Reinitialise left it, so dropping the source is
  // enough for a new try.
  switch (source_->Demarre(static_cast<int>(FreqEch), NBits)) {
    case TechecSource::Ouverture:
      source_.reset();
      AfficheErreur(std::string(son::MsgEchecEnregistrement) + std::string(son::MsgModeRefuse) + son::TexteMode(mode));
      return;
    case TechecSource::Demarrage:
      source_.reset();
      AfficheErreur(std::string(son::MsgEchecEnregistrement) + std::string(son::MsgEntreeNeDemarrePas));
      return;
    case TechecSource::Aucun: break;
  }
  etat = Tetat::Enregistre;
  startRecord.start();
  MajBoutons();
}

// Serves playing and recording. Playing stops at once; a recording passes through Tetat::Arret,
// where Timer1 counts ticks before FinEnregistrement closes the input. With compteurMax at 3, the
// fourth tick ends it, about 440 ms after the click at 110 ms a tick.
void TWaveForm::StopBtnClick() {
  if (etat == Tetat::Joue) {
    ArretLecture();
    return;
  }
  if (etat != Tetat::Enregistre) return;
  // the input goes on a little while, so that what it still holds arrives
  etat = Tetat::Arret;
  stopEnCours = true;
  compteurMax = son::TicsArret(startRecord.elapsed());
  compteur = 0;
  MajBoutons();
  Timer1->start();
}

// Ends a recording from the timer (empty panne) or from a fault of the input. Whichever comes
// first sets etat to Vide, so a second call returns at the guard. Any failure text, given or found
// on the way, keeps the sound from being opened.
void TWaveForm::FinEnregistrement(const std::string& panne) {
  if (etat != Tetat::Enregistre && etat != Tetat::Arret) return;
  Timer1->stop();
  stopEnCours = false;
  if (source_) {
    // A last read takes what came in since the last donnees call; after a fault the input is not
    // read again.
    if (panne.empty()) enregistre_ += source_->Lit();
    source_->Arrete();
    source_.reset();
  }
  // Needed before the file is opened: OuvreFichier refuses while etat is Enregistre or Arret.
  etat = Tetat::Vide;
  MajBoutons();
  std::string octets = std::move(enregistre_);
  enregistre_.clear();
  // A 16-bit sample takes two bytes, so an odd last byte is left out: 4411 bytes give 4410, or
  // 2205 samples. In 8 bits every byte counts.
  const size_t taille = bitsEnregistre_ == 8 ? octets.size() : octets.size() & ~size_t{1};
  std::string echec = panne;
  if (echec.empty() && taille == 0) echec = son::MsgRienRecu;
  if (echec.empty()) {
    try {
      // Reinitialise cleared the name when the recording began, so a new private file is made
      // here.
      if (nomFichierWav.empty()) nomFichierWav = CreeFichierTemp("son", "wav");
      if (nomFichierWav.empty()) throw EWavError(std::string(son::MsgPasDeRepertoireTemp));
      // the bytes as the input gave them, written whole or not at all
      EcritWavMono(nomFichierWav, freqEnregistre_, bitsEnregistre_ == 8 ? f8 : f16,
                   std::string_view(octets).substr(0, taille));
    } catch (const EWavError& e) {
      echec = e.what();
    }
  }
  // With NomFichier empty, Charge() is false and the window behaves as an empty one. A private
  // file already made keeps its name in nomFichierWav, for Reinitialise or the destructor to
  // remove.
  if (!echec.empty()) {
    SaveFileBtn->setEnabled(false);
    NomFichier.clear();
    AfficheErreur(std::string(son::MsgEchecEnregistrement) + echec);
    return;
  }
  // Enabled before the opening, because a short sound goes straight to VexmetraBtnClick, which
  // offers to save only while this button is enabled.
  SaveFileBtn->setEnabled(true);
  // Queued, so the opening, which can go as far as the hand-over and close the window, starts
  // after the present handler has returned.
  QMetaObject::invokeMethod(
      this, [this] { OuvreFichier(nomFichierWav); }, Qt::QueuedConnection);
}

// Changes the mode of the next recording. A loaded sound is not affected: its own rate stays in
// vecteurSon.freqAudio, which the selection and the player's cursor use.
void TWaveForm::ModeBtnClick() {
  if (occupe || (etat != Tetat::Vide && etat != Tetat::Charge)) return;
  TTestWavDlg d(FreqEch, NBits, IndexMode, this);
  // The dialog has already shown its message when it is not ready.
  if (!d.Pret()) return;
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  const son::TmodeSon m = d.ModeChoisi();
  FreqEch = m.frequence;
  NBits = m.bits;
}

// ---------------------------------------------------------------------------------------------------------------
// playing

void TWaveForm::PlayBtnClick() {
  if (occupe || etat != Tetat::Charge || !Charge() || !OuvreLecteur()) return;
  // Hands debut and fin to the player. It has to come before etat becomes Joue, since MajSelection
  // then returns at once.
  MajSelection();
  // The 0.55 s below are five ticks of Timer1; at 44100 Hz the extract must span more than 24255
  // samples for the cursor to move.
  const double freq = vecteurSon.freqAudio;
  // the cursor moves only when the extract lasts long enough to see it
  if ((fin - debut) / freq > 0.55) Timer1->start();
  PositionLabel->show();
  positionPB = debutPB;
  // told from inside the output's signal: the end (and a new start) runs after it
  lecteur_->fin = [this] { QMetaObject::invokeMethod(this, [this] { FinLecture(); }, Qt::QueuedConnection); };
  // etat is still Charge here, so a refused start needs just the timer and the cursor undone.
  if (!lecteur_->Joue()) {
    Timer1->stop();
    PositionLabel->hide();
    positionPB = -1;
    AfficheErreur(std::string(son::MsgLectureImpossible));
    return;
  }
  etat = Tetat::Joue;
  MajBoutons();
  PaintBox->update();
}

// Does nothing unless a sound plays, so callers need not test first. It also closes the loop mode,
// since FinLecture finds etat changed.
void TWaveForm::ArretLecture() {
  if (etat != Tetat::Joue) return;
  Timer1->stop();
  PositionLabel->hide();
  if (lecteur_) {
    // Cleared before the stop, so that Arrete cannot be reported as a normal end and start the
    // loop again.
    lecteur_->fin = nullptr;
    lecteur_->Arrete();
  }
  positionPB = -1;
  // Set before MajSelection, which ignores calls while etat is Joue.
  etat = Tetat::Charge;
  MajBoutons();
  // what the selection became while it played
  MajSelection();
  PaintBox->update();
}

void TWaveForm::FinLecture() {
  if (etat != Tetat::Joue || !lecteur_) return;
  if (BoucleCB->isChecked()) {
    // The range is given again at each pass, so a selection changed during the playing is heard
    // from the next one. If the restart fails, the code goes on to ArretLecture.
    lecteur_->DefinitPlage(debut, fin);
    if (lecteur_->Joue()) return;
    AfficheErreur(std::string(son::MsgLectureImpossible));
  }
  ArretLecture();
}

// One timer has two uses, told apart by etat: counting the delay at the end of a recording, and
// moving the cursor of the extract being played.
void TWaveForm::Timer1Timer() {
  if (etat == Tetat::Arret) {
    if (++compteur > compteurMax) FinEnregistrement({});
    return;
  }
  if (etat != Tetat::Joue || !lecteur_) return;
  const double freq = vecteurSon.freqAudio;
  // The player's position is added to the start of the extract: debut 22050 at 44100 Hz and a
  // position of 0.25 s give t = 0.75 s, sample 33075.
  const double t = debut / freq + lecteur_->Position();
  // The upper bound of 2e9 keeps the conversion within int32_t.
  positionPB = graphe.Xecran(static_cast<int32_t>(std::clamp(std::nearbyint(freq * t), 0.0, 2e9)));
  PositionLabel->setText(qs(son::TextePosition(t)));
  PaintBox->update();
}

// The player is held while the window is active. Releasing it leaves fichierLecteur set, so
// OuvreLecteur can open the same file again on return.
void TWaveForm::Activation(bool active) {
  if (active) {
    if (Charge() && etat == Tetat::Charge) OuvreLecteur();
    return;
  }
  // another window may want the sound output
  ArretLecture();
  lecteur_.reset();
}

void TWaveForm::changeEvent(QEvent* e) {
  if (e->type() == QEvent::ActivationChange) Activation(isActiveWindow());
  QWidget::changeEvent(e);
}

// ---------------------------------------------------------------------------------------------------------------
// saving

void TWaveForm::SaveFileBtnClick() {
  // VexmetraBtnClick calls this too; the button's state is the test for a recording still to be
  // saved.
  if (!SaveFileBtn->isEnabled()) return;
  QFileDialog d(this);
  d.setOption(QFileDialog::DontUseNativeDialog);
  // the replace question is the program's own, below
  d.setOption(QFileDialog::DontConfirmOverwrite);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setNameFilters({"Fichier son (*.wav)"});
  d.setDefaultSuffix("wav");
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  const std::string nom = d.selectedFiles().front().toStdString();
  std::error_code err;
  if (std::filesystem::exists(nom, err)) {
    const std::string seul = std::filesystem::path(nom).filename().string();
    const std::string q = qs(son::MsgFichierExiste).arg(qs(seul)).toStdString();
    if (!OuiNon(q)) return;
  }
  // fichierLecteur is empty when the player could not open the file; the recording is then read
  // under its own name.
  const std::string source = fichierLecteur.empty() ? nomFichierWav : fichierLecteur;
  // The source is wholly in memory before the target is written, so choosing the very same file
  // does not destroy it before it is read.
  const std::optional<std::string> octets = LitFichierEntier(source);
  if (!octets || !EcritFichierAtomique(nom, *octets)) {
    // the recording stays where it is, and can be saved again
    AfficheErreur(std::string(son::MsgSauvegardeImpossible) + nom);
    return;
  }
  // The player moves to the saved copy. It has to be dropped first, because OuvreLecteur keeps a
  // player that already exists whatever fichierLecteur says.
  if (!fichierLecteur.empty() && !std::filesystem::equivalent(fichierLecteur, nom, err)) {
    ArretLecture();
    lecteur_.reset();
    fichierLecteur = nom;
    if (!OuvreLecteur()) fichierLecteur.clear();
  }
  SaveFileBtn->setEnabled(false);
  MajBoutons();
}
