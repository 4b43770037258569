#pragma once
// The one routine every graph window saves its graphs with as pictures (PNG by default, JPEG, BMP, SVG, PDF, the
// metafile): the formats offered and written, the replace confirmation, the writers and their French messages.
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QByteArray;
class QColor;
class QPainter;
class QWidget;
class TgrapheVex;
class TpaintBoxGraphe;

struct TimageGraphe {
  TgrapheVex* graphe;
  TpaintBoxGraphe* boite;  // drawn first when its graph never was
  QString fichier;
};

// The chosen name, with ".png" added when it has none; ext its extension in lower case. False, after the French
// box, for an extension no writer takes.
bool NomImageGraphe(QString& nom, QString& ext);
// Each existing file confirmed first (nothing written when one is refused), then each graph written under its name;
// false at the first refusal or failure (the failure told).
bool EnregistreImagesGraphe(const std::vector<TimageGraphe>& images, const QString& ext);
// One graph saved under the name given (extension checked, replace confirmed); false when nothing was written.
bool EnregistreImageGraphe(TgrapheVex& g, TpaintBoxGraphe* boite, const std::string& nomDonne);
// The save dialog of the picture formats; empty when abandoned.
std::string ChoixImageGraphe(QWidget* parent);
// The graph on the clipboard in the program's picture format.
void CopieGraphe(TgrapheVex& g);

// The graph drawn on a painter over w x h device pixels, the engine back to its screen state afterwards.
void DessineGrapheSur(TgrapheVex& g, QPainter& p, int w, int h);
// The graph as an SVG picture of the pictures' size.
QByteArray SvgGraphe(TgrapheVex& g);

// Any window's drawing (painter, width, height) as an SVG picture of the pictures' size on a background, or on an A4
// landscape PDF page; and bytes written to a file atomically. What the graph pictures above are made with.
using TdessinImage = std::function<void(QPainter&, int, int)>;
QByteArray SvgDessin(const QString& titre, const QColor& fond, const TdessinImage& dessine);
QByteArray PdfDessin(const QString& titre, const TdessinImage& dessine);
bool EcritImage(const QString& nom, const QByteArray& octets);
inline constexpr int LargeurImageGraphe = 800, HauteurImageGraphe = 450;
