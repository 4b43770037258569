/*
 * Prints the ticked parts of the document on the chosen printer or into a PDF file. The ticks are
 * loaded from the settings file on creation and saved when the dialog loses focus or hides;
 * FormActivate adapts printers, copies and groups at each showing. Imprime opens the job, lets Job
 * print the parts in order, and closes it on success and on failure alike. The printing position y
 * is passed by reference from one method to the next, so the order of calls is the order on paper.
 * The printer, the settings and the user name are shared with the rest of the program and outlive
 * the dialog.
 */
#include "documents/ui/PrintDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/FenetresDocument.h"
#include "documents/FenetresRapport.h"
#include "documents/ui/MessagesRapport.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/MessagesImpression.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/TypesVex.h"

namespace {

// Bit of modulesPermis, that is mask 512, that lets FormActivate offer the system's printers.
constexpr int BitChoixImprimante = 9;

// The key of each check box and its default.
struct Tcle {
  // Name under which the tick is stored in the settings file; changing it would make existing
  // files fall back to the default.
  std::string_view cle;
  // A pointer to member, so that loading and saving run over the same table and cannot drift
  // apart.
  QCheckBox* TPrintDlg::*caseACocher;
  bool defaut;
};
// A box missing here is not remembered in this section. GridPrintCB is one: its state goes through
// reglages().ImpressionGrille.
const Tcle Cles[] = {
    {"grandeurs", &TPrintDlg::GrandeursCB, true},       {"tabVar", &TPrintDlg::TableauVariabCB, false},
    {"grVar", &TPrintDlg::GrapheVariabCB, true},        {"grPar", &TPrintDlg::GrapheParamCB, false},
    {"modVar", &TPrintDlg::ModeleVariabCB, true},       {"modPar", &TPrintDlg::ModeleParamCB, false},
    {CleTangente, &TPrintDlg::TangenteCB, true},        {"tabPar", &TPrintDlg::TableauParamCB, false},
    {"grFFT", &TPrintDlg::GrapheFourierCB, true},       {"tabFFT", &TPrintDlg::TableauFourierCB, false},
    {"grStat", &TPrintDlg::GrapheStatCB, true},         {"tabStat", &TPrintDlg::TableauStatCB, false},
    {"date", &TPrintDlg::DateCB, true},                 {"nomFile", &TPrintDlg::NomFichierCB, false},
};

QString Ligne(const std::string& t) { return QString::fromStdString(t); }

// The documents' text grid (row, column) as the line printer reads it (column, row).
TGrilleTexte GrilleImpression(const TgrilleTexte& g) {
  TGrilleTexte r;
  r.colonnes = g.colonnes;
  r.lignes = g.lignes;
  // The lambda keeps its own copy of the cell function, so the result does not depend on g staying
  // alive. Arguments are swapped: a request for column 2, row 5 calls c(5, 2).
  if (g.cellule) r.cellule = [c = g.cellule](int colonne, int ligne) { return QString::fromStdString(c(ligne, colonne)); };
  return r;
}
}  // namespace

