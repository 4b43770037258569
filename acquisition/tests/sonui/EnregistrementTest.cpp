// The sound window's recording, playback and saving, and the recording-mode dialog, over the audio layer's fakes;
// one recording through a private PulseAudio daemon.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../son/OutilsSon.h"
#include "acquisition/son/EnregistrementSon.h"
#include "acquisition/wave/HoteSon.h"
#include "acquisition/wave/TestWavDlg.h"
#include "acquisition/wave/WaveForm.h"
#include "base/Essais.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "platform/Dialogues.h"
#include "platform/audio/Son.h"
#include "platform/audio/tests/ServeurPulse.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string LitTout(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A player that tells when the window lets it go.
struct TlecteurEssai : TlecteurSonFactice {
  // Counts the players alive in the whole process. With a single window it is 0 or 1, which is how
  // the tests see the output released and reopened.
  static inline int vivants = 0;
  TlecteurEssai() { ++vivants; }
  ~TlecteurEssai() override { --vivants; }
};

// Holds one sound window whose player, input, dialogs and host are all fakes, so that a test
// drives time and sound itself. Nothing arrives until Delivre is called, and the countdown
// advances only through Timer1Timer unless events are left to run.
class Enregistrement : public ::testing::Test {
public:
  void SetUp() override {
    char modele[] = "/tmp/vexenregXXXXXX";
    ASSERT_NE(::mkdtemp(modele), nullptr);
    dossier_ = modele;
    // The temporary files get a folder of their own, apart from the settings file and the files
    // that the tests save, so that Temporaires lists nothing else.
    fs::create_directory(dossier_ + "/tmp");
    ResetContexte();
    dossiers().RepertoireTemp = dossier_ + "/tmp/";
    dossiers().NomFichierIni = dossier_ + "/vexmetra.ini";
    services().dialogues = &dialogues_;
    modele_.modes = {{11025, 8}, {11025, 16}, {22050, 8}, {22050, 16}, {44100, 8}, {44100, 16}};
    // Called each time the window needs a player. The window owns the object; lecteur_ only points
    // to the latest one and is no longer valid once the window has released it.
    DefinitCreateurLecteurSon([this] {
      auto l = std::make_unique<TlecteurEssai>();
      // Copied at creation: a change to sortie_ acts on the next player, not on the one already
      // open.
      l->sortie = sortie_;
      lecteur_ = l.get();
      return l;
    });
    DefinitCreateurSourceSon([this] {
      // Each input starts as a copy of modele_, so modes and failures must be set there before the
      // window opens its input. Later adjustments go through source_.
      auto s = std::make_unique<TsourceSonFactice>(modele_);
      source_ = s.get();
      return s;
    });
    // Built last, once the folders, dialogs and creators it may call on are in place.
    f_ = std::make_unique<TWaveForm>(hote_);
    f_->resize(804, 500);
  }
  void TearDown() override {
    // The window goes first, while the creators, the host and the dialogs it refers to still
    // exist.
    f_.reset();
    DefinitCreateurLecteurSon(nullptr);
    DefinitCreateurSourceSon(nullptr);
    DefinitPuitsDialogues(nullptr);
    ResetContexte();
    fs::remove_all(dossier_);
  }
  // The four buttons in one value, so that a row of a table can state them together and a single
  // comparison covers them.
  struct Boutons {
    bool jouer, stop, enregistrer, sauver;
    bool operator==(const Boutons&) const = default;
  };
  Boutons Etat() const {
    return {f_->PlayBtn->isEnabled(), f_->StopBtn->isEnabled(), f_->RecordBtn->isEnabled(),
            f_->SaveFileBtn->isEnabled()};
  }
  // The countdown after "Stop" run to its end, then the queued reopening.
  void FinDuCompte() {
    // Ten ticks at most: a countdown that never ended would fail the checks that follow instead of
    // hanging the run.
    for (int k = 0; k < 10 && f_->etat == TWaveForm::Tetat::Arret; ++k) f_->Timer1Timer();
    QApplication::processEvents();
  }
  // n samples recorded in the window's mode.
  void Enregistre(long long n) {
    // The input exists only from this click on, so source_ may not be used before it. The fatal
    // check leaves this helper only; the calling test goes on.
    f_->RecordBtnClick();
    ASSERT_EQ(f_->etat, TWaveForm::Tetat::Enregistre);
    source_->Delivre(n);
    f_->StopBtnClick();
    FinDuCompte();
  }
  std::vector<std::string> Temporaires() const {
    std::vector<std::string> l;
    for (const auto& e : fs::directory_iterator(dossier_ + "/tmp")) l.push_back(e.path().filename().string());
    return l;
  }
  // Saves a picture in the current folder for a person to look at; it is not compared with
  // anything.
  void Rend(QWidget& w, const char* nom) {
    QApplication::processEvents();
    w.grab().save(nom);
  }

  THoteSonMemoire hote_;
  TDialoguesMemoire dialogues_;
  TsourceSonFactice modele_;
  // Not owned. It points to the latest input created, whether by the window or by the mode dialog.
  TsourceSonFactice* source_ = nullptr;
  TlecteurSonFactice* lecteur_ = nullptr;
  bool sortie_ = true;
  // Declared after the host and the dialogs, so it is also destroyed before them.
  std::unique_ptr<TWaveForm> f_;
  std::string dossier_;
};

