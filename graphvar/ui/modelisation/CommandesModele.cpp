// The modelling commands of the variables graph: the panel's tool bar and menus (options, reset, save, Monte-Carlo,
// model legend, printout, fit bounds), the predefined models chosen in the model dialog or from the quick-model
// menu, and the graphical models placed on the data of graph 1 with their control points.
#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "export/Exports.h"
#include "fit/ModeleGr.h"
#include "fit/OptionsModele.h"
#include "fit/SauveModele.h"
#include "model/Dessin.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/modelisation/ChoixModeleDlg.h"
#include "graphvar/ui/modelisation/GrapheModeleGrVex.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "graphvar/ui/modelisation/MessagesModeleDlg.h"
#include "graphvar/ui/modelisation/OptionsModeleDlg.h"
#include "graphvar/ui/modelisation/SauveModeleDlg.h"

namespace {

// The progress pump of a Monte-Carlo run: events let through, Escape asks to stop.
class TpompeMonteCarlo : public IProgression, public QObject {
public:
  // The filter goes on the whole application, so Escape is caught whichever widget has the focus.
  explicit TpompeMonteCarlo(QStatusBar* barre, int total) : barre_(barre), total_(total) {
    qApp->installEventFilter(this);
  }
  // The filter is taken off while the object is still whole, so no application event reaches it
  // once the run is over.
  ~TpompeMonteCarlo() override { qApp->removeEventFilter(this); }
  // Called repeatedly during the run. It returns true once Escape has been seen, and nothing in
  // this class sets arret back, so later calls keep answering true.
  bool Pompe() override {
    // The count is written before it is raised: with a total of 200, calls 0, 16 and 32 show
    // 0/200, 16/200 and 32/200, and the calls between leave the bar alone. A null bar just means
    // no display.
    if (barre_ && tour_ % 16 == 0)
      barre_->showMessage(qs(TxtMonteCarloItem) + QString(" %1/%2").arg(tour_).arg(total_));
    ++tour_;
    // Events are handled here for at most about 5 ms. An Escape among them passes through
    // eventFilter before the return, so this same call already reports it.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return arret;
  }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
      arret = true;
      // Returning true swallows the key, so the Escape that stops the run does not also act on the
      // focused widget.
      return true;
    }
    return false;
  }
  bool arret = false;

private:
  QStatusBar* barre_;
  int total_, tour_ = 0;
};

// The predefined kinds of the quick-model menu, by item.
struct TitemRapide {
  // Object name given to the action, as opposed to texte, which is the caption shown.
  const char* nom;
  const char* texte;
  TgenreModeleGr genre;
};
// The order of the rows is the order of the menu. A kind added here needs no other change, since
// the menu is built by a loop and each action carries its genre.
constexpr TitemRapide ItemsRapides[] = {{"LineaireItem", TxtLineaireItem, mgLineaire},
                                        {"AffineItem", TxtAffineItem, mgAffine},
                                        {"EchelonItem", TxtEchelonItem, mgEchelon},
                                        {"RadioItem", TxtRadioItem, mgRadio},
                                        {"ParaboleItem", TxtParaboleItem, mgParabolique}};
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// tool bar and menus

