#pragma once
// The variables graph offered to the print and LaTeX dialogs for as long as the window lives.
class TFgrapheVariab;
void EnregistreRapportsGrapheVariab(TFgrapheVariab& g);
// File > &Imprimer, Param. imprimante and Exporter Latex open the dialogs.
void EnregistreRapports();
