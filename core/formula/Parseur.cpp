// Recursive-descent parser of the formula language over an explicit operand stack.
#include <cmath>

#include "base/Reglages.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Analyse.h"
#include "formula/Boucles.h"
#include "formula/MessagesFormule.h"
#include "text/LectureNombre.h"

namespace {
using enum TCodeFonction;
// Nesting of parentheses and calls: formulas come from documents, the native stack must never overflow.
constexpr int ProfondeurMax = 256;
// Two-operand nodes of one formula: bounds the depth of left-leaning chains, which the recursive evaluator and
// release walk.
constexpr int OperateursMax = 4096;

bool estNombre(const Arbre& a) { return a && a->TypeElement == Nombre; }
}  // namespace

// The references bind the caller's error variables, so a length set deep in the descent, as in
// Nom, reaches the caller of compileF even though Echec leaves by exception.
EtatCompilation::EtatCompilation(Tfonction& fonction, int& pos, int& lon)
    : f(fonction), posErreur(pos), LongErreur(lon) {}

// Operands still on the stack belong to it; releasing them here covers every way out, including an
// exception that compileF does not catch.
EtatCompilation::~EtatCompilation() { LiberePile(); }

// The count drops to zero as nodes are released, so a second call does nothing: compileF empties
// the stack in its handler and the destructor runs afterwards.
void EtatCompilation::LiberePile() {
  while (nbPile > 0) LibereElement(pile[--nbPile]);
}

// Takes ownership of e in all cases: on a full stack the node is released before the failure is
// raised, because no caller holds it any more.
void EtatCompilation::Empile(Pelement e) {
  if (nbPile >= 128) {
    LibereElement(e);
    Echec(MsgTropComplique);
  }
  pile[nbPile++] = e;
}

// Hands ownership to the caller. An empty stack means that some operand was not produced, for
// instance because Primaire met a text constant, and compilation stops there.
Arbre EtatCompilation::Depile() {
  if (nbPile == 0) Echec(MsgErreurInterne);
  Pelement e = pile[--nbPile];
  pile[nbPile] = nullptr;
  return Arbre(e);
}

void EtatCompilation::Requiert(char32_t op, const char* message) {
  if (!EstOperateur(op)) Echec(message);
  MotSuivant();
}

// The right operand was pushed last and so comes off first: for a-b the stack holds a, b, giving d
// = b and g = a. Both stay owned by Arbre until the node is built, so a failure on the second
// Depile still frees the first.
void EtatCompilation::Operation(char32_t code) {
  if (++nbOperateurs > OperateursMax) Echec(MsgTropComplique);
  Arbre d = Depile();
  Arbre g = Depile();
  Empile(NouvelOperateur(static_cast<char16_t>(code), g.release(), d.release()));
}

// Accepts one comparison at most; without an operator the single expression is left as the result.
// In a<b<c the second "<" stays unread, and the caller fails on it while expecting ")" or a
// separator.
void EtatCompilation::Comparaison() {
  const bool avant = textesPermis;
  textesPermis = true;
  Expression();
  const char32_t c = CodeOperateur();
  if (c == U'<' || c == U'=' || c == U'>' || c == U'\u2264' || c == U'\u2265') {
    MotSuivant();
    Expression();
    Operation(c);
  }
  textesPermis = avant;
}

// Consumes one sign at most and returns true for a minus alone, so a leading "+" is simply
// dropped.
bool EtatCompilation::Signe() {
  if (!EstOperateur(U'+') && !EstOperateur(U'-')) return false;
  const bool moins = mot[0] == U'-';
  MotSuivant();
  return moins;
}

// A number is negated in place, any other operand becomes its opposite.
void EtatCompilation::Oppose() {
  Arbre t = Depile();
  // Folding the sign into the constant keeps literal indices literal: the -1 of y[-1] is still a
  // Nombre when Indice tests it with estNombre.
  if (t->TypeElement == Nombre) Empile(NouveauNombre(-t->Valeur));
  else Empile(NouvelleFonction(::oppose, t.release()));
}

// The leading sign covers the whole first term, products and powers included: -x^2 is the opposite
// of x^2, and -a*b the opposite of a*b. Operators of this level, letter codes included, share one
// precedence and group to the left, so a-b+c is (a-b)+c.
void EtatCompilation::Expression() {
  const bool moins = Signe();
  Terme();
  if (moins) Oppose();
  for (;;) {
    const char32_t c = CodeOperateur();
    if (c != U'+' && c != U'-' && c != U'A' && c != U'O' && c != U'X' && c != U'M') break;
    MotSuivant();
    Terme();
    Operation(c);
  }
}