using Tetat = TWaveForm::Tetat;

// Each command in each state, and the buttons afterwards.
TEST_F(Enregistrement, TableDesEtats) {
  // Three commands in five states make the fifteen rows. A command that makes no sense in a state
  // leaves both state and buttons alone, as Jouer does while recording. Charge shows the save
  // button off here because the sound was opened from a file, not recorded.
  enum Tcommande { Jouer, Stop, Enregistrer };
  const struct {
    Tetat depart;
    Tcommande commande;
    Tetat arrivee;
    Boutons boutons;
  } cas[] = {
      {Tetat::Vide, Jouer, Tetat::Vide, {false, false, true, false}},
      {Tetat::Vide, Stop, Tetat::Vide, {false, false, true, false}},
      {Tetat::Vide, Enregistrer, Tetat::Enregistre, {false, true, false, false}},
      {Tetat::Charge, Jouer, Tetat::Joue, {false, true, false, false}},
      {Tetat::Charge, Stop, Tetat::Charge, {true, false, true, false}},
      {Tetat::Charge, Enregistrer, Tetat::Enregistre, {false, true, false, false}},
      {Tetat::Joue, Jouer, Tetat::Joue, {false, true, false, false}},
      {Tetat::Joue, Stop, Tetat::Charge, {true, false, true, false}},
      {Tetat::Joue, Enregistrer, Tetat::Joue, {false, true, false, false}},
      {Tetat::Enregistre, Jouer, Tetat::Enregistre, {false, true, false, false}},
      {Tetat::Enregistre, Stop, Tetat::Arret, {false, false, false, false}},
      {Tetat::Enregistre, Enregistrer, Tetat::Enregistre, {false, true, false, false}},
      {Tetat::Arret, Jouer, Tetat::Arret, {false, false, false, false}},
      {Tetat::Arret, Stop, Tetat::Arret, {false, false, false, false}},
      {Tetat::Arret, Enregistrer, Tetat::Arret, {false, false, false, false}},
  };
  for (const auto& c : cas) {
    // A new window for each row, so no state carries over from the previous one.
    f_ = std::make_unique<TWaveForm>(hote_);
    f_->resize(804, 500);
    EXPECT_EQ(Etat(), (Boutons{false, false, true, false}));
    if (c.depart == Tetat::Charge || c.depart == Tetat::Joue) ASSERT_FALSE(f_->OuvreFichier(Son("lent.wav")));
    if (c.depart == Tetat::Joue) f_->PlayBtnClick();
    // The starting states build on each other: Arret is reached by recording and then stopping,
    // Joue by opening and then playing.
    if (c.depart == Tetat::Enregistre || c.depart == Tetat::Arret) f_->RecordBtnClick();
    if (c.depart == Tetat::Arret) f_->StopBtnClick();
    ASSERT_EQ(f_->etat, c.depart);
    switch (c.commande) {
      case Jouer: f_->PlayBtnClick(); break;
      case Stop: f_->StopBtnClick(); break;
      case Enregistrer: f_->RecordBtnClick(); break;
    }
    EXPECT_EQ(f_->etat, c.arrivee) << static_cast<int>(c.depart) << " " << c.commande;
    EXPECT_EQ(Etat(), c.boutons) << static_cast<int>(c.depart) << " " << c.commande;
  }
  // Commands that are ignored stay silent too: none of the fifteen may raise an error message.
  EXPECT_TRUE(dialogues_.erreurs.empty());
}

