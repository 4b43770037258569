#include <map>
#include <memory>
#include <random>

#include "Kv3Test.h"
#include "base/Reglages.h"
#include "indicateur/Indicateur.h"

using AllerRetour = Kv3;

namespace {
// The variables graph with the equivalence points it was given, per page.
struct GrapheTemoin : TGrapheVariabMemoire {
  std::map<int, std::vector<TequivalenceDocument>> equivalences;
  // A page without points gives an empty list. The lookup uses find because the method is const
  // and must not create an entry.
  std::vector<TequivalenceDocument> Equivalences(TCodePage p) const override {
    auto it = equivalences.find(p);
    return it == equivalences.end() ? std::vector<TequivalenceDocument>{} : it->second;
  }
  void AjouteEquivalence(TCodePage p, const TequivalenceDocument& e) override { equivalences[p].push_back(e); }
};

// A window that writes back what it read.
struct FenetreEcho : ISectionFenetre {
  std::vector<std::string> lignes;
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte& f) override {
    for (const auto& l : lignes) f.EcritLigneAnsi(l);
  }
  // On entry LigneLue already holds the header of the section. Each header tells how many lines
  // follow it, and these are read raw so that one starting with '&' is not taken for a header.
  // Reading stops at the first line that is no header, which stays in LigneLue for the caller.
  void LitConfig(TFichierTexte& f) override {
    lignes.clear();
    std::string l;
    while (!f.LigneLue.empty() && f.LigneLue[0] == '&') {
      lignes.push_back(f.LigneLue);
      for (int n = NbreItemSection(f.LigneLue); n > 0; --n) {
        f.LitLigneAnsi(l);
        lignes.push_back(l);
      }
      f.LitLigne(l);
    }
  }
};

class Hasard {
public:
  explicit Hasard(unsigned graine) : g_(graine) {}
  // Both bounds can be drawn, and a must not exceed b.
  int Entier(int a, int b) { return std::uniform_int_distribution<int>(a, b)(g_); }
  bool Pile() { return Entier(0, 1) == 1; }
  // The list must not be empty, or the range would run from 0 to -1.
  template <class T>
  const T& Parmi(const std::vector<T>& v) { return v[Entier(0, static_cast<int>(v.size()) - 1)]; }
  // Four draws in ten give the values a text format loses most easily: NaN, an infinity, a
  // subnormal number, or a power of two of either sign.
  double Reel() {
    switch (Entier(0, 9)) {
      case 0: return NAN;
      case 1: return Pile() ? INFINITY : -INFINITY;
      case 2: return 4.9e-324 * Entier(1, 1000);
      case 3: return (Pile() ? 1 : -1) * std::ldexp(1.0, Entier(-1000, 1000));
      // The division is between integers, so the exponent runs from -30 to 30 and the size stays
      // below about 1e36.
      default: return std::uniform_real_distribution<double>(-1e6, 1e6)(g_) * std::pow(10.0, Entier(-300, 300) / 10);
    }
  }
  std::string Texte() {
    static const std::vector<std::string> morceaux = {"a", "é", "θ", "Δ", "μ", "²", "⁻", "±", "°", " ", "x", "ω", "Ψ", "€"};
    std::string t;
    // One text in four has 300 pieces, so at least 300 bytes and usually more, as most pieces take
    // several bytes in UTF-8. Short texts can be empty.
    const int n = Entier(0, 3) == 0 ? 300 : Entier(0, 12);
    for (int i = 0; i < n; ++i) t += Parmi(morceaux);
    return t;
  }

private:
  std::mt19937 g_;
};

