/*
 * Writes annotations, equivalences and per-page graph settings to a text document and reads them
 * back. A section opens with a line "&n WORD", where n counts the lines that follow; the loaders
 * expect that header in f.LigneLue and consume lines by its count. Writers and readers share no
 * description of the layout, so a change of order in one must be made in the other. Values read
 * are limited to what the program accepts, and a failed conversion travels as ELectureFichier up
 * to Lecture, which turns it into false and a message.
 */
#include "model/PersistanceGraphe.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "data/Grandeur.h"
#include "data/TableGrandeurs.h"
#include "fileio/FichierTexte.h"
#include "fileio/MessagesFichier.h"
#include "indicateur/Indicateur.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/ReglagesGraphe.h"
#include "model/TransfertGraphe.h"
#include "ports/HoteGraphe.h"

namespace {

// An integer of the enumeration's range, else the default (documents may hold anything).

// The integers of a line apart by blanks; ELectureFichier at the first item that is not one.
std::vector<long long> Entiers(TFichierTexte& f) {
  std::string ligne;
  f.LitLigne(ligne);
  std::vector<long long> v;
  std::string_view reste = ligne;
  while (true) {
    const size_t debut = reste.find_first_not_of(" \t");
    if (debut == std::string_view::npos) break;
    reste.remove_prefix(debut);
    // For the last item find_first_of returns npos, which min brings back to the length of the
    // rest.
    const size_t fin = std::min(reste.find_first_of(" \t"), reste.size());
    long long n = 0;
    const auto [p, ec] = std::from_chars(reste.data(), reste.data() + fin, n);
    // The end test refuses an item such as "12a", and ec an integer too large for long long.
    if (ec != std::errc() || p != reste.data() + fin) throw ELectureFichier(std::string(MsgErreurLectureFichier));
    v.push_back(n);
    reste.remove_prefix(fin);
  }
  // An empty line is an error too, so callers may read v[0] without a test.
  if (v.empty()) throw ELectureFichier(std::string(MsgErreurLectureFichier));
  return v;
}

// The whole integer of a line (blanks around allowed).
bool EntierDeLigne(std::string_view ligne, long long& v) {
  const size_t debut = ligne.find_first_not_of(" \t");
  if (debut == std::string_view::npos) return false;
  ligne = ligne.substr(debut, ligne.find_last_not_of(" \t") + 1 - debut);
  // from_chars stores the 12 of "12x" before the end test fails, so v counts only when the result
  // is true.
  const auto [p, ec] = std::from_chars(ligne.data(), ligne.data() + ligne.size(), v);
  return ec == std::errc() && p == ligne.data() + ligne.size();
}

std::string Ligne(std::initializer_list<long long> valeurs) {
  std::string s;
  for (long long v : valeurs) {
    if (!s.empty()) s += ' ';
    s += std::to_string(v);
  }
  return s;
}

// Runs a reader: a conversion failure ends it with the message.
template <typename F>
bool Lecture(std::string* erreur, F lit) {
  // Fields assigned before the failure keep their new values: a false result means a partly loaded
  // object. Exceptions of other types pass through.
  try {
    lit();
    return true;
  } catch (const ELectureFichier&) {
    if (erreur) *erreur = std::string(MsgErreurLectureFichier);
    return false;
  }
}

void Saute(TFichierTexte& f, long long n) {
  std::string ligne;
  // The Eof test bounds the loop when a damaged header announces a huge count.
  for (long long k = 0; k < n && !f.Eof(); ++k) f.LitLigne(ligne);
}

TColor CouleurGraphe(int64_t v, const Tdessin& d) {
  // Without a graph there is no host to resolve a system colour, so the low 24 bits are taken as
  // they are.
  return d.Fgraphe ? CouleurDocument(v, d.Fgraphe->hote()) : static_cast<TColor>(v & 0xFFFFFF);
}

}  // namespace

TColor CouleurDocument(int64_t valeur, IHoteGraphe& hote) {
  // Keeping the low 32 bits lets a colour written as a negative number be recognised: −2147483643
  // becomes 0x80000005, the window colour.
  const uint32_t v = static_cast<uint32_t>(valeur);
  if ((v & 0xFF000000u) == 0x80000000u) {
    // the system colours of the original platform that graphs use
    switch (v & 0xFF) {
      case 2: return hote.CouleurTitreActif();
      case 5: return hote.CouleurFenetre();
      case 13: return hote.CouleurSurbrillance();
      case 14: return couleurs::blanc;
      default: return couleurs::noir;
    }
  }
  return static_cast<TColor>(v & 0xFFFFFF);
}

