/*
 * Holds the per-page storage of the document: value, uncertainty, smoothed, spectrum and text data
 * indexed by quantity code, the attached file, and the functions that add, delete and renumber
 * pages. Column sizes follow NmesMax + 1, and SetNmes raises that capacity for the page's columns
 * as a group or leaves it unchanged. Resizing passes through RedimensionneColonne, which may take
 * memory from a shared reserve or report a shortage by std::bad_alloc. Quantities in the shared
 * context hold raw pointers to these columns, so a column is unbound before it is freed or put
 * aside. Pages sit in the context from index 1.
 */
#include "data/Page.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <new>
#include <system_error>

#include <sys/mman.h>

#include "base/Essais.h"
#include "base/Processeurs.h"
#include "data/Contexte.h"
#include "data/Sauvegarde.h"

namespace fs = std::filesystem;

namespace {

void Redimensionne(TVecteur& v, size_t n, double remplissage) { RedimensionneColonne(v, n, remplissage); }

Pcolonne NouvelleColonne(size_t n, double remplissage) {
  Pcolonne v(new TVecteur);
  Redimensionne(*v, n, remplissage);
  return v;
}

const char* const ExtensionsAttachees[] = {".AVI", ".BMP", ".JPG", ".WAV", ".MPG", ".WMV"};

// Only the ASCII letters change. Accented letters and other bytes stay as they are, so two names
// that differ by the case of an accent are still different.
std::string Majuscules(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

bool ExtensionAttachee(const std::string& ext) {
  return std::any_of(std::begin(ExtensionsAttachees), std::end(ExtensionsAttachees),
                     [&](const char* e) { return ext == e; });
}

// The file of that name in the folder, compared without regard to case; empty when none.
fs::path TrouveDansDossier(const fs::path& dossier, const std::string& nom) {
  std::error_code ec;
  if (dossier.empty() || nom.empty()) return {};
  // The exact spelling is tried first: it avoids reading the folder and wins when several names
  // differ only by case.
  fs::path exact = dossier / nom;
  if (fs::is_regular_file(exact, ec)) return exact;
  const std::string cible = Majuscules(nom);
  // The error_code forms report a failure in ec instead of throwing, so an unreadable folder ends
  // the loop and gives an empty path.
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    if (Majuscules(it->path().filename().string()) == cible && it->is_regular_file(ec)) return it->path();
  }
  return {};
}

// Closes the gap left by a deleted code; nb is the count before the deletion. With code 2 and nb
// 5, slots 3 and 4 move to 2 and 3, then slot 4 is reset, since a moved-from string has no
// guaranteed content.
template <typename T>
void DescendTableau(T& t, int code, int nb) {
  for (int k = code; k < nb - 1; ++k) t[k] = std::move(t[k + 1]);
  if (nb > 0) t[nb - 1] = typename T::value_type{};
}

// Same shift for plain numbers, but the freed slot gets NaN: a default double would be 0 and would
// read as a real value.
void DescendReels(TableauGrandeur& t, int code, int nb) {
  for (int k = code; k < nb - 1; ++k) t[k] = t[k + 1];
  if (nb > 0) t[nb - 1] = NaN;
}

}  // namespace

void RedimensionneColonne(TVecteur& v, size_t n, double remplissage) {
  if (echecAllocation::Echoue()) throw std::bad_alloc();
  constexpr size_t grandePage = size_t{2} << 20;
  // Within the capacity the buffer stays where it is, so this path neither copies nor asks for
  // memory.
  if (n <= v.capacity()) {
    v.resize(n, remplissage);
    return;
  }
  const bool gardee = n * sizeof(double) >= reserveColonnes::TailleMinimale;
  // memory already touched, kept from a column freed since the document opened
  if (gardee && reserveColonnes::Prend(v, n, remplissage)) return;
  if (!gardee) {
    v.resize(n, remplissage);
    return;
  }
  // The new buffer is built beside the old one, so an allocation failure here leaves v as it was.
  TVecteur w;
  w.reserve(n);
  // A long column asks for huge pages before its first touch: the first touch of each small page is a fault that
  // costs far more than filling it (a column of 1,048,576 rows holds 2,048 of them).
  if (n * sizeof(double) >= 2 * grandePage) {
    // The start is rounded up and the end down to 2 MiB, so the advice covers whole huge pages
    // inside the buffer and never touches neighbouring memory. A buffer of 4 MiB (524,288 doubles)
    // or more contains at least one, however it is aligned.
    const auto debut = (reinterpret_cast<uintptr_t>(w.data()) + grandePage - 1) & ~(grandePage - 1);
    const auto fin = reinterpret_cast<uintptr_t>(w.data() + n) & ~(grandePage - 1);
    if (fin > debut) madvise(reinterpret_cast<void*>(debut), fin - debut, MADV_HUGEPAGE);
  }
  // These two lines make the first touch of the new memory, which is why they come after madvise.
  w.assign(v.begin(), v.end());
  w.resize(n, remplissage);
  v.swap(w);
  // After the swap w owns the former buffer, which is handed to the reserve that Prend draws from.
  reserveColonnes::Rend(w);
}

