/*
 * Runs the board's acquisition: sends the settings, assembles received lines into a frame and
 * converts the finished one into text for the document. Demarre opens a frame, TraiteLigne fills
 * ValeurNew point by point, and FinTrame copies it to Valeur once full, so the last complete frame
 * stays readable meanwhile. lectureEnCours gates the whole path: lines that arrive while it is
 * false are dropped. The transfer works on Valeur, or on ValeurSinc when oversampling is on, and
 * applies one formula per channel.
 */
#include "serie/OscilloArduino.h"

#include <muParser.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/FormatNombre.h"
#include "units/Unite.h"

tResolution ResolutionDe(long long v) { return v >= r8bits && v <= r14bits ? static_cast<tResolution>(v) : r10bits; }

int PleineEchelle(tResolution r) {
  static constexpr std::array<int, 4> echelles = {255, 1023, 4095, 16383};
  return echelles[static_cast<size_t>(ResolutionDe(r))];
}

// Reads the rate from the list item's own text: a leading 2 with a k means 2000 Hz, hence 500 µs.
// The index is clamped to the list.
int PeriodeEchantillon(int indexFech) {
  const std::string_view item = ItemsFech[static_cast<size_t>(std::clamp(indexFech, 0, 12))];
  int n = 0;
  std::from_chars(item.data(), item.data() + item.size(), n);
  const bool kilo = item.find('K') != std::string_view::npos || item.find('k') != std::string_view::npos;
  const double f = kilo ? n * 1000.0 : n;
  return static_cast<int>(std::lround(1e6 / f));
}

double DureeTrame(int indexFech, int points) { return PeriodeEchantillon(indexFech) * static_cast<double>(points) / 1e6; }

std::string TexteDuree(int indexFech, int points) {
  Tunite s;
  s.SetNomUnite("s");
  return " Durée : " + s.formatValeurEtUnite(DureeTrame(indexFech, points));
}

std::string MaxiTempsOscillo(int indexFech, int points) {
  std::array<char, 32> b{};
  const auto r = std::to_chars(b.data(), b.data() + b.size(),
                               PeriodeEchantillon(indexFech) * static_cast<double>(points), std::chars_format::fixed, 1);
  return std::string(b.data(), r.ptr);
}

ToscilloArduino::ToscilloArduino(IActionsOscillo& actions)
    : actions_(actions), valeurReal_(std::make_unique<std::array<TvecteurArduino, 3>>()) {
  graphe.isOscillo = true;
}

// Sends only the settings whose OK flag is down, then "Start" last. Whoever changes a setting must
// lower its flag, or the board keeps the old value.
void ToscilloArduino::Demarre() {
  NbrePointsCourant = 0;
  positionProgres = 0;
  lectureEnCours = false;
  NbrePointsArduino = std::clamp(NbrePointsArduino, 1, NbreMaxArduino);
  for (int i = 1; i < NbreMondesArduino; ++i) graphe.monde[static_cast<size_t>(i)]->maxiStr = std::to_string(MaxiSeuil());
  if (!FechOK) {
    actions_.EnvoieCommande("T" + std::to_string(PeriodeEchantillon(indexFech)));
    FechOK = true;
  }
  if (!NvoiesOK) {
    // Updated only along with the command, so that TraiteLigne expects the number of fields the
    // board was told to send.
    NbreVoies = deuxVoies ? 2 : 1;
    actions_.EnvoieCommande(deuxVoies ? "C2" : "C1");
    NvoiesOK = true;
  }
  if (!synchroOK) {
    actions_.EnvoieCommande("H" + std::to_string(synchro));
    synchroOK = true;
  }
  // Without synchronisation the flag stays down, so the level still goes out once synchronisation
  // is chosen.
  if (!seuilOK && synchro != 0) {
    // The slider position counts down from full scale: position 0 sends the highest level.
    actions_.EnvoieCommande("G" + std::to_string(MaxiSeuil() - positionSeuil));
    seuilOK = true;
  }
  graphe.mondeMax = NbreVoies;
  // Raised before "Start" is handed over, since TraiteLigne ignores lines while it is false.
  lectureEnCours = true;
  actions_.EnvoieCommande("Start");
}

void ToscilloArduino::ArretLecture() {
  actions_.EnvoieCommande("Stop");
  lectureEnCours = false;
  VideLigne();
}

void ToscilloArduino::TraiteReception(std::string_view texte) {
  // The text received while an acknowledgement is awaited is consumed here and never parsed as
  // samples. "Busy" also ends the reading, and the window is told.
  if (attenteAck) {
    attenteAck = false;
    while (!texte.empty() && static_cast<unsigned char>(texte.back()) <= 32) texte.remove_suffix(1);
    if (texte == "Busy") {
      lectureEnCours = false;
      actions_.CarteOccupee();
    }
    return;
  }
  RecoitLigne(texte);
}

