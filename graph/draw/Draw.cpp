// A whole graph on the current canvas: sizes from the output rectangle, scaling, axes, curves, annotations,
// wire frame and page legend, in a fixed order.
#include <algorithm>
#include <cmath>
#include <optional>

#include "data/Contexte.h"
#include "draw/CanvasCouches.h"
#include "data/TableGrandeurs.h"
#include "model/GrapheVex.h"
#include "base/Reglages.h"
#include "base/Vectoriel.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"

// Draws the graph in layers on one canvas, so that a later step lies over an earlier one. Pixel
// ranges come first, then the font, whose character sizes give the margins used by the labels, the
// wire frame and the page legend. ChercheMonde and SetRepere then set the scales, without which no
// curve can be placed. The drawing stops early without a canvas, below 50 pixels of width, or when
// grapheOK is false after ChercheMonde. Cleaning and deletion of annotations happen here too, so a
// drawing changes the graph's own lists.
void TgrapheVex::Draw() {
  if (!canvas) return;
  // after the painter's last call, before whatever the caller computes next
  struct Tlibere {
    ~Tlibere() { LibereRegistresVectoriels(); }
  } libere;
  // Declared after libere and therefore destroyed before it, on the early returns as well: the
  // registers are released once the painter is gone.
  TpeintureGraphe peinture(*this);
  const auto& r = reglagesGraphe();
  const auto& e = etatDessin();
  const int Ws = std::max(hote().LargeurEcran(), 64);
  axeYpositif = axeYBas;
  const int W = LimiteFenetre.Width(), H = LimiteFenetre.Height();
  if (W < 50) return;
  dimPoint = std::max(H * r.taillePoint / 512, 1);
  BorneFenetre.Top = LimiteFenetre.Top - H;
  BorneFenetre.Bottom = LimiteFenetre.Bottom + H;
  // Marge is a sixteenth of the width for the two lines below, then becomes half a character once
  // the font is known. With W = 800, BorneFenetre goes 50 pixels past each side and world 0
  // another 50.
  Marge = W / 16;
  BorneFenetre.Right = LimiteFenetre.Right + Marge;
  BorneFenetre.Left = LimiteFenetre.Left - Marge;
  monde[0].miniInt = BorneFenetre.Left - W / 16;
  monde[0].maxiInt = BorneFenetre.Right + W / 16;
  for (int m = 1; m <= 10; ++m) {
    monde[m].miniInt = BorneFenetre.Top - W / 16;
    monde[m].maxiInt = BorneFenetre.Bottom + W / 16;
  }
  // font: a cell height from the output, kept within 10 and 18 points (no upper bound in the metafile)
  const int ppp = std::max(canvas->PixelsParPouceY(), 1);
  int hauteur = (e.enImpression || e.enBitmap || e.enMetafile) ? H / 20 : W / 50;
  // At 96 pixels per inch, a height of 10 is 7 points and is raised to 96 * 10 / 72 = 13; a height
  // of 30 is 22 points and comes down to 24 pixels.
  if (hauteur * 72 / ppp < 10) hauteur = ppp * 10 / 72;
  if (hauteur * 72 / ppp > 18 && !e.enMetafile) hauteur = ppp * 18 / 72;
  hauteurPolice = hauteur;
  canvas->SetPolice(reglages().NomPoliceGraphe, hauteur, false, false);
  canvas->SetCouleurTexte(couleurs::noir);
  // A widthEcran of 2 gives 2 pixels on a 1920 screen and 16000 * 2 / 1920 = 16 in a metafile.
  // Integer division can fall to 0 on a small screen, hence the floor of 1.
  penWidth = std::max((e.enMetafile ? 16000 : Ws) * r.widthEcran / 1920, 1);
  CreatePen(psDot, penWidth, couleurs::noir);
  canvas->SetBrosse(bsClear, 0);
  canvas->SetModeFusion(false);
  const TtailleTexte a = canvas->TailleTexte("A");
  LargCarac = std::max(a.largeur, 1);
  HautCarac = std::max(a.hauteur, 1);
  Marge = LargCarac / 2;
  margeHautBas = HautCarac / 2;
  // Signed distance from a point to its label. The sign follows the direction of the Y axis, so
  // the label code can simply add it.
  margeCaracY = axeYpositif ? HautCarac + Marge : -(HautCarac + Marge);
  empilePage = OptionGraphe.contient(OgAnalyseurLogique) && superposePage;
  // Equal scales make no sense between different units. The option is taken out of the set itself,
  // so it stays off after this drawing.
  if (OptionGraphe.contient(OgOrthonorme) && !OptionGraphe.contient(OgPolaire) && monde[0].Axe && monde[1].Axe &&
      monde[0].Axe->nomUnite() != monde[1].Axe->nomUnite())
    OptionGraphe.retire(OgOrthonorme);
  ChercheMonde();
  if (!grapheOK) return;
  SetRepere();
  UnAxeX = true;
  const TCourbe* premiere = courbes.Count() > 0 ? courbes[0] : nullptr;
  if (premiere && premiere->varX)
    for (int i = 1; i < courbes.Count(); ++i)
      if (courbes[i]->varX && courbes[i]->varX->nom != premiere->varX->nom) UnAxeX = false;
  // With a zero graduation the axes take two passes: this one under the curves, and
  // DrawAxis(false) over the curves and annotations.
  if (premiere && !premiere->trace.contient(trIntensite)) DrawAxis(GraduationZeroX || GraduationZeroY);
  indexHisto = 0;
  if (withDebutFin) traceBorneFFT();
  nbreHisto = 0;
  // The histograms are counted before the first curve is traced, so the total is already known
  // inside TraceCourbe.
  for (int i = 0; i < courbes.Count(); ++i)
    if (courbes[i]->Motif == mHisto) ++nbreHisto;
  numeroHisto = 0;
  {
    // on a picture, the curves' lines are drawn on threads and laid over in their order
    TcanvasQt* qt = e.enImpression || e.enMetafile ? nullptr : dynamic_cast<TcanvasQt*>(canvas);
    std::optional<TcanvasCouches> couches;
    if (qt && TcanvasCouches::Possible(*qt)) couches.emplace(*qt);
    // Puts the direct canvas back even if tracing throws. It is declared after couches, so canvas
    // stops pointing at the layers before they are destroyed.
    struct Trend {
      TcanvasGraphe*& canvas;
      TcanvasGraphe* direct;
      ~Trend() { canvas = direct; }
    } rend{canvas, canvas};
    if (couches) canvas = &*couches;
    for (int i = 0; i < courbes.Count(); ++i) TraceCourbe(i);
    if (couches) couches->Compose();
  }
  // annotations: empty texts go (line legends stay), coordinate labels go with their quantity; a line goes with
  // its legend; whatever referred to them is cleared as they go
  for (int i = 0; i < Dessins.Count(); ++i) Dessins[i]->Fgraphe = this;
  // The index moves on only when nothing was deleted, because the next drawing slides into the
  // freed place.
  for (int i = 0; i < Dessins.Count();) {
    Tdessin* d = Dessins[i];
    bool vide = false;
    if (d->isTexte) {
      vide = std::all_of(d->Texte.begin(), d->Texte.end(), [](const std::string& l) { return l.empty(); });
      if (d->Identification == identCoord) {
        vide = true;
        // A coordinate label survives if a curve still shows its quantity. Only the low seven bits
        // of the index count: 131 & 0x7F is 3.
        for (int k = 0; k < courbes.Count(); ++k)
          if (courbes[k]->varY && (IndexNom(courbes[k]->varY->nom) & 0x7F) == d->NumCoord) vide = false;
      }
    }
    if (vide && d->Identification != identDroite) Dessins.Delete(i);
    else ++i;
  }
  for (int i = Dessins.Count() - 1; i >= 0; --i) {
    // Removing one drawing can take a linked one with it, which may leave i past the end of the
    // list.
    if (i >= Dessins.Count()) continue;
    Tdessin* d = Dessins[i];
    if (d->Identification == identNone && d->NumPage > ctx().NbrePages) SupprimeDessin(d);
  }
  for (int i = 0; i < Dessins.Count(); ++i) Dessins[i]->Draw();
  if (GraduationZeroX || GraduationZeroY) DrawAxis(false);
  TraceEquivalences();
  // the cursors are placed at each drawing; on screen they follow the mouse in the overlay, an export draws them
  // here, in their order
  PlaceReticules();
  const auto& etat = etatDessin();
  if (etat.enImpression || etat.enMetafile || etat.enBitmap) DessineReticules();
  if (FilDeFer) TraceFilDeFer();
  canvas->SetTexteOpaque(false, hote().CouleurFenetre());
  SetTextAlign(0);
  if (identificationPages && superposePage) TraceIdentPages();
}

