// The light intensity window driven with QTest: pictures, handles, scale, profile plot, hand-over, angle and
// distance, settings, and the webcam through the fake camera. Pictures: ../intensite/fabrique_images.py.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <linux/videodev2.h>

#include "acquisition/intensite/BoitesOptique.h"
#include "acquisition/intensite/OptiqueForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/ui/FormDDE.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"
#include "platform/v4l2/FauxCamera.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"

namespace fs = std::filesystem;
using optique::TpointI;

namespace {
// Two literals joined at compile time, so the macro must be a string literal ending with a slash.
const std::string Images = VEX_INTENSITE_TESTS "images/";

// Gives each test its own temporary folder and settings file, dialogs answered in memory and a
// fake camera. The window is declared after the host, dialogs and camera it uses, so even without
// TearDown it would be destroyed before them.
class OptiqueForm : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char modele[] = "/tmp/vexoptiqueXXXXXX";
    ASSERT_NE(::mkdtemp(modele), nullptr);
    dossier_ = modele;
    ResetContexte();
    // The settings file lives in the test's folder: each test starts without one and the user's
    // own is not touched.
    dossiers().NomFichierIni = dossier_ + "/vexmetra.ini";
    dossiers().RepertoireImages = dossier_ + "/";
    // Messages and questions are recorded instead of shown. Tests read them back in erreurs and
    // questions, and give the answers in reponses.
    services().dialogues = &dialogues_;
    v4l2::DefinitSourceCameras(&cameras_);
    // Screenshots go below the working directory, to be looked at. No test compares them.
    QDir().mkpath("png");
  }
  void TearDown() override {
    // The window goes first because destroying it can still stop a running preview, which needs
    // the fake camera in place.
    f_.reset();
    v4l2::DefinitSourceCameras(nullptr);
    // The dialog callbacks capture locals of the test body by reference, and those no longer exist
    // here.
    DefinitPuitsDialogues(nullptr);
    // The registered form is a local of the test body, so the pointer to it must not survive the
    // test.
    SetFormDDE(nullptr);
    ResetContexte();
    fs::remove_all(dossier_);
  }
  // A second call builds the new window before the old one is destroyed, then leaves references to
  // the old one dangling. Settings the new window should read must therefore be written before the
  // call.
  TOptiqueForm& Fenetre() {
    f_ = std::make_unique<TOptiqueForm>(hote_);
    f_->resize(1000, 700);
    f_->show();
    // Visibility and panel sizes, on which the zoom depends, are only settled once the window is
    // on screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f_.get()));
    return *f_;
  }
  // a copy in the test's folder, so that what is written beside it shows
  std::string Copie(const std::string& nom) {
    // copy_file throws if the target exists, so a test can copy a given picture only once.
    fs::copy_file(Images + nom, dossier_ + "/" + nom);
    return dossier_ + "/" + nom;
  }
  // Converts picture pixels to widget pixels by dividing by the zoom: at 0.2, (10, 20) becomes
  // (50, 100). When the picture is reduced, several pixels share one screen pixel, so a point may
  // not come back exactly.
  QPoint Ecran(TpointI p) const {
    return QPoint(static_cast<int>(std::lround(p.x / f_->zoomAffichage)), static_cast<int>(std::lround(p.y / f_->zoomAffichage)));
  }
  // press on a handle, moves, release, on the picture
  void Glisse(TpointI de, TpointI vers, Qt::KeyboardModifiers mod = {}) {
    const QPoint a = Ecran(de), b = Ecran(vers);
    // The modifiers go with the press and the release only, since QTest::mouseMove takes none.
    QTest::mousePress(f_->Image, Qt::LeftButton, mod, a);
    // Moves in eight steps, as a hand would. The last step lands exactly on b, so the release adds
    // no movement.
    for (int k = 1; k <= 8; ++k) QTest::mouseMove(f_->Image, a + (b - a) * k / 8);
    QTest::mouseRelease(f_->Image, Qt::LeftButton, mod, b);
  }
  void Rend(const char* nom) {
    // Runs pending layout and paint events, so that the capture shows the current state.
    QApplication::processEvents();
    f_->grab().save(QString("png/") + nom);
  }

  THoteAcquisitionMemoire hote_;
  TDialoguesMemoire dialogues_;
  v4l2::TsourceFactice cameras_;
  std::unique_ptr<TOptiqueForm> f_;
  std::string dossier_;
};
}  // namespace