// The WAV written has the mode's rate and bits (soxi) and the injected sine's RMS (sox stat); it comes back as the
// window's sound through the queued reopening.
TEST_F(Enregistrement, EnregistrementEcritLeWavEtLeMontre) {
  const struct {
    uint32_t freq;
    int bits;
    // An 8-bit sample moves in steps of 1/128, a 16-bit one in steps of 1/32768, so the coarser
    // recording is allowed a larger error.
    double tolerance;  // on the RMS, a step of the samples
  } cas[] = {{11025, 8, 1.0 / 128}, {44100, 16, 1.0 / 32768}, {22050, 16, 1.0 / 32768}};
  for (const auto& c : cas) {
    // A sound is loaded first, so that the empty NomFichier after the click proves that the window
    // dropped it.
    ASSERT_FALSE(f_->OuvreFichier(Son("lent.wav")));
    f_->FreqEch = c.freq;
    f_->NBits = c.bits;
    f_->RecordBtnClick();
    ASSERT_EQ(f_->etat, Tetat::Enregistre);
    EXPECT_TRUE(f_->NomFichier.empty());  // the plots go blank
    EXPECT_EQ(source_->frequence, static_cast<int>(c.freq));
    EXPECT_EQ(source_->bits, c.bits);
    // Set after the click, because the input it belongs to was created by that click.
    source_->amplitude = 0.6;
    source_->frequenceSinus = 1000;
    // For 11025 Hz this is 44177 samples, just over the limit, so the sound stays in the window.
    const long long n = 4 * c.freq + 77;  // over the 44,100 samples that go to the document at once
    // Delivered in two parts, 22088 then 22089 samples for 11025 Hz, to check that the parts are
    // joined without loss.
    source_->Delivre(n / 2);
    source_->Delivre(n - n / 2);
    f_->StopBtnClick();
    // both greyed until the countdown ends
    EXPECT_EQ(Etat(), (Boutons{false, false, false, false}));
    EXPECT_TRUE(f_->Timer1->isActive());
    // With a maximum of 1 the countdown takes two ticks: the first leaves the state at Arret, the
    // second ends it.
    EXPECT_EQ(f_->compteurMax, 1);
    f_->Timer1Timer();
    EXPECT_EQ(f_->etat, Tetat::Arret);
    f_->Timer1Timer();
    EXPECT_EQ(f_->etat, Tetat::Vide);
    EXPECT_FALSE(f_->Timer1->isActive());
    // Kept before events are processed, so that it can be compared with the name the window shows
    // after the reopening.
    const std::string wav = f_->nomFichierWav;
    ASSERT_TRUE(fs::exists(wav));
    EXPECT_TRUE(f_->NomFichier.empty());  // shown after the queued call
    QApplication::processEvents();
    EXPECT_EQ(f_->NomFichier, wav);
    EXPECT_EQ(f_->etat, Tetat::Charge);
    EXPECT_EQ(Etat(), (Boutons{true, false, true, true}));
    EXPECT_EQ(f_->vecteurSon.NbrePoints(), n);
    EXPECT_EQ(f_->FreqEch, c.freq);
    std::string soxi;
    // Each option prints one line, so the text reads rate, bits, channels and samples; the first
    // case gives 11025, 8, 1 and 44177.
    for (const char* option : {"-r", "-b", "-c", "-s"})
      soxi += SortieCommande(std::string("soxi ") + option + " '" + wav + "' 2>/dev/null");
    EXPECT_EQ(soxi, std::to_string(c.freq) + "\n" + std::to_string(c.bits) + "\n1\n" + std::to_string(n) + "\n")
        << "soxi (sox, scripts/install-deps.sh)";
    const std::string stat = SortieCommande("sox '" + wav + "' -n stat 2>&1");
    const auto p = stat.find("RMS     amplitude:");
    ASSERT_NE(p, std::string::npos) << stat;
    // The label is 18 characters long and the number follows it. A sine of amplitude 0.6 has an
    // RMS of 0.6 / 1.414, about 0.424.
    EXPECT_NEAR(std::stod(stat.substr(p + 18)), 0.6 / std::sqrt(2.0), c.tolerance + 1e-4) << c.bits;
  }
  EXPECT_TRUE(dialogues_.erreurs.empty());
  // Three recordings leave one file, so a new recording does not pile up beside the former ones.
  EXPECT_EQ(Temporaires().size(), 1u);
}

// A recording under 44,100 samples goes to the document at once, after the question about saving it.
TEST_F(Enregistrement, EnregistrementCourtVersLeDocument) {
  // 30000 samples are under the limit whatever the rate. The prepared answer is No, so the
  // question is asked but the sound goes straight to a new page of the document, and the host is
  // told with FinOuvertureSon.
  f_->FreqEch = 22050;
  f_->NBits = 16;
  dialogues_.reponses = {false};
  Enregistre(30000);
  ASSERT_EQ(dialogues_.questions.size(), 1u);
  EXPECT_EQ(dialogues_.questions[0], "Sauvegarde préliminaire des données dans un fichier Wav ?");
  EXPECT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().pages[1]->nmes(), 30000);
  EXPECT_TRUE(hote_.appels.contains("FinOuvertureSon"));
}

