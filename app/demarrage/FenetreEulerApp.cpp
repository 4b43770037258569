/*
 * Links the Euler window to the main window in both directions. A factory builds the window around
 * a host object, through which it asks for layout, activity, position and drawing area without
 * knowing the main window's class. Messages sent to the child window go back through the callback
 * returned with it. The host looks the window and its frame up at each call, so it copes with
 * their absence.
 */
#include "app/demarrage/FenetreEulerApp.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

#include "app/demarrage/PiecesPrincipal.h"
#include "app/principal/VexMain.h"
#include "data/Contexte.h"
#include "euler/GrapheEuler.h"
#include "euler/HoteEuler.h"
#include "euler/SectionFenetreEuler.h"

namespace {
class THoteEulerApp : public IHoteEuler {
public:
  explicit THoteEulerApp(TFVexmetraMain& principal) : p_(principal) {}
  int Disposition() override { return p_.Disposition(); }
  void SetDisposition(int d) override { p_.SetDisposition(d); }
  bool FenetreActive() override {
    QWidget* f = p_.Fenetre(TfenetreEnfant::GrapheEuler);
    return f && p_.ZoneClient()->activeSubWindow() == p_.Cadre(f);
  }
  void BoutonEnfonce(bool enfonce) override {
    if (!p_.BoutonGrapheEuler) return;
    p_.BoutonGrapheEuler->setCheckable(true);
    p_.BoutonGrapheEuler->setChecked(enfonce);
  }
  TplaceFenetre Place() override {
    TplaceFenetre place;
    const QMdiSubWindow* cadre = Cadre();
    if (!cadre) return place;
    // The state is 0 for normal, 1 for minimised, 2 for maximised; it goes first in champs, before
    // top, left, width and height.
    const int etat = cadre->isMinimized() ? 1 : cadre->isMaximized() ? 2 : 0;
    const QRect r = cadre->geometry();
    place.champs = {etat, r.top(), r.left(), r.width(), r.height()};
    return place;
  }
  void SetPlace(const TplaceFenetre& place) override {
    QMdiSubWindow* cadre = Cadre();
    if (!cadre) return;
    const auto& c = place.champs;
    // Starts from the present geometry, so an absent field leaves its value as it is.
    QRect r = cadre->geometry();
    if (c[1]) r.moveTop(*c[1]);
    if (c[2]) r.moveLeft(*c[2]);
    if (c[3]) r.setWidth(*c[3]);
    if (c[4]) r.setHeight(*c[4]);
    // Back to normal first, so that the rectangle applies to the normal state before the frame is
    // minimised or maximised again.
    cadre->showNormal();
    cadre->setGeometry(r);
    if (c[0] == 1) cadre->showMinimized();
    else if (c[0] == 2) cadre->showMaximized();
  }
  void ModelesRemplaces() override { grapheVariabPrincipal().OublieModele(); }
  // as the acquisition windows: no help by topic, the help's table of contents
  void Aide(int) override { p_.TOCitemClick(); }
  std::pair<int, int> Zone() override {
    const QSize s = p_.ZoneClient()->viewport()->size();
    return {s.width(), s.height()};
  }

private:
  QMdiSubWindow* Cadre() const {
    QWidget* f = p_.Fenetre(TfenetreEnfant::GrapheEuler);
    return f ? p_.Cadre(f) : nullptr;
  }
  TFVexmetraMain& p_;
};

TFVexmetraMain* Principal() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = dynamic_cast<TFVexmetraMain*>(w)) return p;
  return nullptr;
}
}  // namespace

void EnregistreFenetreEuler() {
  EnregistreCreateurFenetre(TfenetreEnfant::GrapheEuler, [](TFVexmetraMain& principal) {
    auto* f = new TFgrapheEuler(std::make_unique<THoteEulerApp>(principal));
    return TfenetreCreee{f, [f](int t, intptr_t c) { f->WMVexMaj(t, c); }};
  });
  // Static because its address is registered and must outlive this call. The main window is
  // searched for only when the section is opened.
  static TsectionFenetreEuler section([] {
    if (TFVexmetraMain* p = Principal()) p->Ouvre(TfenetreEnfant::GrapheEuler);
  });
  EnregistreSectionFenetre(TsectionFenetre::Euler, &section);
}
