/*
 * Drives the options dialog as a user would and compares the global settings with its controls. A
 * large table of cases takes each option through showing, changing and OK, then is checked against
 * the dialog's own list of bindings. The other tests cover what differs from that pattern: changes
 * that act at once and survive a cancel, the keys written to the ini file, the list of acquisition
 * programs and the rules for the temporary folder. Showing the dialog loads the controls from the
 * settings, so tests that change a setting directly hide it and show it again.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>
#include <set>
#include <sys/stat.h>

#include "ReglagesApp.h"
#include "app/options/ui/OptionsDlg.h"
#include "app/options/Acquisition.h"
#include "app/options/MessagesOptions.h"
#include "platform/BoiteCouleur.h"

namespace {

class OptionsDlg : public ReglagesApp {
protected:
  // Owned by the fixture so that the dialog outlives the helper that builds it.
  std::unique_ptr<TOptionsDlg> d;

  // Builds a new dialog and destroys the one before it, so a reference from an earlier call is no
  // longer valid after this one.
  TOptionsDlg& Dialogue() {
    d = std::make_unique<TOptionsDlg>(Programme());
    d->show();
    QApplication::processEvents();
    return *d;
  }
  // click() works on a button of a tab that is not showing, so tests need not change tabs first,
  // but it does nothing on a disabled button.
  static void Clique(QAbstractButton* b) { b->click(); }
  static void Item(QButtonGroup* g, int i) { Clique(g->button(i)); }
  // Types the number over the selected text, so the box's own keyboard checks apply and v has to
  // lie within its range.
  static void Spin(QSpinBox* s, int v) {
    s->setFocus();
    s->selectAll();
    QTest::keyClicks(s, QString::number(v));
  }
  // Writes a small script and sets its rights: 0755 can be run by anyone, 0644 by nobody. Returns
  // the full path, which the caller hands to the dialog.
  std::string Executable(const std::string& nom, bool executable = true) {
    const std::string chemin = dossier / nom;
    TDossierTemp::Ecrit(chemin, "#!/bin/sh\n");
    chmod(chemin.c_str(), executable ? 0755 : 0644);
    return chemin;
  }
};

TEST_F(OptionsDlg, RenduDesOnglets) {
  TOptionsDlg& o = Dialogue();
  o.resize(o.sizeHint());
  EXPECT_EQ(o.windowTitle(), "Options");
  const QStringList onglets = {"Calcul", "Affichage", "Répertoires", "Imprimante", "Acquisition", "Préférences",
                               "Graphique"};
  // Fatal on purpose, since the loop takes its expected titles from onglets by tab number.
  ASSERT_EQ(o.Onglets->count(), onglets.size());
  for (int i = 0; i < o.Onglets->count(); ++i) {
    EXPECT_EQ(o.Onglets->tabText(i), onglets[i]);
    o.Onglets->setCurrentIndex(i);
    const QImage image = Rendu(o, "options_" + QString::number(i));
    // The tab's area alone is examined, so that the buttons and tab titles cannot make an empty
    // tab look drawn.
    EXPECT_GT(Dessine(image, o.Onglets->currentWidget()->geometry().translated(o.Onglets->pos())), 100);
    // every control of the tab lies within the dialog, none cut off
    for (QWidget* w : o.Onglets->currentWidget()->findChildren<QWidget*>()) {
      if (!w->isVisible()) continue;
      // Child positions are relative to their parents, which are nested here; mapping them to the
      // dialog gives one common frame for the comparison.
      const QRect r(w->mapTo(&o, QPoint(0, 0)), w->size());
      EXPECT_TRUE(o.rect().contains(r)) << w->objectName().toStdString() << " " << i;
      // A button narrower than its size hint would have its label cut, even when it lies within
      // the dialog.
      if (auto* b = qobject_cast<QAbstractButton*>(w))
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
    }
  }
}

// Each control and its option, both ways: the option shows in the control at the showing, what the user sets
// in the control is the option after OK.
TEST_F(OptionsDlg, ChaqueControleEtSonOption) {
  // One option taken through a full round. The start value and the value after the gesture differ,
  // so neither check can pass on a leftover of the other.
  struct Cas {
    // The name is compared with the object names in the dialog's bindings at the end of the test,
    // so it must match the control's.
    const char* nom;
    // Writes directly to the global settings while the dialog is hidden; the showing that follows
    // has to pick it up.
    std::function<void()> option;         // sets the option before the showing
    std::function<bool(TOptionsDlg&)> montre;  // the control shows it
    std::function<void(TOptionsDlg&)> geste;   // the user's change
    std::function<bool()> apres;          // the option after OK
  };
  // Radio groups translate a button number into a value: memo font 14 is button 2 and 10 is button
  // 0, coefficient 1.96 is button 1 and 2.58 is button 2. Ticking Chi2CB must also turn on the
  // drawing of uncertainties, so that case looks at both options. In the SonRepEdit case the typed
  // folder does not exist and must not be stored.
  const Cas cas[] = {
      {"DegreRG", [] { reglages().DeriveeDegre = 1; }, [](TOptionsDlg& o) { return o.DegreRG->checkedId() == 0; },
       [](TOptionsDlg& o) { Item(o.DegreRG, 1); }, [] { return reglages().DeriveeDegre == 2; }},
      {"OrdreLissageSE", [] { reglages().OrdreFiltrage = 7; },
       [](TOptionsDlg& o) { return o.OrdreLissageSE->value() == 7; }, [](TOptionsDlg& o) { Spin(o.OrdreLissageSE, 12); },
       [] { return reglages().OrdreFiltrage == 12; }},
      {"AngleCB", [] { reglages().AngleEnDegre = false; }, [](TOptionsDlg& o) { return !o.AngleCB->isChecked(); },
       [](TOptionsDlg& o) { Clique(o.AngleCB); }, [] { return reglages().AngleEnDegre; }},
      {"ExtrapoleDerCB", [] { reglages().DeriveeExtrapole = true; },
       [](TOptionsDlg& o) { return o.ExtrapoleDerCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.ExtrapoleDerCB); },
       [] { return !reglages().DeriveeExtrapole; }},
      {"PoliceMemoRG", [] { reglages().TaillePoliceMemo = 14; },
       [](TOptionsDlg& o) { return o.PoliceMemoRG->checkedId() == 2; }, [](TOptionsDlg& o) { Item(o.PoliceMemoRG, 0); },
       [] { return reglages().TaillePoliceMemo == 10; }},
      {"AjusteAutoGrCB", [] { optionsModele().AjustageAutoGr = false; },
       [](TOptionsDlg& o) { return !o.AjusteAutoGrCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.AjusteAutoGrCB); },
       [] { return optionsModele().AjustageAutoGr; }},
      {"AjusteAutoLinCB", [] { optionsModele().AjustageAutoLin = true; },
       [](TOptionsDlg& o) { return o.AjusteAutoLinCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.AjusteAutoLinCB); },
       [] { return !optionsModele().AjustageAutoLin; }},
      {"Chi2CB", [] { optionsModele().AvecChi2 = false; reglagesGraphe().traceIncertitudes = false; },
       [](TOptionsDlg& o) { return !o.Chi2CB->isChecked() && !o.IncertCB->isChecked(); },
       [](TOptionsDlg& o) { Clique(o.Chi2CB); },
       [] { return optionsModele().AvecChi2 && reglagesGraphe().traceIncertitudes; }},
      {"IncertCB", [] { optionsModele().AvecChi2 = false; reglagesGraphe().traceIncertitudes = true; },
       [](TOptionsDlg& o) { return o.IncertCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.IncertCB); },
       [] { return !reglagesGraphe().traceIncertitudes; }},
      {"LevenbergCB", [] { optionsModele().Levenberg = false; },
       [](TOptionsDlg& o) { return !o.LevenbergCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.LevenbergCB); },
       [] { return optionsModele().Levenberg; }},
      {"UniteSICB", [] { reglages().UniteSI = true; }, [](TOptionsDlg& o) { return o.UniteSICB->isChecked(); },
       [](TOptionsDlg& o) { Clique(o.UniteSICB); }, [] { return !reglages().UniteSI; }},
      {"NonDefRG", [] { reglages().NonDefNulle = false; }, [](TOptionsDlg& o) { return o.NonDefRG->checkedId() == 0; },
       [](TOptionsDlg& o) { Item(o.NonDefRG, 1); }, [] { return reglages().NonDefNulle; }},
      {"ChiffresSE", [] { reglages().ChiffresSignif = 9; }, [](TOptionsDlg& o) { return o.ChiffresSE->value() == 9; },
       [](TOptionsDlg& o) { Spin(o.ChiffresSE, 5); }, [] { return reglages().ChiffresSignif == 5; }},
      {"ExpColor", [] { optionsProgramme().CouleurExp = 0x0000FF; },
       [](TOptionsDlg& o) { return o.ExpColor->couleur() == 0x0000FFu; },
       [](TOptionsDlg& o) { o.ExpColor->SelectionneCouleur(0x008000); },
       [] { return optionsProgramme().CouleurExp == 0x008000u; }},
      {"NonExpColor", [] { optionsProgramme().CouleurNonExp = 0xFF0000; },
       [](TOptionsDlg& o) { return o.NonExpColor->couleur() == 0xFF0000u; },
       [](TOptionsDlg& o) { o.NonExpColor->SelectionneCouleur(0x123456); },
       [] { return optionsProgramme().CouleurNonExp == 0x123456u; }},
      {"TailleTexteSE", [] { reglagesGraphe().tailleTexteGraphe = 3; },
       [](TOptionsDlg& o) { return o.TailleTexteSE->value() == 3; }, [](TOptionsDlg& o) { Spin(o.TailleTexteSE, 7); },
       [] { return reglagesGraphe().tailleTexteGraphe == 7; }},
      {"NbreTexteSE", [] { reglagesGraphe().nbreTexteMax = 40; },
       [](TOptionsDlg& o) { return o.NbreTexteSE->value() == 40; }, [](TOptionsDlg& o) { Spin(o.NbreTexteSE, 99); },
       [] { return reglagesGraphe().nbreTexteMax == 99; }},
      {"MathPlayerCB", [] { optionsProgramme().UseMathPlayer = true; },
       [](TOptionsDlg& o) { return o.MathPlayerCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.MathPlayerCB); },
       [] { return !optionsProgramme().UseMathPlayer; }},
      {"ClavierCB", [] { optionsProgramme().ClavierAvecGraphe = false; },
       [](TOptionsDlg& o) { return !o.ClavierCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.ClavierCB); },
       [] { return optionsProgramme().ClavierAvecGraphe; }},
      {"CopiesSE", [] { reglages().NbreCopiesMax = 4; }, [](TOptionsDlg& o) { return o.CopiesSE->value() == 4; },
       [](TOptionsDlg& o) { Spin(o.CopiesSE, 30); }, [] { return reglages().NbreCopiesMax == 30; }},
      {"PoliceImprRG", [] { reglages().TaillePoliceImprimante = 12; },
       [](TOptionsDlg& o) { return o.PoliceImprRG->checkedId() == 1; }, [](TOptionsDlg& o) { Item(o.PoliceImprRG, 0); },
       [] { return reglages().TaillePoliceImprimante == 10; }},
      {"PermuteCB", [] { reglages().PermuteColLig = false; }, [](TOptionsDlg& o) { return !o.PermuteCB->isChecked(); },
       [](TOptionsDlg& o) { Clique(o.PermuteCB); }, [] { return reglages().PermuteColLig; }},
      {"GrilleImprCB", [] { reglages().ImpressionGrille = true; },
       [](TOptionsDlg& o) { return o.GrilleImprCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.GrilleImprCB); },
       [] { return !reglages().ImpressionGrille; }},
      {"MonochromeCB", [] { reglagesGraphe().imprimanteMonochrome = false; },
       [](TOptionsDlg& o) { return !o.MonochromeCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.MonochromeCB); },
       [] { return reglagesGraphe().imprimanteMonochrome; }},
      {"DataModifCB", [] { DataModif = false; }, [](TOptionsDlg& o) { return !o.DataModifCB->isChecked(); },
       [](TOptionsDlg& o) { Clique(o.DataModifCB); }, [] { return DataModif; }},
      {"SaveCfgAcqCB", [] { optionsProgramme().SaveCfgAcq = true; },
       [](TOptionsDlg& o) { return o.SaveCfgAcqCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.SaveCfgAcqCB); },
       [] { return !optionsProgramme().SaveCfgAcq; }},
      {"TriCB", [] { optionsProgramme().DataTrie = false; }, [](TOptionsDlg& o) { return !o.TriCB->isChecked(); },
       [](TOptionsDlg& o) { Clique(o.TriCB); },
       [] { return optionsProgramme().DataTrie && ctx().DonneesDejaTriees; }},
      {"TraceDefautRG", [] { reglagesGraphe().tracePointDefaut = 2; },
       [](TOptionsDlg& o) { return o.TraceDefautRG->checkedId() == 2; }, [](TOptionsDlg& o) { Item(o.TraceDefautRG, 0); },
       [] { return reglagesGraphe().tracePointDefaut == 0; }},
      {"GrilleCB", [] { reglagesGraphe().OptionGrapheDefaut.ajoute(OgQuadrillage); },
       [](TOptionsDlg& o) { return o.GrilleCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.GrilleCB); },
       [] { return !reglagesGraphe().OptionGrapheDefaut.contient(OgQuadrillage); }},
      {"ZeroCB", [] { reglagesGraphe().OptionGrapheDefaut.retire(OgZeroGradue); },
       [](TOptionsDlg& o) { return !o.ZeroCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.ZeroCB); },
       [] { return reglagesGraphe().OptionGrapheDefaut.contient(OgZeroGradue); }},
      {"IncertitudeRG", [] { reglagesGraphe().formeIncertitude = 0; },
       [](TOptionsDlg& o) { return o.IncertitudeRG->checkedId() == 0; }, [](TOptionsDlg& o) { Item(o.IncertitudeRG, 2); },
       [] { return reglagesGraphe().formeIncertitude == 2; }},
      {"EllipseRG", [] { reglagesGraphe().coeffIncertitude = 1.96; },
       [](TOptionsDlg& o) { return o.EllipseRG->checkedId() == 1; }, [](TOptionsDlg& o) { Item(o.EllipseRG, 2); },
       [] { return reglagesGraphe().coeffIncertitude == 2.58; }},
      {"OrdreSplineSE", [] { reglagesGraphe().ordreSpline = 4; },
       [](TOptionsDlg& o) { return o.OrdreSplineSE->value() == 4; }, [](TOptionsDlg& o) { Spin(o.OrdreSplineSE, 6); },
       [] { return reglagesGraphe().ordreSpline == 6; }},
      {"TaillePointSE", [] { reglagesGraphe().taillePoint = 8; },
       [](TOptionsDlg& o) { return o.TaillePointSE->value() == 8; }, [](TOptionsDlg& o) { Spin(o.TaillePointSE, 15); },
       [] { return reglagesGraphe().taillePoint == 15; }},
      {"GraduationPiCB", [] { reglagesGraphe().GraduationPi = false; },
       [](TOptionsDlg& o) { return !o.GraduationPiCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.GraduationPiCB); },
       [] { return reglagesGraphe().GraduationPi; }},
      {"ItaliqueCB", [] { reglagesGraphe().titreItalique = true; },
       [](TOptionsDlg& o) { return o.ItaliqueCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.ItaliqueCB); },
       [] { return !reglagesGraphe().titreItalique; }},
      {"FormatCopieRG", [] { reglagesGraphe().FormatPressePapier = gcJpeg; },
       [](TOptionsDlg& o) { return o.FormatCopieRG->checkedId() == 1; }, [](TOptionsDlg& o) { Item(o.FormatCopieRG, 3); },
       [] { return reglagesGraphe().FormatPressePapier == gcPng; }},
      {"UniteParCB", [] { reglages().UniteParenthese = false; },
       [](TOptionsDlg& o) { return !o.UniteParCB->isChecked(); }, [](TOptionsDlg& o) { Clique(o.UniteParCB); },
       [] { return reglages().UniteParenthese; }},
      {"FenetreRG", [] { optionsProgramme().Disposition = 3; },
       [](TOptionsDlg& o) { return o.FenetreRG->checkedId() == 3; }, [](TOptionsDlg& o) { Item(o.FenetreRG, 1); },
       [] { return optionsProgramme().Disposition == 1; }},
      {"DataRepEdit", [] {}, [](TOptionsDlg& o) { return o.DataRep.edit->text().toStdString() == dossiers().RepertoireData; },
       [this](TOptionsDlg& o) { o.DataRep.edit->setText(QString::fromStdString(dossier / "programme")); },
       [this] { return dossiers().RepertoireData == dossier / "programme"; }},
      {"SonRepEdit", [] {}, [](TOptionsDlg& o) { return o.SonRep.edit->text().toStdString() == dossiers().RepertoireSon; },
       [this](TOptionsDlg& o) { o.SonRep.edit->setText(QString::fromStdString(dossier / "absent")); },
       [this] { return dossiers().RepertoireSon != dossier / "absent/"; }},
  };
  // A single dialog serves all the cases, so settings changed by one case are still in force for
  // the next; each case sets what it depends on.
  TOptionsDlg& o = Dialogue();
  for (const Cas& c : cas) {
    // Adds the control's name to any failure inside the loop. The checks are not fatal, so one bad
    // option does not hide the others.
    SCOPED_TRACE(c.nom);
    // show() does nothing on a visible dialog, so it has to be hidden before the new option can be
    // loaded.
    o.hide();
    c.option();
    o.show();
    // Pending events are handled before the control is looked at, in case part of the showing is
    // queued.
    QApplication::processEvents();
    EXPECT_TRUE(c.montre(o)) << "à l'ouverture";
    c.geste(o);
    Clique(o.OKBtn);
    EXPECT_EQ(o.result(), QDialog::Accepted);
    EXPECT_TRUE(c.apres()) << "après OK";
  }
  // every binding of the dialog was tried
  std::set<std::string> essayes;
  for (const Cas& c : cas) essayes.insert(c.nom);
  // Works from the dialog's side: a binding added to it without a case in the table makes this
  // loop fail, and the message gives its name.
  for (const auto& l : o.Liaisons()) {
    const std::string nom = l.controle->objectName().toStdString();
    // A radio group is bound through its box, so "DegreRGBoite" is looked up as "DegreRG". The
    // size test keeps a control named just "Boite" from becoming an empty name.
    const std::string sansBoite = nom.size() > 5 && nom.ends_with("Boite") ? nom.substr(0, nom.size() - 5) : nom;
    // These bindings have no entry in the table. The acquisition list and the module list are
    // tried by tests of their own below.
    if (sansBoite == "Modelisation" || nom == "TestEdit" || nom == "AcqListBox" || nom == "MenuPermisCLB") continue;
    // Of the folder edits only the data and sound ones have a case; the temporary folder has its
    // own test.
    if (nom.ends_with("RepEdit") && nom != "DataRepEdit" && nom != "SonRepEdit") continue;
    EXPECT_TRUE(essayes.count(sansBoite) || essayes.count(nom)) << nom;
  }
}

// What acts at once stays after "&Abandon".
TEST_F(OptionsDlg, EffetsImmediats) {
  TOptionsDlg& o = Dialogue();
  auto& rc = reglages();
  // derivative points 3..15 by steps of 2, through the arrows only
  rc.DeriveeNbrePoints = 13;
  // Hidden and shown again so that the dialog takes up the 13 points set just before.
  o.hide();
  o.show();
  Clique(o.NbreUpBtn);
  EXPECT_EQ(o.NbreEdit->text(), "15");
  Clique(o.NbreUpBtn);
  // The first click went from 13 to 15; this one finds the upper limit and leaves the value there.
  EXPECT_EQ(rc.DeriveeNbrePoints, 15);
  // From 15 down to 3 takes (15 - 3) / 2 = 6 clicks, so the last two of the eight check the lower
  // limit.
  for (int i = 0; i < 8; ++i) Clique(o.NbreDownBtn);
  EXPECT_EQ(rc.DeriveeNbrePoints, 3);
  EXPECT_TRUE(o.modifDerivee);
  // "&Cubique" with 3 points shows 5
  Item(o.DegreRG, 2);
  EXPECT_EQ(rc.DeriveeDegre, 3);
  // The number of points was 3 from the clicks above; choosing degree 3 raises it to 5 in the same
  // step.
  EXPECT_EQ(o.NbreEdit->text(), "5");
  // χ² and the uncertainty drawing tick together
  o.Onglets->setCurrentIndex(6);
  // The starting state is checked first, or the tick found after the click would prove nothing.
  EXPECT_FALSE(o.Chi2CB->isChecked());
  Clique(o.IncertCB);
  EXPECT_TRUE(o.Chi2CB->isChecked());
  EXPECT_TRUE(o.modifGraphe);
  // the ellipse size at once
  Item(o.EllipseRG, 1);
  EXPECT_DOUBLE_EQ(reglagesGraphe().coeffIncertitude, 1.96);
  // the modules: a tick changes its bit at once and marks the preferences; the presets do not mark them
  o.MenuPermisCLB->item(2)->setCheckState(Qt::Unchecked);
  // Item 2 stands for bit 2, so the mask goes from 0x7FFFFFFF to 0x7FFFFFFB, before any OK.
  EXPECT_EQ(rc.modulesPermis, 0x7FFFFFFFu & ~(1u << 2));
  // Showing the dialog again lowers modifPreferences, which the tick had raised; the presets are
  // then tested from a clear flag.
  o.hide();
  o.show();
  EXPECT_FALSE(o.modifPreferences);
  const struct {
    QPushButton* bouton;
    uint32_t attendu;
  } presets[] = {{o.AucunBtn, 0}, {o.TousBtn, 0x7FFFFFFF}, {o.BiochimieBtn, 0x7FFF97FE}, {o.PhysiqueBtn, 0x7FFFEFFF}};
  for (const auto& p : presets) {
    Clique(p.bouton);
    EXPECT_EQ(rc.modulesPermis, p.attendu) << p.bouton->text().toStdString();
    EXPECT_EQ(etatOptions().MenuW, p.attendu);
    // Item i mirrors bit i of the mask. The loop covers bits 0 to 17, although the full mask
    // reaches up to bit 30.
    for (int i = 0; i < 18; ++i)
      EXPECT_EQ(o.MenuPermisCLB->item(i)->checkState() == Qt::Checked, (p.attendu >> i) & 1) << i;
  }
  EXPECT_FALSE(o.modifPreferences);
  // Sets the mask to 0, a value unlike the default, so that a cancel which restored the settings
  // would be noticed below.
  Clique(o.AucunBtn);
  Clique(o.AbandonBtn);
  EXPECT_EQ(o.result(), QDialog::Rejected);
  // The checks from here on read the global settings after the cancel: the mask, the derivative
  // and the ellipse size keep their last values.
  EXPECT_EQ(rc.modulesPermis, 0u);
  EXPECT_EQ(rc.DeriveeDegre, 3);
  EXPECT_EQ(rc.DeriveeNbrePoints, 5);
  EXPECT_DOUBLE_EQ(reglagesGraphe().coeffIncertitude, 1.96);
  // Settings changed at once are not settings saved: after a cancel the configuration is not
  // marked as changed and no ini file exists.
  EXPECT_FALSE(etatOptions().modifConfig);
  EXPECT_FALSE(std::filesystem::exists(dossiers().NomFichierIni));
}

// Starts from untouched options, so it checks that OK writes the keys even when the user changed
// nothing.
TEST_F(OptionsDlg, OKEcritChaqueCleO) {
  TOptionsDlg& o = Dialogue();
  Clique(o.OKBtn);
  EXPECT_TRUE(etatOptions().modifConfig);
  const TFichierIni ini(dossiers().NomFichierIni);
  // Walks the program's own table of keys, so a new key marked O is covered without a change here.
  // A key whose ecrire condition returns false is left out; one without a condition must be
  // present.
  for (const TcleReglage& k : TableCles())
    if (k.O && (!k.ecrire || k.ecrire())) {
      EXPECT_TRUE(ini.CleExiste(k.section, k.cle)) << k.section << " " << k.cle;
    }
}

TEST_F(OptionsDlg, ProgrammesAcquisition) {
  std::vector<std::string> p;
  // Fourteen runnable files, acqa to acqn, one more than the list can hold.
  for (int i = 0; i < 14; ++i) p.push_back(Executable("acq" + std::string(1, static_cast<char>('a' + i))));
  TOptionsDlg& o = Dialogue();
  std::string choisi;
  // Replaces the file selection. The callback refers to choisi, so setting that string before a
  // click decides which program is picked.
  o.ChoisitProgramme = [&choisi] { return choisi; };
  for (int i = 0; i < 13; ++i) {
    choisi = p[static_cast<size_t>(i)];
    Clique(o.AddAcqBtn);
  }
  ASSERT_EQ(o.AcqListBox->count(), 13);
  // Thirteen entries fill the list, and the button that adds more is disabled.
  EXPECT_FALSE(o.AddAcqBtn->isEnabled());
  EXPECT_EQ(o.AcqListBox->item(0)->text(), "acqa");
  // a 14th replaces the 13th
  o.AjouteAcquisitionClick(p[13]);
  // The handler was called directly because click() has no effect on the disabled button. p[13] is
  // acqn; it takes the place of acqm at index 12, while acql at index 11 stays.
  ASSERT_EQ(o.AcqListBox->count(), 13);
  EXPECT_EQ(o.AcqListBox->item(12)->text(), "acqn");
  EXPECT_EQ(o.AcqListBox->item(11)->text(), "acql");
  // the removal takes away the selected one
  o.AcqListBox->setCurrentRow(1);
  Clique(o.DelAcqBtn);
  ASSERT_EQ(o.AcqListBox->count(), 12);
  // acqb was at row 1, so acqc moves up into its place.
  EXPECT_EQ(o.AcqListBox->item(1)->text(), "acqc");
  // With 12 entries there is room again, and the button comes back.
  EXPECT_TRUE(o.AddAcqBtn->isEnabled());
  // a file that cannot be run is refused with a message
  choisi = Executable("notes.txt", false);
  // The file has rights 0644, so no one may run it; the list keeps its 12 entries and the message
  // ends with the full path.
  Clique(o.AddAcqBtn);
  EXPECT_EQ(o.AcqListBox->count(), 12);
  EXPECT_EQ(Dialogues().erreurs, std::vector<std::string>{std::string(MsgPasExecutable) + choisi});
  // and so is the configuration tool
  choisi = Executable("configvexmetra");
  // This file can be run, so it is refused for its name and not for its rights.
  Clique(o.AddAcqBtn);
  EXPECT_EQ(o.AcqListBox->count(), 12);
}

TEST_F(OptionsDlg, RepertoireTemporaireEtFichierGeneral) {
  TOptionsDlg& o = Dialogue();
  // isHidden() reports the label's own state whichever tab is showing; isVisible() would be false
  // on any other tab, hidden or not.
  EXPECT_TRUE(o.BloqueLabel1->isHidden());
  // a temporary folder that does not exist: the private default
  o.Onglets->setCurrentIndex(2);
  o.TempRep.edit->setText(QString::fromStdString(dossier / "absent"));
  Clique(o.OKBtn);
  // The missing folder is neither created nor stored; the setting falls back to the cache folder.
  EXPECT_EQ(dossiers().RepertoireTemp, dossier / "cache/Vexmetra/tmp/");
  // an existing folder open to others gets a private folder of its own inside
  const std::string partage = dossier / "partage";
  std::filesystem::create_directories(partage);
  // Opens the folder to everyone (0777), the case in which temporary files must not be placed
  // directly in it.
  std::filesystem::permissions(partage, std::filesystem::perms::all);
  // The previous OK closed the dialog, so it has to be shown again before the next path is
  // entered.
  o.show();
  o.TempRep.edit->setText(QString::fromStdString(partage));
  Clique(o.OKBtn);
  // rfind with position 0 is a test of the beginning of the string; the rest of the name after
  // "Vexmetra-" is left open.
  EXPECT_EQ(dossiers().RepertoireTemp.rfind(partage + "/Vexmetra-", 0), 0u);
  const auto droits = std::filesystem::status(dossiers().RepertoireTemp).permissions();
  // Only the group's read, write and execute bits are looked at, and none of the three may be set.
  EXPECT_EQ(droits & std::filesystem::perms::group_all, std::filesystem::perms::none);

  // a general file: the lines telling the user; its printer font 14 shows as "10"
  EcritGeneral("[Impression]\nFonte=14\n");
  // This call destroys the dialog behind o, so only g may be used from here on.
  TOptionsDlg& g = Dialogue();
  EXPECT_FALSE(g.BloqueLabel1->isHidden());
  EXPECT_FALSE(g.BloqueLabel2->isHidden());
  // Button 0 is the "10" choice. Size 14 has no button of its own in this group, so the lowest one
  // is shown.
  EXPECT_EQ(g.PoliceImprRG->checkedId(), 0);
}

}  // namespace
