#pragma once
// One reader thread per webcam (a V4L2 device streams to one reader): its packets are either decoded for the live
// picture or copied without re-encoding into an AVI file. The input is any libavformat input ("video4linux2" for a
// camera, "lavfi" for the test double, whose frames are encoded to MJPEG as a UVC camera delivers them).
#include <QImage>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

struct TentreeCapture {
  std::string format;  // libavformat input format
  std::string url;
  std::map<std::string, std::string> options;
  bool encodeMjpeg = false;  // the input gives frames, not packets
};

class TlecteurCapture {
public:
  TlecteurCapture() = default;
  ~TlecteurCapture();
  TlecteurCapture(const TlecteurCapture&) = delete;
  TlecteurCapture& operator=(const TlecteurCapture&) = delete;

  // Opens the input and starts reading; fichierAvi empty: live picture only. False with the reason (FFmpeg's).
  bool Demarre(const TentreeCapture& entree, const std::string& fichierAvi, std::string& erreur);
  // Stops the thread and closes the AVI file.
  void Arrete();
  bool Actif() const { return thread_.joinable(); }
  // The stream position of the last packet since the first one, in µs.
  int64_t Position() const { return position_.load(); }
  // The input ended by itself (device gone, read error) while reading.
  bool Interrompu() const { return interrompu_.load(); }
  int64_t Paquets() const { return paquets_.load(); }
  // Their bytes: what an AVI copy of them holds, packet for packet.
  int64_t Octets() const { return octets_.load(); }
  // The live picture, on the reader's thread.
  std::function<void(const QImage&)> OnImage;

private:
  void Boucle();
  struct Etat;
  Etat* e_ = nullptr;
  std::thread thread_;
  std::atomic<bool> arret_{false}, interrompu_{false};
  std::atomic<int64_t> position_{0}, paquets_{0}, octets_{0};
};
