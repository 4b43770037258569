/*
 * Builds a LaTeX report from the parts of the document ticked in the dialog and writes it to a
 * .tex file. Showing the dialog runs FormActivate, which hides what does not apply; the save
 * button asks for a name and calls GenereLatex. That method starts the text with EnteteLatex, lets
 * CorpsRapport append the parts in a fixed order, and writes the file only once the whole body has
 * been built. The Ajoute... functions take no document argument, so they add to one shared text
 * and their call order is the order of the report.
 */
#include "documents/ui/LatexDlg.h"

#include <QCheckBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <limits>

#include "base/Services.h"
#include "calc/Definitions.h"
#include "data/Contexte.h"
#include "data/LignesLatex.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/FenetresRapport.h"
#include "documents/GenerationLatex.h"
#include "documents/ui/MessagesRapport.h"
#include "fileio/FichierTexte.h"
#include "formula/Evaluation.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"

namespace {
}  // namespace

TLatexDlg::TLatexDlg(QWidget* parent) : TdialogueRapport(parent, TxtChoixPagesSauver, false) {
  setObjectName("LatexDlg");
  setWindowTitle(qs(TxtLatexTitre));
  DateCB = new QCheckBox(qs(TxtDate), this);
  DateCB->setObjectName("DateCB");
  OptionsGB = new QGroupBox(qs(TxtOptions), this);
  OptionsGB->setObjectName("OptionsGB");
  (new QVBoxLayout(OptionsGB))->addWidget(DateCB);
  TitreGB = new QGroupBox(qs(TxtTitre), this);
  TitreGB->setObjectName("TitreGB");
  // The title field is a member this constructor does not create; it is only moved into the group
  // box, which then owns it.
  EnteteEdit->setParent(TitreGB);
  (new QVBoxLayout(TitreGB))->addWidget(EnteteEdit);

  const TboutonsDialogue pied = BoutonsDialogue(*this, {TxtEnregistrer, TxtAbandon, TxtAide, "SaveBtn"});
  SaveBtn = pied.ok;
  CancelBtn = pied.abandon;
  HelpBtn = pied.aide;

  auto* parties = new QGridLayout;
  parties->addWidget(GrandeursCB, 0, 0);
  parties->addWidget(VariabGB, 1, 0, 2, 1);
  parties->addWidget(ParamGB, 1, 1);
  parties->addWidget(FourierGB, 2, 1);
  parties->addWidget(StatistiqueGB, 3, 1);
  parties->addWidget(OptionsGB, 3, 0);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(SaveBtn);
  boutons->addWidget(CancelBtn);
  boutons->addWidget(HelpBtn);
  auto* l = new QVBoxLayout(this);
  // the dialog takes the size of the groups shown
  l->setSizeConstraint(QLayout::SetFixedSize);
  l->addLayout(parties);
  l->addWidget(TitreGB);
  l->addWidget(PanelPages);
  l->addLayout(boutons);

  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
}

// The visibility rules run before the base class handles the event, so the dialog is already sized
// for the groups it will show.
void TLatexDlg::showEvent(QShowEvent* e) {
  FormActivate();
  TdialogueRapport::showEvent(e);
}

// ActiveCommun comes first because the lines after it refine the visibility of the same widgets.
void TLatexDlg::FormActivate() {
  ActiveCommun();
  IGrapheVariabRapport* variab = GrapheVariabRapport();
  // isVisibleTo tells whether the box would show if its group did. A plain isVisible() would be
  // false here, as the dialog is not on screen yet.
  ParamGB->setVisible(TableauParamCB->isVisibleTo(ParamGB));
  ModeleVariabCB->setVisible(variab && (variab->PanneauModeleOuvert() || variab->ModeleDefini()));
  // Choosing pages makes sense only with several pages that are not superposed on one graph.
  PanelPages->setVisible(ctx().NbrePages > 1 && !(variab && variab->SuperposePage()));
  adjustSize();
}

void TLatexDlg::SaveBtnClick() {
  QFileDialog d(this);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  // A name typed without extension gets this one: "essai" becomes "essai.tex".
  d.setDefaultSuffix("tex");
  d.setNameFilter(qs(TxtFiltreTex));
  if (!dossiers().RepertoireData.empty()) d.setDirectory(QString::fromStdString(dossiers().RepertoireData));
  if (ExecuteDialogue(d) == QDialog::Accepted && !d.selectedFiles().isEmpty())
    GenereLatex(d.selectedFiles().first().toStdString());
  // The dialog closes after a cancelled file choice or a failed report too; GenereLatex has
  // already shown its own error.
  accept();
}

