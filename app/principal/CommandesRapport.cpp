// The print dialog, its printer set-up and the LaTeX export dialog behind the main window's commands, and what the
// dialogs need of the quantities window and of the variables graph, handed to them through the registry of
// documents/FenetresRapport.h.
#include <QPageSetupDialog>
#include <QPainter>
#include <QTableView>

#include "app/principal/CommandesRapport.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/valeurs/Valeurs.h"
#include "app/principal/VexMain.h"
#include "data/Contexte.h"
#include "documents/FenetresRapport.h"
#include "documents/ui/LatexDlg.h"
#include "documents/ui/PrintDlg.h"
#include "export/Exports.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "ports/HoteGraphe.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// The two tables take their arguments in opposite orders: row 2, column 0 of the report is read as
// cellule(0, 2). g is captured by value, so the function stays usable after the caller's temporary
// table is gone.
TgrilleTexte GrilleRapport(const TGrilleTexte& g) {
  return {g.lignes, g.colonnes, [g](int ligne, int colonne) { return g.cellule(colonne, ligne).toStdString(); }};
}

// The quantities window's tables, rebuilt when asked.
class TValeursRapport : public IValeursRapport {
public:
  explicit TValeursRapport(TFVexmetraMain& p) : p_(p) {}
  TgrilleTexte GrilleVariab() override {
    TFValeurs* v = p_.FValeurs;
    // An empty table stands for a quantities window that has not been created.
    if (!v) return {};
    // The grid is redrawn before it is read, so the report does not take over cells older than the
    // data.
    v->TraceGridVariab();
    return GrilleRapport(v->GrilleTexte(v->GridVariab));
  }
  TgrilleTexte GrilleParam() override {
    TFValeurs* v = p_.FValeurs;
    if (!v) return {};
    v->TraceGridParam();
    return GrilleRapport(v->GrilleTexte(v->GridParam));
  }
  // isVisibleTo asks whether the grid would show if its sheet did, so the answer does not depend
  // on which sheet is in front or on the window being open.
  bool GrilleParamGlbVisible() override { return p_.FValeurs && p_.FValeurs->GridParamGlb->isVisibleTo(p_.FValeurs->ParamSheet); }
  TgrilleTexte GrilleParamGlb() override {
    TFValeurs* v = p_.FValeurs;
    // Unlike the two tables above, this grid is read as it stands, without a redraw.
    return v ? GrilleRapport(v->GrilleTexte(v->GridParamGlb)) : TgrilleTexte{};
  }
  void MajGridVariab() override {
    if (p_.FValeurs) p_.FValeurs->MajGridVariab = true;
  }

private:
  TFVexmetraMain& p_;
};

// The graph's host with the tangents table caught on its way to the window.
class THoteTangentes : public IHoteGraphe {
public:
  // Both arguments are kept by reference and must outlive this object.
  THoteTangentes(IHoteGraphe& h, std::vector<std::vector<std::string>>& lignes) : h_(h), lignes_(lignes) {}
  TColor CouleurFenetre() override { return h_.CouleurFenetre(); }
  TColor CouleurTitreActif() override { return h_.CouleurTitreActif(); }
  TColor CouleurSurbrillance() override { return h_.CouleurSurbrillance(); }
  Trect RectangleLabelYcurseur() override { return h_.RectangleLabelYcurseur(); }
  int LargeurEcran() override { return h_.LargeurEcran(); }
  void AfficheErreur(const std::string& m) override { h_.AfficheErreur(m); }
  void Differe(std::function<void()> t) override { h_.Differe(std::move(t)); }
  void DemandeRepeint() override { h_.DemandeRepeint(); }
  void AjouteLigneExpression(const std::string& l) override { h_.AjouteLigneExpression(l); }
  void RemplitTableauTangentes(const std::vector<std::vector<std::string>>& lignes) override {
    // The rows are copied for the report and then passed on, so the window's own table is filled
    // as usual.
    lignes_ = lignes;
    h_.RemplitTableauTangentes(lignes);
  }

private:
  IHoteGraphe& h_;
  std::vector<std::vector<std::string>>& lignes_;
};

