#pragma once
// Options of the fit and of its results, process-wide: the options dialog and the settings files set them, the fit
// reads them. The calculation options shared with the core (UniteSI, AjusteOrigine, GardeModele) stay in
// reglages().
//
// Other names of the same options elsewhere: UnitParam = UnitesAutoParam; CoeffCorrelAffiche = AffCorrelation;
// ChiffresCorrel = ChiffresCorrelation.
struct TOptionsModele {
  bool AvecChi2 = false;          // "Chi2": weight the fit by the uncertainties
  bool Levenberg = false;         // "Levenberg": Levenberg-Marquardt instead of Gauss-Newton
  bool Recuit = false;            // restarts from perturbed start values (not saved)
  bool UnitParam = true;          // "UnitParam": units of the parameters inferred from the models
  bool ModelePourCent = false;    // "ModelePourCent": the data-model deviation in percent
  bool CoeffCorrelAffiche = false;
  int ChiffresCorrel = 5;         // 2..7
  bool Pvaleur = false;
  int AffIncertParam = 1;         // 0 standard uncertainty, 1 95 % interval, 2 both
  bool VisuAjuste = false;        // redraw at every iteration
  // automatic fits after a predefined model is placed (linear / graphical); read here, not from the dialog's boxes
  bool AjustageAutoLin = true;
  bool AjustageAutoGr = true;
  // predefined models: oscillations with cos (else sin), filter gains in decibels, quality factor Q (else the
  // damping factor m); models set by hand only; confidence and prediction bands drawn
  bool ModeleCosinus = true;
  bool ModeleDecibel = false;
  bool ModeleQualite = true;
  bool ModeleManuel = true;
  bool BandeConfiance = false;
  bool BandePrediction = false;
};

TOptionsModele& optionsModele();
void resetOptionsModele();
