/*
 * Follows a document from its name to the function that reads or writes it. The upper-cased
 * extension, with the Pasco flag, selects a reader kind, and the registry then runs whatever
 * function was registered for that kind. Readers and writers are registered separately, and a kind
 * without a function gives false plus a message. The registry is shared by the tests, so the
 * fixture empties it around each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/demarrage/Programme.h"
#include "app/demarrage/RegistreFichiers.h"
#include "base/Services.h"
#include "data/Contexte.h"

namespace {

class Registre : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    VideRegistreFichiers();
  }
  // The functions registered below capture locals of their test by reference, so they must not
  // stay in the registry once the test body has ended.
  void TearDown() override {
    VideRegistreFichiers();
    resetServices();
  }
};

// Only a dot after the last slash counts, and the last one wins: x.Tar.Gz gives .GZ, /a.b/essai
// gives nothing. A leading dot counts too, so .cache is all extension.
TEST_F(Registre, UpperCasedExtension) {
  struct Cas {
    const char* nom;
    const char* ext;
  } cas[] = {{"/a/b/essai.kv3", ".KV3"}, {"essai", ""},          {"/a.b/essai", ""},
             {"x.Tar.Gz", ".GZ"},       {"/a/b/.cache", ".CACHE"}, {"données.csv", ".CSV"}};
  for (const auto& c : cas) EXPECT_EQ(ExtensionMajuscule(c.nom), c.ext) << c.nom;
}

// The Pasco flag changes the reader for .TXT alone: Csv with it, Tableur without. The .CSV and
// .DAT rows are tried with both values to show that it leaves them as they are.
TEST_F(Registre, DispatchByExtensionAndPascoLayout) {
  using L = TgenreLecteur;
  struct Cas {
    const char* ext;
    bool pasco;
    L lecteur;
  } cas[] = {
      {".KV3", false, L::Kv3},     {".KVD", false, L::Kvd},     {".CSV", false, L::Csv},
      {".CSV", true, L::Csv},      {".CPT", false, L::Cpt},     {".EPS", false, L::Eps},
      {".KVX", false, L::Kvx},     {".LAB", false, L::Lab},     {".XMBL", false, L::Vernier},
      {".CMBL", false, L::Vernier}, {".QMBL", false, L::Vernier}, {".AVI", false, L::Video},
      {".MP4", false, L::Video},   {".MPEG", false, L::Video},  {".M4V", false, L::Tableur},
      {".WAV", false, L::Son},     {".MP3", false, L::Son},     {".XML", false, L::VOTable},
      {".BMP", false, L::Image},   {".JPEG", false, L::Image},  {".FIT", false, L::Fits},
      {".FITS", false, L::Fits},   {".H5", false, L::Hdf5},     {".TXT", true, L::Csv},
      {".TXT", false, L::Tableur}, {".DAT", false, L::Tableur}, {".DAT", true, L::Tableur},
  };
  for (const auto& c : cas) EXPECT_EQ(ChoixLecteur(c.ext, c.pasco), c.lecteur) << c.ext << " " << c.pasco;
}

TEST_F(Registre, RowsRunTheirFunctionOrSayTheyCannot) {
  std::vector<std::pair<std::string, bool>> appels;
  EnregistreLecteur(TgenreLecteur::Csv, [&](const std::string& nom, bool pasco) {
    appels.emplace_back(nom, pasco);
    return true;
  });
  EXPECT_TRUE(LecteurPresent(TgenreLecteur::Csv));
  EXPECT_TRUE(LitAvecLecteur(TgenreLecteur::Csv, "/d/mesures.txt", true));
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0], std::make_pair(std::string("/d/mesures.txt"), true));

  // A missing reader leaves its message in the context for the caller to show, whereas a missing
  // writer, below, reports through the error dialog.
  EXPECT_FALSE(LecteurPresent(TgenreLecteur::Kvd));
  EXPECT_FALSE(LitAvecLecteur(TgenreLecteur::Kvd, "/d/ancien.kvd", false));
  EXPECT_EQ(ctx().MessageLecture, "Cette version ne lit pas encore les fichiers .KVD");

  auto& dialogues = dialoguesParDefaut();
  EXPECT_FALSE(EcritAvecEcrivain(TgenreEcrivain::Kvx, "/d/essai.kvx"));
  ASSERT_EQ(dialogues.erreurs.size(), 1u);
  EXPECT_EQ(dialogues.erreurs[0], "Cette version n'écrit pas encore les fichiers .KVX");
  std::string ecrit;
  // Returns false on purpose: the result must come back unchanged, and since a missing writer also
  // gives false, only the recorded name proves that the function ran.
  EnregistreEcrivain(TgenreEcrivain::Kvx, [&](const std::string& nom) {
    ecrit = nom;
    return false;
  });
  EXPECT_FALSE(EcritAvecEcrivain(TgenreEcrivain::Kvx, "/d/essai.kvx"));
  EXPECT_EQ(ecrit, "/d/essai.kvx");
}

// SetUp emptied the registry, so each kind found here was put there by EnregistreFormatsDocuments.
// The Video, Son and Image kinds are not checked.
TEST_F(Registre, TheProgramFillsTheRowsWhoseReadersExist) {
  EnregistreFormatsDocuments();
  for (TgenreLecteur g : {TgenreLecteur::Kv3, TgenreLecteur::Fits, TgenreLecteur::Cpt, TgenreLecteur::Eps,
                          TgenreLecteur::VOTable, TgenreLecteur::Kvx, TgenreLecteur::Kvd, TgenreLecteur::Lab,
                          TgenreLecteur::Csv, TgenreLecteur::Vernier, TgenreLecteur::Hdf5, TgenreLecteur::Tableur})
    EXPECT_TRUE(LecteurPresent(g)) << static_cast<int>(g);
  EXPECT_TRUE(EcrivainPresent(TgenreEcrivain::Kv3));
  EXPECT_TRUE(EcrivainPresent(TgenreEcrivain::Kvx));
  EXPECT_TRUE(EcrivainPresent(TgenreEcrivain::Csv));
  EXPECT_TRUE(EcrivainPresent(TgenreEcrivain::TexteTab));
}

}  // namespace
