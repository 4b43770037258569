// The File menu's commands beyond opening and saving: new documents from the keyboard, the clipboard and the
// acquisition and measuring forms, the external acquisition programs, the shared-folder exchange, merging files,
// importing calculations, printing and the LaTeX export.
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QFileDialog>
#include <QFileInfo>
#include <QTabWidget>
#include <filesystem>

#include "app/principal/InstantaneGroupement.h"
#include "app/MessagesApp.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/NewClavierDlg.h"
#include "app/demarrage/FenetresAcquisitionApp.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/RegistreFichiers.h"
#include "app/principal/VexMain.h"
#include "app/options/OptionsProgramme.h"
#include "base/Reglages.h"
#include "calc/Recalcul.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/lecture/FichiersInstruments.h"
#include "documents/lecture/FichiersMesures.h"
#include "documents/qt/FichierVernier.h"
#include "model/GrapheVex.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;

namespace {
// Menu texts carry '&' before their shortcut letter, which a message or a window title would show
// as it is. All of them go, not just the first: "A&b&c" gives "Abc".
std::string SansEsperluette(std::string_view t) {
  std::string r(t);
  std::erase(r, '&');
  return r;
}

// A piece of another part not in this version: the user is told which command.
bool PieceAbsente(bool presente, std::string_view commande) {
  // The answer is true when the piece is absent, so a caller can leave at once on true and call
  // the piece only on false. Callers pass whether the hook is set, since it must not be called
  // while empty.
  if (!presente) AfficheErreur(std::string(MsgCommandeAbsente) + SansEsperluette(commande));
  return !presente;
}

// The one keyboard dialog, kept from one use to the next and owned by the main window, its parent.
// It is null before the first use and again once the dialog is destroyed.
TNewClavierDlg* gClavier = nullptr;
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// new documents

void TFVexmetraMain::NewClavierItemClick() {
  auto& c = ctx();
  // Refused before the dialog exists or any hook is set, so a command given during a calculation
  // changes nothing.
  if (CommandeRefuseePendantCalcul()) return;
  if (!gClavier) {
    gClavier = new TNewClavierDlg(this);
    // The parent may delete the dialog with the window. Clearing the pointer here keeps the next
    // call from using a deleted object; it builds a new one instead.
    QObject::connect(gClavier, &QObject::destroyed, [] { gClavier = nullptr; });
  }
  TNewClavierDlg& d = *gClavier;
  // The dialog works on the document only through these hooks. They are set again on each call,
  // before ExecuteDialogue, because the dialog may date from an earlier one. Graphe1 is looked up
  // when the dialog asks for it, not when the hook is set.
  d.VerifSauve = [this] { return VerifSauve(); };
  d.AjouteLigneMemo = [this](const std::string& ligne) { GrandeursOpen()->AjouteLigneMemo(ligne); };
  d.Graphe1 = [] () -> TgrapheVex& { return grapheVariabPrincipal().Graphe1(); };
  if (ExecuteDialogue(d) != QDialog::Accepted) return;
  c.DonneesDejaTriees = optionsProgramme().DataTrie;
  AjoutePage();
  // Only the first line of the memo becomes the page comment: "essai 1\nsuite" gives "essai 1",
  // and an empty memo gives an empty comment.
  const std::string commentaire = d.MemoClavier->toPlainText().section('\n', 0, 0).toStdString();
  // Pages are numbered from 1, so page(1) may be asked for only when there is at least one.
  if (c.NbrePages > 0) c.page(1).CommentaireP = commentaire;
  c.ModifFichier = true;
  if (crochetsPrincipal().ResetConfig) crochetsPrincipal().ResetConfig();
  // the graph heard majRaz when the dialog closed the open document, before it wrote graph 1's worlds: a second
  // one here would wipe them
  grapheVariabPrincipal().SetConfigCharge(true);
  grapheVariabPrincipal().Graphe1().useDefault = d.grapheMinMax;
  EnvoieA(TfenetreEnfant::GrapheVariab, majFichier);
  // the option itself stays as it is
  SetDisposition(optionsProgramme().ClavierAvecGraphe ? 2 : 0);
  PanelStatut->show();
  // There may be no current page, hence the pointer form and its test; the constants and variables
  // are then left alone.
  if (Tpage* p = c.pageCouranteP()) {
    AffecteConstParam(*p);
    AffecteVariableP(*p, false);
  }
  MajBarrePage();
  TFValeurs* v = GrandeursOpen();
  // The values window gets its notice by a direct call, so it has dealt with the new file before
  // its variables sheet is put in front. The grid flag is raised after the notice and just before
  // TraceGrid.
  v->WMVexMaj(majFichier, 0);
  v->Feuillets->setCurrentWidget(v->VariabSheet);
  v->MajGridVariab = true;
  v->TraceGrid();
  if (optionsProgramme().ClavierAvecGraphe) Ouvre(TfenetreEnfant::GrapheVariab);
  // Disposition 2 is the one chosen above when the keyboard option wants the graph. Both the
  // window and its MDI frame may be missing, so each is tested before the frame is shown.
  if (QWidget* g = Fenetre(TfenetreEnfant::GrapheVariab); g && Disposition() == 2)
    if (QMdiSubWindow* cadre = Cadre(g)) cadre->show();
  GrandeursBtnClick();
  WindowClick();
  UpdateMenuItems();
  // the new document is unsaved (the notices above treat it as just read)
  c.ModifFichier = true;
}

void TFVexmetraMain::FileNewClipItemClick() {
  auto& c = ctx();
  // The calculation test comes first: while one runs, the user gets that refusal and no message
  // about a missing piece.
  if (CommandeRefuseePendantCalcul() ||
      PieceAbsente(static_cast<bool>(piecesPrincipal().ImportePressePapier), MsgMenuPressePapiers))
    return;
  c.ModifFichier = true;
  // The graph is cleared before the import and told of the new file after it. Clearing it later
  // would wipe what the import had put there.
  EnvoieA(TfenetreEnfant::GrapheVariab, majRaz);
  piecesPrincipal().ImportePressePapier(*this);
  // An import that yields no page leaves the tool bar hidden.
  PanelStatut->setVisible(c.NbrePages > 0);
  SetDisposition(2);
  WindowClick();
  EnvoieA(TfenetreEnfant::GrapheVariab, majFichier);
}

void TFVexmetraMain::AfficheFormeMesure(int forme, bool maximise) {
  // The form must have been made beforehand by OuvreFormeMesure, as both callers in this file do.
  // With no form there is nothing to show and the call has no effect.
  QWidget* w = FormeMesureCreee(static_cast<TformeMesure>(forme));
  if (!w) return;
  // A maximised form needs no look at its earlier state. Otherwise a minimised one takes
  // showNormal, because show alone would leave it minimised.
  if (maximise) w->showMaximized();
  else if (w->isMinimized()) w->showNormal();
  else w->show();
  // Three separate effects: raise puts the form above its siblings, activateWindow makes its
  // window the active one, and setFocus sends it the keyboard.
  w->raise();
  w->activateWindow();
  w->setFocus();
}

namespace {
// A new document from a form: the form first (a form that cannot be made leaves the open document as it is),
// then the question about the open document, then the form shown for a document without name.
void NouvelleAcquisition(TFVexmetraMain& m, TformeMesure forme, std::string_view titre, int genre, bool maximise,
                         int mesure = -1) {
  if (CommandeRefuseePendantCalcul()) return;
  // Filled by OuvreFormeMesure with the hooks of the form, some of which may be empty.
  TformeMesureCreee avec;
  // The order of the two tests matters: when the form cannot be made, the question about saving is
  // not even asked. If the user then holds back at that question, the open document keeps its name
  // and its acquisition kind.
  if (!OuvreFormeMesure(forme, m, SansEsperluette(titre), &avec) || !m.VerifSauve()) return;
  ctx().NomFichierData.clear();
  ctx().genreAcquisition = genre;
  OublieFormeCarte();
  // The default -1 means that the form has no kind of measure to choose. The optical form gets 0
  // or 1, before it is shown, so that it appears already set.
  if (mesure >= 0 && avec.ChoixMesure) avec.ChoixMesure(mesure);
  m.AfficheFormeMesure(static_cast<int>(forme), maximise);
}
}  // namespace

// The window is looked for first, so that its absence gives the message about the installation and
// module 13 is not switched on. MajMenuAcquisition hides the menu item by the same test.
void TFVexmetraMain::VideoItemClick() {
  if (!FormeMesurePresente(TformeMesure::Video)) {
    AfficheErreur(std::string(MsgInstallationComplete));
    return;
  }
  AllumeModule(13);
  NouvelleAcquisition(*this, TformeMesure::Video, MsgMenuVideo, 6, false);
}

void TFVexmetraMain::SonItemClick() { NouvelleAcquisition(*this, TformeMesure::Son, MsgMenuSon, 7, true); }

// This command and the two wifi ones all store kind 11, so genreAcquisition alone does not tell
// which of the three forms is in use.
void TFVexmetraMain::OscilloArduinoItemClick() {
  NouvelleAcquisition(*this, TformeMesure::OscilloArduino, MsgMenuOscilloArduino, 11, false);
}

void TFVexmetraMain::ArduinoWifiItemClick() {
  NouvelleAcquisition(*this, TformeMesure::ArduinoWifi, MsgMenuArduinoWifi, 11, false);
}

void TFVexmetraMain::ArduinoWifiDirectItemClick() {
  NouvelleAcquisition(*this, TformeMesure::ArduinoWifiDirect, MsgMenuArduinoWifiDirect, 11, false);
}

void TFVexmetraMain::ArduinoItemClick() {
  NouvelleAcquisition(*this, TformeMesure::Arduino, MsgMenuArduino, 10, false);
}

void TFVexmetraMain::CourbesItemClick() {
  NouvelleAcquisition(*this, TformeMesure::Courbes, MsgMenuCourbes, 9, true);
}

void TFVexmetraMain::NumerisationItemClick() {
  NouvelleAcquisition(*this, TformeMesure::Chronophotographie, MsgMenuChronophotographie, 8, true);
}

// Both optical commands open the same form with kind 4. The number chooses the title, intensity
// for 0 and angle or distance otherwise, and is passed on to the form.
void TFVexmetraMain::ImageItemClick(int mesure) {
  NouvelleAcquisition(*this, TformeMesure::Optique, mesure == 0 ? MsgMenuIntensite : MsgMenuAngleDistance, 4, true,
                      mesure);
}

// ---------------------------------------------------------------------------------------------------------------
// external acquisition programs

void TFVexmetraMain::MajMenuAcquisition() {
  // the video command is there when the program has its video window
  ActionVideo->setVisible(FormeMesurePresente(TformeMesure::Video));
  const auto& liste = dossiers().ListeProgAcquisition;
  SeparateurAcquisition->setVisible(!liste.empty());
  // The names are copied into a vector so that both loops below can reach them by index.
  std::vector<QString> noms;
  // Only the folder and the last extension are dropped: "/prog/mesure.v2.exe" is shown as
  // "mesure.v2".
  for (const std::string& p : liste) noms.push_back(QFileInfo(qs(p)).completeBaseName());
  // The actions are fixed in number and reused. With two programs, items 0 and 1 get a name and
  // show, while the others are emptied and hidden, so names from a longer earlier list do not stay
  // behind.
  for (size_t i = 0; i < ActionsAcquisition.size(); ++i) {
    ActionsAcquisition[i]->setText(i < noms.size() ? noms[i] : QString());
    ActionsAcquisition[i]->setVisible(i < noms.size());
  }
  if (QMenu* popup = findChild<QMenu*>("MenuBoutonAcquisition"))
    for (int i = 0; i < popup->actions().size(); ++i) {
      // The tool bar's popup has its own count of entries, so it is bounded by its own size and
      // not by that of ActionsAcquisition.
      QAction* a = popup->actions()[i];
      a->setText(static_cast<size_t>(i) < noms.size() ? noms[static_cast<size_t>(i)] : QString());
      a->setVisible(static_cast<size_t>(i) < noms.size());
    }
}

void TFVexmetraMain::AcqItemClick(int numero) {
  const auto& liste = dossiers().ListeProgAcquisition;
  // The number is the place in the list as the menus show it. An item whose program has since left
  // the list does nothing.
  if (numero < 0 || static_cast<size_t>(numero) >= liste.size()) return;
  // The name is kept in the context even when the piece that would bring the program forward is
  // absent.
  ctx().NomProgAcquisition = *std::next(liste.begin(), numero);
  if (!PieceAbsente(static_cast<bool>(piecesPrincipal().FocusAcquisition), MsgBtnAcquisition))
    piecesPrincipal().FocusAcquisition(ctx().NomProgAcquisition);
}

// ---------------------------------------------------------------------------------------------------------------
// shared folder

void TFVexmetraMain::EnvoyerItemClick() {
  // Qt stacks override cursors, so each one set needs its own restore; an exit added between the
  // two would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  EcritCopieKv3(NomFichierGroupe());
  QApplication::restoreOverrideCursor();
}

// Reads the very name that EnvoyerItemClick writes: the two commands meet only through
// NomFichierGroupe.
void TFVexmetraMain::RecevoirItemClick() { LitFichier(NomFichierGroupe(), true, false); }

// ---------------------------------------------------------------------------------------------------------------
// merging

void TFVexmetraMain::FileAddItemClick() {
  if (CommandeRefuseePendantCalcul()) return;
  QFileDialog d(this, qs(MsgTitreFusionner));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFiles);
  d.setNameFilters(qs(MsgFiltreOuvrir).split(";;"));
  // The dialog starts beside the open document when it has a name, for instance in "/cours" for
  // "/cours/chute.kv3". Otherwise it starts in the data folder, or in the personal folder when
  // none is set.
  const std::string dossier = ctx().NomFichierData.empty()
                                  ? (dossiers().RepertoireData.empty() ? RepertoirePersonnel() : dossiers().RepertoireData)
                                  : QFileInfo(qs(ctx().NomFichierData)).absolutePath().toStdString();
  d.setDirectory(qs(dossier));
  std::vector<std::string> noms;
  if (ExecuteDialogue(d) == QDialog::Accepted)
    for (const QString& n : d.selectedFiles()) noms.push_back(n.toStdString());
  Fusionne(noms);
}

