/*
 * Sorts, deletes and merges the rows of pages, reorders the pages themselves and keeps the model
 * intervals within the data. A row is spread over value, uncertainty and text columns plus an
 * active flag, so each operation applies the same move to all of them. Deletions save the rows
 * first, change the columns, then lower Fnmes, blank the freed tail and push the saved rows on the
 * undo stack. Merging pushes its undo entry before touching anything. Deletions and merges are
 * refused while a calculation is running.
 */
#include "data/OperationsPages.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "base/Services.h"
#include "data/MessagesData.h"
#include "data/TableGrandeurs.h"

namespace {

// Shell sort with the gaps 1, 4, 13, 40, ...: a taken key moves back while it is not >= the key h places before it,
// so that any comparison with a missing value moves it. Returns the permutation (new row -> old row).
std::vector<int> PermutationShell(const double* cle, int n) {
  // For keys 3, 1, 2 the result is 1, 2, 0: new row 0 comes from old row 1, and so on. Only copies
  // move here, so the caller can apply one permutation to several columns.
  std::vector<int> rang(n);
  std::iota(rang.begin(), rang.end(), 0);
  std::vector<double> k(cle, cle + n);
  int h = 1;
  while (h < n / 3) h = 3 * h + 1;
  // Integer division walks the gaps back down, 13, 4, 1, then 0, which ends the loop. The pass
  // with gap 1 is a plain insertion sort and completes the order.
  for (; h >= 1; h /= 3) {
    for (int r = h; r < n; ++r) {
      const double v = k[r];
      const int origine = rang[r];
      int j = r;
      while (j >= h && !(v >= k[j - h])) {
        k[j] = k[j - h];
        rang[j] = rang[j - h];
        j -= h;
      }
      k[j] = v;
      rang[j] = origine;
    }
  }
  return rang;
}

// Reads through a buffer because a row may be needed after its place has been overwritten. Only
// the first rang.size() elements change, so the column may be longer than the page. The buffer is
// passed in to be reused from column to column.
template <typename T>
void Permute(T& colonne, const std::vector<int>& rang, std::vector<typename T::value_type>& tampon) {
  const size_t n = rang.size();
  tampon.resize(n);
  for (size_t i = 0; i < n; ++i) tampon[i] = colonne[rang[i]];
  std::copy(tampon.begin(), tampon.end(), colonne.begin());
}

// Insertion sort of pages 2..NbrePages on a key per page; equal keys keep their order.
template <typename Cle>
void TriPages(Cle cle) {
  auto& c = ctx();
  for (int p = 2; p <= c.NbrePages; ++p) {
    int j = p;
    // Entries of the page table are swapped, not page contents. Writing the test as a negated >=
    // means that a missing key, which compares false, moves its page forward, while equal keys
    // stop the move.
    while (j > 1 && !(cle(*c.pages[j]) >= cle(*c.pages[j - 1]))) {
      std::swap(c.pages[j], c.pages[j - 1]);
      --j;
    }
  }
}

}  // namespace

void Tpage::Tri() {
  auto& c = ctx();
  // When the data are declared already sorted, TriAfaire stays set and the sort remains pending.
  if (!TriAfaire || c.DonneesDejaTriees) return;
  MajUniteFrequence();
  // Cleared before the key is checked, so a page with no key column or fewer than two rows is not
  // examined again until something sets the flag.
  TriAfaire = false;
  const TcodeGrandeur cle = c.indexTri;
  if (cle < 0 || cle >= c.NbGrandeurs || !ValeurVar[cle] || Fnmes < 2) return;
  // Smoothed and Fourier columns are derived from the row order, so they are dropped rather than
  // permuted.
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    LibereLisseP(c.Variab.index[i]);
    LibereFourierP(c.Variab.index[i]);
  }
  const std::vector<int> rang = PermutationShell(ValeurVar[cle]->data(), Fnmes);
  bool deplace = false;
  for (int i = 0; i < Fnmes && !deplace; ++i) deplace = rang[i] != i;
  // An order already correct ends here, without rewriting columns or sending an update.
  if (!deplace) return;
  // Each column is permuted once: the literal algorithm would move every column at every shift.
  std::vector<double> tampon;
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    const TcodeGrandeur code = c.Variab.index[i];
    if (ValeurVar[code]) Permute(*ValeurVar[code], rang, tampon);
    if (IncertVar[code]) Permute(*IncertVar[code], rang, tampon);
    if (auto& textes = FTexteVar[code]) {
      // The text list may be shorter than the page; it is extended first because rang can name any
      // row below Fnmes.
      if (static_cast<int>(textes->size()) < Fnmes) textes->resize(Fnmes);
      std::vector<std::string> t(Fnmes);
      for (int r = 0; r < Fnmes; ++r) t[r] = std::move((*textes)[rang[r]]);
      std::move(t.begin(), t.end(), textes->begin());
    }
  }
  // The active flags follow their rows, so that an excluded point stays excluded.
  std::vector<bool> actifs(Fnmes);
  for (int r = 0; r < Fnmes; ++r) actifs[r] = FPointActif[rang[r]];
  for (int r = 0; r < Fnmes; ++r) FPointActif[r] = actifs[r];
  if (c.pageCouranteP() == this) EnvoieMaj(majTri);
}

