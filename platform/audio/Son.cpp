/*
 * Reads mono PCM WAV files into memory, plays them through Qt's default audio output and captures
 * sound from the default input, with a fake for each direction. Both players load through
 * LitWavMono, and their Joue asks OctetsPlage which bytes the range covers, so a file must be
 * opened before it can play. Events go back to the owner through callbacks: fin for the end of a
 * sound, donnees and panne for the input. The two factory functions build the Qt objects unless a
 * creator has been installed in its function-local static.
 */
#include "platform/audio/Son.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QAudioSource>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Little-endian, built from the top byte down: the bytes 44 AC 00 00 give 0xAC44, that is 44100.
// Callers make sure that p + 3 lies within o. The unsigned cast keeps bytes from 0x80 up from
// being sign-extended.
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
    if (!LitWavMono(fichier, echantillons, frequence_, bits_, erreur)) return false;
    octets_ = QByteArray(echantillons.data(), static_cast<qsizetype>(echantillons.size()));
    DefinitPlage(0, -1);
    return true;
  }
  bool Joue() override {
    // The former sink reads from tampon_, so it goes before the buffer is refilled. A Joue that
    // then answers false has therefore still stopped the previous sound.
    Arrete();
    const QAudioDevice sortie = QMediaDevices::defaultAudioOutput();
    if (sortie.isNull() || octets_.isEmpty()) return false;
    QAudioFormat format;
    format.setSampleRate(frequence_);
    format.setChannelCount(1);
    format.setSampleFormat(bits_ == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!sortie.isFormatSupported(format)) return false;
    const auto [a, b] = OctetsPlage(static_cast<size_t>(octets_.size()), bits_ / 8);
    if (a >= b) return false;
    sink_ = std::make_unique<QAudioSink>(sortie, format);
    // QBuffer takes no new data while it is open, so without this a second Joue would go on with
    // the earlier range.
    tampon_.close();
    // the range read in place: the samples stay until the next Ouvre, which stops first
    tampon_.setData(QByteArray::fromRawData(octets_.constData() + a, static_cast<qsizetype>(b - a)));
    tampon_.open(QIODevice::ReadOnly);
    // Connected before start(), but enCours_ is still false while start() runs: a state signalled
    // then is ignored, and a failed start is told by Joue's result, not by fin.
    QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(), [this](QAudio::State etat) {
      // the samples all read (idle) or the output lost: the end, once
      if (etat == QAudio::IdleState || (etat == QAudio::StoppedState && sink_ && sink_->error() != QAudio::NoError)) {
        if (!enCours_) return;
        // Lowered before stop(), which may signal StoppedState and enter this lambda again; that
        // second pass leaves at the test above.
        enCours_ = false;
        if (sink_) {
          // Position() answers derniere_ once enCours_ is false, so the microseconds are kept here
          // as seconds: 1500000 gives 1.5.
          derniere_ = sink_->processedUSecs() / 1e6;
          sink_->stop();
        }
        if (fin) fin();
      }
    });
    derniere_ = 0;
    sink_->start(&tampon_);
    // This form of start() returns nothing, so a refusal shows only in the error and the state.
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
      // With the flag down and the signals cut, stop() cannot lead to fin.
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
  int frequence_ = 0, bits_ = 16;
  bool enCours_ = false;
  double derniere_ = 0;
};

// Used by both Supporte and Demarre, so the mode tested is the mode opened. A depth other than 8
// is taken as 16-bit.
QAudioFormat FormatMono(int frequence, int bits) {
  QAudioFormat format;
  format.setSampleRate(frequence);
  format.setChannelCount(1);
  format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
  return format;
}

