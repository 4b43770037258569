#pragma once
// Small builders of the controls the option dialogs share: named, with their ranges.
#include <QComboBox>
#include <QSpinBox>
#include <QString>
#include <array>
#include <string_view>

#include "platform/TexteQt.h"

// A spin box of the range, narrow: its numbers are short.
inline QSpinBox* SpinNomme(QWidget* parent, int mini, int maxi, const char* nom) {
  auto* s = new QSpinBox(parent);
  s->setRange(mini, maxi);
  s->setObjectName(nom);
  s->setMaximumWidth(90);
  return s;
}

template <size_t N>
QComboBox* ListeNommee(QWidget* parent, const std::array<std::string_view, N>& items, const char* nom) {
  auto* c = new QComboBox(parent);
  c->setObjectName(nom);
  for (std::string_view t : items) c->addItem(qs(t));
  return c;
}
