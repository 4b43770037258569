#pragma once
// A graph of the engine as the graphical models see it: ordinate settings, worlds and pixels. The variables graph
// lies on the current page's columns; the parameters graph gives one point per page.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "fit/ModeleGr.h"
#include "model/GrapheVex.h"

class TgrapheModeleGrVex : public IGrapheModeleGr {
public:
  TgrapheModeleGrVex(TgrapheVex& g, std::function<void()> radian, bool parPage = false)
      : g_(g), radian_(std::move(radian)), parPage_(parPage) {}
  int NbreOrdonnee() const override { return std::clamp(g_.NbreOrdonnee, 0, MaxOrdonnee); }
  std::string NomX(int k) const override { return c(k).nomX; }
  std::string NomY(int k) const override { return c(k).nomY; }
  int Monde(int k) const override { return c(k).iMondeC; }
  void MondeRT(int x, int y, int m, double& X, double& Y) const override {
    g_.MondeRT(x, y, static_cast<TindiceMonde>(std::clamp(m, 0, 10)), X, Y);
  }
  void WindowRT(double X, double Y, int m, int& x, int& y) const override {
    g_.WindowRT(X, Y, static_cast<TindiceMonde>(std::clamp(m, 0, 10)), x, y);
  }
  int LimiteGauche() const override { return g_.LimiteCourbe.Left; }
  int LimiteDroite() const override { return g_.LimiteCourbe.Right; }
  void PassageEnRadian() override {
    if (radian_) radian_();
  }
  bool ParPage() const override { return parPage_; }

private:
  const TCoordonnee& c(int k) const { return g_.coordonnee[static_cast<size_t>(std::clamp(k, 1, MaxOrdonnee))]; }
  TgrapheVex& g_;
  std::function<void()> radian_;
  bool parPage_;
};
