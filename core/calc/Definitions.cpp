#include "base/Vectoriel.h"
#include "calc/Definitions.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "calc/Compilation.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/Analyse.h"
#include "formula/AnalyseExpression.h"
#include "formula/Boucles.h"
#include "formula/Compilation.h"
#include "fileio/FichierTexte.h"
#include "formula/MessagesFormule.h"
#include "formula/Modele.h"
#include "text/Utilitaires.h"

namespace {
// Saved properties of a quantity of the same name taken out by the last PrepareCompilation.
void RestaureDepuisAnneau(Tgrandeur& g) {
  auto& c = ctx();
  for (int pos = c.debutGrandeurEnlevee; pos != c.posGrandeurEnlevee; pos = (pos + 1) % MaxGrandeurs) {
    const Tgrandeur* s = c.grandeursEnlevees[pos].get();
    if (!s || s->nom != g.nom) continue;
    g.IncertCalcA->expression = s->IncertCalcA->expression;
    g.IncertCalcB->expression = s->IncertCalcB->expression;
    if (s->IncertCalcA->expression.empty()) g.IncertCourante = s->IncertCourante;
    g.GenreMecanique = s->GenreMecanique;
    g.isCurseur = s->isCurseur;
    g.optionCurseur = s->optionCurseur;
    g.optionCurseurF = s->optionCurseurF;
    g.nomVarPosition = s->nomVarPosition;
    if (!g.UniteDonnee && g.fonct->genreC == g_experimentale) g.RecopieUnite(*s);
    g.indexOld = pos;
    return;
  }
}

// The unit of y per unit of the abscissa given to the derivative of y, when it exists.
Tgrandeur* UniteDerivee(Tgrandeur* y) {
  auto& c = ctx();
  if (!y || c.NbGrandeurs == 0) return nullptr;
  const TcodeGrandeur k = AjouteDerivee(y, c.grandeurs[0], false, false);
  if (k == grandeurInconnue || !c.grandeurs[k]) return nullptr;
  Tgrandeur* d = c.grandeurs[k];
  try {
    d->AdUnite('-', *y, *c.grandeurs[0]);
  } catch (const EUniteError&) {
    d->Correct = false;
  }
  return d;
}

std::string Apure(const std::string& s) {
  const size_t debut = s.find_first_not_of(" \t");
  if (debut == std::string::npos) return {};
  const size_t fin = s.find_last_not_of(" \t\r");
  return s.substr(debut, fin - debut + 1);
}

bool FermeBloc(const std::string& l) {
  // Only lines starting with "end": a definition such as "y=2;c" must not close a block.
  if (l == "end") return true;
  if (l.rfind("end", 0) != 0) return false;
  return (l.size() >= 4 && l[3] == ';') || (l.size() >= 6 && l.compare(3, 3, "for") == 0);
}

// The line as the compiler reads it: the logical operators protected ("a and b" gives "a$and$b", every
// occurrence), then every blank and control character removed. orig[k] is the index, in the line's characters,
// of character k of the result.
struct LigneCompacte {
  std::u32string texte;
  std::vector<int> orig;
};

LigneCompacte Compacte(const std::string& ligne) {
  std::u32string t = VersUtf32(ligne);
  std::u32string U = MajusculesAscii(t);
  for (const char32_t* mot : {U"XOR", U"AND", U"OR", U"MOD"}) {
    const std::u32string cle = std::u32string(U" ") + mot + U" ";
    for (size_t p = U.find(cle); p != std::u32string::npos; p = U.find(cle, p + 1)) {
      const size_t fin = p + cle.size() - 1;
      t[p] = t[fin] = U'$';
      U[p] = U[fin] = U'$';
    }
  }
  LigneCompacte r;
  for (size_t k = 0; k < t.size(); ++k)
    if (t[k] > U' ') {
      r.texte += t[k];
      r.orig.push_back(static_cast<int>(k));
    }
  return r;
}

// A fault at characters [pos, pos + lon) (1-based) of the compact line, placed on the line as typed; a fault past
// the end of the text stays past the end.
void PlaceErreur(const LigneCompacte& l, int pos, int lon, int& posErreur, int& LongErreur) {
  const int n = static_cast<int>(l.orig.size());
  auto place = [&](int k) {  // 1-based, compact -> typed
    if (k < 1) return 1;
    if (k <= n) return l.orig[k - 1] + 1;
    return (n ? l.orig[n - 1] + 1 : 0) + (k - n);
  };
  const int debut = place(pos);
  posErreur = debut;
  LongErreur = std::max(place(pos + std::max(lon, 1) - 1) - debut + 1, 1);
}

bool FinitPar(const std::string& s, std::string_view fin) {
  return s.size() >= fin.size() && s.compare(s.size() - fin.size(), fin.size(), fin) == 0;
}

// A line without a name checks a bare expression on the scratch quantity.
bool CompileBrouillon(const std::string& formule, int& posErreur, int& LongErreur) {
  Tgrandeur& b = *ctx().grandeurs[cBrouillon];
  b.fonct->expression = formule;
  const bool ok = CompileG(b, posErreur, LongErreur, 0);
  b.genreG = ConstanteGlb;
  return ok;
}

bool UtiliseParamModele(const Tfonction& f) {
  for (int k = 1; k <= MaxParam; ++k)
    if (f.depend.test(BaseParam(ParamNormal) + k)) return true;
  return false;
}

// One definition line; positions relative to the line as typed. The line may be rewritten (old signal syntax).
bool CompileLigne(std::string& ligne, int& posErreur, int& LongErreur, int& aide, bool& paramModele) {
  auto& c = ctx();
  paramModele = false;
  posErreur = LongErreur = 1;
  const int avant = c.NbGrandeurs;
  if (isCommentaire(ligne)) return true;
  LigneCompacte l = Compacte(ligne);
  const size_t egal = l.texte.find(U'=');
  if (egal == std::u32string::npos || egal == 0) {
    int pos = 1, lon = 1;
    bool ok = false;
    if (egal == std::u32string::npos) {
      ok = CompileBrouillon(VersUtf8(l.texte), pos, lon);
    } else {
      c.MessageErreur = MsgPasDeNom;
    }
    if (ok) c.MessageErreur.clear();
    else PlaceErreur(l, pos, lon, posErreur, LongErreur);
    return ok;
  }
  std::string nom = VersUtf8(l.texte.substr(0, egal));
  const int longueurNom = static_cast<int>(egal);
  int ordre = 0;
  if (!nom.empty() && nom.back() == '"') {
    nom.pop_back();
    ordre = 2;
  } else {
    while (!nom.empty() && nom.back() == '\'' && ordre < 2) {
      nom.pop_back();
      ++ordre;
    }
  }
  if (nom.empty()) {
    c.MessageErreur = MsgPasDeNom;
    PlaceErreur(l, 1, longueurNom, posErreur, LongErreur);
    return false;
  }
  std::string compacte = VersUtf8(l.texte);
  if (MajSyntaxeSignaux(compacte)) {
    // the memo shows the rewritten line, its protected operators written back with blanks
    ligne = compacte;
    for (char& ch : ligne)
      if (ch == '$') ch = ' ';
    l = Compacte(ligne);
  }
  if (ordre == 0) {
    if (FinitPar(nom, "[i]")) {
      nom.resize(nom.size() - 3);
    } else if (FinitPar(nom, "[i+1]")) {
      c.MessageErreur = MsgSyntaxeRecurrence;
      aide = AideRecurrence;
      PlaceErreur(l, 1, longueurNom, posErreur, LongErreur);
      return false;
    }
  }
  TcodeGrandeur code = IndexNomGrandeur(nom);
  const bool reprise = code != grandeurInconnue && c.grandeurs[code]->fonct->genreC == g_forward;
  if (!reprise && !NomCorrect(nom, grandeurInconnue)) {
    PlaceErreur(l, 1, longueurNom, posErreur, LongErreur);
    return false;
  }
  const size_t posEgal = l.texte.find(U'=');
  const std::string formule = VersUtf8(l.texte.substr(posEgal + 1));
  if (reprise) {
    // a predefined quantity is defined here: it goes to the end of the table, after what it may read
    for (; code + 1 < c.NbGrandeurs; ++code) EchangeGrandeurs(code, code + 1);
    c.grandeurs[code]->indexG = code;
  } else {
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, "", Variable, "");
    g->fonct->genreC = g_forward;
    // a place in the table but no memory for the columns: the table told the user already
    const bool place = c.NbGrandeurs < MaxGrandeurs;
    code = AjouteGrandeur(g);
    if (code == grandeurInconnue) {
      c.MessageErreur = place ? MsgMemoireInsuffisante : MsgMaxGrandeurs;
      return false;
    }
    c.grandeurs[code]->indexG = code;
  }
  Tgrandeur& g = *c.grandeurs[code];
  g.fonct->expression = formule;
  g.fonct->isSysteme = false;  // a predefined quantity gets its system marks from its real formula
  int pos = 1, lon = 1;
  const bool ok = CompileG(g, pos, lon, ordre);
  if (!ok) {
    PlaceErreur(l, pos + static_cast<int>(posEgal) + 1, lon, posErreur, LongErreur);
    // The quantities appended for this line go, without a trace in the ring or the undo stack.
    while (c.NbGrandeurs > avant) SupprimeGrandeur(c.NbGrandeurs - 1);
    if (reprise) g.fonct->genreC = g_forward;
    return false;
  }
  paramModele = UtiliseParamModele(*g.fonct);
  for (const char* indice : {"[0]", "[1]", "[2]"}) {
    if (!FinitPar(nom, indice)) continue;
    // an initial value announces its recurrence: the base name waits, predefined, for its formula
    const std::string base = nom.substr(0, nom.size() - 3);
    const TcodeGrandeur k = IndexNomGrandeur(base);
    if (k != grandeurInconnue && c.grandeurs[k]->fonct->genreC == g_forward) break;
    const std::string message = c.MessageErreur;
    if (k == grandeurInconnue && NomCorrect(base, grandeurInconnue)) {
      auto p = std::make_unique<Tgrandeur>();
      p->init(base, "", Variable, "");
      p->fonct->genreC = g_forward;
      const TcodeGrandeur kp = AjouteGrandeur(p);
      if (kp != grandeurInconnue) c.grandeurs[kp]->indexG = kp;
    }
    c.MessageErreur = message;
    break;
  }
  return true;
}
}  // namespace

