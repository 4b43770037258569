// The Fourier window's side table of peaks and the peak labels of the spectrum with their floating grid.
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "data/TableGrandeurs.h"
#include "fourier/GrapheFFT.h"
#include "fourier/UniteAffichee.h"
#include "model/Dessin.h"
#include "signal/Fft.h"
#include "model/GrapheVex.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"

// Fills the table of peaks, two columns per shown quantity, then puts labels and a small floating
// grid on the spectrum. CherchePicsTableau has InitTableau write the headings and the frequency
// scale, passes listePic[rang + 1] to the peak search and keeps the returned rows in
// lignesTableau_. AfficheHarmoniques works from listePic and from the scale stored in the
// frequency quantity, so it must run after the tables are filled. Labels carry identRaie, the mark
// by which they are later found and removed.
void TFGrapheFFT::InitTableau(int rang, TcodeGrandeur code, double fmax) {
  const int h = fontMetrics().height();
  ValeursGrid->verticalHeader()->setDefaultSectionSize(h + 6);
  const int colonnes = 2 * static_cast<int>(ListeY.size());
  if (ValeursGrid->columnCount() != colonnes) ValeursGrid->setColumnCount(colonnes);
  // Two heading rows and one data row at least; rows are only added here, since another quantity's
  // columns may already need more.
  if (ValeursGrid->rowCount() < 3) ValeursGrid->setRowCount(3);
  auto cellule = [this](int col, int ligne, const std::string& t) {
    // The table owns its items: setItem deletes the one it replaces, so refilling a cell leaks
    // nothing.
    ValeursGrid->setItem(ligne, col, new QTableWidgetItem(qs(t)));
  };
  Tgrandeur* fq = grandeur(cFrequence);
  Tgrandeur* g = grandeur(code);
  const int puissance = PuissanceAffichage(fmax);
  // Power and factor are stored in the frequency quantity itself, so headings, rows and the
  // floating grid share one scale. With a power of 3 the factor is 0.001 and a frequency of 2500
  // is listed as 2.5.
  fq->PuissAff = static_cast<int8_t>(puissance);
  fq->CoeffAff = std::pow(10.0, -puissance);
  cellule(2 * rang, 0, fq->nom);
  cellule(2 * rang, 1, UniteAffichee(*fq, puissance));
  // Placeholder in the first data row; the first peak found overwrites it, as peak k goes to row k
  // + 2.
  cellule(2 * rang, 2, "0");
  cellule(2 * rang + 1, 1, UniteAffichee(*g, g->PuissAff));
  cellule(2 * rang + 1, 0, g->nom);
}

void TFGrapheFFT::CherchePicsTableau(int rang, TcodeGrandeur code, const TspectreFFT& s, double FreqMax) {
  // Ranks count from 0 but peak lists from 1: rank 0 uses listePic[1] and table columns 0 and 1,
  // rank 1 uses listePic[2] and columns 2 and 3.
  if (rang < 0 || rang >= 6) return;
  // The last frequency of the spectrum decides the unit; an empty spectrum passes 0 rather than
  // reading before the array.
  InitTableau(rang, code, s.n > 0 ? s.F[s.n - 1] : 0);
  const TReglagesCalcul& r = reglages();
  // The period rule is handed on only with the rectangular window; with another window the search
  // gets false whatever the setting.
  const std::vector<TpicFFT> lignes = CherchePics(s.A, s.F, s.n, r.SeuilHarmonique,
                                                  r.ReglePeriode && r.FenetreFFT == fenetreRectangle, FreqMax, code,
                                                  listePic[rang + 1]);
  Tgrandeur* fq = grandeur(cFrequence);
  Tgrandeur* g = grandeur(code);
  const int n = static_cast<int>(lignes.size());
  if (ValeursGrid->rowCount() < n + 2) ValeursGrid->setRowCount(n + 2);
  for (int k = 0; k < n; ++k) {
    ValeursGrid->setItem(k + 2, 2 * rang, new QTableWidgetItem(qs(fq->formatNombre(lignes[k].f * fq->CoeffAff))));
    ValeursGrid->setItem(k + 2, 2 * rang + 1, new QTableWidgetItem(qs(g->formatNombre(lignes[k].h * g->CoeffAff))));
  }
  colonnesPics_ = std::max(colonnesPics_, rang + 1);
  lignesTableau_[static_cast<size_t>(rang)] = lignes;
}

// ---------------------------------------------------------------------------------------------------------------
// peak labels

void TFGrapheFFT::EffaceHarmoniques() {
  majRaiesAfaire = false;
  CurseurGrid->hide();
  TgrapheVex& F = *GrapheFrequence;
  // Runs backwards because a removal shifts the drawings after it; a forward loop would skip some.
  for (int k = F.Dessins.Count() - 1; k >= 0; --k)
    if (F.Dessins[k]->Identification == identRaie) F.SupprimeDessin(F.Dessins[k]);
}

