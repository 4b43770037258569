#include "app/HoteEchange.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "app/VexMain.h"
#include "data/Contexte.h"
#include "documents/ui/FormDDE.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"

namespace {

// Until the settings' own check is here: an existing executable file, not the configuration tool; the last entry
// gives its place when 13 are listed.
bool AjouteProgAcquisition(const std::string& chemin) {
  struct stat st {};
  if (chemin.empty() || chemin.front() != '/' || stat(chemin.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      access(chemin.c_str(), X_OK) != 0)
    return false;
  std::string base = std::filesystem::path(chemin).stem().string();
  for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (base == "configvexmetra") return false;
  auto& liste = dossiers().ListeProgAcquisition;
  if (liste.size() >= 13) liste.erase(std::prev(liste.end()));
  return liste.insert(chemin).second;
}

void RemplitHote(TFVexmetraMain& p) {
  auto& h = hoteEchange();
  h.ResetConfig = [] {
    if (crochetsPrincipal().ResetConfig) crochetsPrincipal().ResetConfig();
  };
  h.TracePoints = [] { reglagesGraphe().tracePointDefaut = 1; };
  h.AjouteProgAcquisition = AjouteProgAcquisition;
  h.VerifSauve = [&p] { return p.VerifSauve(); };
  h.FinOuvertureFichier = [&p](bool ok) { p.FinOuvertureFichier(ok); };
  h.SauveEtatCourant = [&p] {
    if (crochetsPrincipal().SauveEtatCourant) crochetsPrincipal().SauveEtatCourant(p);
  };
  h.LitFichier = [&p](const std::string& nom) { return p.LitFichier(nom, true, false); };
  h.GrandeursOpen = [&p] { p.GrandeursOpen(); };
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
  // the variables table as the quantities window shows it: its header, then its rows
  h.GrilleVariables = [&p] {
    TgrilleTexte g;
    if (!p.FValeurs || !p.FValeurs->GridVariab->model()) return g;
    const QAbstractItemModel* m = p.FValeurs->GridVariab->model();
    g.lignes = m->rowCount() + 1;
    g.colonnes = m->columnCount();
    g.cellule = [m](int l, int c) {
      const QVariant v = l == 0 ? m->headerData(c, Qt::Horizontal, Qt::DisplayRole) : m->index(l - 1, c).data();
      return v.toString().replace('\n', ' ').toStdString();
    };
    return g;
  };
}

void AjouteCommandes(TFVexmetraMain& p, TFormDDE& f) {
  // File > Nouveau > Presse-papiers: a new document from the clipboard's table
  if (auto* nouveau = p.findChild<QMenu*>("MenuNouveau")) {
    QAction* a = nouveau->addAction(QStringLiteral("&Presse-Papiers"), &p, [&p, &f] {
      ctx().ModifFichier = true;
      f.ImportePressePapier();
      p.PanelStatut->setVisible(ctx().NbrePages > 0);
      p.WindowClick(2);
    });
    a->setObjectName("FileNewClipItem");
  }
  // Pages > Presse-papiers: the clipboard's table as a new page
  if (auto* pages = p.findChild<QMenu*>("MenuPages")) {
    QAction* a = pages->addAction(QStringLiteral("&Presse-papiers"), &p, [&f] { f.AjoutePressePapier(); });
    a->setObjectName("CollerPageItem");
  }
}

}  // namespace

QObject* CreeFormeEchange(TFVexmetraMain& principal) {
  auto* f = new TFormDDE;
  SetFormDDE(f);
  // the host refers to the main window: it goes with the form
  QObject::connect(f, &QObject::destroyed, [] { hoteEchange() = {}; });
  InstalleDialoguesEchange();
  RemplitHote(principal);
  AjouteCommandes(principal, *f);
  // another running program of the user keeps the server: this one does without
  f->DemarreServeur();
  return f;
}
