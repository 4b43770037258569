// A curve heard: the WAV's rate from the data rate, the gain from the span, read back by sox; the mends of bad
// ranges, rates and signals; the page's attachment.
#include <gtest/gtest.h>

#include <QFile>
#include <cmath>
#include <cstdio>

#include "OutilsGraphe.h"
#include "data/Contexte.h"
#include "export/Exports.h"
#include "fileio/Wav.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "text/Dossiers.h"

namespace {

// Standard output is gathered in pieces of up to 255 characters and the exit status is dropped. A
// command that popen cannot start, or that prints nothing, gives an empty string, on which the
// callers' std::stoi throws.
std::string Commande(const std::string& cmd) {
  std::string s;
  if (FILE* f = popen(cmd.c_str(), "r")) {
    char b[256];
    while (fgets(b, sizeof b, f)) s += b;
    pclose(f);
  }
  return s;
}

class Son : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    resetReglagesGraphe();
    g.SetHote(&hote);
  }
  // A page of n rows sampled at `cadence` per second, y = f(t), its Fourier range over every row.
  int Page(int n, double cadence, const std::function<double(double)>& f) {
    EXPECT_TRUE(ChoisitRepertoireTemp());  // a new document resets the folders
    t = AjouteVariable("t", "s");
    y = AjouteVariable("y", "V");
    const int p = AjoutePageDonnees(n);
    for (int k = 0; k < n; ++k) {
      Colonne(p, t)[k] = k / cadence;
      Colonne(p, y)[k] = f(k / cadence);
    }
    ctx().page(p).debutFFT = 0;
    ctx().page(p).finFFT = n - 1;
    ctx().pageCourante = p;
    Tpage& pg = ctx().page(p);
    g.AjouteCourbe(pg.ValeurVar[t].get(), pg.ValeurVar[y].get(), 1, n, grandeur(t), grandeur(y), p)->trace = {trLigne};
    return p;
  }
  TcodeGrandeur t = 0, y = 0;
  // Declared before the graph that keeps its address, so it is destroyed after it.
  THoteGrapheMemoire hote;
  TgrapheVex g;
};

TEST_F(Son, CadenceEtGain) {
  struct Cas {
    double cadence, amplitude;
    int frequence;
    int crete;  // peak sample
  };
  // a span of 10000 is written unscaled about its middle; a span of 2 is scaled by 29000
  for (const Cas& c : {Cas{8000, 5000, 8000, 5000}, Cas{22000, 1, 22050, 29000}, Cas{50000, 1, 44100, 29000}}) {
    SCOPED_TRACE(c.cadence);
    DocumentVide();
    g.courbes.Clear();
    const int n = 4000;
    // The offset of 100 shows that the middle is removed: with an amplitude of 5000 the values run
    // from -4900 to 5100, yet the expected peak is 5000.
    Page(n, c.cadence, [&](double s) { return 100 + c.amplitude * std::sin(2 * M_PI * 440 * s); });
    ASSERT_TRUE(GenereSon(g)) << (hote.erreurs.empty() ? "" : hote.erreurs.back());
    const std::string nom = sonGraphe().NomFichierSon;
    EXPECT_EQ(sonGraphe().FrequenceWav, c.frequence);
    // With position 0, rfind can match only at the start, so this tests that the name begins with
    // the folder.
    EXPECT_EQ(nom.rfind(dossiers().RepertoireTemp, 0), 0u);
    EXPECT_EQ(ctx().pageCouranteP()->NomFichierBitMapStocke(), nom);
    TvecteurSon s;
    s.lit(nom);
    EXPECT_EQ(s.freqAudio, static_cast<uint32_t>(c.frequence));
    float crete = 0;
    for (float v : s.valeur) crete = std::max(crete, std::fabs(v));
    // Samples are read back as fractions of full scale, so 32768 restores the 16-bit value. The
    // tolerance is 59 for a peak of 29000 and 11 for 5000.
    EXPECT_NEAR(crete * 32768, c.crete, c.crete * 0.002 + 1);
    // Stops here when soxi is absent, before std::stoi meets an empty output.
    ASSERT_EQ(std::system("command -v soxi >/dev/null 2>&1"), 0) << "soxi absent (scripts/install-deps.sh)";
    EXPECT_EQ(std::stoi(Commande("soxi -r '" + nom + "'")), c.frequence);
    EXPECT_EQ(std::stoi(Commande("soxi -c '" + nom + "'")), 1);
    EXPECT_EQ(std::stoi(Commande("soxi -b '" + nom + "'")), 16);
    EXPECT_EQ(std::stol(Commande("soxi -s '" + nom + "'")), static_cast<long>(s.NbrePoints()));
    // sox writes its statistics on the error stream, which popen does not capture without the
    // redirection.
    const std::string stat = Commande("sox '" + nom + "' -n stat 2>&1");
    EXPECT_NE(stat.find("Maximum amplitude"), std::string::npos) << stat;
  }
}

