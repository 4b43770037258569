// The curve digitiser driven with QTest: the graphs of ../numerise/fabrique_courbes.py digitised by clicks and keys
// at the pixels matplotlib gave, the reference points dragged, the scale dialog and its bad input, points moved,
// deleted and undone, the magnifier, the settings and the hand-over to a new document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "acquisition/numerise/CourbesForm.h"
#include "acquisition/ui/HoteAcquisition.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/ui/FormDDE.h"
#include "fileio/Ini.h"
#include "loupe/Loupe.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;
using numerise::Tpoint;

namespace {
const std::string Dossier = VEX_COURBES_TESTS;

double Lit(const std::string& t) {
  double v = NAN;
  std::from_chars(t.data(), t.data() + t.size(), v);
  return v;
}

// A graph of fabrique_courbes.py: its reference pixels, the dialog's texts and its points.
struct Tgraphe {
  Tpoint origine, finX, finY;
  std::string genre;
  std::array<std::string, 4> saisie;  // origin X, end X, origin Y, end Y
  struct Tref {
    int serie;
    Tpoint p;
    double x, y;
  };
  std::vector<Tref> points;
  int series = 1;
};

Tgraphe Graphe(const std::string& nom) {
  Tgraphe g;
  std::ifstream in(Dossier + nom + ".txt");
  for (std::string ligne; std::getline(in, ligne);) {
    std::istringstream l(ligne);
    std::string cle;
    l >> cle;
    if (cle == "origine") l >> g.origine.x >> g.origine.y;
    else if (cle == "finx") l >> g.finX.x >> g.finX.y;
    else if (cle == "finy") l >> g.finY.x >> g.finY.y;
    else if (cle == "echelle") l >> g.genre >> g.saisie[0] >> g.saisie[1] >> g.saisie[2] >> g.saisie[3];
    else if (cle == "point") {
      Tgraphe::Tref r;
      std::string x, y;
      l >> r.serie >> r.p.x >> r.p.y >> x >> y;
      r.x = Lit(x);
      r.y = Lit(y);
      g.points.push_back(r);
      g.series = std::max(g.series, r.serie);
    }
  }
  return g;
}

class CourbesForm : public ::testing::Test {
protected:
  void SetUp() override {
    char modele[] = "/tmp/vexcourbesXXXXXX";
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
  TCourbesForm& Fenetre() {
    f_ = std::make_unique<TCourbesForm>(hote_);
    f_->resize(1200, 760);
    f_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f_.get()));
    return *f_;
  }
  QPoint Ecran(Tpoint p) const { return f_->Ecran(p); }
  void Clic(Tpoint p) { QTest::mouseClick(f_->Image, Qt::LeftButton, {}, Ecran(p)); }
  // a reference point dragged with the mouse from where it is to the picture pixel p
  void Glisse(Tpoint depuis, Tpoint p) {
    QTest::mousePress(f_->Image, Qt::LeftButton, {}, Ecran(depuis));
    QTest::mouseMove(f_->Image, Ecran(p));
    QTest::mouseRelease(f_->Image, Qt::LeftButton, {}, Ecran(p));
  }
  // the scale dialog answered with OK after regle changed it
  void Echelle(const std::function<void(TEchelleBmpDlg&)>& regle) {
    DefinitPuitsDialogues([regle](QDialog& d) {
      if (auto* e = dynamic_cast<TEchelleBmpDlg*>(&d))
        QTimer::singleShot(0, e, [e, regle] {
          regle(*e);
          e->accept();
        });
    });
    f_->EchelleBtnClick();
    DefinitPuitsDialogues(nullptr);
  }
  // The graph's picture opened, its axes placed by dragging and its values given in the dialog.
  Tgraphe Ouvre(const std::string& nom) {
    Tgraphe g = Graphe(nom);
    EXPECT_TRUE(f_->OuvreFichier(Dossier + nom + ".png", true));
    EXPECT_GE(f_->pasZoom, 1.0);  // a click lands on the pixel it aims at
    Glisse(f_->mesures.origine, g.origine);
    Glisse(f_->mesures.finX, g.finX);
    Glisse(f_->mesures.finY, g.finY);
    Echelle([&g](TEchelleBmpDlg& d) {
      d.EditX0->setText(QString::fromStdString(g.saisie[0]));
      d.EditX->setText(QString::fromStdString(g.saisie[1]));
      d.EditY0->setText(QString::fromStdString(g.saisie[2]));
      d.EditY->setText(QString::fromStdString(g.saisie[3]));
      d.logxcb->setChecked(g.genre == "log");
      d.logycb->setChecked(g.genre == "log");
      d.PolaireCB->setChecked(g.genre == "polaire");
    });
    EXPECT_EQ(f_->mesures.origine, g.origine);
    EXPECT_EQ(f_->mesures.finX, g.finX);
    EXPECT_EQ(f_->mesures.finY, g.finY);
    return g;
  }
  void Rend(const char* nom) {
    QApplication::processEvents();
    f_->grab().save(QString("png/") + nom);
  }
  std::string Cellule(int r, int c) const {
    const QTableWidgetItem* i = f_->Grid->item(r, c);
    return i ? i->text().toStdString() : std::string();
  }
  // every point of the graph against the table, within one rounding step
  void CompareGrille(const Tgraphe& g) {
    std::vector<int> rang(7, 0);
    for (const auto& r : g.points) {
      const int i = rang[static_cast<size_t>(r.serie)]++, c = 2 * (r.serie - 1);
      EXPECT_NEAR(Lit(Cellule(i, c)), r.x, f_->mesures.arrondiX() * 1.0000001) << r.p.x << "," << r.p.y;
      EXPECT_NEAR(Lit(Cellule(i, c + 1)), r.y, f_->mesures.arrondiY() * 1.0000001) << r.p.x << "," << r.p.y;
    }
  }