void TFgrapheVariab::ConstruitCommandesModele() {
  // This wraps graph 1 and no other. The graphical models receive this same pointer as their
  // Graphe, and DessineModelesGr compares against it to decide which control points to draw.
  grapheModeleGr_ = std::make_unique<TgrapheModeleGrVex>(*Graphes[1], [this] { hote_->PassageEnRadian(); });
  ToolBarModele = new QWidget(PanelModele);
  ToolBarModele->setObjectName("ToolBarModele");
  auto* l = new QHBoxLayout(ToolBarModele);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  // Buttons open their menu on a plain click by default; the options button is switched to another
  // mode further down because its click has an action of its own.
  auto bouton = [this, l](const char* nom, const char* texte) {
    auto* b = new QToolButton(ToolBarModele);
    b->setObjectName(nom);
    b->setText(qs(texte));
    b->setPopupMode(QToolButton::InstantPopup);
    l->addWidget(b);
    return b;
  };
  OptionsModeleBtn = bouton("OptionsModeleBtn", TxtOptionsBtn);
  Hint(OptionsModeleBtn, HintOptionsBtn);
  ModeleGrBtn = bouton("ModeleGrBtn", TxtModelesBtn);
  BornesBtn = bouton("BornesBtn", TxtBornesBtn);
  l->addStretch(1);
  // Position 1 puts the bar just after the first item of the panel. Under a layout of another type
  // it stays a child of the panel but is not placed by the layout.
  if (auto* lp = qobject_cast<QVBoxLayout*>(PanelModele->layout())) lp->insertWidget(1, ToolBarModele);

  PopupMenuModele = new QMenu(OptionsModeleBtn);
  PopupMenuModele->setObjectName("PopupMenuModele");
  // The window is passed as the context of the connection, so the action stops calling it once it
  // is destroyed.
  auto item = [this](const char* nom, const char* texte, auto action) {
    QAction* a = PopupMenuModele->addAction(qs(texte), this, action);
    a->setObjectName(nom);
    return a;
  };
  OptionsModeleItem = item("OptionsModeleItem", TxtOptionsModeleItem, [this] { OptionsModeleBtnClick(); });
  FermerItem = item("FermerItem", TxtFermerItem, [this] { AfficheModelisation(false); });
  FermerItem->setShortcut(QKeySequence(Qt::Key_F9));
  // This action, like those for independent pages, intersection and uncertainties below, is not
  // created here but shared, so it must exist before this method runs. Its check mark and
  // visibility are the same wherever it appears.
  PopupMenuModele->addAction(ResidusItem);
  ImprimeModeleItem = item("ImprimeModeleItem", TxtImprimeModeleItem, [this] { ImprModeleBtnClick(); });
  RaZModele = item("RaZModele", TxtRaZModele, [this] { RaZModeleClick(); });
  SauverModeleItem = item("SauverModeleItem", TxtSauverModeleItem, [this] { SauverModeleItemClick(); });
  SaveParamItem = item("SaveParamItem", TxtSaveParamItem, [this] { SaveParamItemClick(); });
  addModeleItem = item("addModeleItem", TxtAfficherModeleItem, [this] { addModeleItemClick(); });
  TitreModeleItem = item("TitreModeleItem", TxtTitreModeleItem, [this] { addModeleItemClick(); });
  TitreModeleItem->setStatusTip(qs(HintTitreModele).mid(1));
  PopupMenuModele->addAction(PagesIndependantesItem);
  PopupMenuModele->addAction(intersectionTer);
  // Qt toggles a checkable action before it emits triggered, so isChecked() already gives the new
  // state here.
  IncertChi2Item = item("IncertChi2Item", TxtIncertChi2Item, [this] { IncertChi2ItemClick(IncertChi2Item->isChecked()); });
  IncertChi2Item->setCheckable(true);
  IncertChi2Item->setToolTip(qs(HintIncertChi2));
  PopupMenuModele->addAction(AffIncert);
  MonteCarloItem = item("MonteCarloItem", TxtMonteCarloItem, [this] { MonteCarloItemClick(); });
  ExitMonteCarloItem = item("ExitMonteCarloItem", TxtExitMonteCarloItem, [this] { ExitMonteCarloItemClick(); });
  connect(PopupMenuModele, &QMenu::aboutToShow, this, [this] { PopupMenuModelePopup(); });
  // also the pop-up menu of the parameter rows; the graphs menu's residuals item follows the same rules
  PanelAjuste->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives a point in the panel's own coordinates, while popup() expects screen
  // coordinates.
  connect(PanelAjuste, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenuModele->popup(PanelAjuste->mapToGlobal(p)); });
  if (QMenu* graphes = NGraphesBtn->menu())
    connect(graphes, &QMenu::aboutToShow, this, [this] { PopupMenuModelePopup(); });
  OptionsModeleBtn->setMenu(PopupMenuModele);
  // The button now has two zones: its face runs the options dialog through clicked, and its arrow
  // opens the menu.
  OptionsModeleBtn->setPopupMode(QToolButton::MenuButtonPopup);
  connect(OptionsModeleBtn, &QToolButton::clicked, this, [this] { OptionsModeleBtnClick(); });

  ModeleMenu = new QMenu(ModeleGrBtn);
  ModeleMenu->setObjectName("ModeleGrMenu");
  for (const TitemRapide& r : ItemsRapides) {
    // The kind is captured by value, so the action does not depend on the loop variable.
    QAction* a = ModeleMenu->addAction(qs(r.texte), this, [this, g = r.genre] { ModeleGraphiqueRapide(g); });
    a->setObjectName(r.nom);
  }
  ModelesAutresItem = ModeleMenu->addAction(qs(TxtAutresItem), this, [this] { ModelGrClick(); });
  ModelesAutresItem->setObjectName("ModelesAutresItem");
  ModeleGrBtn->setMenu(ModeleMenu);

  BornesMenu = new QMenu(BornesBtn);
  BornesMenu->setObjectName("BornesMenu");
  for (int i = 1; i <= 4; ++i) {
    // The four entries are created without text, because caption, hints and visibility depend on
    // the models and are set by BornesMenuPopup at each opening. Indices run from 1 to 4 to match
    // the model numbers.
    Inter[static_cast<size_t>(i)] = BornesMenu->addAction(QString(), this, [this, i] { BornesClick(i); });
    Inter[static_cast<size_t>(i)]->setObjectName(QString("Inter%1").arg(i));
  }
  BornesMenu->addSeparator();
  RazBornes = BornesMenu->addAction(qs(TxtRazBornes), this, [this] { RazBornesClick(); });
  RazBornes->setObjectName("RazBornes");
  // The hint holds two texts separated by a bar character: the part before it becomes the tool
  // tip, the rest the status bar text.
  RazBornes->setToolTip(qs(HintRazBornes).section('|', 0, 0));
  RazBornes->setStatusTip(qs(HintRazBornes).section('|', 1));
  connect(BornesMenu, &QMenu::aboutToShow, this, [this] { BornesMenuPopup(); });
  BornesBtn->setMenu(BornesMenu);

  StatGrid->horizontalHeader()->hide();
  StatGrid->verticalHeader()->hide();
  // MonteCarloItemClick computes the width of the grid from this same 80 pixels per column, so the
  // two values must change together.
  StatGrid->horizontalHeader()->setDefaultSectionSize(80);
}

