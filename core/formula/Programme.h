#pragma once
// Trees flattened into straight-line code over registers, each distinct subexpression computed once. Row loops
// and the differential solver evaluate a formula thousands of times: the walk of the tree and the subexpressions
// that derivative and uncertainty trees repeat cost more than the arithmetic. Row loops go further and run each
// instruction over a block of rows.
//
// A program is built for one loop: where it folds numbers it keeps the settings (angle unit) of the moment it is
// built. The result of each tree is exactly what CalculExpression gives: a node that is not plain arithmetic (a
// column function, an indexed quantity, a random function) sends its whole tree to the recursive evaluator, and a
// conditional in which a fault may arise is left to it whole. A program built for a recurrence also reads the
// indexed rows of the current page (u[i-1]) itself, and runs row by row, each row seeing the rows written before.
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
  // The indexed rows of the current page's variables (u[i-1], u[3]) are read by the program, from the columns,
  // the row count and the settings of the moment; for a loop that runs row by row (ExecuteLigne). To be called
  // before the trees are added.
  void LignesIndicees();
  // The node e (a subtree) stands for the number v wherever the trees added next hold it: a value the caller knows
  // to be the same at every row, computed once.
  void Fixe(Pelement e, double v) { fixes_[e] = v; }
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
  // Some instruction reads the current value or uncertainty of a quantity declared neither as a column nor as the
  // row index (a constant, a parameter): the results then depend on what the quantities hold when the program runs.
  bool LitValeursCourantes() const;
  // Runs one stage over the rows debut..debut+n-1 (n <= TailleBloc), reading the declared columns and the current
  // values of the other quantities; the result k of row debut+i is ResultatLignes(k)[i].
  void ExecuteLignes(int etape, int debut, int n);
  const double* ResultatLignes(int k) const { return &bloc_[static_cast<size_t>(sortie_[k]) * TailleBloc]; }

  // Row by row, when a row reads what the rows before it wrote: PrepareUneAUne computes, at the current values,
  // what reads no declared column; then ExecuteLigne runs one stage at row r as ExecuteLignes would, the results
  // in Resultat, and returns the result of the stage's last tree. Both only when ParLignes.
  void PrepareUneAUne();
  double ExecuteLigne(int etape, int r);
  // The same over the rows debut..fin: at each row every stage k from row premieres[k] on, the result of its last
  // tree written to that row of colonnes[k] (a NaN as 0 when nanEnZero, as a recurrence counts it), where the
  // column has the row.
  void ExecuteLignesUneAUne(int debut, int fin, const std::vector<TVecteur*>& colonnes,
                            const std::vector<int>& premieres, bool nanEnZero);

  int NbreEtapes() const { return static_cast<int>(debut_.size()); }
  int NbreInstructions() const { return static_cast<int>(code_.size()); }

private:
  enum class Tcode : uint8_t {
    Lit, LitIncert, Somme, Difference, Produit, Quotient, PuissanceEntiere, Binaire, Oppose, Inverse, Carre, Racine,
    Choix, Fonction, Arbre, Nul, LitIndice, LitDecale,
    // row by row only: u[i+a] (a = the whole shift), the row of a declared column (source b), and the four
    // operations with a finite operand that stays the same over the rows (k; "K" on its side)
    LitDecaleLigne, LitLigne, SommeK, DifferenceK, KDifference, ProduitK, QuotientK, KQuotient
  };
  struct Tindice;
  struct Tinstruction {
    Tcode code;
    char16_t op = 0;
    int32_t dest = 0, a = 0, b = 0, c = 0;  // Choix: test a, then b, else c
    const Tgrandeur* g = nullptr;
    TFonctionMath f = nullptr;
    Pelement e = nullptr;
    const Tindice* indice = nullptr;  // LitDecaleLigne
    double k = 0;
    // row by row: up to two sums, differences or products with an operand that stays, applied to the result in
    // turn when nothing else reads what they take, each as v·fois + plus (exactly the operation: fois = ±1 for a
    // sum or a difference, plus = -0 for a product)
    uint8_t nSuite = 0;
    double fois[2] = {1, 1}, plus[2] = {-0.0, -0.0};
  };
  struct Tcle {
    int type, a, b;
    const void* p;
    uint64_t bits;
    auto operator<=>(const Tcle&) const = default;
  };
  // An indexed read: the column, the rows it may be read at, the scale of its values and the value outside.
  // LitIndice takes the row from register a; LitDecale from the index quantity g (source b, Lit's way), plus or
  // minus decalage as op says (0: the index alone).
  struct Tindice {
    const TVecteur* colonne;
    double lignes, coeff, dehors, decalage;
    int64_t lignesEntier;
    bool absente;  // an uncertainty column not made yet: missing within the rows
  };
  // Where ExecuteLignes finds the rows of a quantity.
  struct Tsource {
    const Tgrandeur* g;
    const TVecteur* valeurs;
    const TVecteur* incertitudes;
    double coeff;
    bool indice;
  };

  // ligne < 0: at the current values; else at that row of the declared columns.
  template <class Registres>
  double calcule(const Tinstruction& x, Registres r, int ligne) const;
  double lit(const Tinstruction& x, int ligne) const;
  double litIndice(const Tindice& c, double ligne) const;
  static double operationK(Tcode code, double v, double k);
  double ligne(int etape, int r);
  bool indiceLisible(Pelement e) const;
  int compileIndice(Pelement e);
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

  // Execute's own form of the code: operands resolved to addresses, the readings of current values folded into
  // the instructions that read them, and a product read only by the sum or difference after it computed there.
  enum class Trapide : uint8_t {
    Copie, Somme, Difference, Produit, Quotient, PuissanceEntiere, Binaire, Oppose, Inverse, Carre, Racine, Choix,
    Fonction, Instruction,
    ProduitSomme, ProduitDifference, DifferenceProduit, ProduitsSomme, ProduitsDifference  // a·b ± c, c - a·b, a·b ± c·d
  };
  struct Trapidite {
    Trapide code;
    char16_t op = 0;
    int32_t n = 0;  // the power
    double* dest;
    const double *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    TFonctionMath f = nullptr;
    const Tinstruction* x = nullptr;  // Instruction: run as the code has it
  };
  void prepareExecution();
  std::vector<int> compteLecteurs() const;  // the readers of each register, results included

  std::vector<Tinstruction> code_;
  std::vector<Trapidite> rapide_;
  std::vector<int> debutRapide_;  // per stage, then the end
  // the code's length and the registers' place when rapide_ was made
  size_t rapideCode_ = 0;
  const double* rapideRegistres_ = nullptr;
  std::vector<double> reg_;
  std::vector<char> constante_;  // per register: holds a number of the trees
  std::vector<double> bloc_;     // TailleBloc rows per register
  std::vector<int> sortie_;
  std::vector<int> debut_{0};  // first instruction of each stage
  std::vector<const Tgrandeur*> volatiles_;
  std::vector<Tsource> sources_;
  std::vector<Tindice> indices_;
  bool lignesIndicees_ = false;
  // Per stage, the instructions that read a declared column or use what does, as ExecuteLigne runs them.
  std::vector<std::vector<Tinstruction>> varie_;
  std::vector<int> sortieEtape_;  // per stage, the result register of its last tree (-1: none)
  std::map<Tcle, int> vus_;  // subexpression -> its register
  std::map<Pelement, double> fixes_;
  // ExecuteLignes: the sine and cosine of one register in one stage are computed together by the first of the two
  // instructions (jumeau_ its twin's index), the other skipped (-2); -1 for every other instruction.
  std::vector<int32_t> jumeau_;
  bool parLignes_ = true;
};