void EtatCompilation::Terme() {
  Facteur();
  for (;;) {
    const char32_t c = CodeOperateur();
    if (c != U'*' && c != U'/') break;
    MotSuivant();
    // A second operator is looked for before Facteur reads on, so that the message can quote the
    // pair: a*-b is refused with "*-", and a*(-b) is the accepted form.
    const char32_t suivant = CodeOperateur();
    if (suivant == U'*' || suivant == U'+' || suivant == U',' || suivant == U'-' || suivant == U'/' ||
        suivant == U'<' || suivant == U'=' || suivant == U'>')
      Echec(MsgDeuxOperateurs + VersUtf8(std::u32string{c, suivant}));
    Facteur();
    Operation(c);
  }
}

// Powers group to the left: 2^3^2 first builds 2^3, then squares it, giving 64 and not 512. An
// exponent may carry one sign, which applies to the primary right after it, as in 2^-3.
void EtatCompilation::Facteur() {
  Primaire();
  while (CodeOperateur() == U'^') {
    MotSuivant();
    const bool moins = Signe();
    Primaire();
    if (moins) Oppose();
    Arbre exposant = Depile();
    Arbre base = Depile();
    // The constant two is recognised by node address, not by value. That node is let go with
    // release() because the Carre node has no use for it and Arbre must not free it.
    if (exposant.get() == elementDeux) {
      exposant.release();
      Empile(NouvelleFonction(Carre, base.release()));
    } else {
      if (++nbOperateurs > OperateursMax) Echec(MsgTropComplique);
      Empile(NouvelOperateur(u'^', base.release(), exposant.release()));
    }
  }
}

// Without an opening parenthesis nothing is pushed and no error is raised, so callers that need an
// operand compare nbPile before and after. Inside a test a parenthesis may hold its own
// comparison, which lets several comparisons be combined.
void EtatCompilation::Parenthese() {
  if (!ParOuvrante()) return;
  if (contexteComparaison) Comparaison();
  else Expression();
  Requiert(U')', MsgManqueParFermante);
}

// Reads one operand, but may push none (a text constant, a missing parenthesis); the stack checks
// of the callers rely on this. profondeur is only brought back down on a normal return, since a
// failure abandons the whole compilation.
void EtatCompilation::Primaire() {
  if (++profondeur > ProfondeurMax) Echec(MsgTropComplique);
  if (finTexte || mot.empty()) {
    if (finTexte) Echec(MsgExpressionVide);
    Parenthese();  // an empty dollar name: no operand
  } else if (isLettre(mot[0])) {
    // The order of the tests decides who owns a word: constants, then functions, then IF and
    // PIECEWISE, and only then names. A parameter called "pi" could therefore never be reached
    // from a formula.
    if (mot == U"π" || mot == U"Π" || mot == U"pi" || mot == U"Pi") {
      MotSuivant();
      Empile(elementPi);
    } else if (mot == U"j") {
      if (!contexteComplexe) Echec(MsgResultatReel);
      if (!permis.test(cFrequence)) reductionNecessaire = true;
      MotSuivant();
      Empile(elementJ);
    } else if (FonctionScalaire() || AppelFonctionGlb()) {
    } else {
      const std::string m = Majuscules(mot);
      if (m == "IF" || m == "SI") IfThenElseSI();
      else if (m == "PIECEWISE") PieceWiseChaine();
      else Nom();
    }
  } else if (mot[0] == U'+' || mot[0] == U'-' || mot[0] == U'.' || (mot[0] >= U'0' && mot[0] <= U'9') ||
             mot[0] == U'"') {
    if (mot[0] == U'"') {
      MotSuivant();  // a text constant gives no operand
    } else {
      Empile(NouveauNombre(StrToFloatPoint(MotUtf8())));
      MotSuivant();
    }
  } else {
    Parenthese();
  }
  --profondeur;
}

