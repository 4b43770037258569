#pragma once
// The Fourier window's section of a document ("FOURIER"), as a plain record: its shown quantities, its display
// options, the Fourier and sonagram settings and its place, read and written here without any widget. The window
// fills the record with its current state before reading (a setting the file lacks or holds out of range keeps its
// value) and applies it afterwards; it fills it before writing.
//
// A document is outside input: counts, enumerations and the place are checked, and nothing here stops the load.
#include <string>
#include <vector>

class TFichierTexte;

namespace sectionfft {

constexpr int NbreY = 6;
constexpr int NbreOptions = 18;
// Y graduations gLin..gBits, ordinate presets amplitude..réduite, analysis windows of the options.
constexpr int NbreGraduations = 5, NbreOrdonnees = 3, NbreFenetres = 5;
// Ranges the window's controls accept.
constexpr int PrecisionMin = 3, PrecisionMax = 100;  // per mille
constexpr int PrecisionDefaut = 10;                  // a per mille below the minimum
constexpr int NbreHarmAffMax = 32, DecadesMax = 4, HauteurMax = 100000;
constexpr double PasSonMax = 1000, FreqSonMaxMax = 1e7;

struct Tplace {
  bool present = false;
  int etat = 0, haut = 0, gauche = 0, largeur = 0, hauteur = 0;  // etat: 0 normal, 1 minimized, 2 maximized
};

struct TsectionFourier {
  std::vector<std::string> ListeY;  // reader: the names read, when listeYLue
  bool listeYLue = false;
  std::string nomFrequence;  // the frequency quantity's name; reader: when nomFrequenceLu
  bool nomFrequenceLu = false;
  bool superposePage = false;
  int graduation = 0;  // Tgraduation
  double MinidB = 1e-6;
  int nbreLignes = 0;  // writer: the current page's rows (never read back)
  double PrecisionFFT = 0.005;
  bool enveloppeSpectre = false, sonagramme = false, OptimiseNbreHarm = false;
  int ordonneeFFT = 0;  // the options dialog's preset
  bool ContinuInclus = false, temps = true;
  int hauteurTemps = 0;  // pixels
  int DecadedB = 0;
  int NbreHarmAff = 10;
  double PasSonAff = 0.03;  // seconds
  int PasSonCalcul = 1;
  double FreqSonMax = 11000;
  int FenetreFFT = 0;  // kvx only
  Tplace place;        // kv3 only
  // reader: sub-sections skipped (unknown keywords, annotations no one reads) and annotations that did not read
  int blocsSautes = 0, blocsEndommages = 0;
};

// The spectrum graph's annotations, written and read by whoever holds the graph in the engine's own text form.
// Each is read alone: its reader gets a file holding that block only, its header as LigneLue, so that a damaged
// annotation is dropped (false) and never disturbs what follows.
class IDessinsFourier {
public:
  virtual ~IDessinsFourier() = default;
  virtual int NbreDessins() const = 0;
  virtual int NbreDataDessin(int k) const = 0;
  virtual void EcritDessin(TFichierTexte& f, int k) const = 0;
  virtual bool LitDessin(TFichierTexte& bloc) = 0;
};

// Reads the sub-sections from f.LigneLue (a "&" line) while lines begin with "&"; f.LigneLue ends on the first other
// line (or empty at the end of the file).
void LitSection(TFichierTexte& f, TsectionFourier& s, IDessinsFourier* dessins = nullptr);
// Nothing at all when s.ListeY is empty.
void EcritSection(TFichierTexte& f, const TsectionFourier& s, const IDessinsFourier* dessins = nullptr);

// Checked values, shared by both forms: false (nothing changed) when out of range.
bool Graduation(long long v, int& graduation);
bool Ordonnee(long long v, int& ordonnee);
bool PasSon(double v, double& pas);
bool FreqSon(double v, double& freq);
bool Decades(long long v, int& decades);
bool NbreHarm(long long v, int& n);
bool Hauteur(long long v, int& h);
bool MiniDecibel(double v, double& mini);
// The sonagram's averaging, rounded and kept between 1 and 3.
bool Facteur(double v, int& facteur);

}  // namespace sectionfft
