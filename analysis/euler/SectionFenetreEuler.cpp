// The Euler window's section: what the window saves of its graph, its place and its memo, and what a document
// gives back.
#include "euler/SectionFenetreEuler.h"

#include <QDomElement>
#include <QTextEdit>
#include <QToolButton>

#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "euler/GrapheEuler.h"
#include "euler/HoteEuler.h"
#include "eulersection/SectionEuler.h"
#include "eulerxml/SectionEulerXml.h"
#include "fileio/FichierTexte.h"
#include "model/GrapheVex.h"
#include "model/PersistanceGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ui/PaintBoxGraphe.h"

using namespace sectioneuler;

bool TsectionFenetreEuler::AEcrire() const { return FgrapheEuler() != nullptr; }

void TsectionFenetreEuler::EcritConfig(TFichierTexte& f) {
  if (TFgrapheEuler* w = FgrapheEuler()) w->EcritConfig(f);
}

// Creates the window before its section is read, through the ouvre_ callback; an existing window
// is reused, and without a callback nothing happens.
void TsectionFenetreEuler::Ouvre() {
  if (!FgrapheEuler() && ouvre_) ouvre_();
}

// Without a window the section is still read, into a record that is thrown away, so that the file
// position moves past it and the following sections are read from the right place.
void TsectionFenetreEuler::LitConfig(TFichierTexte& f) {
  if (TFgrapheEuler* w = FgrapheEuler()) {
    w->LitConfig(f);
    return;
  }
  TsectionEuler perdue;
  LitSection(f, perdue);
}

void TsectionFenetreEuler::EcritConfigXML(QDomElement& e) {
  if (TFgrapheEuler* w = FgrapheEuler()) w->EcritConfigXML(e);
}

// Needs no throwaway read: an XML element that is ignored does not shift the reading of the
// others.
void TsectionFenetreEuler::LitConfigXML(const QDomElement& e) {
  if (TFgrapheEuler* w = FgrapheEuler()) w->LitConfigXML(e);
}

// ---------------------------------------------------------------------------------------------------------------

namespace {
// Takes one snapshot of the window for both the text and the XML writer, so the two formats save
// the same data. Only the first curve, coordonnee[1], is recorded.
TsectionEuler Record(TFgrapheEuler& w, IHoteEuler& hote, const std::vector<std::string>& memo) {
  TsectionEuler s;
  const TgrapheVex& g = w.Graphe();
  const TCoordonnee& co = g.coordonnee[1];
  Tordonnee& o = s.ordonnee[1];
  o.nomX = co.nomX;
  o.nomY = co.nomY;
  o.Ligne = co.Ligne;
  o.couleur = static_cast<int32_t>(co.couleur);
  o.Motif = co.Motif;
  o.trace = TraceVersCode(co.Trace);
  // World 0 belongs to the abscissa, so a curve's world is held to 1 or above. The clamped number
  // then indexes the graduation and zero settings below.
  o.monde = std::clamp(co.iMondeC, 1, ::NbreMondes - 1);
  s.graduation[*o.monde] = g.monde[*o.monde].Graduation;
  s.zero[*o.monde] = g.monde[*o.monde].zeroInclus;
  s.inverse[1] = g.monde[1].axeInverse;
  // In the other layouts the program places the windows, so no position is saved.
  if (hote.Disposition() == 4) s.place = hote.Place();
  s.modeleDefini = w.etatModele.ModeleDefini;
  s.modele = memo;
  // Only the low 8 bits of the graph options and the low 3 of the model options are saved: 0x1A5
  // is written as 0xA5, and 0xD as 0x5.
  s.OptGraphe = g.OptionGraphe.bits & 0xFFu;
  s.OptModele = g.OptionModele.bits & 0x7u;
  s.Ellipse = reglagesGraphe().traceIncertitudes;
  s.CouleurVitesseImposee = w.couleurVitesseImposee;
  s.ReperePage = reglagesGraphe().reperePage;
  return s;
}
}  // namespace

void TFgrapheEuler::EcritConfig(TFichierTexte& f) { EcritSection(f, Record(*this, *hote_, LignesMemo())); }

void TFgrapheEuler::EcritConfigXML(QDomElement& e) { EcritSectionXml(e, Record(*this, *hote_, LignesMemo())); }

// Links the worlds' axes to the quantities named by the coordinates. An unknown name leaves its
// axis as it was, which is why both readers set the axes to null beforehand.
void TFgrapheEuler::AppliqueNoms() {
  TgrapheVex& g = *GraphePrinc;
  for (int k = 1; k <= MaxOrdonnee; ++k) {
    TCoordonnee& co = g.coordonnee[k];
    const TcodeGrandeur y = IndexNom(co.nomY), x = IndexNom(co.nomX);
    if (y != grandeurInconnue && grandeur(y)) g.monde[std::clamp(co.iMondeC, 1, ::NbreMondes - 1)].Axe = grandeur(y);
    // All curves share world 0, so the last one with a known abscissa decides its axis.
    if (x != grandeurInconnue && grandeur(x)) g.monde[0].Axe = grandeur(x);
  }
  g.modif.ajoute(gmXY);
}