void TFVexmetraMain::Fusionne(const std::vector<std::string>& noms) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The flag covers the whole batch and falls before DiffuseMaj, so the windows hear of the files
  // once, with the import already over: three files give one notice.
  ctx().ImportEnCours = true;
  for (const std::string& nom : noms) AjouteFichier(nom);
  ctx().ImportEnCours = false;
  DiffuseMaj(majFichier);
  QApplication::restoreOverrideCursor();
  ctx().ModifFichier = true;
}

void TFVexmetraMain::AjouteFichier(const std::string& nomDonne) {
  auto& c = ctx();
  std::string nom = nomDonne;
  std::string ext = ExtensionMajuscule(nom);
  // A bare name is taken for the program's own format: "chute" becomes "chute.KV3", and that is
  // the name then looked for on the disk.
  if (ext.empty()) {
    nom += ".KV3";
    ext = ".KV3";
  }
  // With an error code the test answers false instead of throwing, so an unreadable path ends in
  // the same message as a missing file. A folder is refused too.
  std::error_code ec;
  if (!fs::is_regular_file(nom, ec)) {
    AfficheErreur(std::string(MsgFichierNonTrouve) + " : " + nom);
    return;
  }
  // Marks where the final calculation starts. If page 2 of 5 is current and two pages are added,
  // pages 3 to 7 are computed; a negative value is brought up to 0, so the start is never below
  // page 1.
  const int pageAvant = c.pageCourante;
  // Cleared so that the message of an earlier file in the batch is not shown for this one.
  c.MessageLecture.clear();
  // a reader that answers false says why in MessageLecture
  auto lecteur = [&](const std::function<bool(const std::string&)>& lit, bool present, std::string_view quoi) {
    // Only the spreadsheet reader is a hook that may be unset; the other readers are passed as
    // present. The test must come before the call.
    if (!present) {
      AfficheErreur(std::string(MsgLecteurAbsent) + std::string(quoi));
      return;
    }
    if (!lit(nom)) AfficheErreur(c.MessageLecture.empty() ? std::string(MsgErreurLecture) + nom : c.MessageLecture);
  };
  auto formeFichier = [&](TformeMesure forme, std::string_view titre) {
    TformeMesureCreee avec;
    // A video or a sound is not read into pages here: its form is made and shown, then given the
    // file if it has a hook for that.
    if (!OuvreFormeMesure(forme, *this, titre, &avec)) return;
    AfficheFormeMesure(static_cast<int>(forme), true);
    if (avec.OuvreFichier) avec.OuvreFichier(nom);
  };
  auto& pieces = piecesPrincipal();
  // In capitals and with the dot, as ExtensionMajuscule returns them; an entry in small letters
  // would never match.
  static const std::vector<std::string> videos = {".AVI", ".MP4", ".MPG", ".ASF", ".WMV", ".MOV", ".M4V", ".MPEG"};
  // An extension that no branch names falls to the spreadsheet reader at the end. A new format
  // therefore needs its branch before that one.
  if (ext == ".KV3") AjouteFichierKv3(nom);
  else if (ext == ".CSV") lecteur(AjouteFichierCsv, true, ext);
  else if (ext == ".CPT") lecteur(AjouteFichierCpt, true, ext);
  else if (ext == ".EPS") lecteur(AjouteFichierEps, true, ext);
  else if (ext == ".LAB") AfficheErreur(std::string(MsgFusionLab));
  else if (ext == ".XMBL" || ext == ".CMBL" || ext == ".QMBL")
    lecteur(AjouteFichierVernier, true, ext);
  else if (std::find(videos.begin(), videos.end(), ext) != videos.end()) formeFichier(TformeMesure::Video, MsgMenuVideo);
  else if (ext == ".WAV" || ext == ".MP3") formeFichier(TformeMesure::Son, MsgMenuSon);
  else if (ext == ".FIT" || ext == ".FITS") lecteur(AjouteFichierFits, true, ext);
  else lecteur(pieces.AjouteFichierTableur, static_cast<bool>(pieces.AjouteFichierTableur), ext);
  // the pages added are computed
  for (int p = std::max(pageAvant, 0) + 1; p <= c.NbrePages; ++p) RecalculP(c.page(p));
}

