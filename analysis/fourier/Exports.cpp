// The Fourier window's graphs printed, copied, saved as pictures and put in LaTeX reports. The time graph goes out
// with the marks of the analysed interval. Pictures go through the graph windows' one save routine (its formats,
// its replace confirmation and its messages).
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <optional>

#include "base/Services.h"
#include "export/Exports.h"
#include "fourier/GrapheFFT.h"
#include "fourier/HoteFourier.h"
#include "fourier/MessagesFourier.h"
#include "graphvar/ui/fenetre/ImagesGraphe.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// The time graph with the interval's marks while the export runs.
class TmarquesIntervalle {
public:
  explicit TmarquesIntervalle(TgrapheVex& g) : g_(g), avant_(g.withDebutFin) { g_.withDebutFin = true; }
  // Puts back the value found at construction rather than false, so the screen graph keeps its own
  // setting however the export ends.
  ~TmarquesIntervalle() { g_.withDebutFin = avant_; }

private:
  TgrapheVex& g_;
  bool avant_;
};
}  // namespace

void TFGrapheFFT::AjouteExports() {
  // The bar is found by its object name, so the constructor must have built it, and the three
  // menus, before this call.
  auto* barre = findChild<QToolBar*>("ToolBarFFT");
  ImprimeBtn = new QToolButton(barre);
  ImprimeBtn->setObjectName("ImprimeBtn");
  ImprimeBtn->setText(qs(TxtImprBtn));
  barre->addWidget(ImprimeBtn);
  connect(ImprimeBtn, &QToolButton::clicked, this, [this] { ImprimeClick(); });

  CopierGrapheItem = PopupMenuFFT->addAction(qs(TxtCopierGraphe));
  CopierGrapheItem->setShortcut(QKeySequence("Ctrl+C"));
  EnregistrerGrapheItem = PopupMenuFFT->addAction(qs(TxtEnregistrerGrapheFFT));
  ImprimerItem = PopupMenuFFT->addAction(qs(TxtImprimerItem));
  ImprimerItem->setShortcut(QKeySequence("Alt+I"));
  // The shortcut is limited to this window and its children, and the action is added to the window
  // itself because a shortcut acts through the widgets that own the action.
  ImprimerItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  addAction(ImprimerItem);
  OptionsGraphiquesItem = PopupMenuFFT->addAction(qs(TxtOptionsGraphiques));
  CopierTempsItem = PopupMenuTemps->addAction(qs(TxtCopier));
  EnregistrerTempsItem = PopupMenuTemps->addAction(qs(TxtEnregistrer));
  ImprimerTableauItem = PopupMenuGrid->addAction(qs(TxtImprimer));
  connect(CopierGrapheItem, &QAction::triggered, this, [this] { CopierItemClick(); });
  connect(EnregistrerGrapheItem, &QAction::triggered, this, [this] { EnregistrerGrapheClick(false); });
  connect(ImprimerItem, &QAction::triggered, this, [this] { ImprimeClick(); });
  connect(ImprimerTableauItem, &QAction::triggered, this, [this] { ImprimeClick(); });
  connect(OptionsGraphiquesItem, &QAction::triggered, this, [this] {
    hote_->OptionsCouleurs(GrapheFrequence.get());
    PaintBoxFrequence->Invalide();
  });
  connect(CopierTempsItem, &QAction::triggered, this, [this] {
    // The marks last until the end of this lambda, so they cover the whole copy.
    TmarquesIntervalle marques(*GrapheTemps);
    VersPressePapier(*GrapheTemps, reglagesGraphe().FormatPressePapier);
  });
  connect(EnregistrerTempsItem, &QAction::triggered, this, [this] { EnregistrerGrapheClick(true); });
}

void TFGrapheFFT::CopierItemClick() {
  // A graph that could not be laid out has nothing to copy, and the clipboard is left as it was.
  if (GrapheFrequence->grapheOK) VersPressePapier(*GrapheFrequence, reglagesGraphe().FormatPressePapier);
}

void TFGrapheFFT::EnregistrerGrapheClick(bool temps) {
  const std::string nom = ChoixImageGraphe(this);
  // An empty name ends the command with nothing saved.
  if (!nom.empty()) EnregistreGraphe(nom, temps);
}

