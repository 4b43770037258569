#include "app/demarrage/PiecesPrincipal.h"

#include <QPointer>
#include <QWidget>
#include <array>

#include "app/principal/MessagesCommandes.h"
#include "model/GrapheVex.h"
#include "platform/Dialogues.h"

namespace {
constexpr size_t NbreFormes = static_cast<size_t>(TformeMesure::Nombre);

struct TformesMesure {
  std::array<TcreateurFormeMesure, NbreFormes> createurs;
  std::array<TformeMesureCreee, NbreFormes> creees;
  // A QPointer turns null when its widget is deleted elsewhere, so the next opening builds the
  // form again instead of handing out a dangling pointer.
  std::array<QPointer<QWidget>, NbreFormes> widgets;
};
TformesMesure& formes() {
  static TformesMesure f;
  return f;
}

IGrapheVariabPrincipal* gGraphe = nullptr;
std::unique_ptr<TGrapheVariabPrincipalMemoire> gGrapheMemoire;
}  // namespace

void EnregistreFormeMesure(TformeMesure forme, TcreateurFormeMesure createur) {
  formes().createurs[static_cast<size_t>(forme)] = std::move(createur);
}

bool FormeMesurePresente(TformeMesure forme) {
  return static_cast<bool>(formes().createurs[static_cast<size_t>(forme)]);
}

QWidget* FormeMesureCreee(TformeMesure forme) { return formes().widgets[static_cast<size_t>(forme)]; }

QWidget* OuvreFormeMesure(TformeMesure forme, TFVexmetraMain& principal, std::string_view titre,
                          TformeMesureCreee* avec) {
  const auto i = static_cast<size_t>(forme);
  auto& f = formes();
  if (!f.widgets[i]) {
    if (!f.createurs[i]) {
      AfficheErreur(std::string(MsgFenetreAbsente) + std::string(titre));
      return nullptr;
    }
    TformeMesureCreee creee;
    try {
      creee = f.createurs[i](principal);
    } catch (...) {
      // A creator that throws ends like one that answers no widget: the test below tells the user,
      // and nothing is stored, so a later request tries again.
      creee = {};
    }
    // a form that cannot be made is told, never passed over
    if (!creee.widget) {
      AfficheErreur(std::string(MsgFenetreImpossible) + std::string(titre));
      return nullptr;
    }
    f.creees[i] = std::move(creee);
    f.widgets[i] = f.creees[i].widget;
  }
  if (avec) *avec = f.creees[i];
  return f.widgets[i];
}

void OublieFormesMesure() {
  for (auto& w : formes().widgets) delete w.data();
  for (auto& c : formes().creees) c = {};
  formes().createurs = {};
}

TpiecesPrincipal& piecesPrincipal() {
  static TpiecesPrincipal p;
  return p;
}

TGrapheVariabPrincipalMemoire::TGrapheVariabPrincipalMemoire() : graphe(std::make_unique<TgrapheVex>()) {}
TGrapheVariabPrincipalMemoire::~TGrapheVariabPrincipalMemoire() = default;

TGrapheVariabPrincipalMemoire& grapheVariabPrincipalParDefaut() {
  if (!gGrapheMemoire) gGrapheMemoire = std::make_unique<TGrapheVariabPrincipalMemoire>();
  return *gGrapheMemoire;
}

IGrapheVariabPrincipal& grapheVariabPrincipal() { return gGraphe ? *gGraphe : grapheVariabPrincipalParDefaut(); }

void DefinitGrapheVariabPrincipal(IGrapheVariabPrincipal* graphe) {
  gGraphe = graphe;
  // Withdrawing the graph also drops the recording one, so the next access builds it anew with
  // configCharge false and razModele 0; references taken to the old one are then dangling.
  if (!graphe) gGrapheMemoire.reset();
}
