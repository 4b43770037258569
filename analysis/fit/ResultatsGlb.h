#pragma once
// The results of the models across pages, line by line with their colours and hints.
#include <vector>

#include "fit/Modelisation.h"

// Empty unless the model was computed; per model (its colour) the correlation coefficient of a linear model when
// the option asks it, then chi2/(N-p) or the deviation; in black the standard uncertainties of a fit that
// converged, or the three lines of a manual tuning.
std::vector<TligneResultat> ResultatsGlb(bool modeleCalcule, const TsetEtatModele& etat, bool chi2Actif);
