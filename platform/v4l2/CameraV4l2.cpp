/*
 * Finds the capture devices listed by the kernel, opens one and streams its frames as packed RGB24
 * through libv4l2. A source checks a node's capabilities on a raw descriptor, then hands that
 * descriptor to libv4l2 and to a camera object, which closes it. Starting a stream negotiates the
 * format, maps and queues the driver's buffers and switches streaming on; each read then takes one
 * buffer, copies it and queues it again. Stopping undoes this in reverse, and is also the way out
 * of a failed start, of a restart and of destruction.
 */
#include "platform/v4l2/CameraV4l2.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/v4l2/MessagesV4l2.h"

namespace v4l2 {

namespace {

// Repeats a call interrupted by a signal, so callers see only real failures, with errno still set
// for them to examine.
int Ioctl(int fd, unsigned long requete, void* arg) {
  int r;
  do r = v4l2_ioctl(fd, requete, arg);
  while (r == -1 && errno == EINTR);
  return r;
}

// V4L2 text fields have a fixed size; the length stops at the first NUL or at n, so a field filled
// to its end is not read beyond.
std::string Texte(const uint8_t* t, size_t n) { return std::string(reinterpret_cast<const char*>(t), strnlen(reinterpret_cast<const char*>(t), n)); }

// Owns fd_ from construction to destruction. The sizes and tampons_ describe the current stream
// and mean something only while enFlux_ is true.
class TcameraV4l2 final : public ICamera {
public:
  TcameraV4l2(int fd, std::string chemin) : fd_(fd), chemin_(std::move(chemin)) {}
  ~TcameraV4l2() override {
    Arrete();
    v4l2_close(fd_);
  }

  std::vector<TformatVideo> Formats() override {
    std::vector<TformatVideo> formats;
    v4l2_fmtdesc d{};
    d.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // V4L2 lists are read by rising index until the driver refuses one; the sizes and intervals
    // below work the same way.
    for (d.index = 0; Ioctl(fd_, VIDIOC_ENUM_FMT, &d) == 0; ++d.index) {
      if (d.flags & V4L2_FMT_FLAG_EMULATED) continue;  // libv4l2's conversions are not the camera's formats
      TformatVideo f;
      f.fourcc = d.pixelformat;
      f.description = Texte(d.description, sizeof d.description);
      f.compresse = (d.flags & V4L2_FMT_FLAG_COMPRESSED) != 0;
      f.bitsParPixel = BitsParPixel(f.fourcc, f.compresse);
      v4l2_frmsizeenum s{};
      s.pixel_format = d.pixelformat;
      for (s.index = 0; Ioctl(fd_, VIDIOC_ENUM_FRAMESIZES, &s) == 0; ++s.index) {
        if (s.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
          f.tailles.push_back({static_cast<int>(s.discrete.width), static_cast<int>(s.discrete.height), {}});
        } else {  // a range: its smallest and largest sizes
          // A stepwise or continuous range is described by the single entry of index 0, so the
          // loop ends after it.
          f.tailles.push_back({static_cast<int>(s.stepwise.min_width), static_cast<int>(s.stepwise.min_height), {}});
          f.tailles.push_back({static_cast<int>(s.stepwise.max_width), static_cast<int>(s.stepwise.max_height), {}});
          break;
        }
      }
      for (TtailleVideo& t : f.tailles) {
        v4l2_frmivalenum i{};
        i.pixel_format = d.pixelformat;
        i.width = static_cast<uint32_t>(t.largeur);
        i.height = static_cast<uint32_t>(t.hauteur);
        for (i.index = 0; Ioctl(fd_, VIDIOC_ENUM_FRAMEINTERVALS, &i) == 0; ++i.index) {
          // V4L2 gives the time between frames, so the rate is its inverse: 1/30 s becomes 30
          // frames per second. For a range, the shortest interval is taken, which is the highest
          // rate.
          const v4l2_fract& q = i.type == V4L2_FRMIVAL_TYPE_DISCRETE ? i.discrete : i.stepwise.min;
          if (q.numerator != 0) t.cadences.push_back(static_cast<double>(q.denominator) / q.numerator);
          if (i.type != V4L2_FRMIVAL_TYPE_DISCRETE) break;
        }
      }
      formats.push_back(std::move(f));
    }
    return formats;
  }

