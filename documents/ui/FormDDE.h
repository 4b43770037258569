#pragma once
// The exchange form: one hidden object for the whole run, the hub of the exchange with other programs. It reads
// the clipboard for the table parser, puts rich-text copies on it, serves the macros of other programs of the same
// user on a local socket "<program>.ServeurDDE", and brings the external acquisition program forward (starting it
// when it does not run) by sending it "Focus" on its own "<NAME>.ServeurDDE".
#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "documents/echange/CopieRTF.h"
#include "documents/echange/Echange.h"
#include "documents/Macros.h"

class QLocalServer;
class QLocalSocket;
class QTimer;
class TcanalUtilisateur;

class TFormDDE : public QObject {
public:
  explicit TFormDDE(QObject* parent = nullptr);
  ~TFormDDE() override;

  TechangeTableau echange;
  TexecuteurMacros macros{echange};
  TcopieRTF Editor;

  // --- tables through the clipboard (or handed over by the program's own windows, without touching it)
  bool ImportePressePapier();
  bool ImportePressePapier(const std::string& texte);
  int AjoutePressePapier();
  int AjoutePressePapier(const std::string& texte);
  bool AjouteLignes();
  bool AjouteColonnes();
  static std::string TextePressePapier();

  // --- rich-text copies
  void RazRTF() { Editor.RazRTF(); }
  void AjouteMemo(const std::vector<std::string>& lignes) { Editor.AjouteMemo(lignes); }
  void AjouteStringList(const std::vector<std::string>& lignes) { Editor.AjouteStringList(lignes); }
  void AjouteGrid(const TgrilleTexte& grille) { Editor.AjouteGrid(grille); }
  // The copy as text/rtf, text/html and text/plain in one clipboard entry.
  void EnvoieRTF();
  static void CopieRTF(const TcopieRTF& copie);

  // --- the macro server
  // Listens as "<nomProgramme>.ServeurDDE" in the per-user folder; false when another process of the user holds
  // it or no private folder exists.
  bool DemarreServeur(const QString& nomProgramme = NomProgramme(), const QString& repertoire = {});
  QString CheminServeur() const;
  // The running program's file name without folder and extension.
  static QString NomProgramme();
  // A line longer than this is dropped with its connection.
  static constexpr qsizetype LongueurMaxMacro = 64 * 1024;
  // Clients served at once; a further one is closed at once.
  static constexpr int MaxConnexions = 16;
  // A client that sends nothing for this long (its lines all answered) is let go.
  int delaiInactiviteMs = 60000;
  uid_t uidAttendu;

  // --- the acquisition program
  void FocusAcquisition();
  void TimerOpenDDETimer();
  QString NomAcqCourt;
  bool PremierAppel = true;
  QTimer* TimerOpenDDE;
  int delaiDemarrage = 5000, delaiActif = 1000;
  // The folder of the channels (tests point it elsewhere); RepertoireCanaux() when empty.
  QString repertoireCanaux;
  // Starts the program with no argument in its own folder; ours is left as it is.
  std::function<bool(const QString& programme, const QString& dossier)> Demarre;

private:
  TcanalUtilisateur* canal_ = nullptr;
  QLocalServer* serveur_ = nullptr;
  struct Tattente;
  std::vector<Tattente>* attente_;
  bool occupe_ = false;
  int connexions_ = 0;
  void NouvelleConnexion();
  bool LignesEnAttente(const QLocalSocket* s) const;
  void Abandonne(QLocalSocket* s);
  void Lit(QLocalSocket* s);
  void Traite();
  QString Repertoire() const;
};

// The one exchange form, once created (app/ makes it at start-up and installs it); nullptr before.
TFormDDE* FormDDE();
void SetFormDDE(TFormDDE* forme);

// The exchange's dialogs become the Qt ones: the names dialog, the add-page dialog and the export's column choice.
void InstalleDialoguesEchange();
