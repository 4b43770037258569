#pragma once
// The settings that the configuration program imposes: the values it holds, its own table of the settings keys
// (its spellings and defaults, not the main program's), and the reader and writer of one settings file over them.
// Plain C++, so that the sanitizer and fuzz builds take it.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "text/Dossiers.h"

class TFichierIni;

inline constexpr std::size_t MaxProgConfig = 10;  // acquisition programs the tool lists
inline constexpr int NbreEntreesPages = 17;        // entry 0: inactive pages, 1 to 16: the pages
inline constexpr int NbreCourbes = 6;

struct TstylePage {
  std::int32_t couleur = 0, pen = 0, point = 0;
};
struct TstyleCourbe {
  std::int32_t couleur = 0, point = 0;
};

// Every value the tool reads and writes. Check boxes are 0 or 1, radio groups the chosen item from 0 (-1: none),
// colours 0x00BBGGRR as signed 32-bit numbers (system colours are negative).
struct TreglagesConfig {
  std::int32_t IncertRect, Clavier, SauvegardeActive, Disposition, NbreDerivee, TaillePoint, WidthEcran,
      OrdreLissage, DegreDerivee, Chiffres, TaillePolice, ModelePourCent, UnitePar, CoeffEllipse, ModeleManuel,
      BlocageOptions, Monochrome, DataTrie, AngleEnDegre, Levenberg, AjusteAutoLin, AjusteAutoGr, Chi2,
      AfficheCorrel, BandeConfiance, Ellipse, Grille, ZeroGradue, GraduationPi, GraduationCm, PenTangente,
      CouleurTangente, PenReticule, CouleurReticule, FondReticule, Copies, TaillePoliceImpr, GrillePrint, PbMemoire,
      XmaxBitmap, YmaxBitmap, Permute, DataModif, SaveCfgAcq, Menus, MathPlayer, Users, Extrapole, TracePoint,
      CouleurNom, CouleurIncert, CouleurBoucle, CouleurExp, TexteGraphe, NbreTexte, CouleurComm, CouleurUnite,
      CouleurResultat, CouleurNonExp, WidthAxe, WidthGrad, WidthCourbe, ModeVideo, ChiffresCorrel;
  std::int32_t CouleurAxe = 0;  // shown in two places, written only under the main program's name
  std::string PoliceGraphe, RepData, RepVideo, RepSon, RepImages, RepTemp, RepGroupe;
  // sorted, letter case ignored only to compare; the paths as chosen
  std::set<std::string, TMoinsCasse> Acquisition;
  std::array<TstylePage, NbreEntreesPages> Pages;
  std::array<TstyleCourbe, NbreCourbes> Courbes;  // curve numbers 1 to 6
  std::array<std::int32_t, 9> Modeles;            // index -4 to 4 at Modeles[index + 4]

  // The values when no file was read.
  TreglagesConfig();
  std::int32_t& Modele(int index) { return Modeles[static_cast<std::size_t>(index + 4)]; }
};

// One row of the key table, in the order the writer writes them.
enum class TgenreConfig { Booleen, Entier, Couleur, Texte, Acquisition, StylesPages, StylesCourbes, Modeles };
struct TcleConfig {
  int numero;
  const char* section;
  const char* cle;
  TgenreConfig genre;
  std::int32_t TreglagesConfig::*entier = nullptr;
  std::string TreglagesConfig::*texte = nullptr;
  // The control's range, applied to what is read; none when mini > maxi (held values taken as read).
  std::int32_t mini = 1, maxi = 0;
  // What a missing or unreadable key gives; the value held keeps when false.
  bool aDefaut = true;
  std::int32_t defaut = 0;
  const char* texteDefaut = "";
  std::int32_t sansFichier = 0;  // the value held when no file was read
  const char* texteSansFichier = "";
  bool lu = true;        // false: written only
  bool inverse = false;  // the file holds the opposite of the check box
  bool ou = false;       // read: true when this key or the one read before it is true
  bool taille = false;   // a font size: made even, 8 to 12, else 10
};
const std::vector<TcleConfig>& TableConfig();
// Written after the table, under the names by which the main program reads those values.
const std::vector<TcleConfig>& TableNomsProgramme();

// Sets the held values from the file in memory; a missing key gives its default, a file holding nothing sets
// the defaults.
void LitIni(const TFichierIni& ini, TreglagesConfig& r);
// Writes every row in order, then the names under which the main program reads some of them; keys that the tool
// does not write stay as they were.
void EcritIni(TFichierIni& ini, const TreglagesConfig& r);

// The same on a file. LitIniFichier: false (values unchanged) when the file cannot be read. EcritIniFichier: the
// file's other keys kept, its folder created when missing, saved atomically; false, the file untouched and the French message naming it when it
// cannot be read or written or is read-only.
bool LitIniFichier(const std::string& nom, TreglagesConfig& r);
bool EcritIniFichier(const std::string& nom, const TreglagesConfig& r, std::string* erreur);
// Deletes the file when it exists; false and the French message naming it when it stays.
bool EffaceIniFichier(const std::string& nom, std::string* erreur);

// Adds a program (an absolute path to an executable file other than the configuration tool) to the list, kept as
// chosen; false when it is refused, already listed (letter case ignored) or when the list is full.
bool AjouteProgConfig(TreglagesConfig& r, const std::string& chemin);
// What the user is told of a program refused: the main program's options dialog's message.
std::string MessageProgrammeRefuse(const std::string& chemin);

// The module sets of the buttons.
inline constexpr std::uint32_t ModulesTous = 0x7FFFFFFF;
inline constexpr std::uint32_t ModulesBiochimie = 0x7FFF97FE;  // all but bits 0, 11, 13 and 14
inline constexpr std::uint32_t ModulesPhysique = 0x7FFFEFFF;   // all but bit 12
// Bits 0 to 17 have a line in the module list.
inline constexpr int NbreModules = 18;

// The derivative arrows: the up arrow while the count is below 11; the down arrow down to the degree's minimum
// (3 for degrees 1 and 2, 5 for 3; a degree outside 1..3 takes the nearest one's).
int MinimumPointsDerivee(int degre);
int PointsDeriveePlus(int nombre);
int PointsDeriveeMoins(int nombre, int degre);
// A degree chosen: the count one step up when below the degree's minimum.
int PointsDeriveePourDegre(int nombre, int degre);