  std::vector<TcontroleVideo> Controles() override {
    std::vector<TcontroleVideo> liste;
    v4l2_queryctrl q{};
    // With this flag the driver answers with the first control whose id is above the one given and
    // writes that id into q. The flag must be set again before each following query, or the same
    // control would be asked for by its own id.
    q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (Ioctl(fd_, VIDIOC_QUERYCTRL, &q) == 0) {
      if (!(q.flags & V4L2_CTRL_FLAG_DISABLED) && q.type != V4L2_CTRL_TYPE_CTRL_CLASS) {
        TcontroleVideo c;
        c.id = q.id;
        c.nom = Texte(q.name, sizeof q.name);
        switch (q.type) {
          case V4L2_CTRL_TYPE_INTEGER: c.genre = TgenreControle::Entier; break;
          case V4L2_CTRL_TYPE_BOOLEAN: c.genre = TgenreControle::Booleen; break;
          case V4L2_CTRL_TYPE_MENU: c.genre = TgenreControle::Menu; break;
          case V4L2_CTRL_TYPE_INTEGER_MENU: c.genre = TgenreControle::MenuEntier; break;
          case V4L2_CTRL_TYPE_BUTTON: c.genre = TgenreControle::Bouton; break;
          default: c.genre = TgenreControle::Autre;
        }
        c.mini = q.minimum;
        c.maxi = q.maximum;
        c.pas = static_cast<int32_t>(q.step);
        c.defaut = q.default_value;
        // Read-only controls and those locked by another use count as inactive too, not only those
        // greyed by an automatic mode.
        c.inactif = (q.flags & (V4L2_CTRL_FLAG_INACTIVE | V4L2_CTRL_FLAG_READ_ONLY | V4L2_CTRL_FLAG_GRABBED)) != 0;
        // k has 64 bits so that ++k can pass a maximum of 2147483647 without overflowing.
        if (c.genre == TgenreControle::Menu || c.genre == TgenreControle::MenuEntier)
          for (int64_t k = q.minimum; k <= q.maximum; ++k) {
            v4l2_querymenu m{};
            m.id = q.id;
            m.index = static_cast<uint32_t>(k);
            // Menus may have holes: a refused index is skipped, which is why each entry stores its
            // own k rather than relying on its position.
            if (Ioctl(fd_, VIDIOC_QUERYMENU, &m) != 0) continue;
            // name and value share a union in v4l2_querymenu, so the control's type decides which
            // one may be read.
            c.menu.push_back({k, c.genre == TgenreControle::Menu ? Texte(m.name, sizeof m.name) : std::to_string(m.value)});
          }
        liste.push_back(std::move(c));
      }
      q.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
    }
    return liste;
  }

  bool LitControle(uint32_t id, int32_t& valeur) override {
    v4l2_control c{id, 0};
    // On failure valeur keeps what the caller had put in it.
    if (Ioctl(fd_, VIDIOC_G_CTRL, &c) != 0) return false;
    valeur = c.value;
    return true;
  }
  bool EcritControle(uint32_t id, int32_t valeur) override {
    v4l2_control c{id, valeur};
    return Ioctl(fd_, VIDIOC_S_CTRL, &c) == 0;
  }

