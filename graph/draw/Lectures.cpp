// Readings written on the graph: the labels of the equivalences of a page (thinned so that they do not pile up),
// and the readings of the data and model reticles, which the overlay draws over the kept picture (and an export in
// its own drawing).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "text/FormatNombre.h"
#include "text/Utilitaires.h"

namespace {

// Limit for each of the two label lists of a page, X and Y separately; further equivalences are
// still drawn, without a label.
constexpr int MaxEtiquettes = 16;

// Counts characters, not bytes, so that an accented letter stored on two bytes counts once when
// the result is multiplied by LargCarac.
int Longueur(const std::string& s) { return static_cast<int>(VersUtf32(s).size()); }

}  // namespace

// Writes a value in the scale of its axis: with Fexposant = 1000, 2500 is shown as 2.5. A value
// that is not finite gives an empty text, which EtiquettesPage takes as no label.
std::string TgrapheVex::TexteNombreMonde(TindiceMonde m, double v) const {
  if (m < 0 || m > 10) m = 1;
  const Tmonde& w = monde[m];
  const double q = v / w.Fexposant;
  const std::string t = w.Axe ? w.Axe->formatNombre(q) : formatReel(q);
  return t.empty() || !std::isfinite(q) ? std::string() : t + " ";
}

void TgrapheVex::EcritLecture(int x, int y, const std::string& texte, TColor fond) {
  // a reading near an edge is moved inside the picture rather than cut off
  const int largeur = canvas->TailleTexte(texte).largeur;
  // In a window from 0 to 400, a text 100 wide asked at 350 goes to 300. The left limit is applied
  // last, so a text wider than the window starts at its left edge.
  x = std::max(std::min(x, LimiteFenetre.Right - largeur), LimiteFenetre.Left);
  // x is the left edge of the text here, so an alignment left by the caller must not apply.
  SetTextAlign(0);
  MyTextOutFond(x, y, texte, fond);
}

// --- equivalences ---

void TgrapheVex::TraceEquivalences() {
  auto& c = ctx();
  // the thinning distances are in the graph font
  canvas->SetPolice(reglages().NomPoliceGraphe, std::max(hauteurPolice, 1), false, false);
  if (grapheParam) {
    EtiquettesParametres();
  } else if (superposePage) {
    for (int p = 1; p <= std::min(c.NbrePages, MaxPages); ++p) EtiquettesPage(p);
  } else if (c.pageCourante > 0 && c.pageCourante <= MaxPages) {
    EtiquettesPage(c.pageCourante);
  }
  pageEquivalence = 0;
}

