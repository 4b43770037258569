#pragma once
// The dialogs of the exchange: "Définition des noms" (names, units and descriptions of imported columns, with the
// stored ones offered), "Choix des grandeurs exportées" and "Ajout d'une page expérimentale".
#include <QDialog>
#include <string>
#include <vector>

#include "data/Codes.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class QTableWidget;
class TnomsMemorises;

class TAffecteNomDlg : public QDialog {
public:
  explicit TAffecteNomDlg(TnomsMemorises& noms, QWidget* parent = nullptr);
  QTableWidget* StringGrid;
  QCheckBox* TriCB;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  // OK: the grid to the variables and the stored names; a refused name keeps the dialog open on its cell.
  void OKBtnClick();

private:
  TnomsMemorises& noms_;
};

class TSelectColonneDlg : public QDialog {
public:
  // Every variable, ticked; "Vrai" CSV shown for a CSV file only.
  TSelectColonneDlg(const std::vector<TcodeGrandeur>& variables, bool csv, QWidget* parent = nullptr);
  QListWidget* GrandeursListBox;
  QCheckBox* CSVCB;
  QCheckBox* ValeursSeulesCB;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  // The ticked variables, in list order.
  std::vector<TcodeGrandeur> SelVariab() const;

private:
  std::vector<TcodeGrandeur> variables_;
};

class TAddPageExpDlg : public QDialog {
public:
  enum { Page = 1, Abandon = 2, Fichier = 6 };
  TAddPageExpDlg(const std::vector<std::string>& actuelles, const std::vector<std::string>& lues,
                 QWidget* parent = nullptr);
  QTableWidget* Grid;
  QPushButton* OKbtn;
  QPushButton* AddBtn;
  QPushButton* escBtn;
};
