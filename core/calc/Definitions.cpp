#include "calc/Definitions.h"

#include <cmath>

#include "calc/Compilation.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "formula/AnalyseExpression.h"
#include "formula/Boucles.h"
#include "formula/Compilation.h"
#include "formula/MessagesFormule.h"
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

// One definition line; positions relative to the line.
bool CompileLigne(const std::string& ligne, int& posErreur, int& LongErreur) {
  auto& c = ctx();
  const size_t egal = ligne.find('=');
  if (egal == std::string::npos) {
    c.MessageErreur = MsgDefinitionSansEgal;
    posErreur = 1;
    LongErreur = static_cast<int>(VersUtf32(ligne).size());
    return false;
  }
  std::string nom = Apure(ligne.substr(0, egal));
  int ordre = 0;
  while (!nom.empty() && nom.back() == '\'' && ordre < 2) {
    nom.pop_back();
    ++ordre;
  }
  const std::string formule = ligne.substr(egal + 1);
  const int decalage = static_cast<int>(VersUtf32(ligne.substr(0, egal + 1)).size());
  const int avant = c.NbGrandeurs;
  TcodeGrandeur code = IndexNomGrandeur(nom);
  const bool reprise = code != grandeurInconnue && c.grandeurs[code]->fonct->genreC == g_forward;
  if (!reprise) {
    if (!NomCorrect(nom, grandeurInconnue)) {
      posErreur = 1;
      LongErreur = static_cast<int>(VersUtf32(nom).size());
      return false;
    }
    auto g = std::make_unique<Tgrandeur>();
    g->init(nom, "", Variable, "");
    g->fonct->genreC = g_forward;
    code = AjouteGrandeur(g);
    if (code == grandeurInconnue) {
      c.MessageErreur = MsgMaxGrandeurs;
      posErreur = 1;
      LongErreur = 1;
      return false;
    }
    c.grandeurs[code]->indexG = code;
  }
  Tgrandeur& g = *c.grandeurs[code];
  g.fonct->expression = formule;
  g.fonct->isSysteme = false;  // a predefined quantity gets its system marks from its real formula
  const bool ok = CompileG(g, posErreur, LongErreur, ordre);
  if (!ok) {
    posErreur += decalage;
    // The quantities appended for this line go, without a trace in the ring or the undo stack.
    while (c.NbGrandeurs > avant) SupprimeGrandeur(c.NbGrandeurs - 1);
    if (reprise) g.fonct->genreC = g_forward;
  }
  return ok;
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

bool CompileDefinitions(const std::vector<std::string>& lignes, int& posErreur, int& LongErreur) {
  auto& c = ctx();
  c.MessageErreur.clear();
  posErreur = 0;
  LongErreur = 0;
  size_t premiere = 0, derniere = lignes.size();
  while (premiere < derniere && Apure(lignes[premiere]).empty()) ++premiere;
  while (derniere > premiere && Apure(lignes[derniere - 1]).empty()) --derniere;
  PrepareCompilation();
  bool ok = true;
  int offset = 0;
  for (size_t n = premiere; n < derniere && ok; ++n) {
    const std::string& ligne = lignes[n];
    const std::string l = Apure(ligne);
    int pos = 0, lon = 0;
    if (l.empty()) {
      // a blank line between definitions says nothing
    } else if (l.rfind("for ", 0) == 0) {
      ok = CompileBoucle(l, pos, lon);
    } else if (FermeBloc(l)) {
      if (listeBoucle().Count() == 0) {
        c.MessageErreur = MsgEndHorsBoucle;
        pos = 1;
        lon = static_cast<int>(l.size());
        ok = false;
      } else {
        FinBoucle();
      }
    } else {
      ok = CompileLigne(ligne, pos, lon);
    }
    if (!ok) {
      posErreur = offset + pos;
      LongErreur = lon;
    }
    offset += static_cast<int>(VersUtf32(ligne).size()) + 1;
  }
  if (ok) {
    for (int k = 0; k < c.NbGrandeurs; ++k)
      if (c.grandeurs[k]->fonct->genreC == g_forward) {
        c.MessageErreur = MsgGrandeurPredefinie;
        ok = false;
        break;
      }
  }
  const std::string message = c.MessageErreur;
  FinCompilation();
  c.MessageErreur = message;
  return ok;
}
