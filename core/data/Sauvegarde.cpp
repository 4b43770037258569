/*
 * Fills, stacks and plays back the snapshots behind the undo command. A caller fills a Tsauvegarde
 * before it changes the document, then hands it to ctx().pileSauvegarde. AnnuleDerniereSuppression
 * looks at the top snapshot, lets Restaure write it back, and pops it once that succeeds, before
 * sending the change notice. A restored quantity or page goes to the end of its list, so codes can
 * differ from those at deletion time; saved rows therefore find their variables by name.
 */
#include "data/Sauvegarde.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Services.h"
#include "data/Contexte.h"
#include "data/MessagesData.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"

// Defined here rather than in the header, where Tgrandeur and Tpage are only declared: the
// unique_ptr members need the complete types to destroy them.
Tsauvegarde::~Tsauvegarde() = default;

// A count within NbreMax just records n. Above it, the existing columns grow to a power of two
// plus 2 spare rows, the new rows holding NaN and active flags.
bool Tsauvegarde::Setnbre(int n) {
  if (n < 0) return false;
  if (n > NbreMax) {
    if (n > MaxLignes) return false;
    const int capacite = std::max(NmesMaxInitial, PuissanceDeuxSup(n));
    try {
      for (auto& col : colonnes) {
        RedimensionneColonne(col.valeurs, capacite + 2, NaN);
        RedimensionneColonne(col.incertitudes, capacite + 2, NaN);
        if (col.texte) col.textes.resize(capacite + 2);
      }
      pointsActifs.resize(capacite + 2, true);
    } catch (const std::bad_alloc&) {
      // Some columns may already have grown. Falling back to the initial capacity makes a later
      // larger request resize them all again, and Fnbre keeps its old value.
      NbreMax = NmesMaxInitial;
      return false;
    }
    NbreMax = capacite;
  }
  Fnbre = n;
  return true;
}

// Works before or after Setnbre, since both size columns from NbreMax. The reference returned
// points into colonnes, so the next call may invalidate it.
TcolonneSauvee& Tsauvegarde::AjouteColonne(const std::string& nom, bool texte) {
  TcolonneSauvee col;
  col.nom = nom;
  col.texte = texte;
  RedimensionneColonne(col.valeurs, NbreMax + 2, NaN);
  RedimensionneColonne(col.incertitudes, NbreMax + 2, NaN);
  if (texte) col.textes.resize(NbreMax + 2);
  if (pointsActifs.size() < static_cast<size_t>(NbreMax) + 2) pointsActifs.resize(NbreMax + 2, true);
  colonnes.push_back(std::move(col));
  return colonnes.back();
}

// The column data and texts are not touched here; they go with the snapshot itself.
void Tsauvegarde::LibereS() {
  PageSauvee.reset();
  GrandeurSauvee.reset();
}