// Restores names, place and memo from the text format. The model is not compiled here: the state
// is cleared and the update button blinks until the user asks for it.
void TFgrapheEuler::LitConfig(TFichierTexte& f) {
  TgrapheVex& g = *GraphePrinc;
  for (int m = 0; m <= 3; ++m) g.monde[m].Axe = nullptr;
  MajModelePermis = false;
  memoModele->clear();
  TsectionEuler s;
  LitSection(f, s);
  for (int k = 1; k <= NbreOrdonnees; ++k) {
    // An empty name keeps the present one, unlike the XML reader, which clears the names first and
    // copies even empty ones.
    if (!s.ordonnee[k].nomY.empty()) g.coordonnee[k].nomY = s.ordonnee[k].nomY;
    if (!s.ordonnee[k].nomX.empty()) g.coordonnee[k].nomX = s.ordonnee[k].nomX;
  }
  AppliqueNoms();
  if (s.place) {
    const auto [largeur, hauteur] = hote_->Zone();
    // The saved place is fitted to the present area, which may be smaller than the one it was
    // saved in.
    hote_->SetPlace(BornePlace(*s.place, largeur, hauteur));
    // a document's window place puts the whole program in the manual layout
    hote_->SetDisposition(4);
  }
  if (s.modeleLu) SetLignesMemo(s.modele);
  MajModelePermis = true;
  etatModele = {};
  MajBtn->setEnabled(true);
  ClignoteMaj(true);
  PaintBoxPrinc->Invalide();
}

// Restores the window from XML. Names are overwritten, while an optional setting that is absent
// from the element keeps its present value. The memo is replaced only if the element held a model.
void TFgrapheEuler::LitConfigXML(const QDomElement& e) {
  TgrapheVex& g = *GraphePrinc;
  Curseur = curSelect;
  for (int m = 0; m <= 3; ++m) {
    g.monde[m].Axe = nullptr;
    // With the scales marked undefined, those of the former document are not taken for the new
    // data's.
    g.monde[m].defini = false;
  }
  for (int k = 1; k <= MaxOrdonnee; ++k) {
    g.coordonnee[k].nomX.clear();
    g.coordonnee[k].nomY.clear();
    g.coordonnee[k].Trace.retire(trSonagramme);
  }
  TsectionEuler s;
  LitSectionXml(e, s);
  for (int k = 1; k <= NbreOrdonnees; ++k) {
    const Tordonnee& o = s.ordonnee[k];
    TCoordonnee& co = g.coordonnee[k];
    co.nomX = o.nomX;
    co.nomY = o.nomY;
    if (o.monde) co.iMondeC = *o.monde;
    if (o.Ligne) co.Ligne = static_cast<Tligne>(*o.Ligne);
    if (o.Motif) co.Motif = static_cast<Tmotif>(*o.Motif);
    if (o.couleur) co.couleur = static_cast<TColor>(*o.couleur);
    if (o.trace) {
      co.Trace = CodeVersTrace(static_cast<int>(*o.trace));
      // Text and sonagram traces are removed even if the saved code contains them, so a document
      // cannot bring them into this window.
      co.Trace.retire(trTexte);
      co.Trace.retire(trSonagramme);
    }
  }
  for (int m = 0; m < ::NbreMondes; ++m) {
    if (s.graduation[m]) g.monde[m].Graduation = static_cast<Tgraduation>(*s.graduation[m]);
    if (s.zero[m]) g.monde[m].zeroInclus = *s.zero[m];
  }
  if (s.OptGraphe) g.OptionGraphe.bits = *s.OptGraphe;
  if (s.OptModele) g.OptionModele.bits = *s.OptModele;
  if (s.MaxiTemps) g.MaxiTemps = *s.MaxiTemps;
  if (s.MiniTemps) g.MiniTemps = *s.MiniTemps;
  if (s.SuperPage) g.superposePage = *s.SuperPage;
  if (s.UseDefault) g.useDefault = *s.UseDefault;
  // This setting and reperePage live in the shared graph settings, so reading them here reaches
  // beyond this window.
  if (s.Ellipse) reglagesGraphe().traceIncertitudes = *s.Ellipse;
  if (s.CouleurVitesseImposee) couleurVitesseImposee = *s.CouleurVitesseImposee;
  // Accepts 0, 1 or 2; a value such as 3 is ignored and the present setting stays.
  if (s.ReperePage && *s.ReperePage >= 0 && *s.ReperePage <= 2) reglagesGraphe().reperePage = *s.ReperePage;
  AppliqueNoms();
  if (s.modeleLu) {
    // the memo's lines count as the user's change: the model waits for "Mise à jour"
    SetLignesMemo(s.modele);
    MemoChange();
    // Cleared after MemoChange, so that the next Calcul compiles the new lines and does not reuse
    // the former model.
    etatModele = {};
    MajBtn->setEnabled(true);
    ClignoteMaj(true);
  }
  PaintBoxPrinc->Invalide();
}
