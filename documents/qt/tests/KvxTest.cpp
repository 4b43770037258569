// kvx documents: a document saved and opened again, the file checked by xmllint and read by Python's ElementTree,
// files written by hand with the faults the reader must survive, and a save that cannot be made.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <QDomElement>
#include <sys/resource.h>
#include <charconv>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../../../core/tests/fileio/DossierTemp.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "documents/MessagesDocuments.h"
#include "documents/qt/FichierKvx.h"
#include "fileio/MessagesFichier.h"

namespace {

// Given to both saves of the round trip so that the two files can be compared byte for byte. The
// fraction .25 is exact in binary, so the text in the file is exactly 45678.25.
constexpr double DateFixe = 45678.25;

// Output and exit status of a shell command.
std::string Commande(const std::string& cmd, int* statut = nullptr) {
  // If the command cannot be started, statut is left as it was: callers set it to -1 beforehand so
  // that this does not pass for success.
  std::string r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char b[4096];
  std::size_t n;
  while ((n = std::fread(b, 1, sizeof b, p)) > 0) r.append(b, n);
  // Closed only after the output is read to its end, otherwise a command with much to say could be
  // cut off. The value is the raw wait status, 0 when the command exits with 0.
  const int s = pclose(p);
  if (statut) *statut = s;
  return r;
}

// A window that writes a fixed element and keeps the one it is handed.
struct FenetreTemoin : ISectionFenetre {
  std::string nom;
  // Its own document, so that what was handed over can still be examined after the reader has
  // dropped its tree.
  QDomDocument lu;
  int ouvertures = 0;
  explicit FenetreTemoin(std::string n) : nom(std::move(n)) {}
  // A registered witness is always written, which is why one that must stay out of a file has to
  // be unregistered.
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte&) override {}
  void LitConfig(TFichierTexte&) override {}
  void Ouvre() override { ++ouvertures; }
  void EcritConfigXML(QDomElement& e) override {
    QDomDocument doc = e.ownerDocument();
    QDomElement echelle = doc.createElement("Echelle");
    echelle.setAttribute("Monde", 2);
    // The signs <, & and > must be escaped on the way out and come back unchanged; the empty
    // element below checks that an element without content survives too.
    echelle.appendChild(doc.createTextNode(QString::fromStdString(nom + " <1 & 2>")));
    e.appendChild(echelle);
    QDomElement vide = doc.createElement("Vide");
    e.appendChild(vide);
  }
  // A DOM node belongs to its document: the deep import copies it into lu, where a plain append of
  // a foreign node would not do.
  void LitConfigXML(const QDomElement& e) override { lu.appendChild(lu.importNode(e, true)); }
  std::string Texte() const { return lu.documentElement().firstChildElement("Echelle").text().toStdString(); }
};

// The document, its texts and the registered windows are global to the process, so they are reset
// both before and after each test.
class Kvx : public ::testing::Test {
protected:
  void SetUp() override {
    ResetContexte();
    SetTextesDocument(nullptr);
    // Tests register windows that are local variables; a pointer left behind would outlive its
    // window.
    for (int s = 0; s < 6; ++s) EnregistreSectionFenetre(static_cast<TsectionFenetre>(s), nullptr);
  }
  void TearDown() override { SetUp(); }
  static TDialoguesMemoire& dialogues() { return dialoguesParDefaut(); }
  static Tpage& P(int p) { return *ctx().pages[p]; }
  // The name must exist: the index it gives is used unchecked, here and in V.
  static Tgrandeur& G(const std::string& nom) { return *ctx().grandeurs[IndexNom(nom)]; }
  static double V(int p, const std::string& nom, int r) { return (*P(p).ValeurVar[IndexNom(nom)])[r]; }
  static std::string Fichier(const std::string& corps) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Vexmetra>" + corps + "</Vexmetra>\n";
  }
  TDossierTemp dossier;
};

