#pragma once
// What an export changes in an engine and must give back: rectangles and every pixel position the mouse tests.
#include "model/GrapheVex.h"

class TetatEcran {
public:
  explicit TetatEcran(TgrapheVex& g)
      : g_(g), canvas_(g.canvas), fenetre_(g.LimiteFenetre), courbe_(g.LimiteCourbe), borne_(g.BorneFenetre),
        monde_(g.monde), coordonnee_(g.coordonnee), marge_(g.Marge), larg_(g.LargCarac), haut_(g.HautCarac),
        dimPoint_(g.dimPoint), penWidth_(g.penWidth), margeHautBas_(g.margeHautBas), margeCaracY_(g.margeCaracY),
        curseurs_(g.CurseurOsc) {}
  ~TetatEcran() {
    g_.canvas = canvas_;
    g_.LimiteFenetre = fenetre_;
    g_.LimiteCourbe = courbe_;
    g_.BorneFenetre = borne_;
    for (size_t m = 0; m < monde_.size(); ++m) {
      // the ranges found stay; maps, limits and title places go back to the screen's
      Tmonde& w = g_.monde[m];
      const Tmonde& s = monde_[m];
      w.a = s.a;
      w.b = s.b;
      w.miniInt = s.miniInt;
      w.maxiInt = s.maxiInt;
      w.courbeTop = s.courbeTop;
      w.courbeBottom = s.courbeBottom;
      w.xTitre = s.xTitre;
      w.yTitre = s.yTitre;
      w.ecartBit = s.ecartBit;
      w.valeurBit = s.valeurBit;
    }
    g_.coordonnee = coordonnee_;
    g_.Marge = marge_;
    g_.LargCarac = larg_;
    g_.HautCarac = haut_;
    g_.dimPoint = dimPoint_;
    g_.penWidth = penWidth_;
    g_.margeHautBas = margeHautBas_;
    g_.margeCaracY = margeCaracY_;
    g_.CurseurOsc = curseurs_;
  }

private:
  TgrapheVex& g_;
  TcanvasGraphe* canvas_;
  Trect fenetre_, courbe_, borne_;
  std::array<Tmonde, NbreMondes> monde_;
  std::array<TCoordonnee, MaxOrdonnee + 1> coordonnee_;
  int marge_, larg_, haut_, dimPoint_, penWidth_, margeHautBas_, margeCaracY_;
  std::array<TcurseurOsc, 6> curseurs_;
};