// Joins the points that have the same index in different curves, one polyline per index. Model
// curves are left out unless they are marked CourbeExp.
void TgrapheVex::TraceFilDeFer() {
  std::vector<int> membres;
  for (int i = 0; i < std::min(courbes.Count(), 256); ++i) {
    const TCourbe& c = *courbes[i];
    if ((c.trace.contient(trLigne) || c.trace.contient(trPoint)) && (c.IndexModele == 0 || c.CourbeExp))
      membres.push_back(i);
  }
  bool memeX = true;
  for (int i : membres)
    if (courbes[i]->varX != courbes[membres[0]]->varX) memeX = false;
  // With one shared X variable, or no suitable curve, there is nothing to join, and the option
  // switches itself off until it is set again.
  if (membres.empty() || memeX) {
    FilDeFer = false;
    return;
  }
  const TCourbe& p = *courbes[membres[0]];
  int debut = p.DebutC, fin = p.finC;
  if (avecAnimTemporelle) debut = fin = p.NumAnim;
  if (fin < debut) return;
  CreatePen(psSolid, penWidth, etatDessin().enMonochrome ? couleurs::noir : p.Couleur);
  const Tmonde& w = monde[p.iMondeC];
  // The two world limits swap roles with the axis direction, so that haut stays the smaller pixel
  // value for the test below.
  const int haut = axeYpositif ? w.courbeBottom - margeHautBas : w.courbeTop - margeHautBas;
  const int bas = axeYpositif ? w.courbeTop + margeHautBas : w.courbeBottom + margeHautBas;
  std::vector<Tpixel> pts;
  const int pas = std::max(PasPoint, 1);
  for (int r = std::max(debut, 0); r <= fin; ++r) {
    // Tests the index itself, not the distance from the start: with a step of 5 and a start at 3,
    // the first index drawn is 5.
    if (r % pas != 0) continue;
    pts.clear();
    for (int i : membres) {
      const TCourbe& c = *courbes[i];
      if (r > c.DernierIndex()) continue;
      int x, y;
      WindowRT((*c.valX)[r], (*c.valY)[r], c.iMondeC, x, y);
      if (x > 0 && y >= haut && y <= bas) pts.push_back({x, y});
    }
    if (pts.size() >= 2) canvas->Polyligne(pts.data(), static_cast<int>(pts.size()));
  }
}

