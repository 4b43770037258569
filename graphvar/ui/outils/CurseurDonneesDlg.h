#pragma once
// "Curseur données": which curves the one or two cursors of the data reticle follow, which readings it shows and
// how it is drawn.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TgrapheVex;

class TReticuleDataDlg : public QDialog {
public:
  explicit TReticuleDataDlg(TgrapheVex& graphe, QWidget* parent = nullptr);
  // Fills the controls from the graph and the settings (what opening the form does).
  void FormActivate();
  void DeuxCurseursCBClick();
  void OKBtnClick();

  TgrapheVex& Agraphe;
  QStringList ListeVar;
  QComboBox *Curseur1GB, *Curseur2GB, *LigneCombo;
  QLabel *LabelCurseur1, *LabelCurseur2;
  QCheckBox *DeuxCurseursCB, *XCB, *YCB, *PenteCB, *DeltaXCB, *deltaYCB, *ReticuleCB, *GridCB;
  QGroupBox* OptionsGB;
  QComboBox* TangenteColor;
  QPushButton *OKBtn, *CancelBtn, *HelpBtn;
};

// Shows the dialog for graph g modally: true when confirmed with at least one cursor on a quantity.
bool DialogueCurseurDonnees(TgrapheVex& g, QWidget* parent);
// A colour box of the standard colours with their names, and a box of the five pen styles drawn as lines.
QComboBox* BoiteCouleurs(QWidget* parent);
void SetCouleurBoite(QComboBox* b, unsigned couleur);
unsigned CouleurBoite(const QComboBox* b);
QComboBox* BoiteStylesTrait(QWidget* parent);
