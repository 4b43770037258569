// The graph as a pgfplots picture in the LaTeX document being built, its curves in data files beside it; and the
// LaTeX lines of an equivalence.
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "data/Contexte.h"
#include "data/LignesLatex.h"
#include "data/Page.h"
#include "export/Exports.h"
#include "formula/AnalyseExpression.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "text/FormatNombre.h"
#include "text/TexteLatex.h"
#include "text/Utilitaires.h"

namespace {

// Turns a graph into pgfplots text plus one data file per curve. VersLatex opens the picture and
// calls AxeLatex for world 1, then for world 2 if a curve uses it; AxeLatex writes the axis
// options, has DonneesCourbe and EcritFichier produce each curve's file, and adds the lines that
// Tequivalence::DrawLatex hands back. Limits, data and equivalences must all be divided by the
// same Exposant of their world, or the drawing would no longer match its axes. Numbers meant for
// pgfplots go through F.
std::string F(double v) { return FloatToStrPoint4(v); }

double Physique(const Tmonde& w, double v) { return w.VersPhysique(v); }

// Gives the pgfplots mark for the plain symbols only; AxeLatex handles error bars, combs and
// histograms before it gets here.
const char* NomMotifLatex(Tmotif m) {
  switch (m) {
    case mCroix: return "+";
    case mCroixDiag: return "x";
    case mCercle: return "o";
    case mCarre: return "square";
    case mLosange: return "diamond";
    case mCerclePlein: return "*";
    case mCarrePlein: return "square*";
    default: return "";
  }
}

// Any other style yields no name, and TikZ then draws its default solid line.
const char* NomStyleLatex(TstylePen s) {
  switch (s) {
    case psDash: return "dashed";
    case psDot: return "dotted";
    case psDashDot: return "dash dot";
    case psDashDotDot: return "dash dot dot";
    default: return "";
  }
}

// The result is used as a divisor throughout, so a zero, infinite or NaN factor counts as 1. With
// a factor of 0.001, a value of 0.005 is written as 5.
double Exposant(const Tmonde& w) { return w.Fexposant != 0 && std::isfinite(w.Fexposant) ? w.Fexposant : 1; }

// The lines of a curve's data file: every point, or, from 130 points on, the points that keep its shape.
std::string DonneesCourbe(const TgrapheVex& g, const TCourbe& c, double ex, double ey) {
  const TVecteur& X = *c.valX;
  const TVecteur& Y = *c.valY;
  // Both bounds are inclusive and kept within the stored values; an empty range gives an empty
  // file, not an error.
  const int debut = std::max(c.DebutC, 0), fin = std::min(c.finC, c.DernierIndex());
  std::string s;
  auto ligne = [&](int i) { s += F(X[i] / ex) + "\t" + F(Y[i] / ey) + "\r\n"; };
  if (fin < debut) return s;
  if (fin - debut >= 129) {
    const Tmonde& w0 = g.monde[0];
    // A bucket spans 1/64 of the axis width: on an axis from 0 to 128, w is 2. The width is taken
    // in physical units because X holds physical values.
    const double w = std::fabs(Physique(w0, w0.maxi) - Physique(w0, w0.mini)) * 2 / 128;
    int p = debut;
    while (p <= fin) {
      ligne(p);
      if (p == fin) break;
      // The bucket grows until X has moved more than w from its first point. With w = 2 and points
      // every 0.5 from 0, it stops at index 5 (X = 2.5) and suivant is 6.
      int e = p;
      while (e < fin) {
        ++e;
        if (X[e] - X[p] > w) break;
      }
      // the point after the bucket; a bucket that ends at the last point compares with it
      const int suivant = std::min(e + 1, fin);
      int bas = p, haut = p;
      for (int k = p + 1; k <= e; ++k) {
        if (Y[k] < Y[bas]) bas = k;
        if (Y[k] > Y[haut]) haut = k;
      }
      // The lowest and highest points are written only when they go beyond both end points, so a
      // peak survives while a monotonic stretch costs just two lines.
      const double a = std::min(Y[p], Y[suivant]), b = std::max(Y[p], Y[suivant]);
      if (Y[bas] < a) ligne(bas);
      if (Y[haut] > b) ligne(haut);
      if (suivant != p) ligne(suivant);
      if (suivant == fin) break;
      // Point e + 1 has already been written as suivant, so the next bucket starts after it. Since
      // suivant was not the last point, e + 2 is at most fin.
      p = e + 2;
    }
    return s;
  }
  // Uncertainties add two columns, x error then y error, which are columns 2 and 3 counting from
  // 0; they are divided by the same factors as the values they belong to.
  const bool incert = c.trace.contient(trPoint) && c.Motif == mIncert && c.incertX && c.incertY;
  for (int i = debut; i <= fin; ++i) {
    if (incert) {
      // An uncertainty list shorter than the curve gives NAN for the missing rows, so that each
      // row keeps its four columns.
      const double ux = i < static_cast<int>(c.incertX->size()) ? (*c.incertX)[i] : NAN;
      const double uy = i < static_cast<int>(c.incertY->size()) ? (*c.incertY)[i] : NAN;
      s += F(X[i] / ex) + "\t" + F(Y[i] / ey) + "\t" + F(ux / ex) + "\t" + F(uy / ey) + "\r\n";
    } else {
      ligne(i);
    }
  }
  return s;
}

// QSaveFile replaces the target only on commit, so a failed or short write leaves any earlier file
// of that name intact. The user is told here; callers just pass the false on.
bool EcritFichier(TgrapheVex& g, const std::string& nom, const std::string& contenu) {
  QSaveFile f(QString::fromStdString(nom));
  const bool ok = f.open(QIODevice::WriteOnly) &&
                  f.write(contenu.data(), static_cast<qint64>(contenu.size())) == static_cast<qint64>(contenu.size()) &&
                  f.commit();
  if (!ok) g.hote().AfficheErreur(QString::fromUtf8(MsgEnregistrementImpossible)
                                      .arg(QString::fromStdString(nom))
                                      .toStdString());
  return ok;
}

// The axis of world m with its curves and, for world 1, the equivalences of the current page.
bool AxeLatex(TgrapheVex& g, TindiceMonde m, const std::string& base) {
  const Tmonde& w0 = g.monde[0];
  const Tmonde& wm = g.monde[m];
  const double ex = Exposant(w0), ey = Exposant(wm);
  const bool logX = w0.Graduation == gLog, logY = wm.Graduation == gLog;
  // The prefix completes the environment name, as in semilogxaxis, and must be the same at \begin
  // and \end. Only gLog counts as logarithmic; other graduations use a plain axis.
  const std::string genre = logX && logY ? "loglog" : logX ? "semilogx" : logY ? "semilogy" : "";
  // This curve supplies the title and axis labels: the first one of world m, else the graph's
  // first. It stays null for a graph without curves, and the labels are then empty.
  const TCourbe* I = nullptr;
  for (int r = 0; r < g.courbes.Count() && !I; ++r)
    if (g.courbes[r]->iMondeC == m) I = g.courbes[r];
  if (!I && g.courbes.Count() > 0) I = g.courbes[0];
  AjouteLigneLatex("\\begin{" + genre + "axis}[");
  AjouteLigneLatex("height=8cm,width=12cm");
  if (m == 1)
    AjouteLigneLatex(g.OptionGraphe.contient(OgZeroGradue) ? ",axis x line=center,axis y line=center"
                                                           : ",axis x line=bottom,axis y line=left");
  else
    AjouteLigneLatex(",axis x line=none,axis y line=right");
  AjouteLigneLatex(",xmin=" + F(Physique(w0, w0.mini) / ex) + ",xmax=" + F(Physique(w0, w0.maxi) / ex));
  AjouteLigneLatex(",ymin=" + F(Physique(wm, wm.mini) / ey) + ",ymax=" + F(Physique(wm, wm.maxi) / ey));
  if (g.OptionGraphe.contient(OgQuadrillage)) AjouteLigneLatex(",grid=major");
  auto& c = ctx();
  const Tpage* page = I && I->Pag >= 1 && I->Pag <= c.NbrePages ? c.pages[I->Pag].get() : nullptr;
  AjouteLigneLatex(",title={" + TexteVersLatex(page ? page->TitrePage() : std::string()) + "}");
  // On a decibel axis "(dB)" takes the place of the unit; a missing quantity gives an empty label.
  auto titre = [&](Tgrandeur* q, double e, bool dB) {
    if (!q) return std::string();
    return TexteVersLatex(TitreAff(*q) + (dB ? " (dB)" : " " + q->UniteAxe(e)));
  };
  if (m == 1) AjouteLigneLatex(",xlabel={" + titre(I ? I->varX : nullptr, ex, false) + "}");
  AjouteLigneLatex(",ylabel={" + titre(I ? I->varY : nullptr, ey, wm.Graduation == gdB) + "}");
  AjouteLigneLatex("]");
  for (int r = 0; r < g.courbes.Count(); ++r) {
    const TCourbe& k = *g.courbes[r];
    if (k.iMondeC != m || !k.valX || !k.valY) continue;
    // The index r runs over the whole graph, not this world, so the two axes never write to the
    // same file.
    const std::string nom = base + std::to_string(r) + ".txt";
    if (!EcritFichier(g, nom, DonneesCourbe(g, k, ex, ey))) return false;
    const std::string couleur = NomCouleurLatex(k.Couleur);
    std::string l = "\\addplot[draw=" + couleur;
    const bool point = k.trace.contient(trPoint), trait = k.trace.contient(trLigne);
    // A curve with both line and points gets neither option here: the line stays and the marks are
    // added below.
    if (!trait) l += ",only marks";
    if (trait && !point) l += ",mark=none,smooth";
    if (point) {
      switch (k.Motif) {
        case mIncert: l += ",error bars/.cd,y dir=both, y explicit,x dir=both, x explicit,error mark=none"; break;
        case mEchantillon: l += ",ycomb,mark=*"; break;
        case mHisto: l += ",ybar,bar width=5pt,ybar interval=0"; break;
        case mSpectre: l += ",ycomb"; break;
        default:
          if (k.Motif > mPixel) {
            l += ",mark=*";
          } else {
            l += std::string(",mark=") + NomMotifLatex(k.Motif);
            if (k.Motif == mCerclePlein || k.Motif == mCarrePlein) l += ",mark options={fill=" + couleur + "}";
            if (k.Motif == mPixel) l += ",mark options={xscale=1,yscale=1}";
          }
      }
    }
    l += point && k.Motif == mIncert ? "] table[x error index=2,y error index=3]" : "] file";
    // Only the file name goes into the LaTeX text, without its folder, so the data files must be
    // found from where the document is compiled.
    l += " {" + QFileInfo(QString::fromStdString(nom)).fileName().toStdString() + "};";
    AjouteLigneLatex(l);
  }
  if (m == 1) {
    const int p = c.pageCourante;
    if (p >= 0 && p < static_cast<int>(g.Equivalences.size())) {
      std::vector<std::string> lignes;
      for (int i = 0; i < g.Equivalences[p].Count(); ++i) {
        // DrawLatex empties the list before filling it, so reusing it does not repeat the previous
        // equivalence.
        g.Equivalences[p][i]->DrawLatex(lignes);
        for (const std::string& l : lignes) AjouteLigneLatex(l);
      }
    }
  }
  AjouteLigneLatex("\\end{" + genre + "axis}");
  return true;
}

}  // namespace

