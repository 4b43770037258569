/*
 * Turns memo lines, typed simulation fields and page data into display texts, page bounds, table
 * columns and display powers, working on the shared state behind ctx(). A simulation edit goes
 * from text through LitEntier or LitReel to a count and two bounds, and AppliqueBornes then
 * resizes the page before it stores them. The upper bound lies one step past the last control
 * value, and the code that derives a bound from the column or the column from a bound depends on
 * this. Display powers are reset first and set only when the quantity qualifies, so an early
 * return leaves plain values.
 */
#include "app/valeurs/LogiqueValeurs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/MessagesApp.h"
#include "base/Reglages.h"
#include "calc/Recalcul.h"
#include "data/TableGrandeurs.h"
#include "fileio/FichierTexte.h"
#include "calc/Definitions.h"
#include "formula/Evaluation.h"
#include "data/Liaison.h"
#include "formula/UniteCalc.h"
#include "text/FormatNombre.h"
#include "text/LectureNombre.h"

namespace {
bool Vide(const std::string& l) { return l.find_first_not_of(" \t\r") == std::string::npos; }

// Works on its own copy, because SupprimeBlancs edits its argument in place.
std::string SansBlancs(std::string s) {
  SupprimeBlancs(s);
  return s;
}

// A typed integer: the number read as the user types it, which must be a whole number.
bool LitEntier(const std::string& texte, long long& n) {
  try {
    const double v = GetFloat(texte);
    // 9e15 lies below 2^53, so every whole number accepted here is exact in a double and fits the
    // cast; NaN and infinities are refused first.
    if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) > 9e15) return false;
    n = static_cast<long long>(v);
    return true;
  } catch (const EGetFloatError&) {
    return false;
  }
}

bool LitReel(const std::string& texte, double& x) {
  try {
    // x is overwritten even when the value read is infinite and the result is false, whereas an
    // exception leaves it as it was. Callers must not use x after a false result.
    x = GetFloat(texte);
    return std::isfinite(x);
  } catch (const EGetFloatError&) {
    return false;
  }
}

// Drops the sign, then clamps: -500 gives 500 and 0 gives 16. Callers keep |n| at or below 9e15,
// so the negation cannot overflow.
int BorneNmes(long long n) {
  n = n < 0 ? -n : n;
  return static_cast<int>(std::clamp<long long>(n, NmesMinSimulation, MaxLignes));
}

// The column of quantity 0, still owned by the page; null when there is no quantity or no column,
// so callers test it.
TVecteur* ColonneControle(Tpage& page) { return ctx().NbGrandeurs > 0 ? page.ValeurVar[0].get() : nullptr; }
}  // namespace

// --- memo ---

void RangeMemo(std::vector<std::string>& lignes) {
  size_t debut = 0;
  while (debut < lignes.size() && Vide(lignes[debut])) ++debut;
  // If every line is blank, debut equals the size and the memo becomes empty.
  lignes.erase(lignes.begin(), lignes.begin() + static_cast<std::ptrdiff_t>(debut));
  while (lignes.size() > 2 && Vide(lignes.back()) && Vide(lignes[lignes.size() - 2])) lignes.pop_back();
}

// Comment lines give false, with or without an "=".
bool LigneCalculatrice(const std::string& ligne) {
  return !isCommentaire(ligne) && ligne.find('=') == std::string::npos;
}

