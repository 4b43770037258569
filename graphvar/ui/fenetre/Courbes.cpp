// The curves of a graph from its ordinate settings, for every page shown: data, text labels, constant lines, the
// data each model fits, model curves, confidence bands, parametric and phase-plane curves, smoothed curves,
// superposed functions and vector curves. Curves share the pages' columns; only what no page holds is owned.
#include <QComboBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QAction>
#include <algorithm>

#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/fenetre/IncertitudesCourbe.h"
#include "graphvar/ui/fenetre/TraceDefaut.h"
#include "ui/PaintBoxGraphe.h"
#include "platform/CouleursQt.h"
#include "units/Unite.h"

namespace {

// A null quantity gives false, so callers may pass the result of grandeur() straight in. Constants
// pass as well as variables; they are drawn as lines or points later on.
bool GenreOrdonnee(const Tgrandeur* g) {
  return g && (g->genreG == Variable || g->genreG == Constante || g->genreG == ConstanteGlb);
}

bool EstConstante(const Tgrandeur* g) { return g && (g->genreG == Constante || g->genreG == ConstanteGlb); }

// The quantity's values on page p over its rows: its column, or the page's (or current) value of a constant.
TVecteur ValeursConstantes(const Tgrandeur& g, TcodeGrandeur code, Tpage& page) {
  // A Constante has one value per page, while the other kind accepted by EstConstante has a single
  // current value for all pages.
  const double v = g.genreG == Constante ? page.ValeurConst[code] : g.valeurCourante;
  // A negative row count would become a huge size once cast to size_t, hence the floor at 0, which
  // gives an empty column.
  return TVecteur(static_cast<size_t>(std::max(page.nmes(), 0)), v);
}

// The uncertainty column of a quantity on the page when its first shown value is a number.
TVecteur* Incertitude(Tpage& page, TcodeGrandeur code, int ligne) {
  if (code < 0 || code >= NbreSlots) return nullptr;
  TVecteur* u = page.IncertVar[code].get();
  // Only the row at ligne is tested, so a column whose first shown value is not a number counts as
  // absent even if later rows hold numbers.
  if (!u || ligne < 0 || static_cast<size_t>(ligne) >= u->size() || !isReelValide((*u)[ligne])) return nullptr;
  return u;
}

}  // namespace

// Sets both uncertainty pointers or neither: when one axis has no column, the page's null column
// stands in for it. The columns are borrowed from the page. DebutC must be set before the call,
// because it decides which row is tested.
void Incertitudes(TCourbe& c, Tpage& page, TcodeGrandeur x, TcodeGrandeur y) {
  c.incertX = Incertitude(page, x, std::max(c.DebutC, 0));
  c.incertY = Incertitude(page, y, std::max(c.DebutC, 0));
  if (c.incertY && !c.incertX) c.incertX = &page.incertNulle();
  if (c.incertX && !c.incertY) c.incertY = &page.incertNulle();
}

// Models use positive indexes and superposed functions negative ones, so the two kinds take their
// colours from opposite halves of the table. For example 1 reads entry 5 (bleu) and -1 reads entry
// 3 (marine); an index of 6 is held at 4 and gives vert.
TColor CouleurModele(int i) {
  static constexpr TColor table[9] = {couleurs::sarcelle, couleurs::marron, couleurs::fuchsia, couleurs::marine,
                                      couleurs::blanc,    couleurs::bleu,   couleurs::rouge,   couleurs::pourpre,
                                      couleurs::vert};
  return table[std::clamp(i, -4, 4) + 4];
}

