// The window's state in the document: gathered into the section record to be written, and applied from the
// record once read (kv3 section "GRAPHE VAR", kvx element "Graphe").
#include <QAction>
#include <QDomElement>
#include <QMdiSubWindow>
#include <QToolButton>

#include "base/Reglages.h"
#include "blocs/BlocsGraphe.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "fileio/FichierTexte.h"
#include "indicateur/Indicateur.h"
#include "model/ReglagesGraphe.h"
#include "sectionxml/SectionXml.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/animation/PanneauAnimation.h"

using namespace sectiongv;

// The record starts as a copy of sectionLue, the last one applied, so that fields not set below go
// out as they came in. The window is left unchanged. LitConfig and LitConfigXML also call this to
// get the record into which a file is then read.
sectiongv::TsectionGrapheVar TFgrapheVariab::Section() const {
  auto& c = ctx();
  const auto& r = reglagesGraphe();
  TsectionGrapheVar s = sectionLue;
  for (int i = 1; i <= NbreOrdonnees; ++i) s.couleurDefaut[i] = static_cast<int32_t>(r.couleurCoord[i]);
  const TlisteIndicateurs* liste = listeIndicateursDocument();
  for (int ig = 1; ig <= NbreGraphes; ++ig) {
    const TgrapheVex& g = *Graphes[ig];
    Tgraphe& G = s.graphe[ig];
    // Graph 1 is written in every case, graphs 2 and 3 only when their box is shown and residuals
    // are off. The fields are filled in whatever the answer.
    G.aEcrire = ig == 1 || (PaintBox[ig]->isVisibleTo(this) && !ResidusItem->isChecked());
    G.NbreOrdonnee = std::clamp(g.NbreOrdonnee, 0, NbreOrdonnees);
    for (int i = 1; i <= NbreOrdonnees; ++i) {
      const TCoordonnee& co = g.coordonnee[i];
      // The values are matched to the fields by position, so this order must follow that of the
      // structure. The colour keeps its low 24 bits and the trace the bits of MasqueTrace, as when
      // AppliqueSection reads them back.
      G.ordonnee[i] = {static_cast<int>(co.Ligne), static_cast<int32_t>(co.couleur & 0xFFFFFF),
                       static_cast<int>(co.Motif), co.nomX, co.nomY, co.Trace.bits & MasqueTrace, co.iMondeC};
    }
    for (int m = 0; m < sectiongv::NbreMondes; ++m) {
      const Tmonde& w = g.monde[m];
      G.Graduation[m] = static_cast<int>(w.Graduation);
      G.zeroInclus[m] = w.zeroInclus;
      G.axeInverse[m] = w.axeInverse;
      G.minDefaut[m] = w.minDefaut;
      G.maxDefaut[m] = w.maxDefaut;
    }
    G.OptionGraphe = g.OptionGraphe.bits & MasqueOptionGraphe;
    G.OptionModele = g.OptionModele.bits & MasqueOptionModele;
    G.superposePage = g.superposePage;
    G.FilDeFer = g.FilDeFer;
    // The graph holds a pointer, the record a position in the document's list. -1 stands for no
    // indicator, and also for a pointer the list does not contain. AppliqueSection turns -1 or a
    // position past the end into a null pointer.
    G.indicateur = -1;
    if (liste && g.indicateur)
      for (size_t k = 0; k < liste->indicateurs.size(); ++k)
        if (liste->indicateurs[k].get() == g.indicateur) G.indicateur = static_cast<int>(k);
    G.PasPoint = g.PasPoint;
    G.zeroPolaire = g.zeroPolaire;
    G.useDefault = g.useDefault;
    G.MiniTemps = g.MiniTemps;
    G.MaxiTemps = g.MaxiTemps;
    for (int k = 0; k < 2; ++k) {
      // Entries 0 and 1 of the record are cursors 4 and 5 of the graph. The quantity is written by
      // name, empty when there is none, and AppliqueSection looks the name up again.
      const TcurseurOsc& o = g.CurseurOsc[4 + k];
      G.reticule[k] = {o.xi, o.yi, o.indexPoint, o.valeurX, o.valeurY, o.indexCourbe, o.mondeC,
                       o.grandeurY ? o.grandeurY->nom : std::string()};
    }
    G.optionCurseur = g.optionCurseur.bits & 31u;
  }
  Toptions& o = s.options;
  o.tracePointDefaut = r.tracePointDefaut;
  o.ordreSpline = r.ordreSpline;
  o.taillePoint = r.taillePoint;
  o.AffIncertitude = r.traceIncertitudes;
  o.widthEcran = r.widthEcran;
  o.reperePage = r.reperePage;
  o.AjusteOrigine = reglages().AjusteOrigine;
  o.identification = Graphes[1]->identificationPages;
  s.outil = Curseur == curReticuleData ? OutilReticuleData : OutilSelect;
  // PanneauModeleOuvert cannot be called on a const window, hence the cast.
  s.ecritModeleCalc = etatModele.contient(ModeleDefini) && const_cast<TFgrapheVariab*>(this)->PanneauModeleOuvert();
  s.nbrePages = std::clamp(c.NbrePages, 0, NbrePages);
  s.grapheParPage = grapheParPage;
  // The page number is tested first, so c.pages is not read past NbrePages; the remaining flags
  // become false.
  for (int p = 1; p <= NbrePages; ++p) s.ModeleCalc[p] = p <= c.NbrePages && c.pages[p]->ModeleCalcule;
  PanelAnimation->EcritSection(s);
  s.fenetre.present = false;
  // The frame is recorded in disposition 4 only, the one AppliqueSection sets before placing it.
  // The state is 2 for maximized, 1 for minimized and 0 otherwise, followed by top, left, width
  // and height. The r declared inside is the frame's rectangle and hides the settings of the same
  // name.
  if (hote_->Disposition() == 4)
    if (const QWidget* cadre = parentWidget()) {
      const QRect r = cadre->geometry();
      s.fenetre = {true, cadre->isMaximized() ? 2 : cadre->isMinimized() ? 1 : 0, r.top(), r.left(), r.width(),
                   r.height()};
    }
  return s;
}

