#pragma once
// What the configuration program's window tests share: the user file and the general file in a test's folder,
// every box answered and its text kept, the choosers replaced.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

#include "app/options/tests/ReglagesCommun.h"
#include "config/fenetre/CfgOptionsDlg.h"
#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"

class ConfigFenetre : public Reglages {
protected:
  std::vector<std::string> messages;  // the message boxes shown (the errors go to dialoguesParDefaut())
  // runs inside a dialog shown modally, once it is on screen; then the dialog closes (accepted or not)
  std::function<void(QDialog&)> pendant;
  bool accepter = false;

  void SetUp() override {
    Reglages::SetUp();
    DefinitPuitsDialogues([this](QDialog& d) {
      if (auto* m = dynamic_cast<QMessageBox*>(&d)) {
        messages.push_back(m->text().toStdString());
        QTimer::singleShot(0, m, [m] { m->accept(); });
        return;
      }
      QDialog* p = &d;
      QTimer::singleShot(0, p, [this, p] {
        if (pendant) pendant(*p);
        accepter ? p->accept() : p->reject();
      });
    });
  }
  void TearDown() override {
    DefinitPuitsDialogues(nullptr);
    Reglages::TearDown();
  }
  std::string General() const { return NomFichierGeneral(); }

  static void ChoisitCouleur(TBoiteCouleur* b, TColor c) {
    const int i = b->findData(QVariant::fromValue<uint>(c));
    ASSERT_GE(i, 0) << c;
    b->setCurrentIndex(i);
    emit b->activated(i);
  }
  static void Choisit(QComboBox* b, int i) {
    b->setCurrentIndex(i);
    emit b->activated(i);
  }
};
