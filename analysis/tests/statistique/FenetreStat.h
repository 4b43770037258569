#pragma once
// What the statistics and Cornish-Bowden windows' tests share: a clean document built with the core, boxes
// answered, pictures under png/ in the test folder, and the ink of a picture's column.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPrinter>
#include <QTableWidget>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"

class DocumentFenetreStat : public ::testing::Test {
protected:
  TNotifieurMemoire notifieur;
  TDialoguesMemoire dialogues;
  // What the tests do with a dialog when it opens (rejected when unset).
  std::function<void(QDialog&)> dialogue;

  void SetUp() override {
    ResetContexte();
    resetReglagesGraphe();
    resetReglages();
    reglages().SeparateurDecimal = '.';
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
    DefinitPuitsDialogues(nullptr);
    resetServices();
    ResetContexte();
    resetReglagesGraphe();
    resetReglages();
  }

  static TcodeGrandeur Variable(const std::string& nom, const std::string& unite = "") {
    const TcodeGrandeur code = AjouteGrandeurExp(nom, ::Variable);
    if (!unite.empty()) grandeur(code)->SetNomUnite(unite);
    MajListesGrandeurs();
    return code;
  }
  // A new page holding the columns given, in the order of the codes.
  static int Page(const std::vector<std::vector<double>>& colonnes) {
    EXPECT_TRUE(NouvellePage());
    Tpage& p = *ctx().pageCouranteP();
    const size_t n = colonnes.empty() ? 0 : colonnes[0].size();
    EXPECT_TRUE(p.SetNmes(static_cast<int>(n)));
    for (size_t code = 0; code < colonnes.size(); ++code)
      for (size_t r = 0; r < n; ++r) (*p.ValeurVar[code])[r] = colonnes[code][r];
    return ctx().pageCourante;
  }
  static void Courante(int p) {
    ctx().pageCourante = p;
    AffecteConstParam(ctx().page(p));
    AffecteVariableP(ctx().page(p), false);
  }
  static std::string Cellule(const QTableWidget& t, int ligne, int colonne) {
    const QTableWidgetItem* i = t.item(ligne, colonne);
    return i ? i->text().toStdString() : std::string();
  }
  // The window's print command run on a PDF printer writing `pdf`, the questions answered as given.
  void ImprimeEnPdf(const QString& pdf, std::deque<bool> reponses, const std::function<void()>& imprime) {
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(pdf);
    DefinitImprimante(&imprimante);
    dialogues.reponses = std::move(reponses);
    dialogues.questions.clear();
    imprime();
    DefinitImprimante(nullptr);
  }
  static std::string Entete(const QTableWidget& t, int colonne) {
    const QTableWidgetItem* i = t.horizontalHeaderItem(colonne);
    return i ? i->text().toStdString() : std::string();
  }
  static void Sauve(QWidget& w, const char* nom) {
    QDir().mkpath("png");
    w.grab().save(QString("png/%1.png").arg(nom));
  }
  // Pixels of colour c (within a tolerance) in column x between rows y0 and y1.
  static int Encre(const QImage& im, int x, int y0, int y1, QColor c) {
    int n = 0;
    for (int y = std::max(0, std::min(y0, y1)); y <= std::min(im.height() - 1, std::max(y0, y1)); ++y) {
      const QColor p = im.pixelColor(x, y);
      if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 && std::abs(p.blue() - c.blue()) < 40)
        ++n;
    }
    return n;
  }
};
