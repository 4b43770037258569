// The tangent tools on titrations pH = f(V): the derivative quantity made through the quantities window, the
// automatic equivalence by parallel tangents and its refinement against numpy and scipy, single tangents, the
// manual mode dragged with the mouse on the paint box, and what documents and bad data bring.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "Enregistreur.h"
#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "model/ModeleEquivalence.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"
#include "text/FormatNombre.h"
#include "ui/PaintBoxGraphe.h"

namespace {

constexpr TColor Vert = RGB(0, 160, 0), Violet = RGB(150, 0, 150);

struct RefClic {
  int i, a, b, n, accepte;
  double ve, phe;  // of the search
  double signe;
  double parabole[4][3];  // at a, b - 1, b, b + 1
  double avant[2], apres[2], apresMoinsUn[2];           // curve_fit
  double gnAvant[3], gnApres[3], gnApresMoinsUn[3];  // the numpy Gauss-Newton: p1, p2, converged
};
struct RefCubique {
  int c;
  double q[4];
};
struct RefTitrage {
  const char* acide;
  double pas;
  int n;
  const double *V, *pH, *gradient, *tolerance;
  const RefClic* clics;
  size_t nClics;
  const RefCubique* cubiques;
  size_t nCubiques;
};
#include "ref/lectures.inc"
#include "ref/titrage.inc"

double Polyval(const double* c, int degre, double x) {
  double v = 0;
  for (int k = 0; k <= degre; ++k) v = v * x + c[k];
  return v;
}
double PolyDer(const double* c, int degre, double x) {
  double v = 0;
  for (int k = 0; k < degre; ++k) v = v * x + (degre - k) * c[k];
  return v;
}

::testing::AssertionResult Relatif(double a, double b, double tol) {
  const double e = std::fabs(a - b) / std::max(std::fabs(b), 1e-300);
  if (e <= tol || (a == b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b << " (relative " << e << ")";
}

// A titration page (V in mL, pH) shown in a paint box, with the tangent tool on: a press on the curve does what the
// variables graph does with its tangent tool.
class Tangentes : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    resetDossiers();
    reglages() = TReglagesCalcul();
    hote.boite = &boite;
    g.SetHote(&hote);
    boite.resize(800, 500);
    boite.souris = [this](const TsourisGraphe& s) {
      if (s.genre == TsourisGraphe::appui) Appui(s);
      if (s.genre == TsourisGraphe::deplacement && (s.boutons & Qt::LeftButton) && selection != seNone &&
          glissee) {
        if (glissee->Modif(s.x, s.y, selection)) boite.Invalide();
      }
    };
  }
  void TearDown() override { dossiers().MethodeTangente = lrEquivalence; }
  // A new empty document, as the quantities window and the graph see it.
  void Nouveau() {
    DocumentVide();
    hote.lignesExpression.clear();
    g.raz();
    g.ResetEquivalence();
  }
  // The document: V and pH (or another ordinate name), one page with the reference titration.
  void Document(const RefTitrage& t, const std::string& nomY = "pH") {
    v = AjouteVariable("V", "mL");
    ph = AjouteVariable(nomY, "");
    page = AjoutePageDonnees(t.n);
    for (int i = 0; i < t.n; ++i) {
      Colonne(page, v)[i] = t.V[i];
      Colonne(page, ph)[i] = t.pH[i];
    }
  }
  TCourbe* Courbe(TindiceMonde m = 1) {
    Tpage& p = ctx().page(page);
    TCourbe* c = g.AjouteCourbe(p.ValeurVar[v].get(), p.ValeurVar[ph].get(), m, p.nmes(), grandeur(v), grandeur(ph), page);
    c->trace = {trPoint, trLigne};
    return c;
  }
  void Montre() {
    boite.SetGraphe(&g);
    boite.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));
    Grab();
  }
  QImage Grab() {
    QCoreApplication::processEvents();
    return boite.grab().toImage();
  }
  void Appui(const TsourisGraphe& s) {
    const TligneRappel m = dossiers().MethodeTangente;
    if (m == lrEquivalenceManuelle) {
      g.GetEquivalence(s.x, s.y, glissee, selection);
      if (selection != seNone) return;
    }
    int x = s.x, y = s.y;
    const int i = g.PointProche(x, y, g.indexCourbeEquivalence, false, m == lrTangente);
    if (i >= 0) g.AjouteEquivalence(i, true);
    boite.Invalide();
  }
  Tpixel Pixel(int i) const {
    Tpixel p;
    g.WindowRT(Colonne(page, v)[i], Colonne(page, ph)[i], 1, p.x, p.y);
    return p;
  }
  void Clic(int i) {
    const Tpixel p = Pixel(i);
    QTest::mouseClick(&boite, Qt::LeftButton, {}, QPoint(p.x, p.y));
    Grab();
  }
  TlisteEquivalence& Liste() { return g.Equivalences[page]; }
  // The titration t in a new document with the tangent tool of the given kind on, its tangents drawn solid in green.
  void OuvreOutil(const RefTitrage& t, TligneRappel methode) {
    Nouveau();  // the settings too
    dossiers().MethodeTangente = methode;
    reglagesGraphe().couleurTangente = Vert;
    reglagesGraphe().penStyleTangente = psSolid;
    Document(t);
    Courbe();
    Montre();
    ASSERT_TRUE(g.setCourbeDerivee());
  }
  // A move with the left button held (QTest's move carries no button).
  void Glisse(int x, int y) {
    GlisseSouris(boite, x, y);
    Grab();
  }
  // A page of the given X and Y, its derivative made by the tool and then replaced by D when given.
  void PageFaite(const std::vector<double>& X, const std::vector<double>& Y, const std::vector<double>& D = {}) {
    Nouveau();
    v = AjouteVariable("V", "mL");
    ph = AjouteVariable("pH", "");
    const int n = static_cast<int>(X.size());
    page = AjoutePageDonnees(n);
    for (int i = 0; i < n; ++i) Colonne(page, v)[i] = X[i], Colonne(page, ph)[i] = Y[i];
    Courbe();
    boite.SetGraphe(&g);
    boite.Invalide();
    Grab();
    ASSERT_TRUE(g.setCourbeDerivee());
    if (!D.empty()) {
      TVecteur& d = Colonne(page, g.CodeDerivee());
      for (int i = 0; i < n; ++i) d[i] = D[i];
    }
    boite.Invalide();
    Grab();
  }
  static TColor Couleur(const QImage& im, int x, int y) { return CouleurPixel(im, x, y); }
  static bool Proche(const QImage& im, int x, int y, TColor c, int r = 1) { return CouleurProche(im, x, y, c, r); }

  HoteBoite hote;
  TgrapheVex g;
  TpaintBoxGraphe boite;
  TcodeGrandeur v = 0, ph = 0;
  int page = 0;
  Tequivalence* glissee = nullptr;
  TselectEquivalence selection = seNone;
};

const RefTitrage& Titrage(const char* acide, double pas) {
  for (const auto& t : Titrages)
    if (std::string(t.acide) == acide && t.pas == pas) return t;
  throw std::logic_error("pas de titrage");
}

// --- the derivative quantity ---

