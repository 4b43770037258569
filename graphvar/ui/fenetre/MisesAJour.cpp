// The variables graph window's reactions to the document's change notices, the end of a document's reading and the
// reset of the window.
#include "graphvar/ui/fenetre/GrapheVariab.h"

#include <QAction>
#include <QCheckBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "fit/OptionsModele.h"
#include "model/Dessin.h"
#include "model/ReglagesGraphe.h"
#include "platform/GripSplitter.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/animation/PanneauAnimation.h"
#include "graphvar/ui/dialogues/IdentPagesDlg.h"
#include "graphvar/ui/dialogues/PropCourbe.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"

// ---------------------------------------------------------------------------------------------------------------
// change notices

void TFgrapheVariab::WMVexMaj(int typeMaj, intptr_t codeMaj) {
  // Each case adjusts the reasons to redraw and does its own work, then QueueCommune redraws and
  // decides whether the compiled model survives. A case that returns skips that common end.
  auto& c = ctx();
  // A reference to graph 1's own set: assigning {} below also drops reasons left pending by
  // earlier notices, and the gmXY added next.
  TsetModifGraphe& modif = Graphes[1]->modif;
  modif.ajoute(gmXY);
  if (typeMaj != majPointCourant && typeMaj != majPolice) ++generation_;
  const bool panneau = PanneauModeleOuvert();
  Tpage* page = c.pageCouranteP();
  const bool reticules = Curseur == curReticuleData || Curseur == curReticuleModele;
  switch (typeMaj) {
    case majModele:
      if (panneau && ResidusItem->isChecked() && nbreGraphe == UnGr) TraceResidus();
      break;
    case majGrandeur:
      if (majFichierEnCours) {
        // FinLecture lowers majFichierEnCours, so a majFichier notice coming after this one
        // returns at once and the reading is not finished twice.
        FinLecture();
      } else if (!etatModele.estVide() && !occupe && !reglages().GardeModele) {
        etatModele.vide();
        MajBtn->setEnabled(true);
      }
      if (c.Variab.Nbre > 0) MajBarreGrandeurs();
      VisibleBarre(RandomBtn, c.ContientAleatoire);
      break;
    case majValeur:
    case majIncertitude:
    case 16:
      modif.ajoute(gmValeurs);
      // Code 16 and majIncertitude share the redraw reason, but only majValeur can start the
      // graphical model again.
      if (typeMaj == majValeur && panneau && GraphiqueAreplacer()) PosteMessage(WM_VexModeleGr, 0);
      break;
    case majFichier:
      if (!majFichierEnCours) return;
      FinLecture();
      break;
    case majPageCourante:
    case majSupprPage: {
      // With superposed pages, changing page cancels the redraw unless a reticule is in use. The
      // steps below may add reasons again, so this must come first.
      if (Graphes[1]->superposePage && !reticules) modif = {};
      else modif.ajoute(gmPage);
      // The bound of 32 is tested before transferts is indexed. The reasons are added after the
      // copy, since the set may just have been emptied.
      if (grapheParPage && page && c.pageCourante <= 32 && transferts[c.pageCourante]) {
        transferts[c.pageCourante]->AssignSortie(*Graphes[1]);
        modif.ajoute(gmXY);
        modif.ajoute(gmOptions);
      }
      if (panneau && page) {
        modelisation.AfficheParametres();
        modif.ajoute(gmValeurModele);
        if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) && page->ModeleCalcule)
          modelisation.AfficheResultats();
        // One action at most, in order of priority: the graphical model, then the page's own model
        // text, then a fit of a page not yet computed when page 1 already is.
        if (GraphiqueAreplacer()) {
          PosteMessage(WM_VexModeleGr, 0);
        } else if (PagesIndependantesItem->isChecked() && !page->TexteModeleP.empty()) {
          RemplaceLignesModele(page->TexteModeleP);
          // The memo now holds the text majAvantPage stored for this page, so the state compiled
          // from the former text is dropped before fitting.
          etatModele.vide();
          AjustementAffichage();
        } else if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) &&
                   !page->ModeleCalcule && !page->ModeleErrone && !pageIndependante && c.NbrePages >= 1 &&
                   c.page(1).ModeleCalcule) {
          AjustementAffichage();
        }
      }
      break;
    }
    case majPages:
      if (Graphes[1]->superposePage && !reticules) modif = {};
      else modif.ajoute(gmPage);
      if (page && c.NbrePages >= 1) page->ModeleErrone = c.page(1).ModeleErrone;
      if (panneau) {
        modelisation.AfficheParametres();
        modif.ajoute(gmValeurModele);
      }
      // Emptied before the test below, so independent pages do not post the calculation for the
      // model just dropped.
      if (pageIndependante) etatModele.vide();
      if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleDefini) && c.NbrePages >= 1 &&
          !c.page(1).ModeleErrone && panneau && c.page(1).ModeleCalcule)
        PosteMessage(WM_VexCalculGraphe, 3);
      break;
    case majRaz: Raz(); return;
    case majTri:
      if (isActiveWindow()) return;
      break;
    case majPolice: {
      PoliceMemos();
      // A font change asks for no graph redraw. For the panel's width, a 14-pixel font gives 280,
      // while 11 pixels would give 220 and is held at 230.
      modif = {};
      // the panel's smallest width follows the font; an open panel narrower than that widens
      SplitterModele->SetMinSplitSize(std::max(230, 20 * fontInfo().pixelSize()));
      return;
    }
    case majPointCourant: return;
    // Counts when QueueCommune keeps the model (occupe or GardeModele): the parameter units are
    // then still worked out again.
    case majUniteVariab: etatModele.retire(UniteParamDefinie); break;
    case majUniteParam: modelisation.AfficheResultats(); break;
    case majPointsGraphe: modif = {gmValeurs}; break;
    case majNomGrandeur:
      for (int i = 1; i <= 3; ++i) Graphes[i]->MajNomGr(static_cast<int>(codeMaj));
      break;
    case majSupprPoints:
      modif = {gmValeurs};
      // Extends a range that starts at row 0 and ends at -1 or the last row but one: with nmes()
      // at 10, a Fin of -1 or 8 becomes 9, while 5 stays.
      if (page)
        for (int m = 1; m <= c.NbreModele; ++m)
          if (page->Debut[m] == 0 && (page->Fin[m] == -1 || page->Fin[m] == page->nmes() - 2))
            page->Fin[m] = page->nmes() - 1;
      break;
    case majPagesActives: {
      modif.ajoute(gmXY);
      modif.ajoute(gmOptions);
      // A zero code leaves superposePage alone. Otherwise two active pages or more superpose, and
      // a single one does not.
      if (codeMaj != 0) {
        int actives = 0;
        for (int p = 1; p <= c.NbrePages; ++p) actives += c.pages[p]->Active ? 1 : 0;
        Graphes[1]->superposePage = actives > 1;
      }
      break;
    }
    case majPreferences: {
      const uint32_t menus = reglages().modulesPermis;
      InitiationAfaire = menus & (1u << 15);
      modif = {};
      break;
    }
    case majGroupePages: modif.ajoute(gmOptions); break;
    case majOptionsGraphe: {
      const auto& d = reglagesGraphe().OptionGrapheDefaut;
      // Only these two options follow the defaults; the graphs keep their other options.
      for (int i = 1; i <= 3; ++i)
        for (ToptionGraphe o : {OgQuadrillage, OgZeroGradue}) {
          if (d.contient(o)) Graphes[i]->OptionGraphe.ajoute(o);
          else Graphes[i]->OptionGraphe.retire(o);
        }
      break;
    }
    case majOrigine: modif.ajoute(gmValeurs); break;
    case majAvantPage:
      if (panneau && PagesIndependantesItem->isChecked() && page) {
        pageIndependante = true;
        // Stores the memo's text in the current page, from where majPageCourante puts it back when
        // that page returns.
        page->TexteModeleP = LignesModele();
      }
      modif = {};
      break;
    case majValeurParam: modif.ajoute(gmValeurs); break;
    case majDerivee: modif = {gmEquivalence}; break;
    default: break;
  }
  if (proprietes_ && proprietes_->isVisible() &&
      (typeMaj == majValeur || typeMaj == majPageCourante || typeMaj == majPages || typeMaj == majGrandeur))
    proprietes_->MaJ();
  QueueCommune(typeMaj, modif);
}

