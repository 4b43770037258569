// Formulas come from documents and from users: any text must compile to a tree or to a message, never crash, and
// a compiled tree must evaluate to a number, the same one when flattened. The first byte picks the compile options.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "formula/Compilation.h"
#include "formula/Evaluation.h"
#include "formula/EvaluationDirecte.h"
#include "formula/Programme.h"

namespace {
bool Memes(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

void Document() {
  ResetContexte();
  AjoutePage();
  for (const char* nom : {"x", "y", "t", "k"}) {
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, "", nom[0] == 'k' ? Constante : Variable, "");
    AjouteGrandeur(g);
  }
  Tpage& page = ctx().page(1);
  page.SetNmes(4);
  const double valeurs[3][4] = {{0.5, -2, 0, 3}, {1e308, -0.0, 7, 2}, {-1, 4, 0.25, -3}};
  for (int k = 0; k < 3; ++k)
    for (int r = 0; r < 4; ++r) (*page.ValeurVar[k])[r] = valeurs[k][r];
  AffecteVariableP(page, false);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool pret = (Document(), true);
  (void)pret;
  if (size == 0) return 0;
  const uint8_t options = data[0];
  auto& c = ctx();
  // the parameters a failed or fitted compilation may leave are forgotten between runs
  c.NbreParam.fill(0);
  for (int k = 1; k <= MaxParam; ++k) Parametre(ParamNormal, k)->nom.clear();
  ctx().FonctionPagePermise = options & 1;
  ctx().genreAcquisition = options & 2 ? 5 : 0;
  reglages().AngleEnDegre = options & 4;
  const bool ajuste = options & 8;
  const int ordre = (options >> 4) % 4 == 3 ? -1 : (options >> 4) % 4;

  Tfonction f;
  f.addrY = grandeur(1);
  f.expression.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  for (int k = 0; k < NbGrandeurs(); ++k) f.depend.set(k);
  int pos = -1, lon = -1;
  const bool ok = compileF(f, pos, lon, ajuste, ParamNormal, ordre);
  if (ok != c.MessageErreur.empty()) abort();
  if (!ok && f.calcul) abort();
  if (!ok && (pos < 0 || lon < 0 || pos > static_cast<int>(size) + 1)) abort();
  if (ok && f.calcul) {
    AffecteValeurLigne(options & 3);
    (void)CalculExpression(f.calcul);
    Pelement copie = CopieArbre(f.calcul);
    const double v = CalculExpression(copie);
    LibereElement(copie);
    auto pareil = [v](double w) { return Memes(v, w); };
    // the direct form, reading in place or given x and y as states, gives the tree's bits (when the tree reads
    // only current values: a column function may load rows and change them); random draws alike
    const TevaluationDirecte direct(f.calcul), etats(f.calcul, grandeur(0), grandeur(1));
    if (direct.ValeursCourantesSeules()) {
      services().aleatoire->Graine(1);
      const double attendu = CalculExpression(f.calcul);
      services().aleatoire->Graine(1);
      const double d = direct.Valeur();
      services().aleatoire->Graine(1);
      const double e = etats.Valeur(grandeur(0)->valeurCourante, grandeur(1)->valeurCourante);
      if (!Memes(attendu, d) || !Memes(attendu, e)) abort();
    }
    // a tree flattened whole gives the tree's bits, alone and over a block of rows
    TProgramme p;
    p.Ajoute(f.calcul);
    if (p.ParLignes()) {
      p.Execute();
      if (!pareil(p.Resultat(0))) abort();
      p.ExecuteLignes(0, 0, 3);
      for (int l = 0; l < 3; ++l)
        if (!pareil(p.ResultatLignes(0)[l])) abort();
    }
    // built for a recurrence, reading the indexed rows itself: row by row, the evaluator's bits at each row
    TProgramme q;
    q.LignesIndicees();
    for (int k = 0; k < 3; ++k) q.Colonne(grandeur(k), grandeur(k)->valeur, grandeur(k)->ValIncert, 1);
    q.IndiceLigne(grandeur(cIndice));
    q.Ajoute(f.calcul);
    if (q.ParLignes()) {
      q.PrepareUneAUne();
      for (int r = 0; r < 4; ++r) {
        AffecteValeurLigne(r);
        const double attendu = CalculExpression(f.calcul);
        const double w = q.ExecuteLigne(0, r);
        if (!((std::isnan(attendu) && std::isnan(w)) || std::bit_cast<uint64_t>(attendu) == std::bit_cast<uint64_t>(w)))
          abort();
      }
    }
  }
  // derivatives and initial values created by differential lines are removed again
  while (NbGrandeurs() > 4) EnleveGrandeur(NbGrandeurs() - 1);
  return 0;
}
