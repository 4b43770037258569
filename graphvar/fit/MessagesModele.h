/*
 * Gives the modelling code its fixed wording as compile-time C strings, with no logic or state.
 * Some constants are whole sentences; others stop at "=", "(" or "n°" and need a value after them,
 * and a few are pieces of one sentence spread over consecutive constants. Any changed character,
 * even an accent or a trailing space, makes an exact comparison fail.
 */
#pragma once
// The French texts of the modelling: messages, result lines and hints. Tests compare them exactly.
inline constexpr const char* MsgMaxModeles = "Nombre maximum de modèles : 4";
inline constexpr const char* MsgMemeType =
    "Les modèles doivent être de même type : fonction OU équa. diff. d'ordre 1 OU 2";
inline constexpr const char* MsgModifGraphe = "Modification du graphe selon modèle ?";
inline constexpr const char* MsgNbreValeurs = "Modélisation impossible : nombre de valeurs < nombre de paramètres";
inline constexpr const char* MsgHorsDomaine = "Fonction hors de son domaine de définition";
inline constexpr const char* MsgErreurCalcul = "Erreur de calcul";
inline constexpr const char* MsgDivergence = "Divergence de la modélisation";
// The count is part of the literal, so it does not follow a change of the iteration limit.
inline constexpr const char* MsgArret32 = "Arrêt de la modélisation au bout de 32 itérations";
inline constexpr const char* MsgDonneesNulles = "Données nulles : pas de modélisation";
inline constexpr const char* MsgEcartGrand = "Ecart modèle-expérience très grand vérifier vos paramètres";
inline constexpr const char* MsgInitialise = "|Initialise";

// memo changed
inline constexpr const char* LigneOptimisation1 = "Optimisation des paramètres";
inline constexpr const char* LigneOptimisation2 = "à effectuer";
inline constexpr const char* LigneOptimisation3 = "cliquer sur le bouton \"coche rouge\"";

// results
inline constexpr const char* TexteEcart = "Ecart données-modèle";
inline constexpr const char* TexteChi2 = "Chi2/(N-p)=";
inline constexpr const char* HintChi2 = "Devrait être proche de 1";
inline constexpr const char* TexteEcartType = "Ecart-type sur ";
inline constexpr const char* TexteCorrelation = "Coeff. corrélation";
// The parenthesis stays open: whoever appends the value must also close it.
inline constexpr const char* TexteValeurP = "Valeur-p(";
inline constexpr const char* TextePointIgnore = "Un point non pris en compte : n°";
inline constexpr const char* TexteIntersection = "Intersection";
inline constexpr const char* TexteIntervalle95 = "Intervalle de confiance à 95%";
inline constexpr const char* TexteIncertType = "Incertitude-type";
inline constexpr const char* TexteEgalZero = "=0 ?";
inline constexpr const char* HintH0 = "H0 : ";
inline constexpr const char* HintProba = "Proba(modélisation|H0) = ";
// First of three pieces that read as one text only in the order TexteManuel1, 2, 3; rewording one
// means rereading all three.
inline constexpr const char* TexteManuel1 = "Résultat d'un réglage manuel";
inline constexpr const char* TexteManuel2 = "des paramètres. Pour optimiser,";
inline constexpr const char* TexteManuel3 = "cliquer sur ajuster";
inline constexpr const char* TexteResidus = "Résidus aléatoires ?";
inline constexpr const char* HintResidus = "H0 : les résidus sont aléatoires";
