// The configuration program's settings files: the values written when no file was read, the defaults of a file
// that lacks the keys, the reading rules, what is kept of a file written over, the acquisition programs, the
// failures, and the main program's readers taking what the tool imposes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "app/options/tests/ReglagesCommun.h"
#include "base/Reglages.h"
#include "config/cles/ReglagesConfig.h"
#include "config/cles/tests/ProgrammesTest.h"
#include "core/tests/fileio/DossierTemp.h"
#include "fileio/Ini.h"
#include "model/ReglagesGraphe.h"

namespace {

const std::string Ref = std::string(VEX_SOURCE_DIR) + "/config/cles/tests/ref/";

TFichierIni Ini(const std::string& texte) {
  TFichierIni ini;
  ini.ChargeTexte(texte);
  return ini;
}

std::string Ecrit(const TreglagesConfig& r, const std::string& avant = "") {
  TFichierIni ini = Ini(avant);
  EcritIni(ini, r);
  return ini.Texte();
}

TreglagesConfig Lu(const std::string& texte) {
  TreglagesConfig r;
  LitIni(Ini(texte), r);
  return r;
}


}  // namespace

TEST(ReglagesConfig, SansFichierEcritLesValeursDeDepart) {
  // ref/sans_fichier.ini: the rows in their order, sections in the order they first appear, [Acquisition] (only
  // Video) after [Repertoire]; then the main program's spellings
  const std::string texte = Ecrit(TreglagesConfig());
  if (std::getenv("VEX_REGENERE_REF")) TDossierTemp::Ecrit(Ref + "sans_fichier.ini", texte);
  EXPECT_EQ(texte, TDossierTemp::Lit(Ref + "sans_fichier.ini"));
}

TEST(ReglagesConfig, ClesAbsentesDonnentLeursDefauts) {
  // a file read that lacks every key
  const TFichierIni relu = Ini(Ecrit(Lu("[Autre]\nx=1\n")));
  const std::tuple<const char*, const char*, const char*> attendus[] = {
      {"Vexmetra", "IncertRect", "0"},   {"Graphe", "Clavier", "1"},        {"Sauvegarde", "Active", "0"},
      {"Fenetre", "Disposition", "0"},   {"Dérivée", "Nombre", "5"},        {"Point", "Taille", "3"},
      {"Graphe", "WidthEcran", "1"},     {"Graphique", "OrdreLissage", "3"}, {"Dérivée", "Degré", "2"},
      {"Format", "Chiffres", "4"},       {"Fonte", "Taille", "10"},         {"Calcul", "ModelePourCent", "1"},
      {"Vexmetra", "UnitePar", "0"},     {"Graphe", "CoeffEllipse", "0"},   {"Modele", "Manuel", "1"},
      {"Graphe", "OptionsPermises", "1"}, {"Printer", "Mono", "0"},         {"Imprimante", "NB", "0"},
      {"Vexmetra", "DataTrie", "0"},     {"Calcul", "Degre", "1"},          {"Vexmetra", "Levenberg", "0"},
      {"Vexmetra", "AjusteAutoLin", "1"}, {"Vexmetra", "AjusteAutoGr", "0"}, {"Vexmetra", "Chi2", "0"},
      {"CoeffCorrel", "Affiche", "0"},   {"Graphe", "BandeConfiance", "0"}, {"Graphe", "Font", "Segoe UI"},
      {"Graphe", "Ellipse", "0"},        {"Graphe", "Grille", "1"},         {"Graphe", "ZeroGradue", "0"},
      {"Vexmetra", "GraduationPi", "0"}, {"Graphe", "GraduationCm", "0"},   {"PenStyle", "Tangente", "0"},
      {"Color", "Tangente", "0"},        {"PenStyle", "Reticule", "0"},     {"Color", "Reticule", "0"},
      {"Color", "FondMarque", "65535"},  {"Impression", "Copies", "1"},     {"Impression", "Fonte", "10"},
      {"Impression", "Grid", "1"},       {"Impression", "PbMemoire", "0"},  {"Graphe", "XmaxBitmap", "640"},
      {"Graphe", "YmaxBitmap", "360"},   {"Vexmetra", "Permute", "0"},      {"Vexmetra", "DataModif", "0"},
      {"Vexmetra", "SaveCfgAcq", "1"},   {"Vexmetra", "Menus", "2147483647"}, {"Vexmetra", "MathPlayer", "1"},
      {"Vexmetra", "Users", "1"},        {"Dérivée", "Extrapole", "1"},     {"Graphe", "TracePoint", "1"},
      {"Repertoire", "Data", ""},        {"Repertoire", "AVI", ""},         {"Repertoire", "WAV", ""},
      {"Repertoire", "Images", ""},      {"Repertoire", "Temp", ""},        {"Repertoire", "Groupe", ""},
      {"Color", "Nom", "0"},             {"Color", "Incert", "16711680"},   {"Color", "Boucle", "255"},
      {"Color", "Exp.", "0"},            {"Fonte", "TexteGraphe", "10"},    {"Graphe", "NbreTexte", "32"},
      {"Color", "Comm.", "255"},         {"Color", "Unite", "255"},         {"Color", "Resultat", "16711680"},
      {"Color", "Exp", "0"},             {"Color", "NonExp", "8421504"},    {"Impression", "WidthAxe", "1"},
      {"Impression", "WidthGrad", "1"},  {"Impression", "WidthCourbe", "3"}, {"Acquisition", "Video", "0"},
      {"CoeffCorrel", "Nchiffres", "5"},
      // styles: the colours keep the tables' values, pen and point styles 0
      {"Color", "C3", "32896"},          {"PenStyle", "C3", "0"},           {"PointStyle", "C5", "0"},
      {"Color", "O5", "32768"},          {"PointStyle", "O2", "0"},         {"Color", "M-4", "8421376"},
      {"Color", "M4", "32768"},
  };
  for (const auto& [s, c, v] : attendus) {
    EXPECT_TRUE(relu.CleExiste(s, c)) << s << " " << c;
    EXPECT_EQ(relu.LitTexte(s, c), v) << s << " " << c;
  }
  EXPECT_EQ(relu.Cles("Acquisition"), std::vector<std::string>{"Video"});
}