  THoteAcquisitionMemoire hote_;
  TDialoguesMemoire dialogues_;
  std::unique_ptr<TCourbesForm> f_;
  std::string dossier_;
};
}  // namespace

TEST_F(CourbesForm, PicturesInMemoryAndBadFiles) {
  TCourbesForm& f = Fenetre();
  EXPECT_FALSE(f.EchelleBtn->isEnabled());
  EXPECT_FALSE(f.MesureBtn->isEnabled());
  EXPECT_EQ(f.Statut->currentMessage(), "Cliquer sur le bouton ouvrir pour charger un fichier");
  // every format decoded in memory, whatever the case of the extension; nothing written beside the picture
  QImage image(1000, 800, QImage::Format_RGB888);
  image.fill(Qt::white);
  for (const char* nom : {"Graphe.PNG", "graphe.jpeg", "Graphe.Bmp"}) {
    const std::string chemin = dossier_ + "/" + nom;
    ASSERT_TRUE(image.save(QString::fromStdString(chemin)));
    ASSERT_TRUE(f.OuvreFichier(chemin, true)) << nom;
    EXPECT_EQ(f.NomFichier, chemin);  // as given, not upper-cased
    EXPECT_EQ(f.windowTitle(), QString("Lecture de courbes [") + nom + "]");
  }
  int fichiers = 0;
  for (const auto& e : fs::directory_iterator(dossier_)) fichiers += e.path().extension() != ".ini";
  EXPECT_EQ(fichiers, 3);
  EXPECT_EQ(f.mesures.origine, (Tpoint{200, 640}));
  EXPECT_EQ(f.mesures.finX, (Tpoint{800, 640}));
  EXPECT_EQ(f.mesures.finY, (Tpoint{200, 160}));
  EXPECT_TRUE(f.EchelleBtn->isEnabled());
  EXPECT_TRUE(f.MesureBtn->isEnabled());
  f.MesureBtn->click();
  Clic({500, 400});
  // an undecodable file: message, window unchanged
  const std::string faux = dossier_ + "/faux.png";
  std::ofstream(faux) << "pas une image";
  EXPECT_FALSE(f.OuvreFichier(faux, true));
  EXPECT_EQ(dialogues_.erreurs.back(), "Format d'image non reconnu : " + faux);
  EXPECT_EQ(f.NomFichier, dossier_ + "/Graphe.Bmp");
  EXPECT_EQ(f.mesures.NbrePoints(0), 1);
  EXPECT_EQ(f.BorneSelect, bsMesure);
}