// Works in two passes: it draws the equivalences of page p and picks those that will be labelled,
// then writes the labels over the lines. Only the current page gets labels; the others are just
// drawn.
void TgrapheVex::EtiquettesPage(int p) {
  auto& ctxt = ctx();
  const int courante = ctxt.pageCourante;
  // Minimum gaps between labels: the width of six digits along X, a digit's height plus 4 pixels
  // along Y.
  const int w = canvas->TailleTexte("000000").largeur, h = canvas->TailleTexte("0").hauteur + 4;
  std::vector<Tequivalence*> LX, LY;
  TlisteEquivalence& liste = Equivalences[p];
  pageEquivalence = p;
  for (int k = 0; k < liste.Count(); ++k) {
    Tequivalence* e = liste[k];
    e->Fgraphe = this;
    e->Draw();
    if (p != courante || !e->correcte) continue;
    const TligneRappel genre = e->ligneRappel;
    // An equivalence can enter both lists, one per axis. The gap is measured from the last one
    // kept: with w = 60 and positions 100, 130 and 170, the second is dropped and the third stays,
    // 70 pixels from the first.
    if (genre != lrY && genre != lrPente && static_cast<int>(LX.size()) < MaxEtiquettes) {
      const int d = LX.empty() ? 0 : genre == lrX ? std::abs(e->x2i - LX.back()->x2i) : std::abs(e->vei - LX.back()->vei);
      if (LX.empty() || d > w) LX.push_back(e);
    }
    if (genre != lrX && genre != lrPente && static_cast<int>(LY.size()) < MaxEtiquettes) {
      const int d = LY.empty() ? 0 : genre == lrY ? std::abs(e->y1i - LY.back()->y1i) : std::abs(e->phei - LY.back()->phei);
      if (LY.empty() || d > h) LY.push_back(e);
    }
  }
  // the current page's failed equivalences go (LX and LY hold valid ones only)
  if (courante >= 0 && courante <= MaxPages) {
    TlisteEquivalence& actuelle = Equivalences[courante];
    // Goes backwards so that a deletion does not shift the entries still to be visited.
    for (int k = actuelle.Count() - 1; k >= 0; --k)
      if (!actuelle[k]->correcte) {
        actuelle[k]->Fgraphe = this;
        actuelle.Delete(k);
      }
  }
  modif.retire(gmEquivalence);
  const Trect& C = LimiteCourbe;
  const TColor fond = reglagesGraphe().couleurFondReticule;
  auto couleur = [this](TColor k) { canvas->SetCouleurTexte(etatDessin().enMonochrome ? couleurs::noir : k); };
  // Bold begins after the gaps were measured and is switched off at the end, together with the
  // text colour.
  canvas->SetGras(true);
  for (Tequivalence* e : LY) {
    couleur(e->pen.couleur);
    Tpixel P;
    // The pixel position is worked out again; a point that cannot be placed gets no Y label,
    // although its lines may have been drawn.
    if (!PixelLibre(e->ve, e->phe, e->mondepH, P.x, P.y)) continue;
    std::string texte;
    switch (e->ligneRappel) {
      case lrTangente:
        // Must come before the next line, which formats the slope with the UnitePente prepared for
        // this world.
        SetUnitePente(e->mondepH);
        texte = std::isfinite(e->pente) ? UnitePente->FormatNomPenteUnite(e->pente) : std::string();
        break;
      case lrX:
      case lrPente: break;
      case lrY:
        texte = TexteNombreMonde(e->mondepH, e->y2 - e->y1);
        // The difference is written halfway between the two ends, near the right edge where Draw
        // put its arrow.
        P = {C.Right - Marge, (e->y1i + e->y2i) / 2};
        break;
      default:
        texte = TexteNombreMonde(e->mondepH, e->phe);
        P.y += margeCaracY;
        // World 1 is labelled at the left edge and world 2 at the right; for other worlds the
        // label stays at the point.
        if (e->mondepH == 1) P.x = C.Left + Marge;
        else if (e->mondepH == 2) P.x = C.Right - Marge;
        // The comment goes one character to the right of the value and one line above it.
        if (!e->commentaire.empty()) {
          SetTextAlign(0);
          MyTextOut(P.x + LargCarac, P.y - HautCarac, e->commentaire);
        }
    }
    if (texte.empty()) continue;
    SetTextAlign(P.x > C.Right / 2 ? 2 : 0);
    MyTextOutFond(P.x, P.y, texte, fond);
  }
  SetTextAlign(0);
  for (Tequivalence* e : LX) {
    couleur(e->pen.couleur);
    Tpixel P;
    std::string texte;
    switch (e->ligneRappel) {
      case lrX:
        texte = TexteNombreMonde(0, e->x2 - e->x1);
        P = {(e->x1i + e->x2i) / 2, C.Top};
        break;
      // A tangent has no X reading. It is in LX all the same, so it takes part in the spacing.
      case lrTangente:
      case lrY:
      case lrPente: break;
      default:
        // Leaving the switch here keeps texte empty, so nothing is written below.
        if (!PixelLibre(e->ve, e->phe, e->mondepH, P.x, P.y)) break;
        texte = TexteNombreMonde(0, e->ve);
        P.x += Marge;
        P.y = basCourbe() + margeCaracY;
    }
    if (!texte.empty()) EcritLecture(P.x - canvas->TailleTexte(texte).largeur / 2, P.y, texte, fond);
  }
  SetTextAlign(0);
  canvas->SetGras(false);
  canvas->SetCouleurTexte(couleurs::noir);
}

