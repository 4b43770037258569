/*
 * Runs the program from start to exit: it prepares the data and services, lets one instance
 * through, fills the registries of formats and windows, creates the long-lived forms, runs the
 * event loop and tears everything down in reverse. The registries come first because creating the
 * main window and the other forms draws on them. Two adapters link the variables graph and the
 * main window: one carries the graph's requests outwards, the other carries the main window's
 * commands to the graph. The list of forms is shared state, filled at creation, searched by the
 * adapters and emptied at the end.
 */
#include "app/demarrage/Programme.h"

#include "base/Vectoriel.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <array>
#include <memory>

#include "app/principal/CommandesRapport.h"
#include "app/principal/HoteEchange.h"
#include "app/options/ui/IndicateurDlg.h"
#include "app/options/ui/OptionCouleurDlg.h"
#include "app/demarrage/FenetreEulerApp.h"
#include "app/demarrage/FenetreGraphe3DApp.h"
#include "app/demarrage/FenetreFourierApp.h"
#include "app/demarrage/FenetreParamApp.h"
#include "app/demarrage/FenetreStatistiqueApp.h"
#include "app/demarrage/FenetresAcquisitionApp.h"
#include "app/demarrage/FenetreVideoApp.h"
#include "app/demarrage/FenetreSonApp.h"
#include "app/demarrage/FenetreChronoApp.h"
#include "app/demarrage/FenetreCourbesApp.h"
#include "app/demarrage/FenetreOptiqueApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/InstanceUnique.h"
#include "app/demarrage/RegistreFichiers.h"
#include "app/demarrage/ReglagesPrincipal.h"
#include "app/principal/VexMain.h"
#include "data/Contexte.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/lecture/FichiersAnciens.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/lecture/FichiersMesures.h"
#include "documents/qt/FichierKvx.h"
#include "documents/qt/FichierVOTable.h"
#include "documents/qt/FichierVernier.h"
#include "documents/ui/FormDDE.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "text/Dossiers.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"

namespace {
// The table is built at the first call, with the exchange form and the indicators dialog already
// in their slots; the other slots stay empty until EnregistreCreateurForme fills them.
std::array<TcreateurForme, static_cast<size_t>(TformeProgramme::Nombre)>& Createurs() {
  static std::array<TcreateurForme, static_cast<size_t>(TformeProgramme::Nombre)> c = [] {
    std::array<TcreateurForme, static_cast<size_t>(TformeProgramme::Nombre)> r;
    r[static_cast<size_t>(TformeProgramme::DDE)] = CreeFormeEchange;
    r[static_cast<size_t>(TformeProgramme::Indicateurs)] = [](TFVexmetraMain&) -> QObject* {
      auto* d = new TindicateurDlg;
      d->setObjectName("indicateurDlg");
      // documents save a page's indicator as its place in this list
      SetListeIndicateursDocument(&d->indicateurs);
      return d;
    };
    return r;
  }();
  return c;
}

// Owns the forms through raw pointers, the main window first; DetruitFormesProgramme is what
// deletes them.
std::vector<QObject*> gFormes;

// The variables graph reaches the quantities window and the main window through here.
class THoteGrapheVariabApp : public IHoteGrapheVariab {
public:
  // Keeps only a reference, so the main window must outlive this host. The quantities window may
  // be absent, which is why the methods that use it test FValeurs and otherwise do nothing.
  explicit THoteGrapheVariabApp(TFVexmetraMain& principal) : p_(principal) {}
  void ChangeAngle(bool degres) override {
    if (p_.FValeurs) p_.FValeurs->ChangeAngle(degres);
  }
  void PassageEnRadian() override {
    if (p_.FValeurs) p_.FValeurs->PassageEnRadian(false);
  }
  void AjouteLigneMemo(const std::string& ligne) override {
    if (!p_.FValeurs) return;
    // The memo is taken as a list of lines, extended at its end and set back whole.
    std::vector<std::string> lignes = p_.FValeurs->MemoGrandeurs();
    lignes.push_back(ligne);
    p_.FValeurs->SetMemoGrandeurs(std::move(lignes));
  }
  void Recompile() override {
    if (p_.FValeurs) p_.FValeurs->MajBtnClick(nullptr);
  }
  void Tirage() override {
    if (p_.FValeurs) p_.FValeurs->RandomBtnClick();
  }
  void ConfigIndicateurs() override {
    // The dialog is looked up by its type among the program's forms, as no pointer to it is kept
    // here; when it was not created, the command does nothing.
    for (QObject* o : FormesProgramme())
      if (auto* d = dynamic_cast<TindicateurDlg*>(o)) {
        ExecuteDialogue(*d);
        return;
      }
  }
  void OptionsCouleurs() override {
    TOptionCouleurDlg d(nullptr, &p_);
    ExecuteDialogue(d);
  }
  int Disposition() override { return p_.Disposition(); }
  void SetDisposition(int d) override { p_.SetDisposition(d); }
  // no help by topic: the help's table of contents
  void Aide(int) override { p_.TOCitemClick(); }
  void AffValeurParametre() override { p_.AffValeurParametre(); }
  // the Fourier window alone follows the animated page
  void MajFourier() override { p_.EnvoieA(TfenetreEnfant::GrapheFFT, majPageCourante); }
  void Cornish(const std::string& vitesse, const std::string& concentration) override {
    OuvreCornish(p_, vitesse, concentration);
  }

private:
  TFVexmetraMain& p_;
};
}  // namespace