TEST_F(CourbesForm, GraphsDigitisedAgainstMatplotlib) {
  TCourbesForm& f = Fenetre();
  for (const char* nom : {"lineaire", "loglog", "polaire"}) {
    SCOPED_TRACE(nom);
    const Tgraphe g = Ouvre(nom);
    f.NbreSE->setValue(g.series);
    f.MesureBtn->click();
    for (const auto& r : g.points) {
      f.SerieSE->setValue(r.serie);
      Clic(r.p);
    }
    ASSERT_EQ(f.mesures.NbreTotal(), static_cast<int>(g.points.size()));
    CompareGrille(g);
    Rend((std::string("courbes_") + nom + ".png").c_str());
  }
  EXPECT_EQ(f.Grid->horizontalHeaderItem(0)->text(), "X(m)");
  EXPECT_TRUE(dialogues_.erreurs.empty());
}

TEST_F(CourbesForm, TwoCurvesByMouseAndKeysThenHandOver) {
  TFormDDE dde;
  SetFormDDE(&dde);
  TCourbesForm& f = Fenetre();
  const Tgraphe g = Ouvre("lineaire");
  f.NbreSE->setValue(2);
  EXPECT_TRUE(f.SerieSE->isVisible());
  f.MesureBtn->click();
  EXPECT_EQ(f.MesureBtn->text(), "Stop");
  EXPECT_FALSE(f.EchelleBtn->isEnabled());
  // series 1 by the mouse; "Traiter" comes at the fourth point
  std::vector<Tgraphe::Tref> s1, s2;
  for (const auto& r : g.points) (r.serie == 1 ? s1 : s2).push_back(r);
  for (size_t i = 0; i < s1.size(); ++i) {
    EXPECT_EQ(f.VexmetraBtn->isEnabled(), i >= 4) << i;
    Clic(s1[i].p);
  }
  // series 2 by the keys: the pointer put three pixels left of each point, moved by the arrows, then Return
  f.SerieSE->setValue(2);
  f.EditBidon->setFocus();
  for (const auto& r : s2) {
    f.souris = Ecran(r.p) - QPoint(3, 0);
    for (int k = 0; k < 3; ++k) QTest::keyClick(f.EditBidon, Qt::Key_Right);
    QTest::keyClick(f.EditBidon, Qt::Key_Return);
  }
  ASSERT_EQ(f.mesures.NbrePoints(0), 11);
  ASSERT_EQ(f.mesures.NbrePoints(1), 10);
  for (size_t i = 0; i < s2.size(); ++i) EXPECT_EQ(f.mesures.XY[1][i], s2[i].p);
  CompareGrille(g);
  const QStringList titres{"X1(m)", "Y1(m)", "X2(m)", "Y2(m)"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(f.Grid->horizontalHeaderItem(c)->text(), titres[c]);

  // a click nearer than 10 picture pixels to a point grabs it, the release moves it; "Défaire" refreshes the table
  const Tpoint cible{s2[5].p.x + 4, s2[5].p.y + 3};
  Clic(cible);
  EXPECT_EQ(f.mesures.NbrePoints(1), 10);
  EXPECT_NE(f.mesures.XY[1][5], s2[5].p);
  EXPECT_LE(std::abs(f.mesures.XY[1][5].x - cible.x) + std::abs(f.mesures.XY[1][5].y - cible.y), 2);
  f.UndoBtnClick();
  EXPECT_EQ(f.mesures.NbrePoints(1), 9);
  EXPECT_EQ(Cellule(9, 2), "");
  // the second series longer than the first: the table follows it
  for (int k = 0; k < 3; ++k) f.mesures.Defaire(0);
  f.RemplitGrille();
  EXPECT_NE(Cellule(8, 3), "");
  EXPECT_EQ(Cellule(8, 0), "");
  Rend("courbes_deux_series.png");

  // handed over as a new document
  f.VexmetraBtnClick();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(hote_.appels,
            (QStringList{"GrandeursOpen", "GrapheOpen", "ModifConfigAcq", "MontreBoutonAcquisition", "TableauTransfere"}));
  auto& c = ctx();
  EXPECT_EQ(c.genreAcquisition, 9);
  ASSERT_EQ(c.NbrePages, 1);
  EXPECT_EQ(c.page(1).nmes(), 9);
  EXPECT_EQ(c.page(1).NomFichierBitMapStocke(), "lineaire.png");
  const QString presse = QGuiApplication::clipboard()->text();
  const QStringList lignes = presse.split("\r\n");
  ASSERT_GT(lignes.size(), 6);
  EXPECT_EQ(lignes[1], "Lecture de courbes");
  EXPECT_EQ(lignes[3], "index\tX1\tY1\tX2\tY2");
  EXPECT_EQ(lignes[4], "\tm\tm\tm\tm");
  EXPECT_TRUE(presse.endsWith("&2 NOMX\r\nX1\r\nX2\r\n&2 NOMY\r\nY1\r\nY2\r\n&1 FICHIER\r\n" +
                              QString::fromStdString(Dossier + "lineaire.png") + "\r\n"));
}

TEST_F(CourbesForm, ScaleDialogAndDegenerateAxes) {
  TCourbesForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Dossier + "lineaire.png", true));
  // the dialog shows the current values; polar renames the rows and hides the log boxes
  Echelle([](TEchelleBmpDlg& d) {
    EXPECT_EQ(d.EditX->text(), "10");
    EXPECT_EQ(d.EditX0->text(), "0");
    d.PolaireCB->setChecked(true);
    EXPECT_EQ(d.LabelX->text(), "angle");
    EXPECT_EQ(d.LabelY->text(), "rayon");
    EXPECT_TRUE(d.logxcb->isHidden());
    d.PolaireCB->setChecked(false);
    EXPECT_EQ(d.LabelX->text(), "axe horizontal");
    // equal ends on the horizontal axis, bad bounds on the logarithmic vertical one
    d.EditX0->setText("5");
    d.EditX->setText("5");
    d.logycb->setChecked(true);
    d.EditY0->setText("-4");
    d.EditY->setText("abc");
  });
  EXPECT_EQ(f.mesures.axes.MiniX, 5);
  EXPECT_EQ(f.mesures.axes.MaxiX, 6);
  EXPECT_EQ(f.mesures.axes.MiniY, 2);
  EXPECT_EQ(f.mesures.axes.MaxiY, 1);
  EXPECT_EQ(f.Statut->currentMessage(), "Cliquer pour enregistrer le point");
  // an unreadable linear bound: the cells stay empty
  Echelle([](TEchelleBmpDlg& d) {
    d.logycb->setChecked(false);
    d.EditY0->setText("0");
    d.EditY->setText("?");
  });
  f.MesureBtn->click();
  Clic({300, 200});
  EXPECT_NE(Cellule(0, 0), "");
  EXPECT_EQ(Cellule(0, 1), "");
  f.MesureBtn->click();
  EXPECT_TRUE(dialogues_.erreurs.empty());

  // the end of the horizontal axis dragged down takes the origin's height; then onto the origin: scale refused
  const Tpoint finY = f.mesures.finY;
  Glisse(f.mesures.finX, {f.mesures.finX.x, f.mesures.finX.y + 20});
  EXPECT_EQ(f.mesures.origine.y, f.mesures.finX.y);
  EXPECT_EQ(f.mesures.finY, finY);
  Glisse(f.mesures.finX, f.mesures.origine);
  EXPECT_EQ(dialogues_.erreurs.back(), "Echelle incorrecte");
  EXPECT_EQ(Cellule(0, 0), "");
  for (Tpoint p : {Tpoint{200, 100}, {250, 100}, {300, 100}}) f.mesures.Ajoute(0, p);
  f.VexmetraBtnClick();
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(hote_.appels.isEmpty());
}

