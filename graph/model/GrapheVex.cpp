#include "model/GrapheVex.h"

#include <algorithm>

#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"

IHoteGraphe& hoteParDefaut() {
  static THoteGrapheMemoire h;
  return h;
}

TgrapheVex::TgrapheVex() {
  modif = {gmXY};
  UnitePente = std::make_unique<Tunite>();
  monde[0].horizontal = true;
  mondeVecteur[2].vitesse = false;
  const auto& r = reglagesGraphe();
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    TCoordonnee& c = coordonnee[i];
    c.iMondeC = 1;
    c.couleur = r.couleurCoord[i];
    c.styleT = psSolid;
    c.Motif = r.motifCoord[i];
  }
  CurseurOsc[1].indexPoint = 20;
  CurseurOsc[2].indexPoint = 30;
  CurseurOsc[3].indexPoint = 40;
  optionCurseur = {coX, coY, coDeltaX, coDeltaY};
  OptionGraphe = r.OptionGrapheDefaut;
  OptionModele = {OmExtrapole};
  EquivalenceTampon = std::make_unique<Tequivalence>(this);
  raz();
  avecAxeX = avecAxeY = AutoTick = borneVisible = true;
}

TgrapheVex::~TgrapheVex() {
  // annotations and equivalences clear the engine's references to them as they go
  EquivalenceTampon.reset();
  Dessins.Clear();
  courbes.Clear();
  for (auto& l : Equivalences) l.Clear();
  courbesAnim.Clear();
}

IHoteGraphe& TgrapheVex::hote() const { return hote_ ? *hote_ : hoteParDefaut(); }

void TgrapheVex::raz() {
  courbes.Clear();
  // the axis quantities come back with the curves; one left on a world without curves could be gone by then
  for (auto& m : monde) m.Axe = nullptr;
  monde[0].defini = false;
  grapheOK = false;
  AutoTick = true;
  useDefault = false;
  borneVisible = true;
  courbesAnim.Clear();
}

void TgrapheVex::ResetEquivalence() {
  EquivalenceCourante = nullptr;
  for (auto& l : Equivalences) l.Clear();
}

TCourbe* TgrapheVex::AjouteCourbe(TVecteur* AX, TVecteur* AY, TindiceMonde Am, int Nbre, Tgrandeur* grandeurX,
                                  Tgrandeur* grandeurY, int Apage) {
  // a column shorter than the page (a computed quantity not calculated yet after a file was read) ends the curve
  for (const TVecteur* v : {AX, AY})
    if (v && static_cast<int64_t>(v->size()) < Nbre) Nbre = static_cast<int>(v->size());
  auto* c = new TCourbe(AX, AY, 0, Nbre - 1, grandeurX, grandeurY);
  const auto& r = reglagesGraphe();
  const int p = ((Apage % 32) + 32) % 32;
  c->Pag = Apage;
  c->Couleur = CouleurPage(Apage, hote());
  c->StyleT = r.stylePages[p];
  c->Motif = r.motifPages[p];
  c->iMondeC = Am >= 1 && Am <= 10 ? Am : 1;
  courbes.Add(c);
  monde[c->iMondeC].defini = false;
  monde[0].defini = false;
  monde[c->iMondeC].Axe = grandeurY;
  monde[0].Axe = grandeurX;
  return c;
}

void TgrapheVex::MajNomGr(int index) {
  if (index < 0 || index >= NbreSlots) return;
  Tgrandeur* g = grandeur(index);
  if (!g) return;
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    if (coordonnee[i].codeY == index) coordonnee[i].nomY = g->nom;
    if (coordonnee[i].codeX == index) coordonnee[i].nomX = g->nom;
  }
}

void TgrapheVex::setEchelle(const TcanvasGraphe& c) {
  PixelsPerInchX = std::max(1, c.PixelsParPouceX());
  PixelsPerInchY = std::max(1, c.PixelsParPouceY());
}

void TgrapheVex::resetEchelle() { PixelsPerInchX = PixelsPerInchY = 1; }

void TgrapheVex::NoteErreursGraduation() {
  for (auto& m : monde)
    if (m.erreurGraduation) {
      m.erreurGraduation = false;
      if (std::find(messagesDifferes_.begin(), messagesDifferes_.end(), MsgGraduations) == messagesDifferes_.end())
        messagesDifferes_.push_back(MsgGraduations);
    }
}

void TgrapheVex::ApresDessin() {
  auto messages = std::move(messagesDifferes_);
  messagesDifferes_.clear();
  for (const auto& m : messages) hote().AfficheErreur(m);
}
