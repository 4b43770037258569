#pragma once
// Trees flattened into straight-line code over registers, each distinct subexpression computed once. Row loops
// and the differential solver evaluate a formula thousands of times: the walk of the tree and the subexpressions
// that derivative and uncertainty trees repeat cost more than the arithmetic. Row loops go further and run each
// instruction over a block of rows.
//
// A program is built for one loop: where it folds numbers it keeps the settings (angle unit) of the moment it is
// built. The result of each tree is exactly what CalculExpression gives: a node that is not plain arithmetic (a
// column function, an indexed quantity, a random function) sends its whole tree to the recursive evaluator, and a
// conditional in which a fault may arise is left to it whole.
#include <cstdint>
#include <map>
#include <vector>

#include "data/Element.h"
#include "numeric/Vecteur.h"

class TProgramme {
public:
  static constexpr int TailleBloc = 128;

  // The current value (or uncertainty) of g may change between stages: each stage reads it again, and what is
  // computed from it is not shared between stages. To be called before the trees are added.
  void Volatile(const Tgrandeur* g);
  // For ExecuteLignes: row r of g is valeurs[r]·coeff and its uncertainty incertitudes[r]·coeff (NaN beyond the
  // columns), as AffecteValeurLigne loads them. To be called before the trees are added.
  void Colonne(const Tgrandeur* g, const TVecteur* valeurs, const TVecteur* incertitudes, double coeff);
  // For ExecuteLignes: g is the row index (its uncertainty 0).
  void IndiceLigne(const Tgrandeur* g);
  // Starts a new stage: the trees added next belong to it (the first stage needs no call).
  void NouvelleEtape();
  // Adds a tree to the current stage; returns the index of its result. A nil tree makes its stage throw
  // EMathError("Fonction non initialisée"), as CalculExpression does.
  int Ajoute(Pelement arbre);

  // Runs one stage at the current values of the quantities. Stages run in order from the first; a stage may be
  // left out only when no later stage runs before the first one runs again.
  void Execute(int etape = 0);
  // Runs every stage.
  void ExecuteTout();
  double Resultat(int k) const { return reg_[sortie_[k]]; }

  // True when the results can be computed by blocks of rows: every tree was flattened whole.
  bool ParLignes() const { return parLignes_; }
  // Runs one stage over the rows debut..debut+n-1 (n <= TailleBloc), reading the declared columns and the current
  // values of the other quantities; the result k of row debut+i is ResultatLignes(k)[i].
  void ExecuteLignes(int etape, int debut, int n);
  const double* ResultatLignes(int k) const { return &bloc_[static_cast<size_t>(sortie_[k]) * TailleBloc]; }

  int NbreEtapes() const { return static_cast<int>(debut_.size()); }
  int NbreInstructions() const { return static_cast<int>(code_.size()); }

private:
  enum class Tcode : uint8_t {
    Lit, LitIncert, Somme, Difference, Produit, Quotient, PuissanceEntiere, Binaire, Oppose, Inverse, Carre, Racine,
    Choix, Fonction, Arbre, Nul
  };
  struct Tinstruction {
    Tcode code;
    char16_t op = 0;
    int32_t dest = 0, a = 0, b = 0, c = 0;  // Choix: test a, then b, else c
    const Tgrandeur* g = nullptr;
    TFonctionMath f = nullptr;
    Pelement e = nullptr;
  };
  struct Tcle {
    int type, a, b;
    const void* p;
    uint64_t bits;
    auto operator<=>(const Tcle&) const = default;
  };
  // Where ExecuteLignes finds the rows of a quantity.
  struct Tsource {
    const Tgrandeur* g;
    const TVecteur* valeurs;
    const TVecteur* incertitudes;
    double coeff;
    bool indice;
  };

  static double calcule(const Tinstruction& x, const double* r);
  void calculeLignes(size_t i, int debut, int n);
  void prepareLignes();
  size_t finEtape(int etape) const;  // the instruction after the stage's last
  const Tsource* source(const Tgrandeur* g) const;
  int compile(Pelement e);
  int compileChoix(Pelement test, Pelement alors, Pelement sinon);
  int constante(double x);
  // The value of an instruction whose operands are all numbers, as Execute would give it.
  double plie(const Tinstruction& i);
  int emet(const Tcle& cle, Tinstruction i);
  int nouveau(Tinstruction i);
  bool estVolatile(const Tgrandeur* g) const;

  std::vector<Tinstruction> code_;
  std::vector<double> reg_;
  std::vector<char> constante_;  // per register: holds a number of the trees
  std::vector<double> bloc_;     // TailleBloc rows per register
  std::vector<int> sortie_;
  std::vector<int> debut_{0};  // first instruction of each stage
  std::vector<const Tgrandeur*> volatiles_;
  std::vector<Tsource> sources_;
  std::map<Tcle, int> vus_;  // subexpression -> its register
  // ExecuteLignes: the sine and cosine of one register in one stage are computed together by the first of the two
  // instructions (jumeau_ its twin's index), the other skipped (-2); -1 for every other instruction.
  std::vector<int32_t> jumeau_;
  bool parLignes_ = true;
};