bool EtatCompilation::FonctionScalaire() {
  // "u" is the uncertainty function only when "(" follows directly; otherwise it remains usable as
  // an ordinary name.
  if (mot == U"u" && car == U'(') {
    MotSuivant();
    Requiert(U'(', MsgManqueParOuvrante);
    Expression();
    Requiert(U')', MsgManqueParFermante);
    Arbre x = Depile();
    // The argument must come down to one quantity: u(x) passes, u(2*x) is refused. Only the
    // quantity pointer is kept, the node itself is freed.
    if (x->TypeElement != Grandeur) Echec(MsgSyntaxeIncertitude);
    Empile(NouvelleIncert(x->Pvar));
    return true;
  }
  const std::string m = Majuscules(mot);
  int k = 0;
  while (k < NbreCodesFonction && !(*NomFonction[k] && m == NomFonction[k])) ++k;
  // Nothing has been consumed yet, so Primaire can try the same word as another kind of call or as
  // a name.
  if (k == NbreCodesFonction) return false;
  const auto code = static_cast<TCodeFonction>(k);
  MotSuivant();
  if (!EstOperateur(U'(')) Echec(MsgManqueParOuvrante);
  const bool complexe = code == absolue || code == reelle || code == imaginaire || code == argument;
  if (complexe) contexteComplexe = true;
  if (code == reelle || code == imaginaire || code == argument) reductionNecessaire = true;
  const int avant = nbPile;
  Parenthese();
  if (complexe) contexteComplexe = false;
  if (code == aleatoire || code == CodeBruit) ctx().ContientAleatoire = true;
  if (nbPile == avant) Echec(MsgErreurInterne);
  Empile(NouvelleFonction(code, Depile().release()));
  return true;
}

// Leaves two operands, test then value, and consumes the comma after the value. The comparison
// context is put back before the value is read, so that the permission to compare does not leak
// from the test into it.
void EtatCompilation::TestEtValeur() {
  const bool comparaison = contexteComparaison;
  contexteComparaison = true;
  Comparaison();
  contexteComparaison = comparaison;
  if (!Separateur()) Echec(MsgManqueVirgule);
  Expression();
  if (!Separateur()) Echec(MsgManqueVirgule);
}

void EtatCompilation::IfThenElseSI() {
  MotSuivant();
  Requiert(U'(', MsgManqueParOuvrante);
  const int avant = nbPile;
  TestEtValeur();
  Expression();
  Requiert(U')', MsgManqueParFermante);
  // A part that pushed nothing would otherwise make the three pops below take operands belonging
  // to the enclosing expression.
  if (nbPile < avant + 3) Echec(MsgArgumentIf);
  Arbre sinon = Depile();
  Arbre alors = Depile();
  Arbre test = Depile();
  Empile(NouveauIfThenElse(test.release(), alors.release(), sinon.release()));
}

void EtatCompilation::PieceWiseChaine() {
  MotSuivant();
  Requiert(U'(', MsgManqueParOuvrante);
  const int avant = nbPile;
  int paires = 0;
  for (;;) {
    TestEtValeur();
    ++paires;
    // The default value comes when the next "," or ")" of the raw text is ")".
    char32_t premier = 0;
    // The scan looks ahead in the raw text without consuming words, because the choice between
    // another pair and the default value has to be made before either is parsed.
    for (int k = indexCar - 1; k < static_cast<int>(texte.size()); ++k)
      if (texte[k] == U',' || texte[k] == U')') {
        premier = texte[k];
        break;
      }
    if (mot.size() == 1 && (mot[0] == U',' || mot[0] == U')'))
      premier = mot[0];
    if (premier != U',') break;
  }
  Expression();
  Requiert(U')', MsgManqueParFermante);
  if (nbPile < avant + 2 * paires + 1) Echec(MsgSyntaxePieceWise);
  // The chain is built from its end so that the first test written ends up outermost. For
  // t1,v1,t2,v2,d the stack yields d, then v2 and t2, giving (t2,v2,d), then v1 and t1, giving
  // (t1,v1,(t2,v2,d)).
  Arbre chaine(NouveauPieceWise(nullptr, nullptr, Depile().release()));
  for (int k = 0; k < paires; ++k) {
    Arbre valeur = Depile();
    Arbre test = Depile();
    chaine.reset(NouveauPieceWise(test.release(), valeur.release(), chaine.release()));
  }
  Empile(chaine.release());
}

