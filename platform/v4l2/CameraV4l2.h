#pragma once
// The program's webcams over V4L2: capture devices from the kernel's video4linux class, their formats, frame sizes
// and rates, their controls (listed generically, menus included) read and set, and memory-mapped streaming of
// frames converted to 24-bit RGB by libv4l2. Plain C++: the window watches Descripteur() for frames. A fake source
// (FauxCamera.h) stands behind the same interface in tests.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace v4l2 {

struct TperipheriqueVideo {
  std::string chemin;  // /dev/videoN
  std::string nom;     // the kernel's name of the device
};

struct TtailleVideo {
  int largeur = 0, hauteur = 0;
  std::vector<double> cadences;  // frames per second the device lists for this size (none: not listed)
};
struct TformatVideo {
  uint32_t fourcc = 0;
  std::string description;
  bool compresse = false;
  int bitsParPixel = 24;  // compressed formats counted as 24
  std::vector<TtailleVideo> tailles;
};
// Bits per pixel of an uncompressed pixel format (24 for compressed or unknown ones).
int BitsParPixel(uint32_t fourcc, bool compresse);

enum class TgenreControle { Entier, Booleen, Menu, MenuEntier, Bouton, Autre };
struct TentreeMenu {
  int64_t valeur = 0;
  std::string nom;
};
struct TcontroleVideo {
  uint32_t id = 0;
  std::string nom;
  TgenreControle genre = TgenreControle::Entier;
  int32_t mini = 0, maxi = 0, pas = 1, defaut = 0;
  std::vector<TentreeMenu> menu;
  bool inactif = false;  // greyed by the driver (its automatic mode is on, for instance)
};
// The five camera properties of the light intensity window, as V4L2 control ids.
enum class TproprieteVideo { Luminosite, Contraste, Saturation, Gamma, Gain };
uint32_t IdPropriete(TproprieteVideo p);
// The control switching the property's automatic mode (brightness, gain), 0 when it has none.
uint32_t IdAutomatique(TproprieteVideo p);

enum class TlectureImage { Image, Rien, Deconnectee };

class ICamera {
public:
  virtual ~ICamera() = default;
  virtual std::vector<TformatVideo> Formats() = 0;
  virtual std::vector<TcontroleVideo> Controles() = 0;
  virtual bool LitControle(uint32_t id, int32_t& valeur) = 0;
  virtual bool EcritControle(uint32_t id, int32_t valeur) = 0;
  // Streaming in RGB24 at the given size (0 x 0: the device's current one); false with a French message.
  virtual bool Demarre(int largeur, int hauteur, std::string& erreur) = 0;
  virtual void Arrete() = 0;
  // Readable when a frame waits; -1 when not streaming.
  virtual int Descripteur() const = 0;
  // The next frame, largeur x hauteur x 3 bytes, rows packed. Rien: none waits or it was shorter than its format
  // (dropped). Deconnectee: the device went away.
  virtual TlectureImage LitImage(std::vector<uint8_t>& rgb, int& largeur, int& hauteur) = 0;
};

class ISourceCameras {
public:
  virtual ~ISourceCameras() = default;
  virtual std::vector<TperipheriqueVideo> Peripheriques() = 0;
  // nullptr with a French message when the device cannot be opened as a capture device.
  virtual std::unique_ptr<ICamera> Ouvre(const std::string& chemin, std::string& erreur) = 0;
};
// V4L2 unless a test set another; nullptr puts V4L2 back.
ISourceCameras& sourceCameras();
void DefinitSourceCameras(ISourceCameras* s);

// The capture nodes under racine (/sys/class/video4linux when empty), sorted by number: a node is kept when
// capture(chemin) says its capabilities include video capture (by default: opened and asked, VIDIOC_QUERYCAP).
std::vector<TperipheriqueVideo> PeripheriquesSysteme(const std::string& racine = {},
                                                     const std::function<bool(const std::string&)>& capture = {});
bool EstNoeudCapture(const std::string& chemin);

}  // namespace v4l2
