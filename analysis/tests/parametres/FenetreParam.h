#pragma once
// What the parameters graph's tests share: a clean document of a few pages built with the core (a constant m, model
// parameters fitted per page, a variable column), the window shown offscreen with its notices relayed back to it,
// boxes answered, pictures under png/ in the test folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "parametres/GrapheParam.h"
#include "parametres/HoteParametres.h"
#include "platform/Dialogues.h"
#include "ui/PaintBoxGraphe.h"

class FenetreParam : public ::testing::Test {
protected:
  std::unique_ptr<TfgrapheParam> f;
  THoteGrapheParamMemoire* hote = nullptr;
  TNotifieurMemoire notifieur;
  TDialoguesMemoire dialogues;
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

  static TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre, const std::string& unite = "") {
    const TcodeGrandeur code = AjouteGrandeurExp(nom, genre);
    if (!unite.empty()) grandeur(code)->SetNomUnite(unite);
    MajListesGrandeurs();
    return code;
  }
  static void Parametres(const std::vector<std::string>& noms) {
    auto& c = ctx();
    for (size_t j = 0; j < noms.size(); ++j) Parametre(ParamNormal, static_cast<int>(j) + 1)->nom = noms[j];
    c.NbreParam[ParamNormal - ParamGlb] = static_cast<int>(noms.size());
  }
  // A page of n rows: t = row, y = numero * row.
  static Tpage& Page(int n) {
    EXPECT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    EXPECT_TRUE(p.SetNmes(n));
    const TcodeGrandeur t = IndexNom("t"), y = IndexNom("y");
    for (int r = 0; r < n; ++r) {
      if (t != grandeurInconnue) (*p.ValeurVar[t])[r] = r;
      if (y != grandeurInconnue) (*p.ValeurVar[y])[r] = ctx().pageCourante * r;
    }
    return p;
  }
  // Masses of the five pages and the spring constants fitted on each (k), with their uncertainties.
  static constexpr double masses[5] = {0.1, 0.2, 0.3, 0.4, 0.5};
  static constexpr double raideurs[5] = {9.8, 10.4, 9.6, 10.1, 10.3};
  // t and y, the constant m, the model parameters k and phi, five pages of 20 to 60 rows.
  static void DocumentMasses() {
    Ajoute("t", Variable, "s");
    Ajoute("y", Variable, "m");
    const TcodeGrandeur m = Ajoute("m", Constante, "kg");
    Parametres({"k", "phi"});
    for (int p = 0; p < 5; ++p) {
      Tpage& page = Page(20 + 10 * p);
      page.ValeurConst[m] = masses[p];
      page.ValeurParam[0][1] = raideurs[p];
      page.incertParam[1] = 0.2;
      page.ValeurParam[0][2] = 0.1 * p;
      page.CommentaireP = "essai " + std::to_string(p + 1);
    }
    ctx().pageCourante = 1;
  }

  // The window as a load ends: shown, its first drawing made.
  TfgrapheParam& Ouvre(int largeur = 800, int hauteur = 560) {
    auto h = std::make_unique<THoteGrapheParamMemoire>();
    hote = h.get();
    f = std::make_unique<TfgrapheParam>(std::move(h));
    f->resize(largeur, hauteur);
    f->show();
    f->WMVexMaj(majGrandeur, 0);
    f->WMVexMaj(majFichier, 0);
    Peint();
    return *f;
  }
  void Peint() {
    for (int k = 0; k < 2; ++k) {
      QApplication::processEvents();
      if (f) f->PaintBox->repaint();
    }
  }
  TgrapheVex& G() { return *f->GrapheP; }
  // The engine pixel of point j of curve k.
  QPoint Pixel(int k, int j) {
    const TCourbe& c = *G().courbes[k];
    int x = 0, y = 0;
    G().WindowRT((*c.valX)[j], (*c.valY)[j], c.iMondeC, x, y);
    return {x, y};
  }
  QImage Image(const QString& nom) {
    Peint();
    QDir().mkpath("png");
    QImage image = f->PaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32);
    image.save("png/" + nom + ".png");
    return image;
  }
  // Pixels of a colour other than the background within r pixels of p.
  static int Encre(const QImage& im, QPoint p, int r = 3) {
    int n = 0;
    for (int y = p.y() - r; y <= p.y() + r; ++y)
      for (int x = p.x() - r; x <= p.x() + r; ++x)
        if (x >= 0 && y >= 0 && x < im.width() && y < im.height() && qGray(im.pixel(x, y)) < 200) ++n;
    return n;
  }
};