bool VersLatex(TgrapheVex& g, const std::string& NomFichier, char suffixe) {
  // Leaves before any line is added, so the document gets no empty picture.
  if (!g.grapheOK) return false;
  // only the file name loses its characters outside plain ASCII: the folder stays as it is
  const QFileInfo info(QString::fromStdString(NomFichier));
  std::string nom = info.completeBaseName().toStdString();
  SupprimeNonAscii(nom);
  const QString dossier = info.path();
  // For "/tp/chute.tex" and suffix 'a', the curve of index 2 goes to "/tp/chutea2.txt". Only the
  // last extension is dropped, and a zero suffix adds nothing.
  std::string base = (dossier.isEmpty() ? std::string() : dossier.toStdString() + "/") + nom;
  if (suffixe) base += suffixe;
  AjouteLigneLatex("");
  AjouteLigneLatex("\\begin{tikzpicture}");
  bool ok = AxeLatex(g, 1, base);
  bool monde2 = false;
  for (int r = 0; r < g.courbes.Count(); ++r) monde2 = monde2 || g.courbes[r]->iMondeC == 2;
  if (ok && monde2) ok = AxeLatex(g, 2, base);
  std::vector<std::string> rien;
  for (int i = 0; i < g.Dessins.Count(); ++i) g.Dessins[i]->DrawLatex(rien);
  AjouteLigneLatex("\\end{tikzpicture}");
  AjouteLigneLatex("");
  return ok;
}

