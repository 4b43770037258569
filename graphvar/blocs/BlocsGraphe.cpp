/*
 * Joins the graphs and the table of page settings to the code that saves and loads their section,
 * in text and in XML. Saving asks for a count, then writes items by rank; the ranks of annotations
 * are recomputed at each call, so the graphs must not change in between. Loading fills a fresh
 * object first and hands it over only once it is read. Equivalences, from either form, then go
 * through one merging step that remembers which ones have had their block.
 */
#include "blocs/BlocsGraphe.h"

#include <QDomElement>
#include <algorithm>
#include <cmath>

#include "fileio/FichierTexte.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/PersistanceGraphe.h"
#include "xml/PersistanceXml.h"

namespace {

// NaN counts as equal to NaN here; with plain == an equivalence holding a missing value could not
// be matched with its own block.
bool Meme(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

TblocsGraphe::TblocsGraphe(const std::array<TgrapheVex*, 4>& graphes, Ttransferts& transferts,
                           const TlisteIndicateurs* liste)
    : graphes_(graphes), transferts_(transferts), liste_(liste) {}

bool TblocsGraphe::ASauver(const Tdessin& d) {
  return d.Identification != identAnimation && d.Identification != identDroite && d.Identification != identRaie &&
         d.repere < 0;
}

// Slot 0 and numbers above 3 give null, and a slot may itself be null, so callers test the result.
TgrapheVex* TblocsGraphe::Graphe(int graphe) const {
  return graphe >= 1 && graphe <= 3 ? graphes_[static_cast<size_t>(graphe)] : nullptr;
}

// The rank k used by the other methods counts only the annotations kept here: if the second of
// three is left out, k = 1 is the third one.
std::vector<const Tdessin*> TblocsGraphe::Dessins(int graphe) const {
  std::vector<const Tdessin*> r;
  if (const TgrapheVex* g = Graphe(graphe))
    for (int i = 0; i < g->Dessins.Count(); ++i)
      if (ASauver(*g->Dessins[i])) r.push_back(g->Dessins[i]);
  return r;
}

// Only the page is checked; k must stay below NbreTangentes(page).
const Tequivalence* TblocsGraphe::Tangente(int page, int k) const {
  const TgrapheVex* g = Graphe(1);
  return g && page >= 1 && page <= 32 ? g->Equivalences[static_cast<size_t>(page)][k] : nullptr;
}

int TblocsGraphe::NbreDessins(int graphe) const { return static_cast<int>(Dessins(graphe).size()); }

// An absent graph gives an empty list, so at() throws for whatever k is asked.
int TblocsGraphe::NbreDataDessin(int graphe, int k) const { return NbreData(*Dessins(graphe).at(k)); }

void TblocsGraphe::EcritDessin(TFichierTexte& f, int graphe, int k) const { StoreDessin(f, *Dessins(graphe).at(k)); }

int TblocsGraphe::NbreTangentes(int page) const {
  const TgrapheVex* g = Graphe(1);
  return g && page >= 1 && page <= 32 ? g->Equivalences[static_cast<size_t>(page)].Count() : 0;
}

void TblocsGraphe::EcritTangente(TFichierTexte& f, int page, int k) const {
  if (const Tequivalence* e = Tangente(page, k)) StoreEquivalence(f, *e);
}

void TblocsGraphe::EcritPage(TFichierTexte& f, int page) const {
  if (page >= 1 && page <= 32 && transferts_[static_cast<size_t>(page)])
    EcritTransfert(f, *transferts_[static_cast<size_t>(page)], page, liste_);
}

bool TblocsGraphe::LitDessin(TFichierTexte& bloc, int graphe) {
  TgrapheVex* g = Graphe(graphe);
  if (!g) return false;
  auto d = std::make_unique<Tdessin>(g);
  if (!LoadDessin(bloc, *d)) return false;
  // Ownership passes to the list only after a successful read; on failure the unique_ptr destroys
  // the half-filled annotation.
  g->Dessins.Add(d.release());
  return true;
}

// Callers have already checked that graph 1 exists and that the page is within 1..32.
void TblocsGraphe::AjouteTangente(int page, std::unique_ptr<Tequivalence> lue) {
  TgrapheVex& g = *Graphe(1);
  g.modif.ajoute(gmEquivalence);
  TlisteEquivalence& l = g.Equivalences[static_cast<size_t>(page)];
  // A kv3 document also lists the page's equivalences among the page's own lines, with the segment drawn but
  // without their world, kind, comment or colour: the block completes the one read there rather than doubling it.
  for (int i = 0; i < l.Count(); ++i) {
    Tequivalence& e = *l[i];
    // An equivalence serves one block only. With two identical lines and three identical blocks,
    // the first two blocks complete one line each and the third is added as new.
    if (!Meme(e.pente, lue->pente) || !Meme(e.ve, lue->ve) || !Meme(e.phe, lue->phe) ||
        std::find(completees_.begin(), completees_.end(), &e) != completees_.end())
      continue;
    e.vei = lue->vei;
    e.phei = lue->phei;
    e.mondepH = lue->mondepH;
    e.ligneRappel = lue->ligneRappel;
    e.commentaire = lue->commentaire;
    e.pen.couleur = lue->pen.couleur;
    completees_.push_back(&e);
    return;
  }
  // Noted before release(), which empties lue, so that a later identical block is added beside
  // this one instead of overwriting it.
  completees_.push_back(lue.get());
  l.Add(lue.release());
}

bool TblocsGraphe::LitTangente(TFichierTexte& bloc, int page) {
  if (!Graphe(1) || page < 1 || page > 32) return false;
  std::unique_ptr<Tequivalence> e(Tequivalence::CreateVide(Graphe(1)));
  if (!LoadEquivalence(bloc, *e)) return false;
  AjouteTangente(page, std::move(e));
  return true;
}

bool TblocsGraphe::LitPage(TFichierTexte& bloc, int page) {
  if (page < 1 || page > 32) return false;
  auto t = std::make_unique<TtransfertGraphe>();
  if (!LitTransfert(bloc, *t, liste_)) return false;
  // Replaces the page's earlier settings, which stay untouched when the read fails.
  transferts_[static_cast<size_t>(page)] = std::move(t);
  return true;
}

bool TblocsGraphe::DessinTexte(int graphe, int k) const { return Dessins(graphe).at(k)->isTexte; }

void TblocsGraphe::EcritDessinXml(QDomElement& e, int graphe, int k) const {
  StoreDessinXML(e, *Dessins(graphe).at(k));
}

void TblocsGraphe::EcritTangenteXml(QDomElement& e, int page, int k) const {
  if (const Tequivalence* t = Tangente(page, k)) StoreEquivalenceXML(e, *t);
}

void TblocsGraphe::LitDessinXml(const QDomElement& e, int graphe) {
  TgrapheVex* g = Graphe(graphe);
  if (!g) return;
  auto d = std::make_unique<Tdessin>(g);
  LoadDessinXML(e, *d);
  g->Dessins.Add(d.release());
}

void TblocsGraphe::LitTangenteXml(const QDomElement& e, int page) {
  if (!Graphe(1) || page < 1 || page > 32) return;
  std::unique_ptr<Tequivalence> t(Tequivalence::CreateVide(Graphe(1)));
  LoadEquivalenceXML(e, *t);
  AjouteTangente(page, std::move(t));
}