// Brings the menu items into line with the current state just before a menu opens. The graphs menu
// calls it too, because the residuals action is shared.
void TFgrapheVariab::PopupMenuModelePopup() {
  const Tmodele* m1 = ctx().NbreModele >= 1 ? ctx().fonctionTheorique[1].get() : nullptr;
  // Residuals are offered only in single-graph display and when the first model has valid residual
  // statistics. The tests run from left to right, so a missing model or missing statistics is
  // never dereferenced.
  const bool residus = UngrapheItem->isChecked() && m1 && m1->ResiduStat && m1->ResiduStat->StatOK;
  ResidusItem->setVisible(residus);
  // A hidden item must not stay checked, as the user would have no visible entry left to turn it
  // off.
  if (!residus) ResidusItem->setChecked(false);
  // setChecked() emits toggled but not triggered, so refreshing the mark does not run
  // IncertChi2ItemClick and asks for no new calculation.
  IncertChi2Item->setChecked(optionsModele().AvecChi2);
  AffIncert->setChecked(reglagesGraphe().traceIncertitudes);
  MonteCarloItem->setVisible(VisibleBarre(RandomBtn));
  // isVisibleTo() tells whether the grid itself is shown within the window, even if the window is
  // hidden at that moment.
  ExitMonteCarloItem->setVisible(StatGrid->isVisibleTo(this));
  const Tpage* page = ctx().pageCouranteP();
  // Without a current page, or before its model has been calculated, there are no parameters to
  // save and no legend to place.
  const bool calcule = page && page->ModeleCalcule;
  SaveParamItem->setEnabled(calcule);
  TitreModeleItem->setEnabled(calcule);
}

// ---------------------------------------------------------------------------------------------------------------
// reset, options, uncertainties

void TFgrapheVariab::RaZModeleClick() {
  auto& c = ctx();
  // The two questions are independent: the first resets the parameter values and keeps the models,
  // the second removes the models. Refusing the first still leads to the second.
  if (OuiNon(MsgRemiseA1)) {
    for (int p = 1; p <= c.NbrePages; ++p) {
      Tpage& page = c.page(static_cast<TCodePage>(p));
      page.ModeleCalcule = false;
      page.ModeleErrone = false;
      page.TexteResultatModele.clear();
      for (int i = 1; i <= MaxParam; ++i) {
        const Tgrandeur* g = Parametre(ParamNormal, static_cast<TCodeParam>(i));
        // A parameter that exists restarts from its order of magnitude; slots without a parameter
        // get 1. This is done on each page, active or not.
        page.ValeurParam[0][static_cast<size_t>(i)] = g ? OrdreDeGrandeur(*g) : 1;
      }
    }
    modelisation.AfficheParametres();
  }
  if (!OuiNon(MsgSuppressionModelisation)) return;
  // Text, results and state go together: leaving one of them would show results for models that no
  // longer exist. The state is emptied and then holds PasDeModele alone, and the pending model
  // change is withdrawn from the three graphs.
  RemplaceLignesModele({});
  memoResultat->clear();
  hintMemoResultat.clear();
  modelisation.Resultats.clear();
  IsModeleVarevo = false;
  etatModele.vide();
  etatModele.ajoute(PasDeModele);
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.retire(gmModele);
}

void TFgrapheVariab::OptionsModeleBtnClick() {
  TOptionModeleDlg d(this);
  d.DlgGraphique = GrapheCourant;
  d.autresCouleurs = [this] { hote_->OptionsCouleurs(); };
  d.ModelePagesIndependantesCB->setChecked(PagesIndependantesItem->isChecked());
  // Cancelling leaves before the independent-pages choice is copied back to the menu action, so
  // that choice takes effect on OK only.
  if (d.Execute() != QDialog::Accepted) return;
  GrapheCourant->modif.ajoute(gmOptions);
  PagesIndependantesItem->setChecked(d.ModelePagesIndependantesCB->isChecked());
  // The button and the menu action show the same setting, so both are realigned with it after the
  // dialog.
  IncertBtn->setChecked(reglagesGraphe().traceIncertitudes);
  AffIncert->setChecked(reglagesGraphe().traceIncertitudes);
  RedessineGraphe(indexGrCourant);
  PosteMessage(WM_VexCalculGraphe, 1);
}