// Two separate routes: without "=", the text is compiled and evaluated in the scratch quantity
// cBrouillon, which each such call overwrites. With "=", nothing is evaluated: the value already
// held by the named quantity is formatted, so the definitions must have been compiled before.
std::optional<std::string> ValeurLigne(const std::string& ligne) {
  if (isCommentaire(ligne)) return std::nullopt;
  auto& c = ctx();
  const size_t egal = ligne.find('=');
  if (egal == std::string::npos) {
    Tgrandeur& b = *c.grandeurs[cBrouillon];
    b.fonct->expression = SansBlancs(ligne);
    int pos = 0, lon = 0;
    // Saved and put back around CompileG, so that a calculator line that does not compile cannot
    // replace the message left by the memo's own compilation.
    const std::string message = c.MessageErreur;
    const bool ok = CompileG(b, pos, lon, 0);
    b.genreG = ConstanteGlb;
    c.MessageErreur = message;
    if (!ok) return std::nullopt;
    if (!b.UniteDonnee) SetUnite(b);
    // An expression that uses the index is evaluated at 0, not at whatever row an earlier
    // calculation left there.
    c.grandeurs[cIndice]->valeurCourante = 0;
    // Stays NaN when the evaluation raises a math error, so the line still gets a text instead of
    // ending the refresh.
    double v = NaN;
    try {
      v = CalculExpression(b.fonct->calcul);
    } catch (const EMathError&) {
    }
    b.valeurCourante = v;
    return b.formatValeurEtUnite(v);
  }
  const TcodeGrandeur k = IndexNomGrandeur(SansBlancs(ligne.substr(0, egal)));
  // For "a = 3*b" the name looked up is "a". Codes from NbGrandeurs up lie outside the list of
  // defined quantities and give no text.
  if (k == grandeurInconnue || k >= c.NbGrandeurs || c.grandeurs[k]->genreG != ConstanteGlb) return std::nullopt;
  Tgrandeur& g = *c.grandeurs[k];
  return g.formatNomEtUnite(g.valeurCourante);
}

// --- control variable ---

void PrepareSimulation(Tpage& page) {
  auto& c = ctx();
  const TVecteur* x = ColonneControle(page);
  const int n = page.nmes();
  if (!x || n == 0 || std::isnan((*x)[0])) {
    // Set directly as well as through AppliqueBornes, which leaves the bounds alone when SetNmes
    // refuses the count.
    page.miniSimulation = 0;
    page.maxiSimulation = 1;
    c.RemplissageExponentiel = false;
    AppliqueBornes(page, {NmesDefautSimulation, 0, 1});
    return;
  }
  page.miniSimulation = (*x)[0];
  const double dernier = (*x)[n - 1];
  // One average step is added to the last value: 0, 0.25, 0.5, 0.75 gives 0.75 + 0.75 / 3 = 1. A
  // single value gives equal bounds, as no step can be derived.
  page.maxiSimulation = n > 1 ? dernier + (dernier - page.miniSimulation) / (n - 1) : dernier;
}

// Not a pure reading: it also renames the shared quantity cDeltaT to suit the kind of filling and
// the present name of quantity 0.
TaffichageSimulation AfficheSimulation(Tpage& page) {
  auto& c = ctx();
  TaffichageSimulation a;
  const double pas = GetDeltaSimulation(page);
  a.nmes = std::to_string(page.nmes());
  a.delta = formatChiffres(4, pas);
  Tgrandeur* delta = c.grandeurs[cDeltaT];
  const std::string nom0 = c.NbGrandeurs > 0 ? c.grandeurs[0]->nom : std::string();
  delta->nom = c.RemplissageExponentiel ? "Coeff" : "\u0394" + nom0;
  a.nomDelta = delta->nom;
  Tgrandeur* f = c.grandeurs[cFrequence];
  a.freqEch = std::string(MsgEchantillonnage) + " : " + (pas != 0 ? f->formatValeurEtUnite(1 / pas) : std::string());
  int chiffres = 4;
  // Enough digits are kept to tell neighbouring points apart near the upper bound: 1000 with a
  // step of 0.01 gives log10(100000) = 5, hence 6 digits. A zero step or zero bound makes the
  // logarithm non-finite and leaves 4; 15 is about what a double can carry.
  const double rapport = std::log10(std::fabs(page.maxiSimulation / pas));
  if (std::isfinite(rapport)) chiffres = std::max(4, static_cast<int>(std::lround(rapport)) + 1);
  chiffres = std::min(chiffres, 15);
  a.mini = formatChiffres(chiffres, page.miniSimulation);
  a.maxi = formatChiffres(chiffres, page.maxiSimulation);
  return a;
}

