/*
 * Runs a script once for each page of the document and brings the values of its Python quantities
 * back. Quantities the script assigns are created first, since the lists handed to the interpreter
 * are built from the document's own lists. The script is compiled once; then each page's values
 * are pushed in, the script is executed and the results are read into memory. Only when the loop
 * ends without a fatal error are pages written; otherwise the quantities just created are removed.
 */
#include "ExecutionPython.h"

#include <algorithm>
#include <exception>
#include <map>

#include "AnalysePython.h"
#include "MessagesPython.h"
#include "MoteurPython.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"

namespace {

// A quantity as the module shows it.
struct TechangePython {
  // Position in the document's quantity list, and also the index of the column or constant within
  // each page.
  TcodeGrandeur code;
  std::string nomPython;
  bool python;  // a Python quantity: read back after the run
};

// The values a page's run gave, kept until the whole run went through.
struct TresultatPage {
  int page = 0;
  std::vector<std::vector<double>> variables;  // by Python variable, in list order
  std::vector<double> constantes;              // by Python constant, in list order
};

// The quantities created by this run go away again.
void Retire(std::vector<TcodeGrandeur>& creees) {
  // Highest code first: codes are positions in the quantity list, so if a removal moves later
  // entries down, the lower codes still waiting are unaffected.
  std::sort(creees.rbegin(), creees.rend());
  for (TcodeGrandeur code : creees) SupprimeGrandeur(code);
  creees.clear();
  MajListesGrandeurs();
}

}  // namespace

