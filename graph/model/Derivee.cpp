// The curve the tangent tools work on, the quantity holding its derivative (made through the quantities window
// when missing), the unit of slopes, the X range of model curves and the indicator marks of curves.
#include <cmath>
#include <numbers>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "model/GrapheVex.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "numeric/Vecteur.h"
#include "ports/HoteGraphe.h"
#include "text/Dossiers.h"
#include "text/Utilitaires.h"

namespace {

// Room left for the counter in a derivative's name (names have at most 32 characters).
constexpr size_t LongueurRacine = 29;
constexpr int MaxCompteur = 1000;

std::string Remplace(const char* modele, const std::string& valeur) {
  std::string s = modele;
  const size_t p = s.find("%1");
  if (p != std::string::npos) s.replace(p, 2, valeur);
  return s;
}

// The quantity named nom, when the table holds one.
Tgrandeur* ParNom(const std::string& nom) {
  const TcodeGrandeur k = IndexNomGrandeur(nom);
  return k != grandeurInconnue && k < NbreSlots ? grandeur(k) : nullptr;
}

}  // namespace

bool TgrapheVex::setCourbeDerivee() {
  if (dossiers().MethodeTangente > lrTangente) {
    EquivalenceCourante = nullptr;
  } else {
    EquivalenceCourante = EquivalenceTampon.get();
    EquivalenceTampon->ligneRappel = lrTangente;
    EquivalenceTampon->Fgraphe = this;
  }
  indexCourbeEquivalence = -1;
  mondeDerivee = 1;
  const int page = ctx().pageCourante;
  for (int k = 0; k < courbes.Count(); ++k)
    if (courbes[k]->Pag == page && courbes[k]->iMondeC == 1) {
      indexCourbeEquivalence = k;
      break;
    }
  return resetCourbeDerivee();
}

bool TgrapheVex::LigneDerivee(const Tgrandeur& uy, const Tgrandeur& ux, std::string& ligne) {
  auto& c = ctx();
  const std::string message = c.MessageErreur;  // the name checks leave theirs
  // the formula d(Y)/d(X) must be able to name both quantities; a user's quantity is never renamed
  auto nommable = [](const Tgrandeur& g) {
    const TcodeGrandeur k = IndexNomGrandeur(g.nom);
    return k != grandeurInconnue && NomCorrect(g.nom, k);
  };
  bool ok = nommable(uy) && nommable(ux);
  std::string nom;
  if (ok) {
    std::u32string racine = U"der";
    for (char32_t ch : VersUtf32(uy.nom))
      if (isCaractereNom(ch)) racine += ch;
    if (racine.size() > LongueurRacine) racine.resize(LongueurRacine);
    std::string base;
    for (char32_t ch : racine) AjouteUtf8(base, ch);
    nom = base;
    int compteur = 0;
    while (!NomCorrect(nom, grandeurInconnue) && compteur < MaxCompteur) nom = base + std::to_string(compteur++);
    ok = NomCorrect(nom, grandeurInconnue);
  }
  c.MessageErreur = message;
  if (!ok) {
    hote().AfficheErreur(Remplace(MsgDeriveeImpossible, uy.nom));
    return false;
  }
  ligne = nom + "=d(" + uy.nom + ")/d(" + ux.nom + ")";
  return true;
}

bool TgrapheVex::resetCourbeDerivee() {
  if (indexCourbeEquivalence < 0 || indexCourbeEquivalence >= courbes.Count()) return true;
  const int page = ctx().pageCourante;
  TCourbe* c = courbes[indexCourbeEquivalence];
  mondeDerivee = c->iMondeC >= 1 && c->iMondeC <= 10 ? c->iMondeC : 1;
  if (c->CourbeExp) {
    // a smoother curve of the same quantity: a model, or a spline or sinc join
    for (int k = 0; k < courbes.Count(); ++k) {
      const TCourbe* s = courbes[k];
      const bool lisse = (s->IndexModele == 1 && !s->CourbeExp) || s->OptionLigne == LiSpline || s->OptionLigne == LiSinc;
      if (s->Pag == page && s->valYder && !s->valYder->empty() && s->varY == c->varY && lisse) {
        indexCourbeEquivalence = k;
        c = courbes[k];
        break;
      }
    }
  }
  Tgrandeur* ux = monde[0].Axe;
  Tgrandeur* uy = monde[mondeDerivee].Axe;
  if (c->varY) {
    uy = c->varY;
    EquivalenceTampon->varY = uy;
  }
  if (!ux || !uy) return true;
  auto fin = [this](const std::string& nomY) {
    // the update may have rebuilt the quantities: found again by name
    Tgrandeur* y = ParNom(nomY);
    Tgrandeur* x = monde[0].Axe;
    if (!y || !x) return;
    EquivalenceTampon->varY = y;
    Tunite ax = *x, ay = *y;
    UnitePente->UniteDerivee(ax, ay, 0, 0);
    auto& r = reglagesGraphe();
    r.coeffPente = reglages().UniteSI ? PuissanceDix(x->puissance - y->puissance) : 1;
  };
  if (AjouteDerivee(uy, ux, false, false) == grandeurInconnue) {
    std::string ligne;
    if (!LigneDerivee(*uy, *ux, ligne)) {
      EquivalenceCourante = nullptr;
      return false;
    }
    const std::string nomY = uy->nom;
    auto miseAJour = [this, ligne, nomY, fin] {
      const int index = indexCourbeEquivalence;
      reglages().GardeModele = true;
      hote().AjouteLigneExpression(ligne);
      indexCourbeEquivalence = index;
      if (Tgrandeur* y = ParNom(nomY); y && monde[0].Axe && AjouteDerivee(y, monde[0].Axe, false, false) != grandeurInconnue)
        fin(nomY);
    };
    if (EnPeinture()) {
      // the quantities window may not run inside a paint: after it, and the tool works from the next paint
      if (!deriveeEnAttente_) {
        deriveeEnAttente_ = true;
        std::weak_ptr<bool> vivant = vivant_;
        hote().Differe([this, vivant, miseAJour] {
          if (vivant.expired()) return;
          deriveeEnAttente_ = false;
          miseAJour();
          hote().DemandeRepeint();
        });
      }
      return true;
    }
    miseAJour();
    return true;
  }
  fin(uy->nom);
  return true;
}

void TgrapheVex::chercheMinMax() {
  if (OptionGraphe.contient(OgPolaire)) {
    miniMod = 0;
    maxiMod = reglages().AngleEnDegre ? 360 : 2 * std::numbers::pi;
    return;
  }
  const Tmonde& w = monde[0];
  switch (w.Graduation) {
    case gLog:
      miniMod = std::pow(10.0, w.mini);
      maxiMod = std::pow(10.0, w.maxi);
      break;
    case gInv:
      miniMod = 1 / w.maxi;
      maxiMod = 1 / w.mini;
      break;
    default:
      miniMod = w.mini;
      maxiMod = w.maxi;
  }
}

void TgrapheVex::affecteIndicateur(bool AvecIndicateur, const std::string& nom) {
  for (int k = 0; k < courbes.Count(); ++k) {
    TCourbe& c = *courbes[k];
    if (!c.varY || c.varY->nom != nom) continue;
    if (AvecIndicateur) c.trace.ajoute(trIndicateur);
    else c.trace.retire(trIndicateur);
  }
}