// Two pages of different lengths with a missing value, a computed variable, a constant, model and global
// parameters, a memo and model lines with blanks, quotes and an empty line, fit intervals, a sort variable.
void ConstruitDocument() {
  auto& c = ctx();
  const TcodeGrandeur t = AjouteGrandeurExp("t", Variable), x = AjouteGrandeurExp("x", Variable);
  AjouteGrandeurExp("y", Variable);
  const TcodeGrandeur m = AjouteGrandeurExp("m", Constante);
  // Index 2 is y, the third quantity created. As a function it is not written to the file as a
  // variable, so three quantities are expected on reopening.
  c.grandeurs[2]->fonct->genreC = g_fonction;
  c.grandeurs[t]->SetNomUnite("s");
  c.grandeurs[t]->fonct->expression = "temps \"écoulé\"";
  c.grandeurs[t]->PrecisionU = 4;
  c.grandeurs[x]->SetNomUnite("µm");
  c.grandeurs[m]->SetNomUnite("kg");
  MajListesGrandeurs();
  c.nomTri = "x";
  c.indexTri = x;
  // Row offsets and factors make the pages differ: t is 1, 1.1, 1.2, 1 on page 1, where 1e-300 is
  // lost in the sum, and x is 3, NaN, -4.5e17 on page 2.
  const std::vector<std::vector<double>> valeurs = {{0, 0.1, 0.2, 1e-300}, {1.5, NAN, -2.25e17, 3}};
  for (int p = 1; p <= 2; ++p) {
    NouvellePage();
    Tpage& page = *ctx().pages[p];
    const int n = p == 1 ? 4 : 3;
    page.SetNmes(n);
    for (int i = 0; i < n; ++i) {
      (*page.ValeurVar[t])[i] = valeurs[0][i] + p;
      (*page.ValeurVar[x])[i] = valeurs[1][i] * p;
    }
    // 0.1 and 1/3 have no exact binary form, so a value written with too few digits would not come
    // back as the same double.
    page.ValeurConst[m] = 0.1 * p;
    page.ValeurParam[0][1] = 1.0 / 3 * p;
    page.ValeurParam[0][2] = -7.5 * p;
    // Gives the interval 1 to 3 on page 1 and 2 to 2 on page 2.
    page.Debut[1] = p;
    page.Fin[1] = n - 1;
  }
  // The parameter tables are counted from ParamGlb, which is therefore row 0; the parameters used
  // here start at index 1.
  c.parametres[ParamNormal - ParamGlb][1]->nom = "a";
  c.parametres[ParamNormal - ParamGlb][1]->SetNomUnite("m/s");
  c.parametres[ParamNormal - ParamGlb][2]->nom = "b";
  c.NbreParamNormal() = 2;
  c.parametres[ParamGlb - ParamGlb][1]->nom = "g";
  c.parametres[ParamGlb - ParamGlb][1]->valeurCourante = 9.81;
  c.NbreParamGlb() = 1;
  c.NbreModele = 1;
  c.TexteModelisation = {"x=a*t+b", "", "'dit \"oui\""};
  textesDocument().SetMemoGrandeurs({"y = 2*x", "", "'un \"commentaire\"", "z=y"});
  reglages().AngleEnDegre = false;
  reglages().DeriveeNbrePoints = 7;
}

