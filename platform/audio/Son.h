#pragma once
// The program's sound output: a 16-bit mono WAV file played from memory through the system's audio output, its
// position while it plays and its end. The windows ask NouveauLecteurSon for a player; tests put a fake in its
// place.
#include <functional>
#include <memory>
#include <string>

class ILecteurSon {
public:
  virtual ~ILecteurSon() = default;
  // Reads the file's samples (16-bit PCM, one channel, its rate read from the file); false, with the reason in
  // erreur, when it is not such a file.
  virtual bool Ouvre(const std::string& fichier, std::string* erreur = nullptr) = 0;
  // Starts from the first sample; false when there is no audio output or it refuses the sound.
  virtual bool Joue() = 0;
  // Stops without calling fin.
  virtual void Arrete() = 0;
  virtual bool EnCours() const = 0;
  // Seconds of sound played since Joue.
  virtual double Position() const = 0;
  virtual int Frequence() const = 0;
  // Called once when the sound has played to its end (or the output failed while playing).
  std::function<void()> fin;
};

// A player that plays nothing: the tests set its position and end it.
class TlecteurSonFactice : public ILecteurSon {
public:
  bool sortie = true;  // an audio output exists
  bool enCours = false;
  double position = 0;
  int frequence = 0;
  std::string fichier;
  int lectures = 0, ouvertures = 0;
  bool Ouvre(const std::string& f, std::string* erreur = nullptr) override;
  bool Joue() override;
  void Arrete() override { enCours = false; }
  bool EnCours() const override { return enCours; }
  double Position() const override { return position; }
  int Frequence() const override { return frequence; }
  // The end of the sound.
  void Termine();
};

// The samples of a 16-bit mono PCM WAV file and its rate; false (and the reason) otherwise.
bool LitWavMono16(const std::string& fichier, std::string& echantillons, int& frequence, std::string* erreur);

using TcreateurLecteurSon = std::function<std::unique_ptr<ILecteurSon>()>;
// nullptr gives back the system's player.
void DefinitCreateurLecteurSon(TcreateurLecteurSon createur);
std::unique_ptr<ILecteurSon> NouveauLecteurSon();
