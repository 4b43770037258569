// The Fourier window's section of the documents: the record filled from the window, read or written by the
// section's own code, then applied.
#include <QDomElement>
#include <QSplitter>
#include <QToolButton>

#include "base/Reglages.h"
#include "blocs/DessinsFourier.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "documents/ui/PlaceFenetre.h"
#include "formula/Compilation.h"
#include "fourier/GrapheFFT.h"
#include "fourier/HoteFourier.h"
#include "fourier/OptionsFFTDlg.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "sectionxml/SectionFourierXml.h"

using namespace sectionfft;

namespace {

// The window's frame in the frame area (the window itself when alone).
QWidget* Cadre(TFGrapheFFT& w) { return w.parentWidget() ? w.parentWidget() : &w; }

}  // namespace

// Gathers into one record what is spread over the window, the calculation settings, the graph
// settings and the options dialog. Both readers also start from it, so a value that the document
// does not set keeps its current state.
TsectionFourier TFGrapheFFT::Section() const {
  const TReglagesCalcul& r = reglages();
  const TgrapheVex& F = *GrapheFrequence;
  TsectionFourier s;
  s.ListeY = ListeY;
  if (const Tgrandeur* f = grandeur(cFrequence)) s.nomFrequence = f->nom;
  s.superposePage = superpose_;
  s.graduation = F.monde[1].Graduation;
  s.MinidB = F.monde[1].MinidB;
  if (const Tpage* p = ctx().pageCouranteP()) s.nbreLignes = p->nmes();
  s.PrecisionFFT = r.SeuilHarmonique;
  s.enveloppeSpectre = enveloppeSpectre;
  s.sonagramme = SonagrammeBtn->isChecked();
  s.OptimiseNbreHarm = r.Optimise;
  s.ordonneeFFT = OptionsFFTDlg->OrdonneeFFT;
  s.ContinuInclus = ContinuInclus;
  s.temps = TempsBtn->isChecked();
  const QList<int> hauteurs = SplitterTemps->sizes();
  // The splitter reports one size per pane, the second being the one saved; any other count saves
  // 0, which AppliqueSection takes as no height to restore.
  s.hauteurTemps = hauteurs.size() == 2 ? hauteurs[1] : 0;
  s.DecadedB = static_cast<int>(reglagesGraphe().decadesSonagramme);
  s.NbreHarmAff = r.NbreHarmoniqueAff;
  s.PasSonAff = r.PasSonagramme;
  s.PasSonCalcul = r.FacteurSonagramme;
  s.FreqSonMax = r.FreqMaxSonagramme;
  s.FenetreFFT = r.FenetreFFT;
  // The frame's place is recorded in disposition 4 only; otherwise the record's default stands.
  if (hote_->Disposition() == 4) {
    const QWidget* cadre = parentWidget() ? parentWidget() : this;
    // For a minimised or maximised frame the normal geometry is kept, the one it returns to when
    // restored. The state is coded 0 normal, 1 minimised, 2 maximised, and top comes before left.
    const QRect g = cadre->isMinimized() || cadre->isMaximized() ? cadre->normalGeometry() : cadre->geometry();
    s.place = {true, cadre->isMinimized() ? 1 : cadre->isMaximized() ? 2 : 0, g.y(), g.x(), g.width(), g.height()};
  }
  return s;
}

// Puts the record back where Section found it. setChecked does not emit clicked, so checking the
// sonagram button here does not start the rebuild attached to a user's click.
void TFGrapheFFT::AppliqueSection(const TsectionFourier& s) {
  TReglagesCalcul& r = reglages();
  TgrapheVex& F = *GrapheFrequence;
  if (s.listeYLue) ListeY = s.ListeY;
  if (Tgrandeur* f = grandeur(cFrequence); f && s.nomFrequenceLu && s.nomFrequence != f->nom) {
    // a name another quantity holds, or no name at all, would make the document's formulas ambiguous
    const std::string message = ctx().MessageErreur;
    if (NomCorrect(s.nomFrequence, cFrequence)) f->nom = s.nomFrequence;
    ctx().MessageErreur = message;
  }
  superpose_ = s.superposePage;
  F.superposePage = GrapheTemps->superposePage = superpose_;
  F.monde[1].Graduation = static_cast<Tgraduation>(s.graduation);
  F.monde[1].MinidB = s.MinidB;
  r.SeuilHarmonique = s.PrecisionFFT;
  enveloppeSpectre = s.enveloppeSpectre;
  SonagrammeBtn->setChecked(s.sonagramme);
  r.Optimise = s.OptimiseNbreHarm;
  OptionsFFTDlg->OrdonneeFFT = s.ordonneeFFT;
  ContinuInclus = s.ContinuInclus;
  TempsBtn->setChecked(s.temps);
  reglagesGraphe().decadesSonagramme = s.DecadedB;
  r.NbreHarmoniqueAff = s.NbreHarmAff;
  r.PasSonagramme = s.PasSonAff;
  r.FacteurSonagramme = s.PasSonCalcul;
  r.FreqMaxSonagramme = s.FreqSonMax;
  r.FenetreFFT = s.FenetreFFT;
  MajDisposition();
  // Read after MajDisposition, so that the sizes are those of the arrangement just applied.
  const QList<int> hauteurs = SplitterTemps->sizes();
  if (s.temps && s.hauteurTemps > 0 && hauteurs.size() == 2) {
    const int total = hauteurs[0] + hauteurs[1];
    // The second pane takes at most nine tenths of the room: with 400 pixels in all, a saved
    // height of 500 becomes 360 and leaves 40 to the first pane.
    const int h = std::min(s.hauteurTemps, total * 9 / 10);
    SplitterTemps->setSizes({total - h, h});
  }
  if (s.place.present) {
    TplaceFenetre place;
    // The order is fixed: state, top, left, width, height.
    place.champs = {s.place.etat, s.place.haut, s.place.gauche, s.place.largeur, s.place.hauteur};
    AppliquePlaceFenetre(Cadre(*this), place);
  }
  MajIconeFenetrage();
}

void TFGrapheFFT::EcritConfig(TFichierTexte& f) {
  // The text form carries the graph's annotations through this adapter; the XML form writes the
  // record alone.
  const TdessinsFourier dessins(*GrapheFrequence);
  EcritSection(f, Section(), &dessins);
}

void TFGrapheFFT::LitConfig(TFichierTexte& f) {
  majFichierEnCours = true;
  // the annotations of the document read replace those shown
  TgrapheVex& F = *GrapheFrequence;
  // Only the drawings that a document would save are removed, from the end because each removal
  // shifts those after it. This must precede the reading, which adds the new ones through the same
  // graph.
  for (int k = F.Dessins.Count() - 1; k >= 0; --k)
    if (TdessinsFourier::ASauver(*F.Dessins[k])) F.SupprimeDessin(F.Dessins[k]);
  TsectionFourier s = Section();
  // The current place is dropped from the starting record, so a document without one does not
  // trigger a move of the window.
  s.place = {};
  TdessinsFourier dessins(F);
  LitSection(f, s, &dessins);
  AppliqueSection(s);
}

void TFGrapheFFT::EcritConfigXML(QDomElement& noeud) { EcritSectionXml(noeud, Section()); }

void TFGrapheFFT::LitConfigXML(const QDomElement& noeud) {
  majFichierEnCours = true;
  // An element without children changes no setting; only the flag above has been raised.
  if (noeud.firstChildElement().isNull()) return;
  TsectionFourier s = Section();
  LitSectionXml(noeud, s);
  AppliqueSection(s);
}
