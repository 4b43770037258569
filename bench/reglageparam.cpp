// A tuning click of the parameters graph's modelling panel: ">" on a global parameter of k = a·m + b over 32
// pages, the model recomputed without fitting, the rows and results refreshed, the graph repainted (points and the
// extrapolated model curve). It must stay well under the 100 ms of a held button's repeat (30 ms asked): the
// counter "ms" gives the time of one click. Reference: QPainter::drawPolyline of the same vertices on a picture of
// the same size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AppliWidgets.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "parametres/GrapheParam.h"
#include "parametres/HoteParametres.h"
#include "parametres/PanneauModele.h"
#include "ui/PaintBoxGraphe.h"

namespace {
[[maybe_unused]] const bool gAppli = AppliWidgets();

constexpr int Pages = 32, Largeur = 1280, Hauteur = 800;

// The main window's relay of the change notices: back to the window, inside the call that sent them.
class Trelais : public INotifieur {
public:
  TfgrapheParam* f = nullptr;
  void VexMaj(int typeMaj, intptr_t codeMaj) override {
    if (f) f->WMVexMaj(typeMaj, codeMaj);
  }
};

void ReglageParam_vex(benchmark::State& state) {
  if (!Widgets(state)) return;
  ResetContexte();
  resetReglagesGraphe();
  AjouteGrandeurExp("t", Variable);
  const TcodeGrandeur m = AjouteGrandeurExp("m", Constante);
  MajListesGrandeurs();
  auto& c = ctx();
  Parametre(ParamNormal, 1)->nom = "k";
  c.NbreParam[ParamNormal - ParamGlb] = 1;
  for (int p = 1; p <= Pages; ++p) {
    NouvellePage();
    Tpage& page = *c.pageCouranteP();
    page.SetNmes(4);
    page.ValeurConst[m] = p * 0.1;
    page.ValeurParam[0][1] = 10 + std::sin(p * 0.7);
  }
  c.pageCourante = 1;
  auto f = std::make_unique<TfgrapheParam>(std::make_unique<THoteGrapheParamMemoire>());
  Trelais relais;
  relais.f = f.get();
  INotifieur* avant = services().notifieur;
  services().notifieur = &relais;
  f->resize(Largeur, Hauteur);
  f->show();
  f->WMVexMaj(majGrandeur, 0);
  f->WMVexMaj(majFichier, 0);
  QApplication::processEvents();
  f->PaintBox->repaint();
  f->SetMemoModele({"k=a*m+b"});
  f->AfficheModelisation(true);
  f->GrapheP->OptionModele.ajoute(OmExtrapole);
  QApplication::processEvents();
  TpanneauModeleGlb& panneau = *f->PanneauGlb;
  panneau.AjusteBtnClick();
  QApplication::processEvents();
  TpaintBoxGraphe& boite = *f->PaintBox;
  QImage image(boite.size(), QImage::Format_RGB32);
  boite.render(&image);
  QToolButton* plus = panneau.boutonsParam[1][2];
  double total = 0;
  for (auto _ : state) {
    const auto debut = std::chrono::steady_clock::now();
    plus->click();
    QApplication::processEvents();  // the posted recompute and the notices
    boite.render(&image);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - debut).count();
    // back by the inverse step, so that every click starts from the same model
    state.PauseTiming();
    panneau.boutonsParam[1][1]->click();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["ms"] = total / static_cast<double>(state.iterations());
  const TgrapheVex& g = *f->GrapheP;
  int sommets = 0;
  for (int k = 0; k < g.courbes.Count(); ++k) sommets += g.courbes[k]->DernierIndex() + 1;
  state.counters["sommets"] = sommets;
  if (!f->ModeleCalcule || !f->PanneauModeleOuvert() || g.courbes.Count() < 2)
    state.SkipWithError("no model drawn");
  services().notifieur = avant;
}

void ReglageParam_ref(benchmark::State& state) {
  if (!Widgets(state)) return;
  QImage image(Largeur, Hauteur, QImage::Format_RGB32);
  std::vector<QPointF> points, courbe;
  for (int i = 0; i < Pages; ++i) points.emplace_back(100 + i * 30.0, 400 + 100 * std::sin(i * 0.7));
  for (int i = 0; i < 257; ++i) courbe.emplace_back(100 + i * 4.0, 500 - i);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPolyline(points.data(), static_cast<int>(points.size()));
    p.drawPolyline(courbe.data(), static_cast<int>(courbe.size()));
  }
}
}  // namespace

BENCHMARK(ReglageParam_vex)->Name("ReglageParam/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(ReglageParam_ref)->Name("ReglageParam/ref")->Unit(benchmark::kMillisecond);
