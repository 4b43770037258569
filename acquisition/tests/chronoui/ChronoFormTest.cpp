// The chronophotograph window driven with QTest: picture, zoom, handles, series recorded by clicks and keys, the
// scale dialog, the table and the hand-over to a new document. Picture: ../chrono/fabrique_chrono.py.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "acquisition/chrono/ChronoForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/ui/FormDDE.h"
#include "fileio/Ini.h"
#include "loupe/Loupe.h"
#include "platform/Dialogues.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;

namespace {
const std::string Chrono = VEX_CHRONO_TESTS "chrono.png";

class ChronoForm : public ::testing::Test {
protected:
  void SetUp() override {
    char modele[] = "/tmp/vexchronoXXXXXX";
    ASSERT_NE(::mkdtemp(modele), nullptr);
    dossier_ = modele;
    ResetContexte();
    dossiers().NomFichierIni = dossier_ + "/vexmetra.ini";
    dossiers().RepertoireImages = dossier_ + "/";
    services().dialogues = &dialogues_;
    QDir().mkpath("png");
  }
  void TearDown() override {
    f_.reset();
    DefinitPuitsDialogues(nullptr);
    SetFormDDE(nullptr);
    ResetContexte();
    fs::remove_all(dossier_);
  }
  TChronoForm& Fenetre() {
    f_ = std::make_unique<TChronoForm>(hote_);
    f_->resize(1100, 700);
    f_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f_.get()));
    return *f_;
  }
  // the picture's pixel p clicked on screen
  void Clic(chrono::Tpoint p) {
    const QPoint e(static_cast<int>(std::lround(p.x * f_->pasZoom)), static_cast<int>(std::lround(p.y * f_->pasZoom)));
    QTest::mouseClick(f_->Image, Qt::LeftButton, {}, e);
  }
  // the scale dialog answered with OK after regle changed it
  void Echelle(const std::function<void(TEchelleMecaBmpDlg&)>& regle) {
    DefinitPuitsDialogues([regle](QDialog& d) {
      if (auto* e = dynamic_cast<TEchelleMecaBmpDlg*>(&d))
        QTimer::singleShot(0, e, [e, regle] {
          regle(*e);
          e->accept();
        });
    });
    f_->EchelleBtnClick();
    DefinitPuitsDialogues(nullptr);
  }
  void Rend(const char* nom) {
    QApplication::processEvents();
    f_->grab().save(QString("png/") + nom);
  }
  std::string Cellule(int r, int c) const {
    const QTableWidgetItem* i = f_->Grid->item(r, c);
    return i ? i->text().toStdString() : std::string();
  }

  THoteAcquisitionMemoire hote_;
  TDialoguesMemoire dialogues_;
  std::unique_ptr<TChronoForm> f_;
  std::string dossier_;
};
}  // namespace

TEST_F(ChronoForm, PicturesZoomAndBadFiles) {
  TChronoForm& f = Fenetre();
  const std::string grande = dossier_ + "/Grande.PNG";
  QImage(2000, 1500, QImage::Format_RGB888).save(QString::fromStdString(grande), "PNG");
  ASSERT_TRUE(f.OuvreFichier(grande, true));
  EXPECT_EQ(f.NomFichier, grande);  // as given, not upper-cased
  EXPECT_EQ(fs::directory_iterator(dossier_) == fs::directory_iterator(), false);
  for (const auto& e : fs::directory_iterator(dossier_)) EXPECT_NE(e.path().extension(), ".bmp");
  // 2000 x 1500 in 1000 x 1000: shown at 0.5
  f.Image->parentWidget()->resize(1000, 1000);
  EXPECT_DOUBLE_EQ(f.pasZoom, 0.5);
  EXPECT_EQ(f.LargeurAff, 1000);
  EXPECT_EQ(f.Hauteuraff, 750);
  EXPECT_EQ(f.mesures.origine, (chrono::Tpoint{400, 1200}));
  EXPECT_EQ(f.windowTitle(), "Lecture de chronophotographie [Grande.PNG]");
  f.MesureBtn->setEnabled(true);
  f.MesureBtn->click();
  QTest::mouseClick(f.Image, Qt::LeftButton, {}, QPoint(300, 200));
  ASSERT_EQ(f.mesures.NbrePoints(0), 1);
  EXPECT_EQ(f.mesures.XY[0][0], (chrono::Tpoint{600, 400}));

  // an undecodable file: message, window unchanged
  const std::string faux = dossier_ + "/faux.png";
  std::ofstream(faux) << "pas une image";
  EXPECT_FALSE(f.OuvreFichier(faux, true));
  EXPECT_EQ(dialogues_.erreurs.back(), "Format d'image non reconnu : " + faux);
  EXPECT_EQ(f.NomFichier, grande);
  EXPECT_EQ(f.mesures.NbrePoints(0), 1);
}

