// What the parameters graph plots: the ordinate settings checked, one curve of one point per page for each, its
// model, smoothing or drawn-function companion, and the values read at painting time.
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "formula/Modele.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "parametres/GrapheParam.h"
#include "platform/GripSplitter.h"
#include "signal/Splines.h"
#include "ui/PaintBoxGraphe.h"

namespace {

// The range test comes first because grandeur may only be asked for a slot of the table; a code
// outside it gives null, which the helpers below take as "no such quantity".
const Tgrandeur* Quantite(int code) { return code >= 0 && code < NbreSlots ? grandeur(code) : nullptr; }

bool EstVariable(int code) {
  const Tgrandeur* g = Quantite(code);
  return g && g->genreG == Variable;
}

bool EstTexte(int code) {
  const Tgrandeur* g = Quantite(code);
  // A quantity may have no function attached, hence the test before genreC is read.
  return g && g->fonct && g->fonct->genreC == g_texte;
}

std::string Nom(int code) {
  const Tgrandeur* g = Quantite(code);
  return g ? g->nom : std::string();
}

// The value a page gives to a quantity that is not read at a row (a variable's waits for the slider: NaN).
double ValeurPage(const Tpage& p, int code) {
  const Tgrandeur* g = Quantite(code);
  // NaN marks a value that is missing, and the curve code skips such points.
  if (!g || g->genreG == Variable) return NaN;
  // A global constant has one value for the whole document, so each page returns the same number.
  if (g->genreG == ConstanteGlb) return g->valeurCourante;
  return p.ValeurParametre(code);
}

double IncertPage(const Tpage& p, int code) {
  const Tgrandeur* g = Quantite(code);
  // Variables and global constants have no uncertainty per page, so NaN is returned for them.
  if (!g || g->genreG == Variable || g->genreG == ConstanteGlb) return NaN;
  return p.PrecisionParametre(code);
}

// The smoothing curve of the points (x, y) that have both values: the core's B-spline.
void Lisse(const TVecteur& x, const TVecteur& y, TVecteur& X, TVecteur& Y) {
  // Only complete pairs are kept, so the spline passes over a page without a value instead of
  // spreading its NaN. For x = 1, 2, 3 and y = 5, NaN, 7 the points used are (1, 5) and (3, 7).
  TVecteur px, py;
  for (size_t i = 0; i < x.size() && i < y.size(); ++i)
    if (std::isfinite(x[i]) && std::isfinite(y[i])) {
      px.push_back(x[i]);
      py.push_back(y[i]);
    }
  X.clear();
  Y.clear();
  // One point makes no curve: X and Y stay empty, which gives the caller a last index of -1.
  if (px.size() < 2) return;
  int n = static_cast<int>(px.size());
  CourbeBspline(px, py, reglagesGraphe().ordreSpline, X, Y, n);
  // n goes in as the number of points and is then limited to the sizes of both results, so the
  // resizes below can only shorten them.
  n = std::clamp(n, 0, static_cast<int>(std::min(X.size(), Y.size())));
  X.resize(static_cast<size_t>(n));
  Y.resize(static_cast<size_t>(n));
}
}  // namespace

