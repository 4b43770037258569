// The parameters graph in the document (its kv3 section, its kvx element, its model text) and on paper, in LaTeX,
// on the clipboard and in picture files.
#include <QDomElement>
#include <QPageLayout>
#include <QPainter>
#include <algorithm>

#include "base/Services.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "export/Exports.h"
#include "graphvar/ui/fenetre/ImagesGraphe.h"
#include "model/GrapheVex.h"
#include "model/PersistanceGraphe.h"
#include "parametres/GrapheParam.h"
#include "parametres/HoteParametres.h"
#include "parametres/MessagesParametres.h"
#include "platform/Impression.h"
#include "sectionparamxml/SectionGrapheParamXml.h"
#include "ui/PaintBoxGraphe.h"
#include "xml/PersistanceXml.h"

// Carries the graph's settings between the live GrapheP and a plain section record, and sends the
// drawn graph to paper, LaTeX, the clipboard or a picture file. Section() fills the record from
// the graph; the two writers serialise it at once. The two readers first fill a record the same
// way, let the text or XML reader overwrite it, then hand it to AppliqueSection, which writes it
// back and redraws. XML drawings bypass the record and join the graph's list during the reading.
sectiongp::TsectionGrapheParam TfgrapheParam::Section() const {
  const TgrapheVex& g = *GrapheP;
  sectiongp::TsectionGrapheParam s;
  s.NbreOrdonnee = std::clamp(g.NbreOrdonnee, 0, sectiongp::NbreOrdonnees);
  for (int i = 1; i <= sectiongp::NbreOrdonnees; ++i) {
    const TCoordonnee& co = g.coordonnee[static_cast<size_t>(i)];
    sectiongp::Tordonnee& o = s.ordonnee[static_cast<size_t>(i)];
    o.nomX = co.nomX;
    o.nomY = co.nomY;
    o.iMonde = co.iMondeC;
    o.Ligne = co.Ligne;
    o.couleur = static_cast<int32_t>(co.couleur);
    o.Motif = co.Motif;
    o.Trace = co.Trace.bits;
  }
  for (int m = 0; m < sectiongp::NbreMondes; ++m) {
    s.Graduation[static_cast<size_t>(m)] = g.monde[static_cast<size_t>(m)].Graduation;
    s.zeroInclus[static_cast<size_t>(m)] = g.monde[static_cast<size_t>(m)].zeroInclus;
  }
  s.OptionGraphe = g.OptionGraphe.bits;
  s.OptionModele = g.OptionModele.bits;
  s.useDefault = g.useDefault;
  s.modele = memoModele;
  s.avecModele = ctx().NbreModeleGlb > 0 || !memoModele.empty();
  if (hote_->Disposition() == 4) s.place = hote_->PlaceFenetre();
  return s;
}

// Without xml, just the names and world index of each ordinate are taken, and the line styles,
// options, graduations and model text in the graph stay as they are.
void TfgrapheParam::AppliqueSection(const sectiongp::TsectionGrapheParam& s, bool xml) {
  TgrapheVex& g = *GrapheP;
  for (int i = 1; i <= sectiongp::NbreOrdonnees; ++i) {
    TCoordonnee& co = g.coordonnee[static_cast<size_t>(i)];
    const sectiongp::Tordonnee& o = s.ordonnee[static_cast<size_t>(i)];
    co.nomX = o.nomX;
    co.nomY = o.nomY;
    co.iMondeC = o.iMonde;
    if (!xml) continue;
    co.Ligne = static_cast<Tligne>(o.Ligne);
    co.couleur = static_cast<TColor>(o.couleur);
    co.Motif = static_cast<Tmotif>(o.Motif);
    co.Trace.bits = o.Trace;
  }
  if (xml) {
    SetCurseur(curSelect);
    // The axes are detached before the names are looked up again, so a world that no known name
    // reaches does not keep the quantity of the previous graph.
    for (int m = 0; m <= 3; ++m) {
      g.monde[static_cast<size_t>(m)].Axe = nullptr;
      g.monde[static_cast<size_t>(m)].defini = false;
    }
    for (int m = 0; m < sectiongp::NbreMondes; ++m) {
      g.monde[static_cast<size_t>(m)].Graduation = static_cast<Tgraduation>(s.Graduation[static_cast<size_t>(m)]);
      g.monde[static_cast<size_t>(m)].zeroInclus = s.zeroInclus[static_cast<size_t>(m)];
    }
    g.OptionGraphe.bits = s.OptionGraphe;
    g.OptionModele.bits = s.OptionModele;
    g.useDefault = s.useDefault;
    SetMemoModele(s.modele);
    configCharge = true;
    // the axis quantities the names give
    for (int i = 1; i <= sectiongp::NbreOrdonnees; ++i) {
      const TCoordonnee& co = g.coordonnee[static_cast<size_t>(i)];
      // An empty name counts as unknown without a lookup. Ordinates are taken in order, so when 1
      // and 2 share world 1 and both names are known, the quantity of 2 stays as its axis;
      // abscissas go to world 0.
      const TcodeGrandeur y = co.nomY.empty() ? grandeurInconnue : IndexNom(co.nomY);
      const TcodeGrandeur x = co.nomX.empty() ? grandeurInconnue : IndexNom(co.nomX);
      if (y != grandeurInconnue) g.monde[static_cast<size_t>(co.iMondeC)].Axe = grandeur(y);
      if (x != grandeurInconnue) g.monde[0].Axe = grandeur(x);
    }
  }
  // An unset place leaves the window where it is.
  if (s.place) hote_->PlaceFenetre(*s.place);
  g.modif.ajoute(gmXY);
  Redessine();
}