TEST_F(Enregistrement, EchecsSignalesEtEtatCoherent) {
  const std::string echec = "Échec de l'enregistrement du son : ";
  const struct {
    const char* quoi;
    // Run before the click, on the model of the input or on the folders; the failure then shows
    // when recording starts, or at its end for the missing folder.
    std::function<void(Enregistrement&)> prepare;
    std::function<void(Enregistrement&)> pendant;  // while recording
    std::string message;
  } cas[] = {
      {"no input", [](Enregistrement& t) { t.modele_.existe = false; }, nullptr, "Pas d'entrée son"},
      {"mode refused", [](Enregistrement& t) { t.modele_.modes = {{44100, 16}}; }, nullptr,
       echec + "l'entrée son refuse le mode 11025 Hz 16 bits"},
      {"start fails", [](Enregistrement& t) { t.modele_.echec = TechecSource::Demarrage; }, nullptr,
       echec + "l'entrée son ne démarre pas"},
      {"device lost", nullptr,
       [](Enregistrement& t) {
         // Enough samples were received to keep a sound, yet a lost device discards them all. The
         // failure is handled through the event queue, hence the processEvents.
         t.source_->Delivre(50000);
         t.source_->Panne();
         QApplication::processEvents();
       },
       echec + "l'entrée son s'est interrompue"},
      {"nothing received", nullptr, [](Enregistrement& t) { t.f_->StopBtnClick(); t.FinDuCompte(); },
       echec + "aucun échantillon reçu"},
      {"no temporary folder", [](Enregistrement&) { dossiers().RepertoireTemp = "/proc/vex/absent/"; },
       [](Enregistrement& t) {
         // Recording starts normally without a usable folder; the error comes only when the sound
         // is to be written after the stop.
         t.source_->Delivre(50000);
         t.f_->StopBtnClick();
         t.FinDuCompte();
       },
       echec + "Aucun dossier temporaire privé : le son ne peut être converti"},
  };
  for (const auto& c : cas) {
    // Undoes what the previous case did to the model. It works because the input is copied from it
    // only at the click.
    modele_ = TsourceSonFactice();
    modele_.modes = {{11025, 16}};
    // Set again for each case, as the last one points it to a folder that cannot be created.
    dossiers().RepertoireTemp = dossier_ + "/tmp/";
    dialogues_.erreurs.clear();
    f_ = std::make_unique<TWaveForm>(hote_);
    f_->FreqEch = 11025;
    f_->NBits = 16;
    if (c.prepare) c.prepare(*this);
    f_->RecordBtnClick();
    if (c.pendant) {
      // Fatal, because the steps that follow use source_, which is valid only while the recording
      // runs.
      ASSERT_EQ(f_->etat, Tetat::Enregistre) << c.quoi;
      c.pendant(*this);
    }
    // Comparing the whole list checks that the failure is reported exactly once.
    EXPECT_EQ(dialogues_.erreurs, std::vector<std::string>{c.message}) << c.quoi;
    EXPECT_EQ(f_->etat, Tetat::Vide) << c.quoi;
    EXPECT_EQ(Etat(), (Boutons{false, false, true, false})) << c.quoi;
    EXPECT_TRUE(f_->NomFichier.empty());
    EXPECT_TRUE(Temporaires().empty()) << c.quoi;  // nothing half-written
    // Lets a queued reopening run if one was posted by mistake: the window must still be empty
    // afterwards.
    QApplication::processEvents();
    EXPECT_EQ(f_->etat, Tetat::Vide) << c.quoi;
  }
}

// The bytes played are the extract's samples of the file (numpy's slice); the cursor, the loop, the end.
TEST_F(Enregistrement, LectureDeLExtrait) {
  f_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f_.get()));
  ASSERT_FALSE(f_->OuvreFichier(Son("lent.wav")));  // 100,000 samples at 22,050 Hz
  // Both bounds are included in what is played, which is why the Python slice ends at 67891.
  f_->debut = 12345;
  f_->fin = 67890;
  f_->PaintBox->update();
  QApplication::processEvents();
  const std::string numpy = SortieCommande(std::string(VEX_PYTHON) +
                                           " -c \"import sys, numpy as np; from scipy.io import wavfile; "
                                           "r, x = wavfile.read(sys.argv[1]); "
                                           "sys.stdout.write(x[12345:67891].astype('<i2').tobytes().hex())\" '" +
                                           Son("lent.wav") + "'");
  // Each 16-bit sample makes 4 hexadecimal digits, so 55546 samples make 222184 characters.
  ASSERT_EQ(numpy.size(), 4u * (67890 - 12345 + 1)) << "python3 with numpy and scipy";
  f_->PlayBtnClick();
  ASSERT_EQ(f_->etat, Tetat::Joue);
  std::string hex;
  // Lowercase digits, high half first, to match the output of Python's hex().
  for (unsigned char o : lecteur_->joue) {
    const char* chiffres = "0123456789abcdef";
    hex += chiffres[o >> 4];
    hex += chiffres[o & 15];
  }
  EXPECT_EQ(hex, numpy);
  EXPECT_TRUE(f_->Timer1->isActive());
  EXPECT_TRUE(f_->PositionLabel->isVisibleTo(f_.get()));
  EXPECT_EQ(f_->positionPB, f_->debutPB);
  // one second in: the cursor at the sample debut + 22050
  lecteur_->position = 1.0;
  f_->Timer1Timer();
  // The cursor follows the player's time from the start of the extract: 12345 + 1.0 x 22050 =
  // 34395.
  EXPECT_EQ(f_->positionPB, f_->graphe.Xecran(12345 + 22050));
  // The label gives the time in the whole file, not in the extract: 34395 / 22050 = 1.56 s, shown
  // as 1,6.
  EXPECT_EQ(f_->PositionLabel->text().toStdString(), "1,6 s");
  Rend(*f_, "wave_lecture.png");
  // a selection change while it plays: the band moves, the duration and zoom wait
  const std::string duree = f_->DureeLabel->text().toStdString();
  // The press falls on the left edge of the selection, so the drag moves debut 30 pixels to the
  // right.
  QTest::mousePress(f_->PaintBox, Qt::LeftButton, {}, QPoint(f_->debutPB, 100));
  QTest::mouseMove(f_->PaintBox, QPoint(f_->debutPB + 30, 100));
  QTest::mouseRelease(f_->PaintBox, Qt::LeftButton, {}, QPoint(f_->debutPB + 30, 100));
  EXPECT_NE(f_->debut, 12345);
  EXPECT_EQ(f_->DureeLabel->text().toStdString(), duree);
  // the loop plays again until "Stop"
  f_->BoucleCB->setChecked(true);
  const int lectures = lecteur_->lectures;
  lecteur_->Termine();
  // The end of playing is handled through the event queue, so neither the loop nor the return to
  // Charge happens before this call.
  QApplication::processEvents();
  EXPECT_EQ(lecteur_->lectures, lectures + 1);
  EXPECT_EQ(f_->etat, Tetat::Joue);
  QTest::mouseClick(f_->StopBtn, Qt::LeftButton);
  EXPECT_EQ(f_->etat, Tetat::Charge);
  EXPECT_FALSE(f_->Timer1->isActive());
  EXPECT_FALSE(f_->PositionLabel->isVisibleTo(f_.get()));
  EXPECT_NE(f_->DureeLabel->text().toStdString(), duree);  // updated again
  // without the loop the end comes back to the loaded state
  f_->BoucleCB->setChecked(false);
  QTest::mouseClick(f_->PlayBtn, Qt::LeftButton);
  lecteur_->Termine();
  QApplication::processEvents();
  EXPECT_EQ(f_->etat, Tetat::Charge);
  // -1 means that no cursor is drawn.
  EXPECT_EQ(f_->positionPB, -1);
  // 0.55 s or less: no moving cursor
  f_->debut = 1000;
  // 0.55 x 22050 is 12127.5, so this is the longest extract that still plays without a moving
  // cursor.
  f_->fin = 1000 + 12127;  // 0.55 s at 22,050 Hz
  QTest::mouseClick(f_->PlayBtn, Qt::LeftButton);
  EXPECT_EQ(f_->etat, Tetat::Joue);
  EXPECT_FALSE(f_->Timer1->isActive());
  // Two bytes per sample, and 1000..13127 holds 12128 samples with both ends.
  EXPECT_EQ(lecteur_->joue.size(), 2u * 12128);
  // deactivation stops and releases the output; activation opens it again
  f_->Activation(false);
  EXPECT_EQ(f_->etat, Tetat::Charge);
  // The output is really released while the window is inactive, yet the play button stays on,
  // since the sound is still loaded.
  EXPECT_EQ(TlecteurEssai::vivants, 0);
  EXPECT_TRUE(f_->PlayBtn->isEnabled());
  f_->Activation(true);
  EXPECT_EQ(TlecteurEssai::vivants, 1);
  // an output that refuses
  sortie_ = false;
  // Deactivating drops the working player; the next click then has to create one, which takes the
  // refusal from sortie_.
  f_->Activation(false);
  QTest::mouseClick(f_->PlayBtn, Qt::LeftButton);
  EXPECT_EQ(dialogues_.erreurs, std::vector<std::string>{"Lecture impossible"});
  EXPECT_EQ(f_->etat, Tetat::Charge);
  EXPECT_TRUE(f_->PlayBtn->isEnabled());
}

