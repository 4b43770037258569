#pragma once
// The program's sound devices. Output: a mono WAV file (8-bit unsigned or 16-bit samples) played from memory through
// the system's audio output, the whole sound or a range of its samples, its position while it plays and its end.
// Input: the default input device, the modes it supports, and its samples as they arrive. The windows ask
// NouveauLecteurSon and NouvelleSourceSon; tests put fakes in their place.
#include <functional>
#include <memory>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ILecteurSon {
public:
  virtual ~ILecteurSon() = default;
  // Reads the file's samples (8- or 16-bit PCM, one channel, its rate read from the file); false, with the reason in
  // erreur, when it is not such a file. The range is then the whole sound.
  virtual bool Ouvre(const std::string& fichier, std::string* erreur = nullptr) = 0;
  // What Joue plays: samples debut to fin included, kept within the sound.
  void DefinitPlage(int64_t debut, int64_t fin) {
    plageDebut = debut;
    plageFin = fin;
  }
  // Starts from the first sample of the range; false when there is no audio output or it refuses the sound.
  virtual bool Joue() = 0;
  // Stops without calling fin.
  virtual void Arrete() = 0;
  virtual bool EnCours() const = 0;
  // Seconds of sound played since Joue (from the start of the range).
  virtual double Position() const = 0;
  virtual int Frequence() const = 0;
  // Called once when the sound has played to its end (or the output failed while playing).
  std::function<void()> fin;

protected:
  int64_t plageDebut = 0, plageFin = -1;  // -1: to the end
  // The bytes of the range within the samples (octets bytes a sample).
  std::pair<size_t, size_t> OctetsPlage(size_t taille, int octets) const;
};

// A player that plays nothing: the tests set its position and end it.
class TlecteurSonFactice : public ILecteurSon {
public:
  bool sortie = true;  // an audio output exists
  bool enCours = false;
  double position = 0;
  int frequence = 0;
  std::string fichier;
  int bits = 0;
  std::string joue;  // the bytes handed to the output by the last Joue
  int lectures = 0, ouvertures = 0;
  bool Ouvre(const std::string& f, std::string* erreur = nullptr) override;
  bool Joue() override;
  void Arrete() override { enCours = false; }
  bool EnCours() const override { return enCours; }
  double Position() const override { return position; }
  int Frequence() const override { return frequence; }
  // The end of the sound.
  void Termine();

private:
  std::string echantillons_;
};

// The samples of an 8-bit unsigned or 16-bit mono PCM WAV file, its rate and bits; false (and the reason) otherwise.
bool LitWavMono(const std::string& fichier, std::string& echantillons, int& frequence, int& bits, std::string* erreur);

using TcreateurLecteurSon = std::function<std::unique_ptr<ILecteurSon>()>;
// nullptr gives back the system's player.
void DefinitCreateurLecteurSon(TcreateurLecteurSon createur);
std::unique_ptr<ILecteurSon> NouveauLecteurSon();

// ---------------------------------------------------------------------------------------------------------------
// input

// Where starting the input failed.
enum class TechecSource { Aucun, Ouverture, Demarrage };

class ISourceSon {
public:
  virtual ~ISourceSon() = default;
  // The default input device exists; its name.
  virtual bool Existe() const = 0;
  virtual std::string Nom() const = 0;
  // The device takes mono samples at this rate, 8-bit unsigned or 16-bit signed.
  virtual bool Supporte(int frequence, int bits) const = 0;
  // Opens the input in that mode and starts it.
  virtual TechecSource Demarre(int frequence, int bits) = 0;
  // Stops and releases the input; the bytes not read are dropped.
  virtual void Arrete() = 0;
  virtual bool EnCours() const = 0;
  // The bytes arrived and not yet read.
  virtual std::string Lit() = 0;
  // Bytes arrived; the input failed while running (device lost, read error). Both on the thread of the caller.
  std::function<void()> donnees;
  std::function<void()> panne;
};

// An input that delivers a chosen signal when the test asks.
class TsourceSonFactice : public ISourceSon {
public:
  enum class Tsignal { Sinus, Silence, PleineEchelle };
  bool existe = true;
  std::string nom = "Micro factice";
  std::vector<std::pair<int, int>> modes;  // (rate, bits) supported
  Tsignal signal = Tsignal::Sinus;
  double amplitude = 0.5, frequenceSinus = 440;
  TechecSource echec = TechecSource::Aucun;  // the next Demarre fails there
  int frequence = 0, bits = 0, demarrages = 0;
  bool enCours = false;
  long long emis = 0;  // samples delivered since Demarre
  std::string attente;

  bool Existe() const override { return existe; }
  std::string Nom() const override { return nom; }
  bool Supporte(int f, int b) const override;
  TechecSource Demarre(int f, int b) override;
  void Arrete() override;
  bool EnCours() const override { return enCours; }
  std::string Lit() override { return std::exchange(attente, {}); }
  // n samples of the signal in the current format, then donnees.
  void Delivre(long long n);
  // The device lost while running.
  void Panne();
};

using TcreateurSourceSon = std::function<std::unique_ptr<ISourceSon>()>;
// nullptr gives back the system's input.
void DefinitCreateurSourceSon(TcreateurSourceSon createur);
std::unique_ptr<ISourceSon> NouvelleSourceSon();
