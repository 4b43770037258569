/*
 * Connects the parameters graph to the main window, to documents and to the model text. Reads of
 * existing state go through Fenetre(), which yields null while there is no window; incoming
 * document data goes through Ouvre(), which opens and shows it. The registered section and model
 * hooks keep no window pointer: they look the window up at each call, so they can be set up before
 * any main window exists.
 */
#include "app/demarrage/FenetreParamApp.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <memory>

#include "app/principal/VexMain.h"
#include "app/valeurs/Valeurs.h"
#include "data/Contexte.h"
#include "parametres/GrapheParam.h"
#include "parametres/HoteParametres.h"

namespace {
// The main window the section and the model text reach (registered before any main window exists).
TFVexmetraMain* Principal() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = dynamic_cast<TFVexmetraMain*>(w)) return p;
  return nullptr;
}

// Null when either the main window or the graph is absent; callers test the result rather than
// open anything.
TfgrapheParam* Fenetre() {
  TFVexmetraMain* p = Principal();
  return p ? static_cast<TfgrapheParam*>(p->Fenetre(TfenetreEnfant::GrapheParam)) : nullptr;
}

// A document that holds the window's section or model text opens it, shown.
TfgrapheParam* Ouvre() {
  TFVexmetraMain* p = Principal();
  auto* w = p ? static_cast<TfgrapheParam*>(p->Ouvre(TfenetreEnfant::GrapheParam)) : nullptr;
  if (QMdiSubWindow* c = w ? p->Cadre(w) : nullptr; c && !c->isVisible()) c->show();
  return w;
}

class THoteParamApp : public IHoteGrapheParam {
public:
  explicit THoteParamApp(TFVexmetraMain& principal) : p_(principal) {}
  bool FenetreActive() override {
    QWidget* f = p_.Fenetre(TfenetreEnfant::GrapheParam);
    return f && p_.ZoneClient()->activeSubWindow() == p_.Cadre(f);
  }
  int Disposition() override { return p_.Disposition(); }
  void RestaureFenetre() override {
    if (QWidget* f = p_.Fenetre(TfenetreEnfant::GrapheParam)) p_.RestaureFenetre(f);
  }
  sectiongp::Tplace PlaceFenetre() override {
    QMdiSubWindow* c = p_.Cadre(p_.Fenetre(TfenetreEnfant::GrapheParam));
    if (!c) return {};
    const QRect r = c->geometry();
    // The first value is the state: 0 normal, 1 minimised, 2 maximised. The overload that restores
    // a place reads the same codes.
    return {c->isMinimized() ? 1 : c->isMaximized() ? 2 : 0, r.top(), r.left(), r.width(), r.height()};
  }
  void PlaceFenetre(const sectiongp::Tplace& place) override {
    QMdiSubWindow* c = p_.Cadre(p_.Fenetre(TfenetreEnfant::GrapheParam));
    if (!c) return;
    // a document's place kept within the frame's area
    const QSize zone = p_.ZoneClient()->viewport()->size();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. Sizes are settled before positions, since the room left depends on them: in a zone
    // 800 wide, a place with largeur 1000 and gauche 300 becomes 800 wide at 0, while 500 wide at
    // 400 moves back to 300.
    const int largeur = std::clamp(place.largeur, 100, std::max(zone.width(), 100));
    const int hauteur = std::clamp(place.hauteur, 80, std::max(zone.height(), 80));
    const int gauche = std::clamp(place.gauche, 0, std::max(zone.width() - largeur, 0));
    const int haut = std::clamp(place.haut, 0, std::max(zone.height() - hauteur, 0));
    // Back to normal before the geometry is set, so that the rectangle applies to the normal
    // state; the stored state is put on top of it last.
    c->showNormal();
    c->setGeometry(gauche, haut, largeur, hauteur);
    if (place.etat == 1) c->showMinimized();
    else if (place.etat == 2) c->showMaximized();
  }

  void BoutonEnfonce(bool enfonce) override {
    if (!p_.BoutonGrapheParam) return;
    p_.BoutonGrapheParam->setCheckable(true);
    p_.BoutonGrapheParam->setChecked(enfonce);
  }

private:
  TFVexmetraMain& p_;
};

// The section as the document readers and writers find it from start-up: reading it opens the window.
class TsectionParamApp : public ISectionFenetre {
public:
  // Without a window there is nothing to write, and asking does not create one.
  bool AEcrire() const override { return Fenetre() != nullptr; }
  void EcritConfig(TFichierTexte& f) override {
    if (TfgrapheParam* w = Fenetre()) w->EcritConfig(f);
  }
  // The qualifier matters: inside the class the plain name is this method, which would call itself
  // without end.
  void Ouvre() override { ::Ouvre(); }
  void LitConfig(TFichierTexte& f) override {
    if (TfgrapheParam* w = ::Ouvre()) w->LitConfig(f);
  }
  void EcritConfigXML(QDomElement& e) override {
    if (TfgrapheParam* w = Fenetre()) w->EcritConfigXML(e);
  }
  void LitConfigXML(const QDomElement& e) override {
    if (TfgrapheParam* w = ::Ouvre()) w->LitConfigXML(e);
  }
};
}  // namespace

void EnregistreFenetreParam() {
  // Static because its address is registered and must stay valid after this function returns.
  static TsectionParamApp section;
  EnregistreSectionFenetre(TsectionFenetre::GrapheConst, &section);
  auto& modele = TFValeurs::ModeleGlb();
  modele.existe = [] { return Fenetre() != nullptr; };
  modele.lit = [] { return Fenetre() ? Fenetre()->memoModele : std::vector<std::string>{}; };
  modele.ecrit = [](std::vector<std::string> lignes) {
    if (TfgrapheParam* w = Ouvre()) w->SetMemoModele(std::move(lignes));
  };
  // Clearing the text acts on an existing window only, whereas setting it opens one.
  modele.vide = [] {
    if (TfgrapheParam* w = Fenetre()) w->SetMemoModele({});
  };
  EnregistreCreateurFenetre(TfenetreEnfant::GrapheParam, [](TFVexmetraMain& principal) {
    auto* f = new TfgrapheParam(std::make_unique<THoteParamApp>(principal));
    principal.DefinitCopieFenetre(TfenetreEnfant::GrapheParam, [f] { f->CopierItemClick(); });
    // The graph is the connection's context object, so the connection ends with it. Qt passes null
    // when no child window is active, and the test then gives false.
    QObject::connect(principal.ZoneClient(), &QMdiArea::subWindowActivated, f,
                     [f](QMdiSubWindow* w) { f->Activation(w && w->widget() == f); });
    // opened on a document already read, no end of reading comes: it gets what one brings at once
    const auto& c = ctx();
    if (!c.LectureEnCours && !c.ImportEnCours) f->WMVexMaj(majGrandeur, 0);
    return TfenetreCreee{f, [f](int t, intptr_t code) { f->WMVexMaj(t, code); }};
  });
}
