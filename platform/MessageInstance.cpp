/*
 * Frames a command as bytes and reads it back. The encoder builds the text, then puts the version
 * and length before it; the decoder runs its checks from the cheapest to the dearest and can be
 * called again on a growing buffer while it answers Incomplet. The message m is written only when
 * the answer is Valide.
 */
#include "platform/MessageInstance.h"

#include "text/Utilitaires.h"

namespace {
constexpr std::string_view Ouvre = "open ";
constexpr std::string_view Montre = "show";

bool Utf8Valide(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t avant = i;
    // a real U+FFFD takes three bytes: one byte read as U+FFFD is a malformed sequence
    if (LitUtf8(s, i) == 0xFFFD && i - avant == 1) return false;
  }
  return true;
}
}  // namespace

std::string EncodeMessageInstance(const TmessageInstance& m) {
  const std::string texte =
      m.commande == TcommandeInstance::Ouvre ? std::string(Ouvre) + m.chemin : std::string(Montre);
  const auto n = static_cast<uint32_t>(texte.size());
  std::string r;
  r += static_cast<char>(VersionMessageInstance);
  // Highest byte first: "show" has 4 bytes, so 0, 0, 0, 4 follow the version and the frame takes 9
  // bytes.
  for (int decalage = 24; decalage >= 0; decalage -= 8) r += static_cast<char>((n >> decalage) & 0xFF);
  return r + texte;
}

TdecodageInstance DecodeMessageInstance(std::string_view donnees, TmessageInstance& m) {
  if (donnees.empty()) return TdecodageInstance::Incomplet;
  if (static_cast<uint8_t>(donnees[0]) != VersionMessageInstance) return TdecodageInstance::Invalide;
  if (donnees.size() < EnteteMessageInstance) return TdecodageInstance::Incomplet;
  uint32_t n = 0;
  for (size_t k = 1; k < EnteteMessageInstance; ++k) n = (n << 8) | static_cast<uint8_t>(donnees[k]);
  // Tested before the wait for the text, so an oversized length is refused as soon as the header
  // is in.
  if (n > TexteMaxMessageInstance) return TdecodageInstance::Invalide;
  if (donnees.size() < EnteteMessageInstance + n) return TdecodageInstance::Incomplet;
  const std::string_view texte = donnees.substr(EnteteMessageInstance, n);
  if (texte.find('\0') != std::string_view::npos || !Utf8Valide(texte)) return TdecodageInstance::Invalide;
  if (texte == Montre) {
    m = {TcommandeInstance::Montre, {}};
    return TdecodageInstance::Valide;
  }
  // The size test must precede the index: "open " alone has no sixth character to compare with
  // '/'.
  if (texte.substr(0, Ouvre.size()) == Ouvre && texte.size() > Ouvre.size() && texte[Ouvre.size()] == '/') {
    m = {TcommandeInstance::Ouvre, std::string(texte.substr(Ouvre.size()))};
    return TdecodageInstance::Valide;
  }
  return TdecodageInstance::Invalide;
}
