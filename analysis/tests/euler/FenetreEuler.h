/*
 * Gives the tests a fixture and a clock moved by hand. SetUp clears the global state and installs
 * a notifier and dialogs kept in memory; the tests then create quantities and a page, and open the
 * window with Ouvre. Ouvre hands the host and the clock over to the window and keeps plain
 * pointers to them, good as long as f lives. Notices come back through notifieur.relais into
 * WMVexMaj, and Peint runs what was posted, so results that depend on a posted computation are
 * read after it.
 */
#pragma once
// What the Euler window's tests share: a clean document built with the core, the window shown offscreen with its
// notices relayed back to it, boxes recorded, the repeat's timer moved by hand, pictures under png/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "euler/GrapheEuler.h"
#include "euler/HoteEuler.h"
#include "fit/OptionsModele.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "ui/PaintBoxGraphe.h"

class TminuterieMain : public IMinuterie {
public:
  int intervalle = 0, restant = 0;
  bool actif = false;
  std::vector<int> demarrages;
  void Demarre(int ms) override {
    intervalle = restant = ms;
    actif = true;
    demarrages.push_back(ms);
  }
  void Arrete() override { actif = false; }
  bool Actif() const override { return actif; }
  // Time passes by ms, ticking as the timer would.
  void Avance(int ms) {
    // actif and restant are read again at each round because tic may stop or restart the timer.
    // After Demarre(400), Avance(399) leaves 1 ms and Avance(1) ticks; if that tick calls
    // Demarre(100), Avance(300) ticks three more times. The interval must be positive for the loop
    // to end by itself.
    while (actif && ms >= restant) {
      ms -= restant;
      restant = intervalle;
      if (tic) tic();
    }
    if (actif) restant -= ms;
  }
};

class FenetreEuler : public ::testing::Test {
protected:
  std::unique_ptr<TFgrapheEuler> f;
  THoteEulerMemoire* hote = nullptr;
  TminuterieMain* minuterie = nullptr;
  TNotifieurMemoire notifieur;
  TDialoguesMemoire dialogues;

  void SetUp() override {
    ResetContexte();
    resetReglagesGraphe();
    resetReglages();
    resetOptionsModele();
    reglages().SeparateurDecimal = '.';
    // Quantities and pages are created before the window exists, so a notice can arrive while f is
    // null.
    notifieur.relais = [this](int t, intptr_t c) {
      if (f) f->WMVexMaj(t, c);
    };
    services().notifieur = &notifieur;
    services().dialogues = &dialogues;
    // A dialog run modally would block the test; the zero timer rejects it once its event loop
    // turns. The timer belongs to d and dies with it.
    DefinitPuitsDialogues([](QDialog& d) { QTimer::singleShot(0, &d, [&d] { d.reject(); }); });
  }
  void TearDown() override {
    // The window goes first, while the services and the context it uses are still in place.
    f.reset();
    DefinitPuitsDialogues(nullptr);
    resetServices();
    ResetContexte();
    resetReglagesGraphe();
    resetReglages();
    resetOptionsModele();
  }

  static TcodeGrandeur Ajoute(const std::string& nom, const std::string& unite) {
    const TcodeGrandeur code = AjouteGrandeurExp(nom, Variable);
    if (!unite.empty()) grandeur(code)->SetNomUnite(unite);
    MajListesGrandeurs();
    return code;
  }
  // One page of n rows; column k from valeur(k, row).
  template <class F>
  static Tpage& Page(int n, F valeur) {
    EXPECT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    EXPECT_TRUE(p.SetNmes(n));
    for (int code = 0; code < ctx().NbGrandeurs; ++code)
      if (p.ValeurVar[code])
        for (int r = 0; r < n; ++r) (*p.ValeurVar[code])[r] = valeur(code, r);
    AffecteConstParam(p);
    AffecteVariableP(p, false);
    return p;
  }
  // A fall: t from 0 to 0.8 s on 33 rows, y = 4.9 t² (m), v = 9.8 t (m/s).
  static Tpage& Chute() {
    Ajoute("t", "s");
    Ajoute("y", "m");
    Ajoute("v", "m/s");
    // Relies on Ajoute giving the codes 0, 1, 2 in the order of the calls. The last row, 32, has t
    // = 0.8, y = 3.136, v = 7.84.
    return Page(33, [](int code, int r) {
      const double t = 0.025 * r;
      return code == 0 ? t : code == 1 ? 4.9 * t * t : 9.8 * t;
    });
  }

  TFgrapheEuler& Ouvre(int largeur = 1000, int hauteur = 640) {
    auto h = std::make_unique<THoteEulerMemoire>();
    hote = h.get();
    f = std::make_unique<TFgrapheEuler>(std::move(h));
    auto m = std::make_unique<TminuterieMain>();
    minuterie = m.get();
    f->SetMinuterie(std::move(m));
    f->resize(largeur, hauteur);
    f->show();
    Peint();
    return *f;
  }
  // The posted messages, then the graph drawn.
  void Peint() {
    // Several rounds, since handling a message or drawing can post further messages.
    for (int k = 0; k < 4; ++k) {
      QApplication::processEvents();
      if (f) f->PaintBoxPrinc->repaint();
    }
    QApplication::processEvents();
  }
  void Memo(const std::vector<std::string>& lignes) {
    QStringList t;
    for (const std::string& l : lignes) t << QString::fromStdString(l);
    f->memoModele->setPlainText(t.join('\n'));
  }
  std::vector<std::string> LignesMemo() const {
    return [this] {
      std::vector<std::string> l;
      for (const QString& s : f->memoModele->toPlainText().split('\n')) l.push_back(s.toStdString());
      return l;
    }();
  }
  static double& Param(const std::string& nom) {
    const int r = IndexParam(ParamNormal, IndexNom(nom));
    EXPECT_TRUE(r >= 1 && r <= MaxParam) << nom;
    // An unknown name fails the test but still yields a valid reference, to parameter 1.
    return ctx().pageCouranteP()->ValeurParam[0][r >= 1 && r <= MaxParam ? r : 1];
  }
  static int Rang(const std::string& nom) { return IndexParam(ParamNormal, IndexNom(nom)); }
  QImage Image(const QString& nom) {
    Peint();
    QDir().mkpath("png");
    QImage image = f->PaintBoxPrinc->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save("png/" + nom + ".png");
    f->grab().save("png/" + nom + "_fenetre.png");
    return image;
  }
};