// Turns the names of each setting into codes, packs the valid settings at the front and counts
// them. If none is left it builds a default from the page variables, then it aligns the
// uncertainty controls with what the chosen quantities define.
void TFgrapheVariab::VerifCoordonnee(int ig) {
  TgrapheVex& g = *Graphes[ig];
  auto& c = ctx();
  bool incertitude = false;
  std::vector<TCoordonnee> valides;
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    TCoordonnee& co = g.coordonnee[i];
    co.codeY = IndexNom(co.nomY);
    if (co.codeY == grandeurInconnue || co.codeY > 100 || !GenreOrdonnee(grandeur(co.codeY))) co.codeY = grandeurInconnue;
    co.codeX = IndexNom(co.nomX);
    if (co.codeX == grandeurInconnue || !GenreOrdonnee(grandeur(co.codeX))) co.codeX = grandeurInconnue;
    if (co.codeX != grandeurInconnue && co.codeY != grandeurInconnue) {
      // The setting is copied, so the packing below can overwrite the array without losing a
      // setting it has yet to move.
      valides.push_back(co);
      incertitude = incertitude || grandeur(co.codeX)->IncertDefinie() || grandeur(co.codeY)->IncertDefinie();
    }
  }
  const int n = static_cast<int>(valides.size());
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    if (i <= n) {
      // With settings 1 and 3 valid, the third moves to place 2 and places 3 onward are reset.
      // Loops that stop at NbreOrdonnee therefore meet no gap.
      g.coordonnee[i] = valides[i - 1];
      continue;
    }
    TCoordonnee& co = g.coordonnee[i];
    co.codeX = co.codeY = grandeurInconnue;
    co.iMondeC = 1;
    co.nomX.clear();
    co.nomY.clear();
    co.Ligne = LiDroite;
  }
  g.NbreOrdonnee = n;
  const auto& variab = c.Variab;
  if (n == 0) {
    // a variable named "Longitude": the polar plot of the distance
    for (int k = 0; k < variab.Nbre; ++k) {
      const Tgrandeur* v = grandeur(variab.index[k]);
      if (!v || v->nom != "Longitude" || IndexNom("Distance") == grandeurInconnue) continue;
      g.OptionGraphe = {OgPolaire, OgOrthonorme};
      g.OptionModele = {};
      TCoordonnee& co = g.coordonnee[1];
      co.nomX = "Longitude";
      co.nomY = "Distance";
      co.codeX = variab.index[k];
      co.codeY = IndexNom("Distance");
      co.Trace = {trPoint};
      co.iMondeC = 1;
      reglagesGraphe().ordreSpline = 3;
      reglagesGraphe().taillePoint = 4;
      g.NbreOrdonnee = 1;
      break;
    }
  }
  // Last resort when no setting resolved and the polar case did not apply: the first variable
  // becomes the abscissa and the second the ordinate. A third is added only if it is experimental.
  if (g.NbreOrdonnee == 0 && variab.Nbre >= 2) {
    g.Dessins.Clear();
    for (int m = 0; m <= 6; ++m) g.monde[m].Graduation = gLin;
    if (Curseur != curSelect) SetCurseur(curSelect);
    const TcodeGrandeur x = variab.index[0], y1 = variab.index[1];
    auto place = [&](int i, TcodeGrandeur y, TindiceMonde m) {
      TCoordonnee& co = g.coordonnee[i];
      co.codeX = x;
      co.nomX = grandeur(x)->nom;
      co.codeY = y;
      co.nomY = grandeur(y)->nom;
      co.iMondeC = m;
    };
    place(1, y1, 1);
    g.NbreOrdonnee = 1;
    if (variab.Nbre >= 3) {
      const TcodeGrandeur y2 = variab.index[2];
      if (grandeur(y2)->fonct->genreC == g_experimentale) {
        // Two ordinates share world 1 when their units agree; otherwise the second gets world 2
        // and so its own scale.
        place(2, y2, UnitesIdentiques(*grandeur(y2), *grandeur(y1)) ? 1 : 2);
        g.NbreOrdonnee = 2;
      }
    }
    // The first loop found no valid setting, so the flag is still false here and has to be worked
    // out again for the quantities just placed.
    for (int i = 1; i <= g.NbreOrdonnee; ++i)
      incertitude = incertitude || grandeur(g.coordonnee[i].codeX)->IncertDefinie() ||
                    grandeur(g.coordonnee[i].codeY)->IncertDefinie();
  }
  // Starting from the count keeps an empty graph from being taken as "all in world 3". When every
  // ordinate is in world 3, the first one is brought back to world 1.
  bool tousMonde3 = g.NbreOrdonnee > 0;
  for (int i = 1; i <= g.NbreOrdonnee; ++i) tousMonde3 = tousMonde3 && g.coordonnee[i].iMondeC == 3;
  if (tousMonde3) g.coordonnee[1].iMondeC = 1;
  IncertBtn->setEnabled(incertitude);
  AffIncert->setEnabled(incertitude);
  if (!incertitude) {
    // The stored option is cleared along with the two controls, so that a disabled button cannot
    // leave uncertainties switched on.
    reglagesGraphe().traceIncertitudes = false;
    IncertBtn->setChecked(false);
    AffIncert->setChecked(false);
  }
}