// One document goes round in four steps: saved, checked by two outside readers, opened into an
// empty context, saved again. The outside readers matter because a fault shared by our writer and
// our reader would cancel out in a plain round trip.
TEST_F(Kvx, EnregistreEtRelitLeDocument) {
  FenetreTemoin graphe("graphe"), fourier("fourier");
  EnregistreSectionFenetre(TsectionFenetre::GrapheVar, &graphe);
  EnregistreSectionFenetre(TsectionFenetre::Fourier, &fourier);
  ConstruitDocument();
  ctx().ModifFichier = true;
  const std::string nom = dossier / "essai.kvx";
  ASSERT_TRUE(EcritFichierKvx(nom, DateFixe));
  EXPECT_TRUE(ctx().ModifFichier) << "the caller's";
  const std::string premier = TDossierTemp::Lit(nom);
  EXPECT_NE(premier.find("<SOURCE>\n    <Date>45678.25</Date>"), std::string::npos);
  EXPECT_EQ(premier.find("Nom=\"y\""), std::string::npos) << "a computed variable travels in the memo only";

  int statut = -1;
  Commande("xmllint --noout '" + nom + "' 2>&1", &statut);
  EXPECT_EQ(statut, 0) << Commande("xmllint --noout '" + nom + "' 2>&1");

  // ElementTree reads the same tree; every value text reads back as our double
  const std::string script = R"(import sys, xml.etree.ElementTree as ET
r = ET.parse(sys.argv[1]).getroot()
assert r.tag == 'Vexmetra'
for q in r:
    if q.tag in ('VARIABLE', 'CONSTANTE', 'PARAMETRE', 'PARAMGLB'):
        for v in q.findall('Valeur'):
            print(q.get('Nom'), v.get('Page'), ' '.join(repr(float(s)) for s in (v.text or '').split()))
print('Memo', len(r.find('Memo').text.replace('\r', '\n').split('\n')))
print('Echelle', r.find('Graphe/Echelle').text, r.find('FOURIER/Echelle').get('Monde'))
)";
  // The quoted FIN keeps the shell from expanding anything in the script. Python's repr gives a
  // text that reads back as the same double, and errors are merged into the output so that a
  // failed assertion shows them.
  const std::string sortie = Commande("/usr/bin/python3 -c \"$(cat <<'FIN'\n" + script + "FIN\n)\" '" + nom + "' 2>&1", &statut);
  ASSERT_EQ(statut, 0) << sortie;
  std::map<std::string, std::vector<double>> lus;
  for (std::size_t d = 0, f; d < sortie.size(); d = f + 1) {
    f = sortie.find('\n', d);
    const std::string ligne = sortie.substr(d, f - d);
    const std::size_t b1 = ligne.find(' '), b2 = ligne.find(' ', b1 + 1);
    if (ligne.rfind("Memo", 0) == 0 || ligne.rfind("Echelle", 0) == 0) continue;
    // The key is the name and the page, as in "x 2"; what follows the second blank is the list of
    // values.
    auto& v = lus[ligne.substr(0, b2)];
    for (std::size_t i = b2 + 1; i < ligne.size();) {
      // The last value has no blank after it: find then gives npos, brought back to the end of the
      // line.
      std::size_t j = std::min(ligne.find(' ', i), ligne.size());
      double x = 0;
      const std::string item = ligne.substr(i, j - i);
      if (item == "nan") x = NAN;
      else std::from_chars(item.data(), item.data() + item.size(), x);
      v.push_back(x);
      i = j + 1;
    }
  }
  EXPECT_NE(sortie.find("Memo 4"), std::string::npos) << sortie;
  EXPECT_NE(sortie.find("Echelle graphe <1 & 2> 2"), std::string::npos) << sortie;
  // Compares bits rather than values, so 0 and -0 differ and no rounding is forgiven. Two NaNs
  // count as equal whatever their bits.
  auto memes = [](const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0 && !(std::isnan(a[i]) && std::isnan(b[i]))) return false;
    return true;
  };
  for (int p = 1; p <= 2; ++p) {
    for (const char* q : {"t", "x"}) {
      std::vector<double> attendu(P(p).ValeurVar[IndexNom(q)]->begin(),
                                  P(p).ValeurVar[IndexNom(q)]->begin() + P(p).nmes());
      EXPECT_TRUE(memes(lus[std::string(q) + " " + std::to_string(p)], attendu)) << q << " page " << p;
    }
    EXPECT_TRUE(memes(lus["m " + std::to_string(p)], {0.1 * p}));
    EXPECT_TRUE(memes(lus["a " + std::to_string(p)], {1.0 / 3 * p}));
  }
  EXPECT_TRUE(memes(lus["g 1"], {9.81}));

  // opened again into an empty document
  ResetContexte();
  SetTextesDocument(nullptr);
  // euler is registered for reading although no such window was there at the save: it must stay
  // closed when its element is missing.
  FenetreTemoin graphe2("graphe"), fourier2("fourier"), euler("euler");
  EnregistreSectionFenetre(TsectionFenetre::GrapheVar, &graphe2);
  EnregistreSectionFenetre(TsectionFenetre::Fourier, &fourier2);
  EnregistreSectionFenetre(TsectionFenetre::Euler, &euler);
  ASSERT_TRUE(LitFichierKvx(nom)) << ctx().MessageLecture;
  auto& c = ctx();
  // t, x and m: y is found again only as a line of the memo.
  ASSERT_EQ(c.NbGrandeurs, 3);
  EXPECT_EQ(c.NbrePages, 2);
  EXPECT_EQ(c.genreAcquisition, 1);
  EXPECT_EQ(G("t").nomUnite(), "s");
  EXPECT_EQ(G("t").fonct->expression, "temps \"écoulé\"");
  EXPECT_EQ(G("t").PrecisionU, 4);
  EXPECT_EQ(G("x").nomUnite(), "µm");
  EXPECT_EQ(G("m").genreG, Constante);
  EXPECT_EQ(c.nomTri, "x");
  EXPECT_EQ(P(1).nmes(), 4);
  EXPECT_EQ(P(2).nmes(), 3);
  EXPECT_EQ(V(1, "x", 2), -2.25e17);
  EXPECT_TRUE(std::isnan(V(2, "x", 1)));
  // The sum is exactly 1 in double precision, the value stored when the document was built.
  EXPECT_EQ(V(1, "t", 3), 1 + 1e-300);
  // Strict equality holds because doubling a double is exact: 0.1 * 2 is the same number as 0.2,
  // and 1.0 / 3 * 2 the same as 2.0 / 3.
  EXPECT_EQ(P(2).ValeurConst[IndexNom("m")], 0.2);
  EXPECT_EQ(P(2).ValeurParam[0][1], 2.0 / 3);
  EXPECT_EQ(P(2).ValeurParam[0][2], -15);
  EXPECT_EQ(c.parametres[ParamNormal - ParamGlb][1]->nom, "a");
  EXPECT_EQ(c.parametres[ParamNormal - ParamGlb][1]->nomUnite(), "m/s");
  EXPECT_EQ(c.NbreParamNormal(), 2);
  EXPECT_EQ(c.parametres[ParamGlb - ParamGlb][1]->valeurCourante, 9.81);
  EXPECT_EQ(c.NbreParamGlb(), 1);
  EXPECT_EQ(P(2).Debut[1], 2);
  EXPECT_EQ(P(2).Fin[1], 2);
  EXPECT_EQ(c.TexteModelisation, (std::vector<std::string>{"x=a*t+b", "", "'dit \"oui\""}));
  EXPECT_EQ(textesDocument().MemoGrandeurs(), (std::vector<std::string>{"y = 2*x", "", "'un \"commentaire\"", "z=y"}));
  EXPECT_FALSE(reglages().AngleEnDegre);
  EXPECT_EQ(reglages().DeriveeNbrePoints, 7);
  EXPECT_EQ(graphe2.Texte(), "graphe <1 & 2>");
  EXPECT_EQ(graphe2.lu.documentElement().firstChildElement("Echelle").attribute("Monde"), "2");
  EXPECT_FALSE(graphe2.lu.documentElement().firstChildElement("Vide").isNull());
  EXPECT_EQ(fourier2.Texte(), "fourier <1 & 2>");
  EXPECT_EQ(fourier2.ouvertures, 1);
  EXPECT_EQ(euler.ouvertures, 0) << "no EULER element: the window is not opened";

  // the model count comes back when the model is compiled; then a second save is the same file
  c.NbreModele = 1;
  // The witness would otherwise add its own element and the two files would differ.
  EnregistreSectionFenetre(TsectionFenetre::Euler, nullptr);
  const std::string second = dossier / "second.kvx";
  ASSERT_TRUE(EcritFichierKvx(second, DateFixe));
  // Byte equality also covers what the checks above do not name, such as the order of the elements
  // and the layout.
  EXPECT_EQ(TDossierTemp::Lit(second), premier);
}