// Called on "[" with the plain reference to g already on the stack. Each path pops that reference
// and pushes an indexed one in its place, so the net count stays at one operand.
void EtatCompilation::Indice(Tgrandeur* g, bool parametre) {
  if (g->genreG == ConstanteGlb || (parametre && g->genreG == ParamGlb)) Echec(MsgHorsVariables);
  MotSuivant();
  // The index variable stays permitted for the rest of the formula, not just between the brackets.
  permis.set(cIndice);
  Expression();
  if (!parametre && EstOperateur(U',')) {
    MotSuivant();
    Expression();
    Requiert(U']', MsgCrochetAttendu);
    Arbre page = Depile();
    Arbre ligne = Depile();
    Depile();
    // A literal row is passed as a value with a null tree; a computed row is passed as a tree, and
    // the value is then a filler.
    if (estNombre(ligne)) Empile(NouvelleGrandeurIndicee(g, nullptr, page.release(), ligne->Valeur));
    else Empile(NouvelleGrandeurIndicee(g, ligne.release(), page.release(), 0));
    return;
  }
  Requiert(U']', MsgCrochetAttendu);
  Arbre ligne = Depile();
  Depile();
  if (!parametre && ordreEqua == -1) {
    Empile(NouvelleGrandeurEuler(g, ligne.release()));
  } else if (estNombre(ligne)) {
    int32_t n = 0;
    const bool entier = ArrondiEntier(ligne->Valeur, n);
    if (parametre) {
      Empile(NouvelleGrandeurIndicee(g, nullptr, nullptr, ligne->Valeur));
      return;
    }
    // An element such as y[3] may exist as a quantity of its own, named "y[3]". It is then
    // referenced directly; otherwise the access stays an indexed read of y.
    const TcodeGrandeur k = entier ? IndexNom(g->nom + "[" + std::to_string(n) + "]") : grandeurInconnue;
    if (k != grandeurInconnue && ctx().grandeurs[k]) Empile(NouvelleGrandeur(ctx().grandeurs[k]));
    else Empile(NouvelleGrandeurIndicee(g, nullptr, nullptr, entier ? n : ligne->Valeur));
  } else {
    Empile(NouvelleGrandeurIndicee(g, ligne.release(), nullptr, 0));
  }
}

void EtatCompilation::ReferenceParametre(TgenreGrandeur genre, int k, bool testPermis, bool avecIndice) {
  const TcodeGrandeur code = CodeParam(genre, k);
  if (code == grandeurInconnue) Echec(MsgErreurInterne);
  // A parameter outside the permitted set is accepted but flagged. The test has to precede
  // permis.set below, which would make it succeed every time.
  if (testPermis && !permis.test(code)) ctx().ParamHorsEnsemble = true;
  MotSuivant();
  f.depend.set(code);
  permis.set(code);
  Tgrandeur* p = ctx().grandeurs[code];
  Empile(NouvelleGrandeur(p));
  if (avecIndice && EstOperateur(U'[')) Indice(p, true);
}

