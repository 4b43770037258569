/*
 * Reads and writes the variables graph's section of a text document, a run of blocks that each
 * start with a "&count KEYWORD" header. LitSection needs the first header already in f.LigneLue;
 * it wraps the block in a Bloc, which limits reading to the announced count, picks the form by
 * keyword and leaves the next line in f.LigneLue, so the loop ends at a line without "&". Values
 * out of range are refused line by line, which keeps the following lines in step. Drawings,
 * tangents and per-page settings are gathered as raw bytes and handed to IBlocsGraphe as small
 * files of their own. EcritSection writes blocks in the line order the reading forms expect, so
 * the two sides must change together.
 */
#include "section/SectionGrapheVar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "documents/kv3/Kv3Commun.h"
#include "fileio/Codec8.h"
#include "fileio/FichierTexte.h"
#include "numeric/Vecteur.h"
#include "text/LectureNombre.h"

namespace sectiongv {

namespace {

bool Contient(std::string_view l, std::string_view mot) { return l.find(mot) != std::string_view::npos; }

// Control characters go as well as blanks. The unsigned cast keeps accented letters of the 8-bit
// code, which a signed char would make negative and so trim.
std::string_view Rogne(std::string_view t) {
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') t.remove_suffix(1);
  return t;
}

// A whole integer alone on the line; false (value untouched) otherwise.
bool Entier(std::string_view t, long long& n) {
  t = Rogne(t);
  // from_chars refuses a leading '+', so it is taken off first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  long long v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Requiring p at the end refuses "12a" and "3.0"; a number too large for long long fails through
  // ec. n is assigned after these tests, which is why callers may keep their old value.
  if (ec != std::errc() || p != t.data() + t.size()) return false;
  n = v;
  return true;
}

enum class Mot {
  Aucun, X, Y, Monde, Graduation, Options, Zero, Maxi, Mini, Dessin, ModeleCalc, TempsMinMax, Curseur, Trace,
  AnimTemporelle, AnimManuelle, AnimValeurs, Couleur, Ligne, Motif, Fenetre, Tangente, Inverse, RetModele
};

// The keyword by substring, a later match overriding an earlier one (older files rely on this order).
Mot Reconnait(std::string_view l) {
  Mot m = Mot::Aucun;
  // Searched in this order because the short words also occur inside longer ones: "&2 TEMPSMINMAX"
  // first matches "X", then its own keyword replaces that. A new keyword must stand after the ones
  // it contains. Case counts: "Maxi" holds no "X".
  const std::pair<std::string_view, Mot> premiers[] = {
      {"X", Mot::X},           {"Y", Mot::Y},           {"MONDE", Mot::Monde},           {"GRADUATION", Mot::Graduation},
      {"OPTIONS", Mot::Options}, {"ZERO", Mot::Zero},   {"Maxi", Mot::Maxi},             {"MINI", Mot::Mini},
      {"DESSIN", Mot::Dessin}, {"MODELECALC", Mot::ModeleCalc}, {"TEMPSMINMAX", Mot::TempsMinMax},
      {"CURSEUR", Mot::Curseur}, {"TRACE", Mot::Trace}};
  for (const auto& [mot, valeur] : premiers)
    if (Contient(l, mot)) m = valeur;
  // An ANIMATION header without one of these three words keeps what was found before, normally
  // Aucun, and the block is then skipped.
  if (Contient(l, "ANIMATION")) {
    if (Contient(l, "temporelle")) m = Mot::AnimTemporelle;
    if (Contient(l, "manuelle")) m = Mot::AnimManuelle;
    if (Contient(l, "valeurs")) m = Mot::AnimValeurs;
  }
  if (Contient(l, "COULEUR") || Contient(l, "Couleur")) m = Mot::Couleur;
  if (Contient(l, "LIGNE")) m = Mot::Ligne;
  if (Contient(l, "MOTIF")) m = Mot::Motif;
  if (Contient(l, "FENETRE")) m = Mot::Fenetre;
  if (Contient(l, "TANGENTE") || Contient(l, "Tangente")) m = Mot::Tangente;
  if (Contient(l, "INVERSE")) m = Mot::Inverse;
  if (Contient(l, "RetModele")) m = Mot::RetModele;
  return m;
}

// The bytes of the lines read while one of the graph engine's blocks is gathered, to be read again on their own.
struct Capture {
  // Undecoded bytes, since the gathered block goes through LitLigneAnsi again; storing decoded
  // text would decode it twice.
  std::string octets;
  std::size_t debutDerniere = 0;  // where the last line read starts
};

// One line in the program's 8-bit code, as LitLigneAnsi reads it; its bytes also go to c.
void LitLigne(TFichierTexte& f, std::string& l, Capture* c) {
  if (!c) {
    f.LitLigneAnsi(l);
    return;
  }
  // Set before the read, so at the end of the file it equals the size and the cut in LitPageGraphe
  // removes nothing.
  c->debutDerniere = c->octets.size();
  std::string_view o;
  if (!f.LitOctets(o)) {
    l.clear();
    return;
  }
  DecodeAnsi(o, l);
  // LitPageGraphe and LigneOuEntete's callers look for the next header in LigneLue, so this path
  // has to set it too.
  f.LigneLue = l;
  c->octets.append(o).append("\r\n");
}

// The lines of one block, counted: reading past the count or the end of the file gives nothing.
class Bloc {
public:
  // A negative count is taken as an empty block.
  Bloc(TFichierTexte& f, int n, Capture* c = nullptr) : f_(f), c_(c), reste_(std::max(n, 0)) {}
  bool Reste() const { return reste_ > 0 && !f_.FinFichier; }
  // The next line (8-bit code); false when the block or the file is over.
  bool Ligne(std::string& l) {
    if (!Reste()) return false;
    // Counted down before the read, whatever the line holds, so loops on Reste() end as long as
    // every turn reads a line.
    --reste_;
    LitLigne(f_, l, c_);
    return !f_.FinFichier;
  }
  // The lines read from now on also go to c.
  void Capte(Capture& c) { c_ = &c; }
  // The line is used up even when it is no integer, so the next field is still read from its own
  // line.
  bool Entier(long long& n) {
    std::string l;
    return Ligne(l) && sectiongv::Entier(l, n);
  }
  // An integer within [mini, maxi] into v; v kept otherwise.
  void EntierBorne(int& v, long long mini, long long maxi) {
    long long n;
    if (Entier(n) && n >= mini && n <= maxi) v = static_cast<int>(n);
  }
  // Looks at the first character without trimming: "1" and "-1" give true, "0" and an empty line
  // false. b is kept when the block is over.
  void Booleen(bool& b) {
    std::string l;
    if (Ligne(l)) b = !l.empty() && l[0] != '0';
  }
  // A real; NaN when unreadable.
  double Reel() {
    std::string l;
    if (!Ligne(l)) return NAN;
    const double x = StrToFloatPoint(Rogne(l));
    return x == 1e-26 ? NAN : x;
  }
  // NaN and infinities leave v as it was, though their line is consumed.
  void ReelValide(double& v) {
    const double x = Reel();
    if (std::isfinite(x)) v = x;
  }
  // Uses up the lines a form did not want, so that they are not taken for the next header.
  void Saute() {
    std::string l;
    while (Ligne(l)) {
    }
  }
  // MONDE and GRADUATION end early on a "&" line, which stays current as the next header.
  bool FinAvancee() const { return finAvancee_; }
  // For example a MONDE block announcing 6 lines but holding 4: the fifth read finds the next
  // header. Setting reste_ to 0 makes a later Saute() read nothing, otherwise that header would be
  // lost; the caller must test FinAvancee() before reading on.
  bool LigneOuEntete(std::string& l) {
    if (!Ligne(l)) return false;
    if (!l.empty() && l.front() == '&') {
      finAvancee_ = true;
      reste_ = 0;
      return false;
    }
    return true;
  }

private:
  TFichierTexte& f_;
  Capture* c_;
  int reste_;
  bool finAvancee_ = false;
};

// Takes eight lines in the order EcritSection writes them for CURSEUR. A refused value keeps the
// field but still costs its line.
void LitReticule(Bloc& b, Treticule& r) {
  long long n;
  if (b.Entier(n) && n >= INT32_MIN && n <= INT32_MAX) r.xi = static_cast<int>(n);
  if (b.Entier(n) && n >= INT32_MIN && n <= INT32_MAX) r.yi = static_cast<int>(n);
  b.EntierBorne(r.indexPoint, 0, INT32_MAX);
  b.ReelValide(r.valeurX);
  b.ReelValide(r.valeurY);
  b.EntierBorne(r.indexCourbe, -1, INT32_MAX);
  b.EntierBorne(r.monde, 0, NbreMondes - 1);
  std::string l;
  // "zzzzz" is what EcritSection writes for an empty name.
  if (b.Ligne(l)) r.nom = l == "zzzzz" ? std::string() : l;
}

void LitOptions(Bloc& b, Tgraphe& g, Toptions& o, int n) {
  long long v;
  if (b.Entier(v) && v >= 0) g.OptionGraphe = static_cast<uint32_t>(v) & MasqueOptionGraphe;
  if (b.Entier(v) && v >= 0) g.OptionModele = static_cast<uint32_t>(v) & MasqueOptionModele;
  {
    std::string l;
    // Unlike most fields here, an unreadable or out-of-range value is replaced, by 1, instead of
    // leaving the old one.
    if (b.Ligne(l)) o.tracePointDefaut = Entier(l, v) && v >= 0 && v <= 2 ? static_cast<int>(v) : 1;
  }
  b.EntierBorne(o.ordreSpline, 1, 16);
  b.EntierBorne(o.taillePoint, 1, 64);
  g.useDefault = false;
  auto ligne = [&](int k, auto lit) {
    if (n >= k) lit();
  };
  ligne(6, [&] {
    std::string l;
    b.Ligne(l);
  });
  ligne(7, [&] { b.Booleen(g.superposePage); });
  ligne(8, [&] { b.Booleen(o.AffIncertitude); });
  ligne(9, [&] { b.Booleen(o.projeteVecteur); });
  ligne(10, [&] {
    long long k;
    // An integer out of range becomes -1, while a line that is no integer leaves indicateur alone.
    if (b.Entier(k)) g.indicateur = k >= 0 && k <= INT32_MAX ? static_cast<int>(k) : -1;
  });
  ligne(11, [&] { b.Booleen(g.FilDeFer); });
  ligne(12, [&] { b.Booleen(o.identification); });
  ligne(13, [&] {
    const double x = b.Reel();
    // Stored as a percentage: 150 gives 1.5. Zero and negative values are refused.
    if (std::isfinite(x) && x > 0) o.echelleVecteur = x / 100;
  });
  ligne(14, [&] { b.Booleen(o.prolongeVecteur); });
  ligne(15, [&] {
    const double x = b.Reel();
    // Out-of-range values are brought to the nearest bound rather than refused: 3.5 gives 2.7.
    if (std::isfinite(x)) o.niveauGris = std::clamp(x, 0.4, 2.7);
  });
  ligne(16, [&] { b.EntierBorne(g.PasPoint, 1, 1 << 20); });
  ligne(17, [&] { b.Booleen(o.couleurVitesseImposee); });
  ligne(18, [&] { b.Booleen(o.AjusteOrigine); });
  ligne(19, [&] { b.Booleen(o.selectionVecteur); });
  ligne(20, [&] { b.EntierBorne(o.NvecteurMax, 0, 1 << 20); });
  ligne(21, [&] { b.EntierBorne(o.NtexteMax, 0, 1 << 20); });
  ligne(22, [&] {
    int32_t w;
    // Read as a real and rounded, since EcritSection writes this width with EcritReel.
    if (ArrondiEntier(b.Reel(), w) && w >= 1 && w <= 5) o.widthEcran = w;
  });
  ligne(23, [&] { b.ReelValide(g.zeroPolaire); });
  ligne(24, [&] { b.Booleen(o.BandeConfiance); });
  ligne(25, [&] { b.Booleen(o.BandePrediction); });
  b.Saute();
}

// A sub-block of a per-page settings block as the graph engine's reader takes it (the first word found wins): its
// end, a block that a "&" line ends early, or one read by its count.
enum class SousBloc { Compte, Avance, Fin };

// The first match returns here, the opposite of Reconnait, so the order of this list decides. "FIN
// PAGE" comes first, and any other header with "FIN" ends the block once no listed word is found.
SousBloc GenreSousBloc(std::string_view tete) {
  for (std::string_view mot : {"FIN PAGE", "INVERSE", "MOTIF", "LIGNE", "Couleur", "TRACE", "ZERO", "OPTIONS",
                               "GRADUATION", "MONDE", "Y", "X"})
    if (Contient(tete, mot))
      return mot == "FIN PAGE" ? SousBloc::Fin : mot == "GRADUATION" || mot == "MONDE" ? SousBloc::Avance
                                                                                       : SousBloc::Compte;
  return Contient(tete, "FIN") ? SousBloc::Fin : SousBloc::Compte;
}

// A file holding one gathered block, its first line read.
void OuvreBloc(TFichierTexte& bloc, std::string octets) {
  bloc.OuvreTexte(std::move(octets));
  std::string l;
  bloc.LitLigneAnsi(l);
}

// A per-page settings block: the page number, then its sub-blocks up to its "FIN", gathered and read alone by the
// graph engine's form. Leaves f.LigneLue on the line after it.
void LitPageGraphe(TFichierTexte& f, Bloc& entete, TsectionGrapheVar& s, IBlocsGraphe* blocs) {
  std::string l;
  long long page = 0;
  // Page 0 marks an unreadable number. The sub-blocks are still gathered, so the file moves past
  // them, and the block is then counted as skipped.
  if (!entete.Ligne(l) || !Entier(l, page)) page = 0;
  entete.Saute();
  Capture c;
  LitLigne(f, l, &c);
  bool fin = false;
  while (!fin && !f.LigneLue.empty() && f.LigneLue.front() == '&' && !f.FinFichier) {
    const std::string tete = f.LigneLue;
    // A new page block before the "FIN" closes this one; its header stays in LigneLue for
    // LitSection.
    if (Contient(tete, "DEBUT PAGE")) break;
    const SousBloc genre = GenreSousBloc(tete);
    Bloc b(f, NbreItemSection(tete), &c);
    if (genre == SousBloc::Avance) {
      while (b.LigneOuEntete(l)) {
      }
      // The header that cut the block short is already in LigneLue and in the capture; reading
      // another line here would skip it.
      if (b.FinAvancee()) continue;
    } else {
      b.Saute();
    }
    fin = genre == SousBloc::Fin;
    // Also done after the "FIN" block: this reads the line that belongs to the section, whose
    // bytes are cut from the capture below.
    LitLigne(f, l, &c);
  }
  // the line that ended the block is the section's
  c.octets.resize(c.debutDerniere);
  if (!blocs || page < 1 || page > NbrePages || c.octets.empty()) {
    ++s.blocsSautes;
    return;
  }
  TFichierTexte bloc;
  OuvreBloc(bloc, std::move(c.octets));
  // Set on success alone, as EcritSection writes the page blocks back when this flag is true.
  if (blocs->LitPage(bloc, static_cast<int>(page))) s.grapheParPage = true;
  else ++s.blocsEndommages;
}

// The page of a tangent block: what follows its keyword, 0 when that is not a number.
int PageTangente(std::string_view tete) {
  std::size_t p = tete.find("TANGENTE");
  if (p == std::string_view::npos) p = tete.find("Tangente");
  long long v = 0;
  // Both spellings have 8 letters, so p + 8 is just past the keyword: "&5 TANGENTE3" gives 3. A
  // missing number or one above NbrePages gives 0, which LitSection counts as a skipped block.
  return p != std::string_view::npos && Entier(tete.substr(p + 8), v) && v >= 0 && v <= NbrePages
             ? static_cast<int>(v)
             : 0;
}

}  // namespace

std::string Entete(int n, const std::string& mot) { return "&" + std::to_string(n) + " " + mot; }

// Every turn must end with the next header or the line after the section in f.LigneLue: by the
// read at the bottom, by LitPageGraphe, or by a MONDE or GRADUATION block that stopped on a
// header.
void LitSection(TFichierTexte& f, TsectionGrapheVar& s, IBlocsGraphe* blocs) {
  std::string l;
  while (!f.LigneLue.empty() && f.LigneLue.front() == '&') {
    const std::string tete = f.LigneLue;
    s.configCharge = true;
    const int n = NbreItemSection(tete);
    // The suffix picks the graph: "XBis" goes to graph 2, "XTer" to graph 3, a plain "X" to graph
    // 1.
    int ig = 1;
    if (Contient(tete, "Bis")) {
      ig = 2;
      s.nbreGraphe = 1;
    } else if (Contient(tete, "Ter")) {
      ig = 3;
      s.nbreGraphe = 2;
    }
    Tgraphe& g = s.graphe[ig];
    Bloc b(f, n);
    // Tested before the keywords because this block runs beyond its own count, through its
    // sub-blocks. LitPageGraphe has already read the following line, hence the continue.
    if (Contient(tete, "DEBUT PAGE")) {
      LitPageGraphe(f, b, s, blocs);
      continue;
    }
    bool lireSuivante = true;
    if (Contient(tete, "VAREVO")) {
      // the graphical model of old documents: kept for the window, the lines beyond the 18th skipped
      s.varevoLu = true;
      // A second VAREVO block replaces the first instead of adding to it.
      s.varevo.clear();
      while (static_cast<int>(s.varevo.size()) < LignesVarevo && b.Ligne(l)) s.varevo.push_back(l);
      b.Saute();
      f.LitLigneAnsi(l);
      continue;
    }
    switch (Reconnait(tete)) {
      case Mot::X:
      case Mot::Y: {
        const bool x = Reconnait(tete) == Mot::X;
        // Ordinates count from 1. Lines beyond NbreOrdonnees are read and dropped, so a large
        // count cannot write outside the table.
        for (int i = 1; b.Ligne(l); ++i)
          if (i <= NbreOrdonnees) (x ? g.ordonnee[i].nomX : g.ordonnee[i].nomY) = kv3::NomLu(l);
        break;
      }
      case Mot::Monde:
        for (int i = 1; b.LigneOuEntete(l); ++i) {
          long long v;
          if (i <= NbreOrdonnees && Entier(l, v) && v >= 1 && v < NbreMondes) g.ordonnee[i].iMonde = static_cast<int>(v);
        }
        lireSuivante = !b.FinAvancee();
        break;
      case Mot::Graduation:
        // Worlds index this table from 0, whereas the ordinates of MONDE count from 1.
        for (int w = 0; b.LigneOuEntete(l); ++w) {
          long long v;
          if (w < NbreMondes && Entier(l, v) && v >= 0 && v < NbreGraduations) g.Graduation[w] = static_cast<int>(v);
        }
        lireSuivante = !b.FinAvancee();
        break;
      case Mot::Couleur:
        for (int i = 1; b.Ligne(l); ++i) {
          if (i > NbreOrdonnees) continue;
          const double x = StrToFloatPoint(Rogne(l));
          // The bound comes before the cast because converting a larger real to long long would be
          // undefined. The mask keeps 24 bits, so -1 gives 16777215. A non-finite or larger value
          // takes the ordinate's default colour.
          g.ordonnee[i].couleur = std::isfinite(x) && std::fabs(x) <= 9.0e15
                                      ? static_cast<int32_t>(static_cast<long long>(std::nearbyint(x)) & 0xFFFFFF)
                                      : s.couleurDefaut[i];
        }
        break;
      case Mot::Ligne:
        // Both branches read exactly one line; a branch that read none would loop forever.
        for (int i = 1; b.Reste(); ++i)
          if (i <= NbreOrdonnees) b.EntierBorne(g.ordonnee[i].Ligne, 0, NbreLignes - 1);
          else b.Ligne(l);
        break;
      case Mot::Motif:
        for (int i = 1; b.Reste(); ++i)
          if (i <= NbreOrdonnees) b.EntierBorne(g.ordonnee[i].Motif, 0, NbreMotifs - 1);
          else b.Ligne(l);
        break;
      case Mot::Trace:
        for (int i = 1; b.Reste(); ++i) {
          long long v;
          // Entier stands first in the test so that the line is consumed even when i is past the
          // table. The two bits masked out are not accepted from a document.
          if (b.Entier(v) && i <= NbreOrdonnees && v >= 0)
            g.ordonnee[i].Trace =
                static_cast<uint32_t>(v) & MasqueTrace & ~((1u << TraceTexte) | (1u << TraceSonagramme));
        }
        break;
      case Mot::Zero:
      case Mot::Inverse: {
        auto& t = Reconnait(tete) == Mot::Zero ? g.zeroInclus : g.axeInverse;
        for (int w = 0; b.Reste(); ++w)
          if (w < NbreMondes) b.Booleen(t[w]);
          else b.Ligne(l);
        break;
      }
      case Mot::Maxi:
      case Mot::Mini: {
        auto& t = Reconnait(tete) == Mot::Maxi ? g.maxDefaut : g.minDefaut;
        for (int w = 0; b.Reste(); ++w)
          if (w < NbreMondes) b.ReelValide(t[w]);
          else b.Ligne(l);
        break;
      }
      // g's fields belong to the graph named by the suffix, but s.options is shared by the three
      // graphs, so the last OPTIONS block read sets it.
      case Mot::Options: LitOptions(b, g, s.options, n); break;
      case Mot::TempsMinMax:
        b.ReelValide(g.MiniTemps);
        b.ReelValide(g.MaxiTemps);
        break;
      case Mot::Curseur: {
        // no graph suffix: the first graph's
        Tgraphe& g1 = s.graphe[1];
        LitReticule(b, g1.reticule[0]);
        LitReticule(b, g1.reticule[1]);
        long long v;
        // Keeps the five low bits.
        if (b.Entier(v) && v >= 0) g1.optionCurseur = static_cast<uint32_t>(v) & 31u;
        break;
      }
      case Mot::RetModele: {
        Tgraphe& g1 = s.graphe[1];
        LitReticule(b, g1.reticule[1]);
        long long v;
        if (b.Entier(v) && v >= 0) g1.optionCurseur = static_cast<uint32_t>(v) & 31u;
        s.outil = OutilReticuleModele;
        break;
      }
      case Mot::ModeleCalc:
        for (int p = 1; b.Reste(); ++p)
          if (p <= NbrePages) b.Booleen(s.ModeleCalc[p]);
          else b.Ligne(l);
        break;
      case Mot::Fenetre: {
        long long v[5] = {};
        bool ok = true;
        // Entier comes before ok so that all five lines are read even after a refused one. The
        // window is then taken whole or left unchanged.
        for (long long& x : v) ok = b.Entier(x) && ok && x >= -100000 && x <= 100000;
        if (ok && v[0] >= 0 && v[0] <= 2) {
          s.fenetre = {true, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                       static_cast<int>(v[3]), static_cast<int>(v[4])};
        }
        break;
      }
      case Mot::AnimTemporelle:
        s.animationTemporelle = true;
        b.EntierBorne(s.positionAnimation, 0, 1 << 20);
        if (n >= 2) b.Booleen(s.lignePoint);
        break;
      case Mot::AnimManuelle:
      case Mot::AnimValeurs: {
        // Kept as header and lines without interpretation, for EcritSection to write back.
        TblocBrut brut{tete, {}};
        while (b.Ligne(l)) brut.lignes.push_back(l);
        // a hostile count could keep a whole file in memory: only blocks of sensible size are kept
        if (s.animation.size() < 4 && brut.lignes.size() <= 7 * 13 + 2) s.animation.push_back(std::move(brut));
        break;
      }
      case Mot::Dessin:
      case Mot::Tangente: {
        // tangents carry no graph suffix: the first graph's
        const bool dessin = Reconnait(tete) == Mot::Dessin;
        const int page = dessin ? 0 : PageTangente(tete);
        Capture c;
        // The capture starts after the header, which has already been read; a header is put back
        // below when the small file is built.
        b.Capte(c);
        b.Saute();
        if (!blocs || (!dessin && page < 1)) {
          ++s.blocsSautes;
          break;
        }
        TFichierTexte bloc;
        // The rebuilt header has neither suffix nor page number, since ig and page are passed as
        // arguments: "&5 TANGENTE3" becomes "&5 TANGENTE".
        OuvreBloc(bloc, Entete(std::max(n, 0), dessin ? "DESSIN" : "TANGENTE") + "\r\n" + c.octets);
        if (!(dessin ? blocs->LitDessin(bloc, ig) : blocs->LitTangente(bloc, page))) ++s.blocsEndommages;
        break;
      }
      case Mot::Aucun: ++s.blocsSautes; break;
    }
    b.Saute();
    if (lireSuivante) f.LitLigneAnsi(l);
  }
}

void EcritSection(TFichierTexte& f, const TsectionGrapheVar& s, const IBlocsGraphe* blocs) {
  static const char* const suffixe[] = {"", "", "Bis", "Ter"};
  // nbrePages is bounded here because it drives the loops over ModeleCalc and the pages below.
  const int pages = std::clamp(s.nbrePages, 0, NbrePages);
  for (int ig = 1; ig <= NbreGraphes; ++ig) {
    const Tgraphe& g = s.graphe[ig];
    if (!g.aEcrire) continue;
    const std::string suf = suffixe[ig];
    const int n = std::clamp(g.NbreOrdonnee, 0, NbreOrdonnees);
    // The header's count and the loop share n, so the number of lines matches what the reader will
    // take.
    auto entiers = [&](const char* mot, auto valeur) {
      f.EcritLigne(Entete(n, mot + suf));
      for (int i = 1; i <= n; ++i) f.EcritEntier(valeur(g.ordonnee[i]));
    };
    entiers("LIGNE", [](const Tordonnee& o) { return o.Ligne; });
    entiers("COULEUR", [](const Tordonnee& o) { return o.couleur; });
    entiers("MOTIF", [](const Tordonnee& o) { return o.Motif; });
    f.EcritLigne(Entete(n, "X" + suf));
    for (int i = 1; i <= n; ++i) f.EcritLigneAnsi(g.ordonnee[i].nomX);
    f.EcritLigne(Entete(n, "Y" + suf));
    for (int i = 1; i <= n; ++i) f.EcritLigneAnsi(g.ordonnee[i].nomY);
    entiers("TRACE", [](const Tordonnee& o) { return static_cast<long long>(o.Trace & 0xFFFF); });
    entiers("MONDE", [](const Tordonnee& o) { return o.iMonde; });
    f.EcritLigne(Entete(3, "GRADUATION" + suf));
    for (int w = 0; w < 3; ++w) f.EcritEntier(g.Graduation[w]);
    f.EcritLigne(Entete(3, "ZERO" + suf));
    for (int w = 0; w < 3; ++w) f.EcritEntier(g.zeroInclus[w] ? 1 : 0);
    f.EcritLigne(Entete(3, "INVERSE" + suf));
    for (int w = 0; w < 3; ++w) f.EcritEntier(g.axeInverse[w] ? 1 : 0);
    const Toptions& o = s.options;
    // NbreOptions must equal the number of lines written below, 25, in the order of the line
    // numbers in LitOptions.
    f.EcritLigne(Entete(NbreOptions, "OPTIONS" + suf));
    f.EcritEntier(g.OptionGraphe);
    f.EcritEntier(g.OptionModele);
    f.EcritEntier(o.tracePointDefaut);
    f.EcritEntier(o.ordreSpline);
    f.EcritEntier(o.taillePoint);
    f.EcritEntier(0);
    f.EcritEntier(g.superposePage);
    f.EcritEntier(o.AffIncertitude);
    f.EcritEntier(o.projeteVecteur);
    f.EcritEntier(g.indicateur);
    f.EcritEntier(g.FilDeFer);
    f.EcritEntier(o.identification);
    const double echelle = o.echelleVecteur * 100;
    // The cast is made on a finite value of moderate size; otherwise 100 is written, which reads
    // back as a scale of 1.
    f.EcritEntier(std::isfinite(echelle) && std::fabs(echelle) < 1e15 ? static_cast<long long>(echelle) : 100);
    f.EcritEntier(o.prolongeVecteur);
    f.EcritReel(o.niveauGris);
    f.EcritEntier(g.PasPoint);
    f.EcritEntier(o.couleurVitesseImposee);
    f.EcritEntier(o.AjusteOrigine);
    f.EcritEntier(o.selectionVecteur);
    f.EcritEntier(o.NvecteurMax);
    f.EcritEntier(o.NtexteMax);
    f.EcritReel(o.widthEcran);
    f.EcritReel(g.zeroPolaire);
    f.EcritEntier(o.BandeConfiance);
    f.EcritEntier(o.BandePrediction);
    if (blocs) {
      for (int k = 0; k < blocs->NbreDessins(ig); ++k) {
        // The count precedes the lines, so NbreDataDessin must announce exactly what EcritDessin
        // then writes.
        f.EcritLigne(Entete(blocs->NbreDataDessin(ig, k), "DESSIN" + suf));
        blocs->EcritDessin(f, ig, k);
      }
      // the reader puts every tangent into the first graph: only its own are written
      if (ig == 1)
        for (int p = 1; p <= pages; ++p)
          for (int k = 0; k < blocs->NbreTangentes(p); ++k) {
            f.EcritLigne(Entete(LignesTangente, "TANGENTE" + std::to_string(p)));
            blocs->EcritTangente(f, p, k);
          }
    }
    // the reader puts CURSEUR (no suffix) into the first graph: only its reticles are written
    if (ig == 1 && s.outil == OutilReticuleData) {
      // 17 is two reticles of eight lines plus optionCurseur.
      f.EcritLigne(Entete(17, "CURSEUR"));
      for (const Treticule& r : g.reticule) {
        f.EcritEntier(r.xi);
        f.EcritEntier(r.yi);
        f.EcritEntier(r.indexPoint);
        f.EcritReel(r.valeurX);
        f.EcritReel(r.valeurY);
        f.EcritEntier(r.indexCourbe);
        f.EcritEntier(r.monde);
        f.EcritLigneAnsi(r.nom.empty() ? std::string("zzzzz") : r.nom);
      }
      f.EcritEntier(g.optionCurseur);
    }
  }
  if (s.animationTemporelle) {
    f.EcritLigne(Entete(2, "ANIMATION temporelle"));
    f.EcritEntier(s.positionAnimation);
    f.EcritEntier(s.lignePoint ? 1 : 0);
  }
  for (const TblocBrut& b : s.animation) {
    const std::string_view tete = b.entete;
    // Everything from the first blank of the old header is kept and its count replaced: "&15
    // ANIMATION manuelle" with 10 lines kept becomes "&10 ANIMATION manuelle".
    const std::size_t blanc = tete.find(' ');
    // the count follows the lines kept
    f.EcritLigne("&" + std::to_string(b.lignes.size()) +
                 std::string(blanc == std::string_view::npos ? std::string_view(" ANIMATION") : tete.substr(blanc)));
    for (const auto& l : b.lignes) f.EcritLigneAnsi(l);
  }
  if (s.fenetre.present) {
    // The five values follow the order in which LitSection fills fenetre: state, top, left, width,
    // height.
    f.EcritLigne(Entete(5, "FENETRE"));
    f.EcritEntier(s.fenetre.etat);
    f.EcritEntier(s.fenetre.haut);
    f.EcritEntier(s.fenetre.gauche);
    f.EcritEntier(s.fenetre.largeur);
    f.EcritEntier(s.fenetre.hauteur);
  }
  if (blocs && s.grapheParPage)
    for (int p = 1; p <= pages; ++p) blocs->EcritPage(f, p);
  if (s.ecritModeleCalc) {
    // One line per page from page 1, as the reader fills ModeleCalc from index 1.
    f.EcritLigne(Entete(pages, "MODELECALC"));
    for (int p = 1; p <= pages; ++p) f.EcritEntier(s.ModeleCalc[p] ? 1 : 0);
  }
}

}  // namespace sectiongv