void TFgrapheVariab::IncertChi2ItemClick(bool coche) {
  // The option is stored before the calculation is requested, so that the calculation finds the
  // new value.
  optionsModele().AvecChi2 = coche;
  PosteMessage(WM_VexCalculGraphe, 1);
}

// ---------------------------------------------------------------------------------------------------------------
// saving

void TFgrapheVariab::SauverModeleItemClick() {
  if (ctx().NbreModele < 1) return;
  TSaveModeleDlg d([this](const std::string& l) { hote_->AjouteLigneMemo(l); }, this);
  ExecuteDialogue(d);
}

void TFgrapheVariab::SaveParamItemClick() {
  TSaveParamDlg d(PagesIndependantesItem->isChecked(), this);
  ExecuteDialogue(d);
}

// ---------------------------------------------------------------------------------------------------------------
// Monte-Carlo

void TFgrapheVariab::MonteCarloItemClick() {
  auto& c = ctx();
  // The progress pump lets events through during a run, so this command could be chosen again in
  // the middle of it; occupe refuses that second entry.
  if (occupe || !c.pageCouranteP()) return;
  optionsModele().VisuAjuste = false;
  // One column per parameter plus column 0 for the row labels: three parameters give four columns
  // and a width of 80 * 4 + 4 = 324 pixels.
  const int np = std::clamp(c.NbreParamNormal(), 0, MaxParam);
  StatGrid->clear();
  StatGrid->setRowCount(4);
  StatGrid->setColumnCount(np + 1);
  // The column comes first here, whereas setItem() takes the row first. The table takes ownership
  // of each item.
  auto cellule = [this](int colonne, int ligne, const QString& t) {
    StatGrid->setItem(ligne, colonne, new QTableWidgetItem(t));
  };
  cellule(0, 0, qs(TxtNom));
  cellule(0, 1, qs(TxtMoyenne));
  cellule(0, 2, qs(TxtEcartType));
  StatGrid->setFixedWidth(80 * (np + 1) + 4);
  // the grid shown: the fits of the run send no change notice
  StatGrid->show();
  occupe = true;
  TresultatMonteCarlo r;
  {
    // the document stays as it is while the run lets events through
    TcalculEnCours enCours;
    TpompeMonteCarlo pompe(HeaderXY, TiragesMonteCarlo);
    // Declared after pompe and therefore destroyed before it, while the pump it was given still
    // exists.
    TServicePose pose(services().progression, static_cast<IProgression*>(&pompe));
    try {
      r = MonteCarlo(modelisation, [this] { hote_->Tirage(); });
    } catch (...) {
      // Without this reset an exception would leave the window marked busy, and the Monte-Carlo
      // and model commands would refuse to start from then on.
      occupe = false;
      throw;
    }
  }
  occupe = false;
  HeaderXY->clearMessage();
  // Bounded both by the columns prepared before the run and by the names returned. moyenne and
  // ecartType are read with the same index, so they must be at least as long as noms. Arrays count
  // from 0, parameters and columns from 1.
  for (int k = 1; k <= np && k <= static_cast<int>(r.noms.size()); ++k) {
    const Tgrandeur* p = Parametre(ParamNormal, static_cast<TCodeParam>(k));
    // A mean or deviation that is not finite, or whose parameter no longer exists, is shown as
    // unknown, since the format comes from the parameter itself.
    auto texte = [p](double v) { return std::isfinite(v) && p ? qs(p->formatNombre(v)) : qs(TxtInconnu); };
    cellule(k, 0, qs(r.noms[static_cast<size_t>(k - 1)]));
    cellule(k, 1, texte(r.moyenne[static_cast<size_t>(k - 1)]));
    cellule(k, 2, texte(r.ecartType[static_cast<size_t>(k - 1)]));
  }
  // how many fits the statistics rest on
  cellule(0, 3, qs(TxtRetenus));
  // Column 1 exists only if there is at least one parameter. With 95 fits kept out of 100 tries
  // the cell reads 95/100.
  if (np >= 1) cellule(1, 3, QString("%1/%2").arg(r.retenus).arg(r.essais));
  modelisation.AfficheParametres();
  modelisation.AfficheResultats();
  for (int i = 1; i <= 3; ++i) Graphes[i]->modif.ajoute(gmValeurModele);
  RedessineGraphes();
}