TEST_F(OptiqueForm, PicturesOpenInMemoryAndBadOnesLeaveTheWindow) {
  TOptiqueForm& f = Fenetre();
  EXPECT_FALSE(f.VexmetraBtn->isEnabled());
  EXPECT_EQ(f.windowTitle(), "Lecture d'intensité lumineuse ");
  // The same window opens all three formats in turn, so each picture also has to replace the one
  // before it.
  for (const char* nom : {"franges.jpg", "franges.gif", "franges.png"}) {
    const std::string chemin = Copie(nom);
    ASSERT_TRUE(f.OuvreFichier(chemin)) << nom;
    EXPECT_EQ(f.NomFichier, chemin);
    EXPECT_EQ(f.windowTitle(), QString("Lecture d'intensité lumineuse [") + nom + "]");
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dossier_), fs::directory_iterator()), 3);  // no .BMP beside them
  EXPECT_TRUE(f.VexmetraBtn->isEnabled());
  EXPECT_EQ(f.LargeurI, 400);
  // Saving is for webcam frames: a picture opened from a file leaves the button disabled.
  EXPECT_FALSE(f.SaveBtn->isEnabled());
  // Each refusal must record its own message with the full path, and the checks after the loop
  // show that the last good picture is still loaded.
  for (const std::string& nom : {Images + "geante.png", dossier_ + "/notes.txt", dossier_ + "/absent.bmp"}) {
    EXPECT_FALSE(f.OuvreFichier(nom));
    EXPECT_EQ(dialogues_.erreurs.back(), "Format d'image non reconnu : " + nom);
  }
  EXPECT_EQ(f.NomFichier, dossier_ + "/franges.png");
  EXPECT_EQ(f.LargeurI, 400);
  // a one-pixel picture: handles clamped, no profile, no crash when dragging
  std::ofstream(dossier_ + "/un.bmp", std::ios::binary)
      << std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
                     "\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\xff\x80\x40\0",
                     58);
  // The bytes above are given with their length, 58, because the literal contains zeros that would
  // otherwise end the string. The temporary stream is closed at the end of its statement, so the
  // file is complete here.
  ASSERT_TRUE(f.OuvreFichier(dossier_ + "/un.bmp"));
  EXPECT_TRUE(f.profil->Vide());
  Glisse({0, 0}, {0, 0});
  // Hovering over the plot must cope with a profile that has no sample to read.
  QTest::mouseMove(f.IntensitePB, QPoint(10, 10));
}

TEST_F(OptiqueForm, ProfileOfTheWindowMatchesNumpyAndTheDisplayScale) {
  TOptiqueForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Images + "couleurs.png"));
  // 64 x 48 in the panel: enlarged by a whole factor
  const int facteur = std::clamp(std::min(f.PanelImage->width() / 64, f.PanelImage->height() / 48), 1, 5);
  EXPECT_DOUBLE_EQ(f.zoomAffichage, 1.0 / facteur);
  EXPECT_EQ(f.Image->width(), 64 * facteur);
  f.EchelleRGClick(2);  // "Index"
  // Handles written directly do not go through the mouse code, so Calcule must be called for the
  // profile to follow.
  f.poignees[optique::bsOrigine] = {32, 24};
  f.poignees[optique::bsDirection] = {50, 24};
  f.Calcule();
  // first case of ref_profils.txt, read by numpy on PIL's decoding
  std::ifstream ref(VEX_INTENSITE_TESTS "ref_profils.txt");
  std::string ligne;
  std::getline(ref, ligne);
  // The handles above match this case only, so it must stay first in the reference file. Gamma and
  // averaging are left at the window's defaults, which have to match it too.
  ASSERT_EQ(ligne.rfind("cas horizontal ", 0), 0u);
  // From O at x = 32 in a picture 64 wide, the indices run from -32 to 31.
  EXPECT_EQ(f.profil->Debut, -32);
  EXPECT_EQ(f.profil->Fin, 31);
  for (int i = -32; i <= 31; ++i) {
    std::getline(ref, ligne);
    std::istringstream v(ligne);
    double idx, pos, L, R, G, B;
    // R and G are read only to reach B, the last column.
    v >> idx >> pos >> L >> R >> G >> B;
    EXPECT_NEAR(f.profil->Intensite[i], L, 1e-12);
    EXPECT_NEAR(f.profil->bleu[i], B, 1e-12);
  }
}

