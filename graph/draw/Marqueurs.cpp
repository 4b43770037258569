// Point markers of a curve and the single-marker routine of legends and titles.
#include "draw/Marqueurs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "indicateur/Indicateur.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"

namespace {
bool estPlein(int m) { return m == mCerclePlein || m == mCarrePlein; }

// One cell per pixel of the picture, stamped with the run of markers that last drew there. A run is a sequence of
// markers of one curve drawn with the same pen and brush, of one colour each: such a marker drawn again where its
// run already put one changes no pixel (it only paints, in that colour, pixels the run left in that colour), so it
// is not drawn. The cost of many rows then follows the picture's size. A marker of another look in between starts
// a new run, and so does every marker of two colours.
class GrilleMarqueurs {
public:
  // The picture's rectangle; beyond this many cells (a printer page) nothing is decimated.
  void Prepare(const Trect& r) {
    constexpr long long CellulesMax = 4096LL * 4096;
    const long long n = static_cast<long long>(r.Width()) * r.Height();
    active_ = r.Width() > 0 && r.Height() > 0 && n <= CellulesMax;
    if (active_ && !(r == r_)) {
      r_ = r;
      cellules_ = std::vector<uint16_t>(static_cast<size_t>(n));
      serie_ = 0;
    }
    Rompt();
  }
  // The next marker starts a new run.
  void Rompt() { cle_ = ~uint64_t{0}; }
  // True when a marker of look `cle` drawn at (x, y) would change no pixel; the cell is stamped otherwise.
  bool Deja(uint64_t cle, int x, int y) {
    if (cle != cle_) {
      cle_ = cle;
      if (++serie_ == 0) {
        std::fill(cellules_.begin(), cellules_.end(), uint16_t{0});
        serie_ = 1;
      }
    }
    if (!active_ || !r_.Contient(x, y)) return false;
    uint16_t& c = cellules_[static_cast<size_t>(y - r_.Top) * static_cast<size_t>(r_.Width()) +
                            static_cast<size_t>(x - r_.Left)];
    if (c == serie_) return true;
    c = serie_;
    return false;
  }

private:
  std::vector<uint16_t> cellules_;
  Trect r_;
  uint16_t serie_ = 0;
  uint64_t cle_ = ~uint64_t{0};
  bool active_ = false;
};

thread_local bool decimation = true;

GrilleMarqueurs& grilleMarqueurs() {
  static thread_local GrilleMarqueurs g;
  return g;
}

// A marker's look: its pen's colour, its brush's (-1 when hollow), inactive or not.
uint64_t CleMarqueur(TColor stylo, long long brosse, bool inactif) {
  return (uint64_t{stylo & 0xFFFFFF}) | (static_cast<uint64_t>(brosse + 1) & 0x1FFFFFF) << 24 |
         uint64_t{inactif} << 49;
}

// Shapes 0..6 with the current pen: 0 cross, 1 diagonal cross, 3 and 6 square, 4 diamond, others circle.
void FormeSimple(TgrapheVex& g, int forme, int x, int y) {
  const int d = g.dimPoint;
  switch (forme) {
    case mCroix:
      g.Segment(x - d, y, x + d, y);
      g.Segment(x, y - d, x, y + d);
      break;
    case mCroixDiag:
      g.Segment(x - d, y - d, x + d, y + d);
      g.Segment(x + d, y - d, x - d, y + d);
      break;
    case mCarre:
    case mCarrePlein: g.canvas->Rectangle(x - d, y - d, x + d, y + d); break;
    case mLosange: {
      const Tpixel p[5] = {{x - d, y}, {x, y - d}, {x + d, y}, {x, y + d}, {x - d, y}};
      g.canvas->Polyligne(p, 5);
      break;
    }
    default: g.canvas->Ellipse(x - d, y - d, x + d + 1, y + d + 1); break;
  }
}
}  // namespace

void DecimeMarqueurs(bool oui) { decimation = oui; }

void TgrapheVex::TraceMotif(int xi, int yi, int motif) {
  if (!canvas || motif < 0 || motif > 6) return;
  const Tstylo ancien = canvas->Stylo();
  Tstylo s = ancien;
  s.style = psSolid;
  s.largeur = penWidth;
  s.geometrique = false;
  canvas->SetStylo(s);
  FormeSimple(*this, motif, xi, yi);
  canvas->SetStylo(ancien);
}

