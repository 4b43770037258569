#pragma once
// "Information": a small window kept above the others that shows the characteristics of one curve of the variables
// graph (period, frequency, peak-to-peak, RMS and mean values on the current page) and sets what shapes derived
// curves: the sliding smoothing, the derivative, the B-spline order and the texts of text variables.
#include <QWidget>
#include <functional>

#include "fit/Caracteristiques.h"
#include "model/GrapheVex.h"
#include "units/Unite.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

class TPropCourbeForm : public QWidget {
public:
  explicit TPropCourbeForm(QWidget* parent = nullptr);
  ~TPropCourbeForm() override;

  // The curve shown: a copy of the ordinate setting, the graph, whether tangents are in use.
  void Affecte(const TCoordonnee& courbe, TgrapheVex* graphe, bool tangentes);
  // Computes and shows the characteristics of the current page.
  void MaJ();
  void FormActivate();

  TCoordonnee Acourbe;
  TgrapheVex* Agraphe = nullptr;
  bool tangenteEnCours = false;
  Tunite varF;
  double valeurEff = 0, valeurMoy = 0, valeurMin = 0, valeurMax = 0, periode = 0;
  // Repaints the graph's box (the B-spline order changed); set by the window.
  std::function<void()> repeint;

  QLineEdit* CourbeEdit;
  QTableWidget* Grid;
  QGroupBox *LissageGB, *DeriveGB, *SplineGB, *TexteGB;
  QSpinBox *OrdreLissageSE, *OrdreSplineSE, *SpinEditHauteur, *NbreSE;
  QSpinBox* NbreEdit;  // read-only, its arrows step by 2
  QButtonGroup* DegreRG;
  QRadioButton* degres[3];
  QCheckBox* ExtrapoleDerCB;
  QPushButton* ExitBtn;

protected:
  void showEvent(QShowEvent* e) override;

private:
  void DeriveeChange();
  bool remplit_ = false;
};

// The window, nullptr while none exists (its destruction clears it).
TPropCourbeForm* PropCourbeForm();
