#pragma once
// The MathML page of the quantities window: the definitions of the computed quantities and the models as
// presentation MathML (namespace prefix "m:"), built from the core's compiled trees, inside an HTML page.
// Every fragment is well-formed XML: names are escaped, non-ASCII letters kept as themselves (UTF-8) or as numeric
// character references, and every element that needs a fixed number of children (mfrac, msup, msubsup) gets them.
#include <string>
#include <vector>

#include "data/Element.h"

// Trees deeper than this are cut (their deeper part shown as "…"), so that no tree can exhaust the stack.
inline constexpr int ProfondeurMaxMathML = 80;

// The markup of a tree: one element; empty for nil.
std::string ElementVersMathML(Pelement e);
// <m:mi> of a quantity's name.
std::string IdentificateurMathML(const std::string& nom);

// The page, one entry per line, from the quantity table and the models.
std::vector<std::string> PageMathML(const std::string& titre = "Vexmetra");

// The page written as UTF-8 with a BOM, LF lines, into `fichier`: a new file of the private folder renamed over
// it, so that a link planted under that name is replaced, never followed. False with a French message.
bool EcritPageMathML(const std::vector<std::string>& lignes, const std::string& fichier, std::string& erreur);
// The page file of this instance: a name of its own in the private folder, made once; empty when none can be made.
std::string FichierPageMathML();

inline constexpr const char* MsgGrandeursMathML = "Grandeurs";
inline constexpr const char* MsgModelisationMathML = "Modélisation";
inline constexpr const char* MsgEcriturePageMathML = "Impossible d'écrire la page MathML ";

// The tab's texts.
inline constexpr const char* MsgOngletMathPlayer = "MathPlayer";
inline constexpr const char* MsgTelechargerMathPlayer = "En cas de problème, télécharger MathPlayer";
inline constexpr const char* MsgDesactiverMathPlayer = "Désactiver MathPlayer";
