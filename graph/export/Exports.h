#pragma once
// Pictures of a graph: printer page, 800 x 450 bitmaps (BMP, JPEG, PNG) to a file or the clipboard. The engine
// is back to its screen state after each export and the window is asked to repaint.
#include <string>

#include "model/GrapheVex.h"

class QPainter;

// Draws on the printer page at row `bas` (printer pixels) over the fraction HauteurGr of the page height in
// portrait; `bas` becomes the row below the graph. The painter is active on a QPrinter opened by the caller.
// margePage: the page margin in printer pixels (negative: a quarter inch).
bool VersImprimante(TgrapheVex& g, QPainter& imprimante, double HauteurGr, int& bas, int margePage = -1);
// An empty name puts the picture on the clipboard. False (with the user told) on failure.
bool VersBitmap(TgrapheVex& g, const std::string& NomFichier);
bool VersJpeg(TgrapheVex& g, const std::string& NomFichier);
bool VersPng(TgrapheVex& g, const std::string& NomFichier);
// By the extension: BMP, PNG, JPG; EMF and WMF (or none, which becomes .WMF) are the metafile.
bool VersFichier(TgrapheVex& g, const std::string& NomFichier);
bool VersPressePapier(TgrapheVex& g, TgrapheClipBoard grapheCB);