TEST_F(Kvx, MauvaisFichiers) {
  struct Cas {
    std::string contenu, message;
  };
  // Expanded, the memo would hold only 10 * 8 * 8 * 4 = 2,560 characters, a harmless size: the
  // file is expected to be refused all the same, with the reading error.
  const std::string bombe =
      "<?xml version=\"1.0\"?><!DOCTYPE Vexmetra [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Vexmetra><Memo>&c;&c;&c;&c;</Memo></Vexmetra>";
  // In the fourth case a complete variable comes before the unclosed element, so whatever was read
  // from it must be gone as well. The last case is well-formed XML with another root, and has its
  // own message.
  const Cas cas[] = {
      {"pas du XML", std::string(MsgErreurLectureFichier)},
      {"", std::string(MsgErreurLectureFichier)},
      {bombe, std::string(MsgErreurLectureFichier)},
      {Fichier("<VARIABLE Nom=\"t\"><Valeur>1 2</Valeur></VARIABLE><Non fermé>"), std::string(MsgErreurLectureFichier)},
      {"<?xml version=\"1.0\"?><Document><VARIABLE Nom=\"t\"/></Document>", std::string(MsgPasVexmetraXml)},
  };
  for (const Cas& c : cas) {
    SetUp();
    // what the main window prepared: the reader empties it only when the file is not readable
    AjouteGrandeurExp("avant", Variable);
    // Something to lose, so that clearing the document can be told from leaving it alone.
    textesDocument().SetMemoGrandeurs({"avant=1"});
    EXPECT_FALSE(LitKvx(c.contenu));
    EXPECT_EQ(ctx().MessageLecture, c.message) << c.contenu;
    // Unreadable XML empties the document, the memo included; a wrong root leaves the quantity and
    // the memo in place.
    const bool vide = c.message == MsgErreurLectureFichier;
    EXPECT_EQ(ctx().NbGrandeurs, vide ? 0 : 1) << c.contenu;
    EXPECT_EQ(textesDocument().MemoGrandeurs().empty(), vide) << c.contenu;
  }
  SetUp();
  EXPECT_FALSE(LitFichierKvx(dossier / "absent.kvx"));
  EXPECT_EQ(ctx().MessageLecture, MsgErreurLectureFichier);
}

