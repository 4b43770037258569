// The Help menu: the help documents opened with the desktop's programs, the web pages of the installation, the
// about box and the examples of "Exemples.ini".
#include <QFileInfo>
#include <QMenu>
#include <QUrl>
#include <filesystem>

#include "app/MessagesApp.h"
#include "app/principal/AboutDlg.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "app/options/OptionsProgramme.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "fileio/Ini.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

namespace {

// A help document of the installation opened by the desktop: false when it is missing or could not be opened.
bool OuvreDocument(const std::string& nom) {
  std::error_code ec;
  return std::filesystem::is_regular_file(nom, ec) && OuvreUrl(QUrl::fromLocalFile(qs(nom)));
}

void OuvreDocumentAide(const std::string& nom) {
  if (!OuvreDocument(nom)) AfficheErreur(std::string(MsgInstallationPourAcceder) + nom);
}

// The contents of the help: an HTML document named as the program, beside it.
std::string NomAideHtml() {
  const std::string& pdf = dossiers().NomAidePdf;
  return std::filesystem::path(pdf.empty() ? "Vexmetra.pdf" : pdf).replace_extension(".html").string();
}
}  // namespace

namespace {
bool Existe(const std::string& nom) {
  std::error_code ec;
  return !nom.empty() && std::filesystem::is_regular_file(nom, ec);
}

bool AdresseWeb(const std::string& adresse) {
  const QUrl url(qs(adresse), QUrl::StrictMode);
  return url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
}
}  // namespace

void TFVexmetraMain::MajMenuAide() {
  // an item whose document or address does not exist is there, greyed
  ActionTableMatieres->setEnabled(Existe(NomAideHtml()));
  ActionDocTexte->setEnabled(Existe(dossiers().NomAideOdt));
  ActionDocPdf->setEnabled(Existe(dossiers().NomAidePdf));
  ActionDocModelisation->setEnabled(Existe(dossiers().NomAideModelisation));
  ActionListe->setEnabled(AdresseWeb(optionsProgramme().ListeDiffusion));
  ActionSiteAuteur->setEnabled(AdresseWeb(optionsProgramme().SiteAuteur));
}

void TFVexmetraMain::TOCitemClick() {
  const std::string nom = NomAideHtml();
  if (!OuvreDocument(nom)) AfficheErreur(qs(MsgAideNonTrouvee).arg(qs(nom)).toStdString());
}

void TFVexmetraMain::DocTexteItemClick() { OuvreDocumentAide(dossiers().NomAideOdt); }
void TFVexmetraMain::DocPdfItemClick() { OuvreDocumentAide(dossiers().NomAidePdf); }
void TFVexmetraMain::DocModelisationItemClick() { OuvreDocumentAide(dossiers().NomAideModelisation); }
void TFVexmetraMain::ListeItemClick() { OuvrePageWeb(optionsProgramme().ListeDiffusion); }
void TFVexmetraMain::SiteAuteurItemClick() { OuvrePageWeb(optionsProgramme().SiteAuteur); }

void TFVexmetraMain::AboutItemClick() {
  TAboutBox d(this);
  ExecuteDialogue(d);
}

void TFVexmetraMain::LitExemples() {
  ExemplesList.assign(ActionsExemples.size(), std::string());
  MenuExemples->menuAction()->setVisible(false);
  for (QAction* a : ActionsExemples) a->setVisible(false);
  const std::string fichier = dossiers().RepertoireExemples + std::string(MsgNomFichierExemples);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fichier, ec)) return;
  TFichierIni ini;
  if (!ini.Charge(fichier)) return;
  for (size_t i = 0; i < ActionsExemples.size(); ++i) {
    const std::string section = std::to_string(i);
    // an example is a file of the examples folder: a name with folders keeps only its file name
    std::string nom = ini.LitTexte(section, "Nom");
    std::replace(nom.begin(), nom.end(), '\\', '/');
    nom = std::filesystem::path(nom).filename().string();
    if (nom == "." || nom == "..") nom.clear();
    ExemplesList[i] = nom;
    if (nom.empty()) continue;
    const std::string texte = ini.LitTexte(section, "Texte");
    ActionsExemples[i]->setText(qs(texte.empty() ? nom : texte));
    ActionsExemples[i]->setVisible(true);
    MenuExemples->menuAction()->setVisible(true);
  }
}

void TFVexmetraMain::ExempleItemClick(int numero) {
  if (numero < 0 || static_cast<size_t>(numero) >= ExemplesList.size() || ExemplesList[numero].empty()) return;
  if (!LitFichier(dossiers().RepertoireExemples + ExemplesList[numero], true, false)) return;
  // an example opens as a new document: its first save asks for a name in the user's folder and the installed
  // copy stays as it is
  RetireFichierRecent(ctx().NomFichierData);
  MajMenuRecent();
  ctx().NomFichierData.clear();
  Legende(qs(MsgVexmetraWindows));
}

bool DansExemples(const std::string& nom) {
  const std::string& exemples = dossiers().RepertoireExemples;
  if (exemples.empty() || nom.empty()) return false;
  // both folders as the system sees them (links resolved), without a final separator
  auto dossier = [](const std::filesystem::path& p) {
    std::error_code ec;
    std::string t = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec).lexically_normal();
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    return t;
  };
  return dossier(std::filesystem::path(nom).parent_path()) == dossier(exemples);
}