TEST(ReglagesConfig, ReglesDeLecture) {
  struct Cas {
    const char* fichier;
    const char* section;
    const char* cle;
    const char* ecrit;
  };
  const Cas cas[] = {
      // font sizes made even, 8 to 12, else 10
      {"[Fonte]\nTaille=9\n", "Fonte", "Taille", "8"},
      {"[Fonte]\nTaille=11\n", "Fonte", "Taille", "10"},
      {"[Fonte]\nTaille=14\n", "Fonte", "Taille", "10"},
      {"[Fonte]\nTaille=-3\n", "Fonte", "Taille", "10"},
      {"[Fonte]\nTaille=12\n", "Fonte", "Taille", "12"},
      {"[Impression]\nFonte=13\n", "Impression", "Fonte", "12"},
      {"[Impression]\nFonte=douze\n", "Impression", "Fonte", "10"},
      // the controls' ranges: radio groups -1 to the last item, spin edits to their bounds
      {"[Vexmetra]\nIncertRect=-7\n", "Vexmetra", "IncertRect", "-1"},
      {"[Vexmetra]\nIncertRect=9\n", "Vexmetra", "IncertRect", "2"},
      {"[Fenetre]\nDisposition=-1\n", "Fenetre", "Disposition", "-1"},
      {"[Point]\nTaille=0\n", "Point", "Taille", "1"},
      {"[Point]\nTaille=99999999999\n", "Point", "Taille", "20"},
      {"[Graphe]\nNbreTexte=500\n", "Graphe", "NbreTexte", "128"},
      {"[Acquisition]\nVideo=7\n", "Acquisition", "Video", "3"},
      {"[PenStyle]\nC3=9\n", "PenStyle", "C3", "4"},
      {"[PointStyle]\nO2=-1\n", "PointStyle", "O2", "0"},
      {"[Impression]\nCopies=x\n", "Impression", "Copies", "1"},
      // held values taken as read
      {"[Dérivée]\nDegré=7\n", "Dérivée", "Degré", "7"},
      {"[Dérivée]\nNombre=40\n", "Dérivée", "Nombre", "40"},
      {"[Graphe]\nYmaxBitmap=100\n", "Graphe", "YmaxBitmap", "100"},
      // numbers: hexadecimal, any other integer true, a non-number the default, 32 bits of a colour
      {"[Vexmetra]\nMenus=0x7FFF97FE\n", "Vexmetra", "Menus", "2147457022"},
      {"[Vexmetra]\nMenus=4294967295\n", "Vexmetra", "Menus", "-1"},
      {"[Vexmetra]\nMenus=99999999999\n", "Vexmetra", "Menus", "2147483647"},
      {"[Color]\nNom=-2147483634\n", "Color", "Nom", "-2147483634"},
      {"[Color]\nNom=rouge\n", "Color", "Nom", "0"},
      {"[Graphe]\nClavier=-4\n", "Graphe", "Clavier", "1"},
      {"[Graphe]\nClavier=oui\n", "Graphe", "Clavier", "1"},
      {"[Graphe]\nClavier=0\n", "Graphe", "Clavier", "0"},
      // "Exp" decides the expression colour, 0 when only "Exp." is there
      {"[Color]\nExp.=255\n", "Color", "Exp.", "0"},
      {"[Color]\nExp.=255\nExp=128\n", "Color", "Exp.", "128"},
      // monochrome when either key says so
      {"[Printer]\nMono=1\n", "Imprimante", "NB", "1"},
      {"[Imprimante]\nNB=1\n", "Printer", "Mono", "1"},
      {"[Printer]\nMono=0\n[Imprimante]\nNB=0\n", "Printer", "Mono", "0"},
      // the check box "Blocage du menu options" holds the key's opposite
      {"[Graphe]\nOptionsPermises=0\n", "Graphe", "OptionsPermises", "0"},
      {"[Graphe]\nOptionsPermises=5\n", "Graphe", "OptionsPermises", "1"},
      // names in any letter case
      {"[graphe]\nZEROGRADUE=1\n", "Graphe", "ZeroGradue", "1"},
      {"[DÉRIVÉE]\nnombre=9\n", "Dérivée", "Nombre", "9"},
      // the calculation degree key written twice keeps one line
      {"[Calcul]\nModelePourCent=0\n", "Calcul", "ModelePourCent", "0"},
      // a file without a temporary folder imposes none
      {"[Repertoire]\nData=/srv/données\n", "Repertoire", "Temp", ""},
      {"[Repertoire]\nTemp=/srv/tmp\n", "Repertoire", "Temp", "/srv/tmp"},
      {"[Graphe]\nFont=DejaVu Serif\n", "Graphe", "Font", "DejaVu Serif"},
  };
  for (const Cas& c : cas) {
    const TFichierIni relu = Ini(Ecrit(Lu(c.fichier)));
    EXPECT_EQ(relu.LitTexte(c.section, c.cle, "absente"), c.ecrit) << c.fichier;
  }
  EXPECT_EQ(Lu("[PointStyle]\nC5=2\n").Pages[5].point, 2);
  EXPECT_EQ(Lu("[Color]\nM-2=7\n").Modele(-2), 7);
}