// The figures stay in the hidden grid until the next run clears it. Its visibility also counts as
// state: the exit item is shown, and GraphiqueAreplacer answers false, as long as the grid is
// displayed.
void TFgrapheVariab::ExitMonteCarloItemClick() { StatGrid->hide(); }

// ---------------------------------------------------------------------------------------------------------------
// legend and printout

void TFgrapheVariab::addModeleItemClick() {
  auto& c = ctx();
  TOptionsAffModeleDlg& d = OptionsAffModeleDlg();
  d.isGlobal = false;
  d.Execute();
  TgrapheVex& g = *Graphes[1];
  Tdessin* legende = nullptr;
  for (int i = 0; i < g.Dessins.Count(); ++i) {
    Tdessin* t = g.Dessins[i];
    // An existing legend is recognised by the model mark in its first line, which is where the
    // loops below put the models, ahead of the parameters. If several drawings match, the last one
    // is reused.
    if (t && t->isTexte && !t->Texte.empty() && t->Texte[0].find("%M") != std::string::npos) legende = t;
  }
  const bool nouveau = legende == nullptr;
  if (nouveau) legende = new Tdessin(&g);
  legende->Texte.clear();
  legende->isTexte = true;
  legende->avecCadre = true;
  legende->avecLigneRappel = false;
  legende->hauteur = 4;
  legende->vertical = false;
  legende->pen.couleur = CouleurModele(1);
  legende->Identification = identNone;
  legende->paramModeleBrut = true;
  legende->NumPage = 0;
  const Tmonde& mx = g.monde[0];
  const Tmonde& my = g.monde[1];
  legende->x1 = legende->x2 = (mx.mini + mx.maxi) / 2;
  // Centred across the graph and 1/32 of the height below the top: for ordinates from 0 to 32 the
  // anchor is at 31.
  legende->y1 = legende->y2 = my.maxi - (my.maxi - my.mini) / 32;
  const std::vector<bool> modeles = d.ModelesCoches(), parametres = d.ParametresCoches();
  // The checked boxes count from 0 and the marks from 1: boxes 0 and 2 checked give the lines %M1
  // and %M3. The second bound covers a list shorter than the number of models.
  for (int a = 1; a <= c.NbreModele && a <= static_cast<int>(modeles.size()); ++a)
    if (modeles[static_cast<size_t>(a - 1)]) legende->Texte.push_back("%M" + std::to_string(a));
  for (int i = 1; i <= c.NbreParamNormal() && i <= static_cast<int>(parametres.size()); ++i)
    if (parametres[static_cast<size_t>(i - 1)]) legende->Texte.push_back("%P" + std::to_string(i));
  // Only a new legend is added; one that was found is already in the list and would otherwise
  // appear twice.
  if (nouveau) g.Dessins.Add(legende);
  g.modif.ajoute(gmOptions);
  RedessineGraphe(1);
}

