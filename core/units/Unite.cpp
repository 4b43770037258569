/*
 * Does the arithmetic of units on small integer exponents: a product adds them, a quotient
 * subtracts them, a power multiplies them and a root divides them. Results are computed in wider
 * integers and checked against the 8-bit range before they are stored, and a failure goes through
 * setErreurUnite, which marks the unit invalid and throws. An operand that is already invalid
 * usually spreads its state without a throw; VerifUniteEgale raises instead. The power of ten is
 * written through setPuissance during arithmetic so that coeffSI stays in step with it.
 */
#include "units/Unite.h"

#include <limits>
#include <string>

#include "base/Reglages.h"
#include "numeric/Vecteur.h"
#include "units/MessagesUnite.h"

namespace {

bool dansInt8(int v) {
  return v >= std::numeric_limits<int8_t>::min() && v <= std::numeric_limits<int8_t>::max();
}

constexpr const char* NomsPbUnite[] = {"h", "heure", "min", "minute", "j", "jour", "ua"};

}  // namespace

Tunite::Tunite() { Init(); }

void Tunite::Init() {
  FnomUnite.clear();
  FnomComplet.clear();
  nom.clear();
  PuissAff = 0;
  CoeffAff = 1;
  remetExposants();
  Adaptable = false;
  UniteDonnee = false;
  UniteImposee = false;
  PrefixeImpose = false;
  isCelsius = false;
  FormatU = fDefaut;
  // Display precision is taken from the settings at this moment; a later change of the setting
  // does not reach units already initialized.
  PrecisionU = reglages().ChiffresSignif;
}

void Tunite::remetExposants() {
  puissance = 0;
  coeffSI = 1;
  sansDim = tuVide;
  Dimension.fill(0);
  DimensionPart.fill(0);
  Correct = true;
}

void Tunite::setErreurUnite() {
  Correct = false;
  throw EUniteError(std::string(MsgUniteIncorrecte));
}

int8_t Tunite::borne(int v) {
  // setErreurUnite does not return, so the cast below sees only values from -128 to 127.
  if (!dansInt8(v)) setErreurUnite();
  return static_cast<int8_t>(v);
}

void Tunite::setPuissance(int p) {
  puissance = borne(p);
  // coeffSI is derived from the power, 3 giving 1000, so code that changes puissance alone would
  // leave a stale factor.
  coeffSI = PuissanceDix(puissance);
}

void Tunite::RecopieUnite(const Tunite& U) {
  if (&U == this) return;
  FnomUnite = U.FnomUnite;
  puissance = U.puissance;
  sansDim = U.sansDim;
  coeffSI = U.coeffSI;
  Dimension = U.Dimension;
  DimensionPart = U.DimensionPart;
  Correct = U.Correct;
  Adaptable = U.Adaptable;
  UniteDonnee = U.UniteDonnee;
  UniteImposee = U.UniteImposee;
  PrefixeImpose = U.PrefixeImpose;
  isCelsius = U.isCelsius;
}

void Tunite::prendExposants(const Tunite& u) {
  // The factor is recomputed from the power rather than copied. The unit's text is left alone,
  // unlike in RecopieUnite.
  setPuissance(u.puissance);
  Dimension = u.Dimension;
  DimensionPart = u.DimensionPart;
  Correct = u.Correct;
  Adaptable = u.Adaptable;
  sansDim = u.sansDim;
}

void Tunite::Assign(const Tunite& U) {
  RecopieUnite(U);
  nom = U.nom;
}

void Tunite::setUniteComplet(std::string_view symbole, std::string_view nomComplet, int puiss, int m, int kg, int s,
                             int A, int K, int mol, int cd) {
  FnomUnite = symbole;
  FnomComplet = nomComplet;
  setPuissance(puiss);
  // Same order as the slots of Dimension; the parameters must be passed in that order too.
  const int exposants[NbreDimension] = {m, kg, s, A, K, mol, cd};
  for (int i = 0; i < NbreDimension; ++i) Dimension[i] = borne(exposants[i]);
  UniteDonnee = true;
  UnitePart = false;
  isCelsius = false;
}

void Tunite::assignAngle() {
  // "°" and "rad" of the other named units
  Assign(UnitesNommeesAutres()[reglages().AngleEnDegre ? 5 : 1]);
}

bool Tunite::isAngle() const {
  // An angle is either marked as one or has no dimension at all, so a plain number such as a ratio
  // of lengths also passes.
  if (sansDim == tuDegre || sansDim == tuRadian) return true;
  for (int8_t e : Dimension)
    if (e != 0) return false;
  return true;
}