TEST(ReglagesConfig, NomsDuProgrammePrincipal) {
  TreglagesConfig r;
  r.AngleEnDegre = 1;
  r.CouleurReticule = 255;
  r.PoliceGraphe = "DejaVu Sans";
  r.GrillePrint = 1;
  r.FondReticule = 12345;
  r.Monochrome = 1;
  r.CouleurAxe = 128;
  for (int i = 1; i <= 4; ++i) r.Modele(-i) = 10 * i;
  const TFichierIni ini = Ini(Ecrit(r));
  EXPECT_EQ(ini.LitTexte("Calcul", "Degré"), "1");
  EXPECT_EQ(ini.LitTexte("Color", "Réticule"), "255");
  EXPECT_EQ(ini.LitTexte("Graphe", "Fonte"), "DejaVu Sans");
  EXPECT_EQ(ini.LitTexte("Impression", "Grille"), "1");
  EXPECT_EQ(ini.LitTexte("Color", "FondReticule"), "12345");
  EXPECT_EQ(ini.LitTexte("Imprimante", "Mono"), "1");
  EXPECT_EQ(ini.LitTexte("Color", "Axe"), "128");
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(ini.LitTexte("Color", "S" + std::to_string(i)), std::to_string(10 * i));
  // written only: the tool reads its own spellings
  EXPECT_EQ(Lu("[Calcul]\nDegré=0\n").AngleEnDegre, 1);
  EXPECT_EQ(Lu("[Color]\nAxe=5\n").CouleurAxe, 0);
}

