/*
 * Holds the French wording as inline constexpr string views, so that several sources can include
 * it and still share a single definition of each text. The views point at string literals, which
 * live as long as the program, so no text has to be copied to stay valid. PagesDlg.cpp and
 * SelectionDlg.cpp turn them into QString with qs when they build or refill their widgets. In a
 * button caption Qt reads an ampersand as the mark of the shortcut letter and does not display it.
 */
#pragma once
// French texts of the selection dialogs and of the dialogs that rebuild pages.
#include <string_view>

// buttons shared by the dialogs
inline constexpr std::string_view MsgBtnOK = "&OK";
// Qt makes Alt+A press this button; moving the ampersand moves the shortcut.
inline constexpr std::string_view MsgBtnAbandon = "&Abandon";

// choice of one quantity
inline constexpr std::string_view MsgSuppression = "Suppression";
// From here to MsgPhaseLigne2 the texts go by three, a window title and two lines below it.
// TSuppressionDlg::FormActivate puts each trio in one row of a table and picks the row by the
// operation.
inline constexpr std::string_view MsgSuppressionGrandeur = "Suppression d'une grandeur";
// These two lines tell the user why calculated quantities are absent from the deletion list: only
// experimental and text ones are offered there.
inline constexpr std::string_view MsgSupprLigne1 = "les variables calculées sont supprimées";
inline constexpr std::string_view MsgSupprLigne2 = "en supprimant la ligne du mémo expression";
inline constexpr std::string_view MsgTriVariable = "Tri des données selon une variable";
inline constexpr std::string_view MsgTriVarLigne1 = "Tri des données";
inline constexpr std::string_view MsgTriVarLigne2 = "selon la variable sélectionnée";
inline constexpr std::string_view MsgTriPage = "Tri des pages selon un paramètre";
inline constexpr std::string_view MsgTriPageLigne1 = "tri des pages";
inline constexpr std::string_view MsgTriPageLigne2 = "selon le paramètre sélectionné";
inline constexpr std::string_view MsgPhaseContinue = "Phase continue";
inline constexpr std::string_view MsgPhaseLigne1 = "rend continue la variable sélectionnée";
inline constexpr std::string_view MsgPhaseLigne2 = "en effectuant un modulo 360°";
inline constexpr std::string_view MsgNePlusTrier = "Ne plus trier les données ensuite";
// QString::arg replaces %1 by the name, so a quantity U gives "Suppression de U". Without the
// marker the question would no longer say what is about to be deleted.
inline constexpr std::string_view MsgSuppressionDe = "Suppression de %1";

// choice of pages and of the constants shown
inline constexpr std::string_view MsgChoixPagesActives = "Choix des pages actives";
inline constexpr std::string_view MsgChoixPagesRegrouper = "Choix des pages à regrouper en une seule";
inline constexpr std::string_view MsgRegroupeNeSuperposePas = "Attention : regroupe ne superpose pas";
inline constexpr std::string_view MsgCocherTout = "Cocher &tout";
inline constexpr std::string_view MsgCocherUne = "Cocher &une";
// The two "OK pour" buttons apply their choice and close the dialog, whereas the two "Cocher"
// buttons change only the ticks.
inline constexpr std::string_view MsgOKPourTout = "OK pour &tout";
inline constexpr std::string_view MsgOKPourUne = "OK pour &une";
inline constexpr std::string_view MsgParametresAfficher = "Paramètres à afficher";

// calculated page
inline constexpr std::string_view MsgCreationPageCalculee = "Création d'une page calculée";
inline constexpr std::string_view MsgTypeCalcul = "Type de calcul";
inline constexpr std::string_view MsgExpressionNouvellePage = "Expression de la nouvelle page";
// Pages are called by number. With 6, 3 and 4 on pages 1, 2 and 3 the example gives 6/3+2*4 = 10.
inline constexpr std::string_view MsgParExemplePage = "par ex. : page(1)/page(2)+2*page(3)";
inline constexpr std::string_view MsgGrandeurCommune = "Grandeur commune : ";

// copies, resampling, distribution
inline constexpr std::string_view MsgRecopiePage = "Recopie d'une page";
inline constexpr std::string_view MsgNumeroPageRecopier = "Numéro de la page à recopier";
inline constexpr std::string_view MsgNombrePagesCreer = "Nombre de pages à créer";
inline constexpr std::string_view MsgChangementNombrePoints = "Changement du nombre de points";
inline constexpr std::string_view MsgNombreActuel = "Nombre actuel";
inline constexpr std::string_view MsgNouveauNombre = "Nouveau nombre";
inline constexpr std::string_view MsgNombreDePoints = "Nombre de points";
inline constexpr std::string_view MsgUnPointSur = "Un point sur";
inline constexpr std::string_view MsgReechantillonnage = "Rééchantillonnage";
// The final space is part of the text, as a value follows it on the same row.
inline constexpr std::string_view MsgReechantillonnageSelon = "Rééchantillonnage selon ";
inline constexpr std::string_view MsgDeLaPage = "de la page ";
inline constexpr std::string_view MsgDistribution = "Distribution des variables d'une page en plusieurs pages";
inline constexpr std::string_view MsgGrandeursConserver = "Grandeurs à conserver dans chaque page";
inline constexpr std::string_view MsgHintCocherParametres = "Cocher les paramètres à conserver";

// Pages menu
inline constexpr std::string_view MsgMenuTrier = "&Trier";
inline constexpr std::string_view MsgMenuSelectionner = "Se&lectionner";
inline constexpr std::string_view MsgMenuGrouper = "&Grouper";
inline constexpr std::string_view MsgMenuCalculerPage = "&Calculer page";
inline constexpr std::string_view MsgMenuRecopierPage = "&Recopier page";
inline constexpr std::string_view MsgMenuDistribuer = "&Distribuer";
inline constexpr std::string_view MsgMenuReechantillonner = "Rééchantillonner";

// quantities window commands
inline constexpr std::string_view MsgBtnSupColonne = "Sup. colonne";
inline constexpr std::string_view MsgBtnSupprimer = "Supprimer";
inline constexpr std::string_view MsgBtnContinuite = "Continuité";
// The bar separates a short wording from a longer one in the same string.
inline constexpr std::string_view MsgHintTrierDonnees = "Trier données|Trier les données selon la grandeur courante";
inline constexpr std::string_view MsgHintTrierPage = "Trier page|Trier les pages selon un paramètre";
