#pragma once
// The settings files (.ini) of both programs, held in memory: sections in file order with their keys, section
// and key names compared without case (ASCII and Latin-1 letters). Read as UTF-16 after its signature, as UTF-8,
// or as Windows-1252 when the file is not valid UTF-8; written as UTF-8 with LF, atomically. Comment and blank
// lines are kept.
#include <string>
#include <string_view>
#include <vector>

class TFichierIni {
public:
  TFichierIni() = default;
  // Loads the file when it exists (see Charge); the name is kept for Sauve in any case.
  explicit TFichierIni(std::string nom);

  // Replaces the content by the file's; false (content empty, French message) when it cannot be read.
  bool Charge(const std::string& nom, std::string* erreur = nullptr);
  void ChargeTexte(std::string_view octets);
  std::string Texte() const;
  // Saves to Nom(); false (and the French message) on failure, the file on disk then unchanged.
  bool Sauve(std::string* erreur = nullptr) const;
  const std::string& Nom() const { return nom_; }
  void DefinitNom(std::string nom) { nom_ = std::move(nom); }

  std::vector<std::string> Sections() const;
  bool SectionExiste(std::string_view section) const;
  std::vector<std::string> Cles(std::string_view section) const;
  bool CleExiste(std::string_view section, std::string_view cle) const;

  std::string LitTexte(std::string_view section, std::string_view cle, std::string_view defaut = {}) const;
  // Decimal, or hexadecimal after "$" or "0x"; the default when the text is not an integer.
  long long LitEntier(std::string_view section, std::string_view cle, long long defaut) const;
  // An integer other than 0.
  bool LitBooleen(std::string_view section, std::string_view cle, bool defaut) const;

  void EcritTexte(std::string_view section, std::string_view cle, std::string_view valeur);
  void EcritEntier(std::string_view section, std::string_view cle, long long valeur);
  void EcritBooleen(std::string_view section, std::string_view cle, bool valeur);
  // With '.' and as many digits as needed to read back the same value.
  void EcritReel(std::string_view section, std::string_view cle, double valeur);
  void EffaceSection(std::string_view section);
  void EffaceCle(std::string_view section, std::string_view cle);

private:
  struct TEntree {
    std::string cle;  // empty for a comment or blank line, kept as it was in brut
    std::string pli;  // the key folded for comparisons
    std::string valeur;
    std::string brut;
  };
  struct TSection {
    std::string nom;
    std::string pli;
    std::vector<TEntree> entrees;
  };
  const TSection* Cherche(std::string_view section) const;
  TSection& Section(std::string_view section);
  const TEntree* Entree(std::string_view section, std::string_view cle) const;

  std::string nom_;
  TSection entete_;  // lines before the first section
  std::vector<TSection> sections_;
};

// A section or key name as it is compared: lower case for ASCII and the Latin-1 capitals.
std::string PlieNomIni(std::string_view nom);

// The key's text read as a real ('.' or ','); the default when the key is missing or empty, NaN when the text
// is not a number.
double LitReelIni(const TFichierIni& ini, std::string_view section, std::string_view cle, double defaut);
