/*
 * Simulates a webcam without hardware: TsourceFactice lists devices and opens one as a
 * TcameraFactice, which draws its pictures itself. The two share state: the camera reads and
 * writes the source's control values, journal, unplugged flag and frame settings through a
 * reference, and the source keeps a plain pointer to the last camera opened. Frames are announced
 * through an eventfd, so a caller can poll the descriptor as it would a real device. The expected
 * order is Ouvre, Demarre, EmetImage, then LitImage.
 */
#include "platform/v4l2/FauxCamera.h"

#include <linux/videodev2.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cmath>

#include "platform/v4l2/MessagesV4l2.h"

namespace v4l2 {

class TcameraFactice final : public ICamera {
public:
  // The device description is copied, because Debranche clears the source's list while this camera
  // may still be in use.
  TcameraFactice(TsourceFactice& s, const TfauxPeripherique& p) : s_(s), p_(p) {
    fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    s_.ouverte_ = this;
  }
  ~TcameraFactice() override {
    // A camera opened later may have taken the pointer over; it must not be cleared then.
    if (s_.ouverte_ == this) s_.ouverte_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
  }
  std::vector<TformatVideo> Formats() override { return p_.formats; }
  std::vector<TcontroleVideo> Controles() override { return p_.controles; }
  bool LitControle(uint32_t id, int32_t& valeur) override {
    const auto it = s_.valeurs.find(id);
    if (it == s_.valeurs.end() || s_.debranchee_) return false;
    valeur = it->second;
    return true;
  }
  bool EcritControle(uint32_t id, int32_t valeur) override {
    if (!s_.valeurs.count(id) || s_.debranchee_) return false;
    s_.valeurs[id] = valeur;
    s_.journal.push_back("S " + std::to_string(id) + "=" + std::to_string(valeur));
    return true;
  }
  bool Demarre(int largeur, int hauteur, std::string& erreur) override {
    // A refused start leaves the previous size and streaming state untouched.
    if (s_.debranchee_) {
      erreur = std::string(MsgFluxCamera) + p_.peripherique.chemin;
      return false;
    }
    // at() throws std::out_of_range when the device has no format or no size, even if the caller
    // gave both dimensions. With the device from Exemple, Demarre(0, 0) gives 320x240.
    const TtailleVideo& t = p_.formats.at(0).tailles.at(0);
    largeur_ = largeur > 0 ? largeur : t.largeur;
    hauteur_ = hauteur > 0 ? hauteur : t.hauteur;
    enFlux_ = true;
    s_.journal.push_back("Demarre " + std::to_string(largeur_) + "x" + std::to_string(hauteur_));
    return true;
  }
  void Arrete() override {
    if (enFlux_) s_.journal.push_back("Arrete");
    enFlux_ = false;
  }
  int Descripteur() const override { return enFlux_ ? fd_ : -1; }
  TlectureImage LitImage(std::vector<uint8_t>& rgb, int& largeur, int& hauteur) override {
    uint64_t n = 0;
    // Reading an eventfd returns its counter and resets it to zero, so several EmetImage calls
    // before one read yield a single picture. The read comes before the other checks so that a
    // wake-up is consumed whatever the result.
    if (::read(fd_, &n, sizeof n) != sizeof n) n = 0;
    if (s_.debranchee_) return TlectureImage::Deconnectee;
    if (!enFlux_ || n == 0) return TlectureImage::Rien;
    // The short frame uses up its signal and clears the flag, so the next signal gives a normal
    // picture.
    if (s_.imageCourte) {
      s_.imageCourte = false;
      return TlectureImage::Rien;
    }
    rgb.resize(static_cast<size_t>(largeur_) * hauteur_ * 3);
    // cos^2 fringes of a 32-pixel period, shifted by the phase; a green tint so the channels differ
    for (int x = 0; x < largeur_; ++x) {
      const double c = std::cos(M_PI * (x + s_.phase) / 32.0);
      // The value runs from 20 to 250: with phase 0, x = 0 gives 250 and x = 16 gives 20.
      const auto v = static_cast<uint8_t>(std::lround(20 + 230 * c * c));
      for (int y = 0; y < hauteur_; ++y) {
        uint8_t* p = &rgb[(static_cast<size_t>(y) * largeur_ + x) * 3];
        p[0] = v;
        p[1] = static_cast<uint8_t>(std::min(255, v + 5));
        p[2] = static_cast<uint8_t>(v / 2);
      }
    }
    largeur = largeur_;
    hauteur = hauteur_;
    return TlectureImage::Image;
  }
  bool Signale() {
    if (!enFlux_) return false;
    const uint64_t un = 1;
    return ::write(fd_, &un, sizeof un) == sizeof un;
  }

private:
  TsourceFactice& s_;
  TfauxPeripherique p_;
  int fd_ = -1;
  bool enFlux_ = false;
  int largeur_ = 0, hauteur_ = 0;
};

TsourceFactice::TsourceFactice() = default;
TsourceFactice::~TsourceFactice() {
  // Arrete writes to the journal, which still exists here because members are destroyed after this
  // body.
  if (ouverte_) ouverte_->Arrete();
}

bool TsourceFactice::EmetImage() { return ouverte_ && ouverte_->Signale(); }

void TsourceFactice::Debranche() {
  debranchee_ = true;
  peripheriques.clear();
  if (ouverte_) {
    // wake the reader, which then finds the device gone
    const uint64_t un = 1;
    // Descripteur is -1 unless the camera streams, so an idle camera gets no wake-up; its next
    // LitImage reports the disconnection all the same.
    if (ouverte_->Descripteur() >= 0) (void)!::write(ouverte_->Descripteur(), &un, sizeof un);
  }
}

std::vector<TperipheriqueVideo> TsourceFactice::Peripheriques() {
  std::vector<TperipheriqueVideo> r;
  for (const auto& p : peripheriques) r.push_back(p.peripherique);
  return r;
}

std::unique_ptr<ICamera> TsourceFactice::Ouvre(const std::string& chemin, std::string& erreur) {
  for (const auto& p : peripheriques)
    if (p.peripherique.chemin == chemin) {
      debranchee_ = false;
      // emplace keeps a value already present, so settings written earlier survive a reopening,
      // and defaults fill in the missing ids.
      for (const TcontroleVideo& c : p.controles) valeurs.emplace(c.id, c.defaut);
      return std::make_unique<TcameraFactice>(*this, p);
    }
  erreur = std::string(MsgOuvertureCamera) + chemin;
  return nullptr;
}

TfauxPeripherique TsourceFactice::Exemple(const std::string& chemin, const std::string& nom) {
  TfauxPeripherique p;
  p.peripherique = {chemin, nom};
  p.formats = {{V4L2_PIX_FMT_YUYV, "YUYV 4:2:2", false, 16, {{320, 240, {30, 15}}, {640, 480, {30}}}},
               {V4L2_PIX_FMT_MJPEG, "Motion-JPEG", true, 24, {{640, 480, {30}}, {1280, 720, {30, 10}}}}};
  auto ctrl = [](uint32_t id, const char* n, TgenreControle g, int mini, int maxi, int pas, int defaut) {
    TcontroleVideo c;
    c.id = id;
    c.nom = n;
    c.genre = g;
    c.mini = mini;
    c.maxi = maxi;
    c.pas = pas;
    c.defaut = defaut;
    return c;
  };
  p.controles = {ctrl(V4L2_CID_BRIGHTNESS, "Brightness", TgenreControle::Entier, -64, 64, 1, 0),
                 ctrl(V4L2_CID_CONTRAST, "Contrast", TgenreControle::Entier, 0, 95, 1, 32),
                 ctrl(V4L2_CID_AUTOGAIN, "Gain, Automatic", TgenreControle::Booleen, 0, 1, 1, 1),
                 ctrl(V4L2_CID_GAIN, "Gain", TgenreControle::Entier, 0, 100, 2, 10),
                 ctrl(V4L2_CID_POWER_LINE_FREQUENCY, "Power Line Frequency", TgenreControle::Menu, 0, 2, 1, 1)};
  // Relies on the menu control being the last in the list above.
  p.controles.back().menu = {{0, "Disabled"}, {1, "50 Hz"}, {2, "60 Hz"}};
  return p;
}

}  // namespace v4l2
