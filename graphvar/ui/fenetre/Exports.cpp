// The graphs as pictures (PNG, JPEG, BMP, SVG, PDF), on the clipboard and on the printer. A companion graph goes
// into a file named after the chosen one, its letter put before the file name's extension.
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <filesystem>

#include "base/Services.h"
#include "data/Contexte.h"
#include "draw/CanvasQt.h"
#include "export/EtatEcran.h"
#include "export/Exports.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "graphvar/ui/fenetre/EnregistreGraphe.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "ui/PaintBoxGraphe.h"

namespace {

std::string Remplace(const char* modele, const QString& valeur) {
  return QString::fromUtf8(modele).arg(valeur).toStdString();
}

constexpr int LargeurImage = 800, HauteurImage = 450;

// The graph drawn on a painter over w x h device pixels, the engine back to its screen state afterwards.
void DessineSur(TgrapheVex& g, QPainter& p, int w, int h) {
  TetatEcran ecran(g);
  TcanvasQt canvas(p);
  g.LimiteFenetre = {0, 0, w, h};
  etatDessin().enBitmap = true;
  g.canvas = &canvas;
  g.Draw();
  etatDessin().enBitmap = false;
}

QByteArray Svg(TgrapheVex& g) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&tampon);
  svg.setSize(QSize(LargeurImage, HauteurImage));
  svg.setViewBox(QRect(0, 0, LargeurImage, HauteurImage));
  svg.setResolution(96);
  svg.setTitle(QString::fromUtf8(TxtGraphe));
  {
    QPainter p(&svg);
    p.fillRect(QRect(0, 0, LargeurImage, HauteurImage), VersQColor(g.hote().CouleurFenetre()));
    DessineSur(g, p, LargeurImage, HauteurImage);
  }
  return tampon.data();
}

QByteArray Pdf(TgrapheVex& g) {
  QBuffer tampon;
  tampon.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&tampon);
  pdf.setPageSize(QPageSize(QPageSize::A4));
  pdf.setPageOrientation(QPageLayout::Landscape);
  pdf.setResolution(150);
  pdf.setTitle(QString::fromUtf8(TxtGraphe));
  {
    QPainter p(&pdf);
    const QRect r = p.viewport();
    DessineSur(g, p, r.width(), r.height());
  }
  return tampon.data();
}

bool Ecrit(const QString& nom, const QByteArray& octets) {
  QSaveFile f(nom);
  return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && f.commit();
}

}  // namespace

QString NomImageGraphe(const std::string& nomDonne, QString& ext) {
  QString nom = qs(nomDonne);
  ext = QFileInfo(nom).suffix().toLower();
  if (ext.isEmpty()) {
    nom += ".png";
    ext = "png";
  }
  if (ext != "png" && ext != "jpg" && ext != "jpeg" && ext != "bmp" && ext != "svg" && ext != "pdf" &&
      ext != "emf") {
    AfficheErreur(Remplace(MsgFormatRefuse, "." + ext));
    return {};
  }
  return nom;
}

bool EcritImageGraphe(TgrapheVex& g, TpaintBoxGraphe* boite, const QString& f, const QString& ext) {
  // a graph never drawn yet is drawn first, so that its curves and scales exist
  if (boite && (!g.modif.vide() || g.courbes.Count() == 0)) boite->repaint();
  const std::string chemin = f.toStdString();
  if (ext == "png") return VersPng(g, chemin);
  if (ext == "jpg" || ext == "jpeg") return VersJpeg(g, chemin);
  if (ext == "bmp") return VersBitmap(g, chemin);
  if (ext == "emf") return VersMetaFile(g, chemin);
  const bool ok = Ecrit(f, ext == "svg" ? Svg(g) : Pdf(g));
  g.hote().DemandeRepeint();
  if (!ok) AfficheErreur(Remplace(MsgEnregistrementImpossible, f));
  return ok;
}

