// The variables graph window: a figure following the mouse over a graph of 1,048,576 points (a frame repaints the
// picture kept and the overlay, against Qt's polyline of the same vertices); a full repaint of 32 superposed pages of
// 1,048,576 rows after a change of values, with the memory it adds (against the polylines of the same vertices);
// a repaint of 32 pages with second-order differential models against the same repaint without them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"

namespace {

const bool gAppli = [] {
  if (QCoreApplication::instance()) return false;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nom[] = "vexbench";
  static char* argv[] = {nom, nullptr};
  new QApplication(argc, argv);
  return true;
}();

bool Widgets(benchmark::State& state) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
  state.SkipWithError("another benchmark made a Qt application without widgets");
  return false;
}

long LigneStatut(const char* cle) {
  std::ifstream f("/proc/self/status");
  for (std::string l; std::getline(f, l);)
    if (l.rfind(cle, 0) == 0) return std::atol(l.c_str() + std::string(cle).size());
  return -1;
}
void RemetPic() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A document of `pages` pages of n rows: t, y1 = sin, y2 = cos; the window over it, its paint box 1920 x 1080.
struct Fenetre {
  TNotifieurMemoire notifieur;
  std::unique_ptr<TFgrapheVariab> f;
  Fenetre(int pages, int n, bool superpose) {
    ResetContexte();
    resetReglagesGraphe();
    resetOptionsModele();
    optionsModele().AjustageAutoLin = false;
    reglages().AngleEnDegre = false;
    for (const char* nom : {"t", "y1", "y2"}) AjouteGrandeurExp(nom, Variable);
    MajListesGrandeurs();
    for (int p = 1; p <= pages; ++p) {
      NouvellePage();
      Tpage& page = *ctx().pageCouranteP();
      page.SetNmes(n);
      TVecteur &t = *page.ValeurVar[0], &a = *page.ValeurVar[1], &b = *page.ValeurVar[2];
      for (int r = 0; r < n; ++r) {
        t[r] = r * (8.0 / n);
        a[r] = 2 * std::cos(1.5 * t[r] + 0.01 * p);
        b[r] = std::sin(3 * t[r]) + 0.02 * p;
      }
    }
    ctx().pageCourante = 1;
    AffecteConstParam(ctx().page(1));
    AffecteVariableP(ctx().page(1), false);
    notifieur.relais = [this](int t, intptr_t c) {
      if (f) f->WMVexMaj(t, c);
    };
    services().notifieur = &notifieur;
    f = std::make_unique<TFgrapheVariab>(std::make_unique<THoteGrapheVariabMemoire>());
    f->Graphes[1]->superposePage = superpose;
    f->show();
    f->WMVexMaj(majGrandeur, 0);
    f->WMVexMaj(majFichier, 0);
    f->Graphes[1]->superposePage = superpose;
    Taille();
  }
  ~Fenetre() {
    f.reset();
    services().notifieur = &notifieurParDefaut();
    ResetContexte();
  }
  // The window sized so that graph 1's box is 1920 x 1080, its resize delay over.
  void Taille() {
    QApplication::processEvents();
    const QSize boite = f->PaintBox[1]->size();
    f->resize(f->width() + 1920 - boite.width(), f->height() + 1080 - boite.height());
    QApplication::processEvents();
    f->TimerSizing->start(0);
    while (f->Sizing) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // The model fitted on page 1; its parameters and its computed flag given to every page.
  void Modele(const std::vector<std::string>& lignes, int pages) {
    f->AfficheModelisation(true);
    Taille();
    f->RemplaceLignesModele(lignes);
    f->ValideModele();
    f->LanceAjustement(true);
    for (int p = 2; p <= pages; ++p) {
      ctx().page(p).ValeurParam = ctx().page(1).ValeurParam;
      ctx().page(p).ModeleCalcule = true;
      ctx().page(p).Debut = ctx().page(1).Debut;
      ctx().page(p).Fin = ctx().page(1).Fin;
    }
    f->Graphes[1]->modif.ajoute(gmXY);
    Repeint();
  }
  // The graph drawn again (as a change asks), or only the picture kept and the overlay painted.
  void Repeint() {
    f->PaintBox[1]->Invalide();
    f->PaintBox[1]->repaint();
  }
  void RepeintSuperposition() { f->PaintBox[1]->repaint(); }
};

// Qt's own polyline of the vertices of every data curve of graph 1, mapped as the engine maps them.
void Polylignes(benchmark::State& state, TgrapheVex& g) {
  QImage image(1920, 1080, QImage::Format_RGB32);
  std::vector<std::vector<QPoint>> lignes;
  for (int k = 0; k < g.courbes.Count(); ++k) {
    const TCourbe& c = *g.courbes[k];
    if (!c.valX || !c.valY || c.finC < 1) continue;
    std::vector<QPoint> pts;
    for (int i = c.DebutC; i <= c.finC; ++i) {
      int x, y;
      g.WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, x, y);
      pts.emplace_back(x, y);
    }
    lignes.push_back(std::move(pts));
  }
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::blue, 0));
    for (const auto& l : lignes) p.drawPolyline(l.data(), static_cast<int>(l.size()));
  }
}

