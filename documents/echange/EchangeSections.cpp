// The exchange layout's constants block and option sections, read after the rows.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "base/Reglages.h"
#include "base/Services.h"
#include "calc/Definitions.h"
#include "data/Contexte.h"
#include "data/Liaison.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "fileio/FichierTexte.h"
#include "text/DateHeure.h"
#include "text/Dossiers.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

using namespace echange;

// ---------------------------------------------------------------- constants block and sections

size_t TechangeTableau::LitBlocConstantes(size_t i, bool ajout) {
  auto& c = ctx();
  const size_t n = donnees.size();
  if (n < i + 3 && !ajout) return i;
  while (i < n && SansBlancsAutour(donnees[i]).empty()) ++i;
  // The end of the text or a section line here means there is no constants block. The index
  // returned is already past the blank lines.
  if (i >= n || EstSection(donnees[i])) return i;
  const int avant = c.NbGrandeurs;
  const TcodeGrandeur premier = static_cast<TcodeGrandeur>(c.NbGrandeurs);
  std::vector<std::string> noms, unites;
  DecodeEntete(donnees[i], noms, unites, true);
  if (ajout) {
    // the document's constants by name, further fields new constants
    for (size_t k = 0; k < noms.size() && k < MaxChampsDecodes; ++k) {
      // The cheap test comes first: same name at the same rank among the experimental constants.
      // Failing that, the name is searched among all quantities and accepted only if it is a
      // Constante. With constants g and m in the document, a header "g, m, k" matches g and m by
      // rank, and k goes on to the search, then to AjouteColonne.
      if (static_cast<int>(k) < c.ConstExp.Nbre && c.grandeurs[c.ConstExp.index[k]]->nom == noms[k]) {
        DecodeConst[k] = c.ConstExp.index[k];
        continue;
      }
      const TcodeGrandeur existant = IndexNom(noms[k]);
      if (existant != grandeurInconnue && existant < c.NbGrandeurs && c.grandeurs[existant]->genreG == Constante) {
        DecodeConst[k] = existant;
        continue;
      }
      const TcodeGrandeur code = lecture::AjouteColonne(noms[k], static_cast<int>(k) + 1, Constante);
      DecodeConst[k] = code;
      if (code == grandeurInconnue) tropDeColonnes = true;
      else if (!unites[k].empty()) c.grandeurs[code]->SetNomUnite(unites[k]);
    }
  } else if (CreeVariables(noms, unites, true) == 0) {
    return i;
  }
  MajListesGrandeurs();
  ++i;
  // The count is read again after creation, so premier to dernier spans what CreeVariables added:
  // going from 5 quantities to 8 gives 5 to 7.
  const TcodeGrandeur dernier = static_cast<TcodeGrandeur>(c.NbGrandeurs) - 1;
  // The kind of a line is told by its position: the first line that is neither a section nor
  // numeric holds units, and the second holds expressions or meanings.
  if (i < n && !EstSection(donnees[i]) && !EstNumerique(donnees[i])) {
    if (ajout) {
      const auto champs = ChampsLigne(donnees[i]);
      for (size_t k = 0; k < champs.size() && k < MaxChampsDecodes; ++k) {
        const TcodeGrandeur code = DecodeConst[k];
        // DecodeConst may hold a code that is no valid index, for instance after a failed
        // AjouteColonne, so it is checked before each use.
        if (code < 0 || code >= c.NbGrandeurs) continue;
        const std::string u(SansBlancsAutour(champs[k]));
        if (u.empty()) continue;
        c.grandeurs[code]->SetNomUnite(u);
        // The angle setting is global and follows the last field that names a degree or radian
        // unit.
        if (Contient(u, "\u00B0")) reglages().AngleEnDegre = true;
        else if (Contient(u, "rad")) reglages().AngleEnDegre = false;
      }
    } else {
      LitLigneUnites(donnees[i], premier, dernier);
    }
    ++i;
  }
  if (i < n && !EstSection(donnees[i]) && !EstNumerique(donnees[i])) {
    if (ajout) {
      const auto champs = ChampsLigne(donnees[i]);
      for (size_t k = 0; k < champs.size() && k < MaxChampsDecodes; ++k) {
        const TcodeGrandeur code = DecodeConst[k];
        const std::string s(SansBlancsAutour(champs[k]));
        if (code < 0 || code >= c.NbGrandeurs || s.empty()) continue;
        c.grandeurs[code]->fonct->expression = s;
        AjouteMemo("'" + c.grandeurs[code]->nom + "=" + s);
      }
    } else {
      LitLigneSignif(donnees[i], premier, dernier);
    }
    ++i;
  }
  (void)avant;
  if (i < n && EstNumerique(donnees[i])) {
    LitLigneDonnees(true, donnees[i], (ajout ? c.ConstExp.Nbre : c.Const.Nbre) + NbrePrecConst);
    ++i;
  }
  return i;
}

