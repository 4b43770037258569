#include "app/demarrage/FenetreStatistiqueApp.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <memory>

#include "app/principal/VexMain.h"
#include "base/Reglages.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/Kv3Commun.h"
#include "cornish/CornishOptDlg.h"
#include "cornish/FenetreCornish.h"
#include "statistique/FenetreStatistique.h"
#include "statistique/HoteStatistique.h"

namespace {

class THoteStatistiqueApp : public IHoteStatistique {
public:
  // The window's frame is that of `fenetre` (the Cornish-Bowden window has no slot: its own widget).
  THoteStatistiqueApp(TFVexmetraMain& principal, TfenetreEnfant fenetre) : p_(principal), f_(fenetre) {}
  QWidget* w_ = nullptr;
  QWidget* Widget() const { return w_ ? w_ : f_ == TfenetreEnfant::Nombre ? nullptr : p_.Fenetre(f_); }
  int Disposition() override { return p_.Disposition(); }
  bool Module(int bit) override { return bit >= 0 && bit < 32 && ((reglages().modulesPermis >> bit) & 1u); }
  std::array<int, 5> Place() override {
    QMdiSubWindow* c = p_.Cadre(Widget());
    if (!c) return {0, 0, 0, 0, 0};
    const int etat = c->isMinimized() ? 1 : c->isMaximized() ? 2 : 0;
    const QRect r = c->isMinimized() || c->isMaximized() ? c->normalGeometry() : c->geometry();
    return {etat, r.top(), r.left(), r.width(), r.height()};
  }
  void Place(const std::array<int, 5>& p) override {
    QMdiSubWindow* c = p_.Cadre(Widget());
    if (!c) return;
    // a document's geometry is kept within the client area, whatever screen wrote it
    const QRect zone = p_.ZoneClient()->viewport()->rect();
    const int largeur = std::clamp(p[3], 100, std::max(100, zone.width()));
    const int hauteur = std::clamp(p[4], 80, std::max(80, zone.height()));
    const int gauche = std::clamp(p[2], 0, std::max(0, zone.width() - largeur));
    const int haut = std::clamp(p[1], 0, std::max(0, zone.height() - hauteur));
    c->showNormal();
    c->setGeometry(gauche, haut, largeur, hauteur);
    if (p[0] == 1) c->showMinimized();
    else if (p[0] == 2) c->showMaximized();
  }
  // The help opens at its table of contents: it has no topics.
  void Aide(int) override { p_.TOCitemClick(); }

private:
  TFVexmetraMain& p_;
  TfenetreEnfant f_;
};

TFVexmetraMain* Principal() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = dynamic_cast<TFVexmetraMain*>(w)) return p;
  return nullptr;
}

// Until the window exists: a document's section opens it, then the window reads its lines.
class TentreeStatistique : public ISectionFenetre {
public:
  bool AEcrire() const override { return false; }
  void EcritConfig(TFichierTexte&) override {}
  void Ouvre() override {
    if (TFVexmetraMain* p = Principal()) p->Ouvre(TfenetreEnfant::Statistique);
  }
  void LitConfig(TFichierTexte& f) override {
    ISectionFenetre* fenetre = SectionFenetre(TsectionFenetre::Statistique);
    if (fenetre && fenetre != this) fenetre->LitConfig(f);
    else kv3::SauteSousSections(f);
  }
};

}  // namespace

void EnregistreFenetreStatistique() {
  static TentreeStatistique entree;
  if (!SectionFenetre(TsectionFenetre::Statistique)) EnregistreSectionFenetre(TsectionFenetre::Statistique, &entree);
  EnregistreCreateurFenetre(TfenetreEnfant::Statistique, [](TFVexmetraMain& principal) {
    auto* f = new TFstatistique(std::make_unique<THoteStatistiqueApp>(principal, TfenetreEnfant::Statistique));
    principal.DefinitCopieFenetre(TfenetreEnfant::Statistique, [f] { f->CopierGrapheClick(); });
    // the main window's button stays down while this window is the active one
    QPointer<QAction> bouton = principal.BoutonStatistique;
    auto enfonce = [f, bouton, &principal] {
      if (!bouton || principal.ZoneClient()->activeSubWindow() != principal.Cadre(f)) return;
      bouton->setCheckable(true);
      bouton->setChecked(true);
    };
    QObject::connect(principal.ZoneClient(), &QMdiArea::subWindowActivated, f, enfonce);
    // a click on the button down would raise it while the window stays active
    if (bouton) QObject::connect(bouton, &QAction::triggered, f, enfonce);
    QObject::connect(f, &QObject::destroyed, [bouton] {
      if (bouton) bouton->setChecked(false);
    });
    // withdrawn, the window gives its section back to the entry
    QObject::connect(f, &QObject::destroyed, [] {
      if (!SectionFenetre(TsectionFenetre::Statistique)) EnregistreSectionFenetre(TsectionFenetre::Statistique, &entree);
    });
    return TfenetreCreee{f, [f](int t, intptr_t c) { f->WMVexMaj(t, c); }};
  });
}

namespace {
// The one Cornish-Bowden window, kept until the program ends, and its place in the notice relay.
TFcornish* gCornish = nullptr;
}  // namespace

void OuvreCornish(TFVexmetraMain& principal, const std::string& vitesse, const std::string& concentration) {
  if (!gCornish) {
    auto hote = std::make_unique<THoteStatistiqueApp>(principal, TfenetreEnfant::Nombre);
    THoteStatistiqueApp* h = hote.get();
    gCornish = new TFcornish(std::move(hote));
    h->w_ = gCornish;
    QMdiSubWindow* cadre = principal.ZoneClient()->addSubWindow(gCornish);
    cadre->setObjectName("FcornishCadre");
    cadre->setAttribute(Qt::WA_DeleteOnClose, false);
    cadre->resize(900, 560);
    // the window goes with the main window's children: its relay entry then finds it gone
    QPointer<TFcornish> f = gCornish;
    principal.relais.Enregistre([f](int t, intptr_t c) {
      if (f) f->WMVexMaj(t, c);
    });
    QObject::connect(gCornish, &QObject::destroyed, [] { gCornish = nullptr; });
  }
  gCornish->OptDlg->SetVitesseConcentration(vitesse, concentration);
  gCornish->MajGraphe = true;
  if (QMdiSubWindow* c = principal.Cadre(gCornish)) c->show();
  gCornish->show();
  principal.ZoneClient()->setActiveSubWindow(principal.Cadre(gCornish));
}
