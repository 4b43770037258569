/*
 * Reads and writes the text form of the Fourier record as counted blocks, each opened by a line
 * such as "&6 Y" that gives the number of lines to follow. LitSection picks the reader for a block
 * from its header, and Bloc keeps that reader inside the count, so that the next header is found
 * whatever the block held. The small checking functions store a value only when they accept it,
 * and the XML reader calls them too. EcritSection must write the options in the order in which
 * LitOptions numbers them.
 */
#include "section/SectionFourier.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "fileio/FichierTexte.h"
#include "numeric/Vecteur.h"
#include "text/LectureNombre.h"

namespace sectionfft {

namespace {

bool Contient(std::string_view l, std::string_view mot) { return l.find(mot) != std::string_view::npos; }

std::string Entete(int n, std::string_view mot) { return "&" + std::to_string(n) + " " + std::string(mot); }

// The lines of one sub-section, counted: reading past the count or the end of the file gives nothing.
class Bloc {
public:
  Bloc(TFichierTexte& f, int n) : f_(f), reste_(std::max(n, 0)) {}
  bool Ligne(std::string& l) {
    if (reste_ <= 0 || f_.FinFichier) return false;
    --reste_;
    f_.LitLigneAnsi(l);
    return !f_.FinFichier;
  }
  // The line's bytes as they are (an annotation read again on its own).
  bool Octets(std::string& octets) {
    if (reste_ <= 0 || f_.FinFichier) return false;
    --reste_;
    std::string_view o;
    if (!f_.LitOctets(o)) return false;
    octets.append(o).append("\r\n");
    return true;
  }
  // NaN stands for a missing line and for the value 1e-26, which is treated as no number. The
  // checking functions that take a real refuse NaN, so a failed read leaves the setting alone.
  double Reel() {
    std::string l;
    if (!Ligne(l)) return NAN;
    const double x = StrToFloatPoint(l);
    return x == 1e-26 ? NAN : x;
  }
  // An integer line (a real that is a whole number); false when there is none.
  bool Entier(long long& n) {
    int32_t v;
    const double x = Reel();
    if (!std::isfinite(x) || !isEntier(x, v)) return false;
    n = v;
    return true;
  }
  // Only the first character counts: "0" and an empty line give false, "1" or "-1" gives true.
  // Without a line, b keeps its value.
  void Booleen(bool& b) {
    std::string l;
    if (Ligne(l)) b = !l.empty() && l[0] != '0';
  }
  void Saute() {
    std::string l;
    while (Ligne(l)) {
    }
  }

private:
  TFichierTexte& f_;
  int reste_;
};

// The position alone tells what a line means. A line whose value is refused has still been
// consumed, so the following ones stay aligned. A shorter count, say 12, leaves options 13 to 18
// at the values the record came with.
void LitOptions(Bloc& b, TsectionFourier& s, int n) {
  long long v = 0;
  bool sansEffet = false;
  // each option read only when the count holds it
  auto option = [&](int k, auto lit) {
    if (n >= k) lit();
  };
  option(1, [&] { b.Booleen(s.superposePage); });
  option(2, [&] {
    if (b.Entier(v)) Graduation(v, s.graduation);
  });
  // Positions 3 and 5 change nothing in the record, but they must be read to keep the later
  // positions right.
  option(3, [&] { b.Booleen(sansEffet); });
  option(4, [&] { MiniDecibel(b.Reel(), s.MinidB); });
  option(5, [&] { b.Entier(v); });
  // Stored per mille: 5 gives 0.005. A value under 3 becomes 10, hence 0.01, while one above 100
  // changes nothing.
  option(6, [&] {
    if (!b.Entier(v)) return;
    if (v < PrecisionMin) v = PrecisionDefaut;
    if (v <= PrecisionMax) s.PrecisionFFT = static_cast<double>(v) / 1000;
  });
  option(7, [&] { b.Booleen(s.enveloppeSpectre); });
  option(8, [&] { b.Booleen(s.sonagramme); });
  option(9, [&] { b.Booleen(s.OptimiseNbreHarm); });
  option(10, [&] {
    if (b.Entier(v)) Ordonnee(v, s.ordonneeFFT);
  });
  option(11, [&] { b.Booleen(s.ContinuInclus); });
  option(12, [&] { b.Booleen(s.temps); });
  option(13, [&] {
    if (b.Entier(v)) Hauteur(v, s.hauteurTemps);
  });
  option(14, [&] {
    if (b.Entier(v)) Decades(v, s.DecadedB);
  });
  option(15, [&] {
    if (b.Entier(v)) NbreHarm(v, s.NbreHarmAff);
  });
  option(16, [&] { PasSon(b.Reel(), s.PasSonAff); });
  option(17, [&] { Facteur(b.Reel(), s.PasSonCalcul); });
  option(18, [&] { FreqSon(b.Reel(), s.FreqSonMax); });
}

void LitPlace(Bloc& b, Tplace& p) {
  long long v[5] = {};
  bool ok = true;
  // Entier stands first in the condition so that all five lines are read even after a bad one. The
  // place is then replaced whole or not at all.
  for (long long& x : v) ok = b.Entier(x) && ok && x >= -HauteurMax && x <= HauteurMax;
  if (ok && v[0] >= 0 && v[0] <= 2)
    p = {true, static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3]),
         static_cast<int>(v[4])};
}

}  // namespace