// Each reader either returns false and leaves i alone, or returns true with i moved at least past
// the section line, which is what keeps this loop advancing. LitOptionsGraphe accepts any section
// line, so it has to stay last in both chains or it would swallow the sections of the others.
void TechangeTableau::LitSections(size_t i, bool ajout) {
  while (i < donnees.size()) {
    if (ajout && !EstSection(donnees[i])) {
      ++i;
      continue;
    }
    if (LitIncertitudes(i) || LitVariabTexte(i)) continue;
    if (ajout) {
      if (LitReperes(i) || LitOrigineTemps(i) || LitFichierPage(i) || LitOptionsGraphe(i)) continue;
    } else if (LitFichierPage(i) || LitOrigineTemps(i) || LitReperes(i) || LitOptionsGraphe(i)) {
      continue;
    }
    ++i;
  }
}

namespace {
// The n lines after the section line at i, bounded by the text.
size_t Compte(std::string_view ligne) { return static_cast<size_t>(std::max(0, NbreItemSection(ligne))); }
}  // namespace

bool TechangeTableau::LitIncertitudes(size_t& i) {
  const std::string_view l = donnees[i];
  if (!EstSection(l) || !Contient(l, "INCERT")) return false;
  auto& c = ctx();
  const size_t n = Compte(l);
  ++i;
  if (Contient(l, "FONCT")) {
    for (size_t k = 0; k < n && i < donnees.size(); ++k, ++i) {
      // Row k belongs to quantity k. Surplus rows are still stepped over, so that i ends after the
      // section.
      if (static_cast<int>(k) >= c.NbGrandeurs) continue;
      Tgrandeur& g = *c.grandeurs[static_cast<TcodeGrandeur>(k)];
      g.IncertCalcA->expression = std::string(SansBlancsAutour(donnees[i]));
      CompileIncertitude(g);
    }
    return true;
  }
  Tpage* page = c.pageCouranteP();
  bool fin = false;
  for (size_t k = 0; k < n && i < donnees.size(); ++k, ++i) {
    // Once fin is set, or when there is no page or no matching measurement, rows are consumed
    // without being stored.
    if (fin || !page || static_cast<int>(k) >= page->nmes()) continue;
    const std::string_view ligne = donnees[i];
    size_t p = 0;
    // Fields are runs of characters accepted by DansNombreVirgule, and anything else separates
    // them. A short row simply leaves the remaining variables untouched.
    for (int champ = 0; champ < c.Variab.Nbre && champ < MaxChampsDecodes; ++champ) {
      while (p < ligne.size() && !DansNombreVirgule(ligne[p])) ++p;
      if (p >= ligne.size()) break;
      const size_t d = p;
      while (p < ligne.size() && DansNombreVirgule(ligne[p])) ++p;
      const double v = StrToFloatPoint(ligne.substr(d, p - d));
      if (std::isnan(v)) {
        // An unreadable number stops storage for the rest of the section, but values already
        // written stay.
        fin = true;
        break;
      }
      const TcodeGrandeur code = DecodeVariab[champ];
      if (code >= 0 && code < c.NbGrandeurs)
        if (TVecteur* u = page->IncertEcrite(code); u && k < u->size()) (*u)[k] = v;
    }
  }
  return true;
}