// Copies one row over another and leaves the source as it was. Both indexes must lie within the
// columns. A caller shifting several rows up must go in ascending order, so that each row is read
// before it is overwritten.
void Tpage::DeplaceLigne(int de, int vers) {
  auto& c = ctx();
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    const TcodeGrandeur code = c.Variab.index[i];
    if (ValeurVar[code]) (*ValeurVar[code])[vers] = (*ValeurVar[code])[de];
    if (IncertVar[code]) (*IncertVar[code])[vers] = (*IncertVar[code])[de];
    if (auto& textes = FTexteVar[code]) {
      const int taille = static_cast<int>(textes->size());
      // Text lists may be shorter than the page. With 3 texts, moving row 1 to row 5 extends the
      // list to 6, while moving row 4 to row 2 clears text 2, since row 4 has none.
      if (de < taille) {
        if (vers >= taille) textes->resize(vers + 1);
        (*textes)[vers] = (*textes)[de];
      } else if (vers < taille) {
        (*textes)[vers].clear();
      }
    }
  }
  FPointActif[vers] = FPointActif[de];
}

namespace {

// Snapshot of rows of a page: every experimental and text variable, with the active flags.
std::unique_ptr<Tsauvegarde> SauveLignes(Tpage& page, const std::vector<int>& lignes) {
  auto& c = ctx();
  auto s = std::make_unique<Tsauvegarde>(uSupprPoint);
  s->NumeroPage = page.Numero;
  const int n = static_cast<int>(lignes.size());
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    const TcodeGrandeur code = c.Variab.index[i];
    const TgenreCalcul genreC = c.grandeurs[code]->fonct->genreC;
    if (genreC != g_experimentale && genreC != g_texte) continue;
    s->AjouteColonne(c.grandeurs[code]->nom, genreC == g_texte);
  }
  // A refused size becomes bad_alloc, which gives the callers a single failure to catch.
  if (!s->Setnbre(n)) throw std::bad_alloc();
  int k = 0;
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    const TcodeGrandeur code = c.Variab.index[i];
    const TgenreCalcul genreC = c.grandeurs[code]->fonct->genreC;
    if (genreC != g_experimentale && genreC != g_texte) continue;
    TcolonneSauvee& col = s->colonnes[k++];
    for (int r = 0; r < n; ++r) {
      const int ligne = lignes[r];
      if (col.texte) {
        col.textes[r] = page.getTexteVar(code, ligne);
      } else {
        if (page.ValeurVar[code]) col.valeurs[r] = (*page.ValeurVar[code])[ligne];
        if (page.IncertVar[code]) col.incertitudes[r] = (*page.IncertVar[code])[ligne];
      }
    }
  }
  for (int r = 0; r < n; ++r) s->pointsActifs[r] = page.getPointActif(lignes[r]);
  return s;
}

}  // namespace

// Rows from `nouveau` to the old count are freed: missing values, and texts cut.
static void VideFin(Tpage& page, int nouveau, int ancien) {
  // The columns must still hold `ancien` elements: Fnmes drops, but the storage is not shortened
  // here. Text lists are cut by the callers beforehand.
  auto& c = ctx();
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    const TcodeGrandeur code = c.Variab.index[i];
    for (auto* col : {page.ValeurVar[code].get(), page.IncertVar[code].get()})
      if (col) std::fill(col->begin() + nouveau, col->begin() + ancien, NaN);
  }
  // Rows added later in this space must not inherit the exclusion of a deleted point.
  for (int r = nouveau; r < ancien; ++r) page.setPointActif(r, true);
}