TEST_F(ChronoForm, ScaleDialogAndHandles) {
  TChronoForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Chrono, true));
  // unreadable length and interval read as 1; without reference the interval is hidden and 1
  Echelle([](TEchelleMecaBmpDlg& d) {
    d.EchelleEdit->setText("abc");
    d.EditT->setText("0,04");
  });
  EXPECT_DOUBLE_EQ(f.param.Longueur, 1);
  EXPECT_DOUBLE_EQ(f.param.deltaT, 0.04);
  Echelle([](TEchelleMecaBmpDlg& d) {
    // shown again in general format, no trailing zeros: the length's text is the scale's label
    EXPECT_EQ(d.EchelleEdit->text(), "1");
    EXPECT_EQ(d.EditT->text(), "0,04");
    d.EchelleEdit->setText("0.5");
    d.ReferenceCB->setChecked(false);
    EXPECT_TRUE(d.EditT->isHidden());
    d.NbreSE->setValue(2);
    d.signeYCB->setChecked(true);
  });
  EXPECT_FALSE(f.param.AvecT);
  EXPECT_DOUBLE_EQ(f.param.deltaT, 1);
  EXPECT_DOUBLE_EQ(f.param.Longueur, 0.5);
  EXPECT_EQ(f.mesures.NbreObjet, 2);
  EXPECT_DOUBLE_EQ(f.mesures.signeY, 1);
  EXPECT_TRUE(f.SerieSE->isVisible());

  // the end of the scale dragged onto its start: refused, the scale kept
  const double avant = f.mesures.Echelle;
  auto ecran = [&f](chrono::Tpoint p) {
    return QPoint(static_cast<int>(std::lround(p.x * f.pasZoom)), static_cast<int>(std::lround(p.y * f.pasZoom)));
  };
  const QPoint a = ecran(f.mesures.echelle2), b = ecran(f.mesures.echelle1);
  QTest::mousePress(f.Image, Qt::LeftButton, {}, a);
  EXPECT_EQ(f.BorneSelect, bsEchelle2);
  QTest::mouseMove(f.Image, b);
  QTest::mouseRelease(f.Image, Qt::LeftButton, {}, b);
  EXPECT_EQ(f.BorneSelect, bsNone);
  EXPECT_EQ(dialogues_.erreurs.back(), "Vecteur d'échelle trop court");
  EXPECT_DOUBLE_EQ(f.mesures.Echelle, avant);
}

