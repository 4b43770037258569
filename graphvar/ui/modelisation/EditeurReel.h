#pragma once
// The editor of the number cells of the graph's dialogs: keys pass the real-number filter (the decimal key types
// the user's separator), and the typed text goes back to the dialog, which evaluates it.
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <functional>

class TdelegueReel : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The text typed in cell (row, column), when the editor commits it; the dialog writes the cell.
  std::function<void(int, int, const QString&)> valide;
  // The text the editor starts from.
  std::function<QString(int, int)> texte;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  bool eventFilter(QObject* objet, QEvent* e) override;
};

// The same filter on a line edit.
void FiltreReel(QLineEdit* edit);
class QKeyEvent;
// A key typed in a number field: true when it was taken care of (refused, or the separator typed); `change` hears
// of every key that changes the text, deletions included.
bool ToucheReel(QLineEdit* edit, QKeyEvent* k, const std::function<void()>& change = {});

class QAbstractItemView;
class QAbstractSpinBox;
// Hands the text of the cell being typed in the view to its delegate, as leaving the cell would.
void ValideEditeurOuvert(QAbstractItemView* vue);
// A spin box changed with its arrows only.
void FlechesSeules(QAbstractSpinBox* spin);

class QDialog;
class QPushButton;
// The buttons that close the graph's dialogs: "&OK" (default, accepts), "&Abandon" (rejects) and, when asked,
// "&Aide", hidden (the help comes with the main window's commands).
void BoutonsDialogue(QDialog* d, QPushButton*& ok, QPushButton*& annule, QPushButton** aide = nullptr);
