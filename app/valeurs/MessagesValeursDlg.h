/*
 * Holds the French wording of the dialogs and of the quantities window as compile-time string
 * views, so the code that builds widgets refers to names instead of literals. inline gives one
 * definition however many sources include the header. Several texts are only part of what is
 * displayed: some begin or end with a blank because they are joined to another text, others carry
 * a mark such as %1, & or | that the reading code or Qt must handle. Spacing and marks therefore
 * belong to the value and must survive a rewording.
 */
#pragma once
// French texts of the quantities window's palette, printing and copies, and of the new-quantity and
// quantity-properties dialogs.
#include <string_view>

#include "app/pages/MessagesPagesDlg.h"  // MsgBtnOK, MsgBtnAbandon

// palette
inline constexpr std::string_view MsgPaletteConstantes = "Constantes";
inline constexpr std::string_view MsgPaletteStatistique = "Statistique";
inline constexpr std::string_view MsgPaletteClassiques = "Classiques";
inline constexpr std::string_view MsgPaletteSignal = "Signal";
inline constexpr std::string_view MsgPaletteAutres = "Autres";
inline constexpr std::string_view MsgPaletteProgramme = "Programme";
inline constexpr std::string_view MsgPaletteGrandeurs = "Grandeurs";
inline constexpr std::string_view MsgPaletteGrec = "Grec";
inline constexpr std::string_view MsgCliquerInserer = "cliquer pour insérer";
// "%1 va de 0 à %2-1" with the row-index and point-count names
inline constexpr std::string_view MsgIndiceVaDe = "%1 va de 0 à %2-1";
inline constexpr std::string_view MsgSignifieValeur = " signifie valeur de x au point i";

// tool bars and pop-up menus of the quantities window
inline constexpr std::string_view MsgBtnAjouter = "Ajouter";
inline constexpr std::string_view MsgBtnImprimer = "Imprimer";
inline constexpr std::string_view MsgBtnCopier = "Copier";
// Qt takes the letter after & as the keyboard mnemonic and does not display the sign itself; a
// visible & would have to be doubled.
inline constexpr std::string_view MsgItemCreerGrandeur = "&Créer grandeur";
inline constexpr std::string_view MsgItemMiseAJour = "Mise à jour";
inline constexpr std::string_view MsgItemCopier = "Copier";
inline constexpr std::string_view MsgItemColler = "Coller";
inline constexpr std::string_view MsgItemCopierTableau = "Copier tableau";
// Two texts in one, cut at the bar: the short hint first, the longer explanation after it.
inline constexpr std::string_view MsgHintAjouter = "Ajouter|Créer une grandeur";
inline constexpr std::string_view MsgHintCopier = "Copier|Copier dans le presse-papiers au format texte enrichi";

// printing
inline constexpr std::string_view MsgImpressionTableauVariables = "Impression du tableau des variables";

// new quantity dialog
inline constexpr std::string_view MsgTitreNewVar = "Création d'une grandeur";
inline constexpr std::string_view MsgTypeGrandeur = "Type de grandeur";
inline constexpr std::string_view MsgGenreVariableExp = "&Variable exp.";
inline constexpr std::string_view MsgGenreParametreExp = "&Paramètre exp.";
inline constexpr std::string_view MsgGenreGrandeurCalc = "&Grandeur calc.";
inline constexpr std::string_view MsgGenreDerivee = "&Dérivée";
inline constexpr std::string_view MsgGenreIntegrale = "&Intégrale";
inline constexpr std::string_view MsgGenreLissage = "&Lissage";
inline constexpr std::string_view MsgGenreVariableTexte = "Variable texte";
inline constexpr std::string_view MsgSymboleGrandeur = "Symbole de la grandeur";
inline constexpr std::string_view MsgUniteGrandeur = "Unité de la grandeur";
inline constexpr std::string_view MsgCommentaireGrandeur = "Commentaire";
inline constexpr std::string_view MsgGenerationAuto = "Génération auto.";
inline constexpr std::string_view MsgHintParametre = "Taper une fonction de iPage";
// iPage counts from 1, so the pages get 1*2+1=3, 2*2+1=5, 3*2+1=7.
inline constexpr std::string_view MsgExempleGeneration = "Ex: iPage*2+1 génére 3, 5, 7 ...";
inline constexpr std::string_view MsgNombrePages = "Nombre de pages";
inline constexpr std::string_view MsgExpressionFonction = "Expression de la fonction";
inline constexpr std::string_view MsgMethodeEuler = "Méthode d'Euler";
inline constexpr std::string_view MsgHintEuler = "Equa. diff. du premier ordre ";
inline constexpr std::string_view MsgValeurInitiale = "Valeur initiale";
inline constexpr std::string_view MsgCompleterParentheses = "Complèter entre les parenthèses";
inline constexpr std::string_view MsgOptions = "Options";
inline constexpr std::string_view MsgNombrePoints = "Nombre de points";
inline constexpr std::string_view MsgLissage = "Lissage";
inline constexpr std::string_view MsgAffine = "Affine";
inline constexpr std::string_view MsgParabolique = "Parabolique";
inline constexpr std::string_view MsgPointInitial = "point initial";
inline constexpr std::string_view MsgPointCourant = "point courant";
inline constexpr std::string_view MsgVariableALisser = "Variable à lisser";
inline constexpr std::string_view MsgOrdreLissageNewVar = "Ordre de lissage";
// Put into the error message as well as displayed, so that the creation of an experimental
// variable stops there.
inline constexpr std::string_view MsgDonneesNonModifiables = "Données non modifiables (voir Options Acquisition)";
// A yes unticks the automatic generation, and the creation goes on with a plain experimental
// parameter; a no leaves the empty expression as an error.
inline constexpr std::string_view MsgPasExpressionGeneration = "Pas d'expression. Désactiver génération auto ?";
inline constexpr std::string_view MsgGrandeurNonNumerique = "Utilisation d'une grandeur non numérique";
// The new-quantity dialog stores this without displaying it: any non-empty error message stops the
// creation, here after a no to the question just above.
inline constexpr std::string_view MsgVariableNonNumerique = "Variable non numérique";