TEST(ReglagesConfig, EcritureGardeLeResteDuFichier) {
  TDossierTemp d;
  const std::string a = Programme(d, "bin/acqa");
  // a file the tool wrote, to which the main program added its recent files
  TreglagesConfig ancien;
  ASSERT_TRUE(AjouteProgConfig(ancien, a));
  ancien.PoliceGraphe = "Ancienne";
  const std::string avant =
      Ecrit(ancien) + "[Fichier]\nMRU0=/home/élève/tp1.kv3\nMRU1=/home/élève/tp2.kv3\n[Graphe]\nLeft=12\n";
  TreglagesConfig r = Lu(avant);
  ASSERT_EQ(r.Acquisition.size(), 1u);
  r.PoliceGraphe = "DejaVu Sans";
  const TFichierIni ini = Ini(Ecrit(r, avant));
  EXPECT_EQ(ini.LitTexte("Fichier", "MRU0"), "/home/élève/tp1.kv3");
  EXPECT_EQ(ini.LitTexte("Fichier", "MRU1"), "/home/élève/tp2.kv3");
  EXPECT_EQ(ini.LitTexte("Graphe", "Left"), "12");
  EXPECT_EQ(ini.LitTexte("Graphe", "Font"), "DejaVu Sans");
  const std::vector<std::string> sections = ini.Sections();
  EXPECT_EQ(sections.back(), "Acquisition");  // erased and written again, at the end
  EXPECT_EQ(sections.size(), Ini(avant).Sections().size());
  EXPECT_EQ(ini.Cles("Acquisition"), (std::vector<std::string>{"0", "Video"}));
  EXPECT_EQ(ini.LitTexte("Acquisition", "0"), a);
}

TEST(ReglagesConfig, ProgrammesAcquisition) {
  TDossierTemp d;
  std::vector<std::string> p;
  for (char c = 'a'; c <= 'l'; ++c) p.push_back(Programme(d, std::string("bin/P") + c));
  const std::string texte = Programme(d, "bin/texte", false), config = Programme(d, "bin/configvexmetra");
  // keys "0" to "12": the first ten existing programs in key order; refused ones take no place
  std::string f = "[Acquisition]\nVideo=" + p[11] + "\n0=" + texte + "\n1=bin/Pa\n2=" + d / "absent" + "\n3=" + config +
                  "\n";
  for (int i = 0; i < 12; ++i) f += std::to_string(i + 4 <= 12 ? i + 4 : 99) + "=" + p[static_cast<size_t>(i)] + "\n";
  TreglagesConfig r = Lu(f);
  ASSERT_EQ(r.Acquisition.size(), 6u);  // keys 4 to 9
  EXPECT_EQ(*r.Acquisition.begin(), p[0]);
  EXPECT_EQ(*r.Acquisition.rbegin(), p[5]);
  // the paths as chosen, sorted; a path listed in another letter case is the same program
  r = Lu("[Acquisition]\n0=" + p[2] + "\n1=" + p[0] + "\n");
  const std::string majuscules = d / "BIN/PA";
  EXPECT_FALSE(AjouteProgConfig(r, majuscules));
  EXPECT_FALSE(AjouteProgConfig(r, texte));
  EXPECT_FALSE(AjouteProgConfig(r, config));
  EXPECT_FALSE(AjouteProgConfig(r, "bin/Pd"));
  EXPECT_TRUE(AjouteProgConfig(r, p[1]));
  EXPECT_EQ(std::vector<std::string>(r.Acquisition.begin(), r.Acquisition.end()),
            (std::vector<std::string>{p[0], p[1], p[2]}));
  // at most ten: an eleventh is refused, the list unchanged
  for (std::size_t i = 3; i < 10; ++i) EXPECT_TRUE(AjouteProgConfig(r, p[i]));
  EXPECT_FALSE(AjouteProgConfig(r, p[10]));
  EXPECT_EQ(r.Acquisition.size(), MaxProgConfig);
  const TFichierIni ini = Ini(Ecrit(r));
  EXPECT_EQ(ini.LitTexte("Acquisition", "9"), p[9]);
  EXPECT_FALSE(ini.CleExiste("Acquisition", "10"));
}

