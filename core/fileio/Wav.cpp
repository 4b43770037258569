/*
 * Reads wav sound into float channels and writes it back as mono PCM. Both reading entry points
 * wrap their bytes in a TSource and hand it to LitSource, which checks the format record, finds
 * the data chunk and converts it block by block. The sound object is changed only after all of
 * that has succeeded, so a thrown EWavError leaves it as it was. Writing goes the other way: ecrit
 * rounds the samples to integers, and EcritWavMono puts the header before them and saves through
 * TEcritureAtomique.
 */
#include "fileio/Wav.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "fileio/MessagesFichier.h"
#include "fileio/Fichiers.h"

namespace {

// Where the bytes come from: a file or memory.
class TSource {
public:
  virtual ~TSource() = default;
  virtual uint64_t Taille() const = 0;
  // The bytes read (fewer at the end); -1 on a read error.
  virtual long long Lit(uint64_t position, void* destination, std::size_t n) = 0;
};

class TSourceFichier : public TSource {
public:
  TSourceFichier(std::FILE* f, uint64_t taille) : f_(f), taille_(taille) {}
  // The source owns the file, so it is also closed when LitSource throws.
  ~TSourceFichier() override { std::fclose(f_); }
  uint64_t Taille() const override { return taille_; }
  long long Lit(uint64_t position, void* destination, std::size_t n) override {
    // Each read seeks first, so calls do not depend on the position left by the previous one.
    if (fseeko(f_, static_cast<off_t>(position), SEEK_SET) != 0) return -1;
    std::size_t lus = std::fread(destination, 1, n, f_);
    // A short count alone means the end of the file; only the stream's error flag makes it a
    // failure.
    if (lus < n && std::ferror(f_)) return -1;
    return static_cast<long long>(lus);
  }

private:
  std::FILE* f_;
  uint64_t taille_;
};

// Keeps only a pointer: the caller's memory must stay valid while the source is used.
class TSourceMemoire : public TSource {
public:
  TSourceMemoire(const void* octets, std::size_t taille) : o_(static_cast<const unsigned char*>(octets)), t_(taille) {}
  uint64_t Taille() const override { return t_; }
  long long Lit(uint64_t position, void* destination, std::size_t n) override {
    // Tested first, because t_ - position is unsigned and would wrap for a position past the end.
    if (position >= t_) return 0;
    std::size_t k = std::min<uint64_t>(n, t_ - position);
    if (k) std::memcpy(destination, o_ + position, k);
    return static_cast<long long>(k);
  }

private:
  const unsigned char* o_;
  std::size_t t_;
};

// Built byte by byte, low byte first, so the result depends neither on the machine's byte order
// nor on the alignment of p.
uint16_t Mot(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Long(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
[[noreturn]] void Erreur(std::string_view message, std::string_view suite = {}) {
  throw EWavError(std::string(message) + std::string(suite));
}

// Sample k of the data, as a value in [-1, 1).
template <int Octets, bool Flottant>
inline float Echantillon(const unsigned char* p) {
  if constexpr (Octets == 1) {
    // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
    // 0.9921875.
    return static_cast<float>(static_cast<int>(p[0]) - 128) * (1.0f / 128);
  } else if constexpr (Octets == 2) {
    return static_cast<float>(static_cast<int16_t>(Mot(p))) * (1.0f / 32768);
  } else if constexpr (Octets == 3) {
    // The 24 bits are moved to the top of the word and back down to spread the sign: FF FF FF
    // becomes 0xFFFFFF00, then -1.
    int32_t s = static_cast<int32_t>(static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) << 8) >> 8;
    return static_cast<float>(s) * (1.0f / 8388608);
  } else if constexpr (Flottant) {
    float f;
    uint32_t u = Long(p);
    // Copies the bit pattern unchanged; float samples are neither scaled nor clipped, so they may
    // go beyond 1.
    std::memcpy(&f, &u, 4);
    return f;
  } else {
    return static_cast<float>(static_cast<int32_t>(Long(p))) * (1.0f / 2147483648.0f);
  }
}

// The sample form is a template argument, so it is chosen once per block and not for each sample.
// Stereo data alternates left and right; in mono d is not touched and may be null.
template <int Octets, bool Flottant>
void Convertit(const unsigned char* p, std::size_t n, bool stereo, float* g, float* d) {
  if (stereo) {
    for (std::size_t k = 0; k < n; ++k, p += 2 * Octets) {
      g[k] = Echantillon<Octets, Flottant>(p);
      d[k] = Echantillon<Octets, Flottant>(p + Octets);
    }
  } else {
    for (std::size_t k = 0; k < n; ++k, p += Octets) g[k] = Echantillon<Octets, Flottant>(p);
  }
}

// The extensible format record (tag 0xFFFE, 40 bytes) names the real format in the first two bytes of its
// sub-format identifier; the other fourteen are the same for every plain format.
constexpr uint16_t TagExtensible = 0xFFFE;
constexpr unsigned char FinSousFormat[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The plain tag of an extensible record (bytes 20.. of the file), 0 when it has none.
uint16_t TagSousFormat(TSource& src, uint32_t tailleFormat) {
  unsigned char x[24];
  // The record starts at byte 20 and its extension at byte 36: a 2-byte length, at least 22, then
  // 22 bytes of which the last 16, from x + 8, are the identifier. A return of 0 is refused by
  // LitSource.
  if (tailleFormat < 40 || src.Lit(36, x, 24) != 24 || Mot(x) < 22) return 0;
  if (std::memcmp(x + 10, FinSousFormat, sizeof FinSousFormat) != 0) return 0;
  return Mot(x + 8);
}

void LitSource(TSource& src, TvecteurSon& son) {
  unsigned char e[38];
  // The format fields are read at fixed offsets from the start, so fewer than 36 bytes is a read
  // error.
  if (src.Lit(0, e, 36) != 36) Erreur(MsgWavLecture);
  const uint32_t tailleFormat = Long(e + 16);
  uint16_t tag = Mot(e + 20);
  // 18 bytes with no extension is the same format record (float files are written so)
  bool format18 = tailleFormat == 18 && src.Lit(36, e + 36, 2) == 2 && Mot(e + 36) == 0;
  if (tag == TagExtensible) {
    tag = TagSousFormat(src, tailleFormat);
  } else if (tailleFormat != 16 && !format18) {
    Erreur(MsgWavFormat);
  }
  // 1 is integer PCM and 3 is floating point, which is accepted further down at 32 bits only.
  if (tag != 1 && tag != 3) Erreur(MsgWavFormat);
  const uint16_t canaux = Mot(e + 22);
  const uint32_t frequence = Long(e + 24);
  const uint16_t bits = Mot(e + 34);
  TformatWave format;
  switch (bits) {
    case 8: format = f8; break;
    case 16: format = f16; break;
    case 24: format = f24; break;
    case 32: format = f32; break;
    default: Erreur(MsgWavFormat, MsgWavBits);
  }
  if (tag == 3 && format != f32) Erreur(MsgWavFormat, MsgWavBits);
  if (canaux != 1 && canaux != 2) Erreur(MsgWavFormat, MsgWavCanaux);
  if (frequence == 0) Erreur(MsgWavFormat, MsgWavFrequence);
  const bool stereo = canaux == 2;

  // walk the chunks after the format record up to "data"
  const uint64_t taille = src.Taille();
  uint64_t position = 20 + uint64_t{tailleFormat};
  uint64_t tailleDonnees = 0;
  for (;;) {
    unsigned char b[8];
    // Each turn advances by at least the 8 bytes of a chunk header, so this test ends the search
    // when no "data" is found.
    if (position + 8 > taille || src.Lit(position, b, 8) != 8) Erreur(MsgWavLecture);
    uint32_t t = Long(b + 4);
    position += 8;
    if (std::memcmp(b, "data", 4) == 0) {
      tailleDonnees = t;
      break;
    }
    // Chunks start at even offsets: one of 5 bytes is followed by a padding byte, so 6 are
    // skipped.
    position += t + (t & 1u);
  }

  const std::size_t parEchantillon = static_cast<std::size_t>(bits / 8);
  const std::size_t parTrame = parEchantillon * canaux;
  const uint64_t limite = uint64_t{TvecteurSon::MaxPoints} * parTrame;
  // Tells only that the declared size exceeds MaxPoints frames; a file shorter than its header
  // says does not set it.
  const bool tronque = tailleDonnees > limite;
  // The smallest of the declared size, the limit and the bytes really present, so a false size in
  // the header cannot cause a huge allocation. With 1000 bytes declared but 602 present in 16-bit
  // stereo, 602 / 4 gives 150 frames and the incomplete last one is dropped.
  uint64_t aLire = std::min({uint64_t{tailleDonnees}, limite, taille - std::min(taille, position)});
  // read and convert block by block: no copy of the whole data chunk in memory
  const std::size_t attendus = static_cast<std::size_t>(aLire / parTrame);
  constexpr std::size_t TramesParBloc = 65536;
  TarraySon gauche(attendus), droite(stereo ? attendus : 0);
  std::vector<unsigned char> bloc(std::min(attendus, TramesParBloc) * parTrame);
  std::size_t n = 0;
  while (n < attendus) {
    const std::size_t k = std::min(TramesParBloc, attendus - n);
    long long lus = src.Lit(position + uint64_t{n} * parTrame, bloc.data(), k * parTrame);
    if (lus < 0) Erreur(MsgWavLecture);
    // Only whole frames count; a partial one at the end of a short read is ignored.
    const std::size_t t = static_cast<std::size_t>(lus) / parTrame;
    float* g = gauche.data() + n;
    float* d = stereo ? droite.data() + n : nullptr;
    switch (format) {
      case f8: Convertit<1, false>(bloc.data(), t, stereo, g, d); break;
      case f16: Convertit<2, false>(bloc.data(), t, stereo, g, d); break;
      case f24: Convertit<3, false>(bloc.data(), t, stereo, g, d); break;
      case f32:
        if (tag == 3) Convertit<4, true>(bloc.data(), t, stereo, g, d);
        else Convertit<4, false>(bloc.data(), t, stereo, g, d);
        break;
    }
    n += t;
    if (t < k) break;  // the file ended sooner than it said
  }
  // Both channels are cut to the frames really read, so no unread tail remains after an early end.
  gauche.resize(n);
  if (stereo) droite.resize(n);
  // From here on nothing but swaps and assignments touches son. In mono, droite is empty, so a
  // right channel from an earlier sound is removed.
  son.valeur.swap(gauche);
  son.valeurBis.swap(droite);
  son.FNbrePoints = static_cast<int32_t>(n);
  son.stereo = stereo;
  son.formatWave = format;
  son.freqAudio = frequence;
  son.fichierTronque = tronque;
}

// Low byte first, as Mot and Long read it back.
void Ajoute16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
void Ajoute32(std::string& s, uint32_t v) {
  Ajoute16(s, static_cast<uint16_t>(v & 0xFFFF));
  Ajoute16(s, static_cast<uint16_t>(v >> 16));
}

}  // namespace

void TvecteurSon::lit(const std::string& NomFichier) {
  struct stat st {};
  if (stat(NomFichier.c_str(), &st) != 0) Erreur(MsgWavInexistant);
  // A directory is refused before fopen, which on some systems opens one and lets only the reads
  // fail.
  std::FILE* f = S_ISDIR(st.st_mode) ? nullptr : std::fopen(NomFichier.c_str(), "rb");
  if (!f) Erreur(MsgWavOuverture);
  TSourceFichier src(f, static_cast<uint64_t>(st.st_size));
  LitSource(src, *this);
}

void TvecteurSon::litMemoire(const void* octets, std::size_t taille) {
  TSourceMemoire src(octets, taille);
  LitSource(src, *this);
}

void EcritWavMono(const std::string& NomFichier, uint32_t freqAudio, TformatWave format,
                  std::string_view echantillons) {
  // Any format other than f8 is written on 16 bits; ecrit makes the same choice when it prepares
  // the samples.
  const uint32_t octets = format == f8 ? 1 : 2;
  // Both bounds keep header fields within 32 bits: twice 0x7FFFFFFF is 0xFFFFFFFE for the byte
  // rate, and the data size still has room for the 36 added below.
  if (freqAudio > 0x7FFFFFFFu || echantillons.size() > 0xFFFFFFFFu - 36 || echantillons.size() % octets != 0)
    Erreur(MsgWavEcriture);
  const auto donnees = static_cast<uint32_t>(echantillons.size());
  std::string s;
  s.reserve(44);
  s.append("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
  // data.
  Ajoute32(s, donnees + 36);
  s.append("WAVEfmt ");
  Ajoute32(s, 16);
  Ajoute16(s, 1);
  Ajoute16(s, 1);
  Ajoute32(s, freqAudio);
  // Bytes per second: 2 * 44100 = 88200 for 16-bit mono. The next field, the frame size, equals
  // the sample size because there is one channel.
  Ajoute32(s, octets * freqAudio);
  Ajoute16(s, static_cast<uint16_t>(octets));
  Ajoute16(s, static_cast<uint16_t>(8 * octets));
  s.append("data");
  Ajoute32(s, donnees);
  TEcritureAtomique e;
  // The results of Ouvre and Ecrit need no test here, since a failure is remembered and makes
  // Valide return false.
  e.Ouvre(NomFichier);
  e.Ecrit(s);
  e.Ecrit(echantillons);
  if (!e.Valide()) Erreur(MsgWavEcriture);
}

// Saves valeur alone, so a stereo sound is written as its left channel.
void TvecteurSon::ecrit(const std::string& NomFichier, TformatWave format) const {
  const bool huit = format == f8;
  const std::size_t octets = huit ? 1 : 2;
  // A negative FNbrePoints counts as 0, and a count larger than valeur is cut to its size.
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(FNbrePoints, int32_t{0})), valeur.size());
  if (n > (0xFFFFFFFFu - 36) / octets) Erreur(MsgWavEcriture);
  std::string s(octets * n, '\0');
  unsigned char* o = reinterpret_cast<unsigned char*>(s.data());
  // nearest, ties to even (adding 1.5 x 2^23 leaves the rounded integer in the mantissa); full scale and beyond
  // clipped first instead of wrapping round
  const float echelle = huit ? 128.0f : 32768.0f;
  // At this magnitude neighbouring floats are 1 apart, which does the rounding: 2.5 gives 2 and
  // 3.5 gives 4. Compiler options that reorder float arithmetic would cancel the addition and lose
  // it.
  constexpr float arrondi = 12582912.0f;
  for (std::size_t k = 0; k < n; ++k) {
    const float v = valeur[k];
    // v == v is false only for NaN, which is written as silence. On 16 bits, 0.5 gives 16384,
    // while 1.0 gives 32768 and is clipped to 32767.
    const float x = (std::clamp(echelle * (v == v ? v : 0.0f), -echelle, echelle - 1) + arrondi) - arrondi;
    const int m = static_cast<int>(x);
    if (huit) {
      // Shifts the signed range -128 to 127 onto the unsigned 0 to 255 of 8-bit files: 0.5 gives
      // 64, stored as 192.
      o[k] = static_cast<unsigned char>(m + 128);
    } else {
      o[2 * k] = static_cast<unsigned char>(m & 0xFF);
      o[2 * k + 1] = static_cast<unsigned char>((m >> 8) & 0xFF);
    }
  }
  EcritWavMono(NomFichier, freqAudio, format, s);
}