  bool Demarre(int largeur, int hauteur, std::string& erreur) override {
    // A running stream is stopped first, since V4L2 refuses a format change while buffers are
    // allocated.
    Arrete();
    v4l2_format f{};
    f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // Reading the current format fills every field, and its size is the one kept when no positive
    // width and height are given.
    if (Ioctl(fd_, VIDIOC_G_FMT, &f) != 0) return Echec(erreur);
    if (largeur > 0 && hauteur > 0) {
      f.fmt.pix.width = static_cast<uint32_t>(largeur);
      f.fmt.pix.height = static_cast<uint32_t>(hauteur);
    }
    f.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;  // libv4l2 converts the camera's own format
    f.fmt.pix.field = V4L2_FIELD_ANY;
    if (Ioctl(fd_, VIDIOC_S_FMT, &f) != 0 || f.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) return Echec(erreur);
    // The driver may adjust the requested size, so the size it returned is stored and later handed
    // out with the frames.
    largeur_ = static_cast<int>(f.fmt.pix.width);
    hauteur_ = static_cast<int>(f.fmt.pix.height);
    // Bytes from one row to the next. At 638 pixels a row holds 1914 bytes: a reported 1920 is
    // kept as the step, while a reported 0 is raised to 1914.
    ligne_ = std::max<int>(static_cast<int>(f.fmt.pix.bytesperline), largeur_ * 3);
    v4l2_requestbuffers r{};
    r.count = 4;
    r.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    r.memory = V4L2_MEMORY_MMAP;
    if (Ioctl(fd_, VIDIOC_REQBUFS, &r) != 0 || r.count == 0) return Echec(erreur);
    // The driver may grant a different number of buffers than the 4 requested; r.count now holds
    // the real one.
    for (uint32_t i = 0; i < r.count; ++i) {
      v4l2_buffer b{};
      b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      b.memory = V4L2_MEMORY_MMAP;
      b.index = i;
      if (Ioctl(fd_, VIDIOC_QUERYBUF, &b) != 0) return Echec(erreur);
      void* p = v4l2_mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, b.m.offset);
      if (p == MAP_FAILED) return Echec(erreur);
      // Recorded as soon as it is mapped, so that a failure on a later step unmaps it through
      // Arrete.
      tampons_.push_back({p, b.length});
      // A buffer must be queued before the driver can fill it.
      if (Ioctl(fd_, VIDIOC_QBUF, &b) != 0) return Echec(erreur);
    }
    v4l2_buf_type t = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (Ioctl(fd_, VIDIOC_STREAMON, &t) != 0) return Echec(erreur);
    enFlux_ = true;
    return true;
  }

  // Each step depends on the state left by Demarre, so it can run on a stream that never started,
  // started halfway or was already stopped. Streaming goes off first, then the mappings, and only
  // then does a request for zero buffers make the driver free them.
  void Arrete() override {
    if (enFlux_) {
      v4l2_buf_type t = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      Ioctl(fd_, VIDIOC_STREAMOFF, &t);
      enFlux_ = false;
    }
    for (const auto& [p, n] : tampons_) v4l2_munmap(p, n);
    if (!tampons_.empty()) {
      v4l2_requestbuffers r{};
      r.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
      r.memory = V4L2_MEMORY_MMAP;
      Ioctl(fd_, VIDIOC_REQBUFS, &r);
    }
    tampons_.clear();
  }

  int Descripteur() const override { return enFlux_ ? fd_ : -1; }

