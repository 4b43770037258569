#pragma once
// One plotted curve: the values it shows (normally a page's own columns, shared) and how it is drawn.
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ListesGraphe.h"
#include "model/TypesGraphe.h"
#include "numeric/Vecteur.h"

class Tgrandeur;

class TCourbe {
public:
  // Shares AX and AY (not copied, not owned).
  TCourbe(TVecteur* AX, TVecteur* AY, int D, int F, Tgrandeur* VX, Tgrandeur* VY);
  TCourbe(const TCourbe&) = delete;
  TCourbe& operator=(const TCourbe&) = delete;
  ~TCourbe();

  void setStyle(TColor Acouleur, TstylePen Astyle, Tmotif Amotif);
  // The curve takes values of its own (Adetruire): they are freed with it.
  void Possede(TVecteur x, TVecteur y);
  void PossedeIncert(TVecteur ix, TVecteur iy);
  // Index of the last point that both value arrays hold (-1 when none).
  int DernierIndex() const;

  TVecteur* valX = nullptr;
  TVecteur* valY = nullptr;
  TVecteur* incertX = nullptr;
  TVecteur* incertY = nullptr;
  TVecteur* valXder = nullptr;
  TVecteur* valYder = nullptr;
  TVecteur* valXder2 = nullptr;
  TVecteur* valYder2 = nullptr;
  std::vector<std::string> texteC;
  TColor couleurTexte = 0;
  TsetTrace trace;
  int DebutC = 0, finC = -1;
  int NumAnim = 0;
  TindiceMonde iMondeC = 1;
  Tgrandeur* varX = nullptr;
  Tgrandeur* varY = nullptr;
  std::array<Tgrandeur*, 3> varDer{};  // 1 velocity, 2 acceleration
  TColor Couleur = 0;
  TstylePen StyleT = psSolid;
  Tmotif Motif = mCroix;
  signed char IndexModele = 0, IndexBande = 0;
  int dimPointC = 0, penWidthC = 0;
  Tligne OptionLigne = LiDroite;
  bool Adetruire = false, DetruireIncert = false, CourbeExp = false;
  bool PortraitDePhase = false, ModeleParametrique = false, ModeleParamX1 = false;
  int Pag = 0;
  int decalage = 0;
  std::bitset<256> PointSelect;

private:
  std::unique_ptr<TVecteur> propreX_, propreY_, propreYder_, propreIncertX_, propreIncertY_;
};

// One stored step of an animation of the variables graph.
struct TcourbeAnim {
  std::array<int, 13> indexCourant{};
  std::array<TVecteur, 11> valeurX, valeurY;
  std::vector<double> valeurConstA;
  std::array<int, 13> finC{};
  int pageA = 0;       // the page the frame belongs to
  uint64_t usage = 0;  // last use, for the eviction of the least recently used frame
};

using TlisteCourbe = TlisteProprietaire<TCourbe>;