// quantity properties dialog
inline constexpr std::string_view MsgTitreModif = "Grandeurs";
inline constexpr std::string_view MsgFormat = "Format";
// From here to the hexadecimal one, the formats are listed in the order of TnombreFormat.
// TModifDlg converts the row of its list directly into a format, so a new format needs the same
// place in both.
inline constexpr std::string_view MsgFormatDefaut = "Défaut";
inline constexpr std::string_view MsgFormatExponentiel = "Exponentiel";
inline constexpr std::string_view MsgFormatFixe = "Fixe";
inline constexpr std::string_view MsgFormatDuree = "s -> hh:mm:ss";
inline constexpr std::string_view MsgFormatDateHeure = "Date et heure";
inline constexpr std::string_view MsgFormatDate = "Date";
inline constexpr std::string_view MsgFormatHeure = "Heure";
inline constexpr std::string_view MsgFormatDegreMinute = "Degré minute ";
inline constexpr std::string_view MsgFormatBinaire = "Binaire";
inline constexpr std::string_view MsgFormatHexa = "Hexa";
// Ends with a blank because the unit of the precision box follows it: "Nombre de " and "bits" give
// "Nombre de bits".
inline constexpr std::string_view MsgNombreDe = "Nombre de ";
inline constexpr std::string_view MsgChiffres = "chiffres";
inline constexpr std::string_view MsgDecimales = "décimales";
inline constexpr std::string_view MsgBits = "bits";
inline constexpr std::string_view MsgEtiquetteCommentaire = "Etiquette de graphe = commentaire";
inline constexpr std::string_view MsgIncertitudeType = "Incertitude-type";
// The short hint before the bar is empty here; the dialog drops the first character to get its
// tool tip, so the bar must stay in front.
inline constexpr std::string_view MsgHintIncertitude = "|Expression de l'incertitude";
inline constexpr std::string_view MsgDeuxiemeIncertitude = "Deuxième incertitude (A vs. B)";
inline constexpr std::string_view MsgHintDeuxiemeIncertitude =
    "|Deuxième cause d'incertitude (par ex. type B vs type A)";
inline constexpr std::string_view MsgCalculAutomatique = "Calcul automatique";
inline constexpr std::string_view MsgExpressionRemplissage = "Expression";
// One sentence on two labels: it breaks after "la " and the next text goes on with "grandeur".
inline constexpr std::string_view MsgDonnerExpression1 = "Donner l'expression pour remplir automatiquement la ";
inline constexpr std::string_view MsgDonnerExpression2 = "grandeur, ceci uniquement dans la page courante";
inline constexpr std::string_view MsgPrecautions = "A utiliser avec précautions !";
inline constexpr std::string_view MsgFigerGrandeur = "Figer la grandeur calculée";
inline constexpr std::string_view MsgHintFiger = "Convertit la grandeur calculée en une grandeur expérimentale";
inline constexpr std::string_view MsgVariableControleSimulation = "Variable de contrôle de la simulation";
// Appended to the compiler's own message, hence the blank in front.
inline constexpr std::string_view MsgDansIncertitudes = " dans incertitudes";
// Asked before an expression overwrites measured values of the current page; only a yes lets the
// filling go on.
inline constexpr std::string_view MsgCalculGrandeurExp = "Calcul d'une grandeur expérimentale ?!";
inline constexpr std::string_view MsgErreurExpression = "Erreur dans l'expression";
// Asked before a computed quantity loses its formula and becomes data.
inline constexpr std::string_view MsgConversionGrandeur =
    "Conversion d'une grandeur calculée en grandeur expérimentale ?!";
