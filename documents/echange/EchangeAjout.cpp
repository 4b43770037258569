// Exchanged tables added to the open document: a new page, further rows, further columns; and the whole road of a
// pasted or handed-over table, from the question to save to the auto-save.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/Services.h"
#include "calc/Recalcul.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "documents/echange/EchangeCommun.h"
#include "documents/lecture/LectureCommun.h"
#include "documents/MessagesDocuments.h"
#include "text/LectureNombre.h"
#include "text/Utilitaires.h"

using namespace echange;

// Adds the text as a page in four moves: match the header with the document's variables, ask the
// user when the counts differ, create the page, then read the rows and trailing sections into it.
// The page is made late, so an abandoned dialog or a text without numbers returns 2 with no page
// to remove.
int TechangeTableau::AjouteDonnees() {
  auto& c = ctx();
  MajListesGrandeurs();
  RazDecodage(false);
  orphy_ = !donnees.empty() && donnees[0] == "Données acquises par ORPHY GTS";
  avert = {};
  tropDeColonnes = false;
  graphe_ = {};
  ChoixSeparateur();
  int resultat = 2;
  lecture::TpageLue lue;
  // Closes both roads below. A page without rows is withdrawn and the result is 2; otherwise the
  // page is linked and recalculated before the update message goes out. ImportEnCours drops before
  // EnvoieMaj, so receivers of the message see the import as over.
  auto termine = [&](bool lignes) {
    Tpage& page = lue.page();
    page.ModifiedP = true;
    if (!lignes || page.nmes() == 0) {
      lue.Retire();
      return 2;
    }
    MajListesGrandeurs();
    lecture::LieePage(page);
    RecalculP(page);
    c.ImportEnCours = false;
    EnvoieMaj(majPages);
    c.ModifFichier = true;
    return 1;
  };

  size_t debut = 0;
  if (LitEnteteVellman(debut)) {
    // This form needs at least three experimental variables in the open document; with fewer, no
    // page is added.
    if (c.VariabExp.Nbre < 3) return 2;
    if (!lue.Ajoute()) {
      avert.maxPages = true;
      Avertit();
      return 2;
    }
    resultat = termine(LitDonneesVellman(debut, 0));
    Avertit();
    return resultat;
  }

  const size_t n = donnees.size();
  std::string commentaire;
  size_t i = 0;
  // In TAB mode the lines above the first one holding a TAB are joined into the page comment,
  // except a program name ending in .EXE, which is recorded, and sender lines, which are dropped.
  if (avecTab == sTab)
    for (; i < n && !Contient(donnees[i], "\t"); ++i) {
      if (Terminaison(donnees[i]) == ".EXE") c.NomProgAcquisition = std::string(donnees[i]);
      else if (!LigneEmetteur(donnees[i])) commentaire += donnees[i];
    }
  NbreVariabAlire = c.VariabExp.Nbre + c.VariabTexte.Nbre;

  size_t j = i;
  bool nomsLus = false;
  // The first line longer than two characters is taken as the names. Later lines are passed over
  // until the numbers start, and j ends on the first numeric line.
  for (; j < n && !EstNumerique(donnees[j]); ++j) {
    const std::string_view l = donnees[j];
    if (nomsLus || l.size() <= 2) continue;
    nomsLus = true;
    std::vector<std::string> noms, unites;
    DecodeEntete(l, noms, unites, false);
    if (noms.size() > static_cast<size_t>(MaxChampsDecodes)) {
      noms.resize(MaxChampsDecodes);
      tropDeColonnes = true;
    }
    // An empty first name is moved to the end as "numero"; names and units shift together because
    // they are paired by index below.
    if (orphy_ && !noms.empty() && noms[0].empty()) {
      noms.erase(noms.begin());
      noms.emplace_back("numero");
      unites.erase(unites.begin());
      unites.emplace_back();
    }
    bool accord = noms.size() >= static_cast<size_t>(c.VariabExp.Nbre);
    for (int k = 0; accord && k < c.VariabExp.Nbre; ++k)
      accord = noms[static_cast<size_t>(k)] == c.grandeurs[c.VariabExp.index[k]]->nom;
    int nbreLus = static_cast<int>(noms.size());
    auto experimentale = [&](TcodeGrandeur code) {
      return code >= 0 && code < c.NbGrandeurs && c.grandeurs[code]->genreG == Variable &&
             c.grandeurs[code]->fonct->genreC == g_experimentale;
    };
    // First pass, by name: a known experimental variable takes its own field wherever it stands,
    // and "sigma_U" becomes the uncertainty field of U. A sigma_ name is left out of nbreLus
    // unless the document has a quantity of that very name, so uncertainties do not by themselves
    // make the counts differ.
    if (!accord) {
      for (int k = 0; k <= 100; ++k) DecodeVariab[k] = grandeurInconnue;
      nbreLus = 0;
      std::vector<bool> pris(NbreSlots, false);
      for (size_t k = 0; k < noms.size(); ++k) {
        const std::string& nom = noms[k];
        const TcodeGrandeur code = nom.empty() ? grandeurInconnue : IndexNom(nom);
        const bool sigma = nom.rfind("sigma_", 0) == 0;
        if (code != grandeurInconnue || !sigma) ++nbreLus;
        if (experimentale(code)) {
          DecodeVariab[k] = code;
          pris[static_cast<size_t>(code)] = true;
        } else if (sigma) {
          const TcodeGrandeur x = IndexNom(nom.substr(6));
          if (experimentale(x)) {
            DecodeVariab[k] = x;
            isPrecVariab[k] = true;
            ++NbrePrecVariab;
          }
        }
      }
      // Second pass, by position: a name left over takes the first experimental variable still
      // free. With only t and U in the document and a header t, V, the field V goes to U and, the
      // counts both being 2, no question is asked.
      for (size_t k = 0; k < noms.size(); ++k) {
        if (DecodeVariab[k] != grandeurInconnue || noms[k].rfind("sigma_", 0) == 0) continue;
        for (int e = 0; e < c.VariabExp.Nbre; ++e) {
          const TcodeGrandeur code = c.VariabExp.index[e];
          if (!pris[static_cast<size_t>(code)]) {
            DecodeVariab[k] = code;
            pris[static_cast<size_t>(code)] = true;
            break;
          }
        }
      }
    }
    resultat = 1;
    // The dialog comes before a column or page is created, so its answers 2 and 6 can be passed
    // straight back to the caller.
    if (nbreLus != NbreVariabAlire) {
      std::vector<std::string> actuelles, lues;
      for (int k = 0; k < c.VariabExp.Nbre; ++k) actuelles.push_back(c.grandeurs[c.VariabExp.index[k]]->nom);
      for (int k = 0; k < c.VariabTexte.Nbre; ++k) actuelles.push_back(c.grandeurs[c.VariabTexte.index[k]]->nom);
      for (size_t k = 0; k < noms.size(); ++k)
        if (!isPrecVariab[k]) lues.push_back(noms[k]);
      const auto& dialogue = hoteEchange().AjoutPage;
      resultat = dialogue ? dialogue(actuelles, lues) : 1;
      if (resultat != 1) return resultat;
    }
    // Fields still without a target become new columns. Uncertainty names are tested again here
    // because the two passes above are skipped when the names agree.
    if (nbreLus > NbreVariabAlire) {
      for (size_t k = 0; k < noms.size(); ++k) {
        if (DecodeVariab[k] != grandeurInconnue || isPrecVariab[k]) continue;
        if (noms[k].rfind("sigma_", 0) == 0) {
          // the uncertainties of the quantity named; a "sigma_" of no known quantity is dropped
          const TcodeGrandeur x = IndexNom(noms[k].substr(6));
          if (experimentale(x)) {
            DecodeVariab[k] = x;
            isPrecVariab[k] = true;
            ++NbrePrecVariab;
          }
          continue;
        }
        const TcodeGrandeur code = lecture::AjouteColonne(noms[k], static_cast<int>(k) + 1, Variable);
        if (code == grandeurInconnue) {
          tropDeColonnes = true;
          continue;
        }
        DecodeVariab[k] = code;
        if (!unites[k].empty()) c.grandeurs[code]->SetNomUnite(unites[k]);
      }
      MajListesGrandeurs();
      // Counted again since the lists have grown; the size of the header wins when it is larger,
      // as it can be when a name gave no column.
      NbreVariabAlire = std::max<int>(c.VariabExp.Nbre + c.VariabTexte.Nbre, static_cast<int>(noms.size()));
    }
    // A field with no target falls back to the variable of the same rank, but not under a sigma_
    // name: uncertainties would otherwise be read as values of that variable.
    for (int k = 0; k < c.VariabExp.Nbre; ++k)
      if (DecodeVariab[k] == grandeurInconnue && !(static_cast<size_t>(k) < noms.size() && noms[static_cast<size_t>(k)].rfind("sigma_", 0) == 0))
        DecodeVariab[k] = c.VariabExp.index[k];
  }
  // With no numeric line after the header, the search starts over from the top, as numbers without
  // a TAB may have been passed over while looking for the first TAB.
  if (j >= n) {
    j = 0;
    while (j < n && !EstNumerique(donnees[j])) ++j;
    if (j >= n) {
      Avertit();
      return 2;
    }
  }
  if (!lue.Ajoute()) {
    avert.maxPages = true;
    Avertit();
    return 2;
  }
  Tpage& page = lue.page();
  page.CommentaireP = commentaire;
  // Rows, constants and option sections follow one another in the text, so each reader starts at
  // the line index returned by the one before.
  const size_t fin = LitLignes(j, NbreVariabAlire + NbrePrecVariab);
  const bool lignes = page.nmes() > 0;
  if (lignes) LitSections(LitBlocConstantes(fin, true), true);
  resultat = termine(lignes);
  Avertit();
  return resultat;
}

