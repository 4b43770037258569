/*
 * Builds, once, the list of rows that ties settings keys to live variables, through small closures
 * that read or store them. Helpers make a row for a flag, number, colour, text, option bit or
 * folder, and Construit strings the rows together. LitCles and EcritCles walk them in list order,
 * so when one reader takes two rows on the same variable, the later one has the last word. The
 * closures hold addresses or call the settings accessors again, so the settings objects must
 * outlive the table.
 */
#include "app/options/CleReglages.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "app/options/OptionsProgramme.h"
#include "base/Reglages.h"
#include "fileio/Ini.h"
#include "graphvar/fit/OptionsModele.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"

namespace {

using L = TlectureCle;
constexpr L N{};                      // not read
// The 0 has no effect: a reader looks at defaut only when the genre is Fixe.
constexpr L Cur{L::Courant, 0};       // a missing key keeps the current value
constexpr L F(long long v) { return {L::Fixe, v}; }  // a missing key resets this value

struct Lect {
  L W = N, M = N, U = N, G = N;
};
constexpr Lect lW(L w) { return {w, N, N, N}; }
constexpr Lect lUG(L u, L g) { return {N, N, u, g}; }

// Separate bits, so that Base can test each writer alone: 3 & 1 and 3 & 2 are both non-zero, and
// parOC sets both O and C.
enum Ecrivains { aucun = 0, parO = 1, parC = 2, parOC = 3 };

// system colours of the files: the info-tip background and the highlight
constexpr long long clInfoBk = 0x80000018, clHighlight = 0x8000000D;

// Leaves the closures empty. The caller must set valeur and affecte, or the text pair, before the
// row is used, as calling an empty std::function throws.
TcleReglage Base(std::string section, std::string cle, TgenreCle genre, Lect l, int ecrivains) {
  TcleReglage k;
  k.section = std::move(section);
  k.cle = std::move(cle);
  k.genre = genre;
  // The order must follow TlecteurReglages, whose values index this array.
  k.lecture = {l.W, l.M, l.U, l.G};
  k.O = ecrivains & parO;
  k.C = ecrivains & parC;
  return k;
}

TcleReglage Booleen(std::string s, std::string c, Lect l, int e, bool* v) {
  TcleReglage k = Base(std::move(s), std::move(c), TgenreCle::Booleen, l, e);
  k.valeur = [v] { return *v ? 1LL : 0LL; };
  k.affecte = [v](long long x) { *v = x != 0; };
  return k;
}

// The cast to T in affecte checks nothing, so the range or the rule has to keep the value within
// T. The default range lets every number through.
template <class T>
TcleReglage Entier(std::string s, std::string c, Lect l, int e, T* v, long long mini = LLONG_MIN,
                   long long maxi = LLONG_MAX, bool borne = false) {
  TcleReglage k = Base(std::move(s), std::move(c), TgenreCle::Entier, l, e);
  k.valeur = [v] { return static_cast<long long>(*v); };
  k.affecte = [v](long long x) { *v = static_cast<T>(x); };
  k.mini = mini;
  k.maxi = maxi;
  k.borne = borne;
  return k;
}

// The files hold the signed form: 0x80000018 is written as -2147483624, and the cast to uint32_t
// on reading gives 0x80000018 back.
TcleReglage Couleur(std::string s, std::string c, Lect l, int e, TColor* v) {
  TcleReglage k = Base(std::move(s), std::move(c), TgenreCle::Couleur, l, e);
  k.valeur = [v] { return static_cast<long long>(static_cast<int32_t>(*v)); };
  k.affecte = [v](long long x) { *v = static_cast<TColor>(static_cast<uint32_t>(x)); };
  return k;
}

// LitCle and EcritCles handle text through texte and affecteTexte. affecte does nothing here, and
// valeur stays empty, so it must not be called for these rows.
TcleReglage Texte(std::string s, std::string c, Lect l, int e, std::string* v) {
  TcleReglage k = Base(std::move(s), std::move(c), TgenreCle::Texte, l, e);
  k.texte = [v] { return *v; };
  k.affecte = [](long long) {};
  k.affecteTexte = [v](const std::string& t) { *v = t; };
  return k;
}

// A bit of the default graph options; `seulementPose`: reading true sets it, false leaves it.
TcleReglage Bit(std::string s, std::string c, Lect l, int e, ToptionGraphe bit, bool seulementPose) {
  TcleReglage k = Base(std::move(s), std::move(c), TgenreCle::Booleen, l, e);
  k.valeur = [bit] { return reglagesGraphe().OptionGrapheDefaut.contient(bit) ? 1LL : 0LL; };
  k.affecte = [bit, seulementPose](long long x) {
    auto& o = reglagesGraphe().OptionGrapheDefaut;
    // With seulementPose a fixed default of 0 changes nothing either: for ZeroGradue, a key
    // missing from the general file leaves the bit as the user file set it.
    if (x) o.ajoute(bit);
    else if (!seulementPose) o.retire(bit);
  };
  return k;
}

// Folders of [Repertoire]: only a folder that exists replaces the current one.
TchoixTemp& ChoixTemp() {
  static TchoixTemp c;
  return c;
}

bool DossierExiste(const std::string& d) {
  // The empty test comes first, as front() needs a character. A relative path is refused: its
  // meaning would change with the working directory.
  if (d.empty() || d.front() != '/') return false;
  std::error_code ec;
  return std::filesystem::is_directory(d, ec);
}

// barreFinale: the folder is kept with a final '/' (sounds, videos, pictures), else without.
TcleReglage Repertoire(std::string c, std::string* v, bool barreFinale) {
  TcleReglage k = Texte("Repertoire", std::move(c), lUG(Cur, Cur), parO, v);
  k.affecteTexte = [v, barreFinale](const std::string& t) {
    if (!DossierExiste(t)) return;
    std::string d = t;
    // "/" alone is left as it is, since the slash to remove is its only character.
    if (barreFinale) AjouteAntiSlash(d);
    else if (d.size() > 1) EnleveAntiSlash(d);
    *v = d;
  };
  return k;
}

// Row order matters, because LitCles applies the rows one after the other. A new row also needs
// its own pair of section and key, as ChercheCle stops at the first match.
std::vector<TcleReglage> Construit() {
  auto& rc = reglages();
  auto& rg = reglagesGraphe();
  auto& om = optionsModele();
  auto& op = optionsProgramme();
  auto& d = dossiers();
  std::vector<TcleReglage> t;
  // The reference points into the vector and may dangle after the next ajoute, which can move the
  // rows, so it is used at once and not kept.
  auto ajoute = [&t](TcleReglage k) -> TcleReglage& { return t.emplace_back(std::move(k)); };

  // [FENETRE]
  ajoute(Entier("FENETRE", "Disposition", lUG(Cur, Cur), parO, &op.Disposition, 0, 4)).ecrire = [] {
    return optionsProgramme().Disposition != 4;
  };

  // [Graphe]
  ajoute(Entier("Graphe", "Clip", lUG(F(0), F(0)), parO, &rg.FormatPressePapier, 0, 3));
  ajoute(Texte("Graphe", "Fonte", lUG(Cur, Cur), parO, &rc.NomPoliceGraphe));
  ajoute(Booleen("Graphe", "Clavier", lUG(Cur, F(1)), parO, &op.ClavierAvecGraphe));
  ajoute(Bit("Graphe", "ZeroGradue", lUG(Cur, F(0)), parOC, OgZeroGradue, true));
  ajoute(Bit("Graphe", "Grille", lUG(F(1), F(1)), parOC, OgQuadrillage, false));
  ajoute(Bit("Graphe", "ZeroIdem", lUG(F(1), F(1)), parOC, OgMemeZero, false));
  {
    // The file holds a choice from 0 to 2, the variable the coefficient itself. Going back uses
    // limits, not equality: 1 is under 1.1 and gives 0, 1.96 is under 2 and gives 1, 2.58 gives 2.
    TcleReglage& k = ajoute(Base("Graphe", "CoeffEllipse", TgenreCle::Entier, lUG(F(0), F(0)), parO));
    k.valeur = [] {
      const double c = reglagesGraphe().coeffIncertitude;
      return c < 1.1 ? 0LL : c < 2 ? 1LL : 2LL;
    };
    k.affecte = [](long long x) { reglagesGraphe().coeffIncertitude = x == 0 ? 1 : x == 1 ? 1.96 : 2.58; };
    k.mini = 0;
    k.maxi = 2;
  }
  // A key missing from the user file resets this to 1; the general file, read later, keeps what it
  // finds. The same pair of F and Cur serves many rows below.
  ajoute(Entier("Graphe", "TracePoint", lUG(F(1), Cur), parOC, &rg.tracePointDefaut, 0, 2));
  ajoute(Booleen("Graphe", "VisuAjuste", lUG(F(0), Cur), parO, &om.VisuAjuste));
  // The value read may not last: after the whole table, LitCles turns traceIncertitudes on if
  // AvecChi2 is true.
  ajoute(Booleen("Graphe", "Ellipse", lUG(F(0), Cur), parO, &rg.traceIncertitudes));
  ajoute(Booleen("Graphe", "Rappel3", lUG(F(0), Cur), parO, &rg.Rappel3));
  // written, never read: every reading of the options sets the screen width to 1
  ajoute(Entier("Graphe", "WidthEcran", {}, parO, &rg.widthEcran));
  ajoute(Entier("Graphe", "WidthGrid", lUG(F(1), Cur), parO, &rg.widthGrid, 1, 3));
  ajoute(Entier("Graphe", "TailleTick", lUG(F(1), Cur), parO, &rg.tailleTick, 1, 3));
  ajoute(Entier("Graphe", "NbreTexte", lUG(Cur, Cur), parO, &rg.nbreTexteMax, 8, 128));
  ajoute(Entier("Graphe", "ReperePage", lUG(F(2), F(2)), parO, &rg.reperePage, 0, 2));
  ajoute(Booleen("Graphe", "Pvaleur", lUG(F(0), Cur), parOC, &om.Pvaleur));
  ajoute(Entier("Graphe", "AffIncertParam", lUG(F(1), F(1)), parOC, &om.AffIncertParam, 0, 2));
  ajoute(Booleen("Graphe", "BandeConfiance", lUG(F(0), Cur), parOC, &om.BandeConfiance));
  ajoute(Booleen("Graphe", "BandePrediction", lUG(F(0), Cur), parOC, &om.BandePrediction));
  ajoute(Entier("Graphe", "motifIdent", lW(Cur), parC, &rg.motifIdent, 0, 6));
  ajoute(Entier("Graphe", "hauteurIdent", lW(Cur), parC, &rg.hauteurIdent, 1, 100));
  ajoute(Booleen("Graphe", "cadreIdent", lW(Cur), parC, &rg.cadreIdent));
  ajoute(Booleen("Graphe", "opaqueIdent", lW(Cur), parC, &rg.opaqueIdent));
  ajoute(Booleen("Graphe", "Reticule", lW(F(1)), parC, &d.ReticuleData));
  // The rule runs before the range test, so 0 becomes 2 and passes. A missing key gives 1, and so
  // does 5, which is out of range.
  ajoute(Entier("Graphe", "ZoneVirage", lW(F(1)), parC, &rg.optionsIndicateur, 1, 4)).regle = [](long long x) {
    return x == 0 ? 2 : x;
  };
  ajoute(Entier("Graphe", "Tangente", lW(F(0)), parC, &d.MethodeTangenteDialogue, 0, 7));
  ajoute(Booleen("Graphe", "OptionsXY", lW(Cur), parC, &d.OptionsXYDetail));

  // [Calcul]
  ajoute(Booleen("Calcul", "Cosinus", lUG(Cur, Cur), parO, &om.ModeleCosinus));
  // With N for the general file, the user's value stands even when a general file is present.
  ajoute(Booleen("Calcul", "NonDefNulle", lUG(Cur, N), parO, &rc.NonDefNulle));
  ajoute(Entier("Calcul", "OrdreFiltrage", lUG(Cur, Cur), parO, &rc.OrdreFiltrage, 1, 32));
  ajoute(Booleen("Calcul", "ModelePourCent", lUG(Cur, F(0)), parO, &om.ModelePourCent));
  ajoute(Booleen("Calcul", "UniteSI", lUG(Cur, Cur), parO, &rc.UniteSI));
  ajoute(Booleen("Calcul", "Degré", lUG(F(1), Cur), parO, &rc.AngleEnDegre));
  ajoute(Booleen("Calcul", "Decibel", lUG(F(0), Cur), parO, &om.ModeleDecibel));
  ajoute(Booleen("Calcul", "Qualite", lUG(F(1), Cur), parO, &om.ModeleQualite));

  // [Dérivée]
  ajoute(Entier("Dérivée", "Nombre", lUG(F(5), Cur), parO, &rc.DeriveeNbrePoints, 3, 15));
  ajoute(Booleen("Dérivée", "Extrapole", lUG(F(1), F(1)), parO, &rc.DeriveeExtrapole));
  // With borne, the value goes to the nearest limit: 7 gives 3 and 0 gives 1. The default 2 is for
  // a missing or unreadable key.
  ajoute(Entier("Dérivée", "Degré", lUG(F(2), Cur), parO, &rc.DeriveeDegre, 1, 3, true));

  ajoute(Entier("Point", "Taille", lUG(F(3), F(3)), parO, &rg.taillePoint, 1, 20));
  ajoute(Entier("Format", "Chiffres", lUG(F(4), Cur), parO, &rc.ChiffresSignif, 3, 15, true));

  // [Fonte]
  ajoute(Entier("Fonte", "TailleMemo", lUG(F(12), Cur), parO, &rc.TaillePoliceMemo, 6, 72));
  ajoute(Entier("Fonte", "TexteGraphe", lUG(F(5), Cur), parO, &rg.tailleTexteGraphe, 1, 8)).regle = [](long long x) {
    return x > 8 ? 5 : x;
  };
  // Shares its variable with the Fonte key of [Graphe]. This row comes later, so its name wins
  // when both keys hold one; OK writes the same name to both.
  ajoute(Texte("Fonte", "Name", lUG(Cur, Cur), parO, &rc.NomPoliceGraphe));

  // [Impression]: the font size made even, outside 8..12 replaced by 10
  ajoute(Entier("Impression", "Fonte", lUG(F(10), Cur), parO, &rc.TaillePoliceImprimante)).regle = [](long long x) {
    const long long pair = x / 2 * 2;
    return pair < 8 || pair > 12 ? 10 : pair;
  };
  ajoute(Entier("Impression", "Copies", lUG(F(1), Cur), aucun, &rc.NbreCopiesMax, 1, 36));
  ajoute(Booleen("Impression", "Grille", lUG(F(0), Cur), aucun, &rc.ImpressionGrille));

  // [Imprimante]: NB, the older key, is read only when Mono is false and written with Mono's value
  ajoute(Booleen("Imprimante", "Mono", lW(F(0)), parC, &rg.imprimanteMonochrome));
  {
    // A false value is ignored, so Mono true with NB false stays true. The row must follow Mono,
    // whose value or default of false would otherwise wipe out what NB set.
    TcleReglage& k = ajoute(Booleen("Imprimante", "NB", lW(Cur), parC, &rg.imprimanteMonochrome));
    k.affecte = [](long long x) {
      if (x) reglagesGraphe().imprimanteMonochrome = true;
    };
  }

  // [Tangente]: the length factor is the inverse of the integer
  {
    TcleReglage& k = ajoute(Base("Tangente", "Largeur", TgenreCle::Entier, lW(F(1)), parC));
    // A length that is zero, negative, infinite or not a number, or whose inverse reaches 1e9, is
    // written as 3. The tests also keep llround within its range.
    k.valeur = [] {
      const double l = reglagesGraphe().largeurTangente;
      return l > 0 && std::isfinite(l) && 1 / l < 1e9 ? std::llround(1 / l) : 3LL;
    };
    k.affecte = [](long long x) { reglagesGraphe().largeurTangente = x > 0 ? 1.0 / static_cast<double>(x) : 0.33; };
  }

  // [MODELE]
  ajoute(Booleen("MODELE", "UnitParam", lW(Cur), parC, &om.UnitParam));
  ajoute(Booleen("MODELE", "Manuel", {Cur, N, N, Cur}, parC, &om.ModeleManuel));

  // [FFT]
  ajoute(Booleen("FFT", "ReglePeriode", lW(F(0)), parC, &rc.ReglePeriode));
  ajoute(Entier("FFT", "NbreHarmAff", lW(Cur), parC, &rc.NbreHarmoniqueAff, 0, 1000));
  ajoute(Booleen("FFT", "HarmAff", {Cur, N, Cur, Cur}, parOC, &rc.HarmAff));
  ajoute(Entier("FFT", "FENETRE", lW(Cur), parC, &rc.FenetreFFT, 0, 4));
  {
    // The file holds thousandths: 25 gives 0.025. The way back rounds, because the product may
    // fall just below the whole number and a plain cast would then lose one. The lower limit of 1
    // keeps a value read here above zero.
    TcleReglage& k = ajoute(Base("FFT", "PasSonAff", TgenreCle::Entier, lW(F(25)), parC));
    k.valeur = [] { return std::llround(reglages().PasSonagramme * 1000); };
    k.affecte = [](long long x) { reglages().PasSonagramme = static_cast<double>(x) / 1000; };
    k.mini = 1;
    k.maxi = 1000000;
  }
  ajoute(Entier("FFT", "PasSonCalcul", lW(F(1)), parC, &rc.FacteurSonagramme, 1, 3, true));
  {
    TcleReglage& k = ajoute(Base("FFT", "FreqSonMax", TgenreCle::Entier, lW(F(5000)), parC));
    k.valeur = [] { return std::llround(reglages().FreqMaxSonagramme); };
    k.affecte = [](long long x) { reglages().FreqMaxSonagramme = static_cast<double>(x); };
    k.mini = 1;
    k.maxi = 10000000;
  }
  ajoute(Booleen("FFT", "Optimise", lUG(F(0), Cur), parO, &rc.Optimise));
  {
    // Thousandths too, but clamped: 5 gives 0.005, 0 gives 0.003 and 250 gives 0.1.
    TcleReglage& k = ajoute(Base("FFT", "Precision", TgenreCle::Entier, lUG(F(5), F(5)), parO));
    k.valeur = [] { return std::llround(reglages().SeuilHarmonique * 1000); };
    k.affecte = [](long long x) { reglages().SeuilHarmonique = static_cast<double>(x) / 1000; };
    k.mini = 3;
    k.maxi = 100;
    k.borne = true;
  }

  // [CoeffCorrel]
  ajoute(Entier("CoeffCorrel", "Nchiffres", lW(F(5)), parC, &om.ChiffresCorrel, 2, 7));
  ajoute(Booleen("CoeffCorrel", "Affiche", lUG(F(0), Cur), parOC, &om.CoeffCorrelAffiche));

  // [Sauvegarde] Active: the general file only (Arecuperer is the main window's)
  ajoute(Booleen("Sauvegarde", "Active", lUG(N, F(1)), aucun, &op.SauvegardeActive));

  // [Internet]: the web pages of the help menu and the about box, set by the installation (the general file only)
  ajoute(Texte("Internet", "Site", lUG(N, Cur), aucun, &op.SiteAuteur));
  ajoute(Texte("Internet", "Liste", lUG(N, Cur), aucun, &op.ListeDiffusion));
  ajoute(Texte("Internet", "MiseAJour", lUG(N, Cur), aucun, &op.PageMiseAJour));

  // [Vexmetra]
  {
    // Only the lecM reader takes this key. The range is that of uint32_t, so the casts lose
    // nothing, and a value outside it gives the default, the 31 low bits set. Storing also clears
    // modulesAllumes and copies the number to MenuW, while the value written comes from
    // ModulesAEnregistrer().
    TcleReglage& k = ajoute(Base("Vexmetra", "Menus", TgenreCle::Entier, {N, F(0x7FFFFFFF), N, N}, parO));
    k.valeur = [] { return static_cast<long long>(ModulesAEnregistrer()); };
    k.affecte = [](long long x) {
      reglages().modulesPermis = static_cast<uint32_t>(x);
      reglages().modulesAllumes = 0;
      etatOptions().MenuW = static_cast<uint32_t>(x);
    };
    k.mini = 0;
    k.maxi = UINT32_MAX;
  }
  ajoute(Booleen("Vexmetra", "Levenberg", lUG(F(0), Cur), parO, &om.Levenberg));
  ajoute(Booleen("Vexmetra", "Chi2", lUG(F(0), Cur), parO, &om.AvecChi2));
  ajoute(Booleen("Vexmetra", "AjusteAutoLin", lUG(F(1), N), parO, &om.AjustageAutoLin));
  ajoute(Booleen("Vexmetra", "AjusteAutoGr", lUG(F(0), N), parO, &om.AjustageAutoGr));
  ajoute(Booleen("Vexmetra", "Permute", lUG(F(0), N), parO, &rc.PermuteColLig));
  ajoute(Booleen("Vexmetra", "DataTrie", lUG(F(0), Cur), parO, &op.DataTrie));
  ajoute(Booleen("Vexmetra", "UnitePar", lUG(Cur, Cur), parO, &rc.UniteParenthese));
  ajoute(Entier("Vexmetra", "IncertRect", lUG(Cur, Cur), parO, &rg.formeIncertitude, 0, 2));
  ajoute(Booleen("Vexmetra", "GraduationPi", lUG(F(1), Cur), parO, &rg.GraduationPi));
  ajoute(Booleen("Vexmetra", "Italique", lUG(F(0), Cur), parO, &rg.titreItalique));
  ajoute(Booleen("Vexmetra", "MathPlayer", lUG(F(1), Cur), parO, &op.UseMathPlayer));
  ajoute(Booleen("Vexmetra", "DataModif", lUG(F(0), Cur), parO, &DataModif));
  ajoute(Booleen("Vexmetra", "SaveCfgAcq", lUG(F(1), Cur), parO, &op.SaveCfgAcq));

  // [Repertoire]
  ajoute(Repertoire("Groupe", &d.RepertoireGroupe, false));
  ajoute(Repertoire("Data", &d.RepertoireData, false));
  // the temporary folder is chosen again from the option, so that it stays private
  ajoute(Repertoire("Temp", &d.RepertoireTemp, true)).affecteTexte = [](const std::string& t) {
    if (!DossierExiste(t)) return;
    if (ChoixTemp()) ChoixTemp()(t);
    else ChoisitRepertoireTemp(t);
  };
  ajoute(Repertoire("WAV", &d.RepertoireSon, true));
  ajoute(Repertoire("AVI", &d.RepertoireVideo, true));
  ajoute(Repertoire("Images", &d.RepertoireImages, true));
  ajoute(Repertoire("Python", &d.RepertoirePython, false));

  // [Color]; the page and curve styles, the axis and tangent-method colours are read from the user file too, so
  // that what OK wrote comes back at the next start
  ajoute(Couleur("Color", "Axe", lUG(Cur, Cur), parOC, &rg.couleurAxe));
  ajoute(Couleur("Color", "Tangente", lUG(F(0), Cur), parO, &rg.couleurTangente));
  {
    // Until a colour is defined, the system highlight is written in its place. Reading a valid
    // colour sets the flag; a missing key does not call affecte and leaves the flag alone.
    TcleReglage& k = ajoute(Base("Color", "MethTangente", TgenreCle::Couleur, lUG(Cur, Cur), parO));
    k.valeur = [] {
      const auto& r = reglagesGraphe();
      return static_cast<long long>(
          static_cast<int32_t>(r.couleurMethodeTangenteDefinie ? r.couleurMethodeTangente : clHighlight));
    };
    k.affecte = [](long long x) {
      auto& r = reglagesGraphe();
      r.couleurMethodeTangente = static_cast<TColor>(static_cast<uint32_t>(x));
      r.couleurMethodeTangenteDefinie = true;
    };
  }
  ajoute(Couleur("Color", "Réticule", lUG(F(0), Cur), parO, &rg.couleurReticule[0]));
  ajoute(Couleur("Color", "FondReticule", lUG(F(clInfoBk), Cur), parO, &rg.couleurFondReticule));
  // Same variable as FondReticule under another key: the main window reads and writes this one,
  // the options' readers and OK use the other, so the last reading made decides. The default is
  // full green and red, which is yellow.
  ajoute(Couleur("Color", "FondMarque", lW(F(0xFFFF)), parC, &rg.couleurFondReticule));
  ajoute(Couleur("Color", "Exp.", lUG(Cur, Cur), parC, &op.CouleurExp));
  ajoute(Couleur("Color", "NonExp", lUG(Cur, Cur), parC, &op.CouleurNonExp));
  ajoute(Couleur("Color", "Ident", lW(Cur), parC, &rg.couleurFondIdent));
  ajoute(Couleur("Color", "Vitesse", lW(F(0x0000FF)), parC, &rg.couleurVecteur[0]));
  ajoute(Couleur("Color", "Acceleration", lW(F(0xFF0000)), parC, &rg.couleurVecteur[1]));
  ajoute(Booleen("Color", "VitesseImposee", lW(F(1)), parC, &rg.couleurVecteurImposee));
  ajoute(Couleur("Color", "LIGNE", lW(Cur), parC, &rg.couleurLigne));
  // The same names, C0 to C16, serve in three sections, so a key name alone does not identify a
  // row.
  for (int i = 0; i <= 16; ++i) {
    const std::string c = "C" + std::to_string(i);
    ajoute(Couleur("Color", c, lUG(Cur, Cur), parO, &rg.couleurPages[static_cast<size_t>(i)]));
    ajoute(Entier("PenStyle", c, lUG(Cur, Cur), parO, &rg.stylePages[static_cast<size_t>(i)], 0, 4));
    ajoute(Entier("PointStyle", c, lUG(Cur, Cur), parO, &rg.motifPages[static_cast<size_t>(i)], 0, 6));
  }
  for (int i = 1; i <= 6; ++i) {
    const std::string c = "O" + std::to_string(i);
    ajoute(Couleur("Color", c, lUG(Cur, Cur), parO, &rg.couleurCoord[static_cast<size_t>(i)]));
    ajoute(Entier("PointStyle", c, lUG(Cur, Cur), parO, &rg.motifCoord[static_cast<size_t>(i)], 0, 6));
  }
  // Read from the general file only and not written back. CouleurModele must return a reference to
  // lasting storage, since the row keeps its address.
  for (int i = 1; i <= 4; ++i) {
    ajoute(Couleur("Color", "M" + std::to_string(i), lUG(N, Cur), aucun, &rg.CouleurModele(i)));
    ajoute(Couleur("Color", "S" + std::to_string(i), lUG(N, Cur), aucun, &rg.CouleurModele(-i)));
  }
  ajoute(Entier("PenStyle", "Tangente", lUG(F(2), Cur), parO, &rg.penStyleTangente, 0, 4));
  // the general file names the reticle's pen style without the accent
  ajoute(Entier("PenStyle", "Réticule", lUG(F(2), N), parO, &rg.penStyleReticule[0], 0, 4));
  ajoute(Entier("PenStyle", "Reticule", lUG(N, Cur), aucun, &rg.penStyleReticule[0], 0, 4));
  return t;
}

}  // namespace