// Labels the equivalences of list 0, without spacing them and without deleting the failed ones.
// Kinds other than lrReticule are drawn but not labelled.
void TgrapheVex::EtiquettesParametres() {
  TlisteEquivalence& liste = Equivalences[0];
  const Trect& C = LimiteCourbe;
  const TColor fond = reglagesGraphe().couleurFondReticule;
  pageEquivalence = 0;
  for (int k = 0; k < liste.Count(); ++k) {
    Tequivalence* e = liste[k];
    e->Fgraphe = this;
    e->Draw();
    canvas->SetCouleurTexte(etatDessin().enMonochrome ? couleurs::noir : e->pen.couleur);
    Tpixel P;
    if (e->ligneRappel != lrReticule || !PixelLibre(e->ve, e->phe, e->mondepH, P.x, P.y)) continue;
    SetTextAlign(P.x > C.Right * 2 / 3 ? 2 : 0);
    const std::string y = TexteNombreMonde(e->mondepH, e->phe);
    // The Y value is written for worlds 1 and 2, next to the edge with their axis; a higher world
    // gets the X value alone.
    if (e->mondepH == 1) MyTextOutFond(C.Left + Marge, P.y + margeCaracY, y, fond);
    else if (e->mondepH == 2)
      MyTextOutFond(C.Right - (monde[2].NbreChiffres + 1) * LargCarac, P.y + margeCaracY, y, fond);
    MyTextOutFond(P.x + Marge, basCourbe() + margeCaracY, TexteNombreMonde(0, e->ve), fond);
  }
  SetTextAlign(0);
  canvas->SetCouleurTexte(couleurs::noir);
}

// --- reticles ---

void TgrapheVex::PlaceReticules() {
  const int page = ctx().pageCourante;
  if (CurReticuleDataActif && monde[0].defini && (monde[1].defini || monde[2].defini)) {
    // Both cursors are released first; mondeC = 0 then means not yet tied, so the first matching
    // curve wins in the loop below.
    for (int k = 4; k <= 5; ++k) {
      CurseurOsc[k].mondeC = 0;
      CurseurOsc[k].indexCourbe = -1;
    }
    auto meme = [](const Tgrandeur* a, const Tgrandeur* b) { return a && b && (a == b || a->nom == b->nom); };
    for (int i = 0; i < courbes.Count(); ++i) {
      const TCourbe& c = *courbes[i];
      if (c.Pag != page) continue;
      for (int k = 4; k <= 5; ++k) {
        TcurseurOsc& u = CurseurOsc[k];
        if (u.mondeC != 0 || !meme(u.grandeurY, c.varY)) continue;
        u.mondeC = c.iMondeC;
        u.indexCourbe = i;
        // The match may have been by name alone, so the cursor takes the curve's own quantity
        // object.
        u.grandeurY = c.varY;
      }
    }
    const Tmonde& w0 = monde[0];
    for (int k = 4; k <= 5; ++k) {
      TcurseurOsc& u = CurseurOsc[k];
      const TCourbe* c = courbes[u.indexCourbe];
      if (u.mondeC == 0 || !c) continue;
      auto detache = [&u] {
        u.mondeC = 0;
        u.indexCourbe = -1;
      };
      // Starting places at one and two thirds: for indexes 0 to 299, b is 99, which gives 99 for
      // cursor 4 and 198 for cursor 5. The ends of the range count as outside.
      const int b = (c->DebutC + c->finC) / 3;
      if (!(c->DebutC < u.indexPoint && u.indexPoint < c->finC)) u.indexPoint = b * (k - 3);
      // Two cursors on one point would give no difference, so cursor 5 moves to the other half.
      // With the same range, if both are at 200 it goes to 99; if both are at 50 it goes to 198.
      if (k == 5 && u.indexPoint == CurseurOsc[4].indexPoint)
        u.indexPoint = (c->DebutC + c->finC) / 2 < CurseurOsc[4].indexPoint ? b : 2 * b;
      // The curve's range may go beyond its stored values, so the index is checked before they are
      // read.
      if (u.indexPoint < 0 || u.indexPoint > c->DernierIndex()) {
        detache();
        continue;
      }
      u.valeurX = (*c->valX)[u.indexPoint];
      u.valeurY = (*c->valY)[u.indexPoint];
      // Ends up as the last cursor that was tied; LecturesReticuleData takes its colour from it.
      cCourant = k;
      // mini and maxi are in world units, logarithms for instance, so the value is converted
      // before the comparison.
      const double xm = w0.VersMonde(u.valeurX);
      if (xm < w0.mini || xm > w0.maxi) {
        // out of the X range: a third or two thirds of the way along it
        const double cible = w0.VersPhysique(w0.mini + (w0.maxi - w0.mini) * (k - 3) / 3);
        const int i = PointProcheReal(*c, 0, cible, 0);
        if (i < 0 || i > c->DernierIndex()) {
          detache();
          continue;
        }
        u.indexPoint = i;
        u.valeurX = (*c->valX)[i];
        u.valeurY = (*c->valY)[i];
      }
      WindowRT(u.valeurX, u.valeurY, u.mondeC, u.xi, u.yi);
    }
  }
  if (curReticuleModeleActif && monde[0].defini && grapheOK) {
    TcurseurOsc& u = CurseurOsc[1];
    u.mondeC = 1;
    // Stays at -1 unless the page has a curve of model 1 that is not experimental; the first one
    // found is taken.
    indexReticuleModele = -1;
    for (int i = 0; i < courbes.Count(); ++i) {
      const TCourbe& c = *courbes[i];
      if (c.Pag == page && c.IndexModele == 1 && !c.CourbeExp) {
        indexReticuleModele = i;
        u.mondeC = c.iMondeC;
        u.grandeurY = c.varY;
        break;
      }
    }
    // without a model curve the cursor stays where it was
    if (const TCourbe* c = courbes[indexReticuleModele]) {
      // Outside the curve, or on one of its ends, the cursor returns to the middle: index 150 for
      // a range of 0 to 300.
      if (!(c->DebutC < u.indexPoint && u.indexPoint < c->finC)) u.indexPoint = (c->DebutC + c->finC) / 2;
      if (u.indexPoint >= 0 && u.indexPoint <= c->DernierIndex()) {
        u.valeurX = (*c->valX)[u.indexPoint];
        u.valeurY = (*c->valY)[u.indexPoint];
        WindowRT(u.valeurX, u.valeurY, u.mondeC, u.xi, u.yi);
      }
    }
  }
}

