#pragma once
// State of one compilation, shared by the scanner, the parser and the column-function calls.
#include <memory>
#include <string>

#include "data/Contexte.h"
#include "formula/Compilation.h"
#include "text/Utilitaires.h"

struct LibereArbre {
  void operator()(Pelement e) const { LibereElement(e); }
};
// A tree held while a compilation may still fail.
using Arbre = std::unique_ptr<Telement, LibereArbre>;

[[noreturn]] void Echec(const char* message);
[[noreturn]] void Echec(const std::string& message);

std::string VersUtf8(const std::u32string& s);
std::string Majuscules(const std::u32string& s);

class EtatCompilation {
public:
  EtatCompilation(Tfonction& f, int& posErreur, int& LongErreur);
  ~EtatCompilation();

  // scanner
  void CaractereSuivant();
  void MotSuivant();
  char32_t CodeOperateur();
  bool ParOuvrante();  // consumed when it is
  bool ParFermante();
  bool EstOperateur(char32_t op) const { return mot.size() == 1 && mot[0] == op; }
  bool Separateur();
  std::string MotUtf8() const { return VersUtf8(mot); }
  bool MotEstNom() const { return !mot.empty() && isLettre(mot[0]); }
  bool Fin() const { return finTexte; }

  // parser
  void Expression();
  void Comparaison();
  void Parenthese();
  void Empile(Pelement e);
  Arbre Depile();
  void Requiert(char32_t op, const char* message);
  void LiberePile();

  // column functions; true when the token named one
  bool AppelFonctionGlb();
  Tgrandeur* ArgumentGrandeur(bool variable);

  Tfonction& f;
  std::u32string texte;
  int position = 1;  // 1-based index of the character after the current one
  int indexCar = 1;  // 1-based index of the current character
  char32_t car = 0;
  std::u32string mot;
  bool finTexte = false;
  int& posErreur;
  int& LongErreur;
  bool textesPermis = false, contexteComparaison = false, contexteComplexe = false, reductionNecessaire = false;
  Pelement pile[128] = {};
  int nbPile = 0;
  TsetGrandeur permis;
  bool Ajuste = false;
  TgenreGrandeur GenreParam = ParamNormal;
  int ordreEqua = 0;
  int profondeur = 0;
  int nbOperateurs = 0;

private:
  bool Signe();  // a leading sign, consumed; true for "-"
  void Oppose();
  void Terme();
  void Facteur();
  void Primaire();
  void Nom();
  bool FonctionScalaire();
  void IfThenElseSI();
  void PieceWiseChaine();
  // "test, value," of IF and PIECEWISE: a comparison, its value, each followed by a separator.
  void TestEtValeur();
  void ReferenceParametre(TgenreGrandeur genre, int k, bool testPermis, bool avecIndice);
  void Indice(Tgrandeur* g, bool parametre);
  void Operation(char32_t code);
  void LitNombre();
  void LitNom();
  void LitTexte();
  void LitNomDollar();
};
