/*
 * Moves the configuration tool's settings between a TreglagesConfig and an INI file by walking a
 * table of rows, each binding a section and key to a member pointer with its defaults and
 * conversion flags. The constructor fills a fresh object from the same rows, so one table gives
 * the starting values, the reading rules and the writing order. Loading runs LitIniFichier,
 * LitIni, then LitCle for simple rows or the list and style readers for grouped ones. Saving loads
 * the existing file first, lets EcritIni overlay the rows of both tables, then saves the result.
 * Row order matters, because several rows share a member or a section.
 */
#include "config/cles/ReglagesConfig.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string_view>

#include "app/options/Acquisition.h"
#include "app/options/MessagesOptions.h"
#include "config/cles/MessagesCles.h"
#include "fileio/Ini.h"

namespace {
using R = TreglagesConfig;
using G = TgenreConfig;
using Membre = std::int32_t R::*;

// The 0 to 1 range only describes the box: LitCle does not clamp this kind, it turns a non-zero
// number into 1, so a key holding 2 reads as checked.
TcleConfig Booleen(int n, const char* s, const char* c, Membre m, int defaut, int sansFichier) {
  return {.numero = n, .section = s, .cle = c, .genre = G::Booleen, .entier = m, .mini = 0, .maxi = 1,
          .defaut = defaut, .sansFichier = sansFichier};
}
// A spin edit or a radio group (-1: no item): what is read takes the control's range.
TcleConfig Controle(int n, const char* s, const char* c, Membre m, int mini, int maxi, int defaut, int sansFichier) {
  return {.numero = n, .section = s, .cle = c, .genre = G::Entier, .entier = m, .mini = mini, .maxi = maxi,
          .defaut = defaut, .sansFichier = sansFichier};
}
// A held value, taken as read.
TcleConfig Tenu(int n, const char* s, const char* c, Membre m, int defaut, int sansFichier) {
  // Leaving mini and maxi at 1 and 0 is what switches the clamp off, since LitCle applies a range
  // only when mini <= maxi.
  return {.numero = n, .section = s, .cle = c, .genre = G::Entier, .entier = m, .defaut = defaut,
          .sansFichier = sansFichier};
}
// Colours go through Bits32 when read, so both the signed and the unsigned spelling of the same 32
// bits are accepted.
TcleConfig Couleur(int n, const char* s, const char* c, Membre m, int defaut, int sansFichier) {
  return {.numero = n, .section = s, .cle = c, .genre = G::Couleur, .entier = m, .defaut = defaut,
          .sansFichier = sansFichier};
}
// texteDefaut stays empty, so a file without the key empties the member, unless the row is wrapped
// in Garde; the last argument serves only the constructor.
TcleConfig Texte(int n, const char* s, const char* c, std::string R::*m, const char* sansFichier) {
  return {.numero = n, .section = s, .cle = c, .genre = G::Texte, .texte = m, .texteSansFichier = sansFichier};
}
// Makes a missing key leave the member as it was instead of resetting it. The result of a load
// then depends on what the object held before, as for the graph font and the number of copies.
TcleConfig Garde(TcleConfig k) {
  k.aDefaut = false;
  return k;
}
// LitIni skips such a row, so its defaults have no effect.
TcleConfig Ecrit(TcleConfig k) {
  k.lu = false;
  return k;
}

// Builds the main table. Rows needing an extra flag are prepared as locals, then placed at their
// rank in the list.
std::vector<TcleConfig> Construit() {
  // the check box "Blocage du menu options" holds the opposite of the key (default 1: not blocked)
  TcleConfig opt = Booleen(16, "Graphe", "OptionsPermises", &R::BlocageOptions, 1, 0);
  opt.inverse = true;
  // Monochrome is fed by two keys. Row 17 assigns it and this row, read just after, ORs its own
  // key in; placed before row 17, its contribution would be overwritten.
  TcleConfig nb = Booleen(18, "Imprimante", "NB", &R::Monochrome, 0, 0);
  nb.ou = true;
  TcleConfig taille = Tenu(11, "Fonte", "Taille", &R::TaillePolice, 10, 12);
  taille.taille = true;
  TcleConfig tailleImpr = Tenu(40, "Impression", "Fonte", &R::TaillePoliceImpr, 10, 12);
  tailleImpr.taille = true;
  // Written but not read back, so loading a file leaves the Users member at the value it already
  // held.
  TcleConfig users = Booleen(50, "Vexmetra", "Users", &R::Users, 1, 1);
  users.lu = false;
  // Reading and writing both follow this order. When two rows share a member, the later one has
  // the last word on reading, and in the constructor too.
  return {
      Controle(1, "Vexmetra", "IncertRect", &R::IncertRect, -1, 2, 0, -1),
      Booleen(2, "Graphe", "Clavier", &R::Clavier, 1, 0),
      Booleen(3, "Sauvegarde", "Active", &R::SauvegardeActive, 0, 0),
      Controle(4, "Fenetre", "Disposition", &R::Disposition, -1, 4, 0, 0),
      Tenu(5, "Dérivée", "Nombre", &R::NbreDerivee, 5, 5),
      Controle(6, "Point", "Taille", &R::TaillePoint, 1, 20, 3, 3),
      Controle(7, "Graphe", "WidthEcran", &R::WidthEcran, 1, 5, 1, 3),
      Controle(8, "Graphique", "OrdreLissage", &R::OrdreLissage, 3, 7, 3, 3),
      Tenu(9, "Dérivée", "Degré", &R::DegreDerivee, 2, 2),
      Controle(10, "Format", "Chiffres", &R::Chiffres, 3, 7, 4, 3),
      taille,
      Booleen(12, "Calcul", "ModelePourCent", &R::ModelePourCent, 1, 0),
      Booleen(13, "Vexmetra", "UnitePar", &R::UnitePar, 0, 0),
      Controle(14, "Graphe", "CoeffEllipse", &R::CoeffEllipse, -1, 2, 0, 0),
      Booleen(15, "Modele", "Manuel", &R::ModeleManuel, 1, 0),
      opt,
      Booleen(17, "Printer", "Mono", &R::Monochrome, 0, 0),
      nb,
      Booleen(19, "Vexmetra", "DataTrie", &R::DataTrie, 0, 0),
      Booleen(20, "Calcul", "Degre", &R::AngleEnDegre, 1, 0),
      Booleen(21, "Vexmetra", "Levenberg", &R::Levenberg, 0, 0),
      Booleen(22, "Vexmetra", "AjusteAutoLin", &R::AjusteAutoLin, 1, 0),
      Booleen(23, "Vexmetra", "AjusteAutoGr", &R::AjusteAutoGr, 0, 0),
      Booleen(24, "Vexmetra", "Chi2", &R::Chi2, 0, 0),
      Booleen(25, "CoeffCorrel", "Affiche", &R::AfficheCorrel, 0, 0),
      Booleen(26, "Graphe", "BandeConfiance", &R::BandeConfiance, 0, 0),
      Garde(Texte(27, "Graphe", "Font", &R::PoliceGraphe, "Segoe UI")),
      Booleen(28, "Graphe", "Ellipse", &R::Ellipse, 0, 0),
      Booleen(29, "Graphe", "Grille", &R::Grille, 1, 0),
      Booleen(30, "Graphe", "ZeroGradue", &R::ZeroGradue, 0, 0),
      Booleen(31, "Vexmetra", "GraduationPi", &R::GraduationPi, 0, 0),
      Booleen(32, "Graphe", "GraduationCm", &R::GraduationCm, 0, 0),
      Controle(33, "PenStyle", "Tangente", &R::PenTangente, 0, 4, 0, 0),
      Couleur(34, "Color", "Tangente", &R::CouleurTangente, 0, 0),
      Controle(35, "PenStyle", "Reticule", &R::PenReticule, 0, 4, 0, 0),
      Couleur(36, "Color", "Reticule", &R::CouleurReticule, 0, 0),
      Couleur(37, "Color", "FondMarque", &R::FondReticule, 65535, 65535),
      {.numero = 38, .section = "Acquisition", .cle = "", .genre = G::Acquisition},
      Garde(Controle(39, "Impression", "Copies", &R::Copies, 1, 36, 0, 1)),
      tailleImpr,
      Booleen(41, "Impression", "Grid", &R::GrillePrint, 1, 0),
      Booleen(42, "Impression", "PbMemoire", &R::PbMemoire, 0, 0),
      Tenu(43, "Graphe", "XmaxBitmap", &R::XmaxBitmap, 640, 640),
      Tenu(44, "Graphe", "YmaxBitmap", &R::YmaxBitmap, 360, 480),
      Booleen(45, "Vexmetra", "Permute", &R::Permute, 0, 0),
      Booleen(46, "Vexmetra", "DataModif", &R::DataModif, 0, 0),
      Booleen(47, "Vexmetra", "SaveCfgAcq", &R::SaveCfgAcq, 1, 0),
      // the 32 bits of the module set, read as a colour's
      Couleur(48, "Vexmetra", "Menus", &R::Menus, static_cast<std::int32_t>(ModulesTous), 0),
      Booleen(49, "Vexmetra", "MathPlayer", &R::MathPlayer, 1, 0),
      users,
      Booleen(51, "Dérivée", "Extrapole", &R::Extrapole, 1, 0),
      Controle(52, "Graphe", "TracePoint", &R::TracePoint, -1, 2, 1, 1),
      Texte(53, "Repertoire", "Data", &R::RepData, ""),
      Texte(54, "Repertoire", "AVI", &R::RepVideo, ""),
      Texte(55, "Repertoire", "WAV", &R::RepSon, ""),
      Texte(56, "Repertoire", "Images", &R::RepImages, ""),
      // empty unless a folder was chosen: a value here replaces every user's private temporary folder
      Texte(57, "Repertoire", "Temp", &R::RepTemp, ""),
      Texte(58, "Repertoire", "Groupe", &R::RepGroupe, ""),
      Couleur(59, "Color", "Nom", &R::CouleurNom, 0, 0),
      Couleur(60, "Color", "Incert", &R::CouleurIncert, 16711680, 0),
      Couleur(61, "Color", "Boucle", &R::CouleurBoucle, 255, 0),
      Couleur(62, "Color", "Exp.", &R::CouleurExp, 0, 0),
      Controle(63, "Fonte", "TexteGraphe", &R::TexteGraphe, 2, 20, 10, 3),
      Controle(64, "Graphe", "NbreTexte", &R::NbreTexte, 8, 128, 32, 8),
      Couleur(65, "Color", "Comm.", &R::CouleurComm, 255, 0),
      Couleur(66, "Color", "Unite", &R::CouleurUnite, 255, 0),
      Couleur(67, "Color", "Resultat", &R::CouleurResultat, 16711680, 0),
      // read after "Exp.", so that a file without "Exp" gives 0
      Couleur(68, "Color", "Exp", &R::CouleurExp, 0, 0),
      Couleur(69, "Color", "NonExp", &R::CouleurNonExp, 8421504, 0),
      Controle(70, "Impression", "WidthAxe", &R::WidthAxe, 1, 5, 1, 1),
      Controle(71, "Impression", "WidthGrad", &R::WidthGrad, 1, 5, 1, 1),
      Controle(72, "Impression", "WidthCourbe", &R::WidthCourbe, 1, 5, 3, 1),
      Controle(73, "Acquisition", "Video", &R::ModeVideo, -1, 3, 0, -1),
      Booleen(74, "Calcul", "ModelePourCent", &R::ModelePourCent, 1, 0),
      Controle(75, "CoeffCorrel", "Nchiffres", &R::ChiffresCorrel, 2, 7, 5, 5),
      {.numero = 76, .section = "Color", .cle = "C", .genre = G::StylesPages},
      {.numero = 77, .section = "Color", .cle = "O", .genre = G::StylesCourbes},
      {.numero = 78, .section = "Color", .cle = "M", .genre = G::Modeles},
  };
}

// Second spellings for members that mostly have a row in the main table already: AngleEnDegre, for
// instance, goes out under both "Degre" and "Degré". None of these rows is read, so the two
// spellings cannot compete on loading.
std::vector<TcleConfig> ConstruitNomsProgramme() {
  std::vector<TcleConfig> t{
      Ecrit(Booleen(0, "Calcul", "Degré", &R::AngleEnDegre, 0, 0)),
      Ecrit(Couleur(0, "Color", "Réticule", &R::CouleurReticule, 0, 0)),
      Ecrit(Texte(0, "Graphe", "Fonte", &R::PoliceGraphe, "")),
      Ecrit(Booleen(0, "Impression", "Grille", &R::GrillePrint, 0, 0)),
      Ecrit(Couleur(0, "Color", "FondReticule", &R::FondReticule, 0, 0)),
      Ecrit(Booleen(0, "Imprimante", "Mono", &R::Monochrome, 0, 0)),
      Ecrit(Couleur(0, "Color", "Axe", &R::CouleurAxe, 0, 0)),
  };
  // the superposition colours, model index -1 to -4
  t.push_back({.numero = 0, .section = "Color", .cle = "S", .genre = G::Modeles, .lu = false});
  return t;
}

// A number of the file as the 32 bits it stands for (colours, the module set); nothing when it is none.
bool Bits32(long long v, std::int32_t& r) {
  // Accepts -2147483648 to 4294967295 and keeps the bit pattern: 4294967295 becomes -1. Outside
  // that range r is left untouched, which callers rely on to keep the earlier colour.
  if (v < INT32_MIN || v > static_cast<long long>(UINT32_MAX)) return false;
  r = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  return true;
}

// Lies far outside the 32-bit values the settings hold, so 0 and -1 remain usable as real values.
constexpr long long Absent = LLONG_MIN;

// The integer of the key, Absent when the key is missing or not an integer.
long long Entier(const TFichierIni& ini, std::string_view s, std::string_view c) {
  return ini.LitEntier(s, c, Absent);
}

void LitStyles(const TFichierIni& ini, R& r) {
  for (int i = 0; i < NbreEntreesPages; ++i) {
    const std::string c = "C" + std::to_string(i);
    TstylePage& p = r.Pages[static_cast<std::size_t>(i)];
    if (long long v = Entier(ini, "Color", c); v != Absent) Bits32(v, p.couleur);
    long long v = Entier(ini, "PenStyle", c);
    p.pen = v == Absent ? 0 : static_cast<std::int32_t>(std::clamp(v, 0LL, 4LL));
    v = Entier(ini, "PointStyle", c);
    p.point = v == Absent ? 0 : static_cast<std::int32_t>(std::clamp(v, 0LL, 6LL));
  }
  for (int n = 1; n <= NbreCourbes; ++n) {
    const std::string c = "O" + std::to_string(n);
    TstyleCourbe& k = r.Courbes[static_cast<std::size_t>(n - 1)];
    if (long long v = Entier(ini, "Color", c); v != Absent) Bits32(v, k.couleur);
    const long long v = Entier(ini, "PointStyle", c);
    k.point = v == Absent ? 0 : static_cast<std::int32_t>(std::clamp(v, 0LL, 6LL));
  }
  // Keys run from "M-4" to "M4"; Modele shifts the index by 4 to reach the array.
  for (int i = -4; i <= 4; ++i)
    if (long long v = Entier(ini, "Color", "M" + std::to_string(i)); v != Absent) Bits32(v, r.Modele(i));
}

// Replaces the list rather than adding to it. Gaps in the numbering are allowed, and an entry that
// AjouteProgConfig refuses is dropped without a message.
void LitAcquisition(const TFichierIni& ini, R& r) {
  r.Acquisition.clear();
  for (int i = 0; i < 10; ++i) {
    const std::string cle = std::to_string(i);
    if (ini.CleExiste("Acquisition", cle)) AjouteProgConfig(r, ini.LitTexte("Acquisition", cle));
  }
}

// Reads one simple row. The row must have texte set for the text kind and entier set for the
// others, because the pointer is dereferenced without a test; LitIni filters out the grouped
// kinds.
void LitCle(const TFichierIni& ini, const TcleConfig& k, R& r) {
  if (k.genre == G::Texte) {
    if (ini.CleExiste(k.section, k.cle))
      r.*k.texte = ini.LitTexte(k.section, k.cle);
    else if (k.aDefaut)
      r.*k.texte = k.texteDefaut;
    return;
  }
  std::int32_t& valeur = r.*k.entier;
  long long v = Entier(ini, k.section, k.cle);
  std::int32_t lu = 0;
  // Here a key that is missing or not an integer takes the default, or returns early for a Garde
  // row. The default skips the clamp and the font rounding but still passes through the inversion
  // below.
  if (v == Absent) {
    if (!k.aDefaut) return;
    lu = k.defaut;
  } else if (k.genre == G::Couleur) {
    // A number that does not fit in 32 bits is handled like a missing key.
    if (!Bits32(v, lu)) {
      if (!k.aDefaut) return;
      lu = k.defaut;
    }
  } else if (k.genre == G::Booleen) {
    lu = v != 0;
  } else {
    if (k.taille) {
      // Integer division rounds down to an even size: 11 gives 10 and 13 gives 12, while 7 gives 6
      // and 14 stays 14, both then replaced by 10.
      v = v / 2 * 2;
      if (v < 8 || v > 12) v = 10;
    }
    if (k.mini <= k.maxi) v = std::clamp<long long>(v, k.mini, k.maxi);
    // Narrowing comes last and saturates, so a huge number in the file cannot wrap round to an
    // unrelated value.
    lu = static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
  }
  // Applied to defaults as well, so defaut is expressed in the file's terms: OptionsPermises
  // missing gives 1, held as BlocageOptions 0.
  if (k.inverse) lu = !lu;
  valeur = k.ou ? (valeur || lu) : lu;
}

// Writes one row without checking ranges; the values go out as held, apart from check boxes, which
// are reduced to true or false.
void EcritCle(TFichierIni& ini, const TcleConfig& k, const R& r) {
  switch (k.genre) {
    case G::Texte:
      ini.EcritTexte(k.section, k.cle, r.*k.texte);
      break;
    case G::Booleen:
      ini.EcritBooleen(k.section, k.cle, k.inverse ? !(r.*k.entier) : r.*k.entier != 0);
      break;
    case G::Entier:
    case G::Couleur:
      ini.EcritEntier(k.section, k.cle, r.*k.entier);
      break;
    case G::Acquisition: {
      // Clearing the section removes numbers left over from a longer list. The "Video" key lives
      // in the same section, so its row must come after this one or it would be erased.
      ini.EffaceSection("Acquisition");
      int n = 0;
      // The set is ordered, so the numbers follow the sorted paths, not the order in which
      // programs were added.
      for (const std::string& p : r.Acquisition) ini.EcritTexte("Acquisition", std::to_string(n++), p);
      break;
    }
    case G::StylesPages:
      for (int i = 0; i < NbreEntreesPages; ++i) {
        const std::string c = "C" + std::to_string(i);
        const TstylePage& p = r.Pages[static_cast<std::size_t>(i)];
        ini.EcritEntier("Color", c, p.couleur);
        ini.EcritEntier("PenStyle", c, p.pen);
        ini.EcritEntier("PointStyle", c, p.point);
      }
      break;
    case G::StylesCourbes:
      for (int n = 1; n <= NbreCourbes; ++n) {
        const std::string c = "O" + std::to_string(n);
        ini.EcritEntier("Color", c, r.Courbes[static_cast<std::size_t>(n - 1)].couleur);
        ini.EcritEntier("PointStyle", c, r.Courbes[static_cast<std::size_t>(n - 1)].point);
      }
      break;
    case G::Modeles:
      // For this kind, lu also selects the key family: the main table's row writes "M-4" to "M4",
      // the write-only row writes "S1" to "S4".
      if (k.lu) {
        for (int i = -4; i <= 4; ++i)
          ini.EcritEntier("Color", "M" + std::to_string(i), r.Modeles[static_cast<std::size_t>(i + 4)]);
      } else {
        // S1 takes Modeles[3], which is index -1, and S4 takes Modeles[0], index -4.
        for (int i = 1; i <= 4; ++i)
          ini.EcritEntier("Color", "S" + std::to_string(i), r.Modeles[static_cast<std::size_t>(4 - i)]);
      }
      break;
  }
}
}  // namespace