void TFgrapheVariab::QueueCommune(int typeMaj, TsetModifGraphe& modif) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  const bool panneau = PanneauModeleOuvert();
  // New values make the page's fit stale even when GardeModele or occupe prevents the model's
  // state from being emptied below.
  if ((typeMaj == majValeur || typeMaj == majIncertitude || typeMaj == 16) && page) {
    page->ModeleCalcule = false;
    page->ModeleErrone = false;
  }
  if ((typeMaj == majModele || typeMaj == majSupprPage || typeMaj == majGroupePages) && panneau && page) {
    modelisation.AfficheParametres();
    modelisation.AfficheResultats();
    modif.ajoute(gmValeurModele);
  }
  if (StatGrid->isVisible()) modif = {};
  // On modif, vide() asks whether the set is empty; on etatModele it empties the state. Nothing is
  // drawn during a reading, as FinLecture redraws at its end.
  if (!modif.vide() && !majFichierEnCours) {
    MajMenusModele();
    const bool residus = ResidusItem->isChecked() && panneau;
    for (int i = 2; i <= 3; ++i) Graphes[i]->modif = residus ? TsetModifGraphe{} : modif;
    RedessineGraphes();
  }
  switch (typeMaj) {
    case majModele:
    case majPageCourante:
    case majPages:
    case majAvantPage: return;
    case majPointsGraphe:
      if (etatModele.contient(ModeleConstruit) && etatModele.contient(ModeleLineaire))
        PosteMessage(WM_VexCalculGraphe, 3);
      return;
    // Other notices drop the compiled model, including those not named in WMVexMaj, unless a
    // calculation is under way or the user's setting keeps it.
    default:
      if (occupe || reglages().GardeModele) return;
      if (page) page->ModeleCalcule = false;
      etatModele.vide();
      return;
  }
}

