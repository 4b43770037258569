// A graph saved to a picture file chosen by its extension, the routine every graph window's "Enregistrer" uses.
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "base/Services.h"
#include "draw/CanvasQt.h"
#include "export/EtatEcran.h"
#include "export/Exports.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"

namespace {
constexpr int LargeurImage = 800, HauteurImage = 450;
constexpr const char* TitreGraphe = "Graphe";

// QSaveFile writes to a temporary file that commit renames over the target. If opening or writing
// fails, commit is not reached and an existing file keeps its content.
bool Ecrit(const QString& nom, const QByteArray& octets) {
  QSaveFile f(nom);
  return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.commit();
}
}  // namespace

// ecran must be built before the window and canvas are replaced, since it saves them; declared
// first, it is destroyed last and puts them back. The caller asks for the repaint.
void DessineGrapheSur(TgrapheVex& g, QPainter& p, int w, int h) {
  TetatEcran ecran(g);
  TcanvasQt canvas(p);
  g.LimiteFenetre = {0, 0, w, h};
  etatDessin().enBitmap = true;
  g.canvas = &canvas;
  g.Draw();
  etatDessin().enBitmap = false;
}

QByteArray SvgGraphe(TgrapheVex& g) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&tampon);
  svg.setSize(QSize(LargeurImage, HauteurImage));
  svg.setViewBox(QRect(0, 0, LargeurImage, HauteurImage));
  svg.setResolution(96);
  svg.setTitle(QString::fromUtf8(TitreGraphe));
  {
    // The block ends the painter before the buffer is read, as the generator completes the
    // document only then.
    QPainter p(&svg);
    p.fillRect(QRect(0, 0, LargeurImage, HauteurImage), VersQColor(g.hote().CouleurFenetre()));
    DessineGrapheSur(g, p, LargeurImage, HauteurImage);
  }
  return tampon.data();
}

QByteArray PdfGraphe(TgrapheVex& g) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&tampon);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Landscape);
  pdf.setResolution(150);
  pdf.setTitle(QString::fromUtf8(TitreGraphe));
  {
    QPainter p(&pdf);
    // The viewport is the page less its margins, in dots at the resolution set above, so that must
    // be set first.
    const QRect r = p.viewport();
    DessineGrapheSur(g, p, r.width(), r.height());
  }
  return tampon.data();
}

// Expects the extension without its dot, in any case: "PNG" is known, ".png" is not. Keep the list
// in step with the branches of EcritGraphe.
bool FormatGrapheConnu(const std::string& extension) {
  const QString e = QString::fromStdString(extension).toLower();
  return e == "png" || e == "jpg" || e == "jpeg" || e == "bmp" || e == "svg" || e == "pdf" || e == "emf";
}

bool EcritGraphe(TgrapheVex& g, const std::string& chemin) {
  const QString nom = QString::fromStdString(chemin);
  const QString ext = QFileInfo(nom).suffix().toLower();
  if (ext == "png") return VersPng(g, chemin);
  if (ext == "jpg" || ext == "jpeg") return VersJpeg(g, chemin);
  if (ext == "bmp") return VersBitmap(g, chemin);
  if (ext == "emf") return VersMetaFile(g, chemin);
  // An unknown extension stops at the test, so nothing is drawn or written and the error below is
  // shown. The bitmap formats returned earlier because their functions repaint and report failures
  // themselves.
  const bool ok = (ext == "svg" || ext == "pdf") && Ecrit(nom, ext == "svg" ? SvgGraphe(g) : PdfGraphe(g));
  g.hote().DemandeRepeint();
  if (!ok) AfficheErreur(QString::fromUtf8(MsgEnregistrementImpossible).arg(nom).toStdString());
  return ok;
}
