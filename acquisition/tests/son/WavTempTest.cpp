/*
 * Decodes compressed sounds to temporary WAV files and compares the result with the ffmpeg and
 * ffprobe command lines, which must be installed. DecodeEnWav takes a target name by reference: an
 * empty one is filled with a new file in the temporary folder, a given one is overwritten in
 * place. The files are then read back through TvecteurSon, the path the sound window uses. Each
 * fixture test works in its own folder, so listing that folder shows whether a stray file was
 * left.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "OutilsSon.h"
#include "acquisition/son/WavTemp.h"
#include "fileio/Wav.h"
#include "text/Dossiers.h"

namespace fs = std::filesystem;
using son::DecodeEnWav;

namespace {
// Points the program's temporary folder at a fresh directory for the length of a test, then puts
// the former value back.
class WavTemp : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
    // literal.
    char modele[] = "/tmp/vexsonXXXXXX";
    ASSERT_NE(::mkdtemp(modele), nullptr);
    dossier_ = modele;
    avant_ = dossiers().RepertoireTemp;
    // The setting carries its final slash, which the check on the target's parent folder adds back
    // too.
    dossiers().RepertoireTemp = dossier_ + "/";
  }
  void TearDown() override {
    dossiers().RepertoireTemp = avant_;
    fs::remove_all(dossier_);
  }
  // The order of a directory listing is not defined; the tests compare it only with a list of one
  // file.
  std::vector<std::string> Fichiers() const {
    std::vector<std::string> l;
    for (const auto& e : fs::directory_iterator(dossier_)) l.push_back(e.path().string());
    return l;
  }
  std::string dossier_, avant_;
};

std::vector<uint8_t> Octets(const std::string& nom) {
  std::ifstream f(nom, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The same file decoded by the ffmpeg command line to interleaved 16-bit samples.
std::vector<int16_t> DecodeFfmpeg(const std::string& nom, int canaux) {
  // Raw s16le output has no header, so its bytes are samples from the first one on. The -nostdin
  // option keeps ffmpeg from reading the terminal of the test run.
  const std::string s = SortieCommande("ffmpeg -nostdin -v error -i '" + nom + "' -f s16le -ac " +
                                       std::to_string(canaux) + " -");
  std::vector<int16_t> e(s.size() / 2);
  std::memcpy(e.data(), s.data(), e.size() * 2);
  return e;
}

// Little-endian, as in a WAV header. The top byte is widened to unsigned before the shift, since
// 24 places could otherwise reach the sign bit of an int.
uint32_t Lit32(const std::vector<uint8_t>& o, size_t i) {
  return o[i] | (o[i + 1] << 8) | (o[i + 2] << 16) | (static_cast<uint32_t>(o[i + 3]) << 24);
}
}  // namespace

// The last argument is the size of the data in bytes. With none, the size at byte 4 is still 36,
// the header without its first 8 bytes; at byte 28 stand the bytes per second, 8000 x 1 channel x
// 2 = 16000.
TEST(EnteteWav, ByteTableOfThePlainPcmHeader) {
  const auto h = son::EnteteWav(2, 44100, 16, 1000);
  const uint8_t attendu[44] = {'R', 'I', 'F', 'F', 0x0C, 0x04, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                               16, 0, 0, 0, 1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 0x02, 0,
                               4, 0, 16, 0, 'd', 'a', 't', 'a', 0xE8, 0x03, 0, 0};
  for (size_t i = 0; i < 44; ++i) EXPECT_EQ(h[i], attendu[i]) << "byte " << i;
  const auto m = son::EnteteWav(1, 8000, 16, 0);
  EXPECT_EQ(m[22], 1);
  EXPECT_EQ(m[32], 2);
  EXPECT_EQ(Lit32({m.begin(), m.end()}, 28), 16000u);
  EXPECT_EQ(Lit32({m.begin(), m.end()}, 4), 36u);
}

TEST_F(WavTemp, CompressedSoundsMatchTheFfmpegCommandLine) {
  struct Cas {
    const char* fichier;
    int canaux;
    uint32_t frequence;
  } cas[] = {{"la440.mp3", 1, 44100}, {"la440.aac", 2, 44100}, {"la440.m4a", 2, 44100},
             {"chirp.mp3", 2, 48000}, {"chirp.mp4", 2, 48000}, {"sixvoies.aac", 2, 44100}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.fichier);
    std::string cible;
    // Starting at -1 lets a first progress value of 0 pass the check that progress never goes
    // back.
    int appels = 0, dernier = -1;
    DecodeEnWav(Son(c.fichier), cible, [&](int p) {
      EXPECT_GE(p, dernier);
      dernier = p;
      ++appels;
      return true;
    });
    ASSERT_FALSE(cible.empty());
    EXPECT_EQ(fs::path(cible).parent_path().string() + "/", dossiers().RepertoireTemp);
    // Readable and writable by the owner alone, with no right for the group or others.
    EXPECT_EQ(fs::status(cible).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_GE(appels, 1);
    const auto o = Octets(cible);
    ASSERT_GE(o.size(), 44u);
    // The expected header is built from the file's real size, so a size field left unfilled after
    // decoding would fail the comparison.
    const auto h = son::EnteteWav(c.canaux, c.frequence, 16, static_cast<uint32_t>(o.size() - 44));
    EXPECT_TRUE(std::equal(h.begin(), h.end(), o.begin()));
    const auto ref = DecodeFfmpeg(Son(c.fichier), c.canaux);
    ASSERT_FALSE(ref.empty());
    const size_t n = (o.size() - 44) / 2;
    EXPECT_EQ(n, ref.size());
    int ecartMax = 0;
    // Bounded by the shorter of the two, because the length check above is not fatal.
    for (size_t i = 0; i < std::min(n, ref.size()); ++i) {
      int16_t v;
      std::memcpy(&v, &o[44 + 2 * i], 2);
      // Both samples are promoted to int, so a difference beyond 16 bits does not wrap. One step
      // of difference is allowed between the decoders.
      ecartMax = std::max(ecartMax, std::abs(v - ref[i]));
    }
    EXPECT_LE(ecartMax, 1);
    // the window's reader takes it as it is
    TvecteurSon s;
    s.lit(cible);
    EXPECT_EQ(s.freqAudio, c.frequence);
    EXPECT_EQ(s.stereo, c.canaux == 2);
    // n counts the samples of all channels together, NbrePoints those of one channel.
    EXPECT_EQ(static_cast<size_t>(s.NbrePoints()), n / static_cast<size_t>(c.canaux));
    fs::remove(cible);
  }
}

// The target exists beforehand: its name must stay the same and no second file may appear beside
// it.
TEST_F(WavTemp, DecodingIntoTheWindowsFileReplacesIt) {
  std::string cible = CreeFichierTemp("fenetre", "wav");
  const std::string avant = cible;
  DecodeEnWav(Son("la440.mp3"), cible, nullptr);
  EXPECT_EQ(cible, avant);
  EXPECT_EQ(Fichiers(), std::vector<std::string>{avant});
  TvecteurSon s;
  s.lit(cible);
  // ffprobe's duration of the stream, at the stream's rate
  const std::string duree = SortieCommande("ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                           Son("la440.mp3") + "'");
  // 0.06 s is about 2650 samples at 44100 Hz, the room left between the decoded length and the
  // announced duration.
  EXPECT_NEAR(s.NbrePoints() / 44100.0, std::stod(duree), 0.06);
}

// A failure throws EWavError with the bare file name, without its folder. The window's file is
// kept under its name, and no other file remains in the folder.
TEST_F(WavTemp, UndecodableFilesLeaveNoFile) {
  for (const char* f : {"texte.mp3", "muet.mp4", "absent.mp3", "rapide.aac"}) {
    std::string cible = CreeFichierTemp("fenetre", "wav");
    const std::string avant = cible;
    try {
      DecodeEnWav(Son(f), cible, nullptr);
      ADD_FAILURE() << f;
    } catch (const EWavError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Décodage impossible : ") + f);
    }
    EXPECT_EQ(cible, avant);
    EXPECT_EQ(Fichiers(), std::vector<std::string>{avant}) << f;
    fs::remove(cible);
  }
}

TEST_F(WavTemp, TruncatedFileGivesWhatPrecedesTheCut) {
  std::string cible;
  DecodeEnWav(Son("coupe.mp3"), cible, nullptr);
  TvecteurSon coupe, entier;
  coupe.lit(cible);
  std::string cible2;
  DecodeEnWav(Son("la440.mp3"), cible2, nullptr);
  entier.lit(cible2);
  // These two bounds also support the loop below: more than 10000 samples leave at least 62
  // comparisons, and staying under half the whole file plus 2000 keeps each index inside entier.
  EXPECT_GT(coupe.NbrePoints(), 10000);
  EXPECT_LT(coupe.NbrePoints(), entier.NbrePoints() / 2 + 2000);
  // the samples before the cut are the whole file's
  for (int i = 2000; i < coupe.NbrePoints() - 2000; i += 97)
    ASSERT_EQ(coupe.valeur[static_cast<size_t>(i)], entier.valeur[static_cast<size_t>(i)]) << i;
}

// With no temporary folder set, decoding refuses instead of choosing another place, and the target
// name stays empty.
TEST_F(WavTemp, NoPrivateFolderRefuses) {
  dossiers().RepertoireTemp.clear();
  std::string cible;
  EXPECT_THROW(DecodeEnWav(Son("la440.mp3"), cible, nullptr), EWavError);
  EXPECT_TRUE(cible.empty());
}
