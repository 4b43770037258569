#include "signal/Fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/Reglages.h"
#include "signal/Transformee.h"

namespace {

// One per thread: the sound, board and video windows make spectra off the main thread, each with its own tables.
thread_local TEtatFFT gEtat;
constexpr double Pi = std::numbers::pi;

bool TailleValide(int N) { return N >= 2 && N <= TailleFFTMax && (N & (N - 1)) == 0; }

int Log2(int N) {
  int L = 0;
  while ((1 << L) < N) ++L;
  return L;
}

void Agrandit(TVecteur& v, int n) {
  if (v.size() < static_cast<size_t>(n)) v.resize(n);
}

void Bits(int N) {
  TEtatFFT& e = gEtat;
  if (e.TailleBitsPrete == N && e.IndexBits.size() >= static_cast<size_t>(N)) return;
  e.TailleBitsPrete = N;
  if (e.IndexBits.size() < static_cast<size_t>(N)) e.IndexBits.resize(N);
  const int L = Log2(N);
  for (int k = 0; k < N; ++k) e.IndexBits[k] = k;
  for (int k = 0; k < N; ++k) {
    int r = 0;
    for (int b = 0, v = k; b < L; ++b, v >>= 1) r = (r << 1) | (v & 1);
    if (k < r) std::swap(e.IndexBits[k], e.IndexBits[r]);
  }
}

double Correction(int fenetre) {
  switch (fenetre) {
    case fenetreHamming: return 1.852;
    case fenetreToitPlat: return 4.638;
    case fenetreBlackman: return 2.381;
    default: return 1.0;
  }
}

double Sinc(double u) { return std::fabs(u) <= 1e-6 ? 1.0 : std::sin(u) / u; }

// Rectangle window refined line by line: each peak is replaced by the sinusoid it comes from and its leakage
// removed from the neighbouring lines.
void RectangleCorrige(int N, TVecteur& ampl, TVecteur& re, TVecteur& im, TVecteur& freq, double& T) {
  const int limite = N / 2 - 2;
  if (limite < 2) return;
  int i = 1;
  while (i < limite && !(ampl[i] > ampl[i - 1])) ++i;
  double M = 0.0;
  for (int k = i; k <= limite; ++k) M = std::max(M, ampl[k]);
  const double seuil = M / 50.0;
  const double df = freq[1];
  int meilleur = i;
  double amplMeilleure = 0.0;
  auto garde = [&](int j) {
    if (ampl[j] > amplMeilleure) {
      amplMeilleure = ampl[j];
      meilleur = j;
    }
  };
  int p = std::max(i, 1);
  for (;;) {
    while (p < limite && !(ampl[p] > ampl[p + 1] && ampl[p] > seuil)) ++p;
    if (p >= limite) break;
    const int q = ampl[p - 1] <= ampl[p + 1] ? p + 1 : p - 1;
    const double delta = ampl[q] / (ampl[p] + ampl[q]);
    const double a = ampl[p] / Sinc(Pi * delta);
    const double psi = re[p] == 0.0 ? (im[p] >= 0 ? Pi / 2 : -Pi / 2) : std::atan2(im[p], re[p]);
    const double psi2 = q < p ? psi + Pi * delta : psi - Pi * delta;
    const double B = q < p ? p - delta : p + delta;
    int m = p - 1;
    while (m >= 3 && ampl[m - 1] < ampl[m]) --m;
    int r = p + 1;
    while (r < limite && ampl[r + 1] < ampl[r]) ++r;
    for (int j = m; j <= r; ++j) {
      if (j == p) continue;
      const double E = (B - j) * Pi;
      const double c = a * Sinc(E);
      re[j] -= c * std::cos(psi2 + E);
      im[j] -= c * std::sin(psi2 + E);
      ampl[j] = std::hypot(re[j], im[j]);
      freq[j] = (j + B - p) * df;
      garde(j);
    }
    ampl[p] = a;
    re[p] = a * std::cos(psi2);
    im[p] = a * std::sin(psi2);
    freq[p] = B * df;
    garde(p);
    p = r;
  }
  if (freq[meilleur] > 0) T = meilleur / freq[meilleur];
}

// Periodic linear interpolation of v (N lines over T, N a power of two) at u.
double Periodique(const double* v, int N, double d, double u) {
  const double kd = std::floor(u / d);
  if (!std::isfinite(kd)) return NAN;
  const double f = u - d * kd;
  long long k;
  if (std::fabs(kd) < 0x1p62) {
    k = static_cast<long long>(kd) & (N - 1);  // kd mod N, made non-negative
  } else {
    k = static_cast<long long>(std::fmod(kd, static_cast<double>(N)));
    if (k < 0) k += N;
  }
  const int j = static_cast<int>(k), j1 = (j + 1) & (N - 1);
  if (f == 0.0) return v[j];  // on a sample: its neighbour (missing or not) plays no part
  return v[j] + (v[j1] - v[j]) * f / d;
}

}  // namespace

