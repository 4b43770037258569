#pragma once
// What the window tests share: a clean document and program state, the main window, answers to the boxes and
// pictures kept under png/ in the test folder.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/demarrage/RegistreFichiers.h"
#include "app/principal/VexMain.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "formula/Boucles.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "text/Dossiers.h"

class FenetresApp : public ::testing::Test {
protected:
  QTemporaryDir temp;
  std::unique_ptr<TFVexmetraMain> f;
  // Qt boxes shown (title and text) and the answers they get, Yes when none is queued
  std::vector<QString> boites;
  std::deque<QMessageBox::StandardButton> reponses;

  void SetUp() override {
    boites.clear();
    reponses.clear();
    ResetContexte();
    listeBoucle().Clear();
    resetReglagesGraphe();
    VideRegistreFichiers();
    crochetsPrincipal() = {};
    resetDossiers();
    dossiers().RepertoireData = temp.path().toStdString();
    DataModif = false;
    DefinitPuitsDialogues([this](QDialog& d) {
      auto* b = qobject_cast<QMessageBox*>(&d);
      if (!b) return;
      boites.push_back(b->text());
      QMessageBox::StandardButton r = QMessageBox::Yes;
      if (!reponses.empty()) {
        r = reponses.front();
        reponses.pop_front();
      }
      QTimer::singleShot(0, b, [b, r] { b->button(r)->click(); });
    });
  }
  void TearDown() override {
    if (f) {
      ctx().ModifFichier = false;  // no question on the way out
      f.reset();
    }
    DefinitPuitsDialogues(nullptr);
    VideRegistreFichiers();
    crochetsPrincipal() = {};
    listeBoucle().Clear();
    ResetContexte();
  }

  TFVexmetraMain& Principal(const TligneCommande& ligne = {}) {
    f = std::make_unique<TFVexmetraMain>(ligne);
    f->resize(1000, 700);
    f->show();
    QApplication::setActiveWindow(f.get());
    QApplication::processEvents();
    return *f;
  }
  TDialoguesMemoire& Dialogues() { return dialoguesParDefaut(); }

  // The widget drawn into png/<nom>.png (kept beside the tests), read back.
  static QImage Rendu(QWidget& w, const QString& nom) {
    QApplication::processEvents();
    QDir().mkpath("png");
    const QString chemin = "png/" + nom + ".png";
    EXPECT_TRUE(w.grab().save(chemin));
    return QImage(chemin).convertToFormat(QImage::Format_RGB32);
  }
  // Pixels that differ from the most common colour of the rectangle: something is drawn there.
  static int Dessine(const QImage& image, const QRect& r) {
    std::map<QRgb, int> n;
    const QRect z = r.intersected(image.rect());
    for (int y = z.top(); y <= z.bottom(); ++y)
      for (int x = z.left(); x <= z.right(); ++x) ++n[image.pixel(x, y)];
    int maxi = 0;
    for (const auto& [c, k] : n) maxi = std::max(maxi, k);
    return z.width() * z.height() - maxi;
  }
};