// Deletes a contiguous block, both ends included. Deleting rows 2 to 4 of 10 gives n = 3: rows 5
// to 9 move to 2 to 6, Fnmes becomes 7 and rows 7 to 9 are blanked.
void Tpage::SupprimeLignes(int premiere, int derniere) {
  if (CommandeRefuseePendantCalcul()) return;
  auto& c = ctx();
  if (premiere < 0) return;
  if (derniere < premiere) std::swap(premiere, derniere);
  if (derniere > Fnmes - 1) derniere = Fnmes - 1;
  if (premiere > derniere) return;
  const int n = derniere - premiere + 1;
  std::vector<int> lignes(n);
  std::iota(lignes.begin(), lignes.end(), premiere);
  std::unique_ptr<Tsauvegarde> s;
  try {
    // Saved before any change, so that a failed allocation leaves the page untouched.
    s = SauveLignes(*this, lignes);
  } catch (const std::bad_alloc&) {
    AfficheErreur(MsgSuppressionAnnulee);
    return;
  }
  const int ancien = Fnmes;
  // Ascending order matters: source and destination ranges can overlap.
  for (int r = derniere + 1; r < ancien; ++r) DeplaceLigne(r, r - n);
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    auto& textes = FTexteVar[c.Variab.index[i]];
    if (textes && static_cast<int>(textes->size()) > ancien - n) textes->resize(ancien - n);
  }
  Fnmes = ancien - n;
  ValeurConst[cNpoints] = Fnmes;
  VideFin(*this, Fnmes, ancien);
  if (c.genreAcquisition == 5 && Fnmes > 1 && c.NbGrandeurs > 0 && ValeurVar[0]) {
    const TVecteur& x = *ValeurVar[0];
    miniSimulation = x[0];
    // The end lies one mean step beyond the last point: for x = 0, 1, 2, 3 it is 3 + 3 / 3 = 4.
    // The division needs the two rows checked above.
    maxiSimulation = x[Fnmes - 1] + (x[Fnmes - 1] - x[0]) / (Fnmes - 1);
  }
  ModifiedP = true;  // column functions are recomputed by the next recalculation
  c.pileSauvegarde.Push(std::move(s));
}

// Deletes the points strictly inside a rectangle, after confirmation; points on its edges stay.
// The result is true only when rows were removed.
bool Tpage::EffacePage(TcodeGrandeur x, TcodeGrandeur y, double xDebut, double yDebut, double xFin, double yFin) {
  if (CommandeRefuseePendantCalcul()) return false;
  auto& c = ctx();
  if (x < 0 || x >= c.NbGrandeurs || y < 0 || y >= c.NbGrandeurs || !ValeurVar[x] || !ValeurVar[y]) return false;
  std::string message = "Suppression des données sélectionnées";
  if (!CommentaireP.empty()) {
    message += CommentaireP;
  } else if (c.Const.Nbre > 0) {
    Tgrandeur& k = *c.grandeurs[c.Const.index[0]];
    message += k.formatNomEtUnite(ValeurConst[c.Const.index[0]]);
  }
  if (!OuiNon(message)) return false;
  // The corners may come in any order, whereas the test below needs lower bounds first.
  if (xFin < xDebut) std::swap(xDebut, xFin);
  if (yFin < yDebut) std::swap(yDebut, yFin);
  // Only points that are drawn can be inside the rectangle: rows missing X or Y stay.
  const TVecteur& vx = *ValeurVar[x];
  const TVecteur& vy = *ValeurVar[y];
  std::vector<int> lignes;
  for (int r = 0; r < Fnmes; ++r)
    if (isReelValide(vx[r]) && isReelValide(vy[r]) && vx[r] > xDebut && vx[r] < xFin && vy[r] > yDebut &&
        vy[r] < yFin)
      lignes.push_back(r);
  if (lignes.empty()) return false;
  std::unique_ptr<Tsauvegarde> s;
  try {
    s = SauveLignes(*this, lignes);
  } catch (const std::bad_alloc&) {
    AfficheErreur(MsgSuppressionAnnulee);
    return false;
  }
  // The deleted rows need not be contiguous, so their numbers are kept with their contents.
  s->lignes = lignes;
  const int ancien = Fnmes;
  // column by column, each read and written in order (a row at a time would stride over every column)
  std::vector<char> garde(static_cast<size_t>(ancien), 1);
  for (int r : lignes) garde[static_cast<size_t>(r)] = 0;
  int ecrit = 0;
  // Closes the gaps in place and returns the number of rows kept. With garde = 1, 0, 1, 1, 0, row
  // 2 goes to 1, row 3 to 2, and the result is 3. As e never exceeds r, no row is overwritten
  // before being read.
  auto compacte = [&](auto& v) {
    int e = 0;
    for (int r = 0; r < ancien; ++r)
      if (garde[static_cast<size_t>(r)]) {
        if (e != r) v[e] = v[r];
        ++e;
      }
    return e;
  };
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    const TcodeGrandeur code = c.Variab.index[i];
    if (ValeurVar[code]) compacte(*ValeurVar[code]);
    if (IncertVar[code]) compacte(*IncertVar[code]);
    if (auto& textes = FTexteVar[code]) {
      // as DeplaceLigne moves them: a row beyond the texts leaves an empty text
      auto& t = *textes;
      int e = 0;
      for (int r = 0; r < ancien; ++r) {
        if (!garde[static_cast<size_t>(r)]) continue;
        const int taille = static_cast<int>(t.size());
        if (e != r) {
          if (r < taille) t[e] = t[r];
          else if (e < taille) t[e].clear();
        }
        ++e;
      }
    }
  }
  // The flags follow the same mask as the columns, so their count is the new number of rows.
  ecrit = compacte(FPointActif);
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    auto& textes = FTexteVar[c.Variab.index[i]];
    if (textes && static_cast<int>(textes->size()) > ecrit) textes->resize(ecrit);
  }
  Fnmes = ecrit;
  ValeurConst[cNpoints] = Fnmes;
  VideFin(*this, Fnmes, ancien);
  ModifiedP = true;
  c.pileSauvegarde.Push(std::move(s));
  return true;
}