Tpage::Tpage() {
  ValeurConst.fill(NaN);
  IncertConst.fill(NaN);
  ValeurConstLisse.fill(NaN);
  OldValeurConst.fill(NaN);
  ValeurCourante.fill(NaN);
  iRaie1.fill(1);
  X_inter.fill(NaN);
  Y_inter.fill(NaN);
  sigmaX_inter.fill(NaN);
  sigmaY_inter.fill(NaN);
  FPointActif.assign(NmesMax + 1, true);
  // SetTaille only records a length. The model and zero-uncertainty columns get their memory at
  // their first use through operator[].
  ValeurTheorique.SetTaille(NmesMax + 1);
  incertNulle_.SetTaille(NmesMax + 1);
  // A page created late needs a slot for each quantity that already exists. A shortage throws out
  // of the constructor, and CreePage turns that into a null page.
  auto& c = ctx();
  for (int code = 0; code < c.NbGrandeurs; ++code)
    if (!AjouteGrandeurP(code)) throw std::bad_alloc();
  // Comes after the loop because AjouteGrandeurP writes NaN into the value of a code that is not a
  // variable, which could wipe the row count of 0 set here.
  razPage();
}

Tpage::~Tpage() = default;

// Empties the page without freeing anything: columns and capacity stay, and a row count of 0 makes
// their old contents irrelevant.
void Tpage::razPage() {
  ParamAjustes = TriAfaire = chi2Actif = ModifiedP = false;
  MajCornishAfaire = Active = true;
  Fnmes = 0;
  ValeurConst[cNpoints] = 0;
  debutFFT = 0;
  finFFT = -1;
  CommentaireP.clear();
  ListeRepere.clear();
  for (auto& t : ValeurParam) t.fill(NaN);
  for (int k = 1; k <= 4; ++k) {
    // An end below its start stands for an empty interval, as with debutFFT and finFFT above.
    Debut[k] = 0;
    Fin[k] = -1;
  }
  TexteResultatModele.clear();
  TexteModeleP.clear();
}

namespace {
// Computed by the compilation's quantities (a Python variable's values come from the file).
bool Calculee(TcodeGrandeur code) {
  const Tgrandeur* g = ctx().grandeurs[code];
  if (!g || g->genreG != Variable || !g->fonct) return false;
  const TgenreCalcul genre = g->fonct->genreC;
  return genre != g_experimentale && genre != g_texte && genre != g_PythonVar;
}
}  // namespace

