// FITS spectra, counting files and CCD profiles: new documents, added pages, and the files they refuse.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Kv3Test.h"
#include "documents/lecture/FichiersMesures.h"
#include "documents/MessagesDocuments.h"

namespace {

// Drives the readers of FITS spectra, counting files and CCD profiles with sample files and with
// small binary files built in a temporary folder, then checks the document they leave in the
// shared context. Ouvre empties that context before reading, while the Ajoute functions work on
// the document already open, so the order of calls in a test decides which pages exist. Expected
// columns come from literals, from included data files or from a rule in the test, and
// ExpectColonne compares them row by row. Refusal tests also check the message and that the page
// count has not moved.
const std::string DossierFits = std::string(VEX_SOURCE_DIR) + "/fits/tests/data/";
const std::string DossierMesures = DossierDonnees + "mesures/";

// One reference spectrum: lambda is in nanometres, since it is compared with a column whose unit
// must be nm, and intensite must match exactly.
struct SpectreAttendu {
  const char* fichier;
  const char* uniteI;
  int n;
  std::vector<double> lambda, intensite;
};
// The entries come from an included data file and fill the fields by position, so the order of the
// fields in SpectreAttendu must follow that file.
const SpectreAttendu Spectres[] = {
#include "../../fits/tests/data/import_spectra.inc"
};

// Filled by position from the included profile data: x goes to the column of code 0 and l to that
// of code 1.
struct Point {
  double x, l;
};

class Mesures : public Kv3 {
protected:
  // A document opened from the file, as the main window does: emptied first.
  template <class Lecteur> bool Ouvre(Lecteur lecteur, const std::string& nom) {
    // The reset comes first, so nothing from an earlier case of a loop survives and a refused file
    // must leave zero pages and zero quantities.
    RazDonnees();
    ctx().NomFichierData = nom;
    return lecteur(nom);
  }
  // The tolerance is relative: 1e-13 on an expected 500 allows 5e-11. An expected 0 therefore has
  // to match exactly even with a tolerance. The row count is asserted first because the loop
  // indexes the column by the expected size. A failed ASSERT leaves only this helper, and the
  // calling test goes on.
  void ExpectColonne(int page, int code, const std::vector<double>& attendu, double tolerance = 0) {
    ASSERT_EQ(P(page).nmes(), static_cast<int>(attendu.size()));
    const TVecteur& v = *P(page).ValeurVar[code];
    for (std::size_t i = 0; i < attendu.size(); ++i) {
      if (tolerance == 0) {
        ASSERT_EQ(v[i], attendu[i]) << "page " << page << " code " << code << " row " << i;
      } else {
        ASSERT_NEAR(v[i], attendu[i], tolerance * std::fabs(attendu[i])) << "row " << i;
      }
    }
  }
  // A header of 80-column cards in one 2880-byte block.
  static std::string EnteteFits(const std::vector<std::string>& cartes) {
    // A card must not exceed 80 characters: the subtraction is unsigned and would wrap to a huge
    // padding length.
    std::string h;
    for (const auto& c : cartes) h += c + std::string(80 - c.size(), ' ');
    h += "END" + std::string(77, ' ');
    // Rounds up to whole 2880-byte blocks, padded with spaces. Four cards and END make 400 bytes,
    // and (400 + 2879) / 2880 = 1 block.
    h.resize((h.size() + 2879) / 2880 * 2880, ' ');
    return h;
  }
  // Writes each word low byte first, whatever the byte order of the machine: 258 (0x0102) becomes
  // the bytes 02 01.
  static std::string Mots(const std::vector<uint16_t>& mots) {
    std::string o;
    for (uint16_t m : mots) {
      o += static_cast<char>(m & 0xFF);
      o += static_cast<char>(m >> 8);
    }
    return o;
  }
};

// ---------------------------------------------------------------- FITS

TEST_F(Mesures, SpectraOpenInNanometresAsAstropyReadsThem) {
  for (const auto& s : Spectres) {
    SCOPED_TRACE(s.fichier);
    ASSERT_TRUE(Ouvre(LitFichierFits, DossierFits + s.fichier)) << ctx().MessageLecture;
    ASSERT_EQ(ctx().NbGrandeurs, 2);
    EXPECT_EQ(G("λ").nomUnite(), "nm");
    EXPECT_EQ(G("λ").FnomComplet, "Longueur d'onde");
    EXPECT_EQ(G("I").nomUnite(), s.uniteI);
    EXPECT_EQ(G("I").FnomComplet, "Intensite");
    EXPECT_EQ(ctx().genreAcquisition, 1);
    ASSERT_EQ(ctx().NbrePages, 1);
    ExpectColonne(1, 0, s.lambda, 1e-13);
    // No tolerance here: intensities must be equal to the last bit, while wavelengths are allowed
    // a rounding error.
    ExpectColonne(1, 1, s.intensite);
  }
}

TEST_F(Mesures, SpectrumAddedAsAPageGetsTheSameWavelengths) {
  ASSERT_TRUE(Ouvre(LitFichierFits, DossierFits + "import_angstrom.fits"));
  for (const char* f : {"import_um.fits", "import_sans.fits", "import_nm.fits"}) {
    SCOPED_TRACE(f);
    ASSERT_TRUE(AjouteFichierFits(DossierFits + f)) << ctx().MessageLecture;
    const int p = ctx().NbrePages;
    EXPECT_EQ(ctx().pageCourante, p);
    // Expected wavelengths are found by file name, so a file added to the list above needs its
    // entry in Spectres to be compared.
    for (const auto& s : Spectres)
      if (std::string(s.fichier) == f) ExpectColonne(p, 0, s.lambda, 1e-13);
  }
  EXPECT_EQ(ctx().NbrePages, 4);
  EXPECT_EQ(ctx().NbGrandeurs, 2);
}

TEST_F(Mesures, FilesThatAreNoSpectrumAreRefusedAndLeaveTheDocument) {
  // Keeps the first 2980 bytes only: one header block and 100 bytes after it.
  TDossierTemp::Ecrit(dossier / "tronque.fits",
                      TDossierTemp::Lit(DossierFits + "import_nm.fits").substr(0, 2880 + 100));
  TDossierTemp::Ecrit(dossier / "texte.fits", "pas un fichier FITS\n");
  // the length is told by the header: the data of a too long spectrum are never read
  TDossierTemp::Ecrit(dossier / "long.fits",
                      EnteteFits({"SIMPLE  =                    T", "BITPIX  =                    8",
                                  "NAXIS   =                    1", "NAXIS1  =              1048577"}) +
                          std::string(1048577 + 2879, '\0').substr(0, (1048577 + 2879) / 2880 * 2880));
  struct Cas {
    std::string fichier;
    std::string_view message;
  } cas[] = {{DossierFits + "image_64x64.fits", MsgPasSpectre},
             {DossierFits + "cube_only.fits", MsgPasSpectre},
             {dossier / "long.fits", MsgSpectreTropLong},
             {dossier / "tronque.fits", MsgImpossibleAjouter},
             {dossier / "texte.fits", MsgImpossibleAjouter},
             {dossier / "absent.fits", MsgImpossibleAjouter}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    // Each bad file is tried twice: opened into an empty document, which must stay empty, then
    // added to a valid one, which must keep its single page.
    EXPECT_FALSE(Ouvre(LitFichierFits, c.fichier));
    EXPECT_EQ(ctx().MessageLecture, c.message);
    EXPECT_EQ(ctx().NbGrandeurs, 0);
    EXPECT_EQ(ctx().NbrePages, 0);
    ASSERT_TRUE(Ouvre(LitFichierFits, DossierFits + "import_nm.fits"));
    EXPECT_FALSE(AjouteFichierFits(c.fichier));
    EXPECT_EQ(ctx().MessageLecture, c.message);
    EXPECT_EQ(ctx().NbrePages, 1);
  }
}

TEST_F(Mesures, SpectrumOfExactlyOnePageIsRead) {
  TDossierTemp::Ecrit(dossier / "page.fits",
                      EnteteFits({"SIMPLE  =                    T", "BITPIX  =                    8",
                                  "NAXIS   =                    1", "NAXIS1  =              1048576",
                                  "CRVAL1  =                  1.0", "CUNIT1  = 'nm      '"}) +
                          std::string((1048576 + 2879) / 2880 * 2880, '\x02'));
  ASSERT_TRUE(Ouvre(LitFichierFits, dossier / "page.fits")) << ctx().MessageLecture;
  EXPECT_EQ(P(1).nmes(), 1048576);
  // With CRVAL1 at 1 and no step given, the wavelength grows by 1 per row: row 1048575 holds 1 +
  // 1048575 = 1048576.
  EXPECT_EQ(V(1, "λ", 1048575), 1048576.0);
  // The data bytes are all 2 and BITPIX is 8, so each byte is one intensity of 2.
  EXPECT_EQ(V(1, "I", 1048575), 2.0);
}

// Added pages write into codes 0 and 1: only where the open document has experimental variables.
TEST_F(Mesures, AddedPagesNeedExperimentalVariablesWhereTheyWrite) {
  struct Document {
    const char* nom;
    void (*construit)();
  } documents[] = {
      {"vide", [] {}},
      {"une variable", [] { Ajoute("x", Variable, g_experimentale, ""); }},
      {"une constante", [] {
         Ajoute("x", Variable, g_experimentale, "");
         Ajoute("c", Constante, g_experimentale, "");
       }},
      {"un texte", [] {
         Ajoute("x", Variable, g_experimentale, "");
         Ajoute("nom", Variable, g_texte, "");
       }},
      {"une formule", [] {
         Ajoute("x", Variable, g_experimentale, "");
         Ajoute("y", Variable, g_fonction, "");
       }},
  };
  // A well-formed file: six header words, the last being the first N (5), then two counts, 9 and
  // 8. The refusals below thus come from the open document and not from the file.
  TDossierTemp::Ecrit(dossier / "c.cpt", Mots({1, 2, 0, 0, 0, 5, 9, 8}));
  for (const auto& d : documents) {
    SCOPED_TRACE(d.nom);
    RazDonnees();
    d.construit();
    // The empty document gets no page, so its expected count stays 0; the others start with one
    // page of three rows.
    if (ctx().NbGrandeurs > 0) {
      AjoutePage();
      P(1).SetNmes(3);
    }
    const int pages = ctx().NbrePages;
    EXPECT_FALSE(AjouteFichierFits(DossierFits + "import_nm.fits"));
    EXPECT_EQ(ctx().MessageLecture, MsgImpossibleAjouter);
    EXPECT_FALSE(AjouteFichierEps(DossierMesures + "profil.eps"));
    EXPECT_EQ(ctx().MessageLecture, MsgImpossibleAjouter);
    EXPECT_FALSE(AjouteFichierCpt(dossier / "c.cpt"));
    EXPECT_EQ(ctx().MessageLecture, MsgImpossibleAjouter);
    EXPECT_EQ(ctx().NbrePages, pages);
  }
  // a spectrum document takes profiles and spectra, not counting files (no d and dt)
  ASSERT_TRUE(Ouvre(LitFichierFits, DossierFits + "import_nm.fits"));
  EXPECT_TRUE(AjouteFichierEps(DossierMesures + "profil.eps"));
  EXPECT_FALSE(AjouteFichierCpt(dossier / "c.cpt"));
  EXPECT_EQ(ctx().NbrePages, 2);
}

// ---------------------------------------------------------------- counting files

TEST_F(Mesures, CountingFileGivesTheFrequencyTable) {
  ASSERT_TRUE(Ouvre(LitFichierCpt, DossierMesures + "comptage.cpt")) << ctx().MessageLecture;
  ASSERT_EQ(ctx().NbGrandeurs, 4);
  const struct {
    const char* nom;
    TgenreGrandeur genre;
    const char* unite;
    const char* signif;
  } quantites[] = {{"N", Variable, "", "Nombre de désintégrations pendant dt"},
                   {"F", Variable, "", "Fréquence (nombre de fois où l'on trouve le nombre N)"},
                   {"d", Constante, "mm", "Distance entre la source radioactive et le détecteur"},
                   {"dt", Constante, "s", "Durée du comptage"}};
  // The position in the table is the code of the quantity: the checks below read N and F as
  // columns 0 and 1, d and dt as constants 2 and 3.
  for (int k = 0; k < 4; ++k) {
    const Tgrandeur& g = *ctx().grandeurs[k];
    EXPECT_EQ(g.nom, quantites[k].nom);
    EXPECT_EQ(g.genreG, quantites[k].genre);
    EXPECT_EQ(g.fonct->genreC, g_experimentale);
    EXPECT_EQ(g.nomUnite(), quantites[k].unite);
    EXPECT_EQ(g.FnomComplet, quantites[k].signif);
  }
  ExpectColonne(1, 0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  // The last count, 65535, shows that counts are unsigned: read as a signed 16-bit word it would
  // be -1.
  ExpectColonne(1, 1, {0, 2, 7, 15, 21, 18, 11, 5, 1, 65535});
  EXPECT_EQ(P(1).ValeurConst[2], 50);
  EXPECT_EQ(P(1).ValeurConst[3], 10);
  EXPECT_EQ(ctx().genreAcquisition, 1);

  ASSERT_TRUE(AjouteFichierCpt(DossierMesures + "comptage2.cpt"));
  ASSERT_EQ(ctx().NbrePages, 2);
  ExpectColonne(2, 0, {11, 12, 13, 14, 15, 16, 17});
  ExpectColonne(2, 1, {4, 9, 12, 6, 2, 1, 0});
  EXPECT_EQ(P(2).ValeurConst[2], 80);
  EXPECT_EQ(P(2).ValeurConst[3], 20);
  // Constants are held per page: adding the second file must not overwrite the distance of the
  // first.
  EXPECT_EQ(P(1).ValeurConst[2], 50);
}

TEST_F(Mesures, CountingFilesShorterThanOneRowAreRefused) {
  // The header takes 12 bytes and a row 2 more, so 14 is the shortest readable length; 13 ends in
  // the middle of the first count.
  for (std::size_t octets : {0, 1, 12, 13}) {
    SCOPED_TRACE(octets);
    RazDonnees();
    EXPECT_FALSE(LitCpt(std::string(octets, '\1'), false));
    EXPECT_EQ(ctx().MessageLecture, MsgImpossibleAjouter);
    EXPECT_EQ(ctx().NbrePages, 0);
  }
  EXPECT_FALSE(Ouvre(LitFichierCpt, DossierMesures + "court.cpt"));
  EXPECT_EQ(ctx().MessageLecture, MsgImpossibleAjouter);
  EXPECT_FALSE(Ouvre(LitFichierCpt, dossier / "absent.cpt"));
  EXPECT_EQ(ctx().MessageLecture, MsgImpossibleAjouter);
}

// Rows are counted beyond 16 bits, and a file longer than a page keeps one full page and says so.
TEST_F(Mesures, LongCountingFilesKeepEveryRowThatFits) {
  struct Cas {
    int donnees, lignes;
    bool avertit;
  } cas[] = {{70000, 70000, false}, {1048576, 1048576, false}, {1048580, 1048576, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.donnees);
    RazDonnees();
    // Messages pile up across cases, so they are cleared for the comparison below to see only
    // those of this file.
    dialogues().informations.clear();
    std::vector<uint16_t> mots = {7, 8, 0, 0, 0, 100};
    // The cast keeps the low 16 bits, so counts restart at 0 on row 65536.
    for (int k = 0; k < c.donnees; ++k) mots.push_back(static_cast<uint16_t>(k));
    TDossierTemp::Ecrit(dossier / "long.cpt", Mots(mots));
    ASSERT_TRUE(Ouvre(LitFichierCpt, dossier / "long.cpt"));
    ASSERT_EQ(P(1).nmes(), c.lignes);
    // N starts at the sixth header word, 100, and grows by 1 per row. For 70000 rows the last N is
    // 70099, more than 16 bits can hold, while its count is 69999 % 65536 = 4463.
    EXPECT_EQ(V(1, "N", c.lignes - 1), 100.0 + c.lignes - 1);
    EXPECT_EQ(V(1, "F", 65536), 0.0);
    EXPECT_EQ(V(1, "F", c.lignes - 1), static_cast<double>((c.lignes - 1) % 65536));
    EXPECT_EQ(dialogues().informations,
              c.avertit ? std::vector<std::string>{std::string(MsgMaxLignes)} : std::vector<std::string>{});
  }
}

// ---------------------------------------------------------------- CCD profiles

TEST_F(Mesures, ProfileGivesPixelIndexAndLuminance) {
  const std::vector<Point> points = {
#define VEX_EPS_PROFIL
#include "data/mesures/mesures.inc"
#undef VEX_EPS_PROFIL
  };
  ASSERT_TRUE(Ouvre(LitFichierEps, DossierMesures + "profil.eps")) << ctx().MessageLecture;
  ASSERT_EQ(ctx().NbGrandeurs, 2);
  EXPECT_EQ(G("x").FnomComplet, "Abscisse (index)");
  EXPECT_EQ(G("L").FnomComplet, "Luminance");
  EXPECT_EQ(G("x").nomUnite(), "");
  EXPECT_EQ(ctx().genreAcquisition, 1);
  // the file ends before 2048 points: every point read stays, a repeated pixel once
  std::vector<double> x, l;
  // Only neighbours are compared, and the first luminance of a repeated pixel wins: pixels 0, 1,
  // 1, 2 give three rows.
  for (const Point& p : points)
    if (x.empty() || p.x != x.back()) {
      x.push_back(p.x);
      l.push_back(p.l);
    }
  ExpectColonne(1, 0, x);
  ExpectColonne(1, 1, l);
  EXPECT_EQ(V(1, "x", 0), 0);
  // These literals check the result independently of the included data; each tolerance is half a
  // unit of the last digit written.
  EXPECT_NEAR(V(1, "L", 0), 0.012581, 5e-7);
  EXPECT_EQ(V(1, "x", 5), 2048);
  EXPECT_NEAR(V(1, "L", 5), 254.962, 5e-4);

  ASSERT_TRUE(AjouteFichierEps(DossierMesures + "complet.eps"));
  ASSERT_EQ(ctx().NbrePages, 2);
  EXPECT_EQ(ctx().NbGrandeurs, 2);
}

TEST_F(Mesures, FullProfileKeepsOnePointFewerThanTheSensor) {
  const std::vector<Point> points = {
#define VEX_EPS_COMPLET
#include "data/mesures/mesures.inc"
#undef VEX_EPS_COMPLET
  };
  ASSERT_EQ(points.size(), 2048u);
  ASSERT_TRUE(Ouvre(LitFichierEps, DossierMesures + "complet.eps"));
  std::vector<double> x, l;
  // Stops before the last point: 2048 points give 2047 expected rows.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    x.push_back(points[i].x);
    l.push_back(points[i].l);
  }
  ExpectColonne(1, 0, x);
  ExpectColonne(1, 1, l);
}

TEST_F(Mesures, ProfilesWithoutSignatureOrPointsLeaveNoPage) {
  const struct {
    const char* fichier;
    std::string_view message;
  } cas[] = {{"sans_signature.eps", MsgPasCCD},
             {"trois_lignes.eps", MsgPasCCD},
             {"quatre_lignes.eps", MsgImpossibleAjouter},
             {"absent.eps", MsgImpossibleAjouter}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fichier);
    EXPECT_FALSE(Ouvre(LitFichierEps, DossierMesures + c.fichier));
    EXPECT_EQ(ctx().MessageLecture, c.message);
    EXPECT_EQ(ctx().NbrePages, 0);
    EXPECT_EQ(ctx().NbGrandeurs, 0);
    ASSERT_TRUE(Ouvre(LitFichierEps, DossierMesures + "profil.eps"));
    EXPECT_FALSE(AjouteFichierEps(DossierMesures + c.fichier));
    EXPECT_EQ(ctx().MessageLecture, c.message);
    EXPECT_EQ(ctx().NbrePages, 1);
    EXPECT_EQ(ctx().pageCourante, 1);
  }
  // Refusals are reported through MessageLecture alone; no error dialog may have been raised.
  EXPECT_TRUE(dialogues().erreurs.empty());
}

}  // namespace
