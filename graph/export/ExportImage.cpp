// 800 x 450 pictures of a graph, saved atomically or put on the clipboard.
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>


#include "draw/CanvasQt.h"
#include "export/EtatEcran.h"
#include "export/Exports.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "fileio/Fichiers.h"

namespace {

std::string Remplace(const char* modele, const std::string& valeur) {
  return QString::fromUtf8(modele).arg(QString::fromStdString(valeur)).toStdString();
}

}  // namespace

// Draws the graph off screen with the engine's own Draw. The inner block matters: at its end the
// painter finishes and the screen state returns, before the repaint is requested and the pixels
// are converted.
QImage ImageGraphe(TgrapheVex& g) {
  QImage image(800, 450, QImage::Format_RGB32);
  image.setDotsPerMeterX(3780);  // 96 dpi
  image.setDotsPerMeterY(3780);
  image.fill(VersQColor(g.hote().CouleurFenetre()));
  {
    TetatEcran ecran(g);
    QPainter p(&image);
    TcanvasQt canvas(p);
    g.LimiteFenetre = {0, 0, 800, 450};
    etatDessin().enBitmap = true;
    g.canvas = &canvas;
    g.Draw();
    etatDessin().enBitmap = false;
  }
  g.hote().DemandeRepeint();
  return image.convertToFormat(QImage::Format_RGB888);
}

namespace {

// An empty name sends the image to the clipboard; format then plays no part, and a missing
// clipboard gives false without a message.
bool Exporte(TgrapheVex& g, const std::string& nom, const char* format) {
  const QImage image = ImageGraphe(g);
  if (nom.empty()) {
    QClipboard* presse = QGuiApplication::clipboard();
    if (!presse) return false;
    presse->setImage(image);
    return true;
  }
  // encoded in memory, then written beside the target and renamed over it
  QByteArray octets;
  QBuffer tampon(&octets);
  // The steps run in order and stop at the first failure, so a failed encoding never touches the
  // target file.
  const bool ok = tampon.open(QIODevice::WriteOnly) && image.save(&tampon, format) &&
                  EcritFichierAtomique(nom, std::string_view(octets.constData(), static_cast<size_t>(octets.size())));
  if (!ok) g.hote().AfficheErreur(Remplace(MsgEnregistrementImpossible, nom));
  return ok;
}

}  // namespace

bool VersBitmap(TgrapheVex& g, const std::string& NomFichier) { return Exporte(g, NomFichier, "BMP"); }
bool VersJpeg(TgrapheVex& g, const std::string& NomFichier) { return Exporte(g, NomFichier, "JPG"); }
bool VersPng(TgrapheVex& g, const std::string& NomFichier) { return Exporte(g, NomFichier, "PNG"); }

// A name without an extension becomes a metafile: "courbe" is saved as "courbe.WMF". Any other
// suffix counts as one, so "courbe.v2" gets the unknown extension message. The test ignores case,
// and the name keeps its own.
bool VersFichier(TgrapheVex& g, const std::string& NomFichier) {
  std::string nom = NomFichier;
  QString ext = QFileInfo(QString::fromStdString(nom)).suffix().toUpper();
  if (ext.isEmpty()) {
    nom += ".WMF";
    ext = "WMF";
  }
  if (ext == "BMP") return VersBitmap(g, nom);
  if (ext == "PNG") return VersPng(g, nom);
  if (ext == "JPG") return VersJpeg(g, nom);
  if (ext == "WMF" || ext == "EMF") return VersMetaFile(g, nom);
  g.hote().AfficheErreur(Remplace(MsgExtensionInconnue, "." + ext.toStdString()));
  return false;
}

// The empty name selects the clipboard branch of Exporte for the three bitmap formats. The
// metafile call sits after the switch, so a value outside the listed ones ends there too.
bool VersPressePapier(TgrapheVex& g, TgrapheClipBoard grapheCB) {
  switch (grapheCB) {
    case gcJpeg: return VersJpeg(g, "");
    case gcBitmap: return VersBitmap(g, "");
    case gcPng: return VersPng(g, "");
    case gcEMF: break;
  }
  return VersMetaFile(g, "");
}
