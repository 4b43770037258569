#pragma once
// What the exchange tests share: an empty document, the in-memory window texts, an empty host and a private
// settings file per test.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../core/tests/fileio/DossierTemp.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "documents/FenetresDocument.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"

class Echange : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    SetTextesDocument(nullptr);
    textes().memoGrandeurs.clear();
    hoteEchange() = {};
    dossiers().NomFichierIni = dossier / "Vexmetra.ini";
  }
  void TearDown() override {
    hoteEchange() = {};
    ResetContexte();
  }
  static TTextesDocumentMemoire& textes() { return static_cast<TTextesDocumentMemoire&>(textesDocument()); }
  static TDialoguesMemoire& dialogues() { return dialoguesParDefaut(); }
  // A new document from the text, as the clipboard import parses it.
  bool Lit(const std::string& texte) {
    RazDonnees();
    e.DefinitTexte(texte);
    return e.LitDonnees();
  }
  TechangeTableau e;
  TDossierTemp dossier;
};

inline Tgrandeur& Gr(const std::string& nom) { return *ctx().grandeurs[IndexNom(nom)]; }
inline double Val(const std::string& nom, int r, int p = 1) { return (*ctx().pages[p]->ValeurVar[IndexNom(nom)])[r]; }
inline double Inc(const std::string& nom, int r, int p = 1) { return (*ctx().pages[p]->IncertVar[IndexNom(nom)])[r]; }
inline std::vector<std::string> Noms() {
  std::vector<std::string> n;
  for (int k = 0; k < ctx().NbGrandeurs; ++k) n.push_back(ctx().grandeurs[k]->nom);
  return n;
}

// The values a reference script wrote beside a file: one row per line, "nan" for a missing value.
inline std::vector<std::vector<double>> ValeursAttendues(const std::string& fichier) {
  std::ifstream f(fichier);
  std::vector<std::vector<double>> r;
  for (std::string ligne; std::getline(f, ligne);) {
    std::istringstream l(ligne);
    r.emplace_back();
    for (std::string t; l >> t;) r.back().push_back(t == "nan" ? NaN : StrToFloatPoint(t));
  }
  return r;
}