// Anchors the label at the peak (x, y1) and sets its text at height y2. The drawing joins the
// graph here, and the pointer is returned so that the caller can set Identification.
Tdessin* TFGrapheFFT::NouvelleEtiquette(double x, double y1, double y2, double frequence, TColor couleur, int monde) {
  TgrapheVex& F = *GrapheFrequence;
  auto* d = new Tdessin(&F);
  d->isTexte = true;
  d->avecLigneRappel = false;
  d->MotifTexte = mtNone;
  d->hauteur = 2;
  d->NumPage = 0;
  d->vertical = false;
  d->pen.couleur = couleur;
  d->x1 = d->x2 = x;
  d->y1 = y1;
  d->y2 = y2;
  d->iMonde = monde;
  if (Tgrandeur* fq = grandeur(cFrequence)) d->Texte = {fq->formatValeurEtUnite(frequence)};
  F.Dessins.Add(d);
  return d;
}

void TFGrapheFFT::AjouteEtiquetteRaie(double f, double h, double yTexte, TColor couleur, int monde) {
  NouvelleEtiquette(f, h, yTexte, f, couleur, monde)->Identification = identRaie;
}

// Old labels go first, even when an early return follows, so switching the display off also clears
// it. The grid, hidden by that same call, comes back only if it has rows to show.
void TFGrapheFFT::AfficheHarmoniques() {
  EffaceHarmoniques();
  const TReglagesCalcul& r = reglages();
  TgrapheVex& F = *GrapheFrequence;
  if (r.NbreHarmoniqueAff <= 0 || !r.HarmAff || SonagrammeBtn->isChecked()) return;
  // Lifts the text above its line by 1/32 of the axis top: 2 units when the top is 64.
  const double decalage = F.monde[1].maxi / 32;
  Tgrandeur* fq = grandeur(cFrequence);
  const Tgrandeur* g1 = grandeur(indexFonction);
  if (!fq || !g1) return;
  // the floating grid lists the first shown quantity's labelled peaks
  std::vector<TpicFFT> grille;
  const bool analyseur = F.OptionGraphe.contient(OgAnalyseurLogique);
  for (int i = 1; i <= F.NbreOrdonnee; ++i) {
    const TlistePic& liste = listePic[i];
    const int n = std::min(r.NbreHarmoniqueAff, liste.nbre());
    for (int k = 0; k < n; ++k) {
      const double f = liste.picsF[k], h = liste.picsH[k];
      // Peaks to the right of the visible range get neither label nor grid row, and an infinite or
      // undefined value cannot be placed.
      if (f > F.monde[0].maxi || !std::isfinite(f) || !std::isfinite(h)) continue;
      // On a decibel axis a constant factor is a constant shift, 1.03 being about 0.26 dB, whereas
      // a linear axis needs an added offset. With the logic analyser option each ordinate has its
      // own axis, numbered up to 10; otherwise the labels use axis 1.
      AjouteEtiquetteRaie(f, h, F.monde[1].Graduation == gdB ? h * 1.03 : h + decalage, F.coordonnee[i].couleur,
                          analyseur ? std::min(i, 10) : 1);
      if (i == 1) grille.push_back({f, h});
    }
  }
  CurseurGrid->setRowCount(static_cast<int>(grille.size()) + 2);
  auto cellule = [this](int ligne, int col, const std::string& t) {
    CurseurGrid->setItem(ligne, col, new QTableWidgetItem(qs(t)));
  };
  Tgrandeur* g = grandeur(indexFonction);
  cellule(0, 0, fq->nom);
  cellule(0, 1, g->nom);
  cellule(1, 0, UniteAffichee(*fq, fq->PuissAff));
  cellule(1, 1, UniteAffichee(*g, g->PuissAff));
  for (size_t k = 0; k < grille.size(); ++k) {
    cellule(static_cast<int>(k) + 2, 0, fq->formatNombre(grille[k].f * fq->CoeffAff));
    cellule(static_cast<int>(k) + 2, 1, g->formatNombre(grille[k].h * g->CoeffAff));
  }
  if (grille.empty()) return;
  PlaceCurseurGrid();
  CurseurGrid->show();
  CurseurGrid->raise();
}

// Pins the grid 4 pixels inside the top right corner of the paint box, in the coordinates of
// PanelCourbes_, which must be an ancestor of the box for mapTo to work. Five rows of 20 ask for
// 104 pixels; in a box 90 high the grid gets 82, and the limit never falls below 40.
void TFGrapheFFT::PlaceCurseurGrid() {
  const int h = CurseurGrid->verticalHeader()->defaultSectionSize() * CurseurGrid->rowCount() + 4;
  const int w = 164;
  const QPoint coin = PaintBoxFrequence->mapTo(PanelCourbes_, QPoint(PaintBoxFrequence->width() - w - 4, 4));
  CurseurGrid->setGeometry(coin.x(), coin.y(), w, std::min(h, std::max(PaintBoxFrequence->height() - 8, 40)));
}