const std::vector<TcleConfig>& TableConfig() {
  // Built on first call and kept for the whole run, so the constructor below can use it even for
  // an object created during static initialisation.
  static const std::vector<TcleConfig> t = Construit();
  return t;
}

const std::vector<TcleConfig>& TableNomsProgramme() {
  static const std::vector<TcleConfig> t = ConstruitNomsProgramme();
  return t;
}

TreglagesConfig::TreglagesConfig() {
  // Most integer members have no initialiser in the struct, so a new one needs a row here or it
  // stays indeterminate. These values differ from those of a file lacking the key: Chiffres starts
  // at 3 but reads as 4.
  for (const TcleConfig& k : TableConfig()) {
    if (k.texte) this->*k.texte = k.texteSansFichier;
    if (k.entier) this->*k.entier = k.sansFichier;
  }
  constexpr std::int32_t couleursPages[NbreEntreesPages] = {
      8421504, 16711680, 255, 32896, 8388608, 8388736, 8421376, 0, 128, 16711935, 16711680, 8421504, 16776960,
      8421376, 16711680, 255, 8421504};
  // Styles cycle within the ranges LitStyles accepts: entry 8 gets pen 3 and point 1.
  for (int i = 0; i < NbreEntreesPages; ++i)
    Pages[static_cast<std::size_t>(i)] = {couleursPages[i], i % 5, i % 7};
  Courbes = {{{0, 0}, {16711680, 1}, {255, 2}, {8388736, 3}, {32768, 4}, {8388608, 5}}};
  // The first value belongs to index -4, the middle one, 16777215, to index 0.
  Modeles = {8421376, 128, 16711935, 8388608, 16777215, 16711680, 255, 8388736, 32768};
}

