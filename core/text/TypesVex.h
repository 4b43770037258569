#pragma once
// Small types shared by the windows and the graph engine: number formats, SI prefixes, scales, markers, guide lines.
#include <array>
#include <string_view>

enum TnombreFormat { fDefaut, fExponent, fFixed, fLongueDuree, fDateTime, fDate, fTime, fDegreMinute, fBinary, fHexa };
enum TgrapheClipBoard { gcEMF, gcJpeg, gcBitmap, gcPng };
enum TligneRappel { lrEquivalence, lrTangente, lrXdeY, lrReticule, lrEquivalenceManuelle, lrX, lrY, lrPente };
enum Tgraduation { gLin, gLog, gInv, gdB, gBits };
enum TCoefUnite {
  zero, yocto, zepto, atto, femto, pico, nano, micro, milli, nulle,
  kilo, mega, giga, tera, peta, exa, zetta, yotta, infini
};
enum Tmotif {
  mCroix, mCroixDiag, mCercle, mCarre, mLosange, mCerclePlein, mCarrePlein, mIncert, mEchantillon, mHisto,
  mSpectre, mPixel, mReticule, mBarreD, mBarreG, mLigneH, mLigneEuler
};
// The mouse mode of the picture windows (video, chronophotograph, curve digitiser, light).
enum TstyleDrag {
  bsNone, bsMesure, bsOrigine, bsEchelle1, bsEchelle2, bsChrono, bsChronoInit, bsAxeX, bsAxeY, bsSuppr, bsPlay
};
using TindiceOrdonnee = int;  // 1 to 6

constexpr int NbreCoefUnite = infini + 1;

// Power of ten of each prefix: -27 (zero) ... 0 (nulle) ... 27 (infini).
constexpr int PuissanceCoefUnite(TCoefUnite c) { return (static_cast<int>(c) - static_cast<int>(nulle)) * 3; }

// 10 to the power of each prefix.
extern const std::array<double, NbreCoefUnite> CoefUnite;
// "E-27" ... "E-3", "" for nulle, "E+3" ... "E+27".
extern const std::array<std::string_view, NbreCoefUnite> ExposantCoefUnite;
// y, z, a, f, p, n, µ, m, blank, k, M, G, T, P, E, Z, Y; none at the two ends. UTF-8.
extern const std::array<std::string_view, NbreCoefUnite> LettresPrefixe;

extern const std::array<std::string_view, 8> NomsLigneRappel;
// Source kinds of a document (genreAcquisition 0 to 11): the keywords of the document format.
extern const std::array<std::string_view, 12> NomsSourceAcquisition;
