// The parameters graph's predefined and graphical models: a kind chosen in the dialog, laid on the points of every
// page, its lines written in the editor; its control points dragged with the mouse set the global parameters and
// the model is computed again without fitting.
#include <QDialog>
#include <QPainter>
#include <QTabWidget>
#include <algorithm>

#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fit/MessagesModeleGlb.h"
#include "fit/ModeleGr.h"
#include "fit/OptionsModele.h"
#include "formula/Modele.h"
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "parametres/GrapheParam.h"
#include "parametres/PanneauModele.h"
#include "platform/CouleursQt.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"

namespace {
// The axis quantity is looked up by name; a world without an axis gives the unknown code, which
// the callers test before using it.
TcodeGrandeur CodeAxe(const Tmonde& w) { return w.Axe ? IndexNom(w.Axe->nom) : grandeurInconnue; }

// The ordinate setting whose quantities are those of the global model, else the first one.
int OrdonneeDuModele(const TgrapheVex& g, const Tmodele& m) {
  // Settings count from 1, and the clamp keeps k inside the array whatever NbreOrdonnee holds.
  for (int k = 1; k <= std::clamp(g.NbreOrdonnee, 0, MaxOrdonnee); ++k) {
    const TCoordonnee& co = g.coordonnee[static_cast<size_t>(k)];
    // Both quantities have to match: the same ordinate against another abscissa is not the model's
    // curve.
    if (IndexNom(co.nomX) == m.indexX && IndexNom(co.nomY) == m.indexY) return k;
  }
  return 1;
}
}  // namespace

// Opens the choice of a model. A typed expression is appended to the editor and goes straight to
// the fit; a predefined kind goes through DebutModeleGraphique, which lays it on the points first.
void TpanneauModeleGlb::ModeLinBtnClick() {
  auto& c = ctx();
  if (c.NbrePages < 1 || CommandeRefuseePendantCalcul()) return;
  if (!ChoixModeleGlbDlg) ChoixModeleGlbDlg = new TChoixModeleGlbDlg(this);
  TChoixModeleGlbDlg& d = *ChoixModeleGlbDlg;
  // Done before the dialog opens, so the pages stay active even when the user cancels.
  for (int i = 1; i <= c.NbrePages; ++i) c.page(i).Active = true;
  TgrapheVex& g = *f_.GrapheP;
  g.modif.ajoute(gmXY);
  const int avant = std::clamp(c.NbreModeleGlb, 0, 4);
  // With four models already there is no next slot, and the quantities of the existing ones are
  // left alone.
  if (avant < 4) {
    // the next free model on the graph's axes
    Tmodele& m = *c.fonctionTheoriqueGlb[static_cast<size_t>(avant + 1)];
    if (const TcodeGrandeur x = CodeAxe(g.monde[0]); x != grandeurInconnue) m.indexX = x;
    for (int w = 1; w <= 3; ++w)
      if (const TcodeGrandeur y = CodeAxe(g.monde[w]); y != grandeurInconnue) {
        // The first of worlds 1 to 3 with a known axis gives the ordinate; the others are not
        // looked at.
        m.indexY = y;
        break;
      }
  }
  d.PageControl->setCurrentIndex(1);
  d.AppelVarevo = true;
  if (d.Execute() != QDialog::Accepted) {
    f_.Redessine();
    return;
  }
  if (d.ModeleChoisi != mgManuel) {
    // When the points do not suit the kind, the count taken before the dialog is put back.
    if (!DebutModeleGraphique()) c.NbreModeleGlb = avant;
    return;
  }
  const int n = std::clamp(c.NbreModeleGlb, 1, 4);
  const Tmodele& m = *c.fonctionTheoriqueGlb[static_cast<size_t>(n)];
  // Without a left-hand side there is no line to write, so the editor is left untouched.
  if (m.enTete.empty()) return;
  std::vector<std::string> lignes = d.EffaceModele ? std::vector<std::string>{} : LignesModele();
  lignes.push_back(m.enTete + "=" + m.expression);
  // Read before the text changes, because m refers to the shared model and not to a copy.
  const bool fonction = m.genreC == g_fonction;
  EcritEditeur(lignes);
  // EcritEditeur blocks the editor's signal, so the reset that typing would cause has to be called
  // by hand.
  MemoChange();
  // MemoChange returns early while MajModelePermis is false; the state is emptied here in that
  // case too.
  f_.etatModele.vide();
  moteur_->LanceAjustement(fonction);
}