// The page styles row triggers LitStyles, which also covers curves and models; the rows of those
// two kinds have no member pointer and fall through here.
void LitIni(const TFichierIni& ini, TreglagesConfig& r) {
  for (const TcleConfig& k : TableConfig()) {
    if (!k.lu) continue;
    if (k.genre == G::Acquisition)
      LitAcquisition(ini, r);
    else if (k.genre == G::StylesPages)
      LitStyles(ini, r);
    else if (k.entier || k.texte)
      LitCle(ini, k, r);
  }
}

void EcritIni(TFichierIni& ini, const TreglagesConfig& r) {
  for (const TcleConfig& k : TableConfig()) EcritCle(ini, k, r);
  for (const TcleConfig& k : TableNomsProgramme()) EcritCle(ini, k, r);
}

bool LitIniFichier(const std::string& nom, TreglagesConfig& r) {
  TFichierIni ini;
  // Nothing in r is touched until the whole file has loaded.
  if (!ini.Charge(nom)) return false;
  LitIni(ini, r);
  return true;
}

bool EcritIniFichier(const std::string& nom, const TreglagesConfig& r, std::string* erreur) {
  // Returns false in every case so that callers can return it directly; the message is built only
  // when the caller passed a string.
  auto echec = [&](const std::string& detail) {
    if (erreur) *erreur = std::string(MsgEcritureConfig) + nom + std::string(MsgDroitsInsuffisants) + detail;
    return false;
  };
  struct stat st {};
  // stat follows symbolic links, so the checks below concern the target of a link.
  const bool existe = stat(nom.c_str(), &st) == 0;
  // a read-only file stays as it is, even for an account whose rights would let it be replaced
  if (existe && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || access(nom.c_str(), W_OK) != 0))
    return echec("");
  // the general file's folder of an installed program (/etc/xdg/Vexmetra) may not exist yet
  std::error_code ec;
  // ec is not examined, a folder that could not be created being left for the save to report.
  std::filesystem::create_directories(std::filesystem::path(nom).parent_path(), ec);
  // Starting from the file's present content is what preserves keys that the tables do not name. A
  // failed load is accepted only when stat found no file, and writing then starts from an empty
  // set.
  TFichierIni ini;
  std::string e;
  // a file that cannot be read is not replaced by one that lost its other keys
  if (!ini.Charge(nom, &e) && existe) return echec("\n" + e);
  EcritIni(ini, r);
  return ini.Sauve(&e) || echec("\n" + e);
}