// Every text is read before the page is touched, which is why the field is switched on twice:
// first to parse, then to work out consistent bounds. On a false return majNmes keeps its value,
// so a pending count is still pending.
bool ValideSimulation(Tpage& page, TchampSimulation champ, const TchampsSimulation& t, bool& majNmes,
                      std::string& message) {
  double valeur = 0;
  switch (champ) {
    case TchampSimulation::Mini:
      if (!LitReel(t.mini, valeur)) return message = MsgSimulationNombre, false;
      break;
    case TchampSimulation::Maxi:
      if (!LitReel(t.maxi, valeur)) return message = MsgSimulationNombre, false;
      break;
    case TchampSimulation::Delta:
      // A zero step is refused because the count is found by dividing by it; a negative one passes
      // and loses its sign below.
      if (!LitReel(t.delta, valeur) || valeur == 0) return message = MsgSimulationPas, false;
      break;
    default:
      break;
  }
  int nmes = page.nmes();
  if (champ == TchampSimulation::Nmes || majNmes) {
    long long n = 0;
    if (!LitEntier(t.nmes, n)) return message = MsgSimulationNmes, false;
    nmes = BorneNmes(n);
  }
  double mini = page.miniSimulation, maxi = page.maxiSimulation;
  TVecteur* x = ColonneControle(page);
  switch (champ) {
    case TchampSimulation::Mini:
      mini = valeur;
      // The other bound moves out of the way: a minimum of 5 typed over a maximum of 3 gives
      // 5..10. Doubling 0 changes nothing, so a minimum of 0 over a maximum of -1 falls to the
      // next line and gives 0..1.
      if (maxi <= mini) maxi = 2 * mini;
      if (maxi == mini) maxi = 1;
      break;
    case TchampSimulation::Maxi:
      maxi = valeur;
      // The mirror case: a maximum of 4 under a minimum of 6 gives 2..4, and a maximum of 0 under
      // a minimum of 1 gives -1..0.
      if (mini >= maxi) mini = maxi / 2;
      if (mini == maxi) mini = -1;
      break;
    case TchampSimulation::Delta: {
      const double pas = std::fabs(valeur);
      const double compte = std::round((maxi - mini) / pas);
      // The clamp comes before the cast, since converting an out-of-range double to an integer is
      // undefined. The upper bound is then rebuilt from the whole count: 0..10 with a step of 0.3
      // gives 33 points and a maximum of 9.9, while 0..1 with 0.1 is raised to 16 points and ends
      // at 1.6.
      nmes = std::isfinite(compte) ? BorneNmes(static_cast<long long>(std::clamp(compte, 0.0, 1e15)))
                                   : NmesMinSimulation;
      maxi = mini + pas * nmes;
      break;
    }
    default:
      break;
  }
  majNmes = false;
  AppliqueBornes(page, {nmes, mini, maxi});
  if (x && champ == TchampSimulation::Mini) (*x)[0] = mini;
  x = ColonneControle(page);
  // The last control value sits one step below the bound: 0..1 over 256 points ends at 0.99609375.
  // PrepareSimulation and LitBornesSimulation read the bounds back from these end cells.
  if (x && champ == TchampSimulation::Maxi && page.nmes() > 0) (*x)[page.nmes() - 1] = maxi - (maxi - mini) / nmes;
  return true;
}

bool LitBornesSimulation(Tpage& page, const TchampsSimulation& t, TbornesSimulation& b, std::string& message) {
  long long n = 0;
  if (!LitEntier(t.nmes, n)) {
    message = MsgSimulationNmes;
    return false;
  }
  b.nmes = BorneNmes(n);
  const TVecteur* x = ColonneControle(page);
  const int nPage = page.nmes();
  const double premier = x && nPage > 0 ? (*x)[0] : page.miniSimulation;
  const double dernier = x && nPage > 0 ? (*x)[nPage - 1] : page.maxiSimulation;
  if (!LitReel(t.mini, b.mini)) b.mini = premier;
  // The lower bound must be settled first, because this fallback uses it with the new count: last
  // value 0.75, minimum 0 and 16 points give 0.75 + 0.75 / 15 = 0.8. BorneNmes guarantees at least
  // 16, so the divisor is never zero.
  if (!LitReel(t.maxi, b.maxi)) b.maxi = dernier + (dernier - b.mini) / (b.nmes - 1);
  return true;
}