TPrintDlg::TPrintDlg(QWidget* parent) : TdialogueRapport(parent, TxtChoixPagesImprimer, true) {
  setObjectName("PrintDlg");
  setWindowTitle(qs(TxtImpressionTitre));
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  // Kept as a replaceable function; FormActivate calls it at each showing and takes an unset one
  // as no printer.
  listeImprimantes = [] { return QPrinterInfo::availablePrinterNames(); };

  PrintGB = new QGroupBox(qs(TxtImprimerGB), this);
  PrintGB->setObjectName("PrintGB");
  DateCB = new QCheckBox(qs(TxtDateCourante), PrintGB);
  DateCB->setObjectName("DateCB");
  NomFichierCB = new QCheckBox(qs(TxtNomFichier), PrintGB);
  NomFichierCB->setObjectName("NomFichierCB");
  GridPrintCB = new QCheckBox(qs(TxtGrilles), PrintGB);
  GridPrintCB->setObjectName("GridPrintCB");
  auto* lp = new QVBoxLayout(PrintGB);
  lp->addWidget(DateCB);
  lp->addWidget(NomFichierCB);
  lp->addWidget(GridPrintCB);

  CopiesLabel = new QLabel(qs(TxtNombreCopies), this);
  CopiesLabel->setObjectName("CopiesLabel");
  CopiesSE = new QSpinBox(this);
  CopiesSE->setObjectName("CopiesSE");
  CopiesSE->setMinimum(1);
  CopiesLabel->setBuddy(CopiesSE);

  EnteteGB = new QGroupBox(qs(TxtEntete), this);
  EnteteGB->setObjectName("EnteteGB");
  // The heading field is not created here, only moved into its group.
  EnteteEdit->setParent(EnteteGB);
  (new QVBoxLayout(EnteteGB))->addWidget(EnteteEdit);

  ImprimanteGB = new QGroupBox(qs(TxtImprimante), this);
  ImprimanteGB->setObjectName("ImprimanteGB");
  PrintCB = new QComboBox(ImprimanteGB);
  PrintCB->setObjectName("PrintCB");
  PrinterBtn = new QPushButton(qs(TxtParametrer), ImprimanteGB);
  PrinterBtn->setObjectName("PrinterBtn");
  auto* li = new QHBoxLayout(ImprimanteGB);
  li->addWidget(PrintCB, 1);
  li->addWidget(PrinterBtn);

  const TboutonsDialogue pied = BoutonsDialogue(*this, {TxtImprimer, TxtAbandon, TxtAide, "PrintBtn"});
  PrintBtn = pied.ok;
  CancelBtn = pied.abandon;
  HelpBtn = pied.aide;

  auto* copies = new QHBoxLayout;
  copies->addWidget(CopiesLabel);
  copies->addWidget(CopiesSE);
  copies->addStretch(1);
  auto* parties = new QGridLayout;
  parties->addWidget(GrandeursCB, 0, 0);
  parties->addWidget(VariabGB, 1, 0, 2, 1);
  parties->addWidget(ParamGB, 1, 1);
  parties->addWidget(FourierGB, 2, 1);
  parties->addWidget(StatistiqueGB, 3, 1);
  parties->addWidget(PrintGB, 3, 0);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  boutons->addWidget(PrintBtn);
  boutons->addWidget(CancelBtn);
  boutons->addWidget(HelpBtn);
  auto* l = new QVBoxLayout(this);
  // the dialog takes the size of the groups shown
  l->setSizeConstraint(QLayout::SetFixedSize);
  l->addLayout(parties);
  l->addLayout(copies);
  l->addWidget(EnteteGB);
  l->addWidget(ImprimanteGB);
  l->addWidget(PanelPages);
  l->addLayout(boutons);

  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(PrinterBtn, &QPushButton::clicked, this, [this] { PrinterBtnClick(); });
  // activated is emitted for a choice by the user, not when the program sets the index, so filling
  // the list does not change the printer.
  connect(PrintCB, &QComboBox::activated, this, [this] { PrintCBChange(); });
  // Comes last, since it sets boxes that must all exist by then.
  FormCreate();
}

// Loads the ticks, with the table's default for a key not found, and proposes the user name as
// heading.
void TPrintDlg::FormCreate() {
  const TFichierIni ini(dossiers().NomFichierIni);
  for (const Tcle& c : Cles) (this->*c.caseACocher)->setChecked(ini.LitBooleen(SectionImpression, c.cle, c.defaut));
  EnteteEdit->setText(QString::fromStdString(dossiers().NomUtilisateur));
}

// Saves the ticks. It may run several times for one showing, as both the loss of focus and the
// hiding call it; without a settings file name it does nothing.
void TPrintDlg::FormDeactivate() {
  if (dossiers().NomFichierIni.empty()) return;
  TFichierIni ini(dossiers().NomFichierIni);
  for (const Tcle& c : Cles) ini.EcritBooleen(SectionImpression, c.cle, (this->*c.caseACocher)->isChecked());
  ini.Sauve();  // a settings file that cannot be written is no reason to stop printing
}

void TPrintDlg::changeEvent(QEvent* e) {
  // Qt sends this event on gaining and on losing activation; the second test keeps only the loss.
  if (e->type() == QEvent::ActivationChange && !isActiveWindow()) FormDeactivate();
  TdialogueRapport::changeEvent(e);
}

void TPrintDlg::hideEvent(QHideEvent* e) {
  // closing loses the focus as well, whether or not the window system says so
  FormDeactivate();
  TdialogueRapport::hideEvent(e);
}

void TPrintDlg::showEvent(QShowEvent* e) {
  FormActivate();
  TdialogueRapport::showEvent(e);
}

