/*
 * Turns a graph, or another window's drawing, into a picture file or a clipboard copy. A save
 * settles the extension first, asks about existing files, then sends each graph to the writer its
 * extension selects. SVG and PDF are built in memory from a drawing callback and then written in
 * one go, while the other formats go to the export functions. Both vector formats and the
 * clipboard's raster picture pass through DessineGrapheSur, which borrows the graph's bounds and
 * canvas, so callers ask for a screen repaint afterwards.
 */
#include "graphvar/ui/fenetre/ImagesGraphe.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QFileDialog>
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
#include "model/GrapheVex.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "platform/CouleursQt.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "ui/PaintBoxGraphe.h"

namespace {

// Fills the "%1" of a UTF-8 text: MsgFichierExiste with "a.png" gives "Le fichier a.png existe
// déjà. Le remplacer ?".
std::string Remplace(const char* modele, const QString& valeur) {
  return QString::fromUtf8(modele).arg(valeur).toStdString();
}

}  // namespace

void DessineGrapheSur(TgrapheVex& g, QPainter& p, int w, int h) {
  // Built before the bounds and canvas are changed, and destroyed after the local canvas because
  // it is declared first.
  TetatEcran ecran(g);
  TcanvasQt canvas(p);
  g.LimiteFenetre = {0, 0, w, h};
  etatDessin().enBitmap = true;
  g.canvas = &canvas;
  g.Draw();
  etatDessin().enBitmap = false;
}

QByteArray SvgDessin(const QString& titre, const QColor& fond, const TdessinImage& dessine) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&tampon);
  svg.setSize(QSize(LargeurImageGraphe, HauteurImageGraphe));
  svg.setViewBox(QRect(0, 0, LargeurImageGraphe, HauteurImageGraphe));
  svg.setResolution(96);
  svg.setTitle(titre);
  {
    // The generator completes its document when the painter ends, so this block must close before
    // the buffer is read.
    QPainter p(&svg);
    p.fillRect(QRect(0, 0, LargeurImageGraphe, HauteurImageGraphe), fond);
    dessine(p, LargeurImageGraphe, HauteurImageGraphe);
  }
  return tampon.data();
}

QByteArray PdfDessin(const QString& titre, const TdessinImage& dessine) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&tampon);
  // Page size, orientation and resolution are set before the painter opens the first page. A4
  // landscape at 150 dpi is about 1754 x 1240 pixels before margins, and the callback receives
  // what the viewport leaves.
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Landscape);
  pdf.setResolution(150);
  pdf.setTitle(titre);
  {
    QPainter p(&pdf);
    const QRect r = p.viewport();
    dessine(p, r.width(), r.height());
  }
  return tampon.data();
}

bool EcritImage(const QString& nom, const QByteArray& octets) {
  // QSaveFile replaces the target at commit(), so a failed open or a short write leaves an
  // existing file as it was.
  QSaveFile f(nom);
  return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.commit();
}

QByteArray SvgGraphe(TgrapheVex& g) {
  return SvgDessin(QString::fromUtf8(TxtGraphe), VersQColor(g.hote().CouleurFenetre()),
                   [&g](QPainter& p, int w, int h) { DessineGrapheSur(g, p, w, h); });
}

namespace {

QByteArray Pdf(TgrapheVex& g) {
  return PdfDessin(QString::fromUtf8(TxtGraphe), [&g](QPainter& p, int w, int h) { DessineGrapheSur(g, p, w, h); });
}

}  // namespace

bool NomImageGraphe(QString& nom, QString& ext) {
  QFileInfo info(nom);
  // "Courbe.JPG" gives "jpg" with the name unchanged, and "essai" becomes "essai.png". Only the
  // part after the last dot counts, so "mesure.12" is refused.
  ext = info.suffix().toLower();
  if (ext.isEmpty()) {
    nom += ".png";
    ext = "png";
  }
  if (ext != "png" && ext != "jpg" && ext != "jpeg" && ext != "bmp" && ext != "svg" && ext != "pdf" &&
      ext != "emf") {
    AfficheErreur(Remplace(MsgFormatRefuse, "." + ext));
    return false;
  }
  return true;
}

bool EnregistreImagesGraphe(const std::vector<TimageGraphe>& images, const QString& ext) {
  for (const TimageGraphe& i : images)
    if (QFileInfo::exists(i.fichier) && !OuiNon(Remplace(MsgFichierExiste, i.fichier))) return false;
  // Pictures written before a failure stay on disk; the loop does not undo them.
  for (const TimageGraphe& i : images) {
    TgrapheVex& g = *i.graphe;
    // a graph never drawn yet is drawn first, so that its curves and scales exist
    if (i.boite && (!g.modif.vide() || g.courbes.Count() == 0)) i.boite->repaint();
    const std::string chemin = i.fichier.toStdString();
    bool ok;
    if (ext == "png") ok = VersPng(g, chemin);
    else if (ext == "jpg" || ext == "jpeg") ok = VersJpeg(g, chemin);
    else if (ext == "bmp") ok = VersBitmap(g, chemin);
    else if (ext == "emf") ok = VersMetaFile(g, chemin);
    else {
      // Relies on ext coming from NomImageGraphe: whatever is not "svg" here is written as PDF.
      ok = EcritImage(i.fichier, ext == "svg" ? SvgGraphe(g) : Pdf(g));
      g.hote().DemandeRepeint();
      if (!ok) AfficheErreur(Remplace(MsgEnregistrementImpossible, i.fichier));
    }
    if (!ok) return false;
  }
  return true;
}

std::string ChoixImageGraphe(QWidget* parent) {
  QFileDialog d(parent, QString::fromUtf8(TxtEnregistrerGraphe));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setOption(QFileDialog::DontConfirmOverwrite);  // asked for each file written, companions included
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setNameFilters(QString::fromUtf8(TxtFiltresGraphe).split(";;"));
  d.setDefaultSuffix("png");
  const std::string dossier = dossiers().RepertoireData;
  if (!dossier.empty()) d.setDirectory(qs(dossier));
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().first().toStdString();
}

bool EnregistreImageGraphe(TgrapheVex& g, TpaintBoxGraphe* boite, const std::string& nomDonne) {
  QString nom = qs(nomDonne), ext;
  // This may lengthen nom, so it has to run before the list is built: "g1" is saved as "g1.png".
  if (!NomImageGraphe(nom, ext)) return false;
  return EnregistreImagesGraphe({{&g, boite, nom}}, ext);
}

void CopieGraphe(TgrapheVex& g) {
  switch (reglagesGraphe().FormatPressePapier) {
    case gcEMF: {
      // the vector copy: SVG, with a picture beside it for the programs that take no SVG
      auto* donnees = new QMimeData;
      donnees->setData("image/svg+xml", SvgGraphe(g));
      QImage image(LargeurImageGraphe, HauteurImageGraphe, QImage::Format_RGB32);
      image.fill(VersQColor(g.hote().CouleurFenetre()));
      {
        QPainter p(&image);
        DessineGrapheSur(g, p, LargeurImageGraphe, HauteurImageGraphe);
      }
      donnees->setImageData(image);
      // The clipboard takes ownership of donnees, so it is deleted here only when there is no
      // clipboard.
      if (QClipboard* presse = QGuiApplication::clipboard()) presse->setMimeData(donnees);
      else delete donnees;
      g.hote().DemandeRepeint();
      break;
    }
    default: VersPressePapier(g, reglagesGraphe().FormatPressePapier); break;
  }
}
