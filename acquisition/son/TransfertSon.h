#pragma once
// The extract of a sound turned into a page: t in seconds and s (or sG and sD), one row every pasVex samples, in a
// new document or as a page of the open one.
#include <cstdint>
#include <string>

class TvecteurSon;

namespace son {

enum class TissueTransfert {
  Ajoute,      // a page added to the open document
  Nouveau,     // a new document made
  Refuse,      // nothing changed; message says why
};
struct Ttransfert {
  TissueTransfert issue = TissueTransfert::Refuse;
  std::string message;
};

// The samples debut..fin of v. Into the open document (a current page exists) only the experimental variables
// are written: its first two (three for stereo) quantities when they are such, else the ones missing are made
// ("s", or "sG" and "sD") after them; calculated ones there refuse. triDefaut: the new document's sorting setting.
Ttransfert TransfereSon(const TvecteurSon& v, int32_t debut, int32_t fin, bool triDefaut);

// Rows handed over for the extract at step pasVex.
inline int32_t LignesTransfert(int32_t debut, int32_t fin, int pasVex) { return (fin - debut) / pasVex + 1; }

}  // namespace son