TEtatFFT& etatFFT() { return gEtat; }

void resetEtatFFT() { gEtat = TEtatFFT{}; }

bool PrepareTablesFFT(int N) {
  if (!TailleValide(N)) return false;
  TEtatFFT& e = gEtat;
  const int fenetre = reglages().FenetreFFT;
  if (e.TailleFFTPrete == N && e.FenetrePrete == fenetre) {
    if (e.TablesInverses) {
      for (int k = 0; k < N; ++k) e.SinFFT[k] = -e.SinFFT[k];
      e.TablesInverses = false;
      ++e.VersionTables;
    }
    return true;
  }
  ++e.VersionTables;
  e.TablesInverses = false;
  e.TailleInversePrete = 0;
  for (TVecteur* v : {&e.CosFFT, &e.SinFFT, &e.PoidsFenetre}) Agrandit(*v, N);
  for (int k = 0; k < N; ++k) {
    const double phi = -2.0 * Pi * k / N;
    e.CosFFT[k] = std::cos(phi);
    e.SinFFT[k] = std::sin(phi);
    double w = 1.0;
    switch (fenetre) {
      case fenetreHamming: w = 0.54 - 0.46 * std::cos(phi); break;
      case fenetreToitPlat:
        w = 0.2156 - 0.416 * std::cos(phi) + 0.2781 * std::cos(2 * phi) - 0.0836 * std::cos(3 * phi) +
            0.0069 * std::cos(4 * phi);
        break;
      case fenetreBlackman: w = 0.42 - 0.5 * std::cos(phi) + 0.08 * std::cos(2 * phi); break;
      default: break;
    }
    e.PoidsFenetre[k] = w;
  }
  Bits(N);
  e.CorrectionFenetre = Correction(fenetre);
  e.TailleFFTPrete = N;
  e.FenetrePrete = fenetre;
  return true;
}

bool PrepareTablesInverse(int N) {
  if (!TailleValide(N)) return false;
  TEtatFFT& e = gEtat;
  if (e.TablesInverses && e.TailleInversePrete == N) return true;
  ++e.VersionTables;
  if (e.TailleFFTPrete == N) {
    // cos is even and sin odd: negating the forward sines gives the inverse tables exactly.
    for (int k = 0; k < N; ++k) e.SinFFT[k] = -e.SinFFT[k];
  } else {
    e.TailleFFTPrete = 0;  // the forward tables of another size are overwritten
    Agrandit(e.CosFFT, N);
    Agrandit(e.SinFFT, N);
    for (int k = 0; k < N; ++k) {
      e.CosFFT[k] = std::cos(2.0 * Pi * k / N);
      e.SinFFT[k] = std::sin(2.0 * Pi * k / N);
    }
  }
  Bits(N);
  e.TablesInverses = true;
  e.TailleInversePrete = N;
  return true;
}

void FenetreEtPermute(TVecteur& x, TVecteur& re, TVecteur& im, int N) {
  const TEtatFFT& e = gEtat;
  Agrandit(re, N);
  Agrandit(im, N);
  Agrandit(x, N);
  const int fenetre = e.FenetrePrete;
  const bool pondere = fenetre >= fenetreHamming && fenetre <= fenetreBlackman;
  if (pondere)
    for (int i = 0; i < N; ++i) x[i] *= e.PoidsFenetre[i];
  PermuteBits(N, x.data(), nullptr, 1, re.data(), im.data());
  if (pondere)
    for (int i = 0; i < N; ++i) {
      x[i] *= e.CorrectionFenetre;
      re[i] *= e.CorrectionFenetre;
    }
}

