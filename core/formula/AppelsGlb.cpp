// Calls of the column functions: names, argument forms and the rules that keep some of them alone.
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Analyse.h"
#include "formula/MessagesFormule.h"

namespace {
// Functions whose call has to open the formula: AppelFonctionGlb refuses them when the stack
// already holds an operand, as in 2*Filtrage(...), and refuses most of them when text follows.
bool Isolee(TCodeFonctionGlb code) {
  switch (code) {
    case Filtrage: case Harmonique: case CodeCorrelation: case Equation: case Surface: case LissageGlissant:
    case LissageCentre: case Integrale:
      return true;
    default:
      return false;
  }
}

// The position in the name table is the enum value, so both tables must keep the order of
// TCodeFonctionGlb. The name must come in capitals. Empty entries are skipped, otherwise the empty
// token at the end of the text would match one.
int CodeGlb(const std::string& m) {
  for (const auto* table : {&NomFonctionGlb, &NomFonctionGlbAnglais})
    for (int k = 0; k < NbreFonctionGlb; ++k)
      if (*(*table)[k] && m == (*table)[k]) return k;
  return -1;
}
}  // namespace

// Lets Nom push the name as a node, then pops it and keeps only the quantity it refers to. An
// index is accepted but dropped: x[2] gives x. With variable set, parameters and constants are
// refused.
Tgrandeur* EtatCompilation::ArgumentGrandeur(bool variable) {
  if (!MotEstNom()) Echec(MsgVariableAttendue);
  Nom();
  Arbre a = Depile();
  Tgrandeur* g = nullptr;
  if (a->TypeElement == Grandeur) g = a->Pvar;
  else if (a->TypeElement == GrandeurIndicee) g = a->Pvariab;
  if (!g) Echec(MsgVariableAttendue);
  if (g->fonct && g->fonct->genreC == g_texte) Echec(MsgGrandeurTexte);
  if (variable && g->genreG != Variable) Echec(MsgVariableAttendue);
  return g;
}