TEST_F(ChronoForm, TwoSeriesByMouseAndKeysThenHandOver) {
  TFormDDE dde;
  SetFormDDE(&dde);
  TChronoForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Chrono, true));  // 400 x 300, see fabrique_chrono.py
  Echelle([](TEchelleMecaBmpDlg& d) {
    d.EchelleEdit->setText("0.5");
    d.NbreSE->setValue(2);
    d.EditT->setText("0.1");
  });
  // the scale vector of the reference: (100, 50)-(100, 250), origin (80, 240)
  f.mesures.echelle1 = {100, 50};
  f.mesures.echelle2 = {100, 250};
  f.mesures.origine = {80, 240};
  f.CalculeEchelle();
  EXPECT_FALSE(f.UndoBtn->isEnabled());
  f.MesureBtn->click();
  f.UndoBtnClick();  // on an empty series: nothing
  EXPECT_FALSE(f.UndoBtn->isEnabled());
  std::ifstream ref(VEX_CHRONO_TESTS "ref_chrono.txt");
  struct Ligne {
    int serie;
    chrono::Tpoint p;
    std::string X, Y;
  };
  std::vector<Ligne> lignes;
  for (Ligne l; ref >> l.serie >> l.p.x >> l.p.y >> l.X >> l.Y;) lignes.push_back(l);
  ASSERT_EQ(lignes.size(), 16u);
  for (int i = 0; i < 8; ++i) Clic(lignes[static_cast<size_t>(i)].p);
  EXPECT_TRUE(f.UndoBtn->isEnabled());
  f.MesureBtn->click();  // Stop
  EXPECT_EQ(f.MesureBtn->text(), "Mesurer");
  f.MesureBtn->click();  // continues series 2
  EXPECT_EQ(f.objetCourant, 1);
  for (int i = 8; i < 15; ++i) Clic(lignes[static_cast<size_t>(i)].p);
  // the last one by the keys: the pointer moved from a pixel beside it, then Return
  const chrono::Tpoint d = lignes[15].p;
  f.souris = QPoint(static_cast<int>(std::lround(d.x * f.pasZoom)) - 3, static_cast<int>(std::lround(d.y * f.pasZoom)));
  f.EditBidon->setFocus();
  for (int k = 0; k < 3; ++k) QTest::keyClick(f.EditBidon, Qt::Key_Right);
  QTest::keyClick(f.EditBidon, Qt::Key_Return);
  // series 2 reached series 1's count: stopped by itself
  EXPECT_EQ(f.BorneSelect, bsNone);
  EXPECT_FALSE(f.MesureBtn->isChecked());
  ASSERT_EQ(f.mesures.NbrePoints(1), 8);
  EXPECT_EQ(f.mesures.XY[1][7], d);
  // the table against numpy
  EXPECT_EQ(f.Grid->horizontalHeaderItem(1)->text(), "X1(m)");
  EXPECT_EQ(f.Grid->horizontalHeaderItem(4)->text(), "Y2(m)");
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Cellule(i, 1), lignes[static_cast<size_t>(i)].X);
    EXPECT_EQ(Cellule(i, 2), lignes[static_cast<size_t>(i)].Y);
    EXPECT_EQ(Cellule(i, 3), lignes[static_cast<size_t>(i + 8)].X);
    EXPECT_EQ(Cellule(i, 4), lignes[static_cast<size_t>(i + 8)].Y);
  }
  EXPECT_EQ(Cellule(3, 0), "0.30");
  Rend("chrono_deux_series.png");

  // the magnifier: none with "Loupe x" at 1, one at 2 while recording, gone when recording stops
  f.LoupeBtn->setChecked(true);
  f.zoomUD->setValue(1);
  f.MesureBtn->click();
  QTest::mouseMove(f.Image, QPoint(100, 100));
  EXPECT_TRUE(!TLoupeForm::LoupeForm() || !TLoupeForm::LoupeForm()->isVisible());
  f.zoomUD->setValue(2);
  QTest::mouseMove(f.Image, QPoint(101, 100));
  ASSERT_TRUE(TLoupeForm::LoupeForm());
  EXPECT_TRUE(TLoupeForm::LoupeForm()->isVisible());
  f.MesureBtn->click();
  EXPECT_FALSE(TLoupeForm::LoupeForm()->isVisible());

  // handed over as a new document: X and Y of both series, equal scales
  f.VexmetraBtnClick();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(hote_.appels,
            (QStringList{"GrandeursOpen", "GrapheOpen", "ModifConfigAcq", "MontreBoutonAcquisition", "TableauTransfere"}));
  auto& c = ctx();
  EXPECT_EQ(c.genreAcquisition, 8);
  ASSERT_EQ(c.NbrePages, 1);
  EXPECT_EQ(c.page(1).nmes(), 8);
  EXPECT_EQ(c.page(1).NomFichierBitMapStocke(), "chrono.png");
  const QString presse = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(presse.startsWith("Chronophotographie\r\n\r\nt\tX1\tY1\tX2\tY2\t\r\ns\tm\tm\tm\tm\t\r\n0\t-0.050\t0.450\t"));
  EXPECT_TRUE(presse.endsWith("&2 NOMX\r\nX1\r\nX2\r\n&2 NOMY\r\nY1\r\nY2\r\n&1 ORTHO\r\n1\r\n&1 FICHIER\r\n" +
                              QString::fromStdString(Chrono) + "\r\n"));
}

