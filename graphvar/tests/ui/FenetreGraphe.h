#pragma once
// What the tests of the variables graph window share: a clean document built with the core, the window shown
// offscreen with its notices relayed back to it, boxes answered, pictures under png/ in the test folder, and
// programs run on the files it writes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/Dialogues.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"

// A timer the test moves by hand.
class TminuterieTest : public IMinuterie {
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
    while (actif && ms >= restant) {
      ms -= restant;
      restant = intervalle;
      if (tic) tic();
    }
    if (actif) restant -= ms;
  }
};

class FenetreGraphe : public ::testing::Test {
protected:
  QTemporaryDir temp;
  std::unique_ptr<TFgrapheVariab> f;
  THoteGrapheVariabMemoire* hote = nullptr;
  TNotifieurMemoire notifieur;
  std::vector<QString> boites;
  std::deque<QMessageBox::StandardButton> reponses;
  // What the tests do with a dialog that is not a message box when it opens (nothing when unset).
  std::function<void(QDialog&)> autreDialogue;

  void SetUp() override {
    ResetContexte();
    resetReglagesGraphe();
    resetOptionsModele();
    reglages().AngleEnDegre = false;
    reglages().SeparateurDecimal = ',';
    optionsModele().AjustageAutoLin = false;
    notifieur.recus.clear();
    notifieur.relais = [this](int t, intptr_t c) {
      if (f) f->WMVexMaj(t, c);
    };
    services().notifieur = &notifieur;
    DefinitPuitsDialogues([this](QDialog& d) {
      if (!Repond(d) && autreDialogue) autreDialogue(d);
    });
  }
  // A message box answered by the next answer in `reponses` (Yes when none); false for another dialog.
  bool Repond(QDialog& d) {
    auto* b = qobject_cast<QMessageBox*>(&d);
    if (!b) return false;
    boites.push_back(b->text());
    QMessageBox::StandardButton r = QMessageBox::Yes;
    if (!reponses.empty()) {
      r = reponses.front();
      reponses.pop_front();
    }
    QTimer::singleShot(0, b, [b, r] {
      if (QAbstractButton* k = b->button(r)) k->click();
      else b->reject();
    });
    return true;
  }
  void TearDown() override {
    f.reset();
    DefinitPuitsDialogues(nullptr);
    resetServices();
    ResetContexte();
    resetReglagesGraphe();
    resetOptionsModele();
    resetReglages();
  }

  // An experimental quantity of the document.
  static TcodeGrandeur Ajoute(const std::string& nom, const std::string& unite = "",
                              TgenreGrandeur genre = Variable) {
    const TcodeGrandeur code = AjouteGrandeurExp(nom, genre);
    EXPECT_NE(code, grandeurInconnue) << nom;
    if (!unite.empty()) grandeur(code)->SetNomUnite(unite);
    MajListesGrandeurs();
    return code;
  }
  // A page of n rows, the values given by columns(code, row).
  template <class F>
  static int Page(int n, F valeur) {
    EXPECT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    EXPECT_TRUE(p.SetNmes(n));
    for (int code = 0; code < ctx().NbGrandeurs; ++code)
      if (p.ValeurVar[code])
        for (int r = 0; r < n; ++r) (*p.ValeurVar[code])[r] = valeur(code, r);
    return ctx().pageCourante;
  }
  static void Courante(int p) {
    ctx().pageCourante = p;
    AffecteConstParam(ctx().page(p));
    AffecteVariableP(ctx().page(p), false);
  }

  // The window over the document, as a load ends: shown, its first drawings made.
  TFgrapheVariab& Ouvre(int largeur = 900, int hauteur = 600) {
    auto h = std::make_unique<THoteGrapheVariabMemoire>();
    hote = h.get();
    f = std::make_unique<TFgrapheVariab>(std::move(h));
    f->resize(largeur, hauteur);
    f->show();
    if (ctx().NbrePages > 0) Courante(1);
    // the end of a load as the main window relays it: the quantities window's compilation, then the new document
    f->WMVexMaj(majGrandeur, 0);
    f->WMVexMaj(majFichier, 0);
    Peint();
    return *f;
  }
  // Events run, the resize delay over and every visible graph drawn.
  void Peint() {
    QApplication::processEvents();
    if (f && f->Sizing) f->TimerSizing->setInterval(0);
    for (int k = 0; k < 5 && f && f->Sizing; ++k) {
      QTest_qWait(10);
      QApplication::processEvents();
    }
    if (f) f->TimerSizing->setInterval(200);
    for (int i = 1; i <= 3; ++i)
      if (f && f->PaintBox[i]->isVisible()) f->PaintBox[i]->repaint();
    QApplication::processEvents();
  }
  static void QTest_qWait(int ms) {
    QEventLoop l;
    QTimer::singleShot(ms, &l, &QEventLoop::quit);
    l.exec();
  }
  TgrapheVex& G(int i = 1) { return *f->Graphes[i]; }

  // The picture of a graph's paint box, kept under png/ for a look.
  QImage Image(int i, const QString& nom) {
    Peint();
    QDir().mkpath("png");
    QImage image = f->PaintBox[i]->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save("png/" + nom + ".png");
    return image;
  }
  static QImage Rendu(QWidget& w, const QString& nom) {
    QApplication::processEvents();
    QDir().mkpath("png");
    QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save("png/" + nom + ".png");
    return image;
  }
  // Pixels of colour c (within tol on each channel) in the rectangle.
  static int Pixels(const QImage& im, QRect r, QColor c, int tol = 40) {
    r = r.intersected(im.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QColor p = im.pixelColor(x, y);
        if (std::abs(p.red() - c.red()) <= tol && std::abs(p.green() - c.green()) <= tol &&
            std::abs(p.blue() - c.blue()) <= tol)
          ++n;
      }
    return n;
  }
  // Ink (not the background) near a physical point of world m of graph i.
  bool EncreVers(const QImage& im, int i, double x, double y, TindiceMonde m = 1, int rayon = 3) {
    int px = 0, py = 0;
    G(i).WindowRT(x, y, m, px, py);
    const QColor fond = im.pixelColor(2, 2);
    for (int dy = -rayon; dy <= rayon; ++dy)
      for (int dx = -rayon; dx <= rayon; ++dx) {
        const QPoint p(px + dx, py + dy);
        if (im.rect().contains(p) && im.pixelColor(p) != fond) return true;
      }
    return false;
  }

  // A program run on files: its exit code and its output.
  struct Sortie {
    int code = -1;
    QString texte;
  };
  static Sortie Execute(const QString& programme, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programme, arguments);
    if (!p.waitForFinished(60000)) return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
  }
  static Sortie Python(const QString& script, const QStringList& arguments = {}) {
    return Execute("/usr/bin/python3", QStringList{"-c", script} + arguments);
  }
};
