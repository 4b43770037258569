/*
 * Opens a video file just long enough to get the rotation of its first video stream.
 */
#include "video/av/Rotation.h"

#include "platform/ffmpeg/BaseAV.h"
#include "video/av/DecodeurImages.h"

int LitRotation(const std::string& nomFichier) {
  AVFormatContext* ic = nullptr;
  if (OuvreFichierAV(&ic, nomFichier, nullptr) < 0) return 0;
  int rotation = 0;
  for (unsigned i = 0; i < ic->nb_streams; ++i)
    if (ic->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      rotation = RotationFlux(ic->streams[i]);
      // Later video streams do not count, even when the first answers 0.
      break;
    }
  avformat_close_input(&ic);
  return rotation;
}