TEST_F(OptiqueForm, HandlesPickedAndDraggedWithTheMouseAndKeys) {
  TOptiqueForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Images + "franges.png"));  // 400 x 60
  // The scale handles can be picked only in this mode, and the test drags one of them below.
  f.EchelleRGClick(0);
  // A reference to the window's own handles, so P shows their new places after each drag.
  const auto& P = f.poignees;
  EXPECT_EQ(P[optique::bsOrigine], (TpointI{200, 30}));
  // Hovering with no button held is enough to change the status message and the tooltip.
  QTest::mouseMove(f.Image, Ecran(P[optique::bsOrigine]));
  EXPECT_EQ(f.Statut->currentMessage(), "Déplacer la position de mesure");
  EXPECT_EQ(f.Image->toolTip(), "Déplacer l'origine");
  QTest::mouseMove(f.Image, Ecran(P[optique::bsDirection]));
  EXPECT_EQ(f.Statut->currentMessage(), "Modifier la direction de mesure, Maj pour verticale ou horizontale");
  QTest::mouseMove(f.Image, Ecran(P[optique::bsEchelle2]));
  EXPECT_EQ(f.Statut->currentMessage(), "Déplacer l'extémité de l'échelle");
  // D dragged to 30 degrees, then Shift makes the line horizontal by moving O's y
  Glisse(P[optique::bsDirection], {320, 10});
  EXPECT_EQ(P[optique::bsDirection], (TpointI{320, 10}));
  // From O (200, 30) to D (320, 10) the line covers 120 px across and 20 px up, so x stays the
  // main axis.
  EXPECT_EQ(f.profil->axe.axe, optique::Taxe::apX);
  Glisse(P[optique::bsDirection], {320, 12}, Qt::ShiftModifier);
  EXPECT_EQ(P[optique::bsOrigine].y, P[optique::bsDirection].y);
  // O drags D with it; D stays inside the picture
  Glisse(P[optique::bsOrigine], {380, 40});
  EXPECT_EQ(P[optique::bsOrigine], (TpointI{380, 40}));
  // O moves 180 px to the right, which would push D past the edge. D is held back by the snap
  // margin instead.
  EXPECT_LE(P[optique::bsDirection].x, 400 - f.magnetInterf);
  // arrow keys move the virtual pointer while the button is held, and drag
  const TpointI avant = P[optique::bsEchelle1];
  QTest::mousePress(f.Image, Qt::LeftButton, {}, Ecran(avant));
  // The keys are sent to EditBidon, not to the picture. The 8 of the keypad is tried as well as
  // the arrow.
  for (int k = 0; k < 10; ++k) QTest::keyClick(f.EditBidon, Qt::Key_Up);
  QTest::keyClick(f.EditBidon, Qt::Key_8, Qt::KeypadModifier);
  // Released where the keys brought the virtual pointer, not where the button was pressed.
  QTest::mouseRelease(f.Image, Qt::LeftButton, {}, f.souris);
  EXPECT_EQ(P[optique::bsEchelle1].x, avant.x);
  // y grows downwards on the picture, so moving up makes it smaller.
  EXPECT_LT(P[optique::bsEchelle1].y, avant.y);
  Rend("optique_franges_echelle.png");
}

