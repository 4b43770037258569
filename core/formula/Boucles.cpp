/*
 * Compiles a loop header such as "for i:=1 to Npoints-1 do" into a BoucleFor node and adds it to
 * listeBoucle(). CompileBoucle drives an EtatBoucle token by token: MotSuivant scans, Borne and
 * Primaire build a bound on a small stack, and Depile hands it over to the node. Errors travel as
 * ECompile to one catch that stores the message and returns false. FinBoucle closes the last loop
 * and must come after the quantities of its body have been added.
 */
#include "formula/Boucles.h"

#include <memory>

#include "data/TableGrandeurs.h"
#include "formula/Analyse.h"
#include "formula/MessagesFormule.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

inline constexpr const char* MsgSyntaxeBoucle = "Syntaxe de boucle for i:=exp to exp do";

namespace {
// The operator characters of formulas, each a token of its own ("≤" and "≥" are not formed here).
bool isOperateurBoucle(char32_t c) { return dansEnsemble(U"()*+,-./<=>[]^\u00B7\u2219\u22C5\u2264\u2265", c); }

// Scanner and bound parser of one header line. Bounds are integers, Npoints, and sums or differences of them.
class EtatBoucle {
public:
  EtatBoucle(const std::string& t, int& pos, int& lon) : texte(VersUtf32(t)), posErreur(pos), LongErreur(lon) {}
  // Frees the bounds still on the stack when an error cuts the compilation short.
  ~EtatBoucle() {
    for (int k = 0; k < nbPile; ++k) LibereElement(pile[k]);
  }

  void CaractereSuivant() {
    // A tab ends the text like its real end: position no longer advances, so car stays 0 from then
    // on.
    if (position <= static_cast<int>(texte.size()) && texte[position - 1] != U'\t') {
      car = texte[position - 1];
      ++position;
    } else {
      car = 0;
    }
  }

  void MotSuivant() {
    mot.clear();
    while (car == U' ') CaractereSuivant();
    // The 1-based place of the token's first character; position is already one past it. For "for
    // i" the first token gives place 1 and length 5 - 2 = 3.
    posErreur = position - 1;
    const int debut = position;
    if (car == 0) {
      // end of text: empty token
    } else if (isOperateurBoucle(car)) {
      mot = car;
      CaractereSuivant();
    } else if (car == U':') {
      CaractereSuivant();
      if (car != U'=') {
        LongErreur = 1;
        Echec(MsgSyntaxeBoucle);
      }
      // Reduced to "=", which is also an operator of its own, so i:=1 and i=1 compile alike.
      mot.assign(1, U'=');
      CaractereSuivant();
    } else if (isLettre(car)) {
      while (isCaractereNom(car)) {
        if (mot.size() >= 32) {
          LongErreur = static_cast<int>(mot.size()) + 1;
          Echec(MsgIdentificateurTropLong);
        }
        mot += car;
        CaractereSuivant();
      }
    } else if (car >= U'0' && car <= U'9') {
      // Digits only: the decimal point is a separate token, so 2.5 is not read as one bound.
      while (car >= U'0' && car <= U'9') {
        mot += car;
        CaractereSuivant();
      }
    } else {
      LongErreur = 1;
      Echec(MsgCaractereInterdit);
    }
    LongErreur = car == 0 && mot.empty() ? 1 : position - debut;
  }

  bool Est(char32_t c) const { return mot.size() == 1 && mot[0] == c; }
  bool MotEgal(const char* majuscule) const { return Majuscules(mot) == majuscule; }

  void Empile(Pelement e) {
    if (nbPile >= 8) {
      // The stack has not taken the element yet, so it must be freed here before the error is
      // raised.
      LibereElement(e);
      Echec(MsgTropComplique);
    }
    pile[nbPile++] = e;
  }
  Arbre Depile() {
    if (nbPile == 0) Echec(MsgErreurInterne);
    return Arbre(pile[--nbPile]);
  }

  void Primaire() {
    if (mot.empty()) Echec(MsgExpressionVide);
    auto& c = ctx();
    if (Tgrandeur* n = c.grandeurs[cNpoints]; n && VersUtf8(mot) == n->nom) {
      Empile(NouvelleGrandeur(n));
      MotSuivant();
    } else if (dansEnsemble(CarNombre, mot[0]) || (mot[0] >= U'0' && mot[0] <= U'9')) {
      Empile(NouveauNombre(StrToFloatPoint(VersUtf8(mot))));
      MotSuivant();
    } else if (Est(U'(')) {
      // parentheses alone push nothing: bound their depth so that no header exhausts the stack
      if (++profondeur > 8) Echec(MsgTropComplique);
      MotSuivant();
      Borne();
      --profondeur;
      if (!Est(U')')) Echec(MsgManqueParFermante);
      MotSuivant();
    }
    // any other token pushes nothing: the next pop reports it
  }