void TfgrapheParam::EcritConfig(TFichierTexte& f) { sectiongp::EcritSection(f, Section()); }

void TfgrapheParam::LitConfig(TFichierTexte& f) {
  majFichierEnCours = true;
  sectiongp::TsectionGrapheParam s = Section();
  // The record starts from the present state, but its place is dropped, otherwise the window would
  // be put back at its own position when the text gives none.
  s.place.reset();
  sectiongp::LitSection(f, s);
  AppliqueSection(s, false);
}

void TfgrapheParam::EcritConfigXML(QDomElement& element) { sectiongp::EcritSectionXml(element, Section()); }

void TfgrapheParam::LitConfigXML(const QDomElement& element) {
  majFichierEnCours = true;
  sectiongp::TsectionGrapheParam s = Section();
  s.place.reset();
  // Cleared because the XML path passes this text to SetMemoModele: an element without a model
  // then empties the memo instead of keeping the old one.
  s.modele.clear();
  TgrapheVex& g = *GrapheP;
  sectiongp::LitSectionXml(element, s, [&g](const QDomElement& e) {
    auto* d = new Tdessin(&g);
    LoadDessinXML(e, *d);
    g.Dessins.Add(d);
  });
  AppliqueSection(s, true);
}

// ---------------------------------------------------------------------------------------------------------------
// printing, LaTeX, clipboard, pictures

void TfgrapheParam::ImprimerGraphe(int& y) {
  QPainter* p = CanevasImpression();
  if (p && GrapheP->grapheOK) VersImprimante(*GrapheP, *p, 0.32, y);
}

bool TfgrapheParam::VersLatex(const std::string& NomFichier) {
  // With no graph to draw, the result is true, so the caller sees no failure. The leading :: is
  // needed to reach the free function, which this method's name hides.
  return !GrapheP->grapheOK || ::VersLatex(*GrapheP, NomFichier, 'P');
}

void TfgrapheParam::ImprimeGrItemClick() {
  // The graph is tested first, so the question is not asked when there is nothing to print.
  if (!GrapheP->grapheOK || !OuiNon(TxtImpressionGraphe)) return;
  int y = 0;
  std::string erreur;
  // a printer that fails says why and ends the job
  if (!DebutImpression(QPageLayout::Portrait, y, &erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);  // empty: the PDF file was not chosen
    return;
  }
  VersImprimante(*GrapheP, *CanevasImpression(), 0.43, y);
  FinImpression();
}

void TfgrapheParam::CopierItemClick() {
  if (GrapheP->grapheOK) CopieGraphe(*GrapheP);
}

void TfgrapheParam::EnregistrerGrapheItemClick() {
  const std::string nom = ChoixImageGraphe(this);
  if (!nom.empty()) EnregistreImageGraphe(*GrapheP, PaintBox, nom);
}
