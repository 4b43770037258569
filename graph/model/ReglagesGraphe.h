#pragma once
// Process-wide settings and drawing flags shared by every graph engine. The options load them; tests reset them.
#include <array>
#include <string>

#include "model/TypesGraphe.h"

struct TreglagesGraphe {
  TsetOptionGraphe OptionGrapheDefaut;
  TColor couleurAxe = couleurs::grisMoyen;
  int widthGrid = 1;
  int tailleTick = 1;
  int taillePoint = 3;
  int tracePointDefaut = 1;  // 0 line, 1 points, 2 both
  int reperePage = 2;        // 0 pen style, 1 marker, 2 colour
  bool imprimanteMonochrome = false;
  int widthEcran = 1;
  double longueurVecteur = 0.06;
  int decalagePseudo3D = 2;
  // uncertainties: drawn, size factor, shape (0 ellipse, 1 error bars, 2 rectangle)
  bool traceIncertitudes = false;
  double coeffIncertitude = 1;
  int formeIncertitude = 0;
  int ordreSpline = 3;
  bool GraduationPi = true;
  bool titreItalique = false;
  int optionsIndicateur = 2;
  TgrapheClipBoard FormatPressePapier = gcPng;

  // reticles (element 0) and page-marker lines (element 1); the chord between the data cursors; texts' background
  std::array<TColor, 2> couleurReticule{couleurs::noir, couleurs::noir};
  std::array<TstylePen, 2> penStyleReticule{psDot, psDot};
  TColor couleurTangente = couleurs::noir;
  TstylePen penStyleTangente = psDot;
  TColor couleurFondReticule = RGB(255, 255, 225);  // tooltip background
  bool tableauValeurs = false;  // the readings grid of the data reticle and tangents ("Tableau de valeurs")
  // text colours of the cursors 1..5: the free reticle red, the data reticle blue
  std::array<TColor, 6> couleurCurseur{couleurs::noir, couleurs::rouge, couleurs::rouge, couleurs::rouge,
                                       couleurs::bleu, couleurs::bleu};
  // tangents: stoichiometric coefficients of the titration (beaker, burette), half length of a single tangent as a
  // fraction of each axis range, factor of stored slopes when values are in SI, colour of the local curves of the
  // automatic method (the host's highlight colour until the options set one)
  int coeffBecher = 1, coeffBurette = 1;
  double largeurTangente = 0.33;
  double coeffPente = 1;
  bool couleurMethodeTangenteDefinie = false;
  TColor couleurMethodeTangente = 0;
  // coordinate labels of curve points: ornament (TmotifTexte), height, frame, opaque background
  int motifIdent = 2;
  int hauteurIdent = 3;
  bool cadreIdent = false, opaqueIdent = false;
  TColor couleurFondIdent = couleurs::blanc;
  TColor couleurLigne = couleurs::bleu;  // new line annotations
  // special traces: sonagram in false colours and its decades of grey (0 linear), exponent of the intensity
  // profile, vectors (how many along a curve, acceleration prolonged, velocity projected, only the points chosen);
  // their colours and the point texts' settings are below
  bool faussesCouleurs = false;
  double decadesSonagramme = 0;
  double gammaIntensite = 1;
  int nbreVecteurs = 64;
  bool prolongeAcceleration = false, projetteVitesse = false, selectionVecteurs = false;
  bool modeleNumerique = false;          // models shown with their parameters' values

  std::array<TColor, 33> couleurPages;
  std::array<TstylePen, 33> stylePages;
  std::array<Tmotif, 33> motifPages;
  std::array<TColor, 7> couleurCoord;  // 1..6
  std::array<Tmotif, 7> motifCoord;    // 1..6
  // colours of the models 1..4 and of the superposed functions 1..4, at index 4 + model (4 - function)
  std::array<TColor, 9> couleurModele{couleurs::sarcelle, couleurs::marron, couleurs::fuchsia, couleurs::marine,
                                      couleurs::blanc,    couleurs::bleu,   couleurs::rouge,   couleurs::pourpre,
                                      couleurs::vert};
  TColor& CouleurModele(int i) { return couleurModele[static_cast<size_t>(i + 4)]; }
  // velocity and acceleration vectors: their fixed colours, used when imposed
  std::array<TColor, 2> couleurVecteur{couleurs::rouge, couleurs::bleu};
  bool couleurVecteurImposee = true;
  // graphs of textual variables: text height in % of the graph (1..8), most texts shown
  int tailleTexteGraphe = 5;
  int nbreTexteMax = 32;
  bool Rappel3 = true;

  TreglagesGraphe();
};

// Flags of the drawing under way (set by the exports for one drawing).
struct TetatDessin {
  int facteurTrait = 1;
  bool enImpression = false, enMonochrome = false, enMetafile = false, enBitmap = false;
  bool logImpossible = false;
};

// The last sound made from a curve, for the Fourier window's player.
struct TsonGraphe {
  std::string NomFichierSon;
  int FrequenceWav = 0;
};

TreglagesGraphe& reglagesGraphe();
TsonGraphe& sonGraphe();
TetatDessin& etatDessin();
void resetReglagesGraphe();