TEST_F(CourbesForm, DeleteFullSeriesAndMagnifier) {
  TCourbesForm& f = Fenetre();
  ASSERT_TRUE(f.OuvreFichier(Dossier + "lineaire.png", true));
  f.MesureBtn->click();
  for (int x : {150, 200, 250}) Clic({x, 200});
  EXPECT_TRUE(f.RazBtn->isEnabled());
  EXPECT_FALSE(f.VexmetraBtn->isEnabled());
  // "Effacer" then a click far from every point: only the mode and the status come back
  const QString statut = f.Statut->currentMessage();
  f.SupprBtn->click();
  EXPECT_EQ(f.BorneSelect, bsSuppr);
  EXPECT_EQ(f.Statut->currentMessage(), "Suppression du point");
  Clic({400, 300});
  EXPECT_EQ(f.BorneSelect, bsMesure);
  EXPECT_EQ(f.Statut->currentMessage(), statut);
  EXPECT_EQ(f.mesures.NbrePoints(0), 3);
  // then near one: it goes, the later ones move down
  f.SupprBtn->click();
  Clic({203, 204});
  EXPECT_EQ(f.mesures.XY[0], (std::vector<Tpoint>{{150, 200}, {250, 200}}));
  // a full series ignores further clicks
  while (f.mesures.Ajoute(0, {10, 10})) {
  }
  Clic({400, 300});
  EXPECT_EQ(f.mesures.NbrePoints(0), numerise::NbrePointsMax);
  EXPECT_EQ(f.Statut->currentMessage(), "Série complète (2049 points)");
  f.RazBtnClick();
  EXPECT_EQ(f.mesures.NbreTotal(), 0);
  EXPECT_FALSE(f.UndoBtn->isEnabled());
  EXPECT_FALSE(f.MesureBtn->isChecked());
  f.MesureBtn->click();

  // the magnifier: none at "Loupe x" 1, shown while measuring at 2, hidden outside the picture and at the stop
  f.LoupeBtn->setChecked(true);
  f.zoomUD->setValue(1);
  QTest::mouseMove(f.Image, QPoint(100, 100));
  EXPECT_TRUE(!TLoupeForm::LoupeForm() || !TLoupeForm::LoupeForm()->isVisible());
  f.zoomUD->setValue(2);
  QTest::mouseMove(f.Image, QPoint(101, 100));
  ASSERT_TRUE(TLoupeForm::LoupeForm());
  EXPECT_TRUE(TLoupeForm::LoupeForm()->isVisible());
  f.ImageMouseMove(QPoint(f.LargeurAff + 3, 100));
  EXPECT_FALSE(TLoupeForm::LoupeForm()->isVisible());
  QTest::mouseMove(f.Image, QPoint(102, 100));
  EXPECT_TRUE(TLoupeForm::LoupeForm()->isVisible());
  f.MesureBtn->click();
  EXPECT_FALSE(TLoupeForm::LoupeForm()->isVisible());
  // shown again, then the window goes: none left behind, the next user makes its own
  f.MesureBtn->click();
  QTest::mouseMove(f.Image, QPoint(103, 100));
  f_.reset();
  EXPECT_EQ(TLoupeForm::LoupeForm(), nullptr);
}

