#pragma once
// The sound window's private temporary WAV: a compressed sound decoded into it as 16-bit samples, behind the
// 44-byte header of a plain PCM file.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace son {

// Header of a PCM file: RIFF size = 36 + taille, data size = taille.
std::array<uint8_t, 44> EnteteWav(int canaux, uint32_t frequence, int bits, uint32_t tailleDonnees);

// Decodes source into a new file of the private temporary folder and moves it over cible (made there before);
// an empty cible gets the new file's name. At most the window's 4,194,304 samples per channel and one block more
// are kept, so that the reader still sees a sound too long. avance(percent) runs after every block; a false
// answer stops. On failure raises EWavError with the French message and leaves no new file; cible is unchanged.
void DecodeEnWav(const std::string& source, std::string& cible, const std::function<bool(int pourcent)>& avance);

}  // namespace son
