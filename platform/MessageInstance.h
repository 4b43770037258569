#pragma once
// The message a second start of the program sends to the running one: "open <path>" or "show", in a small
// versioned, length-framed record. Plain C++ (the fuzz build has no Qt): byte 0 the version, bytes 1..4 the
// length of the text in big-endian order, then the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class TcommandeInstance { Montre, Ouvre };

struct TmessageInstance {
  TcommandeInstance commande = TcommandeInstance::Montre;
  std::string chemin;  // Ouvre: an absolute path, UTF-8, without NUL
};

inline constexpr uint8_t VersionMessageInstance = 1;
inline constexpr size_t EnteteMessageInstance = 5;
// A path of Linux is at most 4096 bytes; the text adds its command.
inline constexpr size_t TexteMaxMessageInstance = 4096 + 16;

std::string EncodeMessageInstance(const TmessageInstance& m);

enum class TdecodageInstance {
  Incomplet,  // more bytes may complete the frame
  Valide,     // m holds the message
  Invalide    // unknown version or command, oversized frame, invalid UTF-8, NUL or relative path: drop the peer
};
// Reads the frame at the start of donnees; bytes after it are ignored (one message per connection).
TdecodageInstance DecodeMessageInstance(std::string_view donnees, TmessageInstance& m);