namespace {

void Normalise(int N, double* R, double* I, bool normalise) {
  if (normalise) {
    R[0] *= 0.5;
    const double f = 2.0 / N;
    for (int i = 0; i < N; ++i) {
      R[i] *= f;
      I[i] *= f;
    }
  } else {
    for (int i = 0; i < N; ++i) {
      R[i] *= 0.5;
      I[i] *= 0.5;
    }
  }
}

// The stage twiddles of an M-point transform over the current tables (pas 2: tables of 2M points), laid out again
// only when the size, the step or the tables changed.
const TVecteur& Facteurs(int M, int pas) {
  TEtatFFT& e = gEtat;
  if (e.FacteursTaille != M || e.FacteursPas != pas || e.FacteursVersion != e.VersionTables) {
    FacteursEtages(M, e.CosFFT.data(), e.SinFFT.data(), pas, e.FacteursEtages);
    e.FacteursTaille = M;
    e.FacteursPas = pas;
    e.FacteursVersion = e.VersionTables;
  }
  return e.FacteursEtages;
}

// Window, correction and normalised transform of the real column x (N points, tables ready): the same lines as
// FenetreEtPermute then TransformeeFourier, from one transform of N/2 complex points (even samples as real parts,
// odd ones as imaginary parts) split afterwards; the lines above N/2 are the conjugates of those below.
void SpectreReel(TVecteur& x, TVecteur& re, TVecteur& im, int N) {
  TEtatFFT& e = gEtat;
  Agrandit(re, N);
  Agrandit(im, N);
  Agrandit(x, N);
  const int fenetre = e.FenetrePrete;
  if (fenetre >= fenetreHamming && fenetre <= fenetreBlackman)
    for (int i = 0; i < N; ++i) x[i] = x[i] * e.PoidsFenetre[i] * e.CorrectionFenetre;
  const int M = N / 2;
  Agrandit(e.Travail, 2 * M);
  double* ZR = e.Travail.data();
  double* ZI = ZR + M;
  PermuteBits(M, x.data(), x.data() + 1, 2, ZR, ZI);
  const double* C = e.CosFFT.data();
  const double* S = e.SinFFT.data();
  Etages(M, ZR, ZI, Facteurs(M, 2));
  double* __restrict R = re.data();
  double* __restrict I = im.data();
  const double f = 2.0 / N;
  // line k from Z[k] and Z[M-k]: even part E = (Z[k] + conj Z[M-k])/2, odd part O = (Z[k] - conj Z[M-k])/(2i);
  // normalised, line 0 halved, and its conjugate placed at N - k
  auto ligne = [&](int k, int a, int b) {
    const double er = (ZR[a] + ZR[b]) / 2, ei = (ZI[a] - ZI[b]) / 2;
    const double orr = (ZI[a] + ZI[b]) / 2, oi = -(ZR[a] - ZR[b]) / 2;
    R[k] = er + orr * C[k] - oi * S[k];
    I[k] = ei + orr * S[k] + oi * C[k];
  };
  ligne(0, 0, 0);
  ligne(M, 0, 0);
  R[0] = R[0] * 0.5 * f;
  I[0] *= f;
  R[M] *= f;
  I[M] *= f;
  for (int k = 1; k < M; ++k) {
    const double er = (ZR[k] + ZR[M - k]) / 2, ei = (ZI[k] - ZI[M - k]) / 2;
    const double orr = (ZI[k] + ZI[M - k]) / 2, oi = -(ZR[k] - ZR[M - k]) / 2;
    const double r = (er + orr * C[k] - oi * S[k]) * f, i = (ei + orr * S[k] + oi * C[k]) * f;
    R[k] = r;
    I[k] = i;
    R[N - k] = r;
    I[N - k] = -i;
  }
}

// Real part of the unnormalised inverse transform (every line halved) of (re, im) with line 0 doubled, into x
// (N samples; forward tables of size N ready). Only the Hermitian part H of the spectrum reaches the real part, so
// one transform of N/2 points gives it: H[k] + H[k + N/2] and (H[k] - H[k + N/2])·e^(2iπk/N) make the spectra of
// the even and of the odd samples, which come back as its real and imaginary parts. The inverse of that half-size
// transform is the conjugate of the forward transform of the conjugate.
void SignalReel(int N, const double* re, const double* im, double* x) {
  TEtatFFT& e = gEtat;
  const int M = N / 2;
  const double* C = e.CosFFT.data();
  const double* S = e.SinFFT.data();
  // the natural-order half spectrum, conjugated, in x for a while
  double* __restrict WR = x;
  double* __restrict WI = x + M;
  auto demi = [](double hr, double hi, double gr, double gi, double c, double s, double& wr, double& wi) {
    // H = (hr, hi) at k, G = (gr, gi) at M - k: E = H + conj G, O = (H - conj G)·(c - i·s), Z = E + i·O
    const double er = hr + gr, ei = hi - gi;
    const double dr = hr - gr, di = hi + gi;
    const double orr = dr * c + di * s, oi = di * c - dr * s;
    wr = er - oi;
    wi = -(ei + orr);
  };
  demi(2 * re[0], 0.0, re[M], 0.0, C[0], S[0], WR[0], WI[0]);
  for (int k = 1; k < M; ++k) {
    const double hr = (re[k] + re[N - k]) / 2, hi = (im[k] - im[N - k]) / 2;
    const double gr = (re[M - k] + re[M + k]) / 2, gi = (im[M - k] - im[M + k]) / 2;
    demi(hr, hi, gr, gi, C[k], S[k], WR[k], WI[k]);
  }
  Agrandit(e.Travail, 2 * M);
  double* ZR = e.Travail.data();
  double* ZI = ZR + M;
  PermuteBits(M, WR, WI, 1, ZR, ZI);
  Etages(M, ZR, ZI, Facteurs(M, 2));
  for (int m = 0; m < M; ++m) {
    x[2 * m] = 0.5 * ZR[m];
    x[2 * m + 1] = -0.5 * ZI[m];
  }
}

}  // namespace

