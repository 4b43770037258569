#pragma once
// What the video tests share: the clips made by tests/data/fabrique.sh, the outside references given by the
// ffmpeg and ffprobe command lines, and the frame number coded in the blocks along the top edge of each clip.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "video/av/ImageAV.h"

extern char** environ;

inline std::string Clip(const std::string& nom) { return std::string(VEX_CLIPS_VIDEO) + nom; }

// The standard output of a program run with these arguments (no shell); empty when it cannot start.
inline std::string Sortie(const std::vector<std::string>& arguments) {
  int tube[2];
  if (pipe(tube) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(tube[1]);
  std::string texte;
  if (r == 0) {
    char tampon[65536];
    ssize_t n;
    while ((n = read(tube[0], tampon, sizeof tampon)) > 0) texte.append(tampon, static_cast<size_t>(n));
    int etat;
    waitpid(pid, &etat, 0);
  }
  close(tube[0]);
  return texte;
}

inline std::vector<std::string> Lignes(const std::string& texte) {
  std::vector<std::string> l;
  size_t d = 0;
  while (d < texte.size()) {
    size_t f = texte.find('\n', d);
    if (f == std::string::npos) f = texte.size();
    if (f > d) l.push_back(texte.substr(d, f - d));
    d = f + 1;
  }
  return l;
}

inline double Nombre(std::string_view s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

// ffprobe's count of the decoded frames of the first video stream.
inline int NbImagesFfprobe(const std::string& clip) {
  auto s = Sortie({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                   "stream=nb_read_frames", "-of", "default=nw=1:nk=1", clip});
  return static_cast<int>(Nombre(s));
}

// ffprobe's best_effort_timestamp of every frame, in microseconds from the first.
inline std::vector<int64_t> TempsFfprobe(const std::string& clip) {
  auto s = Sortie({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                   "frame=best_effort_timestamp_time", "-of", "default=nw=1:nk=1", clip});
  std::vector<int64_t> t;
  for (const auto& l : Lignes(s)) t.push_back(static_cast<int64_t>(Nombre(l) * 1e6 + (Nombre(l) >= 0 ? 0.5 : -0.5)));
  for (size_t i = t.size(); i-- > 0;) t[i] -= t[0];
  return t;
}

// Every frame as the command line decodes it, BGR24, top-down.
inline std::vector<TImageAV> ImagesFfmpeg(const std::string& clip, int largeur, int hauteur,
                                          const std::vector<std::string>& plus = {}) {
  std::vector<std::string> a = {"ffmpeg", "-v", "error", "-i", clip, "-vsync", "passthrough"};
  a.insert(a.end(), plus.begin(), plus.end());
  for (const char* x : {"-f", "rawvideo", "-pix_fmt", "bgr24", "-"}) a.push_back(x);
  std::string s = Sortie(a);
  std::vector<TImageAV> images;
  size_t taille = static_cast<size_t>(largeur) * static_cast<size_t>(hauteur) * 3;
  for (size_t d = 0; d + taille <= s.size(); d += taille) {
    TImageAV im;
    im.Redimensionne(largeur, hauteur, 24);
    std::copy(s.begin() + static_cast<std::ptrdiff_t>(d), s.begin() + static_cast<std::ptrdiff_t>(d + taille),
              im.Pixels.begin());
    images.push_back(std::move(im));
  }
  return images;
}

// The frame number coded in the ten blocks of the top edge (block b at x = 4 + 23 b, y = 4, 16 x 16).
inline int CodeImage(const TImageAV& im) {
  int code = 0;
  int bpp = im.BytesPerPixel();
  for (int b = 0; b < 10; ++b) {
    int somme = 0;
    for (int y = 8; y < 16; ++y)
      for (int x = 8 + 23 * b; x < 16 + 23 * b; ++x) {
        const uint8_t* p = im.Ligne(y) + x * bpp;
        somme += p[0] + p[1] + p[2];
      }
    if (somme / 64 > 3 * 128) code |= 1 << b;
  }
  return code;
}

// Mean of the absolute differences per channel of two pictures of one size (BGR or BGRA against BGR); -1 when
// their sizes differ.
inline double EcartMoyen(const TImageAV& a, const TImageAV& b) {
  if (a.Width != b.Width || a.Height != b.Height) return -1;
  double somme = 0;
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x)
      for (int c = 0; c < 3; ++c)
        somme += std::abs(a.Ligne(y)[x * a.BytesPerPixel() + c] - b.Ligne(y)[x * b.BytesPerPixel() + c]);
  return somme / (3.0 * a.Width * a.Height);
}
