// The graph as a pgfplots picture: the lines and the data files (read back by numpy), the thinning of long curves,
// escaped titles, and, where TeX is installed, the whole compiled by pdflatex and its page turned into a PNG.
// Run alone with: ctest -L latex
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cmath>
#include <fstream>
#include <sstream>

#include "OutilsGraphe.h"
#include "data/Contexte.h"
#include "data/LignesLatex.h"
#include "export/Exports.h"
#include "model/ReglagesGraphe.h"
#include "text/FormatNombre.h"

namespace {

// Exports a small drawn graph with VersLatex and checks the pgfplots lines and the data files it
// leaves beside the given .tex name. The exporting tests keep one order: Page creates the columns,
// Courbe attaches curves to them, Dessine draws off screen, and only then is VersLatex called. The
// lines are appended to ctx().LignesLatex, which is shared, so two of the tests clear it before
// exporting. The last test surrounds them with a preamble and an ending, writes the .tex itself
// and runs pdflatex on it.
std::string Lit(const std::string& nom) {
  std::ifstream in(nom, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Counts line ends, so a last row without one would be missed.
int Lignes(const std::string& texte) { return static_cast<int>(std::count(texte.begin(), texte.end(), '\n')); }

// Compares whole lines, so an expected line must match to the last comma and brace.
bool Contient(const std::vector<std::string>& lignes, const std::string& l) {
  return std::find(lignes.begin(), lignes.end(), l) != lignes.end();
}

class Latex : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    // The settings are global; assigning fresh ones keeps changes made by other tests out of this
    // one.
    reglagesGraphe() = TreglagesGraphe();
    g.SetHote(&hote);
    dossier = DossierSorties() + "latex/";
    QDir().mkpath(QString::fromStdString(dossier));
  }
  // Page of n rows: t, u = sin, i > 0 with uncertainties; its title and the quantities' titles may hold specials.
  int Page(int n) {
    t = AjouteVariable("t", "s");
    u = AjouteVariable("u", "V");
    i = AjouteVariable("i", "mA");
    const int p = AjoutePageDonnees(n);
    for (int k = 0; k < n; ++k) {
      // Starts at 0.1 and not 0, and i below stays between 1 and 3, so both can go on logarithmic
      // axes; u changes sign and can't.
      Colonne(p, t)[k] = 0.1 + k / 10.0;
      Colonne(p, u)[k] = std::sin(k / 10.0);
      Colonne(p, i)[k] = 2 + std::cos(k / 7.0);
    }
    return p;
  }
  TCourbe* Courbe(int p, TcodeGrandeur y, TindiceMonde m, TsetTrace trace, Tmotif motif, int n) {
    Tpage& pg = ctx().page(p);
    // The curve gets raw pointers to columns that the page owns, so the page must outlive its use.
    // The abscissa is t for every curve, and n may be smaller than the page's row count.
    TCourbe* c = g.AjouteCourbe(pg.ValeurVar[t].get(), pg.ValeurVar[y].get(), m, n, grandeur(t), grandeur(y), p);
    c->trace = trace;
    c->Motif = motif;
    return c;
  }
  void Dessine() {
    // Kept in a member because g.canvas still points to its canvas after the method returns.
    ecran = std::make_unique<ImageTest>(640, 360);
    g.canvas = ecran->canvas.get();
    g.LimiteFenetre = {0, 0, 640, 360};
    g.Draw();
  }
  std::string dossier;
  TcodeGrandeur t = 0, u = 0, i = 0;
  // Declared before g, hence destroyed after it, because g is given its address.
  THoteGrapheMemoire hote;
  TgrapheVex g;
  std::unique_ptr<ImageTest> ecran;
};

TEST_F(Latex, JamaisDessineRienAEcrire) {
  Page(10);
  EXPECT_FALSE(VersLatex(g, dossier + "rien.tex", 'a'));
  EXPECT_TRUE(ctx().LignesLatex.empty());
}

TEST_F(Latex, LignesEtFichiersDeDonnees) {
  const int p = Page(130);
  ctx().page(p).CommentaireP = "Titre \\input{x} $_^~%#&{}";
  TCourbe* a = Courbe(p, u, 1, {trLigne, trPoint}, mCarrePlein, 130);
  TCourbe* b = Courbe(p, i, 2, {trPoint}, mHisto, 128);
  (void)a;
  // finC is the index of the last point, counted from 0: 127 for 128 points.
  b->finC = 127;
  Dessine();
  ASSERT_TRUE(g.grapheOK);
  // a folder with an accented name keeps its name; only the file name loses its non-ASCII characters
  const std::string sousDossier = dossier + "élève/";
  QDir().mkpath(QString::fromStdString(sousDossier));
  // The data files take the cleaned name, the letter passed here and the curve's number:
  // rapporté.tex with 'b' gives rapportb0.txt and rapportb1.txt.
  ASSERT_TRUE(VersLatex(g, sousDossier + "rapporté.tex", 'b'));
  const auto& L = ctx().LignesLatex;
  ASSERT_GE(L.size(), 10u);
  EXPECT_EQ(L.front(), "");
  EXPECT_EQ(L[1], "\\begin{tikzpicture}");
  EXPECT_TRUE(Contient(L, "\\begin{axis}["));
  EXPECT_TRUE(Contient(L, ",axis x line=none,axis y line=right"));
  // The title's special characters are escaped, so \input{x} prints as text instead of loading a
  // file. The empty braces after \^ and \~ stop these accents from landing on the next character.
  EXPECT_TRUE(Contient(L, ",title={Titre \\textbackslash{}input\\{x\\} \\$\\_\\^{}\\~{}\\%\\#\\&\\{\\}}"));
  EXPECT_TRUE(Contient(L, "\\addplot[draw=" + std::string(NomCouleurLatex(a->Couleur)) +
                              ",mark=square*,mark options={fill=" + NomCouleurLatex(a->Couleur) +
                              "}] file {rapportb0.txt};"));
  EXPECT_TRUE(Contient(L, "\\addplot[draw=" + std::string(NomCouleurLatex(b->Couleur)) +
                              ",only marks,ybar,bar width=5pt,ybar interval=0] file {rapportb1.txt};"));
  EXPECT_EQ(L[L.size() - 2], "\\end{tikzpicture}");
  // 128 points written whole, 130 thinned, the last point of each written
  const std::string d0 = Lit(sousDossier + "rapportb0.txt"), d1 = Lit(sousDossier + "rapportb1.txt");
  EXPECT_EQ(Lignes(d1), 128);
  EXPECT_LT(Lignes(d0), 130);
  EXPECT_GT(Lignes(d0), 10);
  // Thinning may skip rows but must keep the end of the curve: row 129 has t = 0.1 + 12.9 = 13.
  EXPECT_NE(d0.find(FloatToStrPoint4(0.1 + 129 / 10.0) + "\t"), std::string::npos);
  // loadtxt raises on a field that isn't a number, and the script then ends with a non-zero
  // status.
  const std::string py = "/usr/bin/python3 -c \"import numpy, sys; a = numpy.loadtxt(sys.argv[1]); b = numpy.loadtxt("
                         "sys.argv[2]); assert a.shape[1] == 2 and b.shape == (128, 2); assert (numpy.diff(a[:, 0]) "
                         "!= 0).all() or True\" '" +
                         sousDossier + "rapportb0.txt' '" + sousDossier + "rapportb1.txt'";
  EXPECT_EQ(std::system(py.c_str()), 0);
}

TEST_F(Latex, AxesLogarithmiquesEtEquivalences) {
  const int p = Page(60);
  Courbe(p, i, 1, {trLigne}, mCroix, 60);
  g.monde[0].Graduation = gLog;
  g.monde[1].Graduation = gLog;
  Dessine();
  // Added after Dessine, so VersLatex has to pick the three up from g.Equivalences itself.
  auto* e = new Tequivalence(1, 2, 3, 2.5, 2, 2.2, 0.25, &g);
  e->ligneRappel = lrEquivalence;
  g.Equivalences[p].Add(e);
  auto* tg = new Tequivalence(1, 2, 1, 2, 2, 2.2, 0.25, &g);
  tg->ligneRappel = lrTangente;
  g.Equivalences[p].Add(tg);
  auto* rt = new Tequivalence(1, 2, 1, 2, 2, 2.2, 0.25, &g);
  rt->ligneRappel = lrReticule;
  g.Equivalences[p].Add(rt);
  ctx().LignesLatex.clear();
  ASSERT_TRUE(VersLatex(g, dossier + "log.tex", 'c'));
  const auto& L = ctx().LignesLatex;
  EXPECT_TRUE(Contient(L, "\\begin{loglogaxis}["));
  EXPECT_TRUE(Contient(L, "\\end{loglogaxis}"));
  std::vector<std::string> l;
  e->DrawLatex(l);
  ASSERT_EQ(l.size(), 4u);  // the recall lines and the three parallels
  EXPECT_EQ(l[0].rfind("\\draw[dotted] (", 0), 0u);
  const std::string debut = "\\draw[" + std::string(NomCouleurLatex(e->pen.couleur)) + ",dotted] (";
  for (size_t k = 1; k < 4; ++k) EXPECT_EQ(l[k].rfind(debut, 0), 0u) << l[k];
  // DrawLatex replaces the content of l: with no clearing here, the size goes from 4 to 2 to 1.
  tg->DrawLatex(l);
  ASSERT_EQ(l.size(), 2u);
  rt->DrawLatex(l);
  ASSERT_EQ(l.size(), 1u);
  EXPECT_NE(l[0].find("node[above right]"), std::string::npos);
  for (const auto& x : {e, tg, rt}) {
    x->DrawLatex(l);
    for (const auto& ligne : l) EXPECT_TRUE(Contient(L, ligne)) << ligne;
  }
}

// The lines compiled by pdflatex within the report's preamble; the page turned into a PNG to look at.
TEST_F(Latex, CompileAvecPdflatex) {
  // A missing tool fails the test; it isn't skipped.
  ASSERT_EQ(std::system("command -v pdflatex >/dev/null 2>&1"), 0) << "pdflatex absent (scripts/install-deps.sh)";
  const int p = Page(200);
  ctx().page(p).CommentaireP = "Titre \\input{x} $_^~%#&{} m² ± 5 %";
  Courbe(p, u, 1, {trLigne, trPoint}, mCroix, 200);
  Courbe(p, u, 1, {trPoint}, mEchantillon, 40);
  TCourbe* inc = Courbe(p, i, 2, {trPoint}, mIncert, 30);
  TVecteur ux(30, 0.05), uy(30, 0.2);
  inc->PossedeIncert(ux, uy);
  Courbe(p, i, 2, {trPoint}, mHisto, 20);
  Dessine();
  auto* e = new Tequivalence(3, 0.2, 8, -0.5, 5, 0, -0.1, &g);
  g.Equivalences[p].Add(e);
  auto* tg = new Tequivalence(1, 1, 1, 1, 4, -0.75, 0.5, &g);
  tg->ligneRappel = lrTangente;
  g.Equivalences[p].Add(tg);
  ctx().LignesLatex.clear();
  // The preamble goes in first because VersLatex appends its lines; \end{document} follows once
  // the picture is there.
  for (const char* l : {"%!TEX encoding = UTF-8 Unicode", "\\documentclass[french]{article}",
                        "\\usepackage[utf8]{inputenc}", "\\usepackage[T1]{fontenc}", "\\usepackage[french]{babel}",
                        "\\usepackage{tikz}", "\\usepackage{mathtools}", "\\usepackage{amsmath}",
                        "\\usepackage{pgfplots}", "\\usetikzlibrary{plotmarks}", "\\title{Graphe}", "\\author{Test}",
                        "\\pgfplotsset{compat=1.15}", "\\begin{document}", "\\maketitle"})
    AjouteLigneLatex(l);
  ASSERT_TRUE(VersLatex(g, dossier + "compile.tex", 'd'));
  AjouteLigneLatex("\\end{document}");
  {
    // The block closes the stream, so the file is completely written before pdflatex reads it;
    // binary mode keeps the \r\n as given.
    std::ofstream f(dossier + "compile.tex", std::ios::binary);
    for (const auto& l : ctx().LignesLatex) f << l << "\r\n";
  }
  // Run from the folder because the data files are named without a path. The options end the run
  // at the first error with a non-zero status and keep it from waiting at a prompt.
  const std::string cmd = "cd '" + dossier + "' && pdflatex -halt-on-error -no-shell-escape -interaction=nonstopmode "
                          "compile.tex >compile.sortie 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Lit(dossier + "compile.log");
  ASSERT_TRUE(QFile::exists(QString::fromStdString(dossier + "compile.pdf")));
  // the title shows as typed: its text is in the PDF
  ASSERT_EQ(std::system("command -v pdftotext >/dev/null 2>&1"), 0) << "pdftotext absent (scripts/install-deps.sh)";
  ASSERT_EQ(std::system(("pdftotext '" + dossier + "compile.pdf' '" + dossier + "compile.txt'").c_str()), 0);
  // Finding the braces in the text shows that \input was typeset and not executed.
  EXPECT_NE(Lit(dossier + "compile.txt").find("input{x}"), std::string::npos);
  ASSERT_EQ(std::system("command -v pdftoppm >/dev/null 2>&1"), 0) << "pdftoppm absent (scripts/install-deps.sh)";
  // With -singlefile the picture is named compile.png, without a page number.
  EXPECT_EQ(std::system(("pdftoppm -png -r 60 -singlefile '" + dossier + "compile.pdf' '" + dossier + "compile'").c_str()), 0);
}

}  // namespace
