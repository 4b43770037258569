#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Page.h"
#include "formula/Incertitude.h"
#include "formula/MessagesFormule.h"
#include "formula/EvaluationDirecte.h"
#include "formula/Programme.h"
#include "OutilsFormule.h"

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();

// Same value, zeros by their sign; every NaN alike.
bool Identique(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Rows of x and y (with uncertainties) that reach every edge of the arithmetic: zeros of both signs, negatives,
// huge values, infinities, missing values.
const std::vector<double> X = {0.5, -0.0, 0.0, -2, 3, 1e308, -1e-320, inf, -inf, nan_, 7, 1.5, -1, 2, 0.25, 45};
const std::vector<double> Y = {2, 3, -0.0, 0, -4, 1e10, 5, 1, 2, 3, nan_, -inf, 0.5, 2, -7, 90};

class Programme : public ::testing::Test, public DocumentFormules {
public:
  void SetUp() override {
    reglages().AngleEnDegre = false;
    x = grandeur(0);
    y = grandeur(1);
    k = grandeur(3);
    k->valeurCourante = 1.5;
    k->IncertCourante = 0.1;
    for (double v : X) ux.push_back(std::fabs(v) / 10);
    for (double v : Y) uy.push_back(std::fabs(v) / 20);
  }
  void Ligne(size_t r) {
    x->valeurCourante = X[r];
    y->valeurCourante = Y[r];
    x->IncertCourante = ux[r];
    y->IncertCourante = uy[r];
  }
  void Compare(Pelement arbre, const std::string& cas);
  Tgrandeur *x = nullptr, *y = nullptr, *k = nullptr;
  std::vector<double> ux, uy;
};

// Every row of the tree evaluated recursively, as one program, by blocks of rows and by the direct form (reading x
// and y in place, or given them as the states of an equation): the same bits.
void Programme::Compare(Pelement arbre, const std::string& cas) {
  Programme& t = *this;
  const TevaluationDirecte direct(arbre), etats(arbre, t.x, t.y);
  TProgramme p, q;
  p.Ajoute(arbre);
  q.Colonne(t.x, &X, &t.ux, 1);
  q.Colonne(t.y, &Y, &t.uy, 1);
  q.Ajoute(arbre);
  const int n = static_cast<int>(X.size());
  if (q.ParLignes()) q.ExecuteLignes(0, 0, n);
  for (int r = 0; r < n; ++r) {
    t.Ligne(r);
    services().aleatoire->Graine(r);  // random functions draw alike on both sides
    const double attendu = CalculExpression(arbre);
    services().aleatoire->Graine(r);
    p.Execute();
    EXPECT_TRUE(Identique(attendu, p.Resultat(0))) << cas << " row " << r << ": " << attendu << " vs " << p.Resultat(0);
    services().aleatoire->Graine(r);
    const double d = direct.Valeur();
    services().aleatoire->Graine(r);
    const double e = etats.Valeur(X[r], Y[r]);
    EXPECT_TRUE(Identique(attendu, d)) << cas << " direct, row " << r << ": " << attendu << " vs " << d;
    EXPECT_TRUE(Identique(attendu, e)) << cas << " direct with states, row " << r << ": " << attendu << " vs " << e;
    if (q.ParLignes()) {
      EXPECT_TRUE(Identique(attendu, q.ResultatLignes(0)[r]))
          << cas << " by rows, row " << r << ": " << attendu << " vs " << q.ResultatLignes(0)[r];
    }
  }
}

TEST_F(Programme, GivesTheRecursiveEvaluationsBits) {
  struct Cas {
    const char* texte;
    bool parLignes;
  };
  const Cas cas[] = {
      {"x+y", true}, {"x-y", true}, {"x*y", true}, {"x/y", true}, {"-x", true}, {"1/x", true},
      {"x^1", true}, {"x^2", true}, {"x^3", true}, {"x^-2", true}, {"x^0", true}, {"x^0.5", true},
      {"y^x", true}, {"sqrt(x)", true}, {"sqr(x)+sqr(y)", true}, {"exp(-x/3)*ln(y)", true},
      {"sin(x)+cos(y)*tan(x)", true}, {"atan(x)+asin(y/10)", true}, {"x mod y", true}, {"x and y", true},
      {"IF(x>=y,x,y)", true}, {"k*x^2*exp(-y/3)+sqrt(x*y)/(1+y)", true},
      {"sin(x)*sin(x)+sin(x)", true}, {"sin(x)*cos(x)+cos(y)*sin(y/2)-cos(x)+sin(y)", true}, {"int(x)+abs(y)+sign(x)", true}, {"2*3+x*(4-4)", true},
      {"IF(x>0,1/x,y)", true}, {"x+IF(y<1,x,sqrt(y))", true}, {"PIECEWISE(x<0,-1,x<y,x*y,1/y)", true},
      {"IF(IF(x>y,x,y)>2,sin(x),IF(y=x,y,0))", true}, {"IF(x>0,x mod y,y)", false}, {"IF(x>0,x,y)*(x mod y)", true},
      {"x", true}, {"x*y+k*x", true}, {"x*y-k*y", true}, {"k-x*y", true}, {"x*y-y", true}, {"y+x*k", true},
      {"x*y+x*y", true}, {"(x*y+k)*(x*y-k)", true}, {"x[i-1]+y", false}, {"x+Noise(1)", false}, {"IF(x>0,Noise(1),y)", false},
      // an opposite over an operation (one node in the direct form): overflow, a fault, a function between
      {"-(x*y)", true}, {"-(x/y)+k", true}, {"-(x mod y)", true}, {"-(y^x)", true}, {"-sin(x*y)", true},
      {"IF(u(x)>1,-(x*y),k-u(y))", true}, {"IF(y,x,-(x mod y))", false},
  };
  for (bool degres : {false, true}) {
    reglages().AngleEnDegre = degres;
    for (const Cas& c : cas) {
      ASSERT_TRUE(Compile(c.texte)) << c.texte << ": " << Message();
      TProgramme p;
      p.Ajoute(f.calcul);
      EXPECT_EQ(p.ParLignes(), c.parLignes) << c.texte;
      Compare(f.calcul, c.texte);
    }
  }
}

// The direct form reads the states it is given (not the quantities' older values) and tells the row loads what
// the tree reads; a tree that reads rows itself says so.
TEST_F(Programme, DirectFormReadsItsStatesAndTellsWhatItReads) {
  ASSERT_TRUE(Compile("-(x*k)+y/2")) << Message();
  const TevaluationDirecte etats(f.calcul, x, y);
  x->valeurCourante = 4;
  y->valeurCourante = 6;
  const double attendu = CalculExpression(f.calcul);
  EXPECT_EQ(attendu, -3);
  x->valeurCourante = nan_;
  y->valeurCourante = nan_;
  EXPECT_TRUE(Identique(attendu, etats.Valeur(4, 6)));

  Tgrandeur* t = grandeur(2);
  struct Cas {
    const char* texte;
    std::vector<Tgrandeur*> valeurs, incertitudes;
    bool seules;
  };
  const Cas cas[] = {
      {"x*k+u(y)", {x, k}, {y}, true},
      {"IF(x>0,t,2)", {x, t}, {}, true},
      {"PIECEWISE(x<0,-1,x<y,x*y,1/t)", {x, y, t}, {}, true},
      {"x[i-1]+y", {y}, {}, false},
      {"y+Noise(1)", {y}, {}, true},
  };
  auto tri = [](std::vector<Tgrandeur*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  for (const Cas& c : cas) {
    ASSERT_TRUE(Compile(c.texte)) << c.texte << ": " << Message();
    const TevaluationDirecte d(f.calcul);
    EXPECT_EQ(tri(d.Lues()), tri(c.valeurs)) << c.texte;
    EXPECT_EQ(tri(d.IncertitudesLues()), tri(c.incertitudes)) << c.texte;
    EXPECT_EQ(d.ValeursCourantesSeules(), c.seules) << c.texte;
  }
}

TEST_F(Programme, UncertaintyTreesAndSharedSubexpressions) {
  for (const char* texte : {"k*x^2*exp(-y/3)+sqrt(x*y)/(1+y)", "x/y+atan(x*y)", "x^y"}) {
    ASSERT_TRUE(Compile(texte)) << Message();
    Pelement u = nullptr;
    FormuleIncert(f.calcul, u);
    ASSERT_NE(u, nullptr);
    Compare(u, std::string("u of ") + texte);
    LibereElement(u);
  }
  // sin(x) is read and computed once: x, sin, product, sum
  ASSERT_TRUE(Compile("sin(x)*sin(x)+sin(x)"));
  TProgramme p;
  p.Ajoute(f.calcul);
  EXPECT_EQ(p.NbreInstructions(), 4);
}

TEST_F(Programme, StagesRereadVolatileQuantities) {
  ASSERT_TRUE(Compile("k*sin(x)"));
  TProgramme p;
  p.Volatile(k);
  p.Ajoute(f.calcul);
  p.NouvelleEtape();
  p.Ajoute(f.calcul);
  p.NouvelleEtape();
  p.Ajoute(nullptr);
  // sin(x) shared by both stages, k read and multiplied in each
  EXPECT_EQ(p.NbreInstructions(), 2 + 2 * 2 + 1);
  x->valeurCourante = 0.5;
  k->valeurCourante = 2;
  p.Execute(0);
  k->valeurCourante = 3;
  p.Execute(1);
  EXPECT_DOUBLE_EQ(p.Resultat(0), 2 * std::sin(0.5));
  EXPECT_DOUBLE_EQ(p.Resultat(1), 3 * std::sin(0.5));
  try {
    p.Execute(2);
    ADD_FAILURE() << "a nil tree must throw";
  } catch (const EMathError& e) {
    EXPECT_STREQ(e.what(), MsgFonctionNonInitialisee);
  }
  EXPECT_FALSE(p.ParLignes());
}

// Built for a recurrence, a program reads the page's indexed rows itself: at the current values, by blocks and
// row by row it gives the evaluator's bits, rows outside the page missing or zero, SI scaling included.
TEST_F(Programme, IndexedRowsReadAsTheEvaluatorReadsThem) {
  Tpage& page = ctx().page(1);
  ASSERT_TRUE(page.SetNmes(static_cast<int>(X.size()) - 2));
  *page.ValeurVar[0] = X;  // the columns go two rows beyond the page's rows
  *page.ValeurVar[1] = Y;
  page.IncertVar[0] = std::make_unique<TVecteur>(ux);
  page.IncertVar[1] = std::make_unique<TVecteur>(uy);
  AffecteVariableP(page, false);
  Tgrandeur* i = grandeur(cIndice);
  x->coeffSI = 1e-3;
  const char* textes[] = {"x[i-1]+y", "x[i+1]*2-x[i]", "x[3]*k", "x[y]", "x[2*i-3]/x[i-1]", "IF(x[i-1]>0,x[i-1],y)",
                          "x[i-1]+x[i-1]", "x[i-0.5]", "y[i-1e400]", "PIECEWISE(x[i mod 3]<1,y,2)", "x[i mod 0]+1",
                          "y[x[y]]", "y[0+x[i]]*x[i-1]",  // a row read in another column
                          // operations with operands that stay over the rows, chained on one value
                          "x[i-1]*k+1", "2-x[i-1]*k", "(x[i-1]-k)/3*k", "k/x[i]-1", "x[i]*1e308*10-g", "-x[i-1]*0"};
  const int n = static_cast<int>(X.size());
  for (bool zero : {false, true})
    for (bool si : {false, true}) {
      reglages().NonDefNulle = zero;
      reglages().UniteSI = si;
      for (const char* texte : textes) {
        ASSERT_TRUE(Compile(texte)) << texte << ": " << Message();
        Pelement u = nullptr;
        FormuleIncert(f.calcul, u);
        for (Pelement arbre : {f.calcul, u}) {
          const std::string cas = std::string(arbre == u ? "u of " : "") + texte;
          TProgramme p, q;
          for (TProgramme* r : {&p, &q}) {
            r->LignesIndicees();
            // the rows AffecteValeurLigne loads
            r->Colonne(x, x->valeur, x->ValIncert, si ? x->coeffSI : 1);
            r->Colonne(y, y->valeur, y->ValIncert, 1);
            r->IndiceLigne(i);
            r->Ajoute(arbre);
          }
          if (!p.ParLignes()) {
            // only a remainder, which may fault, keeps a tree whole: in a conditional, or in a row that would
            // read as zero when missing
            EXPECT_NE(std::string(texte).find("mod"), std::string::npos) << cas;
            continue;
          }
          q.ExecuteLignes(0, 0, n);
          p.PrepareUneAUne();
          for (int r = 0; r < n; ++r) {
            AffecteValeurLigne(r);
            const double attendu = CalculExpression(arbre);
            p.ExecuteLigne(0, r);
            EXPECT_TRUE(Identique(attendu, p.Resultat(0))) << cas << " row " << r << ": " << attendu << " vs "
                                                          << p.Resultat(0);
            EXPECT_TRUE(Identique(attendu, q.ResultatLignes(0)[r])) << cas << " by rows, row " << r;
            q.Execute();
            EXPECT_TRUE(Identique(attendu, q.Resultat(0))) << cas << " at the current values, row " << r;
          }
        }
        LibereElement(u);
      }
    }
  // without the call, indexed rows are left to the evaluator
  TProgramme p;
  ASSERT_TRUE(Compile("x[i-1]+y"));
  p.Ajoute(f.calcul);
  EXPECT_FALSE(p.ParLignes());
}

// A stage reads again the rows the stages before it wrote, and only what varies runs at each row.
TEST_F(Programme, RecurrenceRowByRow) {
  ctx().page(1).SetNmes(6);
  AffecteVariableP(ctx().page(1), false);
  TVecteur u(6, 0.0), v(6, 0.0);
  u[0] = 1;
  x->valeur = &u;
  y->valeur = &v;
  k->valeurCourante = 0.5;
  TProgramme p;
  p.LignesIndicees();
  p.Colonne(x, &u, nullptr, 1);
  p.Colonne(y, &v, nullptr, 1);
  p.IndiceLigne(grandeur(cIndice));
  ASSERT_TRUE(Compile("x[i-1]*k+1"));
  p.Ajoute(f.calcul);
  p.NouvelleEtape();
  ASSERT_TRUE(Compile("x*sin(k)+x[i-1]"));
  p.Ajoute(f.calcul);
  ASSERT_TRUE(p.ParLignes());
  p.PrepareUneAUne();
  for (int r = 1; r < 6; ++r) {
    p.ExecuteLigne(0, r);
    u[r] = p.Resultat(0);
    p.ExecuteLigne(1, r);
    v[r] = p.Resultat(1);
  }
  for (int r = 1; r < 6; ++r) {
    EXPECT_EQ(u[r], u[r - 1] * 0.5 + 1) << r;
    EXPECT_EQ(v[r], u[r] * std::sin(0.5) + u[r - 1]) << r;
  }
}

TEST_F(Programme, RowsBeyondTheColumnsAreMissingAndScaled) {
  ASSERT_TRUE(Compile("x+i"));
  const TVecteur court = {1, 2, 3};
  TProgramme p;
  p.Colonne(x, &court, nullptr, 1000);
  p.IndiceLigne(grandeur(cIndice));
  p.Ajoute(f.calcul);
  ASSERT_TRUE(p.ParLignes());
  p.ExecuteLignes(0, 1, 4);
  const double* r = p.ResultatLignes(0);
  EXPECT_EQ(r[0], 2000 + 1);
  EXPECT_EQ(r[1], 3000 + 2);
  EXPECT_TRUE(std::isnan(r[2]));
  EXPECT_TRUE(std::isnan(r[3]));
  // a quantity without a column is read from its current value
  ASSERT_TRUE(Compile("y*2"));
  TProgramme q;
  q.Ajoute(f.calcul);
  y->valeurCourante = 4;
  q.ExecuteLignes(0, 0, 3);
  EXPECT_EQ(q.ResultatLignes(0)[2], 8);
}
}  // namespace
