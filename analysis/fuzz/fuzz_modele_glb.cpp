// The model text across pages comes from documents as well as from the keyboard: any lines compile, build and fit
// on a five-page document without a crash, with error positions inside the text and never a parameter reported as
// fitted with a value that is not a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "data/Grandeur.h"
#include "data/Page.h"
#include "data/TableGrandeurs.h"
#include "fit/HoteModeleGlbNul.h"
#include "text/Utilitaires.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  ResetContexte();
  const TcodeGrandeur x = AjouteGrandeurExp("x", Constante), y = AjouteGrandeurExp("y", Constante);
  MajListesGrandeurs();
  for (int i = 1; i <= 5; ++i) {
    if (!NouvellePage()) std::abort();
    ctx().page(i).ValeurConst[x] = i;
    ctx().page(i).ValeurConst[y] = 2.0 * i + 1 + 0.1 * (i % 2);
    ctx().page(i).IncertConst[y] = 0.1;
  }
  THoteModeleGlbNul hote;
  std::string texte(reinterpret_cast<const char*>(data), size);
  size_t debut = 0;
  for (size_t fin; (fin = texte.find('\n', debut)) != std::string::npos; debut = fin + 1)
    hote.lignes.push_back(texte.substr(debut, fin - debut));
  hote.lignes.push_back(texte.substr(debut));
  int longueurTexte = 0;
  for (const std::string& l : hote.lignes) longueurTexte += static_cast<int>(VersUtf32(l).size()) + 2;
  TsetEtatModele etat;
  bool calcule = false;
  {
    TmodeleGlb moteur(hote, etat, calcule);
    if (!moteur.CompileTexteModele(hote.lignes) &&
        (moteur.posErreur < 0 || moteur.posErreur > longueurTexte + 1 || moteur.longErreur < 0))
      std::abort();
    etat.vide();
    moteur.LanceAjustement(true);
    if (ctx().ParamGlbAjustes)
      for (int k = 1; k <= ctx().NbreParamGlb() && k <= MaxParam; ++k)
        if (std::isnan(Parametre(ParamGlb, k)->valeurCourante)) std::abort();
  }
  return 0;
}