bool TFGrapheFFT::EnregistreGraphe(const std::string& nomDonne, bool temps) {
  QString nom = qs(nomDonne), ext;
  // Both arguments are settled here, before a graph is touched; a refused name returns false.
  if (!NomImageGraphe(nom, ext)) return false;
  TgrapheVex& g = temps ? *GrapheTemps : *GrapheFrequence;
  // Optional because only the time graph takes marks. The object lives until after the return
  // expression has been evaluated, so the picture is written with the marks on.
  std::optional<TmarquesIntervalle> marques;
  if (temps) marques.emplace(*GrapheTemps);
  return EnregistreImagesGraphe({{&g, temps ? PaintBoxTemps : PaintBoxFrequence, nom}}, ext);
}

TGrilleTexte TFGrapheFFT::GrilleTableau() const {
  TGrilleTexte g;
  g.colonnes = ValeursGrid->columnCount();
  g.lignes = ValeursGrid->rowCount();
  const QTableWidget* t = ValeursGrid;
  // The column comes first here, whereas the grid built in CopierTableauClick takes the row first.
  // Cells are read when the function is called, so the table widget must still exist then; a
  // missing cell gives an empty text.
  g.cellule = [t](int colonne, int ligne) {
    const QTableWidgetItem* i = t->item(ligne, colonne);
    return i ? i->text() : QString();
  };
  return g;
}

bool TFGrapheFFT::ImprimeClick() {
  if (!OuiNon(TxtImpressionGraphe)) return false;
  // The second question is asked only when the table is shown.
  const bool tableaux = TableauBtn->isChecked() && OuiNon(TxtImpressionTableaux);
  const bool temps = TempsBtn->isChecked() && GrapheTemps->grapheOK;
  // Running position on the paper: each drawing call receives it by reference, so the order of the
  // calls is the order on the page.
  int y = 0;
  std::string erreur;
  // the spectrum alone takes a landscape page
  if (!DebutImpression(tableaux || temps ? QPageLayout::Portrait : QPageLayout::Landscape, y, &erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);
    return false;
  }
  // The painter is fetched only after DebutImpression has succeeded; from here on the path must
  // reach FinImpression.
  QPainter& p = *CanevasImpression();
  if (temps) {
    TmarquesIntervalle marques(*GrapheTemps);
    VersImprimante(*GrapheTemps, p, 0.43, y);
  }
  // Next to the time graph each graph gets the factor 0.43, that is 0.86 for both; the spectrum
  // alone gets 1.
  VersImprimante(*GrapheFrequence, p, temps ? 0.43 : 1.0, y);
  if (tableaux) ImprimeGrille(GrilleTableau(), y);
  FinImpression();
  return true;
}

void TFGrapheFFT::ImprimerGraphe(QPainter& imprimante, int& bas) {
  // The cast gives null when the painter draws on something other than a printer, and the page
  // handling is then skipped.
  auto* printer = dynamic_cast<QPrinter*>(imprimante.device());
  if (printer && printer->pageLayout().orientation() == QPageLayout::Landscape) {
    // a report that begins with these graphs does not start with a blank page
    const bool vierge = &imprimante == CanevasImpression() && !etatImpression().encre;
    if (!vierge) printer->newPage();
    // The graphs start at the top, whether the page is new or still blank.
    bas = 0;
  }
  if (TempsBtn->isChecked() && GrapheTemps->grapheOK) {
    TmarquesIntervalle marques(*GrapheTemps);
    VersImprimante(*GrapheTemps, imprimante, 0.32, bas);
  }
  if (GrapheFrequence->grapheOK) VersImprimante(*GrapheFrequence, imprimante, 0.32, bas);
}

bool TFGrapheFFT::VersLatex(const std::string& nom) {
  // Stays true when there is nothing to write.
  bool ok = true;
  if (TempsBtn->isChecked() && GrapheTemps->grapheOK) {
    TmarquesIntervalle marques(*GrapheTemps);
    ok = ::VersLatex(*GrapheTemps, nom, 'T');
  }
  // The call stands before "&& ok" so that the spectrum is written even when the time graph
  // failed; the result is true only if both went through. The suffixes T and F tell the two graphs
  // of one report name apart.
  if (!SonagrammeBtn->isChecked() && GrapheFrequence->grapheOK) ok = ::VersLatex(*GrapheFrequence, nom, 'F') && ok;
  return ok;
}