// Prepares the dialog for the present state of the document and settings. It runs at each showing
// because printers, pages and open windows may have changed since the last one.
void TPrintDlg::FormActivate() {
  auto& c = ctx();
  const QStringList systeme = listeImprimantes ? listeImprimantes() : QStringList();
  QStringList imprimantes = (reglages().modulesPermis & (1u << BitChoixImprimante)) ? systeme : QStringList();
  // Qt's PDF printer is always there, and is the only choice without a printer
  imprimantes << qs(MsgImprimanteFichierPdf);
  // Silences the combo box while it is emptied and refilled, until the end of the method.
  QSignalBlocker bloque(PrintCB);
  PrintCB->clear();
  // With the permission bit and two printers there are three entries and the list shows. Without
  // the bit only PDF is left: the list is hidden if the system has printers, and shown if it has
  // none.
  const bool choix = imprimantes.size() > 1 || systeme.isEmpty();
  PrintCB->setVisible(choix);
  if (choix) {
    PrintCB->addItems(imprimantes);
    // PDF is the last entry, hence size - 1. A printer name not in the list gives -1, which the
    // max below turns into the first entry.
    const int courante = Imprimante()->outputFormat() == QPrinter::PdfFormat
                             ? static_cast<int>(imprimantes.size()) - 1
                             : static_cast<int>(imprimantes.indexOf(Imprimante()->printerName()));
    PrintCB->setCurrentIndex(std::max(courante, 0));
  }
  GridPrintCB->setChecked(reglages().ImpressionGrille);
  // A setting of 0 or less still allows one copy. With a maximum of 1 there is nothing to choose,
  // so field and label are hidden.
  const int maxi = std::max(1, reglages().NbreCopiesMax);
  CopiesSE->setMaximum(maxi);
  CopiesSE->setValue(1);
  CopiesSE->setVisible(maxi > 1);
  CopiesLabel->setVisible(maxi > 1);
  ActiveCommun();
  // here the guide-line kind alone names the tangents table
  const auto methode = static_cast<size_t>(dossiers().MethodeTangente);
  // The cast to an unsigned type makes a negative value very large, so this one comparison keeps
  // the index inside the table; out of range gives an empty label.
  TangenteCB->setText(methode < NomsLigneRappel.size() ? qs(NomsLigneRappel[methode]) : QString());
  ParamGB->setVisible(TableauParamCB->isVisibleTo(ParamGB));
  IGrapheVariabRapport* variab = GrapheVariabRapport();
  const bool modele = variab && variab->ModeleDefini();
  ModeleVariabCB->setVisible(modele);
  // Hiding is not enough: Job and GrapheEtResultats read this box with isChecked(), without
  // looking at its visibility.
  if (!modele) ModeleVariabCB->setChecked(false);
  PanelPages->setVisible(c.NbrePages > 1);
  EnteteEdit->setText(QString::fromStdString(dossiers().NomUtilisateur));
  adjustSize();
}

// Applies the user's choice to the shared printer. The last entry is PDF and the ones before it
// are system printers, the order FormActivate gives them.
void TPrintDlg::PrintCBChange() {
  const int i = PrintCB->currentIndex();
  if (i < 0) return;
  if (i < PrintCB->count() - 1) {
    // Naming a valid printer also makes Qt leave PDF output for the native format.
    Imprimante()->setPrinterName(PrintCB->currentText());
  } else if (Imprimante()->outputFormat() != QPrinter::PdfFormat) {
    // the file is asked for when the job starts
    Imprimante()->setOutputFormat(QPrinter::PdfFormat);
    // Cleared only on the switch to PDF; choosing PDF again leaves the printer as it is.
    Imprimante()->setOutputFileName({});
  }
}

void TPrintDlg::PrinterBtnClick() {
  QPageSetupDialog d(Imprimante(), this);
  ExecuteDialogue(d);
}

void TPrintDlg::PrintBtnClick() {
  // The result is not used: Imprime has already shown any error, and the dialog closes in both
  // cases.
  Imprime();
  accept();
}

// Prints title, constants and values of the current page, so a caller that wants another page must
// change it first. The grid is refreshed before it is read.
void TPrintDlg::TableauPage(int& y) {
  auto& c = ctx();
  IValeursRapport* valeurs = ValeursRapport();
  if (valeurs) valeurs->MajGridVariab();
  const TgrilleTexte grille = valeurs ? valeurs->GrilleVariab() : TgrilleTexte{};
  if (const Tpage* page = c.pageCouranteP()) ImprimeLigne(Ligne(page->TitrePage()), y);
  const std::vector<std::string> constantes = ConstantesAffichees();
  if (!constantes.empty()) {
    std::string ligne;
    // Constants go on one line, three spaces apart and none in front: "a=1" and "b=2" give "a=1
    // b=2".
    for (const std::string& t : constantes) ligne += (ligne.empty() ? "" : "   ") + t;
    ImprimeLigne(Ligne(ligne), y);
  }
  ImprimeGrille(GrilleImpression(grille), y);
}