void TgrapheVex::TraceIdentPages() {
  auto& c = ctx();
  if (c.NbrePages <= 0 || courbes.Count() == 0) return;
  const auto& r = reglagesGraphe();
  // The height is shared among all pages, active or not, so an inactive page leaves its band
  // blank. With 600 pixels and 4 pages, page 3 starts at 300 plus one character height.
  const int h = LimiteCourbe.Height() / c.NbrePages;
  for (int p = 1; p <= c.NbrePages; ++p) {
    Tpage* page = c.pages[p].get();
    if (!page || !page->Active) continue;
    const int y = (p - 1) * h + HautCarac;
    const int x = LimiteCourbe.Right + Marge;
    const TColor couleur = r.reperePage == 2 ? CouleurPage(p, hote()) : courbes[0]->Couleur;
    CreatePen(psSolid, 1, couleur);
    canvas->SetCouleurTexte(couleur);
    // the page's comment; the constants and parameters chosen in the identification dialog come from the host
    std::string texte = legendePage ? legendePage(p) : page->CommentaireP;
    if (r.reperePage == 0) texte = std::string(9, ' ') + texte;
    else if (r.reperePage == 1) texte = std::string(6, ' ') + texte;
    Segment(x, y, LimiteFenetre.Right, y);
    Trect cadre{x + 1, y + 1, LimiteFenetre.Right - 1, y + h - 1};
    // The first call returns the height the text needs, the second writes it. A need of 40 in a
    // frame of 100 moves the top down by 30; a text that is too tall keeps the top.
    const int besoin = canvas->TexteDansRect(cadre, texte, true);
    if (besoin < cadre.Height()) cadre.Top += (cadre.Height() - besoin) / 2;
    canvas->TexteDansRect(cadre, texte, false);
    if (r.reperePage == 0) {
      // The tables are reused after 32 pages: page 33 takes entry 1.
      CreatePen(r.stylePages[p % 32], penWidth, couleur);
      Segment(x, y + HautCarac / 2, x + 3 * LargCarac, y + HautCarac / 2);
      CreatePen(psSolid, penWidth, couleur);
    } else if (r.reperePage == 1) {
      TraceMotif(x + LargCarac, y + 2 * HautCarac / 3, r.motifPages[p % 32]);
    }
  }
  canvas->SetCouleurTexte(couleurs::noir);
}
