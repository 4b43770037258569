// The graph as an enhanced metafile: the file's header and records checked by libuemf (a listing kept beside the
// file), the 450-pixel font and 8-pixel pens, names without extension, the clipboard's three forms, the engine back
// to its screen state; and, where LibreOffice is installed, the picture it renders against the PNG export.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "OutilsGraphe.h"
#include "export/CanvasEmf.h"
#include "export/Exports.h"
#include "model/ReglagesGraphe.h"

#ifdef VEX_UEMF
extern "C" {
#include <uemf.h>
#include <uemf_print.h>
#include <uemf_safe.h>
}
#endif

namespace {

struct Enregistrement {
  uint32_t type, taille;
  const char* p;
};

uint32_t U32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
int32_t I32(const char* p) { return static_cast<int32_t>(U32(p)); }

// The records one after the other; empty when one of them does not fit the file.
std::vector<Enregistrement> Enregistrements(const QByteArray& f) {
  std::vector<Enregistrement> r;
  qsizetype o = 0;
  while (o + 8 <= f.size()) {
    const uint32_t type = U32(f.data() + o), taille = U32(f.data() + o + 4);
    if (taille < 8 || taille % 4 || o + taille > static_cast<size_t>(f.size())) return {};
    r.push_back({type, taille, f.data() + o});
    o += taille;
  }
  return o == f.size() ? r : std::vector<Enregistrement>{};
}

class Metafile : public ::testing::Test {
protected:
  void SetUp() override {
    AppliTest();
    DocumentVide();
    resetReglagesGraphe();
    t = AjouteVariable("t", "s");
    u = AjouteVariable("u", "V");
    const int p = AjoutePageDonnees(200);
    for (int k = 0; k < 200; ++k) {
      Colonne(p, t)[k] = k / 10.0;
      Colonne(p, u)[k] = 1 + std::sin(k / 10.0);
    }
    g.SetHote(&hote);
    Tpage& pg = ctx().page(p);
    g.AjouteCourbe(pg.ValeurVar[t].get(), pg.ValeurVar[u].get(), 1, 200, grandeur(t), grandeur(u), p)->trace = {
        trLigne, trPoint};
    ecran = std::make_unique<ImageTest>(640, 360);
    g.canvas = ecran->canvas.get();
    g.LimiteFenetre = {0, 0, 640, 360};
    g.Draw();
  }
  TcodeGrandeur t = 0, u = 0;
  THoteGrapheMemoire hote;
  TgrapheVex g;
  std::unique_ptr<ImageTest> ecran;
};

TEST_F(Metafile, FichierEtEnregistrements) {
  const Trect fenetre = g.LimiteFenetre, courbe = g.LimiteCourbe;
  const double a0 = g.monde[0].a;
  int px, py;
  g.WindowRT(5, 1 + std::sin(0.5 * 10 / 10.0), 1, px, py);
  for (const char* nom : {"graphe", "graphe2.EMF"}) {
    SCOPED_TRACE(nom);
    const std::string chemin = DossierSorties() + nom;
    const std::string ecrit = std::string(nom) == "graphe" ? chemin + ".WMF" : chemin;
    QFile::remove(QString::fromStdString(ecrit));
    ASSERT_TRUE(VersFichier(g, chemin));
    QFile f(QString::fromStdString(ecrit));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    const auto r = Enregistrements(octets);
    ASSERT_GT(r.size(), 20u);
    // header: bounds within the picture, frame of 16000 x 9000 hundredths of a millimetre, " EMF", counts
    ASSERT_EQ(r[0].type, 1u);
    const char* h = r[0].p;
    EXPECT_GE(I32(h + 8), 0);
    EXPECT_LE(I32(h + 16), 15999);
    EXPECT_EQ(I32(h + 24), 0);
    EXPECT_EQ(I32(h + 32), 15999);
    EXPECT_EQ(I32(h + 36), 8999);
    EXPECT_EQ(std::memcmp(h + 40, " EMF", 4), 0);
    EXPECT_EQ(U32(h + 48), static_cast<uint32_t>(octets.size()));
    EXPECT_EQ(U32(h + 52), r.size());
    EXPECT_EQ(r.back().type, 14u);
    // the 450-pixel font and the 8-pixel pens of the metafile's drawing
    bool police = false, pinceau = false, texte = false, polyligne = false;
    for (const auto& e : r) {
      if (e.type == 82 && I32(e.p + 12) == -450) police = true;
      if (e.type == 38 && I32(e.p + 16) == 8) pinceau = true;
      if (e.type == 95 && U32(e.p + 32) == 8) pinceau = true;
      if (e.type == 84) texte = true;
      if (e.type == 87 || e.type == 4) polyligne = true;
    }
    EXPECT_TRUE(police && pinceau && texte && polyligne);
#ifdef VEX_UEMF
    // every record passes libuemf's checks; its listing is kept beside the file
    for (size_t k = 0; k < r.size(); ++k) EXPECT_TRUE(U_emf_record_safe(r[k].p)) << "record " << k << " type " << r[k].type;
    fflush(stdout);
    const int sortie = dup(1);
    const int liste = open((ecrit + ".txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(liste, 1);
    close(liste);
    qsizetype o = 0;
    for (size_t k = 0; k < r.size(); ++k) {
      U_emf_onerec_print(octets.data(), const_cast<char*>(octets.data()) + octets.size(), static_cast<int>(k),
                         static_cast<int>(o));
      o += r[k].taille;
    }
    fflush(stdout);
    dup2(sortie, 1);
    close(sortie);
#endif
    // the engine is in its screen state again: its pixels and its hit tests
    EXPECT_EQ(g.LimiteFenetre, fenetre);
    EXPECT_EQ(g.LimiteCourbe, courbe);
    EXPECT_EQ(g.monde[0].a, a0);
    EXPECT_EQ(g.canvas, ecran->canvas.get());
    int qx, qy;
    g.WindowRT(5, 1 + std::sin(0.5), 1, qx, qy);
    EXPECT_EQ(qx, px);
    EXPECT_EQ(qy, py);
  }
  // an unwritable folder: the French box, no file
  hote.erreurs.clear();
  EXPECT_FALSE(VersFichier(g, "/proc/absent/g.EMF"));
  ASSERT_EQ(hote.erreurs.size(), 1u);
  EXPECT_EQ(hote.erreurs[0], "Impossible d'enregistrer le graphe dans « /proc/absent/g.EMF »");
}

TEST_F(Metafile, PressePapierTroisFormes) {
  for (bool parFormat : {false, true}) {
    QGuiApplication::clipboard()->clear();
    if (parFormat) {
      ASSERT_TRUE(VersPressePapier(g, gcEMF));
    } else {
      ASSERT_TRUE(VersMetaFile(g, ""));
    }
    const QMimeData* d = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(d);
    const QByteArray emf = d->data("image/x-emf");
    ASSERT_GT(emf.size(), 108);
    EXPECT_EQ(std::memcmp(emf.data() + 40, " EMF", 4), 0);
    const QByteArray svg = d->data("image/svg+xml");
    EXPECT_TRUE(svg.contains("<svg"));
    const QImage png = qvariant_cast<QImage>(d->imageData());
    EXPECT_EQ(png.size(), QSize(800, 450));
    QFile f(QString::fromStdString(DossierSorties() + "graphe.svg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(svg);
    f.close();
    ASSERT_EQ(std::system("command -v xmllint >/dev/null 2>&1"), 0) << "xmllint absent (scripts/install-deps.sh)";
    EXPECT_EQ(std::system(("xmllint --noout '" + f.fileName().toStdString() + "'").c_str()), 0);
  }
}

// A long graph: the metafile stays bounded by the line's decimation to the output's width.
TEST_F(Metafile, TailleBorneeParLaDecimation) {
  DocumentVide();
  g.courbes.Clear();
  const int n = 1 << 20;
  t = AjouteVariable("t", "s");
  u = AjouteVariable("u", "V");
  const int p = AjoutePageDonnees(n);
  for (int k = 0; k < n; ++k) {
    Colonne(p, t)[k] = k * 1e-3;
    Colonne(p, u)[k] = std::sin(k * 1e-3);
  }
  Tpage& pg = ctx().page(p);
  g.AjouteCourbe(pg.ValeurVar[t].get(), pg.ValeurVar[u].get(), 1, n, grandeur(t), grandeur(u), p)->trace = {trLigne};
  g.Draw();
  const std::vector<char> emf = MetaFileGraphe(g);
  EXPECT_LT(emf.size(), 1u << 20);  // 16000 columns of at most 4 vertices of 4 bytes, and the axes
}

// LibreOffice opens the metafile as a vector picture: its rendering has the axes and the curve where the PNG
// export has them, in proportion.
TEST_F(Metafile, OuvertParLibreOffice) {
  // Draw, not only the spreadsheet, opens pictures
  ASSERT_TRUE(std::system("command -v soffice >/dev/null 2>&1") == 0 &&
              QFile::exists("/usr/lib/libreoffice/program/libsdlo.so"))
      << "LibreOffice Draw absent (libreoffice-draw, scripts/install-deps.sh)";
  const std::string dossier = DossierSorties();
  ASSERT_TRUE(VersFichier(g, dossier + "rendu.EMF"));
  ASSERT_TRUE(VersFichier(g, dossier + "rendu.png"));
  const std::string cmd = "cd '" + dossier + "' && rm -f rendu_emf.png && cp rendu.EMF rendu_emf.emf && "
                          "HOME=\"$PWD\" timeout 180 soffice --headless --convert-to png rendu_emf.emf >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  QImage emf(QString::fromStdString(dossier + "rendu_emf.png")), png(QString::fromStdString(dossier + "rendu.png"));
  ASSERT_FALSE(emf.isNull());
  ASSERT_FALSE(png.isNull());
  // LibreOffice lays the picture on a page: each rendering is measured within its own ink box. The axes (the row
  // and the column of most ink) and the curve's highest point lie at the same fractions of it, within 2 %.
  struct Mesure {
    double axeX, axeY, haut, rapport;
  };
  auto mesure = [](const QImage& im) {
    int l = im.width(), t = im.height(), r = -1, b = -1;
    auto encre = [&](int x, int y) { return qGray(im.pixel(x, y)) < 200; };
    for (int y = 0; y < im.height(); ++y)
      for (int x = 0; x < im.width(); ++x)
        if (encre(x, y)) l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    int ligne = t, colonne = l, meilleureL = -1, meilleureC = -1, haut = b;
    for (int y = t; y <= b; ++y) {
      int n = 0;
      for (int x = l; x <= r; ++x) n += encre(x, y);
      if (n > meilleureL) meilleureL = n, ligne = y;
    }
    for (int x = l; x <= r; ++x) {
      int n = 0;
      for (int y = t; y <= b; ++y) n += encre(x, y);
      if (n > meilleureC) meilleureC = n, colonne = x;
    }
    // the curve's top: the first row with blue ink
    for (int y = b; y >= t; --y)
      for (int x = l; x <= r; ++x)
        if (qBlue(im.pixel(x, y)) > 150 && qRed(im.pixel(x, y)) < 100) haut = y;
    const double W = std::max(1, r - l), H = std::max(1, b - t);
    return Mesure{(ligne - t) / H, (colonne - l) / W, (haut - t) / H, W / H};
  };
  const Mesure e = mesure(emf), q = mesure(png);
  EXPECT_NEAR(e.axeX, q.axeX, 0.02);
  EXPECT_NEAR(e.axeY, q.axeY, 0.02);
  EXPECT_NEAR(e.haut, q.haut, 0.02);
  EXPECT_NEAR(e.rapport / q.rapport, 1, 0.03);
}

}  // namespace
