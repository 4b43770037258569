#pragma once
// The graph engine's pieces of the variables graph's section, kv3 and kvx: the annotations of the three graphs, the
// first graph's equivalences page by page and its per-page settings, written from and read into the graphs and the
// table of per-page settings by the engine's own text and XML forms.
#include <array>
#include <memory>
#include <vector>

#include "model/TransfertGraphe.h"
#include "sectionxml/SectionXml.h"

class Tdessin;
class Tequivalence;
class TgrapheVex;
class TlisteIndicateurs;

class TblocsGraphe : public sectiongv::IBlocsGrapheXml {
public:
  using Ttransferts = std::array<std::unique_ptr<TtransfertGraphe>, 33>;  // by page, 1..32

  // graphes[1..3]; the indicators by their place in liste (none without one).
  TblocsGraphe(const std::array<TgrapheVex*, 4>& graphes, Ttransferts& transferts, const TlisteIndicateurs* liste);

  // An annotation the section saves: not one that its owner makes again at each drawing (a line's legend, the
  // text of a page marker, a spectral line's label, the animation's title).
  static bool ASauver(const Tdessin& d);

  int NbreDessins(int graphe) const override;
  int NbreDataDessin(int graphe, int k) const override;
  void EcritDessin(TFichierTexte& f, int graphe, int k) const override;
  int NbreTangentes(int page) const override;
  void EcritTangente(TFichierTexte& f, int page, int k) const override;
  void EcritPage(TFichierTexte& f, int page) const override;
  bool LitDessin(TFichierTexte& bloc, int graphe) override;
  bool LitTangente(TFichierTexte& bloc, int page) override;
  bool LitPage(TFichierTexte& bloc, int page) override;

  bool DessinTexte(int graphe, int k) const override;
  void EcritDessinXml(QDomElement& e, int graphe, int k) const override;
  void EcritTangenteXml(QDomElement& e, int page, int k) const override;
  void LitDessinXml(const QDomElement& e, int graphe) override;
  void LitTangenteXml(const QDomElement& e, int page) override;

private:
  TgrapheVex* Graphe(int graphe) const;
  std::vector<const Tdessin*> Dessins(int graphe) const;
  const Tequivalence* Tangente(int page, int k) const;
  void AjouteTangente(int page, std::unique_ptr<Tequivalence> lue);

  std::array<TgrapheVex*, 4> graphes_;
  Ttransferts& transferts_;
  const TlisteIndicateurs* liste_;
  // Equivalences read from the pages' own lines that a block has completed.
  std::vector<const Tequivalence*> completees_;
};