// Resolves a name in a fixed order: special quantities, table quantities, declared parameters
// (global before normal), then, when fitting, a new parameter. The first match wins, so a quantity
// hides a parameter of the same name.
void EtatCompilation::Nom() {
  auto& c = ctx();
  const std::string nom = MotUtf8();
  for (TcodeGrandeur s = cFrequence; s <= cDeltaT; ++s) {
    Tgrandeur* g = c.grandeurs[s];
    if (g && permis.test(s) && g->nom == nom) {
      MotSuivant();
      f.depend.set(s);
      Empile(NouvelleGrandeur(g));
      return;
    }
  }
  const TcodeGrandeur code = IndexNomGrandeur(nom);
  if (code != grandeurInconnue && c.grandeurs[code]) {
    Tgrandeur* g = c.grandeurs[code];
    // The modelled quantity may appear in its own expression without being permitted, provided ")"
    // or "[" follows directly, as in y[i-1].
    if (!permis.test(code) && !(g == f.addrY && (car == U')' || car == U'['))) Echec(MsgVariableInterdite);
    MotSuivant();
    f.depend.set(code);
    Empile(NouvelleGrandeur(g));
    if (EstOperateur(U'[')) Indice(g, false);
    if (EstOperateur(U'(')) {
      if (!ctx().FonctionPagePermise) Echec(MsgPageNombre);
      if (g->genreG == ConstanteGlb) Echec(MsgHorsVariables);
      const int avant = nbPile;
      Parenthese();
      if (nbPile == avant) Echec(MsgErreurInterne);
      // The page number is on top, with the plain reference to g below it; that reference is
      // dropped because the new node holds g itself.
      Arbre n = Depile();
      Depile();
      Empile(NouvelleFonctionGlb(grandeurPage, n.release(), nullptr, nullptr, g, nullptr));
    }
    return;
  }
  for (TgenreGrandeur genre : {ParamGlb, ParamNormal}) {
    const int n = c.NbreParam[genre - ParamGlb];
    for (int k = 1; k <= n && k <= MaxParam; ++k)
      if (c.parametres[genre - ParamGlb][k]->nom == nom) {
        ReferenceParametre(genre, k, true, true);
        return;
      }
  }
  if (Ajuste) {
    const int i = GenreParam - ParamGlb;
    if (GenreParam != ParamGlb && GenreParam != ParamNormal) Echec(MsgErreurInterne);
    int& nombre = c.NbreParam[i];
    if (nombre >= MaxParam) Echec(MsgTropParametres);
    const int n = ++nombre;
    auto& params = c.parametres[i];
    // Slots above the count may still carry names from earlier. With slot 2 named b and slot 4
    // named k, asking for k as the second parameter exchanges slots 2 and 4. If no slot is named
    // k, the old occupant moves to an empty slot when there is one; otherwise its name is
    // overwritten.
    if (params[n]->nom != nom) {
      int autre = 0;
      for (int k = n + 1; k <= MaxParam && !autre; ++k)
        if (params[k]->nom == nom) autre = k;
      if (!autre && !params[n]->nom.empty())
        for (int k = n + 1; k <= MaxParam && !autre; ++k)
          if (params[k]->nom.empty()) autre = k;
      if (autre) {
        EchangeParametres(GenreParam, n, autre);
        std::swap(params[n]->nom, params[autre]->nom);
      }
    }
    params[n]->nom = nom;
    ReferenceParametre(GenreParam, n, false, false);
    return;
  }
  // Looks at named parameters above the current count and references them without raising that
  // count.
  if (ctx().ParamModeleVisibles && GenreParam == ParamNormal) {
    for (int k = c.NbreParamNormal() + 1; k <= MaxParam; ++k)
      if (c.parametres[ParamNormal - ParamGlb][k]->nom == nom) {
        ReferenceParametre(ParamNormal, k, false, false);
        return;
      }
  }
  const std::string m = Majuscules(mot);
  if (m == "POSMIN" || m == "POSMAX") Echec(MsgPosMinMax);
  // The length is in characters, not UTF-8 bytes, since mot is UTF-32.
  LongErreur = static_cast<int>(mot.size());
  Echec(MsgVariableInconnue);
}

namespace {
// CodeParam is called for its effect alone, as its result is dropped. compileF does this after
// both success and failure, because parameters may have been added, exchanged or withdrawn.
void RafraichitParametres() {
  for (TgenreGrandeur genre : {ParamGlb, ParamNormal})
    for (int k = 1; k <= MaxParam; ++k) CodeParam(genre, k);
}

// Derivative of y by quantity 0, looked up or created; fails when the table is full.
Tgrandeur* DeriveeParAbscisse(Tgrandeur* y, bool Ajuste) {
  auto& c = ctx();
  if (!y || c.NbGrandeurs == 0) Echec(MsgErreurInterne);
  const TcodeGrandeur code = AjouteDerivee(y, c.grandeurs[0], Ajuste, true);
  if (code == grandeurInconnue || !c.grandeurs[code]) Echec(MsgMaxGrandeurs);
  return c.grandeurs[code];
}

// Initial value of a differential model: a parameter or a constant found or created.
Tgrandeur* ValeurInitiale(EtatCompilation& e, Tgrandeur* y, bool parametre) {
  Tgrandeur* trouvee = nullptr;
  const TcodeGrandeur code = ChercheValeurInitiale(y, trouvee, parametre);
  if (code == grandeurInconnue || !trouvee) Echec(parametre ? MsgTropParametres : MsgMaxGrandeurs);
  // The model depends on its initial value even when the expression never names it. This has to
  // come after compileF has cleared f.depend.
  e.f.depend.set(code);
  e.permis.set(code);
  return trouvee;
}
}  // namespace