void TPrintDlg::ResultatsPage(TCodePage p, int& y) {
  auto& c = ctx();
  // Checked before InitPageImprimante, so an invalid page leaves the printout and y untouched.
  if (p < 1 || p > c.NbrePages || !c.pages[p]) return;
  InitPageImprimante(y);
  ImprimeLigne(Ligne(c.pages[p]->TitrePage()), y);
  for (const std::string& l : c.pages[p]->TexteResultatModele) ImprimeLigne(Ligne(l), y);
}

void TPrintDlg::GrapheEtResultats(int& y) {
  IGrapheVariabRapport* variab = GrapheVariabRapport();
  if (!variab) return;
  variab->ImprimerGraphe(y);
  // Superposed pages are left out because Job prints their results itself when pages are chosen.
  // Otherwise the results are those of the current page, the one just drawn.
  if (!variab->SuperposePage() && ModeleVariabCB->isChecked()) ResultatsPage(ctx().pageCourante, y);
}

// Prints the ticked parts in order. It relies on Imprime having opened the job, and lets
// exceptions through for Imprime to handle.
void TPrintDlg::Job(int& y) {
  auto& c = ctx();
  IGrapheVariabRapport* variab = GrapheVariabRapport();
  const bool choisies = PagesChoisies();
  const bool simulation = c.genreAcquisition == 5;
  const bool pagesIndependantes = textesDocument().PagesIndependantes();
  y = 0;
  InitPageImprimante(y);
  // The heading typed here becomes the program's user name, which FormActivate proposes at the
  // next showing.
  dossiers().NomUtilisateur = EnteteEdit->text().toStdString();
  QString entete = EnteteEdit->text();
  // The date is added before the test for an empty heading, so a date alone is still printed.
  if (DateCB->isChecked()) entete += " " + QDate::currentDate().toString("dd/MM/yyyy");
  if (!entete.isEmpty()) ImprimeLigne(entete, y);
  if (NomFichierCB->isChecked()) ImprimeLigne(Ligne(c.NomFichierData), y);
  if (GrandeursCB->isChecked())
    for (const std::string& l : textesDocument().MemoGrandeurs()) ImprimeLigne(Ligne(l), y);
  // One simulation line from page 1 serves dependent pages; independent pages print theirs in the
  // loop below.
  if (simulation && !pagesIndependantes && c.pages[1]) ImprimeLigne(Ligne(LigneSimulation(*c.pages[1])), y);

  if (Coche(TableauVariabCB)) {
    if (choisies) {
      TgardePage garde;
      for (TCodePage p : PagesActives()) {
        garde.Change(p);
        if (simulation && pagesIndependantes) ImprimeLigne(Ligne(LigneSimulation(*c.pages[p])), y);
        if (!c.pages[p]->CommentaireP.empty()) ImprimeLigne(Ligne(c.pages[p]->CommentaireP), y);
        TableauPage(y);
      }
    } else {
      TableauPage(y);
    }
    // Refreshes the grid once garde is out of scope and no longer holds the page of the last turn.
    if (IValeursRapport* v = ValeursRapport()) v->MajGridVariab();
  }

  const bool modeles = ModeleVariabCB->isChecked();
  if (modeles) {
    ImprimeLigne(qs(TxtModelisation), y);
    for (const std::string& l : c.TexteModelisation) ImprimeLigne(Ligne(l), y);
  }
  // Prints the model results of the chosen pages, or of the current one. Used only where
  // GrapheEtResultats does not print them, otherwise they would appear twice.
  auto resultats = [&] {
    if (!modeles) return;
    if (choisies) {
      for (TCodePage p : PagesActives()) ResultatsPage(p, y);
    } else {
      ResultatsPage(c.pageCourante, y);
    }
  };
  // Four cases: no graph, results alone; chosen pages superposed, the results and then one graph;
  // chosen pages apart, a graph and its results page by page; no choice, the current page's graph
  // and results.
  if (!GrapheVariabCB->isChecked() || !variab) {
    resultats();
  } else if (choisies && variab->SuperposePage()) {
    resultats();
    GrapheEtResultats(y);
  } else if (choisies) {
    TgardePage garde;
    for (TCodePage p : PagesActives()) {
      garde.Change(p);
      // Redrawn after the page change, before GrapheEtResultats prints the graph and reads the
      // current page.
      variab->RedessinePage();
      if (!c.pages[p]->CommentaireP.empty()) ImprimeLigne(Ligne(c.pages[p]->TitrePage()), y);
      GrapheEtResultats(y);
    }
  } else {
    GrapheEtResultats(y);
  }

  if (Coche(TangenteCB) && variab) {
    TgrilleTexte tableau;
    if (variab->TableauTangentes(tableau)) ImprimeGrille(GrilleImpression(tableau), y);
  }
  // A hidden group does not print even if its boxes are still checked; the same holds for the
  // statistics below.
  if (IGrapheRapport* fourier = GrapheRapport(TgrapheRapport::Fourier); fourier && Visible(FourierGB)) {
    if (GrapheFourierCB->isChecked()) fourier->ImprimerGraphe(y);
    if (TableauFourierCB->isChecked())
      for (const TgrilleTexte& t : fourier->Tableaux()) ImprimeGrille(GrilleImpression(t), y);
  }
  if (IGrapheRapport* stat = GrapheRapport(TgrapheRapport::Statistique); stat && Visible(StatistiqueGB)) {
    if (GrapheStatCB->isChecked()) stat->ImprimerGraphe(y);
    if (TableauStatCB->isChecked())
      for (const TgrilleTexte& t : stat->Tableaux()) ImprimeGrille(GrilleImpression(t), y);
  }
  if (Visible(ParamGB)) {
    IGrapheRapport* param = GrapheRapport(TgrapheRapport::Parametres);
    if (param && Coche(GrapheParamCB)) param->ImprimerGraphe(y);
    if (param && ModeleParamCB->isChecked()) {
      const std::vector<std::string> modele = param->MemoModele(), resultat = param->MemoResultat();
      // The 1 stands for the heading: 3 model lines and 4 result lines reserve 8. The call must
      // come before the first of them is printed.
      ReserveLignes(static_cast<int>(modele.size() + resultat.size() + 1), y);
      ImprimeLigne(qs(TxtModelisation), y);
      for (const std::string& l : modele) ImprimeLigne(Ligne(l), y);
      for (const std::string& l : resultat) ImprimeLigne(Ligne(l), y);
    }
    IValeursRapport* valeurs = ValeursRapport();
    if (valeurs && TableauParamCB->isChecked()) {
      const TgrilleTexte grille = valeurs->GrilleParam();
      ReserveLignes(grille.lignes, y);
      ImprimeGrille(GrilleImpression(grille), y);
      // The second parameter grid is printed only while its window shows it, with its own lines
      // reserved.
      if (valeurs->GrilleParamGlbVisible()) {
        const TgrilleTexte glb = valeurs->GrilleParamGlb();
        ReserveLignes(glb.lignes, y);
        ImprimeGrille(GrilleImpression(glb), y);
      }
    }
  }
}