void TgrapheVex::TraceForme(int forme, int x, int y, int base, int b, int s, const TCourbe& c, int i) {
  const int d = dimPoint;
  switch (forme) {
    case mCroix:
    case mCroixDiag:
    case mCercle:
    case mCerclePlein:
    case mCarre:
    case mCarrePlein:
    case mLosange: FormeSimple(*this, forme, x, y); break;
    case mIncert: {
      const auto& r = reglagesGraphe();
      const double u = r.coeffIncertitude;
      const bool tableaux = c.varX && c.varY && c.incertX && c.incertY && i < static_cast<int>(c.incertX->size()) &&
                            i < static_cast<int>(c.incertY->size());
      int ax = -1, ay = -1, bx = -1, by = -1;
      if (tableaux) {
        const double vx = (*c.valX)[i], vy = (*c.valY)[i], ix = (*c.incertX)[i], iy = (*c.incertY)[i];
        WindowRT(vx + u * ix, vy - u * iy, c.iMondeC, ax, ay);
        WindowRT(vx - u * ix, vy + u * iy, c.iMondeC, bx, by);
      }
      const bool figure = tableaux && !(ax == bx && ay == by) && ax >= 0 && ay >= 0 && bx >= 0 && by >= 0;
      int forme2 = r.formeIncertitude;
      if (figure) {
        if (forme2 == 0 && (ax == bx || ay == by)) forme2 = 1;
        if (forme2 == 0) {
          Segment(x - 1, y, x + 2, y);
          Segment(x, y - 1, x, y + 2);
          canvas->Ellipse(bx, by, ax + 1, ay + 1);
        } else if (forme2 == 1) {
          Segment(bx, y, ax, y);
          Segment(x, by, x, ay);
        } else {
          canvas->Rectangle(bx, by, ax, ay);
        }
      } else if (forme2 == 1) {
        Segment(x - 1, y, x + 2, y);
        Segment(x, y - 1, x, y + 2);
      } else if (forme2 == 0 && !tableaux) {
        canvas->Ellipse(x - 1, y - 1, x + 2, y + 2);
      } else {
        canvas->Rectangle(x - 1, y - 1, x + 2, y + 2);
      }
      break;
    }
    case mEchantillon:
      Segment(x, base, x, y);
      canvas->Ellipse(x - d, y - d, x + d + 1, y + d + 1);
      break;
    case mHisto:
      if (b == 0) Segment(x, base, x, y);
      else canvas->Rectangle(x - b, base, x + b, y);
      break;
    case mSpectre:
      Segment(x, base, x + s, base - s);
      Segment(x + s, base - s, x + s, y - s);
      break;
    case mReticule: {
      int x0, y0;
      WindowXY(monde[0].mini, monde[c.iMondeC].mini, c.iMondeC, x0, y0);
      if (y != y0) Segment(x0, y, x, y);
      if (x != x0) Segment(x, y0, x, y);
      canvas->Ellipse(x - d, y - d, x + d + 1, y + d + 1);
      break;
    }
    case mBarreD: Segment(x - 2, base, x - 2, y); break;
    case mBarreG: Segment(x + 2, base, x + 2, y); break;
    case mLigneH: Segment(x - d, y, x + d, y); break;
    default: break;
  }
}

