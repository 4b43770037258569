/*
 * Remembers how the user renamed imported columns and offers the same names, units and
 * descriptions at the next import. Charge fills four parallel lists from the settings file, Active
 * applies them to the document's variables and builds the dialog rows, and Valide checks the
 * edited rows, then writes them to the variables, the lists and the file. They are meant to run in
 * that order: IndexMeteo, set by Active, lets Valide find the stored entry of a row. An entry
 * stays filed under the name the column had on import, so the column is still recognised after a
 * renaming.
 */
#include "documents/NomsMemorises.h"

#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "documents/echange/Echange.h"
#include "fileio/Ini.h"
#include "formula/Compilation.h"
#include "text/Dossiers.h"

namespace {
// Renames a variable when the new name is free and valid; the old name stays otherwise.
bool Renomme(Tgrandeur& g, const std::string& nom, std::string* erreur = nullptr) {
  if (nom == g.nom) return true;
  auto& c = ctx();
  const std::string ancien = g.nom, message = c.MessageErreur;
  // The name is emptied during the check, then set to the new or the former one, so a refusal
  // leaves the variable as it was. MessageErreur is put back too, because the check may leave its
  // reason there.
  g.nom.clear();
  const bool ok = !nom.empty() && NomCorrect(nom, g.indexG);
  if (!ok && erreur) *erreur = c.MessageErreur.empty() ? nom : c.MessageErreur;
  c.MessageErreur = message;
  g.nom = ok ? nom : ancien;
  return ok;
}
}  // namespace

// The path is kept even when the file cannot be read, because Valide writes to it later. The keys
// of the NomMeteo section decide which entries exist; unit and description are looked up under the
// same key, which keeps the four lists at equal length.
void TnomsMemorises::Charge(const std::string& fichierIni) {
  fichier_ = fichierIni.empty() ? dossiers().NomFichierIni : fichierIni;
  NomRef.clear();
  NomMeteo.clear();
  UniteMeteo.clear();
  SignifMeteo.clear();
  if (fichier_.empty()) return;
  TFichierIni ini;
  if (!ini.Charge(fichier_)) return;
  for (const std::string& cle : ini.Cles(SectionNomMeteo)) {
    NomRef.push_back(cle);
    NomMeteo.push_back(ini.LitTexte(SectionNomMeteo, cle));
    UniteMeteo.push_back(ini.LitTexte(SectionUniteMeteo, cle));
    SignifMeteo.push_back(ini.LitTexte(SectionSignifMeteo, cle));
  }
}

void TnomsMemorises::Active() {
  auto& c = ctx();
  const auto& h = hoteEchange();
  tri = h.DataTrie ? h.DataTrie() : c.DonneesDejaTriees;
  lignes.clear();
  IndexMeteo.clear();
  const int n = c.Variab.Nbre;
  // A first variable called "var1" is taken as the sign of a plain table. Descriptions can be
  // edited in that case, and Valide then copies them back to the variables.
  signifEditable = n > 0 && c.grandeurs[c.Variab.index[0]]->nom == "var1";
  if (signifEditable)
    // a plain table: its columns are offered the names stored for earlier plain tables, by position
    for (int i = 0; i < n && static_cast<size_t>(i) < NomRef.size(); ++i)
      if (!NomMeteo[static_cast<size_t>(i)].empty())
        Renomme(*c.grandeurs[c.Variab.index[i]], NomRef[static_cast<size_t>(i)]);
  // The search uses the present name, which for a plain table may be the reference name just given
  // above. With NomRef[0] = "t" and NomMeteo[0] = "temps", "var1" becomes "t", then "temps"; were
  // "temps" refused, it would remain "t" but still take the stored unit.
  for (int r = 0; r < n; ++r) {
    Tgrandeur& g = *c.grandeurs[c.Variab.index[r]];
    size_t k = 0;
    while (k < NomRef.size() && NomRef[k] != g.nom) ++k;
    if (k < NomRef.size()) {
      Renomme(g, NomMeteo[k]);
      g.SetNomUnite(UniteMeteo[k]);
      g.fonct->expression = SignifMeteo[k];
    } else {
      NomRef.push_back(g.nom);
      NomMeteo.push_back(g.nom);
      UniteMeteo.push_back(g.nomUnite());
      SignifMeteo.push_back(g.fonct->expression);
    }
    // k is the entry found or, after the push_back calls, the former size of the list, which is
    // the index of the entry just added.
    IndexMeteo.push_back(k);
    lignes.push_back({g.fonct->expression, g.nom, g.nomUnite()});
  }
}

bool TnomsMemorises::Valide(std::string* erreur) {
  auto& c = ctx();
  const int n = std::min<int>(c.Variab.Nbre, static_cast<int>(lignes.size()));
  // every name checked before any is changed: two rows may not take one name
  for (int r = 0; r < n; ++r) {
    for (int s = 0; s < r; ++s)
      if (lignes[static_cast<size_t>(s)].nom == lignes[static_cast<size_t>(r)].nom) {
        if (erreur) *erreur = lignes[static_cast<size_t>(r)].nom;
        return false;
      }
    Tgrandeur& g = *c.grandeurs[c.Variab.index[r]];
    const std::string nom = lignes[static_cast<size_t>(r)].nom;
    if (nom == g.nom) continue;
    const TcodeGrandeur autre = IndexNom(nom);
    bool dansLignes = false;
    for (int s = 0; s < n; ++s) dansLignes = dansLignes || c.Variab.index[s] == autre;
    // Lets two rows swap names: when x and y are exchanged, the first row wants a name the second
    // still holds, and the second must take a different one because equal rows are refused.
    if (autre != grandeurInconnue && dansLignes) continue;  // another row gives up this name
    const std::string ancien = g.nom, message = c.MessageErreur;
    g.nom.clear();
    const bool ok = !nom.empty() && NomCorrect(nom, g.indexG);
    if (!ok && erreur) *erreur = c.MessageErreur.empty() ? nom : c.MessageErreur;
    c.MessageErreur = message;
    g.nom = ancien;
    if (!ok) return false;
  }
  // Loaded before the new texts are set, so that they are saved along with what the file already
  // held.
  TFichierIni ini;
  if (!fichier_.empty()) ini.Charge(fichier_);
  ini.DefinitNom(fichier_);
  for (int r = 0; r < n; ++r) {
    Tgrandeur& g = *c.grandeurs[c.Variab.index[r]];
    const TligneNom& l = lignes[static_cast<size_t>(r)];
    // Assigned directly and not through Renomme: halfway through a swap two variables carry the
    // same name.
    g.nom = l.nom;
    g.SetNomUnite(l.unite);
    if (signifEditable) g.fonct->expression = l.signification;
    // A row without a stored entry still updates its variable, but nothing is kept for the next
    // import.
    const size_t k = r < static_cast<int>(IndexMeteo.size()) ? IndexMeteo[static_cast<size_t>(r)] : NomRef.size();
    if (k >= NomRef.size()) continue;
    NomMeteo[k] = g.nom;
    UniteMeteo[k] = g.nomUnite();
    SignifMeteo[k] = g.fonct->expression;
    ini.EcritTexte(SectionNomMeteo, NomRef[k], NomMeteo[k]);
    ini.EcritTexte(SectionUniteMeteo, NomRef[k], UniteMeteo[k]);
    ini.EcritTexte(SectionSignifMeteo, NomRef[k], SignifMeteo[k]);
  }
  c.DonneesDejaTriees = tri;
  // the names are the document's even when the settings file cannot be written
  if (!fichier_.empty()) ini.Sauve();
  return true;
}