// "Sauver (wav)": a new file, an existing one (asked; No changes nothing), a failure keeping the command.
TEST_F(Enregistrement, SauvegardeDeLEnregistrement) {
  f_->FreqEch = 44100;
  f_->NBits = 16;
  // 50000 samples are over the limit, so the recording stays in the window and can be saved.
  Enregistre(50000);
  ASSERT_EQ(f_->etat, Tetat::Charge);
  ASSERT_TRUE(f_->SaveFileBtn->isEnabled());
  // Read before any saving, so the final comparison does not depend on what becomes of the
  // temporary file.
  const std::string temp = LitTout(f_->nomFichierWav);
  std::string choisi;
  // One handler serves the three savings: it reads choisi when the dialog appears, so each step
  // only has to change that variable.
  DefinitPuitsDialogues([&](QDialog& d) {
    auto& fd = dynamic_cast<QFileDialog&>(d);
    EXPECT_EQ(fd.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(fd.nameFilters(), QStringList{"Fichier son (*.wav)"});
    fd.selectFile(QString::fromStdString(choisi));
    // Queued, so that the dialog accepts from the event loop after this handler has returned.
    QMetaObject::invokeMethod(&fd, "accept", Qt::QueuedConnection);
  });
  // a read-only folder: reported, the command stays
  fs::create_directory(dossier_ + "/lecture");
  choisi = dossier_ + "/lecture/voix.wav";
  {
    // The refusal lasts only for this block; the savings that follow need to write again.
    TEcritureRefusee refus(dossier_ + "/lecture");
    QTest::mouseClick(f_->SaveFileBtn, Qt::LeftButton);
  }
  EXPECT_EQ(dialogues_.erreurs, std::vector<std::string>{"Enregistrement impossible : " + choisi});
  EXPECT_FALSE(fs::exists(choisi));
  EXPECT_TRUE(f_->SaveFileBtn->isEnabled());
  // an existing file: No leaves it
  choisi = dossier_ + "/voix.wav";
  { std::ofstream(choisi) << "ancien"; }
  // This single answer is used by the next click. The click after it finds none prepared and
  // counts as Yes, as the replaced file shows.
  dialogues_.reponses = {false};
  QTest::mouseClick(f_->SaveFileBtn, Qt::LeftButton);
  ASSERT_EQ(dialogues_.questions.size(), 1u);
  EXPECT_EQ(dialogues_.questions[0], "Le fichier voix.wav existe déjà. Le remplacer ?");
  EXPECT_EQ(LitTout(choisi), "ancien");
  EXPECT_TRUE(f_->SaveFileBtn->isEnabled());
  // Yes: replaced by the recording
  QTest::mouseClick(f_->SaveFileBtn, Qt::LeftButton);
  EXPECT_EQ(LitTout(choisi), temp);
  // Once saved, the recording has nothing left to save, and the player reads the chosen file
  // instead of the temporary one.
  EXPECT_FALSE(f_->SaveFileBtn->isEnabled());
  EXPECT_EQ(f_->fichierLecteur, choisi);
  EXPECT_EQ(lecteur_->fichier, choisi);
  EXPECT_TRUE(f_->PlayBtn->isEnabled());
  // Still the one error of the read-only folder: neither the refusal to replace nor the final
  // saving added another.
  EXPECT_EQ(dialogues_.erreurs.size(), 1u);
}

// ---------------------------------------------------------------------------------------------------------------
// the mode dialog

class ModeEnregistrement : public Enregistrement {
protected:
  // Buffers of n bytes of the current signal.
  void Tampons(int nombre) {
    // Both give 4096 bytes: 4096 samples of one byte or 2048 of two. The bits are read again at
    // each turn because a change of mode can happen between buffers.
    for (int k = 0; k < nombre; ++k) source_->Delivre(source_->bits == 8 ? 4096 : 2048);
  }
};

TEST_F(ModeEnregistrement, ListeEtLigneParDefaut) {
  modele_.modes = {{11025, 16}, {22050, 16}, {44100, 16}};
  const struct {
    uint32_t freq;
    int bits, indexMode, ligne;
  } cas[] = {{22050, 16, 0, 1}, {22050, 8, 0, 0}, {44100, 8, 1, 1}, {11025, 8, 4, 2}};
  for (const auto& c : cas) {
    TTestWavDlg d(c.freq, c.bits, c.indexMode);
    ASSERT_TRUE(d.Pret());
    ASSERT_EQ(d.items.size(), 3u);
    EXPECT_EQ(d.items[0]->text().toStdString(), "11025 Hz 16 bits");
    EXPECT_EQ(d.Ligne(), c.ligne) << c.freq << " " << c.bits << " " << c.indexMode;
    EXPECT_EQ(d.windowTitle().toStdString(), "Choix du mode d'enregistrement Micro factice");
    EXPECT_FALSE(d.AucunMode->isVisibleTo(&d));
    // The input already runs in the mode of the chosen line, so the meter measures what would be
    // recorded.
    EXPECT_EQ(source_->frequence, static_cast<int>(d.ModeChoisi().frequence));
  }
}

// The meter holds a peak for iMaxi + 1 buffers, the loud one included, then falls to the level of
// the current one. The steps follow one another on the same dialog, so the count of buffers
// delivered so far matters to each check.
TEST_F(ModeEnregistrement, NiveauEtCreteTenue) {
  // silent 8-bit: 0
  TTestWavDlg d(11025, 8, 0);
  d.show();
  source_->signal = TsourceSonFactice::Tsignal::Silence;
  Tampons(2);
  EXPECT_EQ(d.VolumePB->value(), 0);
  EXPECT_EQ(d.niveau, 0);
  // a loud buffer held over iMaxi + 1 = 5 buffers at 11,025 Hz, 8 bits
  source_->signal = TsourceSonFactice::Tsignal::Sinus;
  source_->amplitude = 0.5;
  Tampons(1);
  // The level is the amplitude on a scale of 128: 0.5 gives 64, and full scale gives 128.
  EXPECT_EQ(d.niveau, 64);
  EXPECT_EQ(d.CourantB->x(), d.VolumePB->x() + 2 * 64 - 2);
  source_->signal = TsourceSonFactice::Tsignal::Silence;
  // With the loud buffer these make five, so the peak still shows; the next silent one brings the
  // meter to 0.
  Tampons(4);
  EXPECT_EQ(d.VolumePB->value(), 64);
  Tampons(1);
  EXPECT_EQ(d.VolumePB->value(), 0);
  // half a buffer is not a buffer
  source_->signal = TsourceSonFactice::Tsignal::PleineEchelle;
  source_->Delivre(2000);
  EXPECT_EQ(d.VolumePB->value(), 0);
  // another mode: taken at the next complete buffer
  d.items[5]->setChecked(true);  // 44100 Hz 16 bits
  // The choice is only noted here; the input keeps its 8 bits until the buffer under way is
  // complete.
  EXPECT_TRUE(d.change_invoked);
  EXPECT_EQ(source_->bits, 8);
  const int demarrages = source_->demarrages;
  // 2000 + 2096 = 4096 completes the 8-bit buffer begun above, which restarts the input once in
  // the new mode.
  source_->Delivre(2096);
  EXPECT_EQ(source_->demarrages, demarrages + 1);
  EXPECT_EQ(source_->frequence, 44100);
  EXPECT_EQ(source_->bits, 16);
  EXPECT_EQ(d.crete.iMaxi, 32);
  // full scale 16-bit: 128
  Tampons(1);
  EXPECT_EQ(d.niveau, 128);
  EXPECT_EQ(d.VolumePB->value(), 128);
  source_->signal = TsourceSonFactice::Tsignal::Sinus;
  source_->amplitude = 0.3;
  // The hold is now 33 buffers: the full-scale one and these 32. The one after them shows the
  // weaker sine, about 0.3 x 128 = 38.
  Tampons(32);
  EXPECT_EQ(d.VolumePB->value(), 128);
  Tampons(1);
  EXPECT_LT(d.VolumePB->value(), 128);
  Rend(d, "mode_enregistrement.png");
}

// Closing waits for the pending buffer; OK gives the window the rate and bits, not the default line.
TEST_F(ModeEnregistrement, FermetureEnDeuxTempsEtOK) {
  f_->FreqEch = 11025;
  f_->NBits = 16;
  // A value that differs from the line chosen below, to show that OK leaves the default line
  // alone.
  f_->IndexMode = 3;
  bool vuOuvert = false, vuFerme = false;
  DefinitPuitsDialogues([&](QDialog& q) {
    auto& d = dynamic_cast<TTestWavDlg&>(q);
    d.items[4]->setChecked(true);  // 44100 Hz 8 bits
    // Runs once the dialog's own event loop has started, since closing is spread over several
    // turns of it.
    QTimer::singleShot(0, &d, [&] {
      QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
      // Right after OK the input is stopped and the closing requested, but the dialog is still
      // visible; it disappears at a later turn.
      vuOuvert = d.isVisible() && d.close_invoked && !source_->EnCours();
      QTimer::singleShot(0, &d, [&] { vuFerme = !d.isVisible(); });
    });
  });
  QTest::mouseClick(f_->ModeBtn, Qt::LeftButton);
  EXPECT_TRUE(vuOuvert);
  EXPECT_TRUE(vuFerme);
  EXPECT_EQ(f_->FreqEch, 44100u);
  EXPECT_EQ(f_->NBits, 8);
  EXPECT_EQ(f_->IndexMode, 3);
  // Annuler changes nothing
  DefinitPuitsDialogues([&](QDialog& q) {
    auto& d = dynamic_cast<TTestWavDlg&>(q);
    // Another mode is selected before Annuler, so that an unchanged window proves the choice was
    // dropped.
    d.items[0]->setChecked(true);
    QTimer::singleShot(0, &d, [&] { QTest::mouseClick(d.BitBtn2, Qt::LeftButton); });
  });
  QTest::mouseClick(f_->ModeBtn, Qt::LeftButton);
  EXPECT_EQ(f_->FreqEch, 44100u);
  EXPECT_EQ(f_->NBits, 8);
  EXPECT_TRUE(dialogues_.erreurs.empty());
}

// A failure while opening prevents the dialog from appearing at all; one that comes while it is
// shown must close it. Either way there is a single message and the window keeps its mode.
TEST_F(ModeEnregistrement, EchecsEtAucunMode) {
  const struct {
    const char* quoi;
    std::function<void(Enregistrement&)> prepare;
    std::function<void(Enregistrement&)> pendant;
    std::string message;
  } cas[] = {
      {"no input", [](Enregistrement& t) { t.modele_.existe = false; }, nullptr, "Pas d'entrée son"},
      {"open", [](Enregistrement& t) { t.modele_.echec = TechecSource::Ouverture; }, nullptr,
       "Problem creating record handle"},
      {"start", [](Enregistrement& t) { t.modele_.echec = TechecSource::Demarrage; }, nullptr, "Start error"},
      {"lost", nullptr, [](Enregistrement& t) { t.source_->Panne(); }, "In UnPrepare error"},
  };
  for (const auto& c : cas) {
    modele_ = TsourceSonFactice();
    modele_.modes = {{11025, 16}};
    dialogues_.erreurs.clear();
    if (c.prepare) c.prepare(*this);
    bool montre = false, ferme = false;
    DefinitPuitsDialogues([&](QDialog& d) {
      montre = true;
      // Waits for the dialog's loop, then causes the loss; the nested call looks at the dialog one
      // turn later.
      QTimer::singleShot(0, &d, [&] {
        c.pendant(*this);
        QTimer::singleShot(0, &d, [&] { ferme = !d.isVisible(); });
        QTimer::singleShot(50, &d, [&d] { d.reject(); });  // not to hang when it failed to close
      });
    });
    QTest::mouseClick(f_->ModeBtn, Qt::LeftButton);
    EXPECT_EQ(dialogues_.erreurs, std::vector<std::string>{c.message}) << c.quoi;
    // Only the case with something to do during the dialog expects it to have been shown.
    EXPECT_EQ(montre, c.pendant != nullptr) << c.quoi;
    if (c.pendant) EXPECT_TRUE(ferme) << c.quoi;
    EXPECT_EQ(f_->FreqEch, 11025u);
  }
  // no listed mode: said, no meter, OK off, Annuler changes nothing
  modele_ = TsourceSonFactice();
  // The input exists and accepts a mode, but not one that the dialog lists, so the list is empty
  // without being an error.
  modele_.modes = {{48000, 16}};
  TTestWavDlg d(11025, 16, 0);
  ASSERT_TRUE(d.Pret());
  EXPECT_TRUE(d.items.empty());
  EXPECT_TRUE(d.AucunMode->isVisibleTo(&d));
  EXPECT_EQ(d.AucunMode->text().toStdString(), "Aucun mode d'enregistrement disponible");
  EXPECT_FALSE(d.BitBtn1->isEnabled());
  EXPECT_FALSE(source_->EnCours());
  d.show();
  Rend(d, "mode_aucun.png");
  QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
  EXPECT_FALSE(d.isVisible());
}

// The window while it records.
TEST_F(Enregistrement, RenduPendantLEnregistrement) {
  // Opening another file and changing the mode are both blocked while a recording runs, as are
  // playing and saving.
  f_->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f_.get()));
  f_->RecordBtnClick();
  source_->Delivre(5000);
  Rend(*f_, "wave_enregistrement.png");
  EXPECT_EQ(Etat(), (Boutons{false, true, false, false}));
  EXPECT_FALSE(f_->OpenFileBtn->isEnabled());
  EXPECT_FALSE(f_->ModeBtn->isEnabled());
}