// Appends rows to the current page without asking anything. The separator is fixed to TAB before
// the search, since EstNumerique depends on the mode, and text above the first numeric line with a
// TAB is ignored. Success is judged by the row count before and after, so a text that adds no row
// returns false and sends no update.
bool TechangeTableau::AjouteLignes() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return false;
  MajListesGrandeurs();
  RazDecodage(false);
  avert = {};
  tropDeColonnes = false;
  avecTab = sTab;
  size_t i = 0;
  while (i < donnees.size() && !(Contient(donnees[i], "\t") && EstNumerique(donnees[i]))) ++i;
  if (i >= donnees.size()) return false;
  const int avant = page->nmes();
  LitLignes(i, c.VariabExp.Nbre);
  Avertit();
  if (page->nmes() == avant) return false;
  page->ModifiedP = true;
  lecture::LieePage(*page);
  RecalculP(*page);
  EnvoieMaj(majValeur);
  c.ModifFichier = true;
  if (hoteEchange().TraceGridVariab) hoteEchange().TraceGridVariab();
  return true;
}

// Adds the columns whose names the document does not know. Lines above the numbers are taken by
// rank: names, units, then descriptions; a non-empty line without a TAB goes to the memo and does
// not use up a rank. codes and cree run parallel to the fields, so a blank, known or refused name
// still holds its place.
bool TechangeTableau::AjouteColonnes() {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return false;
  avecTab = sTab;
  avert = {};
  tropDeColonnes = false;
  std::vector<TcodeGrandeur> codes;
  std::vector<bool> cree;
  int etape = 0;
  size_t i = 0;
  for (; i < donnees.size() && !EstNumerique(donnees[i]); ++i) {
    const std::string_view l = donnees[i];
    if (!Contient(l, "\t")) {
      if (!l.empty()) AjouteMemo("'" + std::string(l));
      continue;
    }
    const auto champs = ChampsLigne(l);
    if (etape == 0) {
      std::vector<std::string> noms, unites;
      DecodeEntete(l, noms, unites, false);
      for (size_t k = 0; k < noms.size(); ++k) {
        TcodeGrandeur code = noms[k].empty() ? grandeurInconnue : IndexNom(noms[k]);
        bool nouveau = false;
        if (code == grandeurInconnue && !noms[k].empty()) {
          code = lecture::AjouteColonne(noms[k], static_cast<int>(k) + 1, Variable);
          nouveau = code != grandeurInconnue;
          if (nouveau && !unites[k].empty()) c.grandeurs[code]->SetNomUnite(unites[k]);
          if (!nouveau) tropDeColonnes = true;
        }
        codes.push_back(code);
        cree.push_back(nouveau);
      }
    } else if (etape == 1 || etape == 2) {
      // units and descriptions go to the new columns only: the document's own quantities keep theirs
      for (size_t k = 0; k < champs.size() && k < codes.size(); ++k) {
        const std::string t(SansBlancsAutour(champs[k]));
        // cree[k] is true only for a column that was really created, so past this test codes[k] is
        // a valid index.
        if (!cree[k] || t.empty()) continue;
        Tgrandeur& g = *c.grandeurs[codes[k]];
        if (etape == 1) {
          g.SetNomUnite(t);
        } else {
          g.fonct->expression = t;
          AjouteMemo("'" + g.nom + "=" + t);
        }
      }
    }
    ++etape;
  }
  const bool creation = std::find(cree.begin(), cree.end(), true) != cree.end();
  if (creation) {
    MajListesGrandeurs();
    // the new columns get the values of the rows the page already has
    for (int r = 0; i < donnees.size() && r < page->nmes(); ++i, ++r) {
      const std::string_view l = donnees[i];
      // An empty line or one starting with & ends the numbers. The loop is also bounded by the
      // page's row count, so pasted rows beyond it are dropped and the page does not grow.
      if (l.empty() || l.front() == '&') break;
      std::vector<std::string> champs;
      Decoupe(l, '\t', false, champs);
      bool fin = false;
      for (size_t k = 0; k < champs.size() && k < codes.size(); ++k) {
        // Keeps the characters a number can hold, so "12,5 V" is converted as "12,5".
        std::string t;
        for (char ch : champs[k])
          if ((ch >= '0' && ch <= '9') || ch == '+' || ch == ',' || ch == '-' || ch == '.' || ch == 'E' || ch == 'e')
            t += ch;
        const double v = StrToFloatPoint(t);
        if (cree[k] && page->ValeurVar[codes[k]]) (*page->ValeurVar[codes[k]])[r] = v;
        // A field that converts to NaN ends the copy after its row, even when it belongs to a
        // column that was already there.
        if (std::isnan(v)) fin = true;
      }
      if (fin) break;
    }
    lecture::LieePage(*page);
    c.ModifFichier = true;
    if (hoteEchange().MajGridVariab) hoteEchange().MajGridVariab();
  }
  if (tropDeColonnes) Avertit();
  return creation;
}

