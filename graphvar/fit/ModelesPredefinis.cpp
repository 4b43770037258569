/*
 * Gives each predefined kind its counts of control points and parameters, and writes the text of
 * its model. LignesModeleGr first settles the parameter names, then builds from them the "=" line
 * to fit and, for some kinds, ":=" lines that draw asymptotes, tangents or envelopes, so a name
 * changed because of a clash is carried into the lines that use it. Whether a name is taken is
 * asked of a callback; two rules are offered here, one for the models of the pages and one for the
 * global models, and both read the current context. The options are passed in, so the text depends
 * only on the arguments and the callback.
 */
#include "fit/ModelesPredefinis.h"

#include <algorithm>

#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"

namespace {

// Table is indexed by the value of the enum, so its rows must stay in the order of TgenreModeleGr.
// A missing row would be filled with zeros without any error, whereas one too many does not
// compile.
struct TgenreTable {
  int points, parametres;
};
// By kind ordinal.
constexpr TgenreTable Table[NbreGenresModeleGr] = {
    {2, 2},  // mgAffine
    {3, 3},  // mgParabolique
    {2, 4},  // mgSinus
    {3, 5},  // mgSinusAmorti
    {1, 2},  // mgEchelon
    {2, 2},  // mgPuissance
    {3, 5},  // mgSinusDiverge
    {1, 2},  // mgRadio
    {0, 0},  // mgManuel
    {3, 5},  // mgQualite
    {1, 2},  // mgPasseBas1
    {1, 2},  // mgPasseHaut1
    {2, 3},  // mgPasseBande
    {2, 3},  // mgPasseBas2
    {2, 3},  // mgPasseHaut2
    {2, 2},  // mgHyperbolique
    {1, 1},  // mgLineaire
    {2, 4},  // mgSigmoide
    {2, 3},  // mgGauss
    {2, 3},  // mgLorentz
    {4, 4},  // mgAffineDouble
    {2, 3},  // mgLogistique
    {2, 3},  // mgDoubleExponentielle
};

// A parameter name of a kind: its text and whether it is numbered.
struct Tnom {
  std::string texte;
  // False by default, so an entry written with its text alone, such as T, is used as it stands
  // even if the name is taken.
  bool numerote = false;
};

}  // namespace

// Takes a wide integer so that a number that has been read can be tested before it is converted to
// the enum: 22 is accepted, -1 and 23 are not.
bool GenreModeleValide(long long ordinal) { return ordinal >= 0 && ordinal < NbreGenresModeleGr; }

// An invalid kind has 0 points, like mgManuel, so loops over its points simply do not run.
int NbrePointsGr(TgenreModeleGr g) { return GenreModeleValide(g) ? Table[g].points : 0; }
int NbreParamGr(TgenreModeleGr g) { return GenreModeleValide(g) ? Table[g].parametres : 0; }

ToptionsLignesModele OptionsLignesCourantes() {
  const TOptionsModele& o = optionsModele();
  // The values follow the order of the fields in ToptionsLignesModele. All four are bool, so
  // swapping two would compile and silently change the lines.
  return {o.ModeleCosinus, o.ModeleDecibel, o.ModeleQualite, reglages().AngleEnDegre};
}

// Looks in turn at the quantities, the global parameters and the model parameters. A global
// parameter blocks the name whether used or not, while a model parameter blocks it only if a model
// before numero depends on it.
bool NomParametrePris(const std::string& nom, int numero) {
  auto& c = ctx();
  const TcodeGrandeur code = IndexNomGrandeur(nom);
  // A code from MaxGrandeurs upward does not settle the matter; the loops on the parameters
  // decide.
  if (code != grandeurInconnue && code < MaxGrandeurs) return true;
  for (int k = 1; k <= std::clamp(c.NbreParamGlb(), 0, MaxParam); ++k)
    if (c.parametres[0][k] && c.parametres[0][k]->nom == nom) return true;
  // the parameters of the models that stay: a replaced model leaves its names free
  for (int k = 1; k <= std::clamp(c.NbreParamNormal(), 0, MaxParam); ++k) {
    const Tgrandeur* p = c.parametres[ParamNormal - ParamGlb][k].get();
    if (!p || p->nom != nom) continue;
    // For numero 3 this examines models 1 and 2. The bound of 5 keeps m within the four model
    // slots whatever number is passed.
    for (int m = 1; m < std::min(numero, 5); ++m)
      if (c.fonctionTheorique[m] && c.fonctionTheorique[m]->depend.test(CodeParam(ParamNormal, k))) return true;
  }
  return false;
}