TEST_F(Tangentes, DeriveeCreeeParLaFenetreDesQuantites) {
  for (const RefTitrage& t : Titrages) {
    SCOPED_TRACE(std::string(t.acide) + " " + std::to_string(t.pas));
    Nouveau();
    Document(t);
    Courbe();
    Montre();
    const int n0 = NbGrandeurs();
    ASSERT_TRUE(g.setCourbeDerivee());
    EXPECT_EQ(g.indexCourbeEquivalence, 0);
    EXPECT_EQ(hote.lignesExpression, std::vector<std::string>{"derpH=d(pH)/d(V)"});
    EXPECT_TRUE(hote.gardeModeleALaMiseAJour);
    EXPECT_EQ(hote.messageMiseAJour, "");
    ASSERT_EQ(NbGrandeurs(), n0 + 1);
    const TcodeGrandeur d = IndexNomGrandeur("derpH");
    ASSERT_NE(d, grandeurInconnue);
    EXPECT_EQ(g.CodeDerivee(), d);
    // the column the update computed against numpy.gradient, away from the jump: two second-order schemes on the
    // same step differ by 0.4·h²·f''' at leading order; the reference allows 0.5·h²·max|f'''| over the window
    const TVecteur& D = Colonne(page, d);
    int compares = 0;
    for (int i = 0; i < t.n; ++i) {
      if (std::isnan(t.tolerance[i])) continue;
      EXPECT_NEAR(D[i], t.gradient[i], t.tolerance[i]) << i;
      ++compares;
    }
    EXPECT_GT(compares, t.n / 2);
    // found again, not made twice
    ASSERT_TRUE(g.setCourbeDerivee());
    EXPECT_EQ(hote.lignesExpression.size(), 1u);
    reglages().GardeModele = false;
  }
}

// --- the automatic equivalence ---