bool CompileG(Tgrandeur& g, int& posErreur, int& LongErreur, int ordreEqua) {
  auto& c = ctx();
  Tfonction& f = *g.fonct;
  f.depend.reset();
  for (int k = 0; k < c.NbGrandeurs; ++k) f.depend.set(k);
  f.depend.set(cIndicePage);
  g.indexOld = 0;
  f.addrY = &g;
  const bool ok = compileF(f, posErreur, LongErreur, false, ParamNormal, ordreEqua);
  g.Correct = ok;
  if (!ok) return false;
  genreFonction(f, g.genreG);
  if ((f.genreC == g_PythonVar || f.genreC == g_PythonConst) && f.calcul) f.calcul->varx = &g;
  if (f.genreC == g_euler) {
    const TcodeGrandeur k = IndexNom(g.nom + "[0]");
    g.varInit = k != grandeurInconnue ? c.grandeurs[k] : nullptr;
    if (g.varInit) f.depend.set(k);
  }
  const size_t p = f.expression.find('_');
  if (p == std::string::npos) {
    g.UniteDonnee = false;
  } else {
    std::string unite = f.expression.substr(p + 1);
    unite = unite.substr(0, unite.find('\''));
    unite = unite.substr(0, unite.find(';'));
    g.SetNomUnite(unite);
    if (f.genreC == g_diff1 || f.genreC == g_diff2) {
      Tgrandeur* d = UniteDerivee(&g);
      if (d && f.genreC == g_diff2) UniteDerivee(d);
    }
  }
  RestaureDepuisAnneau(g);
  return true;
}

