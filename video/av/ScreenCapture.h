#pragma once
// A rectangle of the X display captured by libavdevice's x11grab, opened as an input of its own.
#include <string>

extern "C" {
#include <libavformat/avformat.h>
}

struct TScreenRegion {
  int Width = 0, Height = 0, Left = 0, Top = 0;  // screen pixels
};

// Opens the capture of the region on the display (":0", ":99"...; empty: $DISPLAY) at the NTSC rate. A region
// beyond the screen is refused with "Specified size greater than Desktop size." logged at error level and
// AVERROR(EIO). Answers FFmpeg's code; *ic is null on failure.
int OuvreCaptureEcran(AVFormatContext** ic, const TScreenRegion& region, const std::string& affichage = "");
