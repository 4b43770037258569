// The parameters graph in the program: opened by "Graphe param.", copied by Edit > Copier, and carried by the
// documents: its section and its model text written by the kv3 and kvx writers and read back by the readers,
// which open the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "FenetresApp.h"
#include "analysis/parametres/GrapheParam.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "documents/FenetresDocument.h"
#include "fit/MessagesModele.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "ui/PaintBoxGraphe.h"

namespace {

class ParamDuProgramme : public FenetresApp {
protected:
  void TearDown() override {
    for (auto f : {TfenetreEnfant::GrapheVariab, TfenetreEnfant::GrapheFFT, TfenetreEnfant::GrapheParam})
      EnregistreCreateurFenetre(f, nullptr);
    EnregistreSectionFenetre(TsectionFenetre::GrapheConst, nullptr);
    DefinitGrapheVariabPrincipal(nullptr);
    FenetresApp::TearDown();
  }
  // t, the constant m and the model parameter k on four pages.
  static void Document() {
    const TcodeGrandeur t = AjouteGrandeurExp("t", Variable);
    AjouteGrandeurExp("y", Variable);
    const TcodeGrandeur m = AjouteGrandeurExp("m", Constante);
    MajListesGrandeurs();
    Parametre(ParamNormal, 1)->nom = "k";
    ctx().NbreParam[ParamNormal - ParamGlb] = 1;
    for (int p = 1; p <= 4; ++p) {
      ASSERT_TRUE(NouvellePage());
      Tpage& page = *ctx().pageCouranteP();
      ASSERT_TRUE(page.SetNmes(3));
      for (int r = 0; r < 3; ++r) (*page.ValeurVar[t])[r] = r;
      page.ValeurConst[m] = 0.1 * p;
      page.ValeurParam[0][1] = 10 + p;
    }
    AffecteConstParam(ctx().page(1));
  }
  // The document saved as a kv3 file of that name, its bytes read back.
  QByteArray Enregistre(TFVexmetraMain& m, const QString& nom) {
    const QString chemin = temp.filePath(nom);
    EXPECT_TRUE(m.EnregistreSous(chemin.toStdString(), 1));
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
  }
  TfgrapheParam* Fenetre() { return dynamic_cast<TfgrapheParam*>(f->Fenetre(TfenetreEnfant::GrapheParam)); }
  static void Peint(TfgrapheParam& w) {
    for (int k = 0; k < 2; ++k) {
      QApplication::processEvents();
      w.PaintBox->repaint();
    }
  }
};

TEST_F(ParamDuProgramme, LeBoutonOuvreLaFenetre) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.UpdateMenuItems();
  EXPECT_TRUE(m.BoutonGrapheParam->isVisible());
  m.BoutonGrapheParam->trigger();
  TfgrapheParam* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(m.ZoneClient()->activeSubWindow()->widget(), w);
  // opened on a document already read, it plots at once: k against m
  Peint(*w);
  ASSERT_TRUE(w->GrapheP->grapheOK);
  ASSERT_EQ(w->GrapheP->courbes.Count(), 1);
  EXPECT_EQ((*w->GrapheP->courbes[0]->valY), (TVecteur{11, 12, 13, 14}));
  Rendu(m, "programme-param");
  // the relay brings it the document's changes
  ctx().page(2).ValeurParam[0][1] = 20;
  m.DiffuseMaj(majValeurParam);
  Peint(*w);
  EXPECT_DOUBLE_EQ((*w->GrapheP->courbes[0]->valY)[1], 20);
  // Edit > Copier copies its graph
  QApplication::clipboard()->clear();
  reglagesGraphe().FormatPressePapier = gcPng;
  m.CopyItemClick();
  EXPECT_FALSE(QApplication::clipboard()->image().isNull());
  // the button again shows the same window
  m.BoutonGrapheParam->trigger();
  EXPECT_EQ(Fenetre(), w);
}

// Yes to every question but "Modification du graphe selon modèle ?".
class TdialoguesGrapheGarde : public TDialoguesMemoire {
public:
  int modifGraphe = 0;
  bool OuiNon(const std::string& q) override {
    if (q != MsgModifGraphe) return TDialoguesMemoire::OuiNon(q);
    ++modifGraphe;
    return false;
  }
};

