#include "app/demarrage/ReglagesPrincipal.h"

#include <QApplication>

#include "app/options/ui/ConstanteUnivDlg.h"
#include "app/demarrage/InstanceUnique.h"
#include "app/MessagesApp.h"
#include "app/options/ui/OptionsDlg.h"
#include "app/demarrage/Programme.h"
#include "app/principal/BarreAvancement.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "app/options/Acquisition.h"
#include "app/options/AutoSauvegarde.h"
#include "app/options/FichiersReglages.h"
#include "app/options/OptionsProgramme.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "platform/Dialogues.h"
#include "platform/EnregistrementBureau.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

namespace {
TOptionsDlg* gOptions = nullptr;

// W: the window settings and the recent files; after a run that did not end normally the first instance offers
// its auto-save file first among them; then the flag marks this run.
void LitFenetre(TFVexmetraMain& f) {
  autoSauvegarde().Initialise(PremiereInstance);
  const TlectureFenetre w = LitOptionsFenetreFichier();
  f.MruList = w.mru;
  const std::string& nom = autoSauvegarde().NomFichierSauvegarde();
  if (w.arecuperer && PremiereInstance && FichierSauvegardeSur(nom)) f.AjouteFichierRecent(nom);
  if (PremiereInstance) MarqueSessionEnCours();
}

// C, then the registration with the desktop.
void EcritFenetre(TFVexmetraMain& f) {
  f.RetireFichierRecent(autoSauvegarde().NomFichierSauvegarde());
  EcritOptionsFenetreFichier(f.MruList, f.FiltreOuverture, PremiereInstance);
  autoSauvegarde().Termine();
  EnregistreTypeFichier(EmplacementsBureau(), QCoreApplication::applicationFilePath().toStdString());
}

// An auto-save started: a large document's goes on off the window's thread, its progress in the status bar.
void Sauvee(TFVexmetraMain& f) {
  f.NbreGrandeursSauvees = ctx().NbGrandeurs;
  if (!autoSauvegarde().EnCours()) return;
  TbarreAvancement::SuitEcriture(f, qs(MsgSauvegardeAutomatique),
                                 []() -> std::optional<std::pair<int64_t, int64_t>> {
                                   const TautoSauvegarde& a = autoSauvegarde();
                                   if (!a.EnCours()) return std::nullopt;
                                   return std::pair(a.LignesEcrites(), a.LignesAEcrire());
                                 });
}

void SauveEtat(TFVexmetraMain& f) {
  TbarreAvancement barre(f, qs(MsgSauvegardeAutomatique), TbarreAvancement::LignesDocument(), false);
  if (autoSauvegarde().SauveEtatCourant()) Sauvee(f);
}

void VerifDixMinutes(TFVexmetraMain& f) {
  TbarreAvancement barre(f, qs(MsgSauvegardeAutomatique), TbarreAvancement::LignesDocument(), false);
  if (autoSauvegarde().VerifSauvegarde()) Sauvee(f);
}

void Options(TFVexmetraMain& f) {
  if (!gOptions) return;
  optionsProgramme().Disposition = f.Disposition();
  if (ExecuteDialogue(*gOptions) != QDialog::Accepted) return;
  f.SetDisposition(optionsProgramme().Disposition);
  TmodifsOptions m;
  m.preferences = gOptions->modifPreferences;
  m.uniteSI = gOptions->modifUniteSI;
  m.derivee = gOptions->modifDerivee;
  m.police = gOptions->modifPolice;
  m.graphe = gOptions->modifGraphe;
  f.ApresOptions(m);
}
}  // namespace

void RecupItemClick(TFVexmetraMain& principal) {
  if (!principal.VerifSauve()) return;
  const std::string nom = autoSauvegarde().NomFichierSauvegarde();
  // a file planted at the name (a link, another user's) is never read
  if (!FichierSauvegardeSur(nom)) {
    AfficheErreur(std::string(MsgFichierNonTrouve) + " : " + nom);
    return;
  }
  if (!principal.LitFichier(nom, false, false)) return;
  // a document without name, so that Save asks for one
  ctx().NomFichierData.clear();
  ctx().ModifFichier = true;
}

void InstalleReglages() {
  // the end of an auto-save written off the window's thread is taken in by the window's thread
  autoSauvegarde().surFenetre = [](std::function<void()> fin) {
    if (QCoreApplication* app = QCoreApplication::instance())
      QMetaObject::invokeMethod(app, std::move(fin), Qt::QueuedConnection);
  };
  auto& c = crochetsPrincipal();
  c.LitOptionsFenetre = LitFenetre;
  c.EcritOptionsFenetre = EcritFenetre;
  c.ResetConfig = [] { ResetConfig(); };
  c.SauveEtatCourant = SauveEtat;
  c.VerifSauvegarde = VerifDixMinutes;
  c.OptionsItemClick = Options;
  c.RecupItemClick = RecupItemClick;
  // the module bit of the recent files follows the options
  c.UpdateMenuItems = [](TFVexmetraMain& f) { f.MajMenuRecent(); };
  EnregistreCreateurForme(TformeProgramme::Options, [](TFVexmetraMain& f) -> QObject* {
    gOptions = new TOptionsDlg(RepertoireProgrammeCourant(), &f);
    f.SetDisposition(optionsProgramme().Disposition);
    f.MajMenuRecent();
    QObject::connect(gOptions, &QObject::destroyed, [] { gOptions = nullptr; });
    return gOptions;
  });
  EnregistreCreateurForme(TformeProgramme::ConstantesUniv, [](TFVexmetraMain& f) -> QObject* {
    auto* d = new TConstanteUnivDlg(RepertoireProgrammeCourant(), dossiers().RepertoireUtilisateur, &f);
    DefinitConstanteUnivDlg(d);
    QObject::connect(d, &QObject::destroyed, [] { DefinitConstanteUnivDlg(nullptr); });
    return d;
  });
}
