/*
 * Holds the captions and hints of the animation panel as compile-time constants, with one help
 * topic number. Being inline, they can be included in several source files and still have a single
 * definition.
 */
#pragma once
// The French texts of the animation panel of the variables graph. A "|" separates a short hint from the long one.
inline constexpr const char* TxtAnimationNone = "Pas d'animation";
// In Qt button and menu texts "&" marks the shortcut letter, here T. The parameter entry uses P,
// so the two choices do not compete for the same key.
inline constexpr const char* TxtAnimationTemps = "Animation=f(&temps)";
inline constexpr const char* TxtAnimationParam = "Animation=f(&param)";
inline constexpr const char* HintDebutBtn = "Premier graphe";
inline constexpr const char* HintRetourRapideBtn = "Animation en décroissant|Animation avec décroissance du paramètre";
inline constexpr const char* HintRetourBtn = "Graphe précédent";
inline constexpr const char* HintStopBtn = "Stop|Arrêt de l'animation";
inline constexpr const char* HintAvanceBtn = "Graphe suivant";
inline constexpr const char* HintAvanceRapideBtn = "Animation en croissant|Animation avec croissance du paramètre";
inline constexpr const char* HintFinBtn = "Dernier graphe";
inline constexpr const char* HintVitesse = "Vitesse|Vitesse de l'animation";
inline constexpr const char* TxtBoucle = "Bouclage";
inline constexpr const char* HintBoucle = "Animation en continu";
inline constexpr const char* TxtTraceAnim = "Trace";
inline constexpr const char* TxtTitreAnim = "Bandeau de valeurs";
inline constexpr const char* TxtLignePoint = "Lignes figées";
// Starting with the separator leaves the short hint empty and gives only the long one.
inline constexpr const char* HintLignePoint = "|Animation des points, les lignes ne sont pas animées";
inline constexpr const char* TxtTempsAnim = "Temps";
inline constexpr const char* TxtOptionsAnim = "Options";
inline constexpr const char* HintOptionsAnim = "Options|Paramétrage des paramètres !";
inline constexpr const char* TxtAideAnim = "Aide";
inline constexpr const char* HintGroupBoxAnim = "|Double clic pour paramètrer";
// This hint and the next give a reason why animation is not available, rather than describing a
// control.
inline constexpr const char* HintModelisationActive = "|Modélisation active => pas d'animation";
inline constexpr const char* HintPasAnimation = "|Plus d'une page ou d'un graphe => pas d'animation";
inline constexpr const char* HintAnimation = "Animation";
// Help topic of the animation.
inline constexpr int AideAnimation = 2;