// Expressions memo: comments as text, definitions as display formulas, bare expressions with their value.
void TLatexDlg::Expressions() {
  // Handles the memo line by line in three cases: comment, line with an equals sign, bare
  // expression. The experimental quantities that carry a description follow as a bullet list.
  auto& c = ctx();
  for (const std::string& ligne : textesDocument().MemoGrandeurs()) {
    if (isCommentaire(ligne)) {
      // The first character, the comment mark, is dropped. substr(1) would throw on an empty
      // string, hence the test.
      if (!ligne.empty()) AjouteTexteLatex(ligne.substr(1));
      continue;
    }
    const size_t egal = ligne.find('=');
    if (egal != std::string::npos) {
      std::string nom = ligne.substr(0, egal);
      SupprimeBlancs(nom);
      // y'= and y''= define y
      for (int k = 0; k < 2; ++k)
        if (!nom.empty() && nom.back() == '\'') nom.pop_back();
      // For "y''=a*x" the name has lost both primes by now, so y is looked up. An unknown name or
      // an empty right side writes nothing.
      const TcodeGrandeur code = IndexNom(nom);
      std::string droite = ligne.substr(egal + 1);
      SupprimeBlancs(droite);
      if (code != grandeurInconnue && !droite.empty()) GrandeurVersLatex(code);
      continue;
    }
    // A bare expression has no quantity of its own, so the scratch one at cBrouillon is compiled,
    // written and evaluated in its place. Its previous expression is overwritten.
    Tgrandeur& b = *c.grandeurs[cBrouillon];
    b.fonct->expression = ligne;
    int pos = 0, lon = 0;
    // Compiling may replace the context's error message; the old one is put back so that a line
    // that does not compile is skipped without trace.
    const std::string message = c.MessageErreur;
    const bool ok = CompileG(b, pos, lon, 0);
    b.genreG = ConstanteGlb;
    c.MessageErreur = message;
    if (!ok) continue;
    GrandeurVersLatex(cBrouillon);
    // Stays NaN when the evaluation raises EMathError, so the formula is still written, followed
    // by the formatted NaN. Other exceptions go up to GenereLatex.
    double v = std::numeric_limits<double>::quiet_NaN();
    try {
      v = CalculExpression(b.fonct->calcul);
    } catch (const EMathError&) {
    }
    b.valeurCourante = v;
    AjouteTexteLatex(b.formatNombre(v));
  }
  bool descriptions = false;
  for (TcodeGrandeur k = 0; k < c.NbGrandeurs; ++k) {
    const Tgrandeur* g = c.grandeurs[k];
    if (!g || !g->fonct || g->fonct->genreC != g_experimentale || g->fonct->expression.empty()) continue;
    // The list is opened at the first item found, since LaTeX reports an error for an itemize
    // without any item.
    if (!descriptions) AjouteLigneLatex("\\begin{itemize}");
    descriptions = true;
    AjouteItemLatex(g->nom + " : " + g->fonct->expression);
  }
  if (descriptions) AjouteLigneLatex("\\end{itemize}");
}

void TLatexDlg::TableauPage() {
  auto& c = ctx();
  IValeursRapport* valeurs = ValeursRapport();
  // The grid is refreshed before it is read, so the caller must have made the wanted page current
  // first.
  if (valeurs) valeurs->MajGridVariab();
  const TgrilleTexte grille = valeurs ? valeurs->GrilleVariab() : TgrilleTexte{};
  if (const Tpage* page = c.pageCouranteP()) AjouteParagrapheLatex(page->TitrePage());
  for (const std::string& t : ConstantesAffichees()) AjouteTexteLatex(t);
  AjouteTableauLatex(grille);
}

void TLatexDlg::ResultatsPage(TCodePage p) {
  auto& c = ctx();
  // Pages count from 1. A number out of range or an empty slot writes nothing.
  if (p < 1 || p > c.NbrePages || !c.pages[p]) return;
  if (c.NbrePages > 1) AjouteParagrapheLatex(c.pages[p]->TitrePage());
  for (const std::string& l : c.pages[p]->TexteResultatModele) AjouteTexteLatex(l);
}

