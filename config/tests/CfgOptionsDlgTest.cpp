// The configuration program's window: the start beside the main program, which file is read, what "&Configure"
// and "&Libère" write or delete and what they say when they cannot, the derivative arrows, the font sizes, the
// module list, the folders, the acquisition programs, the hints; and a picture of every page.
#include <sys/stat.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "ConfigCommun.h"
#include "config/fenetre/AideConfig.h"
#include "config/fenetre/CfgOptionCouleurDlg.h"
#include "config/cles/tests/ProgrammesTest.h"
#include "config/fenetre/ProgrammeConfig.h"

namespace {
const std::string Ref = std::string(VEX_SOURCE_DIR) + "/config/cles/tests/ref/";

std::vector<std::string> Lignes(const QListWidget* l) {
  std::vector<std::string> r;
  for (int i = 0; i < l->count(); ++i) r.push_back(l->item(i)->text().toStdString());
  return r;
}
}  // namespace

TEST_F(ConfigFenetre, DemarrageACoteDuProgrammePrincipal) {
  const std::string dossier = temp / "outils";
  std::filesystem::create_directories(dossier + "/vexmetra");  // a folder of that name is not the program
  EXPECT_EQ(FichierGeneralConfig(dossier), "");
  EXPECT_EQ(messages, std::vector<std::string>{"Placer configvexmetra dans le répertoire de vexmetra"});
  // the name compared without letter case; the general file beside it, or the system's for a "bin" folder
  TDossierTemp::Ecrit(dossier + "/VexMetra", "");
  EXPECT_EQ(FichierGeneralConfig(dossier), dossier + "/vexmetra.ini");
  std::filesystem::create_directories(temp / "usr/bin");
  TDossierTemp::Ecrit(temp / "usr/bin/vexmetra", "");
  EXPECT_EQ(FichierGeneralConfig(temp / "usr/bin"), "/etc/xdg/Vexmetra/vexmetra.ini");
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(ConfigFenetre, SansFichierConfigureEcritLesDeuxFichiers) {
  TCfgOptionsDlg f(General());
  f.show();
  // nothing read: every module unchecked, both font sizes "12", the height shown at its minimum
  for (int i = 0; i < f.MenuPermisCLB->count(); ++i) EXPECT_EQ(f.MenuPermisCLB->item(i)->checkState(), Qt::Unchecked);
  EXPECT_EQ(f.FontSizeRG->checkedButton()->text(), "12");
  EXPECT_EQ(f.FontSizeImprRG->checkedButton()->text(), "12");
  EXPECT_EQ(f.YmaxBmpSE->value(), 480);
  EXPECT_EQ(f.DataPathEdit->text().toStdString(), dossiers().RepertoireUtilisateur);
  EXPECT_TRUE(f.TempDirEdit->text().isEmpty());
  f.OKBtn->click();
  EXPECT_TRUE(dialoguesParDefaut().erreurs.empty());
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // both files: the rows in their order with their first values, the data folder empty (the user's own)
  const std::string attendu = TDossierTemp::Lit(Ref + "sans_fichier.ini");
  EXPECT_EQ(TDossierTemp::Lit(General()), attendu);
  EXPECT_EQ(TDossierTemp::Lit(dossiers().NomFichierIni), attendu);
}

TEST_F(ConfigFenetre, FichierGeneralSeulLuEtModules) {
  EcritUtilisateur("[Fichier]\nMRU0=/home/élève/tp.kv3\n[Graphe]\nFont=Utilisateur\n[Fonte]\nTaille=10\n");
  EcritGeneral("[Vexmetra]\nMenus=1073741825\n[Fonte]\nTaille=8\n");
  TCfgOptionsDlg f(General());
  f.show();
  EXPECT_EQ(f.reglages.PoliceGraphe, "Segoe UI");  // the user file is not read at all
  // a size of 8 shows "12"; bits above 17 stay as they were when items change
  EXPECT_EQ(f.FontSizeRG->checkedButton()->text(), "12");
  EXPECT_EQ(f.MenuPermisCLB->item(0)->checkState(), Qt::Checked);
  f.MenuPermisCLB->item(0)->setCheckState(Qt::Unchecked);
  f.MenuPermisCLB->item(17)->setCheckState(Qt::Checked);
  EXPECT_EQ(f.reglages.Menus, 0x40000000 | 1 << 17);
  // the presets
  struct Cas {
    QPushButton* bouton;
    std::uint32_t bits;
  };
  for (const Cas& c : {Cas{f.ToutModuleBtn, 0x7FFFFFFF}, Cas{f.AucunBtn, 0}, Cas{f.PhysiqueBtn, 2147479551},
                       Cas{f.BiochimieBtn, 2147457022}}) {
    c.bouton->click();
    EXPECT_EQ(static_cast<std::uint32_t>(f.reglages.Menus), c.bits);
    for (int i = 0; i < NbreModules; ++i)
      EXPECT_EQ(f.MenuPermisCLB->item(i)->checkState() == Qt::Checked, (c.bits >> i & 1) != 0) << i;
  }
  f.OKBtn->click();
  const TFichierIni general(General()), utilisateur(dossiers().NomFichierIni);
  EXPECT_EQ(general.LitTexte("Vexmetra", "Menus"), "2147457022");
  EXPECT_EQ(utilisateur.LitTexte("Vexmetra", "Menus"), "2147457022");
  EXPECT_EQ(general.LitTexte("Fonte", "Taille"), "12");
  EXPECT_EQ(utilisateur.LitTexte("Fichier", "MRU0"), "/home/élève/tp.kv3");
  EXPECT_EQ(utilisateur.LitTexte("Graphe", "Font"), "Segoe UI");
}

TEST_F(ConfigFenetre, FlechesDeLaDerivee) {
  struct Cas {
    const char* fichier;
    int degre;       // item clicked first, -1 none
    int haut, bas;   // arrow clicks
    int attendu;
  };
  const Cas cas[] = {
      {"[Dérivée]\nNombre=11\n", -1, 1, 0, 11},          // 11 is the most
      {"[Dérivée]\nNombre=5\n", 2, 0, 1, 5},             // "&Cubique" needs 5
      {"[Dérivée]\nNombre=5\n", 0, 0, 1, 3},             // "&Affine": down to 3
      {"[Dérivée]\nNombre=3\nDegré=1\n", 2, 0, 0, 5},    // choosing "&Cubique" makes 3 into 5
      {"[Dérivée]\nNombre=5\nDegré=7\n", -1, 0, 3, 5},   // a degree beyond 3 takes the cubic minimum
      {"[Dérivée]\nNombre=7\nDegré=0\n", -1, 0, 3, 3},   // a degree below 1 the affine one
  };
  for (const Cas& c : cas) {
    std::filesystem::remove(General());  // written by the case before, it would be read instead
    EcritUtilisateur(c.fichier);
    TCfgOptionsDlg f(General());
    f.show();
    if (c.degre >= 0) f.DegreRG->button(c.degre)->click();
    for (int i = 0; i < c.haut; ++i) f.NbreUp->click();
    for (int i = 0; i < c.bas; ++i) f.NbreDown->click();
    EXPECT_EQ(f.NbreEdit->text().toInt(), c.attendu) << c.fichier;
    f.OKBtn->click();
    EXPECT_EQ(TFichierIni(General()).LitEntier("Dérivée", "Nombre", 0), c.attendu) << c.fichier;
  }
  // a degree outside 1..3 is kept and written back when no degree is picked
  EXPECT_EQ(TFichierIni(General()).LitEntier("Dérivée", "Degré", 0), 0);
}

TEST_F(ConfigFenetre, DossiersEtRepertoireTemporaire) {
  EcritUtilisateur("[Repertoire]\nAVI=/srv/videos\nData=/srv/donnees\n");
  TCfgOptionsDlg f(General());
  QString propose;
  f.ChoisitDossier = [&](QString& d) {
    propose = d;
    d = "/srv/partage";
    return true;
  };
  f.show();
  EXPECT_EQ(f.DataPathEdit->text(), "/srv/donnees");
  f.GroupePathBtn->click();
  EXPECT_EQ(f.GroupePathEdit->text(), "/srv/partage");
  // "Mes documents": the data folder the user's own (stored empty), the video folder emptied
  f.RazRepDataBtn->click();
  EXPECT_EQ(f.DataPathEdit->text().toStdString(), dossiers().RepertoireUtilisateur);
  f.OKBtn->click();
  TFichierIni ini(General());
  EXPECT_EQ(ini.LitTexte("Repertoire", "Data", "x"), "");
  EXPECT_EQ(ini.LitTexte("Repertoire", "AVI", "x"), "");
  EXPECT_EQ(ini.LitTexte("Repertoire", "Groupe"), "/srv/partage");
  // the administrator's own temporary folder is imposed only when chosen
  EXPECT_EQ(ini.LitTexte("Repertoire", "Temp", "x"), "");
  TCfgOptionsDlg g(General());
  g.ChoisitDossier = [](QString& d) {
    d = "/srv/tmp";
    return true;
  };
  g.show();
  g.SpeedButton1->click();
  g.OKBtn->click();
  EXPECT_EQ(TFichierIni(General()).LitTexte("Repertoire", "Temp"), "/srv/tmp");
}

TEST_F(ConfigFenetre, ProgrammesAcquisition) {
  std::string f10 = "[Acquisition]\n";
  std::vector<std::string> p;
  for (int i = 0; i < 11; ++i) p.push_back(Programme(temp, "acq/prog" + std::to_string(i) + ".sh"));
  for (int i = 0; i < 10; ++i) f10 += std::to_string(i) + "=" + p[static_cast<size_t>(i)] + "\n";
  EcritGeneral(f10);
  TCfgOptionsDlg f(General());
  std::string choisi = p[10];
  f.ChoisitProgramme = [&] { return choisi; };
  f.show();
  EXPECT_EQ(Lignes(f.AcqListBox).front(), "prog0");
  // ten listed: no eleventh can be added
  EXPECT_FALSE(f.AddAcqBtn->isEnabled());
  EXPECT_TRUE(f.DelAcqBtn->isEnabled());
  f.AcqListBox->setCurrentRow(0);
  f.DelAcqBtn->click();
  EXPECT_EQ(f.reglages.Acquisition.size(), 9u);
  EXPECT_TRUE(f.AddAcqBtn->isEnabled());
  // a file that may not be run is refused with the main program's message; one listed already changes nothing
  choisi = Programme(temp, "acq/texte", false);
  f.AddAcqBtn->click();
  EXPECT_EQ(dialoguesParDefaut().erreurs,
            std::vector<std::string>{"Ce fichier n'est pas un programme d'acquisition accepté : " + choisi});
  choisi = temp / "ACQ/PROG1.SH";
  f.AddAcqBtn->click();
  EXPECT_EQ(f.reglages.Acquisition.size(), 9u);
  EXPECT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
  choisi = p[10];
  f.AddAcqBtn->click();
  EXPECT_EQ(Lignes(f.AcqListBox).back(), "prog9");  // sorted on the paths
  EXPECT_FALSE(f.AddAcqBtn->isEnabled());
  f.OKBtn->click();
  const TFichierIni ini(General());
  EXPECT_EQ(ini.LitTexte("Acquisition", "1"), p[10]);
  EXPECT_EQ(ini.Cles("Acquisition").back(), "Video");
}

TEST_F(ConfigFenetre, EchecsSignalesFenetreOuverte) {
  // the general file's folder cannot be made: the message names the file, the window stays, the user file is written
  TDossierTemp::Ecrit(temp / "bloque", "");
  const std::string general = temp / "bloque/vexmetra.ini";
  {
    TCfgOptionsDlg f(general);
    f.show();
    f.OKBtn->click();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(dialoguesParDefaut().erreurs.size(), 1u);
    EXPECT_EQ(dialoguesParDefaut().erreurs[0].rfind(
                  "Impossible d'écrire le fichier de configuration " + general + " : droits insuffisants ?", 0),
              0u);
    EXPECT_TRUE(std::filesystem::exists(dossiers().NomFichierIni));
  }
  // "&Libère": a file that cannot be deleted is reported; one deleted closes the window
  std::filesystem::create_directories(General() + "/plein");
  {
    TCfgOptionsDlg f(General());
    f.show();
    f.BitBtn1->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(dialoguesParDefaut().erreurs.back(),
              "Impossible de supprimer le fichier de configuration " + General() + " : droits insuffisants ?");
  }
  std::filesystem::remove_all(General());
  EcritGeneral("[Vexmetra]\nMenus=0\n");
  {
    TCfgOptionsDlg f(General());
    f.show();
    f.BitBtn1->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(std::filesystem::exists(General()));
    EXPECT_EQ(dialoguesParDefaut().erreurs.size(), 2u);
  }
  // "&Abandon" writes nothing
  std::filesystem::remove(dossiers().NomFichierIni);
  TCfgOptionsDlg f(General());
  f.show();
  f.CancelBtn->click();
  EXPECT_FALSE(std::filesystem::exists(General()));
  EXPECT_FALSE(std::filesystem::exists(dossiers().NomFichierIni));
}

TEST_F(ConfigFenetre, ControlesEtPolice) {
  EcritUtilisateur("[Vexmetra]\nIncertRect=-4\n[Graphe]\nClavier=1\nWidthEcran=9\nFont=DejaVu Serif\n"
                   "[Impression]\nFonte=10\n[Color]\nNom=255\n[CoeffCorrel]\nNchiffres=12\n");
  TCfgOptionsDlg f(General());
  f.ChoisitPolice = [](const QString& nom) -> std::optional<QString> {
    EXPECT_EQ(nom, "DejaVu Serif");  // the held name preset
    return QString("DejaVu Sans Mono");
  };
  f.show();
  auto* incert = f.findChild<QButtonGroup*>("IncertitudeRG");
  ASSERT_NE(incert, nullptr);
  EXPECT_EQ(incert->checkedId(), -1);
  EXPECT_TRUE(f.findChild<QCheckBox*>("ClavierAvecGrapheCB")->isChecked());
  EXPECT_EQ(f.findChild<QSpinBox*>("WidthEcranSE")->value(), 5);
  EXPECT_EQ(f.FontSizeImprRG->checkedButton()->text(), "10");
  EXPECT_EQ(f.CouleursTexte[0]->couleur(), 255u);
  EXPECT_EQ(f.ChiffreCorrelSE->value(), 7);
  f.FontSizeRG->button(0)->click();
  EXPECT_EQ(f.TestEdit->font().pointSize(), 10);
  f.FontBtn->click();
  EXPECT_EQ(f.TestEdit->font().family(), "DejaVu Sans Mono");
  ChoisitCouleur(f.CouleursTexte[2], 0xFF0000);
  f.OptionsCB->setChecked(true);
  f.findChild<QCheckBox*>("ClavierAvecGrapheCB")->setChecked(false);
  f.OKBtn->click();
  const TFichierIni ini(General());
  EXPECT_EQ(ini.LitTexte("Vexmetra", "IncertRect"), "-1");
  EXPECT_EQ(ini.LitTexte("Graphe", "WidthEcran"), "5");
  EXPECT_EQ(ini.LitTexte("Graphe", "Clavier"), "0");
  EXPECT_EQ(ini.LitTexte("Graphe", "OptionsPermises"), "0");
  EXPECT_EQ(ini.LitTexte("Graphe", "Font"), "DejaVu Sans Mono");
  EXPECT_EQ(ini.LitTexte("Graphe", "Fonte"), "DejaVu Sans Mono");
  EXPECT_EQ(ini.LitTexte("Fonte", "Taille"), "10");
  EXPECT_EQ(ini.LitTexte("Impression", "Fonte"), "10");
  EXPECT_EQ(ini.LitTexte("Color", "Exp."), "16711680");
  EXPECT_EQ(ini.LitTexte("Color", "Exp"), "16711680");
  EXPECT_EQ(ini.LitTexte("CoeffCorrel", "Nchiffres"), "7");
}

TEST_F(ConfigFenetre, BullesEtAide) {
  TCfgOptionsDlg f(General());
  f.show();
  EXPECT_EQ(f.OKBtn->toolTip(), "Force la configuration de tous les utilisateurs du poste");
  QEvent entree(QEvent::Enter);
  QApplication::sendEvent(f.OKBtn, &entree);
  EXPECT_EQ(f.PanelHint->text(), "Force la configuration de tous les utilisateurs du poste");
  auto* raz = f.RazRepDataBtn;
  EXPECT_EQ(raz->toolTip(), "Mes documents");
  QApplication::sendEvent(raz, &entree);
  EXPECT_EQ(f.PanelHint->text().toStdString(),
            "Le répertoire des données de Vexmetra sera \"Mes documents\" de l'utilisateur courant");
  // the help window, modal, from the window and from the colours dialog
  int aides = 0;
  pendant = [&](QDialog& d) {
    if (auto* a = dynamic_cast<TAideDlg*>(&d)) {
      ++aides;
      EXPECT_EQ(a->Memo->document()->blockCount(), 17);
      EXPECT_EQ(a->windowTitle(), "Aide configuration Vexmetra");
    }
  };
  f.BitBtn2->click();
  EXPECT_EQ(aides, 1);
  EXPECT_TRUE(f.isVisible());
  const std::vector<std::string> lignes = LignesAide(temp / "programme");
  EXPECT_EQ(lignes[13], "du répertoire " + temp / "programme");
  EXPECT_EQ(lignes[10].find("l’utilisateur") != std::string::npos, true);
}

TEST_F(ConfigFenetre, ImagesDesPages) {
  EcritGeneral("[Vexmetra]\nMenus=2147457022\n");
  TCfgOptionsDlg f(General());
  f.setFont(QFont("DejaVu Sans", 9));
  f.show();
  for (int i = 0; i < f.Onglets->count(); ++i) {
    f.Onglets->setCurrentIndex(i);
    QApplication::processEvents();
    const QImage image = f.grab().toImage();
    ASSERT_TRUE(image.save(QString("config_page%1.png").arg(i)));
    EXPECT_GT(image.width(), 400);
  }
  EXPECT_EQ(f.Onglets->tabText(5), "Préférences");
  EXPECT_EQ(f.MenuPermisCLB->item(11)->text(), "Acquisition en tâche de fond");
  EXPECT_EQ(f.MenuPermisCLB->item(11)->checkState(), Qt::Unchecked);
  EXPECT_EQ(f.MenuPermisCLB->item(1)->checkState(), Qt::Checked);
}
