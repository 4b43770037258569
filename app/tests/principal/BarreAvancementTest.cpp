#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QKeyEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>
#include <vector>

#include "FenetresApp.h"
#include "app/demarrage/Programme.h"
#include "app/demarrage/ReglagesPrincipal.h"
#include "app/options/AutoSauvegarde.h"
#include "app/principal/BarreAvancement.h"
#include "app/valeurs/Valeurs.h"
#include "base/Reglages.h"
#include "calc/Recalcul.h"
#include "documents/kv3/FichierKv3.h"

namespace {

// The status bar's progress while the real kv3 reader and writer work on a document of many rows.
class Avancement : public FenetresApp {
protected:
  static constexpr int Lignes = 300000;
  std::vector<int> valeurs;
  std::vector<bool> barreVisible;
  std::vector<Qt::CursorShape> curseurs;
  QImage image;  // the window half-way through a step

  void SetUp() override {
    FenetresApp::SetUp();
    EnregistreFormatsDocuments();
    // where the open document is kept while another is read
    dossiers().RepertoireTemp = temp.filePath("prive").toStdString() + "/";
    ASSERT_TRUE(PrepareRepertoirePrive(dossiers().RepertoireTemp));
    TbarreAvancement::DelaiAffichage() = 0;
    Principal();
    QObject::connect(TbarreAvancement::Barre(*f), &QProgressBar::valueChanged, [this](int v) {
      if (v <= 0) return;  // the start of a step, and the reset at its end
      valeurs.push_back(v);
      barreVisible.push_back(f->statusBar()->isVisible());
      if (image.isNull() && v >= 500) image = f->grab().toImage();
      const QCursor* curseur = QApplication::overrideCursor();
      curseurs.push_back(curseur ? curseur->shape() : Qt::ArrowCursor);
    });
  }
  void TearDown() override {
    TbarreAvancement::DelaiAffichage() = 0.5;
    TachesRecalcul() = 0;
    autoSauvegarde().Termine();
    autoSauvegarde().surFenetre = nullptr;
    FenetresApp::TearDown();
  }
  // x and y over n rows, modified, unnamed.
  static void Document(int n) {
    AjoutePage();
    const TcodeGrandeur x = AjouteGrandeurExp("x", Variable), y = AjouteGrandeurExp("y", Variable);
    ctx().page(1).SetNmes(n);
    for (int r = 0; r < n; ++r) {
      (*ctx().page(1).ValeurVar[x])[r] = r * 0.001;
      (*ctx().page(1).ValeurVar[y])[r] = r % 97;
    }
    ctx().pageCourante = 1;
    ctx().ModifFichier = true;
  }
  // The bar moved forward in several steps up to about its end, shown all along; hidden afterwards.
  void Progresse(const char* quoi) {
    ASSERT_GE(valeurs.size(), 5u) << quoi;
    for (std::size_t i = 1; i < valeurs.size(); ++i) EXPECT_GE(valeurs[i], valeurs[i - 1]) << quoi << " " << i;
    EXPECT_GE(*std::max_element(valeurs.begin(), valeurs.end()), 900) << quoi;
    for (bool v : barreVisible) EXPECT_TRUE(v) << quoi;
    EXPECT_FALSE(f->statusBar()->isVisible()) << quoi;
    valeurs.clear();
    barreVisible.clear();
    curseurs.clear();
  }
};

TEST_F(Avancement, EnregistrementEtOuvertureMontrentLeurProgression) {
  // nothing shown until a step runs
  EXPECT_FALSE(f->statusBar()->isVisible());
  Document(Lignes);
  const std::string nom = temp.filePath("grand.kv3").toStdString();
  ASSERT_TRUE(f->EnregistreSous(nom, 1));
  // half-way: the bar at the foot of the window, its left half filled
  ASSERT_FALSE(image.isNull());
  QDir().mkpath("png");
  EXPECT_TRUE(image.save("png/barre-avancement.png"));
  const QRect barre = TbarreAvancement::Barre(*f)->geometry().translated(f->statusBar()->pos());
  EXPECT_GT(barre.top(), f->height() * 3 / 4);
  EXPECT_GT(Dessine(image.convertToFormat(QImage::Format_RGB32), barre), 50);
  Progresse("enregistrement");
  f->FermeDocument();
  ASSERT_TRUE(f->LitFichier(nom, false, false)) << ctx().MessageLecture;
  Progresse("ouverture");
  EXPECT_EQ(ctx().page(1).nmes(), Lignes);
  EXPECT_TRUE(Dialogues().erreurs.empty()) << (Dialogues().erreurs.empty() ? "" : Dialogues().erreurs[0]);
}

// A recalculation of many pages, on one thread or on several: the bar rises to its end in page steps under the
// wait cursor, whoever asked for it (F2, or a change of the angle unit, which sets no cursor of its own), and goes.
TEST_F(Avancement, RecalculDePlusieursPagesMontreSaProgression) {
  constexpr int Pages = 8, ParPage = 40000;
  AjoutePage();
  const TcodeGrandeur x = AjouteGrandeurExp("x", Variable);
  for (int p = 1; p <= Pages; ++p) {
    if (p > 1) AjoutePage();
    ctx().page(p).SetNmes(ParPage);
    for (int r = 0; r < ParPage; ++r) (*ctx().page(p).ValeurVar[x])[r] = p * 1000000.0 + r;
  }
  ctx().pageCourante = 1;
  f->GrandeursBtnClick();
  for (int taches : {1, 4}) {
    SCOPED_TRACE(taches);
    TachesRecalcul() = taches;
    auto verifie = [&](const char* quoi) {
      ASSERT_FALSE(valeurs.empty()) << quoi;
      for (std::size_t i = 1; i < valeurs.size(); ++i) EXPECT_GE(valeurs[i], valeurs[i - 1]) << quoi;
      EXPECT_EQ(valeurs.back(), 1000) << quoi;
      for (bool v : barreVisible) EXPECT_TRUE(v) << quoi;
      for (Qt::CursorShape c : curseurs) EXPECT_EQ(c, Qt::WaitCursor) << quoi;
      EXPECT_FALSE(f->statusBar()->isVisible()) << quoi;
      EXPECT_EQ(QApplication::overrideCursor(), nullptr) << quoi;
      valeurs.clear();
      barreVisible.clear();
      curseurs.clear();
    };
    f->FValeurs->Memo->setPlainText(taches == 1 ? "z=2*x" : "z=3*x");
    f->FValeurs->MajBtnClick(nullptr);
    ASSERT_TRUE(Dialogues().erreurs.empty());
    if (!image.isNull()) {
      QDir().mkpath("png");
      EXPECT_TRUE(image.save("png/calcul-pages.png"));
    }
    verifie("F2");
    const TcodeGrandeur z = IndexNomGrandeur("z");
    ASSERT_NE(z, grandeurInconnue);
    EXPECT_EQ((*ctx().page(Pages).ValeurVar[z])[ParPage - 1], (taches == 1 ? 2 : 3) * (Pages * 1000000.0 + ParPage - 1));
    f->FValeurs->ChangeAngle(!reglages().AngleEnDegre);
    verifie("angle");
  }
  // a small document shows nothing
  ctx().page(Pages).SetNmes(10);
  for (int p = 1; p < Pages; ++p) ctx().page(p).SetNmes(0);
  RecalculeTout();
  EXPECT_TRUE(valeurs.empty());
}

// A large document's auto-save: copied at once, written while the window goes on handling its events, its end
// taken in through them; the file is the document as it was when asked, byte for byte, though a value changed
// meanwhile. Its bar follows the rows written and gives way to a step of the window's own thread.
TEST_F(Avancement, SauvegardeAutomatiqueSansBloquerLaFenetre) {
  InstalleReglages();
  TautoSauvegarde& a = autoSauvegarde();
  a.Initialise(true);
  Document(Lignes);
  const std::string copie = temp.filePath("copie.kv3").toStdString();
  ASSERT_TRUE(EcritFichierKv3(copie, TsauvegardeKv3::Copie));
  a.DocumentChange();
  crochetsPrincipal().SauveEtatCourant(*f);
  ASSERT_TRUE(a.EnCours());
  (*ctx().page(1).ValeurVar[1])[Lignes - 1] = -1;
  a.DocumentChange();  // the notice of that change
  QTRY_VERIFY_WITH_TIMEOUT(!a.EnCours(), 60000);
  auto octets = [](const std::string& nom) {
    QFile fichier(QString::fromStdString(nom));
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  };
  const QByteArray ecrit = octets(a.NomFichierSauvegarde());
  EXPECT_GT(ecrit.size(), Lignes * 48);
  EXPECT_TRUE(ecrit == octets(copie));
  EXPECT_TRUE(Dialogues().erreurs.empty());
  EXPECT_EQ(ctx().page(1).NbrePointsSauves, 0);  // changed meanwhile: those rows are not all in the file
  // the bar, fed by hand
  valeurs.clear();
  int64_t fait = 0;
  bool fin = false;
  TbarreAvancement::SuitEcriture(*f, "Sauvegarde automatique",
                                 [&]() -> std::optional<std::pair<int64_t, int64_t>> {
                                   if (fin) return std::nullopt;
                                   return std::pair<int64_t, int64_t>(fait, 2000);
                                 });
  fait = 1000;
  QTRY_COMPARE(TbarreAvancement::Barre(*f)->value(), 500);
  EXPECT_TRUE(f->statusBar()->isVisible());
  EXPECT_EQ(f->statusBar()->findChild<QLabel*>("TexteAvancement")->text(), "Sauvegarde automatique");
  QDir().mkpath("png");
  EXPECT_TRUE(f->grab().save("png/sauvegarde-automatique.png"));
  {
    // a save of the window's own thread has the bar; this one comes back after it
    TbarreAvancement etape(*f, "Enregistrement de grand.kv3", 10, false);
    etape.Avance(2);
    QTest::qWait(300);
    EXPECT_EQ(TbarreAvancement::Barre(*f)->value(), 200);
  }
  EXPECT_FALSE(f->statusBar()->isVisible());
  fait = 1500;
  QTRY_COMPARE(TbarreAvancement::Barre(*f)->value(), 750);
  EXPECT_TRUE(f->statusBar()->isVisible());
  fin = true;
  QTRY_VERIFY(!f->statusBar()->isVisible());
}

// Escape during an open: the document open before is back as it was, nothing is said, the file stays among the
// recent ones; a later open of the same file reads it whole.
TEST_F(Avancement, EchapPendantUneOuvertureGardeLeDocumentPrecedent) {
  Document(Lignes);
  const std::string grand = temp.filePath("grand.kv3").toStdString();
  ASSERT_TRUE(EcritFichierKv3(grand, TsauvegardeKv3::Copie));
  f->FermeDocument();
  // the document at work: three rows, a memo, named and modified
  Document(3);
  const std::string petit = temp.filePath("petit.kv3").toStdString();
  ASSERT_TRUE(f->EnregistreSous(petit, 1));
  f->GrandeursBtnClick();
  f->FValeurs->Memo->setPlainText("z=2*x");
  f->FValeurs->MajBtnClick(nullptr);
  ASSERT_TRUE(ctx().ModifFichier);
  f->AjouteFichierRecent(grand);
  QCoreApplication::postEvent(f.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_FALSE(f->LitFichier(grand, false, false));
  EXPECT_TRUE(Dialogues().erreurs.empty());
  EXPECT_TRUE(boites.empty());
  EXPECT_EQ(ctx().NomFichierData, petit);
  EXPECT_TRUE(ctx().ModifFichier);
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().page(1).nmes(), 3);
  EXPECT_EQ(f->FValeurs->Memo->toPlainText(), "z=2*x");
  EXPECT_NE(IndexNomGrandeur("z"), grandeurInconnue);
  EXPECT_NE(std::find(f->MruList.begin(), f->MruList.end(), grand), f->MruList.end());
  EXPECT_FALSE(f->statusBar()->isVisible());
  // opened again, without Escape
  ctx().ModifFichier = false;
  ASSERT_TRUE(f->LitFichier(grand, false, false)) << ctx().MessageLecture;
  EXPECT_EQ(ctx().page(1).nmes(), Lignes);
  EXPECT_EQ(ctx().NomFichierData, grand);
}

}  // namespace