// Leaves the usable settings packed at 1 to NbreOrdonnee, with names that exist and codes that
// match them. It must run before any curve is built, since codes change when quantities are added
// or removed. Settings that cannot be resolved are dropped, and when none is left a default pair
// is tried.
void TfgrapheParam::VerifCoordonnees() {
  TgrapheVex& g = *GrapheP;
  auto& c = ctx();
  auto& co = g.coordonnee;
  // Closes the gaps: if settings 1 and 3 are complete and 2 has no Y, setting 3 moves to 2 and
  // NbreOrdonnee becomes 2. Whole records move, so colour, trace and codes stay with their names.
  // Beyond the last one kept, only the names are cleared.
  auto compacte = [&] {
    std::vector<TCoordonnee> garde;
    for (int i = 1; i <= MaxOrdonnee; ++i)
      if (!co[static_cast<size_t>(i)].nomX.empty() && !co[static_cast<size_t>(i)].nomY.empty())
        garde.push_back(co[static_cast<size_t>(i)]);
    for (int i = 1; i <= MaxOrdonnee; ++i) {
      TCoordonnee& ci = co[static_cast<size_t>(i)];
      if (i <= static_cast<int>(garde.size())) {
        ci = garde[static_cast<size_t>(i - 1)];
      } else {
        ci.nomX.clear();
        ci.nomY.clear();
      }
    }
    g.NbreOrdonnee = static_cast<int>(garde.size());
  };
  compacte();
  const int nConst = c.Const.Nbre;
  const int nParam = c.NbreParam[ParamNormal - ParamGlb];
  // Parameters count from 1, while constants and variables count from 0, so variable(1) is the
  // second variable. A number past the end gives an empty name.
  auto parametre = [&](int j) { return j <= nParam ? Nom(CodeParam(ParamNormal, j)) : std::string(); };
  auto constante = [&](int j) { return j < nConst ? Nom(c.Const.index[static_cast<size_t>(j)]) : std::string(); };
  auto variable = [&](int j) { return j < c.Variab.Nbre ? Nom(c.Variab.index[static_cast<size_t>(j)]) : std::string(); };
  const TcodeGrandeur x1 = IndexNom(co[1].nomX);
  // The first abscissa must have one value per page, so a variable there is replaced as well as an
  // unknown name. Constants are preferred, then parameters: with one constant and one parameter,
  // the parameter is plotted against the constant.
  if (x1 == grandeurInconnue || EstVariable(x1)) {
    std::string x, y;
    if (nConst == 0) {
      x = parametre(1);
      y = nParam >= 2 ? parametre(2) : variable(1);
    } else if (nConst == 1) {
      x = constante(0);
      y = nParam >= 1 ? parametre(1) : variable(1);
    } else {
      x = constante(0);
      y = constante(1);
    }
    co[1].nomX = x;
    co[1].nomY = y;
    co[1].iMondeC = 1;
  }
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    TCoordonnee& ci = co[static_cast<size_t>(i)];
    if (ci.nomY.empty()) continue;
    ci.codeX = IndexNom(ci.nomX);
    // An unknown abscissa borrows that of setting 1, which the loop has already examined. An
    // unknown ordinate has no such substitute, and the setting is dropped.
    if (ci.codeX == grandeurInconnue) {
      ci.nomX = co[1].nomX;
      ci.codeX = IndexNom(ci.nomX);
    }
    ci.codeY = IndexNom(ci.nomY);
    if (ci.codeY == grandeurInconnue || ci.codeX == grandeurInconnue) {
      ci.nomX.clear();
      ci.nomY.clear();
    }
  }
  // The loop may have emptied settings in the middle, so they are packed again, and NbreOrdonnee
  // is right for the test below.
  compacte();
  if (g.NbreOrdonnee == 0) {
    // Last attempt when nothing survived. With no constant and a single parameter, that parameter
    // ends up on both axes.
    co[1].nomY = nConst < 2 ? parametre(1) : constante(1);
    if (co[1].nomX.empty()) co[1].nomX = nConst >= 1 ? constante(0) : parametre(1);
    co[1].codeX = IndexNom(co[1].nomX);
    co[1].codeY = IndexNom(co[1].nomY);
    co[1].iMondeC = 1;
    // One setting if both names resolve, otherwise none; the names are then cleared so that no
    // half-valid pair remains.
    g.NbreOrdonnee = co[1].codeX != grandeurInconnue && co[1].codeY != grandeurInconnue ? 1 : 0;
    if (g.NbreOrdonnee == 0) {
      co[1].nomX.clear();
      co[1].nomY.clear();
    }
  }
}

// Rebuilds the curves from nothing. infos_ runs parallel to courbes, entry k describing curve k,
// so both are cleared together and must grow together. The label state is reset too, because
// AjouteCourbesReglage sets it again if a text constant is found.
void TfgrapheParam::ConstruitCourbes() {
  TgrapheVex& g = *GrapheP;
  g.courbes.Clear();
  infos_.clear();
  texteCourbe_ = -1;
  textesConstante_.clear();
  VerifCoordonnees();
  for (int i = 1; i <= g.NbreOrdonnee; ++i) AjouteCourbesReglage(i);
  g.grapheOK = g.courbes.Count() > 0;
  bool variable = false;
  // The slider is shown according to the first curve alone; it chooses the row at which variables
  // are read.
  if (!infos_.empty()) variable = EstVariable(infos_[0].codeX) || EstVariable(infos_[0].codeY);
  TempsTB->setVisible(variable);
  if (variable) RemplitVariables();
}