void AppliqueBornes(Tpage& page, const TbornesSimulation& b) {
  auto& c = ctx();
  const int avant = page.nmes();
  // If the page refuses the count, its old bounds stay too, so count and bounds still belong
  // together.
  if (!page.SetNmes(b.nmes)) return;
  page.miniSimulation = b.mini;
  page.maxiSimulation = b.maxi;
  if (b.nmes <= avant) return;
  // rows beyond the old count keep what an earlier, longer page held: the typed columns start empty there
  for (int k = 1; k < c.NbGrandeurs; ++k) {
    const Tgrandeur* g = c.grandeurs[k];
    if (g->genreG != Variable || g->fonct->genreC != g_experimentale) continue;
    for (TVecteur* v : {page.ValeurVar[k].get(), page.IncertVar[k].get()}) {
      if (!v) continue;
      // Both ends are limited to the vector's size; a column shorter than the old count gives an
      // empty range.
      const size_t debut = std::min<size_t>(avant, v->size()), fin = std::min<size_t>(b.nmes, v->size());
      std::fill(v->begin() + static_cast<std::ptrdiff_t>(debut), v->begin() + static_cast<std::ptrdiff_t>(fin), NaN);
    }
  }
}

// --- tables ---

bool DonneesModifiables() {
  const int g = ctx().genreAcquisition;
  return g == 0 || g == 1 || g == 3 || DataModif;
}

// With uncertainties, each variable takes exactly two columns, text included: its second column is
// present but read-only. An uncertainty given by an expression is not editable either.
std::vector<TcolonneGrille> ColonnesVariab(bool incertitudes) {
  auto& c = ctx();
  const bool modifiables = DonneesModifiables();
  std::vector<TcolonneGrille> r;
  for (int n = 0; n < c.Variab.Nbre; ++n) {
    const TcodeGrandeur k = c.Variab.index[n];
    const Tgrandeur& g = *c.grandeurs[k];
    const TgenreCalcul genre = g.fonct->genreC;
    const bool texte = genre == g_texte;
    r.push_back({k, false, texte || genre == g_equation || (genre == g_experimentale && modifiables)});
    if (incertitudes) r.push_back({k, true, !texte && g.IncertCalcA->expression.empty()});
  }
  return r;
}

// A text constant has no uncertainty column here, so a column's position does not give its
// quantity; use the code held in the entry. Parameters are numbered from 1 and follow the
// constants, read-only.
std::vector<TcolonneGrille> ColonnesParam(bool incertitudes) {
  auto& c = ctx();
  std::vector<TcolonneGrille> r;
  for (int n = 0; n < c.Const.Nbre; ++n) {
    const TcodeGrandeur k = c.Const.index[n];
    const TgenreCalcul genre = c.grandeurs[k]->fonct->genreC;
    const bool texte = genre == g_texte;
    const bool editable = texte || genre == g_experimentale || genre == g_equation;
    r.push_back({k, false, editable});
    if (incertitudes && !texte) r.push_back({k, true, editable});
  }
  for (int p = 1; p <= c.NbreParamNormal() && p <= MaxParam; ++p) {
    const TcodeGrandeur k = BaseParam(ParamNormal) + p;
    r.push_back({k, false, false});
    if (incertitudes) r.push_back({k, true, false});
  }
  return r;
}

