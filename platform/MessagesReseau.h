/*
 * Holds the network texts as inline constants; %1 and %2 are the places QString::arg fills, so a
 * rewording must keep them.
 */
#pragma once
// French texts of the network layers (UDP link, HTTP requests, Wi-Fi service).
#include <string_view>

inline constexpr std::string_view MsgAdresseIncorrecte = "Adresse IP incorrecte : %1";
inline constexpr std::string_view MsgPortIncorrect = "Port incorrect";
inline constexpr std::string_view MsgPortUdpUtilise = "Port UDP %1 déjà utilisé";
inline constexpr std::string_view MsgReseauInjoignable = "Carte injoignable : %1";
inline constexpr std::string_view MsgDelaiDepasse = "Pas de réponse de la carte";
inline constexpr std::string_view MsgRedirection = "Redirection non suivie : %1";
inline constexpr std::string_view MsgErreurHttp = "Erreur HTTP %1";
// The size is part of the text and is not filled in.
inline constexpr std::string_view MsgPageCoupee = "Page coupée à 64 Kio";
inline constexpr std::string_view MsgWifiIndisponible = "Service Wi-Fi (NetworkManager) indisponible : %1";
inline constexpr std::string_view MsgWifiAucuneCarte = "Aucune interface Wi-Fi";
// %1 is the network and %2 the service's error; both are given in one arg call, so a "%2" inside a
// network name stays as it is.
inline constexpr std::string_view MsgWifiRefuse = "Connexion au réseau %1 refusée : %2";
inline constexpr std::string_view MsgWifiEchec = "Connexion au réseau %1 impossible";