// Through a private PulseAudio daemon: one window plays a 440 Hz tone into the null sink while another records its
// monitor (the mode dialog's meter hears it too); the recording's dominant frequency by numpy's FFT.
TEST(EnregistrementReel, La440EnregistreParLeMoniteur) {
  // No fake is installed here, so both windows and the dialog go through the real audio layer. The
  // order matters: the tone must be playing before the meter listens, and the dialog must be gone
  // before the recording starts.
  TserveurPulse serveur;
  // Returns the reason of a failure as text; an empty text means that the daemon runs.
  const QString probleme = serveur.Demarre();
  ASSERT_TRUE(probleme.isEmpty()) << probleme.toStdString();
  const std::string dossier = serveur.dossier.path().toStdString();
  fs::create_directory(dossier + "/tmp");
  ResetContexte();
  dossiers().RepertoireTemp = dossier + "/tmp/";
  dossiers().NomFichierIni = dossier + "/vexmetra.ini";
  TDialoguesMemoire dialogues;
  services().dialogues = &dialogues;
  const std::string la = dossier + "/la.wav";
  // Twelve seconds of tone outlast the 5 s allowed to the meter and the 2.5 s of recording that
  // follow.
  ASSERT_EQ(std::system(("sox -n -r 44100 -b 16 -c 1 '" + la + "' synth 12 sine 440 vol 0.5").c_str()), 0);
  THoteSonMemoire hote;
  TWaveForm joueur(hote), enregistreur(hote);
  ASSERT_FALSE(joueur.OuvreFichier(la));
  ASSERT_TRUE(joueur.PlayBtn->isEnabled());
  joueur.PlayBtnClick();
  ASSERT_EQ(joueur.etat, TWaveForm::Tetat::Joue) << (dialogues.erreurs.empty() ? "" : dialogues.erreurs[0]);
  QElapsedTimer h;
  h.start();
  {
    // the mode dialog lists the six modes and its meter hears the tone (amplitude 0.5: level about 64)
    TTestWavDlg d(44100, 16, 0);
    ASSERT_TRUE(d.Pret()) << (dialogues.erreurs.empty() ? "" : dialogues.erreurs[0]);
    EXPECT_EQ(d.items.size(), 6u);
    // The asked mode, 44100 Hz 16 bits, is the last of the six lines.
    EXPECT_EQ(d.Ligne(), 5);
    // a loaded machine may start the sound late: up to 5 s allowed
    while (d.niveau < 40 && h.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The tone should read 0.5 x 128 = 64; the range leaves room for a level still rising or
    // slightly over.
    EXPECT_GE(d.niveau, 40);
    EXPECT_LE(d.niveau, 70);
  }
  enregistreur.FreqEch = 44100;
  enregistreur.NBits = 16;
  enregistreur.RecordBtnClick();
  ASSERT_EQ(enregistreur.etat, TWaveForm::Tetat::Enregistre) << (dialogues.erreurs.empty() ? "" : dialogues.erreurs[0]);
  // 2.5 s is about 110000 samples, far over the 44,100 under which the sound would leave the
  // window for the document. Events must keep running meanwhile, or the audio would not be
  // delivered.
  const qint64 debut = h.elapsed();
  while (h.elapsed() < debut + 2500) QApplication::processEvents(QEventLoop::AllEvents, 20);
  enregistreur.StopBtnClick();
  // The real timer runs the countdown here, so the events are processed until it ends, up to 20 s
  // on the clock started with the tone.
  while (enregistreur.etat == TWaveForm::Tetat::Arret && h.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  // The reopening of the recorded file is queued when the countdown ends and may still be waiting.
  QApplication::processEvents();
  joueur.StopBtnClick();
  ASSERT_TRUE(dialogues.erreurs.empty()) << dialogues.erreurs[0];
  const std::string wav = enregistreur.nomFichierWav;
  ASSERT_TRUE(fs::exists(wav));
  EXPECT_GT(enregistreur.vecteurSon.NbrePoints(), 44100);
  const std::string sortie =
      SortieCommande(std::string(VEX_PYTHON) + " " + VEX_SONS_TESTS + "../sonui/frequence_dominante.py '" + wav + "'");
  ASSERT_FALSE(sortie.empty()) << "python3 with numpy and scipy";
  // The script prints the frequency, a space and the step between two frequencies of its analysis.
  // That step is the finest difference it can see, so it serves as the tolerance.
  const double f = std::stod(sortie), pas = std::stod(sortie.substr(sortie.find(' ')));
  EXPECT_NEAR(f, 440, pas) << sortie;
  // The document is shared by the process and no fixture cleans up after this test.
  ResetContexte();
}

}  // namespace