void Tdessin::DrawLatex(std::vector<std::string>& latexStr) const {
  // annotations have no LaTeX form: the picture shows the curves and the equivalences
  (void)latexStr;
}

// Returns the lines instead of appending them to the document, so the caller decides where they
// go: inside the axis, whose coordinates they use. A world outside 1 to 10 is treated as world 1.
void Tequivalence::DrawLatex(std::vector<std::string>& latexStr) const {
  latexStr.clear();
  if (!Fgraphe) return;
  TgrapheVex& g = *Fgraphe;
  const TindiceMonde m = mondepH >= 1 && mondepH <= 10 ? mondepH : 1;
  const Tmonde& w0 = g.monde[0];
  const Tmonde& wm = g.monde[m];
  const double ex = Exposant(w0), ey = Exposant(wm);
  auto texte = [](const Tmonde& w, double v) {
    const double e = Exposant(w);
    return TexteVersLatex((w.Axe ? w.Axe->formatNombre(v / e) : formatReel(v / e)) + " ");
  };
  auto X = [&](double v) { return F(v / ex); };
  auto Y = [&](double v) { return F(v / ey); };
  const std::string ty = texte(wm, phe), tx = texte(w0, ve);
  // The reminder line starts from the axis that carries its value: the right edge for world 2, the
  // left otherwise.
  const double x0 = m == 2 ? Physique(w0, w0.maxi) : Physique(w0, w0.mini);
  const double ymin = Physique(wm, wm.mini);
  const std::string style = std::string(NomCouleurLatex(pen.couleur)) + "," + NomStyleLatex(reglagesGraphe().penStyleTangente);
  auto droite = [&](double x, double y, double xMin, double yMin, double xMax, double yMax) {
    double xa, ya, xb, yb;
    if (CoupeDroite(x, y, pente, xMin, yMin, xMax, yMax, xa, ya, xb, yb))
      latexStr.push_back("\\draw[" + style + "] (" + X(xa) + "," + Y(ya) + ") -- (" + X(xb) + "," + Y(yb) + ");");
  };
  switch (ligneRappel) {
    case lrEquivalence:
    case lrEquivalenceManuelle: {
      latexStr.push_back("\\draw[dotted] (" + X(x0) + "," + Y(phe) + ") node[above right] {" + ty + "} -- (" + X(ve) +
                         "," + Y(phe) + ") -- (" + X(ve) + "," + Y(ymin) + ") node[above right] {" + tx + "} ;");
      // The box is twice the gap between the two points: x1 = 4 and x2 = 8 give 2 to 10, y1 = 3
      // and y2 = 9 give 0 to 12. Three parallels of slope pente are cut to it, through both points
      // and the equivalence.
      const double dx = (x2 - x1) / 2, milieu = (y1 + y2) / 2, dy = std::fabs(y2 - y1);
      for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}, std::pair{ve, phe}})
        droite(x, y, x1 - dx, milieu - dy, x2 + dx, milieu + dy);
      break;
    }
    case lrTangente: {
      double xa = Physique(w0, w0.mini), xb = Physique(w0, w0.maxi), ya = ymin, yb = Physique(wm, wm.maxi);
      // A reversed axis has its minimum above its maximum; without the swap dx or dy would be
      // negative and the box inside out.
      if (xa > xb) std::swap(xa, xb);
      if (ya > yb) std::swap(ya, yb);
      const double l = reglagesGraphe().largeurTangente;
      const double dx = l * (xb - xa), dy = l * (yb - ya);
      // The tangent extends a fraction of the axis on each side without leaving it: on 0 to 10
      // with a fraction of 0.2, a point at 9 gives 7 to 10.
      droite(ve, phe, std::max(ve - dx, xa), std::max(phe - dy, ya), std::min(ve + dx, xb), std::min(phe + dy, yb));
      // UnitePente is shared by the whole graph, so it must be set for this world before the slope
      // is formatted.
      g.SetUnitePente(m);
      const std::string p = g.UnitePente ? g.UnitePente->FormatNomPenteUnite(pente) : formatReel(pente);
      latexStr.push_back("\\draw (" + X(ve) + "," + Y(phe) + ") node[above right] {" + TexteVersLatex(p) + "} ;");
      break;
    }
    case lrXdeY:
    case lrReticule:
      latexStr.push_back("\\draw (" + X(x0) + "," + Y(phe) + ") node[above right] {" + ty + "} -- (" + X(ve) + "," +
                         Y(phe) + ") (" + X(ve) + "," + Y(ymin) + ") node[above right] {" + tx + "} ;");
      break;
    default: break;
  }
}