// Adds the data curve of setting i, then its companions: models, smoothing, superposed functions.
// The data curve comes first because each companion keeps its index, and model values are left for
// RemplitModeles at painting time.
void TfgrapheParam::AjouteCourbesReglage(int i) {
  TgrapheVex& g = *GrapheP;
  auto& c = ctx();
  const auto& r = reglagesGraphe();
  TCoordonnee& co = g.coordonnee[static_cast<size_t>(i)];
  const int X = co.codeX, Y = co.codeY;
  Tgrandeur* gx = grandeur(X);
  Tgrandeur* gy = grandeur(Y);
  if (!gx || !gy) return;
  // Local copies: what the open model panel or the defaults impose below is not written back to
  // the user's setting.
  TsetTrace trace = co.Trace;
  Tligne ligne = co.Ligne;
  if (ligne == LiModele && c.NbreModeleGlb == 0) ligne = LiDroite;
  // While the model panel is open, points, line and model are forced, whatever the setting says.
  // The trace is then not empty, so the defaults below do not apply.
  if (PanneauModeleOuvert()) {
    trace.ajoute(trLigne);
    trace.ajoute(trPoint);
    ligne = LiModele;
  }
  if (trace.vide()) {
    switch (r.tracePointDefaut) {
      case 0: trace = {trLigne}; break;
      case 2:
        trace = {trLigne, trPoint};
        ligne = LiSpline;
        break;
      default: trace = {trPoint}; break;
    }
  }
  const int N = c.NbrePages;
  // A text cannot be plotted. Its values are kept, page p at index p - 1, as labels for curve 0,
  // and no curve or infos_ entry is added.
  if (EstTexte(Y)) {
    // the labels of the first curve: each page's text
    textesConstante_.assign(static_cast<size_t>(N), std::string());
    for (int p = 1; p <= N; ++p)
      if (c.pages[static_cast<size_t>(p)]) textesConstante_[static_cast<size_t>(p - 1)] = c.page(p).TexteConst[Y];
    texteCourbe_ = 0;
    return;
  }
  // Starting from NaN, a page that does not exist leaves a gap and the others keep their place:
  // page 3 is at index 2 whatever happens to page 2. PageProche relies on this to turn an index
  // into a page.
  TVecteur x(static_cast<size_t>(N), NaN), y(static_cast<size_t>(N), NaN), ux(static_cast<size_t>(N), NaN),
      uy(static_cast<size_t>(N), NaN);
  for (int p = 1; p <= N; ++p) {
    if (!c.pages[static_cast<size_t>(p)]) continue;
    const Tpage& page = c.page(p);
    const size_t k = static_cast<size_t>(p - 1);
    x[k] = ValeurPage(page, X);
    y[k] = ValeurPage(page, Y);
    ux[k] = IncertPage(page, X);
    uy[k] = IncertPage(page, Y);
  }
  const bool incert = grapheVariabDocument().AffIncertitude();
  TCourbe* d = g.AjouteCourbe(nullptr, nullptr, co.iMondeC, N, gx, gy, -1);
  d->Possede(x, y);
  // Uncertainties are read per page, so they are left out as soon as one axis follows the slider.
  if (incert && !EstVariable(X) && !EstVariable(Y)) d->PossedeIncert(ux, uy);
  d->setStyle(co.couleur, co.styleT, co.Motif);
  d->trace = trace;
  d->OptionLigne = ligne;
  d->CourbeExp = true;
  // Spectra are shifted from each other: setting 1 by 0, setting 3 by twice DecalageFFT.
  if (co.Motif == mSpectre && trace.contient(trPoint)) d->decalage = (i - 1) * reglages().DecalageFFT;
  // Must follow AjouteCourbe at once, to keep infos_ in step with courbes.
  infos_.push_back({X, Y, 0, false});
  const int indexDonnees = g.courbes.Count() - 1;
  // Adds an empty curve linked to the data curve. The number tells what will fill it: positive for
  // a model, negative for a superposed function, 0 for smoothing. With data at index 0, model 2 is
  // recorded as modele 2, lissage false, donnees 0.
  auto compagnon = [&](TColor couleur, int modele) {
    TCourbe* m = g.AjouteCourbe(nullptr, nullptr, co.iMondeC, 0, gx, gy, -1);
    m->Possede({}, {});
    m->setStyle(couleur, psSolid, co.Motif);
    m->trace = {trLigne};
    m->OptionLigne = LiDroite;
    m->IndexModele = static_cast<signed char>(modele);
    infos_.push_back({X, Y, modele, modele == 0, indexDonnees});
    return m;
  };
  if (trace.contient(trLigne) && ligne == LiModele && ModeleCalcule && etatModele.contient(ModeleDefini)) {
    for (int m = 1; m <= std::min(c.NbreModeleGlb, 4); ++m) {
      Tmodele* f = c.fonctionTheoriqueGlb[static_cast<size_t>(m)].get();
      // A model is drawn only on the setting that has exactly its two quantities; an implicit one
      // is left out.
      if (!f || f->Implicite || f->indexX != X || f->indexY != Y) continue;
      // The line now belongs to the companion, so the data keep their points only.
      d->trace = {trPoint};
      if (grapheVariabDocument().AvecChi2()) d->Motif = mIncert;
      // Counts the models of this ordinate, the current one included. From two up each takes its
      // own colour, otherwise the model shares the colour of the data.
      int memeOrdonnee = 0;
      for (int k = 1; k <= std::min(c.NbreModeleGlb, 4); ++k)
        if (c.fonctionTheoriqueGlb[static_cast<size_t>(k)] && c.fonctionTheoriqueGlb[static_cast<size_t>(k)]->indexY == Y)
          ++memeOrdonnee;
      const TColor couleur = memeOrdonnee >= 2 ? reglagesGraphe().CouleurModele(m) : co.couleur;
      f->couleur = couleur;
      compagnon(couleur, m);
    }
  }
  if (trace.contient(trLigne) && ligne == LiSpline) {
    d->trace = {trPoint};
    d->OptionLigne = LiDroite;
    compagnon(co.couleur, 0);
  }
  if (etatModele.contient(SimulationDefinie) && PanneauModeleOuvert()) {
    for (int n = 1; n <= std::min(c.NbreFonctionSuperGlb, 4); ++n) {
      Tmodele* f = c.fonctionSuperposeeGlb[static_cast<size_t>(n)].get();
      if (!f || f->indexX != X || f->indexY != Y) continue;
      d->trace = {trPoint};
      // The negative number separates functions from models: function 2 is stored as -2, and its
      // colour is asked for with the same sign.
      compagnon(reglagesGraphe().CouleurModele(-n), -n);
    }
  }
  // Smoothing is computed once the data and companions exist. If an axis is a variable its values
  // are still NaN here, so the result is empty until RemplitVariables computes it again.
  for (size_t k = static_cast<size_t>(indexDonnees) + 1; k < infos_.size(); ++k)
    if (infos_[k].lissage) Lisse(*d->valX, *d->valY, *g.courbes[static_cast<int>(k)]->valX, *g.courbes[static_cast<int>(k)]->valY);
  // finC is the last valid index, so a companion not filled yet gets -1.
  for (int k = indexDonnees + 1; k < g.courbes.Count(); ++k) g.courbes[k]->finC = static_cast<int>(g.courbes[k]->valX->size()) - 1;
}