// --- annotations ---

int NbreData(const Tdessin& d) { return static_cast<int>(d.Texte.size()) + 14; }

// The fixed part is 14 lines, the number NbreData adds to the text: four reals, the height, two
// grouped lines, six booleans and the motif. No header is written here.
void StoreDessin(TFichierTexte& f, const Tdessin& d) {
  f.EcritReel(d.x1);
  f.EcritReel(d.y1);
  f.EcritReel(d.x2);
  f.EcritReel(d.y2);
  f.EcritEntier(d.hauteur);
  // The fifth value is a constant that LoadDessin passes over; it must stay, because the
  // background colour is read as the sixth.
  f.EcritLigne(Ligne({d.NumPage, d.iMonde, d.Identification, d.TexteLigne, 1, d.couleurFond}));
  f.EcritLigne(Ligne({d.pen.couleur, d.pen.style, d.pen.largeur, d.isTitre, d.isOpaque}));
  for (bool b : {d.souligne, d.vertical, d.avecCadre, d.centre, d.isTexte, d.avecLigneRappel}) f.EcritEntier(b);
  f.EcritEntier(d.MotifTexte);
  for (const std::string& l : d.Texte) f.EcritLigneAnsi(l);
}

bool LoadDessin(TFichierTexte& f, Tdessin& d, std::string* erreur) {
  const int n = NbreItemSection(f.LigneLue);
  return Lecture(erreur, [&] {
    // a section shorter than its fixed lines reads only its own lines (the next section stays whole)
    int lues = 0;
    // Counts the lines asked for against n and stops at the end of the file; a field whose line is
    // not there keeps its present value.
    auto encore = [&] { return lues++ < n && !f.Eof(); };
    for (double* x : {&d.x1, &d.y1, &d.x2, &d.y2})
      if (encore()) f.LitReel(*x);
    if (encore()) d.hauteur = f.LitEntier();
    if (encore()) {
      // A line with fewer numbers leaves the remaining fields unchanged, hence the size tests. The
      // page number is clamped before the cast, so it cannot overflow an int.
      const auto v = Entiers(f);
      d.NumPage = static_cast<int>(std::clamp<long long>(v[0], 0, 1 << 20));
      if (v.size() > 1) d.iMonde = MondeDocument(v[1]);
      if (v.size() > 2) d.Identification = EnumereDocument(v[2], identRaie + 1, identNone);
      if (v.size() > 3) d.TexteLigne = EnumereDocument(v[3], tlEcartX + 1, tlNone);
      if (v.size() > 5) d.couleurFond = CouleurGraphe(v[5], d);
    }
    if (encore()) {
      const auto v = Entiers(f);
      d.pen.couleur = CouleurGraphe(v[0], d);
      // Style and width are taken together or not at all; a width outside 1..1000 becomes 1.
      if (v.size() > 2) {
        d.pen.style = EnumereDocument(v[1], psClear + 1, psSolid);
        d.pen.largeur = v[2] >= 1 && v[2] <= 1000 ? static_cast<int>(v[2]) : 1;
      }
      if (v.size() > 3) d.isTitre = v[3] != 0;
      if (v.size() > 4) d.isOpaque = v[4] != 0;
    }
    for (bool* b : {&d.souligne, &d.vertical, &d.avecCadre, &d.centre, &d.isTexte, &d.avecLigneRappel})
      if (encore()) *b = f.LitBooleen();
    if (encore()) d.MotifTexte = EnumereDocument(f.LitEntier(), mtDoubleFleche + 1, mtNone);
    std::string ligne;
    // What follows the 14 fixed lines is text: n = 16 gives two lines. They are appended, so
    // d.Texte should be empty on entry if the old text is not to remain.
    for (int k = 14; k < n && !f.Eof(); ++k) {
      f.LitLigneAnsi(ligne);
      d.Texte.push_back(ligne);
    }
    // For these annotations the colour in the settings wins over the one just read. NumCoord is
    // not part of the section and must already be in d.
    if (d.Identification == identCoord && d.NumCoord >= 1 && d.NumCoord <= 6)
      d.pen.couleur = reglagesGraphe().couleurCoord[d.NumCoord];
  });
}

// --- equivalences ---

void StoreEquivalence(TFichierTexte& f, const Tequivalence& e) {
  f.EcritReel(e.pente);
  f.EcritReel(e.ve);
  f.EcritReel(e.phe);
  f.EcritEntier(e.vei);
  f.EcritEntier(e.phei);
  f.EcritEntier(e.mondepH);
  f.EcritEntier(e.ligneRappel);
  // Keeps the place of a line that LoadEquivalence reads as a boolean and drops.
  f.EcritEntier(0);
  f.EcritLigneAnsi(e.commentaire);
  f.EcritEntier(e.pen.couleur);
}

