#pragma once
// Pictures of a graph: printer page, 800 x 450 bitmaps (BMP, JPEG, PNG) to a file or the clipboard. The engine
// is back to its screen state after each export and the window is asked to repaint.
#include <string>
#include <vector>

#include "model/GrapheVex.h"

class QImage;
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

// Appends the graph as a pgfplots picture to the LaTeX lines of the document (ctx().LignesLatex) and writes each
// curve into a data file named after NomFichier (its name reduced to ASCII, its folder kept) + suffixe + the
// curve's index + ".txt". Nothing for a graph never drawn; false (with the user told) when a file cannot be written.
bool VersLatex(TgrapheVex& g, const std::string& NomFichier, char suffixe);
// Writes the first curve of the current page over the page's Fourier range as a 16-bit mono WAV in the private
// temporary folder (sonGraphe() names it and its rate) and attaches it to a page that shows no picture or video.
// False, with a French box, when the range holds fewer than 2 rows, the data rate is too low or nothing can be written.
bool GenereSon(TgrapheVex& g);

// The graph as an enhanced metafile of 16000 x 9000 units (0.01 mm each) saved atomically to NomFichier, or, for an
// empty name, on the clipboard three ways: the EMF bytes ("image/x-emf"), an SVG of the same drawing and a PNG.
bool VersMetaFile(TgrapheVex& g, const std::string& NomFichier);
// The metafile's bytes (what VersMetaFile saves).
std::vector<char> MetaFileGraphe(TgrapheVex& g);
// The 800 x 450 picture of the bitmap exports.
QImage ImageGraphe(TgrapheVex& g);