TEST_F(ParamDuProgramme, LeDocumentGardeLaFenetreEtSonModele) {
  // the model is of k while the first setting shows y: the question it asks is answered No
  TdialoguesGrapheGarde dialogues;
  TServicePose pose(services().dialogues, &dialogues);
  EnregistreFormatsDocuments();
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  // no window: no section and no model text
  const QByteArray contenuSans = Enregistre(m, "sans.kv3");
  EXPECT_FALSE(contenuSans.contains("GRAPHE CONST"));
  EXPECT_FALSE(contenuSans.contains("MODELEGLB"));
  for (const char* extension : {"kv3", "kvx"}) {
    SCOPED_TRACE(extension);
    m.GrapheConstBtnClick();
    TfgrapheParam* w = Fenetre();
    ASSERT_NE(w, nullptr);
    Peint(*w);
    w->GrapheP->coordonnee[1].nomY = "y";
    w->GrapheP->coordonnee[2].nomX = "m";
    w->GrapheP->coordonnee[2].nomY = "k";
    w->GrapheP->coordonnee[2].iMondeC = 2;
    w->GrapheP->NbreOrdonnee = 2;
    w->SetMemoModele({"k = a*m + b", "' essai"});
    const std::string nom = temp.filePath(QString("param.") + extension).toStdString();
    ASSERT_TRUE(m.EnregistreSous(nom, std::string(extension) == "kv3" ? 1 : 4));
    // another document empties the model text; reading the file brings the window its settings and its lines
    m.FermeDocument();
    Document();
    EXPECT_TRUE(w->memoModele.empty());
    ASSERT_TRUE(m.LitFichier(nom, true, false)) << ctx().MessageLecture;
    QApplication::processEvents();
    ASSERT_EQ(Fenetre(), w);
    EXPECT_EQ(w->memoModele, (std::vector<std::string>{"k = a*m + b", "' essai"}));
    EXPECT_EQ(w->GrapheP->coordonnee[1].nomY, "y");
    EXPECT_EQ(w->GrapheP->coordonnee[2].nomY, "k");
    EXPECT_EQ(w->GrapheP->coordonnee[2].iMondeC, 2);
    EXPECT_FALSE(w->majFichierEnCours);
  }
  // a program without the window: reading the document opens it
  TFVexmetraMain& autre = Principal();
  EXPECT_EQ(Fenetre(), nullptr);
  ASSERT_TRUE(autre.LitFichier(temp.filePath("param.kv3").toStdString(), true, false)) << ctx().MessageLecture;
  QApplication::processEvents();
  TfgrapheParam* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->memoModele, (std::vector<std::string>{"k = a*m + b", "' essai"}));
  EXPECT_EQ(w->GrapheP->coordonnee[2].nomY, "k");
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->majFichierEnCours);
  EXPECT_TRUE(w->configCharge);
  autre.GrapheConstBtnClick();
  Peint(*w);
  EXPECT_TRUE(w->GrapheP->grapheOK);
  // its model text is written back
  const QByteArray contenu = Enregistre(autre, "encore.kv3");
  EXPECT_TRUE(contenu.contains("2 MODELEGLB\r\nk = a*m + b\r\n' essai\r\n"));
  EXPECT_TRUE(contenu.contains("GRAPHE CONST"));
  EXPECT_GT(dialogues.modifGraphe, 0);
}

// The window made active shows "Graphe param." pressed; another window made active releases it.
TEST_F(ParamDuProgramme, BoutonEnfonceQuandActive) {
  EnregistreFenetresProgramme();
  Document();
  TFVexmetraMain& m = Principal();
  m.GrandeursOpen();
  m.GrapheConstBtnClick();
  QApplication::processEvents();
  TfgrapheParam* w = Fenetre();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(m.BoutonGrapheParam->isChecked());
  m.GrandeursBtnClick();
  QApplication::processEvents();
  ASSERT_EQ(m.ZoneClient()->activeSubWindow()->widget(), m.Fenetre(TfenetreEnfant::Valeurs));
  EXPECT_FALSE(m.BoutonGrapheParam->isChecked());
  m.GrapheConstBtnClick();
  QApplication::processEvents();
  ASSERT_EQ(m.ZoneClient()->activeSubWindow()->widget(), w);
  EXPECT_TRUE(m.BoutonGrapheParam->isChecked());
}

}  // namespace