bool LoadEquivalence(TFichierTexte& f, Tequivalence& e, std::string* erreur) {
  const int n = NbreItemSection(f.LigneLue);
  return Lecture(erreur, [&] {
    int lues = 0;
    auto encore = [&] { return lues++ < n && !f.Eof(); };
    for (double* x : {&e.pente, &e.ve, &e.phe})
      if (encore()) f.LitReel(*x);
    if (encore()) e.vei = f.LitEntier();
    if (encore()) e.phei = f.LitEntier();
    if (encore()) e.mondepH = MondeDocument(f.LitEntier());
    if (encore()) e.ligneRappel = EnumereDocument(f.LitEntier(), lrPente + 1, lrEquivalence);
    if (encore()) f.LitBooleen();
    if (encore()) f.LitLigneAnsi(e.commentaire);
    if (encore()) {
      // Read as text rather than with LitEntier, so that an unreadable colour gives black instead
      // of ending the load.
      std::string ligne;
      f.LitLigne(ligne);
      long long c = 0;
      e.pen.couleur = EntierDeLigne(ligne, c) ? CouleurGraphe(c, e) : couleurs::noir;
    }
    // Extra lines are passed over so that the next read falls on the following section.
    if (n > NbreDataEquivalence) Saute(f, n - NbreDataEquivalence);
  });
}

// --- the trace code ---

namespace {
// The position in this table is the bit number in the code. Reordering or inserting entries would
// change the meaning of codes already stored; a new trace belongs at the end.
constexpr Ttrace TracesCodees[] = {trLigne,    trPoint,       trResidus,      trStat,       trIntensite,
                                   trVitesse,  trAcceleration, trSonagramme,  trIndicateur, trCouleursSpectre};
}

uint16_t TraceVersCode(TsetTrace t) {
  // trPoint is bit 1 and trStat bit 3, so a set of these two gives 2 + 8 = 10. CodeVersTrace
  // undoes this and ignores bits beyond the table.
  uint16_t code = 0;
  for (int b = 0; b < static_cast<int>(std::size(TracesCodees)); ++b)
    if (t.contient(TracesCodees[b])) code |= static_cast<uint16_t>(1u << b);
  return code;
}

TsetTrace CodeVersTrace(int code) {
  TsetTrace t;
  for (int b = 0; b < static_cast<int>(std::size(TracesCodees)); ++b)
    if ((code >> b) & 1) t.ajoute(TracesCodees[b]);
  return t;
}

// --- per-page settings ---

namespace {

bool NommeVariable(const std::string& nom) {
  // An unknown name gives grandeurInconnue, which must not reach grandeur() as an index.
  const TcodeGrandeur k = IndexNomGrandeur(nom);
  const Tgrandeur* g = k != grandeurInconnue ? grandeur(k) : nullptr;
  return g && g->genreG == Variable;
}

// Every set of the trace enumeration fits its 14 bits.
constexpr uint32_t MasqueTrace = (1u << (trCouleursSpectre + 1)) - 1;
// One bit for each option up to the last; bits above it in a document are dropped on reading.
constexpr uint32_t MasqueOptionGraphe = (1u << (OgZeroGradue + 1)) - 1;
constexpr uint32_t MasqueOptionModele = (1u << (OmManuel + 1)) - 1;

}  // namespace

