#include <gtest/gtest.h>

#include <QColorDialog>
#include <QGuiApplication>
#include <QPalette>
#include <QTimer>

#include "platform/BoiteCouleur.h"
#include "platform/Dialogues.h"

namespace {

TEST(BoiteCouleur, ConversionsDeCouleurs) {
  // red lives in the low byte of the program's colours
  EXPECT_EQ(VersQColor(RGB(10, 20, 30)), QColor(10, 20, 30));
  EXPECT_EQ(VersTColor(QColor(10, 20, 30)), RGB(10, 20, 30));
  EXPECT_EQ(VersTColor(VersQColor(0x123456)), 0x123456u);
  // system colours follow the application's palette, in either way the files write them
  EXPECT_EQ(VersQColor(clSurbrillance), QGuiApplication::palette().color(QPalette::Highlight));
  EXPECT_EQ(VersQColor(0xFF000018), QGuiApplication::palette().color(QPalette::ToolTipBase));
  EXPECT_EQ(VersQColor(clFondInfo), QGuiApplication::palette().color(QPalette::ToolTipBase));
  EXPECT_EQ(VersQColor(0x80000008), QGuiApplication::palette().color(QPalette::Text));
  EXPECT_TRUE(EstCouleurSysteme(0x8000001E));
  EXPECT_FALSE(EstCouleurSysteme(0x8000001F));
  EXPECT_FALSE(EstCouleurSysteme(0x7F000018));
}

TEST(BoiteCouleur, SelectionEtPersonnalisee) {
  TBoiteCouleur b;
  int appels = 0;
  b.changement = [&](TColor) { ++appels; };
  b.SelectionneCouleur(RGB(0, 0, 255));
  EXPECT_EQ(b.currentText(), "Bleu");
  EXPECT_EQ(b.couleur(), RGB(0, 0, 255));
  // an unnamed colour becomes the custom entry; the upper byte is ignored
  b.SelectionneCouleur(0x7F123456);
  EXPECT_EQ(b.currentIndex(), 0);
  EXPECT_EQ(b.couleur(), 0x123456u);
  EXPECT_EQ(b.currentText(), QString::fromUtf8("Personnalisée…"));
  // a system colour is the custom entry too, kept whole
  b.SelectionneCouleur(clFondInfo);
  EXPECT_EQ(b.currentIndex(), 0);
  EXPECT_EQ(b.couleur(), clFondInfo);
  EXPECT_EQ(appels, 0);  // selecting by program runs no handler

  TColor recue = 0;
  b.changement = [&](TColor c) { recue = c; };
  const int rouge = b.findText("Rouge");
  b.setCurrentIndex(rouge);
  emit b.activated(rouge);
  EXPECT_EQ(recue, RGB(255, 0, 0));

  // the custom entry asks the colour dialog; cancelling goes back to the previous choice
  bool accepter = false;
  DefinitPuitsDialogues([&](QDialog& d) {
    auto* c = dynamic_cast<QColorDialog*>(&d);
    ASSERT_NE(c, nullptr);
    c->setCurrentColor(QColor(1, 2, 3));
    QTimer::singleShot(0, c, [c, accepter] { accepter ? c->accept() : c->reject(); });
  });
  recue = 0;
  b.setCurrentIndex(0);
  emit b.activated(0);
  EXPECT_EQ(b.currentIndex(), rouge);
  EXPECT_EQ(recue, 0u);
  accepter = true;
  b.setCurrentIndex(0);
  emit b.activated(0);
  EXPECT_EQ(b.couleur(), RGB(1, 2, 3));
  EXPECT_EQ(recue, RGB(1, 2, 3));
  DefinitPuitsDialogues(nullptr);
}

}  // namespace
