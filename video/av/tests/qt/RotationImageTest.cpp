// A rotated phone video turned upright by the program equals the command line's picture, which FFmpeg turns itself
// by the display matrix.
#include <gtest/gtest.h>

#include <QImage>

#include "../OutilsVideo.h"
#include "platform/Images.h"
#include "video/av/AVProbe.h"
#include "video/av/Rotation.h"

namespace {

TEST(video_rotation, LImageTourneeEgaleCelleDeLaCommande) {
  for (const char* clip : {"rot90.mp4", "rot180.mp4", "rot270.mp4", "rot-90.mp4"}) {
    TAVProbe p;
    p.SetFileName(Clip(clip));
    p.SetActive(true);
    ASSERT_TRUE(p.Active()) << clip;
    const TImageAV& b = p.Bitmap();
    // This QImage only wraps the probe's pixels. The copy below has its own storage, so turning it
    // leaves the probe's bitmap untouched.
    QImage image(b.Pixels.data(), b.Width, b.Height, b.Stride(), QImage::Format_BGR888);
    QImage tournee = image.copy();
    int n = LitRotation(Clip(clip));
    ASSERT_NE(n, 0) << clip;
    ASSERT_TRUE(TourneBitmap(tournee, n)) << clip;
    // A value of 2 keeps the sides at 320 x 240; the other turns swap them to 240 x 320.
    int largeur = n == 2 ? 320 : 240, hauteur = n == 2 ? 240 : 320;
    ASSERT_EQ(tournee.width(), largeur) << clip;
    auto ref = ImagesFfmpeg(Clip(clip), largeur, hauteur, {"-frames:v", "1"});
    ASSERT_EQ(ref.size(), 1u) << clip;
    TImageAV nous;
    nous.Redimensionne(largeur, hauteur, 24);
    QImage bgr = tournee.convertToFormat(QImage::Format_BGR888);
    // Lines are copied one at a time because the two images may pad them differently; a 240-pixel
    // line carries 720 bytes.
    for (int y = 0; y < hauteur; ++y) std::copy_n(bgr.constScanLine(y), largeur * 3, nous.Ligne(y));
    // A mean difference is compared, not exact bytes, since the two pictures reach RGB by separate
    // conversions.
    EXPECT_LT(EcartMoyen(nous, ref[0]), 4.0) << clip;
  }
}

}  // namespace