// A field read as a decimal integer, as the board prints it.
bool ToscilloArduino::ChampEntier(int i, double& v) const {
  if (ChampsEntiers() && i >= 1 && i <= NbreChamps()) {
    v = ValeurChamp(i);
    return true;
  }
  // digits after an optional minus sign, read already by the split; within what a 64-bit integer holds
  const std::string_view c = Champ(i);
  size_t k = !c.empty() && c.front() == '-' ? 1 : 0;
  // Rejects both an empty field and a lone minus sign.
  if (k == c.size()) return false;
  for (; k < c.size(); ++k)
    if (c[k] < '0' || c[k] > '9') return false;
  const double x = ValeurChamp(i);
  // Written as a negation so that NaN is refused too.
  if (!(std::fabs(x) < 9.2e18)) return false;
  v = x;
  return true;
}

void ToscilloArduino::Stocke(int index, double temps, double v1, double v2) {
  // The arrays hold NbreMaxArduino + 1 values, so an index equal to NbreMaxArduino is still valid.
  if (index < 0 || index > NbreMaxArduino) return;
  const auto j = static_cast<size_t>(index);
  graphe.monde[0]->ValeurNew[j] = temps;
  graphe.monde[1]->ValeurNew[j] = v1;
  graphe.monde[2]->ValeurNew[j] = v2;
}

// Stores one line as one point. Well-formed integer lines after the first take the short path; the
// rest handles the frame's start, unreadable fields, which become mid-scale, and lines with a
// wrong number of fields.
void ToscilloArduino::TraiteLigne() {
  if (!lectureEnCours) return;
  const int attendus = NbreVoies + 1;
  const int n = NbreChamps();
  if (n == attendus && NbrePointsCourant > 0 && ChampsEntiers()) {
    // a line of integers within the frame, as the board sends them
    Stocke(NbrePointsCourant, ValeurChamp(1), ValeurChamp(2), NbreVoies == 2 ? ValeurChamp(3) : ValeurMilieu);
    // the progress and the frame's end only when they are due
    if (++NbrePointsCourant - positionProgres > 32 || NbrePointsCourant >= NbrePointsArduino) FinTrame();
    return;
  }
  double v1 = ValeurMilieu, v2 = ValeurMilieu;
  if (n == attendus) {
    if (!ChampEntier(2, v1)) v1 = ValeurMilieu;
    if (NbreVoies == 2 && !ChampEntier(3, v2)) v2 = ValeurMilieu;
  }
  if (NbrePointsCourant == 0) {
    if (n < attendus) {
      // an acknowledgement or a cut line: the frame starts at time 0, mid-scale
      Stocke(0, 0, ValeurMilieu, ValeurMilieu);
      NbrePointsCourant = 1;
      FinTrame();
      return;
    }
    // The frame must begin at time 0, so a first line with a later time is stored twice: "500,612"
    // gives point 0 at time 0 and point 1 at 500, both with the value 612.
    if (n == attendus && Champ(1) != "0") {
      Stocke(0, 0, v1, v2);
      NbrePointsCourant = 1;
      // a frame of one point ends there
      if (NbrePointsCourant >= NbrePointsArduino) return FinTrame();
    }
  }
  // A wrong field count cannot be assigned to channels, so the line is dropped without advancing
  // the frame.
  if (n != attendus) return;
  double t = 0;
  // An unreadable time is rebuilt from the rate: point 3 at 500 µs gets 1500.
  if (!ChampEntier(1, t)) t = static_cast<double>(PeriodeEchantillon(indexFech)) * NbrePointsCourant;
  Stocke(NbrePointsCourant, t, v1, v2);
  ++NbrePointsCourant;
  FinTrame();
}

void ToscilloArduino::FinTrame() {
  // Reports progress once per 33 points, not on each line.
  if (NbrePointsCourant - positionProgres > 32) {
    positionProgres = NbrePointsCourant;
    actions_.Progression(positionProgres);
  }
  if (NbrePointsCourant < NbrePointsArduino) return;
  const int n = std::min(NbrePointsArduino, NbreMaxArduino);
  graphe.setNbrePoints(n);
  for (int i = 0; i <= std::min(graphe.mondeMax, 2); ++i) {
    auto& m = *graphe.monde[static_cast<size_t>(i)];
    std::copy_n(m.ValeurNew.begin(), n, m.Valeur.begin());
  }
  // Cleared before the notification, because a handler that calls Demarre at once would otherwise
  // see its new reading cancelled on return.
  lectureEnCours = false;
  actions_.TrameComplete();
}

int ToscilloArduino::PointsTransfert() const {
  return graphe.avecSinc ? graphe.NbreSinc : graphe.NbrePoints();
}

