// Reports: a LaTeX table of 100,000 rows x 10 columns built and written (AjouteTableauLatex, EcritFichierLatex)
// against a plain loop appending the same cells to one string and writing it; and the print dialog printing the
// variables table of a 1,048,576-row page to a PDF against a 64-row page (one row in rows div 64 + 1 is printed,
// so both should ask for about the same cells and take about the same time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPrinter>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresRapport.h"
#include "documents/GenerationLatex.h"
#include "documents/ui/PrintDlg.h"
#include "platform/Impression.h"
#include "text/FormatNombre.h"

namespace {

constexpr int Lignes = 100000, Colonnes = 10;

// The cells are stored row after row in one static vector, so cell (l, k) is at l * Colonnes + k:
// row 2, column 3 is element 23, the text of 0.002 + 3.75. Both LaTeX writers read this same
// vector, so the formatting is done once.
const std::vector<std::string>& Cellules() {
  static const std::vector<std::string> c = [] {
    std::vector<std::string> v;
    v.reserve(static_cast<size_t>(Lignes) * Colonnes);
    for (int l = 0; l < Lignes; ++l)
      for (int k = 0; k < Colonnes; ++k) v.push_back(FloatToStrPoint(l * 0.001 + k * 1.25));
    return v;
  }();
  return c;
}

// Binary mode keeps the \r\n pairs as they are, so the comparison is byte for byte. A file that
// cannot be opened reads as an empty string.
std::string Lit(const std::string& nom) {
  std::ifstream f(nom, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string Fichier(const char* nom) { return QDir::temp().filePath(nom).toStdString(); }

// The document's LaTeX lines are emptied first, so that each iteration writes one table and not
// those of the earlier iterations too.
void LatexVex() {
  const auto& c = Cellules();
  ctx().LignesLatex.clear();
  AjouteTableauLatex({Lignes, Colonnes, [&c](int l, int k) { return c[static_cast<size_t>(l) * Colonnes + k]; }});
  EcritFichierLatex(Fichier("vexbench-latex-vex.tex"));
}

// Must give exactly the bytes of LatexVex, leading empty line and \r\n endings included, since
// BM_latex_tableau_vex compares the two files.
void LatexRef() {
  const auto& c = Cellules();
  std::string s = "\r\n\\begin{tabular}{";
  for (int k = 0; k < Colonnes; ++k) s += "|c";
  s += "|}\r\n";
  for (int l = 0; l < Lignes; ++l) {
    for (int k = 0; k < Colonnes; ++k) {
      if (k > 0) s += " & ";
      s += c[static_cast<size_t>(l) * Colonnes + k];
    }
    s += "\\\\\r\n";
  }
  s += "\\end{tabular}\r\n";
  // The temporary stream is flushed and closed at the end of this statement, so the writing is
  // timed and the file is complete when Lit reads it.
  std::ofstream(Fichier("vexbench-latex-ref.tex"), std::ios::binary) << s;
}

void BM_latex_tableau_vex(benchmark::State& state) {
  for (auto _ : state) LatexVex();
  // Run once after the timed loop, so that the reference file exists even when the ref benchmark
  // has not run.
  LatexRef();
  if (Lit(Fichier("vexbench-latex-vex.tex")) != Lit(Fichier("vexbench-latex-ref.tex")))
    state.SkipWithError("the two files differ");
}
void BM_latex_tableau_ref(benchmark::State& state) {
  for (auto _ : state) LatexRef();
}
BENCHMARK(BM_latex_tableau_vex)->Name("latex_tableau/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_latex_tableau_ref)->Name("latex_tableau/ref")->Unit(benchmark::kMillisecond);

// The quantities window's table of the current page: 10 columns formatted when asked for, counted.
class TValeursBanc : public IValeursRapport {
public:
  long long cellules = 0;
  TgrilleTexte GrilleVariab() override {
    const Tpage& p = *ctx().pageCouranteP();
    return {p.nmes() + 2, Colonnes, [this, &p](int l, int k) -> std::string {
              ++cellules;
              if (l < 2) return l == 0 ? "x" + std::to_string(k) : "m";
              return FloatToStrPoint((*p.ValeurVar[0])[static_cast<size_t>(l - 2)] + k);
            }};
  }
  TgrilleTexte GrilleParam() override { return {}; }
  bool GrilleParamGlbVisible() override { return false; }
  TgrilleTexte GrilleParamGlb() override { return {}; }
  void MajGridVariab() override {}
};

bool AppliWidgets(benchmark::State& state) {
  if (!QCoreApplication::instance()) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for as long as it lives, hence the statics.
    static int argc = 1;
    static char nom[] = "vexbench";
    static char* argv[] = {nom, nullptr};
    new QApplication(argc, argv);
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  state.SkipWithError("another benchmark made a Qt application without widgets");
  return false;
}

// One page of n rows printed by the print dialog, the variables table only.
long long Impression(benchmark::State& state, int n) {
  // The printer, the values and the message boxes are locals registered globally, so they are
  // registered before the dialog is made and unregistered after it is destroyed, before they go
  // out of scope themselves.
  if (!AppliWidgets(state)) return 0;
  ResetContexte();
  reglages().modulesPermis |= 1u << 8;
  AjouteGrandeurExp("x", Variable);
  NouvellePage();
  Tpage& page = ctx().page(1);
  page.SetNmes(n);
  for (int i = 0; i < n; ++i) (*page.ValeurVar[0])[static_cast<size_t>(i)] = i * 1e-3;
  ctx().pageCourante = 1;
  TValeursBanc valeurs;
  EnregistreValeursRapport(&valeurs);
  EnregistreGrapheVariabRapport(nullptr);
  TDialoguesMemoire boites;
  services().dialogues = &boites;
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(QDir::temp().filePath("vexbench-impression.pdf"));
  DefinitImprimante(&pdf);
  {
    TPrintDlg d;
    d.FormActivate();
    d.TableauVariabCB->setChecked(true);
    d.GrandeursCB->setChecked(false);
    for (auto _ : state) d.Imprime();
  }
  DefinitImprimante(nullptr);
  EnregistreValeursRapport(nullptr);
  services().dialogues = &dialoguesParDefaut();
  // Errors raised during printing were collected in boites instead of being shown; the first one
  // marks the run as failed.
  if (!boites.erreurs.empty()) state.SkipWithError(boites.erreurs[0].c_str());
  // Average number of cells asked for per iteration; the maximum with 1 avoids a division by zero.
  return valeurs.cellules / std::max<long long>(1, state.iterations());
}

// Left by the 64-row run for the large one. It stays 0 when a filter leaves the ref benchmark out,
// and the check is then skipped.
long long cellulesRef = 0;
void BM_impression_vex(benchmark::State& state) {
  const long long cellules = Impression(state, 1048576);
  state.counters["cellules"] = static_cast<double>(cellules);
  if (cellulesRef > 0 && cellules > 2 * cellulesRef) state.SkipWithError("far more cells asked than for 64 rows");
}
void BM_impression_ref(benchmark::State& state) {
  cellulesRef = Impression(state, 64);
  state.counters["cellules"] = static_cast<double>(cellulesRef);
}
// Registered before the vex run, which needs its cell count.
BENCHMARK(BM_impression_ref)->Name("impression_variables/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_impression_vex)->Name("impression_variables/vex")->Unit(benchmark::kMillisecond);

}  // namespace
