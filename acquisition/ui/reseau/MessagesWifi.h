/*
 * Gives the French wording of captions, prompts and status lines as compile-time string views.
 * Being inline, each text is one shared object however many sources include it.
 */
#pragma once
// The network board windows' and their dialogs' texts.
#include <string_view>

inline constexpr std::string_view MsgCaptionWifi = "Acquisition par Arduino pour Vexmetra";
inline constexpr std::string_view MsgTitreWifiDlg = "Paramétrage liaison série Arduino";
inline constexpr std::string_view MsgConnexion = "Connexion";
inline constexpr std::string_view MsgDejaConnecte = "Déjà connecté";
inline constexpr std::string_view MsgAucunReseauESP = "Aucun réseau ESP trouvé";
inline constexpr std::string_view MsgChoixReseau = "Réseau de la carte";
inline constexpr std::string_view MsgChoixReseauTexte = "Rejoindre le réseau Wi-Fi de la carte :";
inline constexpr std::string_view MsgRejoindreAuBureau =
    "Rejoindre le réseau Wi-Fi de la carte avec l'outil du bureau, puis cliquer « Déjà connecté ».";
// The %1 is the place QString::arg fills, here with the network's name; a rewording has to keep it
// or the value drops out of the message.
inline constexpr std::string_view MsgAttenteReseau = "Connexion au réseau %1…";
inline constexpr std::string_view MsgConnecteA = "Connecté à %1";
inline constexpr std::string_view MsgEtrangers = "Datagrammes étrangers ignorés : %1";
// Adjacent literals join with nothing between them, so a piece that stops in mid-sentence carries
// its own trailing space.
inline constexpr std::string_view MsgMemoPoint =
    "Le logiciel s'attend à ce que Arduino envoie des lignes de données \npar println(), les données étant séparées "
    "par des virgules.\nLa première donnée sera placée en abscisse.";
// Differs from the point text in its last line: the abscissa is the computer's time, not the first
// value received.
inline constexpr std::string_view MsgMemoTemps =
    "Le logiciel s'attend à ce que Arduino envoie des lignes de données \npar println(), les données étant séparées "
    "par des virgules.\nLe temps est géré par le PC et sera l'abscisse";
inline constexpr std::string_view MsgAdresseCarte = "Adresse de la carte incorrecte : %1";