// Sets interval k to the whole page, then narrows it to the first and last rows where both X and Y
// of the model are defined. With 6 rows and Y missing at rows 0 and 5, it becomes 1 to 4. An empty
// page gives 0 and -1.
void Tpage::ResetDebutFin(int k) {
  if (k < 1 || k > 4) return;
  auto& c = ctx();
  Debut[k] = 0;
  Fin[k] = Fnmes - 1;
  if (k > c.NbreModele || !c.fonctionTheorique[k]) return;
  const Tmodele& m = *c.fonctionTheorique[k];
  if (m.indexX == grandeurInconnue || m.indexY == grandeurInconnue) return;
  const TVecteur* vx = m.indexX < NbreSlots ? ValeurVar[m.indexX].get() : nullptr;
  const TVecteur* vy = m.indexY < NbreSlots ? ValeurVar[m.indexY].get() : nullptr;
  if (!vx || !vy) return;
  auto defini = [&](int r) { return isReelValide((*vx)[r]) && isReelValide((*vy)[r]); };
  int d = 0, f = Fnmes - 1;
  while (d < Fnmes && !defini(d)) ++d;
  while (f > d && !defini(f)) --f;
  // With no defined row the interval stays the whole page.
  if (d < Fnmes) {
    Debut[k] = d;
    Fin[k] = f;
  }
}

void Tpage::VerifIntervalles() {
  auto& c = ctx();
  const int n = Fnmes;
  for (int k = 1; k <= 4; ++k) {
    int& d = Debut[k];
    int& f = Fin[k];
    // An end outside the page falls back to the page limit: with 10 rows, Fin = 15 becomes 9 and
    // Debut = -1 becomes 0.
    if (f < 0 || f > n - 1) f = n - 1;
    if (d < 0 || d > n - 1) d = 0;
    if (f < d) std::swap(d, f);
    // An interval reduced to one row is rebuilt from the data instead of being trimmed.
    if (d == f) {
      ResetDebutFin(k);
      continue;
    }
    if (k > c.NbreModele || !c.fonctionTheorique[k]) continue;
    const Tmodele& m = *c.fonctionTheorique[k];
    const TVecteur* vy = m.indexY < c.NbGrandeurs ? ValeurVar[m.indexY].get() : nullptr;
    const TVecteur* vx = m.indexX < c.NbGrandeurs ? ValeurVar[m.indexX].get() : nullptr;
    // Y trims the ends first, then X continues from where Y left them. The bounds in both loops
    // keep the indexes inside the page even when a whole column is missing.
    for (const TVecteur* v : {vy, vx}) {
      if (!v) continue;
      while (d < n - 1 && isReelInvalide((*v)[d])) ++d;
      while (f > d && isReelInvalide((*v)[f])) --f;
    }
  }
}

void TriPagesConst(TcodeGrandeur code) {
  if (code < 0 || code >= NbreSlots) return;
  // The code is checked above because it directly indexes the constants of each page.
  TriPages([code](const Tpage& p) { return p.ValeurConst[code]; });
}

