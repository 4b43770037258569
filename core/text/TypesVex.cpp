/*
 * Constant tables read by position, most of them indexed by an enum of the header. Their order
 * must follow the enumerators: index 9 is nulle, with factor 1.0 and an empty exponent.
 */
#include "text/TypesVex.h"

const std::array<double, NbreCoefUnite> CoefUnite = {
  1e-27, 1e-24, 1e-21, 1e-18, 1e-15, 1e-12, 1e-9, 1e-6, 1e-3, 1.0,
  1e3, 1e6, 1e9, 1e12, 1e15, 1e18, 1e21, 1e24, 1e27};

const std::array<std::string_view, NbreCoefUnite> ExposantCoefUnite = {
  "E-27", "E-24", "E-21", "E-18", "E-15", "E-12", "E-9", "E-6", "E-3", "",
  "E+3", "E+6", "E+9", "E+12", "E+15", "E+18", "E+21", "E+24", "E+27"};

// Micro is U+00B5, not Greek mu U+03BC, and nulle is a blank, not an empty text.
const std::array<std::string_view, NbreCoefUnite> LettresPrefixe = {
  "", "y", "z", "a", "f", "p", "n", "\u00B5", "m", " ",
  "k", "M", "G", "T", "P", "E", "Z", "Y", ""};

const std::array<std::string_view, 8> NomsLigneRappel = {
  "Equivalences", "Tangentes", "Valeurs du modèle", "Réticules", "Equivalences", "Delta X", "Delta Y", "Pente"};

const std::array<std::string_view, 12> NomsSourceAcquisition = {
  "CLAVIER", "FICHIER", "EXTERNE", "PRESSE-PAPIER", "RS232", "SIMULATION",
  "VIDEO", "SON", "CHRONOPHOTO", "COURBES", "ARDUINO", "OSCILLOARDUINO"};