// Writes into the data curves the value of each variable at the slider's row, one per page, then
// redoes the smoothing. Only values change, not the number of points, so the curves need not be
// rebuilt when the slider moves.
void TfgrapheParam::RemplitVariables() {
  TgrapheVex& g = *GrapheP;
  auto& c = ctx();
  const int position = TempsTB->value();
  for (int k = 0; k < g.courbes.Count() && k < static_cast<int>(infos_.size()); ++k) {
    const Tinfo& info = infos_[static_cast<size_t>(k)];
    // Models and smoothing are not read from pages.
    if (info.modele != 0 || info.lissage) continue;
    TCourbe& courbe = *g.courbes[k];
    for (int axe = 0; axe < 2; ++axe) {
      const int code = axe == 0 ? info.codeX : info.codeY;
      if (!EstVariable(code)) continue;
      TVecteur& v = axe == 0 ? *courbe.valX : *courbe.valY;
      for (int p = 1; p <= c.NbrePages && p <= static_cast<int>(v.size()); ++p) {
        double valeur = NaN;
        if (c.pages[static_cast<size_t>(p)]) {
          const Tpage& page = c.page(p);
          const TVecteur* colonne = page.ValeurVar[static_cast<size_t>(code)].get();
          // A page shorter than the slider's position uses its last row: position 12 on a page of
          // 5 measurements reads row 4. A page with none gives -1, and the value stays NaN.
          const int ligne = std::min(position, page.nmes() - 1);
          if (colonne && ligne >= 0 && ligne < static_cast<int>(colonne->size())) valeur = (*colonne)[static_cast<size_t>(ligne)];
        }
        v[static_cast<size_t>(p - 1)] = valeur;
      }
    }
  }
  // A second pass, because the smoothing reads data curves that the first one has just changed.
  for (int k = 0; k < g.courbes.Count() && k < static_cast<int>(infos_.size()); ++k) {
    const Tinfo& info = infos_[static_cast<size_t>(k)];
    if (!info.lissage) continue;
    const TCourbe& d = *g.courbes[info.donnees];
    TCourbe& l = *g.courbes[k];
    Lisse(*d.valX, *d.valY, *l.valX, *l.valY);
    l.finC = static_cast<int>(l.valX->size()) - 1;
  }
}