bool ToscilloArduino::ConvertitDonnees(std::string& erreur) {
  const int voies = std::clamp(graphe.mondeMax, 1, 2);
  // Must precede the count and the source below: InterpoleSincOsc sets NbreSinc and may switch
  // avecSinc off, which changes both.
  if (graphe.avecSinc)
    for (int m = 1; m <= voies; ++m) graphe.InterpoleSincOsc(m);
  const int n = std::min(PointsTransfert(), NbreMaxArduino + 1);
  const auto source = [&](int i) {
    const auto& m = *graphe.monde[static_cast<size_t>(i)];
    return graphe.avecSinc ? m.ValeurSinc.data() : m.Valeur.data();
  };
  auto& reel = *valeurReal_;
  TformuleConversion formule;
  for (int i = 1; i <= voies; ++i) {
    const auto k = static_cast<size_t>(i);
    if (formules[k].empty()) {
      std::copy_n(source(i), n, reel[k].begin());
      continue;
    }
    // A bad formula stops the conversion with the earlier channels already written, so the results
    // are to be used only when true is returned.
    if (!formule.Definit(formules[k], erreur)) return false;
    formule.Convertit(source(i), reel[k].data(), n);
  }
  const double* t = source(0);
  // Microseconds to seconds.
  for (int j = 0; j < n; ++j) reel[0][static_cast<size_t>(j)] = t[j] / 1e6;
  return true;
}

// Builds the program text, a blank line, then tab-separated rows of names, units and values. Line
// breaks precede the rows, so none ends the text, while each row keeps a final tab. On failure
// texte is left untouched.
bool ToscilloArduino::TexteTransfert(const std::string& programme, const std::array<std::string, 3>& noms,
                                     const std::array<std::string, 3>& unites, std::string& texte,
                                     std::string& erreur) {
  if (!ConvertitDonnees(erreur)) return false;
  const int voies = std::clamp(graphe.mondeMax, 1, 2);
  const int n = std::min(PointsTransfert(), NbreMaxArduino + 1);
  std::string s = programme + "\r\n\r\n";
  for (int i = 0; i <= voies; ++i) s += noms[static_cast<size_t>(i)] + '\t';
  s += "\r\n";
  for (int i = 0; i <= voies; ++i) s += unites[static_cast<size_t>(i)] + '\t';
  const auto& reel = *valeurReal_;
  for (int j = 0; j < n; ++j) {
    s += "\r\n";
    for (int i = 0; i <= voies; ++i) s += FloatToStrPoint(reel[static_cast<size_t>(i)][static_cast<size_t>(j)]) + '\t';
  }
  texte = std::move(s);
  return true;
}

struct TformuleConversion::Impl {
  mu::Parser parser;
  double v = 0;
};

// The parser keeps the address of v, so setting v is enough to change V in the next evaluation.
// Impl lives on the heap, where that address stays fixed.
TformuleConversion::TformuleConversion() : impl_(std::make_unique<Impl>()) { impl_->parser.DefineVar("V", &impl_->v); }
// Defined here because unique_ptr needs the complete Impl to destroy it.
TformuleConversion::~TformuleConversion() = default;

bool TformuleConversion::Definit(const std::string& formule, std::string& erreur) {
  try {
    impl_->parser.SetExpr(formule);
    // muparser checks the syntax at the first evaluation
    impl_->v = ValeurMilieu;
    impl_->parser.Eval();
    return true;
  } catch (const mu::Parser::exception_type&) {
    erreur = "Formule de conversion incorrecte : " + formule;
    return false;
  }
}

double TformuleConversion::Evalue(double v) {
  impl_->v = v;
  try {
    const double r = impl_->parser.Eval();
    return std::isfinite(r) ? r : NAN;
  } catch (const mu::Parser::exception_type&) {
    return NAN;
  }
}

// Needs a formula already accepted by Definit. With 5*V/1024, a raw 512 gives 2.5; a result that
// is not finite leaves the raw value. The arrays must not overlap, since after an exception the
// second pass reads brutes again from the start.
void TformuleConversion::Convertit(const double* brutes, double* resultats, int n) {
  auto& p = impl_->parser;
  double& v = impl_->v;
  try {
    for (int j = 0; j < n; ++j) {
      v = brutes[j];
      const double r = p.Eval();
      resultats[j] = std::isfinite(r) ? r : brutes[j];
    }
  } catch (const mu::Parser::exception_type&) {
    // an evaluation error on one sample: that one keeps its raw value, the others are evaluated one by one
    for (int j = 0; j < n; ++j) {
      const double r = Evalue(brutes[j]);
      resultats[j] = std::isfinite(r) ? r : brutes[j];
    }
  }
}