// The colour is stored in the model even when it has no header text; the memo is touched only if
// that header is found in it. Model indexes start at 1, and one out of range is ignored.
void TFgrapheVariab::ColoreModele(int i, TColor couleur) {
  auto& c = ctx();
  if (i < 1 || i > c.NbreModele || !c.fonctionTheorique[i]) return;
  Tmodele& m = *c.fonctionTheorique[i];
  m.couleur = couleur;
  if (m.enTete.empty()) return;
  // the model's line in the memo takes its colour, the memo's change reaction held meanwhile
  const bool permis = modelisation.MajModelePermis;
  modelisation.MajModelePermis = false;
  const QString texte = QString::fromStdString(m.enTete);
  QTextCursor trouve = memoModele->document()->find(texte, 0);
  if (!trouve.isNull()) {
    // The selection grows from the header found to the end of its block, and merging the format
    // changes the foreground while leaving the other character attributes alone.
    trouve.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(VersQColor(couleur));
    trouve.mergeCharFormat(f);
  }
  modelisation.MajModelePermis = permis;
}

// Adds to graph ig the curves of setting b for page p in world m. The result tells whether a model
// was recognised for this pair of quantities, not whether a curve was drawn: a recognised model
// that is not yet calculated still gives true.
bool TFgrapheVariab::AjouteCourbesOrdonnee(int ig, int b, TCodePage p, TindiceMonde m) {
  auto& c = ctx();
  // In logic analyser mode SetCoordonnee hands out one world per active page, so m can grow past
  // the limit. With 12 active pages, the first nine get worlds 1 to 9 and the others add no curve.
  if (m >= 10 || p < 1 || p > c.NbrePages) return false;
  TgrapheVex& g = *Graphes[ig];
  TCoordonnee& co = g.coordonnee[b];
  Tpage& page = c.page(p);
  Tgrandeur* gx = grandeur(co.codeX);
  Tgrandeur* gy = grandeur(co.codeY);
  if (!gx || !gy) return false;
  const auto& r = reglagesGraphe();
  const bool panneau = PanneauModeleOuvert();
  const bool definis = etatModele.contient(ModeleDefini);

  // 1. the setting's trace, line kind and marker
  if (!g.indicateur) co.Trace.retire(trIndicateur);
  co.Trace.retire(trSonagramme);
  // From here the trace and line kind are local copies, so the defaults and fallbacks chosen below
  // do not alter the user's setting. The removals above and the marker change below do alter it.
  TsetTrace trace = co.Trace;
  Tligne ligne = co.Ligne;
  if (ligne == LiModele && c.NbreModele == 0) ligne = LiDroite;
  if (co.Motif == mIncert && !(gx->IncertDefinie() && gy->IncertDefinie())) co.Motif = r.motifCoord[b];

  // 2. a text variable labels the page's first curve
  if (gy->fonct && gy->fonct->genreC == g_texte) {
    // The labels go on a curve that already exists for this page, so the text setting must come
    // after one that has drawn something there. If no such curve is found, the code goes on to the
    // steps below.
    for (int k = 0; k < g.courbes.Count(); ++k) {
      TCourbe& premiere = *g.courbes[k];
      if (premiere.Pag != p) continue;
      premiere.trace.ajoute(trTexte);
      premiere.couleurTexte = co.couleur;
      premiere.texteC.clear();
      for (int l = 0; l < page.nmes(); ++l) premiere.texteC.push_back(page.getTexteVar(co.codeY, l));
      return false;
    }
  }

  // 3. a constant: a horizontal (or vertical) line, points when both are constants
  if (EstConstante(gx) || EstConstante(gy)) {
    TCourbe* k = g.AjouteCourbe(page.ValeurVar[co.codeX].get(), page.ValeurVar[co.codeY].get(), m, page.nmes(), gx,
                                gy, p);
    TVecteur vx = EstConstante(gx) ? ValeursConstantes(*gx, co.codeX, page) : TVecteur();
    TVecteur vy = EstConstante(gy) ? ValeursConstantes(*gy, co.codeY, page) : TVecteur();
    // the variable's column stays the page's; only the constant's values are the curve's own
    TVecteur* colonneX = k->valX;
    TVecteur* colonneY = k->valY;
    k->Possede(std::move(vx), std::move(vy));
    if (!EstConstante(gx)) k->valX = colonneX;
    if (!EstConstante(gy)) k->valY = colonneY;
    k->finC = page.nmes() - 1;
    k->trace = EstConstante(gx) && EstConstante(gy) ? TsetTrace{trPoint} : TsetTrace{trLigne};
    k->setStyle(co.couleur, co.styleT, co.Motif);
    return false;
  }

  // 4. the data curve on the page's columns
  TCourbe* donnees =
      g.AjouteCourbe(page.ValeurVar[co.codeX].get(), page.ValeurVar[co.codeY].get(), m, page.nmes(), gx, gy, p);
  if (g.superposePage && c.NbrePages > 1) {
    // pages told apart by the engine's page colour, pen style or marker
    switch (r.reperePage) {
      case 0: donnees->setStyle(co.couleur, donnees->StyleT, co.Motif); break;
      case 1: donnees->setStyle(co.couleur, co.styleT, donnees->Motif); break;
      default: donnees->setStyle(donnees->Couleur, co.styleT, co.Motif); break;
    }
  } else {
    donnees->setStyle(co.couleur, co.styleT, co.Motif);
  }
  Incertitudes(*donnees, page, co.codeX, co.codeY);
  // Later steps add curves after this one, so its position is kept for step 9 to find the data
  // curve again.
  const int indexDonnees = g.courbes.Count() - 1;

  // 5. an empty trace takes the default one
  if (trace.vide()) trace = TraceDefaut(ctFenetre, c.genreAcquisition == 5, page.nmes(), ligne);
  donnees->trace = trace;
  donnees->OptionLigne = LiDroite;
  // These are the trace bits that step 9 merges back into the data curve. Step 7 removes from this
  // copy what it handles itself; otherwise a line taken off the data curve would come back.
  TsetTrace memorise = trace;

  // 6. two models of the same quantity
  bool memeY = false;
  // When two models share an ordinate, each needs its own data curve and colour, because a single
  // data curve can carry only one IndexModele.
  for (int i = 1; i <= c.NbreModele; ++i)
    for (int j = i + 1; j <= c.NbreModele; ++j)
      if (c.fonctionTheorique[i]->indexY == c.fonctionTheorique[j]->indexY) memeY = true;

  // 7. joined points: by line kind
  bool modeleAjoute = false, modeleReconnu = false;
  if (trace.contient(trLigne)) {
    switch (ligne) {
      case LiModele: {
        donnees->trace.retire(trLigne);
        memorise.retire(trLigne);
        memorise.retire(trPoint);
        memorise.retire(trIndicateur);
        // Without defined models the data curve has just lost its line and nothing replaces it;
        // this break also skips the parametric, implicit and smoothed cases below.
        if (!definis) break;
        for (int i = 1; i <= c.NbreModele; ++i) {
          Tmodele& mod = *c.fonctionTheorique[i];
          // Implicit models are left out here and get their curve further down.
          if (mod.indexX != co.codeX || mod.indexY != co.codeY || mod.Implicite) continue;
          modeleReconnu = true;
          // The inner max keeps the upper bound from falling below 0 on an empty page, which
          // std::clamp does not allow. The end may go down to -1, which gives an empty range.
          const int debut = std::clamp(page.Debut[i], 0, std::max(page.nmes() - 1, 0));
          const int fin = std::clamp(page.Fin[i], -1, page.nmes() - 1);
          TColor couleur = co.couleur;
          // A model fitted on part of the page gets a second curve showing just its points. With
          // 50 rows and bounds 10 to 39, rows 10 to 39 are redrawn in the model's colour over the
          // full data. A model that uses the whole page and shares its ordinate with no other
          // marks the data curve itself.
          if (debut > 0 || fin < page.nmes() - 1 || memeY) {
            couleur = CouleurModele(i);
            TCourbe* borne = g.AjouteCourbe(donnees->valX, donnees->valY, m, page.nmes(), gx, gy, p);
            // The range is set before Incertitudes is called, since that function tests the first
            // shown row.
            borne->DebutC = debut;
            borne->finC = fin;
            borne->trace = {trPoint};
            borne->CourbeExp = true;
            borne->IndexModele = static_cast<signed char>(i);
            Incertitudes(*borne, page, co.codeX, co.codeY);
            borne->setStyle(couleur, co.styleT, co.Motif);
          } else {
            donnees->CourbeExp = true;
            donnees->IndexModele = static_cast<signed char>(i);
            if (c.NbreModele > 1) {
              couleur = CouleurModele(i);
              donnees->Couleur = couleur;
            }
          }
          if (g.superposePage && c.NbrePages > 1) couleur = couleurs::noir;
          ColoreModele(i, couleur);
          // The data are already marked and coloured for the model, but no model curve is added
          // until the page's model has been calculated.
          if (!page.ModeleCalcule) continue;
          // Used only for model 1, which comes first in the loop, so the last curve at this point
          // is its data: the restricted curve if one was added, otherwise the full data curve.
          const int avant = g.courbes.Count() - 1;
          TCourbe* k = g.AjouteCourbe(nullptr, nullptr, m, 0, gx, gy, p);
          k->Possede({}, {});
          k->IndexModele = static_cast<signed char>(i);
          if (co.Motif == mHisto) {
            k->trace = {trPoint};
            k->setStyle(CouleurModele(i), psSolid, mHisto);
            ColoreModele(i, CouleurModele(i));
          } else {
            // the fitted model in its own colour of the options, so that it stands out from its data (black
            // only for pages superposed)
            const TColor couleurK = g.superposePage && c.NbrePages > 1 ? couleur : CouleurModele(i);
            k->trace = {trLigne};
            k->setStyle(couleurK, co.styleT, co.Motif);
            // Repeats the colouring done above because the curve's colour can differ from that of
            // the data, and the memo line has to match the curve.
            ColoreModele(i, couleurK);
          }
          modeleAjoute = true;
          if (i == 1 && ig == 1) {
            courbeDonneesModele1 = avant;
            courbeModele1 = g.courbes.Count() - 1;
          }
          if (i == 1) g.indexReticuleModele = g.courbes.Count() - 1;
          const auto& o = sectionLue.options;
          // Bands are drawn for linear models only: 1 and 2 are the confidence pair, 3 and 4 the
          // prediction pair, each pair with its own option. Their vectors are sized at 256 points,
          // while finC at -1 gives them an empty range to start with.
          if (mod.Lineaire && (o.BandeConfiance || o.BandePrediction))
            for (int bande = 1; bande <= 4; ++bande) {
              const bool confiance = bande <= 2;
              if (confiance ? !o.BandeConfiance : !o.BandePrediction) continue;
              TCourbe* kb = g.AjouteCourbe(nullptr, nullptr, m, 0, gx, gy, p);
              kb->Possede(TVecteur(256), TVecteur(256));
              kb->IndexModele = static_cast<signed char>(i);
              kb->IndexBande = static_cast<signed char>(bande);
              kb->trace = {trLigne};
              kb->setStyle(confiance ? couleurs::vert : couleurs::citron, confiance ? psDot : psDash, mCroix);
              kb->finC = -1;
            }
        }
        if (definis && page.ModeleCalcule && !modeleAjoute) {
          const Tmodele* m1 = c.NbreModele >= 1 ? c.fonctionTheorique[1].get() : nullptr;
          const Tmodele* m2 = c.NbreModele >= 2 ? c.fonctionTheorique[2].get() : nullptr;
          TColor couleur = co.couleur;
          // Two function models, both with indexX 0, whose ordinates are the two plotted
          // quantities: one supplies x and the other y. ModeleParamX1 is true when model 1
          // supplies the abscissa. The count is tested first because m1 and m2 are null when there
          // are fewer models.
          if (c.NbreModele == 2 && m1->genreC == g_fonction && m1->indexX == 0 && m2->indexX == 0 &&
              ((co.codeX == m1->indexY && co.codeY == m2->indexY) ||
               (co.codeX == m2->indexY && co.codeY == m1->indexY))) {
            TCourbe* k = g.AjouteCourbe(nullptr, nullptr, m, 0, gx, gy, p);
            k->Possede({}, {});
            k->ModeleParametrique = true;
            k->ModeleParamX1 = co.codeX == m1->indexY;
            k->trace = {trLigne};
            k->setStyle(couleur, co.styleT, co.Motif);
            ColoreModele(2, couleur);
            ColoreModele(1, couleur);
            modeleAjoute = modeleReconnu = true;
          } else if (c.NbreModele == 1 && m1->indexX == 0 &&
                     ((co.codeY == m1->indexY && co.codeX == m1->indexYp) ||
                      (co.codeX == m1->indexY && co.codeY == m1->indexYp)) &&
                     (m1->genreC == g_fonction || m1->genreC == g_diff2)) {
            TCourbe* k = g.AjouteCourbe(nullptr, nullptr, m, 0, gx, gy, p);
            k->Possede({}, {});
            k->PortraitDePhase = true;
            k->ModeleParamX1 = co.codeX == m1->indexY;
            k->trace = {trLigne};
            k->setStyle(couleur, co.styleT, co.Motif);
            ColoreModele(1, couleur);
            modeleAjoute = modeleReconnu = true;
          }
        }
        // The plotted quantities are not compared with the model's, nor is ModeleCalcule tested:
        // an implicit model 1 gets its curve as soon as the models are defined and nothing above
        // has added one.
        if (!modeleAjoute && c.NbreModele >= 1 && c.fonctionTheorique[1]->Implicite && definis) {
          TCourbe* k = g.AjouteCourbe(nullptr, nullptr, m, 0, gx, gy, p);
          k->Possede({}, {});
          k->IndexModele = 1;
          k->trace = {trLigne};
          k->setStyle(CouleurModele(1), co.styleT, co.Motif);
          if (ig == 1) courbeModele1 = g.courbes.Count() - 1;
          modeleAjoute = modeleReconnu = true;
        }
        // With no model curve to show, the line is drawn through the smoothed columns, provided at
        // least one axis has a smoothed column separate from its data.
        if (!modeleAjoute && (page.LisseEstSepare(co.codeX) || page.LisseEstSepare(co.codeY))) {
          TCourbe* k = g.AjouteCourbe(page.ValeurLisse(co.codeX), page.ValeurLisse(co.codeY), m, page.nmes(), gx, gy, p);
          k->trace = {trLigne};
          k->setStyle(co.couleur, co.styleT, co.Motif);
        }
        break;
      }
      case LiSpline:
      case LiSinc:
        // No extra curve is needed for these line kinds: the data curve keeps its trace and
        // OptionLigne tells how to join its points.
        donnees->CourbeExp = true;
        donnees->OptionLigne = ligne;
        memorise.retire(trPoint);
        memorise.retire(trIndicateur);
        memorise.retire(trLigne);
        break;
      default: break;
    }
  }

  // 8. functions drawn over the data
  if (panneau && etatModele.contient(SimulationDefinie))
    for (int h = 1; h <= c.NbreFonctionSuper; ++h) {
      const Tmodele& f = *c.fonctionSuperposee[h];
      if (f.indexY != co.codeY || f.indexX != co.codeX) continue;
      TCourbe* k = g.AjouteCourbe(nullptr, nullptr, m, 0, gx, gy, p);
      k->Possede({}, {});
      // Superposed functions are numbered from -1 downward in IndexModele, which keeps them apart
      // from models, numbered from 1. The same negative number picks their colour.
      k->IndexModele = static_cast<signed char>(-h);
      k->trace = {trLigne};
      k->setStyle(CouleurModele(-h), co.styleT, co.Motif);
      superposeeDessinee_ = true;
    }

  // 9. the data curve draws its own vectors; with a model, on a curve of the smoothed columns
  TCourbe* d = g.courbes[indexDonnees];
  if (!memorise.vide()) d->trace.bits |= memorise.bits;
  if (modeleAjoute && (d->trace.contient(trVitesse) || d->trace.contient(trAcceleration))) {
    AllumeModule(13);
    TCourbe* v = g.AjouteCourbe(page.ValeurLisse(co.codeX), page.ValeurLisse(co.codeY), m, page.nmes(), gx, gy, p);
    v->setStyle(co.couleur, co.styleT, co.Motif);
    // The trace is emptied first so that this curve shows vectors alone. Each vector kind is then
    // moved over from the data curve, not copied, so it is not drawn twice.
    v->trace = {};
    for (Ttrace t : {trVitesse, trAcceleration})
      if (d->trace.contient(t)) {
        v->trace.ajoute(t);
        d->trace.retire(t);
      }
  }
  return modeleReconnu;
}

