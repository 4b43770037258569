/*
 * Plots two variables of the document against a third quantity in a box that can be turned.
 * VerifieCoordonnees turns the axis names into codes and measures the ranges; Dessine reads both,
 * so it needs an earlier call that returned true. Clic and Tourne change nothing but the viewing
 * angles and the click they start from.
 */
#include "calcul3d/VueGraphe3D.h"

#include <algorithm>
#include <cmath>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"

namespace calcul3d {

namespace {

TcodeGrandeur PremierDuGenre(TgenreGrandeur genre, int rang) {
  // rang counts down on matching quantities alone, since the genre is tested first: 0 asks for the
  // first of them, 1 for the second.
  for (TcodeGrandeur c = 0; c < NbGrandeurs(); ++c)
    if (grandeur(c) && grandeur(c)->genreG == genre && rang-- == 0) return c;
  return grandeurInconnue;
}

bool DuGenre(TcodeGrandeur c, std::initializer_list<TgenreGrandeur> genres) {
  // the document's own quantities, or a model parameter; not the row index and other built-in codes
  const bool parametre = c > BaseParam(ParamNormal) && c <= BaseParam(ParamNormal) + ctx().NbreParamNormal();
  // Parameter codes are numbered from 1 above their base, so the base itself is not taken for a
  // parameter.
  if (c < 0 || (c >= NbGrandeurs() && !parametre)) return false;
  const Tgrandeur* g = grandeur(c);
  return g && std::find(genres.begin(), genres.end(), g->genreG) != genres.end();
}

// Bounds of a set of values, from the first finite one; NaN and infinities are missing values.
struct Etendue {
  double mini = NAN, maxi = NAN;
  void Ajoute(double v) {
    if (!std::isfinite(v)) return;
    if (std::isnan(mini)) {
      mini = maxi = v;
      return;
    }
    mini = std::min(mini, v);
    maxi = std::max(maxi, v);
  }
  // Every range includes 0; one of zero width (no value, or all 0) would leave the unit-cube scale undefined.
  void Termine(double& a, double& b) const {
    // A range 2..5 becomes 0..5, -3..-1 becomes -3..0, and no value at all gives -1..1.
    a = std::isnan(mini) ? 0 : mini;
    b = std::isnan(maxi) ? 0 : maxi;
    if (a > 0) a = 0;
    if (b < 0) b = 0;
    if (a == b) a = -1, b = 1;
  }
};

void AjouteColonne(Etendue& e, const Tpage& p, TcodeGrandeur code) {
  const TVecteur* v = p.ValeurVar[code].get();
  if (!v) return;
  for (int r = 0; r < p.nmes(); ++r) e.Ajoute((*v)[r]);
}

}  // namespace

bool TvueGraphe3D::VerifieCoordonnees() {
  auto& c = Coordonnee;
  const TcodeGrandeur var1 = PremierDuGenre(Variable, 0), var2 = PremierDuGenre(Variable, 1);
  // x and z each need a variable to fall back on, so fewer than two stops here.
  if (var2 == grandeurInconnue) return false;
  auto verifie = [](std::string& nom, TcodeGrandeur& code, bool bon, TcodeGrandeur defaut) {
    // Code and name are replaced together, so that the axis name shown is that of the quantity
    // drawn.
    if (!bon) code = defaut, nom = grandeur(defaut)->nom;
  };
  c.codeX = IndexNom(c.nomX);
  verifie(c.nomX, c.codeX, DuGenre(c.codeX, {Variable}), var1);
  c.codeZ = IndexNom(c.nomZ);
  verifie(c.nomZ, c.codeZ, DuGenre(c.codeZ, {Variable}), var2);
  c.codeY = IndexNom(c.nomY);
  if (!DuGenre(c.codeY, {Variable, Constante, ParamNormal})) {
    // The default is the first constant, then the first parameter. Without either, the bounds and
    // modification stay as they were.
    TcodeGrandeur y = PremierDuGenre(Constante, 0);
    if (y == grandeurInconnue && ctx().NbreParamNormal() > 0) y = CodeParam(ParamNormal, 1);
    if (y == grandeurInconnue || !grandeur(y)) return false;
    verifie(c.nomY, c.codeY, false, y);
  }
  ordonneeParam = grandeur(c.codeY)->genreG != Variable;

  auto& x = ctx();
  Etendue ex, ey, ez;
  if (ordonneeParam) {
    // Each page has one value of y and gives one curve, so the ranges cover all pages and the
    // curves share one scale.
    for (TCodePage p = 1; p <= x.NbrePages; ++p) {
      const Tpage& page = x.page(p);
      ey.Ajoute(page.ValeurParametre(c.codeY));
      AjouteColonne(ex, page, c.codeX);
      AjouteColonne(ez, page, c.codeZ);
    }
  } else if (const Tpage* page = x.pageCouranteP()) {
    AjouteColonne(ex, *page, c.codeX);
    AjouteColonne(ey, *page, c.codeY);
    AjouteColonne(ez, *page, c.codeZ);
  }
  ex.Termine(bornes.xmin, bornes.xmax);
  ey.Termine(bornes.ymin, bornes.ymax);
  ez.Termine(bornes.zmin, bornes.zmax);
  modification = false;
  return true;
}

void TvueGraphe3D::Dessine(TPantoGraph& pg, int largeurTrait) const {
  const auto& b = bornes;
  TMatrix v = ViewingMatrix(Azimuth, Elevation, Distance, ScreenSize, ScreenSize, ScreenToCamera);
  pg.WorldCoordinatesRange(0, 1, 0, 1);
  pg.World3DCoordinatesRange(b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax);
  pg.NameAxis(Coordonnee.nomX, Coordonnee.nomY, Coordonnee.nomZ);
  // centred, brought to the unit cube, then viewed
  v = MatrixProduct(ScalingMatrix(MakeVector3D(1 / (b.xmax - b.xmin), 1 / (b.ymax - b.ymin), 1 / (b.zmax - b.zmin))), v);
  // Each product puts its new factor on the left, where it acts first, so the steps are built in
  // reverse order. For x from 0 to 10, the value 10 becomes 5, then 0.5: the box spans -0.5 to
  // 0.5.
  v = MatrixProduct(
      TranslationMatrix(MakeVector3D(-(b.xmin + b.xmax) / 2, -(b.ymin + b.ymax) / 2, -(b.zmin + b.zmax) / 2)), v);
  pg.setTransformation(v);
  pg.DrawAxis();
  // Must follow DrawAxis, which leaves its own red on the pen.
  pg.setColor(Coordonnee.couleur);
  pg.setStyle(Coordonnee.styleT, largeurTrait);

  auto& x = ctx();
  auto courbe = [&](const Tpage& page, const TVecteur* yv, double y) {
    const TVecteur* xv = page.ValeurVar[Coordonnee.codeX].get();
    const TVecteur* zv = page.ValeurVar[Coordonnee.codeZ].get();
    // A page without one of the columns, or without rows, is skipped and the other pages are still
    // drawn.
    if (!xv || !zv || page.nmes() < 1) return;
    pg.Courbe(xv->data(), yv ? yv->data() : nullptr, y, zv->data(), page.nmes());
  };
  if (ordonneeParam) {
    for (TCodePage p = 1; p <= x.NbrePages; ++p) {
      const Tpage& page = x.page(p);
      courbe(page, nullptr, page.ValeurParametre(Coordonnee.codeY));
    }
  } else if (const Tpage* page = x.pageCouranteP()) {
    courbe(*page, page->ValeurVar[Coordonnee.codeY].get(), 0);
  }
  // Sends the last curve's pending lines now, so the drawing is complete on return.
  pg.Termine();
}

void TvueGraphe3D::Clic(int x, int y) {
  xClic = x, yClic = y;
  azimuthClic = Azimuth, elevationClic = Elevation;
}

void TvueGraphe3D::Tourne(int x, int y, int largeur, int hauteur) {
  if (largeur <= 0 || hauteur <= 0) return;
  // Angles start from those saved by Clic, not from the last move, so clamping does not build up
  // over a drag. They are in radians: dragging 200 pixels to the right in a width of 400 adds
  // 0.55.
  Azimuth = std::clamp(azimuthClic + 1.1 * (x - xClic) / largeur, -1.3, 1.3);
  Elevation = std::clamp(elevationClic + 0.6 * (y - yClic) / hauteur, -0.3, 0.8);
}

}  // namespace calcul3d