bool Tunite::PbUnite() const {
  // Matches the exact text, symbol or full name, and not the exponents: a compound text such as
  // "m/h" is not found.
  for (const char* n : NomsPbUnite)
    if (FnomUnite == n) return true;
  return false;
}

void Tunite::InverseUnite() {
  if (!Correct) return;
  // Negated exponents go to temporaries first: -128 would become 128 and raise, and the unit must
  // then keep its old exponents.
  std::array<int8_t, NbreDimension> d;
  std::array<int8_t, NbreDimensionPart> dp;
  for (int i = 0; i < NbreDimension; ++i) d[i] = borne(-Dimension[i]);
  for (int i = 0; i < NbreDimensionPart; ++i) dp[i] = borne(-DimensionPart[i]);
  setPuissance(-puissance);
  Dimension = d;
  DimensionPart = dp;
  sansDim = tuVide;
}

namespace {

// Exponents of a × b (signe 1) or a ÷ b (signe -1), before the range check.
struct SommeExposants {
  // Plain int, because the sum of two 8-bit exponents can leave their range: 100 + 100 gives 200,
  // which valide() refuses.
  int puiss;
  std::array<int, NbreDimension> dim;
  std::array<int, NbreDimensionPart> part;
  SommeExposants(const Tunite& a, const Tunite& b, int signe) {
    puiss = a.puissance + signe * b.puissance;
    for (int i = 0; i < NbreDimension; ++i) dim[i] = a.Dimension[i] + signe * b.Dimension[i];
    for (int i = 0; i < NbreDimensionPart; ++i) part[i] = a.DimensionPart[i] + signe * b.DimensionPart[i];
  }
  bool valide() const {
    if (!dansInt8(puiss)) return false;
    for (int v : dim)
      if (!dansInt8(v)) return false;
    for (int v : part)
      if (!dansInt8(v)) return false;
    return true;
  }
};

}  // namespace

// Shared by the products and quotients: the new exponents are written only once all of them fit.
static void appliqueExposants(Tunite& u, const SommeExposants& s) {
  // The power of ten is left to the caller, which passes it to the protected setPuissance to
  // refresh coeffSI as well.
  for (int i = 0; i < NbreDimension; ++i) u.Dimension[i] = static_cast<int8_t>(s.dim[i]);
  for (int i = 0; i < NbreDimensionPart; ++i) u.DimensionPart[i] = static_cast<int8_t>(s.part[i]);
}

void Tunite::PlusUnite(const Tunite& U) {
  Correct = Correct && U.Correct;
  if (!Correct) return;
  SommeExposants s(*this, U, 1);
  if (!s.valide()) setErreurUnite();
  appliqueExposants(*this, s);
  setPuissance(s.puiss);
  Adaptable = Adaptable || U.Adaptable;
  // A kind survives a product when one factor alone has it: radian times a plain unit stays
  // radian, while radian times radian has none.
  if (U.sansDim != tuVide) sansDim = sansDim != tuVide ? tuVide : U.sansDim;
}

void Tunite::MoinsUnite(const Tunite& U) {
  Correct = Correct && U.Correct;
  if (!Correct) return;
  SommeExposants s(*this, U, -1);
  if (!s.valide()) setErreurUnite();
  appliqueExposants(*this, s);
  setPuissance(s.puiss);
  Adaptable = Adaptable || U.Adaptable;
  // Dividing by a plain unit keeps this unit's kind; dividing by one that has a kind, as in degree
  // over degree, clears it.
  if (U.sansDim != tuVide) sansDim = tuVide;
}

void Tunite::AdUnite(char op, const Tunite& Ug, const Tunite& Ud) {
  // Flags and kinds are read before anything is written, since Ug or Ud may be this very unit.
  const bool correct = Ug.Correct && Ud.Correct;
  const bool adaptable = Ug.Adaptable || Ud.Adaptable;
  const TuniteSansDim kg = Ug.sansDim, kd = Ud.sansDim;
  Correct = correct;
  if (!correct) {
    coeffSI = 1;
    return;
  }
  // The signs act on exponents: '+' combines the units as a product and '-' as a quotient. With
  // another operator the present exponents stay.
  if (op == '+' || op == '-') {
    SommeExposants s(Ug, Ud, op == '+' ? 1 : -1);
    if (!s.valide()) setErreurUnite();
    appliqueExposants(*this, s);
    setPuissance(s.puiss);
    TuniteSansDim kind = tuVide;
    if (op == '+') {
      if (kg != tuVide && kd == tuVide) kind = kg;
      else if (kg == tuVide && kd != tuVide) kind = kd;
    } else if (kd == tuVide) {
      kind = kg;
    }
    sansDim = kind;
  } else {
    coeffSI = PuissanceDix(puissance);
  }
  Adaptable = adaptable;
  UniteImposee = false;
  PrefixeImpose = false;
}