// Sets the font again, because it can be called apart from Draw, and leaves black text on a
// transparent background. The model's readings come second, so their values replace the data's in
// the shared entries of valeurCurseur.
void TgrapheVex::DessineReticules() {
  if (!canvas) return;
  canvas->SetPolice(reglages().NomPoliceGraphe, std::max(hauteurPolice, 1), false, false);
  if (CurReticuleDataActif) LecturesReticuleData();
  if (curReticuleModeleActif) LecturesReticuleModele();
  SetTextAlign(0);
  canvas->SetCouleurTexte(couleurs::noir);
  canvas->SetTexteOpaque(false, hote().CouleurFenetre());
}

// Writes what links the two cursors first, then the readings of each. A difference or slope needs
// both cursors tied to a curve; a Y difference or a slope also needs them in the same world.
void TgrapheVex::LecturesReticuleData() {
  if (!monde[0].defini || !(monde[1].defini || monde[2].defini)) return;
  TcurseurOsc &c4 = CurseurOsc[4], &c5 = CurseurOsc[5];
  auto attache = [this](const TcurseurOsc& u) {
    return u.mondeC >= 1 && u.mondeC <= 10 && courbes[u.indexCourbe] != nullptr;
  };
  const bool a4 = attache(c4), a5 = attache(c5);
  const bool memeMonde = a4 && a5 && c4.mondeC == c5.mondeC;
  // Two worlds have no common Y scale for a slope. The option is removed from the set, so it does
  // not return by itself when the cursors share a world again.
  if (a4 && a5 && !memeMonde) optionCurseur.retire(coPente);
  // Prepares UnitePente, which the slope text further down depends on.
  if (optionCurseur.contient(coPente) && a4) SetUnitePente(c4.mondeC);
  const auto& r = reglagesGraphe();
  TColor k = r.couleurReticule[0];
  if (cCourant >= 1 && cCourant <= 5) k = r.couleurCurseur[cCourant];
  else if (a4) k = courbes[c4.indexCourbe]->Couleur;
  canvas->SetCouleurTexte(etatDessin().enMonochrome ? couleurs::noir : k);
  SetTextAlign(0);
  const Trect& C = LimiteCourbe;
  const TColor fond = r.couleurFondReticule;
  const double X4 = c4.valeurX, Y4 = c4.valeurY, X5 = c5.valeurX, Y5 = c5.valeurY;
  auto nom = [](const Tgrandeur* g) { return g ? g->nom : std::string(); };
  auto valeur = [](Tgrandeur* g, double v) { return g ? g->formatValeurEtUnite(v) : formatReel(v); };
  // The text is built before the call, even for a value that is not finite; it is merely thrown
  // away here.
  auto fini = [](double v, std::string t) { return std::isfinite(v) ? t : std::string(); };
  // the chord, the differences and the slope between the two cursors (both must be on a curve: a detached
  // cursor's values are those of another page)
  if (a4 && a5) {
    TracePente();
    CreatePen(psSolid, penWidth, k);
    double dX = 1, dY = 1;
    Tpixel M, P4{c4.xi, c4.yi}, P5{c5.xi, c5.yi};
    // The middle is taken on the physical values, not on the pixels: between 1 and 100 it is 50.5,
    // which is not halfway on a logarithmic axis.
    WindowRT((X4 + X5) / 2, (Y4 + Y5) / 2, c4.mondeC, M.x, M.y);
    const int G0 = Marge;
    if ((optionCurseur.contient(coDeltaY) || optionCurseur.contient(coPente)) && memeMonde) {
      const Tmonde& w = monde[c4.mondeC];
      std::string texte;
      // The difference follows the scale. On a logarithmic axis, 200 and 2 are shown as a factor
      // of 100 while dY is 2; in decibels, 10 against 1 gives 20 dB.
      switch (w.Graduation) {
        case gLin:
          dY = std::fabs(Y4 - Y5);
          texte = valeur(w.Axe, dY);
          break;
        case gLog: {
          const double q = std::fabs(Y4 / Y5);
          texte = fini(q, " " + nom(w.Axe) + "*" + formatReel(q));
          dY = std::log10(q);
          break;
        }
        case gInv:
          dY = std::fabs(1 / Y4 - 1 / Y5);
          texte = fini(dY, " d(" + nom(w.Axe) + ")=" + formatReel(dY));
          break;
        case gdB:
          dY = std::fabs(20 * std::log10(Y4 / Y5));
          texte = fini(dY, formatChiffres(3, dY) + " dB");
          break;
        case gBits: dY = 1; break;
      }
      if (optionCurseur.contient(coDeltaY)) {
        // G is half the estimated text width. The arrow stands G from the right edge and the text
        // starts at 2G, so the arrow passes through its middle.
        const int G = Longueur(texte) * LargCarac / 2;
        const int xa = C.Right - G;
        Segment(xa, P4.y, xa, P5.y);
        const int s = P4.y < P5.y ? 1 : -1;
        for (auto [y, t] : {std::pair{P4.y, s}, std::pair{P5.y, -s}}) {
          Segment(xa - G0, y + 3 * G0 * t, xa, y);
          Segment(xa + G0, y + 3 * G0 * t, xa, y);
        }
        if (!texte.empty()) EcritLecture(C.Right - 2 * G, M.y, texte, fond);
        valeurCurseur[4] = dY;
      }
    }
    if (optionCurseur.contient(coDeltaX) || optionCurseur.contient(coPente)) {
      Tgrandeur* axeX = monde[0].Axe;
      std::string texte;
      switch (monde[0].Graduation) {
        case gLin:
          dX = std::fabs(X4 - X5);
          texte = valeur(axeX, dX);
          break;
        case gLog: {
          const double q = std::fabs(X5 / X4);
          texte = fini(q, " " + nom(axeX) + "*" + formatReel(q));
          dX = std::log10(q);
          break;
        }
        case gInv:
          dX = std::fabs(1 / X4 - 1 / X5);
          texte = formatReel(dX);
          break;
        // For other scales the text stays empty and dX keeps its initial 1, which is then the
        // value stored.
        default: break;
      }
      if (optionCurseur.contient(coDeltaX)) {
        const int ya = C.Top + HautCarac / 2;
        Segment(P4.x, ya, P5.x, ya);
        const int s = P4.x < P5.x ? 1 : -1;
        for (auto [x, t] : {std::pair{P4.x, s}, std::pair{P5.x, -s}}) {
          Segment(x + 3 * G0 * t, ya - G0, x, ya);
          Segment(x + 3 * G0 * t, ya + G0, x, ya);
        }
        if (!texte.empty()) EcritLecture(M.x - Longueur(texte) * LargCarac / 2, C.Top, texte, fond);
        valeurCurseur[3] = dX;
      }
    }
    const Tgraduation gx = monde[0].Graduation;
    // Two cursors in the same pixel column give no usable run for a slope, so none is written.
    if (c4.xi != c5.xi && optionCurseur.contient(coPente) && memeMonde && (gx == gLin || gx == gLog || gx == gInv)) {
      double a = 1, d = 1;
      // Unlike the differences above, these keep their sign. With logarithms on both axes, going
      // from (1, 1) to (10, 100) gives a = -2 and d = -1, a slope of 2.
      switch (monde[c4.mondeC].Graduation) {
        case gLin: a = Y4 - Y5; break;
        case gLog: a = std::log10(Y4 / Y5); break;
        case gInv: a = 1 / Y5 - 1 / Y4; break;
        case gdB: a = 20 * std::log10(Y4 / Y5); break;
        case gBits: a = 1; break;
      }
      d = gx == gLin ? X4 - X5 : gx == gLog ? std::log10(X4 / X5) : 1 / X5 - 1 / X4;
      const double pente = a / d;
      // A ratio that is negative on a logarithmic axis has no logarithm; the text is then left out
      // and the stored slope stays as it was.
      if (std::isfinite(pente)) {
        const std::string texte = UnitePente->FormatNomPente(pente);
        EcritLecture(M.x - Longueur(texte) * LargCarac / 2, M.y, texte, fond);
        valeurCurseur[2] = pente;
      }
    }
  }
  // each cursor with its readings
  for (int n = 4; n <= 5; ++n) {
    TcurseurOsc& u = CurseurOsc[n];
    if (!attache(u)) continue;
    TraceCurseur(n);
    const Tpixel P{u.xi, u.yi};
    if (optionCurseur.contient(coY)) {
      const bool dB = monde[u.mondeC].Graduation == gdB;
      // The reading is in decibels, 20 dB for a value of 10, but valeurCurseur receives the plain
      // value. Zero or a negative value gives no text.
      const std::string texte = dB ? fini(20 * std::log10(u.valeurY),
                                          nom(u.grandeurY) + "=" + formatChiffres(3, 20 * std::log10(u.valeurY)) + " dB")
                                   : valeur(u.grandeurY, u.valeurY);
      if (!texte.empty()) EcritLecture(C.Left + Marge, P.y + margeCaracY / 2, texte, fond);
      valeurCurseur[1] = u.valeurY;
    }
    if (optionCurseur.contient(coX)) {
      const std::string texte = valeur(monde[0].Axe, u.valeurX);
      if (!texte.empty()) EcritLecture(P.x - Longueur(texte) * LargCarac / 2, basCourbe() + margeCaracY, texte, fond);
      // Both cursors write to the same entries, so cursor 5 leaves its values there when it is
      // tied.
      valeurCurseur[0] = u.valeurX;
    }
  }
}

