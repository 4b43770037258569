/*
 * Drives the sound window through files, mouse, keys and buttons, then checks its fields and
 * labels, the document's pages and the temporary folder. A sound is opened into the window, an
 * extract is chosen between `debut` and `fin`, and the hand-over turns it into a page. The fixture
 * gives each test its own folder, an empty document and a shown window, while in-memory host and
 * dialogs record calls and errors for comparison. Pixel positions depend on the window size set in
 * `SetUp`, and pending events must be processed before the mouse or keyboard is used on a new
 * sound.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <memory>

#include "../son/OutilsSon.h"
#include "OutilsDocument.h"
#include "acquisition/wave/HoteSon.h"
#include "acquisition/wave/WaveForm.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Page.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;

namespace {
class WaveForm : public ::testing::Test {
protected:
  void SetUp() override {
    // `mkdtemp` replaces the X's in place, so this must be a writable array rather than a pointer
    // to a literal.
    char modele[] = "/tmp/vexwaveXXXXXX";
    ASSERT_NE(::mkdtemp(modele), nullptr);
    dossier_ = modele;
    fs::create_directory(dossier_ + "/tmp");
    // Must precede the window, whose constructor reads the settings file named here.
    NouveauDocument();
    f_ = std::make_unique<TWaveForm>(hote_);
    // A width of 804 leaves 800 pixels between the selection limits 2 and 802, on which the
    // expected sample numbers rest.
    f_->resize(804, 500);
    f_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f_.get()));
  }
  void TearDown() override {
    // The window goes first: its destruction writes the settings and removes its private sound
    // file, so the context and the folder must still exist.
    f_.reset();
    // A test's dialog handler may hold references to its local variables, which are gone by now.
    DefinitPuitsDialogues(nullptr);
    ResetContexte();
    fs::remove_all(dossier_);
  }
  // An empty document, the test's folders and dialogs kept.
  void NouveauDocument() {
    ResetContexte();
    // Set after the reset, so that each new document points to this test's folder and recorder.
    dossiers().RepertoireTemp = dossier_ + "/tmp/";
    dossiers().NomFichierIni = dossier_ + "/vexmetra.ini";
    services().dialogues = &dialogues_;
  }
  std::vector<std::string> Temporaires() const {
    std::vector<std::string> l;
    // Only the `tmp` subfolder is listed; the settings file sits one level higher and is not
    // counted.
    for (const auto& e : fs::directory_iterator(dossier_ + "/tmp")) l.push_back(e.path().filename().string());
    return l;
  }
  std::string Texte(QLabel* l) const { return l->text().toStdString(); }
  void Rend(const char* nom) {
    // Lets pending layout and painting finish before the picture is taken.
    QApplication::processEvents();
    f_->grab().save(nom);
  }
  // a press, moves and a release on the upper plot
  void Glisse(int de, int vers, int y = 100) {
    QTest::mousePress(f_->PaintBox, Qt::LeftButton, {}, QPoint(de, y));
    // One pixel at a time, so a drag that meets a limit stops right beside it. One big jump would
    // not show where the movement stops.
    for (int x = de; x != vers; x += vers > de ? 1 : -1) QTest::mouseMove(f_->PaintBox, QPoint(x, y));
    QTest::mouseMove(f_->PaintBox, QPoint(vers, y));
    QTest::mouseRelease(f_->PaintBox, Qt::LeftButton, {}, QPoint(vers, y));
  }

  THoteSonMemoire hote_;
  TDialoguesMemoire dialogues_;
  std::unique_ptr<TWaveForm> f_;
  std::string dossier_;
};
}  // namespace

TEST_F(WaveForm, ShortSoundGoesToANewDocumentAtOnce) {
  struct Cas {
    const char* fichier;
    int grandeurs;
    const char* reglage;
  } cas[] = {{"court.wav", 2, "RegleGrapheSon"}, {"stereocourt.wav", 3, "RegleGrapheSon stereo"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    NouveauDocument();
    // The same window and host serve both cases, so earlier calls must not count.
    hote_.appels.clear();
    EXPECT_TRUE(f_->OuvreFichier(Son(c.fichier)));
    EXPECT_TRUE(dialogues_.erreurs.empty());
    EXPECT_EQ(ctx().NbGrandeurs, c.grandeurs);
    // One sample less than a second at 44100 Hz: the sound is handed over during the opening,
    // whereas 44100 samples wait for the button.
    EXPECT_EQ(ctx().pages[1]->nmes(), 44099);
    EXPECT_EQ(ctx().pages[1]->CommentaireP, "Acquisition à fech=44100 Hz");
    EXPECT_EQ(ctx().genreAcquisition, 7);
    // The order counts too: the graph is set up for one or two channels, then the opening is
    // ended, and only then is the graph shown.
    EXPECT_EQ(hote_.appels, (QStringList{c.reglage, "FinOuvertureSon", "MontreGrapheVariab"}));
    EXPECT_FALSE(f_->isVisible());
    f_->show();
  }
}

TEST_F(WaveForm, OneSecondIsShownAndWaitsForTraiter) {
  // False here is no failure: the sound is loaded and waits in the window, as the empty error list
  // and the enabled button show.
  EXPECT_FALSE(f_->OuvreFichier(Son("mono16.wav")));
  EXPECT_TRUE(dialogues_.erreurs.empty());
  EXPECT_EQ(ctx().NbrePages, 0);
  EXPECT_TRUE(f_->isVisible());
  EXPECT_TRUE(f_->VexmetraBtn->isEnabled());
  EXPECT_TRUE(f_->PlayBtn->isEnabled());  // the player holds the private copy
  EXPECT_EQ(f_->windowTitle().toStdString(), "Vexmetra : lecture de fichier son [mono16.wav]");
  EXPECT_EQ(Texte(f_->DureeTot), "Durée=1,00 s");
  EXPECT_EQ(Texte(f_->DureeLabel), "Durée=1,00 s");
  EXPECT_EQ(Texte(f_->FreqLabel), "Fech=44100 Hz");
  EXPECT_EQ(Texte(f_->FreqVexLabel), "FeVex=44100 Hz");
  EXPECT_EQ(f_->pasTrace, 64);  // 44100 div 804 = 54
  Rend("wave_mono.png");
  QTest::mouseClick(f_->VexmetraBtn, Qt::LeftButton);
  EXPECT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().pages[1]->nmes(), 44100);
  EXPECT_FALSE(f_->isVisible());
}

TEST_F(WaveForm, CompressedSoundsOpenThroughThePrivateFileAndHandOver) {
  for (const char* fichier : {"la440.mp3", "la440.aac", "la440.m4a", "chirp.mp4"}) {
    SCOPED_TRACE(fichier);
    NouveauDocument();
    f_->show();
    EXPECT_FALSE(f_->OuvreFichier(Son(fichier)));
    ASSERT_TRUE(dialogues_.erreurs.empty()) << dialogues_.erreurs.front();
    // A compressed sound is read through its converted copy, so the current name is that of the
    // private file, not of the source.
    EXPECT_EQ(f_->NomFichier, f_->nomFichierWav);
    EXPECT_EQ(fs::path(f_->nomFichierWav).parent_path().string() + "/", dossiers().RepertoireTemp);
    // Still one file on later passes, although the same window has opened several sounds: private
    // copies do not pile up.
    EXPECT_EQ(Temporaires().size(), 1u);
    EXPECT_FALSE(f_->occupe);
    EXPECT_EQ(f_->percentdone, 100);
    EXPECT_TRUE(f_->VexmetraBtn->isEnabled());
    f_->VexmetraBtnClick();
    EXPECT_EQ(ctx().NbrePages, 1);
    // A lower bound, because lossy codecs can add padding samples and the exact count depends on
    // the decoder.
    EXPECT_GT(ctx().pages[1]->nmes(), 80000);
  }
  f_->show();
  f_->OuvreFichier(Son("chirp.mp3"));
  EXPECT_EQ(Texte(f_->FreqLabel), "Fech=48000 Hz");
  Rend("wave_stereo.png");
  // the window's file goes with it
  f_.reset();
  EXPECT_TRUE(Temporaires().empty());
}

TEST_F(WaveForm, BadFilesResetTheWindowAndLeaveNoFile) {
  struct Cas {
    const char* fichier;
    const char* message;
  } cas[] = {{"texte.mp3", "Décodage impossible : texte.mp3"},
             {"muet.mp4", "Décodage impossible : muet.mp4"},
             {"absent.wav", "Le fichier n'existe pas"},
             {"absent.aac", "Décodage impossible : absent.aac"},
             {"rapide.aac", "Décodage impossible : rapide.aac"},
             {"alaw.wav", "Format de fichier attendu : PCM"},
             {"douze.wav", "Format de fichier attendu : PCM 8/16/24/32 bits"},
             {"sansdonnees.wav", "Problème de lecture du fichier .wav"}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    // A good sound is loaded first, so the checks show that a failure clears an earlier sound, its
    // title, its duration and its private file, not merely that an unused window is empty.
    ASSERT_FALSE(f_->OuvreFichier(Son("mono16.wav")));
    // Makes the count of one below belong to the bad file alone.
    dialogues_.erreurs.clear();
    EXPECT_FALSE(f_->OuvreFichier(Son(c.fichier)));
    ASSERT_EQ(dialogues_.erreurs.size(), 1u);
    EXPECT_EQ(dialogues_.erreurs[0], c.message);
    EXPECT_TRUE(f_->NomFichier.empty());
    EXPECT_EQ(f_->windowTitle().toStdString(), "Vexmetra : lecture de fichier son");
    EXPECT_FALSE(f_->VexmetraBtn->isEnabled());
    EXPECT_TRUE(Texte(f_->DureeTot).empty());
    EXPECT_TRUE(Temporaires().empty());
    EXPECT_TRUE(f_->nomFichierWav.empty());
    EXPECT_EQ(ctx().NbrePages, 0);
  }
}

// Positive full scale is the delicate case: 1.0 * 32768 does not fit in 16 bits and, if wrapped,
// would become -32768, turning the top of the wave into its bottom.
TEST_F(WaveForm, FullScaleSamplesKeepTheirSignWhenRewritten) {
  for (const char* fichier : {"pleine24.wav", "pleinefloat.wav"}) {
    SCOPED_TRACE(fichier);
    f_->OuvreFichier(Son(fichier));
    ASSERT_FALSE(f_->nomFichierWav.empty());
    // the rewritten file as Python's wave module reads it: the highest and lowest 16-bit samples
    const std::string s = SortieCommande(std::string(VEX_PYTHON) +
                                         " -c \"import wave,sys,numpy as np;w=wave.open(sys.argv[1]);"
                                         "a=np.frombuffer(w.readframes(w.getnframes()),dtype='<i2');"
                                         "print(w.getsampwidth(),a.max(),a.min(),a[0])\" '" + f_->nomFichierWav + "'");
    ASSERT_FALSE(s.empty());
    int largeur = 0, maxi = 0, mini = 0, premier = 0;
    ASSERT_EQ(std::sscanf(s.c_str(), "%d %d %d %d", &largeur, &maxi, &mini, &premier), 4) << s;
    EXPECT_EQ(largeur, 2);
    // The top may be 32766 or 32767 depending on scaling and rounding, while the bottom must be
    // exactly -32768.
    EXPECT_GE(maxi, 32766);
    EXPECT_EQ(mini, -32768);
    // the square starts at its top: no wrap to the bottom
    EXPECT_GT(premier, 32000);
  }
}

TEST_F(WaveForm, MouseSelectsMovesAndClamps) {
  // 100,000 samples at 22,050 Hz over 800 pixels (2..802)
  f_->OuvreFichier(Son("lent.wav"));
  ASSERT_EQ(f_->PaintBox->width(), 804);
  QApplication::processEvents();
  EXPECT_EQ(f_->debutPB, 2);
  EXPECT_EQ(f_->finPB, 802);
  EXPECT_EQ(Texte(f_->FreqVexLabel), "FeVex=22050 Hz");
  // the start edge, caught within 5 pixels
  Glisse(6, 202);
  // The edge jumps to the pointer and does not keep the 4-pixel gap of the press: 200 * 99999 /
  // 800 = 24999.75, rounded to 25000.
  EXPECT_EQ(f_->debut, 25000);  // Round(200 * 99999 / 800)
  EXPECT_EQ(f_->debutPB, 202);
  EXPECT_EQ(f_->fin, 99999);
  EXPECT_EQ(Texte(f_->DureeLabel), "Durée=3,40 s");  // 74999 / 22050
  // the end edge
  Glisse(799, 602);
  // (602 - 2) * 99999 / 800 = 74999.25, so 74999.
  EXPECT_EQ(f_->fin, 74999);
  EXPECT_EQ(f_->finPB, 602);
  // the whole band, from inside it
  Glisse(400, 450);
  // Both edges move by the same 50 pixels, and the samples are computed again from the pixels: 250
  // gives 31249.69, so 31250.
  EXPECT_EQ(f_->debutPB, 252);
  EXPECT_EQ(f_->finPB, 652);
  EXPECT_EQ(f_->debut, 31250);
  EXPECT_EQ(f_->fin, 81249);
  // a move that would pass the right end stops at the last step allowed
  Glisse(500, 700);
  // The end stops at 801, one pixel short of the limit 802. The band keeps its width of 400, so
  // the start is at 401, and (801 - 2) * 99999 / 800 gives 99874.
  EXPECT_EQ(f_->finPB, 801);
  EXPECT_EQ(f_->fin, 99874);
  // a click outside the band and away from its edges changes nothing
  Glisse(100, 120);
  EXPECT_EQ(f_->debutPB, 401);
  EXPECT_EQ(f_->finPB, 801);
  Rend("wave_selection.png");
}

TEST_F(WaveForm, NarrowBandMovesWholeFromItsEdges) {
  f_->OuvreFichier(Son("lent.wav"));
  QApplication::processEvents();
  Glisse(6, 300);
  // Caught 2 pixels from the end edge at 802, which then follows the pointer to 340.
  Glisse(800, 340);  // 40 pixels wide
  ASSERT_EQ(f_->debutPB, 300);
  ASSERT_EQ(f_->finPB, 340);
  // a press on either edge moves the band
  Glisse(300, 320);
  // With only 40 pixels between them, pressing an edge no longer resizes: start and end both move
  // by 20.
  EXPECT_EQ(f_->debutPB, 320);
  EXPECT_EQ(f_->finPB, 360);
  Glisse(360, 340);
  EXPECT_EQ(f_->debutPB, 300);
  EXPECT_EQ(f_->finPB, 340);
  // an edge dragged past the other is refused on release
  Glisse(200, 180);
  EXPECT_EQ(f_->debutPB, 300);
}

TEST_F(WaveForm, ZoomArrows) {
  f_->OuvreFichier(Son("lent.wav"));
  QApplication::processEvents();
  // touching both ends: right does nothing
  QTest::mouseClick(f_->ZoomDroite, Qt::LeftButton);
  EXPECT_EQ(f_->debut, 0);
  EXPECT_EQ(f_->fin, 99999);
  QTest::mouseClick(f_->ZoomGauche, Qt::LeftButton);
  // The centre is (0 + 99999) div 2 = 49999, and the new extract reaches 16384 samples to each
  // side: 32768 in all, or 1.49 s at 22050 Hz.
  EXPECT_EQ(f_->debut, 49999 - 16384);
  EXPECT_EQ(f_->fin, 49999 + 16384);
  EXPECT_EQ(Texte(f_->DureeLabel), "Durée=1,49 s");
  // Each click halves the extract, so six bring 32768 down to 512. The remaining four must change
  // nothing.
  for (int i = 0; i < 10; ++i) QTest::mouseClick(f_->ZoomGauche, Qt::LeftButton);
  EXPECT_LE(f_->fin - f_->debut, 512);
  const int32_t d = f_->debut;
  QTest::mouseClick(f_->ZoomGauche, Qt::LeftButton);
  EXPECT_EQ(f_->debut, d);
  QTest::mouseClick(f_->ZoomDroite, Qt::LeftButton);
  // Doubling gives exactly 1024, which proves that the zoom had stopped at 512 and not below.
  EXPECT_EQ(f_->fin - f_->debut, 1024);
  Rend("wave_zoom.png");
}

TEST_F(WaveForm, KeyboardMovesTheVirtualPointer) {
  f_->OuvreFichier(Son("lent.wav"));
  QApplication::processEvents();
  // The keys move `souris` rather than the real cursor, so it is placed by hand. Position 4 is
  // close enough to the edge at 2 to catch the start.
  f_->souris = QPoint(4, 100);
  f_->PaintBoxMouseDown(4);
  ASSERT_EQ(f_->curseurT, curDebut);
  for (int i = 0; i < 6; ++i) QTest::keyClick(f_.get(), Qt::Key_Right);
  EXPECT_EQ(f_->debutPB, 10);
  // With Shift, PageDown moves 10 pixels to the right, from 10 to 20, and the caught edge follows.
  // Without it, the move is 10 pixels down and the edge stays.
  QTest::keyClick(f_.get(), Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(f_->debutPB, 20);
  QTest::keyClick(f_.get(), Qt::Key_PageDown);
  EXPECT_EQ(f_->souris, QPoint(20, 110));
  // Left gives 19 and Up gives 109; Delete is not a movement key and leaves the point alone.
  QTest::keyClick(f_.get(), Qt::Key_Left);
  QTest::keyClick(f_.get(), Qt::Key_Up);
  QTest::keyClick(f_.get(), Qt::Key_Delete);
  EXPECT_EQ(f_->souris, QPoint(19, 109));
  EXPECT_EQ(f_->debutPB, 19);
  // The release turns the pixel into a sample index: 19 - 2 = 17 pixels from the start of the
  // band.
  f_->PaintBoxMouseUp(f_->souris.x());
  EXPECT_EQ(f_->debut, 2125);  // Round(17 * 99999 / 800)
}

TEST_F(WaveForm, HandOverIntoAFullDocumentIsRefused) {
  ASSERT_TRUE(DocumentPlein());
  // The same sound gives false with an empty document, so true does not prove that a page was
  // made.
  EXPECT_TRUE(f_->OuvreFichier(Son("mono16.wav")));
  f_->VexmetraBtnClick();
  // Exactly one error for the opening and the click together. The refusal adds no page, keeps the
  // window open and never calls the host.
  EXPECT_EQ(dialogues_.erreurs, std::vector<std::string>{"Nombre maximum de pages atteint : 32"});
  EXPECT_EQ(ctx().NbrePages, MaxPages);
  EXPECT_TRUE(f_->isVisible());
  EXPECT_TRUE(hote_.appels.isEmpty());
}

TEST_F(WaveForm, SettingsRoundTripAndOpenDialog) {
  {
    std::ofstream ini(dossiers().NomFichierIni);
    // `Autre` is a foreign section: it must survive when the window saves its own.
    ini << "[Autre]\ncle=1\n[WAV]\nfreq=22050\nfilterIndex=2\nbits=8\nMode=3\n";
  }
  // The new window is built, and reads the file, before the assignment destroys the old one. The
  // old window's saving therefore comes too late to change the values checked here.
  f_ = std::make_unique<TWaveForm>(hote_);
  EXPECT_EQ(f_->FreqEch, 22050u);
  EXPECT_EQ(f_->filterIndex, 2);
  EXPECT_EQ(f_->NBits, 8);
  EXPECT_EQ(f_->IndexMode, 3);
  dossiers().RepertoireSon = VEX_SONS_TESTS;
  QStringList filtres;
  QString dossierVu, filtreVu;
  // Runs for each dialog opened, twice in this test. It captures local variables by reference, so
  // it must not be called after the test ends.
  DefinitPuitsDialogues([&](QDialog& d) {
    auto& fd = dynamic_cast<QFileDialog&>(d);
    filtres = fd.nameFilters();
    dossierVu = fd.directory().absolutePath();
    filtreVu = fd.selectedNameFilter();
    // The list counts from 0 and `filterIndex` from 1: entry 4 is stored as 5, and the stored 2
    // preselected the MP3 entry.
    fd.selectNameFilter(filtres[4]);
    fd.selectFile(QString::fromStdString(Son("mono16.wav")));
    // Queued, so the dialog is accepted from an event loop and not while this handler is still
    // running.
    QMetaObject::invokeMethod(&fd, "accept", Qt::QueuedConnection);
  });
  f_->OpenFileBtnClick();
  EXPECT_EQ(filtres, (QStringList{"Fichiers WAV (*.wav)", "Fichier MP3 (*.mp3)", "Fichier AAC (*.aac)",
                                  "Fichier MP4 (*.mp4 *.m4a)", "Tous (*.mp3 *.wav *.aac *.mp4 *.m4a)"}));
  EXPECT_EQ(filtreVu, "Fichier MP3 (*.mp3)");
  EXPECT_EQ(fs::path(dossierVu.toStdString()), fs::path(VEX_SONS_TESTS).parent_path());
  EXPECT_EQ(f_->NomFichier, Son("mono16.wav"));
  EXPECT_EQ(f_->filterIndex, 5);
  // This time the dialog must start in the folder of the sound just opened, not in the configured
  // one.
  f_->OpenFileBtnClick();
  EXPECT_EQ(fs::path(dossierVu.toStdString()), fs::path(Son("mono16.wav")).parent_path());
  f_.reset();
  const TFichierIni ini(dossiers().NomFichierIni);
  // The opened sound's rate has replaced the 22050 read at the start; `bits` and `Mode` come back
  // unchanged.
  EXPECT_EQ(ini.LitEntier("WAV", "freq", 0), 44100);
  EXPECT_EQ(ini.LitEntier("WAV", "filterIndex", 0), 5);
  EXPECT_EQ(ini.LitEntier("WAV", "bits", 0), 8);
  EXPECT_EQ(ini.LitEntier("WAV", "Mode", 0), 3);
  EXPECT_EQ(ini.LitEntier("Autre", "cle", 0), 1);
}

namespace {
// Records the window's caption at each pass of the progress pump, and what the window answers meanwhile.
class PompeEssai : public IProgression {
public:
  explicit PompeEssai(TWaveForm& f) : f_(f) {}
  bool Pompe() override {
    titres.push_back(f_.windowTitle().toStdString());
    // Latched: the flag starts true and one bad pass makes it false for good, so the final value
    // speaks for every pass. The two flags below work alike, and after a failure their action is
    // no longer tried.
    occupe = occupe && f_.occupe && !f_.OpenFileBtn->isEnabled() && !f_.ZoomDroite->isEnabled();
    ouvertureRefusee = ouvertureRefusee && !f_.OuvreFichier(Son("mono16.wav"));
    fermetureRefusee = fermetureRefusee && !f_.close();
    // With this answer the conversion runs on to its end.
    return false;
  }
  std::vector<std::string> titres;
  bool occupe = true, ouvertureRefusee = true, fermetureRefusee = true;

private:
  // Not owned; the window must outlive the pump.
  TWaveForm& f_;
};
}  // namespace

TEST_F(WaveForm, LongSoundIsDecodedInBlocksAndCut) {
  PompeEssai pompe(*f_);
  {
    // The pump is installed for the opening only, but declared outside the block so that its
    // records can be read afterwards.
    TServicePose<IProgression> pose(services().progression, &pompe);
    EXPECT_FALSE(f_->OuvreFichier(Son("long.mp3")));
  }
  ASSERT_TRUE(dialogues_.erreurs.empty());
  // "Conversion : n%" after each block, rising to the end
  ASSERT_GT(pompe.titres.size(), 10u);
  int dernier = -1;
  for (const std::string& t : pompe.titres) {
    // `rfind` from position 0 tests the prefix alone. It has 13 characters, which `substr` skips;
    // `stoi` then stops at the percent sign.
    ASSERT_EQ(t.rfind("Conversion : ", 0), 0u) << t;
    const int p = std::stoi(t.substr(13));
    // Equal values are allowed, since several blocks can fall within the same whole percentage.
    EXPECT_GE(p, dernier);
    dernier = p;
  }
  EXPECT_GE(dernier, 90);
  EXPECT_TRUE(pompe.occupe);
  EXPECT_TRUE(pompe.ouvertureRefusee);
  EXPECT_TRUE(pompe.fermetureRefusee);
  EXPECT_TRUE(f_->isVisible());
  // 100 s at 44.1 kHz: cut at 4,194,304 samples, handed over at step 4
  EXPECT_EQ(f_->vecteurSon.NbrePoints(), 4194304);
  EXPECT_EQ(f_->windowTitle().toStdString(),
            "Vexmetra : lecture de fichier son [long.mp3] (trop long donc tronqué)");
  EXPECT_EQ(Texte(f_->FreqVexLabel), "FeVex=11025 Hz");
  EXPECT_TRUE(f_->OpenFileBtn->isEnabled());
  f_->VexmetraBtnClick();
  ASSERT_EQ(ctx().NbrePages, 1);
  // One sample in four: 4194304 / 4 = 1048576 points, and 44100 / 4 = 11025 Hz.
  EXPECT_EQ(ctx().pages[1]->nmes(), 1048576);
  EXPECT_EQ(ctx().pages[1]->CommentaireP, "Acquisition à fech=11025 Hz");
}

TEST_F(WaveForm, RateHandedOverFollowsTheExtract) {
  // 2,200,000 samples at 22,050 Hz: step 3 gives 7,350 Hz, which the Fourier window does not know
  f_->OuvreFichier(Son("grand22.wav"));
  EXPECT_EQ(Texte(f_->FreqLabel), "Fech=22050 Hz");
  EXPECT_EQ(Texte(f_->FreqVexLabel), "FeVex=7350 Hz ?!");
  QTest::mouseClick(f_->ZoomGauche, Qt::LeftButton);
  // Both ends count, so this extract has 1048577 samples, one more than the 1048576 points handed
  // over in the long sound's case. Step 2 is therefore still needed, and the rate is 22050 / 2.
  EXPECT_EQ(f_->fin - f_->debut, 1048576);
  EXPECT_EQ(Texte(f_->FreqVexLabel), "FeVex=11025 Hz");
  QTest::mouseClick(f_->ZoomGauche, Qt::LeftButton);
  EXPECT_EQ(Texte(f_->FreqVexLabel), "FeVex=22050 Hz");
  f_->VexmetraBtnClick();
  EXPECT_EQ(ctx().pages[1]->CommentaireP, "Acquisition à fech=22050 Hz");
  // The second zoom leaves a difference of 524288, thus 524289 samples with both ends, all handed
  // over at the full rate.
  EXPECT_EQ(ctx().pages[1]->nmes(), 524289);
}