// The system's default input, read as its bytes arrive (readyRead on the caller's thread).
class TsourceSonQt : public ISourceSon {
public:
  ~TsourceSonQt() override { Arrete(); }
  bool Existe() const override { return !QMediaDevices::defaultAudioInput().isNull(); }
  std::string Nom() const override { return QMediaDevices::defaultAudioInput().description().toStdString(); }
  bool Supporte(int frequence, int bits) const override {
    const QAudioDevice entree = QMediaDevices::defaultAudioInput();
    return !entree.isNull() && entree.isFormatSupported(FormatMono(frequence, bits));
  }
  TechecSource Demarre(int frequence, int bits) override {
    Arrete();
    const QAudioDevice entree = QMediaDevices::defaultAudioInput();
    const QAudioFormat format = FormatMono(frequence, bits);
    if (entree.isNull() || !entree.isFormatSupported(format)) return TechecSource::Ouverture;
    source_ = std::make_unique<QAudioSource>(entree, format);
    io_ = source_->start();
    if (!io_ || source_->error() != QAudio::NoError) {
      source_.reset();
      io_ = nullptr;
      return TechecSource::Demarrage;
    }
    // The callbacks are looked up when a signal arrives, so the owner may set them before or after
    // Demarre.
    QObject::connect(io_, &QIODevice::readyRead, source_.get(), [this] {
      if (donnees) donnees();
    });
    // Connected once the start has succeeded: earlier errors are told by the result of Demarre,
    // later ones by panne.
    QObject::connect(source_.get(), &QAudioSource::stateChanged, source_.get(), [this](QAudio::State) {
      if (source_ && source_->error() != QAudio::NoError && panne) panne();
    });
    return TechecSource::Aucun;
  }
  void Arrete() override {
    if (!source_) return;
    // Both objects are silenced before stop(), so stopping calls neither donnees nor panne. io_
    // belongs to the source and dies with it, hence the null afterwards, on which Lit() gives an
    // empty string.
    source_->disconnect();
    if (io_) io_->disconnect();
    source_->stop();
    source_.reset();
    io_ = nullptr;
  }
  bool EnCours() const override { return source_ != nullptr; }
  std::string Lit() override {
    if (!io_) return {};
    const QByteArray o = io_->readAll();
    return std::string(o.constData(), static_cast<size_t>(o.size()));
  }

private:
  std::unique_ptr<QAudioSource> source_;
  QIODevice* io_ = nullptr;  // the source's
};

// Built at first use, so a creator can be installed even during static initialisation.
TcreateurSourceSon& CreateurSource() {
  static TcreateurSourceSon c;
  return c;
}

TcreateurLecteurSon& Createur() {
  static TcreateurLecteurSon c;
  return c;
}

}  // namespace

// Walks the chunks that follow the 12-byte RIFF header until the first data chunk, which must come
// after a fmt chunk. On refusal frequence and bits may already have been written; echantillons
// changes only on success.
bool LitWavMono(const std::string& fichier, std::string& echantillons, int& frequence, int& bits, std::string* erreur) {
  auto refus = [&](const char* m) {
    if (erreur) *erreur = m;
    return false;
  };
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return refus("fichier son illisible");
  const std::string o((std::istreambuf_iterator<char>(in)), {});
  if (o.size() < 12 || o.compare(0, 4, "RIFF") != 0 || o.compare(8, 4, "WAVE") != 0) return refus("pas un fichier WAV");
  bool format = false;
  // The condition guarantees a whole 8-byte chunk header, so reste below cannot wrap around.
  for (size_t p = 12; p + 8 <= o.size();) {
    const uint32_t taille = Mot32(o, p + 4);
    const size_t debut = p + 8;
    const size_t reste = o.size() - debut;
    if (o.compare(p, 4, "fmt ") == 0) {
      if (taille < 16 || reste < 16) return refus("format WAV incomplet");
      bits = Mot16(o, debut + 14);
      // The format tag at 0 must be 1 (PCM) and so must the channel count at 2; the bits per
      // sample were read at 14.
      if (Mot16(o, debut) != 1 || Mot16(o, debut + 2) != 1 || (bits != 16 && bits != 8))
        return refus("son autre que 8 ou 16 bits mono");
      frequence = static_cast<int>(Mot32(o, debut + 4));
      format = true;
    } else if (o.compare(p, 4, "data") == 0) {
      if (!format || frequence <= 0) return refus("format WAV absent");
      // A data size larger than the file is cut to what is there, and 16-bit sound drops a
      // trailing half sample: 101 bytes become 100.
      const size_t n = std::min<size_t>(taille, reste);
      echantillons = o.substr(debut, bits == 16 ? n & ~size_t{1} : n);
      return true;
    }
    // Compared before p moves, so an excessive size ends the walk. Chunks are padded to an even
    // length: a size of 5 moves p by 8 + 5 + 1 = 14.
    if (taille > reste) break;
    p = debut + taille + (taille & 1);
  }
  return refus("données WAV absentes");
}

