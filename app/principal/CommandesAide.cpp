// The Help menu: the help documents opened with the desktop's programs, the web pages of the installation, the
// about box and the examples of "Exemples.ini".
#include <QFileInfo>
#include <QMenu>
#include <filesystem>

#include "app/principal/AboutDlg.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "app/options/OptionsProgramme.h"
#include "base/Services.h"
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
  LitFichier(dossiers().RepertoireExemples + ExemplesList[numero], true, false);
}
