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
#include "graphvar/ui/fenetre/ImagesGraphe.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "ui/PaintBoxGraphe.h"


bool TFgrapheVariab::EnregistreGraphes(const std::string& nomDonne) {
  QString nom = qs(nomDonne), ext;
  if (!NomImageGraphe(nom, ext)) return false;
  const QFileInfo info(nom);
  // graph 1 under the name, its companion with a letter before the extension of the file name (never of a folder)
  auto compagnon = [&](const char* lettre) {
    return info.dir().filePath(info.completeBaseName() + lettre + "." + info.suffix());
  };
  std::vector<TimageGraphe> images = {{Graphes[1].get(), PaintBox[1], nom}};
  auto ajoute = [&](int g, const char* lettre) { images.push_back({Graphes[g].get(), PaintBox[g], compagnon(lettre)}); };
  if (nbreGraphe == UnGr && ResidusItem->isChecked() && PaintBox[3]->isVisibleTo(this)) ajoute(3, "R");
  else if (nbreGraphe == DeuxGrVert) ajoute(2, "2");
  else if (nbreGraphe == DeuxGrHoriz) ajoute(3, "3");
  return EnregistreImagesGraphe(images, ext);
}

void TFgrapheVariab::EnregistrerGrapheItemClick() {
  const std::string nom = ChoixImageGraphe(this);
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
