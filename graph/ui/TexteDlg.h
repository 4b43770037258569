#pragma once
// The dialog of a text annotation ("Texte"): its lines, and on the Options tab its frame, orientation, ornament,
// colours, size, kind of coordinates, the constants its anchor follows and its page.
#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class TBoiteCouleur;
class TgrapheVex;
class Tdessin;

class TLectureTexteDlg : public QDialog {
public:
  explicit TLectureTexteDlg(QWidget* parent = nullptr);
  // Fills the controls from the annotation.
  void Charge(Tdessin& dessin, TgrapheVex& graphe);
  // Writes the controls back into the annotation (what OK does).
  void Applique();

  Tdessin* DessinLoc = nullptr;
  TgrapheVex* GrapheLoc = nullptr;
  bool NotSousDessin = true;

  QTabWidget* onglets;
  QWidget *TexteTab, *OptionsTab;
  QPlainTextEdit* Edit;
  QPlainTextEdit* Memo;
  QCheckBox *CadreCB, *VerticalCB, *LigneRappelCB, *OpaqueCB;
  QGroupBox* MotifRG;
  QRadioButton* motifs[6];
  QLabel* CouleurLabel;
  TBoiteCouleur *CouleurCombo, *OpaqueColorBox;
  QSpinBox* SpinEditHauteur;
  QGroupBox* TitreRG;
  QRadioButton *physiquesRB, *ecranRB;
  QComboBox *Xcb, *Ycb;
  QGroupBox* PageGB;
  QSpinBox* NumeroPageSE;

private:
  void done(int r) override;
};

// Names a bound position can follow: the constants and global constants, the model parameters, the global
// parameters.
QStringList NomsConstantes();
// Selects `nom` in a list whose first item stands for "no binding"; that item when the name is absent.
void SelectionneNom(QComboBox* c, const std::string& nom);
