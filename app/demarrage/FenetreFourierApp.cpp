#include "app/demarrage/FenetreFourierApp.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "app/demarrage/PiecesPrincipal.h"
#include "app/options/ui/OptionCouleurDlg.h"
#include "app/principal/VexMain.h"
#include "app/valeurs/ModifDlg.h"
#include "app/valeurs/Valeurs.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/FenetresRapport.h"
#include "documents/kv3/Kv3Commun.h"
#include "platform/Impression.h"
#include "fourier/GrapheFFT.h"
#include "fourier/HoteFourier.h"
#include "model/GrapheVex.h"
#include "platform/Dialogues.h"

namespace {
class THoteFourierApp : public IHoteFourier {
public:
  explicit THoteFourierApp(TFVexmetraMain& principal) : p_(principal) {}
  bool ProprietesGrandeur(TcodeGrandeur code) override {
    Tgrandeur* g = code >= 0 && code < NbreSlots ? grandeur(code) : nullptr;
    if (!g) return false;
    TModifDlg d(&p_);
    d.index = code;
    d.grandeurModif = g;
    d.majGrapheVariab = [this](int t, intptr_t k) { p_.EnvoieA(TfenetreEnfant::GrapheVariab, t, k); };
    if (ExecuteDialogue(d) != QDialog::Accepted) return false;
    // a new name or unit: the expressions are compiled again, as after the quantities window's own dialog
    if (d.modification && p_.FValeurs) p_.FValeurs->MajBtnClick(nullptr);
    return true;
  }
  void OptionsCouleurs(TgrapheVex* graphe) override {
    TOptionCouleurDlg d(graphe, &p_);
    ExecuteDialogue(d);
  }
  Tgrandeur* GrandeurPremiereCourbe() override {
    const TgrapheVex& g = grapheVariabPrincipal().Graphe1();
    return g.courbes.Count() > 0 ? g.courbes[0]->varY : nullptr;
  }
  bool FenetreActive() override {
    QWidget* f = p_.Fenetre(TfenetreEnfant::GrapheFFT);
    return f && p_.ZoneClient()->activeSubWindow() == p_.Cadre(f);
  }
  int Disposition() override { return p_.Disposition(); }
  void RestaureFenetre() override {
    if (QWidget* f = p_.Fenetre(TfenetreEnfant::GrapheFFT)) p_.RestaureFenetre(f);
  }

private:
  TFVexmetraMain& p_;
};

// The window as the reports see it; lives as long as the window and withdraws with it.
class TFourierRapport : public QObject, public IGrapheRapport {
public:
  explicit TFourierRapport(TFGrapheFFT& f) : QObject(&f), f_(f) { EnregistreGrapheRapport(TgrapheRapport::Fourier, this); }
  ~TFourierRapport() override {
    if (GrapheRapport(TgrapheRapport::Fourier) == this) EnregistreGrapheRapport(TgrapheRapport::Fourier, nullptr);
  }
  void ImprimerGraphe(int& y) override {
    if (QPainter* p = CanevasImpression()) f_.ImprimerGraphe(*p, y);
  }
  bool VersLatex(const std::string& nom) override { return f_.VersLatex(nom); }
  std::vector<TgrilleTexte> Tableaux() override {
    const TGrilleTexte g = f_.GrilleTableau();
    return {{g.lignes, g.colonnes, [g](int l, int c) { return g.cellule(c, l).toStdString(); }}};
  }

private:
  TFGrapheFFT& f_;
};

// The window's section of the documents, there before the window: a document that holds one opens the window.
class TsectionFourierApp : public ISectionFenetre {
public:
  bool AEcrire() const override { return Fenetre() != nullptr; }
  void EcritConfig(TFichierTexte& f) override {
    if (TFGrapheFFT* w = Fenetre()) w->EcritConfig(f);
  }
  void Ouvre() override {
    if (TFVexmetraMain* p = Principal()) p->FourierBtnClick();
  }
  void LitConfig(TFichierTexte& f) override {
    if (TFGrapheFFT* w = Fenetre()) w->LitConfig(f);
    else kv3::SauteSousSections(f);
  }
  void EcritConfigXML(QDomElement& e) override {
    if (TFGrapheFFT* w = Fenetre()) w->EcritConfigXML(e);
  }
  void LitConfigXML(const QDomElement& e) override {
    if (TFGrapheFFT* w = Fenetre()) w->LitConfigXML(e);
  }

private:
  static TFVexmetraMain* Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = dynamic_cast<TFVexmetraMain*>(w)) return p;
    return nullptr;
  }
  static TFGrapheFFT* Fenetre() {
    TFVexmetraMain* p = Principal();
    return p ? dynamic_cast<TFGrapheFFT*>(p->Fenetre(TfenetreEnfant::GrapheFFT)) : nullptr;
  }
};
}  // namespace

void EnregistreFenetreFourier() {
  static TsectionFourierApp section;
  EnregistreSectionFenetre(TsectionFenetre::Fourier, &section);
  EnregistreCreateurFenetre(TfenetreEnfant::GrapheFFT, [](TFVexmetraMain& principal) {
    auto* f = new TFGrapheFFT(std::make_unique<THoteFourierApp>(principal));
    new TFourierRapport(*f);
    principal.DefinitCopieFenetre(TfenetreEnfant::GrapheFFT, [f] { f->CopierItemClick(); });
    // The window waits for the end of a document's reading before it draws; opened on a document already read,
    // no such end comes, so it gets what a read's end brings at once.
    const auto& c = ctx();
    if (!c.LectureEnCours && !c.ImportEnCours) f->WMVexMaj(majGrandeur, 0);
    return TfenetreCreee{f, [f](int t, intptr_t c) { f->WMVexMaj(t, c); }};
  });
}