void EcritTransfert(TFichierTexte& f, const TtransfertGraphe& t, int numero, const TlisteIndicateurs* liste) {
  // only the settings that name variables, in index order
  std::vector<int> retenus;
  // Retained settings are written without their index, so gaps close: settings 1 and 3 come back
  // as 1 and 2. The sections below walk the same list, which keeps their lines matched.
  for (int i = 1; i <= MaxOrdonnee; ++i)
    if (NommeVariable(t.nomY[i]) && NommeVariable(t.nomX[i])) retenus.push_back(i);
  // With nothing retained the page gets no block at all, not even its opening line.
  if (retenus.empty()) return;
  const int k = static_cast<int>(retenus.size());
  const std::string page = std::to_string(numero);
  auto entete = [&](int n, std::string_view mot) { f.EcritLigne("&" + std::to_string(n) + " " + std::string(mot)); };
  entete(1, "DEBUT PAGE" + page);
  f.EcritLigne(page);
  entete(k, "LIGNE");
  for (int i : retenus) f.EcritEntier(t.Ligne[i]);
  entete(k, "Couleur");
  for (int i : retenus) f.EcritEntier(t.Couleur[i]);
  entete(k, "MOTIF");
  for (int i : retenus) f.EcritEntier(t.Motif[i]);
  entete(k, "X");
  for (int i : retenus) f.EcritLigneAnsi(t.nomX[i]);
  entete(k, "Y");
  for (int i : retenus) f.EcritLigneAnsi(t.nomY[i]);
  entete(k, "TRACE");
  for (int i : retenus) f.EcritEntier(t.Trace[i].bits & 0xFFFF);
  entete(k, "MONDE");
  for (int i : retenus) f.EcritEntier(t.iMonde[i]);
  entete(3, "GRADUATION");
  for (int m = 0; m < 3; ++m) f.EcritEntier(t.Grad[m]);
  entete(3, "ZERO");
  for (int m = 0; m < 3; ++m) f.EcritEntier(t.Zero[m]);
  entete(3, "INVERSE");
  for (int m = 0; m < 3; ++m) f.EcritEntier(t.AxeInverse[m]);
  const auto& r = reglagesGraphe();
  // The indicator is stored as its rank in the list, −1 when there is none or it is not found.
  // Reading it back needs a list in the same order.
  int indice = -1;
  if (liste && t.indicateur)
    for (size_t j = 0; j < liste->indicateurs.size(); ++j)
      if (liste->indicateurs[j].get() == t.indicateur) indice = static_cast<int>(j);
  // The count must equal the 13 values listed below. Some come from reglagesGraphe(), shared by
  // the pages, so on reading the last block sets them for all.
  entete(13, "OPTIONS");
  for (long long v : {static_cast<long long>(t.optionGr.bits), static_cast<long long>(t.optionModele.bits),
                      static_cast<long long>(r.tracePointDefaut), static_cast<long long>(r.ordreSpline),
                      static_cast<long long>(r.taillePoint), static_cast<long long>(t.UseDefault),
                      static_cast<long long>(t.UseDefaultX), static_cast<long long>(t.SuperposePage),
                      static_cast<long long>(r.traceIncertitudes), static_cast<long long>(indice),
                      static_cast<long long>(t.FilDeFer), 0LL, static_cast<long long>(t.PasPoint)})
    f.EcritEntier(v);
  entete(1, "FIN");
  f.EcritLigne(page);
}