// Fills the model and function companions. Without extrapolation a model takes the value already
// computed on each page; an extrapolated model, and a superposed function in both cases, is
// evaluated over a range of abscissas.
void TfgrapheParam::RemplitModeles(TgrapheVex& g) {
  auto& c = ctx();
  if (!ModeleCalcule || !etatModele.contient(ModeleDefini)) return;
  const bool extrapole = g.OptionModele.contient(OmExtrapole);
  // the abscissa range: the scale in force, else the data's
  double mini = g.monde[0].mini, maxi = g.monde[0].maxi;
  if (!g.monde[0].defini) {
    // Reversed infinities let the first finite value set both ends. With no finite value mini
    // stays above maxi, and the test before the evaluation skips the curve.
    mini = std::numeric_limits<double>::infinity();
    maxi = -mini;
    for (int k = 0; k < g.courbes.Count() && k < static_cast<int>(infos_.size()); ++k)
      if (infos_[static_cast<size_t>(k)].modele == 0 && !infos_[static_cast<size_t>(k)].lissage)
        for (double v : *g.courbes[k]->valX)
          if (std::isfinite(v)) {
            mini = std::min(mini, v);
            maxi = std::max(maxi, v);
          }
  }
  const bool log = g.monde[0].Graduation == gLog;
  for (int k = 0; k < g.courbes.Count() && k < static_cast<int>(infos_.size()); ++k) {
    const Tinfo& info = infos_[static_cast<size_t>(k)];
    if (info.modele == 0) continue;
    TCourbe& m = *g.courbes[k];
    const bool fonction = info.modele < 0;
    if (!fonction && !extrapole) {
      // the model's value on each page
      const TCourbe& d = *g.courbes[info.donnees];
      // The data's abscissas are copied, so each model value sits directly above or below its
      // page's point.
      m.valX->assign(d.valX->begin(), d.valX->end());
      m.valY->assign(m.valX->size(), NaN);
      for (int p = 1; p <= c.NbrePages && p <= static_cast<int>(m.valY->size()); ++p)
        if (c.pages[static_cast<size_t>(p)])
          (*m.valY)[static_cast<size_t>(p - 1)] = c.page(p).ValeurTheoriqueGlb[static_cast<size_t>(info.modele)];
      m.finC = static_cast<int>(m.valX->size()) - 1;
      continue;
    }
    Tmodele* f = fonction ? c.fonctionSuperposeeGlb[static_cast<size_t>(-info.modele)].get()
                          : c.fonctionTheoriqueGlb[static_cast<size_t>(info.modele)].get();
    // Also skips a range reduced to one abscissa, as with a single page.
    if (!f || !(mini < maxi)) continue;
    double a = mini, b = maxi;
    if (g.OptionGraphe.contient(OgPolaire)) {
      // In polar coordinates the abscissa is an angle, so one full turn is covered instead of the
      // visible range.
      a = 0;
      b = reglages().AngleEnDegre ? 360 : 2 * M_PI;
    } else if (log) {
      a = std::pow(10.0, mini);
      b = std::pow(10.0, maxi);
    } else if (g.monde[0].Graduation == gInv && mini != 0 && maxi != 0) {
      // Inverting reverses the order of two bounds of the same sign: 2 and 4 give 0.25 and 0.5. A
      // zero bound has no inverse and keeps the plain range.
      a = 1 / maxi;
      b = 1 / mini;
    }
    int fin = 0;
    GenereMGlb(*f, *m.valX, *m.valY, a, b, log, fin);
    // The index returned is limited by the shorter vector, so drawing cannot read past either one.
    m.finC = std::min(fin, static_cast<int>(std::min(m.valX->size(), m.valY->size())) - 1);
  }
}

