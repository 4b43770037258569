#pragma once
// The tables of the quantities window as virtual models: a cell's text is made when the view asks for it, from the
// page's columns; nothing is stored per cell, so a page of 1,048,576 rows costs what its columns already cost.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <functional>
#include <string>
#include <vector>

#include "app/valeurs/LogiqueValeurs.h"

class Tgrandeur;

// What the window does with a text typed into a cell: false when it was refused (the cell shows its value again).
using TvalidationCellule = std::function<bool(int ligne, int colonne, const QString& texte)>;

class TmodeleGrille : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;
  int columnCount(const QModelIndex& parent = {}) const override;
  // A cell's text (display and edit), right-aligned.
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& valeur, int role) override;

  const std::vector<TcolonneGrille>& Colonnes() const { return colonnes_; }
  const TcolonneGrille* Colonne(int c) const;
  // Whether a data cell of the column may be edited now.
  virtual bool Editable(int ligne, int colonne) const;
  // The cell's text as the table shows it.
  virtual std::string TexteCellule(int ligne, int colonne) const = 0;
  // Tells the view that the cells of one row, from a column to the end, changed.
  void LigneChangee(int ligne, int depuisColonne = 0);

  TvalidationCellule valide;
  // The last text typed was refused (a badly written number...): the cell stays in edit.
  bool dernierRefus = false;

protected:
  std::vector<TcolonneGrille> colonnes_;
  bool editionPermise_ = true;
  QVariant Entete(const Tgrandeur& g, bool incertitude) const;
};

// "Tableau": one row per point of the current page, and an empty last row for a new point when the data may be
// edited; one column per variable (two with uncertainties).
class TmodeleVariab : public TmodeleGrille {
public:
  using TmodeleGrille::TmodeleGrille;
  // Columns, prefixes and row count from the document as it is now.
  void Reconstruit(bool incertitudes);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  std::string TexteCellule(int ligne, int colonne) const override;
  bool Editable(int ligne, int colonne) const override;
  int NbrePoints() const { return nmes_; }
  // drawn in the header of the sort variable
  QVariant marqueTri;
  bool LigneNouvelle() const { return ligneNouvelle_; }
  // One more point: the empty row becomes a data row and a new empty row follows.
  void PointAjoute();

private:
  int nmes_ = 0;
  bool ligneNouvelle_ = false;
};

// "Paramètres", top: one row per page (and, in a simulation, an empty row for a new page); one column per
// per-page constant then per model parameter.
class TmodeleParam : public TmodeleGrille {
public:
  using TmodeleGrille::TmodeleGrille;
  void Reconstruit(bool incertitudes);
  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  std::string TexteCellule(int ligne, int colonne) const override;
  bool LignePageNouvelle() const { return pageNouvelle_; }

private:
  int pages_ = 0;
  bool pageNouvelle_ = false;
};

// "Paramètres", bottom: one row of values of the global constants and parameters.
class TmodeleParamGlb : public TmodeleGrille {
public:
  using TmodeleGrille::TmodeleGrille;
  void Reconstruit(bool incertitudes);
  int rowCount(const QModelIndex& parent = {}) const override;
  std::string TexteCellule(int ligne, int colonne) const override;
};

// The editor of a cell: a line edit that lets through only the keys the column's number format allows.
class TdelegueCellule : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  // A refused text stays in its editor to be corrected: the cell's stored value does not replace it.
  void setEditorData(QWidget* editeur, const QModelIndex& index) const override;
  // Return validates the cell, then the window chooses the next one.
  std::function<void(int ligne, int colonne)> apresRetour;
};

// The keys a cell of the quantity accepts (typing, before any conversion).
bool ToucheCellulePermise(const Tgrandeur& g, char32_t touche);