bool Tsauvegarde::Restaure() {
  auto& c = ctx();
  switch (undo) {
    case UsupprVariab:
    case UsupprConst:
    case UsupprVariabTexte:
    case UsupprConstTexte: {
      if (!GrandeurSauvee) return false;
      // AjouteGrandeur empties GrandeurSauvee on success and hands the quantity back on failure,
      // which is what keeps a refused snapshot whole for another try.
      const TcodeGrandeur code = AjouteGrandeur(GrandeurSauvee);
      if (code == grandeurInconnue) {
        AfficheErreur(MsgRestaurationPleine);
        return false;
      }
      for (int n = 1; n <= c.NbrePages; ++n) {
        Tpage& page = *c.pages[n];
        switch (undo) {
          case UsupprVariab: {
            // The page may have another row count than when it was saved, so the copy stops at the
            // shorter of the two.
            const int lignes = std::min<int>(page.nmes(), static_cast<int>(ValeurVect[n].size()));
            std::copy_n(ValeurVect[n].begin(), lignes, page.ValeurVar[code]->begin());
            const int li = std::min<int>(page.nmes(), static_cast<int>(IncertVect[n].size()));
            page.CopieIncert(code, &IncertVect[n], 0, li);
            page.ModifiedP = true;
            break;
          }
          case UsupprConst:
            page.ValeurConst[code] = ValeurUnique[n];
            page.IncertConst[code] = IncertUnique[n];
            break;
          case UsupprVariabTexte:
            if (SauveTexte[n]) {
              const int lignes = std::min<int>(page.nmes(), static_cast<int>(SauveTexte[n]->size()));
              for (int r = 0; r < lignes; ++r) page.setTexteVar(code, r, (*SauveTexte[n])[r]);
              SauveTexte[n].reset();
            }
            break;
          default:
            page.TexteConst[code] = n < static_cast<int>(SauveTexteUnique.size()) ? SauveTexteUnique[n] : "";
            break;
        }
      }
      SauveTexteUnique.clear();
      return true;
    }
    case UsupprPage: {
      if (!PageSauvee) return false;
      if (c.NbrePages >= MaxPages) {
        AfficheErreur(MsgRestaurationPages);
        return false;
      }
      // The page comes back as the last one, whatever its former number, and becomes the current
      // page.
      c.NbrePages++;
      PageSauvee->Numero = c.NbrePages;
      c.pages[c.NbrePages] = std::move(PageSauvee);
      c.pageCourante = c.NbrePages;
      return true;
    }
    case uSupprPoint: {
      if (NumeroPage < 1 || NumeroPage > c.NbrePages) return true;
      Tpage& page = *c.pages[NumeroPage];
      const int debut = page.nmes();
      // The rows are added before anything is written; if that fails, the snapshot can still be
      // used.
      if (!page.SetNmes(debut + Fnbre)) {
        AfficheErreur(MsgMemoireInsuffisante);
        return false;
      }
      std::vector<TcodeGrandeur> codes;
      for (const auto& col : colonnes) {
        // Codes shift when quantities are removed, hence the search by name. IndexNom can also
        // answer with a parameter or a built-in code, so anything but a document variable is
        // marked unknown and its column skipped.
        const TcodeGrandeur code = IndexNom(col.nom);
        const bool valide = code != grandeurInconnue && code < c.NbGrandeurs && c.grandeurs[code]->genreG == Variable;
        codes.push_back(valide ? code : grandeurInconnue);
      }
      // Saved row k goes to row `ligne`.
      auto ecrit = [&](int k, int ligne) {
        for (size_t i = 0; i < colonnes.size(); ++i) {
          const TcodeGrandeur code = codes[i];
          if (code == grandeurInconnue) continue;
          const TcolonneSauvee& col = colonnes[i];
          if (col.texte) {
            page.setTexteVar(code, ligne, col.textes[k]);
          } else if (page.ValeurVar[code]) {
            (*page.ValeurVar[code])[ligne] = col.valeurs[k];
            // A NaN uncertainty is written only where the page already has an uncertainty column;
            // a real value asks IncertEcrite for one.
            if (TVecteur* u = std::isnan(col.incertitudes[k]) ? page.IncertVar[code].get() : page.IncertEcrite(code))
              (*u)[ligne] = col.incertitudes[k];
          }
        }
        page.setPointActif(ligne, k < static_cast<int>(pointsActifs.size()) ? pointsActifs[k] : true);
      };
      if (lignes.empty()) {
        // Deleted rows come back at the end, then the page is sorted again.
        for (int r = 0; r < Fnbre; ++r) ecrit(r, debut + r);
        page.TriAfaire = true;
      } else {
        // Rows erased here and there go back to their places.
        int source = debut - 1;
        int k = static_cast<int>(lignes.size()) - 1;
        // Filling from the bottom up keeps source at or above w in the page, so no surviving row
        // is overwritten before it has moved. With 3 rows left and lignes = {1, 3}: row 2 goes to
        // 4, saved row 1 to 3, row 1 to 2, saved row 0 to 1, and row 0 stays.
        for (int w = debut + Fnbre - 1; w >= 0; --w) {
          if (k >= 0 && lignes[k] == w) {
            ecrit(k--, w);
          } else if (source >= 0) {
            page.DeplaceLigne(source--, w);
          }
        }
      }
      page.ModifiedP = true;
      return true;
    }
    case Ugrouper:
      return true;
    case UmodifVariab: {
      if (NumeroPage < 1 || NumeroPage > c.NbrePages || colonnes.size() != 1) return true;
      Tpage& page = *c.pages[NumeroPage];
      const TcodeGrandeur code = IndexNom(colonnes[0].nom);
      if (code == grandeurInconnue || code >= c.NbGrandeurs || c.grandeurs[code]->genreG != Variable ||
          !page.ValeurVar[code])
        return true;
      TVecteur& v = *page.ValeurVar[code];
      // The variable may have been resized since, so the copy covers just the rows present on both
      // sides. Uncertainties and the row count stay as they are.
      const size_t lignes = std::min({static_cast<size_t>(std::max(page.nmes(), 0)), static_cast<size_t>(Fnbre),
                                      v.size(), colonnes[0].valeurs.size()});
      std::copy_n(colonnes[0].valeurs.begin(), lignes, v.begin());
      page.ModifiedP = true;
      return true;
    }
  }
  return false;
}

