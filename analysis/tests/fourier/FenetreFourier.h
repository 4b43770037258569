#pragma once
// What the Fourier window's tests share: a clean document built with the core, the window shown offscreen with its
// notices relayed back to it, boxes answered, pictures under png/ in the test folder.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fourier/GrapheFFT.h"
#include "fourier/HoteFourier.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "ui/PaintBoxGraphe.h"

class FenetreFourier : public ::testing::Test {
protected:
  std::unique_ptr<TFGrapheFFT> f;
  THoteFourierMemoire* hote = nullptr;
  TNotifieurMemoire notifieur;
  TDialoguesMemoire dialogues;
  // What the tests do with a dialog when it opens (rejected when unset).
  std::function<void(QDialog&)> dialogue;

  void SetUp() override {
    ResetContexte();
    resetReglagesGraphe();
    resetReglages();
    reglages().SeparateurDecimal = '.';
    notifieur.relais = [this](int t, intptr_t c) {
      if (f) f->WMVexMaj(t, c);
    };
    services().notifieur = &notifieur;
    services().dialogues = &dialogues;
    DefinitPuitsDialogues([this](QDialog& d) {
      QTimer::singleShot(0, &d, [this, &d] {
        if (dialogue) dialogue(d);
        else d.reject();
      });
    });
  }
  void TearDown() override {
    f.reset();
    DefinitPuitsDialogues(nullptr);
    resetServices();
    ResetContexte();
    resetReglagesGraphe();
    resetReglages();
  }

  static TcodeGrandeur Ajoute(const std::string& nom, const std::string& unite) {
    const TcodeGrandeur code = AjouteGrandeurExp(nom, Variable);
    if (!unite.empty()) grandeur(code)->SetNomUnite(unite);
    MajListesGrandeurs();
    return code;
  }
  // A page of n rows at fe Hz: t and the values of each other variable given by valeur(code, t).
  template <class F>
  static int Page(int n, double fe, F valeur) {
    EXPECT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    EXPECT_TRUE(p.SetNmes(n));
    for (int code = 0; code < ctx().NbGrandeurs; ++code)
      if (p.ValeurVar[code])
        for (int r = 0; r < n; ++r) (*p.ValeurVar[code])[r] = code == 0 ? r / fe : valeur(code, r / fe);
    return ctx().pageCourante;
  }
  // t (s) and two signals: y = 100 Hz amplitude 1 + 300 Hz amplitude 0.3 + 0.2, z = 50 Hz amplitude 2.
  static double Signal(int code, double t) {
    constexpr double Pi = std::numbers::pi;
    if (code == 1) return 0.2 + std::sin(2 * Pi * 100 * t) + 0.3 * std::sin(2 * Pi * 300 * t);
    return 2 * std::sin(2 * Pi * 50 * t);
  }
  static void DocumentDeuxSignaux(int n = 8192, int pages = 1) {
    Ajoute("t", "s");
    Ajoute("y", "V");
    Ajoute("z", "V");
    for (int p = 0; p < pages; ++p) Page(n, 8192, Signal);
    Courante(1);
  }
  static void Courante(int p) {
    ctx().pageCourante = p;
    AffecteConstParam(ctx().page(p));
    AffecteVariableP(ctx().page(p), false);
  }

  // The window as a load ends: shown, its first drawings made.
  TFGrapheFFT& Ouvre(int largeur = 1000, int hauteur = 700) {
    auto h = std::make_unique<THoteFourierMemoire>();
    hote = h.get();
    f = std::make_unique<TFGrapheFFT>(std::move(h));
    f->resize(largeur, hauteur);
    f->show();
    f->WMVexMaj(majGrandeur, 0);
    f->WMVexMaj(majFichier, 0);
    Peint();
    return *f;
  }
  // The queued rebuild, then both graphs drawn.
  void Peint() {
    for (int k = 0; k < 3; ++k) {
      QApplication::processEvents();
      if (f) {
        f->PaintBoxFrequence->repaint();
        if (f->PaintBoxTemps->isVisible()) f->PaintBoxTemps->repaint();
      }
    }
    QApplication::processEvents();
  }
  TgrapheVex& F() { return *f->GrapheFrequence; }
  TgrapheVex& T() { return *f->GrapheTemps; }
  int Reconstructions() { return f->reconstructions; }

  std::string Cellule(int ligne, int colonne) const {
    const QTableWidgetItem* i = f->ValeursGrid->item(ligne, colonne);
    return i ? i->text().toStdString() : std::string();
  }
  static double Nombre(std::string t) {
    for (char& c : t)
      if (c == ',') c = '.';
    const size_t debut = t.find_first_not_of(' ');
    double v = NAN;
    if (debut != std::string::npos) std::from_chars(t.data() + debut, t.data() + t.size(), v);
    return v;
  }
  int Etiquettes() {
    int n = 0;
    for (int k = 0; k < F().Dessins.Count(); ++k) n += F().Dessins[k]->Identification == identRaie;
    return n;
  }

  QImage Image(TpaintBoxGraphe* boite, const QString& nom) {
    Peint();
    QDir().mkpath("png");
    QImage image = boite->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save("png/" + nom + ".png");
    return image;
  }
  // Pixels darker than light grey in the column x, rows y0..y1.
  static int Encre(const QImage& im, int x, int y0, int y1) {
    int n = 0;
    for (int y = std::max(0, std::min(y0, y1)); y <= std::min(im.height() - 1, std::max(y0, y1)); ++y)
      for (int dx = -1; dx <= 1; ++dx)
        if (x + dx >= 0 && x + dx < im.width() && qGray(im.pixel(x + dx, y)) < 160) {
          ++n;
          break;
        }
    return n;
  }
};
