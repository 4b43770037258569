// Colour routines of the engine: lighter companions, page colours, LaTeX names, false-colour ramp.
#include <algorithm>
#include <cmath>

#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"

using namespace couleurs;

TColor CouleurClaire(TColor c) {
  struct Paire {
    TColor de, vers;
  };
  // Listed colours take their partner from this table; others are lightened by the arithmetic
  // below.
  static constexpr Paire paires[] = {
      {noir, gris},       {marron, pourpre},    {rouge, fuchsia},   {vert, sarcelle},  {olive, jaune},
      {citron, vertMonnaie}, {jaune, creme},   {marine, bleu},     {pourpre, rouge},  {sarcelle, citron},
      {gris, grisMoyen},  {grisMoyen, argent},  {bleu, cyan},       {cyan, bleuCiel},  {blanc, blanc}};
  for (const Paire& p : paires)
    if (p.de == c) return p.vers;
  // Adds 64 with a ceiling: 100 gives 164, and anything from 191 up gives 255.
  auto claire = [](int v) { return v >= 191 ? 255 : v + 64; };
  return RGB(claire(RougeDe(c)), claire(VertDe(c)), claire(BleuDe(c)));
}

TColor CouleurPage(int n, IHoteGraphe& h) {
  if (etatDessin().enMonochrome) return noir;
  auto& table = reglagesGraphe().couleurPages;
  // The double modulo keeps negative page numbers in range: -1 gives 31 and 33 gives 1.
  const int i = ((n % 32) + 32) % 32;
  // A page colour equal to the window's would not show. The replacement is written into the shared
  // settings, so it lasts beyond this call.
  if (table[i] == h.CouleurFenetre()) table[i] = h.CouleurTitreActif();
  return table[i];
}

TColor CouleurPage(int n) { return CouleurPage(n, hoteParDefaut()); }

// Several colours share a name, and unlisted ones become black.
const char* NomCouleurLatex(TColor c) {
  switch (c) {
    case marron: return "brown";
    case rouge:
    case pourpre: return "red";
    case vert:
    case vertMonnaie: return "green";
    case olive: return "olive";
    case citron: return "lime";
    case jaune: return "yellow";
    case marine:
    case bleuCiel:
    case bleu:
    case cyan: return "blue";
    case sarcelle: return "teal";
    case gris: return "gray";
    case grisMoyen: return "darkgray";
    case argent:
    case creme: return "lightgray";
    case fuchsia: return "purple";
    case blanc: return "white";
    default: return "black";
  }
}

TColor CouleurDegrade(double v) {
  // Must precede the clamp, which lets NaN through.
  if (std::isnan(v)) v = 0;
  v = std::clamp(v, 0.0, 1.0);
  // Four equal segments: 0 is blue, 0.25 cyan, 0.5 green, 0.75 yellow and 1 red.
  const double b = 4 * v;
  auto borne = [](double t) { return static_cast<int>(std::clamp(std::nearbyint(t * 255), 0.0, 255.0)); };
  const int rouge = borne(b - 2);
  const int vertC = v < 0.5 ? borne(b) : borne(4 - b);
  const int bleuC = borne(2 - b);
  return RGB(rouge, vertC, bleuC);
}
