#pragma once
// A sampled sound read from and written to RIFF WAVE files: 8-bit unsigned, 16- and 24-bit signed, 32-bit
// integer or float, mono or stereo, in the plain or the extensible format record when read; 16-bit signed or
// 8-bit unsigned mono PCM when written.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A WAV file that cannot be read or written; what() is the French message.
class EWavError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

enum TformatWave { f8, f16, f24, f32 };
using TarraySon = std::vector<float>;

class TvecteurSon {
public:
  // Samples kept per channel; a longer data chunk is cut and fichierTronque set.
  static constexpr int32_t MaxPoints = 4194304;

  int32_t FNbrePoints = 0;  // samples per channel
  bool stereo = false;
  TformatWave formatWave = f16;  // sample width of the file read
  uint32_t freqAudio = 0;        // Hz
  TarraySon valeur;              // the only or left channel, in [-1, 1)
  TarraySon valeurBis;           // the right channel when stereo, else empty
  bool fichierTronque = false;

  int32_t NbrePoints() const { return FNbrePoints; }

  // Fills the object from the file, or raises EWavError and leaves it as it was.
  void lit(const std::string& NomFichier);
  // The same from the bytes of a file held in memory.
  void litMemoire(const void* octets, std::size_t taille);
  // Writes the first NbrePoints samples of valeur as a mono file of 8-bit unsigned samples (format f8) or 16-bit
  // signed ones (any other format), clipped to the range, atomically; raises EWavError when it cannot, the file on
  // disk then unchanged.
  void ecrit(const std::string& NomFichier, TformatWave format = f16) const;
};

// Mono PCM samples as they lie in a WAV file (8-bit unsigned for format f8, else 16-bit little-endian signed) written
// with their header, atomically; raises EWavError when it cannot, the file on disk then unchanged.
void EcritWavMono(const std::string& NomFichier, uint32_t freqAudio, TformatWave format,
                  std::string_view echantillons);