// For global constants the editable column is the uncertainty, not the value.
std::vector<TcolonneGrille> ColonnesParamGlb(bool incertitudes) {
  auto& c = ctx();
  std::vector<TcolonneGrille> r;
  for (int n = 0; n < c.ConstGlb.Nbre; ++n) {
    const TcodeGrandeur k = c.ConstGlb.index[n];
    r.push_back({k, false, false});
    if (incertitudes) r.push_back({k, true, true});
  }
  for (int p = 1; p <= c.NbreParamGlb() && p <= MaxParam; ++p) {
    const TcodeGrandeur k = BaseParam(ParamGlb) + p;
    r.push_back({k, false, false});
    if (incertitudes) r.push_back({k, true, false});
  }
  return r;
}

int PuissanceAffichage(double M, int p) {
  if (!(M > 0) || !std::isfinite(M)) return 0;
  // 1500 gives 3 and 0.02 gives -3. The factor 1.001 moves values just under a threshold up: 999.5
  // becomes 1000.4995 and gives 3 instead of 0.
  int puiss = 3 * static_cast<int>(std::floor(std::log10(1.001 * M) / 3));
  if (puiss != 0 && p != 0) {
    const int s = puiss + p;
    // It is the sum with p that must be a multiple of 3, rounded down: 3 with p = -2 gives 2 (sum
    // 0), and -3 with p = 1 gives -4 (sum -3). The negative branch is needed because integer
    // division rounds toward zero.
    puiss = 3 * (s >= 0 ? s / 3 : -((-s + 2) / 3)) - p;
  }
  return puiss;
}

double MaxAbsFini(const double* v, int n) {
  // four running maxima without branches, so that the loop runs in vector registers
  double m[4] = {0, 0, 0, 0};
  int i = 0;
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) {
      const double a = std::fabs(v[i + k]);
      // NaN and infinities compare false
      m[k] = a > m[k] && a < HUGE_VAL ? a : m[k];
    }
  // The last one to three values, when n is not a multiple of 4, go into the first maximum.
  for (; i < n; ++i) {
    const double a = std::fabs(v[i]);
    m[0] = a > m[0] && a < HUGE_VAL ? a : m[0];
  }
  return std::max(std::max(m[0], m[1]), std::max(m[2], m[3]));
}

namespace {
void SansPrefixe(Tgrandeur& g) {
  g.PuissAff = 0;
  g.CoeffAff = 1;
}

void Prefixe(Tgrandeur& g, int puiss) {
  // The clamp keeps the power within int8_t, and the coefficient is taken from the clamped power
  // so that the two agree: power 3 gives 0.001, which turns 1500 into 1.5.
  g.PuissAff = static_cast<int8_t>(std::clamp(puiss, -120, 120));
  g.CoeffAff = std::pow(10.0, -g.PuissAff);
}

// The unit allows a prefix: understood, not typed by the user, not a particular unit, a format of numbers.
bool UnitePrefixable(Tgrandeur& g) {
  try {
    (void)g.NomAff(0);  // brings UnitePart up to date
  } catch (const EUniteError&) {
    return false;
  }
  // The two comparisons exclude the whole range fLongueDuree..fTime, so they depend on the order
  // in which the formats are declared.
  return g.Correct && !g.UniteDonnee && !g.UnitePart && (g.FormatU < fLongueDuree || g.FormatU > fTime);
}
}  // namespace

void PrefixeVariab(Tgrandeur& g, const Tpage& page, bool editable) {
  SansPrefixe(g);
  if (g.fonct->genreC == g_texte || (editable && g.fonct->genreC == g_experimentale) || !UnitePrefixable(g)) return;
  if (g.nomUnite().empty() || g.FormatU == fDefaut) return;
  const TcodeGrandeur k = CodeGrandeur(&g);
  if (k == grandeurInconnue || !page.ValeurVar[k]) return;
  const TVecteur& v = *page.ValeurVar[k];
  // The column can be longer than the page and hold old values past its count; those must not
  // influence the power.
  const double M = MaxAbsFini(v.data(), std::min<int>(page.nmes(), static_cast<int>(v.size())));
  Prefixe(g, PuissanceAffichage(M, g.puissance));
}