void TriPagesParam(TCodeParam index) {
  if (index < 1 || index > MaxParam) return;
  // Everything below brings several pages together.
  TriPages([index](const Tpage& p) { return p.ValeurParam[0][index]; });
}

namespace {

// Appends the rows of `source` after the `debut` first rows of `cible`.
void AjouteLignes(Tpage& cible, const Tpage& source, int debut) {
  // The target must already have been enlarged to debut + n rows; nothing is resized for the value
  // columns here.
  auto& c = ctx();
  const int n = source.nmes();
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    const TcodeGrandeur code = c.Variab.index[i];
    if (cible.ValeurVar[code] && source.ValeurVar[code])
      std::copy_n(source.ValeurVar[code]->begin(), n, cible.ValeurVar[code]->begin() + debut);
    // Called even when the source has no uncertainty column, in which case a null pointer is
    // passed.
    if (source.ValeurVar[code]) cible.CopieIncert(code, source.IncertVar[code].get(), debut, n);
    if (source.ListeTexteVar(code))
      for (int r = 0; r < n; ++r) cible.setTexteVar(code, debut + r, source.getTexteVar(code, r));
  }
  for (int r = 0; r < n; ++r) cible.setPointActif(debut + r, source.getPointActif(r));
}

}  // namespace

void GrouperPages() {
  if (CommandeRefuseePendantCalcul()) return;
  auto& c = ctx();
  // Pushed before the first change, while the pages are still separate.
  c.pileSauvegarde.Push(std::make_unique<Tsauvegarde>(Ugrouper));
  int cible = 1;
  while (cible <= c.NbrePages && !c.pages[cible]->Active) ++cible;
  if (cible > c.NbrePages) return;
  int j = cible + 1;
  while (j <= c.NbrePages) {
    Tpage& page = *c.pages[j];
    if (!page.Active) {
      ++j;
      continue;
    }
    Tpage& t = *c.pages[cible];
    const int avant = t.nmes();
    const int somme = avant + page.nmes();
    // The target grows before the copy; if the limit is reached or the resize fails, the page is
    // left alone.
    if (somme < MaxLignes && t.SetNmes(somme) && t.nmes() > avant) {
      AjouteLignes(t, page, avant);
      // j is not advanced: the loop counts on the next page having taken this slot.
      SupprimePage(j, false);
      if (cible > c.NbrePages) break;
    } else {
      // A page that could not be appended becomes the target for those after it. If page 2 fits
      // into page 1 but page 3 does not, page 3, now in slot 2, starts the next group.
      cible = j;
      ++j;
    }
  }
  c.pages[cible]->TriAfaire = true;
  c.pageCourante = cible;
  for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->Active = true;
  c.pages[cible]->ModifiedP = true;
  EnvoieMaj(majGroupePages);
}

void GrouperColonnes() {
  if (CommandeRefuseePendantCalcul()) return;
  auto& c = ctx();
  c.pileSauvegarde.Push(std::make_unique<Tsauvegarde>(Ugrouper));
  // A copy, so that the columns created below are not taken in turn as sources.
  const TlisteIndex experimentales = c.VariabExp;
  bool plein = false;
  // Going down from the last page keeps the numbers of the remaining ones, which serve as name
  // suffixes: variable x of page 3 becomes x3.
  for (int p = c.NbrePages; p >= 2; --p) {
    for (int i = 0; i < experimentales.Nbre; ++i) {
      const Tgrandeur& v = *c.grandeurs[experimentales.index[i]];
      const TcodeGrandeur code = AjouteGrandeurExp(v.nom + std::to_string(p), Variable);
      if (code == grandeurInconnue) {
        plein = true;
        continue;
      }
      Tpage& p1 = *c.pages[1];
      const Tpage& source = *c.pages[p];
      // Page 1 fixes the number of rows. If it has 5, a source of 3 rows leaves rows 3 and 4
      // missing, and a source of 8 gives only its first 5.
      const int n = std::min(source.nmes(), p1.nmes());
      TVecteur& dest = *p1.ValeurVar[code];
      std::copy_n(source.ValeurVar[experimentales.index[i]]->begin(), n, dest.begin());
      std::fill(dest.begin() + n, dest.begin() + p1.nmes(), NaN);
    }
    SupprimePage(p, false);
  }
  // Reported once after the loop, however many columns found no room.
  if (plein) AfficheErreur(MsgMaxGrandeurs);
  c.pageCourante = 1;
  EnvoieMaj(majPageCourante);
  EnvoieMaj(majGrandeur);
}