bool TechangeTableau::LitVariabTexte(size_t& i) {
  const std::string_view l = donnees[i];
  if (!EstSection(l) || !Contient(l, "VARIAB_TEXTE")) return false;
  auto& c = ctx();
  const size_t n = Compte(l);
  Tpage* page = c.pageCouranteP();
  const size_t debut = i + 1;
  // i is moved past the whole section before any check, so a rejected section is skipped rather
  // than read as something else.
  i = std::min(donnees.size(), debut + n);
  // The count covers the variable's name plus one text per measurement: a page of 10 measurements
  // needs a count of 11.
  if (!page || n != static_cast<size_t>(page->nmes()) + 1 || debut >= donnees.size()) return true;
  const TcodeGrandeur code = IndexNom(std::string(SansBlancsAutour(donnees[debut])));
  if (code == grandeurInconnue || code <= 0 || code >= c.NbGrandeurs || c.grandeurs[code]->genreG != Variable)
    return true;
  c.grandeurs[code]->fonct->genreC = g_texte;
  // Row 0 is the name, hence the shift: row 1 goes to measurement 0.
  for (size_t k = 1; k < n && debut + k < donnees.size(); ++k)
    page->setTexteVar(code, static_cast<int>(k - 1), std::string(donnees[debut + k]));
  MajListesGrandeurs();
  return true;
}

bool TechangeTableau::LitFichierPage(size_t& i) {
  const std::string_view l = donnees[i];
  if (!EstSection(l) || !Contient(l, "1 FICHIER")) return false;
  ++i;
  if (i < donnees.size()) {
    // the file name alone: attached files are looked for in the document's folder
    if (Tpage* page = ctx().pageCouranteP()) page->SetNomFichierBitMapDocument(std::string(SansBlancsAutour(donnees[i])));
    ++i;
  }
  graphe_.ordonneesMemeMonde = true;
  return true;
}

bool TechangeTableau::LitOrigineTemps(size_t& i) {
  const std::string_view l = donnees[i];
  if (!EstSection(l) || !Contient(l, "1 ORIGINE TEMPS")) return false;
  // The section line and its single value line are skipped, and the value is not kept.
  i = std::min(donnees.size(), i + 2);
  return true;
}

bool TechangeTableau::LitReperes(size_t& i) {
  const std::string_view l = donnees[i];
  if (!EstSection(l) || !Contient(l, "REPERE")) return false;
  const size_t n = Compte(l);
  ++i;
  Tpage* page = ctx().pageCouranteP();
  for (size_t k = 0; k < n && i < donnees.size(); ++k, ++i) {
    const std::string_view r = donnees[i];
    const size_t tab = r.find('\t');
    // The number stands before the tab and the label after it: "12.5", tab, "Choc" adds the label
    // Choc at 12.5. Rows failing this test still count towards n.
    if (tab == std::string_view::npos || tab < 2 || !page) continue;
    page->AjouteRepere(std::string(r.substr(tab + 1)), StrToFloatPoint(r.substr(0, tab)));
  }
  return true;
}

