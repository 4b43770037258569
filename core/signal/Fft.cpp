#include "signal/Fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "base/Reglages.h"

namespace {

TEtatFFT gEtat;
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

// Periodic linear interpolation of v (N lines over T) at u.
double Periodique(const TVecteur& v, int N, double d, double u) {
  const double kd = std::floor(u / d);
  if (!std::isfinite(kd)) return NAN;
  const double f = u - d * kd;
  long long k = static_cast<long long>(std::fmod(kd, static_cast<double>(N)));
  if (k < 0) k += N;
  const int j = static_cast<int>(k), j1 = (j + 1) % N;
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
    }
    return true;
  }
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
  for (int i = 0; i < N; ++i) {
    if (pondere) x[i] *= e.PoidsFenetre[i];
    re[e.IndexBits[i]] = x[i];
    im[i] = 0.0;
  }
  if (pondere)
    for (int i = 0; i < N; ++i) {
      x[i] *= e.CorrectionFenetre;
      re[i] *= e.CorrectionFenetre;
    }
}

namespace {

// The butterflies of an M-point transform on bit-reversed input, with twiddle k of stage le read at
// C[k·(M/le)·pas] (pas = 2 when the tables were built for 2M points).
void Etages(int M, double* __restrict R, double* __restrict I, const double* __restrict C,
            const double* __restrict S, int pas) {
  // first stage: twiddle 1
  for (int i = 0; i + 1 < M; i += 2) {
    const double tr = R[i + 1], ti = I[i + 1];
    R[i + 1] = R[i] - tr;
    I[i + 1] = I[i] - ti;
    R[i] += tr;
    I[i] += ti;
  }
  auto papillon = [R, I](int i1, int i2, double c, double s) {
    const double tr = R[i2] * c - I[i2] * s;
    const double ti = I[i2] * c + R[i2] * s;
    R[i2] = R[i1] - tr;
    I[i2] = I[i1] - ti;
    R[i1] += tr;
    I[i1] += ti;
  };
  for (int le = 4; le <= M; le <<= 1) {
    const int demi = le / 2, g = M / le * pas;
    if (demi <= 16) {
      // short groups: each twiddle loaded once for all of them
      for (int k = 0; k < demi; ++k) {
        const double c = C[k * g], s = S[k * g];
        for (int j = 0; j < M; j += le) papillon(j + k, j + k + demi, c, s);
      }
    } else {
      for (int j = 0; j < M; j += le)
        for (int k = 0; k < demi; ++k) papillon(j + k, j + k + demi, C[k * g], S[k * g]);
    }
  }
}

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
  // bit reversal of n over M points = bit reversal of 2n over N points
  for (int n = 0; n < M; ++n) {
    const int j = e.IndexBits[2 * n];
    ZR[j] = x[2 * n];
    ZI[j] = x[2 * n + 1];
  }
  Etages(M, ZR, ZI, e.CosFFT.data(), e.SinFFT.data(), 2);
  double* R = re.data();
  double* I = im.data();
  for (int k = 0; k <= M; ++k) {
    const int a = k % M, b = (M - k) % M;
    // even part E = (Z[k] + conj Z[M-k])/2, odd part O = (Z[k] - conj Z[M-k])/(2i)
    const double er = (ZR[a] + ZR[b]) / 2, ei = (ZI[a] - ZI[b]) / 2;
    const double orr = (ZI[a] + ZI[b]) / 2, oi = -(ZR[a] - ZR[b]) / 2;
    const double c = e.CosFFT[k], sn = e.SinFFT[k];
    R[k] = er + orr * c - oi * sn;
    I[k] = ei + orr * sn + oi * c;
  }
  for (int k = M + 1; k < N; ++k) {
    R[k] = R[N - k];
    I[k] = -I[N - k];
  }
  Normalise(N, R, I, true);
}

}  // namespace

void TransformeeFourier(int N, TVecteur& re, TVecteur& im, bool normalise) {
  const TEtatFFT& e = gEtat;
  if (!TailleValide(N) || re.size() < static_cast<size_t>(N) || im.size() < static_cast<size_t>(N) ||
      e.CosFFT.size() < static_cast<size_t>(N))
    return;
  Etages(N, re.data(), im.data(), e.CosFFT.data(), e.SinFFT.data(), 1);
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
bool Inverse(int N, const TVecteur& re, const TVecteur& im, TVecteur& R, TVecteur& I, int lignesGardees) {
  if (!PrepareTablesInverse(N) || re.size() < static_cast<size_t>(N) || im.size() < static_cast<size_t>(N)) return false;
  const TEtatFFT& e = gEtat;
  R.assign(N, 0.0);
  I.assign(N, 0.0);
  for (int i = 0; i < lignesGardees; ++i) {
    R[e.IndexBits[i]] = re[i];
    I[e.IndexBits[i]] = im[i];
  }
  R[0] *= 2.0;  // IndexBits[0] = 0
  I[0] *= 2.0;
  TransformeeFourier(N, R, I, false);
  return true;
}

}  // namespace

bool TransformeeInverse(int count, int N, int debut, TcalculFFT calcul, const TVecteur& im, const TVecteur& re,
                        TVecteur& y, const TVecteur& t, double T) {
  if (count < 1 || debut < 0 || static_cast<int>(t.size()) < debut + count || !(T > 0)) return false;
  TVecteur R, I;
  if (!Inverse(N, re, im, R, I, N)) return false;
  TEtatFFT& e = gEtat;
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
  if (!Inverse(N, re2, im2, R, I, N)) return false;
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
    y[i] = c + std::hypot(Periodique(R, N, d, u), Periodique(I, N, d, u));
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