  // The leading sign belongs to the first term alone: -1+Npoints is (-1)+Npoints. The loop groups
  // from the left, so 10-3-2 gives 5.
  void Borne() {
    bool negatif = false;
    if (Est(U'+') || Est(U'-')) {
      negatif = Est(U'-');
      MotSuivant();
    }
    Primaire();
    if (negatif) {
      Arbre a = Depile();
      // A negated number is folded into a new number; only Npoints or a parenthesis needs an
      // oppose node.
      if (a->TypeElement == Nombre) {
        Empile(NouveauNombre(-a->Valeur));
      } else {
        Empile(NouvelleFonction(TCodeFonction::oppose, a.release()));
      }
    }
    while (Est(U'+') || Est(U'-')) {
      const char16_t op = static_cast<char16_t>(mot[0]);
      MotSuivant();
      Primaire();
      // The right operand was pushed last and is popped first; swapping the two would reverse a
      // subtraction.
      Arbre d = Depile();
      Arbre g = Depile();
      Empile(NouvelOperateur(op, g.release(), d.release()));
    }
  }

  std::u32string texte;
  int position = 1;
  char32_t car = 0;
  std::u32string mot;
  int& posErreur;
  int& LongErreur;
  Pelement pile[8] = {};
  int nbPile = 0;
  int profondeur = 0;
};
}  // namespace

bool CompileBoucle(const std::string& texte, int& posErreur, int& LongErreur) {
  auto& c = ctx();
  c.MessageErreur.clear();
  posErreur = 0;
  LongErreur = 0;
  // E owns the node until it is added to the list, so a failure on the way releases it.
  Arbre E(new Telement(BoucleFor));
  // Taken before a new loop index is added, so that index falls inside the loop's range. FinBoucle
  // later moves VarEnd to the final count.
  E->VarStart = E->VarEnd = c.NbGrandeurs;
  EtatBoucle s(texte, posErreur, LongErreur);
  try {
    s.CaractereSuivant();
    s.MotSuivant();  // for
    s.MotSuivant();
    const std::string nom = VersUtf8(s.mot);
    if (!NomCorrect(nom, grandeurInconnue)) throw ECompile(c.MessageErreur);
    // The name i uses the built-in index in slot cIndice; another name gets a quantity of its own.
    if (nom == "i") {
      E->PvariabI = c.grandeurs[cIndice];
    } else {
      auto g = std::make_unique<Tgrandeur>();
      g->init(nom, "", indiceBoucle, "");
      // not experimental: the next compilation takes it out with the computed quantities
      g->fonct->genreC = g_a_affecter;
      const TcodeGrandeur code = AjouteGrandeur(g);
      if (code == grandeurInconnue) Echec(MsgMaxGrandeurs);
      E->PvariabI = c.grandeurs[code];
      E->PvariabI->indexG = code;
    }
    s.MotSuivant();
    if (!s.Est(U'=')) Echec(MsgSyntaxeBoucle);
    s.MotSuivant();
    s.Borne();
    E->Istart = s.Depile().release();
    if (!s.MotEgal("TO")) Echec(MsgSyntaxeBoucle);
    s.MotSuivant();
    s.Borne();
    E->Iend = s.Depile().release();
    if (!s.MotEgal("DO")) Echec(MsgSyntaxeBoucle);
    s.MotSuivant();
    // BEGIN may be left out, but no other word may follow DO.
    if (!s.mot.empty() && !s.MotEgal("BEGIN")) Echec(MsgSyntaxeBoucle);
    listeBoucle().Add(E.release());
    listeBoucle().DansBoucle = true;
    return true;
  } catch (const ECompile& err) {
    // Nothing was added to the loop list. posErreur and LongErreur still describe the last token
    // scanned, since the scanner writes to them by reference.
    c.MessageErreur = err.what();
    return false;
  }
}

bool FinBoucle() {
  TlisteBoucle& l = listeBoucle();
  // With an empty list only the flag is cleared.
  if (l.Count() > 0) l.Get(l.Count() - 1)->VarEnd = ctx().NbGrandeurs;
  l.DansBoucle = false;
  return true;
}