// A document holding every kind the format writes.
void DocumentAuHasard(Hasard& h, GrapheTemoin& graphe, FenetreEcho& fenetre, TlisteIndicateurs& indicateurs) {
  auto& c = ctx();
  const std::vector<std::string> unites = {"", "m", "s", "m·s⁻²", "kg·m²", "μF", "Ω", "mol/L"};
  int numero = 0;
  // The counter is shared by all kinds, so names cannot collide: Δx0, θ1, txt2 and so on.
  auto nom = [&](const char* base) { return std::string(base) + std::to_string(numero++); };
  // At least one experimental variable is needed, as exp[0] serves below in the memo, the models
  // and the first row of the pages.
  const int nExp = h.Entier(1, 4);
  std::vector<std::string> exp;
  for (int i = 0; i < nExp; ++i) exp.push_back(nom(h.Pile() ? "Δx" : "θ"));
  for (const auto& n : exp) Ajoute(n, Variable, g_experimentale, h.Parmi(unites));
  for (int i = h.Entier(0, 2); i > 0; --i) Ajoute(nom("txt"), Variable, g_texte, "");
  for (int i = h.Entier(0, 1); i > 0; --i) Ajoute(nom("py"), Variable, g_PythonVar, "");
  for (int i = h.Entier(0, 2); i > 0; --i) Ajoute(nom("λ"), Variable, g_fonction, h.Parmi(unites));
  for (int i = h.Entier(0, 3); i > 0; --i) Ajoute(nom("c"), Constante, g_experimentale, h.Parmi(unites));
  for (int i = h.Entier(0, 2); i > 0; --i) Ajoute(nom("pc"), Constante, g_PythonConst, "");
  for (int i = h.Entier(0, 2); i > 0; --i) Ajoute(nom("tc"), Constante, g_texte, "");
  for (int k = 0; k < c.NbGrandeurs; ++k) {
    Tgrandeur& g = *c.grandeurs[k];
    g.FormatU = static_cast<TnombreFormat>(h.Entier(0, 9));
    g.PrecisionU = h.Entier(1, 9);
    g.AffSignif = h.Entier(0, 4) == 0;
    // Free text goes only to experimental and text quantities; the other kinds keep the expression
    // Ajoute gave them.
    if (g.fonct->genreC == g_experimentale || g.fonct->genreC == g_texte) g.fonct->expression = h.Texte();
  }
  // With a single experimental variable, exp[0] and exp.back() are the same one, which then gets
  // both uncertainties.
  if (h.Pile()) {
    G(exp[0]).IncertCalcA->expression = "0.01";
    G(exp.back()).IncertCalcB->expression = "2E-3";
  }
  if (c.Variab.Nbre > nExp && h.Pile()) {
    Tgrandeur& v = *c.grandeurs[c.Variab.index[c.Variab.Nbre - 1]];
    v.GenreMecanique = gm_vitesse;
    v.nomVarPosition = exp[0];
  }
  if (nExp > 1 && h.Pile()) c.nomTri = exp[1];
  for (int i = 0; i < c.ConstExp.Nbre; ++i)
    if (h.Pile()) c.ListeConstAffichees.push_back(c.grandeurs[c.ConstExp.index[i]]->nom);
  const bool parPage = h.Pile();
  graphe.SetModelePagesIndependantes(parPage);
  c.NbreParamNormal() = h.Entier(0, 4);
  // With models per page, up to three slots beyond the declared count are named too: a count of 4
  // can give 7 named slots. A count of 0 gives none.
  const int slots = c.NbreParamNormal() + (parPage && c.NbreParamNormal() > 0 ? h.Entier(0, 3) : 0);
  for (int i = 1; i <= slots; ++i) {
    c.parametres[ParamNormal - ParamGlb][i]->nom = nom("p");
    c.parametres[ParamNormal - ParamGlb][i]->SetNomUnite(h.Parmi(unites));
  }
  c.NbreParamGlb() = h.Entier(0, 2);
  for (int i = 1; i <= c.NbreParamGlb(); ++i) {
    c.parametres[0][i]->nom = nom("g");
    c.parametres[0][i]->valeurCourante = h.Reel();
  }
  c.NbreModele = h.Entier(0, 4);
  reglages().AngleEnDegre = h.Pile();
  reglages().UniteSI = h.Pile();
  graphe.SetAffIncertitude(h.Pile());
  graphe.SetAvecChi2(h.Pile());
  c.DonneesDejaTriees = h.Pile();
  c.genreAcquisition = h.Parmi(std::vector<int>{0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11});
  c.NomProgAcquisition = h.Pile() ? "capteur.exe" : "";
  auto& textes = textesDocument();
  // The random text follows an apostrophe, which makes the line a comment rather than a formula to
  // compile.
  textes.SetMemoGrandeurs({"y=2*" + exp[0], "'" + h.Texte(), "z=if(" + exp[0] + "<=1,1,0)"});
  textes.SetPythonEdite(h.Pile());
  textes.SetMemoPython({"import math", "print('" + h.Texte() + "')"});
  c.TexteModelisation = {exp[0] + "=a*t+b"};
  if (h.Pile()) textes.SetMemoModeleGlb({"p=k*x"});
  // The headers must agree with what follows, since LitConfig trusts their counts: two lines after
  // "&2", none after "&0".
  fenetre.lignes = {"&2 REGLAGES", h.Texte(), "1", "&0 FIN"};

  const int pages = h.Entier(1, 4);
  const int dosage = h.Entier(1, 3);
  for (int p = 1; p <= pages; ++p) {
    // Pages come after the quantities because the loop below fills one column or constant per
    // existing quantity.
    NouvellePage();
    Tpage& page = P(p);
    page.StoechBecher = page.StoechBurette = dosage;
    page.CommentaireP = h.Texte();
    const int n = h.Entier(1, 40);
    page.SetNmes(n);
    for (int k = 0; k < c.NbGrandeurs; ++k) {
      const Tgrandeur& g = *c.grandeurs[k];
      if (g.genreG == Variable && (g.fonct->genreC == g_experimentale || g.fonct->genreC == g_PythonVar))
        for (int r = 0; r < n; ++r) (*page.ValeurVar[k])[r] = h.Reel();
      // About one variable in four has written uncertainties. fabs keeps them from being negative,
      // though NaN and infinity remain possible.
      if (g.genreG == Variable && g.fonct->genreC == g_experimentale && h.Entier(0, 3) == 0)
        for (int r = 0; r < n; ++r) (*page.IncertEcrite(k))[r] = std::fabs(h.Reel());
      if (g.genreG == Variable && g.fonct->genreC == g_texte)
        for (int r = 0; r < n; ++r) page.setTexteVar(k, r, h.Texte());
      if (g.genreG == Constante) {
        page.ValeurConst[k] = g.fonct->genreC == g_texte ? 0 : h.Reel();
        if (g.fonct->genreC == g_experimentale) page.IncertConst[k] = h.Reel();
        if (g.fonct->genreC == g_texte) page.TexteConst[k] = h.Texte();
      }
    }
    V(p, exp[0], 0) = 1;  // the first row holds a value: a page is never only padding
    page.Active = h.Pile();
    page.Experimentale = h.Pile();
    if (h.Pile()) {
      page.Stat->SetNbre(h.Entier(1, 5));
      page.Stat->Donnees.assign(8, 0);
      for (int i = 0; i < page.Stat->Nbre(); ++i) page.Stat->Donnees[i] = h.Reel();
      page.Stat->StatOK = true;
    }
    if (parPage && h.Pile()) page.TexteModeleP = {exp[0] + "=a*exp(-t/τ)", "'" + h.Texte()};
    if (h.Pile()) {
      // The start stays below the end, but the end can lie past the last row, as a page may have a
      // single one.
      page.debutFFT = h.Entier(1, 10);
      page.finFFT = h.Entier(11, 30);
    }
    for (int i = 1; i <= MaxParam; ++i) {
      page.ValeurParam[0][i] = h.Reel();
      page.incertParam[i] = h.Reel();
      page.incert95Param[i] = h.Reel();
    }
    // Ranges are deliberately loose: the end can be -1, come before the start or pass the last
    // row, and must still be kept as it is.
    for (int m = 1; m <= 4; ++m) {
      page.Debut[m] = h.Entier(0, 5);
      page.Fin[m] = h.Entier(-1, 40);
    }
    if (h.Pile()) page.SetNomFichierBitMapDocument(h.Pile() ? "Film.AVI" : "photo.jpg");
    // The page gets a plain pointer, so the list must hold at least three indicators and outlive
    // the pages.
    if (h.Pile()) page.indicateurP = indicateurs.indicateurs[h.Entier(0, 2)].get();
    for (int i = h.Entier(0, 2); i > 0; --i)
      graphe.equivalences[p].push_back({h.Reel(), h.Reel(), h.Reel(), h.Reel(), h.Reel(), h.Reel(), h.Reel(),
                                        h.Entier(-5, 500), h.Entier(0, 500), h.Entier(0, 500), h.Entier(0, 500)});
    for (int i = h.Entier(0, 2); i > 0; --i) page.AjouteRepere(h.Texte(), h.Reel());
  }
  c.pageCourante = 1;
}
}  // namespace

