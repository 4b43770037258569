/*
 * Gathers the French texts shown to the user by the Python tab and by script runs, along with the
 * sample script of a new window. Fixed texts are inline constants, so several sources can include
 * the header and share one definition. Texts that carry a name, a count or a page number are built
 * by small inline functions that return a new string.
 */
#pragma once
#include <cstddef>
#include <string>

// The texts of the Python tab and of the script runs.

inline constexpr const char* NomModulePython = "Vexmetra";
// Also the fallback line written to the output when a traceback cannot be formatted.
inline constexpr const char* MsgErreurScriptPython = "Erreur dans le script Python";
inline constexpr const char* MsgPythonNonTrouve =
    "Python non trouvé ; installer le paquet libpython3.11 (Python 3 de Debian)";
inline constexpr const char* MsgEviterImportEtoile = "Eviter syntaxe from Vexmetra import *";
inline constexpr const char* MsgImportVexmetra = "Pour récupérer les données de Vexmetra\nimport Vexmetra";
inline constexpr const char* MsgRecalculGrandeur = "Tentative de recalculer une grandeur déjà calculée";
inline constexpr const char* MsgShowBloquant =
    "L'utilisation de show() de matplotlib est boquante\nFermer la fenêtre graphique ouverte pour continuer";
inline constexpr const char* MsgScriptInterrompu = "Script Python interrompu : le document reste inchangé";
// Ends with a space, so that a name can be joined to it directly.
inline constexpr const char* MsgTropDeGrandeurs = "Trop de grandeurs : impossible de créer ";
inline constexpr const char* MsgCalculEnCoursPython = "Un calcul est déjà en cours";
// n is the length the script left, points the number of rows wanted: "z", 1 and 5 give "Liste
// Python z trop courte : 1 valeurs pour 5 points".
inline std::string MsgListeTropCourte(const std::string& nom, size_t n, int points) {
  return "Liste Python " + nom + " trop courte : " + std::to_string(n) + " valeurs pour " + std::to_string(points) +
         " points";
}
// element counts from 0, as in the script: a text stored in z[2] is reported as element 2.
inline std::string MsgListePasNombre(const std::string& nom, size_t element) {
  return "Liste Python " + nom + " : l'élément " + std::to_string(element) + " n'est pas un nombre";
}
inline std::string MsgPasUneListe(const std::string& nom) { return "Python " + nom + " n'est pas une liste de nombres"; }
inline std::string MsgConstantePasNombre(const std::string& nom) {
  return "Constante Python " + nom + " : la valeur n'est pas un nombre";
}
// a and b are the names as the document spells them, python the single name both fold to, such as
// the micro sign and the Greek mu.
inline std::string MsgNomsConfondus(const std::string& a, const std::string& b, const std::string& python) {
  return "Les grandeurs " + a + " et " + b + " ont le même nom en Python (" + python + ")";
}
// Starts with a space because it is a suffix: it is appended to another message to tell which page
// failed.
inline std::string MsgPageScript(int page) { return " (page " + std::to_string(page) + ")"; }
// Heads what the script prints for each page of a document of several pages.
inline std::string MsgSortiePage(int page) { return "--- page " + std::to_string(page) + " ---\n"; }

// The tab's controls.
inline constexpr const char* MsgOngletPython = "Python";
inline constexpr const char* MsgCalculerPython = "Calculer";
inline constexpr const char* MsgAidePython = "Aide";
inline constexpr const char* MsgCheminsPython = "Chemins Lib, DLL";
inline constexpr const char* MsgVersionPython = "Version de Python :";
inline constexpr const char* MsgChoixVersionPython = "Choix Python version :";
inline constexpr const char* MsgPythonDll = "Python DLL: ";
inline constexpr const char* MsgPythonChemins = "Lib and Dlls: ";

// The example script of a new window, one line each.
inline constexpr const char* ScriptExemplePython[] = {
    "#Exemple supposant qu'existent deux variables x et y dans Vexmetra",
    "#et qu'il n'y a pas de variable z qui sera donc créée.",
    "import Vexmetra",
    "print(Vexmetra.x)",
    "N=len(Vexmetra.t)",
    "for i in range(0,N) :",
    " Vexmetra.z[i]=Vexmetra.x[i]+Vexmetra.y[i]",
    "print(Vexmetra.z)",
};