TEST_F(OptiqueForm, ScaleEditsAndTheProfilePlotReadouts) {
  TOptiqueForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Images + "franges.png"));
  f.EchelleRGClick(0);
  f.EchelleEdit->setText("abc");
  f.Calcule();
  // A bad text is reported and then replaced in its field, by "10" for the scale and by "0" for
  // the origin, so the next calculation starts from valid values.
  EXPECT_EQ(dialogues_.erreurs.back(), "Echelle incorrecte");
  EXPECT_EQ(f.EchelleEdit->text(), "10");
  f.OrigineEdit->setText("?");
  f.Calcule();
  EXPECT_EQ(f.OrigineEdit->text(), "0");
  // With a zero origin the scale text is a length. With another origin, as below, it becomes the
  // coordinate of A and the label changes.
  EXPECT_EQ(f.EchelleLabel->text(), "Longueur de l'échelle");
  f.OrigineEdit->setText("0.5");
  f.EchelleEdit->setText("2.5");
  // Changing the unit recalculates by itself: the new label is checked without a call to Calcule.
  f.UniteCB->setCurrentIndex(1);  // mm
  EXPECT_EQ(f.EchelleLabel->text(), "Coordonnée de A");
  EXPECT_TRUE(f.OrigineEdit->isVisible());
  f.EchelleRGClick(2);
  EXPECT_FALSE(f.EchelleEdit->isVisible());
  EXPECT_FALSE(f.OrigineEdit->isVisible());
  f.EchelleRGClick(1);
  EXPECT_EQ(f.EchelleGB->title(), "Echelle");
  EXPECT_EQ(f.EchelleLabel->text(), "Dimension d'un pixel");
  EXPECT_FALSE(f.OrigineEdit->isVisible());
  // gamma buttons: 1..3 by 0.1
  f.GammaBtnClick(false);
  EXPECT_EQ(f.GammaEdit->text().toStdString(), formatChiffres(2, 1));
  f.GammaBtnClick(true);
  EXPECT_EQ(f.GammaEdit->text().toStdString(), formatChiffres(2, 1.1));
  // the plot: reading line, abscissa in the unit, gap on a click
  f.EchelleEdit->setText("0.01");  // 10 µm a pixel in mm
  f.Calcule();
  // The plot shares its abscissae with the picture above it, so the pointer is placed from the
  // picture's left edge.
  QTest::mouseMove(f.IntensitePB, QPoint(f.Image->x() + 10, 20));
  EXPECT_TRUE(f.LabelX->text().startsWith(" x="));
  EXPECT_TRUE(f.LabelX->text().endsWith("mm ")) << f.LabelX->text().toStdString();
  // Calls the handler directly, since no enter event is sent to the plot here.
  f.IntensiteMouseEnter();
  EXPECT_EQ(f.Statut->currentMessage(), "Cliquer pour mesurer une distance");
  // The first click fixes the reference abscissa, 100. Moves then change only xCourant, and the
  // label shows the gap between the two. A second click ends the measurement.
  QTest::mouseClick(f.IntensitePB, Qt::LeftButton, {}, QPoint(100, 20));
  EXPECT_TRUE(f.mesureDelta);
  EXPECT_TRUE(f.LabelDeltaX->isVisible());
  EXPECT_EQ(f.Statut->currentMessage(), "Cliquer pour indiquer uniquement le point courant");
  QTest::mouseMove(f.IntensitePB, QPoint(140, 20));
  EXPECT_TRUE(f.LabelDeltaX->text().startsWith(" Δ"));
  EXPECT_EQ(f.xRef, 100);
  EXPECT_EQ(f.xCourant, 140);
  f.RedBtn->click();
  EXPECT_TRUE(f.composantes.rouge);
  Rend("optique_franges.png");
  QTest::mouseClick(f.IntensitePB, Qt::LeftButton, {}, QPoint(140, 20));
  EXPECT_FALSE(f.LabelDeltaX->isVisible());
}

