#pragma once
// A fake webcam source behind the V4L2 interface for the tests: its devices, formats and controls are set by the
// test; frames of moving vertical fringes are made on demand (EmetImage signals the descriptor); the device can be
// unplugged.
#include <map>

#include "platform/v4l2/CameraV4l2.h"

namespace v4l2 {

struct TfauxPeripherique {
  TperipheriqueVideo peripherique;
  std::vector<TformatVideo> formats;
  std::vector<TcontroleVideo> controles;
};

class TsourceFactice final : public ISourceCameras {
public:
  TsourceFactice();
  ~TsourceFactice() override;
  std::vector<TfauxPeripherique> peripheriques;
  // the values the controls hold, by id (set by EcritControle, read by LitControle)
  std::map<uint32_t, int32_t> valeurs;
  // what the cameras did, in order ("Demarre 640x480", "S 9963776=12", "Arrete")
  std::vector<std::string> journal;
  bool imageCourte = false;  // the next frame is shorter than its format
  int phase = 0;             // fringe shift of the next frame, in pixels

  // A frame waits on the open camera; false when none streams.
  bool EmetImage();
  // The device goes away: the next read says so.
  void Debranche();

  std::vector<TperipheriqueVideo> Peripheriques() override;
  std::unique_ptr<ICamera> Ouvre(const std::string& chemin, std::string& erreur) override;

  // One device with a YUYV and an MJPEG format, brightness, contrast and gain (gain with its automatic mode).
  static TfauxPeripherique Exemple(const std::string& chemin, const std::string& nom);

private:
  friend class TcameraFactice;
  class TcameraFactice* ouverte_ = nullptr;
  bool debranchee_ = false;
};

}  // namespace v4l2