// Pages and indices out of range are ignored; a value list longer than the others makes the page longer, the
// others missing there; a shorter one leaves missing values, not the values of an earlier list.
TEST_F(Kvx, NumerosHorsLimitesEtColonnesInegales) {
  // Page 3 comes when page 2 does not exist yet and is dropped, whereas page 2 is then accepted as
  // the next one. A page that is absent or not a number, as in "deux", counts as page 1, and a
  // parameter without an index takes index 1.
  const std::string f = Fichier(
      "<VARIABLE Nom=\"t\"><Valeur Page=\"1\">1 2</Valeur><Valeur Page=\"40\">9</Valeur>"
      "<Valeur Page=\"3\">9</Valeur><Valeur Page=\"-1\">9</Valeur><Valeur Page=\"0\">9</Valeur>"
      "<Valeur Page=\"2\">5 6 7</Valeur></VARIABLE>"
      "<VARIABLE Nom=\"x\"><Valeur Page=\"deux\">10 20 30 40</Valeur><Valeur Page=\"2\">8</Valeur></VARIABLE>"
      "<CONSTANTE Nom=\"c\"><Valeur Page=\"33\">1</Valeur><Valeur>4,5</Valeur></CONSTANTE>"
      "<PARAMETRE Index=\"0\" Nom=\"zero\"><Valeur>1</Valeur></PARAMETRE>"
      "<PARAMETRE Index=\"11\" Nom=\"onze\"><Valeur>1</Valeur></PARAMETRE>"
      "<PARAMETRE Nom=\"a\"><Valeur Page=\"2\">3</Valeur></PARAMETRE>"
      "<PARAMGLB Index=\"99\" Nom=\"g\"/>"
      "<MODELE><DEBUT Index=\"0\" Page=\"1\">5</DEBUT><DEBUT Index=\"5\" Page=\"1\">5</DEBUT>"
      "<DEBUT Index=\"4\" Page=\"3\">5</DEBUT><FIN Index=\"4\" Page=\"2\">2</FIN></MODELE>"
      "<Valeur Page=\"1\">sans quantité</Valeur>");
  ASSERT_TRUE(LitKvx(f)) << ctx().MessageLecture;
  auto& c = ctx();
  ASSERT_EQ(c.NbrePages, 2);
  // t brought two rows and x four: the page grows to four and rows 3 and 4 of t are missing
  // values.
  EXPECT_EQ(P(1).nmes(), 4);
  EXPECT_EQ(V(1, "t", 1), 2);
  EXPECT_TRUE(std::isnan(V(1, "t", 2)));
  EXPECT_TRUE(std::isnan(V(1, "t", 3)));
  EXPECT_EQ(V(1, "x", 3), 40);
  EXPECT_EQ(P(2).nmes(), 3);
  EXPECT_EQ(V(2, "x", 0), 8);
  // The list of x on page 2 holds one value for three rows; the values 20 to 40 read just before
  // must not show through.
  EXPECT_TRUE(std::isnan(V(2, "x", 1)));
  // The decimal comma of "4,5" is read as a point, and the value given for page 33 left no trace.
  EXPECT_EQ(P(1).ValeurConst[IndexNom("c")], 4.5);
  EXPECT_EQ(c.NbreParamNormal(), 1);
  EXPECT_EQ(c.parametres[ParamNormal - ParamGlb][1]->nom, "a");
  EXPECT_EQ(P(2).ValeurParam[0][1], 3);
  EXPECT_EQ(c.NbreParamGlb(), 0);
  // Index 0 fits in the array but is refused like index 5, and page 3 does not exist, so nothing
  // was written.
  EXPECT_EQ(P(1).Debut, (std::array<int, 5>{}));
  EXPECT_EQ(P(2).Fin[4], 2);
}

