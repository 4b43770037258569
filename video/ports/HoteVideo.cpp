/*
 * Hands callers the installed host, which is not owned, else a static recorder.
 */
#include "video/ports/HoteVideo.h"

namespace {
IHoteVideo* gHote = nullptr;
}

THoteVideoMemoire& hoteVideoParDefaut() {
  static THoteVideoMemoire h;
  return h;
}

// Assigns in place, so references already held stay valid.
void ResetHoteVideoParDefaut() { hoteVideoParDefaut() = THoteVideoMemoire(); }

IHoteVideo& hoteVideo() { return gHote ? *gHote : hoteVideoParDefaut(); }

void DefinitHoteVideo(IHoteVideo* hote) { gHote = hote; }
