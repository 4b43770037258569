// Drawing one annotation: a text block with its frame, guide line and ornament, or a line with its heads and the
// legend that follows it.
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

int Proche(double v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

bool EstConstante(TgenreGrandeur g) {
  return g == Constante || g == ConstanteGlb || g == ParamGlb || g == ParamNormal;
}

// The current value of a bound constant or parameter; the name is cleared when it no longer designates one.
void Lie(std::string& nom, double& valeur) {
  // An annotation without a bound name keeps its own coordinate.
  if (nom.empty()) return;
  const TcodeGrandeur code = IndexNom(nom);
  const Tgrandeur* g = code >= 0 && code < grandeurInconnue ? grandeur(code) : nullptr;
  if (!g || !EstConstante(g->genreG)) {
    nom.clear();
    return;
  }
  valeur = g->valeurCourante;
}

// The distance from a to b as the axis measures it. From 10 to 1000 is 2 decades on a log axis;
// from 2 to 4 is -0.25 on an inverse one; from 1 to 10 is 20 in decibels, or 0 when dB is false.
double Ecart(Tgraduation g, double a, double b, bool dB) {
  switch (g) {
    case gLin:
    case gBits: return b - a;
    case gLog: return std::log10(b / a);
    case gInv: return 1 / b - 1 / a;
    case gdB: return dB ? 20 * std::log10(b / a) : 0;
  }
  return 0;
}

}  // namespace

// Puts the tip at p, with the base f pixels towards q and a third of f to each side. For p =
// (0,0), q = (100,0), f = 9 the corners are (0,0), (9,3) and (9,-3).
bool TeteFleche(Tpixel p, Tpixel q, int f, Tpixel triangle[3]) {
  const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
  const int l = Proche(std::sqrt(dx * dx + dy * dy));
  // Gives up on a line shorter than three head lengths, and l > 0 also protects the divisions
  // below. The triangle is then left unset, so the result must be tested.
  if (l <= 0 || f <= 0 || l < 3 * f) return false;
  const int ux = Proche(f * dx / l), uy = Proche(f * dy / l);
  const int bx = p.x + ux, by = p.y + uy;
  const int vx = Proche(ux / 3.0), vy = Proche(uy / 3.0);
  triangle[0] = p;
  triangle[1] = {bx - vy, by + vx};
  triangle[2] = {bx + vy, by - vx};
  return true;
}

// Here the head scales with the line, 8 % of its length: (0,0) to (100,0) gives a base at x = 8
// and y = 2 and -2. Integer division makes the head vanish when both differences are under 13
// pixels.
void TeteLigne(Tpixel p, Tpixel q, Tpixel triangle[3]) {
  const int dx = (q.x - p.x) * 8 / 100, dy = (q.y - p.y) * 8 / 100;
  const int bx = p.x + dx, by = p.y + dy;
  triangle[0] = p;
  triangle[1] = {bx - dy / 3, by + dx / 3};
  triangle[2] = {bx + dy / 3, by - dx / 3};
}

void Tdessin::Fleche(int px, int py, int qx, int qy, int f) {
  TgrapheVex& g = *Fgraphe;
  // The line is drawn even when it is too short for a head.
  g.Segment(px, py, qx, qy);
  Tpixel t[3];
  if (!TeteFleche({px, py}, {qx, qy}, f, t)) return;
  g.CreateSolidBrush(g.canvas->Stylo().couleur);
  g.canvas->Polygone(t, 3);
  g.canvas->SetBrosse(bsClear, 0);
}

