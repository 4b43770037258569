#pragma once
// The dialog "Indicateurs acide base": the program's list of indicators, created once at start-up; other
// windows reach the list through it. Changes act at once on the indicators, which the graphs share, and reach
// "indicateur.ini" only through "Sauver".
#include <QDialog>
#include <QWidget>
#include <string>

#include "indicateur/Indicateur.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class TBoiteCouleur;

// The colour strip: pH 0 at the left to pH 14 at the right, in the colours of the indicator being edited.
class TBandeIndicateur : public QWidget {
public:
  explicit TBandeIndicateur(QWidget* parent = nullptr);
  Tindicateur* indicateur = nullptr;

protected:
  void paintEvent(QPaintEvent*) override;
};

class TindicateurDlg : public QDialog {
public:
  // Loads program folder + "indicateur.ini", then the user folder's (RepertoireUtilisateur).
  explicit TindicateurDlg(QWidget* parent = nullptr);
  // The same from the given folders.
  TindicateurDlg(const std::string& repertoireProgramme, const std::string& repertoireUtilisateur,
                 QWidget* parent = nullptr);

  TlisteIndicateurs indicateurs;
  // The indicator being edited (owned by the list).
  Tindicateur* indicateur = nullptr;

  TBandeIndicateur* PaintBox1;
  TBoiteCouleur* acideCB;
  TBoiteCouleur* baseCB;
  QLineEdit* pkaEdit;
  QLineEdit* dpkaEdit;
  QLineEdit* nomEdit;
  QComboBox* IndicateurCB;
  QPushButton* AddBtn;
  QPushButton* SaveBtn;
  QPushButton* OKBtn;

  void IndicateurCBChange(int index);
  void AddClick();
  void SaveBtnClick();

private:
  void Construit();
  void Affiche();
};

// A real as the edits show it: every digit it needs, and at least two decimals, with the user's separator.
QString TexteReelIndicateur(double x);
