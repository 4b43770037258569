// The variables graph's section of a kv3 document is outside input: any lines must read into the record and the
// graphs, with every index kept within its table, the graph engine's blocks read alone by its own forms, and leave
// the reader on a line that does not begin with "&". The lines of a graphical model ("VAREVO") then go into a
// graphical model, which keeps its kind, world and number in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "blocs/BlocsGraphe.h"
#include "fileio/FichierTexte.h"
#include "fit/ModeleGr.h"
#include "model/GrapheVex.h"
#include "section/SectionGrapheVar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  static TgrapheVex* graphes[4] = {nullptr, new TgrapheVex, new TgrapheVex, new TgrapheVex};
  static TblocsGraphe::Ttransferts transferts;
  TblocsGraphe blocs({nullptr, graphes[1], graphes[2], graphes[3]}, transferts, nullptr);
  TFichierTexte f;
  f.OuvreTexte(std::string(reinterpret_cast<const char*>(data), size));
  std::string l;
  f.LitLigneAnsi(l);
  sectiongv::TsectionGrapheVar s;
  sectiongv::LitSection(f, s, &blocs);
  if (!f.LigneLue.empty() && f.LigneLue.front() == '&') std::abort();
  for (int g = 1; g <= sectiongv::NbreGraphes; ++g)
    for (int i = 1; i <= sectiongv::NbreOrdonnees; ++i) {
      const auto& o = s.graphe[g].ordonnee[i];
      if (o.iMonde < 1 || o.iMonde >= sectiongv::NbreMondes || o.Motif < 0 || o.Motif >= sectiongv::NbreMotifs ||
          o.Ligne < 0 || o.Ligne >= sectiongv::NbreLignes)
        std::abort();
    }
  if (s.nbreGraphe < 0 || s.nbreGraphe > 2 || s.animation.size() > 4) std::abort();
  if (s.varevo.size() > sectiongv::LignesVarevo) std::abort();
  if (s.varevoLu) {
    TmodeleGr m;
    m.load(s.varevo);
    if (!GenreModeleValide(m.Genre) || m.numeroModele < 1 || m.numeroModele > 4 || m.mondeGr < 1 || m.mondeGr > 10 ||
        !m.modeleOK)
      std::abort();
    m.AffecteTout();
    (void)m.GetIndex(0, 0);
    (void)m.GetHint(1);
  }
  // dropped for the next input
  for (int g = 1; g <= 3; ++g) {
    graphes[g]->Dessins.Clear();
    for (auto& liste : graphes[g]->Equivalences) liste.Clear();
  }
  for (auto& t : transferts) t.reset();
  return 0;
}
