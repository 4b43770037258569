/*
 * Writes a board's received points to rotating CSV files and hands finished tables to the
 * document, putting the text on the clipboard on the way.
 */
#include "ui/TransfertArduino.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include "base/Services.h"
#include "data/Contexte.h"
#include "documents/ui/FormDDE.h"
#include "fileio/Fichiers.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "serie/ReceptionArduino.h"
#include "text/Dossiers.h"
#include "ui/HoteAcquisition.h"
#include "ui/MessagesArduino.h"

void TsauvegardeArduino::Sauve(const TreceptionArduino& r) {
  if (!r.TraitementsPossible()) return;
  const std::string nom = dossiers().RepertoireUtilisateur + "VexmetraArduino" + std::to_string(indexFichier) + ".csv";
  // The number moves on before the write, so a failed save also uses up its name; after 128 comes
  // 0, whose file is then replaced.
  indexFichier = indexFichier >= 128 ? 0 : indexFichier + 1;
  if (!EcritFichierAtomique(nom, r.LignesSauvegarde()) && !signalee) {
    // told once per acquisition, which goes on
    signalee = true;
    AfficheErreur(std::string(MsgSauvegardeImpossible) + nom);
  }
}

void TransfereArduino(IHoteAcquisition& hote, const TreceptionArduino& r, const std::array<std::string, 7>& noms,
                      const std::array<std::string, 7>& unites) {
  TransfereTexteArduino(hote, r.TexteTransfert(QCoreApplication::applicationFilePath().toStdString(), noms, unites), 10);
}

void TransfereTexteArduino(IHoteAcquisition& hote, const std::string& texte, int genre) {
  QGuiApplication::clipboard()->setText(qs(texte));
  auto& c = ctx();
  TFormDDE* dde = FormDDE();
  // With a page open the table is appended; with none the windows are opened first and the table
  // is imported. The kind is set and TableauTransfere called in either case.
  if (c.pageCourante != 0) {
    if (dde) dde->AjoutePressePapier(texte);
  } else {
    hote.GrandeursOpen();
    hote.GrapheOpen();
    if (dde && dde->ImportePressePapier(texte)) {
      hote.ModifConfigAcqSelonOption();
      hote.MontreBoutonAcquisition();
    }
  }
  c.genreAcquisition = genre;
  hote.TableauTransfere();
}
