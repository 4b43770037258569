#pragma once
// The dialog "Grandeurs" of one quantity's properties: symbol, unit, number format, comment and uncertainty
// formulas; for an experimental variable a formula filling the current page; for a computed one its freezing into
// data. Opened by a double click on a heading of the quantities window's tables, and for the frequency quantity of
// the spectra (index 121), which is no document quantity.
#include <QDialog>
#include <cstdint>
#include <functional>

#include "data/Codes.h"
#include "text/TypesVex.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tgrandeur;

class TModifDlg : public QDialog {
public:
  explicit TModifDlg(QWidget* parent = nullptr);

  // Code of the quantity: below 100 a document quantity, 101..120 a parameter (grandeurModif set by the caller),
  // 121 the frequency quantity.
  TcodeGrandeur index = grandeurInconnue;
  Tgrandeur* grandeurModif = nullptr;
  TnombreFormat oldFormatU = fDefaut;
  // The name or the unit changed: the caller compiles the memo again.
  bool modification = false;
  // A new format reaches the variables graph at once (its labels), when the caller gives the way.
  std::function<void(int typeMaj, intptr_t codeMaj)> majGrapheVariab;

  // The controls from the quantity (on showing).
  void FormActivate();
  // The edits applied in order; false when one fails, the dialog then stays open on the faulty field.
  bool OKBtnClick();
  // Both uncertainty formulas and every page's uncertainties emptied at once (document quantities only).
  void RazIncertitudeBtnClick();
  // The precision box for the format chosen.
  void PrecisionChange();

  QLineEdit *EditNom, *EditUnite, *EditComm, *EditIncertitude, *EditIncertitude_TypeB, *ExpressionEdit;
  QLabel *GenreLabel, *LabelPrecision, *LabelUnite, *LabelIncertitude, *LabelIncertitude_TypeB;
  QComboBox* PrecisionCB;
  QSpinBox* PrecisionSE;
  QCheckBox *AffSignifCB, *CalculVersExpCB;
  QPushButton *RazIncertitudeBtn, *OKBtn, *CancelBtn;
  QGroupBox* CalculExpGB;

protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;

private:
  bool Incertitudes();
  bool Unite();
  void CalculAutomatique();
  void Fige();
  void Renomme(const std::string& nouveau);
};
