/*
 * Feeds WAV data to TvecteurSon from fixture files, temporary files and byte strings built here,
 * then checks the scaled samples, the error texts and the bytes written back. Wav() turns a
 * TEntete into the bytes of a file, and Message() turns the outcome of a read into text, empty on
 * success, so accepted and refused headers can share one table. Expected samples come from the
 * included reference tables or from values worked out by hand. Several tests reuse one TvecteurSon
 * on purpose: a good read must replace what it held, and a failed one must leave it untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DossierTemp.h"
#include "fileio/Wav.h"

// the header cases below name only the fields that differ from a plain 16-bit mono file
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {
// A fixture listed here needs at least eight frames, because indices 0 to 7 are read whatever its
// length. The second column is compared for stereo fixtures and ignored for mono ones.
struct TReference {
  const char* nom;
  uint32_t frequence;
  int canaux, bits, trames;
  float echantillons[9][2];  // frames 0 to 7, then the last
};
const TReference References[] = {
#include "ref/wav_ref.inc"
};

// Files in the extensible format record and every sample of them as scipy reads them.
struct TReferenceExtensible {
  const char* nom;
  uint32_t frequence;
  int canaux, bits, trames;
  // Kept as double and narrowed to float at the comparison, which is then exact, unlike the one
  // for TReference.
  std::vector<std::array<double, 2>> echantillons;
};
const TReferenceExtensible ReferencesExtensibles[] = {
#include "ref/wav_extensible.inc"
};

std::string Fixture(const std::string& nom) { return std::string(VEX_SOURCE_DIR) + "/core/tests/fileio/wav/" + nom; }

// Low byte first, as RIFF wants, whatever the host's byte order: 0x1234 is appended as 34 12.
void Ajoute16(std::string& s, uint16_t v) { s.append({static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}); }
// Low half first, so 0x00010002 becomes 02 00 01 00.
void Ajoute32(std::string& s, uint32_t v) {
  Ajoute16(s, static_cast<uint16_t>(v));
  Ajoute16(s, static_cast<uint16_t>(v >> 16));
}

// A WAV file's bytes, fields as given.
struct TEntete {
  // Used twice: written as the record's size, and deciding how many bytes really follow the first
  // 16, so the two agree. Values below 16 would still write 16 bytes.
  uint32_t tailleFormat = 16;
  uint16_t tag = 1, canaux = 1;
  uint32_t frequence = 8000;
  uint16_t bits = 16;
  std::string extension;     // the format record after its first 16 bytes (zeros when empty)
  std::string avantDonnees;  // chunks between the format record and "data"
  // False leaves out the whole "data" chunk, its header as well as the samples.
  bool donnees = true;
  // Replaces the size written in the "data" header without changing the samples, which lets a file
  // announce more than it holds.
  std::optional<uint32_t> tailleDeclaree;
};
// The RIFF size is not known until everything is appended, so a zero holds its place and is
// overwritten at the end.
std::string Wav(const TEntete& e, const std::string& echantillons) {
  std::string s = "RIFF";
  Ajoute32(s, 0);
  s += "WAVEfmt ";
  Ajoute32(s, e.tailleFormat);
  Ajoute16(s, e.tag);
  Ajoute16(s, e.canaux);
  Ajoute32(s, e.frequence);
  // Byte rate and frame size follow from the other fields rather than being set by a case. The
  // defaults give 8000 * 1 * 16 / 8 = 16000 bytes per second and 2 bytes per frame.
  Ajoute32(s, e.frequence * e.canaux * e.bits / 8);
  Ajoute16(s, static_cast<uint16_t>(e.canaux * e.bits / 8));
  Ajoute16(s, e.bits);
  // Padding first and cutting afterwards gives exactly tailleFormat - 16 bytes for any extension.
  // A size of 40 keeps 24 bytes, while 18 keeps the first 2 and loses the sub-format.
  if (e.tailleFormat > 16) s += (e.extension + std::string(e.tailleFormat - 16, '\0')).substr(0, e.tailleFormat - 16);
  s += e.avantDonnees;
  if (e.donnees) {
    s += "data";
    Ajoute32(s, e.tailleDeclaree.value_or(static_cast<uint32_t>(echantillons.size())));
    s += echantillons;
  }
  // The size leaves out "RIFF" and the field itself. With default fields and 8 sample bytes the
  // string has 52 bytes and the size is 44.
  uint32_t riff = static_cast<uint32_t>(s.size() - 8);
  std::memcpy(s.data() + 4, &riff, 4);
  return s;
}

// An EWavError becomes its text; other exceptions pass through and fail the test. The caller keeps
// son, so it can look at the samples after a success or at the old state after a refusal.
std::string Message(TvecteurSon& son, const std::string& octets) {
  try {
    son.litMemoire(octets.data(), octets.size());
  } catch (const EWavError& e) {
    return e.what();
  }
  return "";
}

// Reads fixture r and checks its rate, channels, width and length.
template <class R>
void LitFixture(TvecteurSon& son, const R& r) {
  // A failed ASSERT here returns from this helper and not from the test, so callers must ask
  // HasFatalFailure() before they index the samples.
  ASSERT_NO_THROW(son.lit(Fixture(r.nom)));
  EXPECT_EQ(son.freqAudio, r.frequence);
  EXPECT_EQ(son.stereo, r.canaux == 2);
  // The enum follows the width in bytes: 8 bits gives 0, 16 gives 1, 24 gives 2 and 32 gives 3.
  EXPECT_EQ(son.formatWave, static_cast<TformatWave>(r.bits / 8 - 1));
  EXPECT_EQ(son.NbrePoints(), r.trames);
  EXPECT_FALSE(son.fichierTronque);
  // Fatal, unlike the checks above, because callers then index up to trames - 1. The second
  // channel must have the same length in stereo and be empty in mono.
  ASSERT_EQ(son.valeur.size(), static_cast<size_t>(r.trames));
  ASSERT_EQ(son.valeurBis.size(), r.canaux == 2 ? static_cast<size_t>(r.trames) : 0u);
}
}  // namespace

TEST(Wav, FixturesDeSoxLuesCommeSoxLesLit) {
  for (const auto& r : References) {
    SCOPED_TRACE(r.nom);
    TvecteurSon son;
    LitFixture(son, r);
    if (::testing::Test::HasFatalFailure()) return;
    for (int k = 0; k < 9; ++k) {
      // The ninth row stands for the last frame: with 1000 frames, k = 8 reads index 999. This
      // catches a reader that drifts or stops early.
      size_t i = k < 8 ? k : r.trames - 1;
      // The tolerance is just under one 24-bit step, 1 / 8388608 or about 1.19e-7.
      EXPECT_NEAR(son.valeur[i], r.echantillons[k][0], 1e-7) << i;
      if (r.canaux == 2) {
        EXPECT_NEAR(son.valeurBis[i], r.echantillons[k][1], 1e-7) << i;
      }
    }
  }
}

TEST(Wav, EntetesRefuses) {
  struct Cas {
    const char* quoi;
    TEntete e;
    std::string message;
  };
  const std::string pcm = "Format de fichier attendu : PCM";
  const Cas cas[] = {
      {"ADPCM", {.tag = 2}, pcm},
      {"extensible", {.tailleFormat = 40, .tag = 0xFFFE}, pcm},
      {"format de 40 octets", {.tailleFormat = 40}, pcm},
      {"12 bits", {.bits = 12}, pcm + " 8/16/24/32 bits"},
      {"64 bits flottants", {.tag = 3, .bits = 64}, pcm + " 8/16/24/32 bits"},
      {"16 bits flottants", {.tag = 3, .bits = 16}, pcm + " 8/16/24/32 bits"},
      {"4 canaux", {.canaux = 4}, pcm + " mono ou stéréo"},
      {"0 canal", {.canaux = 0}, pcm + " mono ou stéréo"},
      {"fréquence nulle", {.frequence = 0}, pcm + " (fréquence d'échantillonnage nulle)"},
      {"sans données", {.avantDonnees = "LIST\4\0\0\0INFO", .donnees = false}, "Problème de lecture du fichier .wav"},
      {"morceau tronqué", {.avantDonnees = "LIST\x40\0\0\0INFO", .donnees = false},
       "Problème de lecture du fichier .wav"},
  };
  for (const auto& c : cas) {
    TvecteurSon son;
    // Eight sample bytes make a whole frame even for four 16-bit channels or one 64-bit float, so
    // those cases are refused for their header and not for lack of data.
    EXPECT_EQ(Message(son, Wav(c.e, std::string(8, '\x10'))), c.message) << c.quoi;
  }
  TvecteurSon son;
  // Inputs too short for the RIFF header must give the ordinary read error, the empty one
  // included.
  EXPECT_EQ(Message(son, "RIFF"), "Problème de lecture du fichier .wav");
  EXPECT_EQ(Message(son, ""), "Problème de lecture du fichier .wav");
}

TEST(Wav, FormatExtensibleLuCommeScipy) {
  for (const auto& r : ReferencesExtensibles) {
    SCOPED_TRACE(r.nom);
    TvecteurSon son;
    LitFixture(son, r);
    if (::testing::Test::HasFatalFailure()) return;
    for (int i = 0; i < r.trames; ++i) {
      EXPECT_EQ(son.valeur[i], static_cast<float>(r.echantillons[i][0])) << i;
      if (r.canaux == 2) {
        EXPECT_EQ(son.valeurBis[i], static_cast<float>(r.echantillons[i][1])) << i;
      }
    }
  }
  // the sub-format's tag decides, with the rules of the plain tags
  const std::string suite("\0\0\0\0\x10\0\x80\0\0\xAA\0\x38\x9B\x71", 14);
  // The leading 22 counts the bytes after it: 2 + 4 + 2 and the 14 of suite. The resulting 24
  // bytes fill a 40-byte format record. suite is built with an explicit length because it contains
  // zero bytes, which would otherwise end it.
  auto extension = [&](uint16_t bitsUtiles, uint16_t tag) {
    std::string x;
    Ajoute16(x, 22);
    Ajoute16(x, bitsUtiles);
    Ajoute32(x, 3);
    Ajoute16(x, tag);
    return x + suite;
  };
  const std::string pcm = "Format de fichier attendu : PCM";
  struct Cas {
    const char* quoi;
    TEntete e;
    std::string message;
  };
  // An empty message means the file is accepted. Cutting the extension to 20 bytes makes Wav() pad
  // it with zeros, so the identifier no longer ends like suite and is refused although its tag is
  // 1. Twenty useful bits in a 24-bit container pass.
  const Cas cas[] = {
      {"PCM 16 bits", {.tailleFormat = 40, .tag = 0xFFFE, .extension = extension(16, 1)}, ""},
      {"PCM 20 bits utiles sur 24", {.tailleFormat = 40, .tag = 0xFFFE, .bits = 24, .extension = extension(20, 1)},
       ""},
      {"sous-format ADPCM", {.tailleFormat = 40, .tag = 0xFFFE, .extension = extension(16, 2)}, pcm},
      {"identifiant étranger", {.tailleFormat = 40, .tag = 0xFFFE, .extension = extension(16, 1).substr(0, 20)},
       pcm},
      {"extension trop courte", {.tailleFormat = 40, .tag = 0xFFFE, .extension = "\x10\0" + extension(16, 1).substr(2)},
       pcm},
      {"format de 18 octets", {.tailleFormat = 18, .tag = 0xFFFE, .extension = extension(16, 1)}, pcm},
      {"flottant 24 bits", {.tailleFormat = 40, .tag = 0xFFFE, .bits = 24, .extension = extension(24, 3)},
       pcm + " 8/16/24/32 bits"},
      {"4 canaux", {.tailleFormat = 40, .tag = 0xFFFE, .canaux = 4, .extension = extension(16, 1)},
       pcm + " mono ou stéréo"},
  };
  for (const auto& c : cas) {
    TvecteurSon son;
    EXPECT_EQ(Message(son, Wav(c.e, std::string(12, '\x10'))), c.message) << c.quoi;
  }
}

TEST(Wav, FichierAbsentOuIllisibleEtSonPrecedentIntact) {
  TvecteurSon son;
  // Stereo, so that the loop below can also see whether a failed read disturbs the second channel
  // or the rate.
  son.lit(Fixture("s16_stereo_1000.wav"));
  TDossierTemp d;
  struct Cas {
    std::string fichier, message;
  };
  TDossierTemp::Ecrit(d / "court.wav", "RIFF\x10");
  // One case for each stage: the path must exist, then open, then hold a readable header.
  // d.chemin() passes the first stage and fails at the second.
  const Cas cas[] = {{d / "absent.wav", "Le fichier n'existe pas"},
                     {d.chemin(), "Problème d'ouverture du fichier .wav"},
                     {d / "court.wav", "Problème de lecture du fichier .wav"}};
  for (const auto& c : cas) {
    try {
      son.lit(c.fichier);
      ADD_FAILURE() << c.fichier;
    } catch (const EWavError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_EQ(son.NbrePoints(), 1000);
    EXPECT_EQ(son.valeurBis.size(), 1000u);
    EXPECT_EQ(son.freqAudio, 44100u);
  }
  // The same guarantee through litMemoire, with a header that is complete but refused for its 12
  // bits.
  EXPECT_NE(Message(son, Wav({.bits = 12}, "")), "");
  EXPECT_EQ(son.NbrePoints(), 1000);
}

TEST(Wav, EchantillonsAuxBornes) {
  TvecteurSon son;
  // Three little-endian 24-bit values that need sign extension: FF FF FF is -1, 00 00 80 is
  // -8388608 and FF FF 7F is 8388607, each divided by 8388608.
  ASSERT_EQ(Message(son, Wav({.bits = 24}, std::string("\xFF\xFF\xFF\x00\x00\x80\xFF\xFF\x7F", 9))), "");
  ASSERT_EQ(son.NbrePoints(), 3);
  EXPECT_EQ(son.valeur[0], -1.0f / 8388608);
  EXPECT_EQ(son.valeur[1], -1.0f);
  EXPECT_EQ(son.valeur[2], 8388607.0f / 8388608);
  ASSERT_EQ(Message(son, Wav({.bits = 8}, std::string("\x00\x80\xFF", 3))), "");
  // Eight-bit samples are centred on 128: (0 - 128) / 128 = -1, (128 - 128) / 128 = 0 and (255 -
  // 128) / 128 = 127 / 128.
  EXPECT_EQ(son.valeur, (TarraySon{-1.0f, 0.0f, 127.0f / 128}));
  // 32-bit integers are integers, not floats
  ASSERT_EQ(Message(son, Wav({.bits = 32}, std::string("\x00\x00\x00\x80\x00\x00\x00\x40", 8))), "");
  // 0x80000000 and 0x40000000 are divided by 2^31.
  EXPECT_EQ(son.valeur, (TarraySon{-1.0f, 0.5f}));
  ASSERT_EQ(Message(son, Wav({.tag = 3, .bits = 32}, std::string("\x00\x00\x00\x3F", 4))), "");
  // With tag 3 the bits 0x3F000000 are the float 0.5; read as an integer they would give
  // 0.4921875.
  EXPECT_EQ(son.valeur, (TarraySon{0.5f}));
  // a stereo frame cut at the end is dropped
  ASSERT_EQ(Message(son, Wav({.canaux = 2}, std::string("\x00\x40\x00\xC0\x01", 5))), "");
  // Five bytes hold one 4-byte frame and a spare byte. The right sample is 0xC000, that is -16384
  // / 32768 = -0.5.
  EXPECT_EQ(son.NbrePoints(), 1);
  EXPECT_EQ(son.valeurBis, (TarraySon{-0.5f}));
}

TEST(Wav, DonneesDeclareesPlusGrandesQueLeFichier) {
  TvecteurSon son;
  ASSERT_EQ(Message(son, Wav({.tailleDeclaree = 1000}, std::string("\x00\x40\x00\x20", 4))), "");
  EXPECT_EQ(son.NbrePoints(), 2);
  // The reader falls back on the 4 bytes present. The flag does not report this case; it is raised
  // when the sample limit cuts a sound, as in the next test.
  EXPECT_FALSE(son.fichierTronque);
}

TEST(Wav, GrosMorceauCoupeA4194304Echantillons) {
  TDossierTemp d;
  std::string nom = d / "gros.wav";
  // Twenty million bytes are ten million 16-bit samples, well over the limit of 4194304, which is
  // 2^22.
  TDossierTemp::Ecrit(nom, Wav({}, std::string(20'000'000, '\x01')));
  TvecteurSon son;
  ASSERT_NO_THROW(son.lit(nom));
  EXPECT_EQ(son.NbrePoints(), 4194304);
  EXPECT_EQ(son.valeur.size(), 4194304u);
  EXPECT_TRUE(son.fichierTronque);
  // Two bytes of 01 make 0x0101 = 257.
  EXPECT_EQ(son.valeur.back(), 257.0f / 32768);
}

TEST(Wav, EcritureSeizeBitsMono) {
  TDossierTemp d;
  std::string nom = d / "sortie.wav";
  TDossierTemp::Ecrit(nom, std::string(5000, 'x'));  // an older, longer file is replaced whole
  TvecteurSon son;
  son.freqAudio = 11025;
  son.valeur = {0.5f, -1.0f, 1.0f, 2.0f, NAN, 1.5f / 32768, 0.5f / 32768, -0.25f};
  // Two stray values in the second channel must not reach the mono file, whose size is checked
  // below.
  son.valeurBis = {9, 9};
  // Filling valeur directly does not update the point count, so it is set by hand before writing.
  son.FNbrePoints = 8;
  ASSERT_NO_THROW(son.ecrit(nom));
  std::string o = TDossierTemp::Lit(nom);
  ASSERT_EQ(o.size(), 44u + 16);
  std::string entete = "RIFF";
  // 44 header bytes plus 16 of samples, less the first 8.
  Ajoute32(entete, 52);
  entete += "WAVEfmt ";
  Ajoute32(entete, 16);
  Ajoute16(entete, 1);
  Ajoute16(entete, 1);
  Ajoute32(entete, 11025);
  Ajoute32(entete, 22050);
  Ajoute16(entete, 2);
  Ajoute16(entete, 16);
  entete += "data";
  Ajoute32(entete, 16);
  EXPECT_EQ(o.substr(0, 44), entete);
  // Samples are multiplied by 32768, rounded and clamped: 1.0 would be 32768 and becomes 32767,
  // and NaN becomes 0. Exact halves go to the even neighbour, so 1.5 gives 2 while 0.5 gives 0.
  const int16_t attendus[] = {16384, -32768, 32767, 32767, 0, 2, 0, -8192};
  for (int k = 0; k < 8; ++k) {
    int16_t v;
    std::memcpy(&v, o.data() + 44 + 2 * k, 2);
    EXPECT_EQ(v, attendus[k]) << k;
  }
  TvecteurSon relu;
  relu.lit(nom);
  EXPECT_EQ(relu.NbrePoints(), 8);
  EXPECT_FALSE(relu.stereo);
  EXPECT_EQ(relu.formatWave, f16);
  EXPECT_EQ(relu.valeur[0], 0.5f);
  // a sound read and written back
  TvecteurSon stereo;
  stereo.lit(Fixture("s24_mono.wav"));
  stereo.ecrit(nom);
  relu.lit(nom);
  EXPECT_EQ(relu.NbrePoints(), 200);
  EXPECT_EQ(relu.freqAudio, 48000u);
  // Going from 24 to 16 bits costs at most half a 16-bit step; the extra 1e-9 absorbs float error.
  for (int k = 0; k < 200; ++k) EXPECT_NEAR(relu.valeur[k], stereo.valeur[k], 0.5 / 32768 + 1e-9);
}

// 8-bit samples are unsigned, 128 the silence
TEST(Wav, EcritureHuitBitsNonSignes) {
  TDossierTemp d;
  const std::string nom = d / "huit.wav";
  TvecteurSon son;
  son.freqAudio = 22050;
  son.valeur = {0.5f, -1.0f, 1.0f, 2.0f, NAN, 1.5f / 128, 0.5f / 128, -0.25f, -3.0f};
  son.FNbrePoints = 9;
  ASSERT_NO_THROW(son.ecrit(nom, f8));
  const std::string o = TDossierTemp::Lit(nom);
  ASSERT_EQ(o.size(), 44u + 9);
  std::string entete = "RIFF";
  // 44 + 9 - 8, with one byte per sample.
  Ajoute32(entete, 45);
  entete += "WAVEfmt ";
  Ajoute32(entete, 16);
  Ajoute16(entete, 1);
  Ajoute16(entete, 1);
  Ajoute32(entete, 22050);
  Ajoute32(entete, 22050);
  Ajoute16(entete, 1);
  Ajoute16(entete, 8);
  entete += "data";
  Ajoute32(entete, 9);
  EXPECT_EQ(o.substr(0, 44), entete);
  // Each value is times 128, rounded, plus 128, then held within 0 to 255: 0.5 gives 64 + 128 =
  // 192, 1.0 would give 256 and is clamped to 255, -3.0 stops at 0. NaN becomes 128, the silence.
  const unsigned char attendus[] = {192, 0, 255, 255, 128, 130, 128, 96, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(static_cast<unsigned char>(o[44 + k]), attendus[k]) << k;
  TvecteurSon relu;
  relu.lit(nom);
  EXPECT_EQ(relu.formatWave, f8);
  EXPECT_EQ(relu.freqAudio, 22050u);
  ASSERT_EQ(relu.NbrePoints(), 9);
  EXPECT_EQ(relu.valeur[0], 0.5f);
  EXPECT_EQ(relu.valeur[1], -1.0f);
}

// samples already in their file form are written as they are, after the header
TEST(Wav, EcritureDEchantillonsBruts) {
  TDossierTemp d;
  const std::string nom = d / "brut.wav";
  const std::string seize("\x01\x80\xFF\x7F", 4);
  ASSERT_NO_THROW(EcritWavMono(nom, 44100, f16, seize));
  const std::string o = TDossierTemp::Lit(nom);
  ASSERT_EQ(o.size(), 48u);
  EXPECT_EQ(o.substr(44), seize);
  // Offset 34 holds the bits per sample, which must follow the format passed in.
  EXPECT_EQ(o.substr(34, 2), std::string("\x10\x00", 2));
  TvecteurSon relu;
  relu.lit(nom);
  EXPECT_EQ(relu.NbrePoints(), 2);
  // 01 80 is 0x8001, or -32767. Had the bytes been rescaled or swapped on the way, this would
  // differ.
  EXPECT_EQ(relu.valeur[0], -32767.0f / 32768);
  // half a 16-bit sample: refused, nothing written
  EXPECT_THROW(EcritWavMono(d / "impair.wav", 44100, f16, std::string(3, '\0')), EWavError);
  // The length has to be checked before the file is opened, otherwise an empty or partial file
  // would remain.
  EXPECT_FALSE(std::filesystem::exists(d / "impair.wav"));
  // The same three bytes are a valid length at one byte per sample.
  ASSERT_NO_THROW(EcritWavMono(nom, 11025, f8, std::string(3, '\x80')));
  relu.lit(nom);
  EXPECT_EQ(relu.formatWave, f8);
  EXPECT_EQ(relu.NbrePoints(), 3);
}

TEST(Wav, EchecDEcritureSignale) {
  TDossierTemp d;
  TvecteurSon son;
  son.freqAudio = 8000;
  son.valeur = {0.1f};
  son.FNbrePoints = 1;
  try {
    // The parent directory does not exist, so the file cannot be created and the writer must throw
    // rather than return quietly.
    son.ecrit(d / "absent/x.wav");
    ADD_FAILURE();
  } catch (const EWavError& e) {
    EXPECT_STREQ(e.what(), "Problème d'écriture du fichier .wav");
  }
  son.FNbrePoints = 5;  // more than the samples held: only those are written
  son.ecrit(d / "x.wav");
  // 44 header bytes and one 2-byte sample.
  EXPECT_EQ(TDossierTemp::Lit(d / "x.wav").size(), 46u);
}