bool Graduation(long long v, int& graduation) {
  if (v < 0 || v >= NbreGraduations) return false;
  graduation = static_cast<int>(v);
  return true;
}

bool Ordonnee(long long v, int& ordonnee) {
  if (v < 0 || v >= NbreOrdonnees) return false;
  ordonnee = static_cast<int>(v);
  return true;
}

bool PasSon(double v, double& pas) {
  if (!std::isfinite(v) || v <= 0 || v > PasSonMax) return false;
  pas = v;
  return true;
}

bool FreqSon(double v, double& freq) {
  if (!std::isfinite(v) || v <= 0 || v > FreqSonMaxMax) return false;
  freq = v;
  return true;
}

bool Decades(long long v, int& decades) {
  if (v < 0 || v > DecadesMax) return false;
  decades = static_cast<int>(v);
  return true;
}

bool NbreHarm(long long v, int& n) {
  if (v < 0 || v > NbreHarmAffMax) return false;
  n = static_cast<int>(v);
  return true;
}

bool Hauteur(long long v, int& h) {
  if (v < 0 || v > HauteurMax) return false;
  h = static_cast<int>(v);
  return true;
}

bool MiniDecibel(double v, double& mini) {
  // a ratio under the strongest line: 0 or 1 and beyond would leave no decibel scale
  if (!std::isfinite(v) || v <= 0 || v >= 1) return false;
  mini = v;
  return true;
}

bool Facteur(double v, int& facteur) {
  if (!std::isfinite(v)) return false;
  // Unlike the other checks, this one brings a finite value into range: 2.6 gives 3 and 0 gives 1.
  // Clamping before the cast keeps even 1e300 convertible to int.
  facteur = static_cast<int>(std::clamp(std::nearbyint(v), 1.0, 3.0));
  return true;
}

