// The parameters graph: one repaint of six ordinates over 32 pages, three with their B-spline (1025 points) and three
// with the curve of a global model extrapolated over the abscissa (257 points), against QPainter::drawPolyline of
// the same number of vertices on a picture of the same size.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AppliWidgets.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Liaison.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "formula/Modele.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "parametres/GrapheParam.h"
#include "parametres/HoteParametres.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// Times one repaint of a TfgrapheParam window held in memory and, as a yardstick, twelve bare
// polylines with the same vertex counts. Document fills the shared context with pages, fitted
// parameters and global models; GrapheParam_vex then builds the window over it, sets the six
// ordinates and renders the paint box into a QImage. Document has to run first, as it resets the
// context and the graph settings. The curve and vertex totals are checked once the loop is over.
[[maybe_unused]] const bool gAppli = AppliWidgets();

constexpr int Pages = 32, Largeur = 1920, Hauteur = 1080;

// m on each page, six model parameters p1..p6 fitted per page, global models p4..p6 = a·m + b.
void Document() {
  ResetContexte();
  resetReglagesGraphe();
  AjouteGrandeurExp("t", Variable);
  const TcodeGrandeur m = AjouteGrandeurExp("m", Constante);
  MajListesGrandeurs();
  auto& c = ctx();
  for (int j = 1; j <= 6; ++j) Parametre(ParamNormal, j)->nom = "p" + std::to_string(j);
  // NbreParam is indexed by the distance from ParamGlb: the fitted parameters take slot
  // ParamNormal - ParamGlb, the global ones slot 0.
  c.NbreParam[ParamNormal - ParamGlb] = 6;
  Parametre(ParamGlb, 1)->nom = "a";
  Parametre(ParamGlb, 2)->nom = "b";
  Parametre(ParamGlb, 1)->valeurCourante = 2;
  Parametre(ParamGlb, 2)->valeurCourante = 1;
  c.NbreParam[0] = 2;
  for (int k = 1; k <= 3; ++k) {
    Tmodele& f = *c.fonctionTheoriqueGlb[k];
    f.GenreParam = ParamGlb;
    int pos = 0, lon = 0;
    // Models 1 to 3 target p4 to p6: k = 1 compiles p4=a*m+b.
    compileM(f, "p" + std::to_string(k + 3) + "=a*m+b", pos, lon);
  }
  c.NbreModeleGlb = 3;
  for (int p = 1; p <= Pages; ++p) {
    NouvellePage();
    Tpage& page = *c.pageCouranteP();
    page.SetNmes(4);
    page.ValeurConst[m] = p * 0.1;
    for (int j = 1; j <= 6; ++j) page.ValeurParam[0][j] = j + std::sin(p * 0.7 + j);
    // Stored directly with a = 2 and b = 1 written in, so it has to follow any change of those
    // values or of m: page 5 has m = 0.5 and gets 2.
    for (int k = 1; k <= 3; ++k) page.ValeurTheoriqueGlb[k] = 2 * p * 0.1 + 1;
  }
  c.pageCourante = 1;
}

void GrapheParam_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  Document();
  auto f = std::make_unique<TfgrapheParam>(std::make_unique<THoteGrapheParamMemoire>());
  f->resize(Largeur, Hauteur);
  f->WMVexMaj(majGrandeur, 0);
  TgrapheVex& g = *f->GrapheP;
  for (int i = 1; i <= 6; ++i) {
    g.coordonnee[i].nomX = "m";
    g.coordonnee[i].nomY = "p" + std::to_string(i);
    g.coordonnee[i].Trace = {trLigne, trPoint};
    g.coordonnee[i].Ligne = i <= 3 ? LiSpline : LiModele;
  }
  g.OptionModele.ajoute(OmExtrapole);
  f->etatModele.ajoute(ModeleDefini);
  f->ModeleCalcule = true;
  g.modif = {gmXY};
  TpaintBoxGraphe& boite = *f->PaintBox;
  boite.resize(Largeur, Hauteur);
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  boite.Invalide();
  boite.render(&image);
  for (auto _ : state) {
    g.monde[0].defini = false;
    // Asks for the graph to be drawn again; without it the box could show the picture it keeps.
    boite.Invalide();
    boite.render(&image);
  }
  int sommets = 0;
  for (int k = 0; k < g.courbes.Count(); ++k) sommets += g.courbes[k]->DernierIndex() + 1;
  state.counters["sommets"] = sommets;
  // Six data curves and six model curves make 12, and 192 + 3075 + 771 gives 4038 vertices. With
  // any other total the time could not be set against the reference.
  if (g.courbes.Count() != 12 || sommets != 6 * Pages + 3 * 1025 + 3 * 257)
    state.SkipWithError("not the curves asked");
}

void GrapheParam_ref(benchmark::State& state) {
  if (!Widgets(state)) return;
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  // x runs from 100 to just under 1800 whatever n is and y stays between 200 and 800, so each line
  // lies inside the picture; decalage shifts the phase.
  auto ligne = [](int n, int decalage) {
    std::vector<QPointF> p;
    for (int i = 0; i < n; ++i) p.emplace_back(100 + i * 1700.0 / n, 500 + 300 * std::sin(i * 0.01 + decalage));
    return p;
  };
  std::vector<std::vector<QPointF>> lignes;
  for (int k = 0; k < 6; ++k) lignes.push_back(ligne(Pages, k));
  for (int k = 0; k < 3; ++k) lignes.push_back(ligne(1025, k));
  for (int k = 0; k < 3; ++k) lignes.push_back(ligne(257, k));
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    for (const auto& l : lignes) p.drawPolyline(l.data(), static_cast<int>(l.size()));
  }
}
}  // namespace

// reference: QPainter::drawPolyline of the same vertices
BENCHMARK(GrapheParam_vex)->Name("GrapheParam/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(GrapheParam_ref)->Name("GrapheParam/ref")->Unit(benchmark::kMillisecond);
