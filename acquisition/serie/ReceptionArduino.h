#pragma once
// What the serial board window does with the bytes of its board, without Qt: lines assembled from the bytes,
// split as comma text, recorded point by point or as timed sweeps (triggered, relaxed, roll), the CSV backup rows
// and the table handed to the document. The window gives it a clock, sends its commands and runs its timers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "serie/MondeArduino.h"

enum TModeTemporel { mDeclenche, mRelaxe, mRoll };
enum TTrigger { tMontant, tDescendant, tClavier };
enum tTerminateur { tNone, tCR, tLF, tCRLF };

constexpr std::array<std::string_view, 4> ChainesTerminateur = {"", "\r", "\n", "\r\n"};
constexpr int LongueurMaxLigne = 4096;  // the rest of a longer line is dropped up to its CR

// What the reception asks of its window.
class IActionsArduino {
public:
  virtual ~IActionsArduino() = default;
  virtual void EnvoieCommande(const std::string& commande) = 0;
  // the sweep that ended also ends the acquisition
  virtual void FinAcquisition() = 0;
  // the pause between two relaxed sweeps: the window calls FinRelance at its end
  virtual void RelanceRelaxe() = 0;
  // a character other than digits and separators: the speed may be wrong
  virtual void AvertitVitesse() = 0;
  // point mode: a line arrived once 8192 points were stored
  virtual void MaximumAtteint() = 0;
};

// Lines assembled from a board's bytes (ended by CR; blanks and control characters dropped; a line capped at
// LongueurMaxLigne) and split as comma text. Each complete line goes to LigneRecue, its fields readable there and
// until the next line is complete.
class TlignesArduino {
public:
  TlignesArduino();
  virtual ~TlignesArduino() = default;
  TlignesArduino(const TlignesArduino&) = delete;
  TlignesArduino& operator=(const TlignesArduino&) = delete;

  // The bytes read from the port, in order.
  void RecoitOctets(std::string_view octets);
  // One datagram or page text: its first line alone, read as a line of the port (capped and filtered the same
  // way), processed at once; the line under way is dropped first.
  void RecoitLigne(std::string_view texte);
  // The line being assembled is dropped (input flushed).
  void VideLigne() { longueur_ = 0; }
  // Fields of the last complete line, numbered from 1; empty beyond.
  int NbreChamps() const { return champs_[jeu_].nombre; }
  std::string_view Champ(int i) const;
  // Field i read as a number (StrToFloatPoint); NaN beyond the fields.
  double ValeurChamp(int i) const {
    const Tchamps& c = champs_[jeu_];
    return i >= 1 && i <= c.nombre ? c.valeurs[static_cast<size_t>(i - 1)] : NAN;
  }
  // True when every field of the last line was read as a decimal integer of at most 18 digits (an optional minus,
  // "-0" aside), its value exact; false says nothing of the fields.
  bool ChampsEntiers() const { return champs_[jeu_].entiers; }

protected:
  virtual void LigneRecue() = 0;
  // a character other than digits and separators
  virtual void CaractereInattendu() {}

private:
  // The fields of a line: field k ends at fins[k] from base and starts one byte after the end of field k - 1.
  // Two sets: the fields of the last line stay readable while the next one is split.
  struct Tchamps {
    const char* base = nullptr;
    int nombre = 0;
    int longueur = 0;       // bytes from base that the fields cover
    bool enPlace = false;   // base is in the bytes being received: copied before they go
    bool entiers = false;
    std::vector<std::uint32_t> fins;
    std::vector<double> valeurs;
  };
  std::array<Tchamps, 2> champs_;
  int jeu_ = 0;
  // two line buffers: one assembles a line split across reads, the other keeps the last line's bytes
  std::array<std::array<char, LongueurMaxLigne>, 2> lignes_{};
  int courant_ = 0;
  int longueur_ = 0;
  std::string tampon_;  // fields of a line with quotes, without their quotes, one byte apart
  const char* LitEnPlace(const char* p, const char* fin);
  const char* Assemble(const char* p, const char* fin);
  void Decoupe();
  void GardeChamps();
};

class TreceptionArduino : public TlignesArduino {
public:
  // horloge: milliseconds of a monotonic clock (the tests give their own)
  explicit TreceptionArduino(IActionsArduino& actions, std::function<std::int64_t()> horloge = {});

  TgrapheArduino graphe;

  // settings of the acquisition
  bool pointparpoint = true;
  TModeTemporel modeTemps = mDeclenche;
  TTrigger trigger = tMontant;
  bool tempsArduino = false;
  bool userData = false;
  bool monocoup = true;
  int dureeMax = 15;
  std::string startCommand, stopCommand;
  // point mode with userData: the number typed by the user, NaN when unreadable
  double donneeUtilisateur = NAN;
  double seuilTrigger = 0;
  static constexpr int voieTrigger = 1;

  // state
  int indiceCourant = 0;
  int NbreColonnes = -1;
  bool tempsActif = false;
  bool premiereLigne = false;
  bool PremierAppel = false;
  bool attenteTrigger = false;
  double precedent = 0;
  double tempsZero = 0;

  // The settings of the network boards: computer clock, no trigger, no start or stop command; mDeclenche is one
  // sweep that ends the acquisition.
  void ReglageReseau();

  // The processing of one line already split (the fields as given).
  void TraiteLigne();
  void TraiteLignePoint();
  void TraiteLigneTemps();

  // Start in point mode: records the current point, or asks the board for it by the start command.
  void DemarrePoint();
  // Start in time mode: a new acquisition.
  void DemarreTemps();
  // End of the acquisition (the stop command is sent).
  void Stop();
  // End of the pause of RelanceRelaxe: the line under way dropped, lines processed again, the start command sent.
  void FinRelance();
  // "RàZ"
  void Raz();

  // "Traitements" may run
  bool TraitementsPossible() const;
  bool StartPossible() const { return !pointparpoint || indiceCourant < NbreMaxArduino; }
  // Last channel of the table and of the plot (0 when no line arrived yet).
  int DerniereVoie() const { return std::clamp(NbreColonnes, 0, 6); }

  // The backup CSV: one line per plotted point, channels 0 to NbreColonnes, each value followed by a comma.
  std::string LignesSauvegarde() const;
  // The table handed to the document; noms and unites are those of the grid (an empty name must have been
  // replaced by the caller). Lines joined by CR LF.
  std::string TexteTransfert(const std::string& programme, const std::array<std::string, 7>& noms,
                             const std::array<std::string, 7>& unites) const;

private:
  IActionsArduino& actions_;
  std::function<std::int64_t()> horloge_;
  std::int64_t tZero_ = 0;
  bool vitesseSignalee_ = false;
  bool pleinSignale_ = false;
  void Enregistre(int voieMax);
  void FinBalayage();
  void Publie();
  double Secondes() const;
  void LigneRecue() override { TraiteLigne(); }
  void CaractereInattendu() override { actions_.AvertitVitesse(); }
};

// Integer settings out of their range take their default.
TModeTemporel ModeTemporelDe(long long v);
TTrigger TriggerDe(long long v);
tTerminateur TerminateurDe(long long v);
