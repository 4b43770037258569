/*
 * Gathers the French user-visible strings as inline constexpr views over literals: each is a
 * single object however many sources include the header, needs no construction at start-up and
 * stays valid for the whole run.
 */
#pragma once
// The board scope window's and its dialog's texts.
#include <string_view>

inline constexpr std::string_view MsgCaptionOscillo = "Oscillo Arduino/micro:bit";
inline constexpr std::string_view MsgTitreOscilloDlg = "Paramétrage liaison série Arduino";
// Ends in a colon and a space so that the name of the unreachable target can be appended directly.
inline constexpr std::string_view MsgConnexionImpossible = "Impossible de se connecter à : ";
inline constexpr std::string_view MsgHintFech = "Pour Arduino Uno, ne pas dépasser 2 kHz";
inline constexpr std::string_view MsgAideOscillo =
    "Le logiciel s'attend à ce que Arduino envoie des lignes de \n"
    "données, les données étant séparées par des virgules,\n"
    "la première donnée étant le temps qui sera placé en abscisse.\n"
    "La vitesse doit être réglée à x baud par Serial.begin(x);\n"
    "On a prévu une fréquence d'échantillonnage maxi de 100 kHz.\n"
    "Attention, dans la cas de Arduino Uno, elle est limitée à 10 kHZ.\n"
    "Les données sont censées être des entiers positifs sur 10 bits, la \n"
    "conversion se faisant à l'aide de la troisième ligne pour laquelle \n"
    "cette valeur entière est notée V.\n"
    "Exemple conversion vers 0..5V : 5*V/1024\n"
    "Pour le suréchantillonnage, il faut respecter le critère de \n"
    "Shannon (pas de signal carré !)";