bool EffaceIniFichier(const std::string& nom, std::string* erreur) {
  std::error_code ec;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present and gets removed. A file that does not exist is a success.
  const auto etat = std::filesystem::symlink_status(nom, ec);
  if (ec || !std::filesystem::exists(etat)) return true;
  if (std::filesystem::remove(nom, ec) && !ec) return true;
  if (erreur) *erreur = std::string(MsgSuppressionConfig) + nom + std::string(MsgDroitsInsuffisants);
  return false;
}

// Shared by the file reader, so the limit, the duplicate test and the program check hold for
// loaded lists too. The cheap tests come first, and the set is unchanged on refusal.
bool AjouteProgConfig(TreglagesConfig& r, const std::string& chemin) {
  if (r.Acquisition.size() >= MaxProgConfig || r.Acquisition.count(chemin) || !ProgrammeAcquisitionAccepte(chemin))
    return false;
  r.Acquisition.insert(chemin);
  return true;
}

std::string MessageProgrammeRefuse(const std::string& chemin) { return std::string(MsgPasExecutable) + chemin; }

int MinimumPointsDerivee(int degre) { return degre >= 3 ? 5 : 3; }
// Steps of 2 keep an odd count odd: 9 goes to 11, and 11 stays.
int PointsDeriveePlus(int nombre) { return nombre < 11 ? nombre + 2 : nombre; }
// With degree 2, 5 goes down to 3 and stops; with degree 3, 5 is already the minimum.
int PointsDeriveeMoins(int nombre, int degre) { return nombre > MinimumPointsDerivee(degre) ? nombre - 2 : nombre; }
// Going from degree 2 with 3 points to degree 3 gives 5. Only one step is taken, which is enough
// from 3; lowering the degree leaves the count alone.
int PointsDeriveePourDegre(int nombre, int degre) {
  return nombre < MinimumPointsDerivee(degre) ? PointsDeriveePlus(nombre) : nombre;
}