void TransformeeFourier(int N, TVecteur& re, TVecteur& im, bool normalise) {
  TEtatFFT& e = gEtat;
  if (!TailleValide(N) || re.size() < static_cast<size_t>(N) || im.size() < static_cast<size_t>(N) ||
      e.CosFFT.size() < static_cast<size_t>(N))
    return;
  Etages(N, re.data(), im.data(), Facteurs(N, 1));
  Normalise(N, re.data(), im.data(), normalise);
}

bool CalculSpectre(int debut, int fin, int NmesMax, TcalculFFT calcul, TVecteur& ampl, TVecteur& im, TVecteur& re,
                   TVecteur& fenetre, TVecteur& abscisse, TVecteur& freq, const TVecteur& y, const TVecteur& t, double& T,
                   int& N) {
  const int taille = static_cast<int>(std::min(y.size(), t.size()));
  if (debut < 0 || fin >= taille || fin - debut + 1 < 3) return false;
  const int count = fin - debut + 1;
  if (count > TailleFFTMax) return false;
  const double Tn = count * (t[fin - 1] - t[debut]) / (fin - 1 - debut);
  if (!(Tn > 0) || !std::isfinite(Tn) || !(t[fin] > t[debut])) return false;
  TEtatFFT& e = gEtat;
  const bool complement = calcul == c_correlation || (calcul == c_spectre && reglages().ComplementZero);
  int n = PuissanceDeuxSup(count);
  if (calcul == c_correlation && 2 * n <= NmesMax && 2 * n <= TailleFFTMax) n *= 2;
  for (TVecteur* v : {&ampl, &im, &re, &fenetre, &abscisse, &freq}) Agrandit(*v, n + 1);
  T = Tn;
  if (complement) {
    const double dt = T / count;
    T = n * dt;
    for (int i = 0; i < count; ++i) {
      fenetre[i] = y[debut + i];
      abscisse[i] = t[debut + i];
    }
    for (int i = count; i < n; ++i) {
      fenetre[i] = 0.0;
      abscisse[i] = abscisse[0] + i * dt;
    }
    e.FFTavecComplement = true;
  } else {
    // linear resampling on n uniform abscissas, searched forward
    const double d = (t[fin] - t[debut]) / (n - 1);
    fenetre[0] = y[debut];
    abscisse[0] = t[debut];
    int j = debut;
    for (int i = 1; i < n - 1; ++i) {
      const double a = t[debut] + i * d;
      abscisse[i] = a;
      while (j < fin - 1 && t[j + 1] < a) ++j;
      const double dtj = t[j + 1] - t[j];
      fenetre[i] = dtj != 0.0 ? y[j] + (y[j + 1] - y[j]) * (a - t[j]) / dtj : y[j];
    }
    fenetre[n - 1] = y[fin];
    abscisse[n - 1] = t[fin];
    fenetre[n] = y[fin] + d * (y[fin - 1] - y[fin]) / (t[fin - 1] - t[fin]);
    abscisse[n] = t[fin] + d;
    e.FFTavecComplement = false;
    e.FacteurAmplitude = 1.0;
  }
  PrepareTablesFFT(n);
  SpectreReel(fenetre, re, im, n);
  if (complement) {
    e.FacteurAmplitude = static_cast<double>(n) / count;
    for (int k = 0; k <= n / 2; ++k) {
      re[k] *= e.FacteurAmplitude;
      im[k] *= e.FacteurAmplitude;
    }
  }
  for (int k = 0; k <= n / 2; ++k) {
    freq[k] = k / T;
    ampl[k] = std::sqrt(re[k] * re[k] + im[k] * im[k]);
  }
  if (e.FenetrePrete == fenetreRectangleCorrige) RectangleCorrige(n, ampl, re, im, freq, T);
  N = n;
  return true;
}