void TgrapheVex::TraceMarqueurs(int index, TColor& k, bool modePixel) {
  TCourbe& c = *courbes[index];
  const auto& r = reglagesGraphe();
  const Tmotif sauve = c.Motif;
  Tmonde& w = monde[c.iMondeC];
  const int fin = std::min(c.finC, c.DernierIndex());
  int base = 0, b = 0, s = 0;
  bool pixel = modePixel;
  if (c.Motif == mHisto || c.Motif == mBarreD || c.Motif == mBarreG) {
    if (w.Graduation != gLin || monde[0].Graduation != gLin) {
      c.Motif = mCroix;
    } else {
      w.PixelLibre(w.mini, base);
      int xd = 0, xf = 0;
      if (fin > c.DebutC && monde[0].PixelLibre((*c.valX)[c.DebutC], xd) && monde[0].PixelLibre((*c.valX)[fin], xf)) {
        b = std::abs(xf - xd) / (fin - c.DebutC) / 2;
        if (fin - c.DebutC < 64) {
          int precedent = xd;
          for (int i = c.DebutC + 1; i <= fin; ++i) {
            int xi;
            if (!monde[0].PixelLibre((*c.valX)[i], xi)) continue;
            b = std::min(b, std::abs(xi - precedent) / 2);
            precedent = xi;
          }
        }
        if (b > 1) --b;
      }
      pixel = false;
    }
    ++numeroHisto;
  } else if (c.Motif == mSpectre || c.Motif == mEchantillon) {
    if (!w.PixelLibre(w.Graduation == gLin ? 0.0 : w.mini, base)) base = w.courbeBottom;
    if (c.Motif == mSpectre) {
      s = OptionGraphe.contient(OgAnalyseurLogique) ? 0 : c.decalage * etatDessin().facteurTrait;
      int x1, x2;
      if (fin >= c.DebutC && monde[0].PixelLibre((*c.valX)[c.DebutC], x1) && monde[0].PixelLibre((*c.valX)[fin], x2))
        Segment(x1 + s, base - s, x2 + s, base - s);
    } else {
      CreateSolidBrush(k);
    }
    pixel = false;
  } else if (c.Motif == mIncert) {
    pixel = false;
  }
  // per-point colours: the indicator's at each value, the spectrum's at each wavelength
  const bool couleursIndicateur = c.trace.contient(trIndicateur) && (r.optionsIndicateur & 2) && indicateur;
  const bool couleursSpectre = c.trace.contient(trCouleursSpectre);
  if (couleursIndicateur && indicateur->AcideBaseIncolore() && !estPlein(c.Motif)) c.Motif = mCerclePlein;
  if (couleursSpectre && !pixel) c.Motif = mCerclePlein;
  const bool incertitudes = c.varX && c.varY && (c.varX->IncertDefinie() || c.varY->IncertDefinie());
  if (r.traceIncertitudes && incertitudes) {
    if (c.Motif != mEchantillon && c.Motif != mHisto && c.Motif != mSpectre && c.Motif != mBarreD &&
        c.Motif != mBarreG)
      c.Motif = mIncert;
  } else if (c.Motif == mIncert) {
    c.Motif = r.motifCoord[1 + index % 6];
  }
  CreatePen(psSolid, penWidth, k);
  int forme = c.Motif;
  if (!avecAnimTemporelle && superposePage && forme <= 6 && c.Pag != 0 && r.reperePage == 1)
    forme = r.motifPages[((c.Pag % 32) + 32) % 32];
  if (estPlein(forme)) CreateSolidBrush(k);
  if (forme == mHisto) {
    if (b > 10) {
      b -= 2;
      static constexpr TstyleBrush hachures[3] = {bsFDiagonal, bsHorizontal, bsVertical};
      if (c.IndexModele == 0 || c.CourbeExp) {
        createHatchBrush(hachures[indexHisto], k);
        indexHisto = (indexHisto + 1) % 3;
        CreatePen(psSolid, 3, k);
      } else {
        createHatchBrush(bsHorizontal, k);
        CreatePen(psSolid, 1, k);
      }
    } else {
      CreateSolidBrush(k);
      CreatePen(psSolid, 1, k);
      if (numeroHisto > 1) canvas->SetModeFusion(true);
    }
  } else if (forme == mBarreD || forme == mBarreG) {
    CreatePen(psSolid, 3 * penWidth, k);
  }
  // Hollow shapes are drawn with no brush, as everywhere in the engine, so that their look is known here.
  const bool brossePleine = estPlein(forme) || forme == mHisto || forme == mEchantillon;
  if (!pixel && !brossePleine && forme != mIncert) canvas->SetBrosse(bsClear, 0);
  // the pen's colour as drawn and the brush's (-1: none), kept as the loop changes them
  const bool monochrome = etatDessin().enMonochrome;
  auto effectif = [&](TColor couleur) { return monochrome ? couleurs::noir : couleur; };
  long long brosse = brossePleine ? static_cast<long long>(k) : -1;
  TColor stylo = effectif(k);
  GrilleMarqueurs& grille = grilleMarqueurs();
  grille.Prepare(decimation ? LimiteFenetre : Trect{});
  const int haut = axeYpositif ? w.courbeBottom - margeHautBas : w.courbeTop - margeHautBas;
  const int bas = axeYpositif ? w.courbeTop + margeHautBas : w.courbeBottom + margeHautBas;
  const Tpage* page = c.Pag >= 0 && c.Pag <= MaxPages ? ctx().pages[c.Pag].get() : nullptr;
  const int pas = std::max(PasPoint, 1);
  const bool parPoint = couleursIndicateur || couleursSpectre;
  auto point = [&](int i) {
    int x, y;
    WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, x, y);
    if (parPoint) k = couleursIndicateur ? indicateur->couleurph((*c.valY)[i]) : LambdaVersCouleur((*c.valX)[i]);
    if (x <= 0 || codePixel(y) || y < haut || y > bas) return;
    if (pixel) {
      if (!grille.Deja(CleMarqueur(k, -1, false), x, y)) canvas->Pixel(x, y, k);
      return;
    }
    if (parPoint) {
      stylo = couleursIndicateur && estPlein(forme) ? couleurs::noir : effectif(k);
      brosse = k;
    }
    const bool inactif = page && i < page->nmes() && !page->getPointActif(i);
    // the colours of this marker: of the inactive ones, silver and a ring without brush
    const TColor styloPoint = inactif ? effectif(couleurs::argent) : stylo;
    const long long brossePoint = inactif && estPlein(forme) ? static_cast<long long>(couleurs::argent) : brosse;
    if (forme == mIncert || (brossePoint >= 0 && brossePoint != styloPoint)) grille.Rompt();
    else if (grille.Deja(CleMarqueur(styloPoint, brossePoint, inactif), x, y)) return;
    if (parPoint) {
      CreateSolidBrush(k);
      if (couleursIndicateur && estPlein(forme)) CreatePen(psSolid, 1, couleurs::noir);
      else CreatePen(psSolid, penWidth, k);
    }
    if (inactif) {
      CreatePen(psSolid, 1, couleurs::argent);
      if (estPlein(forme)) CreateSolidBrush(couleurs::argent);
    }
    TraceForme(forme, x, y, base, b, s, c, i);
    if (inactif) {
      canvas->SetBrosse(bsClear, 0);
      const int d2 = 2 * dimPoint;
      canvas->Ellipse(x - d2, y - d2, x + d2 + 1, y + d2 + 1);
      CreatePen(psSolid, penWidth, k);
      stylo = effectif(k);
      brosse = -1;
      if (estPlein(forme)) {
        CreateSolidBrush(k);
        brosse = k;
      }
    }
  };
  // Spectrum bars of one colour falling in one pixel column all start from the base line: together they cover
  // what the highest and the lowest of them cover, so only those two are drawn (a long spectrum then costs the
  // picture's width, not its number of lines). A bar of an inactive row keeps its own look and is drawn as it comes.
  const bool parColonne = decimation && forme == mSpectre && !parPoint;
  struct Tcolonne {
    int x = 0, iHaut = -1, yHaut = 0, iBas = -1, yBas = 0;
  } colonne;
  auto videColonne = [&] {
    if (colonne.iHaut >= 0) point(colonne.iHaut);
    if (colonne.iBas >= 0 && colonne.iBas != colonne.iHaut) point(colonne.iBas);
    colonne = {};
  };
  auto barre = [&](int i) {
    int x, y;
    WindowRT((*c.valX)[i], (*c.valY)[i], c.iMondeC, x, y);
    if (x <= 0 || codePixel(y) || y < haut || y > bas) return;
    if (page && i < page->nmes() && !page->getPointActif(i)) {
      videColonne();
      point(i);
      return;
    }
    if (colonne.iHaut >= 0 && x != colonne.x) videColonne();
    colonne.x = x;
    if (colonne.iHaut < 0 || y < colonne.yHaut) colonne.iHaut = i, colonne.yHaut = y;
    if (colonne.iBas < 0 || y > colonne.yBas) colonne.iBas = i, colonne.yBas = y;
  };
  if (avecAnimTemporelle) {
    if (c.NumAnim >= 0 && c.NumAnim <= fin) point(c.NumAnim);
  } else if (parColonne) {
    for (int i = std::max(c.DebutC, 0); i <= fin; ++i)
      if (i % pas == 0) barre(i);
    videColonne();
  } else {
    for (int i = std::max(c.DebutC, 0); i <= fin; ++i)
      if (i % pas == 0) point(i);
  }
  canvas->SetModeFusion(false);
  c.Motif = sauve;
  canvas->SetBrosse(bsClear, 0);
}