// Returns false without a message for a bad page or code, or when the quantity has no value column
// on that page.
bool SauveValeursVariable(TCodePage numero, TcodeGrandeur code) {
  auto& c = ctx();
  if (numero < 1 || numero > c.NbrePages || code < 0 || code >= c.NbGrandeurs) return false;
  const Tpage& page = *c.pages[numero];
  if (!page.ValeurVar[code]) return false;
  const TVecteur& v = *page.ValeurVar[code];
  const int n = std::min(page.nmes(), static_cast<int>(v.size()));
  auto s = std::make_unique<Tsauvegarde>(UmodifVariab);
  try {
    // A refused count is turned into bad_alloc so that both failures share one message. assign
    // then cuts the column to exactly n values, which is why Restaure also checks the column's own
    // size.
    if (!s->Setnbre(n)) throw std::bad_alloc();
    s->AjouteColonne(c.grandeurs[code]->nom, false).valeurs.assign(v.begin(), v.begin() + n);
  } catch (const std::bad_alloc&) {
    AfficheErreur(MsgMemoireInsuffisante);
    return false;
  }
  s->NumeroPage = numero;
  c.pileSauvegarde.Push(std::move(s));
  return true;
}

void TpileSauvegarde::Push(std::unique_ptr<Tsauvegarde> s) {
  if (!s) return;
  // A tenth snapshot pushes out the oldest, at the front, which can then no longer be undone.
  if (static_cast<int>(pile_.size()) >= Capacite) {
    pile_.front()->LibereS();
    pile_.erase(pile_.begin());
  }
  pile_.push_back(std::move(s));
}

std::unique_ptr<Tsauvegarde> TpileSauvegarde::Pop() {
  if (pile_.empty()) return nullptr;
  auto s = std::move(pile_.back());
  pile_.pop_back();
  return s;
}

void TpileSauvegarde::Vide() {
  while (auto s = Pop()) s->LibereS();
}

bool AnnuleDerniereSuppression() {
  if (CommandeRefuseePendantCalcul()) return false;
  auto& pile = ctx().pileSauvegarde;
  // Peek rather than Pop, so that a refused restore leaves the snapshot on the stack.
  Tsauvegarde* s = pile.Peek();
  if (!s || !s->Restaure()) return false;
  // Copied first, because the Pop below destroys the snapshot.
  const Tundo genre = s->undo;
  pile.Pop();
  switch (genre) {
    case UsupprPage:
    case Ugrouper: EnvoieMaj(majPages); break;
    case uSupprPoint: EnvoieMaj(majSupprPoints); break;
    case UmodifVariab: EnvoieMaj(majValeur); break;
    default: EnvoieMaj(majGrandeur); break;
  }
  return true;
}
