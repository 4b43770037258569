// The exchange layout's header lines: the quantities its names, units and meanings lines create.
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

// ---------------------------------------------------------------- quantities of the header

// Creates a quantity for each name (kind Variable, or Constante); the codes go to the decoding tables. The number
// of quantities created.
int TechangeTableau::CreeVariables(const std::vector<std::string>& noms, const std::vector<std::string>& unites,
                                   bool constantes) {
  auto& c = ctx();
  auto& decode = constantes ? DecodeConst : DecodeVariab;
  auto& prec = constantes ? isPrecConst : isPrecVariab;
  int& nbrePrec = constantes ? NbrePrecConst : NbrePrecVariab;
  const TgenreGrandeur genre = constantes ? Constante : Variable;
  int crees = 0;
  for (size_t k = 0; k < noms.size(); ++k) {
    // The decoding tables have no use for further names: they are dropped, and the flag makes
    // Avertit tell the user.
    if (k >= MaxChampsDecodes) {
      tropDeColonnes = true;
      break;
    }
    const std::string& nom = noms[k];
    TcodeGrandeur code = grandeurInconnue;
    // "sigma_x" stands for the uncertainty of x, which must already exist with the same kind, so
    // it has to come after x in the header. The field is then directed to x and marked as an
    // uncertainty, and no quantity is created. When x is not found, the name goes on below as an
    // ordinary quantity.
    if (nom.rfind("sigma_", 0) == 0) {
      const TcodeGrandeur x = IndexNom(nom.substr(6));
      if (x != grandeurInconnue && x < c.NbGrandeurs && c.grandeurs[x]->genreG == genre) {
        decode[k] = x;
        prec[k] = true;
        // LitFormatEchange adds this count to the number of variables to know how many fields a
        // row holds.
        ++nbrePrec;
        if (!unites[k].empty()) c.grandeurs[x]->SetNomUnite(unites[k]);
        continue;
      }
    }
    code = lecture::AjouteColonne(nom, static_cast<int>(k) + 1, genre);
    if (code == grandeurInconnue) {
      // 100 quantities: the field is not stored
      decode[k] = grandeurInconnue;
      tropDeColonnes = true;
      // Going on rather than stopping lets a later "sigma_" field still find its quantity.
      continue;
    }
    decode[k] = code;
    ++crees;
    if (!unites[k].empty()) c.grandeurs[code]->SetNomUnite(unites[k]);
  }
  return crees;
}

// Fields are matched to quantities by position: the first goes to premier, the next to the
// following code. An empty field leaves the unit as it is but still uses up its code, so the later
// ones stay aligned.
void TechangeTableau::LitLigneUnites(std::string_view ligne, TcodeGrandeur premier, TcodeGrandeur dernier) {
  if (ligne.rfind("dt=0", 0) == 0) return;
  auto& c = ctx();
  const auto champs = ChampsLigne(ligne);
  TcodeGrandeur code = premier;
  for (const std::string& brut : champs) {
    if (code > dernier || code >= c.NbGrandeurs) break;
    const std::string u(SansBlancsAutour(brut));
    if (!u.empty()) {
      c.grandeurs[code]->SetNomUnite(u);
      // A degree or radian unit also changes the angle setting of the whole program; when a line
      // holds both, the last one decides.
      if (u == "\u00B0") reglages().AngleEnDegre = true;
      else if (u == "rad") reglages().AngleEnDegre = false;
    }
    ++code;
  }
}

// Matched by position like the units. The meaning "speed" of a quantity v becomes its expression
// and also the memo line "'v=speed".
void TechangeTableau::LitLigneSignif(std::string_view ligne, TcodeGrandeur premier, TcodeGrandeur dernier) {
  auto& c = ctx();
  const auto champs = ChampsLigne(ligne);
  TcodeGrandeur code = premier;
  for (const std::string& brut : champs) {
    if (code > dernier || code >= c.NbGrandeurs) break;
    const std::string s(SansBlancsAutour(brut));
    if (!s.empty()) {
      Tgrandeur& g = *c.grandeurs[code];
      g.fonct->expression = s;
      AjouteMemo("'" + g.nom + "=" + s);
    }
    ++code;
  }
}

namespace {
// A word of a two-line header made short: name characters only, then the weather words abbreviated.
std::string MotCourt(const std::string& mot) {
  std::string r;
  bool premier = true;
  for (char32_t ch : VersUtf32(mot))
    if (premier ? isLettre(ch) : isCaractereNom(ch)) {
      AjouteUtf8(r, ch);
      premier = false;
    }
  static const std::pair<const char*, const char*> abreges[] = {
      {"TEMPERATURE", "T"}, {"HAUT", "max"},  {"BAS", "min"},   {"VITESSE", "V"},       {"BAROMETRE", "P"},
      {"HUMIDITE", "Hum"},  {"EXTERIEURE", "ext"}, {"INTERIEURE", "int"}, {"REFROIDISSEMENT", "Refr"}};
  for (const auto& [long_, court] : abreges)
    if (MajusculesAscii(r) == long_) return court;
  return r;
}

// Counts characters rather than bytes, so that an accented letter is not cut in the middle of its
// UTF-8 sequence.
std::string Premiers(const std::string& s, size_t n) {
  const std::u32string t = VersUtf32(s);
  std::string r;
  for (size_t i = 0; i < t.size() && i < n; ++i) AjouteUtf8(r, t[i]);
  return r;
}
}  // namespace

// The second line of a two-line header: each variable named from its two words, with units guessed from them.
void TechangeTableau::LitSecondeLigneNoms(std::string_view ligne) {
  auto& c = ctx();
  std::vector<std::string> mots2, unites2;
  // Without generated names, a missing word stays empty and adds nothing to the joined name.
  DecodeEntete(ligne, mots2, unites2, false);
  for (int i = 0; i < c.Variab.Nbre; ++i) {
    Tgrandeur& g = *c.grandeurs[c.Variab.index[i]];
    // LitFormatEchange left the word of the first header line in the expression; it must be read
    // before the joined text replaces it.
    const std::string w1 = g.fonct->expression;
    const std::string w2 = static_cast<size_t>(i) < mots2.size() ? mots2[static_cast<size_t>(i)] : std::string();
    g.fonct->expression = w1 + " " + w2;
    const std::string m1 = MotCourt(w1), m2 = MotCourt(w2);
    // A unit given in the header wins over a guess, and the first word is tried before the second.
    if (g.nomUnite().empty()) {
      for (const std::string& m : {m1, m2}) {
        if (m == "V") g.SetNomUnite("m/s");
        else if (m == "T") g.SetNomUnite("\u00B0C");
        else if (m == "P") g.SetNomUnite("hPa");
        else if (m == "Hum") g.SetNomUnite("%");
        if (!g.nomUnite().empty()) break;
      }
    }
    // Words of 20 and 15 characters exceed 32 together, so the name takes 16 of the first and all
    // 15 of the second.
    std::string nom = VersUtf32(m1).size() + VersUtf32(m2).size() > 32 ? Premiers(m1, 16) + Premiers(m2, 16) : m1 + m2;
    if (!nom.empty() && nom != g.nom) {
      const std::string ancien = g.nom;
      // The name is emptied during the test so that the quantity's own name does not stand in its
      // way; a refused name puts the old one back.
      g.nom.clear();
      if (lecture::NomLibre(nom)) g.nom = nom;
      else g.nom = ancien;
    }
  }
}