// The record may come from a file, so enumerations are clamped before their cast, option sets are
// masked and positions are checked against their list. The method requests no drawing: it marks
// each graph as changed, and the next paint rebuilds the curves.
void TFgrapheVariab::AppliqueSection(const TsectionGrapheVar& s) {
  auto& r = reglagesGraphe();
  const TlisteIndicateurs* liste = listeIndicateursDocument();
  for (int ig = 1; ig <= NbreGraphes; ++ig) {
    TgrapheVex& g = *Graphes[ig];
    const Tgraphe& G = s.graphe[ig];
    for (int i = 1; i <= NbreOrdonnees; ++i) {
      TCoordonnee& co = g.coordonnee[i];
      const Tordonnee& o = G.ordonnee[i];
      // A kind outside the enumeration goes to the nearest end: -1 becomes 0, and a number too
      // large becomes NbreLignes - 1.
      co.Ligne = static_cast<Tligne>(std::clamp(o.Ligne, 0, NbreLignes - 1));
      co.couleur = static_cast<TColor>(o.couleur) & 0xFFFFFF;
      co.Motif = static_cast<Tmotif>(std::clamp(o.Motif, 0, NbreMotifs - 1));
      co.nomX = o.nomX;
      co.nomY = o.nomY;
      co.Trace.bits = o.Trace & MasqueTrace;
      co.Trace.retire(trSonagramme);
      // World 0 belongs to the abscissa, so an ordinate read with 0 goes to world 1.
      co.iMondeC = std::clamp(o.iMonde, 1, sectiongv::NbreMondes - 1);
      // The record knows quantities by name only. Their codes are looked up in the current
      // document and serve below to find the axis of each world.
      co.codeX = IndexNom(co.nomX);
      co.codeY = IndexNom(co.nomY);
    }
    for (int m = 0; m < sectiongv::NbreMondes; ++m) {
      Tmonde& w = g.monde[m];
      w.Graduation = static_cast<Tgraduation>(std::clamp(G.Graduation[m], 0, NbreGraduations - 1));
      w.zeroInclus = G.zeroInclus[m];
      w.axeInverse = G.axeInverse[m];
      w.minDefaut = G.minDefaut[m];
      w.maxDefaut = G.maxDefaut[m];
      // Without this, a world that no ordinate uses any more would keep the quantity of the
      // previous configuration. The loop further down fills in the worlds in use.
      w.Axe = nullptr;
    }
    g.OptionGraphe.bits = G.OptionGraphe & MasqueOptionGraphe;
    g.OptionModele.bits = G.OptionModele & MasqueOptionModele;
    g.superposePage = G.superposePage;
    g.FilDeFer = G.FilDeFer;
    g.indicateur = liste && G.indicateur >= 0 && G.indicateur < static_cast<int>(liste->indicateurs.size())
                       ? liste->indicateurs[G.indicateur].get()
                       : nullptr;
    g.PasPoint = std::max(G.PasPoint, 1);
    g.zeroPolaire = G.zeroPolaire;
    g.useDefault = G.useDefault;
    g.MiniTemps = G.MiniTemps;
    g.MaxiTemps = G.MaxiTemps;
    for (int k = 0; k < 2; ++k) {
      TcurseurOsc& o = g.CurseurOsc[4 + k];
      const Treticule& t = G.reticule[k];
      const TcodeGrandeur q = t.nom.empty() ? grandeurInconnue : IndexNom(t.nom);
      o.xi = t.xi;
      o.yi = t.yi;
      o.indexPoint = std::max(t.indexPoint, 0);
      o.valeurX = t.valeurX;
      o.valeurY = t.valeurY;
      o.indexCourbe = t.indexCourbe;
      // a quantity the document no longer has: no quantity and no world
      o.grandeurY = q != grandeurInconnue ? grandeur(q) : nullptr;
      o.mondeC = o.grandeurY ? std::clamp(t.monde, 0, sectiongv::NbreMondes - 1) : 0;
    }
    g.optionCurseur.bits = G.optionCurseur & 31u;
    // the scales found again for the worlds in use
    for (int i = 1; i <= NbreOrdonnees; ++i) {
      const TCoordonnee& co = g.coordonnee[i];
      // An ordinate whose quantity is unknown sets no axis. If no other ordinate uses its world,
      // the axis stays null as cleared above.
      if (co.codeY == grandeurInconnue || co.codeY >= NbreSlots) continue;
      g.monde[co.iMondeC].Axe = grandeur(co.codeY);
      g.monde[co.iMondeC].defini = false;
      if (i == 1 && co.codeX != grandeurInconnue && co.codeX < NbreSlots) g.monde[0].Axe = grandeur(co.codeX);
    }
    if (!g.useDefaultX) g.monde[0].defini = false;
    // With gmXY pending, ReconstruitCourbes does not keep the existing curves at the next paint.
    g.modif.ajoute(gmXY);
  }
  const Toptions& o = s.options;
  r.tracePointDefaut = std::clamp(o.tracePointDefaut, 0, 2);
  r.ordreSpline = o.ordreSpline;
  r.taillePoint = o.taillePoint;
  r.traceIncertitudes = o.AffIncertitude;
  r.widthEcran = o.widthEcran;
  r.reperePage = std::clamp(o.reperePage, 0, 2);
  reglages().AjusteOrigine = o.AjusteOrigine;
  for (int i = 1; i <= 3; ++i) Graphes[i]->identificationPages = o.identification;
  IncertBtn->setChecked(o.AffIncertitude);
  AffIncert->setChecked(o.AffIncertitude);
  nbreGraphe = static_cast<TnbreGraphe>(std::clamp(s.nbreGraphe, 0, 2));
  configCharge = s.configCharge;
  grapheParPage = s.grapheParPage;
  for (int p = 1; p <= NbrePages; ++p) ModeleCalc[p] = s.ModeleCalc[p];
  if (s.outil == OutilReticuleModele) SetCurseur(curReticuleModele);
  // A record without a positive size leaves the window where it is. The geometry is set before the
  // maximized or minimized state, so that the recorded size is the one the frame has in its normal
  // state.
  if (s.fenetre.present && s.fenetre.largeur > 0 && s.fenetre.hauteur > 0) {
    hote_->SetDisposition(4);
    if (QWidget* cadre = parentWidget()) {
      cadre->setGeometry(s.fenetre.gauche, s.fenetre.haut, s.fenetre.largeur, s.fenetre.hauteur);
      if (s.fenetre.etat == 2) cadre->showMaximized();
      else if (s.fenetre.etat == 1) cadre->showMinimized();
    }
  }
  PanelAnimation->LitSection(s);
  // what the window does not read yet is kept for the next save
  sectionLue = s;
  // Section() copies sectionLue without setting this flag, so leaving it on would carry it into
  // the next record.
  sectionLue.configCharge = false;
}

