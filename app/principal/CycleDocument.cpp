// The document's life in the main window: the question before closing, the read of another document with the open
// one kept aside, the open and save dialogs, a new simulation, and the recent files.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>
#include <filesystem>

#include "app/MessagesApp.h"
#include "app/principal/BarreAvancement.h"
#include "app/principal/MessagesCommandes.h"
#include "app/demarrage/FenetresAcquisitionApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/RegistreFichiers.h"
#include "app/principal/VexMain.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;

namespace {
std::string ss(const QString& t) { return t.toStdString(); }

QString SansDossier(const std::string& nom) { return QFileInfo(qs(nom)).fileName(); }

// The name with its extension replaced (or added).
std::string AvecExtension(const std::string& nom, const std::string& extension) {
  // Only the length of the extension counts here, so its upper case does not matter: "essai.txt"
  // loses four characters and becomes "essai.kv3". With no extension nothing is cut.
  const std::string ext = ExtensionMajuscule(nom);
  return nom.substr(0, nom.size() - ext.size()) + extension;
}

bool MemeFichier(const std::string& a, const std::string& b) {
  // An empty name is the same as no file, not even another empty one. RetireFichierRecent relies
  // on this when it is given an empty name.
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  // The canonical path resolves links and relative parts, but it is empty for a file that does not
  // exist. Two missing files therefore match only when their names are identical.
  const QString ca = QFileInfo(qs(a)).canonicalFilePath(), cb = QFileInfo(qs(b)).canonicalFilePath();
  return !ca.isEmpty() && ca == cb;
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// document lifecycle

bool TFVexmetraMain::VerifSauve() {
  // The document is closed only after the user has answered. When false is returned nothing has
  // been closed and the caller must give up.
  if (!DemandeSauve()) return false;
  FermeDocument();
  return true;
}

bool TFVexmetraMain::DemandeSauve() {
  auto& c = ctx();
  GrandeursOpen();
  Ouvre(TfenetreEnfant::GrapheVariab);
  // The question is asked only when a page is open and something has changed. In the other cases
  // the document can be closed at once.
  if (c.pageCourante > 0 && c.ModifFichier) {
    const std::string question = std::string(MsgSauvegardeDes) +
                                 (c.NomFichierData.empty() ? std::string(MsgDonnees)
                                                           : std::string(MsgModificationsDe) +
                                                                 ss(SansDossier(c.NomFichierData)));
    switch (OuiNonAnnuler(question)) {
      case TreponseSauvegarde::Annuler: return false;
      case TreponseSauvegarde::Oui:
        // a save that was cancelled or failed keeps the document open: nothing is lost
        if (!(c.NomFichierData.empty() ? FileSaveAsItemClick() : FileSaveItemClick())) return false;
        break;
      case TreponseSauvegarde::Non: break;
    }
  }
  return true;
}

void TFVexmetraMain::FermeDocument() {
  Legende(qs(MsgVexmetra));
  if (FValeurs) FValeurs->WMVexMaj(majRaz, 0);
  // The graph window's handler may not be registered, in which case there is nothing to reset.
  if (const auto& graphe = gestionnaires_[static_cast<size_t>(TfenetreEnfant::GrapheVariab)]) graphe(majRaz, 0);
  // These windows are only hidden and stay ready for the next document, whereas the measurement
  // forms below are closed, if they were created.
  for (TfenetreEnfant f : {TfenetreEnfant::GrapheFFT, TfenetreEnfant::Statistique, TfenetreEnfant::GrapheParam})
    if (QMdiSubWindow* c = Cadre(Fenetre(f))) c->hide();
  for (TformeMesure f : {TformeMesure::Son, TformeMesure::Optique, TformeMesure::Video})
    if (QWidget* w = FormeMesureCreee(f)) w->close();
  CommPagePanel->hide();
  OublieFormeCarte();
  // The data go after the windows have been told to reset, so none of them still shows quantities
  // that no longer exist.
  RazDonnees();
  ctx().ModifFichier = false;
  MajBarrePage();
}

bool TFVexmetraMain::LitFichier(const std::string& nomDonne, bool verif, bool isPasco) {
  auto& c = ctx();
  std::string nom = nomDonne;
  // The order of the attempts matters: "essai" is first tried as "essai.KV3", then "essai.kv3",
  // and only then as a file without extension. If none exists, the name with .KV3 is kept for the
  // message.
  if (ExtensionMajuscule(nom).empty()) {
    // a name without extension is a kv3 document of that name with the extension
    std::error_code e;
    if (fs::exists(nomDonne + ".KV3", e)) nom = nomDonne + ".KV3";
    else if (fs::exists(nomDonne + ".kv3", e)) nom = nomDonne + ".kv3";
    else if (!fs::exists(nomDonne, e)) nom = nomDonne + ".KV3";
  }
  std::error_code ec;
  const fs::file_status etat = fs::status(nom, ec);
  // Something that exists but is not a regular file, such as a folder, gets a message of its own.
  // All other failures are reported as not found.
  if (ec || !fs::exists(etat) || !fs::is_regular_file(etat)) {
    // the open document stays as it is: only the message and the recent files change
    c.MessageLecture = !ec && fs::exists(etat) ? std::string(MsgPasUnFichier) + nom
                                                : std::string(MsgFichierNonTrouve) + " : " + nom;
    AfficheErreur(c.MessageLecture);
    // The list may hold the name as given or as completed above, so both are removed.
    RetireFichierRecent(nomDonne);
    RetireFichierRecent(nom);
    MajMenuRecent();
    if (c.pageCourante == 0) MinimiseFenetres();
    return false;
  }
  // The question comes after the checks on the file, so a wrong name does not make the user decide
  // about the open document.
  if (verif && !DemandeSauve()) return false;
  // the open document is kept aside until the new one is read: a failed open gives it back
  DocumentGarde garde(*this);
  // This must come after garde is built: the copy is written from the data that are cleared here.
  FermeDocument();
  if (crochetsPrincipal().ResetConfig) crochetsPrincipal().ResetConfig();
  GrandeursOpen();
  Ouvre(TfenetreEnfant::GrapheVariab);
  c.genreAcquisition = 1;
  // The matching restoreOverrideCursor is reached on all paths, since the exceptions of the reader
  // are caught below.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  c.NomFichierData = nom;
  c.AlerteCalcul = false;
  c.MessageLecture.clear();
  // The flag stays up during the whole reading. FinOuvertureFichier lowers it, whether called from
  // here or from Restaure.
  c.LectureEnCours = true;
  bool ok = false, interrompue = false;
  {
    std::error_code e;
    const auto taille = fs::file_size(nom, e);
    // The bar lives only in this block and is gone before any message appears. An unreadable file
    // size is given as 0.
    TbarreAvancement barre(*this, qs(std::string(MsgLectureEnCours) + ss(SansDossier(nom)) + std::string(MsgEchapInterrompt)),
                           e ? 0 : static_cast<int64_t>(taille), true);
    try {
      const std::string ext = ExtensionMajuscule(nom);
      // A name without extension is read as kv3. The other readers are chosen by the extension and
      // by isPasco.
      ok = LitAvecLecteur(ext.empty() ? TgenreLecteur::Kv3 : ChoixLecteur(ext, isPasco), nom, isPasco);
    } catch (...) {
      // a reader that fails unexpectedly: the user is told, and no half-read document stays
      c.MessageLecture = std::string(MsgErreurLecture) + nom;
      ok = false;
    }
    // The bar is asked before the end of the block destroys it.
    interrompue = barre.Interrompue();
  }
  // The interruption wins even if the reader returned true, since the data may be incomplete.
  if (interrompue) {
    // stopped with Escape: nothing to tell, the file stays among the recent ones
    ok = false;
    c.MessageLecture.clear();
  }
  if (!ok) {
    // A reader that failed without leaving a message gets the general one. After an interruption
    // the message stays empty, and nothing is shown.
    if (c.MessageLecture.empty() && !interrompue) c.MessageLecture = std::string(MsgErreurLecture) + nom;
    if (FValeurs) FValeurs->WMVexMaj(majRaz, 0);
    RazDonnees();
  }
  QApplication::restoreOverrideCursor();
  // The name passed is the one to take off the recent files, and it is empty after an
  // interruption. If there is no copy to give back, the code goes on and ends with no document.
  if (!ok && garde.Restaure(interrompue ? std::string() : nom)) return false;
  // FinOuvertureFichier takes NomFichierData off the recent files after a failure. An empty name
  // matches no entry.
  if (interrompue) c.NomFichierData.clear();  // stays among the recent files
  FinOuvertureFichier(ok);
  return ok;
}

// ---------------------------------------------------------------------------------------------------------------
// the document kept aside while another is read

TFVexmetraMain::DocumentGarde::DocumentGarde(TFVexmetraMain& principal) : f_(principal) {
  auto& c = ctx();
  // With no page open, or no kv3 writer registered, copie_ stays empty and Restaure will answer
  // false.
  if (c.NbrePages == 0 || !EcrivainPresent(TgenreEcrivain::Kv3)) return;
  nom_ = c.NomFichierData;
  modifie_ = c.ModifFichier;
  genre_ = c.genreAcquisition;
  recents_ = f_.MruList;
  legende_ = f_.legende_;
  // For a maximized or minimized frame the normal geometry is kept, because its present one is not
  // the size it returns to.
  for (QMdiSubWindow* w : f_.mdi_->subWindowList())
    cadres_.push_back({w, w->isVisible(), w->windowState(), w->isMaximized() || w->isMinimized()
                                                                 ? w->normalGeometry()
                                                                 : w->geometry()});
  active_ = f_.mdi_->activeSubWindow();
  copie_ = CreeFichierTemp("ouverture", "kv3");
  if (copie_.empty()) return;
  // the writer is the one of the user's saves: the document's name and modified flag stay as they are
  bool ecrit = false;
  {
    TbarreAvancement barre(f_, qs(std::string(MsgEnregistrementEnCours) + ss(SansDossier(nom_))),
                           TbarreAvancement::LignesDocument(), false);
    ecrit = EcritAvecEcrivain(TgenreEcrivain::Kv3, copie_);
  }
  c.NomFichierData = nom_;
  c.ModifFichier = modifie_;
  // An incomplete copy is deleted at once, so that Restaure cannot read it back as the document.
  if (!ecrit) Oublie();
}

// The temporary file is removed on all ways out of LitFichier, including a successful read, after
// which the copy is no longer needed.
TFVexmetraMain::DocumentGarde::~DocumentGarde() { Oublie(); }

void TFVexmetraMain::DocumentGarde::Oublie() {
  // The name is cleared after the removal, so a second call does nothing, as when the destructor
  // runs after Restaure.
  if (copie_.empty()) return;
  std::error_code ec;
  fs::remove(copie_, ec);
  copie_.clear();
}

bool TFVexmetraMain::DocumentGarde::Restaure(const std::string& echec) {
  if (copie_.empty()) return false;
  auto& c = ctx();
  // The message of the failed open is set aside, because the reading of the copy uses the same
  // field.
  const std::string message = c.MessageLecture;
  c.MessageLecture.clear();
  c.LectureEnCours = true;
  c.NomFichierData = copie_;
  bool ok = false;
  try {
    ok = LitAvecLecteur(TgenreLecteur::Kv3, copie_, false);
  } catch (...) {
    ok = false;
  }
  // The copy has served once it is read, whether the reading succeeded or not.
  Oublie();
  // Giving the document back has failed: what was read is cleared, the first message is put back,
  // and the caller ends the open as an ordinary failure.
  if (!ok) {
    RazDonnees();
    c.MessageLecture = message;
    return false;
  }
  // The real name must be back before FinOuvertureFichier, which puts NomFichierData in the title
  // and the recent files. The temporary path would show up there otherwise.
  c.NomFichierData = nom_;
  c.genreAcquisition = genre_;
  f_.FinOuvertureFichier(true);
  // This follows FinOuvertureFichier, which clears the flag. Set earlier, unsaved changes would be
  // lost from sight and closing would not ask about them.
  c.ModifFichier = modifie_;
  // FinOuvertureFichier has moved the document to the head of the list, so the former order is put
  // back first and the file that failed is then removed from it.
  f_.MruList = recents_;
  if (!echec.empty()) f_.RetireFichierRecent(echec);
  f_.MajMenuRecent();
  f_.Legende(legende_);
  // The frames come after FinOuvertureFichier, which arranges the windows in its own way. A frame
  // that no longer exists is skipped.
  for (const Cadre& k : cadres_) {
    if (!k.cadre) continue;
    if (!k.visible) {
      k.cadre->hide();
      continue;
    }
    k.cadre->show();
    if (k.etat & Qt::WindowMinimized) k.cadre->showMinimized();
    else if (k.etat & Qt::WindowMaximized) k.cadre->showMaximized();
    else {
      k.cadre->showNormal();
      k.cadre->setGeometry(k.geometrie);
    }
  }
  if (active_) f_.mdi_->setActiveSubWindow(active_);
  // The message is shown last, when the former document is already back on the screen.
  if (!message.empty()) AfficheErreur(message);
  return true;
}

void TFVexmetraMain::FinOuvertureFichier(bool LectureOK) {
  auto& c = ctx();
  c.LectureEnCours = c.ImportEnCours = c.ModifFichier = false;
  ModifConfigAcq = false;
  if (LectureOK) {
    // At least one page must be active: if the file marked none, the first page is made active.
    bool active = false;
    for (int p = 1; p <= c.NbrePages; ++p) active = active || c.pages[p]->Active;
    if (!active && c.NbrePages > 0) c.pages[1]->Active = true;
    AjouteFichierRecent(c.NomFichierData);
    Legende(qs(MsgVexmetraWindows) + (c.NomFichierData.empty() ? QString() : " [" + qs(c.NomFichierData) + "]"));
    // The number of points present in each page just after the reading is recorded as the saved
    // one.
    for (int p = 1; p <= c.NbrePages; ++p) c.pages[p]->NbrePointsSauves = c.pages[p]->nmes();
  } else {
    // The name is needed for this removal, so it is cleared only afterwards.
    RetireFichierRecent(c.NomFichierData);
    MajMenuRecent();
    c.NomFichierData.clear();
    if (!c.MessageLecture.empty()) AfficheErreur(c.MessageLecture);
    Legende(qs(MsgVexmetraWindows));
    MinimiseFenetres();
  }
  c.pageCourante = c.NbrePages > 0 ? 1 : 0;
  if (c.NbrePages > 0) {
    // Page 1 becomes the current page, so its constants, parameters and variables are loaded
    // before the windows are told to redraw.
    AffecteConstParam(c.page(1));
    AffecteVariableP(c.page(1), false);
  }
  PanelStatut->setVisible(c.NbrePages > 0);
  DiffuseMaj(majFichier);
  NbreGrandeursSauvees = c.NbGrandeurs;
  UpdateMenuItems();
  if (LectureOK) {
    // arranged first, so that the window chosen stays in front (maximizing the quantities window in layout 0
    // would bring it forward)
    WindowClick();
    // The quantities window is chosen when a calculation raised an alert, when there are fewer
    // than two variables to plot, or when the graph window does not open. Ouvre is tried only if
    // the first two tests are false.
    if (c.AlerteCalcul || c.Variab.Nbre < 2 || !Ouvre(TfenetreEnfant::GrapheVariab)) GrandeursBtnClick();
    else GrapheBtnClick(true);
  }
}

namespace {
// The program's file dialog: filters of the design, the one last used chosen, in the folder given.
struct DialogueFichier {
  QFileDialog d;
  QStringList filtres;
  DialogueFichier(QWidget* parent, std::string_view titre, std::string_view liste, int filtre, bool ouvrir,
                  const std::string& dossier)
      : d(parent, qs(titre)), filtres(qs(liste).split(";;")) {
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(ouvrir ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    d.setFileMode(ouvrir ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setDefaultSuffix("kv3");
    d.setNameFilters(filtres);
    // filtre counts from 1 and the list from 0. A number outside the list gives an empty text
    // instead of an error.
    d.selectNameFilter(filtres.value(filtre - 1));
    d.setDirectory(qs(dossier));
  }
  // The name chosen, empty when cancelled; the filter index (from 1) in filtre.
  std::string Execute(int& filtre) {
    // On cancel filtre is left untouched, so the caller keeps the filter last used.
    if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
    // If the chosen filter is not found in the list, indexOf gives -1 and filtre becomes 0.
    filtre = static_cast<int>(filtres.indexOf(d.selectedNameFilter())) + 1;
    return ss(d.selectedFiles().first());
  }
};

std::string DossierDonnees() {
  return dossiers().RepertoireData.empty() ? RepertoirePersonnel() : dossiers().RepertoireData;
}
}  // namespace

void TFVexmetraMain::FileOpenItemClick() {
  DialogueFichier d(this, MsgTitreOuvrir, MsgFiltreOuvrir, FiltreOuverture, true, DossierDonnees());
  // FiltreOuverture is passed by reference, so the filter chosen is remembered for the next
  // opening. Filter 5 is the one that sets isPasco below.
  const std::string nom = d.Execute(FiltreOuverture);
  if (!nom.empty()) LitFichier(nom, true, FiltreOuverture == 5);
}

bool TFVexmetraMain::ConfirmeEcrasement(const std::string& nom, const std::string& confirme) {
  // the dialog asked about the name typed; a name the program changed is asked about here
  if (nom == confirme || MemeFichier(nom, ctx().NomFichierData) || !fs::exists(nom)) return true;
  return OuiNon(ss(qs(MsgFichierExiste).arg(qs(nom))));
}

// The bar is confined to its block and disappears before the cursor is put back.
bool TFVexmetraMain::EcritKv3(const std::string& nom) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool ok = false;
  {
    TbarreAvancement barre(*this, qs(std::string(MsgEnregistrementEnCours) + ss(SansDossier(nom))),
                           TbarreAvancement::LignesDocument(), false);
    ok = EcritAvecEcrivain(TgenreEcrivain::Kv3, nom);
  }
  QApplication::restoreOverrideCursor();
  return ok;
}

bool TFVexmetraMain::FileSaveItemClick() {
  auto& c = ctx();
  // With no page there is nothing to write. The save counts as done, so a caller waiting for it
  // can go on.
  if (c.pageCourante == 0) {
    c.ModifFichier = false;
    return true;
  }
  // A document without a name, or one from the examples folder, cannot be written in place and
  // goes through the dialog.
  if (c.NomFichierData.empty() || DansExemples(c.NomFichierData)) return FileSaveAsItemClick();
  bool ok;
  if (ExtensionMajuscule(c.NomFichierData) == ".KVX") {
    ok = EcritAvecEcrivain(TgenreEcrivain::Kvx, c.NomFichierData);
  } else {
    // A document read from another format is saved beside its source: "mesure.txt" gives
    // "mesure.kv3". As the name then differs, an existing file of that name is overwritten only
    // after confirmation.
    const std::string nom = AvecExtension(c.NomFichierData, ".kv3");
    ok = ConfirmeEcrasement(nom, c.NomFichierData) && EcritKv3(nom);
    // the name changes only with a file complete on the disc
    if (ok) c.NomFichierData = nom;
  }
  if (ok) {
    AjouteFichierRecent(c.NomFichierData);
    c.ModifFichier = false;
    Legende(qs(MsgVexmetraWindows) + " [" + qs(c.NomFichierData) + "]");
  }
  return ok;
}

bool TFVexmetraMain::FileSaveAsItemClick() {
  const std::string& actuel = ctx().NomFichierData;
  const std::string dossier =
      actuel.empty() || DansExemples(actuel) ? DossierDonnees() : ss(QFileInfo(qs(actuel)).absolutePath());
  DialogueFichier d(this, MsgTitreSauvegarde, MsgFiltreSauver, FiltreSauvegarde, false, dossier);
  // The dialog works on a local copy. EnregistreSous changes FiltreSauvegarde only when it makes
  // an export, so cancelling or saving as kv3 leaves it as it was.
  int filtre = FiltreSauvegarde;
  const std::string nom = d.Execute(filtre);
  return !nom.empty() && EnregistreSous(nom, filtre);
}

bool TFVexmetraMain::EnregistreSous(const std::string& nomTape, int filtre) {
  auto& c = ctx();
  if (DansExemples(nomTape)) {
    AfficheErreur(std::string(MsgExemplesNonModifiables));
    return false;
  }
  std::string genre;
  switch (filtre) {
    case 1: genre = ".KV3"; break;
    case 2: genre = ".TXT"; break;
    case 3: genre = ".CSV"; break;
    case 4: genre = ".KVX"; break;
    // For a filter without a case here the extension typed decides the format.
    default: genre = ExtensionMajuscule(nomTape); break;
  }
  // Not all names that enter here are exported. "essai.txt" with filter 1 has the kind .KV3,
  // matches none of the three branches, and is saved below as "essai.kv3".
  if (ExtensionMajuscule(nomTape) != ".KV3" || filtre >= 2) {
    // exports leave the document's name, the recent files and the modified flag as they were
    if (genre == ".CSV") {
      FiltreSauvegarde = 3;
      return EcritAvecEcrivain(TgenreEcrivain::Csv, nomTape);
    }
    if (genre == ".KVX") {
      FiltreSauvegarde = 4;
      return EcritAvecEcrivain(TgenreEcrivain::Kvx, nomTape);
    }
    if (genre == ".TXT") {
      FiltreSauvegarde = 2;
      const std::string nom = AvecExtension(nomTape, ".TXT");
      return ConfirmeEcrasement(nom, nomTape) && EcritAvecEcrivain(TgenreEcrivain::TexteTab, nom);
    }
  }
  const std::string nom = AvecExtension(nomTape, ".kv3");
  // The name, recent files and flag below change only after a complete write, so a refusal or a
  // failure leaves the document as it was.
  if (!ConfirmeEcrasement(nom, nomTape) || !EcritKv3(nom)) return false;
  c.NomFichierData = nom;
  AjouteFichierRecent(nom);
  c.ModifFichier = false;
  Legende(qs(MsgVexmetraWindows) + " [" + qs(nom) + "]");
  return true;
}

void TFVexmetraMain::NewSimulationItemClick() {
  auto& c = ctx();
  // The refusal is tested first, because VerifSauve closes the open document when it succeeds.
  if (CommandeRefuseePendantCalcul() || !VerifSauve()) return;
  c.NomFichierData.clear();
  c.genreAcquisition = 5;
  reglagesGraphe().ordreSpline = 3;
  reglages().OrdreFiltrage = 2;
  AjoutePage();
  if (crochetsPrincipal().ResetConfig) crochetsPrincipal().ResetConfig();
  const TcodeGrandeur t = AjouteGrandeurExp("t", Variable);
  // The unit is set only if the quantity could be added, since the unknown code must not index
  // grandeurs.
  if (t != grandeurInconnue) {
    c.grandeurs[t]->SetNomUnite("s");
    c.grandeurs[t]->UniteDonnee = true;
  }
  // The page's constants and variables are loaded once the page and t both exist, and before the
  // windows display them.
  AffecteConstParam(*c.pageCouranteP());
  AffecteVariableP(*c.pageCouranteP(), false);
  GrandeursBtnClick();
  PanelStatut->show();
  MajBarrePage();
  FValeurs->WMVexMaj(majFichier, 0);
  GrandeursBtnClick();
  WindowClick();
}

void TFVexmetraMain::WMVexOuvreFichier(const std::string& chemin) {
  // come forward; a compositor may refuse the focus, the task bar then flashes
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  QApplication::alert(this);
  // An empty path only brings the window forward. A file that is already open is not read again,
  // which keeps its unsaved changes.
  if (chemin.empty() || MemeFichier(chemin, ctx().NomFichierData)) return;
  LitFichier(chemin, true, false);
}

void TFVexmetraMain::closeEvent(QCloseEvent* e) {
  // A cancelled question or a failed save keeps the window open.
  if (!VerifSauve()) {
    e->ignore();
    return;
  }
  if (crochetsPrincipal().EcritOptionsFenetre) {
    // A failure to write the window options is swallowed, so it cannot prevent the program from
    // closing.
    try {
      crochetsPrincipal().EcritOptionsFenetre(*this);
    } catch (...) {
    }
  }
  e->accept();
  QApplication::quit();
}

// ---------------------------------------------------------------------------------------------------------------
// recent files

void TFVexmetraMain::AjouteFichierRecent(const std::string& nom) {
  if (nom.empty()) return;
  // The earlier entry is removed first, so reopening a file moves it to the head and does not list
  // it twice. The list is then brought to exactly five entries, and the insertion makes six.
  RetireFichierRecent(nom);
  while (MruList.size() > 5) MruList.pop_back();
  while (MruList.size() < 5) MruList.emplace_back();
  MruList.insert(MruList.begin(), nom);
  MajMenuRecent();
}

void TFVexmetraMain::RetireFichierRecent(const std::string& nom) {
  // Names are compared without regard to case. The list is filled up with empty entries
  // afterwards, so it has at least six.
  const QString n = qs(nom).toUpper();
  // the same file under another path (relative, through a link) is the same entry
  std::erase_if(MruList, [&](const std::string& e) { return !e.empty() && (qs(e).toUpper() == n || MemeFichier(e, nom)); });
  while (MruList.size() < 6) MruList.emplace_back();
}

void TFVexmetraMain::MajMenuRecent() {
  // A single bit of the permitted modules governs the whole list: without it the entries and the
  // separator are hidden, though MruList is still kept up to date.
  const bool permis = reglages().modulesPermis & (1u << 16);
  for (int i = 0; i < 6; ++i) {
    const std::string e = i < static_cast<int>(MruList.size()) ? MruList[i] : std::string();
    QAction* a = ActionsRecents[i];
    // The digit after & is the keyboard shortcut: the first entry reads "&1 essai.kv3". The full
    // path goes to the status and tool tips.
    a->setText(e.empty() ? QString() : QString("&%1 %2").arg(i + 1).arg(SansDossier(e)));
    a->setStatusTip(qs(e));
    a->setToolTip(qs(e));
    a->setVisible(permis && !e.empty());
  }
  // New files enter at the head, so an empty first entry hides the separator.
  SeparateurRecents->setVisible(permis && !MruList.empty() && !MruList[0].empty());
}

void TFVexmetraMain::MruItemClick(int numero) {
  if (numero < 0 || numero >= static_cast<int>(MruList.size()) || MruList[numero].empty()) return;
  // A copy is needed, because LitFichier changes MruList and a reference to the entry could become
  // invalid during the read.
  const std::string nom = MruList[numero];
  // A missing file is only reported here, under the text of its entry without the shortcut mark.
  // The open document is not touched.
  if (fs::exists(nom)) LitFichier(nom, true, false);
  else AfficheErreur(ss(ActionsRecents[numero]->text().remove('&')) + std::string(MsgNExistePlus));
}