// The order matters: curves are rebuilt if the data or model changed, variables are read at the
// slider, and models come after them because they use the data's abscissas. Labels are set last,
// just before the drawing.
void TfgrapheParam::PaintBoxPaint(TgrapheVex& g) {
  if (!Peignable()) return;
  if (g.modif.contient(gmXY) || g.modif.contient(gmModele)) {
    ConstruitCourbes();
    // Replaces the whole set, so the next paint does not rebuild the curves unless a new change is
    // recorded.
    g.modif = {gmEchelle};
  }
  if (!g.grapheOK) return;
  // Done at each paint, as the slider can move without any change being recorded in modif.
  if (TempsTB->isVisible()) RemplitVariables();
  MajBoutonZoomManuel();
  RemplitModeles(g);
  // point labels: the pages' comments, else a text constant's texts
  if (TCourbe* premiere = g.courbes.Count() > 0 ? g.courbes[0] : nullptr) {
    auto& c = ctx();
    // Page comments take priority over the texts of a text constant.
    if (IdentPagesBtn->isChecked()) {
      premiere->trace.ajoute(trTexte);
      premiere->texteC.assign(static_cast<size_t>(c.NbrePages), std::string());
      for (int p = 1; p <= c.NbrePages; ++p)
        if (c.pages[static_cast<size_t>(p)]) premiere->texteC[static_cast<size_t>(p - 1)] = c.page(p).CommentaireP;
    } else if (texteCourbe_ == 0) {
      premiere->trace.ajoute(trTexte);
      premiere->texteC = textesConstante_;
    } else {
      // The curve may still carry the labels of an earlier paint, so they are switched off
      // explicitly.
      premiere->trace.retire(trTexte);
    }
  }
  g.Draw();
  g.modif = {};
}

// Finds the page whose point is nearest to a screen position and returns its number, counted from
// 1, or -1 when no point is near enough.
int TfgrapheParam::PageProche(int x, int y) const {
  const TgrapheVex& g = *GrapheP;
  if (!g.grapheOK) return -1;
  // The limit is exclusive: a point at distance 64 is not accepted. The strict comparison below
  // also keeps the first of two equally distant points.
  int64_t meilleure = 64;
  int courbe = -1, point = -1;
  for (int k = 0; k < g.courbes.Count() && k < static_cast<int>(infos_.size()); ++k) {
    const Tinfo& info = infos_[static_cast<size_t>(k)];
    // Only data curves have one point per page; an index in a smoothed or model curve would not
    // name a page.
    if (info.modele != 0 || info.lissage) continue;
    const TCourbe& c = *g.courbes[k];
    for (int j = 0; j <= c.DernierIndex(); ++j) {
      const double vx = (*c.valX)[static_cast<size_t>(j)], vy = (*c.valY)[static_cast<size_t>(j)];
      if (!std::isfinite(vx) || !std::isfinite(vy)) continue;
      int xi = 0, yi = 0;
      g.WindowRT(vx, vy, c.iMondeC, xi, yi);
      const int64_t d = Manhattan(x, y, xi, yi);
      if (d < meilleure) {
        meilleure = d;
        courbe = k;
        point = j;
      }
    }
  }
  if (courbe < 0) return -1;
  // the first page with the same values
  const TCourbe& c = *g.courbes[courbe];
  const double vx = (*c.valX)[static_cast<size_t>(point)], vy = (*c.valY)[static_cast<size_t>(point)];
  // Pages with the same values lie on top of each other, and the lowest number wins: if pages 2
  // and 5 are both at (1, 3), the result is 2. The index is turned into a page by adding 1.
  for (int j = 0; j <= point; ++j)
    if ((*c.valX)[static_cast<size_t>(j)] == vx && (*c.valY)[static_cast<size_t>(j)] == vy) return j + 1;
  return point + 1;
}