// Settles the page and colour, refreshes bound coordinates, converts both points to pixels, then
// hands over to DrawTexte() or DrawLigne(). The order matters: both of these read the pen just
// created and the pixel fields x1i to y2i.
void Tdessin::Draw() {
  if (!Fgraphe || !Fgraphe->canvas) return;
  TgrapheVex& g = *Fgraphe;
  TcanvasGraphe& canvas = *g.canvas;
  auto& c = ctx();
  const auto& r = reglagesGraphe();
  NumeroPage = c.pageCourante;
  TColor couleur = pen.couleur;
  if (NumPage > 0) {
    if (!isTexte) {
      // A line tied to a page that no longer exists is not drawn.
      if (NumPage > c.NbrePages) return;
      // With pages superposed, a line appears for each active page in that page's colour;
      // otherwise it appears only on its own page.
      if (g.superposePage) {
        if (!c.page(NumPage).Active) return;
        couleur = CouleurPage(NumPage, g.hote());
      } else if (NumPage != c.pageCourante) {
        return;
      }
      NumeroPage = NumPage;
    } else if (NumPage <= c.NbrePages) {
      NumeroPage = NumPage;
      // Only a plain text is hidden with its page and takes the page's colour; an identified one
      // just records the page number.
      if (Identification == identNone) {
        if (!c.page(NumPage).Active) return;
        couleur = CouleurPage(NumPage, g.hote());
      }
    }
  }
  // The direction in which pixel y moves down the page: -1 on devices whose y axis points up.
  const int s = g.axeYpositif ? -1 : 1;
  const bool selectionne = g.DessinCourant == this;
  // Read again at every drawing, so the annotation follows its constant when the value changes.
  Lie(nomX, x1);
  Lie(nomY, y1);
  int largeur = std::max(pen.largeur, 1);
  // A selected line is thickened: 1 becomes 2, 2 becomes 4, and 3 becomes 4 by integer division.
  if (!isTexte && selectionne) largeur = largeur > 2 ? largeur * 3 / 2 : 2 * largeur;
  g.CreatePen(pen.style, largeur, couleur);
  if (Identification == identCoord) {
    for (int i = 0; i < g.courbes.Count(); ++i) {
      const TCourbe* k = g.courbes[i];
      if (!k->varY || (IndexNom(k->varY->nom) & 0x7F) != NumCoord) continue;
      // A point outside the curve's drawn range is replaced by the middle one: a range of 10 to 50
      // gives 30. The new index is kept for later drawings.
      if (NumPoint < k->DebutC || NumPoint > k->finC) NumPoint = (k->DebutC + k->finC) / 2;
      if (NumPoint >= 0 && NumPoint <= k->DernierIndex()) {
        x1 = (*k->valX)[NumPoint];
        y1 = (*k->valY)[NumPoint];
      }
      iMonde = k->iMondeC;
      break;
    }
    // Clamped before the cast so that a setting out of range still names a motif.
    MotifTexte = static_cast<TmotifTexte>(std::clamp(r.motifIdent, 0, static_cast<int>(mtDoubleFleche)));
    hauteur = r.hauteurIdent;
    avecCadre = r.cadreIdent;
    isOpaque = r.opaqueIdent;
    couleurFond = r.couleurFondIdent;
  }
  if (iMonde < 1 || iMonde > 10) iMonde = 1;
  const Trect& F = g.LimiteFenetre;
  bool point1 = true, point2 = true;
  if (isTitre) {
    x1i = Proche(F.Left + (F.Right - F.Left) * x1);
    // Titles are placed by fractions of the window, with y counted negatively downwards: Top 0,
    // Bottom 400 and y1 = -0.5 give pixel 200.
    y1i = Proche(F.Top + (F.Top - F.Bottom) * y1);
    x2i = Proche(F.Left + (F.Right - F.Left) * x2);
    y2i = Proche(F.Top + (F.Top - F.Bottom) * y2);
    // Proche() has turned a non-finite coordinate into 0, a plausible pixel, so these flags are
    // what stops the drawing.
    point1 = std::isfinite(x1) && std::isfinite(y1);
    point2 = std::isfinite(x2) && std::isfinite(y2);
  } else {
    point1 = g.PixelLibre(x1, y1, iMonde, x1i, y1i);
    point2 = g.PixelLibre(x2, y2, iMonde, x2i, y2i);
  }
  g.SetTextAlign(Alignement);
  const int H = F.Height(), W = F.Width();
  // The height is a percentage of the mean of the window's sides: 3 in a window of 800 by 600
  // gives 21 pixels.
  const int hauteurPolice = Proche(std::clamp(hauteur, 0, 100) / 100.0 * ((W + H) / 2));
  if (isTexte) {
    // A text needs only its own position, point 2. Without point 1 it loses its guide line and
    // ornament, whereas a line needs both ends.
    if (point2) DrawTexte(s, selectionne, hauteurPolice, point1);
  } else if (point1 && point2) {
    DrawLigne();
  }
  // Leaves the canvas with the graph's usual font, colours and hollow brush for whatever is drawn
  // next.
  canvas.SetSouligne(false);
  canvas.SetTexteOpaque(false, g.hote().CouleurFenetre());
  canvas.SetBrosse(bsClear, g.hote().CouleurFenetre());
  canvas.SetPolice(reglages().NomPoliceGraphe, g.hauteurPolice, false, false);
  canvas.SetCouleurTexte(couleurs::noir);
}