bool Tpage::SetNmes(int n, bool calculees) {
  if (n < 0) n = 0;
  // Shrinking or growing within the capacity changes the count only; cells beyond the new count
  // keep what they held.
  if (n <= NmesMax) {
    Fnmes = n;
    ValeurConst[cNpoints] = n;
    return true;
  }
  n = std::min(n, MaxLignes);
  const int capacite = std::max(NmesMaxInitial, PuissanceDeuxSup(n));
  // Columns have one cell more than the capacity, so a capacity of 1,024 gives 1,025 cells.
  const size_t ancien = NmesMax + 1, nouveau = capacite + 1;
  auto& c = ctx();
  // Columns of every variable (and their spectra) grow together, or none does.
  std::vector<TVecteur*> colonnes;
  // The order of the list matters: model columns come first, then the zero uncertainties up to
  // differees, then the rest. The fill value is chosen below from the position alone.
  ValeurTheorique.EnUsage(colonnes);
  const size_t theoriques = colonnes.size();
  incertNulle_.EnUsage(colonnes);
  const size_t differees = colonnes.size();
  for (int code = 0; code < c.NbGrandeurs; ++code) {
    if (!ValeurVar[code] || (!calculees && Calculee(code))) continue;
    colonnes.push_back(ValeurVar[code].get());
    if (IncertVar[code]) colonnes.push_back(IncertVar[code].get());
    // The real part stands for the whole spectrum, since the four columns are made and released
    // together.
    if (FFTreel[code])
      for (auto* t : {&FFTreel, &FFTimag, &FFTampl, &FenetreFourier})
        if ((*t)[code]) colonnes.push_back((*t)[code].get());
  }
  // Long columns grow on threads: the first touch of memory fresh from the system costs more than their filling.
  std::vector<char> faite(colonnes.size(), 0);
  std::atomic<bool> manque{false};
  // Threads start at 4 MiB a column: 524,289 cells qualify, while 262,145 cells (about 2 MiB) are
  // handled by one task.
  const size_t taches = nouveau * sizeof(double) >= (size_t{4} << 20)
                            ? std::min<size_t>(colonnes.size(), static_cast<size_t>(ProcesseursDisponibles()))
                            : 1;
  EnParallele(taches, [&](size_t t) {
    // Tasks take every taches-th column, so none is shared: with 3 tasks and 8 columns, task 0
    // takes 0, 3 and 6. The shared flag lets the others stop early after a failure.
    for (size_t i = t; i < colonnes.size() && !manque; i += taches) {
      try {
        Redimensionne(*colonnes[i], nouveau, i >= theoriques && i < differees ? incertNulle_.remplissage() : NaN);
        // Each task writes its own char. A vector<bool> packs several flags into one byte and
        // concurrent writes would clash.
        faite[i] = 1;
      } catch (const std::bad_alloc&) {
        manque = true;
      }
    }
  });
  try {
    if (!manque) FPointActif.resize(nouveau, true);
  } catch (const std::bad_alloc&) {
    manque = true;
  }
  // Only the columns that were really enlarged go back to the old length, and shrink_to_fit asks
  // to give back the memory just taken. NmesMax and Fnmes have not been touched yet.
  if (manque) {
    for (size_t i = 0; i < colonnes.size(); ++i)
      if (faite[i]) {
        colonnes[i]->resize(ancien);
        colonnes[i]->shrink_to_fit();
      }
    return false;
  }
  // Smoothed columns and the spectrum set kept aside still have the old length, so they are
  // dropped. ValeurLisse falls back to the value column until GenereLisseP runs again.
  for (int code = 0; code < c.NbGrandeurs; ++code) LisseSepare[code].reset();
  for (auto& v : FourierDeCote) v.reset();
  NmesMax = capacite;
  ValeurTheorique.SetTaille(nouveau);
  incertNulle_.SetTaille(nouveau);
  // Growth can move the buffers, so data addresses taken earlier may no longer hold.
  changeAdresse = true;
  Fnmes = n;
  ValeurConst[cNpoints] = n;
  return true;
}

TVecteur* Tpage::ColonneEntiere(TcodeGrandeur code) {
  if (code < 0 || code >= NbreSlots || !ValeurVar[code]) return nullptr;
  TVecteur& v = *ValeurVar[code];
  const size_t n = static_cast<size_t>(NmesMax) + 1;
  if (v.size() < n) {
    Redimensionne(v, n, NaN);
    changeAdresse = true;
  }
  return &v;
}

// Reserves capacity without changing any size, so the later growth in SetNmes takes the in-place
// branch of RedimensionneColonne. If memory runs out midway, the columns already reserved simply
// keep their extra room.
void Tpage::PrevoitLignes(int n) {
  const size_t taille = static_cast<size_t>(std::clamp(n, 0, MaxLignes)) + 1;
  if (taille <= static_cast<size_t>(NmesMax) + 1) return;
  try {
    for (int code = 0; code < ctx().NbGrandeurs; ++code)
      for (auto* t : {&ValeurVar, &IncertVar})
        if ((*t)[code]) (*t)[code]->reserve(taille);
    FPointActif.reserve(taille);
  } catch (const std::bad_alloc&) {
  }
}