void TFgrapheVariab::SetCoordonnee(int ig) {
  auto& c = ctx();
  TgrapheVex& g = *Graphes[ig];
  g.indexReticuleModele = -1;
  g.withResidusStudent = false;
  // Must come before the loops below, which rely on the codes it resolves from the names and on
  // its default settings.
  VerifCoordonnee(ig);
  if (ig == 1) courbeModele1 = courbeDonneesModele1 = -1;
  g.indexCourbeEquivalence = -1;
  // Pending sorts are done on all pages before any curve takes hold of their columns and row
  // bounds.
  for (int p = 1; p <= c.NbrePages; ++p)
    if (c.pages[p]->TriAfaire) c.pages[p]->Tri();
  const bool panneau = PanneauModeleOuvert();
  const bool analyseur = g.OptionGraphe.contient(OgAnalyseurLogique);
  const bool superpose = g.superposePage && c.NbrePages > 1;
  bool reconnu = false;
  superposeeDessinee_ = false;
  int compteurMonde = 1;
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    TCoordonnee& co = g.coordonnee[i];
    if (co.codeX == grandeurInconnue || co.codeY == grandeurInconnue) continue;
    // Each ordinate starts again at world 1, so the curves of one page share a world. With three
    // active pages, every setting uses worlds 1, 2 and 3; inactive pages use up none.
    if (superpose && analyseur) compteurMonde = 1;
    if (g.OptionGraphe.contient(OgPolaire)) {
      co.iMondeC = 1;
      // A polar graph has a single world, and its axis is the quantity of the first setting.
      if (i == 1) g.monde[1].Axe = grandeur(co.codeY);
    }
    if (panneau) {
      // An open model panel forces points and a model line, and this is written into the setting
      // itself.
      co.Trace.ajoute(trLigne);
      co.Trace.ajoute(trPoint);
      co.Ligne = LiModele;
    }
    if (!superpose) {
      // The call stands to the left of the || on purpose: in the other order, once reconnu was
      // true the later settings would be skipped and their curves not added.
      reconnu = AjouteCourbesOrdonnee(ig, i, c.pageCourante, co.iMondeC) || reconnu;
    } else {
      for (int p = 1; p <= c.NbrePages; ++p) {
        if (!c.pages[p]->Active) continue;
        const TindiceMonde m = analyseur ? compteurMonde++ : co.iMondeC;
        reconnu = AjouteCourbesOrdonnee(ig, i, p, m) || reconnu;
      }
    }
  }
  Tpage* page = c.pageCouranteP();
  if (panneau && etatModele.contient(ModeleDefini) && !reconnu && g.courbes.Count() > 0 && page) {
    // the first curve stands for the data of model 1
    const TCourbe& premiere = *g.courbes[0];
    TCourbe* k = g.AjouteCourbe(premiere.valX, premiere.valY, premiere.iMondeC, 0, premiere.varX, premiere.varY,
                                premiere.Pag);
    Tpage& pp = c.page(std::clamp(premiere.Pag, 1, c.NbrePages));
    // The curve is created with no rows and then given model 1's bounds, limited to the rows of
    // the page. As elsewhere, they must be set before the uncertainties are looked up.
    k->DebutC = std::max(pp.Debut[1], 0);
    k->finC = std::min(pp.Fin[1], pp.nmes() - 1);
    k->trace = {trPoint};
    Incertitudes(*k, pp, IndexNom(premiere.varX ? premiere.varX->nom : ""),
                 IndexNom(premiere.varY ? premiere.varY->nom : ""));
    const TCoordonnee& co = g.coordonnee[1];
    k->setStyle(co.couleur, co.styleT, co.Motif);
    k->CourbeExp = true;
    k->IndexModele = 1;
  }
  if (panneau && etatModele.contient(SimulationDefinie) && !superposeeDessinee_ && c.NbreFonctionSuper >= 1 && page) {
    Tmodele& f = *c.fonctionSuperposee[1];
    // The search runs from the last curve back to the first and takes one whose ordinate is that
    // of function 1. The function's indexX is then set to that curve's abscissa, so the pair can
    // match directly in step 8 next time.
    for (int k = g.courbes.Count() - 1; k >= 0; --k) {
      const TCourbe& e = *g.courbes[k];
      if (!e.varY || IndexNom(e.varY->nom) != f.indexY) continue;
      TCourbe* s = g.AjouteCourbe(nullptr, nullptr, e.iMondeC, 0, e.varX, e.varY, c.pageCourante);
      s->Possede({}, {});
      s->IndexModele = -1;
      s->trace = {trLigne};
      s->setStyle(CouleurModele(-1), g.coordonnee[1].styleT, g.coordonnee[1].Motif);
      if (e.varX) f.indexX = IndexNom(e.varX->nom);
      break;
    }
  }
  g.modif.ajoute(gmEchelle);
  g.grapheOK = true;
  if (ig == 1) {
    // The list position is the variable's rank in Variab; -1, when the name is not found, leaves
    // the combo box without a selection.
    int index = -1;
    for (int k = 0; k < c.Variab.Nbre; ++k)
      if (grandeur(c.Variab.index[k]) && grandeur(c.Variab.index[k])->nom == g.coordonnee[1].nomX) {
        index = k;
        break;
      }
    // Signals are blocked so that showing the abscissa does not act like a choice by the user.
    const QSignalBlocker bloque(AbscisseCB);
    AbscisseCB->setCurrentIndex(index);
  }
}