namespace {
// The variables graph as the main window's commands reach it: graph 1 for the keyboard entry, the settings given
// by a document, the model reset of "Réinitialisation".
class TGrapheVariabApp : public QObject, public IGrapheVariabPrincipal {
public:
  // Being a QObject child of the graph window, the adapter is deleted with it and needs no other
  // owner.
  explicit TGrapheVariabApp(TFgrapheVariab& g) : QObject(&g), g_(g) {}
  ~TGrapheVariabApp() override {
    // This runs from the window's base destructor, when the members of g_ are already gone, so g_
    // must not be touched here. The test leaves a graph installed later in place; withdrawing this
    // one makes the commands fall back to the recording graph.
    if (&grapheVariabPrincipal() == this) DefinitGrapheVariabPrincipal(nullptr);
  }
  TgrapheVex& Graphe1() override { return *g_.Graphes[1]; }
  void SetConfigCharge(bool charge) override { g_.configCharge = charge; }
  void RaZModele() override { g_.RaZModeleClick(); }
  // A default-constructed state replaces whatever the window knew of its model.
  void OublieModele() override { g_.etatModele = {}; }

private:
  TFgrapheVariab& g_;
};
}  // namespace

void EnregistreFenetresProgramme() {
  // The creator runs later, when the main window asks for this child, so nothing is built here. It
  // installs the adapter for the commands, registers the window's reports and its copy command,
  // and answers the window with the handler that receives its change notices.
  EnregistreCreateurFenetre(TfenetreEnfant::GrapheVariab, [](TFVexmetraMain& principal) {
    auto* g = new TFgrapheVariab(std::make_unique<THoteGrapheVariabApp>(principal));
    DefinitGrapheVariabPrincipal(new TGrapheVariabApp(*g));
    EnregistreRapportsGrapheVariab(*g);
    principal.DefinitCopieFenetre(TfenetreEnfant::GrapheVariab, [g] { g->CopierItemClick(); });
    return TfenetreCreee{g, [g](int t, intptr_t c) { g->WMVexMaj(t, c); }};
  });
  EnregistreFenetreFourier();
  EnregistreFenetreParam();
  EnregistreFenetreStatistique();
  EnregistreFenetreEuler();
  EnregistreFenetreGraphe3D();
  EnregistreFenetresAcquisition();
  EnregistreFenetreVideo();
  EnregistreFenetreSon();
  EnregistreFenetreOptique();
  EnregistreFenetreChrono();
  EnregistreFenetreCourbes();
  // the print and LaTeX dialogs behind the File menu's commands
  EnregistreRapports();
}

// Replaces what the slot held. It has an effect only before CreeFormesProgramme runs, and a
// creator put in the Principal slot is not called, since that loop starts after it.
void EnregistreCreateurForme(TformeProgramme forme, TcreateurForme createur) {
  Createurs()[static_cast<size_t>(forme)] = std::move(createur);
}

TFVexmetraMain* CreeFormesProgramme(const TligneCommande& ligne) {
  auto* principal = new TFVexmetraMain(ligne);
  gFormes.push_back(principal);
  // Slot 0 is the main window, made just above, so the loop starts at 1. Empty slots and creators
  // answering null are skipped: with Options (1), DDE (2), Indicateurs (4) and ConstantesUniv (5)
  // filled, the list holds at most five forms, in that order after the main window.
  for (size_t f = 1; f < Createurs().size(); ++f)
    if (Createurs()[f])
      if (QObject* o = Createurs()[f](*principal)) gFormes.push_back(o);
  return principal;
}

const std::vector<QObject*>& FormesProgramme() { return gFormes; }

void DetruitFormesProgramme() {
  // The documents hold a pointer to a list inside the indicators dialog, so it is withdrawn before
  // that dialog is deleted.
  SetListeIndicateursDocument(nullptr);
  // the main window last: the others may refer to it
  for (auto it = gFormes.rbegin(); it != gFormes.rend(); ++it) delete *it;
  gFormes.clear();
}