// The mirror of NomParametrePris: here any model parameter blocks the name, and a global one does
// so only if a global model before numero uses it.
bool NomParametreGlbPris(const std::string& nom, int numero) {
  auto& c = ctx();
  const TcodeGrandeur code = IndexNomGrandeur(nom);
  if (code != grandeurInconnue && code < MaxGrandeurs) return true;
  for (int k = 1; k <= std::clamp(c.NbreParamNormal(), 0, MaxParam); ++k)
    if (c.parametres[ParamNormal - ParamGlb][k] && c.parametres[ParamNormal - ParamGlb][k]->nom == nom) return true;
  for (int k = 1; k <= std::clamp(c.NbreParamGlb(), 0, MaxParam); ++k) {
    const Tgrandeur* p = c.parametres[0][k].get();
    if (!p || p->nom != nom) continue;
    for (int m = 1; m < std::min(numero, 5); ++m)
      if (c.fonctionTheoriqueGlb[m] && c.fonctionTheoriqueGlb[m]->depend.test(CodeParam(ParamGlb, k))) return true;
  }
  return false;
}

// Appends the number twice at most, and the second result is returned without being tested. An
// empty callback leaves the name as it is.
std::string NumeroteNom(const std::string& nom, int numero, const std::function<bool(const std::string&)>& pris) {
  std::string r = nom;
  const std::string suffixe = std::to_string(numero);
  if (pris && pris(r)) {
    r += suffixe;
    if (pris(r)) r += suffixe;
  }
  return r;
}