bool CalculSpectreInterpole(int n, int N, const TVecteur& x, TVecteur& ampl, TVecteur& freq, double T) {
  if (!TailleValide(N) || n < 1 || n > N || static_cast<int>(x.size()) < n) return false;
  TEtatFFT& e = gEtat;
  TReglagesCalcul& R = reglages();
  const int fenetreSauvee = R.FenetreFFT;
  R.FenetreFFT = fenetreRectangle;
  TVecteur travail(x.begin(), x.begin() + n);
  travail.resize(N, 0.0);
  TVecteur re, im;
  PrepareTablesFFT(N);
  SpectreReel(travail, re, im, N);
  const double df = (static_cast<double>(n) / N) / T;
  const double facteur = (static_cast<double>(N) / n) * e.FacteurAmplitude;
  Agrandit(ampl, N / 2 + 1);
  Agrandit(freq, N / 2 + 1);
  for (int k = 0; k <= N / 2; ++k) {
    freq[k] = k * df;
    ampl[k] = facteur * std::sqrt(re[k] * re[k] + im[k] * im[k]);
  }
  e.FFTavecComplement = true;
  R.FenetreFFT = fenetreSauvee;
  return true;
}

namespace {

// Inverse transform of copies of (re, im) into (R, I): line 0 doubled, bit-reversed, unnormalised.
bool Inverse(int N, const TVecteur& re, const TVecteur& im, TVecteur& R, TVecteur& I) {
  if (!PrepareTablesInverse(N) || re.size() < static_cast<size_t>(N) || im.size() < static_cast<size_t>(N)) return false;
  R.resize(N);
  I.resize(N);
  PermuteBits(N, re.data(), im.data(), 1, R.data(), I.data());
  R[0] *= 2.0;  // rev(0) = 0
  I[0] *= 2.0;
  TransformeeFourier(N, R, I, false);
  return true;
}

}  // namespace

bool TransformeeInverse(int count, int N, int debut, TcalculFFT calcul, const TVecteur& im, const TVecteur& re,
                        TVecteur& y, const TVecteur& t, double T) {
  if (count < 1 || debut < 0 || static_cast<int>(t.size()) < debut + count || !(T > 0) || !TailleValide(N) ||
      re.size() < static_cast<size_t>(N) || im.size() < static_cast<size_t>(N))
    return false;
  // Only the real part of the inverse is kept: the forward tables of the spectrum serve, through the conjugates.
  PrepareTablesFFT(N);
  TEtatFFT& e = gEtat;
  Agrandit(e.Signal, N);
  double* R = e.Signal.data();
  SignalReel(N, re.data(), im.data(), R);
  e.FFTavecComplement = calcul == c_spectre ? reglages().ComplementZero : calcul == c_correlation;
  if (e.FFTavecComplement) {
    e.FacteurAmplitude = static_cast<double>(count) / N;
    for (int i = 0; i < N; ++i) R[i] *= e.FacteurAmplitude;
  } else {
    e.FacteurAmplitude = 1.0;
  }
  const int fenetre = reglages().FenetreFFT;
  if (fenetre >= fenetreHamming && fenetre <= fenetreBlackman && e.PoidsFenetre.size() >= static_cast<size_t>(N))
    for (int i = 0; i < N; ++i)
      // where the window is zero (Blackman's first sample) the sample cannot come back: missing, not infinite
      R[i] = std::fabs(e.PoidsFenetre[i]) > 1e-12 ? R[i] / e.PoidsFenetre[i] / e.CorrectionFenetre : NAN;
  Agrandit(y, debut + count);
  const double d = T / N;
  for (int i = debut; i < debut + count; ++i) y[i] = Periodique(R, N, d, t[i] - t[debut]);
  return true;
}

