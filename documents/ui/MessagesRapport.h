/*
 * Holds the French labels, dialog titles, error messages and settings keys shared by the print and
 * LaTeX dialogs, as inline constants that can be included from several sources without duplicate
 * definitions.
 */
#pragma once
// French texts of the print and LaTeX dialogs.
#include <string_view>

inline constexpr std::string_view TxtLatexTitre = "Latex";
inline constexpr std::string_view TxtImpressionTitre = "Impression";
inline constexpr std::string_view TxtExpressions = "Expressions";
// In Qt button and box texts the & is not shown: it makes the next letter the keyboard shortcut,
// here V.
inline constexpr std::string_view TxtVariables = "&Variables";
inline constexpr std::string_view TxtParametres = "&Paramètres";
inline constexpr std::string_view TxtFourier = "Fourier";
inline constexpr std::string_view TxtStatistique = "Statistique";
inline constexpr std::string_view TxtTableau = "Tableau";
inline constexpr std::string_view TxtGraphe = "Graphe";
inline constexpr std::string_view TxtModelisation = "Modélisation";
// The trailing space is part of the text, unlike in TxtTableau.
inline constexpr std::string_view TxtTableauEspace = "Tableau ";
inline constexpr std::string_view TxtOptionsPages = "Options pages";
inline constexpr std::string_view TxtPageCourante = "Page courante";
inline constexpr std::string_view TxtChoixPages = "Choix des pages";
inline constexpr std::string_view TxtPagesBtn = "Choix";
inline constexpr std::string_view TxtPagesBtnAide = "Choix des pages superposées";
inline constexpr std::string_view TxtAbandon = "&Abandon";
inline constexpr std::string_view TxtAide = "Aide";
// LaTeX
inline constexpr std::string_view TxtOptions = "Options";
inline constexpr std::string_view TxtDate = "date";
inline constexpr std::string_view TxtTitre = "Titre";
inline constexpr std::string_view TxtEnregistrer = "&Enregistrer";
// Qt takes the pattern in the parentheses as the filter, so *.tex must stay there if the wording
// changes.
inline constexpr std::string_view TxtFiltreTex = "Fichier TeX (*.tex)";
inline constexpr std::string_view TxtChoixPagesSauver = "Choix des pages à sauver";
// printing
inline constexpr std::string_view TxtImprimer = "&Imprimer";
inline constexpr std::string_view TxtImprimerGB = "Imprimer";
inline constexpr std::string_view TxtDateCourante = "date courante";
inline constexpr std::string_view TxtNomFichier = "nom du fichier";
inline constexpr std::string_view TxtGrilles = "grilles de tableau";
inline constexpr std::string_view TxtNombreCopies = "Nombre de copies";
inline constexpr std::string_view TxtEntete = "En-tête d'impression";
inline constexpr std::string_view TxtImprimante = "Imprimante";
inline constexpr std::string_view TxtParametrer = "Paramétrer...";
inline constexpr std::string_view TxtChoixPagesImprimer = "Choix des pages à imprimer";
// Start of the print job's name; the data file's name is added after a space.
inline constexpr std::string_view TxtTitreJob = "Vexmetra";
// Section of the settings file that holds the print dialog's ticks. It is a stored name, so
// another value would leave the saved ticks unread, even though it equals the window title today.
inline constexpr std::string_view SectionImpression = "Impression";
// Key of the tangent box in that section, stored as well and not shown.
inline constexpr std::string_view CleTangente = "Tangente";
// failures
inline constexpr std::string_view MsgMemoireInsuffisante = "Mémoire insuffisante";
inline constexpr std::string_view MsgErreurInattendue = "Erreur inattendue";