// Returns true only when the whole printout has gone through; a refusal, a failed start or an
// exception gives false.
bool TFgrapheVariab::ImprModeleBtnClick() {
  auto& c = ctx();
  if (!OuiNon(MsgImpressionModelisation)) return false;
  int y = 0;
  std::string erreur;
  if (!DebutImpression(QPageLayout::Portrait, y, &erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);  // empty: the PDF file was not chosen
    return false;
  }
  // From here on the print job is open, so the normal path and the handler below each call
  // FinImpression.
  try {
    if (Graphes[1]->grapheOK) VersImprimante(*Graphes[1], *CanevasImpression(), 0.43, y);
    InitPageImprimante(y);
    ImprimeLigne(qs(TxtModelisationImprimee), y);
    for (const std::string& l : LignesModele())
      if (!l.empty()) ImprimeLigne(qs(l), y);
    auto resultats = [&y](Tpage& page) {
      ImprimeLigne(qs(page.TitrePage()), y);
      for (const std::string& l : page.TexteResultatModele) ImprimeLigne(qs(l), y);
    };
    // With superposed pages the results of each active page are printed; otherwise only those of
    // the current page, if there is one.
    if (Graphes[1]->superposePage) {
      for (int p = 1; p <= c.NbrePages; ++p)
        if (c.page(static_cast<TCodePage>(p)).Active) resultats(c.page(static_cast<TCodePage>(p)));
    } else if (Tpage* page = c.pageCouranteP()) {
      resultats(*page);
    }
  } catch (const std::exception& e) {
    FinImpression();
    AfficheErreur(e.what());
    return false;
  }
  FinImpression();
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// fit bounds

void TFgrapheVariab::BornesMenuPopup() {
  auto& c = ctx();
  // The captions below use the heading and expression of each model, so the models are defined
  // first, and the count is read only afterwards.
  if (!etatModele.contient(ModeleDefini)) modelisation.DefinitModeles();
  if (Tpage* page = c.pageCouranteP()) page->VerifIntervalles();
  const int n = std::clamp(c.NbreModele, 0, 4);
  // All entries are hidden, then one is shown per model, plus one for a new model while a slot is
  // free. With two models, entries 1 and 2 name them, entry 3 offers the new one and entry 4 stays
  // hidden.
  for (int i = 1; i <= 4; ++i) Inter[static_cast<size_t>(i)]->setVisible(false);
  for (int i = 1; i <= n; ++i) {
    const Tmodele& m = *c.fonctionTheorique[static_cast<size_t>(i)];
    const QString expression = qs(m.expression).left(10);
    QAction* a = Inter[static_cast<size_t>(i)];
    a->setText(qs(TxtBornesDe) + qs(m.enTete) + "=" + expression);
    a->setToolTip(qs(HintBornesDe).section('|', 0, 0));
    a->setStatusTip(qs(HintBornesDe).section('|', 1));
    a->setVisible(true);
  }
  if (n < 4) {
    QAction* a = Inter[static_cast<size_t>(n + 1)];
    a->setText(qs(TxtBornesNouveau));
    a->setToolTip(qs(HintBornesNouveau).section('|', 0, 0));
    a->setStatusTip(qs(HintBornesNouveau).section('|', 1));
    a->setVisible(true);
  }
}

void TFgrapheVariab::BornesClick(int tag) {
  BorneActive = std::clamp(tag, 1, 4);
  // The text shown is the one BornesMenuPopup gave this entry, so it tells whether the bounds are
  // for an existing model or a new one.
  HeaderXY->showMessage(Inter[static_cast<size_t>(BorneActive)]->statusTip());
  SetCurseur(curBornes);
  PanelPrinc->setFocus();
}

void TFgrapheVariab::RazBornesClick() {
  Tpage* page = ctx().pageCouranteP();
  if (!page) return;
  // The calculated result rested on the old bounds, so it is dropped along with them.
  page->ModeleCalcule = false;
  page->ModeleErrone = false;
  // All four slots are reset, whether or not they hold a model.
  for (int i = 1; i <= 4; ++i) page->ResetDebutFin(i);
  page->ResetPointActif();
  Graphes[1]->modif.ajoute(gmModele);
  Graphes[1]->borneVisible = true;
  RedessineGraphe(1);
}

// ---------------------------------------------------------------------------------------------------------------
// predefined and graphical models

void TFgrapheVariab::ModelGrClick() {
  auto& c = ctx();
  if (occupe || !c.pageCouranteP()) return;
  // There are at most four models. With all slots taken the count drops to 3 for the time of the
  // dialog, so that the next slot is the fourth; cancelling puts the 4 back.
  const bool remplace4 = c.NbreModele >= 4;
  if (remplace4) c.NbreModele = 3;
  TgrapheVex& g = *GrapheCourant;
  const int suivant = c.NbreModele + 1;
  Tmodele& m = *c.fonctionTheorique[static_cast<size_t>(suivant)];
  m.indexX = IndexNom(g.coordonnee[1].nomX);
  // The model is set on the first ordinate that has a name; empty ones are skipped.
  for (int i = 1; i <= std::clamp(g.NbreOrdonnee, 1, MaxOrdonnee); ++i)
    if (!g.coordonnee[static_cast<size_t>(i)].nomY.empty()) {
      m.indexY = IndexNom(g.coordonnee[static_cast<size_t>(i)].nomY);
      break;
    }
  TChoixModeleDlg& d = ChoixModeleDlg();
  d.AppelVarevo = true;
  // The dialog is kept between openings, so entries beyond MaxOrdonnee are blanked rather than
  // left with earlier settings.
  for (int i = 1; i <= 6; ++i)
    d.coordonnee[static_cast<size_t>(i)] = i <= MaxOrdonnee ? g.coordonnee[static_cast<size_t>(i)] : TCoordonnee{};
  d.PageControl->setCurrentIndex(1);
  if (d.Execute() != QDialog::Accepted) {
    if (remplace4) c.NbreModele = 4;
    return;
  }
  // the fourth model gives way to the new one
  if (remplace4 && !d.EffaceModele) {
    std::vector<std::string> lignes = LignesModele();
    // LigneMemo is the 0-based position of the model in the text, checked before the line is
    // removed. When the dialog asks to erase the models this step is skipped, since the text then
    // restarts empty.
    const int l4 = c.fonctionTheorique[4]->LigneMemo;
    if (l4 >= 0 && l4 < static_cast<int>(lignes.size())) lignes.erase(lignes.begin() + l4);
    RemplaceLignesModele(lignes);
  }
  // Read after the dialog: n is the slot of the new model, and its bounds are reset on each page
  // because those left there belonged to another model.
  const int n = std::clamp(c.NbreModele, 1, 4);
  for (int p = 1; p <= c.NbrePages; ++p) c.page(static_cast<TCodePage>(p)).ResetDebutFin(n);
  if (d.ModeleChoisi == mgManuel) {
    IsModeleVarevo = false;
    std::vector<std::string> lignes = d.EffaceModele ? std::vector<std::string>{} : LignesModele();
    const Tmodele& dernier = *c.fonctionTheorique[static_cast<size_t>(n)];
    if (!dernier.enTete.empty()) {
      lignes.push_back(dernier.enTete + "=" + dernier.expression);
      // dernier is a reference to the live model, so its kind is noted before the text is
      // replaced.
      const bool fonction = dernier.genreC == g_fonction;
      RemplaceLignesModele(lignes);
      etatModele.vide();
      if (!PanneauModeleOuvert()) AfficheModelisation(true);
      LanceAjustement(fonction);
    }
    return;
  }
  // The dialog numbers the ordinates from 0, DebutModeleGraphique from 1: item 0 becomes ordinate
  // 1.
  DebutModeleGraphique(d.CoordChoisie() + 1, true);
}

// Starts a predefined model without opening the dialog. It always takes slot 1 and replaces the
// existing models, passing its choice through the fields of the shared dialog, which
// DebutModeleGraphique reads.
void TFgrapheVariab::ModeleGraphiqueRapide(TgenreModeleGr genre) {
  auto& c = ctx();
  if (occupe || !c.pageCouranteP()) return;
  TgrapheVex& g = *GrapheCourant;
  Tmodele& m = *c.fonctionTheorique[1];
  if (!g.coordonnee[1].nomX.empty()) m.indexX = IndexNom(g.coordonnee[1].nomX);
  for (int i = 1; i <= std::clamp(g.NbreOrdonnee, 1, MaxOrdonnee); ++i)
    if (!g.coordonnee[static_cast<size_t>(i)].nomY.empty()) {
      m.indexY = IndexNom(g.coordonnee[static_cast<size_t>(i)].nomY);
      break;
    }
  c.NbreModele = 1;
  ChoixModeleDlg().EffaceModele = true;
  ChoixModeleDlg().ModeleChoisi = genre;
  DebutModeleGraphique(1, true);
}

// Places the kind held by the shared dialog on the data, writes its expression into the model
// text, then defines and fits it. NbreModele must already count the new model, as it gives the
// slot used.
void TFgrapheVariab::DebutModeleGraphique(int indiceCoord, bool changeDebutDemande) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return;
  const int n = std::clamp(c.NbreModele, 1, 4);
  // The bounds are checked before they are read as the starting interval of the model.
  page->VerifIntervalles();
  TChoixModeleDlg& d = ChoixModeleDlg();
  TmodeleGr& m = ModeleGr(n);
  m.Init(d.ModeleChoisi, grapheModeleGr_.get(), indiceCoord, n);
  m.couleur = CouleurModele(n);
  int debut = page->Debut[static_cast<size_t>(n)], fin = page->Fin[static_cast<size_t>(n)];
  m.InitialiseParametre(debut, fin, changeDebutDemande);
  if (!m.modeleOK) {
    AfficheErreur(MsgDonneesNonCoherentes);
    c.NbreModele = 0;
    return;
  }
  OrigineModeleGr(m);
  if (!PanneauModeleOuvert()) AfficheModelisation(true);
  // Automatic updating is held off while the text is replaced, then MemoModeleChange is called
  // once by hand on the complete text.
  modelisation.MajModelePermis = false;
  std::vector<std::string> lignes = d.EffaceModele ? std::vector<std::string>{} : LignesModele();
  lignes.insert(lignes.end(), m.Expression.begin(), m.Expression.end());
  RemplaceLignesModele(lignes);
  modelisation.MajModelePermis = true;
  modelisation.MemoModeleChange();
  // The state is emptied after the text change and before DefinitModeles, so that nothing is taken
  // as still valid from the previous models.
  etatModele.vide();
  IsModeleVarevo = true;
  modelisation.DefinitModeles();
  for (int i = 1; i <= 3; ++i)
    if (PaintBox[i]->isVisibleTo(this)) Graphes[i]->modif.ajoute(gmModele);
  // DessineModelesGr draws the control points only under curModeleGr, so with manual modelling,
  // which takes curSelect, they do not appear.
  SetCurseur(optionsModele().ModeleManuel ? curSelect : curModeleGr);
  if (changeDebutDemande) page->ResetDebutFin(n);
  AppliqueModeleGraphique(n);
  LanceAjustement(optionsModele().AjustageAutoGr);
}

