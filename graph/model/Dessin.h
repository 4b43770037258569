#pragma once
// Annotations and equivalence points of a graph: the part the drawing of the whole graph needs (pruning, order).
// Their own drawing and editing come with the annotation tools.
#include <string>
#include <vector>

class TgrapheVex;

enum Tidentification { identNone, identAnimation, identCoord, identDroite, identRaie };

class Tdessin {
public:
  virtual ~Tdessin();
  virtual void Draw(TgrapheVex& graphe);

  bool isTexte = true;
  std::vector<std::string> Texte;
  Tidentification Identification = identNone;
  int NumCoord = 0;
  int NumPage = 0;
  // A line's legend is a separate annotation pointing at its owner; cleared when the owner goes.
  Tdessin* proprietaire = nullptr;
};

class Tequivalence {
public:
  virtual ~Tequivalence();
};