// Reads cursor 1 as PlaceReticules left it. When the page has no model curve, these are the values
// from its last placing.
void TgrapheVex::LecturesReticuleModele() {
  if (!monde[0].defini || !grapheOK) return;
  TcurseurOsc& u = CurseurOsc[1];
  // mondeC is used as an index into monde below, so it must be in range first.
  if (u.mondeC < 1 || u.mondeC > 10) u.mondeC = 1;
  const auto& r = reglagesGraphe();
  SetTextAlign(0);
  canvas->SetCouleurTexte(etatDessin().enMonochrome ? couleurs::noir : r.couleurReticule[0]);
  TraceCurseur(1);
  const Trect& C = LimiteCourbe;
  const TColor fond = r.couleurFondReticule;
  // The cursor's own quantity gives the name and unit; the axis of its world serves when there is
  // none.
  Tgrandeur* axeY = u.grandeurY ? u.grandeurY : monde[u.mondeC].Axe;
  const double y = u.valeurY, x = u.valeurX;
  std::string texte;
  if (monde[u.mondeC].Graduation == gdB) {
    const double d = 20 * std::log10(y);
    if (std::isfinite(d)) texte = (axeY ? axeY->nom : std::string()) + "=" + formatChiffres(3, d) + " dB";
  } else {
    texte = axeY ? axeY->formatValeurEtUnite(y) : formatReel(y);
  }
  if (!texte.empty()) EcritLecture(C.Left + Marge, u.yi + margeCaracY / 2, texte, fond);
  valeurCurseur[1] = y;
  Tgrandeur* axeX = monde[0].Axe;
  texte = axeX ? axeX->formatValeurEtUnite(x) : formatReel(x);
  // Centred under the cursor by the measured width, where the data readings use an estimate from
  // the character count.
  if (!texte.empty()) EcritLecture(u.xi - canvas->TailleTexte(texte).largeur / 2, basCourbe() + margeCaracY, texte, fond);
  valeurCurseur[0] = x;
}