void TFgrapheVariab::OrigineModeleGr(TmodeleGr& m) {
  if (!m.origineDeplacee) return;
  // the start of the decay became the origin of the abscissa: the data changed
  m.origineDeplacee = false;
  ctx().ModifFichier = true;
  ++generation_;
  EnvoieMaj(majValeur, 0);
}

// Turns the position of the control points into parameter values and recalculates the model with
// them. It serves both a first placement and the placing again done by WMVexModeleGr.
void TFgrapheVariab::AppliqueModeleGraphique(int numero) {
  Tpage* page = ctx().pageCouranteP();
  if (!page || numero < 1 || numero > 4) return;
  const TableauParam garde = page->ValeurParam[0];
  TmodeleGr& m = ModeleGr(numero);
  // Indices start at 1 and slot 0 is unused, so this array holds up to 10 parameters and MaxParam
  // must not exceed that.
  std::array<double, 11> valeurs{};
  for (int i = 1; i <= MaxParam; ++i) valeurs[static_cast<size_t>(i)] = page->ValeurParam[0][static_cast<size_t>(i)];
  m.GetParametres(valeurs);
  for (int i = 1; i <= MaxParam; ++i) page->ValeurParam[0][static_cast<size_t>(i)] = valeurs[static_cast<size_t>(i)];
  if (m.modeleOK) {
    // Each stage needs the one before: define, then build, then calculate. If a stage fails, its
    // state is absent and the following ones are skipped.
    if (!etatModele.contient(ModeleDefini)) modelisation.DefinitModeles();
    if (etatModele.contient(ModeleDefini) && !etatModele.contient(ModeleConstruit)) modelisation.ConstruitModeles();
    if (etatModele.contient(ModeleConstruit)) modelisation.AjusteGlobal(false, false);
    modelisation.AfficheParametres();
    modelisation.AfficheResultats();
  } else {
    // The control points gave no usable model, so the values from before the call come back.
    page->ValeurParam[0] = garde;
  }
  etatModele.ajoute(AjustementGraphique);
  ++generation_;
  Graphes[1]->modif.ajoute(gmEchelle);
  Graphes[1]->modif.ajoute(gmValeurModele);
  RedessineGraphe(1);
}