bool EnregistreGraphe(TgrapheVex& g, TpaintBoxGraphe* boite, const std::string& nomDonne) {
  QString ext;
  const QString nom = NomImageGraphe(nomDonne, ext);
  if (nom.isEmpty()) return false;
  if (QFileInfo::exists(nom) && !OuiNon(Remplace(MsgFichierExiste, nom))) return false;
  return EcritImageGraphe(g, boite, nom, ext);
}

std::string ChoisitFichierGraphe(QWidget* parent) {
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

void CopieGraphe(TgrapheVex& g) {
  switch (reglagesGraphe().FormatPressePapier) {
    case gcEMF: {
      // the vector copy: SVG, with a picture beside it for the programs that take no SVG
      auto* donnees = new QMimeData;
      donnees->setData("image/svg+xml", Svg(g));
      QImage image(LargeurImage, HauteurImage, QImage::Format_RGB32);
      image.fill(VersQColor(g.hote().CouleurFenetre()));
      {
        QPainter p(&image);
        DessineSur(g, p, LargeurImage, HauteurImage);
      }
      donnees->setImageData(image);
      if (QClipboard* presse = QGuiApplication::clipboard()) presse->setMimeData(donnees);
      else delete donnees;
      g.hote().DemandeRepeint();
      break;
    }
    default: VersPressePapier(g, reglagesGraphe().FormatPressePapier); break;
  }
}

bool TFgrapheVariab::EnregistreGraphes(const std::string& nomDonne) {
  QString ext;
  const QString nom = NomImageGraphe(nomDonne, ext);
  if (nom.isEmpty()) return false;
  const QFileInfo info(nom);
  // graph 1 under the name, its companion with a letter before the extension of the file name (never of a folder)
  auto compagnon = [&](const char* lettre) {
    return info.dir().filePath(info.completeBaseName() + lettre + "." + info.suffix());
  };
  std::vector<std::pair<int, QString>> fichiers = {{1, nom}};
  if (nbreGraphe == UnGr && ResidusItem->isChecked() && PaintBox[3]->isVisibleTo(this)) fichiers.push_back({3, compagnon("R")});
  else if (nbreGraphe == DeuxGrVert) fichiers.push_back({2, compagnon("2")});
  else if (nbreGraphe == DeuxGrHoriz) fichiers.push_back({3, compagnon("3")});
  for (const auto& [g, f] : fichiers)
    if (QFileInfo::exists(f) && !OuiNon(Remplace(MsgFichierExiste, f))) return false;
  for (const auto& [ig, f] : fichiers)
    if (!EcritImageGraphe(*Graphes[ig], PaintBox[ig], f, ext)) return false;
  return true;
}

void TFgrapheVariab::EnregistrerGrapheItemClick() {
  const std::string nom = ChoisitFichierGraphe(this);
  if (!nom.empty()) EnregistreGraphes(nom);
}

void TFgrapheVariab::ImprimerGraphe(QPainter& imprimante, int& bas) {
  auto* printer = dynamic_cast<QPrinter*>(imprimante.device());
  const bool paysage = printer && printer->pageLayout().orientation() == QPageLayout::Landscape;
  for (int i = 1; i <= 3; ++i) {
    if (!PaintBox[i]->isVisibleTo(this) || !Graphes[i]->grapheOK) continue;
    VersImprimante(*Graphes[i], imprimante, paysage ? 0.9 : 0.32, bas);
  }
}

bool TFgrapheVariab::ImprimeGraphes() {
  int y = 0;
  std::string erreur;
  // a printer that fails says why and ends the job
  if (!DebutImpression(QPageLayout::Portrait, y, &erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);  // empty: the PDF file was not chosen
    return false;
  }
  ImprimerGraphe(*CanevasImpression(), y);
  FinImpression();
  return true;
}

void TFgrapheVariab::CopierItemClick() {
  TgrapheVex& g = *GrapheCourant;
  if (g.grapheOK) CopieGraphe(g);
}