// The document of each benchmark; one at a time, the previous window closed before the tables are rebuilt (its
// curves point into the pages).
enum class Doc { Glisse, Pages32, EquaDiff };
Fenetre& Prepare(Doc d) {
  static std::unique_ptr<Fenetre> w;
  static Doc courant = Doc::Glisse;
  if (w && courant == d) return *w;
  w.reset();
  courant = d;
  switch (d) {
    case Doc::Glisse:
      w = std::make_unique<Fenetre>(1, 1 << 20, false);
      w->Modele({"y1(t)=A*cos(w*t+phi)"}, 1);
      break;
    case Doc::Pages32:
      w = std::make_unique<Fenetre>(32, 1 << 20, true);
      w->Modele({"y1(t)=A*cos(w*t+phi)"}, 32);
      break;
    case Doc::EquaDiff:
      // 32 superposed pages of 32,768 rows with y1'' = -w²·y1 fitted on every page
      w = std::make_unique<Fenetre>(32, 1 << 15, true);
      w->Modele({"y1''=-w^2*y1"}, 32);
      break;
  }
  return *w;
}

Fenetre& Glisse() { return Prepare(Doc::Glisse); }

void GlisseCurseur_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  Fenetre& w = Glisse();
  TgrapheVex& g = *w.f->Graphes[1];
  w.Repeint();
  const int dessins = w.f->NombreTraces(1);
  int x = 200;
  for (auto _ : state) {
    // the zoom's rectangle moved by one pixel, the box repainted
    g.RectangleGr({x, 200, x + 400, 600});
    x = x < 1200 ? x + 1 : 200;
    w.RepeintSuperposition();
  }
  g.EffaceElastique();
  state.counters["images_par_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["traces_en_plus"] = w.f->NombreTraces(1) - dessins;  // the graph is never drawn again
}
BENCHMARK(GlisseCurseur_vex)->Name("GlisseCurseur/vex")->Unit(benchmark::kMillisecond);

void GlisseCurseur_ref(benchmark::State& state) {
  if (!Widgets(state)) return;
  Polylignes(state, *Glisse().f->Graphes[1]);
}
BENCHMARK(GlisseCurseur_ref)->Name("GlisseCurseur/ref")->Unit(benchmark::kMillisecond);

Fenetre& Pages32() { return Prepare(Doc::Pages32); }

// What a change of values asks of graph 1: the curves assembled again, scaled again, the model curves made again.
void Repeint(benchmark::State& state, Fenetre& w) {
  TgrapheVex& g = *w.f->Graphes[1];
  const long avant = LigneStatut("VmRSS:");
  RemetPic();
  long pic = 0;
  for (auto _ : state) {
    g.modif.ajoute(gmValeurs);
    w.Repeint();
    pic = std::max(pic, LigneStatut("VmHWM:"));
  }
  state.counters["courbes"] = g.courbes.Count();
  state.counters["Mo_en_plus"] = static_cast<double>(pic - avant) / 1024;
}

// With the modelling panel open the data are drawn as points: one marker per row.
void Repeint32Pages_vex(benchmark::State& state) {
  if (Widgets(state)) Repeint(state, Pages32());
}
BENCHMARK(Repeint32Pages_vex)->Name("Repeint32Pages/vex")->Unit(benchmark::kMillisecond)->Iterations(1);

void Repeint32Pages_ref(benchmark::State& state) {
  if (Widgets(state)) Polylignes(state, *Pages32().f->Graphes[1]);
}
BENCHMARK(Repeint32Pages_ref)->Name("Repeint32Pages/ref")->Unit(benchmark::kMillisecond)->Iterations(3);

// The same document drawn as joined lines, the model left out.
void Repeint32PagesLignes_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  Fenetre& w = Pages32();
  w.f->AfficheModelisation(false);
  w.f->etatModele.vide();
  for (int i = 1; i <= 2; ++i) {
    w.f->Graphes[1]->coordonnee[i].Ligne = LiDroite;
    w.f->Graphes[1]->coordonnee[i].Trace = {trLigne};
  }
  w.Taille();
  Repeint(state, w);
}
BENCHMARK(Repeint32PagesLignes_vex)->Name("Repeint32PagesLignes/vex")->Unit(benchmark::kMillisecond)->Iterations(3);

void Repeint32PagesLignes_ref(benchmark::State& state) {
  if (Widgets(state)) Polylignes(state, *Pages32().f->Graphes[1]);
}
BENCHMARK(Repeint32PagesLignes_ref)->Name("Repeint32PagesLignes/ref")->Unit(benchmark::kMillisecond)->Iterations(3);

// With the differential models (vex), and the same window with no model computed (ref).
Fenetre& PagesEquaDiff() { return Prepare(Doc::EquaDiff); }

void ModelesDifferentiels(benchmark::State& state, bool modele) {
  if (!Widgets(state)) return;
  Fenetre& w = PagesEquaDiff();
  TgrapheVex& g = *w.f->Graphes[1];
  if (!modele) {
    // the same document and window, its models gone
    for (int p = 1; p <= ctx().NbrePages; ++p) ctx().page(p).ModeleCalcule = false;
    w.f->etatModele.vide();
  }
  g.modif.ajoute(gmXY);
  w.Repeint();
  const int n = w.f->NombreIntegrations();
  for (auto _ : state) {
    g.modif.ajoute(gmEchelle);
    w.Repeint();
  }
  state.counters["integrations"] = w.f->NombreIntegrations() - n;
  state.counters["courbes"] = g.courbes.Count();
}
void ModelesDifferentiels_vex(benchmark::State& state) { ModelesDifferentiels(state, true); }
void ModelesDifferentiels_ref(benchmark::State& state) { ModelesDifferentiels(state, false); }
BENCHMARK(ModelesDifferentiels_vex)->Name("ModelesDifferentiels/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(ModelesDifferentiels_ref)->Name("ModelesDifferentiels/ref")->Unit(benchmark::kMillisecond);

}  // namespace
