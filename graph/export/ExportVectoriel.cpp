// The graph as a vector picture: the enhanced metafile, and on the clipboard the same with an SVG and a PNG for
// the programs that take no metafile.
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "draw/CanvasQt.h"
#include "export/CanvasEmf.h"
#include "export/EtatEcran.h"
#include "export/Exports.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"

namespace {

constexpr int LargeurMeta = 16000, HauteurMeta = 9000;

// Draws through canvas over the output rectangle with the export's flags, then gives the engine its screen state.
template <typename F>
void DessineSur(TgrapheVex& g, TcanvasGraphe& canvas, const Trect& fenetre, F drapeaux) {
  {
    TetatEcran ecran(g);
    g.LimiteFenetre = fenetre;
    drapeaux(true);
    g.canvas = &canvas;
    g.Draw();
    drapeaux(false);
  }
  g.hote().DemandeRepeint();
}

QByteArray Svg(TgrapheVex& g) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&tampon);
  svg.setSize(QSize(800, 450));
  svg.setViewBox(QRect(0, 0, 800, 450));
  svg.setResolution(96);
  {
    QPainter p(&svg);
    p.fillRect(QRect(0, 0, 800, 450), VersQColor(g.hote().CouleurFenetre()));
    TcanvasQt canvas(p);
    DessineSur(g, canvas, {0, 0, 800, 450}, [](bool b) { etatDessin().enBitmap = b; });
  }
  return tampon.data();
}

}  // namespace

std::vector<char> MetaFileGraphe(TgrapheVex& g) {
  TcanvasEmf emf(LargeurMeta, HauteurMeta);
  DessineSur(g, emf, {0, 0, LargeurMeta, HauteurMeta}, [](bool b) {
    etatDessin().enMetafile = b;
    etatDessin().facteurTrait = b ? 400 : 1;
  });
  return emf.Termine();
}

bool VersMetaFile(TgrapheVex& g, const std::string& NomFichier) {
  const std::vector<char> octets = MetaFileGraphe(g);
  const QByteArray emf(octets.data(), static_cast<qsizetype>(octets.size()));
  if (NomFichier.empty()) {
    QClipboard* presse = QGuiApplication::clipboard();
    if (!presse) return false;
    auto* donnees = new QMimeData;
    donnees->setData("image/x-emf", emf);
    donnees->setData("image/svg+xml", Svg(g));
    donnees->setImageData(ImageGraphe(g));
    presse->setMimeData(donnees);
    return true;
  }
  QSaveFile f(QString::fromStdString(NomFichier));
  const bool ok = f.open(QIODevice::WriteOnly) && f.write(emf) == emf.size() && f.commit();
  if (!ok)
    g.hote().AfficheErreur(
        QString::fromUtf8(MsgEnregistrementImpossible).arg(QString::fromStdString(NomFichier)).toStdString());
  return ok;
}
