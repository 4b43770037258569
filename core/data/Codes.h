#pragma once
// Codes of the quantity and page tables and the kinds of quantities.
#include <array>
#include <bitset>
#include <cstdint>
#include <string_view>

using TcodeGrandeur = int;  // 0..127
using TCodePage = int;      // 0..32, page 0 is the scratch page
using TCodeParam = int;     // 1..10

constexpr int MaxGrandeurs = 100;        // the document's own quantities, codes 0..99
constexpr int MaxPages = 32;
constexpr int MaxParam = 10;
constexpr int MaxLignes = 1048576;       // rows of a page at most
constexpr int NmesMaxInitial = 2048;     // row capacity of a new page

constexpr TcodeGrandeur cNpoints = 100;
constexpr TcodeGrandeur cFrequence = 121;
constexpr TcodeGrandeur cMuette = 122;
constexpr TcodeGrandeur cIndice = 123;
constexpr TcodeGrandeur cIndicePage = 124;
constexpr TcodeGrandeur cBrouillon = 125;
constexpr TcodeGrandeur cDeltaT = 126;
constexpr TcodeGrandeur grandeurInconnue = 127;
constexpr int NbreSlots = 128;

enum TgenreGrandeur { Variable, Constante, ConstanteGlb, ParamGlb, ParamNormal, ParamDiff1, ParamDiff2, indiceBoucle };

enum TgenreCalcul {
  g_experimentale, g_fonction, g_derivee, g_deriveeSeconde, g_lissageGlissant, g_lissageCentre, g_FreqInst,
  g_RmsInst, g_phaseContinue, g_equation, g_diff1, g_diff2, g_filtrage, g_definitionFiltre, g_retardCorr,
  g_enveloppe, g_harmonique, g_correlation, g_integrale, g_a_affecter, g_forward, g_texte, g_euler, g_decalage,
  g_PythonVar, g_PythonConst
};

// Display names of the kinds (status line of the quantities window, properties dialog); empty for the kinds that
// have none.
inline constexpr std::array<std::string_view, indiceBoucle + 1> NomsGenreGrandeur = {
    "variable", "paramètre", "constante", "", "paramètre", "", "", ""};
inline constexpr std::array<std::string_view, g_PythonConst + 1> NomsGenreCalcul = {
    "expérimentale", "fonction", "dérivée", "dérivée seconde", "lissage glissant", "lissage centré", "", "", "",
    "équation", "équa. diff 1", "équa diff. 2", "filtrage", "filtre", "", "enveloppe", "harmonique", "",
    "intégrale", "", "prédéfinie", "texte", "Euler", "décalage", "Python", "Python"};

enum TgenreMecanique { gm_position, gm_vitesse, gm_acceleration, gm_initial };
enum ToptionCurseur { coX, coY, coPente, coDeltaX, coDeltaY };
enum ToptionCurseurF { gFrequence, gAmplitude };

// Codes (0..255) that a formula reads.
using TsetGrandeur = std::bitset<256>;

// Base of the parameter codes of each kind: a parameter's indexG is its index 1..10 plus this base.
constexpr int BaseParam(TgenreGrandeur genre) {
  return genre == ParamGlb ? 100 : genre == ParamNormal ? 110 : 0;
}
