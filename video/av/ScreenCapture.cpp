/*
 * Opens a region of an X11 screen as an FFmpeg input, in two steps: a first open learns the
 * screen's size and is closed, then a second one grabs the checked region. On success the caller
 * owns the open input; on failure *ic is null.
 */
#include "video/av/ScreenCapture.h"

#include <cstdlib>

extern "C" {
#include <libavutil/error.h>
}

#include "platform/ffmpeg/BaseAV.h"

int OuvreCaptureEcran(AVFormatContext** ic, const TScreenRegion& region, const std::string& affichage) {
  InitialiseAV();
  *ic = nullptr;
  const AVInputFormat* x11 = av_find_input_format("x11grab");
  if (!x11) return AVERROR_DEMUXER_NOT_FOUND;
  std::string nom = affichage;
  if (nom.empty()) {
    const char* d = std::getenv("DISPLAY");
    nom = d ? d : ":0";
  }
  // the whole screen first: its size bounds the region
  AVDictionary* options = nullptr;
  int r = avformat_open_input(ic, nom.c_str(), x11, nullptr);
  if (r < 0) return r;
  int largeur = (*ic)->streams[0]->codecpar->width, hauteur = (*ic)->streams[0]->codecpar->height;
  avformat_close_input(ic);
  // On a screen 1920 wide, Left 1000 with Width 920 just fits and Width 921 is refused.
  if (region.Width <= 0 || region.Height <= 0 || region.Left < 0 || region.Top < 0 ||
      static_cast<long>(region.Width) + region.Left > largeur ||
      static_cast<long>(region.Height) + region.Top > hauteur) {
    av_log(nullptr, AV_LOG_ERROR, "Specified size greater than Desktop size.\n");
    return AVERROR(EIO);
  }
  std::string taille = std::to_string(region.Width) + "x" + std::to_string(region.Height);
  av_dict_set(&options, "video_size", taille.c_str(), 0);
  av_dict_set(&options, "framerate", "ntsc", 0);
  av_dict_set_int(&options, "grab_x", region.Left, 0);
  av_dict_set_int(&options, "grab_y", region.Top, 0);
  av_dict_set(&options, "draw_mouse", "0", 0);
  r = avformat_open_input(ic, nom.c_str(), x11, &options);
  // avformat_open_input leaves the options it did not use in the dictionary, so it is freed on
  // success and failure alike.
  av_dict_free(&options);
  return r;
}