TEST_F(OptiqueForm, HandOverNamesTheOriginalPicture) {
  TFormDDE dde;
  // The form must be registered before the hand-over. TearDown clears the pointer.
  SetFormDDE(&dde);
  TOptiqueForm& f = Fenetre();
  const std::string chemin = Copie("franges.jpg");
  ASSERT_TRUE(f.OuvreFichier(chemin));
  f.EchelleRGClick(1);
  f.EchelleEdit->setText("2");
  f.UniteCB->setCurrentIndex(2);  // 2 µm a pixel
  // Green is added to the luminance that is on by default, so two value columns are expected.
  f.GreenBtn->click();
  f.VexmetraBtnClick();
  // Handing over also hides the window.
  EXPECT_FALSE(f.isVisible());
  // The order counts as well as the names: the list records the calls to the host as they came.
  EXPECT_EQ(hote_.appels,
            (QStringList{"GrandeursOpen", "GrapheOpen", "ModifConfigAcq", "MontreBoutonAcquisition", "TableauTransfere"}));
  auto& c = ctx();
  EXPECT_EQ(c.genreAcquisition, 4);
  ASSERT_EQ(c.NbrePages, 1);
  // Both ends of the range are included, hence the + 1.
  EXPECT_EQ(c.page(1).nmes(), f.profil->Fin - f.profil->Debut + 1);
  // The page keeps the bare file name, while the clipboard text ends with the full path.
  EXPECT_EQ(c.page(1).NomFichierBitMapStocke(), "franges.jpg");
  const QString presse = QGuiApplication::clipboard()->text();
  // The unit row says m although µm was chosen: values are converted before they are handed over.
  EXPECT_TRUE(presse.startsWith(QCoreApplication::applicationFilePath() + "\r\n\r\nx\tG\tL\r\nm\t\t\r\nDistance\tGreen\tIntensité relative\r\n"));
  EXPECT_TRUE(presse.endsWith("\r\n&1 FICHIER\r\n" + QString::fromStdString(chemin) + "\r\n"));
}

TEST_F(OptiqueForm, AngleAndDistanceOnTheThreeDots) {
  TOptiqueForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Images + "points.png"));  // dots at (50,150), (150,150), (150,50)
  f.ChoixMesure(1);
  EXPECT_EQ(f.mesure, optique::TMesure::mAngle);
  // The angle needs no profile, so the plot gives way to the box with the value.
  EXPECT_FALSE(f.IntensitePB->isVisible());
  EXPECT_TRUE(f.ValeurGB->isVisible());
  // "Index" mode takes the scale handles out of play, so they cannot be picked in place of an
  // angle point.
  f.EchelleRGClick(2);
  Glisse(f.poignees[optique::bsAngle2], {50, 150});
  Glisse(f.poignees[optique::bsAngle1], {150, 150});
  Glisse(f.poignees[optique::bsAngle3], {150, 50});
  // Seen from the vertex (50, 150), A1 is 100 px to the right and A3 is 100 px right and 100 px
  // up: 45 degrees, positive because the turn is anticlockwise on the screen.
  EXPECT_EQ(f.AngleLabelbis->text(), "45 °");
  EXPECT_EQ(f.AngleLabel->text(), "45 °");
  QTest::mouseMove(f.Image, Ecran({50, 150}));
  EXPECT_EQ(f.Statut->currentMessage(), "Déplacer la base de l'angle");
  Rend("optique_angle.png");
  // A1 and A3 swapped: the other sense
  f.poignees[optique::bsAngle1] = {150, 50};
  f.poignees[optique::bsAngle3] = {150, 150};
  // The points were set directly, so the new angle appears only after this call.
  f.Calcule();
  EXPECT_EQ(f.AngleLabelbis->text(), "-45 °");
  // distance A2-A1 = 100 px at 2 µm a pixel
  f.poignees[optique::bsAngle1] = {150, 150};
  f.MesureRGClick(2);
  f.EchelleRGClick(1);
  // 0.002 mm is 2 µm, so 100 px give 2e-4 m.
  f.EchelleEdit->setText("0.002");
  f.UniteCB->setCurrentIndex(1);
  f.Calcule();
  EXPECT_EQ(f.AngleLabelbis->text().toStdString(), formatReel(2e-4) + " m");
  f.EchelleRGClick(2);
  // In "Index" mode the distance is a plain pixel count without a unit. Changing the mode
  // refreshes the label by itself.
  EXPECT_EQ(f.AngleLabelbis->text().toStdString(), formatReel(100));
  Rend("optique_distance.png");
}