// On entry f.depend is the set of quantities the expression may use; on return it holds those it
// does use. On success f.calcul owns the new tree; on failure it is released and the message is in
// MessageErreur.
bool compileF(Tfonction& f, int& posErreur, int& LongErreur, bool Ajuste, TgenreGrandeur GenreParam, int ordreEqua) {
  auto& c = ctx();
  c.MessageErreur.clear();
  const std::array<int, 4> nbreParam = c.NbreParam;
  posErreur = 0;
  LongErreur = 0;
  LibereElement(f.calcul);
  Tgrandeur* muette = c.grandeurs[cMuette];
  const std::string nomMuette = muette ? muette->nom : std::string();
  EtatCompilation e(f, posErreur, LongErreur);
  e.Ajuste = Ajuste;
  e.GenreParam = GenreParam;
  e.ordreEqua = ordreEqua;
  try {
    e.texte = VersUtf32(f.expression);
    // An empty expression succeeds without a tree. The derivatives of a differential model are
    // still created, so the quantities it defines exist.
    if (e.texte.empty()) {
      posErreur = 0;
      LongErreur = 1;
      f.depend.reset();
      f.genreC = g_forward;
      if (ordreEqua == 1 || ordreEqua == 2) {
        Tgrandeur* yp = DeriveeParAbscisse(f.addrY, Ajuste);
        f.addrYp = yp;
        if (ordreEqua == 2) {
          const TcodeGrandeur k = AjouteDerivee(yp, c.grandeurs[0], Ajuste, false);
          if (k != grandeurInconnue) f.addrYp2 = c.grandeurs[k];
        }
      }
      f.isSysteme = true;
      c.MessageErreur.clear();
      return true;
    }
    e.CaractereSuivant();
    e.MotSuivant();
    // The permitted set must be copied before f.depend is cleared to collect the actual
    // dependencies.
    e.permis = f.depend;
    f.depend.reset();
    f.genreC = g_forward;
    Tgrandeur* y0 = nullptr;
    Tgrandeur* yp0 = nullptr;
    if (ordreEqua == 1 || ordreEqua == 2) {
      Tgrandeur* y = f.addrY;
      if (!y) Echec(MsgErreurInterne);
      e.permis.set(CodeGrandeur(y));
      f.addrYp = DeriveeParAbscisse(y, Ajuste);
      e.permis.set(CodeGrandeur(f.addrYp));
      if (ordreEqua == 2) {
        f.addrYp2 = DeriveeParAbscisse(f.addrYp, Ajuste);
        e.permis.set(CodeGrandeur(f.addrYp2));
      }
    }
    e.permis.set(cNpoints);
    e.permis.set(cIndicePage);
    if (ctx().genreAcquisition == 5) e.permis.set(cDeltaT);
    if (listeBoucle().DansBoucle || IndexNom("i") == cIndice) e.permis.set(cIndice);
    if (ordreEqua == 1 || ordreEqua == 2) {
      // When fitting without adjusting the origin, y itself stands as the initial value and no
      // parameter is spent on it. The initial slope of a second-order model is looked up or
      // created in either case.
      y0 = Ajuste && !reglages().AjusteOrigine ? f.addrY : ValeurInitiale(e, f.addrY, Ajuste);
      if (ordreEqua == 2) yp0 = ValeurInitiale(e, f.addrYp, Ajuste);
    }
    e.Expression();
    // Words left over after a complete expression, as in "a b", are a syntax error rather than
    // being ignored.
    if (!e.Fin()) Echec(MsgErreurSyntaxe);
    if (e.nbPile != 1) Echec(MsgErreurInterne);
    Arbre arbre = e.Depile();
    // The old tree stays owned while the reduced one is built from it, and is freed when reset
    // replaces it.
    if (e.reductionNecessaire) arbre.reset(ReductionComplexe(arbre.get()));
    if (ordreEqua == 1 || ordreEqua == 2)
      arbre.reset(NouvelleFonctionGlb(ordreEqua == 1 ? EquaDiff1 : EquaDiff2, arbre.release(), nullptr, nullptr, y0,
                                      yp0));
    f.calcul = arbre.release();
    RafraichitParametres();
    return true;
  } catch (const ECompile& err) {
    e.LiberePile();
    c.MessageErreur = err.what();
    // Restoring the counts withdraws parameters that Nom created before the failure. Their names
    // stay in the slots, so a corrected expression finds them again.
    c.NbreParam = nbreParam;
    if (muette) muette->nom = nomMuette;
    LibereElement(f.calcul);
    RafraichitParametres();
    return false;
  }
}