// Raises the unit to the power n for '*' and takes the n-th root for '/'. With n = 2, m.s^-2
// becomes m^2.s^-4 by '*', and m^2 becomes m by '/'.
void Tunite::PuissUnite(char op, int n) {
  if (!Correct) return;
  if (op != '*' && op != '/') return;
  std::array<int, NbreDimension> d;
  std::array<int, NbreDimensionPart> dp;
  int p;
  if (op == '*') {
    // long long: n comes from user formulas and may be large
    auto produit = [&](int v) {
      long long r = static_cast<long long>(v) * n;
      if (r < -128 || r > 127) setErreurUnite();
      return static_cast<int>(r);
    };
    p = produit(puissance);
    for (int i = 0; i < NbreDimension; ++i) d[i] = produit(Dimension[i]);
    for (int i = 0; i < NbreDimensionPart; ++i) dp[i] = produit(DimensionPart[i]);
  } else {
    // Must come before the remainders, which are undefined for a zero divisor.
    if (n == 0) setErreurUnite();
    if (puissance % n != 0) setErreurUnite();
    p = puissance / n;
    for (int i = 0; i < NbreDimension; ++i) {
      if (Dimension[i] % n != 0) setErreurUnite();
      d[i] = Dimension[i] / n;
    }
    for (int i = 0; i < NbreDimensionPart; ++i) dp[i] = DimensionPart[i] / n;
  }
  // A root can still overflow here: -128 divided by -1 is 128.
  for (int i = 0; i < NbreDimension; ++i) Dimension[i] = borne(d[i]);
  for (int i = 0; i < NbreDimensionPart; ++i) DimensionPart[i] = borne(dp[i]);
  setPuissance(p);
  if (n != 1) sansDim = tuVide;
}

void Tunite::MulUnite(char op, const Tunite& U, int n) {
  const bool correct = Correct && U.Correct;
  const bool adaptable = Adaptable || U.Adaptable;
  Correct = correct;
  if (!correct) return;
  if (op != '*' && op != '/') return;
  Tunite r;  // U may be self
  r.RecopieUnite(U);
  if (op == '/') {
    if (n == 0) setErreurUnite();
    // Particular exponents must divide exactly, and this is tested before PuissUnite does its
    // integer division: h^2 with n = 2 gives h, h^1 raises.
    for (int8_t e : U.DimensionPart)
      if (e % n != 0) setErreurUnite();
  }
  try {
    r.PuissUnite(op, n);
  } catch (const EUniteError&) {
    // The failure inside PuissUnite marked the working copy; raising again marks this unit invalid
    // too.
    setErreurUnite();
  }
  Dimension = r.Dimension;
  DimensionPart = r.DimensionPart;
  setPuissance(r.puissance);
  sansDim = n != 1 ? tuVide : U.sansDim;
  Adaptable = adaptable;
}

// Ignores the power of ten, so km equals m, but requires the same kind.
bool Tunite::UniteEgale(const Tunite& U) const { return sansDim == U.sansDim && Dimension == U.Dimension; }

bool UnitesIdentiques(const Tunite& U1, const Tunite& U2) {
  // Stricter on the power and silent on the kind, the reverse of UniteEgale; an invalid unit is
  // identical to nothing.
  return U1.Correct && U2.Correct && U1.puissance == U2.puissance && U1.Dimension == U2.Dimension;
}

void Tunite::VerifUniteEgale(Tunite& U1, Tunite& U2) {
  if (!U1.Correct || !U2.Correct) setErreurUnite();
  if (!U1.Adaptable && !U2.Adaptable) {
    // with UniteSI on, values are computed in coherent units, so km and m may be added
    if (U1.Dimension != U2.Dimension || (!reglages().UniteSI && U1.puissance != U2.puissance)) setErreurUnite();
    RecopieUnite(U1);
  } else if (U1.Adaptable && U2.Adaptable) {
    // RecopieUnite copies Adaptable too, so the result stays open and can still take a unit later.
    RecopieUnite(U2);
  } else {
    // the open unit (a parameter) takes the other one; self may be either of them
    Tunite& fixe = U1.Adaptable ? U2 : U1;
    Tunite& ouverte = U1.Adaptable ? U1 : U2;
    // The copy is not adaptable, so the parameter stops being open once it has received it: a
    // later comparison with another dimension raises.
    Tunite copie;
    copie.RecopieUnite(fixe);
    ouverte.RecopieUnite(copie);
    RecopieUnite(copie);
  }
}