TlignesModeleGr LignesModeleGr(TgenreModeleGr g, const std::string& X, const std::string& Y, int numero,
                               const ToptionsLignesModele& o, const std::function<bool(const std::string&)>& pris) {
  TlignesModeleGr r;
  // mgManuel has no predefined text: names and lines both come back empty.
  if (!GenreModeleValide(g) || g == mgManuel) return r;
  const std::string qm = o.qualite ? "Q" : "m";
  const std::string X0 = X + "0";
  std::vector<Tnom> noms;
  // The order of the names is the numbering of the parameters that TmodeleGr uses to place its
  // points, and their count must match Table. Changing the order here means changing the formulas
  // there and the lines below.
  switch (g) {
    case mgAffine:
    case mgPuissance: noms = {{"a", true}, {"b", true}}; break;
    case mgParabolique: noms = {{"a", true}, {"b", true}, {"c", true}}; break;
    case mgSinus: noms = {{"a", true}, {"b", true}, {"T"}, {"φ", true}}; break;
    case mgSinusAmorti:
    case mgSinusDiverge: noms = {{"a", true}, {"b", true}, {"T"}, {"φ", true}, {"τ", true}}; break;
    case mgEchelon:
    case mgRadio: noms = {{"a", true}, {"τ", true}}; break;
    case mgQualite: noms = {{"a", true}, {"b", true}, {"ω0", true}, {"λ"}, {"φ", true}}; break;
    case mgPasseBas1:
    case mgPasseHaut1: noms = {{"G0", true}, {X0, true}}; break;
    case mgPasseBande:
    case mgPasseBas2:
    case mgPasseHaut2: noms = {{"G0", true}, {X0, true}, {qm}}; break;
    case mgHyperbolique: noms = {{"Vm"}, {"KM"}}; break;
    case mgLineaire: noms = {{"a", true}}; break;
    case mgSigmoide: noms = {{Y + "min"}, {Y + "max"}, {X0}, {"b", true}}; break;
    case mgGauss: noms = {{"A", true}, {X0}, {"σ", true}}; break;
    case mgLorentz: noms = {{"A", true}, {X0}, {"Γ", true}}; break;
    case mgAffineDouble: noms = {{"a", true}, {"b", true}, {"a", true}, {"b", true}}; break;
    case mgLogistique: noms = {{Y + "0"}, {X + "m"}, {"δ" + X}}; break;
    case mgDoubleExponentielle: noms = {{Y + "0"}, {"τ1"}, {"τ2"}}; break;
    case mgManuel: break;
  }
  // Slot 0 stays empty so that names are numbered from 1 like the parameters. The bound of 5 is
  // the last slot of nomParam.
  for (size_t i = 0; i < noms.size() && i < 5; ++i)
    r.nomParam[i + 1] = noms[i].numerote ? NumeroteNom(noms[i].texte, numero, pris) : noms[i].texte;
  // p(k): the name of parameter k; lines are built with the names already numbered
  auto p = [&r](int k) { return r.nomParam[static_cast<size_t>(k)]; };
  const std::string s = o.cosinus ? "cos" : "sin";
  // A full turn in the chosen angle unit, so that the argument grows by one turn when X grows by
  // T: with T = 4 in degrees, X = 1 gives 90.
  const std::string F = o.degre ? "360" : "2*π";
  auto& l = r.lignes;
  // The ":=" makes compileLignes in Modelisation.cpp take the line as a drawn function and not as
  // a model to fit.
  const std::string YX = Y + "(" + X + "):=";
  switch (g) {
    case mgLineaire: l = {Y + "=" + p(1) + "*" + X}; break;
    case mgAffine:
    case mgAffineDouble: l = {Y + "=" + p(1) + "*" + X + "+" + p(2)}; break;
    case mgParabolique: l = {Y + "=" + p(1) + "+" + p(2) + "*" + X + "+" + p(3) + "*" + X + "^2"}; break;
    case mgRadio:
      // The second line is the tangent at the origin, which reaches zero when X equals the time
      // constant.
      l = {Y + "=" + p(1) + "*exp(-" + X + "/" + p(2) + ")", YX + p(1) + "*(1-" + X + "/" + p(2) + ")"};
      break;
    case mgEchelon:
      // The drawn lines are the final value and the tangent at the origin; they cross when X
      // equals the time constant.
      l = {Y + "=" + p(1) + "*(1-exp(-" + X + "/" + p(2) + "))", YX + p(1), YX + p(1) + "*" + X + "/" + p(2)};
      break;
    case mgPuissance: l = {Y + "=" + p(1) + "*" + X + "^" + p(2)}; break;
    case mgSinus: l = {Y + "=" + p(1) + "+" + p(2) + "*" + s + "(" + F + "*" + X + "/" + p(3) + "+" + p(4) + ")"}; break;
    case mgSinusDiverge:
    case mgSinusAmorti: {
      // The same envelope text serves the model and its two bounding curves, so they cannot drift
      // apart.
      const std::string e = g == mgSinusAmorti ? "exp(-" + X + "/" + p(5) + ")" : "exp(" + X + "/" + p(5) + ")";
      l = {Y + "=" + p(1) + "+" + p(2) + "*" + s + "(" + F + "*" + X + "/" + p(3) + "+" + p(4) + ")*" + e,
           YX + p(1) + "+" + p(2) + "*" + e, YX + p(1) + "-" + p(2) + "*" + e};
      break;
    }
    // The square root needs a damping factor between -1 and 1. The envelope has the time constant
    // 1/(p4*p3), which is where TmodeleGr places point 3.
    case mgQualite: {
      const std::string e = "exp(-" + p(4) + "*" + p(3) + "*" + X + ")";
      l = {Y + "=" + p(1) + "+" + p(2) + "*" + s + "(" + p(3) + "*" + X + "*sqrt(1-" + p(4) + "^2)+" + p(5) + ")*" + e,
           YX + p(1) + "+" + p(2) + "*" + e, YX + p(1) + "-" + p(2) + "*" + e};
      break;
    }
    // The flat asymptote and the sloping one meet at X = p(2), where the linear gain is G0 divided
    // by the square root of 2.
    case mgPasseBas1:
      if (o.decibel)
        l = {Y + "=" + p(1) + "-20*log(abs(1+j*" + X + "/" + p(2) + "))", YX + p(1),
             YX + p(1) + "-20*log(" + X + "/" + p(2) + ")"};
      else
        l = {Y + "=" + p(1) + "/abs(1+j*" + X + "/" + p(2) + ")", YX + p(1), YX + p(1) + "*" + p(2) + "/" + X};
      break;
    case mgPasseHaut1:
      if (o.decibel)
        l = {Y + "=" + p(1) + "+20*log(" + X + "/" + p(2) + ")-20*log(abs(1+j*" + X + "/" + p(2) + "))", YX + p(1),
             YX + p(1) + "+20*log(" + X + "/" + p(2) + ")"};
      else
        l = {Y + "=" + p(1) + "*" + X + "/" + p(2) + "/abs(1+j*" + X + "/" + p(2) + ")", YX + p(1),
             YX + p(1) + "*" + X + "/" + p(2)};
      break;
    case mgPasseBande: {
      // times Q and divided by Q, in either form of the third parameter (Q = 1/(2·m))
      const std::string surQ = o.qualite ? "/" + p(3) : "*2*" + p(3), parQ = o.qualite ? "*" + p(3) : "/2/" + p(3);
      // The gap is zero at X = p(2), where the gain is therefore G0. Far from it one term
      // dominates, which gives the two sloping lines; they cross at G0/Q, the height of control
      // point 2.
      const std::string ecart = "(" + X + "/" + p(2) + "-" + p(2) + "/" + X + ")" + parQ;
      if (o.decibel)
        l = {Y + "=" + p(1) + "-20*log(abs(1+j*" + ecart + "))", "'" + YX + p(1) + "-20*log(" + X + "/" + p(2) + parQ + ")",
             "'" + YX + p(1) + "+20*log(" + X + "/" + p(2) + surQ + ")"};
      else
        l = {Y + "=" + p(1) + "/abs(1+j*" + ecart + ")", "'" + YX + p(1) + "*" + p(2) + "/" + X + surQ,
             "'" + YX + p(1) + "*" + X + "/" + p(2) + surQ};
      break;
    }
    case mgPasseBas2:
    case mgPasseHaut2: {
      const std::string u = X + "/" + p(2);
      // At X = p(2), 1 and the squared term cancel and D is 1/Q, or 2*m, so the gain there is
      // G0*Q, the height of control point 2. The high-pass kind only adds the squared ratio as a
      // factor.
      const std::string D = o.qualite ? "abs(1+j*" + u + "/" + p(3) + "-(" + u + ")^2)"
                                      : "abs(1+2*j*" + p(3) + "*" + u + "-(" + u + ")^2)";
      if (g == mgPasseBas2) {
        if (o.decibel) l = {Y + "=" + p(1) + "-20*log(" + D + ")", YX + p(1), YX + p(1) + "-40*log(" + u + ")"};
        else l = {Y + "=" + p(1) + "/" + D, YX + p(1), YX + p(1) + "*(" + p(2) + "/" + X + ")^2"};
      } else {
        if (o.decibel)
          l = {Y + "=" + p(1) + "+40*log(" + u + ")-20*log(" + D + ")", YX + p(1), YX + p(1) + "+40*log(" + u + ")"};
        else l = {Y + "=" + p(1) + "*(" + u + ")^2/" + D, YX + p(1), YX + p(1) + "*(" + u + ")^2"};
      }
      break;
    }
    case mgSigmoide:
      // A negative exponent makes the curve rise from p(1) to p(2), and a positive one reverses
      // it. At X = p(3) it is halfway for any exponent.
      l = {Y + "=" + p(1) + "+(" + p(2) + "-" + p(1) + ")/(1+(" + X + "/" + p(3) + ")^" + p(4) + ")"};
      break;
    case mgLogistique: l = {Y + "=" + p(1) + "/(1+exp((" + p(2) + "-" + X + ")/" + p(3) + "))"}; break;
    case mgDoubleExponentielle:
      // Starts from zero: with time constants 1 and 3, X = 0 gives 1 + 1/2 - 3/2 = 0. The
      // expression is undefined when the two are equal.
      l = {Y + "=" + p(1) + "*(1+exp(-" + X + "/" + p(2) + ")*" + p(2) + "/(" + p(3) + "-" + p(2) + ")+exp(-" + X + "/" +
           p(3) + ")*" + p(3) + "/(" + p(2) + "-" + p(3) + "))"};
      break;
    case mgHyperbolique: l = {Y + "=" + p(1) + "*" + X + "/(" + p(2) + "+" + X + ")"}; break;
    case mgGauss: l = {Y + "=" + p(1) + "*exp(-((" + X + "-" + p(2) + ")/" + p(3) + ")^2/2)"}; break;
    case mgLorentz: l = {Y + "=" + p(1) + "/((" + X + "-" + p(2) + ")^2+(" + p(3) + "/2)^2)"}; break;
    case mgManuel: break;
  }
  return r;
}
