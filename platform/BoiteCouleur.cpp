/*
 * Fills a combo box with colour swatches, keeping entry 0 for a custom colour and the named ones
 * after it. Each entry carries its colour as item data, which couleur() reads back. A choice by
 * the user goes through Choix, which may open the colour dialog and then calls changement; a
 * choice by the program goes through SelectionneCouleur. Both update precedent_, the entry to
 * return to when the dialog is cancelled.
 */
#include "platform/BoiteCouleur.h"

#include <QColorDialog>
#include <QPixmap>

#include "platform/MessagesPlateforme.h"
#include "platform/Dialogues.h"

namespace {
struct TCouleurNommee {
  const char* nom;
  // Red is the low byte and blue the high one, as the Rouge and Bleu entries show.
  TColor couleur;
};
// the sixteen standard colours, then the extended ones
const TCouleurNommee CouleursNommees[] = {
    {"Noir", 0x000000},         {"Marron", 0x000080},      {"Vert", 0x008000},     {"Olive", 0x008080},
    {"Bleu marine", 0x800000},  {"Pourpre", 0x800080},     {"Sarcelle", 0x808000}, {"Gris", 0x808080},
    {"Argent", 0xC0C0C0},       {"Rouge", 0x0000FF},       {"Citron vert", 0x00FF00}, {"Jaune", 0x00FFFF},
    {"Bleu", 0xFF0000},         {"Fuchsia", 0xFF00FF},     {"Aqua", 0xFFFF00},     {"Blanc", 0xFFFFFF},
    {"Vert monnaie", 0xC0DCC0}, {"Bleu ciel", 0xF0CAA6},   {"Crème", 0xF0FBFF},    {"Gris moyen", 0xA4A0A0},
};

QIcon Pastille(TColor c) {
  QPixmap p(16, 16);
  p.fill(VersQColor(c));
  return QIcon(p);
}
}  // namespace

TBoiteCouleur::TBoiteCouleur(QWidget* parent) : QComboBox(parent) {
  addItem(Pastille(0), QString::fromUtf8(MsgCouleurPersonnalisee.data(), MsgCouleurPersonnalisee.size()),
          QVariant::fromValue<uint>(0));
  for (const auto& c : CouleursNommees) addItem(Pastille(c.couleur), QString::fromUtf8(c.nom), QVariant::fromValue<uint>(c.couleur));
  setCurrentIndex(1);
  precedent_ = 1;
  connect(this, &QComboBox::activated, this, [this](int index) { Choix(index); });
}

TColor TBoiteCouleur::couleur() const { return currentData().toUInt(); }

void TBoiteCouleur::DefinitPersonnalisee(TColor c) {
  setItemData(0, QVariant::fromValue<uint>(c));
  setItemIcon(0, Pastille(c));
}

void TBoiteCouleur::SelectionneCouleur(TColor c) {
  // a system colour is kept as it is: it follows the desktop
  if (!EstCouleurSysteme(c)) c &= 0xFFFFFF;
  int index = count() - 1;
  while (index > 0 && itemData(index).toUInt() != c) --index;
  if (index == 0) {
    DefinitPersonnalisee(c);
    index = 0;
  }
  QSignalBlocker bloque(this);
  setCurrentIndex(index);
  precedent_ = index;
}

void TBoiteCouleur::Choix(int index) {
  if (index == 0) {
    QColorDialog d(VersQColor(couleur()), this);
    d.setOption(QColorDialog::DontUseNativeDialog);
    if (ExecuteDialogue(d) != QDialog::Accepted) {
      QSignalBlocker bloque(this);
      // The list already shows entry 0 at this point, so cancelling has to put the earlier entry
      // back.
      setCurrentIndex(precedent_);
      return;
    }
    DefinitPersonnalisee(VersTColor(d.selectedColor()));
  }
  precedent_ = index;
  if (changement) changement(couleur());
}
