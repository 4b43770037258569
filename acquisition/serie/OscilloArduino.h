#pragma once
// The board scope without Qt: the commands that set the board before a frame, the frame lines (time in
// microseconds, one or two raw samples) stored as they arrive, the acknowledgements of the UDP link, and the frame
// converted by one formula per channel for the hand-over. The window owns the link, the timers and the drawing.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "serie/MondeArduino.h"
#include "serie/ReceptionArduino.h"

enum tResolution { r8bits, r10bits, r12bits, r14bits };
tResolution ResolutionDe(long long v);
// 255, 1023, 4095, 16383
int PleineEchelle(tResolution r);

inline constexpr std::array<std::string_view, 13> ItemsFech = {"100 kHz", "50 kHz", "20 Khz", "10 kHz", "5 kHz",
                                                               "2 kHz",   "1 kHz",  "500 Hz", "200 Hz", "100 Hz",
                                                               "50 Hz",   "20 Hz",  "10 Hz"};
inline constexpr std::array<int, 4> PointsOscillo = {256, 512, 1024, 2048};
inline constexpr std::array<std::string_view, 3> ItemsSynchro = {"Relaxé", "Seuil montant", "Seuil descendant"};
inline constexpr char FormuleOscilloDefaut[] = "V*5.0/1024";
constexpr double ValeurMilieu = 512;  // a sample that is not an integer

// Sampling period in microseconds of the rate item: its digits in kHz or Hz, 10^6 / frequency rounded.
int PeriodeEchantillon(int indexFech);
// Frame duration in seconds.
double DureeTrame(int indexFech, int points);
// " Durée : " + the duration with its SI prefix ("150 ms").
std::string TexteDuree(int indexFech, int points);
// The duration in microseconds, fixed with one decimal (the time axis' maximum).
std::string MaxiTempsOscillo(int indexFech, int points);

// What the scope asks of its window.
class IActionsOscillo {
public:
  virtual ~IActionsOscillo() = default;
  // queued by the window, which spaces the commands out and marks each one sent as awaiting its answer
  virtual void EnvoieCommande(const std::string& commande) = 0;
  // the progress bar moves to n
  virtual void Progression(int n) = 0;
  // the frame is complete and published in the plot
  virtual void TrameComplete() = 0;
  // the board answered "Busy": the reading stopped
  virtual void CarteOccupee() = 0;
};

class ToscilloArduino : public TlignesArduino {
public:
  explicit ToscilloArduino(IActionsOscillo& actions);

  TgrapheArduino graphe;

  // settings
  int NbrePointsArduino = 300;
  int indexFech = 5;
  bool deuxVoies = true;  // the channel button ticked
  int synchro = 0;        // 0 relaxed, 1 rising, 2 falling threshold
  int positionSeuil = 512;  // the level slider, 0 at the top
  tResolution resolution = r10bits;
  bool withUdp = false;

  // state
  int NbreVoies = 2;
  bool FechOK = false, NvoiesOK = false, synchroOK = false, seuilOK = false;
  int NbrePointsCourant = 0;
  bool lectureEnCours = false;
  bool attenteAck = false;
  int positionProgres = 0;

  int MaxiSeuil() const { return PleineEchelle(resolution); }
  // The board must be told everything again (a new link).
  void OublieReglagesCarte() { FechOK = NvoiesOK = synchroOK = seuilOK = false; }
  // A new frame: the counts cleared, the commands whose setting changed sent in order, then "Start".
  void Demarre();
  // "Stop" sent, reading stopped, the line under way dropped.
  void ArretLecture();
  // A datagram of the UDP link: the answer awaited, or a frame line.
  void TraiteReception(std::string_view texte);
  // A frame line (its fields split).
  void TraiteLigne();

  // Channel formulas (grid row 2), channels 1 and 2; empty: raw values copied.
  std::array<std::string, 3> formules{"", FormuleOscilloDefaut, FormuleOscilloDefaut};
  // The table handed to the document: program, blank line, names, units, then the converted rows. False, with the
  // French message, when a formula is refused; nothing is then written.
  bool TexteTransfert(const std::string& programme, const std::array<std::string, 3>& noms,
                      const std::array<std::string, 3>& unites, std::string& texte, std::string& erreur);
  // Points handed over: the oversampled count with oversampling on.
  int PointsTransfert() const;
  // The converted table of the hand-over (rows 0 time in seconds, 1 and 2 the channels); false with the message
  // when a formula is refused.
  bool ConvertitDonnees(std::string& erreur);
  std::array<TvecteurArduino, 3>& ValeurReal() { return *valeurReal_; }

protected:
  void LigneRecue() override { TraiteLigne(); }

private:
  IActionsOscillo& actions_;
  std::unique_ptr<std::array<TvecteurArduino, 3>> valeurReal_;
  void Stocke(int index, double temps, double v1, double v2);
  bool ChampEntier(int i, double& v) const;
  void FinTrame();
};

// The evaluator of a channel formula in the variable V; set once, then evaluated for each sample.
class TformuleConversion {
public:
  TformuleConversion();
  ~TformuleConversion();
  // false with the French message when the formula is refused
  bool Definit(const std::string& formule, std::string& erreur);
  // NaN when the evaluation fails or is not finite
  double Evalue(double v);
  // n raw values converted into resultats; a value whose result is not finite keeps its raw value
  void Convertit(const double* brutes, double* resultats, int n);

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