// The variables graph as the reports see it; lives as long as the window and withdraws with it.
class TGrapheVariabRapport : public QObject, public IGrapheVariabRapport {
public:
  // The window is the QObject parent, so it deletes this object when it is destroyed, and the
  // destructor then withdraws the registration.
  explicit TGrapheVariabRapport(TFgrapheVariab& g) : QObject(&g), g_(g) { EnregistreGrapheVariabRapport(this); }
  ~TGrapheVariabRapport() override {
    // Another graph may have registered since. Only an entry that still points here is cleared.
    if (GrapheVariabRapport() == this) EnregistreGrapheVariabRapport(nullptr);
  }
  void ImprimerGraphe(int& y) override {
    // Without a print canvas nothing is drawn and y keeps its value.
    if (QPainter* p = CanevasImpression()) g_.ImprimerGraphe(*p, y);
  }
  bool VersLatex(const std::string& nom) override {
    bool ok = true;
    // Each shown graph is exported with its digit, '1' to '3'. VersLatex stands before "&& ok", so
    // a failure on one graph does not stop the next, yet the final result is still false.
    for (int i = 1; i <= 3; ++i)
      if (Montre(i)) ok = ::VersLatex(*g_.Graphes[i], nom, static_cast<char>('0' + i)) && ok;
    return ok;
  }
  bool SuperposePage() override { return g_.Graphes[1]->superposePage; }
  int NbreEquivalences() override {
    const int p = ctx().pageCourante;
    // The page number is checked against the bounds before it indexes Equivalences. Outside them
    // the count is 0.
    return p >= 0 && p <= MaxPages ? g_.Graphes[1]->Equivalences[p].Count() : 0;
  }
  bool TableauTangentes(TgrilleTexte& tableau) override {
    TgrapheVex& g = *g_.Graphes[1];
    // The rows are held by a shared pointer because the cell function returned in tableau reads
    // them after this method has ended.
    auto lignes = std::make_shared<std::vector<std::vector<std::string>>>();
    THoteTangentes capture(g.hote(), *lignes);
    // The present host must be taken before SetHote replaces it, as it is the one put back
    // afterwards.
    IHoteGraphe& avant = g.hote();
    g.SetHote(&capture);
    try {
      g.RemplitTableauEquivalence();
    } catch (...) {
      // capture is a local object: leaving by an exception without putting the host back would
      // leave the graph pointing to a destroyed one.
      g.SetHote(&avant);
      throw;
    }
    g.SetHote(&avant);
    // This test also protects the reading of the first row below.
    if (lignes->empty()) return false;
    tableau.lignes = static_cast<int>(lignes->size());
    // The first row sets the number of columns. A shorter row gives empty cells for the missing
    // ones.
    tableau.colonnes = static_cast<int>((*lignes)[0].size());
    tableau.cellule = [lignes](int l, int c) {
      const auto& ligne = (*lignes)[static_cast<size_t>(l)];
      return static_cast<size_t>(c) < ligne.size() ? ligne[static_cast<size_t>(c)] : std::string();
    };
    return true;
  }
  bool ModeleDefini() override { return g_.etatModele.contient(::ModeleDefini); }
  bool PanneauModeleOuvert() override { return g_.PanneauModeleOuvert(); }
  void RedessinePage() override {
    // each shown graph drawn now for the current page, through a paint event of its own box
    for (int i = 1; i <= 3; ++i) {
      if (!Montre(i)) continue;
      // The graph is marked as changed by the page before its box is painted. grab renders the box
      // at once, without waiting for the event loop.
      g_.Graphes[i]->modif = {gmPage};
      g_.PaintBox[i]->Invalide();
      g_.PaintBox[i]->grab();
    }
  }

private:
  TFgrapheVariab& g_;
  // Visibility is asked relative to the window, so a graph counts as shown even while the whole
  // window is hidden.
  bool Montre(int i) const { return g_.PaintBox[i] && g_.Graphes[i] && g_.PaintBox[i]->isVisibleTo(&g_); }
};
}  // namespace

// The object is not leaked: its constructor makes it a child of the window, which deletes it.
void EnregistreRapportsGrapheVariab(TFgrapheVariab& g) { new TGrapheVariabRapport(g); }

namespace {
// The quantities window's tables for the dialogs, while one of them runs.
class TValeursPourRapport {
public:
  // The registration lasts as long as this object, and the destructor ends it even when a dialog
  // throws.
  explicit TValeursPourRapport(TFVexmetraMain& p) : v_(p) { EnregistreValeursRapport(&v_); }
  ~TValeursPourRapport() { EnregistreValeursRapport(nullptr); }

private:
  TValeursRapport v_;
};
}  // namespace

void EnregistreRapports() {
  auto& pieces = piecesPrincipal();
  pieces.Imprimer = [](TFVexmetraMain& p) {
    // Declared before the dialog, so it is destroyed after it and the tables stay registered
    // during the dialog's whole life.
    TValeursPourRapport valeurs(p);
    TPrintDlg d(&p);
    ExecuteDialogue(d);
  };
  pieces.ParamImprimante = [](TFVexmetraMain& p) {
    QPageSetupDialog d(Imprimante(), &p);
    ExecuteDialogue(d);
  };
  pieces.ExporterLatex = [](TFVexmetraMain& p) {
    TValeursPourRapport valeurs(p);
    TLatexDlg d(&p);
    ExecuteDialogue(d);
  };
}
