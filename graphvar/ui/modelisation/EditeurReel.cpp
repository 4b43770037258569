/*
 * Filters the keys typed into real-number fields and carries cell text between a table view and
 * its dialog. ToucheReel judges each key press, and both the delegate and the stand-alone filter
 * call it, so table cells and plain line edits follow the same rules. A cell's text comes from the
 * texte callback and goes back through valide, with the model as the fallback when either is
 * unset.
 */
#include "graphvar/ui/modelisation/EditeurReel.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QDialog>
#include <QPushButton>
#include <QKeyEvent>

#include "platform/Dialogues.h"
#include "text/Utilitaires.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"

bool ToucheReel(QLineEdit* e, QKeyEvent* k, const std::function<void()>& change) {
  const QString t = k->text();
  if (t.isEmpty()) return false;
  char32_t c = t.toUcs4().value(0);
  // Delete and Backspace change the text but need no filtering, so they are reported and left to
  // the line edit.
  if (c == 0x7F || c == 8) {
    if (change) change();
    return false;
  }
  if (!QChar::isPrint(c)) return false;
  const char32_t avant = c;
  FiltreToucheReel(c);
  // The filter may alter c: zero means the key is refused and swallowed without calling change.
  if (c == 0) return true;
  if (change) change();
  if (c != avant) {
    e->insert(QString::fromUcs4(&c, 1));
    return true;
  }
  return false;
}

namespace {

class TfiltreReel : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* objet, QEvent* e) override {
    if (e->type() == QEvent::KeyPress)
      if (auto* l = qobject_cast<QLineEdit*>(objet)) return ToucheReel(l, static_cast<QKeyEvent*>(e));
    return false;
  }
};
}  // namespace

QWidget* TdelegueReel::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* e = new QLineEdit(parent);
  e->setFrame(false);
  // The const_cast is needed because createEditor is const while installEventFilter takes a
  // non-const object.
  e->installEventFilter(const_cast<TdelegueReel*>(this));
  return e;
}

void TdelegueReel::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* e = static_cast<QLineEdit*>(editor);
  e->setText(texte ? texte(index.row(), index.column()) : index.data().toString());
}

void TdelegueReel::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const QString t = static_cast<QLineEdit*>(editor)->text();
  if (valide) valide(index.row(), index.column(), t);
  else model->setData(index, t);
}

bool TdelegueReel::eventFilter(QObject* objet, QEvent* e) {
  if (e->type() == QEvent::KeyPress)
    if (auto* l = qobject_cast<QLineEdit*>(objet))
      if (ToucheReel(l, static_cast<QKeyEvent*>(e))) return true;
  return QStyledItemDelegate::eventFilter(objet, e);
}

// The edit is the filter's parent, so both are destroyed together.
void FiltreReel(QLineEdit* edit) { edit->installEventFilter(new TfiltreReel(edit)); }

void ValideEditeurOuvert(QAbstractItemView* vue) {
  for (QLineEdit* e : vue->viewport()->findChildren<QLineEdit*>())
    if (e->isVisible()) emit vue->itemDelegate()->commitData(e);
}

void FlechesSeules(QAbstractSpinBox* spin) {
  if (auto* e = spin->findChild<QLineEdit*>()) e->setReadOnly(true);
}

void BoutonsDialogue(QDialog* d, QPushButton*& ok, QPushButton*& annule, QPushButton** aide) {
  // Passing a reference selects the platform overload instead of calling this function again.
  const TboutonsDialogue b = ::BoutonsDialogue(*d, {TxtOK, TxtAbandon, aide ? TxtAide : ""});
  ok = b.ok;
  annule = b.abandon;
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  if (aide) *aide = b.aide;
}
