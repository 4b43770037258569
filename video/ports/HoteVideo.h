#pragma once
// What the video window asks of the rest of the program, which app/ fills at start-up: the window never reaches
// another window directly.
#include <string>
#include <vector>

class IHoteVideo {
public:
  virtual ~IHoteVideo() = default;
  // "Webcam": the capture window.
  virtual void OuvreCapture() = 0;
};

// Default host: records what it is asked.
class THoteVideoMemoire : public IHoteVideo {
public:
  void OuvreCapture() override { ++captures; }
  int captures = 0;
};

IHoteVideo& hoteVideo();
// nullptr: the recording default again.
void DefinitHoteVideo(IHoteVideo* hote);
THoteVideoMemoire& hoteVideoParDefaut();