// Returns false with nothing consumed when the word names no column function, so the caller can
// try another reading. Once a name has matched, an error leaves through Echec, and trees still
// held in Arbre locals are freed on the way out. On success one new node lies on the stack.
bool EtatCompilation::AppelFonctionGlb() {
  auto virgule = [&] {
    if (!Separateur()) Echec(MsgManqueVirgule);
  };
  auto expression = [&] {
    Expression();
    return Depile();
  };
  // E or E = E2, the latter read as E - E2
  auto equation = [&] {
    Expression();
    if (CodeOperateur() == U'=') {
      MotSuivant();
      Expression();
      // Both sides are on the stack here, and Operation joins them into one tree, which is why a
      // single Depile suffices.
      Operation(U'-');
    }
    return Depile();
  };
  // release() passes ownership of the operands to the new node. Note the order of the last two
  // arguments: x, then y.
  auto noeud = [&](TCodeFonctionGlb code, Arbre operande, Arbre debut, Arbre fin, Tgrandeur* x, Tgrandeur* y) {
    Empile(NouvelleFonctionGlb(code, operande.release(), debut.release(), fin.release(), x, y));
  };

  // The written form d(y)/d(x) is tested before the name tables. It needs the parenthesis right
  // after the d, so a quantity named d can still be used by itself.
  if (mot == U"d" && car == U'(') {
    MotSuivant();
    Requiert(U'(', MsgManqueParOuvrante);
    Tgrandeur* y = ArgumentGrandeur(true);
    Requiert(U')', MsgManqueParFermante);
    Requiert(U'/', MsgManqueVirgule);
    if (mot != U"d") Echec(MsgManqueVirgule);
    MotSuivant();
    Requiert(U'(', MsgManqueParOuvrante);
    Tgrandeur* x = ArgumentGrandeur(true);
    Requiert(U')', MsgManqueParFermante);
    noeud(Derivee, nullptr, nullptr, nullptr, x, y);
    return true;
  }
  const int k = CodeGlb(Majuscules(mot));
  if (k < 0) return false;
  TCodeFonctionGlb code = static_cast<TCodeFonctionGlb>(k);
  if (Isolee(code) && nbPile > 0) Echec(MsgIsolement);
  if (code == PythonVar || code == PythonConst) {
    // These two take no parentheses; the node carries the quantity being defined.
    MotSuivant();
    noeud(code, nullptr, nullptr, nullptr, f.addrY, nullptr);
    return true;
  }
  if (code == FonctionPage && !ctx().FonctionPagePermise) Echec(MsgPageNonPermise);
  MotSuivant();
  Requiert(U'(', MsgManqueParOuvrante);
  switch (code) {
    case MoyenneFFT:
    case SommeFFT:
      // Has to precede the reading of the operand, which may then use the frequency.
      permis.set(cFrequence);
      [[fallthrough]];
    case Minimum: case Maximum: case MoyenneAll: case Somme: case EcartType:
      noeud(code, expression(), nullptr, nullptr, nullptr, nullptr);
      break;
    case Moyenne: case Efficace: case EfficaceAll: case Initial: case RetardCorr: case PhaseContinue:
      noeud(code, nullptr, nullptr, nullptr, ArgumentGrandeur(true), nullptr);
      break;
    case Frequence: case FrequenceInstantanee: case RmsInstantanee: {
      Tgrandeur* v = ArgumentGrandeur(true);
      Arbre fin = Separateur() ? expression() : nullptr;
      noeud(code, nullptr, nullptr, std::move(fin), v, nullptr);
      break;
    }
    case Phase: {
      Tgrandeur* y = ArgumentGrandeur(true);
      virgule();
      Tgrandeur* x = ArgumentGrandeur(true);
      Arbre fin = Separateur() ? expression() : nullptr;
      noeud(code, nullptr, nullptr, std::move(fin), x, y);
      break;
    }
    case Pente: case Origine: case CodeCorrelation: case DeriveeSeconde: case Surface: {
      Tgrandeur* y = ArgumentGrandeur(true);
      virgule();
      noeud(code, nullptr, nullptr, nullptr, ArgumentGrandeur(true), y);
      break;
    }
    case Derivee: {
      Tgrandeur* y = ArgumentGrandeur(true);
      virgule();
      Tgrandeur* x = ArgumentGrandeur(true);
      Arbre e1, e2;
      // The two extra expressions come together or not at all.
      if (EstOperateur(U',')) {
        MotSuivant();
        e1 = expression();
        virgule();
        e2 = expression();
      }
      noeud(code, std::move(e1), std::move(e2), nullptr, x, y);
      break;
    }
    case LissageGlissant: case LissageCentre: {
      Tgrandeur* v = ArgumentGrandeur(true);
      Arbre debut = Separateur() ? expression() : nullptr;
      noeud(code, nullptr, std::move(debut), nullptr, v, nullptr);
      break;
    }
    case cCnp: case cBessel: case cPeigne: {
      // Arguments are read into locals first, because C++ leaves the evaluation order of call
      // arguments open and the scanner must meet them in text order.
      Arbre e1 = expression();
      virgule();
      Arbre e2 = expression();
      noeud(code, std::move(e1), std::move(e2), nullptr, nullptr, nullptr);
      break;
    }
    case cCreneau: case cTriangle: {
      Arbre e1 = expression();
      virgule();
      Arbre e2 = expression();
      Arbre e3 = Separateur() ? expression() : nullptr;
      noeud(code, std::move(e1), std::move(e2), std::move(e3), nullptr, nullptr);
      break;
    }
    case Harmonique: case cBinomial: case cPhaseModulo: case cGauss: {
      // Only cGauss also accepts a quantity that is not a variable.
      Tgrandeur* v = ArgumentGrandeur(code != cGauss);
      virgule();
      Arbre e1 = expression();
      virgule();
      Arbre e2 = expression();
      noeud(code, std::move(e1), std::move(e2), nullptr, v, nullptr);
      break;
    }
    case cPoisson: {
      Tgrandeur* v = ArgumentGrandeur(true);
      virgule();
      noeud(code, expression(), nullptr, nullptr, v, nullptr);
      break;
    }
    case Position: {
      Tgrandeur* v = ArgumentGrandeur(false);
      virgule();
      Arbre e = equation();
      // The mode stays 0 when the third argument is left out. A call with (x, y=3, UP) stores the
      // operand y - 3 and mode 1.
      double mode = 0;
      if (!EstOperateur(U')')) {
        virgule();
        const std::string m = Majuscules(mot);
        if (m == "UP") mode = 1;
        else if (m == "DOWN") mode = 2;
        else if (m == "MINI" || m == "MIN") mode = 3;
        else if (m == "MAXI" || m == "MAX") mode = 4;
        else Echec(MsgErreurSyntaxe);
        MotSuivant();
      }
      Empile(CopieFonctionGlb(code, e.release(), nullptr, nullptr, v, nullptr, Variable, mode, 0));
      break;
    }
    case Enveloppe: {
      Tgrandeur* v = ArgumentGrandeur(false);
      // Mode 0, the default, is for MAXI, 1 for MINI, 2 for a given expression and 3 for FFT. The
      // keywords are tried first, so a quantity named max is read as the keyword here.
      double mode = 0;
      Arbre e;
      if (!EstOperateur(U')')) {
        if (!EstOperateur(U',')) Echec(MsgManqueParFermante);
        MotSuivant();
        const std::string m = Majuscules(mot);
        if (m == "MAXI" || m == "MAX" || m == "MINI" || m == "MIN" || m == "FFT") {
          mode = m == "FFT" ? 3 : (m == "MINI" || m == "MIN") ? 1 : 0;
          MotSuivant();
        } else {
          e = equation();
          mode = 2;
        }
      }
      Empile(CopieFonctionGlb(code, e.release(), nullptr, nullptr, v, nullptr, Variable, mode, 0));
      break;
    }
    case Integrale: {
      Arbre e = expression();
      virgule();
      Tgrandeur* v = ArgumentGrandeur(true);
      if (Separateur()) {
        Arbre e1 = expression();
        virgule();
        Arbre e2 = expression();
        // The bounds turn the call into a definite integral, which genreFonction classifies as a
        // constant. It has already passed the test for Integrale, so it too must open the formula.
        code = IntegraleDefinie;
        noeud(code, std::move(e), std::move(e1), std::move(e2), v, nullptr);
      } else {
        noeud(code, std::move(e), nullptr, nullptr, v, nullptr);
      }
      break;
    }
    case IntegraleMuette: {
      const std::string nom = MotUtf8();
      if (IndexNom(nom) != grandeurInconnue) Echec(MsgMuetteExistante);
      if (!NomCorrect(nom, grandeurInconnue)) Echec(ctx().MessageErreur);
      Tgrandeur* muette = ctx().grandeurs[cMuette];
      if (!muette) Echec(MsgErreurInterne);
      const bool avant = permis.test(cMuette);
      // The shared slot cMuette lends its identity to the bound variable: it must be named and
      // permitted before the expressions are read, and is put back afterwards. In (t, 0, 1, t^2)
      // the bounds come before the integrand, though the node takes the integrand first.
      muette->nom = nom;
      permis.set(cMuette);
      MotSuivant();
      virgule();
      Arbre e1 = expression();
      virgule();
      Arbre e2 = expression();
      virgule();
      Arbre e = expression();
      permis.set(cMuette, avant);
      muette->nom.clear();
      noeud(code, std::move(e), std::move(e1), std::move(e2), muette, nullptr);
      break;
    }
    case Equation: {
      // An equation may contain the very quantity it defines, which is also passed as vary for the
      // later derivative.
      if (f.addrY) permis.set(CodeGrandeur(f.addrY));
      Arbre e = equation();
      Arbre e3, e4;
      if (EstOperateur(U',')) {
        MotSuivant();
        e3 = expression();
        if (!EstOperateur(U',')) Echec(MsgSolve);
        MotSuivant();
        e4 = expression();
      }
      noeud(code, std::move(e), std::move(e3), std::move(e4), nullptr, f.addrY);
      break;
    }
    case Filtrage: {
      Tgrandeur* v = nullptr;
      // A name directly followed by a comma is the signal to filter. Otherwise the whole argument
      // is the transfer expression, and the call defines a filter.
      if (MotEstNom() && car == U',') {
        v = ArgumentGrandeur(true);
        virgule();
      }
      const TsetGrandeur avant = permis;
      auto& c = ctx();
      // Inside the transfer expression only the frequency, quantities that are not variables, and
      // variables defining filters are allowed. The former set is restored right after, so the
      // restriction does not reach the rest of the formula.
      permis.reset();
      permis.set(cFrequence);
      for (int q = 0; q < c.NbGrandeurs; ++q) {
        const Tgrandeur* g = c.grandeurs[q];
        if (g && (g->genreG != Variable || g->fonct->genreC == g_definitionFiltre)) permis.set(q);
      }
      contexteComplexe = true;
      Arbre h = expression();
      permis = avant;
      contexteComplexe = false;
      reductionNecessaire = false;
      if (v) noeud(Filtrage, std::move(h), nullptr, nullptr, v, nullptr);
      else noeud(DefinitionFiltre, std::move(h), nullptr, nullptr, nullptr, nullptr);
      code = v ? Filtrage : DefinitionFiltre;
      break;
    }
    case FonctionPage: {
      Arbre e = expression();
      if (e->TypeElement != Nombre) Echec(MsgPageNombre);
      noeud(code, std::move(e), nullptr, nullptr, nullptr, nullptr);
      break;
    }
    default:
      Echec(MsgErreurInterne);
  }
  Requiert(U')', MsgManqueParFermante);
  // DefinitionFiltre is mapped back to Filtrage, the code under which Isolee knows the call. Both
  // integrals may be followed by more text.
  if (Isolee(code == DefinitionFiltre ? Filtrage : code) && code != Integrale && code != IntegraleDefinie && car != 0)
    Echec(MsgIsolement);
  if (code == cPeigne && ctx().genreAcquisition != 5) Echec(MsgPeigne);
  return true;
}