void Tdessin::DrawTexte(int s, bool selectionne, int hauteurPolice, bool avecAncre) {
  TgrapheVex& g = *Fgraphe;
  TcanvasGraphe& canvas = *g.canvas;
  const Trect& F = g.LimiteFenetre;
  const int L = F.Left, T = F.Top, R = F.Right, B = F.Bottom;
  // A text outside the window is brought back to a fifth of the way in from the side it left: with
  // edges 0 and 1000, x = 1200 becomes 800.
  if (x2i > R) x2i = (4 * R + L) / 5;
  if (x2i < L) x2i = (4 * L + R) / 5;
  if (y2i > B) y2i = (4 * B + T) / 5;
  if (y2i < T) y2i = (4 * T + B) / 5;
  // Works on a copy, so the substitutions and padding below leave the stored text as it was.
  TexteLoc = Texte;
  const TColor couleur = canvas.Stylo().couleur;
  const bool opaque = isOpaque && !etatDessin().enMonochrome;
  canvas.SetTexteOpaque(opaque, couleurFond);
  canvas.SetPolice(reglages().NomPoliceGraphe, hauteurPolice, false, vertical);
  canvas.SetCouleurTexte(couleur);
  canvas.SetSouligne(souligne);
  for (int i = 0; i < static_cast<int>(TexteLoc.size()); ++i) SetPourCent(i);
  // Done after SetPourCent(), so a line left empty takes no row and does not count in the
  // centring.
  TexteLoc.erase(std::remove_if(TexteLoc.begin(), TexteLoc.end(), [](const std::string& l) { return l.empty(); }),
                 TexteLoc.end());
  const int n = static_cast<int>(TexteLoc.size());
  if (Identification == identRaie && centre && !vertical) {
    // a line's label stays between the vertical axis, whose arrow it would cover, and the plot's right edge
    int tw = 0;
    for (const std::string& ligne : TexteLoc) tw = std::max(tw, canvas.TailleTexte(ligne).largeur);
    const int gauche = g.LimiteCourbe.Left + g.Marge + tw / 2 + 4, droite = g.LimiteCourbe.Right - tw / 2 - 4;
    // std::clamp requires ordered bounds; a label wider than the plot leaves them reversed, and
    // its position is then kept.
    if (gauche <= droite) x2i = std::clamp(x2i, gauche, droite);
  }
  // The frame starts as a single point and each line widens it.
  cadre.Left = cadre.Right = x2i;
  if (centre && !vertical) {
    const int h = canvas.TailleTexte("A").hauteur;
    // Shifts the block by half its extra lines to keep it centred: three lines of 20 pixels move
    // it by 20.
    y2i -= (s * h * (n - 1)) / 2;
    y2i = std::max(y2i, T + h);
  }
  cadre.Top = cadre.Bottom = y2i;
  for (int i = 0; i < n; ++i) {
    std::string& ligne = TexteLoc[i];
    if (Identification == identAnimation) {
      // Counted in code points, not bytes, so an accented letter counts once. longAnim keeps the
      // longest length met, so a value going from 5 characters to 4 is still adjusted to 5.
      const int longueur = static_cast<int>(VersUtf32(ligne).size());
      if (longueur < longAnim) ligne = AjusteLongueurBlanc(ligne, longAnim);
      else longAnim = longueur;
    }
    const TtailleTexte t = canvas.TailleTexte(ligne);
    const int th = t.hauteur, tw = t.largeur;
    int x, y;
    if (centre && vertical) {
      x = x2i + (th / 2) * (2 * i - 1);
      if (i == 0) cadre.Left = x - 3;
      if (i == n - 1) cadre.Right = x + 2 * (th / 2) + 3;
      y = y2i + s * (tw / 2);
      cadre.Top = std::min(cadre.Top, y2i - tw / 2 - 3);
      cadre.Bottom = std::max(cadre.Bottom, y2i + tw / 2 + 3);
    } else if (centre) {
      x = x2i - tw / 2;
      cadre.Left = std::min(cadre.Left, x2i - tw / 2 - 3);
      cadre.Right = std::max(cadre.Right, x2i + tw / 2 + 3);
      // Rows lie symmetrically about y2i: for two lines of 20 pixels and s = 1, they start at y2i
      // - 10 and y2i + 10.
      y = y2i + (2 * i - 1) * (th / 2) * s;
      if (g.axeYpositif) {
        if (i == 0) cadre.Bottom = y + 3;
        if (i == n - 1) cadre.Top = y - 2 * (th / 2) - 6;
      } else {
        if (i == 0) cadre.Top = y - 3;
        if (i == n - 1) cadre.Bottom = y + 2 * (th / 2) + 6;
      }
    } else if (vertical) {
      // Turned lines follow one another as columns to the right, each reaching up from y2i by its
      // own length.
      x = x2i + th * i;
      y = y2i;
      cadre.Right = std::max(cadre.Right, x + th);
      cadre.Top = std::min(cadre.Top, y - tw);
    } else {
      // the block grows from point 2 downwards; the frame holds every line
      x = x2i;
      y = y2i + th * i;
      cadre.Right = std::max(cadre.Right, x2i + tw);
      cadre.Bottom = std::max(cadre.Bottom, y + th);
    }
    // turned text: (x, y) is where its reading starts, and it runs upwards from there
    if (vertical) canvas.Texte(x, y - tw, ligne);
    else canvas.Texte(x, y, ligne);
  }
  canvas.SetSouligne(false);
  canvas.SetTexteOpaque(false, g.hote().CouleurFenetre());
  canvas.SetBrosse(bsClear, 0);
  if (selectionne) {
    // an outline, so that an opaque text stays readable
    const Tstylo ancien = canvas.Stylo();
    Tstylo rouge;
    rouge.couleur = couleurs::rouge;
    canvas.SetStylo(rouge);
    canvas.Rectangle(cadre.Left, cadre.Top, cadre.Right, cadre.Bottom);
    canvas.SetStylo(ancien);
  } else if (avecCadre && !isOpaque) {
    canvas.Rectangle(cadre.Left, cadre.Top, cadre.Right, cadre.Bottom);
  }
  if (!avecAncre) return;
  if (avecLigneRappel) {
    const int mx = (cadre.Left + cadre.Right) / 2, my = (cadre.Top + cadre.Bottom) / 2;
    // The guide line joins the middle of the frame's side facing the anchor, with below and above
    // tested before left and right. An anchor inside the frame gets none.
    if (y1i > cadre.Bottom) g.Segment(x1i, y1i, mx, cadre.Bottom);
    else if (y1i < cadre.Top) g.Segment(x1i, y1i, mx, cadre.Top);
    else if (x1i < cadre.Left) g.Segment(x1i, y1i, cadre.Left, my);
    else if (x1i > cadre.Right) g.Segment(x1i, y1i, cadre.Right, my);
  }
  const bool dedans = x1i > cadre.Left && x1i < cadre.Right && y1i > cadre.Top && y1i < cadre.Bottom;
  // An ornament here would run through the text. A centred text keeps its ornament even so.
  if (!centre && dedans) return;
  // The arrow head is half the font height: 20 pixels give 10, and TeteFleche() then wants a line
  // of at least 30.
  const int hc = g.HautCarac, f = hauteurPolice / 2;
  const Trect& C = g.LimiteCourbe;
  switch (MotifTexte) {
    case mtCroix:
      g.Segment(x1i, y1i + hc, x1i, y1i - hc);
      g.Segment(x1i + hc, y1i, x1i - hc, y1i);
      break;
    case mtFleche: Fleche(x1i, y1i, x2i, y2i, f); break;
    case mtVert:
      g.Segment(x1i, C.Top, x1i, C.Bottom);
      // Keeps the extent of the drawn line, vertical here and horizontal in the next case.
      LigneMin = C.Top;
      LigneMax = C.Bottom;
      break;
    case mtHoriz:
      g.Segment(C.Left + hc, y1i, C.Right - hc, y1i);
      LigneMin = C.Left + hc;
      LigneMax = C.Right - hc;
      break;
    case mtLigneRappel:
      g.Segment(x1i, y1i, x1i, C.Bottom);
      g.Segment(C.Left, y1i, x1i, y1i);
      break;
    case mtDoubleFleche:
      // Each call draws the line and places one head at its first point, so the second call swaps
      // the ends.
      Fleche(x1i, y1i, x2i, y2i, f);
      Fleche(x2i, y2i, x1i, y1i, f);
      break;
    case mtNone: break;
  }
}