TEST_F(AllerRetour, DocumentsAuHasardReecritsALIdentique) {
  TlisteIndicateurs indicateurs;
  for (int i = 0; i < 3; ++i) indicateurs.indicateurs.push_back(std::make_unique<Tindicateur>());
  for (unsigned graine = 1; graine <= 40; ++graine) {
    SCOPED_TRACE(graine);
    // The framework runs SetUp once per test, so it is called again here to give each seed an
    // empty document.
    SetUp();
    SetListeIndicateursDocument(&indicateurs);
    auto graphe = std::make_unique<GrapheTemoin>();
    FenetreEcho fenetre;
    SetGrapheVariabDocument(graphe.get());
    EnregistreSectionFenetre(TsectionFenetre::GrapheVar, &fenetre);
    Hasard h(graine);
    DocumentAuHasard(h, *graphe, fenetre, indicateurs);
    const std::string exp0 = ctx().grandeurs[ctx().VariabExp.index[0]]->nom;
    // Pages are numbered from 1; entry 0 stays empty.
    std::vector<std::vector<double>> avant(ctx().NbrePages + 1);
    for (int p = 1; p <= ctx().NbrePages; ++p)
      for (int r = 0; r < P(p).nmes(); ++r) avant[p].push_back(V(p, exp0, r));
    ASSERT_TRUE(EcritFichierKv3(dossier / "premier.kv3", TsauvegardeKv3::Copie));

    // read into a fresh document and fresh windows, then saved again
    const int nbreModele = ctx().NbreModele;
    const bool parPage = graphe->ModelePagesIndependantes();
    auto relu = std::make_unique<GrapheTemoin>();
    SetGrapheVariabDocument(relu.get());
    // Emptied so that the second file can only contain lines that LitConfig took from the first.
    fenetre.lignes.clear();
    ASSERT_TRUE(Ouvre(dossier / "premier.kv3")) << ctx().MessageLecture;
    // set by the models' compilation and the graph's menu, not by the file
    ctx().NbreModele = nbreModele;
    relu->SetModelePagesIndependantes(parPage);
    ASSERT_TRUE(EcritFichierKv3(dossier / "second.kv3", TsauvegardeKv3::Copie));
    AttendMemeDocument(dossier / "premier.kv3", dossier / "second.kv3");

    // values to 15 significant digits
    ASSERT_EQ(static_cast<int>(avant.size()), ctx().NbrePages + 1);
    for (int p = 1; p <= ctx().NbrePages; ++p)
      for (int r = 0; r < P(p).nmes(); ++r) {
        ASSERT_LT(static_cast<std::size_t>(r), avant[p].size());  // only empty trailing rows are left out
        const double a = avant[p][r], b = V(p, exp0, r);
        // These need their own test: a relative gap means nothing for them, and NaN differs from
        // itself.
        if (std::isnan(a) || std::isinf(a) || a == 0) {
          EXPECT_TRUE(a == b || (std::isnan(a) && std::isnan(b)));
        } else {
          // Rounding to 15 digits moves a value by at most half a unit of the last one, which is
          // 5e-15 for a value near 1. For a subnormal value the product underflows to 0, so exact
          // equality is required.
          EXPECT_LE(std::fabs(a - b), 5e-15 * std::fabs(a)) << a << " " << b;
        }
      }
    EXPECT_TRUE(dialogues().erreurs.empty());
    // The graph is destroyed at the end of this turn, so the program must stop pointing to it
    // first.
    SetGrapheVariabDocument(nullptr);
  }
}
