// Any bytes may reach the running program's socket from a process of the same user: the decoder must answer
// incomplete, valid or invalid, never crash, and a valid message must encode back to the same frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/MessageInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view d(reinterpret_cast<const char*>(data), size);
  TmessageInstance m;
  if (DecodeMessageInstance(d, m) != TdecodageInstance::Valide) return 0;
  if (m.commande == TcommandeInstance::Ouvre && (m.chemin.empty() || m.chemin[0] != '/')) abort();
  const std::string trame = EncodeMessageInstance(m);
  if (d.substr(0, trame.size()) != trame) abort();
  return 0;
}