void Tdessin::DrawLigne() {
  TgrapheVex& g = *Fgraphe;
  TcanvasGraphe& canvas = *g.canvas;
  const Trect& C = g.LimiteCourbe;
  // A line bound to a named value ignores its stored extent. For X it is vertical, from the plot's
  // bottom to a tenth below the top: Top 0 and Bottom 500 stop it at 50. For Y it is a mark over
  // the first tenth of the width. If both names are set, X wins.
  if (!nomX.empty()) {
    y1i = C.Bottom;
    y2i = (9 * C.Top + C.Bottom) / 10;
    x2i = x1i;
  } else if (!nomY.empty()) {
    x1i = C.Left;
    x2i = (9 * C.Left + C.Right) / 10;
    y2i = y1i;
  }
  g.Segment(x1i, y1i, x2i, y2i);
  if (MotifTexte == mtDoubleFleche || MotifTexte == mtFleche) {
    g.CreateSolidBrush(canvas.Stylo().couleur);
    Tpixel t[3];
    if (MotifTexte == mtDoubleFleche) {
      TeteLigne({x1i, y1i}, {x2i, y2i}, t);
      canvas.Polygone(t, 3);
    }
    // Point 2 carries a head in both motifs; point 1 has one only for the double arrow.
    TeteLigne({x2i, y2i}, {x1i, y1i}, t);
    canvas.Polygone(t, 3);
    canvas.SetBrosse(bsClear, 0);
  }
  if (TexteLigne != tlNone) Legende();
}