TEST(ReglagesConfig, EncodagesDuFichier) {
  // the same file in UTF-8 and in Windows-1252 (made with iconv by ref/encodages.sh) reads the same
  const std::string utf8 = TDossierTemp::Lit(Ref + "derivee_utf8.ini");
  const std::string cp1252 = TDossierTemp::Lit(Ref + "derivee_cp1252.ini");
  ASSERT_NE(utf8, cp1252);
  const TreglagesConfig a = Lu(utf8), b = Lu(cp1252);
  EXPECT_EQ(a.DegreDerivee, 3);
  EXPECT_EQ(a.NbreDerivee, 9);
  EXPECT_EQ(a.PoliceGraphe, "Police Élégante");
  EXPECT_EQ(Ecrit(a), Ecrit(b));
}

TEST(ReglagesConfig, EchecsDEcritureEtDeSuppression) {
  TDossierTemp d;
  TreglagesConfig r;
  std::string erreur;
  // a folder that cannot be made (a file stands in its place); a missing one is made
  TDossierTemp::Ecrit(d / "pas", "");
  const std::string absent = d / "pas/vexmetra.ini";
  EXPECT_TRUE(EcritIniFichier(d / "etc/xdg/Vexmetra/vexmetra.ini", r, &erreur));
  EXPECT_FALSE(EcritIniFichier(absent, r, &erreur));
  EXPECT_EQ(erreur.rfind("Impossible d'écrire le fichier de configuration " + absent + " : droits insuffisants ?", 0),
            0u);
  // a read-only file stays as it was
  const std::string lectureSeule = d / "seul.ini";
  TDossierTemp::Ecrit(lectureSeule, "[Graphe]\nFont=Garde\n");
  chmod(lectureSeule.c_str(), 0444);
  erreur.clear();
  EXPECT_FALSE(EcritIniFichier(lectureSeule, r, &erreur));
  EXPECT_EQ(erreur, "Impossible d'écrire le fichier de configuration " + lectureSeule + " : droits insuffisants ?");
  EXPECT_EQ(TDossierTemp::Lit(lectureSeule), "[Graphe]\nFont=Garde\n");
  // written: the other keys kept
  const std::string bon = d / "bon.ini";
  TDossierTemp::Ecrit(bon, "[Fichier]\nMRU0=/a.kv3\n");
  EXPECT_TRUE(EcritIniFichier(bon, r, &erreur));
  TreglagesConfig relu;
  relu.PoliceGraphe = "autre";
  EXPECT_TRUE(LitIniFichier(bon, relu));
  EXPECT_EQ(relu.PoliceGraphe, "Segoe UI");
  EXPECT_EQ(TFichierIni(bon).LitTexte("Fichier", "MRU0"), "/a.kv3");
  EXPECT_FALSE(LitIniFichier(d / "absent.ini", relu));
  // deletion: a missing file is no failure; one that cannot go is reported
  EXPECT_TRUE(EffaceIniFichier(bon, &erreur));
  EXPECT_FALSE(std::filesystem::exists(bon));
  EXPECT_TRUE(EffaceIniFichier(bon, &erreur));
  const std::string dossier = d / "dossier.ini";
  std::filesystem::create_directories(dossier + "/plein");
  erreur.clear();
  EXPECT_FALSE(EffaceIniFichier(dossier, &erreur));
  EXPECT_EQ(erreur, "Impossible de supprimer le fichier de configuration " + dossier + " : droits insuffisants ?");
}