// Appends the ticked parts: expressions, variable tables, models, graph with results, tangents,
// Fourier, statistics, parameters. GenereLatex must have called EnteteLatex before, and an
// exception from here leaves the text without its FinLatex.
void TLatexDlg::CorpsRapport(const std::string& nomFichier) {
  auto& c = ctx();
  IGrapheVariabRapport* variab = GrapheVariabRapport();
  const bool choisies = PagesChoisies();
  const bool superpose = variab && variab->SuperposePage();
  const bool simulation = c.genreAcquisition == 5;
  const bool pagesIndependantes = textesDocument().PagesIndependantes();
  if (GrandeursCB->isChecked()) Expressions();
  // Dependent pages share one simulation line, taken from page 1; independent pages get their own
  // line ahead of their table below.
  if (simulation && !pagesIndependantes && c.pages[1]) AjouteTexteLatex(LigneSimulation(*c.pages[1]));

  if (Coche(TableauVariabCB)) {
    if (choisies) {
      TgardePage garde;
      for (TCodePage p : PagesActives()) {
        // TableauPage reads the current page, so the page is changed before the call.
        garde.Change(p);
        if (simulation && pagesIndependantes) AjouteTexteLatex(LigneSimulation(*c.pages[p]));
        TableauPage();
      }
    } else {
      TableauPage();
    }
    // Done after the loop's block, when garde is already destroyed, so the grid follows the page
    // current at that point.
    if (IValeursRapport* v = ValeursRapport()) v->MajGridVariab();
  }

  const bool modeles = Coche(ModeleVariabCB);
  if (modeles) {
    AjouteParagrapheLatex(TxtModelisation);
    for (const std::string& l : CommentairesModele()) AjouteTexteLatex(l);
    // Models are numbered from 1 and slot 0 is left alone. The second bound keeps m inside the
    // vector if the count is larger: with size 3, m stops at 2.
    for (int m = 1; m <= c.NbreModele && m < static_cast<int>(c.fonctionTheorique.size()); ++m)
      if (c.fonctionTheorique[m]) AjouteModeleLatex(*c.fonctionTheorique[m]);
    for (int m = 1; m <= c.NbreFonctionSuper && m < static_cast<int>(c.fonctionSuperposee.size()); ++m)
      if (c.fonctionSuperposee[m]) AjouteModeleLatex(*c.fonctionSuperposee[m]);
  }

  if (Coche(GrapheVariabCB) && variab) {
    if (choisies) {
      TgardePage garde;
      for (TCodePage p : PagesActives()) {
        garde.Change(p);
        // The graph is redrawn for the new page before export, and that page's results follow it
        // directly.
        variab->RedessinePage();
        variab->VersLatex(nomFichier);
        if (!superpose && modeles) ResultatsPage(p);
      }
    } else {
      // Superposed pages share one graph, so the results of the active pages come before it; a
      // single page has its results after it.
      if (superpose && modeles)
        for (TCodePage p : PagesActives()) ResultatsPage(p);
      variab->VersLatex(nomFichier);
      if (!superpose && modeles) ResultatsPage(c.pageCourante);
    }
  } else if (modeles) {
    // Without the graph the results still have to be written, for the active pages or for the
    // current one.
    if (choisies || superpose) {
      for (TCodePage p : PagesActives()) ResultatsPage(p);
    } else {
      ResultatsPage(c.pageCourante);
    }
  }

  if (Coche(TangenteCB) && variab) {
    TgrilleTexte tableau;
    if (variab->TableauTangentes(tableau)) AjouteTableauLatex(tableau);
  }

  // The ticks count only if the window exists and its group is shown, as a hidden box can still be
  // checked.
  if (IGrapheRapport* fourier = GrapheRapport(TgrapheRapport::Fourier); fourier && Visible(FourierGB)) {
    if (GrapheFourierCB->isChecked()) fourier->VersLatex(nomFichier);
    if (TableauFourierCB->isChecked())
      for (const TgrilleTexte& t : fourier->Tableaux()) AjouteTableauLatex(t);
  }
  if (IGrapheRapport* stat = GrapheRapport(TgrapheRapport::Statistique); stat && Visible(StatistiqueGB)) {
    if (GrapheStatCB->isChecked()) stat->VersLatex(nomFichier);
    if (TableauStatCB->isChecked())
      for (const TgrilleTexte& t : stat->Tableaux()) AjouteTableauLatex(t);
  }
  // the parameters' part only while their graph window is open
  IGrapheRapport* param = GrapheRapport(TgrapheRapport::Parametres);
  if (param && (GrapheParamCB->isChecked() || Coche(ModeleParamCB) || Coche(TableauParamCB))) {
    if (GrapheParamCB->isChecked()) param->VersLatex(nomFichier);
    if (Coche(ModeleParamCB)) {
      AjouteParagrapheLatex(TxtModelisation);
      for (const std::string& l : param->MemoModele()) AjouteTexteLatex(l);
      for (const std::string& l : param->MemoResultat()) AjouteTexteLatex(l);
    }
    if (Coche(TableauParamCB))
      if (IValeursRapport* v = ValeursRapport()) AjouteTableauLatex(v->GrilleParam());
  }
  FinLatex();
}

// Runs the whole export under the busy indicator: header, body, then file. An exception in the
// body is shown to the user and gives false.
bool TLatexDlg::GenereLatex(const std::string& nomFichier) {
  Toccupation occupe(this);
  const std::string date = DateCB->isChecked() ? QDate::currentDate().toString("dd/MM/yyyy").toStdString() : "";
  EnteteLatex(EnteteEdit->text().toStdString(), dossiers().NomUtilisateur, date);
  bool complet = true;
  try {
    CorpsRapport(nomFichier);
  } catch (...) {
    // a report cut short is not written over the file
    complet = false;
    AfficheErreur(MessageException());
  }
  // Placed before the early return, so the values grid is refreshed after a failed report as well.
  if (IValeursRapport* v = ValeursRapport()) v->MajGridVariab();
  if (!complet) return false;
  std::string erreur;
  if (!EcritFichierLatex(nomFichier, &erreur)) {
    AfficheErreur(erreur);
    return false;
  }
  return true;
}