// Slot 0 is null so that the graphs keep their numbers 1 to 3. The bundle holds plain pointers to
// graphs the window owns; the methods below build one for a single read or write and do not keep
// it.
TblocsGraphe TFgrapheVariab::Blocs() {
  return TblocsGraphe({nullptr, Graphes[1].get(), Graphes[2].get(), Graphes[3].get()}, transferts,
                      listeIndicateursDocument());
}

void TFgrapheVariab::EcritConfig(TFichierTexte& f) {
  const TblocsGraphe blocs = Blocs();
  EcritSection(f, Section(), &blocs);
}

void TFgrapheVariab::LitConfig(TFichierTexte& f) {
  // before the first block: one graph, the selection tool, no page's model computed
  majFichierEnCours = true;
  SetCurseur(curSelect);
  // The record starts from the window's present state, so what LitSection does not set keeps its
  // current value. The assignments that follow are the exceptions: those fields start from a fixed
  // value instead.
  TsectionGrapheVar s = Section();
  s.nbreGraphe = 0;
  s.ModeleCalc.fill(false);
  s.options.widthEcran = 1;
  s.outil = OutilSelect;
  s.animation.clear();
  s.animationTemporelle = false;
  s.fenetre.present = false;
  TblocsGraphe blocs = Blocs();
  LitSection(f, s, &blocs);
  AppliqueSection(s);
}