TEST_F(OptiqueForm, SettingsWrittenAtCloseAndReadBack) {
  {
    TOptiqueForm& f = Fenetre();
    f.UniteCB->setCurrentIndex(3);
    f.MoyenneSE->setValue(7);
    f.LargeurSE->setValue(3);
    f.EchelleRGClick(1);
    f.GammaBtnClick(true);
    // Closing writes the settings. The new window below is built while this one still exists, so
    // it can only read what close() has saved.
    f.close();
  }
  const TFichierIni ini(dossiers().NomFichierIni);
  EXPECT_EQ(ini.LitEntier("Optique", "Unité", -1), 3);
  // One step up from 1 is 1.1, stored as 110 hundredths.
  EXPECT_EQ(ini.LitEntier("Optique", "Gamma", -1), 110);
  TOptiqueForm& f = Fenetre();
  EXPECT_EQ(f.UniteCB->currentText(), "nm");
  EXPECT_EQ(f.MoyenneSE->value(), 7);
  EXPECT_EQ(f.LargeurSE->value(), 3);
  EXPECT_EQ(f.EchelleRG->checkedId(), 1);
}

TEST_F(OptiqueForm, NoCameraAndAMissingDevice) {
  TOptiqueForm& f = Fenetre();
  // The fake camera lists no device, so the list is hidden and there is nothing to connect to.
  EXPECT_FALSE(f.VideoDevices->isVisible());
  EXPECT_FALSE(f.ConnectBtn->isEnabled());
  // the real V4L2 path on a device that is not there
  v4l2::DefinitSourceCameras(nullptr);
  // The second argument is the item's data, the device path that the connection uses. The first is
  // only the text shown.
  f.VideoDevices->addItem("Absente", "/dev/video-absente");
  // The slot is called directly because the button is disabled.
  f.ConnectBtnClick();
  // Fatal, because back() on an empty list is undefined.
  ASSERT_FALSE(dialogues_.erreurs.empty());
  // Only the start of the message is compared, so what follows the path may vary.
  EXPECT_EQ(dialogues_.erreurs.back().rfind("Impossible d'ouvrir la caméra : /dev/video-absente", 0), 0u);
  EXPECT_FALSE(f.enVideo);
  EXPECT_TRUE(f.OuvreFichier(Images + "franges.png"));
}

