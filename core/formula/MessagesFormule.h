/*
 * Holds the French texts shown when a formula or a name is refused, grouped by the stage that
 * finds the fault. The scanner throws them through Echec as an ECompile, whose text compileM
 * copies into ctx().MessageErreur; NomCorrect writes them there directly and returns false.
 */
#pragma once
// French texts of the formula language.
#include "data/MessagesData.h"  // the table's messages, which compilation gives too

// scanner and names
inline constexpr const char* MsgCaractereInterdit = "Caractère interdit";
// Serves a word inside a formula (LitNom) as well as a new quantity name (NomCorrect), both with a
// limit of 32 characters.
inline constexpr const char* MsgIdentificateurTropLong = "Identificateur trop long";
// Thrown by LitTexte when a quote opens while textesPermis is false.
inline constexpr const char* MsgTexteHorsIf = "Texte en dehors d'un IF";
// Concerns <, >, ≤ and ≥ while contexteComparaison is false; CodeOperateur lets '=' through.
inline constexpr const char* MsgOperateurHorsIf = "Opérateur interdit en dehors de IF";
inline constexpr const char* MsgNomVide = "Nom vide";
inline constexpr const char* MsgNomLettre = "Un nom doit commencer par une lettre";
// Given for the exact spellings j, π, Π, pi and Pi.
inline constexpr const char* MsgNomJPi = "Nom interdit (j^2=-1 pi=3.1416)";
inline constexpr const char* MsgNomFonction = "Nom interdit (nom de fonction : Im Re Arg Min Max...)";
// Also covers the names of the cDeltaT and cIndicePage quantities, which NomCorrect tests apart
// from the general search.
inline constexpr const char* MsgNomExistant = "Nom interdit (déjà existant)";
// Given from the second character on; a bad first character gets MsgNomLettre.
inline constexpr const char* MsgCaractereNom = "Caractère interdit dans un nom";

// parser
inline constexpr const char* MsgErreurSyntaxe = "Erreur de syntaxe";
// For a model line with nothing after its sign, compileFormule stores this text and returns false
// instead of throwing.
inline constexpr const char* MsgExpressionVide = "Expression vide";
inline constexpr const char* MsgTropComplique = "Expression trop compliquée";
inline constexpr const char* MsgErreurInterne = "Erreur interne";
inline constexpr const char* MsgManqueParOuvrante = "Manque (";
inline constexpr const char* MsgManqueParFermante = "Manque )";
inline constexpr const char* MsgManqueVirgule = "Manque ,";
// Ends with a colon and a space, ready for text to be appended.
inline constexpr const char* MsgDeuxOperateurs = "Deux opérateurs à la suite : ";
inline constexpr const char* MsgVariableInterdite = "Variable interdite";
// In a model line it serves both the quantity on the left and the abscissa in parentheses, with
// the position set on the faulty name.
inline constexpr const char* MsgVariableInconnue = "Variable non reconnue";
inline constexpr const char* MsgHorsVariables = "Interdit en dehors des variables";
inline constexpr const char* MsgCrochetAttendu = "] attendu";
inline constexpr const char* MsgPageNombre = "page(nombre)";
inline constexpr const char* MsgTropParametres = "Trop de paramètres";
inline constexpr const char* MsgSyntaxeIncertitude = "Syntaxe de l'incertitude type : u(X)";
inline constexpr const char* MsgArgumentIf = "UN argument manquant à IF(condition,si vraie,sifausse)";
inline constexpr const char* MsgSyntaxePieceWise = "Syntaxe PieceWise([test,then],else)";
inline constexpr const char* MsgPosMinMax =
    "Posmin; posmax remplacés par pos(variable;équation;[up|down|mini|maxi])";

// column functions
inline constexpr const char* MsgVariableAttendue = "Variable attendue";
inline constexpr const char* MsgGrandeurTexte = "Calcul impossible avec une grandeur texte";
inline constexpr const char* MsgIsolement =
    "Les fonctions Intg Diff Harm Filtre ... doivent être utilisées isolément";
inline constexpr const char* MsgMuetteExistante = "Nom interdit pour une variable muette (déjà existant)";
inline constexpr const char* MsgSolve = "Manque un paramètre : solve(equation,min,max)";
inline constexpr const char* MsgPageNonPermise = "Fonction page[n] non permise";
inline constexpr const char* MsgPeigne = "Peigne disponible uniquement en mode simulation";

// complex expressions
inline constexpr const char* MsgResultatReel = "Le résultat doit être réel (Re;Im;Arg;Abs)";
inline constexpr const char* MsgFonctionComplexe = "Fonction interdite dans les complexes";
inline constexpr const char* MsgExposantComplexe = "Exposant uniquement entier à l'intérieur des complexes";
inline constexpr const char* MsgOperateurComplexe = "Operateur interdit dans les complexes";

// evaluation
inline constexpr const char* MsgFonctionNonInitialisee = "Fonction non initialisée";