  TlectureImage LitImage(std::vector<uint8_t>& rgb, int& largeur, int& hauteur) override {
    if (!enFlux_) return TlectureImage::Rien;
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    // The descriptor is non-blocking, so an empty queue fails at once with EAGAIN and gives Rien;
    // only the three errors below mean that the device is gone.
    if (Ioctl(fd_, VIDIOC_DQBUF, &b) != 0)
      return errno == ENODEV || errno == EIO || errno == ENXIO ? TlectureImage::Deconnectee : TlectureImage::Rien;
    TlectureImage r = TlectureImage::Rien;
    // The last row needs no padding after its pixels. For 638 x 480 with rows 1920 bytes apart:
    // 1920 x 479 + 1914 = 921594 bytes.
    const size_t attendu = static_cast<size_t>(ligne_) * (hauteur_ - 1) + static_cast<size_t>(largeur_) * 3;
    // Both the bytes filled and the mapped length must cover the frame, or the copy would read
    // beyond the data.
    if (b.index < tampons_.size() && b.bytesused >= attendu && tampons_[b.index].second >= attendu &&
        !(b.flags & V4L2_BUF_FLAG_ERROR)) {
      const auto* src = static_cast<const uint8_t*>(tampons_[b.index].first);
      rgb.resize(static_cast<size_t>(largeur_) * hauteur_ * 3);
      // Copied row by row to drop the padding: the source advances by ligne_, the destination by
      // largeur_ x 3.
      for (int y = 0; y < hauteur_; ++y)
        std::memcpy(&rgb[static_cast<size_t>(y) * largeur_ * 3], src + static_cast<size_t>(y) * ligne_,
                    static_cast<size_t>(largeur_) * 3);
      largeur = largeur_;
      hauteur = hauteur_;
      r = TlectureImage::Image;
    }
    // The buffer goes back even when its frame was dropped; otherwise the driver would run out of
    // buffers and frames would stop. A device lost at this point takes precedence over the frame
    // just copied.
    if (Ioctl(fd_, VIDIOC_QBUF, &b) != 0 && errno == ENODEV) return TlectureImage::Deconnectee;
    return r;
  }

private:
  // Builds the message before calling Arrete, whose own calls can overwrite errno. It returns
  // false so that Demarre can leave with it in one statement.
  bool Echec(std::string& erreur) {
    erreur = std::string(MsgFluxCamera) + chemin_ + " (" + std::strerror(errno) + ")";
    Arrete();
    return false;
  }
  int fd_;
  std::string chemin_;
  bool enFlux_ = false;
  int largeur_ = 0, hauteur_ = 0, ligne_ = 0;
  // Address and length of each mapping, at the position of its V4L2 buffer index, which is how
  // LitImage finds a dequeued frame.
  std::vector<std::pair<void*, size_t>> tampons_;
};

// Uses the plain ioctl, as the descriptor has not been given to libv4l2 yet.
bool Capture(int fd) {
  v4l2_capability cap{};
  if (ioctl(fd, VIDIOC_QUERYCAP, &cap) != 0) return false;
  // capabilities covers the whole physical device, device_caps only the node opened. One camera
  // can have several nodes, so the narrower set is used when the driver provides it.
  const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  return (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
}

class TsourceV4l2 final : public ISourceCameras {
public:
  std::vector<TperipheriqueVideo> Peripheriques() override { return PeripheriquesSysteme(); }
  std::unique_ptr<ICamera> Ouvre(const std::string& chemin, std::string& erreur) override {
    // O_NONBLOCK is what lets LitImage return at once when no frame waits.
    const int brut = ::open(chemin.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (brut < 0) {
      erreur = std::string(MsgOuvertureCamera) + chemin + " (" + std::strerror(errno) + ")";
      return nullptr;
    }
    if (!Capture(brut)) {
      ::close(brut);
      erreur = std::string(MsgPasCapture) + chemin;
      return nullptr;
    }
    // Until this succeeds the raw descriptor has to be closed here; afterwards the camera object
    // closes it with v4l2_close.
    const int fd = v4l2_fd_open(brut, 0);
    if (fd < 0) {
      ::close(brut);
      erreur = std::string(MsgOuvertureCamera) + chemin;
      return nullptr;
    }
    return std::make_unique<TcameraV4l2>(fd, chemin);
  }
};

// Borrowed, never deleted here: whoever sets it must keep it alive until it is replaced or set
// back to null.
ISourceCameras* gSource = nullptr;

}  // namespace

int BitsParPixel(uint32_t fourcc, bool compresse) {
  if (compresse) return 24;
  switch (fourcc) {
    case V4L2_PIX_FMT_GREY: return 8;
    // These 4:2:0 formats store 8 bits of luma per pixel plus two chroma samples for every four
    // pixels, hence 12: 640 x 480 takes 460800 bytes.
    case V4L2_PIX_FMT_NV12:
    case V4L2_PIX_FMT_NV21:
    case V4L2_PIX_FMT_YUV420:
    case V4L2_PIX_FMT_YVU420: return 12;
    case V4L2_PIX_FMT_YUYV:
    case V4L2_PIX_FMT_YVYU:
    case V4L2_PIX_FMT_UYVY:
    case V4L2_PIX_FMT_VYUY:
    case V4L2_PIX_FMT_RGB565:
    case V4L2_PIX_FMT_Y16: return 16;
    case V4L2_PIX_FMT_RGB32:
    case V4L2_PIX_FMT_BGR32:
    case V4L2_PIX_FMT_XBGR32:
    case V4L2_PIX_FMT_XRGB32: return 32;
    default: return 24;
  }
}

uint32_t IdPropriete(TproprieteVideo p) {
  switch (p) {
    case TproprieteVideo::Luminosite: return V4L2_CID_BRIGHTNESS;
    case TproprieteVideo::Contraste: return V4L2_CID_CONTRAST;
    case TproprieteVideo::Saturation: return V4L2_CID_SATURATION;
    case TproprieteVideo::Gamma: return V4L2_CID_GAMMA;
    case TproprieteVideo::Gain: return V4L2_CID_GAIN;
  }
  // Reached only for a value outside the enumeration; the switch has no default.
  return 0;
}

uint32_t IdAutomatique(TproprieteVideo p) {
  switch (p) {
    case TproprieteVideo::Luminosite: return V4L2_CID_AUTOBRIGHTNESS;
    case TproprieteVideo::Gain: return V4L2_CID_AUTOGAIN;
    default: return 0;
  }
}

ISourceCameras& sourceCameras() {
  static TsourceV4l2 v4l2;
  // Chosen at each call, so a change of source applies to the next call but not to a reference
  // already obtained.
  return gSource ? *gSource : v4l2;
}
void DefinitSourceCameras(ISourceCameras* s) { gSource = s; }

bool EstNoeudCapture(const std::string& chemin) {
  const int fd = ::open(chemin.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  // A node that cannot be opened counts as no capture node, so the default search leaves it out of
  // the list.
  if (fd < 0) return false;
  const bool c = Capture(fd);
  ::close(fd);
  return c;
}

std::vector<TperipheriqueVideo> PeripheriquesSysteme(const std::string& racine,
                                                     const std::function<bool(const std::string&)>& capture) {
  namespace fs = std::filesystem;
  const fs::path dossier = racine.empty() ? fs::path("/sys/class/video4linux") : fs::path(racine);
  std::vector<std::pair<long, TperipheriqueVideo>> trouves;
  std::error_code ec;
  // With ec, a folder that is missing or cannot be opened gives an empty range, and so an empty
  // list, instead of an exception.
  for (const fs::directory_entry& e : fs::directory_iterator(dossier, ec)) {
    const std::string n = e.path().filename().string();
    // Keeps "video" followed by digits only: "video0" passes, while "video", "video1x" and
    // "v4l-subdev0" do not.
    if (n.rfind("video", 0) != 0 || n.size() == 5 || n.find_first_not_of("0123456789", 5) != std::string::npos) continue;
    // The path is under /dev even when racine points elsewhere; racine only changes where the
    // entries and their names are read.
    const std::string chemin = "/dev/" + n;
    if (!(capture ? capture(chemin) : EstNoeudCapture(chemin))) continue;
    std::string nom;
    std::ifstream f(e.path() / "name");
    std::getline(f, nom);
    // A missing or empty name file leaves nom empty, and the node's own name is shown instead.
    if (nom.empty()) nom = n;
    long numero = 0;
    std::from_chars(n.data() + 5, n.data() + n.size(), numero);
    trouves.push_back({numero, {chemin, nom}});
  }
  // Sorted on the parsed number because text order would put video10 before video2.
  std::sort(trouves.begin(), trouves.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<TperipheriqueVideo> r;
  for (auto& t : trouves) r.push_back(std::move(t.second));
  return r;
}

}  // namespace v4l2