void LitSection(TFichierTexte& f, TsectionFourier& s, IDessinsFourier* dessins) {
  std::string l;
  while (!f.LigneLue.empty() && f.LigneLue.front() == '&') {
    // A copy, since the reads below replace f.LigneLue while the header is still being tested.
    const std::string tete = f.LigneLue;
    const int n = NbreItemSection(tete);
    Bloc b(f, n);
    // Keywords are searched anywhere in the header, so the order of the tests matters: FENETRE
    // also contains an F and has to be tested before the frequency block.
    if (Contient(tete, "Y")) {
      // The first Y block replaces the names in the record and a later one adds to them. Names
      // beyond the sixth are read and dropped.
      if (!s.listeYLue) s.ListeY.clear();
      s.listeYLue = true;
      while (b.Ligne(l))
        if (static_cast<int>(s.ListeY.size()) < NbreY) s.ListeY.push_back(l);
    } else if (Contient(tete, "OPTIONS")) {
      LitOptions(b, s, n);
    } else if (Contient(tete, "FENETRE")) {
      LitPlace(b, s.place);
    } else if (Contient(tete, "F")) {
      if (b.Ligne(l)) {
        s.nomFrequence = l;
        s.nomFrequenceLu = true;
      }
    } else if (Contient(tete, "DESSIN")) {
      // The block is copied as bytes into a file of its own, under a rebuilt header, and decoded
      // only there. LitDessin can then fail or stop early without moving f.
      std::string octets = Entete(std::max(n, 0), "DESSIN") + "\r\n";
      while (b.Octets(octets)) {
      }
      if (!dessins) {
        ++s.blocsSautes;
      } else {
        TFichierTexte bloc;
        bloc.OuvreTexte(std::move(octets));
        bloc.LitLigneAnsi(l);
        if (!dessins->LitDessin(bloc)) ++s.blocsEndommages;
      }
    } else if (!Contient(tete, "MEMO")) {
      ++s.blocsSautes;
    }
    // Drops the lines the block's reader left, such as options past the eighteenth, so that the
    // next read lands on a header.
    b.Saute();
    // Emptying LigneLue keeps the caller from taking the last line read for the one that follows
    // the section.
    if (f.FinFichier) {
      f.LigneLue.clear();
      break;
    }
    f.LitLigneAnsi(l);
  }
}

void EcritSection(TFichierTexte& f, const TsectionFourier& s, const IDessinsFourier* dessins) {
  if (s.ListeY.empty()) return;
  const int k = std::min(static_cast<int>(s.ListeY.size()), NbreY);
  f.EcritLigne(Entete(k, "Y"));
  for (int i = 0; i < k; ++i) f.EcritLigneAnsi(s.ListeY[static_cast<size_t>(i)]);
  f.EcritLigne(Entete(1, "F"));
  f.EcritLigneAnsi(s.nomFrequence);
  f.EcritLigne(Entete(NbreOptions, "OPTIONS"));
  f.EcritEntier(s.superposePage);
  f.EcritEntier(s.graduation);
  f.EcritEntier(0);
  f.EcritReel(s.MinidB);
  f.EcritEntier(s.nbreLignes);
  const double pm = std::nearbyint(s.PrecisionFFT * 1000);
  // Rounding makes 0.005 the integer 5 in spite of binary fractions. A NaN, infinite or huge value
  // is written as 10.
  f.EcritEntier(std::isfinite(pm) && std::fabs(pm) < 1e9 ? static_cast<long long>(pm) : PrecisionDefaut);
  f.EcritEntier(s.enveloppeSpectre);
  f.EcritEntier(s.sonagramme);
  f.EcritEntier(s.OptimiseNbreHarm);
  f.EcritEntier(s.ordonneeFFT);
  f.EcritEntier(s.ContinuInclus);
  f.EcritEntier(s.temps);
  f.EcritEntier(s.hauteurTemps);
  f.EcritEntier(s.DecadedB);
  f.EcritEntier(s.NbreHarmAff);
  f.EcritReel(s.PasSonAff);
  f.EcritEntier(s.PasSonCalcul);
  f.EcritReel(s.FreqSonMax);
  if (dessins)
    for (int d = 0; d < dessins->NbreDessins(); ++d) {
      // The count has to equal the number of lines EcritDessin writes, since the reader finds the
      // next header by it.
      f.EcritLigne(Entete(dessins->NbreDataDessin(d), "DESSIN"));
      dessins->EcritDessin(f, d);
    }
  if (s.place.present) {
    f.EcritLigne(Entete(5, "FENETRE"));
    for (int v : {s.place.etat, s.place.haut, s.place.gauche, s.place.largeur, s.place.hauteur}) f.EcritEntier(v);
  }
}

}  // namespace sectionfft