// Turns the inclusive sample range into byte offsets with the end excluded. With 8820 bytes of
// 16-bit sound, n is 4410, and the range 4400 to 100000 gives 8800 and 8820.
std::pair<size_t, size_t> ILecteurSon::OctetsPlage(size_t taille, int octets) const {
  const auto n = static_cast<int64_t>(taille / static_cast<size_t>(octets));
  const int64_t a = std::clamp<int64_t>(plageDebut, 0, n);
  // The lower bound a makes a reversed range empty: from 10 to 5, b is raised from 6 to 10.
  const int64_t b = plageFin < 0 ? n : std::clamp<int64_t>(plageFin + 1, a, n);
  return {static_cast<size_t>(a) * static_cast<size_t>(octets), static_cast<size_t>(b) * static_cast<size_t>(octets)};
}

bool TlecteurSonFactice::Ouvre(const std::string& f, std::string* erreur) {
  if (!LitWavMono(f, echantillons_, frequence, bits, erreur)) return false;
  fichier = f;
  DefinitPlage(0, -1);
  ++ouvertures;
  return true;
}

// Keeps the chosen bytes in joue instead of sounding them. An empty range still counts as a start
// here, whereas the Qt player refuses it.
bool TlecteurSonFactice::Joue() {
  if (!sortie || fichier.empty()) return false;
  const auto [a, b] = OctetsPlage(echantillons_.size(), bits / 8);
  joue = echantillons_.substr(a, b - a);
  ++lectures;
  position = 0;
  enCours = true;
  return true;
}

void TlecteurSonFactice::Termine() {
  if (!enCours) return;
  // Lowered before fin, so a second Termine does nothing and fin may itself call Joue.
  enCours = false;
  if (fin) fin();
}

void DefinitCreateurLecteurSon(TcreateurLecteurSon createur) { Createur() = std::move(createur); }

std::unique_ptr<ILecteurSon> NouveauLecteurSon() {
  if (Createur()) return Createur()();
  return std::make_unique<TlecteurSonQt>();
}

bool TsourceSonFactice::Supporte(int f, int b) const {
  return existe && std::find(modes.begin(), modes.end(), std::pair{f, b}) != modes.end();
}

TechecSource TsourceSonFactice::Demarre(int f, int b) {
  enCours = false;
  attente.clear();
  // An unsupported mode is refused without using up echec; otherwise the exchange resets it, so a
  // planned failure serves for one attempt.
  const TechecSource e = !Supporte(f, b) ? TechecSource::Ouverture : std::exchange(echec, TechecSource::Aucun);
  if (e != TechecSource::Aucun) return e;
  frequence = f;
  bits = b;
  emis = 0;
  enCours = true;
  ++demarrages;
  return e;
}

void TsourceSonFactice::Arrete() {
  enCours = false;
  attente.clear();
}

// emis runs on from one call to the next, so a sine delivered in pieces stays continuous; k
// restarts, so full scale begins at -1 with each call.
void TsourceSonFactice::Delivre(long long n) {
  if (!enCours) return;
  for (long long k = 0; k < n; ++k, ++emis) {
    double v = 0;
    if (signal == Tsignal::Sinus)
      v = amplitude * std::sin(2 * M_PI * frequenceSinus * static_cast<double>(emis) / frequence);
    if (signal == Tsignal::PleineEchelle) v = k % 2 ? 1.0 : -1.0;
    if (bits == 8) {
      // Silence is 128; -1 gives 0, and 1 gives 256, clamped to 255.
      attente += static_cast<char>(std::clamp(std::lround(128 + 128 * v), 0L, 255L));
    } else {
      // Low byte first: -1 gives -32768, stored as 00 80, and 1 gives 32768, clamped to 32767 and
      // stored as FF 7F.
      const auto m = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(std::lround(32768 * v), -32768L, 32767L)));
      attente += static_cast<char>(m & 0xFF);
      attente += static_cast<char>(m >> 8);
    }
  }
  if (donnees) donnees();
}

void TsourceSonFactice::Panne() {
  if (!enCours) return;
  // Bytes already in attente stay readable through Lit() after the failure.
  enCours = false;
  if (panne) panne();
}

void DefinitCreateurSourceSon(TcreateurSourceSon createur) { CreateurSource() = std::move(createur); }

std::unique_ptr<ISourceSon> NouvelleSourceSon() {
  if (CreateurSource()) return CreateurSource()();
  return std::make_unique<TsourceSonQt>();
}