// Resets graph 1 to one line per experimental variable against the first variable. Only names are
// written here; the codes are resolved later by VerifCoordonnee.
void TFgrapheVariab::GrapheDefaut() {
  auto& c = ctx();
  SetCurseur(curSelect);
  intersectionTer->setVisible(false);
  IntersectionItem->setVisible(false);
  TgrapheVex& g = *Graphes[1];
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    g.coordonnee[i].nomX.clear();
    g.coordonnee[i].nomY.clear();
  }
  int n = 0, monde = 0;
  std::string unitePrecedente;
  const Tgrandeur* x = c.Variab.Nbre > 0 ? grandeur(c.Variab.index[0]) : nullptr;
  for (int k = 1; k < c.Variab.Nbre && n < MaxOrdonnee && x; ++k) {
    const Tgrandeur* v = grandeur(c.Variab.index[k]);
    if (!v || v->fonct->genreC != g_experimentale) continue;
    // A new world opens whenever the unit differs from that of the variable just before, and the
    // first variable always opens world 1. Units V, V, A give worlds 1, 1, 2, but V, A, V give 1,
    // 2, 3 because earlier worlds are not searched.
    if (n == 0 || v->nomUnite() != unitePrecedente) {
      if (monde == 3) break;  // a fourth world would be needed
      ++monde;
    }
    unitePrecedente = v->nomUnite();
    ++n;
    TCoordonnee& co = g.coordonnee[n];
    co.nomY = v->nom;
    co.nomX = x->nom;
    co.Ligne = LiDroite;
    co.Trace = {trLigne};
    co.iMondeC = monde;
    g.monde[monde].Graduation = gLin;
  }
  if (n > 0) g.monde[0].Graduation = gLin;
  for (int i = 1; i <= 3; ++i) {
    // Graphs 2 and 3 are left alone while hidden; graph 1 is always reset. isVisibleTo also works
    // when the window itself is not yet shown.
    if (!PaintBox[i]->isVisibleTo(this) && i != 1) continue;
    Graphes[i]->courbesAnim.Clear();
    Graphes[i]->Dessins.Clear();
    Graphes[i]->useDefault = false;
  }
  for (auto& g : Graphes)
    if (g) g->identificationPages = false;
  ModeleCalc.fill(false);
}

// Returns the trace for a setting that has none. The line kind is changed only on the paths that
// return a line, so a caller that gets points alone keeps its own.
TsetTrace TraceDefaut(TcontexteTrace contexte, bool simulation, int nmes, Tligne& ligne) {
  const int defaut = reglagesGraphe().tracePointDefaut;
  if (simulation || defaut == 0) {
    ligne = LiDroite;
    return {trLigne};
  }
  if (defaut == 1) {
    switch (contexte) {
      case ctFenetre: return {trPoint};
      case ctCoordonnees:
        // Up to 256 rows are shown as points; from 257 on, a plain line is used instead.
        if (nmes <= 256) return {trPoint};
        ligne = LiDroite;
        return {trLigne};
      case ctAnimationTemps: return {trPoint};
      // This context has no point default of its own and falls through to the spline with points,
      // as do the other values of the option.
      case ctAnimation: break;
    }
  }
  ligne = LiSpline;
  return {trLigne, trPoint};
}
