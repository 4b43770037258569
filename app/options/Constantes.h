#pragma once
// The universal constants offered to the expressions: a name, a description and a definition
// ("nom=valeur_unité"), kept in "constante.ini" (one section per constant, keys "hint" and "valeur", in the
// table's order). The program's folder may hold a copy; the user's copy, in the user folder, wins and is the
// one saved.
#include <string>
#include <vector>

inline constexpr const char* NomFichierConstantes = "constante.ini";

struct TconstanteUniv {
  std::string titre, hint, expr;
  bool operator==(const TconstanteUniv&) const = default;
};

// The twelve built-in constants.
const std::vector<TconstanteUniv>& ConstantesDefaut();

// The user's copy when it holds constants, else the program's, else nothing (found false): a file that cannot
// be read or holds no definition does not count.
std::vector<TconstanteUniv> LitConstantes(const std::string& repertoireProgramme,
                                          const std::string& repertoireUtilisateur, bool& trouve);
// The user's copy, written whole; false with a French message when it cannot be (two names that differ only by
// letter case cannot be told apart in the file).
bool SauveConstantes(const std::string& repertoireUtilisateur, const std::vector<TconstanteUniv>& constantes,
                     std::string& erreur);
