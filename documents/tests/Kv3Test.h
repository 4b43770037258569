#pragma once
// What the kv3 tests share: a fresh document and window contract per test, the document of the golden fixture,
// and the comparison of two documents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../core/tests/fileio/DossierTemp.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/kv3/EcritureKv3.h"
#include "documents/FenetresDocument.h"
#include "documents/kv3/FichierKv3.h"
#include "fileio/FichierTexte.h"

inline const std::string DossierDonnees = std::string(VEX_SOURCE_DIR) + "/documents/tests/data/";

// Every test starts from an empty document, the in-memory window texts and no window.
class Kv3 : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    SetTextesDocument(nullptr);
    SetGrapheVariabDocument(nullptr);
    SetListeIndicateursDocument(nullptr);
    SetDialogueFusion({});
    for (int s = 0; s < 6; ++s) EnregistreSectionFenetre(static_cast<TsectionFenetre>(s), nullptr);
    kv3::reglageRangees() = {};
  }
  void TearDown() override { SetUp(); }
  TDialoguesMemoire& dialogues() { return dialoguesParDefaut(); }
  TDossierTemp dossier;
};

inline Tgrandeur& G(const std::string& nom) { return *ctx().grandeurs[IndexNom(nom)]; }
inline Tpage& P(int p) { return *ctx().pages[p]; }
inline double& V(int p, const std::string& nom, int r) { return (*P(p).ValeurVar[IndexNom(nom)])[r]; }

// A quantity of the golden document.
inline TcodeGrandeur Ajoute(const std::string& nom, TgenreGrandeur genre, TgenreCalcul calcul, const std::string& unite) {
  const TcodeGrandeur code = AjouteGrandeurExp(nom, genre);
  Tgrandeur& g = *ctx().grandeurs[code];
  g.fonct->genreC = calcul;
  if (!unite.empty()) g.SetNomUnite(unite);
  MajListesGrandeurs();
  return code;
}

// The document that documents/tests/data/essai.kv3 (gen_kv3.py) describes, built in memory.
void ConstruitEssai();
// Reads a document file into an emptied document, as the main window does.
bool Ouvre(const std::string& nom);
// Expects the two documents' saved content to be equal: the second is the current one, the first a save of it.
void AttendMemeDocument(const std::string& premier, const std::string& second);