void TFgrapheVariab::EcritConfigXML(QDomElement& noeud) {
  const TblocsGraphe blocs = Blocs();
  EcritSectionXml(noeud, Section(), &blocs);
}

void TFgrapheVariab::LitConfigXML(const QDomElement& noeud) {
  // While this is set, RedessineGraphe and PaintBoxPaint return at once. The method ends with it
  // still set, so nothing is painted until it is cleared elsewhere.
  majFichierEnCours = true;
  SetCurseur(curSelect);
  // Fewer fields are reset than in LitConfig: only the computed models and the tool. The number of
  // graphs, the animation and the frame start from what Section() gives.
  TsectionGrapheVar s = Section();
  s.ModeleCalc.fill(false);
  s.outil = OutilSelect;
  TblocsGraphe blocs = Blocs();
  LitSectionXml(noeud, s, &blocs);
  AppliqueSection(s);
  // AppliqueSection undefines only the worlds whose quantity was found. Here worlds 0 to 3 of the
  // three graphs are undefined whatever they show.
  for (int ig = 1; ig <= 3; ++ig)
    for (int m = 0; m <= 3; ++m) Graphes[ig]->monde[m].defini = false;
}

// Only graph 1 and the shared settings are changed. An option without a value leaves the present
// setting alone, which is why the two helpers below test for a value before its truth.
void TFgrapheVariab::AppliqueOptionsEchange(const TgrapheEchange& o) {
  TgrapheVex& g = *Graphes[1];
  auto& r = reglagesGraphe();
  auto option = [&g](const std::optional<bool>& v, ToptionGraphe opt) {
    if (!v) return;
    if (*v) g.OptionGraphe.ajoute(opt);
    else g.OptionGraphe.retire(opt);
  };
  auto graduation = [](Tmonde& m, const std::optional<bool>& v, Tgraduation oui) {
    if (v) m.Graduation = *v ? oui : gLin;
  };
  if (!o.nomX.empty()) {
    // Ordinates beyond the list of abscissas take the first one: with the names t and x, ordinate
    // 1 goes on t, ordinate 2 on x, and the following ones on t again.
    for (int j = 1; j <= MaxOrdonnee; ++j)
      g.coordonnee[j].nomX = static_cast<size_t>(j) <= o.nomX.size() ? o.nomX[static_cast<size_t>(j - 1)] : o.nomX[0];
  }
  if (o.horizontalLineaire) g.monde[0].Graduation = gLin;
  if (!o.nomY.empty()) {
    const int n = std::min<int>(static_cast<int>(o.nomY.size()), MaxOrdonnee);
    // The loop runs past n on purpose: ordinates left over from the previous setting get an empty
    // name.
    for (int j = 1; j <= MaxOrdonnee; ++j) {
      TCoordonnee& k = g.coordonnee[j];
      k.nomY = j <= n ? o.nomY[static_cast<size_t>(j - 1)] : std::string();
      if (j <= n && static_cast<size_t>(j) <= o.mondeY.size()) {
        // World 0 is the abscissa's, so the range starts at 1. The world is made linear here, and
        // the logarithm and decibel options must therefore be applied after this loop.
        k.iMondeC = static_cast<TindiceMonde>(std::clamp(o.mondeY[static_cast<size_t>(j - 1)], 1, static_cast<int>(g.monde.size()) - 1));
        g.monde[k.iMondeC].Graduation = gLin;
      }
    }
    g.NbreOrdonnee = n;
  }
  for (size_t j = 1; j < o.logMonde.size() && j < g.monde.size(); ++j)
    graduation(g.monde[j], o.logMonde[j], gLog);
  // Decibels come after logarithms, so a world with both turned on ends in gdB.
  for (size_t j = 1; j < o.decibel.size() && j < g.monde.size(); ++j)
    graduation(g.monde[j], o.decibel[j], gdB);
  graduation(g.monde[0], o.logX, gLog);
  if (o.zeroX) g.monde[0].zeroInclus = *o.zeroX;
  for (size_t j = 1; j < o.zeroY.size() && j < g.monde.size(); ++j)
    if (o.zeroY[j]) g.monde[j].zeroInclus = *o.zeroY[j];
  option(o.analyseurLogique, OgAnalyseurLogique);
  option(o.grille, OgQuadrillage);
  option(o.orthonorme, OgOrthonorme);
  option(o.polaire, OgPolaire);
  // Zero and negative sizes are ignored and large ones are cut: 35 gives 20.
  if (o.taillePoint && *o.taillePoint > 0) r.taillePoint = std::min(*o.taillePoint, 20);
  for (int j = 1; j <= MaxOrdonnee; ++j) {
    const auto u = static_cast<size_t>(j);
    if (o.couleur[u] && *o.couleur[u] >= 0) r.couleurCoord[u] = static_cast<TColor>(*o.couleur[u]);
    if (o.motif[u] && *o.motif[u] >= 0 && *o.motif[u] <= mLigneEuler) r.motifCoord[u] = static_cast<Tmotif>(*o.motif[u]);
    if (const auto& t = o.ligne[u]) {
      TsetTrace& trace = g.coordonnee[j].Trace;
      // The trace is emptied first, then built from the code: 1 gives points, 2 lines, 3 both and
      // 4 trSpirometrie. Another code leaves the trace empty.
      trace = TsetTrace();
      if (*t == 1 || *t == 3) trace.ajoute(trPoint);
      if (*t == 2 || *t == 3) trace.ajoute(trLigne);
      if (*t == 4) trace.ajoute(trSpirometrie);
      g.coordonnee[j].Ligne = LiDroite;
    }
  }
  // Placed after the world list, so that a common world wins over the worlds given one by one.
  if (o.ordonneesMemeMonde)
    for (int j = 1; j <= MaxOrdonnee; ++j) g.coordonnee[j].iMondeC = 1;
  // configCharge keeps ReconstruitCourbes from resetting the equivalence, and majFichierEnCours
  // holds back painting until it is cleared elsewhere.
  if (o.configCharge) configCharge = majFichierEnCours = true;
  g.modif.ajoute(gmXY);
}
