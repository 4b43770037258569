#pragma once
// The dialog of a line annotation ("Tracé de lignes"): pen, legend, ornament, and the constants its ends follow.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QSpinBox;
class TBoiteCouleur;
class TgrapheVex;
class Tdessin;

class TOptionLigneDlg : public QDialog {
public:
  explicit TOptionLigneDlg(QWidget* parent = nullptr);
  void Charge(Tdessin& dessin, TgrapheVex& graphe);
  void Applique();

  Tdessin* DessinLoc = nullptr;
  TgrapheVex* Agraphe = nullptr;

  TBoiteCouleur* CouleurCombo;
  QComboBox* LigneCombo;
  QGroupBox* OptionsRG;
  QRadioButton* legendes[5];
  QSpinBox *SpinEditWidth, *SpinEditHauteur;
  QComboBox *Xcb, *Ycb;
  QGroupBox* MotifRG;
  QRadioButton* ornements[3];

private:
  void done(int r) override;
};