// Two acids, three steps, clicks at 6, 7, 8 and 9 mL; the ordinate named "pH" (local logarithmic models) or "ph"
// (local parabolas and cubic only). Ve within 1 % of the exact 10 mL, the method's bias included: the worst case
// met is 0.21 % (acetic acid every 0.5 mL, click at 7 mL, "pH"); the clicks at 6 mL on acetic acid are refused by
// the search (its cut lies 10 % from the middle of the tangent points).
TEST_F(Tangentes, EquivalenceAutomatiqueContreLesReferences) {
  for (const char* nom : {"pH", "ph"}) {
  double pire = 0;
  std::string cas;
  int modeles = 0, cubiques = 0, refuses = 0;
  for (const RefTitrage& t : Titrages) {
    for (size_t k = 0; k < t.nClics; ++k) {
      const RefClic& r = t.clics[k];
      SCOPED_TRACE(std::string(nom) + " " + t.acide + " pas " + std::to_string(t.pas) + " clic " + std::to_string(r.i));
      Nouveau();
      Document(t, nom);
      Courbe();
      Montre();
      ASSERT_TRUE(g.setCourbeDerivee());
      EXPECT_EQ(hote.lignesExpression.back(), std::string("der") + nom + "=d(" + nom + ")/d(V)");
      Clic(r.i);
      // the search from the click as numpy made it
      EXPECT_TRUE(Relatif(g.travailVpH.ve, r.ve, 1e-9));
      EXPECT_TRUE(Relatif(g.travailVpH.phe, r.phe, 1e-9));
      if (!r.accepte) {
        // too far from the middle of the tangent points: nothing is added
        EXPECT_EQ(Liste().Count(), 0);
        ++refuses;
        continue;
      }
      ASSERT_EQ(Liste().Count(), 1);
      Tequivalence& e = *Liste()[0];
      // the jump rule of numpy on the same derivative
      EXPECT_EQ(e.index1, r.a);
      EXPECT_EQ(e.index2, r.b);
      EXPECT_EQ(e.ligneRappel, lrEquivalence);
      EXPECT_TRUE(e.correcte);
      // Ve against the exact charge balance
      const double ecart = std::fabs(e.ve - VeExact) / VeExact;
      EXPECT_LT(ecart, 0.01) << e.ve;
      if (ecart > pire) pire = ecart, cas = std::string(t.acide) + " " + std::to_string(t.pas) + " " + std::to_string(r.i);
      // the refinement's local parabolas against numpy.polyfit of the same windows
      TaffinageEquivalence a;
      ASSERT_TRUE(g.AffineEquivalence(e, page, a));
      EXPECT_EQ(a.n, r.n);
      for (int j = 0; j <= 40; ++j) {
        EXPECT_TRUE(Relatif(a.Ya[j], Polyval(r.parabole[0], 2, a.Xa[j]), 1e-9)) << j;
        EXPECT_TRUE(Relatif(a.Pa[j], PolyDer(r.parabole[0], 2, a.Xa[j]), 1e-9)) << j;
      }
      EXPECT_DOUBLE_EQ(a.Xa[20], t.V[r.a]);
      int centre = -1;
      for (int c = 0; c < 3; ++c)
        if (a.Xb[20] == t.V[r.b - 1 + c]) centre = c;
      ASSERT_GE(centre, 0);
      for (int j = 0; j <= 40; ++j) {
        EXPECT_TRUE(Relatif(a.Yb[j], Polyval(r.parabole[1 + centre], 2, a.Xb[j]), 1e-9)) << j;
        EXPECT_TRUE(Relatif(a.Pb[j], PolyDer(r.parabole[1 + centre], 2, a.Xb[j]), 1e-9)) << j;
      }
      modeles += a.modeles;
      // the cubic V = P(pH) against numpy.polyfit on the same five points
      if (a.c >= 0 && !a.Xc.empty()) {
        const RefCubique* q = nullptr;
        for (size_t c = 0; c < t.nCubiques; ++c)
          if (t.cubiques[c].c == a.c) q = &t.cubiques[c];
        ASSERT_NE(q, nullptr) << a.c;
        for (int j = 0; j <= 40; ++j) EXPECT_TRUE(Relatif(a.Xc[j], Polyval(q->q, 3, a.Yc[j]), 1e-9)) << j;
        ++cubiques;
      }
    }
  }
  // the worst case met, the method's own bias included
  std::cout << nom << " : pire écart relatif de Ve " << pire << " (" << cas << "), modèles log " << modeles
            << ", cubiques comparées " << cubiques << ", recherches refusées " << refuses << std::endl;
  if (std::string(nom) == "pH") EXPECT_GT(modeles, 0);
  else EXPECT_EQ(modeles, 0);
  EXPECT_GT(cubiques, 0);
  }
}

}  // namespace
namespace {
// The local models against scipy's curve_fit and against a numpy Gauss-Newton with the program's stop rule. That rule
// ends the fit once the relative rms residual is below 0.001 (or the sum of squares is steady within 0.1 %), well
// before the optimum: the parameters agree with the numpy fit to 1e-9, and with curve_fit only through the sum of
// squares, which is at the optimum's within 1e-6·Σy² (the rms bound) or within 0.1 %.
TEST(ModeleEquivalence, ContreCurveFitEtGaussNewton) {
  double pire = 0;
  int n = 0;
  for (const RefTitrage& t : Titrages) {
    const TVecteur X(t.V, t.V + t.n), Y(t.pH, t.pH + t.n);
    for (size_t k = 0; k < t.nClics; ++k) {
      const RefClic& r = t.clics[k];
      const int h = r.n / 2;
      struct Cas {
        tPositionEquivalence pos;
        int centre;
        const double *optimum, *gn;
      };
      for (const Cas& c : {Cas{pAvant, r.a, r.avant, r.gnAvant}, Cas{pApres, r.b, r.apres, r.gnApres},
                           Cas{pApres, r.b - 1, r.apresMoinsUn, r.gnApresMoinsUn}}) {
        if (std::isnan(c.gn[0])) continue;
        SCOPED_TRACE(std::string(t.acide) + " " + std::to_string(t.pas) + " centre " + std::to_string(c.centre));
        tModeleEquivalence m(c.pos);
        m.debut = c.centre - h;
        m.fin = c.centre + h;
        m.signe = r.signe;
        m.valeurParam[1] = Y[c.centre];
        m.valeurParam[2] = c.pos == pAvant ? X[m.fin + 1] : X[m.debut - 1];
        EXPECT_EQ(m.EffectueModeleNum(X, Y), c.gn[2] == 1);
        EXPECT_TRUE(Relatif(m.valeurParam[1], c.gn[0], 1e-9));
        EXPECT_TRUE(Relatif(m.valeurParam[2], c.gn[1], 1e-9));
        if (std::isnan(c.optimum[0])) continue;
        double S = 0, Sopt = 0, T = 0;
        tModeleEquivalence opt(c.pos);
        opt.signe = r.signe;
        opt.valeurParam[1] = c.optimum[0];
        opt.valeurParam[2] = c.optimum[1];
        for (int i = m.debut; i <= m.fin; ++i) {
          S += std::pow(m.Valeur(X[i]) - Y[i], 2);
          Sopt += std::pow(opt.Valeur(X[i]) - Y[i], 2);
          T += Y[i] * Y[i];
        }
        EXPECT_GE(S, Sopt * (1 - 1e-9));
        EXPECT_LE(S, std::max(Sopt + 1e-6 * T, 1.001 * Sopt));
        for (int p = 0; p < 2; ++p) pire = std::max(pire, std::fabs(m.valeurParam[p + 1] - c.optimum[p]) / std::fabs(c.optimum[p]));
        ++n;
      }
    }
  }
  std::cout << n << " ajustements, écart relatif des paramètres à l'optimum de curve_fit au plus " << pire << std::endl;
}

TEST(ModeleEquivalence, TrenteTroisIterationsSansConvergerEtTables) {
  // a concave set that drives p2 onto the last abscissa: the sum of squares keeps falling by more than 0.1 %
  const TVecteur X{1.2, 3.1, 3.76, 5.4, 5.71, 7.21, 8.84}, Y{-25.0, -6.66, -3.08, -0.6, -1.15, -8.33, -24.7};
  tModeleEquivalence m(pAvant);
  m.debut = 0;
  m.fin = 6;
  m.signe = -1;
  m.valeurParam[1] = Y[3];
  m.valeurParam[2] = 12.44;
  EXPECT_FALSE(m.EffectueModeleNum(X, Y));
  EXPECT_EQ(m.iterations, 33);
  // the tables are filled all the same; entry 20 ends the first half and starts the second at the same abscissa
  EXPECT_DOUBLE_EQ(m.Xl[0], X[0]);
  EXPECT_DOUBLE_EQ(m.Xl[20], X[3]);
  EXPECT_DOUBLE_EQ(m.Xl[40], X[6]);
  for (int k = 0; k < 40; ++k) EXPECT_LT(m.Xl[k], m.Xl[k + 1]) << k;
  EXPECT_TRUE(std::isfinite(m.Yl[20]) && std::isfinite(m.Yder[20]));
  EXPECT_EQ(m.valeurYth.size(), 7u);
  // a window beyond the columns, or past the 1024th point, is refused or fitted without writing outside
  m.fin = 7;
  EXPECT_FALSE(m.EffectueModeleNum(X, Y));
  TVecteur grandX(3000), grandY(3000);
  for (int i = 0; i < 3000; ++i) grandX[i] = i * 0.01, grandY[i] = 2 - std::log10(30.5 - grandX[i]);
  tModeleEquivalence loin(pAvant);
  loin.debut = 2000;
  loin.fin = 2006;
  loin.signe = 1;
  loin.valeurParam[1] = grandY[2003];
  loin.valeurParam[2] = grandX[2007];
  EXPECT_TRUE(loin.EffectueModeleNum(grandX, grandY));
  EXPECT_NEAR(loin.valeurParam[2], 30.5, 1e-3);
  EXPECT_DOUBLE_EQ(loin.Xl[20], grandX[2003]);
}

TEST_F(Tangentes, DeriveeNomsEtCasLimites) {
  // derpH taken by another quantity: derpH0
  const RefTitrage& t = Titrage("HCl", 0.5);
  Nouveau();
  Document(t);
  AjouteVariable("derpH", "");
  Courbe();
  Montre();
  ASSERT_TRUE(g.setCourbeDerivee());
  EXPECT_EQ(hote.lignesExpression, std::vector<std::string>{"derpH0=d(pH)/d(V)"});
  // the slope unit of the tool: name d(Y)/d(X), unit 1/mL shown by powers of a thousand
  EXPECT_EQ(g.UnitePente->nom, "dpH/dV");
  EXPECT_EQ(g.UnitePente->FormatNomPenteUnite(2.5), "dpH/dV=2,50 cm⁻³");
  EXPECT_EQ(g.UnitePente->FormatNomPenteUnite(2500), "dpH/dV=2,50 mm⁻³");
  EXPECT_EQ(g.UnitePente->FormatNomPenteUnite(0.0025), "dpH/dV=2,50 dm⁻³");
  EXPECT_EQ(g.UnitePente->FormatNomPenteUnite(0), "");
  // in SI the derivative column is per m³ (mL is 10⁻⁶ m³): stored slopes are brought back to the axes' units
  reglages().UniteSI = true;
  ASSERT_TRUE(g.setCourbeDerivee());
  EXPECT_DOUBLE_EQ(reglagesGraphe().coeffPente, 1e-6);
  reglages().UniteSI = false;
  ASSERT_TRUE(g.setCourbeDerivee());
  EXPECT_DOUBLE_EQ(reglagesGraphe().coeffPente, 1);

  // a name the formula cannot hold: nothing renamed, nothing added, the tool abandoned with a box
  Nouveau();
  v = AjouteVariable("V", "mL");
  ph = AjouteVariable("j", "");
  page = AjoutePageDonnees(t.n);
  for (int i = 0; i < t.n; ++i) Colonne(page, v)[i] = t.V[i], Colonne(page, ph)[i] = t.pH[i];
  Courbe();
  boite.Invalide();
  Grab();
  const int n0 = NbGrandeurs();
  hote.erreurs.clear();
  EXPECT_FALSE(g.setCourbeDerivee());
  EXPECT_EQ(hote.erreurs, std::vector<std::string>{"Impossible de créer la dérivée de « j »"});
  EXPECT_TRUE(hote.lignesExpression.empty());
  EXPECT_EQ(NbGrandeurs(), n0);
  EXPECT_EQ(grandeur(ph)->nom, "j");
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
  g.AjouteEquivalence(40, true);
  EXPECT_EQ(Liste().Count(), 0);

  // a long name: the stem is cut so that the name and its counter stay within 32 characters
  Nouveau();
  const std::string longNom = "concentrationHydroniumMesureeXYZ";  // 32 characters
  Document(t, longNom);
  Courbe();
  boite.Invalide();
  Grab();
  ASSERT_TRUE(g.setCourbeDerivee());
  ASSERT_EQ(hote.lignesExpression.size(), 1u);
  const std::string ligne = hote.lignesExpression[0];
  EXPECT_EQ(ligne, "der" + longNom.substr(0, 26) + "=d(" + longNom + ")/d(V)");
  EXPECT_NE(g.CodeDerivee(), grandeurInconnue);

  // a page whose only curve lies in world 2: no equivalence curve, nothing asked
  Nouveau();
  Document(t);
  Courbe(2);
  boite.Invalide();
  Grab();
  EXPECT_TRUE(g.setCourbeDerivee());
  EXPECT_EQ(g.indexCourbeEquivalence, -1);
  EXPECT_TRUE(hote.lignesExpression.empty());
}

TEST_F(Tangentes, CourbeLisseOuModelePreferee) {
  const RefTitrage& t = Titrage("HCl", 0.2);
  Nouveau();
  Document(t);
  TCourbe* donnees = Courbe();
  donnees->CourbeExp = true;  // fitted data
  Montre();
  ASSERT_TRUE(g.setCourbeDerivee());
  EXPECT_EQ(g.indexCourbeEquivalence, 0);
  // a model curve of pH with its derivative values: the tools work on it
  TVecteur mx(50), my(50), md(50);
  for (int i = 0; i < 50; ++i) mx[i] = 0.4 * i, my[i] = 7 + 4 * std::tanh(mx[i] - 10), md[i] = 4 / std::pow(std::cosh(mx[i] - 10), 2);
  TCourbe* modele = g.AjouteCourbe(&mx, &my, 1, 50, grandeur(v), grandeur(ph), page);
  modele->IndexModele = 1;
  modele->valYder = &md;
  ASSERT_TRUE(g.setCourbeDerivee());
  EXPECT_EQ(g.indexCourbeEquivalence, 1);
  EXPECT_EQ(hote.lignesExpression.size(), 1u);
  // the working tangent takes the model's slope at the point
  Tequivalence& w = *g.EquivalenceTampon;
  w.SetValeurEquivalence(20);
  EXPECT_DOUBLE_EQ(w.ve, mx[20]);
  EXPECT_DOUBLE_EQ(w.pente, md[20]);
  w.SetValeurEquivalence(50);  // beyond the curve: nothing read
  EXPECT_DOUBLE_EQ(w.ve, mx[20]);
  // a spline join of the same quantity serves as well
  modele->IndexModele = 0;
  modele->OptionLigne = LiSpline;
  ASSERT_TRUE(g.setCourbeDerivee());
  EXPECT_EQ(g.indexCourbeEquivalence, 1);
  // plain data curves are used as they are
  donnees->CourbeExp = false;
  ASSERT_TRUE(g.setCourbeDerivee());
  EXPECT_EQ(g.indexCourbeEquivalence, 0);
}

TEST_F(Tangentes, DeriveeDemandeeDansUnePeinture) {
  const RefTitrage& t = Titrage("Acetique", 0.2);
  Nouveau();
  Document(t);
  Courbe();
  // the window's drawing asks for the tool: the update waits for the end of the paint
  int misesDansLaPeinture = -1;
  boite.dessin = [&](TgrapheVex& gr) {
    gr.setCourbeDerivee();
    misesDansLaPeinture = hote.misesAJour;
    gr.Draw();
  };
  Montre();
  EXPECT_EQ(misesDansLaPeinture, 0);
  EXPECT_EQ(hote.misesAJour, 0);
  EXPECT_EQ(hote.taches.size(), 1u);  // queued once, whatever the number of paints
  boite.Invalide();
  Grab();
  EXPECT_EQ(hote.taches.size(), 1u);
  EXPECT_EQ(g.CodeDerivee(), grandeurInconnue);
  const int index = g.indexCourbeEquivalence;
  hote.ExecuteTaches();
  EXPECT_EQ(hote.misesAJour, 1);
  EXPECT_TRUE(hote.gardeModeleALaMiseAJour);
  EXPECT_EQ(g.indexCourbeEquivalence, index);
  EXPECT_NE(g.CodeDerivee(), grandeurInconnue);
  // the next paint finds the derivative: nothing more is asked, and the tool works
  boite.Invalide();
  Grab();
  EXPECT_TRUE(hote.taches.empty());
  boite.dessin = nullptr;
  Clic(t.clics[3].i);
  EXPECT_EQ(Liste().Count(), 1);
  // an engine gone before its queued work runs is left alone
  boite.SetGraphe(nullptr);
  Nouveau();
  Document(t);
  THoteGrapheMemoire h;
  {
    TgrapheVex autre;
    autre.SetHote(&h);
    Tpage& p = ctx().page(page);
    autre.AjouteCourbe(p.ValeurVar[v].get(), p.ValeurVar[ph].get(), 1, p.nmes(), grandeur(v), grandeur(ph), page);
    TpeintureGraphe peinture(autre);
    autre.setCourbeDerivee();
  }
  ASSERT_EQ(h.taches.size(), 1u);
  h.ExecuteTaches();
  EXPECT_EQ(h.misesAJour, 0);
}

TEST_F(Tangentes, ChercheMinMaxEtIndicateur) {
  const RefTitrage& t = Titrage("HCl", 0.5);
  Nouveau();
  Document(t);
  Courbe();
  Montre();
  struct Cas {
    Tgraduation gr;
    bool polaire, degres;
    double mini, maxi, attendusMin, attendusMax;
  };
  const double pi2 = 2 * std::acos(-1.0);
  for (const Cas& c : {Cas{gLin, false, true, -1, 21, -1, 21}, Cas{gLog, false, true, -1, 2, 0.1, 100},
                       Cas{gInv, false, true, 0.5, 4, 0.25, 2}, Cas{gLin, true, false, -3, 7, 0, pi2},
                       Cas{gLog, true, true, -3, 7, 0, 360}}) {
    g.monde[0].Graduation = c.gr;
    g.monde[0].mini = c.mini;
    g.monde[0].maxi = c.maxi;
    if (c.polaire) g.OptionGraphe.ajoute(OgPolaire);
    else g.OptionGraphe.retire(OgPolaire);
    reglages().AngleEnDegre = c.degres;
    g.chercheMinMax();
    EXPECT_DOUBLE_EQ(g.miniMod, c.attendusMin);
    EXPECT_DOUBLE_EQ(g.maxiMod, c.attendusMax);
  }
  g.OptionGraphe.retire(OgPolaire);
  g.affecteIndicateur(true, "pH");
  EXPECT_TRUE(g.courbes[0]->trace.contient(trIndicateur));
  g.affecteIndicateur(true, "V");
  g.affecteIndicateur(false, "pH");
  EXPECT_FALSE(g.courbes[0]->trace.contient(trIndicateur));
  EXPECT_TRUE(g.courbes[0]->trace.contient(trPoint));
}

// A line of slope 0.5, a jump of 5 between 5.0 and 5.3 and a line of slope 0.4, every 0.1 (shifted by `decalage`).
struct Saut {
  std::vector<double> X, Y, D;
  explicit Saut(double decalage = 0) {
    for (int k = 0; k <= 100; ++k) {
      const double x = 0.1 * k;
      double y, d;
      if (k <= 50) y = 0.5 * x, d = 0.5;
      else if (k <= 53) y = 2.5 + (x - 5) / 0.3 * 5, d = 5 / 0.3;
      else y = 7.5 + 0.4 * (x - 5.3), d = 0.4;
      X.push_back(x + decalage);
      Y.push_back(y);
      D.push_back(d);
    }
  }
};

TEST_F(Tangentes, RechercheRefuseeSansRienAjouter) {
  // the middle of the tangent points must lie within 8 % of the cut: a click far before the jump is refused, one
  // near it accepted; on negative abscissas the same (the ratio to a negative middle accepted everything)
  for (double decalage : {0.0, -20.0}) {
    SCOPED_TRACE(decalage);
    const Saut s(decalage);
    PageFaite(s.X, s.Y, s.D);
    int b = 0;
    double p = 0;
    EXPECT_FALSE(g.ChercheVpH(10, b, p));
    g.AjouteEquivalence(10, true);
    EXPECT_EQ(Liste().Count(), 0);
    ASSERT_TRUE(g.ChercheVpH(48, b, p));
    EXPECT_EQ(b, 54);
    EXPECT_DOUBLE_EQ(p, 0.5);
    EXPECT_NEAR(g.travailVpH.ve, 5.15 + decalage, 0.05);
    g.AjouteEquivalence(48, true);
    EXPECT_EQ(Liste().Count(), 1);
  }
  // a click after the jump: the search runs backwards and the first tangent point lies before the jump; and a
  // decreasing abscissa (the titration read backwards), where the same happens in the rows' order
  const RefTitrage& t = Titrage("HCl", 0.1);
  for (bool decroissant : {false, true}) {
    SCOPED_TRACE(decroissant);
    std::vector<double> X(t.V, t.V + t.n), Y(t.pH, t.pH + t.n);
    if (decroissant) std::reverse(X.begin(), X.end()), std::reverse(Y.begin(), Y.end());
    PageFaite(X, Y);
    const int apres = decroissant ? t.n - 1 - 90 : 110;  // 9 mL read backwards, 11 mL
    g.AjouteEquivalence(apres, true);
    ASSERT_EQ(Liste().Count(), 1);
    Tequivalence& e = *Liste()[0];
    EXPECT_LT(e.index1, e.index2);
    EXPECT_EQ(e.index2, apres);
    boite.Invalide();
    Grab();
    ASSERT_EQ(Liste().Count(), 1);
    EXPECT_NEAR(e.ve, VeExact, 0.01 * VeExact);
  }
  // no jump after the click, nor before it: the steepest point, a constant curve
  const Saut s;
  PageFaite(s.X, s.Y, s.D);
  int b = 0;
  double p = 0;
  EXPECT_FALSE(g.ChercheVpH(52, b, p));
  const std::vector<double> plat(s.X.size(), 5.0), zero(s.X.size(), 0.0);
  PageFaite(s.X, plat, zero);
  for (int i : {0, 30, 100}) EXPECT_FALSE(g.ChercheVpH(i, b, p)) << i;
  // the first and the last point, and outside the page
  PageFaite(s.X, s.Y, s.D);
  for (int i : {0, 100, -1, 101, 1 << 30}) {
    g.AjouteEquivalence(i, true);
    EXPECT_FALSE(g.ChercheVpH(i, b, p) && (i < 0 || i > 100)) << i;
  }
  // equal derivatives on both sides of the interpolation (a click after the jump, searching backwards): the
  // division by zero gives nothing
  std::vector<double> D = s.D;
  D[79] = D[80] = 0.45;
  PageFaite(s.X, s.Y, D);
  EXPECT_FALSE(g.ChercheVpH(80, b, p));
  g.AjouteEquivalence(80, true);
  EXPECT_EQ(Liste().Count(), 0);
  // missing values: on the click, inside the jump, or just before the second tangent point
  for (int k : {48, 52, 53}) {
    std::vector<double> Dn = s.D, Yn = s.Y;
    Dn[k] = NAN;
    Yn[k] = NAN;
    PageFaite(s.X, Yn, Dn);
    const bool trouve = g.ChercheVpH(48, b, p);
    if (k == 48) { EXPECT_FALSE(trouve); }
    if (trouve) { EXPECT_NEAR(g.travailVpH.ve, 5.15, 0.1) << k; }
    if (k == 53) { EXPECT_FALSE(trouve); }
  }
}

TEST_F(Tangentes, SecondClicEtPagesLongues) {
  // the HCl titration behind 1500 missing rows: the search and the logarithmic models run on points beyond 1024
  const RefTitrage& t = Titrage("HCl", 0.1);
  std::vector<double> X(1500, NAN), Y(1500, NAN);
  X.insert(X.end(), t.V, t.V + t.n);
  Y.insert(Y.end(), t.pH, t.pH + t.n);
  PageFaite(X, Y);
  const int i = 1500 + t.clics[3].i;
  g.AjouteEquivalence(10, true);  // a missing row
  EXPECT_EQ(Liste().Count(), 0);
  g.AjouteEquivalence(i, true);
  ASSERT_EQ(Liste().Count(), 1);
  boite.Invalide();
  Grab();
  ASSERT_EQ(Liste().Count(), 1);
  Tequivalence& e = *Liste()[0];
  EXPECT_EQ(e.index1, 1500 + t.clics[3].a);
  EXPECT_EQ(e.index2, 1500 + t.clics[3].b);
  TaffinageEquivalence a;
  ASSERT_TRUE(g.AffineEquivalence(e, page, a));
  EXPECT_TRUE(a.modeles);
  EXPECT_NEAR(e.ve, VeExact, 0.01 * VeExact);
  // a second click within a quarter of the neighbours' spread of the first tangent point removes it
  g.AjouteEquivalence(i, true);
  EXPECT_EQ(Liste().Count(), 0);
  g.AjouteEquivalence(i, true);
  g.AjouteEquivalence(i, false);  // without effaceDouble: kept, nothing added
  EXPECT_EQ(Liste().Count(), 1);
  // an equivalence too near the start or the end of the curve is not drawn, and the drawing takes it out
  auto* debut = new Tequivalence(1, 1, 2, 2, 1.5, 1.5, 1, &g);
  debut->index1 = 1501;  // h points are missing before it (its window reads missing rows)
  debut->index2 = 1520;
  Liste().Add(debut);
  auto* fin = new Tequivalence(1, 1, 2, 2, 1.5, 1.5, 1, &g);
  fin->index1 = 1650;
  fin->index2 = 1500 + t.n - 2;
  Liste().Add(fin);
  boite.Invalide();
  Grab();
  EXPECT_EQ(Liste().Count(), 1);
}

// A drawing whose inputs did not change takes the last refinement back; whatever it reads that changes makes it
// refit, and either way the results are those of a fresh refinement, bit for bit.
TEST_F(Tangentes, AffinageRepris) {
  const RefTitrage& t = Titrage("HCl", 0.1);
  OuvreOutil(t, lrEquivalence);
  g.AjouteEquivalence(t.clics[3].i, true);
  ASSERT_EQ(Liste().Count(), 1);
  Tequivalence& e = *Liste()[0];
  const int a = e.index1, b = e.index2;
  ASSERT_GT(a, 12);
  auto champs = [](const Tequivalence& q) { return std::array{q.x1, q.y1, q.x2, q.y2, q.pente, q.ve, q.phe}; };
  auto memes = [](const TaffinageEquivalence& r, const TaffinageEquivalence& f) {
    EXPECT_EQ(r.n, f.n);
    EXPECT_EQ(r.j, f.j);
    EXPECT_EQ(r.modeles, f.modeles);
    EXPECT_EQ(r.c, f.c);
    EXPECT_EQ(r.cubiqueOK, f.cubiqueOK);
    EXPECT_EQ(r.disque, f.disque);
    ASSERT_EQ(r.courbes.size(), f.courbes.size());
    for (size_t k = 0; k < r.courbes.size(); ++k) {
      EXPECT_EQ(r.courbes[k].x, f.courbes[k].x);
      EXPECT_EQ(r.courbes[k].y, f.courbes[k].y);
      EXPECT_EQ(r.courbes[k].N0, f.courbes[k].N0);
      EXPECT_EQ(r.courbes[k].couleur, f.courbes[k].couleur);
    }
  };
  auto dessine = [&] {
    boite.Invalide();
    Grab();
  };
  dessine();
  struct Cas {
    const char* quoi;
    std::function<void()> change;
    bool refait;
  };
  const std::vector<Cas> cas = {
      {"rien", [] {}, false},
      {"une valeur loin des points", [&] { Colonne(page, ph)[0] += 0.5; }, false},
      {"le pH au second point", [&] { Colonne(page, ph)[b] += 0.05; }, true},
      {"le volume au premier point", [&] { Colonne(page, v)[a] += 0.01; }, true},
      {"une valeur entre les deux points", [&] { Colonne(page, ph)[(a + b) / 2] -= 0.02; }, true},
      {"les coefficients", [&] { reglagesGraphe().coeffBurette = 2; }, true},
      {"le second indice", [&] { e.index2 = b + 1; }, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    const auto avant = champs(e);
    c.change();
    modeleAvant().debut = -1;  // a refit sets it
    dessine();
    ASSERT_EQ(Liste().Count(), 1);
    EXPECT_TRUE(e.correcte);
    EXPECT_EQ(modeleAvant().debut != -1, c.refait);
    if (!c.refait) { EXPECT_EQ(champs(e), avant); }
    // a fresh refinement of the same equivalence gives the same values
    Tequivalence frais(&g);
    frais.index1 = e.index1;
    frais.index2 = e.index2;
    frais.mondepH = e.mondepH;
    TaffinageEquivalence f;
    ASSERT_TRUE(g.AffineEquivalence(frais, page, f));
    EXPECT_EQ(champs(e), champs(frais));
    ASSERT_TRUE(e.affinageMemorise);
    memes(e.affinageMemorise->r, f);
    // taken back, the same again
    dessine();
    EXPECT_EQ(champs(e), champs(frais));
  }
  reglagesGraphe().coeffBurette = 1;
  dessine();
  // the volumes moved around the equivalence are seen by the next drawing
  const double ve = e.ve;
  for (int k = a; k <= b + 3; ++k) Colonne(page, v)[k] += 0.2;
  dessine();
  EXPECT_NEAR(e.ve, ve + 0.2, 0.02);
}

TEST_F(Tangentes, AffinageReprisSurPageDense) {
  // far apart tangent points: the refinement reads a few rows between them, and only those decide whether it is redone
  const int n = 20001;
  std::vector<double> X(n), Y(n);
  for (int i = 0; i < n; ++i) {
    X[i] = 20.0 * i / (n - 1);
    const double d = 0.1 * X[i] / (10 + X[i]) - 0.1 * 10 / (10 + X[i]);
    Y[i] = -std::log10((-d + std::sqrt(d * d + 4e-14)) / 2);
  }
  PageFaite(X, Y);
  g.AjouteEquivalence(8000, true);
  ASSERT_EQ(Liste().Count(), 1);
  Tequivalence& e = *Liste()[0];
  boite.Invalide();
  Grab();
  ASSERT_TRUE(e.correcte && e.affinageMemorise);
  const TaffinageEquivalence& r = e.affinageMemorise->r;
  ASSERT_GT(e.index2 - e.index1, 1000);
  auto lue = [&](int i) {
    return std::any_of(r.lues.begin(), r.lues.end(), [&](const auto& l) { return l[0] <= i && i <= l[1]; });
  };
  int libre = (e.index1 + e.index2) / 2 + 7;
  while (lue(libre)) ++libre;
  ASSERT_LT(libre, e.index2);
  const int c = r.c;
  ASSERT_TRUE(lue(c));
  for (auto [ligne, refait] : {std::pair{libre, false}, std::pair{c, true}}) {
    SCOPED_TRACE(ligne);
    Colonne(page, ph)[ligne] += 1e-9;
    modeleAvant().debut = -1;
    boite.Invalide();
    Grab();
    EXPECT_EQ(modeleAvant().debut != -1, refait);
    Tequivalence frais(&g);
    frais.index1 = e.index1;
    frais.index2 = e.index2;
    TaffinageEquivalence f;
    ASSERT_TRUE(g.AffineEquivalence(frais, page, f));
    EXPECT_EQ(e.ve, frais.ve);
    EXPECT_EQ(e.phe, frais.phe);
    EXPECT_EQ(e.pente, frais.pente);
  }
}

TEST_F(Tangentes, CubiqueEtNewton) {
  // a smooth sigmoid: V = P(pH) holds on five points near its middle, and the middle parallel cuts it there
  std::vector<double> X, Y;
  for (int k = 0; k <= 200; ++k) X.push_back(0.1 * k), Y.push_back(7 + 3 * std::tanh((0.1 * k - 10) / 0.8));
  Nouveau();
  v = AjouteVariable("V", "mL");
  ph = AjouteVariable("ph", "");
  page = AjoutePageDonnees(201);
  for (int i = 0; i <= 200; ++i) Colonne(page, v)[i] = X[i], Colonne(page, ph)[i] = Y[i];
  Courbe();
  Montre();
  ASSERT_TRUE(g.setCourbeDerivee());
  g.AjouteEquivalence(85, true);
  ASSERT_EQ(Liste().Count(), 1);
  Tequivalence& e = *Liste()[0];
  TaffinageEquivalence a;
  ASSERT_TRUE(g.AffineEquivalence(e, page, a));
  EXPECT_FALSE(a.modeles);
  EXPECT_TRUE(a.cubiqueOK);
  EXPECT_FALSE(a.disque);
  ASSERT_EQ(a.courbes.size(), 3u);
  EXPECT_EQ(a.courbes[2].couleur, couleurs::argent);
  // the point lies on the middle parallel and on the curve (the cubic is within 1e-3 of it there)
  EXPECT_NEAR(e.ve, (e.x1 + e.x2) / 2 + (e.phe - (e.y1 + e.y2) / 2) / e.pente, 1e-6);
  EXPECT_NEAR(e.phe, 7 + 3 * std::tanh((e.ve - 10) / 0.8), 1e-3);
  EXPECT_NEAR(e.ve, 10, 0.01);
}

TEST_F(Tangentes, ModeManuelALaSouris) {
  auto& r = reglagesGraphe();
  const RefTitrage& t = Titrage("HCl", 0.2);
  OuvreOutil(t, lrEquivalenceManuelle);
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
  Clic(t.clics[2].i);
  ASSERT_EQ(Liste().Count(), 1);
  Tequivalence& e = *Liste()[0];
  EXPECT_EQ(e.ligneRappel, lrEquivalenceManuelle);
  EXPECT_EQ(g.EquivalenceCourante, &e);
  QImage im = Grab();
  // the handles: squares in the equivalence's colour on both tangent points and the point
  for (Tpixel p : {Tpixel{e.x1i, e.y1i}, Tpixel{e.x2i, e.y2i}, Tpixel{e.vei, e.phei}})
    EXPECT_EQ(Couleur(im, p.x + 2, p.y + 2), Vert) << p.x << "," << p.y;
  im.save(QString::fromStdString(DossierSorties() + "tangentes_manuel.png"));

  // point 2 cannot come within 64 pixels of point 1
  const Tpixel p1{e.x1i, e.y1i}, p2{e.x2i, e.y2i};
  QTest::mousePress(&boite, Qt::LeftButton, {}, QPoint(p2.x + 1, p2.y + 1));
  ASSERT_EQ(selection, sePoint2);
  ASSERT_EQ(glissee, &e);
  Glisse(p1.x + 40, p1.y - 20);
  EXPECT_EQ(e.x2i, p2.x);
  // farther, it follows the mouse; with the coefficients 1 and 2 the point lies two thirds of the way
  r.coeffBurette = 2;
  Glisse(p2.x + 20, p2.y - 30);
  EXPECT_EQ(e.x2i, p2.x + 20);
  EXPECT_EQ(e.y2i, p2.y - 30);
  EXPECT_NEAR(e.ve, (e.x1 + 2 * e.x2) / 3, 1e-12);
  EXPECT_NEAR(e.phe, (e.y1 + 2 * e.y2) / 3, 1e-12);
  double x2, y2;
  g.MondeRT(p2.x + 20, p2.y - 30, 1, x2, y2);
  EXPECT_DOUBLE_EQ(e.x2, x2);
  QTest::mouseRelease(&boite, Qt::LeftButton, {}, QPoint(p2.x + 20, p2.y - 30));
  selection = seNone;
  r.coeffBurette = 1;

  // the point drags both tangent points with it
  const Tpixel q1{e.x1i, e.y1i}, eq{e.vei, e.phei};
  QTest::mousePress(&boite, Qt::LeftButton, {}, QPoint(eq.x, eq.y));
  ASSERT_EQ(selection, sePointEq);
  Glisse(eq.x - 10, eq.y + 5);
  EXPECT_EQ(e.x1i, q1.x - 10);
  EXPECT_EQ(e.y1i, q1.y + 5);
  QTest::mouseRelease(&boite, Qt::LeftButton, {}, QPoint(eq.x - 10, eq.y + 5));
  selection = seNone;

  // a parallel turns about its handle, not within 16 pixels of it in x or y
  boite.Invalide();
  Grab();
  const double pente = e.pente;
  const double pentePixels = e.pente * g.monde[1].a / g.monde[0].a;
  const Tpixel h1{e.x1i, e.y1i};
  const int dx = 40;
  QTest::mousePress(&boite, Qt::LeftButton, {}, QPoint(h1.x + dx, h1.y + static_cast<int>(std::lround(pentePixels * dx))));
  ASSERT_EQ(selection, sePente1);
  Glisse(h1.x + 60, h1.y - 10);
  EXPECT_EQ(e.pente, pente);
  Glisse(h1.x + 10, h1.y - 60);
  EXPECT_EQ(e.pente, pente);
  Glisse(h1.x + 60, h1.y - 60);
  double xm, ym;
  g.MondeRT(h1.x + 60, h1.y - 60, 1, xm, ym);
  EXPECT_DOUBLE_EQ(e.pente, (ym - e.y1) / (xm - e.x1));
  QTest::mouseRelease(&boite, Qt::LeftButton, {}, QPoint(h1.x + 60, h1.y - 60));
  selection = seNone;
  // outside manual mode nothing is picked
  dossiers().MethodeTangente = lrEquivalence;
  Tequivalence* trouvee = &e;
  TselectEquivalence partie = sePoint1;
  g.GetEquivalence(e.x1i, e.y1i, trouvee, partie);
  EXPECT_EQ(trouvee, nullptr);
  EXPECT_EQ(partie, seNone);
}

TEST_F(Tangentes, TangenteSimpleEtTangenteDeTravail) {
  auto& r = reglagesGraphe();
  const RefTitrage& t = Titrage("Acetique", 0.2);
  OuvreOutil(t, lrTangente);
  Tequivalence* w = g.EquivalenceCourante;
  ASSERT_EQ(w, g.EquivalenceTampon.get());
  EXPECT_EQ(w->ligneRappel, lrTangente);
  const TVecteur& D = Colonne(page, g.CodeDerivee());
  // the working tangent follows the mouse in the overlay, without a new drawing
  const int dessins = boite.nombreDessins();
  w->SetValeurEquivalence(20);
  EXPECT_DOUBLE_EQ(w->pente, D[20]);
  w->DrawFugitif();
  QImage avec = Grab();
  const Tpixel p = Pixel(20);
  int verts = 0;
  for (int dx = -60; dx <= 60; ++dx) {
    const int x = p.x + dx;
    const int y = p.y + static_cast<int>(std::lround(-dx * w->pente * -g.monde[1].a / g.monde[0].a));
    verts += Proche(avec, x, y, Vert);
  }
  EXPECT_GT(verts, 100);
  avec.save(QString::fromStdString(DossierSorties() + "tangente_travail.png"));
  w->DrawFugitif();  // a second time hides it
  QImage sans = Grab();
  EXPECT_EQ(sans, boite.image());
  EXPECT_EQ(boite.nombreDessins(), dessins);

  // a click fixes a tangent at the point, with the derivative's slope
  Clic(45);
  ASSERT_EQ(Liste().Count(), 1);
  Tequivalence& e = *Liste()[0];
  EXPECT_EQ(e.ligneRappel, lrTangente);
  EXPECT_EQ(e.index1, 45);
  EXPECT_DOUBLE_EQ(e.pente, D[45]);
  EXPECT_DOUBLE_EQ(e.ve, t.V[45]);
  EXPECT_EQ(g.StatusSegment[0], (std::vector<std::string>{"V", "pH", "derpH"}));
  EXPECT_EQ(g.StatusSegment[1][2], grandeur(g.CodeDerivee())->formatNomEtUnite(D[45]));
  // its slope written with its unit beside it
  ImageTest img(800, 500);
  TcanvasEnregistreur enr(*img.canvas);
  g.canvas = &enr;
  g.LimiteFenetre = {0, 0, 800, 500};
  g.Draw();
  g.canvas = nullptr;
  g.SetUnitePente(1);
  const std::string texte = g.UnitePente->FormatNomPenteUnite(e.pente);
  EXPECT_FALSE(texte.empty());
  EXPECT_TRUE(enr.ATexte(texte)) << texte;
  img.Sauve("tangente_simple.png");
  // the tangent spans largeurTangente of each range around the point, in the tangent colour
  int vertsSimple = 0;
  for (int x = 0; x < 800; ++x)
    for (int y = 0; y < 500; ++y) vertsSimple += VersTColor(img.image.pixelColor(x, y)) == Vert;
  EXPECT_GT(vertsSimple, 150);
  // in SI the stored slope is brought back to the axes' units
  reglages().UniteSI = true;
  ASSERT_TRUE(g.setCourbeDerivee());
  Clic(70);
  ASSERT_EQ(Liste().Count(), 2);
  EXPECT_DOUBLE_EQ(Liste()[1]->pente, D[70] * reglagesGraphe().coeffPente);
  reglages().UniteSI = false;
}

TEST_F(Tangentes, EquivalencesCommeLesDocumentsLesApportent) {
  OuvreOutil(Titrage("HCl", 0.5), lrEquivalence);
  reglagesGraphe().couleurTangente = couleurs::noir;
  // an automatic equivalence without its tangent points (the text form keeps neither index): drawn from its point
  struct Cas {
    int index1, index2;
  };
  for (const Cas& c : {Cas{0, 0}, Cas{12, 0}, Cas{-5, 1 << 30}, Cas{30, 20}, Cas{40, 41}}) {
    auto* e = Tequivalence::CreateVide(&g);
    e->ligneRappel = lrEquivalence;
    e->index1 = c.index1;
    e->index2 = c.index2;
    e->ve = 10;
    e->phe = 7;
    e->pente = 2;
    Liste().Add(e);
  }
  boite.Invalide();
  QImage im = Grab();
  ASSERT_EQ(Liste().Count(), 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(Liste()[k]->correcte) << k;
    EXPECT_EQ(Liste()[k]->ve, 10) << k;
  }
  int x, y;
  g.WindowRT(10, 7, 1, x, y);
  EXPECT_TRUE(Proche(im, x, (y + g.LimiteCourbe.Bottom) / 2, couleurs::noir, 0) ||
              Proche(im, x, (y + g.LimiteCourbe.Bottom) / 2 + 2, couleurs::noir, 1));
  // its point missing: nothing to draw, taken out; every kind with missing values or odd fields: no harm
  Liste().Clear();
  const double nan = NAN;
  for (int genre = lrEquivalence; genre <= lrPente; ++genre) {
    for (double valeur : {nan, 3.0}) {
      auto* e = Tequivalence::CreateVide(&g);
      e->ligneRappel = static_cast<TligneRappel>(genre);
      e->ve = e->x2 = valeur;
      e->pente = valeur;
      e->mondepH = genre == 3 ? 0 : genre == 5 ? 99 : 1;
      e->index1 = -7;
      e->index2 = 1 << 30;
      Liste().Add(e);
    }
  }
  boite.Invalide();
  Grab();
  for (int k = 0; k < Liste().Count(); ++k) EXPECT_FALSE(Liste()[k]->ligneRappel == lrEquivalence && std::isnan(Liste()[k]->ve));
  ImageTest img(800, 500);
  g.canvas = img.canvas.get();
  g.LimiteFenetre = {0, 0, 800, 500};
  etatDessin().enBitmap = true;
  g.Draw();
  etatDessin().enBitmap = false;
  g.canvas = nullptr;
}

TEST_F(Tangentes, ReferencesEffaceesQuandUneEquivalencePart) {
  const RefTitrage& t = Titrage("HCl", 0.2);
  OuvreOutil(t, lrEquivalenceManuelle);
  const int i = t.clics[2].i;
  auto courante = [&] {
    g.AjouteEquivalence(i, true);
    EXPECT_EQ(Liste().Count(), 1);
    Tequivalence* e = Liste()[0];
    EXPECT_EQ(g.EquivalenceCourante, e);
    e->DrawFugitif();
    EXPECT_EQ(g.superposition.tangenteFugitive, e);
    return e;
  };
  // a second click
  courante();
  g.AjouteEquivalence(i, true);
  EXPECT_EQ(Liste().Count(), 0);
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
  EXPECT_EQ(g.superposition.tangenteFugitive, nullptr);
  // the deletion by the mouse
  Tequivalence* e = courante();
  boite.Invalide();
  Grab();
  int x, y;
  g.WindowRT(e->ve, e->phe, 1, x, y);
  g.SupprReticule(x, y);
  EXPECT_EQ(Liste().Count(), 0);
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
  EXPECT_EQ(g.superposition.tangenteFugitive, nullptr);
  // a drawing that finds it failed
  e = courante();
  e->ligneRappel = lrEquivalence;
  e->index1 = 1;  // too near the start for its windows
  e->index2 = 30;
  boite.Invalide();
  Grab();
  EXPECT_EQ(Liste().Count(), 0);
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
  EXPECT_EQ(g.superposition.tangenteFugitive, nullptr);
  // the lists emptied
  courante();
  g.ResetEquivalence();
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
  EXPECT_EQ(g.superposition.tangenteFugitive, nullptr);
  hote.DemandeRepeint();
  Grab();
}

TEST_F(Tangentes, TableauEtTri) {
  const RefTitrage& t = Titrage("HCl", 0.2);
  Nouveau();
  Document(t);
  Courbe();
  Montre();
  g.RemplitTableauEquivalence();  // no derivative yet: nothing
  EXPECT_EQ(hote.tableauxTangentes, 0);
  ASSERT_TRUE(g.setCourbeDerivee());
  Clic(t.clics[1].i);
  dossiers().MethodeTangente = lrTangente;
  Clic(20);
  ASSERT_EQ(Liste().Count(), 2);
  g.RemplitTableauEquivalence();
  ASSERT_EQ(hote.tableauxTangentes, 1);
  const auto& T = hote.tableauTangentes;
  ASSERT_EQ(T.size(), 5u);
  Tgrandeur* d = grandeur(g.CodeDerivee());
  EXPECT_EQ(T[0], (std::vector<std::string>{"V", "pH", "derpH"}));
  EXPECT_EQ(T[1], (std::vector<std::string>{"mL", "", d->NomAff(0)}));
  for (int k = 0; k < 2; ++k) {
    const Tequivalence& e = *Liste()[k];
    EXPECT_EQ(T[2 + k], (std::vector<std::string>{formatReel(e.ve), formatReel(e.phe), formatReel(e.pente)}));
  }
  EXPECT_EQ(T[4], (std::vector<std::string>{"", "", ""}));
  // recall lines: their comments
  dossiers().MethodeTangente = lrReticule;
  auto* rappel = new Tequivalence(1, 1, 1, 1, 4, 3, 0, &g);
  rappel->ligneRappel = lrReticule;
  rappel->commentaire = "intersection";
  Liste().Add(rappel);
  g.RemplitTableauEquivalence();
  EXPECT_EQ(T[0][2], "Commentaire");
  EXPECT_EQ(T[1][2], "");
  EXPECT_EQ(T[4], (std::vector<std::string>{formatReel(4.0), formatReel(3.0), "intersection"}));
  EXPECT_EQ(T.size(), 6u);
  // the sort: by abscissa, missing ones first, a total order whatever the list
  Liste().Clear();
  for (double ve : {3.0, double(NAN), 1.0, double(NAN), 2.0, 1.0}) Liste().Add(new Tequivalence(0, 0, 0, 0, ve, 0, 0, &g));
  for (int a = 0; a < Liste().Count(); ++a)
    for (int b = 0; b < Liste().Count(); ++b)
      EXPECT_EQ(CompareEquivalence(*Liste()[a], *Liste()[b]), -CompareEquivalence(*Liste()[b], *Liste()[a]));
  Tequivalence* premier1 = Liste()[2];
  g.TrieEquivalences();
  std::vector<double> ordre;
  for (int k = 0; k < Liste().Count(); ++k) ordre.push_back(Liste()[k]->ve);
  EXPECT_TRUE(std::isnan(ordre[0]) && std::isnan(ordre[1]));
  EXPECT_EQ(std::vector<double>(ordre.begin() + 2, ordre.end()), (std::vector<double>{1, 1, 2, 3}));
  EXPECT_EQ(Liste()[2], premier1);  // stable
}

TEST(TraceDroite, CoupesContreNumpy) {
  for (const auto& r : RefDroites) {
    double xa, ya, xb, yb;
    const bool ok = CoupeDroite(r[0], r[1], r[2], r[3], r[4], r[5], r[6], xa, ya, xb, yb);
    EXPECT_EQ(ok, r[7] == 1) << r[0] << " " << r[2];
    if (!ok || r[7] != 1) continue;
    for (auto [v, ref] : {std::pair{xa, r[8]}, std::pair{ya, r[9]}, std::pair{xb, r[10]}, std::pair{yb, r[11]}})
      EXPECT_NEAR(v, ref, 1e-12 * (1 + std::fabs(ref)));
  }
}

// The picture a student gets: the two tangents, the middle parallel, the point with its recall lines and its
// coordinates on the axes, and the local curves of the refinement.
TEST_F(Tangentes, VueDuTitrage) {
  const RefTitrage& t = Titrage("Acetique", 0.1);
  Nouveau();
  auto& r = reglagesGraphe();
  r.couleurTangente = Vert;
  r.penStyleTangente = psSolid;
  r.couleurMethodeTangente = Violet;
  r.couleurMethodeTangenteDefinie = true;
  Document(t);
  Courbe();
  Montre();
  ASSERT_TRUE(g.setCourbeDerivee());
  Clic(t.clics[2].i);
  ASSERT_EQ(Liste().Count(), 1);
  const Tequivalence& e = *Liste()[0];
  QImage im = Grab();
  im.save(QString::fromStdString(DossierSorties() + "titrage_equivalence.png"));
  EXPECT_NEAR(e.ve, VeExact, 0.01 * VeExact);
  // the point where the vertical and horizontal recall lines meet, the parallels through the tangent points
  EXPECT_TRUE(Proche(im, e.vei, (e.phei + g.basCourbe()) / 2, Vert));
  EXPECT_TRUE(Proche(im, (g.LimiteCourbe.Left + e.vei) / 2 + 20, e.phei, Vert));
  for (auto [x, y] : {std::pair{e.x1, e.y1}, std::pair{e.x2, e.y2}}) {
    int px, py;
    g.WindowRT(x, y, 1, px, py);
    EXPECT_TRUE(Proche(im, px, py, Vert, 2) || Proche(im, px, py, Violet, 2)) << x;
  }
  // the local models in their colour
  int violets = 0;
  for (int x = 0; x < im.width(); ++x)
    for (int y = 0; y < im.height(); ++y) violets += Couleur(im, x, y) == Violet;
  EXPECT_GT(violets, 0);
  // the coordinates written on the axes
  ImageTest img(800, 500);
  TcanvasEnregistreur enr(*img.canvas);
  g.canvas = &enr;
  g.LimiteFenetre = {0, 0, 800, 500};
  g.Draw();
  g.canvas = nullptr;
  EXPECT_TRUE(enr.ATexte(g.TexteNombreMonde(0, e.ve)));
  EXPECT_TRUE(enr.ATexte(g.TexteNombreMonde(1, e.phe)));
}

// A dense page: the cut of the middle parallel lies thousands of points from the middle of the jump, and the
// refinement's searches halve their ranges rather than reading them.
TEST_F(Tangentes, PageDense) {
  auto ph = [](double v) {
    const double d = 0.1 * v / (10 + v) - 0.1 * 10 / (10 + v);
    return -std::log10((-d + std::sqrt(d * d + 4e-14)) / 2);
  };
  for (int n : {20001, 200001}) {
    SCOPED_TRACE(n);
    std::vector<double> X(n), Y(n);
    for (int i = 0; i < n; ++i) X[i] = 20.0 * i / (n - 1), Y[i] = ph(X[i]);
    PageFaite(X, Y);
    for (double clic : {6.0, 8.0, 9.5}) {
      const int i = static_cast<int>(std::lround(clic / 20 * (n - 1)));
      int b;
      double p;
      ASSERT_TRUE(g.ChercheVpH(i, b, p)) << clic;
      if (clic < 9) { EXPECT_GT(std::abs((b + i) / 2 - static_cast<int>(std::lround(VeExact / 20 * (n - 1)))), 16); }
      EXPECT_NEAR(g.travailVpH.ve, VeExact, 0.01 * VeExact);
      g.AjouteEquivalence(i, true);
    }
    ASSERT_EQ(Liste().Count(), 3);
    boite.Invalide();
    Grab();
    ASSERT_EQ(Liste().Count(), 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(Liste()[k]->ve, VeExact, 0.01 * VeExact) << k;
  }
}

}  // namespace