TEST_F(OptiqueForm, WebcamPreviewPropertiesAcquisitionAndSave) {
  // The devices must be set before the window is created, since it fills its list then.
  cameras_.peripheriques = {v4l2::TsourceFactice::Exemple("/dev/video0", "Webcam A"),
                            v4l2::TsourceFactice::Exemple("/dev/video2", "Webcam B")};
  TOptiqueForm& f = Fenetre();
  EXPECT_TRUE(f.VideoDevices->isVisible());
  EXPECT_EQ(f.VideoDevices->currentText(), "Webcam A");
  EXPECT_TRUE(f.ConnectBtn->isEnabled());
  EXPECT_FALSE(f.AcquireBtn->isEnabled());
  f.ConnectBtnClick();
  EXPECT_TRUE(f.enVideo);
  EXPECT_FALSE(f.ConnectBtn->isEnabled());
  EXPECT_TRUE(f.AcquireBtn->isEnabled());
  // Measuring controls are hidden during the preview, then come back once a frame is acquired.
  EXPECT_FALSE(f.LissageGB->isVisible());
  EXPECT_FALSE(f.EchelleGB->isVisible());
  // groups only for the controls the camera has: brightness, contrast, gain
  const bool visibles[] = {true, true, false, false, true};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(f.PropCtrl[i].groupe->isVisible(), visibles[i]) << i;
  // The range and the start value of the slider come from the camera's own contrast control.
  EXPECT_EQ(f.PropCtrl[1].curseur->maximum(), 95);
  EXPECT_EQ(f.PropCtrl[1].curseur->value(), 32);
  // frames shown scaled
  cameras_.EmetImage();
  // Frames reach the window through the event loop, so the test waits until the picture has the
  // frame's width.
  QTRY_COMPARE(f.LargeurI, 320);
  EXPECT_EQ(f.bitmapOriginal.size(), QSize(320, 240));
  // The widget has the scaled size while bitmapOriginal keeps the full frame.
  EXPECT_EQ(f.Image->width(), static_cast<int>(std::lround(320 / f.zoomVideo)));
  Rend("optique_webcam.png");
  // a slider sets the control; "RàZ" puts back the value read at connection, in its automatic mode
  f.PropCtrl[4].curseur->setValue(40);
  EXPECT_EQ(cameras_.valeurs[V4L2_CID_GAIN], 40);
  f.PropCtrl[4].raz->click();
  // Setting the slider to 40 changed the gain. The reset must restore both the value 10 and the
  // automatic mode, and move the slider back.
  EXPECT_EQ(cameras_.valeurs[V4L2_CID_GAIN], 10);
  EXPECT_EQ(cameras_.valeurs[V4L2_CID_AUTOGAIN], 1);
  EXPECT_EQ(f.PropCtrl[4].curseur->value(), 10);
  // "Options": the sizes and rates the device lists; the chosen one restarts the preview
  QStringList lignes;
  // The callback stands in for the user. It captures lignes by reference to bring the list back to
  // the test.
  DefinitPuitsDialogues([&](QDialog& d) {
    auto* liste = d.findChild<QComboBox*>();
    for (int i = 0; i < liste->count(); ++i) lignes << liste->itemText(i);
    // The fourth entry, 1280 x 720, which the camera's journal must then show as restarted.
    liste->setCurrentIndex(3);
    d.grab().save("png/optique_options_webcam.png");
    // Queued, so the dialog is accepted from the event loop after this callback has returned.
    QMetaObject::invokeMethod(&d, "accept", Qt::QueuedConnection);
  });
  f.ConfigVideoBtnClick();
  EXPECT_EQ(lignes, (QStringList{"YUYV 4:2:2 — 320 × 240 (30, 15 im/s)", "YUYV 4:2:2 — 640 × 480 (30 im/s)",
                                 "Motion-JPEG — 640 × 480 (30 im/s)", "Motion-JPEG — 1280 × 720 (30, 10 im/s)"}));
  EXPECT_EQ(cameras_.journal.back(), "Demarre 1280x720");
  EXPECT_TRUE(cameras_.EmetImage());
  // Waits at most 100 times 10 ms. The check that follows decides the result.
  for (int k = 0; k < 100 && f.LargeurI != 1280; ++k) QTest::qWait(10);
  EXPECT_EQ(f.LargeurI, 1280);
  // a short frame is dropped
  cameras_.phase = 16;
  cameras_.imageCourte = true;
  cameras_.EmetImage();
  // A dropped frame changes nothing that could be waited for, hence a fixed delay.
  QTest::qWait(20);
  EXPECT_EQ(f.bitmapOriginal.pixelColor(0, 0).red(), 250);
  // acquisition: the frame frozen, measured, saved on demand
  f.AcquireBtnClick();
  EXPECT_FALSE(f.enVideo);
  EXPECT_TRUE(f.ConnectBtn->isEnabled());
  EXPECT_TRUE(f.SaveBtn->isEnabled());
  EXPECT_TRUE(f.LissageGB->isVisible());
  EXPECT_TRUE(f.EchelleGB->isVisible());
  EXPECT_FALSE(f.PropCtrl[0].groupe->isVisible());
  // The camera is stopped by the acquisition, not only when the window closes.
  EXPECT_EQ(cameras_.journal.back(), "Arrete");
  EXPECT_FALSE(f.profil->Vide());
  // The frozen frame has no file yet, so the hand-over text must not name one.
  EXPECT_TRUE(f.NomFichier.empty());
  const std::string sansFichier = optique::TexteTransfertOptique("p", *f.profil, f.composantes, f.typeEchelle, f.NomFichier);
  EXPECT_EQ(sansFichier.find("&1 FICHIER"), std::string::npos);
  // saved: PNG by default, the replace question for an existing file
  const QString cible = QString::fromStdString(dossier_ + "/franges_webcam");
  DefinitPuitsDialogues([&](QDialog& d) {
    // A cast to a reference throws if another kind of dialog opens.
    auto& fd = dynamic_cast<QFileDialog&>(d);
    fd.selectFile(cible);
    QMetaObject::invokeMethod(&fd, "accept", Qt::QueuedConnection);
  });
  f.SaveBtnClick();
  EXPECT_EQ(f.NomFichier, dossier_ + "/franges_webcam.png");
  // Naming the format makes Qt use its PNG reader, so the content is checked and not just the
  // extension.
  QImage relue(QString::fromStdString(f.NomFichier), "PNG");
  EXPECT_EQ(relue.size(), QSize(1280, 720));
  // Answers no to the replace question. The same callback is still in place and gives the name
  // without extension, so the question shows that existence is tested after ".png" is added.
  dialogues_.reponses = {false};
  f.SaveBtnClick();
  EXPECT_EQ(dialogues_.questions.back(), "Le fichier " + dossier_ + "/franges_webcam.png existe déjà. Le remplacer ?");
  EXPECT_EQ(f.windowTitle(), "Lecture d'intensité lumineuse [franges_webcam.png]");
  // another extension, another format
  const QString jpeg = QString::fromStdString(dossier_ + "/cliche.JPEG");
  DefinitPuitsDialogues([&](QDialog& d) {
    auto& fd = dynamic_cast<QFileDialog&>(d);
    fd.selectFile(jpeg);
    QMetaObject::invokeMethod(&fd, "accept", Qt::QueuedConnection);
  });
  f.SaveBtnClick();
  std::ifstream entete(jpeg.toStdString(), std::ios::binary);
  // A JPEG file starts with the bytes FF D8, so the format followed the extension.
  EXPECT_EQ(entete.get(), 0xFF);
  EXPECT_EQ(entete.get(), 0xD8);
  // nothing left in the shared temporary folder's place
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "interf.bmp"));
}

