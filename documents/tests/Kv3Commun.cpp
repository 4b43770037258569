/*
 * Builds the sample document in memory, opens a document file into an emptied context, and
 * compares two saved documents. The kv3 tests use the three together: a document is built or
 * opened, saved, then compared with a reference text. All of them work on the one current document
 * that ctx() returns, so each call acts on what earlier calls left there.
 */
#include "Kv3Test.h"

#include "base/Reglages.h"
#include "data/Contexte.h"

void ConstruitEssai() {
  auto& c = ctx();
  Ajoute("t", Variable, g_experimentale, "s");
  Ajoute("x", Variable, g_experimentale, "m");
  Ajoute("nom", Variable, g_texte, "");
  Ajoute("a", Variable, g_fonction, "m·s⁻²");
  Ajoute("θ", Constante, g_experimentale, "rad");
  Ajoute("Δt", Constante, g_experimentale, "s");
  Ajoute("k", Constante, g_PythonConst, "");
  G("t").fonct->expression = "temps";
  G("x").fonct->expression = "position";
  G("x").FormatU = fFixed;
  G("x").PrecisionU = 3;
  G("x").AffSignif = true;
  G("x").IncertCalcA->expression = "0.01";
  G("θ").fonct->expression = "angle";
  c.ListeConstAffichees = {"θ"};
  // Only one parameter counts as the document's own, yet three slots receive names; a test that
  // saves after opening has to set this count again.
  c.NbreParamNormal() = 1;
  c.parametres[ParamNormal - ParamGlb][1]->nom = "A";
  c.parametres[ParamNormal - ParamGlb][2]->nom = "B";
  c.parametres[ParamNormal - ParamGlb][3]->nom = "C";
  grapheVariabDocument().SetModelePagesIndependantes(true);
  c.NbreModele = 1;
  textesDocument().SetMemoGrandeurs({"a=2*x/t^2", "'essai"});
  textesDocument().SetMemoPython({"k=2"});
  c.TexteModelisation = {"x=A*t"};

  // The codes are looked up once all quantities exist, and then index the columns and constants of
  // both pages.
  const TcodeGrandeur t = IndexNom("t"), x = IndexNom("x"), nom = IndexNom("nom"), theta = IndexNom("θ"),
                      dt = IndexNom("Δt"), k = IndexNom("k");
  AjoutePage();
  Tpage& p1 = P(1);
  p1.CommentaireP = "première";
  p1.SetNmes(4);
  // The values cover what a number can be in a file: finite, missing and infinite. The fourth row
  // has neither t nor x, only its text.
  const double t1[] = {0, 0.1, 0.2, NAN}, x1[] = {1.5, NAN, INFINITY, NAN};
  for (int r = 0; r < 4; ++r) {
    (*p1.ValeurVar[t])[r] = t1[r];
    (*p1.ValeurVar[x])[r] = x1[r];
    p1.setTexteVar(nom, r, std::string(1, static_cast<char>('a' + r)));
  }
  p1.ValeurConst[theta] = 0.5;
  p1.ValeurConst[k] = 2;
  p1.TexteModeleP = {"x=A*t"};
  p1.ValeurParam[0][1] = 1.25;
  p1.incertParam[1] = 0.125;
  p1.incert95Param[1] = 0.25;
  p1.Debut[1] = 0;
  p1.Fin[1] = 2;
  p1.AjouteRepere("pic", 0.1);

  NouvellePage();
  Tpage& p2 = P(2);
  p2.CommentaireP = "seconde";
  p2.SetNmes(2);
  (*p2.ValeurVar[t])[0] = 1;
  (*p2.ValeurVar[t])[1] = 2;
  (*p2.ValeurVar[x])[0] = -INFINITY;
  (*p2.ValeurVar[x])[1] = -2.5e-300;
  p2.setTexteVar(nom, 0, "d");
  p2.setTexteVar(nom, 1, "");
  p2.ValeurConst[theta] = -1e300;
  p2.ValeurConst[dt] = 0.25;
  p2.IncertConst[dt] = 0.01;
  // An inactive page shows that this flag is saved and read, as pages are otherwise active.
  p2.Active = false;
  c.pageCourante = 1;
}

bool Ouvre(const std::string& nom) {
  RazDonnees();
  // Passing null brings back the in-memory texts, so the memo lines of an earlier document do not
  // mix with those read here.
  SetTextesDocument(nullptr);
  ctx().NomFichierData = nom;
  return LitFichierKv3();
}

void AttendMemeDocument(const std::string& premier, const std::string& second) {
  const std::string a = TDossierTemp::Lit(premier), b = TDossierTemp::Lit(second);
  if (a == b) return;
  // the first line that differs, with its number
  std::size_t debut = 0;
  int ligne = 1;
  // One offset serves both texts because the lines already passed are equal, hence of equal
  // length.
  while (debut < a.size() && debut < b.size()) {
    const std::size_t fa = a.find('\n', debut), fb = b.find('\n', debut);
    if (a.compare(debut, fa - debut, b, debut, fb - debut) != 0) {
      ADD_FAILURE() << "ligne " << ligne << " : « " << a.substr(debut, fa - debut) << " » / « "
                    << b.substr(debut, fb - debut) << " »";
      return;
    }
    debut = fa + 1;
    ++ligne;
  }
  // All the lines in common agree, so one text simply goes on after the other ends.
  ADD_FAILURE() << "longueurs " << a.size() << " / " << b.size();
}