TEST_F(Kvx, VariableTexteEtRacineSeule) {
  // The calculation kind 21 makes a text variable whose values are lines, not words: "second
  // essai" stays whole and the final line break adds no third row. The unknown kind 9999 falls
  // back to an experimental variable.
  ASSERT_TRUE(LitKvx(Fichier("<VARIABLE Nom=\"nom\"><GenreCalcul>21</GenreCalcul>"
                             "<Valeur>premier\nsecond essai\n</Valeur></VARIABLE>"
                             "<VARIABLE Nom=\"v\"><GenreCalcul>9999</GenreCalcul></VARIABLE>")));
  EXPECT_EQ(G("nom").fonct->genreC, g_texte);
  EXPECT_EQ(G("v").fonct->genreC, g_experimentale);
  EXPECT_EQ(P(1).nmes(), 2);
  EXPECT_EQ(P(1).getTexteVar(IndexNom("nom"), 1), "second essai");
  SetUp();
  ASSERT_TRUE(LitKvx(Fichier("")));
  EXPECT_EQ(ctx().NbrePages, 1) << "a document without values still has a page";
}

// A save that cannot be made leaves the old file and no temporary file, says so, and the document stays modified.
TEST_F(Kvx, EnregistrementImpossible) {
  namespace fs = std::filesystem;
  ConstruitDocument();
  // Counts the entries directly under the test's directory, so a temporary file left beside the
  // target would show.
  auto fichiers = [&] {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dossier.chemin())) ++n;
    return n;
  };
  const std::string nom = dossier / "garde.kvx";
  TDossierTemp::Ecrit(nom, "ancien");
  fs::create_directory(dossier / "dossier.kvx");
  TDossierTemp::Ecrit(dossier / "fichier", "x");
  // Three ways to fail: the directory does not exist, the target is itself a directory, the parent
  // is an ordinary file.
  for (const std::string& cible : {dossier / "absent/doc.kvx", dossier / "dossier.kvx", dossier / "fichier/doc.kvx"}) {
    ctx().ModifFichier = true;
    dialogues().erreurs.clear();
    EXPECT_FALSE(EcritFichierKvx(cible, DateFixe)) << cible;
    EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{std::string(MsgErreurEcriture)}) << cible;
    EXPECT_TRUE(ctx().ModifFichier);
    // garde.kvx, dossier.kvx and fichier, as set up above.
    EXPECT_EQ(fichiers(), 3);
  }
  // a full disk, as a file size limit makes it
  P(1).SetNmes(200000);
  // Most of these numbers take seven characters or more, so the file would exceed the 1,000,000
  // bytes allowed below.
  for (int r = 0; r < 200000; ++r) (*P(1).ValeurVar[0])[r] = r * 1.1;
  // By default this signal ends the process when the limit is passed; ignored, it lets the write
  // fail with an error that the saving code can report.
  auto signal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit ancienne{};
  getrlimit(RLIMIT_FSIZE, &ancienne);
  rlimit limite = ancienne;
  // Only the soft limit is lowered: an ordinary process may raise it again up to the hard limit,
  // which the restoration needs.
  limite.rlim_cur = 1'000'000;
  setrlimit(RLIMIT_FSIZE, &limite);
  dialogues().erreurs.clear();
  const bool ok = EcritFichierKvx(nom, DateFixe);
  // Restored before the checks, so that the limit does not weigh on anything the test run itself
  // writes.
  setrlimit(RLIMIT_FSIZE, &ancienne);
  std::signal(SIGXFSZ, signal);
  EXPECT_FALSE(ok);
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{std::string(MsgErreurEcriture)});
  EXPECT_TRUE(ctx().ModifFichier);
  // The target existed and the save failed partway: its former content must be intact, not
  // truncated.
  EXPECT_EQ(TDossierTemp::Lit(nom), "ancien");
  EXPECT_EQ(fichiers(), 3);
}

}  // namespace
