#pragma once
// The texts of the fit across pages, as the user reads them (the ones shared with the variables graph's fit are in
// graphvar's fit/MessagesModele.h).
inline constexpr const char* MsgSystemeDiff = "Système diff. uniquement";
inline constexpr const char* MsgTropParametresGlb = "Trop de paramètres";
inline constexpr const char* MsgValeurNonDefinieGlb = "Valeur non définie dans la page n° ";
inline constexpr const char* MsgDonneesIncoherentes = "Données non cohérentes avec le modèle";