void TFVexmetraMain::FileCalcItemClick() {
  if (CommandeRefuseePendantCalcul()) return;
  QFileDialog d(this, qs(MsgTitreImporterTraitements));
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setNameFilter(qs(MsgFiltreTraitements));
  d.setDirectory(qs(dossiers().RepertoireData.empty() ? RepertoirePersonnel() : dossiers().RepertoireData));
  // An accepted dialog may still hold no name, and first() on an empty list is not allowed.
  if (ExecuteDialogue(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  ImporteTraitements(d.selectedFiles().first().toStdString());
}

void TFVexmetraMain::ImporteTraitements(const std::string& nom) {
  // with a document only its calculations are taken, without one the whole file is opened
  if (ctx().NbrePages > 0) LitCalculKv3(nom);
  else LitFichier(nom, false, false);
}

// ---------------------------------------------------------------------------------------------------------------
// reports

void TFVexmetraMain::FilePrintItemClick() {
  // The three report commands have the same shape: the hook is tested, its absence is told with
  // the menu's own text, and only a hook that is set is called with the window.
  if (!PieceAbsente(static_cast<bool>(piecesPrincipal().Imprimer), MsgMenuImprimer)) piecesPrincipal().Imprimer(*this);
}

void TFVexmetraMain::PrinterSetUpItemClick() {
  if (!PieceAbsente(static_cast<bool>(piecesPrincipal().ParamImprimante), MsgMenuParamImprimante))
    piecesPrincipal().ParamImprimante(*this);
}

void TFVexmetraMain::ExporterLatexItemClick() {
  if (!PieceAbsente(static_cast<bool>(piecesPrincipal().ExporterLatex), MsgMenuExporterLatex))
    piecesPrincipal().ExporterLatex(*this);
}