// ---------------------------------------------------------------- the roads of a table

bool TechangeTableau::ImporteTexte(std::string texte) {
  auto& c = ctx();
  auto& h = hoteEchange();
  if (texte.empty()) return false;
  DefinitTexte(std::move(texte));
  bool ok = false;
  // Without a VerifSauve hook the document is emptied and the import goes on. With one, a refusal
  // skips the whole block and false is returned with no message.
  if (h.VerifSauve ? h.VerifSauve() : (RazDonnees(), true)) {
    c.LectureEnCours = true;
    ok = LitDonnees();
    c.LectureEnCours = false;
    if (ok) {
      c.NomFichierData.clear();
      c.genreAcquisition = 3;
      if (h.FinOuvertureFichier) h.FinOuvertureFichier(true);
      if (h.RestaureFenetres) h.RestaureFenetres();
      if (h.SauveEtatCourant) h.SauveEtatCourant();
      // Set after the hooks, so that the new document, which has no file name yet, ends up marked
      // as modified.
      c.ModifFichier = true;
    } else {
      // the open document was closed already: what the text made of it goes too
      RazDonnees();
      services().dialogues->AfficheErreur(std::string(MsgPressePapierNonReconnu));
    }
  }
  Vide();
  return ok;
}

// With no current page the text becomes a new document. Otherwise DefinitTexte receives a copy,
// because answer 6 still needs the original to hand to ImporteTexte.
int TechangeTableau::AjouteTexte(std::string texte) {
  auto& c = ctx();
  auto& h = hoteEchange();
  if (c.pageCourante == 0) return ImporteTexte(std::move(texte)) ? 1 : 2;
  DefinitTexte(texte);
  c.ImportEnCours = true;
  // A successful ImporteTexte sets this to 3; the earlier value is put back after answer 6.
  const int genre = c.genreAcquisition;
  int r = AjouteDonnees();
  if (r == 1) {
    if (h.RestaureFenetres) h.RestaureFenetres();
  } else if (r == 6) {
    // declined (the open document kept) or not read: nothing was done
    if (!ImporteTexte(std::move(texte))) r = 2;
    c.genreAcquisition = genre;
    if (h.RestaureFenetres) h.RestaureFenetres();
  }
  Vide();
  // Lowered here as well, because AjouteDonnees has returns that do not go through termine and
  // would leave it raised.
  c.ImportEnCours = false;
  return r;
}

// DefinitTexte has to come first, as AjouteLignes reads the lines it prepared. Unlike AjouteTexte,
// no new document is started when there is no current page: the result is just false.
bool TechangeTableau::AjouteLignesTexte(std::string texte) {
  DefinitTexte(std::move(texte));
  const bool ok = AjouteLignes();
  Vide();
  return ok;
}

// Same order as for rows. False means that no column was created, though lines may already have
// gone to the memo.
bool TechangeTableau::AjouteColonnesTexte(std::string texte) {
  DefinitTexte(std::move(texte));
  const bool ok = AjouteColonnes();
  Vide();
  return ok;
}
