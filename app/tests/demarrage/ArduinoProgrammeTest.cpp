// The serial board window in the program: File > Nouveau > "Arduino/micro:bit" makes it from its slot, its
// "Traitements" makes a new document through the exchange, and the new-page command of kind 10 brings it back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>

#include "FenetresApp.h"
#include "acquisition/oscillo/ArduinoOscilloForm.h"
#include "acquisition/ui/ArduinoForm.h"
#include "acquisition/ui/reseau/ArduinoWifiDirectForm.h"
#include "acquisition/ui/reseau/ArduinoWifiForm.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/Programme.h"
#include "app/options/OptionsProgramme.h"
#include "data/TableGrandeurs.h"
#include "documents/ui/FormDDE.h"
#include "text/Dossiers.h"

namespace {

class ArduinoProgramme : public FenetresApp {
protected:
  void SetUp() override {
    FenetresApp::SetUp();
    dossiers().RepertoireUtilisateur = temp.path().toStdString() + "/";
    dossiers().NomFichierIni = dossiers().RepertoireUtilisateur + "Vexmetra.ini";
  }
  void TearDown() override {
    OublieFormesMesure();
    EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, nullptr);
    FenetresApp::TearDown();
  }
};

TEST_F(ArduinoProgramme, NouveauDocumentPuisNouvellePage) {
  EnregistreFormatsDocuments();
  EnregistreFenetresProgramme();
  TFVexmetraMain& m = Principal();
  TFormDDE dde;
  if (!FormDDE()) SetFormDDE(&dde);
  m.ArduinoItemClick();
  auto* a = dynamic_cast<TArduinoForm*>(FormeMesureCreee(TformeMesure::Arduino));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->isVisible());
  EXPECT_EQ(ctx().genreAcquisition, 10);
  // six points of a board, as its lines would give them
  for (int i = 0; i < 6; ++i) {
    const std::string l = std::to_string(i * 2) + "," + std::to_string(i * i) + "\r\n";
    a->reception().RecoitOctets(l);
    a->StartBtnClick();
  }
  optionsProgramme().SaveCfgAcq = true;
  m.ModifConfigAcq = false;
  a->VexmetraBtnClick();
  EXPECT_FALSE(a->isVisible());
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().page(1).nmes(), 6);
  EXPECT_GE(IndexNom("k"), 0);
  EXPECT_GE(IndexNom("Y"), 0);
  EXPECT_EQ(ctx().genreAcquisition, 10);
  EXPECT_TRUE(m.ModifConfigAcq);
  EXPECT_NE(m.Fenetre(TfenetreEnfant::GrapheVariab), nullptr);
  // the page command of kind 10 brings the window back
  m.PageAddClick();
  EXPECT_TRUE(a->isVisible());
  if (FormDDE() == &dde) SetFormDDE(nullptr);
}

// The network board windows: their menu commands set kind 11, their tables kind 10, and the new-page command brings
// back the window that made the document, not the serial window or the scope; a document read afterwards follows
// its kind alone.
TEST_F(ArduinoProgramme, FenetresReseauEtNouvellePage) {
  EnregistreFormatsDocuments();
  EnregistreFenetresProgramme();
  TFVexmetraMain& m = Principal();
  TFormDDE dde;
  if (!FormDDE()) SetFormDDE(&dde);
  struct Cas {
    TformeMesure forme;
    std::function<void()> menu;
  };
  const Cas cas[] = {{TformeMesure::ArduinoWifi, [&] { m.ArduinoWifiItemClick(); }},
                     {TformeMesure::ArduinoWifiDirect, [&] { m.ArduinoWifiDirectItemClick(); }}};
  for (const auto& c : cas) {
    ctx().ModifFichier = false;
    c.menu();
    const int pages = ctx().NbrePages;
    auto* f = dynamic_cast<TArduinoWifiForm*>(FormeMesureCreee(c.forme));
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(ctx().genreAcquisition, 11);
    EXPECT_EQ(c.forme == TformeMesure::ArduinoWifiDirect, dynamic_cast<TArduinoWifiDirectForm*>(f) != nullptr);
    for (int i = 0; i < 6; ++i) {
      f->TraiteDatagramme(std::to_string(i * 2) + "," + std::to_string(i * i));
      f->StartBtnClick();
    }
    f->VexmetraBtnClick();
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(ctx().NbrePages, pages + 1);
    EXPECT_EQ(ctx().page(pages + 1).nmes(), 6);
    EXPECT_EQ(ctx().genreAcquisition, 10);
    m.PageAddClick();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(FormeMesureCreee(TformeMesure::Arduino), nullptr);
    f->close();
  }
  // the serial window's table: the serial window comes back
  ctx().ModifFichier = false;
  m.ArduinoItemClick();
  auto* a = dynamic_cast<TArduinoForm*>(FormeMesureCreee(TformeMesure::Arduino));
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 6; ++i) {
    a->reception().RecoitOctets(std::to_string(i) + "\r\n");
    a->StartBtnClick();
  }
  a->VexmetraBtnClick();
  m.PageAddClick();
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(FormeMesureCreee(TformeMesure::ArduinoWifi)->isVisible());
  a->close();
  // a closed document forgets its board window: kind 10 alone is the serial window
  m.FermeDocument();
  ctx().genreAcquisition = 10;
  m.PageAddClick();
  EXPECT_TRUE(a->isVisible());
  EXPECT_FALSE(FormeMesureCreee(TformeMesure::ArduinoWifiDirect)->isVisible());
  if (FormDDE() == &dde) SetFormDDE(nullptr);
}

// The scope: its menu command and its table both give kind 11, the time in seconds and the channels converted by
// the default formula; the new-page command brings it back.
TEST_F(ArduinoProgramme, OscilloNouveauDocumentPuisNouvellePage) {
  EnregistreFormatsDocuments();
  EnregistreFenetresProgramme();
  TFVexmetraMain& m = Principal();
  TFormDDE dde;
  if (!FormDDE()) SetFormDDE(&dde);
  m.OscilloArduinoItemClick();
  auto* f = dynamic_cast<TArduinoOscilloForm*>(FormeMesureCreee(TformeMesure::OscilloArduino));
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(ctx().genreAcquisition, 11);
  // a frame of the default 300 points, as the board's lines give it
  f->oscillo().Demarre();
  for (int i = 0; i < 300; ++i) f->oscillo().RecoitOctets(std::to_string(i * 1000) + ",512," + std::to_string(i) + "\r\n");
  ASSERT_TRUE(f->VexmetraBtn->isEnabled());
  f->VexmetraBtnClick();
  EXPECT_FALSE(f->isVisible());
  ASSERT_EQ(ctx().NbrePages, 1);
  EXPECT_EQ(ctx().page(1).nmes(), 300);
  EXPECT_GE(IndexNom("t"), 0);
  EXPECT_GE(IndexNom("X"), 0);
  EXPECT_GE(IndexNom("Y"), 0);
  EXPECT_EQ(ctx().genreAcquisition, 11);
  m.PageAddClick();
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(FormeMesureCreee(TformeMesure::Arduino), nullptr);
  f->close();
  if (FormDDE() == &dde) SetFormDDE(nullptr);
}

}  // namespace