TEST_F(ChronoForm, NarrowCloudDeleteAndSettings) {
  TChronoForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Chrono, true));
  Echelle([](TEchelleMecaBmpDlg& d) { d.ReferenceCB->setChecked(false); });
  f.MesureBtn->click();
  for (int x : {100, 150, 200}) Clic({x, 100});
  EXPECT_TRUE(f.VexmetraBtn->isEnabled());
  // "Effacer": the next click deletes the nearest point, then recording goes on
  f.SupprBtn->click();
  EXPECT_EQ(f.BorneSelect, bsSuppr);
  Clic({152, 103});
  EXPECT_EQ(f.BorneSelect, bsMesure);
  EXPECT_EQ(f.mesures.XY[0], (std::vector<chrono::Tpoint>{{100, 100}, {200, 100}}));
  Clic({250, 100});
  // spread only horizontally without reference: refused, window open
  f.VexmetraBtnClick();
  EXPECT_EQ(dialogues_.erreurs.back(), "Mesures sur zone trop étroite !");
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(hote_.appels.isEmpty());

  // settings written on closing, read back with bad values falling to the defaults
  f.CouleurAxeCB->setCurrentIndex(1);  // blue
  f.close();
  TFichierIni ini(dossiers().NomFichierIni);
  EXPECT_EQ(ini.LitEntier("Chronophoto", "Couleur0", -1), 0xFF0000);
  ini.EcritTexte("Chronophoto", "Couleur1", "vert");
  ini.EcritTexte("Chronophoto", "SigneY", "peut-être");
  ASSERT_TRUE(ini.Sauve());
  TChronoForm g(hote_);
  EXPECT_EQ(g.Couleur[0], QColor(0, 0, 255));
  EXPECT_EQ(g.Couleur[1], QColor(255, 0, 0));
  EXPECT_FALSE(g.EchelleDlg->signeYCB->isChecked());
}

TEST_F(ChronoForm, AngleMode) {
  TChronoForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Chrono, true));
  Echelle([](TEchelleMecaBmpDlg& d) { d.EchelleEdit->setText("300"); });  // 2 over 150 px: step 1
  f.mesures.origine = {200, 150};
  f.CalculeEchelle();
  f.angleCB->setChecked(true);
  f.MesureBtn->click();
  EXPECT_EQ(f.Grid->columnCount(), 2);
  // two clicks a cycle: the reference ray, then the turned one
  for (chrono::Tpoint p : {chrono::Tpoint{300, 150}, {200, 50}, {350, 150}, {50, 150}}) Clic(p);
  EXPECT_EQ(f.Grid->horizontalHeaderItem(1)->text(), "angle(°)");
  EXPECT_EQ(Cellule(0, 1), "90");
  EXPECT_EQ(Cellule(1, 1), "180");
  Rend("chrono_angle.png");
}

// The table takes at most a third of the window's width: at the first show (at the size given, at the default size,
// maximized), with five series' columns filled, at each resize, and after the handle was dragged to give it more.
TEST_F(ChronoForm, TableAtMostAThirdOfTheWidth) {
  auto tiers = [this](const char* quand) {
    QApplication::processEvents();
    const QList<int> t = f_->Splitter->sizes();
    ASSERT_EQ(t.size(), 2) << quand;
    EXPECT_GT(t[1], 0) << quand;
    EXPECT_LE(t[1], f_->width() / 3) << quand << ": window " << f_->width() << ", table " << t[1];
  };
  for (int montre = 0; montre < 2; ++montre) {
    f_ = std::make_unique<TChronoForm>(hote_);
    if (montre == 0) f_->show();
    else f_->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f_.get()));
    tiers(montre == 0 ? "default size" : "maximized");
  }
  TChronoForm& f = Fenetre();
  tiers("first show");
  ASSERT_TRUE(f.OuvreFichier(Chrono, true));
  Echelle([](TEchelleMecaBmpDlg& d) { d.NbreSE->setValue(5); });
  f.MesureBtn->click();
  tiers("five series");
  for (QSize s : {QSize(1600, 900), QSize(700, 500), QSize(1100, 700)}) {
    f.resize(s);
    tiers("resized");
  }
  // the handle dragged: the table may take more until the window is resized
  f.Splitter->setSizes({300, 790});
  f.resize(1000, 700);
  tiers("resized after the handle was dragged");
  Rend("chrono_tiers.png");
}