bool TechangeTableau::LitOptionsGraphe(size_t& i) {
  const std::string_view l = donnees[i];
  if (!EstSection(l)) return false;
  auto& c = ctx();
  const size_t n = Compte(l);
  const size_t debut = i + 1;
  // The section is consumed whatever follows, so pages other than the first and unrecognised
  // titles skip it whole.
  i = std::min(donnees.size(), debut + n);
  // the graph sections belong to the first page only
  if (c.pageCourante != 1) return true;
  std::vector<std::string> v;
  for (size_t k = debut; k < i; ++k) v.emplace_back(SansBlancsAutour(donnees[k]));
  auto entier = [](const std::string& t) {
    // Converting a NaN or an out-of-range double to int is undefined, so such values give 0.
    // Others are truncated: "2.7" gives 2.
    const double x = StrToFloatPoint(t);
    return std::isfinite(x) && std::fabs(x) < 1e9 ? static_cast<int>(x) : 0;
  };
  // Only the exact text "0" is off; an empty line counts as on.
  auto on = [](const std::string& t) { return t != "0"; };
  auto& g = graphe_;
  if (Contient(l, "NOMX")) {
    g.nomX.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(v.size(), 6)));
    g.horizontalLineaire = true;
    g.configCharge = true;
  } else if (Contient(l, "NOMY")) {
    g.nomY.assign(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(v.size(), 6)));
    g.mondeY.clear();
    int monde = 0;
    const Tgrandeur* precedent = nullptr;
    for (const std::string& nom : g.nomY) {
      const TcodeGrandeur code = IndexNom(nom);
      const Tgrandeur* q = code >= 0 && code < c.NbGrandeurs ? c.grandeurs[code] : nullptr;
      // A new monde starts when the unit differs from that of the last known quantity, up to 10.
      // Units V, V, A, V give 1, 1, 2, 3, since earlier mondes are not searched. An unknown name
      // takes the current monde and leaves precedent as it was.
      if (monde == 0 || (q && precedent && q->nomUnite() != precedent->nomUnite() && monde < 10)) ++monde;
      if (q) precedent = q;
      g.mondeY.push_back(monde);
    }
    g.configCharge = true;
  } else if (Contient(l, "LOGY")) {
    // Option rows count from 0 while the graph arrays are filled from 1, so slot 0 is left alone.
    for (size_t j = 0; j < v.size() && j + 1 < g.logMonde.size(); ++j) g.logMonde[j + 1] = on(v[j]);
  } else if (Contient(l, "AnalLogique")) {
    // This section can only switch the analyser on, whereas the ANALOG one can also switch it off.
    if (std::any_of(v.begin(), v.end(), on)) g.analyseurLogique = true;
  } else if (Contient(l, "DIMPOINT")) {
    if (!v.empty()) g.taillePoint = entier(v[0]);
  } else if (Contient(l, "DIMLIGNE")) {
  } else if (Contient(l, "Grille")) {
    if (!v.empty()) g.grille = on(v[0]);
  } else if (Contient(l, "ORTHO")) {
    if (!v.empty()) g.orthonorme = on(v[0]);
  } else if (Contient(l, "POLAIRE")) {
    if (!v.empty()) g.polaire = on(v[0]);
  } else if (Contient(l, "Couleur")) {
    for (size_t j = 0; j < v.size() && j < 6; ++j) g.couleur[j + 1] = entier(v[j]);
  } else if (Contient(l, "MOTIF")) {
    for (size_t j = 0; j < v.size() && j < 6; ++j) g.motif[j + 1] = entier(v[j]);
  } else if (Contient(l, "LIGNE")) {
    // "DIMLIGNE" also contains "LIGNE", so its empty branch must be tested earlier to keep a width
    // from being read as a line style. Styles outside 1 to 4 leave the current one in place.
    for (size_t j = 0; j < v.size() && j < 6; ++j)
      if (const int t = entier(v[j]); t >= 1 && t <= 4) g.ligne[j + 1] = t;
  } else if (Contient(l, "LOGX")) {
    if (!v.empty()) g.logX = on(v[0]);
  } else if (Contient(l, "Decibel")) {
    for (size_t j = 0; j < v.size() && j < 6; ++j) g.decibel[j + 1] = on(v[j]);
  } else if (Contient(l, "ANALOG")) {
    if (!v.empty()) g.analyseurLogique = on(v[0]);
  } else if (Contient(l, "ZEROX")) {
    if (!v.empty()) g.zeroX = on(v[0]);
  } else if (Contient(l, "ZEROY")) {
    // Rows from the seventh on share slot 7, where the last one read remains.
    for (size_t j = 0; j < v.size(); ++j) g.zeroY[std::min<size_t>(j + 1, 7)] = on(v[j]);
  }
  return true;
}
