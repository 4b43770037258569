#pragma once
// The dialog "Constantes universelles": the constants offered to the expressions (name, description,
// definition), created once at start. "Enregistrer" keeps the complete rows and saves them in the user's copy of
// "constante.ini"; "&Défaut" puts back the twelve built-ins.
#include <QDialog>
#include <string>
#include <vector>

#include "app/options/Constantes.h"

class QPushButton;
class QTableWidget;

class TConstanteUnivDlg : public QDialog {
public:
  // The constants of the user's copy, else of the program's, else the built-ins.
  TConstanteUnivDlg(const std::string& repertoireProgramme, const std::string& repertoireUtilisateur,
                    QWidget* parent = nullptr);

  // What the quantities window offers: names, descriptions, definitions, entry i of each the same constant.
  std::vector<std::string> titreConstante, hintConstante, exprConstante;

  QTableWidget* Tableau;
  QPushButton *SaveBtn, *DefautBtn, *HelpBtn;

  void SaveBtnClick();
  void DefautBtnClick();

private:
  std::string repertoireUtilisateur_;
  void Remplit(const std::vector<TconstanteUniv>& constantes);
  void Listes(const std::vector<TconstanteUniv>& constantes);
};

// The dialog created at start (none before).
TConstanteUnivDlg* ConstanteUnivDlg();
void DefinitConstanteUnivDlg(TConstanteUnivDlg* dlg);