TEST_F(OptiqueForm, UnpluggedDuringThePreview) {
  cameras_.peripheriques = {v4l2::TsourceFactice::Exemple("/dev/video0", "Webcam A")};
  TOptiqueForm& f = Fenetre();
  // closing the window during the preview releases the camera
  f.ConnectBtnClick();
  // close() only hides the window here. The object stays alive and is shown and connected again
  // below.
  f.close();
  EXPECT_FALSE(f.enVideo);
  EXPECT_EQ(cameras_.journal.back(), "Arrete");
  f.show();
  f.ConnectBtnClick();
  cameras_.EmetImage();
  QTRY_COMPARE(f.LargeurI, 320);
  cameras_.Debranche();
  // The loss of the camera is noticed through the event loop, so the test waits for the preview to
  // end.
  QTRY_VERIFY(!f.enVideo);
  EXPECT_EQ(dialogues_.erreurs.back(), "Caméra déconnectée");
  EXPECT_FALSE(f.VideoDevices->isVisible());  // listed again: none left
  EXPECT_FALSE(f.ConnectBtn->isEnabled());
  EXPECT_FALSE(f.AcquireBtn->isEnabled());
  // Losing the camera must leave the window able to open pictures.
  EXPECT_TRUE(f.OuvreFichier(Images + "franges.png"));
}

TEST_F(OptiqueForm, DestroyedDuringThePreview) {
  cameras_.peripheriques = {v4l2::TsourceFactice::Exemple("/dev/video0", "Webcam A")};
  TOptiqueForm& f = Fenetre();
  f.ConnectBtnClick();
  cameras_.EmetImage();
  QTRY_COMPARE(f.LargeurI, 320);
  // Destroyed without close(), so the destructor itself has to stop the camera. The fake camera
  // belongs to the fixture and can still be read, but f dangles from here on.
  f_.reset();
  EXPECT_EQ(cameras_.journal.back(), "Arrete");
}
