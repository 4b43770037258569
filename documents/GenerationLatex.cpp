/*
 * Turns compiled formulas, tables and texts into LaTeX lines that accumulate in ctx().LignesLatex
 * and are finally written to a file. EnteteLatex must come first, since it empties the lines, and
 * FinLatex last before EcritFichierLatex. Formulas go through ElementVersLatex, which runs an
 * Ecrivain over the tree: Ecrit dispatches on the node's type and the private methods call it back
 * for their operands, appending to one string. Brackets are decided from the operand nodes before
 * these are written. Names pass through NomMathLatex, free texts through TexteVersLatex.
 */
#include "documents/GenerationLatex.h"

#include <array>
#include <cmath>
#include <vector>

#include "data/Contexte.h"
#include "data/LignesLatex.h"
#include "documents/MessagesDocuments.h"
#include "formula/Compilation.h"
#include "formula/Modele.h"
#include "fileio/Fichiers.h"
#include "text/FormatNombre.h"
#include "text/TexteLatex.h"
#include "text/Utilitaires.h"

namespace {

inline constexpr std::string_view MsgPageLatex = "Page";

// Only ASCII letters change; the bytes of accented UTF-8 characters pass through intact.
std::string Minuscules(const char* nom) {
  std::string s(nom);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool EstOperateur(Pelement e) { return e && e->TypeElement == Operateur; }
bool EstOp(Pelement e, std::u16string_view ops) { return EstOperateur(e) && ops.find(e->CodeOp) != ops.npos; }
// The formula language gives the integer operators AND, OR, XOR and MOD the level of + and -.
constexpr std::u16string_view OpsEntiers = u"AOXM";
// '@' and '#' belong here because Operation writes them as plain + and -, so a reader groups them
// the same way.
constexpr std::u16string_view OpsAdditifs = u"+-@#AOXM";
bool EstAdditif(Pelement e) { return EstOp(e, OpsAdditifs); }
bool EstOppose(Pelement e) { return e && e->TypeElement == Fonction && e->CodeF == TCodeFonction::oppose; }
// A negative operand can have two shapes, an oppose node (-x) or a constant below zero (-3); both
// begin with a minus sign once written.
bool EstNegatif(Pelement e) { return EstOppose(e) || (e && e->TypeElement == Nombre && e->Valeur < 0); }
std::string NomDe(const Tgrandeur* g) { return g ? NomMathLatex(g->nom) : std::string(); }
// The base of a power, a square or a factorial needs brackets when it is any operation, a square (a second
// exponent on x^{2} does not compile), a name that already carries an exponent, or a negative number.
bool BaseComposee(Pelement e) {
  if (EstOperateur(e) || EstOppose(e)) return true;
  if (!e) return false;
  if (e->TypeElement == Fonction) return e->CodeF == TCodeFonction::Carre;
  // The test is on the LaTeX form, so it finds an exponent made by the conversion. A caret typed
  // in the name itself comes out as \hat{} and does not count.
  if (e->TypeElement == Grandeur) return NomDe(e->Pvar).find('^') != std::string::npos;
  return e->TypeElement == Nombre && e->Valeur < 0;
}

// Writes the tree at the end of s: one pass, each part appended once.
class Ecrivain {
public:
  // Keeps a reference: the string must outlive the writer, and text already in it stays in front.
  explicit Ecrivain(std::string& s) : s_(s) {}

  // Recursive descent over the tree; a nil node writes nothing, so callers may pass a missing
  // operand without testing it.
  void Ecrit(Pelement e) {
    if (!e) return;
    switch (e->TypeElement) {
      case Operateur: Operation(e); break;
      case Fonction: Fonction_(e); break;
      // Pi is known by the identity of the elementPi node, not by its value: a constant 3.14159
      // held in another node is written as digits.
      case Nombre: s_ += e == elementPi ? std::string("\\pi") : FloatToStrPoint(e->Valeur); break;
      case Grandeur: s_ += NomDe(e->Pvar); break;
      case IfThenElse:
        s_ += " \\textrm{if } ";
        Ecrit(e->test);
        s_ += " \\newline \\textrm{ then } ";
        Ecrit(e->positif);
        s_ += " \\newline \\textrm{ else } ";
        Ecrit(e->negatif);
        break;
      case PieceWise: ParMorceaux(e); break;
      case RacineMoinsUn: s_ += "\\jmath"; break;
      case FonctionGlb: Globale(e); break;
      case GrandeurIndicee:
      case IncertIndicee: s_ += NomDe(e->Pvariab) + "[" + Indice(e->Numero) + "]"; break;
      default: break;  // grandeurEuler, Incert, BoucleFor, Texte
    }
  }

private:
  std::string& s_;

  void Entre(Pelement e, bool parentheses) {
    if (parentheses) s_ += '(';
    Ecrit(e);
    if (parentheses) s_ += ')';
  }

  // parG and parD tell whether the left and right operands need brackets, from the operand's kind
  // and this operator. For (a+b)*c the left node is additive and '*' is in the list, giving
  // (a+b)\cdot c; in a+b-c the left sum stays bare because reading from left to right already
  // groups it so.
  void Operation(Pelement e) {
    const char16_t op = e->CodeOp;
    auto dans = [op](std::u16string_view liste) { return liste.find(op) != liste.npos; };
    // brackets wherever a reader of the formula would group it otherwise: a sum under a product, an integer
    // operator beside + or - (a reader binds it tighter), a difference or a negative number on the right
    const bool parG = (EstAdditif(e->OperG) && dans(u"#&*@^AOXM")) ||
                      (EstOp(e->OperG, OpsEntiers) && (op == u'+' || op == u'-')) ||
                      (op == u'^' && BaseComposee(e->OperG));
    // The right side also needs brackets under '-': a-(b+c) would otherwise read as a-b+c, whereas
    // a+(b+c) stays bare. The last test avoids two signs in a row, as in a+(-2). '/' and '^' are
    // absent from these lists because the braces of \frac and of the exponent already group the
    // right operand.
    const bool parD = (EstAdditif(e->OperD) && dans(u"#&*@-AOXM")) ||
                      (EstOp(e->OperD, OpsEntiers) && op == u'+') ||
                      (EstNegatif(e->OperD) && dans(u"+-*@#"));
    auto binaire = [&](std::string_view signe) {
      Entre(e->OperG, parG);
      s_ += signe;
      Entre(e->OperD, parD);
    };
    switch (op) {
      case u'+': binaire("+"); break;
      case u'-': binaire("-"); break;
      case u'<': binaire("<"); break;
      case u'=': binaire("="); break;
      case u'>': binaire(">"); break;
      // The space after a command name ends it; without it, \leq followed by x would be read as
      // another command, \leqx.
      case u'\u2264': binaire("\\leq "); break;
      case u'\u2265': binaire("\\geq "); break;
      case u'A': binaire(" \\land "); break;
      case u'O': binaire(" \\lor "); break;
      case u'X': binaire(" \\oplus "); break;
      case u'M': binaire(" \\bmod "); break;
      case u'*':
        // the fit may hold a divisor parameter as its inverse: the formula still divides
        if (DiviseurInverse(e->OperD)) Fraction(e->OperG, e->OperD);
        else binaire("\\cdot ");
        break;
      case u'/': Fraction(e->OperG, e->OperD); break;
      case u'^':
        Entre(e->OperG, parG);
        s_ += "^{";
        Ecrit(e->OperD);
        s_ += '}';
        break;
      case u'@': binaire("+"); break;
      case u'#': binaire("-"); break;
      case u'&':
        s_ += "\\arg(";
        Entre(e->OperG, parG);
        s_ += "+\\jmath";
        Entre(e->OperD, parD);
        s_ += ')';
        break;
      default: break;
    }
  }

  // Both operands go in without brackets, since the two groups of \frac delimit them: (a+b)/c
  // gives \frac{a+b}{c}.
  void Fraction(Pelement haut, Pelement bas) {
    s_ += "\\frac{";
    Ecrit(haut);
    s_ += "}{";
    Ecrit(bas);
    s_ += '}';
  }

  // debut must open what fin closes; the default fin suits functions written with parentheses.
  void Appel(const char* debut, Pelement u, const char* fin = ")") {
    s_ += debut;
    Ecrit(u);
    s_ += fin;
  }

  void Fonction_(Pelement e) {
    using enum TCodeFonction;
    Pelement u = e->Operand;
    switch (e->CodeF) {
      case echelon: Appel("\\Upsilon (", u); break;
      case oppose:
        s_ += '-';
        // -(a+b) keeps its brackets, while a product does without them: -a\cdot b has the same
        // value either way.
        Entre(u, EstAdditif(u));
        break;
      case inverse: Appel("\\frac{1}{", u, "}"); break;
      case ArcTangente: Appel("\\arctan (", u); break;
      case entier: case entierInf: Appel("\\lfloor {", u, "} \\rfloor"); break;
      case entierSup: Appel("\\lceil {", u, "} \\rceil"); break;
      case Carre:
        // With u itself a square this gives (x^{2})^{2}, and with u = -3 it gives (-3)^{2} rather
        // than -3^{2}, which reads as -9.
        Entre(u, BaseComposee(u));
        s_ += "^{2}";
        break;
      case racine: Appel("\\sqrt{", u, "}"); break;
      case exponentielle: Appel("\\exp(", u); break;
      case lognep: Appel("\\ln (", u); break;
      case logdec: Appel("\\log (", u); break;
      case sinus: Appel("\\sin (", u); break;
      case cosinus: Appel("\\cos (", u); break;
      case tangente: Appel("\\tan (", u); break;
      case sinusCardinal: Appel("\\rm {sinc}(", u); break;
      case errorFunction: Appel("\\rm {erf}(", u); break;
      case ArcSinus: Appel("\\arcsin (", u); break;
      case arcCosinus: Appel("\\arccos (", u); break;
      case CodeGamma: Appel("\\Gamma (", u); break;
      case CodeFact:
        Entre(u, BaseComposee(u));
        s_ += '!';
        break;
      case CosHyper: Appel("\\cosh (", u); break;
      case sinHyper: Appel("\\sinh (", u); break;
      case tanHyper: Appel("\\tanh (", u); break;
      // The operand is dropped: only the question mark is written.
      case NotFunction: case FonctInconnue: s_ += '?'; break;
      case reelle: Appel("\\Re (", u); break;
      case imaginaire: Appel("\\Im (", u); break;
      case argument: Appel("\\arg (", u); break;
      case absolue: Appel("\\| ", u, " \\|"); break;
      default: {
        // Functions without a case above take their name from NomFonction, in lower case. The
        // bounds test keeps a code outside the table from indexing it; only the parentheses and
        // the operand are then written.
        const int k = static_cast<int>(e->CodeF);
        const std::string nom = k >= 0 && k < NbreCodesFonction ? Minuscules(NomFonction[k]) : std::string();
        Appel((nom + "(").c_str(), u);
      }
    }
  }

  // The chain of (test, value) pairs, one row each, then the default value.
  void ParMorceaux(Pelement e) {
    // Each row is the test, '&', the value and a row end, so a chain with two tests gives three
    // rows, the last one starting with \text{else}. The dcases environment comes from the
    // mathtools package that EnteteLatex loads.
    s_ += "\\begin{dcases} ";
    while (e && e->TypeElement == PieceWise && e->PWtest) {
      Ecrit(e->PWtest);
      s_ += "& ";
      Ecrit(e->PWthen);
      s_ += "\\\\";
      e = e->PWtestElse;
    }
    // the parser closes the chain with a node without test holding the default value
    if (e && e->TypeElement == PieceWise) e = e->PWtestElse;
    s_ += "\\text{else} & ";
    Ecrit(e);
    s_ += "\\\\";
    s_ += "\\end{dcases}";
  }

  // The operands change role with the code: OperandGlb is the integrand of an integral but the
  // first argument of cCnp, and OperandDebut is the lower bound or another argument. A missing
  // vary gives an empty name through NomDe.
  void Globale(Pelement e) {
    // the column's quantity, or the expression these functions take in its place (MIN, MAX, MOY, SOMME, STDEV)
    const std::string X = e->varx ? NomDe(e->varx) : ElementVersLatex(e->OperandGlb), Y = NomDe(e->vary);
    auto A = [&] { Ecrit(e->OperandGlb); };
    auto B = [&] { Ecrit(e->OperandDebut); };
    const int k = e->CodeFglb;
    const std::string nom = k >= 0 && k < NbreFonctionGlb ? Minuscules(NomFonctionGlb[k]) : std::string();
    switch (e->CodeFglb) {
      case Minimum: case Maximum: case Position: case MoyenneAll: case Somme: case Efficace: case Initial:
      case Frequence: case Phase: case EcartType: case Surface:
        s_ += nom + "(" + X + ")";
        break;
      // in the order the formula gives them: the ordinate first
      case Pente: case Origine: s_ += nom + "(" + Y + "," + X + ")"; break;
      case cCnp:
        s_ += "C_{";
        A();
        s_ += "}{";
        B();
        s_ += '}';
        break;
      case cCreneau: case cTriangle: case cGauss:
        s_ += e->CodeFglb == cCreneau ? "Creneau(" : e->CodeFglb == cTriangle ? "Triangle(" : "Gauss(";
        A();
        s_ += ',';
        B();
        s_ += ')';
        break;
      case Equation: A(); break;
      case Derivee: s_ += "\\frac{ \\mathrm{d} " + Y + "}{ \\mathrm{d} " + X + "}"; break;
      case FonctionPage: s_ += MsgPageLatex; break;
      // B() writes the lower bound, OperandFin the upper one and A() the integrand, hence this
      // order of calls. The differential bears the name of the quantity in slot cMuette, not that
      // of varx.
      case IntegraleDefinie: case IntegraleMuette:
        s_ += "\\int_{";
        B();
        s_ += "}^{";
        Ecrit(e->OperandFin);
        s_ += '}';
        A();
        s_ += "\\, \\mathrm{d} " + NomDe(ctx().grandeurs[cMuette]);
        break;
      case cPoisson:
        s_ += "Poisson(" + X + ",";
        A();
        s_ += ')';
        break;
      // The order is the reverse of cCreneau and its neighbours: OperandDebut comes first, then
      // OperandGlb.
      case cBessel: case cPeigne:
        s_ += e->CodeFglb == cBessel ? "BesselJ(" : "Peigne(";
        B();
        s_ += ',';
        A();
        s_ += ')';
        break;
      case cPhaseModulo:
        // the three arguments as the formula names them
        s_ += "PhaseModulo(" + X + ",";
        A();
        s_ += ',';
        B();
        s_ += ')';
        break;
      default: break;
    }
  }

  // The fixed index of x[n], rounded to the nearest integer (ties to even).
  static std::string Indice(double n) {
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. Below 1e15 the value fits a
    // long long and is written as a plain integer; NaN, infinities and larger values go to
    // FloatToStrPoint, because converting a value that does not fit would be undefined.
    const double r = std::nearbyint(n);
    if (std::isfinite(r) && std::fabs(r) < 1e15) return std::to_string(static_cast<long long>(r));
    return FloatToStrPoint(r);
  }
};

// Bytes of the cells written as they are (CarNombreSexa: signs, comma, point, slash, digits, colon, E, e).
constexpr std::array<bool, 256> TableNumerique = [] {
  // Built at compile time. The index goes through unsigned char because plain char may be signed
  // and would then give a negative index for bytes from 0x80 up.
  std::array<bool, 256> t{};
  for (char c : std::string_view("+,-./0123456789:Ee")) t[static_cast<unsigned char>(c)] = true;
  return t;
}();

// Tests bytes, not number syntax: an empty cell, a lone "-" or "12:30" passes too. What matters to
// the table is that none of these characters needs escaping.
bool CelluleNumerique(std::string_view s) {
  for (char c : s)
    if (!TableNumerique[static_cast<unsigned char>(c)]) return false;
  return true;
}

}  // namespace

// Ordinary names go straight to NomVersLatex. A name holding one of the listed characters is
// rebuilt one character at a time, so a_b becomes a\_b and a control character becomes a space.
// The byte E2 also starts many other UTF-8 characters; names with those take the longer path too
// and reach CaractereVersLatex through the default case.
std::string NomMathLatex(std::string_view nom) {
  bool simple = true;
  for (char c : nom)
    if (c == '{' || c == '}' || c == '$' || c == '\\' || c == '^' || c == '~' || c == '_' || (c >= 0 && c < 0x20) ||
        c == '\x7f' || c == '\xe2')  // U+2030 per mille begins with E2
      simple = false;
  if (simple) return NomVersLatex(nom);
  std::string s;
  for (char32_t c : VersUtf32(nom)) {
    switch (c) {
      case U'{': s += "\\{"; break;
      case U'}': s += "\\}"; break;
      case U'$': s += "\\$"; break;
      case U'\\': s += "\\backslash "; break;
      case U'^': s += "\\hat{}"; break;
      case U'~': s += "\\sim "; break;
      case U'_': s += "\\_"; break;
      case U'‰': s += "\\text{\\textperthousand}"; break;
      default: s += c < 0x20 || c == 0x7F ? std::string(" ") : CaractereVersLatex(c);
    }
  }
  return s;
}

std::string ElementVersLatex(Pelement e) {
  std::string s;
  Ecrivain(s).Ecrit(e);
  return s;
}

void EnteteLatex(std::string_view titre, std::string_view auteur, std::string_view date) {
  ctx().LignesLatex.clear();
  // Fixed lines, added as raw LaTeX, unlike the title, author and date below, which are escaped.
  for (const char* l : {"%!TEX encoding = UTF-8 Unicode", "\\documentclass[french]{article}",
                        "\\usepackage[utf8]{inputenc}", "\\usepackage[T1]{fontenc}", "\\usepackage[french]{babel}",
                        "\\usepackage{tikz}", "\\usepackage{mathtools}", "\\usepackage{amsmath}",
                        "\\usepackage{pgfplots}", "\\usetikzlibrary{plotmarks}",
                        // a character no font of the report has (Cyrillic, CJK, emoji...) shows as "?" instead of
                        // stopping the compile
                        "\\makeatletter\\def\\UTFviii@undefined@err#1{?}\\makeatother"})
    AjouteLigneLatex(l);
  AjouteLigneLatex("\\title{" + TexteVersLatex(titre) + "}");
  AjouteLigneLatex("\\author{" + TexteVersLatex(auteur) + "}");
  // Without a \date line, \maketitle prints the date of the compile.
  if (!date.empty()) AjouteLigneLatex("\\date{" + TexteVersLatex(date) + "}");
  AjouteLigneLatex("\\pgfplotsset{compat=1.15}%ligne que je ne comprends pas trop");
  AjouteLigneLatex("\\begin{document}");
  AjouteLigneLatex("\\maketitle");
}

void FinLatex() { AjouteLigneLatex("\\end{document}"); }

void AjouteItemLatex(std::string_view texte) {
  if (!texte.empty()) AjouteLigneLatex("\\item " + TexteVersLatex(texte));
}

void AjouteParagrapheLatex(std::string_view texte) { AjouteLigneLatex("\\paragraph{" + TexteVersLatex(texte) + "}"); }

// Cells are fetched through grille.cellule, and a row that proves to hold text asks for its cells
// a second time, so the callback must give the same text on both calls. Without columns or
// callback nothing is written; without rows the tabular is still opened and closed.
void AjouteTableauLatex(const TgrilleTexte& grille) {
  if (grille.colonnes <= 0 || !grille.cellule) return;
  auto& lignes = ctx().LignesLatex;
  // room for the whole table, growing geometrically so that many small tables stay linear
  const size_t besoin = lignes.size() + static_cast<size_t>(std::max(grille.lignes, 0)) + 3;
  // For 5 rows after 10 existing lines besoin is 18: the rows, plus the empty line, \begin and
  // \end.
  if (besoin > lignes.capacity()) lignes.reserve(std::max(besoin, 2 * lignes.capacity()));
  AjouteLigneLatex("");
  std::string entete = "\\begin{tabular}{";
  // Three columns give {|c|c|c|}.
  for (int c = 0; c < grille.colonnes; ++c) entete += "|c";
  AjouteLigneLatex(entete + "|}");
  // one pass over a numeric row, its cells appended as they come; a row found to hold text is made again, escaped
  size_t prevue = 0;
  for (int l = 0; l < grille.lignes; ++l) {
    std::string ligne;
    ligne.reserve(prevue);
    bool numerique = true;
    // Stops after the first cell that is not numeric; what was gathered up to there is cleared
    // below and the row is started over.
    for (int c = 0; c < grille.colonnes && numerique; ++c) {
      const std::string s = grille.cellule(l, c);
      numerique = CelluleNumerique(s);
      if (c > 0) ligne += " & ";
      ligne += s;
    }
    if (numerique) {
      // "\\" ends a row of the tabular; "\newline" would not
      ligne += "\\\\";
    } else {
      ligne.clear();
      for (int c = 0; c < grille.colonnes; ++c) {
        if (c > 0) ligne += " & ";
        ligne += TexteVersLatex(grille.cellule(l, c));
      }
      ligne += "\\cr";
    }
    // The next row is likely to have a similar length, so its buffer is sized from this one, with
    // a little slack.
    prevue = ligne.size() + 8;
    lignes.push_back(std::move(ligne));
  }
  AjouteLigneLatex("\\end{tabular}");
}

// The shape of the line depends on genreC. For second derivatives, differential equations and
// integrals the root node is not written as such: its varx, vary or OperandGlb supply the parts. A
// code out of range, an empty slot or a quantity without fonct adds no line.
void GrandeurVersLatex(TcodeGrandeur code) {
  if (code < 0 || code >= NbreSlots) return;
  const Tgrandeur* g = ctx().grandeurs[code];
  if (!g || !g->fonct) return;
  const Tfonction& f = *g->fonct;
  const std::string N = NomMathLatex(g->nom);
  const std::string P = "\\[ " + N + "=";
  const Pelement racine = f.calcul;
  switch (f.genreC) {
    case g_fonction: case g_derivee: case g_equation: case g_filtrage: case g_definitionFiltre:
      AjouteLigneLatex(P + ElementVersLatex(racine) + " \\]");
      break;
    case g_deriveeSeconde: {
      const std::string X = racine ? NomDe(racine->varx) : std::string();
      const std::string Y = racine ? NomDe(racine->vary) : std::string();
      AjouteLigneLatex(P + "\\frac{ \\mathrm{d} ^2" + Y + "}{ \\mathrm{d} " + X + "^2}" + " \\]");
      break;
    }
    // The left side is the derivative rather than the quantity, so P is not used: for y at second
    // order and a slot 0 named t it is \frac{ \mathrm{d} ^2y}{ \mathrm{d} t^2}. The right side is
    // the root's OperandGlb.
    case g_diff1:
    case g_diff2: {
      const std::string T = NomDe(ctx().grandeurs[0]);
      const std::string ordre = f.genreC == g_diff2 ? "^2" : "";
      AjouteLigneLatex("\\[ \\frac{ \\mathrm{d} " + ordre + N + "}{ \\mathrm{d} " + T + ordre + "}=" +
                       ElementVersLatex(racine ? racine->OperandGlb : nullptr) + " \\]");
      break;
    }
    case g_integrale:
      AjouteLigneLatex(P + "\\int" + ElementVersLatex(racine ? racine->OperandGlb : nullptr) + "\\, \\mathrm{d} " +
                       (racine ? NomDe(racine->varx) : std::string()) + " \\]");
      break;
    case g_a_affecter: case g_forward: case g_euler: break;
    default:
      // the formula text as typed, in text mode within the display
      if (!f.expression.empty()) AjouteLigneLatex(P + "\\text{" + TexteVersLatex(f.expression) + "} \\]");
  }
}

void AjouteModeleLatex(const Tmodele& modele) {
  AjouteLigneLatex("\\[ " + NomDe(modele.addrY) + "=" + ElementVersLatex(modele.calcul) + " \\]");
}

// The lines are gathered into blocks of about 1 MiB to limit the number of writes. The outcome is
// read once, from Valide(), after the last block. LignesLatex is left unchanged, so the same
// report can be written again.
bool EcritFichierLatex(const std::string& nomFichier, std::string* erreur) {
  TEcritureAtomique f;
  f.Ouvre(nomFichier);
  std::string tampon;
  constexpr size_t Bloc = 1 << 20;
  // The 4096 bytes beyond the block leave room for the line that crosses the limit; only a longer
  // one makes the buffer grow.
  tampon.reserve(Bloc + 4096);
  for (const std::string& l : ctx().LignesLatex) {
    tampon += l;
    tampon += "\r\n";
    if (tampon.size() >= Bloc) {
      f.Ecrit(tampon);
      tampon.clear();
    }
  }
  f.Ecrit(tampon);
  if (f.Valide()) return true;
  if (erreur) *erreur = std::string(MsgErreurEcriture);
  return false;
}