// Lays the chosen kind on the points, writes its lines, compiles them and applies the parameters.
// Returns false, with the editor unchanged, when the points do not allow it.
bool TpanneauModeleGlb::DebutModeleGraphique() {
  auto& c = ctx();
  TChoixModeleGlbDlg& d = *ChoixModeleGlbDlg;
  const int n = std::clamp(c.NbreModeleGlb, 1, 4);
  TmodeleGr& m = ModeleGrGlb(n);
  m.Init(d.ModeleChoisi, grapheModeleGr_.get(), OrdonneeDuModele(*f_.GrapheP, *c.fonctionTheoriqueGlb[static_cast<size_t>(n)]),
         n);
  m.couleur = reglagesGraphe().CouleurModele(n);
  // The page range counts from 0 here: three pages give 0 to 2, unlike c.page, which counts from
  // 1.
  int debut = 0, fin = c.NbrePages - 1;
  m.InitialiseParametre(debut, fin, false);
  if (!m.modeleOK) {
    AfficheErreur(MsgDonneesIncoherentes);
    return false;
  }
  numeroModeleGr = n;
  std::vector<std::string> lignes = d.EffaceModele ? std::vector<std::string>{} : LignesModele();
  lignes.insert(lignes.end(), m.Expression.begin(), m.Expression.end());
  EcritEditeur(lignes);
  MemoChange();
  f_.etatModele.vide();
  AjustePanneauModele();
  // Has to follow MemoChange, which sets it to false; set earlier, the control points would be
  // neither drawn nor draggable.
  IsModeleVarevo = true;
  moteur_->PrepareModele();
  f_.GrapheP->modif.ajoute(gmModele);
  // The dragging tool is taken only when the graphical model is the sole one.
  f_.SetCurseur(c.NbreModeleGlb == 1 ? curModeleGr : curSelect);
  AppliqueModeleGraphique();
  // Comes after the parameters have been set from the control points, so a fit starts from them.
  moteur_->LanceAjustement(optionsModele().AjustageAutoGr);
  return true;
}

// Takes the parameters from the control points and recomputes the model with them, without
// fitting.
void TpanneauModeleGlb::AppliqueModeleGraphique() {
  TmodeleGr& m = ModeleGrGlb(numeroModeleGr);
  m.GetParamGlb();
  if (m.modeleOK) {
    // Compile, build, compute: the state is tested again before each step, since the step before
    // may have failed to reach it.
    if (!f_.etatModele.contient(ModeleDefini)) moteur_->PrepareModele();
    if (f_.etatModele.contient(ModeleDefini) && !f_.etatModele.contient(ModeleConstruit)) moteur_->ConstruitModele();
    if (f_.etatModele.contient(ModeleConstruit)) moteur_->AjusteModeleGlb(false);
    AfficheParametres();
    AfficheResultats();
  }
  f_.etatModele.ajoute(AjustementGraphique);
  f_.GrapheP->modif.ajoute(gmEchelle);
  f_.Redessine();
}

// The opposite way to AppliqueModeleGraphique: the control points are placed again from the
// current parameters.
void TpanneauModeleGlb::ReplaceModeleGr() {
  if (f_.Curseur != curModeleGr || !IsModeleVarevo) return;
  TmodeleGr& m = ModeleGrGlb(numeroModeleGr);
  // The graphical models are shared; one now attached to another graph is not touched.
  if (m.Graphe != grapheModeleGr_.get()) return;
  m.SetParamGlb();
  f_.PaintBox->update();
}

// Returns true when the event has been used for the control points, false when the caller may
// treat it otherwise.
bool TpanneauModeleGlb::SourisModeleGr(const TsourisGraphe& s) {
  TmodeleGr& m = ModeleGrGlb(numeroModeleGr);
  if (!IsModeleVarevo || !m.modeleOK || m.Graphe != grapheModeleGr_.get()) return false;
  switch (s.genre) {
    case TsourisGraphe::appui:
      if (s.bouton == Qt::LeftButton) IndexModeleGr = m.GetIndex(s.x, s.y);
      return true;
    case TsourisGraphe::deplacement:
      // During a drag only the point moves and the widget is repainted; the model waits for the
      // release.
      if (IndexModeleGr > 0 && (s.boutons & Qt::LeftButton)) {
        m.AffecteUnPoint(IndexModeleGr, s.x, s.y);
        f_.PaintBox->update();
      } else if (const int i = m.GetIndex(s.x, s.y); i > 0) {
        f_.PaintBox->setCursor(Qt::PointingHandCursor);
        const std::string h = m.GetHint(i);
        // Only the long part of the hint is shown: "a|b" gives "b", and a text without a bar is
        // shown whole.
        f_.PaintBox->setToolTip(qs(h.substr(h.find('|') == std::string::npos ? 0 : h.find('|') + 1)));
      } else {
        f_.PaintBox->setCursor(Qt::CrossCursor);
        f_.PaintBox->setToolTip({});
      }
      return true;
    case TsourisGraphe::relache:
      if (s.bouton == Qt::LeftButton && IndexModeleGr > 0) {
        m.AffecteUnPoint(IndexModeleGr, s.x, s.y);
        // Cleared before the hook runs, so the drag is already over when the model is computed.
        IndexModeleGr = 0;
        if (f_.appliqueModeleGraphique) f_.appliqueModeleGraphique();
      }
      return true;
    case TsourisGraphe::doubleClic: return true;
  }
  return false;
}

void TpanneauModeleGlb::DessineModeleGr(QPainter& p) {
  if (f_.Curseur != curModeleGr || !IsModeleVarevo) return;
  TmodeleGr& m = ModeleGrGlb(numeroModeleGr);
  if (!m.modeleOK || m.Graphe != grapheModeleGr_.get()) return;
  // The pixels are worked out at each paint, so the squares follow a change of scale.
  m.PlacePixels();
  p.setPen(QPen(VersQColor(m.couleur), 1));
  p.setBrush(Qt::NoBrush);
  // Points count from 1. Each square is centred on its point: an abscissa of 100 gives 97 to 103.
  for (int k = 1; k <= NbrePointsGr(m.Genre); ++k) p.drawRect(m.Xi[static_cast<size_t>(k)] - 3, m.Yi[static_cast<size_t>(k)] - 3, 6, 6);
}
