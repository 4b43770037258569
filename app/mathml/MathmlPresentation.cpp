/*
 * Turns compiled expression trees into strings of presentation MathML and sets them in an HTML
 * page. Arbre is the centre: it picks a builder by node type, and the builders call it back on
 * their operands at a greater depth, until the depth limit cuts the tree. PageMathML walks the
 * quantity table and then the two model tables, and gets its lines from LigneGrandeur and
 * LigneModele. Names and the page title are escaped in TexteXml on their way in. Writing is a
 * separate step: EcritPageMathML takes the finished lines and a path, such as the one
 * FichierPageMathML keeps for the process.
 */
#include "MathmlPresentation.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>

#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "numeric/Vecteur.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "text/Utilitaires.h"

namespace {

// A row without children still counts as one element, so it can stand for a missing operand of
// mfrac, msup or msubsup without changing their number of children.
const std::string Vide = "<m:mrow></m:mrow>";
const std::string EspaceLarge = "&#x205F;&#x200A;";  // a thick space

// These helpers insert their argument as it stands: it must already be markup, a character
// reference or escaped text.
std::string Mo(const std::string& t) { return "<m:mo>" + t + "</m:mo>"; }
std::string Mi(const std::string& t) { return "<m:mi>" + t + "</m:mi>"; }
std::string Mn(const std::string& t) { return "<m:mn>" + t + "</m:mn>"; }
std::string Rangee(const std::string& t) { return "<m:mrow>" + t + "</m:mrow>"; }
// A function's name, its argument list in parentheses.
std::string Appel(const std::string& nom, const std::string& arguments) {
  return Rangee(nom + Mo("(") + arguments + Mo(")"));
}
std::string NomFonctionMi(const std::string& nom) { return "<m:mi type='function'>" + nom + "</m:mi>"; }

// A null name gives an empty string. The cast to unsigned char is needed because tolower is
// undefined for negative values other than EOF, which a signed char can hold.
std::string Minuscules(const char* nom) {
  std::string r = nom ? nom : "";
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// Superscripts are flattened to plain characters, so "x²⁺" comes out as "x2+". The cases for κ, ρ
// and φ return before the Greek range below, which would otherwise give them their ordinary code
// points.
void AjouteCaractere(std::string& r, char32_t c) {
  switch (c) {
    case U'&': r += "&amp;"; return;
    case U'<': r += "&lt;"; return;
    case U'>': r += "&gt;"; return;
    case U'"': r += "&quot;"; return;
    case U'\'': r += "&apos;"; return;
    case U'κ': r += "&#1008;"; return;
    case U'ρ': r += "&#1009;"; return;
    case U'φ': r += "&#981;"; return;
    case U'⁺': r += '+'; return;
    case U'⁻': r += '-'; return;
    case U'⁰': r += '0'; return;
    case U'¹': r += '1'; return;
    case U'²': r += '2'; return;
    case U'³': r += '3'; return;
    default: break;
  }
  // These six digits follow one another in Unicode, so the offset gives the digit: ⁶ is 2 past ⁴,
  // and '4' + 2 is '6'. The digits ¹, ² and ³ lie elsewhere and need their own cases.
  if (c >= U'⁴' && c <= U'⁹') {
    r += static_cast<char>('4' + (c - U'⁴'));
    return;
  }
  // The range runs from Α to ω; α, 0x3B1, is written as the decimal reference 945.
  if (c >= 0x391 && c <= 0x3C9) {  // Greek letters: their own code point
    r += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
    return;
  }
  // Tabs and line breaks fall under this test too, so a name or a title cannot spread a page entry
  // over two lines.
  if (c < 0x20) return;  // no control character in XML
  AjouteUtf8(r, c);
}

std::string TexteXml(const std::string& t) {
  std::string r;
  for (char32_t c : VersUtf32(t)) AjouteCaractere(r, c);
  return r;
}

std::string Identificateur(const Tgrandeur* g) { return g ? IdentificateurMathML(g->nom) : Vide; }

// A null operand counts as no sum, so callers can pass an operand without testing it first.
bool SommeOuDifference(Pelement e) {
  return e && e->TypeElement == Operateur && (e->CodeOp == u'+' || e->CodeOp == u'-');
}

// Declared ahead because the builders below and Arbre call one another.
std::string Arbre(Pelement e, int profondeur);

// The tree carries grouping by its shape alone, so parentheses are put back here: a sum or
// difference under a tighter operator would otherwise read wrongly, as a*(b+c) would become a*b+c.
std::string Operateur_(Pelement e, int p) {
  std::string L = Arbre(e->OperG, p + 1), R = Arbre(e->OperD, p + 1);
  const char16_t op = e->CodeOp;
  // Division is missing from the list because the fraction bar already groups its operands. The
  // power is there for its base: (a+b)^c without parentheses would read as a+b^c.
  if (SommeOuDifference(e->OperG) && (op == u'#' || op == u'&' || op == u'*' || op == u'@' || op == u'^'))
    L = Rangee(Mo("(") + L + Mo(")"));
  // An exponent needs no parentheses, since its raised position groups it; that is why '^' is
  // tested for the left operand and not here.
  if (SommeOuDifference(e->OperD) && (op == u'#' || op == u'&' || op == u'*' || op == u'@'))
    R = "<m:mfenced>" + R + "</m:mfenced>";
  // An operator outside this list gives an empty row, and its operands are not shown although they
  // have been rendered.
  switch (op) {
    case u'+': return Rangee(L + Mo("+") + R);
    case u'-': return Rangee(L + Mo("-") + R);
    case u'=': return Rangee(L + Mo("=") + R);
    case u'*': return Rangee(L + Mo("&#x00B7;") + R);
    case u'/': return "<m:mfrac>" + L + R + "</m:mfrac>";
    case u'^': return "<m:msup>" + L + R + "</m:msup>";
    case u'<': return Rangee(L + Mo("&lt;") + R);
    case u'>': return Rangee(L + Mo("&gt;") + R);
    case u'@': return Appel(NomFonctionMi("arg"), L + Mo("+") + Mi("&#8520;") + R);
    case u'#': return Appel(NomFonctionMi("arg"), L + Mo("-") + Mi("&#8520;") + R);
    case u'&': return Appel(NomFonctionMi("arg"), L + Mo("+") + Mi("&#8520;") + R);
    default: return Vide;
  }
}

std::string Fonction_(Pelement e, int p) {
  const std::string T = Arbre(e->Operand, p + 1);
  switch (e->CodeF) {
    case TCodeFonction::echelon: return Appel(Mo("&#910;"), T);
    case TCodeFonction::oppose: return Rangee(Mo("-") + T);
    case TCodeFonction::inverse: return "<m:mfrac>" + Mn("1") + T + "</m:mfrac>";
    case TCodeFonction::Carre: return "<m:msup>" + T + Mn("2") + "</m:msup>";
    case TCodeFonction::racine: return "<m:msqrt>" + Rangee(T) + "</m:msqrt>";
    case TCodeFonction::CodeGamma: return Appel(Mo("&#915;"), T);
    case TCodeFonction::absolue: return Rangee(Mo("|") + T + Mo("|"));
    // The name is looked up by the enum's value, so the entries of NomFonction must stay in the
    // order of TCodeFonction.
    default: return Appel(NomFonctionMi(Minuscules(NomFonction[static_cast<int>(e->CodeF)])), T);
  }
}

std::string FonctionGlb_(Pelement e, int p) {
  const std::string X = Identificateur(e->varx), Y = Identificateur(e->vary);
  // Lambdas delay the walk: an operand is rendered only if the chosen case shows it, while X and Y
  // are cheap enough to make beforehand.
  auto A = [&] { return Arbre(e->OperandGlb, p + 1); };
  auto B = [&] { return Arbre(e->OperandDebut, p + 1); };
  auto E = [&] { return Arbre(e->OperandFin, p + 1); };
  const std::string nom = Mi(Minuscules(NomFonctionGlb[e->CodeFglb]));
  const std::string virgule = Mo(",");
  switch (e->CodeFglb) {
    case Minimum: case Maximum: case Position: case Moyenne: case MoyenneAll: case Somme: case Efficace:
    case Initial: case Frequence: case Phase: case EcartType: case Surface:
      // the column's quantity, or the expression it was given
      return Appel(nom, e->varx ? X : A());
    case Pente: case Origine: return Appel(nom, X + virgule + Y);
    // The quantity derived is vary and the variable is varx: DIFF(a,x) gives da over dx.
    case Derivee:
      return "<m:mfrac>" + Rangee(Mo("d") + Y) + Rangee(Mo("d") + X) + "</m:mfrac>";
    case DeriveeSeconde:
      return "<m:mfrac>" + Rangee("<m:msup>" + Mo("d") + Mn("2") + "</m:msup>" + Y) +
             Rangee(Mo("d") + "<m:msup>" + X + Mn("2") + "</m:msup>") + "</m:mfrac>";
    // Children go base, subscript, superscript. CNP(5,2) holds 5 in OperandGlb and 2 in
    // OperandDebut, so 2 is set below and 5 above.
    case cCnp: return "<m:msubsup>" + Mi("C") + B() + A() + "</m:msubsup>";
    case cCreneau: return Appel(Mi("Creneau"), A() + virgule + B());
    case cTriangle: return Appel(Mi("Triangle"), A() + virgule + B());
    case Equation: case EquaDiff1: case EquaDiff2: return A();
    case FonctionPage: return Mi("Page");
    // The integrand is OperandGlb, the bounds are OperandDebut below and OperandFin above. The
    // variable after d is the table's cMuette entry and not varx, so INTG(a,x,0,1) ends in di.
    case IntegraleDefinie: case IntegraleMuette:
      return Rangee("<m:msubsup>" + Mo("&#8747;") + B() + E() + "</m:msubsup>" + A() +
                    Rangee(Mo("d") + Identificateur(ctx().grandeurs[cMuette])));
    case cPoisson: return Appel(Mi("Poisson"), X + virgule + A());
    case cGauss: return Appel(Mi("Gauss"), A() + virgule + B());
    case cBessel: return Appel(Mi("BesselJ"), B() + virgule + A());
    case cPeigne: return Appel(Mi("Peigne"), B() + virgule + A());
    case cPhaseModulo: return Appel(Mi("PhaseModulo"), X + A() + virgule + B());
    default: return Vide;
  }
}

// Follows the chain of PWtestElse in a loop and adds one table row for each test, so a long list
// of branches does not deepen the stack. PIECEWISE(x<a,b,x<b,c,a) gives two test rows, then an
// else row holding a.
std::string PieceWise_(Pelement e, int p) {
  std::string lignes;
  Pelement n = e;
  int profondeur = p;
  // The depth also rises by one per branch. Starting from 0, the walk stops after 80 branches, and
  // what is left goes to Arbre at depth 81, which shows it as an ellipsis in the else row.
  while (n && n->TypeElement == PieceWise && profondeur < ProfondeurMaxMathML) {
    if (n->PWtest)
      lignes += "<m:mtr><m:mtd>" + Arbre(n->PWtest, profondeur + 1) + "</m:mtd><m:mtd>" +
                Arbre(n->PWthen, profondeur + 1) + "</m:mtd></m:mtr>";
    n = n->PWtestElse;
    ++profondeur;
  }
  if (n)
    lignes += "<m:mtr><m:mtd><m:mtext>else</m:mtext></m:mtd><m:mtd>" + Arbre(n, profondeur + 1) +
              "</m:mtd></m:mtr>";
  return Rangee(Mo("{") + Rangee("<m:mtable>" + lignes + "</m:mtable>"));
}

// Gives exactly one element whatever the node, also for null, unknown types and trees that are
// cut. The builders rely on this to give mfrac, msup and msubsup their fixed number of children.
std::string Arbre(Pelement e, int p) {
  if (!e) return Vide;
  // Tested before a child is touched, so levels 0 to 79 are rendered and nothing below them is
  // visited.
  if (p >= ProfondeurMaxMathML) return "<m:mtext>&#8230;</m:mtext>";
  switch (e->TypeElement) {
    case Operateur: return Operateur_(e, p);
    case Fonction: return Fonction_(e, p);
    // Pi is recognised by the identity of its node, not by its value: a number typed as 3.14159
    // stays a number.
    case Nombre: return e == elementPi ? Mi("&#960;") : Mn(FloatToStrPoint(e->Valeur));
    case Grandeur: return Identificateur(e->Pvar);
    case IfThenElse: {
      // MathML trims and collapses plain blanks inside mtext, hence the character references
      // beside them for the space around the words.
      const std::string gras = "<m:mtext mathvariant='bold'>";
      return Rangee(gras + " " + EspaceLarge + " if " + EspaceLarge + " </m:mtext>" + Arbre(e->test, p + 1) + gras +
                    "," + EspaceLarge + " then " + EspaceLarge + " </m:mtext>" + Arbre(e->positif, p + 1) + gras +
                    "," + EspaceLarge + " else " + EspaceLarge + "</m:mtext>" + Arbre(e->negatif, p + 1));
    }
    case PieceWise: return PieceWise_(e, p);
    case RacineMoinsUn: return Mi("&#8520;");
    case GrandeurIndicee:
    case IncertIndicee: {
      int32_t n = 0;
      ArrondiEntier(e->Numero, n);
      return Rangee(Identificateur(e->Pvariab) + "<m:mfenced>" + Mn(std::to_string(n)) + "</m:mfenced>");
    }
    case FonctionGlb: return FonctionGlb_(e, p);
    default: return Vide;
  }
}

// The caller supplies the opening math tag in debut, which the end of this string closes. The
// content is often several elements side by side, and the row makes them the single expression
// that semantics expects first.
std::string Ligne(const std::string& debut, const std::string& contenu) {
  return debut + "<m:semantics>" + Rangee(contenu) + "</m:semantics></m:math>";
}

// Needs a quantity whose fonct is set. The name comes first and the switch adds what follows it,
// including the prime or double prime of a differential equation.
std::string LigneGrandeur(const Tgrandeur& g) {
  const Tfonction& f = *g.fonct;
  std::string part;
  switch (f.genreC) {
    case g_fonction: case g_derivee: case g_equation: case g_filtrage: case g_definitionFiltre:
      part = Mo("=") + ElementVersMathML(f.calcul);
      break;
    case g_diff1: part = Mi("&#8242;") + Mo("=") + ElementVersMathML(f.calcul); break;
    case g_diff2: part = Mi("&#8243;") + Mo("=") + ElementVersMathML(f.calcul); break;
    case g_integrale:
      // The root node is taken apart here instead of being passed to Arbre: INTG(a,x) has a in
      // OperandGlb and x in varx, and gives ∫ a dx. The operand starts at depth 1, as it would
      // under its root.
      part = Mo("=") + Mo("&#8747;") + (f.calcul ? Arbre(f.calcul->OperandGlb, 1) : Vide) +
             Rangee(Mo("d") + (f.calcul ? Identificateur(f.calcul->varx) : Vide));
      break;
    // A g_deriveeSeconde quantity, which PageMathML lets through, lands here. Without an
    // expression text the line shows the name alone.
    default:
      if (!f.expression.empty()) part = Mo("=") + ElementVersMathML(f.calcul);
      break;
  }
  return Ligne("<m:math display='block'>", IdentificateurMathML(g.nom) + part);
}

std::string LigneModele(const Tmodele& m) {
  // The table index comes first; addrY serves when indexY is grandeurInconnue, and a null pointer
  // there leaves an empty row on the left of the equals sign.
  const Tgrandeur* y = m.indexY != grandeurInconnue ? ctx().grandeurs[m.indexY] : m.addrY;
  return Ligne("<m:math display='block'> ", Identificateur(y) + Mo("=") + ElementVersMathML(m.calcul));
}

}  // namespace

std::string ElementVersMathML(Pelement e) { return e ? Arbre(e, 0) : std::string(); }

std::string IdentificateurMathML(const std::string& nom) {
  // Length is counted in code points, so "α", two bytes in UTF-8, is a single character. MathML
  // sets a one-character mi in italics by default but a longer one upright, which is why longer
  // names ask for italics.
  const bool court = VersUtf32(nom).size() == 1;
  return (court ? "<m:mi>" : "<m:mi mathvariant='italic'>") + TexteXml(nom) + "</m:mi>";
}

std::vector<std::string> PageMathML(const std::string& titre) {
  auto& c = ctx();
  // The html element declares the prefix "m" for the formulas further down, which carry no
  // declaration of their own.
  std::vector<std::string> l = {
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD W3 HTML//EN\">",
      "<html xmlns:m=\"http://www.w3.org/1998/Math/MathML\" lang=\"en\">",
      "<head>",
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />",
      "<title>" + TexteXml(titre) + "</title>",
      "<object id=\"MathPlayer\" classid=\"clsid:32F66A20-7614-11D4-BD11-00104BD3F987\" title=\"MathPlayer\">",
      "<img alt=\"\" src=\"\" longdesc=\"\" />",
      "</object>",
      "<?import namespace=\"m\" implementation=\"#MathPlayer\" ?>",
      "<script language=\"javascript\">", "<!--", "function IsMPInstalled()", "{", "  try {",
      "    var oMP = new ActiveXObject(\"MathPlayer.Factory.1\");", "    return true;", "  }", "  catch(e) {",
      "    return false;", "  }", "}", "-->", "</script>",
      "</head>",
      "<body>",
      std::string("<p><b>") + MsgGrandeursMathML + "</b></p>"};
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur& g = *c.grandeurs[k];
    // Genres outside this list, such as those of experimental quantities, get no line; with
    // nothing else in the table the heading stands alone.
    switch (g.fonct->genreC) {
      case g_fonction: case g_derivee: case g_deriveeSeconde: case g_equation: case g_diff1: case g_diff2:
      case g_filtrage: case g_definitionFiltre: case g_integrale:
        l.push_back(LigneGrandeur(g));
        l.push_back("<br/>");
        break;
      default: break;
    }
  }
  if (c.NbreModele + c.NbreFonctionSuper > 0) {
    l.push_back(std::string("<p><b>") + MsgModelisationMathML + "</b></p>");
    // Models are numbered from 1, unlike quantities, so slot 0 is not read. The test against the
    // size guards the access if the count is larger than the table: with size 3 and count 5, slots
    // 1 and 2 are read.
    for (int m = 1; m <= c.NbreModele && m < static_cast<int>(c.fonctionTheorique.size()); ++m)
      if (c.fonctionTheorique[m]) l.push_back(LigneModele(*c.fonctionTheorique[m]));
    for (int m = 1; m <= c.NbreFonctionSuper && m < static_cast<int>(c.fonctionSuperposee.size()); ++m)
      if (c.fonctionSuperposee[m]) l.push_back(LigneModele(*c.fonctionSuperposee[m]));
  }
  l.push_back("</body>");
  l.push_back("</html>");
  return l;
}

