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
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "ui/PaintBoxGraphe.h"

namespace {

std::string Remplace(const char* modele, const QString& valeur) {
  return QString::fromUtf8(modele).arg(valeur).toStdString();
}

constexpr int LargeurImage = 800, HauteurImage = 450;

}  // namespace

bool TFgrapheVariab::EnregistreGraphes(const std::string& nomDonne) {
  QString nom = qs(nomDonne);
  QFileInfo info(nom);
  QString ext = info.suffix().toLower();
  if (ext.isEmpty()) {
    nom += ".png";
    ext = "png";
    info = QFileInfo(nom);
  }
  if (!FormatGrapheConnu(ext.toStdString())) {
    AfficheErreur(Remplace(MsgFormatRefuse, "." + ext));
    return false;
  }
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
  for (const auto& [ig, f] : fichiers) {
    TgrapheVex& g = *Graphes[ig];
    // a graph never drawn yet is drawn first, so that its curves and scales exist
    if (!g.modif.vide() || g.courbes.Count() == 0) PaintBox[ig]->repaint();
    if (!EcritGraphe(g, f.toStdString())) return false;
  }
  return true;
}

void TFgrapheVariab::EnregistrerGrapheItemClick() {
  QFileDialog d(this, QString::fromUtf8(TxtEnregistrerGraphe));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setOption(QFileDialog::DontConfirmOverwrite);  // asked for each file written, companions included
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setNameFilters(QString::fromUtf8(TxtFiltresGraphe).split(";;"));
  d.setDefaultSuffix("png");
  const std::string dossier = dossiers().RepertoireData;
  if (!dossier.empty()) d.setDirectory(qs(dossier));
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  EnregistreGraphes(d.selectedFiles().first().toStdString());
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
  if (!g.grapheOK) return;
  switch (reglagesGraphe().FormatPressePapier) {
    case gcEMF: {
      // the vector copy: SVG, with a picture beside it for the programs that take no SVG
      auto* donnees = new QMimeData;
      donnees->setData("image/svg+xml", SvgGraphe(g));
      QImage image(LargeurImage, HauteurImage, QImage::Format_RGB32);
      image.fill(VersQColor(g.hote().CouleurFenetre()));
      {
        QPainter p(&image);
        DessineGrapheSur(g, p, LargeurImage, HauteurImage);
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
