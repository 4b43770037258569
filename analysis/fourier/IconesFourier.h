#pragma once
// The Fourier window's own icons, drawn rather than shipped.
#include <QIcon>

enum TiconeFourier { iconeOptions, iconeAuto, iconeTableau, iconeTemps, iconeSonagramme };
QIcon IconeFourier(TiconeFourier icone);
// The "Fenêtre" button's picture of each analysis window kind (0 to 4).
QIcon IconeFenetreFFT(int fenetre);
