#pragma once
// The names dialog's memory ("Définition des noms"): the names, units and descriptions the user gave to imported
// columns, kept in the user settings file under the column's first name (its reference name), offered again at the
// next import of a column of that name. Plain C++; the dialog itself is documents/ui/AffecteNomDlg.
#include <cstddef>
#include <string>
#include <vector>

// One row of the dialog: a variable.
struct TligneNom {
  std::string signification, nom, unite;
};

class TnomsMemorises {
public:
  // The stored entries of the sections "NomMeteo", "UniteMeteo" and "SignifMeteo" of the settings file
  // (dossiers().NomFichierIni when none is given); what cannot be read is left out.
  void Charge(const std::string& fichierIni = {});
  // The variables take their stored names; each gets its row and its stored entry (a new one when its name was
  // never seen).
  void Active();
  // OK: the rows' names and units (and descriptions when editable) go to the variables and to their stored
  // entries, which are written to the settings file; the sorted-rows flag takes tri. False, with the French
  // message in erreur, when a name is not acceptable: nothing is changed then.
  bool Valide(std::string* erreur = nullptr);

  std::vector<std::string> NomRef, NomMeteo, UniteMeteo, SignifMeteo;
  // For row r, the index of its stored entry: a full-width index, whatever the number of entries.
  std::vector<std::size_t> IndexMeteo;
  std::vector<TligneNom> lignes;
  bool signifEditable = false;
  bool tri = false;

private:
  std::string fichier_;
};

inline constexpr const char* SectionNomMeteo = "NomMeteo";
inline constexpr const char* SectionUniteMeteo = "UniteMeteo";
inline constexpr const char* SectionSignifMeteo = "SignifMeteo";