TEST_F(CourbesForm, Settings) {
  {
    TCourbesForm& f = Fenetre();
    ASSERT_TRUE(f.OuvreFichier(Dossier + "lineaire.png", true));
    Echelle([](TEchelleBmpDlg& d) {
      d.UniteX->setText("s");
      d.EditY->setText("25");
    });
    f.CouleurAxeCB->changement(RGB(0, 0, 255));
    f.close();
  }
  TFichierIni ini(dossiers().NomFichierIni);
  EXPECT_EQ(ini.LitEntier("CourbesBMP", "Couleur0", -1), 0xFF0000);
  EXPECT_EQ(ini.LitTexte("CourbesBMP", "UniteX"), "s");
  EXPECT_EQ(ini.LitTexte("CourbesBMP", "EditY"), "25");
  // read back; a bad colour falls back to red
  ini.EcritTexte("CourbesBMP", "Couleur2", "vert");
  ASSERT_TRUE(ini.Sauve());
  TCourbesForm g(hote_);
  EXPECT_EQ(g.Couleur[0], QColor(0, 0, 255));
  EXPECT_EQ(g.Couleur[2], QColor(255, 0, 0));
  EXPECT_EQ(g.EchelleBmpDlg->UniteX->text(), "s");
  EXPECT_EQ(g.noms.UniteX, "s");
}
