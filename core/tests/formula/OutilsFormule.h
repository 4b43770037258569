/*
 * Gives formula tests a one-page document, a way to compile text into a tree, and a printer that
 * turns a tree into text to compare. DocumentFormules owns the tree in f.calcul: each Compile
 * releases the previous one and the destructor the last, so a pointer to it is good until the next
 * Compile. Quantities and messages live in the shared context, which the constructor resets.
 */
#pragma once
// Test helpers: a document of a few quantities, compiling a text, printing a tree.
#include <charconv>
#include <memory>
#include <string>

#include "OutilsDocument.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "formula/Evaluation.h"
#include "data/Liaison.h"
#include "text/Utilitaires.h"

// Recursive; each binary operation gets its own parentheses, so grouping shows: tau+t/tau prints
// as (tau+(t/tau)).
inline std::string Imprime(Pelement e) {
  if (!e) return "nil";
  auto nom = [](const Tgrandeur* g) { return g ? g->nom : std::string("?"); };
  switch (e->TypeElement) {
    case Nombre: {
      char t[32];
      // to_chars writes the shortest text that reads back as the same double, in any locale. It
      // adds no terminating zero, hence the end pointer.
      auto r = std::to_chars(t, t + sizeof t, e->Valeur);
      return std::string(t, r.ptr);
    }
    case Grandeur: return nom(e->Pvar);
    case Incert: return "u(" + nom(e->Pvar) + ")";
    case RacineMoinsUn: return "j";
    case Operateur: {
      std::string op;
      AjouteUtf8(op, e->CodeOp);
      return "(" + Imprime(e->OperG) + op + Imprime(e->OperD) + ")";
    }
    case Fonction: {
      // A function with an empty name in the table is printed as # and its code.
      const char* n = NomFonction[static_cast<int>(e->CodeF)];
      return std::string(*n ? n : "#" + std::to_string(static_cast<int>(e->CodeF))) + "(" + Imprime(e->Operand) + ")";
    }
    case IfThenElse: return "IF(" + Imprime(e->test) + "," + Imprime(e->positif) + "," + Imprime(e->negatif) + ")";
    case PieceWise:
      // A link without a test is the final else, so only its value is printed.
      if (!e->PWtest) return Imprime(e->PWtestElse);
      return "PW(" + Imprime(e->PWtest) + ":" + Imprime(e->PWthen) + "|" + Imprime(e->PWtestElse) + ")";
    case FonctionGlb: {
      const char* n = NomFonctionGlb[e->CodeFglb];
      std::string s = *n ? n : "#" + std::to_string(e->CodeFglb);
      s += "[" + Imprime(e->OperandGlb) + "|" + Imprime(e->OperandDebut) + "|" + Imprime(e->OperandFin);
      if (e->varx) s += "|x=" + nom(e->varx);
      if (e->vary) s += "|y=" + nom(e->vary);
      if (e->valeurGlb != 0) s += "|mode=" + std::to_string(static_cast<int>(e->valeurGlb));
      return s + "]";
    }
    case GrandeurIndicee:
      // A row tree takes precedence over the fixed row number.
      return nom(e->Pvariab) + "[" + (e->IndexLigne ? Imprime(e->IndexLigne) : std::to_string(e->Numero)) +
             (e->indexPage ? "," + Imprime(e->indexPage) : "") + "]";
    case grandeurEuler: return nom(e->PvariabE) + "{" + Imprime(e->IndexLigneE) + "}";
    default: return "?";
  }
}

// A document of one page with the variables x, y, t, the constant k and the global constant g.
class DocumentFormules {
public:
  DocumentFormules() {
    ResetContexte();
    AjoutePage();
    // Creation order matters: x, y, t and k get codes 0 to 3, by which tests fetch them.
    for (const char* n : {"x", "y", "t"}) Ajoute(n, Variable);
    Ajoute("k", Constante);
    Ajoute("g", ConstanteGlb);
  }
  ~DocumentFormules() { LibereElement(f.calcul); }

  Tgrandeur* Ajoute(const std::string& nom, TgenreGrandeur genre, TgenreCalcul genreC = g_experimentale) {
    const TcodeGrandeur code = AjouteEssai(nom, genre, genreC);
    return code == grandeurInconnue ? nullptr : grandeur(code);
  }

  // Compiles with every document quantity allowed unless a set is given.
  bool Compile(const std::string& texte, bool ajuste = false, int ordre = 0, const TsetGrandeur* permis = nullptr) {
    LibereElement(f.calcul);
    f.expression = texte;
    // depend serves as input here, the set of quantities the text may use, so the previous set
    // must go first.
    f.depend.reset();
    if (permis) f.depend = *permis;
    else
      for (int k = 0; k < NbGrandeurs(); ++k) f.depend.set(k);
    return compileF(f, pos, lon, ajuste, ParamNormal, ordre);
  }
  std::string Arbre() const { return Imprime(f.calcul); }
  const std::string& Message() const { return ctx().MessageErreur; }

  Tfonction f;
  int pos = 0, lon = 0;
};