// The quantity must already be in the context, because its genre decides the storage: a variable
// gets a value column and no uncertainty column, while any other code, or a null entry, has its
// constant reset.
bool Tpage::AjouteGrandeurP(TcodeGrandeur code) {
  const Tgrandeur* g = ctx().grandeurs[code];
  FTexteVar[code].reset();
  iRaie1[code] = 1;
  if (g && g->genreG == Variable) {
    LisseSepare[code].reset();
    for (auto* t : {&FFTreel, &FFTimag, &FFTampl, &FenetreFourier}) (*t)[code].reset();
    try {
      ValeurVar[code] = colonneNeuve();
      IncertVar[code].reset();
    } catch (const std::bad_alloc&) {
      ValeurVar[code].reset();
      IncertVar[code].reset();
      return false;
    }
  } else {
    ValeurConst[code] = IncertConst[code] = ValeurConstLisse[code] = NaN;
    TexteConst[code].clear();
  }
  return true;
}

// An existing column is returned as it is, without looking at the binding. A new one is bound only
// if the quantity has no uncertainty column yet and its value pointer is this page's raw or
// smoothed column.
TVecteur* Tpage::IncertEcrite(TcodeGrandeur code, bool lie) {
  if (code < 0 || code >= NbreSlots || !ValeurVar[code]) return nullptr;
  auto& u = IncertVar[code];
  if (u) return u.get();
  try {
    u = NouvelleColonne(static_cast<size_t>(NmesMax) + 1, NaN);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // a quantity reading this page's columns reads this one from now on
  if (Tgrandeur* g = lie ? ctx().grandeurs[code] : nullptr; g && !g->ValIncert && g->valeur &&
                                            (g->valeur == ValeurVar[code].get() || g->valeur == ValeurLisse(code)))
    g->ValIncert = u.get();
  return u.get();
}

// The rows are not checked against the columns: source must hold n rows, and debut + n must not
// pass NmesMax + 1.
bool Tpage::CopieIncert(TcodeGrandeur code, const TVecteur* source, int debut, int n) {
  if (n <= 0 || code < 0 || code >= NbreSlots) return true;
  TVecteur* u = IncertVar[code].get();
  // missing values into an absent column: nothing to write
  if (!u && source && std::any_of(source->begin(), source->begin() + n, [](double x) { return !std::isnan(x); })) {
    u = IncertEcrite(code);
    // Without a value column the code has no place for uncertainties here, which counts as
    // success; false means that memory ran out.
    if (!u) return !ValeurVar[code];
  }
  if (!u) return true;
  if (source) std::copy_n(source->begin(), n, u->begin() + debut);
  else std::fill_n(u->begin() + debut, n, NaN);
  return true;
}

Pcolonne Tpage::colonneNeuve() {
  const size_t n = static_cast<size_t>(NmesMax) + 1;
  while (!colonnesDeCote_.empty()) {
    Pcolonne v = std::move(colonnesDeCote_.back());
    colonnesDeCote_.pop_back();
    if (v->size() != n) continue;  // the capacity changed since
    // counted as an allocation, as a fresh column would be
    if (echecAllocation::Echoue()) throw std::bad_alloc();
    std::fill(v->begin(), v->end(), NaN);
    return v;
  }
  return NouvelleColonne(n, NaN);
}

// Value and uncertainty columns share one pool because colonneNeuve refills whatever it takes with
// NaN. The move leaves null slots, so a later LibereGrandeurP does not free them.
void Tpage::MetDeCoteGrandeurP(TcodeGrandeur code) {
  for (auto* t : {&ValeurVar, &IncertVar})
    if ((*t)[code]) colonnesDeCote_.push_back(std::move((*t)[code]));
}

void Tpage::LibereGrandeurP(TcodeGrandeur code) {
  FTexteVar[code].reset();
  LibereFourierP(code);
  LisseSepare[code].reset();
  ValeurVar[code].reset();
  IncertVar[code].reset();
}

// Copies the first Fnmes rows and leaves the page intact. The kind of undo selects what is copied,
// and page 0 is skipped because snapshots are indexed from page 1.
void Tpage::SauveGrandeurP(TcodeGrandeur code, Tsauvegarde& s) const {
  const int n = Numero;
  if (n < 1 || n > MaxPages) return;
  switch (s.undo) {
    case UsupprVariab:
      if (ValeurVar[code]) s.ValeurVect[n].assign(ValeurVar[code]->begin(), ValeurVar[code]->begin() + Fnmes);
      if (IncertVar[code]) s.IncertVect[n].assign(IncertVar[code]->begin(), IncertVar[code]->begin() + Fnmes);
      break;
    case UsupprVariabTexte: {
      auto liste = std::make_unique<std::vector<std::string>>();
      for (int r = 0; r < Fnmes; ++r) liste->push_back(getTexteVar(code, r));
      s.SauveTexte[n] = std::move(liste);
      break;
    }
    case UsupprConst:
      s.ValeurUnique[n] = ValeurConst[code];
      s.IncertUnique[n] = IncertConst[code];
      break;
    case UsupprConstTexte:
      if (static_cast<int>(s.SauveTexteUnique.size()) <= n) s.SauveTexteUnique.resize(n + 1);
      s.SauveTexteUnique[n] = TexteConst[code];
      break;
    default:
      break;
  }
}

void Tpage::SupprimeGrandeurP(TcodeGrandeur code, Tsauvegarde* sauvegarde) {
  // The copy has to be taken first, as the next call destroys the columns.
  if (sauvegarde) SauveGrandeurP(code, *sauvegarde);
  LibereGrandeurP(code);
  // NbGrandeurs must still include the deleted quantity here; lowered earlier, it would leave the
  // last code unshifted.
  const int nb = ctx().NbGrandeurs;
  for (auto* t : {&ValeurVar, &IncertVar, &LisseSepare, &FFTreel, &FFTimag, &FFTampl, &FenetreFourier})
    DescendTableau(*t, code, nb);
  DescendTableau(FTexteVar, code, nb);
  DescendTableau(TexteConst, code, nb);
  DescendReels(ValeurConst, code, nb);
  DescendReels(IncertConst, code, nb);
  DescendReels(ValeurConstLisse, code, nb);
}

// Swaps owners, not cells: the buffers do not move, so a raw pointer stays valid but its column
// now belongs to the other code.
void Tpage::TransfereVariabP(TcodeGrandeur a, TcodeGrandeur b) {
  for (auto* t : {&ValeurVar, &IncertVar, &LisseSepare, &FFTreel, &FFTimag, &FFTampl, &FenetreFourier})
    std::swap((*t)[a], (*t)[b]);
  std::swap(ValeurConst[a], ValeurConst[b]);
  std::swap(IncertConst[a], IncertConst[b]);
  std::swap(ValeurConstLisse[a], ValeurConstLisse[b]);
  std::swap(FTexteVar[a], FTexteVar[b]);
  std::swap(TexteConst[a], TexteConst[b]);
}

void Tpage::SauveVarP(TcodeGrandeur code, int position) {
  if (position < 0 || position >= NbreSlots || !ValeurVar[code]) return;
  try {
    // The replacement is made before the old column is moved. If it cannot be made, the old column
    // is still saved and the code is left without a value column.
    auto frais = NouvelleColonne(NmesMax + 1, NaN);
    OldValeurPython[position] = std::move(ValeurVar[code]);
    ValeurVar[code] = std::move(frais);
  } catch (const std::bad_alloc&) {
    OldValeurPython[position] = std::move(ValeurVar[code]);
  }
}

void Tpage::RecupereVarP(int position, TcodeGrandeur code) {
  if (position < 0 || position >= NbreSlots || !OldValeurPython[position]) return;
  // The replaced column goes into the saved slot, so a second call with the same arguments swaps
  // the two back.
  std::swap(OldValeurPython[position], ValeurVar[code]);
  // The page may have grown since the column was saved.
  if (ValeurVar[code]->size() < static_cast<size_t>(NmesMax) + 1) ValeurVar[code]->resize(NmesMax + 1, NaN);
}

void Tpage::GenereLisseP(TcodeGrandeur code) {
  if (!ValeurVar[code] || LisseSepare[code]) return;
  try {
    LisseSepare[code] = NouvelleColonne(NmesMax + 1, NaN);
  } catch (const std::bad_alloc&) {
    LisseSepare[code].reset();
  }
}

void Tpage::LibereLisseP(TcodeGrandeur code) { LisseSepare[code].reset(); }

bool Tpage::NewFourierP(TcodeGrandeur code) {
  // The set kept aside always fits: PerimeFourierP keeps only columns of the current capacity, and
  // SetNmes drops the set when that changes.
  if (!FFTreel[code] && FourierDeCote[0]) {
    // the set kept aside, as fresh columns would be
    const std::array colonnes{&FFTreel, &FFTimag, &FFTampl, &FenetreFourier};
    for (size_t i = 0; i < colonnes.size(); ++i) {
      std::fill(FourierDeCote[i]->begin(), FourierDeCote[i]->end(), NaN);
      (*colonnes[i])[code] = std::move(FourierDeCote[i]);
    }
  }
  if (!FFTreel[code]) {
    try {
      for (auto* t : {&FFTreel, &FFTimag, &FFTampl, &FenetreFourier}) (*t)[code] = NouvelleColonne(NmesMax + 1, NaN);
    } catch (const std::bad_alloc&) {
      // Frees a partial set, so that a non-null real part keeps meaning that all four columns
      // exist.
      for (auto* t : {&FFTreel, &FFTimag, &FFTampl, &FenetreFourier}) (*t)[code].reset();
      return false;
    }
  }
  if (Tgrandeur* g = ctx().grandeurs[code]) {
    g->valeurR = FFTreel[code].get();
    g->valeurI = FFTimag[code].get();
    g->valeurA = FFTampl[code].get();
  }
  return true;
}

void Tpage::DelieFourierP(TcodeGrandeur code) {
  if (Tgrandeur* g = code < NbreSlots ? ctx().grandeurs[code] : nullptr) {
    // Pointers are cleared only when they aim at this page's columns; a quantity bound to another
    // page's spectrum keeps its binding.
    if (g->valeurR == FFTreel[code].get()) g->valeurR = nullptr;
    if (g->valeurI == FFTimag[code].get()) g->valeurI = nullptr;
    if (g->valeurA == FFTampl[code].get()) g->valeurA = nullptr;
  }
}

void Tpage::LibereFourierP(TcodeGrandeur code) {
  // Unbinding comes first because it compares addresses: after the reset there would be no match,
  // and the quantity would keep pointers to freed memory.
  DelieFourierP(code);
  for (auto* t : {&FFTreel, &FFTimag, &FFTampl, &FenetreFourier}) (*t)[code].reset();
}

void Tpage::PerimeFourierP(TcodeGrandeur code) {
  const std::array colonnes{&FFTreel, &FFTimag, &FFTampl, &FenetreFourier};
  // One absent column, or one of another length, makes the set unusable for the next spectrum, and
  // all four are then freed.
  const bool aGarder = std::all_of(colonnes.begin(), colonnes.end(), [&](auto* t) {
    return (*t)[code] && (*t)[code]->size() == static_cast<size_t>(NmesMax) + 1;
  });
  if (!aGarder) {
    LibereFourierP(code);
    return;
  }
  DelieFourierP(code);
  for (size_t i = 0; i < colonnes.size(); ++i) FourierDeCote[i] = std::move((*colonnes[i])[code]);
}

std::string Tpage::getTexteVar(TcodeGrandeur code, int ligne) const {
  const auto& l = FTexteVar[code];
  if (!l || ligne < 0 || ligne >= static_cast<int>(l->size())) return {};
  return (*l)[ligne];
}

void Tpage::setTexteVar(TcodeGrandeur code, int ligne, const std::string& texte) {
  if (ligne < 0 || ligne >= MaxLignes) return;
  auto& l = FTexteVar[code];
  if (!l) l = std::make_unique<std::vector<std::string>>();
  // The list grows to the row written: a first text at row 5 makes 6 entries, rows 0 to 4 being
  // empty. getTexteVar gives an empty text past the end.
  if (static_cast<int>(l->size()) <= ligne) l->resize(ligne + 1);
  (*l)[ligne] = texte;
}

bool Tpage::getPointActif(int ligne) const {
  if (Numero == 0) {
    // On the scratch page a row stands for a page.
    auto& c = ctx();
    // Rows count from 0 and pages from 1, so row 0 gives the state of page 1.
    if (ligne >= 0 && ligne < c.NbrePages) return c.pages[ligne + 1]->Active;
    return true;
  }
  if (ligne < 0 || ligne >= static_cast<int>(FPointActif.size())) return true;
  return FPointActif[ligne];
}

void Tpage::setPointActif(int ligne, bool actif) {
  if (ligne >= 0 && ligne < static_cast<int>(FPointActif.size())) FPointActif[ligne] = actif;
}

void Tpage::ResetPointActif() { std::fill(FPointActif.begin(), FPointActif.end(), true); }

void Tpage::AjouteRepere(const std::string& texte, double valeur) { ListeRepere.push_back({valeur, texte}); }

std::string Tpage::TitrePage() const {
  if (ctx().NbrePages == 1) return CommentaireP;
  return "N°" + std::to_string(Numero) + " " + CommentaireP;
}

// Parameter codes start one above their base: BaseParam(ParamNormal) + 3 reads ValeurParam[0][3],
// and the base itself gives NaN. A global parameter's value comes from its quantity, so it is the
// same for each page.
double Tpage::ValeurParametre(TcodeGrandeur code) const {
  auto& c = ctx();
  if (code >= 0 && code < c.NbGrandeurs) return ValeurConst[code];
  if (code > BaseParam(ParamNormal) && code <= BaseParam(ParamNormal) + MaxParam)
    return ValeurParam[0][code - BaseParam(ParamNormal)];
  if (code > BaseParam(ParamGlb) && code <= BaseParam(ParamGlb) + MaxParam && c.grandeurs[code])
    return c.grandeurs[code]->valeurCourante;
  return NaN;
}

double Tpage::PrecisionParametre(TcodeGrandeur code) const {
  auto& c = ctx();
  if (code >= 0 && code < c.NbGrandeurs) return IncertConst[code];
  if (code > BaseParam(ParamNormal) && code <= BaseParam(ParamNormal) + MaxParam)
    return incertParam[code - BaseParam(ParamNormal)];
  if (code > BaseParam(ParamGlb) && code <= BaseParam(ParamGlb) + MaxParam && c.grandeurs[code])
    return c.grandeurs[code]->IncertCourante;
  return NaN;
}

bool Tpage::incertDefinie() const {
  auto& c = ctx();
  for (int i = 0; i < c.VariabExp.Nbre; ++i)
    if (c.grandeurs[c.VariabExp.index[i]]->IncertDefinie()) return true;
  return false;
}

// An uncertainty counts as computed when at least one of its two expressions is filled in. With no
// experimental variable the loop does not run and the answer is true, whereas incertDefinie gives
// false.
bool Tpage::IncertCalculee() const {
  auto& c = ctx();
  for (int i = 0; i < c.VariabExp.Nbre; ++i) {
    const Tgrandeur& g = *c.grandeurs[c.VariabExp.index[i]];
    if (g.IncertCalcA->expression.empty() && g.IncertCalcB->expression.empty()) return false;
  }
  return true;
}

void Tpage::SetNomFichierBitMap(const std::string& nom) {
  FNomFichierBitMap = nom;
  // The extension keeps its dot and is put in capitals to match the list above: photo.jpg gives
  // .JPG.
  FextensionBitmap = Majuscules(fs::path(nom).extension().string());
}

void Tpage::SetNomFichierBitMapDocument(const std::string& texte) {
  // Both separators are searched because std::filesystem on Linux does not treat a backslash as
  // one.
  const auto separateur = texte.find_last_of("/\\");
  SetNomFichierBitMap(separateur == std::string::npos ? texte : texte.substr(separateur + 1));
}

std::string Tpage::GetNomFichierBitMap() {
  if (FNomFichierBitMap.empty() || !ExtensionAttachee(FextensionBitmap)) return {};
  std::error_code ec;
  const fs::path stocke(FNomFichierBitMap);
  // A name with a folder was set by the program itself; a bare name comes from a document and is looked for in
  // the document's folder only.
  if (stocke.has_parent_path() && fs::is_regular_file(stocke, ec)) return FNomFichierBitMap;
  const std::string& data = ctx().NomFichierData;
  if (data.empty()) return {};
  const fs::path dossier = fs::path(data).parent_path();
  const std::string base = fs::path(data).stem().string();
  // For page 2 of a document named essai with extension .JPG, the names tried are the stored one,
  // essai.JPG, then essai2.JPG, each without regard to case.
  for (const std::string& candidat : {stocke.filename().string(), base + FextensionBitmap,
                                      base + std::to_string(Numero) + FextensionBitmap}) {
    fs::path trouve = TrouveDansDossier(dossier, candidat);
    if (!trouve.empty()) {
      // The bare name is stored in its spelling on disk while the full path is returned, so the
      // next call searches the document's folder again.
      FNomFichierBitMap = trouve.filename().string();
      return trouve.string();
    }
  }
  return {};
}

bool Tpage::AcquisitionAVI() const {
  return !FNomFichierBitMap.empty() &&
         (FextensionBitmap == ".AVI" || FextensionBitmap == ".MPG" || FextensionBitmap == ".WMV");
}

// Gives the attached file a name that follows the new document: page 3 saved with essai.txt and a
// .JPG file gets essai3.JPG beside it. True means that the stored name was changed.
bool Tpage::VerifNomBitmap(const std::string& nouveauDocument) {
  const std::string& data = ctx().NomFichierData;
  if (FNomFichierBitMap.empty() || data.empty() || !ExtensionAttachee(FextensionBitmap)) return false;
  std::error_code ec;
  const fs::path stocke(FNomFichierBitMap);
  const fs::path dossier = fs::path(data).parent_path();
  fs::path actuel;
  if (stocke.has_parent_path() && fs::is_regular_file(stocke, ec)) actuel = stocke;
  if (actuel.empty()) actuel = TrouveDansDossier(dossier, stocke.filename().string());
  if (actuel.empty())
    actuel = TrouveDansDossier(dossier, fs::path(data).stem().string() + std::to_string(Numero) + FextensionBitmap);
  if (actuel.empty()) return false;
  fs::path nouveau(nouveauDocument);
  nouveau.replace_filename(nouveau.stem().string() + std::to_string(Numero) + FextensionBitmap);
  // weakly_canonical accepts a path that does not exist yet. When both names lead to the same file
  // there is nothing to copy.
  if (fs::weakly_canonical(nouveau, ec) == fs::weakly_canonical(actuel, ec)) return false;
  // A file already bearing the target name is not overwritten, and its name is taken as it stands.
  if (!fs::exists(nouveau, ec)) fs::copy_file(actuel, nouveau, fs::copy_options::none, ec);
  if (ec) return false;
  FNomFichierBitMap = nouveau.filename().string();
  return true;
}

namespace {
std::unique_ptr<Tpage> CreePage() {
  try {
    return std::make_unique<Tpage>();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

bool AjouteNouvellePage() {
  if (CommandeRefuseePendantCalcul()) return false;
  auto& c = ctx();
  if (c.NbrePages >= MaxPages) return false;
  // The page is built before the count changes, so a memory shortage leaves the document as it
  // was.
  auto page = CreePage();
  if (!page) return false;
  c.NbrePages++;
  page->Numero = c.NbrePages;
  c.pages[c.NbrePages] = std::move(page);
  c.pageCourante = c.NbrePages;
  return true;
}
}  // namespace

bool AjoutePage() {
  auto& c = ctx();
  if (c.NbrePages >= MaxPages) return false;
  // An empty last page is made current instead of adding another, which avoids a run of blank
  // pages.
  if (c.NbrePages > 0 && c.pages[c.NbrePages]->nmes() == 0) {
    c.pageCourante = c.NbrePages;
    return true;
  }
  return AjouteNouvellePage();
}

bool NouvellePage() { return AjouteNouvellePage(); }

void SupprimePage(TCodePage numero, bool avecUndo) {
  if (CommandeRefuseePendantCalcul()) return;
  auto& c = ctx();
  if (numero < 1 || numero > c.NbrePages) return;
  if (c.NbrePages == 1) {
    c.pages[1]->razPage();
    return;
  }
  // The page is taken out before the shift, which would otherwise destroy it. Deleting page 2 of 4
  // moves pages 3 and 4 to positions 2 and 3, and they keep their old Numero until MajNumerosPages
  // runs.
  std::unique_ptr<Tpage> page = std::move(c.pages[numero]);
  for (int p = numero; p < c.NbrePages; ++p) c.pages[p] = std::move(c.pages[p + 1]);
  c.NbrePages--;
  if (c.pageCourante > c.NbrePages) c.pageCourante = 1;
  if (avecUndo) {
    auto s = std::make_unique<Tsauvegarde>(UsupprPage);
    s->PageSauvee = std::move(page);
    c.pileSauvegarde.Push(std::move(s));
  }
}

bool CodeMajRenumerote(int typeMaj) {
  switch (typeMaj) {
    case 1: case 3: case 4: case 5: case 6: case 24: case 26: return true;
    default: return false;
  }
}

// Needed after pages change position, because Numero feeds the page title, the attached file names
// and the snapshot index in SauveGrandeurP.
void MajNumerosPages() {
  auto& c = ctx();
  for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->Numero = p;
  if (c.pageCourante > c.NbrePages) c.pageCourante = c.NbrePages;
}