bool CompileIncertitude(Tgrandeur& g) {
  auto& c = ctx();
  TsetGrandeur permis;
  const TcodeGrandeur code = IndexNomGrandeur(g.nom);
  for (int k = 0; k <= code + 1 && k < NbreSlots; ++k) permis.set(k);
  for (int n = 0; n < c.Const.Nbre; ++n) permis.set(c.Const.index[n]);
  for (int n = 0; n < c.ConstGlb.Nbre; ++n) permis.set(c.ConstGlb.index[n]);
  int pos = 0, lon = 0;
  bool ok = true;
  for (Tfonction* f : {g.IncertCalcA.get(), g.IncertCalcB.get()}) {
    f->addrY = &g;
    if (f->expression.empty()) {
      LibereElement(f->calcul);
    } else if (ok) {
      f->depend = permis;
      ok = compileF(*f, pos, lon, false, ParamNormal, 0);
    }
  }
  return ok;
}

double OrdreDeGrandeur(const Tgrandeur& g) {
  auto& c = ctx();
  double v = NaN;
  const Tpage* page = c.pageCouranteP();
  for (int i = 0; i < c.NbGrandeurs && std::isnan(v); ++i) {
    const Tgrandeur* q = c.grandeurs[i];
    if (!q || !q->UniteEgale(g)) continue;
    switch (q->genreG) {
      case Variable: {
        if (!page || !page->ValeurVar[i] || page->nmes() == 0) break;
        const TVecteur& col = *page->ValeurVar[i];
        const int n = std::min<int>(page->nmes(), static_cast<int>(col.size()));
        double s = 0;
        for (int r = 0; r < n; ++r) s += std::fabs(col[r]);
        v = s / page->nmes();
        break;
      }
      case Constante: {
        if (c.NbrePages == 0) break;
        double s = 0;
        for (int p = 1; p <= c.NbrePages; ++p) s += std::fabs(c.pages[p]->ValeurConst[i]);
        v = s / c.NbrePages;
        break;
      }
      case ConstanteGlb: v = q->valeurCourante; break;
      default: break;
    }
  }
  return std::isnan(v) ? 1 : v;
}

