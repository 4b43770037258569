#pragma once
// One graph's picture saved to a file or copied, shared by the graph windows: the format by the file's extension
// (PNG when there is none: PNG, JPEG, BMP, SVG, PDF, EMF), every failure told to the user.
#include <QString>
#include <string>

class QWidget;
class TgrapheVex;
class TpaintBoxGraphe;

// The name with ".png" added when it has no extension, and that extension (lower case); empty, with the user
// told, when the extension is not one of the formats.
QString NomImageGraphe(const std::string& nomDonne, QString& ext);
// Writes the picture (the box draws the graph first when it never was); false, with the user told, on failure.
bool EcritImageGraphe(TgrapheVex& g, TpaintBoxGraphe* boite, const QString& nom, const QString& ext);
// Both, with the replace confirmation of an existing file.
bool EnregistreGraphe(TgrapheVex& g, TpaintBoxGraphe* boite, const std::string& nomDonne);
// The save dialog of a graph's picture ("Enregistrer graphe"); empty when cancelled.
std::string ChoisitFichierGraphe(QWidget* parent);
// The graph on the clipboard in the program's picture format.
void CopieGraphe(TgrapheVex& g);
