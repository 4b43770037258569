// The key table, key by key: what each reader makes of a file text, what a missing key gives, what each writer
// writes, and the keys' own rules.
#include <cmath>

#include "ReglagesCommun.h"

namespace {

const char* NomLecteur(TlecteurReglages l) {
  constexpr const char* noms[] = {"W", "M", "U", "G"};
  return noms[l];
}

// A value the key accepts, other than the current one: the text of the file and what the key then holds.
struct Essai {
  std::string texte;
  long long nombre = 0;
};

class CleReglages : public Reglages {
protected:
  Essai AutreValeur(const TcleReglage& k) {
    if (k.genre == TgenreCle::Texte) {
      if (k.section == "Repertoire") {
        const std::string d = temp / ("rep" + k.cle);
        std::filesystem::create_directories(d);
        return {d};
      }
      return {"Liberation Serif"};
    }
    const long long courant = k.valeur();
    if (k.genre == TgenreCle::Booleen) return {courant ? "0" : "1", courant ? 0 : 1};
    if (k.genre == TgenreCle::Couleur) {
      const long long c = courant == 0x123456 ? 0x654321 : 0x123456;
      return {std::to_string(c), c};
    }
    std::vector<long long> candidats{7, 8, 10, 12};
    if (k.mini > LLONG_MIN) candidats.insert(candidats.begin(), {k.mini, k.mini + 1});
    if (k.maxi < LLONG_MAX) candidats.push_back(k.maxi);
    for (long long v : candidats) {
      if (v < k.mini || v > k.maxi || v == courant) continue;
      if (k.regle && k.regle(v) != v) continue;
      return {std::to_string(v), v};
    }
    ADD_FAILURE() << "pas de valeur d'essai pour " << k.section << " " << k.cle;
    return {};
  }
  // What the key holds now, as text.
  static std::string Tient(const TcleReglage& k) {
    return k.genre == TgenreCle::Texte ? k.texte() : std::to_string(k.valeur());
  }
  static std::string Attendu(const TcleReglage& k, const Essai& e) {
    if (k.genre != TgenreCle::Texte) return std::to_string(e.nombre);
    std::string t = e.texte;
    if (k.cle == "WAV" || k.cle == "AVI" || k.cle == "Images") t += '/';
    return t;
  }
  void Remet() {
    ResetTousReglages();
    Prepare();
  }
};

TEST_F(CleReglages, ChaqueLecteurLitChaqueCle) {
  for (const TcleReglage& k : TableCles()) {
    for (TlecteurReglages l : {lecW, lecM, lecU, lecG}) {
      if (!k.LuPar(l) || k.cle == "Temp") continue;
      SCOPED_TRACE(k.section + " " + k.cle + " par " + NomLecteur(l));
      Remet();
      const Essai e = AutreValeur(k);
      LitCles(Ini("[" + k.section + "]\n" + k.cle + "=" + e.texte + "\n"), l);
      EXPECT_EQ(Tient(k), Attendu(k, e));

      // a missing key: the fixed default, or the value in force
      const TlectureCle& lc = k.lecture[l];
      std::string attendu = Attendu(k, e);
      if (lc.genre == TlectureCle::Fixe) {
        const std::string lu = Tient(k);
        k.affecte(lc.defaut);
        attendu = Tient(k);
        LitCles(Ini("[" + k.section + "]\n" + k.cle + "=" + e.texte + "\n"), l);
        ASSERT_EQ(Tient(k), lu);
      }
      LitCle(Ini("[Autre]\ncle=1\n"), k, l);
      EXPECT_EQ(Tient(k), attendu) << "clé absente";
    }
  }
}

TEST_F(CleReglages, ChaqueEcrivainEcritChaqueCleEtURelit) {
  for (const TcleReglage& k : TableCles()) {
    for (bool parO : {true, false}) {
      if (!(parO ? k.O : k.C) || k.cle == "Temp") continue;
      SCOPED_TRACE(k.section + " " + k.cle + (parO ? " par O" : " par C"));
      Remet();
      const Essai e = AutreValeur(k);
      if (k.genre == TgenreCle::Texte) k.affecteTexte(e.texte);
      else k.affecte(e.nombre);
      const std::string attendu = Tient(k);
      TFichierIni ini;
      EcritCles(ini, parO);
      EXPECT_EQ(ini.LitTexte(k.section, k.cle), k.genre == TgenreCle::Texte ? attendu : e.texte);
      // read back into fresh settings by the reader of the same file
      const TlecteurReglages l = parO ? lecU : lecW;
      if (!k.LuPar(l)) continue;
      Remet();
      LitCles(ini, l);
      EXPECT_EQ(Tient(k), attendu);
    }
  }
}

TEST_F(CleReglages, ReglesEtBornesDesCles) {
  struct Cas {
    const char* texte;
    TlecteurReglages lecteur;
    const char* section;
    const char* cle;
    long long attendu;
  };
  const Cas cas[] = {
      {"[Dérivée]\nDegré=7", lecU, "Dérivée", "Degré", 3},
      {"[Dérivée]\nDegré=0", lecG, "Dérivée", "Degré", 1},
      {"[Format]\nChiffres=20", lecU, "Format", "Chiffres", 15},
      {"[Format]\nChiffres=1", lecG, "Format", "Chiffres", 3},
      {"[Impression]\nFonte=11", lecU, "Impression", "Fonte", 10},
      {"[Impression]\nFonte=14", lecU, "Impression", "Fonte", 10},
      {"[Impression]\nFonte=9", lecU, "Impression", "Fonte", 8},
      {"[Impression]\nFonte=12", lecG, "Impression", "Fonte", 12},
      {"[Tangente]\nLargeur=0", lecW, "Tangente", "Largeur", 3},
      {"[Tangente]\nLargeur=4", lecW, "Tangente", "Largeur", 4},
      {"[Fonte]\nTexteGraphe=9", lecU, "Fonte", "TexteGraphe", 5},
      {"[Fonte]\nTexteGraphe=9", lecG, "Fonte", "TexteGraphe", 5},
      {"[Graphe]\nZoneVirage=0", lecW, "Graphe", "ZoneVirage", 2},
      {"[Graphe]\nZoneVirage=3", lecW, "Graphe", "ZoneVirage", 3},
      {"[FFT]\nPasSonCalcul=9", lecW, "FFT", "PasSonCalcul", 3},
      {"[FFT]\nPrecision=1", lecU, "FFT", "Precision", 3},
      {"[FFT]\nPrecision=500", lecG, "FFT", "Precision", 100},
      // out of a range without clamp: the reader's default
      {"[Graphe]\nClip=9", lecU, "Graphe", "Clip", 0},
      {"[Graphe]\nReperePage=-1", lecG, "Graphe", "ReperePage", 2},
      {"[Point]\nTaille=0", lecU, "Point", "Taille", 3},
      // not a number: the default
      {"[Dérivée]\nNombre=abc", lecU, "Dérivée", "Nombre", 5},
      {"[Graphe]\nGrille=oui", lecU, "Graphe", "Grille", 1},
      // any integer other than 0 is true; hexadecimal is read
      {"[Calcul]\nUniteSI=-3", lecU, "Calcul", "UniteSI", 1},
      {"[Vexmetra]\nMenus=0x1F", lecM, "Vexmetra", "Menus", 0x1F},
      // a colour out of the colour values keeps the default; system colours are kept as they are written
      {"[Color]\nTangente=16777216", lecU, "Color", "Tangente", 0},
      {"[Color]\nFondReticule=-2147483624", lecU, "Color", "FondReticule", -2147483624LL},
      {"[Color]\nFondReticule=-16777203", lecU, "Color", "FondReticule", -16777203LL},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    ResetTousReglages();
    Prepare();
    LitCles(Ini(c.texte), c.lecteur);
    EXPECT_EQ(Valeur(c.section, c.cle), c.attendu);
  }
  // the tangent length is the inverse, 0.33 when the division fails; written back rounded
  LitCles(Ini("[Tangente]\nLargeur=0"), lecW);
  TFichierIni ini;
  EcritCles(ini, false);
  EXPECT_EQ(ini.LitTexte("Tangente", "Largeur"), "3");
  // the sonagram step is kept in seconds, the harmonic threshold as a fraction
  LitCles(Ini("[FFT]\nPasSonAff=40\n"), lecW);
  EXPECT_DOUBLE_EQ(reglages().PasSonagramme, 0.04);
  LitCles(Ini("[FFT]\nPrecision=7\n"), lecU);
  EXPECT_DOUBLE_EQ(reglages().SeuilHarmonique, 0.007);
  LitCles(Ini("[Graphe]\nCoeffEllipse=2\n"), lecU);
  EXPECT_DOUBLE_EQ(reglagesGraphe().coeffIncertitude, 2.58);
}

TEST_F(CleReglages, ReglesCommunesDeUEtG) {
  // the screen width is never read: U and G set it to 1; the fit with uncertainties draws them
  reglagesGraphe().widthEcran = 4;
  LitCles(Ini("[Graphe]\nWidthEcran=3\nEllipse=0\n[Vexmetra]\nChi2=1\n"), lecU);
  EXPECT_EQ(reglagesGraphe().widthEcran, 1);
  EXPECT_TRUE(optionsModele().AvecChi2);
  EXPECT_TRUE(reglagesGraphe().traceIncertitudes);
  // axes through zero: true sets the bit, false leaves it
  LitCles(Ini("[Graphe]\nZeroGradue=1\n"), lecU);
  EXPECT_TRUE(reglagesGraphe().OptionGrapheDefaut.contient(OgZeroGradue));
  LitCles(Ini("[Graphe]\nZeroGradue=0\n"), lecU);
  EXPECT_TRUE(reglagesGraphe().OptionGrapheDefaut.contient(OgZeroGradue));
  // the monochrome printing: the older key NB counts only when Mono is false
  LitCles(Ini("[Imprimante]\nMono=0\nNB=1\n"), lecW);
  EXPECT_TRUE(reglagesGraphe().imprimanteMonochrome);
  LitCles(Ini("[Imprimante]\nMono=0\n"), lecW);
  EXPECT_FALSE(reglagesGraphe().imprimanteMonochrome);
  // the layout "Manuelle" is not written
  optionsProgramme().Disposition = 4;
  TFichierIni ini = Ini("[FENETRE]\nDisposition=2\n");
  SauveConfig(ini);
  EXPECT_EQ(ini.LitTexte("FENETRE", "Disposition"), "2");
  optionsProgramme().Disposition = 3;
  SauveConfig(ini);
  EXPECT_EQ(ini.LitTexte("FENETRE", "Disposition"), "3");
}

TEST_F(CleReglages, NomsAccentuesEtCasse) {
  // written in UTF-8, found again in any letter case, and in a file of Windows-1252 bytes
  reglages().DeriveeDegre = 3;
  TFichierIni ini;
  SauveConfig(ini);
  const std::string texte = ini.Texte();
  EXPECT_NE(texte.find("[Dérivée]"), std::string::npos);
  EXPECT_NE(texte.find("Degré=3"), std::string::npos);
  EXPECT_NE(texte.find("[PenStyle]\n"), std::string::npos);
  EXPECT_NE(texte.find("Réticule=2"), std::string::npos);
  const struct {
    const char* texte;
    long long attendu;
  } cas[] = {{"[DÉRIVÉE]\nDEGRÉ=1\n", 1}, {"[dérivée]\ndegré=2\n", 2}, {"[D\xE9riv\xE9" "e]\nDegr\xE9=1\n", 1}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.texte);
    reglages().DeriveeDegre = 3;
    LitCles(Ini(c.texte), lecU);
    EXPECT_EQ(reglages().DeriveeDegre, c.attendu);
  }
  EXPECT_NE(ChercheCle("graphe", "CLIP"), nullptr);
  EXPECT_EQ(ChercheCle("Graphe", "Inconnue"), nullptr);
  // the general file names the reticle pen style without accent, the user file with it
  LitCles(Ini("[PenStyle]\nReticule=4\n"), lecG);
  EXPECT_EQ(reglagesGraphe().penStyleReticule[0], psDashDotDot);
  LitCles(Ini("[PenStyle]\nReticule=1\n"), lecU);
  EXPECT_EQ(reglagesGraphe().penStyleReticule[0], psDot);  // U: the missing "Réticule" gives 2
}

TEST_F(CleReglages, CouleursValides) {
  EXPECT_TRUE(CouleurValide(0));
  EXPECT_TRUE(CouleurValide(0xFFFFFF));
  EXPECT_TRUE(CouleurValide(0x80000018));
  EXPECT_TRUE(CouleurValide(-2147483624LL));
  EXPECT_TRUE(CouleurValide(0xFF00000D));
  EXPECT_FALSE(CouleurValide(0x1000000));
  EXPECT_FALSE(CouleurValide(0x80000020));
  EXPECT_FALSE(CouleurValide(-1));
  EXPECT_FALSE(CouleurValide(0x100000000LL));
}

}  // namespace