// Returns true only if the job was opened and Job ended without an exception. Copy count and user
// name are temporary changes to shared objects and are put back here.
bool TPrintDlg::Imprime() {
  auto& c = ctx();
  QPrinter* imprimante = Imprimante();
  imprimante->setCopyCount(CopiesSE->value());
  reglages().ImpressionGrille = GridPrintCB->isChecked();
  bool ok = true;
  {
    Toccupation occupe(this);
    imprimante->setDocName(qs(TxtTitreJob) + " " + QString::fromStdString(c.NomFichierData));
    int y = 0;
    std::string erreur;
    // the header is printed below with the date, not by the start of the job
    const std::string utilisateur = std::exchange(dossiers().NomUtilisateur, std::string());
    const bool debut = DebutImpression(QPageLayout::Portrait, y, &erreur);
    // Restored before the result is tested, so a job that did not start keeps the name too, and
    // Job may then store the new heading.
    dossiers().NomUtilisateur = utilisateur;
    if (!debut) {
      if (!erreur.empty()) AfficheErreur(erreur);  // empty: the PDF file was not chosen
      ok = false;
    } else {
      try {
        Job(y);
        FinImpression();
      } catch (...) {
        ok = false;
        AfficheErreur(MessageException());
        imprimante->abort();
        // Called after abort() as well, so the job opened by DebutImpression is closed on this
        // path too.
        FinImpression();
      }
    }
  }
  // The printer object is shared, so the next job must not inherit this number of copies.
  imprimante->setCopyCount(1);
  if (IValeursRapport* v = ValeursRapport()) v->MajGridVariab();
  return ok;
}
