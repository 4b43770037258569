#pragma once
// The model choice dialog of the variables graph: a model typed by hand (compiled into the next model slot) or one
// of the predefined kinds, picked on its tab by a button that shows the kind's curve. Created once and kept: the
// kind chosen and the state of its boxes stay between openings.
#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "fit/ModelesPredefinis.h"
#include "model/GrapheVex.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

class TChoixModeleDlg : public QDialog {
public:
  explicit TChoixModeleDlg(QWidget* parent = nullptr);

  // Opening as the design does it (FormActivate), then the modal run; QDialog::Accepted on OK.
  int Execute();

  TgenreModeleGr ModeleChoisi = mgAffine;
  bool EffaceModele = false;
  bool AppelVarevo = false;
  std::array<TCoordonnee, 7> coordonnee;  // 1..6, copies of the calling graph's ordinate settings

  // Tabs: 0 "&Manuelle", 1 "&Classiques", 2 "Oscillations", 3 "&Filtres", 4 "Spéciales".
  QTabWidget* PageControl;
  QGroupBox* GenreModeleRG;
  std::array<QRadioButton*, 3> genres{};
  QLineEdit* yEdit;
  QLabel* DeriveeLabel;
  QGroupBox* CoordRG;
  std::vector<QRadioButton*> coordItems;
  QGroupBox* QualiteRG;
  QRadioButton *amortissementRB, *qualiteRB;
  QCheckBox *cosinusCB, *DecibelCB;
  QPushButton *AjouteBtn, *NouveauBtn, *AbandonBtn;
  // The kind buttons by kind (nullptr for kinds without a button).
  std::array<QToolButton*, NbreGenresModeleGr> boutons{};
  // The ordinate item chosen (0-based) after OK.
  int CoordChoisie() const;

  void PageControlChange();
  void AjouteBtnClick();
  void NouveauBtnClick();

protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  void Active();
  void ConstruitOnglet(int onglet, const std::vector<TgenreModeleGr>& genres, QWidget* extra = nullptr);
  void MajEnTete();
  void CoordRGClick(int i);
  void Accepte(bool remplace);
  bool TagSurOnglet(int onglet, TgenreModeleGr g) const;
  std::array<QButtonGroup*, 5> groupes_{};
  QVBoxLayout* coordLayout_ = nullptr;
  int coordChoisie_ = 0;
};

// The dialog for the whole run.
TChoixModeleDlg& ChoixModeleDlg();
void DetruitChoixModeleDlg();

// Caption and hint of each kind's button ("" when the kind has none).
const char* CaptionGenre(TgenreModeleGr g);
const char* HintGenre(TgenreModeleGr g);

// The same choice for the parameters graph, whose models relate parameters across pages: a typed model or one of
// a few predefined kinds, on the models of that graph (fonctionTheoriqueGlb, NbreModeleGlb). Created by that graph
// on first use and kept.
class TChoixModeleGlbDlg : public QDialog {
public:
  explicit TChoixModeleGlbDlg(QWidget* parent = nullptr);
  int Execute();

  TgenreModeleGr ModeleChoisi = mgAffine;
  bool EffaceModele = false;
  bool AppelVarevo = false;

  // Tabs: 0 "&Manuelle", 1 "&Prédéfinie".
  QTabWidget* PageControl;
  QLineEdit* yEdit;
  QCheckBox* DecibelCB;
  QPushButton *AjouteBtn, *NouveauBtn, *AbandonBtn;
  std::array<QToolButton*, NbreGenresModeleGr> boutons{};

  void PageControlChange();
  void AjouteBtnClick();
  void NouveauBtnClick();

private:
  void Active();
  void Accepte(bool remplace);
  QButtonGroup* groupe_ = nullptr;
};