bool CalculEnveloppe(int count, int N, const TVecteur& t, const TVecteur& im, const TVecteur& re, TVecteur& y, double T) {
  if (count < 1 || static_cast<int>(t.size()) < count || !(T > 0) || !TailleValide(N) ||
      re.size() < static_cast<size_t>(N) || im.size() < static_cast<size_t>(N))
    return false;
  TVecteur re2(re.begin(), re.begin() + N), im2(im.begin(), im.begin() + N);
  const double c = re2[0];
  const int bande = N / 16;
  if (N >= 32)
    for (int k = 1; k < bande; ++k) {
      re2[k] *= 2.0;
      im2[k] *= 2.0;
    }
  for (int k = std::max(bande, 0); k < N; ++k) re2[k] = im2[k] = 0.0;
  re2[0] = im2[0] = 0.0;
  TVecteur R, I;
  if (!Inverse(N, re2, im2, R, I)) return false;
  TEtatFFT& e = gEtat;
  if (e.FFTavecComplement) {
    e.FacteurAmplitude = static_cast<double>(count) / N;
    for (int i = 0; i < N; ++i) {
      R[i] *= e.FacteurAmplitude;
      I[i] *= e.FacteurAmplitude;
    }
  } else {
    e.FacteurAmplitude = 1.0;
  }
  Agrandit(y, count);
  const double d = T / N;
  for (int i = 0; i < count; ++i) {
    const double u = t[i] - t[0];
    y[i] = c + std::hypot(Periodique(R.data(), N, d, u), Periodique(I.data(), N, d, u));
  }
  return true;
}

void CalculPhaseFFT(TVecteur& phase, const TVecteur& re, const TVecteur& im, int n) {
  n = std::max(0, std::min({n, static_cast<int>(re.size()), static_cast<int>(im.size())}));
  Agrandit(phase, n);
  const double facteur = reglages().AngleEnDegre ? 180.0 / Pi : 1.0;
  for (int k = 1; k < n; ++k) phase[k] = std::atan2(im[k], re[k]) * facteur;
}

namespace {

int MaxLocal(const TVecteur& A, int n, int k) {
  if (k <= 3) return k;
  int meilleur = k;
  for (int i = k - 3; i <= std::min(k + 3, n - 1); ++i)
    if (A[i] > A[meilleur]) meilleur = i;
  return meilleur;
}

}  // namespace

int ChercheFondamental(int n, const TVecteur& A) {
  n = std::max(0, std::min(n, static_cast<int>(A.size())));
  int c = 1;
  double M = 0.0;
  for (int i = n / 64; i <= n / 4 && i < n; ++i)
    if (A[i] > M) {
      M = A[i];
      c = i;
    }
  auto a = [&](int i) { return i < n ? A[i] : 0.0; };
  if (c > 1 && a(c / 2) + a(3 * c / 2) + a(5 * c / 2) > M / 2) c = MaxLocal(A, n, c / 2);
  if (c > 2 && a(c / 3) + a(2 * c / 3) + a(4 * c / 3) > M / 2) c = MaxLocal(A, n, c / 3);
  if (c > 3 && a(c / 4) + a(2 * c / 4) + a(3 * c / 4) > M / 2) c = MaxLocal(A, n, c / 4);
  return c < n / 4 ? c : 1;
}

double MaxHorsContinu(int n, const TVecteur& A) {
  n = std::max(0, std::min(n, static_cast<int>(A.size())));
  if (n < 3) return n > 1 ? A[1] : NAN;
  int i = 1;
  while (i < n - 1 && !(A[i] > A[i - 1])) ++i;
  double M = 0.0;
  for (int k = i; k < n; ++k) M = std::max(M, A[k]);
  const int limite = n / 3;
  int k = i + 1;
  while (k < limite && !(A[k] > M / 2)) ++k;
  if (k >= limite) return A[1];
  double d = A[k];
  int sansMieux = 0;
  while (++k <= limite && k < n) {
    if (A[k] > d) {
      d = A[k];
      sansMieux = 0;
    } else if (++sansMieux == 2) {
      return d;
    }
  }
  return A[1];
}