std::string FichierPageMathML() {
  static std::string fichier;
  // As long as the name is empty the next call tries again. Once made, it stays for the life of
  // the process, even if RepertoireTemp changes.
  if (fichier.empty() && !dossiers().RepertoireTemp.empty()) fichier = CreeFichierTemp("essai", "html");
  return fichier;
}

bool EcritPageMathML(const std::vector<std::string>& lignes, const std::string& fichier, std::string& erreur) {
  erreur.clear();
  // A path without a slash is refused, because the folder part is needed to put the temporary file
  // beside the target: rename works only within one file system.
  const size_t barre = fichier.rfind('/');
  if (fichier.empty() || barre == std::string::npos) {
    erreur = std::string(MsgEcriturePageMathML) + fichier;
    return false;
  }
  // a new file of its own, beside the target
  std::string temporaire = fichier.substr(0, barre + 1) + ".mathml-XXXXXX";
  // mkstemp writes the chosen name over the six X in this very string, so the later rename and
  // unlink use the real name. It creates the file exclusively and does not open an existing one.
  const int fd = mkstemp(temporaire.data());
  if (fd < 0) {
    erreur = std::string(MsgEcriturePageMathML) + fichier;
    return false;
  }
  std::string contenu = "\xEF\xBB\xBF";
  for (const std::string& l : lignes) contenu += l + "\n";
  bool ok = true;
  // write may take fewer bytes than it is offered, so the loop goes on from what has been done; a
  // result of 0 or less ends it as a failure.
  for (size_t fait = 0; ok && fait < contenu.size();) {
    const ssize_t n = write(fd, contenu.data() + fait, contenu.size() - fait);
    if (n <= 0) ok = false;
    else fait += static_cast<size_t>(n);
  }
  // close stands first in the expression so that the descriptor is released even after a failed
  // write. Its result counts because some write errors are reported only at this point.
  ok = close(fd) == 0 && ok;
  // rename swaps the directory entry in one step, so a reader finds the old page or the full new
  // one. On failure the temporary file is removed and the target is left as it was.
  if (!ok || std::rename(temporaire.c_str(), fichier.c_str()) != 0) {
    unlink(temporaire.c_str());
    erreur = std::string(MsgEcriturePageMathML) + fichier;
    return false;
  }
  return true;
}