bool LitTransfert(TFichierTexte& f, TtransfertGraphe& t, const TlisteIndicateurs* liste, std::string* erreur) {
  return Lecture(erreur, [&] {
    std::string ligne;
    auto suivante = [&] { f.LitLigne(ligne); };
    bool fin = false;
    // Each turn handles the section whose header is in LigneLue, then moves to the next header; a
    // line not starting with & ends the block. The caller must already have passed "DEBUT PAGE"
    // and its number, since that header stops the loop.
    while (!fin && !f.FinFichier && !f.LigneLue.empty() && f.LigneLue[0] == '&') {
      const std::string entete = f.LigneLue;
      const long long n = std::max(0, NbreItemSection(entete));
      // the next page's block is its caller's
      if (entete.find("DEBUT PAGE") != std::string::npos) break;
      // Words are searched anywhere in the header and the first match wins, so the order matters:
      // the single letters come last because they could match inside a longer word.
      const char* mots[] = {"FIN PAGE", "INVERSE", "MOTIF", "LIGNE", "Couleur", "TRACE",
                            "ZERO",     "OPTIONS", "GRADUATION", "MONDE", "Y", "X"};
      std::string_view mot;
      for (const char* m : mots)
        if (entete.find(m) != std::string::npos) {
          mot = m;
          break;
        }
      // the block's own end, as the writer puts it: the blocks after it are the window's
      if (mot.empty() && entete.find("FIN") != std::string::npos) mot = "FIN";
      bool avance = true;
      // lines beyond the arrays are read and dropped
      auto entreesOrdonnee = [&](auto lit) {
        // The index stops at MaxOrdonnee + 1, a value that tells the callback to consume the line
        // without storing it.
        for (long long i = 1; i <= n && !f.Eof(); ++i) lit(static_cast<int>(std::min<long long>(i, MaxOrdonnee + 1)));
      };
      if (mot == "X" || mot == "Y") {
        auto& noms = mot == "X" ? t.nomX : t.nomY;
        entreesOrdonnee([&](int i) {
          f.LitLigneAnsi(ligne);
          if (i <= MaxOrdonnee) noms[i] = ligne;
        });
      } else if (mot == "LIGNE" || mot == "Couleur" || mot == "MOTIF" || mot == "TRACE") {
        entreesOrdonnee([&](int i) {
          const long long v = f.LitEntier();
          if (i > MaxOrdonnee) return;
          if (mot == "LIGNE") t.Ligne[i] = EnumereDocument(v, LiSinc + 1, LiDroite);
          else if (mot == "Couleur") t.Couleur[i] = static_cast<TColor>(v & 0xFFFFFF);
          else if (mot == "MOTIF") t.Motif[i] = EnumereDocument(v, mLigneEuler + 1, mCroix);
          else t.Trace[i].bits = static_cast<uint32_t>(v) & 0xFFFF & MasqueTrace;
        });
      } else if (mot == "ZERO" || mot == "INVERSE") {
        auto& b = mot == "ZERO" ? t.Zero : t.AxeInverse;
        for (long long m = 0; m < n && !f.Eof(); ++m) {
          const bool v = f.LitBooleen();
          if (m < NbreMondes) b[m] = v;
        }
      } else if (mot == "MONDE" || mot == "GRADUATION") {
        // a line of the next section ends this one early and stays current
        for (long long m = 0; m < n; ++m) {
          suivante();
          if (f.FinFichier) break;
          if (!ligne.empty() && ligne[0] == '&') {
            // The line just read is already the next header, so the read at the end of the turn
            // must not happen.
            avance = false;
            break;
          }
          long long v = 0;
          if (!EntierDeLigne(ligne, v)) throw ELectureFichier(std::string(MsgErreurLectureFichier));
          if (mot == "MONDE" && m < MaxOrdonnee) t.iMonde[m + 1] = MondeDocument(v);
          if (mot == "GRADUATION" && m < NbreMondes) t.Grad[m] = EnumereDocument(v, gBits + 1, gLin);
        }
      } else if (mot == "OPTIONS") {
        auto& r = reglagesGraphe();
        long long lues = 0;
        auto encore = [&] { return lues++ < n && !f.Eof(); };
        if (encore()) t.optionGr.bits = static_cast<uint32_t>(f.LitEntier()) & MasqueOptionGraphe;
        if (encore()) t.optionModele.bits = static_cast<uint32_t>(f.LitEntier()) & MasqueOptionModele;
        if (encore()) {
          suivante();
          long long v = 1;
          // An unreadable or out-of-range value gives 1 here, whereas the two settings that follow
          // keep their present value when theirs is out of range.
          r.tracePointDefaut = EntierDeLigne(ligne, v) && v >= 0 && v <= 2 ? static_cast<int>(v) : 1;
        }
        if (encore()) {
          const int v = f.LitEntier();
          if (v >= 1 && v <= 10) r.ordreSpline = v;
        }
        if (encore()) {
          const int v = f.LitEntier();
          if (v >= 1 && v <= 50) r.taillePoint = v;
        }
        for (bool* b : {&t.UseDefault, &t.UseDefaultX, &t.SuperposePage, &r.traceIncertitudes})
          if (encore()) *b = f.LitBooleen();
        if (encore()) {
          suivante();
          long long j = -1;
          // The rank is checked against the list before it becomes a pointer; with no list or a
          // rank outside it, including −1, the indicator is cleared. The pointer is borrowed from
          // the list, which must outlive its use.
          const bool bon = EntierDeLigne(ligne, j) && liste && j >= 0 &&
                           j < static_cast<long long>(liste->indicateurs.size());
          t.indicateur = bon ? liste->indicateurs[static_cast<size_t>(j)].get() : nullptr;
        }
        if (encore()) t.FilDeFer = f.LitBooleen();
        // The twelfth line is read for its place alone; without this PasPoint would take its
        // value.
        if (encore()) f.LitBooleen();
        if (encore()) {
          const int v = f.LitEntier();
          // A step below 1 is raised to 1.
          t.PasPoint = v >= 1 ? v : 1;
        }
        if (n > 13) Saute(f, n - 13);
      } else if (mot == "FIN PAGE") {
        // One line, the page number, is consumed here whatever the header's count. The read below
        // still takes place, so the caller finds the line after the block in LigneLue.
        suivante();
        fin = true;
      } else if (mot == "FIN") {
        Saute(f, n);
        fin = true;
      } else {
        // An unknown section is passed over by its count, and reading goes on with the next
        // header.
        Saute(f, n);
      }
      // After a section cut short, LigneLue already holds the next header; one more read would
      // lose it and its section.
      if (avance) suivante();
    }
  });
}