void EnregistreFormatsDocuments() {
  // each reader and writer of the document files takes its row here
  EnregistreLecteur(TgenreLecteur::Kv3, [](const std::string&, bool) { return LitFichierKv3(); });
  EnregistreEcrivain(TgenreEcrivain::Kv3, [](const std::string& nom) { return EcritFichierKv3(nom); });
  EnregistreLecteur(TgenreLecteur::Fits, [](const std::string& nom, bool) { return LitFichierFits(nom); });
  EnregistreLecteur(TgenreLecteur::Cpt, [](const std::string& nom, bool) { return LitFichierCpt(nom); });
  EnregistreLecteur(TgenreLecteur::Eps, [](const std::string& nom, bool) { return LitFichierEps(nom); });
  EnregistreLecteur(TgenreLecteur::VOTable, [](const std::string& nom, bool) { return LitFichierVOTable(nom); });
  EnregistreLecteur(TgenreLecteur::Kvx, [](const std::string& nom, bool) { return LitFichierKvx(nom); });
  EnregistreEcrivain(TgenreEcrivain::Kvx, [](const std::string& nom) { return EcritFichierKvx(nom); });
  EnregistreLecteur(TgenreLecteur::Kvd, [](const std::string& nom, bool) { return LitFichierKvd(nom); });
  EnregistreLecteur(TgenreLecteur::Lab, [](const std::string& nom, bool) { return LitFichierLab(nom); });
  // The CSV reader is the one given the Pasco flag; the other readers registered here ignore it.
  EnregistreLecteur(TgenreLecteur::Csv, [](const std::string& nom, bool isPasco) { return LitFichierCsv(nom, true, isPasco); });
  EnregistreLecteur(TgenreLecteur::Vernier, [](const std::string& nom, bool) { return LitFichierVernier(nom); });
  EnregistreLecteur(TgenreLecteur::Hdf5, [](const std::string& nom, bool) { return LitFichierHdf5(nom); });
  // any other extension: spreadsheet text, read and written by the exchange form
  EnregistreLecteur(TgenreLecteur::Tableur, [](const std::string& nom, bool) {
    // Without an exchange form the answer is false rather than a call through a null pointer; the
    // writers below do the same.
    return FormDDE() && FormDDE()->echange.ImporteFichierTableur(nom);
  });
  for (TgenreEcrivain e : {TgenreEcrivain::Csv, TgenreEcrivain::TexteTab})
    EnregistreEcrivain(e, [](const std::string& nom) { return FormDDE() && FormDDE()->echange.ExporteFichierTableur(nom); });
}

namespace {
// Every event handed back with the vector registers cleared: a widget's painting must not slow the computations of
// the next event.
class TapplicationVexmetra : public QApplication {
public:
  using QApplication::QApplication;
  bool notify(QObject* objet, QEvent* evenement) override {
    // The result is kept so that the registers are cleared after the event is handled, yet before
    // control returns to the caller.
    const bool traite = QApplication::notify(objet, evenement);
    LibereRegistresVectoriels();
    return traite;
  }
};
}  // namespace

int ExecuteVexmetra(int argc, char** argv) {
  TapplicationVexmetra application(argc, argv);
  InitDossiers();
  InitDonnees();
  InstalleServicesQt();
  ChargeTraductionsQt();
  // without a printer, or when chosen, printing writes a PDF file the user names
  DefinitChoixFichierPdf(ChoixFichierPdfDialogue);
  std::vector<std::string> arguments;
  // Index 0, the program's own name, is left out, and a null entry becomes an empty string.
  // QApplication took argc by reference and has already removed the options it recognises, so only
  // the remaining ones are parsed.
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  const TligneCommande ligne = AnalyseLigneCommande(arguments);
  int resultat = 0;
  {
    // The inner block makes the instance guard end before FinDonnees is called.
    TinstanceUnique instance;
    // A refusal ends the program with 0 before any form exists.
    if (!instance.VerifieInstanceUnique(ligne)) return 0;
    EnregistreFormatsDocuments();
    // Must precede CreeFormesProgramme: it sets the main window's hooks and registers the creators
    // of the options and constants dialogs, which that loop calls.
    InstalleReglages();
    EnregistreFenetresProgramme();
    TFVexmetraMain* principal = CreeFormesProgramme(ligne);
    // Set once the main window exists, since a path received from another launch is opened through
    // it.
    instance.recu = [principal](const std::string& chemin) { principal->WMVexOuvreFichier(chemin); };
    principal->show();
    if (!ligne.fichier.empty()) {
      // the program's own file is opened like a handed-over one, once the loop runs
      const std::string chemin = QFileInfo(QString::fromStdString(ligne.fichier)).absoluteFilePath().toStdString();
      // With the main window as context, Qt drops the call if the window is destroyed before the
      // timer fires.
      QTimer::singleShot(0, principal, [principal, chemin] { principal->WMVexOuvreFichier(chemin); });
    }
    resultat = QApplication::exec();
    // The forms go while the application object and the data still exist; FinDonnees comes after.
    DetruitFormesProgramme();
  }
  FinDonnees();
  return resultat;
}
