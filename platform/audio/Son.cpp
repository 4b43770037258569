#include "platform/audio/Son.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

uint32_t Mot32(const std::string& o, size_t p) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(o[p + static_cast<size_t>(k)]);
  return v;
}
uint16_t Mot16(const std::string& o, size_t p) {
  return static_cast<uint16_t>(static_cast<unsigned char>(o[p]) | static_cast<unsigned char>(o[p + 1]) << 8);
}

// The system's output, over a QAudioSink reading the samples from memory.
class TlecteurSonQt : public ILecteurSon {
public:
  ~TlecteurSonQt() override { Arrete(); }
  bool Ouvre(const std::string& fichier, std::string* erreur) override {
    Arrete();
    std::string echantillons;
    if (!LitWavMono16(fichier, echantillons, frequence_, erreur)) return false;
    octets_ = QByteArray(echantillons.data(), static_cast<qsizetype>(echantillons.size()));
    return true;
  }
  bool Joue() override {
    Arrete();
    const QAudioDevice sortie = QMediaDevices::defaultAudioOutput();
    if (sortie.isNull() || octets_.isEmpty()) return false;
    QAudioFormat format;
    format.setSampleRate(frequence_);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!sortie.isFormatSupported(format)) return false;
    sink_ = std::make_unique<QAudioSink>(sortie, format);
    tampon_.close();
    tampon_.setData(octets_);
    tampon_.open(QIODevice::ReadOnly);
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(), [this](QAudio::State etat) {
      // the samples all read (idle) or the output lost: the end, once
      if (etat == QAudio::IdleState || (etat == QAudio::StoppedState && sink_ && sink_->error() != QAudio::NoError)) {
        if (!enCours_) return;
        enCours_ = false;
        if (sink_) {
          derniere_ = sink_->processedUSecs() / 1e6;
          sink_->stop();
        }
        if (fin) fin();
      }
    });
    derniere_ = 0;
    sink_->start(&tampon_);
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
      sink_.reset();
      return false;
    }
    enCours_ = true;
    return true;
  }
  void Arrete() override {
    if (enCours_ && sink_) derniere_ = sink_->processedUSecs() / 1e6;
    enCours_ = false;
    if (sink_) {
      sink_->disconnect();
      sink_->stop();
      sink_.reset();
    }
  }
  bool EnCours() const override { return enCours_; }
  // the last position stays once the sound ended
  double Position() const override { return enCours_ && sink_ ? sink_->processedUSecs() / 1e6 : derniere_; }
  int Frequence() const override { return frequence_; }

private:
  QByteArray octets_;
  QBuffer tampon_;
  std::unique_ptr<QAudioSink> sink_;
  int frequence_ = 0;
  bool enCours_ = false;
  double derniere_ = 0;
};

TcreateurLecteurSon& Createur() {
  static TcreateurLecteurSon c;
  return c;
}

}  // namespace

bool LitWavMono16(const std::string& fichier, std::string& echantillons, int& frequence, std::string* erreur) {
  auto refus = [&](const char* m) {
    if (erreur) *erreur = m;
    return false;
  };
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return refus("fichier son illisible");
  const std::string o((std::istreambuf_iterator<char>(in)), {});
  if (o.size() < 12 || o.compare(0, 4, "RIFF") != 0 || o.compare(8, 4, "WAVE") != 0) return refus("pas un fichier WAV");
  bool format = false;
  for (size_t p = 12; p + 8 <= o.size();) {
    const uint32_t taille = Mot32(o, p + 4);
    const size_t debut = p + 8;
    const size_t reste = o.size() - debut;
    if (o.compare(p, 4, "fmt ") == 0) {
      if (taille < 16 || reste < 16) return refus("format WAV incomplet");
      if (Mot16(o, debut) != 1 || Mot16(o, debut + 2) != 1 || Mot16(o, debut + 14) != 16)
        return refus("son autre que 16 bits mono");
      frequence = static_cast<int>(Mot32(o, debut + 4));
      format = true;
    } else if (o.compare(p, 4, "data") == 0) {
      if (!format || frequence <= 0) return refus("format WAV absent");
      echantillons = o.substr(debut, std::min<size_t>(taille, reste) & ~size_t{1});
      return true;
    }
    if (taille > reste) break;
    p = debut + taille + (taille & 1);
  }
  return refus("données WAV absentes");
}

bool TlecteurSonFactice::Ouvre(const std::string& f, std::string* erreur) {
  std::string echantillons;
  if (!LitWavMono16(f, echantillons, frequence, erreur)) return false;
  fichier = f;
  ++ouvertures;
  return true;
}

bool TlecteurSonFactice::Joue() {
  if (!sortie || fichier.empty()) return false;
  ++lectures;
  position = 0;
  enCours = true;
  return true;
}

void TlecteurSonFactice::Termine() {
  if (!enCours) return;
  enCours = false;
  if (fin) fin();
}

void DefinitCreateurLecteurSon(TcreateurLecteurSon createur) { Createur() = std::move(createur); }

std::unique_ptr<ILecteurSon> NouveauLecteurSon() {
  if (Createur()) return Createur()();
  return std::make_unique<TlecteurSonQt>();
}