namespace {
// The pass; debutAnneau, when given, is where the ring of removed quantities starts for the properties a quantity
// of the same name takes back (a pass that undoes another looks at what that one removed too).
bool Compile(std::vector<std::string>& lignes, TerreurMemo& erreur, bool& predefinie, int debutAnneau) {
  LibereRegistresVectoriels();  // the window that asked may just have drawn
  auto& c = ctx();
  c.MessageErreur.clear();
  erreur = {};
  predefinie = false;
  PrepareCompilation();
  if (debutAnneau >= 0) c.debutGrandeurEnlevee = debutAnneau;
  bool ok = true;
  int offset = 0;
  for (size_t n = 0; n < lignes.size() && ok; ++n) {
    const std::string l = Apure(lignes[n]);
    int pos = 0, lon = 0, aide = 0;
    bool paramModele = false;
    if (l.empty()) {
      // a blank line between definitions says nothing
    } else if (l.rfind("for ", 0) == 0) {
      const int debut = static_cast<int>(VersUtf32(lignes[n].substr(0, lignes[n].find('f'))).size());
      ok = CompileBoucle(l, pos, lon);
      pos += debut;
    } else if (FermeBloc(l)) {
      if (listeBoucle().Count() == 0) {
        c.MessageErreur = MsgEndHorsBoucle;
        pos = 1;
        lon = static_cast<int>(VersUtf32(lignes[n]).size());
        ok = false;
      } else {
        FinBoucle();
      }
    } else {
      ok = CompileLigne(lignes[n], pos, lon, aide, paramModele);
      if (ok && paramModele &&
          (n + 1 >= lignes.size() || lignes[n + 1].find(MsgParamModeleUtilise) == std::string::npos))
        lignes.insert(lignes.begin() + static_cast<std::ptrdiff_t>(n) + 1,
                      std::string("'") + MsgParamModeleUtilise);
    }
    if (!ok) erreur = {offset + std::max(pos, 1), std::max(lon, 1), aide};
    offset += static_cast<int>(VersUtf32(lignes[n]).size()) + 1;
  }
  if (ok) {
    for (int k = 0; k < c.NbGrandeurs; ++k)
      if (c.grandeurs[k]->fonct->genreC == g_forward) {
        c.MessageErreur = MsgGrandeurPredefinie;
        predefinie = true;
        break;
      }
  }
  const std::string message = c.MessageErreur;
  FinCompilation();
  c.MessageErreur = message;
  return ok;
}

}  // namespace

bool CompileLignesMemo(std::vector<std::string>& lignes, TerreurMemo& erreur, bool& predefinie) {
  return Compile(lignes, erreur, predefinie, -1);
}

bool CompileLignesMemo(std::vector<std::string>& lignes, TerreurMemo& erreur, bool& predefinie,
                       std::vector<std::string> precedentes) {
  const int anneau = ctx().posGrandeurEnlevee;
  if (Compile(lignes, erreur, predefinie, -1)) return true;
  if (ctx().MessageErreur != MsgMemoireInsuffisante) return false;
  // the memory freed by the quantities made so far is enough for those that were there before
  const std::string message = ctx().MessageErreur;
  TerreurMemo autre;
  bool autrePredefinie = false;
  Compile(precedentes, autre, autrePredefinie, anneau);
  ctx().MessageErreur = message;
  return false;
}

bool CompileDefinitions(const std::vector<std::string>& lignes, int& posErreur, int& LongErreur) {
  std::vector<std::string> copie = lignes;
  // the pass skips blank lines at both ends
  while (!copie.empty() && Apure(copie.back()).empty()) copie.pop_back();
  size_t premiere = 0;
  while (premiere < copie.size() && Apure(copie[premiere]).empty()) ++premiere;
  copie.erase(copie.begin(), copie.begin() + static_cast<std::ptrdiff_t>(premiere));
  TerreurMemo erreur;
  bool predefinie = false;
  const bool ok = CompileLignesMemo(copie, erreur, predefinie);
  posErreur = erreur.position;
  LongErreur = erreur.longueur;
  return ok && !predefinie;
}
