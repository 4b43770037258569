/*
 * Runs whole scripts through TexecutionPython on a small two-page document and checks quantities,
 * page values, memo lines, messages and printed output. The fixture rebuilds the document before
 * each test, while the embedded engine is shared by the whole process, so each test installs its
 * own output and removes it afterwards. The cases cover successful runs, refused assignments,
 * failures that must leave the document alone, interruption, and a comparison with a separate
 * Python process.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ExecutionPython.h"
#include "MessagesPython.h"
#include "MoteurPython.h"
#include "OutilsDocument.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "fileio/DossierTemp.h"

// Under the leak checker: the embedded interpreter lives until the process ends and is never finalized; what it
// holds lies in its own arenas, which the checker does not search for pointers.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpython3\nleak:/usr/lib/python3\nleak:libcrypto.so\n"; }

namespace {

// A pump that asks to stop at its n-th call.
class PompeArret : public IProgression {
public:
  explicit PompeArret(int n) : n_(n) {}
  // With n = 3 the answers are false, false, true; any later call would also ask to stop.
  bool Pompe() override { return ++appels >= n_; }
  // Public so that a test can check how often the pump was asked.
  int appels = 0;

private:
  int n_;
};

// Two pages of 5 rows (x = i + 10 p, y = 100 p, t = i) and the per-page constant m = p; current page 2.
class ExecutionPythonTest : public ::testing::Test {
protected:
  // The order of creation fixes the indexes used below: x, y and t are 0, 1 and 2, and m is 3.
  void SetUp() override {
    ResetContexte();
    moteur = TmoteurPython::Instance();
    ASSERT_NE(moteur, nullptr);
    moteur->SetSortie([this](std::string_view t) { sortie += t; });
    for (const char* n : {"x", "y", "t"}) AjouteEssai(n, Variable);
    AjouteEssai("m", Constante);
    // On page 2, row 3, x is 3 + 20 = 23, the value several tests use to see that x did not
    // change.
    for (int p = 1; p <= 2; ++p) {
      ASSERT_TRUE(AjoutePage());
      Tpage& page = ctx().page(p);
      ASSERT_TRUE(page.SetNmes(5));
      for (int i = 0; i < 5; ++i) {
        (*page.ValeurVar[0])[i] = i + 10 * p;
        (*page.ValeurVar[1])[i] = 100 * p;
        (*page.ValeurVar[2])[i] = i;
      }
      page.ValeurConst[3] = p;
    }
    // Page 2 is current, so it is the first one run and its values are those found in
    // valeurCourante.
    ctx().pageCourante = 2;
    MajListesGrandeurs();
  }
  // The engine outlives the fixture, and the output function captures this; it must be removed
  // before sortie is destroyed.
  void TearDown() override { moteur->SetSortie(nullptr); }

  bool Calcule(const std::vector<std::string>& script, IProgression* pompe = nullptr) {
    return execution.Calcule(script, hote, pompe);
  }
  // Looks the index up by name at each call, since quantities created by a script have no index
  // known in advance.
  static double V(int page, const std::string& nom, int i) {
    return (*ctx().page(page).ValeurVar[IndexNom(nom)])[i];
  }
  static std::vector<std::string> Exemple() { return {std::begin(ScriptExemplePython), std::end(ScriptExemplePython)}; }
  TDialoguesMemoire& dialogues() { return dialoguesParDefaut(); }

  TmoteurPython* moteur = nullptr;
  TexecutionPython execution{*TmoteurPython::Instance()};
  THotePythonMemoire hote;
  std::string sortie;
};

// The sample script assigns z[i] without z existing, so the run creates it as a Python variable on
// both pages.
TEST_F(ExecutionPythonTest, ExempleCreeZSurChaquePage) {
  ASSERT_TRUE(Calcule(Exemple()));
  const TcodeGrandeur z = IndexNom("z");
  ASSERT_NE(z, grandeurInconnue);
  EXPECT_EQ(grandeur(z)->fonct->genreC, g_PythonVar);
  // z is x + y: 10 + 100 = 110 in the first row of page 1, 24 + 200 = 224 in the last row of page
  // 2.
  for (int p = 1; p <= 2; ++p)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(V(p, "z", i), i + 10 * p + 100 * p) << p << " " << i;
  EXPECT_EQ(hote.lignesMemo, std::vector<std::string>{"z=PYTHON"});
  EXPECT_EQ(hote.rafraichissements, 1);
  // print() output in the order of the pages, each under its page's heading: the current page first
  EXPECT_EQ(sortie.find("--- page 2 ---\n[20.0, 21.0"), 0u) << sortie;
  EXPECT_NE(sortie.find("--- page 1 ---\n[10.0, 11.0"), std::string::npos) << sortie;
  EXPECT_TRUE(dialogues().erreurs.empty());
  EXPECT_TRUE(ctx().ModifFichier);
  EXPECT_FALSE(ctx().calculEnCours);

  // a second run creates nothing new
  const int n = NbGrandeurs();
  ASSERT_TRUE(Calcule(Exemple()));
  EXPECT_EQ(NbGrandeurs(), n);
  // Still the single line added by the first run.
  EXPECT_EQ(hote.lignesMemo.size(), 1u);
}

TEST_F(ExecutionPythonTest, AliasEtConstante) {
  // g receives one element of a list but is itself assigned without an index, so it becomes a
  // constant like k.
  ASSERT_TRUE(Calcule({"import Vexmetra as r", "r.k = 2 * r.m", "r.g = r.t[4]"}));
  EXPECT_EQ(execution.prefixe, "r.");
  for (const char* nom : {"k", "g"}) {
    ASSERT_NE(IndexNom(nom), grandeurInconnue) << nom;
    EXPECT_EQ(grandeur(IndexNom(nom))->fonct->genreC, g_PythonConst);
  }
  // k is 2 * m, and m is the page number: 2 on page 1, 4 on page 2.
  EXPECT_EQ(ctx().page(1).ValeurConst[IndexNom("k")], 2);
  EXPECT_EQ(ctx().page(2).ValeurConst[IndexNom("k")], 4);
  EXPECT_EQ(grandeur(IndexNom("k"))->valeurCourante, 4);  // the current page's value
  EXPECT_EQ(hote.lignesMemo, (std::vector<std::string>{"k=PYPARAM", "g=PYPARAM"}));
}

TEST_F(ExecutionPythonTest, ValeursDeDepart) {
  // a new Python variable holds zeros, a new Python constant 0.1, when the script starts
  ASSERT_TRUE(Calcule({"import Vexmetra", "Vexmetra.k = Vexmetra.k + sum(Vexmetra.w)", "Vexmetra.w[0] = 1"}));
  // k starts at 0.1 and the five elements of w add 0, because w[0] is set only after the sum. If w
  // had not been put in the module beforehand, reading it would raise an error.
  EXPECT_DOUBLE_EQ(grandeur(IndexNom("k"))->valeurCourante, 0.1);
  EXPECT_EQ(V(1, "w", 0), 1);
  EXPECT_EQ(V(1, "w", 4), 0);
}

TEST_F(ExecutionPythonTest, Avertissements) {
  // The show() call stands in a comment and still triggers the warning: the scan reads text, not
  // Python syntax.
  ASSERT_TRUE(Calcule({"from Vexmetra import *", "import math", "# plt.show()"}));
  EXPECT_EQ(dialogues().informations, (std::vector<std::string>{MsgEviterImportEtoile, MsgShowBloquant}));
  EXPECT_EQ(execution.prefixe, "Vexmetra.");
  // the show() warning comes once per window
  ASSERT_TRUE(Calcule({"import Vexmetra", "# show()"}));
  // Still two messages in total, although the second script contains show() as well.
  EXPECT_EQ(dialogues().informations.size(), 2u);
  // no import: an error box, and the run goes on
  ASSERT_TRUE(Calcule({"print('sans module')"}));
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{MsgImportVexmetra});
  EXPECT_NE(sortie.find("sans module"), std::string::npos);
}

TEST_F(ExecutionPythonTest, GrandeurDejaCalculee) {
  // x and m belong to the document and were not created by a script, so each gives one message,
  // yet the run goes on and succeeds.
  ASSERT_TRUE(Calcule({"import Vexmetra", "for i in range(5) : Vexmetra.x[i] = 0", "Vexmetra.m = 7"}));
  EXPECT_EQ(dialogues().erreurs, (std::vector<std::string>{MsgRecalculGrandeur, MsgRecalculGrandeur}));
  // The script did put 0 into the module's list; the document keeps 3 + 20.
  EXPECT_EQ(V(2, "x", 3), 23);  // not read back
  // Likewise, m keeps page 2's value instead of 7.
  EXPECT_EQ(ctx().page(2).ValeurConst[3], 2);
  // a Python constant assigned as a list element
  ASSERT_TRUE(Calcule({"import Vexmetra", "Vexmetra.k = 1"}));
  dialogues().erreurs.clear();
  Calcule({"import Vexmetra", "Vexmetra.k[0] = 1"});
  // Only the first message is checked, and the result of the run is left open.
  EXPECT_EQ(dialogues().erreurs.front(), MsgRecalculGrandeur);
}

// The document names its constant with the micro sign, while Python looks it up as the Greek
// letter; values must travel both ways under the folded name.
TEST_F(ExecutionPythonTest, NomsGrecsEnUnicode) {
  AjouteEssai("λ", Variable);
  AjouteEssai("µ", Constante);  // the micro sign: Python reads it as the Greek letter
  MajListesGrandeurs();
  for (int p = 1; p <= 2; ++p) {
    for (int i = 0; i < 5; ++i) (*ctx().page(p).ValeurVar[IndexNom("λ")])[i] = 0.5 * p;
    ctx().page(p).ValeurConst[IndexNom("µ")] = 3;
  }
  ASSERT_TRUE(Calcule({"import Vexmetra", "for i in range(5) : Vexmetra.ω[i] = Vexmetra.λ[i] * Vexmetra.µ",
                       "Vexmetra.ν = Vexmetra.μ"}))
      << sortie;
  // ω is λ * µ, with λ at 0.5 per page number and µ at 3: 0.5 * 3 on page 1, 1 * 3 on page 2.
  EXPECT_EQ(V(1, "ω", 0), 1.5);
  EXPECT_EQ(V(2, "ω", 4), 3);
  EXPECT_EQ(grandeur(IndexNom("ν"))->valeurCourante, 3);
}

// Both constants would occupy the same entry of the module, so the run is refused before k is
// created.
TEST_F(ExecutionPythonTest, NomsConfondusRefuses) {
  AjouteEssai("µ", Constante);
  AjouteEssai("μ", Constante);
  MajListesGrandeurs();
  // Counted after the two constants are added, so that any difference would come from the run
  // itself.
  const int n = NbGrandeurs();
  EXPECT_FALSE(Calcule({"import Vexmetra", "Vexmetra.k = 1"}));
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{MsgNomsConfondus("µ", "μ", "μ")});
  EXPECT_EQ(NbGrandeurs(), n);
  EXPECT_TRUE(hote.lignesMemo.empty());
}

// A failing run leaves the document as it was: no quantity created, no value changed, no memo line.
TEST_F(ExecutionPythonTest, EchecsLaissentLeDocument) {
  // message is the one error box expected, dansSortie a text to be found in the output.
  struct Cas {
    std::vector<std::string> script;
    std::string message, dansSortie;
  } cas[] = {
      {{"import Vexmetra", "Vexmetra.z[0] = (", "Vexmetra.k = 1"}, MsgErreurScriptPython, "SyntaxError"},
      {{"import Vexmetra", "Vexmetra.z[0] = 1", "raise ValueError('mauvais')"}, MsgErreurScriptPython,
       "ValueError: mauvais"},
      {{"import Vexmetra, sys", "Vexmetra.z[0] = 1", "sys.exit(3)"}, MsgErreurScriptPython, "SystemExit"},
      {{"import Vexmetra", "Vexmetra.z[0] = 1", "Vexmetra.z = [1.0]"}, MsgListeTropCourte("z", 1, 5), ""},
      {{"import Vexmetra", "Vexmetra.z[2] = 'a'"}, MsgListePasNombre("z", 2), ""},
      {{"import Vexmetra", "Vexmetra.z[0] = 1", "Vexmetra.z = 3"}, MsgPasUneListe("z"), ""},
      {{"import Vexmetra", "Vexmetra.k = 'a'"}, MsgConstantePasNombre("k"), ""},
      {{"import Vexmetra", "Vexmetra.k = 1", "if Vexmetra.x[0] < 15 : Vexmetra.k = None"},
       MsgConstantePasNombre("k") + MsgPageScript(1), ""},
  };
  // The last case passes on page 2, where x[0] is 20, and fails on page 1, where x[0] is 10 and k
  // becomes None. A value that cannot be read back cancels the whole run even on another page,
  // whereas a script error there does not.
  for (const Cas& c : cas) {
    // The cases share one document, so messages and output are emptied each time while the
    // quantities must still be as they were.
    dialogues().erreurs.clear();
    sortie.clear();
    const int n = NbGrandeurs();
    EXPECT_FALSE(Calcule(c.script)) << c.script[1];
    EXPECT_EQ(NbGrandeurs(), n) << c.script[1];
    EXPECT_EQ(IndexNom("z"), grandeurInconnue);
    EXPECT_TRUE(hote.lignesMemo.empty());
    // Comparing the whole list also proves that no second message was shown.
    EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{c.message}) << c.script[1];
    EXPECT_NE(sortie.find(c.dansSortie), std::string::npos) << sortie;
    EXPECT_FALSE(ctx().calculEnCours);
  }
  EXPECT_EQ(V(2, "x", 3), 23);
}

TEST_F(ExecutionPythonTest, ErreurSurUneAutrePage) {
  // Page 2 has x[0] = 20 and passes; page 1 has x[0] = 10 and raises. Since the current page went
  // through, the run counts as successful and z is kept.
  ASSERT_TRUE(Calcule({"import Vexmetra", "Vexmetra.z[0] = 1",
                       "if Vexmetra.x[0] < 15 : raise ValueError('page 1')"}));
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{std::string(MsgErreurScriptPython) + MsgPageScript(1)});
  // The failing page is recorded here as well as named in the message.
  EXPECT_EQ(execution.pagesEnErreur, std::vector<int>{1});
  EXPECT_EQ(V(2, "z", 0), 1);
  EXPECT_TRUE(std::isnan(V(1, "z", 0)));  // nothing read back on page 1
}

TEST_F(ExecutionPythonTest, BoucleSansFinArretee) {
  // The loop never ends by itself: the test finishes only if the third call of the pump interrupts
  // it.
  PompeArret pompe(3);
  const int n = NbGrandeurs();
  EXPECT_FALSE(Calcule({"import Vexmetra", "Vexmetra.z[0] = 1", "while True :", "  pass"}, &pompe));
  // Exactly three: once the stop is requested, the engine raises the interruption without asking
  // the pump again.
  EXPECT_EQ(pompe.appels, 3);
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{MsgScriptInterrompu});
  EXPECT_EQ(NbGrandeurs(), n);
  // The interruption leaves an ordinary Python traceback in the output.
  EXPECT_NE(sortie.find("KeyboardInterrupt"), std::string::npos);
  // a script that swallows the interruption is stopped all the same
  PompeArret pompe2(1);
  // Here the except clause lets the script end normally, yet the engine remembers the request and
  // reports the run as interrupted.
  dialogues().erreurs.clear();
  EXPECT_FALSE(Calcule({"import Vexmetra, time", "Vexmetra.z[0] = 1", "try :", "  while True : pass",
                        "except BaseException :", "  pass"},
                       &pompe2));
  EXPECT_EQ(dialogues().erreurs, std::vector<std::string>{MsgScriptInterrompu});
  // the engine runs the next script normally
  EXPECT_TRUE(Calcule({"import Vexmetra", "Vexmetra.z[0] = 1"}, &pompe2));
}

TEST_F(ExecutionPythonTest, TableauxNumpyEtEntiers) {
  // The first assignment, z[0] = 0, makes z a variable rather than a constant; the next line then
  // replaces the whole list with an array. k is a numpy number, 0.5 + 1 = 1.5, not a plain Python
  // float.
  ASSERT_TRUE(Calcule({"import Vexmetra, numpy", "Vexmetra.z[0] = 0",
                       "Vexmetra.z = numpy.array(Vexmetra.x) * 2", "Vexmetra.k = numpy.float32(0.5) + True"}))
      << sortie;
  // On page 2, x[4] is 4 + 20 = 24, doubled to 48.
  EXPECT_EQ(V(2, "z", 4), 48);
  EXPECT_EQ(grandeur(IndexNom("k"))->valeurCourante, 1.5);
  // a list longer than the page: its first elements
  ASSERT_TRUE(Calcule({"import Vexmetra", "Vexmetra.z[0] = 0", "Vexmetra.z = list(range(100))"}));
  // Of the 100 values, the five that match the page's rows are read; the last of them is 4.
  EXPECT_EQ(V(1, "z", 4), 4);
}

TEST_F(ExecutionPythonTest, CheminsEtBibliotheque) {
  moteur->AjouteChemin("/tmp/scripts vex");
  moteur->AjouteChemin("/tmp/scripts vex");
  const std::string chemins = moteur->Chemins();
  EXPECT_NE(chemins.find("/tmp/scripts vex"), std::string::npos);
  // The first and last positions coincide, so the folder is listed once despite the two calls.
  EXPECT_EQ(chemins.find("/tmp/scripts vex"), chemins.rfind("/tmp/scripts vex"));
  EXPECT_NE(moteur->Bibliotheque().find("libpython3"), std::string::npos) << moteur->Bibliotheque();
  EXPECT_EQ(moteur->Version().substr(0, 2), "3.");
}

// The same script run by Debian's python3 in a separate process, with the same data handed over as JSON and a
// plain module in place of the program's, gives the same numbers.
TEST_F(ExecutionPythonTest, MemesNombresQuePython3) {
  // s is reset to 0 in the script because a new constant starts at 0.1; it then accumulates over
  // the rows, so a rounding difference in any z would tend to show in it.
  const std::vector<std::string> script = {
      "import Vexmetra as v", "import math", "N = len(v.t)", "v.s = 0",
      "for i in range(N) :", "  v.z[i] = math.exp(-v.x[i] / 7.0) * math.sin(v.y[i] + i)",
      "  v.s = v.s + v.z[i] ** 2 / 3.0"};
  ASSERT_TRUE(Calcule(script)) << sortie;
  TDossierTemp dossier;
  std::ostringstream donnees;
  // Seventeen significant digits are enough to write a double and read back exactly the same one.
  donnees.precision(17);
  donnees << "[";
  for (int p = 1; p <= 2; ++p) {
    donnees << (p > 1 ? "," : "") << "{";
    for (const char* n : {"x", "y", "t"}) {
      donnees << "\"" << n << "\":[";
      for (int i = 0; i < 5; ++i) donnees << (i ? "," : "") << V(p, n, i);
      donnees << "],";
    }
    donnees << "\"m\":" << ctx().page(p).ValeurConst[3] << "}";
  }
  donnees << "]";
  std::string source;
  for (const auto& l : script) source += l + "\n";
  TDossierTemp::Ecrit(dossier / "donnees.json", donnees.str());
  TDossierTemp::Ecrit(dossier / "script.py", source);
  // The replacement module gives z and s the starting values the program gives them, zeros and
  // 0.1. Each page runs in an empty namespace, and repr prints the shortest text that reads back
  // as the same number.
  TDossierTemp::Ecrit(dossier / "lance.py", R"(import json, sys, types
pages = json.load(open(sys.argv[1]))
source = open(sys.argv[2]).read()
for page in pages:
    module = types.ModuleType('Vexmetra')
    for nom, valeur in page.items():
        setattr(module, nom, valeur)
    module.z = [0.0] * len(page['t'])
    module.s = 0.1
    sys.modules['Vexmetra'] = module
    exec(compile(source, 'script', 'exec'), {})
    for a in module.z + [module.s]:
        print(repr(float(a)))
)");
  const std::string commande = "/usr/bin/python3 " + (dossier / "lance.py") + " " + (dossier / "donnees.json") + " " +
                               (dossier / "script.py") + " > " + (dossier / "sortie.json");
  ASSERT_EQ(std::system(commande.c_str()), 0);
  std::istringstream attendu(TDossierTemp::Lit(dossier / "sortie.json"));
  // The launcher goes through the pages in the order of the JSON, 1 then 2, not current page
  // first, and prints six lines for each: the five z, then s.
  for (int p = 1; p <= 2; ++p) {
    std::vector<double> programme;
    for (int i = 0; i < 5; ++i) programme.push_back(V(p, "z", i));
    programme.push_back(ctx().page(p).ValeurConst[IndexNom("s")]);
    for (double x : programme) {
      std::string ligne;
      // Fails the test if the launcher printed fewer lines than expected.
      ASSERT_TRUE(std::getline(attendu, ligne));
      double y = 0;
      std::from_chars(ligne.data(), ligne.data() + ligne.size(), y);
      // Exact equality, with no tolerance: both sides must have done the same operations on the
      // same doubles.
      EXPECT_EQ(x, y) << p << " " << ligne;
    }
  }
}

}  // namespace
