#pragma once
// What the tests of the main window's commands share: the window tests' fixture with recording child windows
// (the notices each one hears), recording acquisition forms, the parts of later issues left empty, the URL opener
// recorded, and documents of pages, variables and constants.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <map>
#include <set>

#include "FenetresApp.h"
#include "OutilsDocument.h"
#include "app/principal/AboutDlg.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/options/OptionsProgramme.h"

class CommandesApp : public FenetresApp {
protected:
  // notices heard by each fake child window
  std::map<TfenetreEnfant, std::vector<int>> recus;
  // forms created, choices of measure, files handed to them
  std::vector<TformeMesure> creees;
  std::vector<int> mesures;
  std::vector<std::string> fichiersFormes;
  std::set<TformeMesure> echouent;  // their creation throws
  std::vector<QUrl> urls;
  bool urlOuverte = true;
  TGrapheVariabPrincipalMemoire graphe;

  static constexpr TfenetreEnfant Analyses[] = {TfenetreEnfant::GrapheVariab, TfenetreEnfant::GrapheFFT,
                                                 TfenetreEnfant::Statistique, TfenetreEnfant::GrapheParam,
                                                 TfenetreEnfant::GrapheEuler, TfenetreEnfant::Graphe3D};

  void SetUp() override {
    FenetresApp::SetUp();
    recus.clear();
    creees.clear();
    mesures.clear();
    fichiersFormes.clear();
    echouent.clear();
    urls.clear();
    urlOuverte = true;
    resetOptionsProgramme();
    piecesPrincipal() = {};
    DefinitGrapheVariabPrincipal(&graphe);
    DefinitOuvreUrl([this](const QUrl& u) {
      urls.push_back(u);
      return urlOuverte;
    });
  }
  void TearDown() override {
    FenetresApp::TearDown();
    for (TfenetreEnfant w : Analyses) EnregistreCreateurFenetre(w, nullptr);
    OublieFormesMesure();
    piecesPrincipal() = {};
    DefinitGrapheVariabPrincipal(nullptr);
    DefinitOuvreUrl(nullptr);
    resetOptionsProgramme();
  }

  // Child windows of every kind that record their notices (before the main window is made).
  void FenetresEnfants() {
    for (TfenetreEnfant w : Analyses)
      EnregistreCreateurFenetre(w, [this, w](TFVexmetraMain&) {
        auto* f = new QWidget;
        f->setObjectName(QString("Fenetre%1").arg(static_cast<int>(w)));
        return TfenetreCreee{f, [this, w](int t, intptr_t) { recus[w].push_back(t); }};
      });
  }
  // Acquisition and measuring forms of every kind.
  void FormesMesure() {
    for (int i = 0; i < static_cast<int>(TformeMesure::Nombre); ++i) {
      const auto forme = static_cast<TformeMesure>(i);
      EnregistreFormeMesure(forme, [this, forme](TFVexmetraMain&) {
        if (echouent.count(forme)) throw std::runtime_error("pas de carte");
        creees.push_back(forme);
        TformeMesureCreee c;
        c.widget = new QWidget;
        c.widget->setObjectName(QString("Forme%1").arg(static_cast<int>(forme)));
        c.ChoixMesure = [this](int m) { mesures.push_back(m); };
        c.OuvreFichier = [this](const std::string& nom) {
          fichiersFormes.push_back(nom);
          return true;
        };
        return c;
      });
    }
  }
  // pages of t and y (rows r: t = r, y = 100 p + r), per-page constant k = 10 p
  void Document(int pages, int lignes = 4, bool constante = true) {
    AjouteEssai("t", Variable);
    AjouteEssai("y", Variable);
    const TcodeGrandeur k = constante ? AjouteEssai("k", Constante) : grandeurInconnue;
    for (int p = 1; p <= pages; ++p) {
      ASSERT_TRUE(NouvellePage());
      Tpage& page = ctx().page(p);
      page.SetNmes(lignes);
      for (int r = 0; r < lignes; ++r) {
        (*page.ValeurVar[0])[r] = r;
        (*page.ValeurVar[1])[r] = 100 * p + r;
      }
      if (constante) page.ValeurConst[k] = 10 * p;
    }
    ctx().pageCourante = 1;
  }
  QAction* Action(const char* nom) const {
    QAction* a = f->findChild<QAction*>(nom);
    EXPECT_NE(a, nullptr) << nom;
    return a;
  }
  // A menu opened as the user opens it (its rules run), then closed.
  static void Ouvre(QMenu* menu) {
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    menu->hide();
  }
};