TEST(ReglagesConfig, ConfigparserTrouveChaqueCle) {
  TDossierTemp d;
  TreglagesConfig r;
  ASSERT_TRUE(AjouteProgConfig(r, Programme(d, "Mes programmes/acquisition")));
  r.PoliceGraphe = "Police Élégante";
  r.RepData = "/home/élève/Données";
  r.CouleurNom = static_cast<std::int32_t>(0x8000000D);
  r.Menus = static_cast<std::int32_t>(ModulesPhysique);
  const std::string nom = d / "vexmetra.ini";
  std::string erreur;
  ASSERT_TRUE(EcritIniFichier(nom, r, &erreur)) << erreur;
  std::string attendu;
  const TFichierIni ini(nom);
  for (const std::string& s : ini.Sections())
    for (const std::string& c : ini.Cles(s)) attendu += s + '\t' + c + '\t' + ini.LitTexte(s, c) + '\n';
  const std::string sortie = d / "configparser.txt";
  const std::string commande = "/usr/bin/python3 '" + Ref + "configparser_liste.py' '" + nom + "' > '" + sortie + "'";
  ASSERT_EQ(std::system(commande.c_str()), 0);
  EXPECT_EQ(TDossierTemp::Lit(sortie), attendu);
  EXPECT_NE(attendu.find("Vexmetra\tMenus\t2147479551\n"), std::string::npos);
  EXPECT_NE(attendu.find("Color\tNom\t-2147483635\n"), std::string::npos);
}

TEST(ReglagesConfig, PointsDeLaDerivee) {
  struct Cas {
    int nombre, degre, plus, moins, pourDegre;
  };
  const Cas cas[] = {
      {11, 2, 11, 9, 11}, {5, 3, 7, 5, 5}, {5, 1, 7, 3, 5}, {3, 3, 5, 3, 5}, {3, 2, 5, 3, 3},
      // a degree outside 1..3 takes the nearest one's minimum
      {5, 7, 7, 5, 5},    {3, 0, 5, 3, 3}, {9, 2, 11, 7, 9},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(PointsDeriveePlus(c.nombre), c.plus) << c.nombre;
    EXPECT_EQ(PointsDeriveeMoins(c.nombre, c.degre), c.moins) << c.nombre << " " << c.degre;
    EXPECT_EQ(PointsDeriveePourDegre(c.nombre, c.degre), c.pourDegre) << c.nombre << " " << c.degre;
  }
}

// The main program's readers take what the tool wrote into the general file.
class ConfigEtProgramme : public Reglages {};

TEST_F(ConfigEtProgramme, LeProgrammeLitLeFichierGeneral) {
  const std::string a = temp / "acq/mesure";
  std::filesystem::create_directories(temp / "acq");
  TDossierTemp::Ecrit(a, "#!/bin/sh\n");
  chmod(a.c_str(), 0755);
  TreglagesConfig r;
  r.Menus = static_cast<std::int32_t>(ModulesBiochimie);
  r.AngleEnDegre = 0;
  r.CouleurReticule = 255;
  r.FondReticule = 65280;
  r.Modele(-2) = 4210752;
  r.Pages[3].couleur = 16776960;
  r.RepData = temp / "données";
  std::filesystem::create_directories(r.RepData);
  r.ModeVideo = 2;
  ASSERT_TRUE(AjouteProgConfig(r, a));
  std::string erreur;
  ASSERT_TRUE(EcritIniFichier(NomFichierGeneral(), r, &erreur)) << erreur;
  LitConfigDemarrage(temp / "vide/");
  EXPECT_EQ(reglages().modulesPermis, ModulesBiochimie);
  EXPECT_FALSE(reglages().AngleEnDegre);
  EXPECT_EQ(reglagesGraphe().couleurReticule[0], 255u);
  EXPECT_EQ(reglagesGraphe().couleurFondReticule, 65280u);
  EXPECT_EQ(reglagesGraphe().CouleurModele(-2), 4210752u);
  EXPECT_EQ(reglagesGraphe().couleurPages[3], 16776960u);
  EXPECT_EQ(dossiers().RepertoireData, temp / "données");
  // the program, not the video mode
  EXPECT_EQ(std::vector<std::string>(dossiers().ListeProgAcquisition.begin(), dossiers().ListeProgAcquisition.end()),
            std::vector<std::string>{a});
  // no temporary folder imposed
  EXPECT_TRUE(tempsChoisis.empty() || tempsChoisis.back().empty());
}
