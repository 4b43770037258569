/*
 * Decodes a compressed sound into a temporary 16-bit WAV file and moves it into place once
 * complete. The data size is unknown at the start, so a header with size 0 goes out first, the
 * samples follow block by block, and the two size fields are patched at the end. A guard object
 * owns the temporary file and removes it when an exception leaves the function before Garde is
 * called.
 */
#include "acquisition/son/WavTemp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "fileio/Wav.h"
#include "platform/ffmpeg/DecodeurSon.h"
#include "acquisition/son/MessagesSon.h"
#include "text/Dossiers.h"

namespace son {

namespace {
void Pose16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// Shifts put the low byte first, as RIFF requires, whatever the byte order of the machine.
void Pose32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

std::string NomSeul(const std::string& chemin) { return std::filesystem::path(chemin).filename().string(); }

// A file descriptor closed, and its file removed unless kept, on every way out.
class TfichierPartiel {
public:
  explicit TfichierPartiel(std::string nom) : nom_(std::move(nom)) {
    // Without O_CREAT the file must already exist, and O_NOFOLLOW makes the open fail if the name
    // is a symbolic link.
    if (!nom_.empty()) fd_ = ::open(nom_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
  }
  ~TfichierPartiel() {
    if (fd_ >= 0) ::close(fd_);
    if (!garde_ && !nom_.empty()) ::unlink(nom_.c_str());
  }
  bool Ouvert() const { return fd_ >= 0; }
  bool Ecrit(const void* octets, size_t n) {
    const auto* p = static_cast<const uint8_t*>(octets);
    while (n > 0) {
      // write may take fewer bytes than asked, so the loop goes on from where it stopped.
      const ssize_t r = ::write(fd_, p, n);
      if (r <= 0) return false;
      p += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }
  bool EcritA(off_t position, const void* octets, size_t n) {
    // pwrite leaves the file position alone; a short write counts as a failure.
    return ::pwrite(fd_, octets, n, position) == static_cast<ssize_t>(n);
  }
  bool Ferme() {
    // fsync brings out delayed write errors before the file replaces the target.
    const bool ok = ::fsync(fd_) == 0 && ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }
  void Garde() { garde_ = true; }
  const std::string& Nom() const { return nom_; }

private:
  std::string nom_;
  int fd_ = -1;
  bool garde_ = false;
};
}  // namespace

std::array<uint8_t, 44> EnteteWav(int canaux, uint32_t frequence, int bits, uint32_t tailleDonnees) {
  std::array<uint8_t, 44> h{};
  // Bytes per frame: 16-bit stereo gives 4, hence 176400 bytes per second at 44100 Hz.
  const uint32_t bloc = static_cast<uint32_t>(canaux * bits / 8);
  auto texte = [&h](int i, const char* t) {
    for (int k = 0; k < 4; ++k) h[static_cast<size_t>(i + k)] = static_cast<uint8_t>(t[k]);
  };
  texte(0, "RIFF");
  // 36 is the 44-byte header less the 8 bytes of the RIFF tag and this size field.
  Pose32(&h[4], tailleDonnees + 36);
  texte(8, "WAVE");
  texte(12, "fmt ");
  Pose32(&h[16], 16);
  Pose16(&h[20], 1);
  Pose16(&h[22], canaux == 1 ? 1 : 2);
  Pose32(&h[24], frequence);
  Pose32(&h[28], frequence * bloc);
  Pose16(&h[32], bloc);
  Pose16(&h[34], static_cast<uint32_t>(bits));
  texte(36, "data");
  Pose32(&h[40], tailleDonnees);
  return h;
}

void DecodeEnWav(const std::string& source, std::string& cible, const std::function<bool(int pourcent)>& avance) {
  const std::string refus = std::string(MsgDecodageImpossible) + NomSeul(source);
  TDecodeurSon decodeur;
  if (!decodeur.OuvreFichier(source)) throw EWavError(refus);
  if (dossiers().RepertoireTemp.empty()) throw EWavError(std::string(MsgPasDeRepertoireTemp));
  TfichierPartiel f(CreeFichierTemp("son", "wav"));
  if (!f.Ouvert()) throw EWavError(std::string(MsgEcritureTempImpossible) + f.Nom());
  const int canaux = decodeur.Canaux();
  const auto frequence = static_cast<uint32_t>(decodeur.Frequence());
  const std::string ecriture = std::string(MsgEcritureTempImpossible) + f.Nom();
  if (!f.Ecrit(EnteteWav(canaux, frequence, 16, 0).data(), 44)) throw EWavError(ecriture);
  // Counted in single values over all channels, as total is, not in frames.
  const uint64_t limite = static_cast<uint64_t>(TvecteurSon::MaxPoints) * static_cast<uint64_t>(canaux);
  uint64_t total = 0;
  std::vector<int16_t> bloc;
  for (;;) {
    bloc.clear();
    // the blocks of a few frames each, so that progress and events come often
    while (bloc.size() < 16384 && decodeur.Suivant(bloc)) {
    }
    // An empty block after the inner loop means the decoder has nothing left; a short last block
    // is still written.
    if (bloc.empty()) break;
    if (!f.Ecrit(bloc.data(), bloc.size() * sizeof(int16_t))) throw EWavError(ecriture);
    total += bloc.size();
    // Tested after the write, so the block that crosses the limit stays in the file.
    if (total > limite) break;
    if (avance && !avance(static_cast<int>(100 * decodeur.Avance()))) throw EWavError(refus);
  }
  if (total == 0) throw EWavError(refus);
  // RIFF sizes are 32-bit: the cap keeps the data far below
  const auto taille = static_cast<uint32_t>(total * sizeof(int16_t));
  const auto h = EnteteWav(canaux, frequence, 16, taille);
  // Offsets 4 and 40 are the RIFF size and the data size, the only fields that differ from the
  // first header.
  if (!f.EcritA(4, &h[4], 4) || !f.EcritA(40, &h[40], 4) || !f.Ferme()) throw EWavError(ecriture);
  if (!cible.empty() && std::rename(f.Nom().c_str(), cible.c_str()) != 0) throw EWavError(ecriture);
  if (cible.empty()) cible = f.Nom();
  // Comes last, so that a failed rename still lets the destructor remove the temporary file.
  f.Garde();
}

}  // namespace son