// True when a graphical model is defined and built but the current page has no calculated result
// for it. It stays false while the Monte-Carlo grid is shown.
bool TFgrapheVariab::GraphiqueAreplacer() {
  const Tpage* page = ctx().pageCouranteP();
  return IsModeleVarevo && page && !page->ModeleCalcule && etatModele.contient(ModeleConstruit) &&
         etatModele.contient(ModeleDefini) && !StatGrid->isVisibleTo(this);
}

void TFgrapheVariab::WMVexModeleGr() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return;
  TmodeleGr& m1 = ModeleGr(1);
  // Names already held by the first model are kept; only empty ones are taken from graph 1.
  if (m1.nX.empty()) m1.nX = Graphes[1]->coordonnee[1].nomX;
  if (m1.nY.empty()) m1.nY = Graphes[1]->coordonnee[1].nomY;
  page->VerifIntervalles();
  for (int a = 1; a <= std::clamp(c.NbreModele, 0, 4); ++a) {
    TmodeleGr& m = ModeleGr(a);
    int debut = page->Debut[static_cast<size_t>(a)], fin = page->Fin[static_cast<size_t>(a)];
    if (!m.Graphe) m.Graphe = grapheModeleGr_.get();
    m.InitialiseParametre(debut, fin, true);
    if (!m.modeleOK) {
      AfficheErreur(MsgDonneesNonCoherentes);
      // The models placed so far are kept: a failure on the third leaves two.
      c.NbreModele = a - 1;
      return;
    }
    OrigineModeleGr(m);
    AppliqueModeleGraphique(a);
  }
  // The fit is started once, after all the models have been placed.
  LanceAjustement(optionsModele().AjustageAutoGr);
}

void TFgrapheVariab::DessineModelesGr(TgrapheVex& g) {
  if (!IsModeleVarevo || Curseur != curModeleGr || !g.canvas) return;
  for (int a = 1; a <= std::clamp(ctx().NbreModele, 0, 4); ++a) {
    TmodeleGr& m = ModeleGr(a);
    // Skips models without a valid placement and those not attached to the wrapper of graph 1.
    if (!m.modeleOK || m.Graphe != grapheModeleGr_.get()) continue;
    // Must come before Xi and Yi are read, as they hold the pixel positions.
    m.PlacePixels();
    Tstylo s;
    s.couleur = m.couleur;
    s.largeur = 1;
    g.canvas->SetStylo(s);
    for (int k = 1; k <= NbrePointsGr(m.Genre); ++k) {
      const int x = m.Xi[static_cast<size_t>(k)], y = m.Yi[static_cast<size_t>(k)];
      // A small square around the control point: x = 100 gives the edges 97 and 104.
      g.canvas->Rectangle(x - 3, y - 3, x + 4, y + 4);
    }
  }
}