// Creates the line's text annotation the first time and rewrites its content at each drawing. It
// joins the graph's list of drawings, where it is a separate item linked back through
// proprietaire.
void Tdessin::Legende() {
  TgrapheVex& g = *Fgraphe;
  if (!sousDessin) {
    auto* d = new Tdessin(&g);
    d->avecLigneRappel = true;
    d->Identification = identDroite;
    d->proprietaire = this;
    d->iMonde = iMonde;
    d->hauteur = hauteur;
    const double a = x1i + x2i < 321 ? 1.1 : 0.9, b = y1i + y2i < 241 ? 1.1 : 0.9;
    // Starts 10 % off the line's middle so as not to cover it: x1 = 2 and x2 = 4 give 2.7 or 3.3
    // depending on the side of the screen. This is set at creation only, so a position changed
    // later is not overwritten here.
    d->x2 = (x1 + x2) / 2 * a;
    d->y2 = (y1 + y2) / 2 * b;
    sousDessin = d;
    g.Dessins.Add(d);
  }
  Tdessin& l = *sousDessin;
  l.Texte.clear();
  // The anchor is found from the middle in pixels, since on a logarithmic axis the mean of the
  // values is not the middle on screen.
  g.MondeRT((x1i + x2i) / 2, (y1i + y2i) / 2, iMonde, l.x1, l.y1);
  l.pen.couleur = pen.couleur;
  Tgrandeur* axeX = g.monde[0].Axe;
  Tgrandeur* axeY = g.monde[1].Axe;
  // An axis without a quantity falls back on the bare number, or on the default letter in the next
  // helper.
  auto nomEtValeur = [](Tgrandeur* q, double v) { return q ? q->formatNomEtUnite(v) : formatReel(v); };
  auto nom = [](Tgrandeur* q, const char* defaut) { return q ? q->nom : std::string(defaut); };
  std::string texte;
  switch (TexteLigne) {
    case tlPente:
      // A vertical line has no slope, so its text stays empty.
      if (x2i != x1i) {
        g.SetUnitePente(1);
        const double dy = Ecart(g.monde[1].Graduation, y1, y2, true);
        const Tgraduation gx = g.monde[0].Graduation;
        const double dx = gx == gLin || gx == gLog || gx == gInv ? Ecart(gx, x1, x2, false) : 1;
        // The slope follows the graduations: from 1 to 0.1 in decibels is -20, from 100 to 1000 on
        // a log axis is 1 decade, giving -20 a decade.
        texte = g.UnitePente->FormatNomPente(dy / dx);
      }
      break;
    case tlEquation:
      // A difference of one pixel counts as level or upright, and only the constant value is
      // shown. Otherwise, points (1,3) and (3,7) give a = 2 and b = 1.
      if (std::abs(x2i - x1i) > 1 && std::abs(y2i - y1i) > 1) {
        const double a = (y2 - y1) / (x2 - x1), b = y2 - a * x2;
        texte = nom(axeY, "y") + "=" + formatReel(b) + "+" + formatReel(a) + "*" + nom(axeX, "x");
      } else if (std::abs(x2i - x1i) > 1) {
        texte = nomEtValeur(axeY, (y1 + y2) / 2);
      } else {
        texte = nomEtValeur(axeX, (x1 + x2) / 2);
      }
      break;
    case tlEcartY:
      if (y2i != y1i) texte = nomEtValeur(axeY, Ecart(g.monde[1].Graduation, y1, y2, true));
      break;
    case tlEcartX:
      if (x2i != x1i) texte = nomEtValeur(axeX, Ecart(g.monde[0].Graduation, x1, x2, false));
      break;
    case tlNone: break;
  }
  // Pushed even when empty; DrawTexte() discards empty lines.
  l.Texte.push_back(texte);
}
