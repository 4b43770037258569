// The serial board window: lines of a board through its whole reception path (assembly, comma split, reading of the
// numbers, storage in a rolling sweep) against a plain loop splitting the same bytes with std::from_chars into a
// fixed array; and the live plot's drawing of six channels into a picture against QPainter::drawPolyline of the
// same six polylines (8192 points, and 683-point frames oversampled by 12).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "AppliWidgets.h"
#include "serie/ReceptionArduino.h"
#include "ui/GrapheArduino.h"

namespace {

constexpr int NbreLignes = 1000000;

// board time and six values per line, CR LF, as a board prints them
const std::string& Octets() {
  static const std::string s = [] {
    std::string r;
    r.reserve(static_cast<size_t>(NbreLignes) * 48);
    char tampon[32];
    for (int i = 0; i < NbreLignes; ++i) {
      auto ajoute = [&](double v, char fin) {
        auto f = std::to_chars(tampon, tampon + sizeof tampon, v);
        r.append(tampon, f.ptr);
        r.push_back(fin);
      };
      ajoute(i * 0.001, ',');
      for (int k = 1; k <= 6; ++k) ajoute(std::round(512 + 400 * std::sin(i * 0.01 * k)) / 100, k < 6 ? ',' : '\r');
      r.push_back('\n');
    }
    return r;
  }();
  return s;
}

struct ActionsNulles : IActionsArduino {
  void EnvoieCommande(const std::string&) override {}
  void FinAcquisition() override {}
  void RelanceRelaxe() override {}
  void AvertitVitesse() override {}
  void MaximumAtteint() override {}
};

void LignesVex(benchmark::State& state) {
  const std::string& o = Octets();
  ActionsNulles a;
  auto r = std::make_unique<TreceptionArduino>(a, [] { return std::int64_t{0}; });
  r->pointparpoint = false;
  r->modeTemps = mRoll;
  r->tempsArduino = true;
  r->dureeMax = 4096;
  for (auto _ : state) {
    r->DemarreTemps();
    // the bytes as a port delivers them, in pieces
    for (size_t p = 0; p < o.size(); p += 4096) r->RecoitOctets(std::string_view(o).substr(p, 4096));
    benchmark::DoNotOptimize(r->graphe.monde[6]->Valeur.data());
  }
  state.SetItemsProcessed(state.iterations() * NbreLignes);
}

void LignesRef(benchmark::State& state) {
  const std::string& o = Octets();
  std::array<double, 7> champs{};
  std::vector<double> stock(7 * 8192);
  for (auto _ : state) {
    const char* p = o.data();
    const char* fin = p + o.size();
    int ligne = 0;
    while (p < fin) {
      int k = 0;
      while (p < fin && *p != '\r') {
        auto r = std::from_chars(p, fin, champs[static_cast<size_t>(k < 6 ? k : 6)]);
        p = r.ptr;
        if (p < fin && *p == ',') ++p, ++k;
        else if (r.ec != std::errc()) ++p;
      }
      p += 2;
      std::copy(champs.begin(), champs.end(), stock.begin() + (ligne++ % 8192) * 7);
    }
    benchmark::DoNotOptimize(stock.data());
  }
  state.SetItemsProcessed(state.iterations() * NbreLignes);
}

// six channels of n points (683-point frames: the scope's, oversampled by 12)
void Remplit(TgrapheArduino& g, int n, bool sinc) {
  for (int j = 0; j < n; ++j) {
    g.monde[0]->Valeur[j] = j * 1e-3;
    for (int i = 1; i <= 6; ++i) g.monde[i]->Valeur[j] = std::sin(j * 0.02 * i) * i;
  }
  for (auto& m : g.monde) m->MinMaxData = true;
  g.setNbrePoints(n);
  g.mondeMax = 6;
  g.avecSinc = sinc;
  g.ordreSinc = sinc ? 12 : 1;
}

void DessinVex(benchmark::State& state) {
  if (!AppliWidgets() && !Widgets(state)) return;
  const bool sinc = state.range(0) == 1;
  auto g = std::make_unique<TgrapheArduino>();
  Remplit(*g, sinc ? 683 : 8192, sinc);
  QImage im(1280, 600, QImage::Format_RGB32);
  TdessinArduino d;
  for (auto _ : state) {
    g->avecSinc = sinc;
    g->ordreSinc = sinc ? 12 : 1;
    QPainter p(&im);
    d.DrawG(*g, p, im.rect());
  }
}

void DessinRef(benchmark::State& state) {
  if (!AppliWidgets() && !Widgets(state)) return;
  const int n = state.range(0) == 1 ? 683 * 11 : 8192;  // the oversampled frame is capped at 8192 points
  std::array<std::vector<QPointF>, 6> lignes;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < n; ++j)
      lignes[static_cast<size_t>(i)].emplace_back(48 + j * 1232.0 / n, 300 - 280 * std::sin(j * 0.02 * (i + 1)));
  QImage im(1280, 600, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&im);
    p.fillRect(im.rect(), Qt::white);
    for (int i = 0; i < 6; ++i) {
      p.setPen(QPen(QColor::fromHsv(i * 60, 255, 200), 1));
      p.drawPolyline(lignes[static_cast<size_t>(i)].data(), n);
    }
  }
}

}  // namespace

BENCHMARK(LignesVex)->Name("LignesArduino/vex")->Unit(benchmark::kMillisecond);
BENCHMARK(LignesRef)->Name("LignesArduino/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(DessinVex)->Name("DessinArduino/vex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(DessinRef)->Name("DessinArduino/ref")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
