// The frame decoders against the ffmpeg and ffprobe command lines on the clips of tests/data/fabrique.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "OutilsVideo.h"
#include "core/base/Services.h"
#include "platform/ffmpeg/BaseAV.h"
#include "video/av/AVBitmap.h"
#include "video/av/AVPreview.h"
#include "video/av/AVProbe.h"
#include "video/av/Rotation.h"

namespace {

// What the command line gives for a clip, computed once per clip.
struct Reference {
  // Zero when ffprobe printed nothing, since Nombre reads an empty string as 0.
  int nbImages = 0;
  // Microseconds from the first frame, so temps[0] is 0 whatever the start time of the clip.
  std::vector<int64_t> temps;
  std::vector<TImageAV> images;
  // The number read in the blocks of images[k]. It differs from k where the clip skips numbers, as
  // vfr.mp4 does.
  std::vector<int> codes;
};

// The cache is keyed by the name alone: the size given by the first call for a clip is the one its
// pictures keep, so ask for a clip at one size throughout. The reference returned stays valid
// while other clips are added, because a std::map does not move its nodes.
const Reference& Ref(const std::string& nom, int largeur = 320, int hauteur = 240) {
  static std::map<std::string, Reference> refs;
  auto it = refs.find(nom);
  if (it != refs.end()) return it->second;
  Reference r;
  r.nbImages = NbImagesFfprobe(Clip(nom));
  r.temps = TempsFfprobe(Clip(nom));
  r.images = ImagesFfmpeg(Clip(nom), largeur, hauteur);
  for (const auto& im : r.images) r.codes.push_back(CodeImage(im));
  return refs.emplace(nom, std::move(r)).first->second;
}

// Pixels decoded by the program and by the command line differ only by the scaler (bilinear or bicubic against
// the command line's default) and the chroma upsampling at colour edges.
constexpr double EcartMax = 4.0;

class video_decode_clips : public testing::TestWithParam<const char*> {};

TEST_P(video_decode_clips, IndexEtTempsCommeFfprobe) {
  const Reference& ref = Ref(GetParam());
  // With a reference of 0 frames the loop below would compare nothing and still pass.
  ASSERT_GT(ref.nbImages, 0);
  TAVProbe p;
  p.SetFileName(Clip(GetParam()));
  p.SetActive(true);
  ASSERT_TRUE(p.Active());
  EXPECT_EQ(p.FrameCount(), ref.nbImages);
  ASSERT_EQ(ref.temps.size(), static_cast<size_t>(ref.nbImages));
  // Both counts bound the loop because the EXPECT_EQ on them does not stop the test. The tolerance
  // of 1 microsecond is for rounding: ffprobe prints times to six decimals, and the difference of
  // two rounded times can be off by one.
  for (int k = 0; k < p.FrameCount() && k < ref.nbImages; ++k)
    EXPECT_NEAR(static_cast<double>(p.FrameTime(k)), static_cast<double>(ref.temps[static_cast<size_t>(k)]), 1.0)
        << "frame " << k;
}

TEST_P(video_decode_clips, NextFrameDonneChaqueImageJusquALaFin) {
  const Reference& ref = Ref(GetParam());
  TAVProbe p;
  p.SetFileName(Clip(GetParam()));
  p.SetActive(true);
  ASSERT_TRUE(p.Active());
  // the opening decoded frame 0; the following come one by one, the last ones drained from the decoder
  std::vector<int> codes = {CodeImage(p.Bitmap())};
  EXPECT_LT(EcartMoyen(p.Bitmap(), ref.images.at(0)), EcartMax);
  for (;;) {
    // Eof becomes true on the call that finds no further frame, so it is tested before the picture
    // is read; the other order would add one code too many.
    p.NextFrame();
    if (p.Eof()) break;
    // The size before the push is the index of the new frame: 1 after the first NextFrame, since
    // frame 0 is already in the list.
    int k = static_cast<int>(codes.size());
    codes.push_back(CodeImage(p.Bitmap()));
    // Fatal, because a frame too many would index past the end of ref.images just below.
    ASSERT_LT(static_cast<size_t>(k), ref.images.size());
    EXPECT_EQ(p.FrameIndex(), k);
    EXPECT_LT(EcartMoyen(p.Bitmap(), ref.images[static_cast<size_t>(k)]), EcartMax) << "frame " << k;
  }
  // The loop alone would not notice a decoder that stops early; comparing the whole lists also
  // shows a lost, doubled or swapped frame.
  EXPECT_EQ(codes, ref.codes);
  // Past the last frame the probe stands at the end of the clip, not at the time of its last
  // picture.
  EXPECT_EQ(p.TimeStamp(), static_cast<int64_t>(p.Duration() * 1e6));
}

TEST_P(video_decode_clips, ChaqueImageParIndexEtParTempsDansLeDesordre) {
  const Reference& ref = Ref(GetParam());
  TAVProbe p;
  TAVPreview v;
  p.SetFileName(Clip(GetParam()));
  p.SetActive(true);
  v.SetInputFile(Clip(GetParam()));
  v.SetActive(true);
  ASSERT_TRUE(p.Active());
  ASSERT_TRUE(v.Active());
  ASSERT_EQ(v.FrameCount(), ref.nbImages);
  // the time of frame 0 from the input's start time
  int64_t t0 = p.TimeStamp();
  std::vector<int> ordre(static_cast<size_t>(ref.nbImages));
  for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = static_cast<int>(i);
  std::vector<int> melange = ordre;
  // The fixed seed repeats the same order from run to run, so a failure can be replayed.
  std::shuffle(melange.begin(), melange.end(), std::mt19937(12));
  // In order, each seek moves one frame on; shuffled, seeks jump both ways, where state left in a
  // decoder would show up as a wrong number.
  for (const auto* suite : {&ordre, &melange})
    for (int k : *suite) {
      const TImageAV& attendu = ref.images[static_cast<size_t>(k)];
      ASSERT_TRUE(p.SeekFrame(k));
      EXPECT_EQ(CodeImage(p.Bitmap()), ref.codes[static_cast<size_t>(k)]) << "probe, index " << k;
      EXPECT_LT(EcartMoyen(p.Bitmap(), attendu), EcartMax) << k;
      // FrameTime counts from the first frame and SetTimeStamp from the input's start, hence t0.
      // The probe already stands on k, so this checks that the time leads back to the same index
      // and not to a neighbour.
      p.SetTimeStamp(t0 + p.FrameTime(k));
      EXPECT_EQ(p.FrameIndex(), k);
      EXPECT_EQ(CodeImage(p.Bitmap()), ref.codes[static_cast<size_t>(k)]) << "probe, time " << k;
      ASSERT_TRUE(v.SeekFrame(k));
      EXPECT_EQ(CodeImage(v.Bitmap()), ref.codes[static_cast<size_t>(k)]) << "preview, index " << k;
      EXPECT_LT(EcartMoyen(v.Bitmap(), attendu), EcartMax) << k;
      // The preview takes seconds where the probe takes microseconds: 1'200'000 becomes 1.2.
      v.Settimestamp(static_cast<double>(t0 + v.FrameTime(k)) / 1e6);
      EXPECT_EQ(v.FrameIndex(), k);
      EXPECT_EQ(CodeImage(v.Bitmap()), ref.codes[static_cast<size_t>(k)]) << "preview, time " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, video_decode_clips,
                         testing::Values("h264.mp4", "mpeg4.avi", "mjpeg.avi", "vp9.webm", "mpeg2.mpg", "hevc.mkv",
                                         "wmv2.wmv", "vfr.mp4"),
                         [](const auto& info) {
                           // GoogleTest accepts no dot in a test name: "h264.mp4" becomes
                           // "h264_mp4".
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

TEST(video_decode, CadenceVariableLesImagesGardentLeurTemps) {
  TAVProbe p;
  p.SetFileName(Clip("vfr.mp4"));
  p.SetActive(true);
  ASSERT_TRUE(p.Active());
  // Index and coded number part here: frame 20 carries number 30, and at 25 numbers a second 30 /
  // 25 = 1.2 s.
  ASSERT_TRUE(p.SeekFrame(20));
  EXPECT_EQ(CodeImage(p.Bitmap()), 30);
  EXPECT_EQ(p.FrameTime(20), 1'200'000);
  // 0.8 s fell in the gap: the frame shown then is frame 19 (0.76 s)
  int64_t t0 = p.FrameTime(0);
  p.SetTimeStamp(t0 + 800'000);
  EXPECT_EQ(p.FrameIndex(), 19);
  EXPECT_EQ(CodeImage(p.Bitmap()), 19);
  // within half a frame of 1.2 s
  p.SetTimeStamp(t0 + 1'181'000);
  // 1.181 s is 19 ms before frame 20, less than half of a 40 ms frame, so that frame is chosen
  // over frame 19, which began 421 ms earlier.
  EXPECT_EQ(CodeImage(p.Bitmap()), 30);
}

TEST(video_decode, VignetteEtLargeurImpaire) {
  // The picture is fitted into a 160 x 160 box with its proportions kept, the shorter side rounded
  // down: 854 x 480 gives 160 x 89, from 160 * 480 / 854 = 89.9.
  struct Cas {
    const char* clip;
    int largeur, hauteur;
  } cas[] = {{"portrait.mp4", 120, 160}, {"h264.mp4", 160, 120}, {"large.mp4", 160, 89}};
  for (const auto& c : cas) {
    TAVProbe p;
    p.SetFileName(Clip(c.clip));
    // The box is set before the opening, because the opening already decodes frame 0 into the
    // bitmap.
    p.SetThumbnailWidth(160);
    p.SetThumbnailHeight(160);
    p.SetActive(true);
    ASSERT_TRUE(p.Active()) << c.clip;
    EXPECT_EQ(p.Bitmap().Width, c.largeur) << c.clip;
    EXPECT_EQ(p.Bitmap().Height, c.hauteur) << c.clip;
  }
  // 854 x 3 bytes is no multiple of 4: the full picture still comes out upright and unsheared
  const Reference& ref = Ref("large.mp4", 854, 480);
  // With no thumbnail box the picture keeps the size of the clip. A row of 2562 bytes is 2 over a
  // multiple of 4, so mistaking its padded length for its real one would shift every following
  // row.
  TAVProbe p;
  p.SetFileName(Clip("large.mp4"));
  p.SetActive(true);
  ASSERT_TRUE(p.SeekFrame(7));
  EXPECT_EQ(p.Bitmap().Width, 854);
  EXPECT_EQ(CodeImage(p.Bitmap()), 7);
  EXPECT_LT(EcartMoyen(p.Bitmap(), ref.images.at(7)), EcartMax);
}

// A clip with sound alone opens in the probe, which can still describe it, but not in the preview.
TEST(video_decode, FichierSansVideo) {
  TAVProbe p;
  p.SetFileName(Clip("son.m4a"));
  p.SetActive(true);
  ASSERT_TRUE(p.Active());
  EXPECT_FALSE(p.HasVideo());
  EXPECT_TRUE(p.HasAudio());
  EXPECT_EQ(p.SampleRate(), 44100);
  EXPECT_EQ(p.Channels(), 1);
  EXPECT_EQ(p.AudioEncoderName(), "aac");
  EXPECT_EQ(p.FrameCount(), 0);
  // With no frames at all, the first call reaches the end at once and the bitmap stays empty.
  p.NextFrame();
  EXPECT_TRUE(p.Eof());
  EXPECT_EQ(p.Bitmap().Width, 0);
  TAVPreview v;
  v.SetInputFile(Clip("son.m4a"));
  v.SetActive(true);
  EXPECT_FALSE(v.Active());
}

TEST(video_decode, RotationLueDansLaMatrice) {
  // the command line of FFmpeg 5.1 turns the tag into a matrix the other way round: ffprobe's reading of the
  // matrix is the reference (its angle counts anticlockwise)
  struct Cas {
    const char* clip;
    // Quarter turns clockwise: 1 for 90 degrees, 2 for 180, -1 for 270; 0 also stands for a file
    // that cannot be read.
    int rotation;
  } cas[] = {{"rot90.mp4", -1}, {"rot180.mp4", 2}, {"rot270.mp4", 1}, {"rot-90.mp4", 1}, {"h264.mp4", 0},
             {"absent.mp4", 0}, {"texte.mp4", 0}};
  for (const auto& c : cas) {
    EXPECT_EQ(LitRotation(Clip(c.clip)), c.rotation) << c.clip;
    auto s = Sortie({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries", "stream_side_data=rotation",
                     "-of", "default=nw=1:nk=1", Clip(c.clip)});
    // Turns ffprobe's anticlockwise angle into a clockwise one from 0 to 359. The + 360 is needed
    // because % keeps the sign in C++: 90 gives -90, then 270, hence -1. No output counts as 0.
    int horaire = ((-static_cast<int>(Nombre(Lignes(s).empty() ? "0" : Lignes(s)[0])) % 360) + 360) % 360;
    EXPECT_EQ(c.rotation, horaire == 90 ? 1 : horaire == 180 ? 2 : horaire == 270 ? -1 : 0) << c.clip;
  }
}

TEST(video_decode, MauvaisesEntrees) {
  struct Cas {
    const char* clip;
    const char* exception;  // null: Active stays false
  } cas[] = {{"absent.mp4", nullptr},
             {"vide.mp4", nullptr},
             {"tronque.mp4", nullptr},
             {"texte.mp4", nullptr},
             {"inconnu.avi", "Unsupported codec(id=0) for input stream 0"}};
  for (const auto& c : cas) {
    TAVProbe p;
    p.SetFileName(Clip(c.clip));
    if (c.exception) {
      try {
        p.SetActive(true);
        // Reached only when SetActive did not throw.
        ADD_FAILURE() << c.clip;
      } catch (const EAVError& e) {
        EXPECT_STREQ(e.what(), c.exception);
      }
    } else {
      p.SetActive(true);
    }
    // Thrown or not, a failed opening must leave the probe closed and without a handle.
    EXPECT_FALSE(p.Active()) << c.clip;
    EXPECT_EQ(p.Handle(), nullptr);
    TAVPreview v;
    v.SetInputFile(Clip(c.clip));
    // The preview reports the unknown codec by staying inactive, where the probe throws; an
    // exception here would fail the test.
    v.SetActive(true);
    EXPECT_FALSE(v.Active()) << c.clip;
  }
  // blanks, quotes and accents in the name are only bytes of a path
  TAVProbe p;
  p.SetFileName(Clip("nom d'été \"guillemets\".mp4"));
  p.SetActive(true);
  EXPECT_TRUE(p.Active());
  EXPECT_EQ(p.FrameCount(), 50);
}

TEST(video_decode, DescriptionEtChapitres) {
  TAVProbe p;
  EXPECT_EQ(p.ChapterCount(), 0);
  // With nothing open, an index out of range gives an empty title; once a file is open the same
  // index throws, as checked below.
  EXPECT_EQ(p.GetChapterTitle(3), "");
  p.SetFileName(Clip("hevc.mkv"));
  p.SetActive(true);
  ASSERT_TRUE(p.Active());
  EXPECT_EQ(p.Format(), "matroska,webm");
  EXPECT_EQ(p.VideoEncoderName(), "hevc");
  EXPECT_EQ(p.VideoWidth(), 320);
  EXPECT_EQ(p.VideoHeight(), 240);
  EXPECT_DOUBLE_EQ(p.VideoFrameRate(), 25);
  EXPECT_NEAR(p.Duration(), 2.0, 0.05);
  ASSERT_EQ(p.ChapterCount(), 2);
  EXPECT_EQ(p.GetChapterTitle(1), "track 2");
  EXPECT_EQ(p.GetChapterStart(1), 1'000'000);
  EXPECT_EQ(p.GetChapterEnd(1), 2'000'000);
  // The two indexes just outside the valid range 0 to 1.
  for (int i : {-1, 2}) {
    // The inner catch checks the message, then rethrows so that EXPECT_THROW still sees the
    // exception and its type.
    EXPECT_THROW(
        try { p.GetChapterStart(i); } catch (const EAVError& e) {
          EXPECT_STREQ(e.what(), "Index out of range");
          throw;
        },
        EAVError);
    EXPECT_THROW(p.GetChapterEnd(i), EAVError);
    EXPECT_THROW(p.GetChapterTitle(i), EAVError);
  }
}

TEST(video_decode, TempsDeLaSondeHorsBornesIgnore) {
  TAVProbe p;
  p.SetFileName(Clip("h264.mp4"));
  p.SetActive(true);
  ASSERT_TRUE(p.SeekFrame(10));
  // One microsecond past the end and a negative time are both ignored: the probe stays on frame
  // 10.
  p.SetTimeStamp(p.EndTime() + 1);
  p.SetTimeStamp(-1);
  EXPECT_EQ(p.FrameIndex(), 10);
  // The end itself is within bounds and gives the last of the 50 frames.
  p.SetTimeStamp(p.EndTime());
  EXPECT_EQ(p.FrameIndex(), 49);
  // closing keeps the time stamp: reopening shows the same frame
  p.SetActive(false);
  p.SetActive(true);
  EXPECT_EQ(p.FrameIndex(), 49);
}

TEST(video_decode, ApercuRefuseUnTempsAuDelaDeLaDuree) {
  TDialoguesMemoire dialogues;
  // Puts the in-memory dialogues in the service slot, so that the preview's error messages can be
  // read back from dialogues.erreurs.
  TServicePose pose(services().dialogues, static_cast<IDialogues*>(&dialogues));
  TAVPreview v;
  v.SetInputFile(Clip("h264.mp4"));
  v.SetActive(true);
  ASSERT_TRUE(v.Active());
  v.Settimestamp(1.0);
  EXPECT_EQ(CodeImage(v.Bitmap()), 25);
  v.Settimestamp(v.Duration() + 0.001);
  // NaN compares false with everything, so a plain "greater than the duration" test would let it
  // through; it must be refused with the same message.
  v.Settimestamp(std::nan(""));
  EXPECT_EQ(dialogues.erreurs, std::vector<std::string>(2, "timestamp can not be large than stream duration!"));
  EXPECT_EQ(CodeImage(v.Bitmap()), 25);
  v.Settimestamp(v.Duration());
  EXPECT_EQ(v.FrameIndex(), 49);
  // Setting the input file closes the preview and resets its time, even when the name is the same.
  v.SetInputFile(Clip("h264.mp4"));
  EXPECT_FALSE(v.Active());
  EXPECT_EQ(v.timestamp(), 0);
}

TEST(video_decode, AVBitmapCopies) {
  std::vector<uint8_t> tampon(4 * 3 * 4);
  for (size_t i = 0; i < tampon.size(); ++i) tampon[i] = static_cast<uint8_t>(i);
  // The bitmap works on tampon itself, without a copy: the 200 written through it is found there
  // below. The size is 4 x 3 pixels of 4 bytes.
  TAVBitmap b(tampon.data(), 4, 3);
  TImageAV image;
  b.CopyDataToBitmap(image);
  EXPECT_EQ(image.BitCount, 32);
  EXPECT_EQ(image.Pixels, tampon);
  image.Pixels[5] = 200;
  b.CopyDataFromBitmap(image);
  EXPECT_EQ(tampon[5], 200);
  // The checks run in the order depth, width, height. The first case is wrong in all three and
  // must name the depth; each next case mends one of them to reach the following message.
  struct Cas {
    int largeur, hauteur, bits;
    const char* message;
  } cas[] = {{5, 7, 24, "Bitmap Pixel Format must be 32Bit"},
             {5, 7, 32, "Bitmap Width incorrect"},
             {4, 7, 32, "Bitmap Height incorrect"}};
  for (const auto& c : cas) {
    TImageAV faux;
    faux.Redimensionne(c.largeur, c.hauteur, c.bits);
    try {
      b.CopyDataFromBitmap(faux);
      ADD_FAILURE() << c.message;
    } catch (const EAVError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace

namespace {

TEST(video_decode, CadenceJamaisInfinie) {
  // a stream without a frame rate gives 0, which the video window refuses, never 1/0
  struct Cas {
    AVRational r, moyenne;
    // r is used when it is a positive, finite rate, else moyenne under the same condition, else 0:
    // 1/0 with 25/1 gives 25, and -25/1 with 0/0 gives 0.
    double attendu;
  } cas[] = {{{25, 1}, {30, 1}, 25},       {{0, 1}, {30000, 1001}, 30000.0 / 1001},
             {{0, 0}, {0, 0}, 0},          {{25, 0}, {0, 1}, 0},
             {{-25, 1}, {0, 0}, 0},        {{1, 0}, {25, 1}, 25}};
  // No file is needed: one bare stream has its two rates overwritten for each case.
  AVFormatContext* s = avformat_alloc_context();
  AVStream* st = avformat_new_stream(s, nullptr);
  for (const auto& c : cas) {
    st->r_frame_rate = c.r;
    st->avg_frame_rate = c.moyenne;
    EXPECT_DOUBLE_EQ(CadenceFlux(st), c.attendu) << c.r.num << "/" << c.r.den;
  }
  avformat_free_context(s);
}

TEST(video_decode, ClipSansCadence) {
  // ffprobe is the reference that the clip has no rate at all: "1/0" and "0/0"
  auto s = Sortie({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                   "stream=r_frame_rate,avg_frame_rate", "-of", "csv=p=0", Clip("sanscadence.mp4")});
  ASSERT_EQ(Lignes(s), std::vector<std::string>{"1/0,0/0"});
  TAVProbe p;
  p.SetFileName(Clip("sanscadence.mp4"));
  p.SetActive(true);
  ASSERT_TRUE(p.Active());
  EXPECT_EQ(p.VideoFrameRate(), 0.0);
  EXPECT_EQ(p.FrameCount(), 1);
  EXPECT_EQ(p.FrameTime(0), 0);
  EXPECT_EQ(CodeImage(p.Bitmap()), 0);
  TAVPreview v;
  v.SetInputFile(Clip("sanscadence.mp4"));
  v.SetActive(true);
  // A missing rate is no reason to refuse the clip: the preview opens and reports 0.
  ASSERT_TRUE(v.Active());
  EXPECT_EQ(v.VideoFrameRate(), 0.0);
  EXPECT_EQ(v.FrameCount(), 1);
}

}  // namespace
