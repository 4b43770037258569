#include "app/principal/HoteEchange.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QToolBar>

#include "app/demarrage/PiecesPrincipal.h"
#include "app/principal/VexMain.h"
#include "app/options/OptionsProgramme.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "data/Contexte.h"
#include "documents/ui/FormDDE.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"

namespace {

void RemplitHote(TFVexmetraMain& p) {
  auto& h = hoteEchange();
  h.ResetConfig = [] {
    if (crochetsPrincipal().ResetConfig) crochetsPrincipal().ResetConfig();
  };
  h.TracePoints = [] { reglagesGraphe().tracePointDefaut = 1; };
  // the graph sections of a pasted table: graph 1 of the variables graph
  h.OptionsGraphe = [&p](const TgrapheEchange& o) {
    QWidget* w = p.Fenetre(TfenetreEnfant::GrapheVariab);
    if (!w) w = p.Ouvre(TfenetreEnfant::GrapheVariab);
    if (auto* g = dynamic_cast<TFgrapheVariab*>(w)) g->AppliqueOptionsEchange(o);
  };
  h.DataTrie = [] { return optionsProgramme().DataTrie; };
  h.VerifSauve = [&p] { return p.VerifSauve(); };
  h.FinOuvertureFichier = [&p](bool ok) { p.FinOuvertureFichier(ok); };
  h.SauveEtatCourant = [&p] {
    if (crochetsPrincipal().SauveEtatCourant) crochetsPrincipal().SauveEtatCourant(p);
  };
  h.LitFichier = [&p](const std::string& nom) { return p.LitFichier(nom, true, false); };
  h.GrandeursOpen = [&p] { p.GrandeursOpen(); };
  // the menu rules decide from the acquisition kind the command has just set
  h.BoutonAcquisition = [&p](bool) { p.UpdateMenuItems(); };
  h.GrapheOpen = [&p] { p.Ouvre(TfenetreEnfant::GrapheVariab); };
  h.MontreFenetres = [&p](bool graphe) {
    p.WMVexOuvreFichier({});
    p.PanelStatut->setVisible(ctx().NbrePages > 0);
    QWidget* g = p.Fenetre(TfenetreEnfant::GrapheVariab);
    if (graphe && g) {
      p.RestaureFenetre(g);
      g->setFocus();
    } else {
      p.setFocus();
    }
  };
  h.RestaureFenetres = [&p] {
    if (p.isMinimized()) p.showNormal();
    if (QWidget* g = p.Fenetre(TfenetreEnfant::GrapheVariab)) {
      p.RestaureFenetre(g);
      g->setFocus();
    }
  };
  h.TraceGridVariab = [&p] {
    if (p.FValeurs) p.FValeurs->TraceGridVariab();
  };
  h.MajGridVariab = [&p] {
    if (p.FValeurs) p.FValeurs->MajGridVariab = true;
  };
  // the variables table as the quantities window's own "Copier" gives it
  h.GrilleVariables = [&p] { return p.FValeurs ? p.FValeurs->GrilleVariablesEchange() : TgrilleTexte{}; };
}

// The main window's clipboard commands (File > Nouveau > Presse-Papiers, Edit > Coller document and Coller page,
// Pages > Nouvelle > Presse-papiers), its spreadsheet merge and its acquisition programs reach the form here.
void AjouteCommandes(TFormDDE& f) {
  auto& pieces = piecesPrincipal();
  pieces.ImportePressePapier = [&f](TFVexmetraMain&) { f.ImportePressePapier(); };
  pieces.AjoutePressePapier = [&f](TFVexmetraMain&) { f.AjoutePressePapier(); };
  pieces.AjouteFichierTableur = [&f](const std::string& nom) { return f.echange.AjouteFichierTableur(nom); };
  // the program was put in NomProgAcquisition by the command
  pieces.FocusAcquisition = [&f](const std::string&) { f.FocusAcquisition(); };
}

}  // namespace

QObject* CreeFormeEchange(TFVexmetraMain& principal) {
  auto* f = new TFormDDE;
  SetFormDDE(f);
  // the host refers to the main window: it goes with the form
  QObject::connect(f, &QObject::destroyed, [] {
    hoteEchange() = {};
    auto& pieces = piecesPrincipal();
    pieces.ImportePressePapier = pieces.AjoutePressePapier = nullptr;
    pieces.AjouteFichierTableur = nullptr;
    pieces.FocusAcquisition = nullptr;
  });
  InstalleDialoguesEchange();
  RemplitHote(principal);
  AjouteCommandes(*f);
  // another running program of the user keeps the server: this one does without
  f->DemarreServeur();
  return f;
}