bool TexecutionPython::Calcule(const std::vector<std::string>& script, IHotePython& hote, IProgression* pompe) {
  auto& c = ctx();
  pagesEnErreur.clear();
  // Refused without a message when there is no valid current page or a calculation is under way;
  // the error list has already been emptied by then.
  if (c.pageCourante < 1 || c.pageCourante > c.NbrePages || c.calculEnCours) return false;

  // the import line and its alias
  const TimportPython import = VerifImportPython(script, NomModulePython);
  prefixe = import.prefixe;
  if (import.etoile) services().dialogues->Information(MsgEviterImportEtoile);
  hote.RemplitListeGrandeur();
  // Only reported: the run goes on, with the module name itself as prefix.
  if (!import.trouve) AfficheErreur(MsgImportVexmetra);

  // the quantities the script assigns
  std::vector<TcodeGrandeur> creees;
  std::vector<std::string> lignesMemo;
  for (const TciblePython& cible : CiblesPython(script, prefixe)) {
    // Compared in Python form on both sides, because the document's spelling of a name may differ
    // from the one the script can use.
    const std::string nomPython = moteur_.NomPython(cible.nom);
    TcodeGrandeur code = grandeurInconnue;
    for (int k = 0; k < c.NbGrandeurs && code == grandeurInconnue; ++k)
      if (moteur_.NomPython(c.grandeurs[k]->nom) == nomPython) code = k;
    const TgenreCalcul voulu = cible.variable ? g_PythonVar : g_PythonConst;
    // An existing quantity is never created again; if its kind differs from what the assignment
    // asks for, that is reported and the quantity stays as it is.
    if (code != grandeurInconnue) {
      if (c.grandeurs[code]->fonct->genreC != voulu) AfficheErreur(MsgRecalculGrandeur);
      continue;
    }
    code = cible.variable ? AjoutePythonVar(cible.nom) : AjoutePythonConst(cible.nom);
    if (code == grandeurInconnue) {
      AfficheErreur(MsgTropDeGrandeurs + cible.nom);
      continue;
    }
    creees.push_back(code);
    const Tgrandeur& g = *c.grandeurs[code];
    // Held back until the run succeeds, so an abandoned run leaves no memo line for a quantity
    // that was removed.
    lignesMemo.push_back(g.nom + "=" + g.fonct->expression);
  }
  if (alerteShow && ContientShow(script)) {
    services().dialogues->Information(MsgShowBloquant);
    alerteShow = false;
  }
  MajListesGrandeurs();

  // what the module shows: every variable, per-page constant and global constant, each under one Python name
  std::vector<TechangePython> variables, constantes, globales;
  // Shared by the three lists, so a variable and a constant that end up with the same Python name
  // are caught too.
  std::map<std::string, TcodeGrandeur> noms;
  auto ajoute = [&](std::vector<TechangePython>& liste, const TlisteIndex& index, TgenreCalcul python) {
    for (int i = 0; i < index.Nbre; ++i) {
      const TcodeGrandeur code = index.index[i];
      const Tgrandeur& g = *c.grandeurs[code];
      TechangePython e{code, moteur_.NomPython(g.nom), g.fonct->genreC == python};
      if (auto [it, nouveau] = noms.emplace(e.nomPython, code); !nouveau) {
        AfficheErreur(MsgNomsConfondus(c.grandeurs[it->second]->nom, g.nom, e.nomPython));
        return false;
      }
      liste.push_back(std::move(e));
    }
    return true;
  };
  // Common way out once quantities may have been created; the message is empty when the caller has
  // already shown one.
  auto abandon = [&](const std::string& message) {
    if (!message.empty()) AfficheErreur(message);
    Retire(creees);
    hote.RemplitListeGrandeur();
    return false;
  };
  if (!ajoute(variables, c.Variab, g_PythonVar) || !ajoute(constantes, c.Const, g_PythonConst) ||
      !ajoute(globales, c.ConstGlb, g_PythonConst))
    return abandon("");
  std::string source;
  for (const std::string& l : script) source += l + "\n";
  if (!moteur_.Compile(source)) return abandon(MsgErreurScriptPython);

  // the current page first, then the others in page order; nothing reaches the pages before the end
  std::vector<int> ordre{c.pageCourante};
  // With four pages and page 3 current, the order is 3, 1, 2, 4. A script that fails on the
  // current page thus stops before the others are tried.
  for (int p = 1; p <= c.NbrePages; ++p)
    if (p != c.pageCourante) ordre.push_back(p);
  std::vector<TresultatPage> resultats;
  std::string erreur;
  int pageErreur = 0;
  {
    // Lives only for this block, so it is gone before the abandon or the writing below, even when
    // a break leaves the loop.
    TcalculEnCours enCours;
    for (int p : ordre) {
      pageErreur = p;
      Tpage& page = c.page(p);
      const size_t n = static_cast<size_t>(std::max(0, page.nmes()));
      try {
        for (const TechangePython& v : variables) {
          // A missing or too short column is shown as NaN over the page's n points, so nothing is
          // read past its end.
          const TVecteur* colonne = page.ValeurVar[v.code].get();
          if (v.python) moteur_.PousseZeros(v.nomPython, n);
          else if (colonne && colonne->size() >= n) moteur_.PousseListe(v.nomPython, colonne->data(), n);
          else moteur_.PousseListe(v.nomPython, std::vector<double>(n, NaN).data(), n);
        }
        // A Python constant restarts from 0.1 on each page instead of showing its earlier value.
        for (const TechangePython& k : constantes)
          moteur_.PousseNombre(k.nomPython, k.python ? 0.1 : page.ValeurConst[k.code]);
        for (const TechangePython& k : globales) moteur_.PousseNombre(k.nomPython, c.grandeurs[k.code]->valeurCourante);
      } catch (const std::exception&) {
        erreur = std::string(MsgErreurScriptPython) + MsgPageScript(p);
        break;
      }
      // with several pages, what is printed says which page it comes from
      if (c.NbrePages > 1) moteur_.Ecrit(MsgSortiePage(p));
      if (!moteur_.Execute(pompe)) {
        // Tested before the page, because a stop by the user ends the whole run wherever it
        // happens.
        if (moteur_.Interrompu()) {
          erreur = MsgScriptInterrompu;
          break;
        }
        if (p == c.pageCourante) {
          erreur = MsgErreurScriptPython;
          break;
        }
        // on another page: that page keeps its values, the others go on
        AfficheErreur(std::string(MsgErreurScriptPython) + MsgPageScript(p));
        // No result is stored for this page, which is why the writing loop leaves its values
        // untouched.
        pagesEnErreur.push_back(p);
        continue;
      }
      TresultatPage r;
      r.page = p;
      try {
        for (const TechangePython& v : variables) {
          if (!v.python) continue;
          r.variables.emplace_back(n);
          if (!moteur_.LitListe(v.nomPython, c.grandeurs[v.code]->nom, r.variables.back().data(), n, erreur)) break;
        }
        for (const TechangePython& k : constantes) {
          // After a failed read of a variable, the constants are skipped so that the first error
          // text is kept.
          if (!k.python || !erreur.empty()) continue;
          r.constantes.push_back(0);
          moteur_.LitNombre(k.nomPython, c.grandeurs[k.code]->nom, r.constantes.back(), erreur);
        }
      } catch (const std::bad_alloc&) {
        erreur = MsgErreurScriptPython;
      }
      // Unlike a script failure on another page, a result that cannot be read back abandons the
      // run on whichever page it occurs.
      if (!erreur.empty()) {
        if (p != c.pageCourante) erreur += MsgPageScript(p);
        break;
      }
      resultats.push_back(std::move(r));
    }
  }
  if (!erreur.empty()) {
    pagesEnErreur.push_back(pageErreur);
    return abandon(erreur);
  }

  // the whole run went through: the values into the pages
  for (const TresultatPage& r : resultats) {
    Tpage& page = c.page(r.page);
    const int n = page.nmes();
    // These cursors advance only on Python quantities, matching how the results were filled: with
    // t, y, z where y and z are Python, y takes entry 0 and z entry 1.
    size_t iv = 0, ik = 0;
    for (const TechangePython& v : variables) {
      if (!v.python) continue;
      auto& colonne = page.ValeurVar[v.code];
      if (!colonne) colonne = std::make_unique<TVecteur>();
      // The column must hold n values before the copy, which does not grow it.
      AgranditVecteur(*colonne, n);
      std::copy(r.variables[iv].begin(), r.variables[iv].end(), colonne->begin());
      ++iv;
    }
    for (const TechangePython& k : constantes) {
      if (!k.python) continue;
      page.ValeurConst[k.code] = r.constantes[ik];
      // The quantity's current value mirrors the current page, so the other pages' results must
      // not reach it.
      if (r.page == c.pageCourante) c.grandeurs[k.code]->valeurCourante = r.constantes[ik];
      ++ik;
    }
  }
  for (const std::string& l : lignesMemo) hote.AjouteLigneMemo(l);
  if (!creees.empty()) hote.RemplitListeGrandeur();
  c.ModifFichier = true;
  hote.RafraichitTables();
  // Also true when other pages failed; pagesEnErreur then tells which ones.
  return true;
}
