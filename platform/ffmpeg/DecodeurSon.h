#pragma once
// The sound of a compressed file (or of any file FFmpeg reads) as interleaved 16-bit samples at the stream's own
// rate: the best audio stream, more than two channels mixed down to two.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStream;

class TDecodeurSon {
public:
  // Highest sampling rate accepted.
  static constexpr int FrequenceMax = 384000;

  TDecodeurSon();
  ~TDecodeurSon();
  TDecodeurSon(const TDecodeurSon&) = delete;
  TDecodeurSon& operator=(const TDecodeurSon&) = delete;

  // False when the input holds no audio stream that decodes at a rate of 1..FrequenceMax Hz.
  bool OuvreFichier(const std::string& nom);
  // The same over a stream of the caller, kept alive by it while the decoder lives.
  bool OuvreStream(TStream& stream);

  int Canaux() const;     // 1 or 2 once open
  int Frequence() const;  // Hz
  // Appends the next decoded samples (Canaux() per instant) to sortie; false once nothing more decodes (the end of
  // the stream, or the first part of it that cannot be read: a truncated file gives what precedes the cut).
  bool Suivant(std::vector<int16_t>& sortie);
  // Part of the input read, 0..1 (0 when its size is unknown).
  double Avance() const;

private:
  struct Etat;
  std::unique_ptr<Etat> e_;
  bool Prepare();
};
