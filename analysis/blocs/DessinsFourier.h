#pragma once
// The spectrum graph's annotations in the window's section, by the graph engine's own text form.
#include "section/SectionFourier.h"

class Tdessin;
class TgrapheVex;

class TdessinsFourier : public sectionfft::IDessinsFourier {
public:
  explicit TdessinsFourier(TgrapheVex& graphe) : graphe_(graphe) {}
  // Not the peak labels: the window makes them again at each rebuild.
  static bool ASauver(const Tdessin& d);
  int NbreDessins() const override;
  int NbreDataDessin(int k) const override;
  void EcritDessin(TFichierTexte& f, int k) const override;
  bool LitDessin(TFichierTexte& bloc) override;

private:
  const Tdessin* Dessin(int k) const;
  TgrapheVex& graphe_;
};
