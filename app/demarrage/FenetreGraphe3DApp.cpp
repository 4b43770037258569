/*
 * Supplies the 3D graph window through a factory and wires it to the main window by callbacks: the
 * graph asks for layout, restoring and button state, and receives activation, copy and update
 * messages in return.
 */
#include "app/demarrage/FenetreGraphe3DApp.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/principal/VexMain.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "graphe3d/Graphe3D.h"

void EnregistreFenetreGraphe3D() {
  EnregistreCreateurFenetre(TfenetreEnfant::Graphe3D, [](TFVexmetraMain& principal) {
    auto* f = new Tfgraphe3D;
    TFVexmetraMain* p = &principal;
    f->disposition = [p] { return p->Disposition(); };
    f->restaure = [p, f] { p->RestaureFenetre(f); };
    f->boutonEnfonce = [p](bool enfonce) {
      if (!p->BoutonGraphe3D) return;
      p->BoutonGraphe3D->setCheckable(true);
      p->BoutonGraphe3D->setChecked(enfonce);
    };
    // Passing f as context ends the connection when the graph is destroyed. With no active
    // subwindow w is null, which counts as deactivation.
    QObject::connect(principal.ZoneClient(), &QMdiArea::subWindowActivated, f,
                     [f](QMdiSubWindow* w) { f->Activation(w && w->widget() == f); });
    principal.DefinitCopieFenetre(TfenetreEnfant::Graphe3D, [f] { f->CopierClick(); });
    // opened on a document already read, no read's end comes: it gets at once what that end brings
    const auto& c = ctx();
    if (!c.LectureEnCours && !c.ImportEnCours) f->WMVexMaj(majGrandeur, 0);
    return TfenetreCreee{f, [f](int t, intptr_t code) { f->WMVexMaj(t, code); }};
  });
}