// One power serves the quantity on every page and follows the largest value: 0.5 and 2500 give 3.
// Parameters skip the unit tests and count as having unit power 0.
void PrefixeConst(Tgrandeur& g, bool parametre) {
  SansPrefixe(g);
  auto& c = ctx();
  if (!parametre && (!UnitePrefixable(g) || g.nomUnite().empty())) return;
  if (g.FormatU == fDefaut) return;
  const TcodeGrandeur k = CodeGrandeur(&g);
  double M = 0;
  for (int p = 1; p <= c.NbrePages; ++p) {
    const double v = parametre ? c.pages[p]->ValeurParametre(k) : c.pages[p]->ValeurConst[k];
    if (std::isfinite(v)) M = std::max(M, std::fabs(v));
  }
  Prefixe(g, PuissanceAffichage(M, parametre ? 0 : g.puissance));
}

void PrefixeGlobal(Tgrandeur& g, double valeur, bool parametre) {
  SansPrefixe(g);
  if (!parametre && (!UnitePrefixable(g) || g.nomUnite().empty())) return;
  const double a = std::fabs(valeur);
  if (!(a > 0) || !std::isfinite(a)) return;
  // Unlike PuissanceAffichage, this has no 1.001 margin and ignores the unit's own power: 999.5
  // stays at 0, and 0.02 gives -3.
  Prefixe(g, 3 * static_cast<int>(std::floor(std::log10(a) / 3)));
}

double ResolutionTexte(const std::string& texte) {
  std::string m = texte.substr(0, texte.find_first_of("eE"));
  int dernier = -1, point = -1;
  for (int i = 0; i < static_cast<int>(m.size()); ++i) {
    if (m[i] >= '0' && m[i] <= '9') dernier = i;
    else if ((m[i] == '.' || m[i] == ',') && point < 0) point = i;
  }
  if (dernier < 0) return NaN;
  // decimals after the point up to the last digit
  const int decimales = point >= 0 && point < dernier ? dernier - point : 0;
  // Typed trailing zeros count: "2.50" gives 0.005 where "2.5" gives 0.05. A point with no digit
  // after it adds nothing, so "12." gives 0.5.
  double r = 0.5 * std::pow(10.0, -decimales);
  const size_t e = texte.find_first_of("eE");
  if (e != std::string::npos) {
    int exposant = 0;
    const char* debut = texte.data() + e + 1;
    // from_chars does not accept a leading plus sign. An exponent that cannot be read leaves the
    // mantissa's resolution: "2.5e3" gives 50, "2.5e" gives 0.05.
    if (*debut == '+') ++debut;
    if (std::from_chars(debut, texte.data() + texte.size(), exposant).ec == std::errc()) r *= std::pow(10.0, exposant);
  }
  return r;
}

std::optional<double> ValeurSuivante(const double* v, int n, double resolution) {
  if (n <= 2 || !std::isfinite(resolution)) return std::nullopt;
  const double pas1 = v[n - 1] - v[n - 2], pas2 = v[n - 2] - v[n - 3];
  // With a resolution of 0.05, the values 1, 1.5, 2 give 2.5, while 1, 1.5, 2.06 give nothing
  // because the steps differ by 0.06. A NaN among the last three values makes a step non-finite
  // and also stops here.
  if (!std::isfinite(pas1) || !std::isfinite(pas2) || !(std::fabs(pas1 - pas2) < resolution)) return std::nullopt;
  return v[n - 1] + pas1;
}

void RecalculIncertitudes(TcodeGrandeur depuis) {
  auto& c = ctx();
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage& page = *c.pages[p];
    // Each page's variables and constants are bound before its uncertainties are computed; the
    // loop ends on the last page, hence the second binding below.
    AffecteVariableP(page, false);
    AffecteConstParam(page);
    for (int k = depuis; k < c.NbGrandeurs; ++k) CalculIncertG(page, k);
  }
  if (Tpage* p = c.pageCouranteP()) {
    AffecteVariableP(*p, false);
    AffecteConstParam(*p);
  }
}