void TFgrapheVariab::FinLecture() {
  auto& c = ctx();
  MajBarreGrandeurs();
  if (TChoixIdentPagesDlg* d = ChoixIdentPagesDlgExistant()) d->InitParam();
  etatModele.vide();
  SetCurseur(curSelect);
  // Lowered before the work below, because QueueCommune holds back redraws while it is true.
  majFichierEnCours = false;
  StatGrid->hide();
  {
    // the document's model lines, without the memo's change reaction
    const bool permis = modelisation.MajModelePermis;
    modelisation.MajModelePermis = false;
    memoModele->setPlainText(qs(JoinLignes(c.TexteModelisation)));
    modelisation.MajModelePermis = permis;
  }
  // Lines made of spaces and tabs count as no model, so they are neither compiled nor a reason to
  // open the panel.
  bool texte = false;
  for (const auto& l : c.TexteModelisation)
    if (l.find_first_not_of(" \t") != std::string::npos) texte = true;
  if (texte) modelisation.DefinitModeles();
  if (configCharge) {
    for (int p = 1; p <= c.NbrePages; ++p) {
      // The flags read with the configuration cover 32 pages; page 33 and beyond start as not
      // computed.
      c.pages[p]->ModeleCalcule = p <= 32 && ModeleCalc[p];
      c.pages[p]->ModeleErrone = false;
    }
  } else {
    GrapheDefaut();
  }
  // Runs after the configuration or GrapheDefaut has had its say, so that the layout matches the
  // final nbreGraphe.
  DeuxGraphesClick(nbreGraphe);
  // the graphical model of an old document goes into graphical model 1; it is never written back
  if (sectionLue.varevoLu) {
    TmodeleGr& m = ModeleGr(1);
    m.load(sectionLue.varevo);
    m.Graphe = grapheModeleGr_.get();
    // Lowered once used, so that another reading does not load the same section again.
    sectionLue.varevoLu = false;
    sectionLue.varevo.clear();
  }
  const bool calcule = c.NbrePages >= 1 && c.page(1).ModeleCalcule;
  if (texte || calcule) AfficheModelisation(true);
  if (calcule) AjustementAffichage();
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmXY);
  RedessineGraphes();
  PanelAnimation->ApresLecture();
}

void TFgrapheVariab::Raz() {
  PanelAnimation->Raz();
  for (int p = 1; p <= 10; ++p) CacheParametre(p);
  // From here redraws are held back, and the next majGrandeur or majFichier notice runs
  // FinLecture, which lowers the flag.
  majFichierEnCours = true;
  configCharge = false;
  SetCurseur(curSelect);
  for (int i = 1; i <= 3; ++i) {
    TgrapheVex& g = *Graphes[i];
    g.modif.ajoute(gmXY);
    g.Dessins.Clear();
    g.grapheOK = false;
    g.CurReticuleDataActif = g.curReticuleModeleActif = false;
    // Cuts the links to the axes so that none is followed after the old document's data has gone.
    for (int m = 0; m <= 3; ++m) g.monde[m].Axe = nullptr;
    g.ResetEquivalence();
    g.OptionGraphe = reglagesGraphe().OptionGrapheDefaut;
    g.raz();
    // a new document starts from its own default graph
    for (int k = 1; k <= MaxOrdonnee; ++k) {
      g.coordonnee[k].nomX.clear();
      g.coordonnee[k].nomY.clear();
    }
  }
  intersectionTer->setVisible(false);
  IntersectionItem->setVisible(false);
  nbreGraphe = UnGr;
  {
    // The former permission is put back rather than simply set to true, so a caller that had
    // already forbidden memo reactions keeps them forbidden.
    const bool permis = modelisation.MajModelePermis;
    modelisation.MajModelePermis = false;
    memoModele->clear();
    memoResultat->clear();
    hintMemoResultat.clear();
    modelisation.MajModelePermis = permis;
  }
  modelisation.Vide();
  StatGrid->hide();
  AfficheModelisation(false);
  UngrapheItem->setChecked(true);
  PanelBis->hide();
  PaintBox[2]->hide();
  PaintBox[3]->hide();
  ResidusStudentCB->hide();
  PagesIndependantesItem->setChecked(false);
  pageIndependante = false;
  // Stops a parameter button still held down from ticking on parameters that no longer exist; the
  // timer may not have been created yet.
  if (minuterie_) minuterie_->Arrete();
  // Frees the per-page graph settings, which would otherwise be applied to pages of the next
  // document bearing the same numbers.
  for (auto& t : transferts) t.reset();
  grapheParPage = false;
  ModeleCalc.fill(false);
  sectionLue = sectiongv::TsectionGrapheVar();
  integrationsCache_.clear();
}
