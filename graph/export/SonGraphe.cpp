// A curve heard: its page's Fourier range written as a 16-bit mono WAV in the user's private temporary folder.
#include <QFileInfo>
#include <QString>
#include <array>
#include <cmath>
#include <filesystem>

#include "data/Contexte.h"
#include "data/Page.h"
#include "export/Exports.h"
#include "fileio/Wav.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "text/Dossiers.h"

namespace {

// Halves to the even neighbour.
double Rnd(double v) { return std::nearbyint(v); }

// The sound file of each page made by this instance: a name of its own, so that two instances never share it.
std::array<std::string, MaxPages + 1>& FichiersSon() {
  static std::array<std::string, MaxPages + 1> f;
  return f;
}

bool EstSonDuProgramme(const std::string& nom) {
  if (nom.empty()) return true;
  const std::string fichier = QFileInfo(QString::fromStdString(nom)).fileName().toStdString();
  return fichier.rfind("vexson", 0) == 0 && QFileInfo(QString::fromStdString(nom)).suffix().toUpper() == "WAV";
}

}  // namespace

bool GenereSon(TgrapheVex& g) {
  auto& c = ctx();
  Tpage* page = c.pageCouranteP();
  if (!page) return false;
  auto erreur = [&](const std::string& m) {
    g.hote().AfficheErreur(m);
    return false;
  };
  // the curve: the first of the page but the last, else the last; a pixel curve gives way to the line after it
  const int nb = g.courbes.Count();
  int index = -1;
  for (int r = 0; r < nb - 1 && index < 0; ++r)
    if (g.courbes[r]->Pag == c.pageCourante) index = r;
  if (index < 0) index = nb - 1;
  if (index < 0) return erreur(MsgSonSansPlage);
  if (index + 1 < nb && g.courbes[index]->trace.contient(trPoint) && g.courbes[index]->Motif == mPixel &&
      g.courbes[index + 1]->trace.contient(trLigne))
    ++index;
  const TCourbe& k = *g.courbes[index];
  if (!k.valX || !k.valY) return erreur(MsgSonSansPlage);
  const TVecteur& X = *k.valX;
  const TVecteur& Y = *k.valY;
  // the Fourier range within the curve's rows
  const int derniere = std::min(k.DernierIndex(), page->nmes() - 1);
  const int debut = std::max(page->debutFFT, 0);
  const int fin = page->finFFT < 0 ? -1 : std::min(page->finFFT, derniere);
  if (fin - debut < 1) return erreur(MsgSonSansPlage);
  const int N = fin - debut;
  const double d = Rnd(N / (X[debut + N - 1] - X[debut]));
  if (!(std::isfinite(d) && d > 0)) return erreur(MsgSonSansPlage);
  const double r = d < 10000 ? Rnd(d / 2000) * 2000 : d < 49000 ? Rnd(d / 11025) * 11025 : 44100;
  if (!(r > 0)) return erreur(QString::fromUtf8(MsgSonCadence).arg(d).toStdString());
  double n = Rnd(N * r / d);
  double pas = n > 0 ? N / n : 0;
  if (!(pas >= 0.1 && pas <= 10)) {
    pas = 1;
    n = N;
  }
  double ymin = HUGE_VAL, ymax = -HUGE_VAL;
  for (int i = debut; i <= fin; ++i)
    if (std::isfinite(Y[i])) {
      ymin = std::min(ymin, Y[i]);
      ymax = std::max(ymax, Y[i]);
    }
  const double etendue = ymax - ymin;
  const bool silence = !(etendue > 0);
  const double gain = etendue >= 8000 && etendue <= 65000 ? 1 : 58000 / etendue;
  const double milieu = (ymax + ymin) / 2;
  TvecteurSon son;
  son.FNbrePoints = static_cast<int32_t>(n);
  son.freqAudio = static_cast<uint32_t>(r);
  son.valeur.assign(static_cast<size_t>(n), 0.0f);
  for (int t = 0; t < son.FNbrePoints && !silence; ++t) {
    const double v = Rnd((Y[debut + static_cast<int>(t * pas)] - milieu) * gain);
    // an int16 divided by 32768 is exact in a float and comes back exactly
    son.valeur[t] = std::isfinite(v) ? static_cast<float>(std::clamp(v, -32768.0, 32767.0) / 32768) : 0.0f;
  }
  if (dossiers().RepertoireTemp.empty()) return erreur(MsgSonSansDossier);
  std::string& nom = FichiersSon()[std::clamp<int>(c.pageCourante, 0, MaxPages)];
  if (nom.empty() || !std::filesystem::exists(nom))
    nom = CreeFichierTemp("vexson" + std::to_string(c.pageCourante), "WAV");
  if (nom.empty()) return erreur(MsgSonSansDossier);
  try {
    son.ecrit(nom);
  } catch (const EWavError& e) {
    return erreur(e.what());
  }
  sonGraphe().NomFichierSon = nom;
  sonGraphe().FrequenceWav = static_cast<int>(r);
  // the page keeps a picture or a video it shows; only an earlier sound of ours gives way
  if (EstSonDuProgramme(page->NomFichierBitMapStocke())) page->SetNomFichierBitMap(nom);
  return true;
}