// Built at the first call and not changed afterwards, so the pointers that ChercheCle returns stay
// valid until the statics are destroyed at exit.
const std::vector<TcleReglage>& TableCles() {
  static const std::vector<TcleReglage> t = Construit();
  return t;
}

const TcleReglage* ChercheCle(std::string_view section, std::string_view cle) {
  const std::string s = PlieNomIni(section), c = PlieNomIni(cle);
  for (const TcleReglage& k : TableCles())
    if (PlieNomIni(k.section) == s && PlieNomIni(k.cle) == c) return &k;
  return nullptr;
}

// Takes the signed and unsigned forms of the same 32 bits. -2147483624 becomes 0x80000018, whose
// low byte is 24, and passes; -1 becomes 0xFFFFFFFF and fails.
bool CouleurValide(long long v) {
  const auto u = static_cast<uint32_t>(v);
  // Without this test 4294967296 would be cut to 0 and pass as black.
  if (v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) return false;
  if (u <= 0xFFFFFF) return true;
  // The mask keeps the middle bytes too, so 0x80000118 is refused although its low byte is 24.
  const uint32_t haut = u & 0xFFFFFF00u;
  return (haut == 0x80000000u || haut == 0xFF000000u) && (u & 0xFF) <= 30;
}

void DefinitChoixRepertoireTemp(TchoixTemp choix) { ChoixTemp() = std::move(choix); }