TEST_F(Son, MauvaisesDonnees) {
  struct Cas {
    const char* quoi;
    std::function<void(Tpage&)> abime;
    bool ecrit;
  };
  // The lambdas reach t and y through the fixture when they run, so they see the codes that Page
  // assigns later, in the loop.
  const std::vector<Cas> cas = {
      {"pas de plage de Fourier", [](Tpage& p) { p.finFFT = -1; }, false},
      {"plage au-delà de la courbe", [](Tpage& p) { p.finFFT = 5000000; }, true},
      {"cadence trop faible", [&](Tpage& p) {
         // One row every 2 ms, that is 500 per second.
         for (int k = 0; k < p.nmes(); ++k) (*p.ValeurVar[t])[k] = k / 500.0;
       }, false},
      {"abscisses constantes", [&](Tpage& p) {
         // No time passes between rows, so no rate can be derived.
         for (int k = 0; k < p.nmes(); ++k) (*p.ValeurVar[t])[k] = 1;
       }, false},
      {"signal constant", [&](Tpage& p) {
         // The span is zero, so a gain taken from it would divide by zero; a file of finite
         // samples is still expected.
         for (int k = 0; k < p.nmes(); ++k) (*p.ValeurVar[y])[k] = 3;
       }, true},
      {"valeurs manquantes", [&](Tpage& p) {
         // Rows 0, 3, 6 and so on, so the very first value is missing too.
         for (int k = 0; k < p.nmes(); k += 3) (*p.ValeurVar[y])[k] = NAN;
       }, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    DocumentVide();
    g.courbes.Clear();
    hote.erreurs.clear();
    // The settings are global: a file name left by a written case would make the next refused case
    // fail.
    sonGraphe() = TsonGraphe();
    const int p = Page(1000, 8000, [](double s) { return std::sin(2 * M_PI * 300 * s); });
    c.abime(ctx().page(p));
    EXPECT_EQ(GenereSon(g), c.ecrit);
    // A refusal must leave an error with the host, and a written file none.
    EXPECT_EQ(hote.erreurs.empty(), c.ecrit);
    EXPECT_EQ(sonGraphe().NomFichierSon.empty(), !c.ecrit);
    if (!c.ecrit) continue;
    TvecteurSon s;
    s.lit(sonGraphe().NomFichierSon);
    for (float v : s.valeur) ASSERT_TRUE(std::isfinite(v));
  }
}

TEST_F(Son, UneImageAttacheeResteAttachee) {
  const int p = Page(1000, 8000, [](double s) { return std::sin(2 * M_PI * 300 * s); });
  ctx().page(p).SetNomFichierBitMap("photo.jpg");
  ASSERT_TRUE(GenereSon(g));
  EXPECT_EQ(ctx().page(p).NomFichierBitMapStocke(), "photo.jpg");
  // the same page's sound is made again under the same name
  const std::string premier = sonGraphe().NomFichierSon;
  ASSERT_TRUE(GenereSon(g));
  EXPECT_EQ(sonGraphe().NomFichierSon, premier);
  // no private folder: no sound, a French box
  dossiers().RepertoireTemp.clear();
  hote.erreurs.clear();
  EXPECT_FALSE(GenereSon(g));
  // Stops the test before the first element of an empty list is read.
  ASSERT_EQ(hote.erreurs.size(), 1u);
  EXPECT_EQ(hote.erreurs[0], MsgSonSansDossier);
}

}  // namespace
