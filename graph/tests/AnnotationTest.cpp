// Annotations: texts, ornaments, lines with their legends, moves with the mouse, placeholders, page markers, and
// the references that go with a removed annotation.
#include <gtest/gtest.h>

#include <cmath>

#include "Enregistreur.h"
#include "OutilsGraphe.h"
#include "base/Reglages.h"
#include "formula/AnalyseExpression.h"
#include "formula/Modele.h"
#include "data/TexteParametres.h"
#include "model/ReglagesGraphe.h"
#include "text/FormatNombre.h"

namespace {
#include "ref/curseurs.inc"

class Annotation : public ::testing::Test {
protected:
  void SetUp() override {
    DocumentVide();
    t = AjouteVariable("t", "s");
    y = AjouteVariable("y", "m");
    const int p = AjoutePageDonnees(50);
    for (int i = 0; i < 50; ++i) {
      Colonne(p, t)[i] = 0.2 * (i + 1);
      Colonne(p, y)[i] = 3 * std::sin(i / 7.0);
    }
    g.SetHote(&hote);
    Tpage& page = ctx().page(1);
    courbe = g.AjouteCourbe(page.ValeurVar[t].get(), page.ValeurVar[y].get(), 1, 50, grandeur(t), grandeur(y), 1);
    courbe->trace = {trLigne};
  }
  void Dessine(TcanvasGraphe& c, Trect r = {0, 0, 600, 400}) {
    g.canvas = &c;
    g.LimiteFenetre = r;
    g.Draw();
    g.canvas = nullptr;
  }
  Tdessin* Texte(std::vector<std::string> lignes, double x2, double y2) {
    auto* d = new Tdessin(&g);
    d->Texte = std::move(lignes);
    d->x1 = d->x2 = x2;
    d->y1 = d->y2 = y2;
    g.Dessins.Add(d);
    return d;
  }
  Tdessin* Ligne(double x1, double y1, double x2, double y2) {
    auto* d = new Tdessin(&g);
    d->isTexte = false;
    d->x1 = x1, d->y1 = y1, d->x2 = x2, d->y2 = y2;
    g.Dessins.Add(d);
    return d;
  }
  int Compte(const ImageTest& img, const Trect& r, TColor c) const {
    int n = 0;
    for (int yy = r.Top; yy < r.Bottom; ++yy)
      for (int xx = r.Left; xx < r.Right; ++xx)
        if (xx >= 0 && yy >= 0 && xx < img.image.width() && yy < img.image.height() &&
            VersTColor(img.image.pixelColor(xx, yy)) == c)
          ++n;
    return n;
  }
  THoteGrapheMemoire hote;
  TgrapheVex g;
  TCourbe* courbe = nullptr;
  TcodeGrandeur t = 0, y = 0;
};

TEST_F(Annotation, TextesCadresEtPositions) {
  ImageTest img(600, 400);
  TcanvasEnregistreur enr(*img.canvas);
  Tdessin* opaque = Texte({"Opaque encadré"}, 2, 2);
  opaque->avecCadre = opaque->isOpaque = true;
  opaque->couleurFond = RGB(255, 255, 0);
  Tdessin* cadre = Texte({"Encadré"}, 8, -2);
  cadre->avecCadre = true;
  cadre->pen.couleur = RGB(0, 128, 0);
  Tdessin* vertical = Texte({"Texte vertical long"}, 5, 0);
  vertical->vertical = true;
  vertical->avecCadre = true;
  Tdessin* trois = Texte({"première", "la deuxième ligne", "3"}, 4, 1);
  Tdessin* dehors = Texte({"dehors"}, 1e6, 0);
  Tdessin* titre = Texte({"Titre"}, 0.5, -0.25);
  titre->isTitre = true;
  Dessine(enr);
  const Trect F = g.LimiteFenetre;
  // the annotations' font: 3 % of the half-perimeter
  img.canvas->SetPolice(reglages().NomPoliceGraphe, (600 + 400) / 2 * 3 / 100, false, false);
  const int h = img.canvas->TailleTexte("A").hauteur;
  const int large = img.canvas->TailleTexte("la deuxième ligne").largeur;
  img.Sauve("annotation_textes.png");

  // opaque: the background fills the text cells, inside the frame only, and no frame is drawn over it
  const Trect& co = opaque->cadre;
  EXPECT_GT(Compte(img, co, RGB(255, 255, 0)), 100);
  EXPECT_EQ(Compte(img, {co.Left - 10, co.Top - 10, co.Left, co.Bottom + 10}, RGB(255, 255, 0)), 0);
  // a frame in the annotation's pen
  const Trect& cc = cadre->cadre;
  EXPECT_EQ(VersTColor(img.image.pixelColor(cc.Left, (cc.Top + cc.Bottom) / 2)), RGB(0, 128, 0));
  // a turned text stands taller than wide
  EXPECT_GT(vertical->cadre.Height(), 2 * vertical->cadre.Width());
  // three centred lines: the first line's top 1.5 line heights above point 2, the frame 3 pixels beyond the widest
  int ligne0 = -1000;
  for (const auto& tx : enr.textes)
    if (tx.s == "première") ligne0 = tx.y;
  int x2i, y2i;
  g.WindowRT(4, 1, 1, x2i, y2i);
  EXPECT_NEAR(ligne0, y2i - 3 * h / 2, 1);
  EXPECT_NEAR(trois->cadre.Left, x2i - large / 2 - 3, 1);
  EXPECT_NEAR(trois->cadre.Right, x2i + large / 2 + 3, 1);
  // pulled back to 4/5 of the width; a title in fractions of the output
  EXPECT_EQ(dehors->x2i, (4 * F.Right + F.Left) / 5);
  EXPECT_EQ(titre->x2i, F.Left + F.Width() / 2);
  EXPECT_NEAR((titre->cadre.Top + titre->cadre.Bottom) / 2, F.Top + F.Height() / 4, h);
}

TEST_F(Annotation, Ornements) {
  ImageTest img(600, 400);
  TcanvasEnregistreur enr(*img.canvas);
  struct Cas {
    TmotifTexte motif;
    double x1, y1;
    size_t lignes, triangles;
  };
  const Cas cas[] = {{mtCroix, 3, 0, 2, 0},  {mtFleche, 3, -2, 1, 1}, {mtVert, 3, 0, 1, 0},
                     {mtHoriz, 3, 0, 1, 0},  {mtLigneRappel, 3, 0, 2, 0}, {mtDoubleFleche, 3, -2, 2, 2},
                     {mtFleche, 7.05, 2.02, 1, 0}};  // shorter than three head lengths: no head
  for (const Cas& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.motif));
    g.Dessins.Clear();
    Tdessin* d = Texte({"Ici"}, 7, 2);
    d->x1 = c.x1;
    d->y1 = c.y1;
    d->MotifTexte = c.motif;
    Dessine(*img.canvas);  // lays out the axes once, so that the recorded pass holds the annotation alone
    enr.Vide();
    g.canvas = &enr;
    d->Draw();
    g.canvas = nullptr;
    EXPECT_EQ(enr.lignes.size(), c.lignes);
    EXPECT_EQ(enr.polygones.size(), c.triangles);
    if (c.motif == mtVert) {
      EXPECT_EQ(enr.lignes[0].first, (Tpixel{d->x1i, g.LimiteCourbe.Top}));
      EXPECT_EQ(enr.lignes[0].second, (Tpixel{d->x1i, g.LimiteCourbe.Bottom}));
      EXPECT_EQ(d->LigneMin, g.LimiteCourbe.Top);
    }
    if (c.motif == mtFleche && c.triangles) { EXPECT_EQ(enr.polygones[0][0], (Tpixel{d->x1i, d->y1i})); }
  }
  img.Sauve("annotation_ornements.png");
}

TEST(TeteFleche, GeometrieEntiereContreNumpy) {
  for (const auto& r : RefFleches) {
    Tpixel t[3];
    const bool tete = TeteFleche({r[0], r[1]}, {r[2], r[3]}, r[4], t);
    const bool attendue = r[5] || r[6] || r[7] || r[8] || r[9] || r[10];
    ASSERT_EQ(tete, attendue) << r[0] << "," << r[1] << " " << r[2] << "," << r[3] << " f=" << r[4];
    if (!tete) continue;
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(t[k].x, r[5 + 2 * k]);
      EXPECT_EQ(t[k].y, r[6 + 2 * k]);
    }
  }
  // a font of height 0 or an arrow of length 0 never divides by zero
  Tpixel t[3];
  EXPECT_FALSE(TeteFleche({5, 5}, {5, 5}, 0, t));
  EXPECT_FALSE(TeteFleche({5, 5}, {5, 5}, 3, t));
  EXPECT_FALSE(TeteFleche({5, 5}, {50, 5}, 0, t));
}

TEST_F(Annotation, LegendesDesLignes) {
  ImageTest img(600, 400);
  for (const auto& r : RefDroites) {
    g.Dessins.Clear();
    g.monde[0].Graduation = gLin;
    struct Cas {
      TtexteLigne genre;
      std::string attendu;
    };
    grandeur(y)->nom = "y";
    g.SetUnitePente(1);
    const std::vector<Cas> cas = {
        {tlPente, g.UnitePente->nom + "=" + formatChiffres(3, r[4] * g.UnitePente->CoeffAff)},
        {tlEquation, "y=" + formatReel(r[5]) + "+" + formatReel(r[4]) + "*t"},
        {tlEcartY, grandeur(y)->formatNomEtUnite(r[3] - r[1])},
        {tlEcartX, grandeur(t)->formatNomEtUnite(r[2] - r[0])}};
    for (const Cas& c : cas) {
      Tdessin* d = Ligne(r[0], r[1], r[2], r[3]);
      d->TexteLigne = c.genre;
      Dessine(*img.canvas);
      std::string attendu = c.attendu;
      if (c.genre == tlEquation && std::abs(d->y2i - d->y1i) <= 1)  // a flat line: its mean ordinate
        attendu = grandeur(y)->formatNomEtUnite((r[1] + r[3]) / 2);
      ASSERT_NE(d->sousDessin, nullptr);
      EXPECT_EQ(d->sousDessin->proprietaire, d);
      EXPECT_EQ(d->sousDessin->Identification, identDroite);
      ASSERT_EQ(d->sousDessin->Texte.size(), 1u);
      EXPECT_EQ(d->sousDessin->Texte[0], attendu) << c.genre;
      g.SupprimeDessin(d);
    }
  }
  EXPECT_EQ(g.Dessins.Count(), 0);  // each line went with its legend
  // écart X on a logarithmic axis: log10(x2/x1)
  g.monde[0].Graduation = gLog;
  g.monde[0].defini = false;
  Tdessin* d = Ligne(1, 0, 8, 1);
  d->TexteLigne = tlEcartX;
  d->MotifTexte = mtDoubleFleche;
  ImageTest log(600, 400);
  Dessine(*log.canvas);
  ASSERT_NE(d->sousDessin, nullptr);
  EXPECT_EQ(d->sousDessin->Texte[0], grandeur(t)->formatNomEtUnite(std::log10(8.0)));
  log.Sauve("annotation_ligne_log.png");
}

TEST_F(Annotation, AffectePosition) {
  ImageTest img(600, 400);
  Tdessin* ligne = Ligne(3, 0, 3, 0);
  Tdessin* coord = Texte({"%Y"}, 6, 2);
  coord->Identification = identCoord;
  coord->NumCoord = y;
  coord->NumPoint = 20;
  Tdessin* titre = Texte({"Titre"}, 0.5, -0.5);
  titre->isTitre = true;
  Dessine(*img.canvas);
  // a line under 3 pixels gets the 2-pixel offset before the move
  const int x1i = ligne->x1i, y1i = ligne->y1i;
  ligne->AffectePosition(x1i + 100, y1i + 5, false, sdCentre);
  EXPECT_EQ(ligne->x2i - ligne->x1i, 2);
  EXPECT_EQ(ligne->y2i - ligne->y1i, 2);
  // with Shift, a drag mostly sideways keeps the line horizontal
  ligne->AffectePosition(ligne->x1i + 80, ligne->y1i + 20, true, sdPoint2);
  EXPECT_EQ(ligne->y2i, ligne->y1i);
  EXPECT_DOUBLE_EQ(ligne->y2, ligne->y1);
  ligne->AffectePosition(ligne->x1i + 10, ligne->y1i + 70, true, sdPoint2);
  EXPECT_EQ(ligne->x2i, ligne->x1i);
  // a coordinate label dragged near its curve's first point takes row 0
  int x0, y0;
  g.WindowRT(0.2, 0, 1, x0, y0);
  coord->AffectePosition(x0 + 3, y0 - 2, false, sdPoint1);
  EXPECT_EQ(coord->NumPoint, 0);
  EXPECT_EQ(coord->x1i, x0);
  // a title's fractions come from the output rectangle
  const Trect F = g.LimiteFenetre;
  titre->AffectePosition(F.Left + F.Width() / 4, F.Top + F.Height() / 2, false, sdCadre);
  EXPECT_DOUBLE_EQ(titre->x2, 0.25);
  EXPECT_DOUBLE_EQ(titre->y2, -0.5);
}

TEST_F(Annotation, Placeholders) {
  auto& c = ctx();
  const TcodeGrandeur k = AjouteGrandeurExp("k", Constante);
  grandeur(k)->SetNomUnite("N");
  Tpage& page = c.page(1);
  page.ValeurConst[k] = 2.5;
  page.CommentaireP = "essai 1";
  c.NbreParamNormal() = 10;
  for (int i = 1; i <= 10; ++i) {
    c.parametres[ParamNormal - ParamGlb][i]->nom = "p" + std::to_string(i);
    page.ValeurParam[0][i] = i;
  }
  Tmodele& m = *c.fonctionTheorique[1];
  m.expression = "a*t+b";
  m.indexX = t;
  m.indexY = y;
  c.NbreModele = 1;
  Tmodele& mg = *c.fonctionTheoriqueGlb[1];
  mg.expression = "c*t";
  mg.indexX = t;
  mg.indexY = y;
  c.NbreModeleGlb = 1;
  ImageTest img(600, 400);
  Dessine(*img.canvas);
  Tdessin d(&g);
  d.x1 = 1.5;
  d.y1 = -2;
  d.NumeroPage = 1;
  const std::string X = grandeur(t)->formatNomEtUnite(1.5), Y = grandeur(y)->formatNomEtUnite(-2);
  const std::string P1 = ParamEtPrec(page, 1, true), P2 = ParamEtPrec(page, 2, true);
  struct Cas {
    std::string texte, attendu;
  };
  const Cas cas[] = {
      {"%x", X},
      {"a %X b %X", "a " + X + " b %X"},  // the first only
      {"%Y", Y},
      {"fin %S", "fin essai 1"},
      {"%P1 et %p2", P1 + " et " + P2},
      {"%P10", P1 + "0"},  // taken as %P1 followed by 0
      {"%M1", "y(t)=a\u00B7t + b"},
      {"%M6", "y(t)=c\u00B7t"},
      {"%M7 reste", " reste"},  // no such model: removed
      {"%C1", grandeur(k)->formatNomEtUnite(2.5)},
      {"%C9 et %P9x", " et " + ParamEtPrec(page, 9, true) + "x"},
      {"100 %", "100 %"},
      {"%", "%"},
      {"%P", ""},
      {"%Q1 %M9", "%Q1 %M9"},  // only the first '%' left is cleaned up
  };
  for (const Cas& k2 : cas) {
    d.TexteLoc = {k2.texte};
    d.SetPourCent(0);
    EXPECT_EQ(d.TexteLoc[0], k2.attendu) << k2.texte;
  }
  // the at sign goes through the same step as the plus sign
  m.expression = "a@t";
  d.TexteLoc = {"%M1"};
  d.SetPourCent(0);
  EXPECT_EQ(d.TexteLoc[0], "y(t)=a + t");
  // the numeric form of the model
  int pos = 0, lon = 0;
  c.NbreParamNormal() = 0;
  ASSERT_TRUE(compileM(m, "y=a*t+b", pos, lon)) << c.MessageErreur;
  reglagesGraphe().modeleNumerique = true;
  d.TexteLoc = {"%M1"};
  d.SetPourCent(0);
  EXPECT_EQ(d.TexteLoc[0], expressionNumerique(m));
  EXPECT_FALSE(d.TexteLoc[0].empty());
  // a placeholder for an absent parameter: %P9 with two parameters
  reglagesGraphe().modeleNumerique = false;
  c.NbreParamNormal() = 2;
  d.TexteLoc = {"%P9"};
  d.SetPourCent(0);
  EXPECT_EQ(d.TexteLoc[0], "");
}

TEST_F(Annotation, ReperesDePage) {
  auto& c = ctx();
  const int p2 = AjoutePageDonnees(50);
  for (int i = 0; i < 50; ++i) {
    Colonne(p2, t)[i] = 0.2 * (i + 1);
    Colonne(p2, y)[i] = 1;
  }
  c.page(1).ListeRepere = {{2.0, "début"}, {6.0, "pic"}};
  c.page(2).ListeRepere = {{4.0, "autre"}};
  g.coordonnee[1].codeX = t;
  g.coordonnee[1].codeY = y;
  ImageTest img(600, 400);
  auto reperes = [&] {
    std::vector<std::string> r;
    for (int i = 0; i < g.Dessins.Count(); ++i)
      if (g.Dessins[i]->repere >= 0) r.push_back(g.Dessins[i]->Texte[0]);
    return r;
  };
  c.pageCourante = 1;
  Dessine(*img.canvas);
  EXPECT_EQ(reperes(), (std::vector<std::string>{"début", "pic"}));
  const Tdessin& pic = *g.Dessins[1];
  EXPECT_EQ(pic.MotifTexte, mtVert);
  EXPECT_TRUE(pic.isOpaque);
  EXPECT_EQ(pic.NumPage, 1);
  int x, yy;
  g.WindowRT(6.0, 0, 1, x, yy);
  EXPECT_EQ(pic.x1i, x);
  c.pageCourante = 2;
  Dessine(*img.canvas);
  EXPECT_EQ(reperes(), std::vector<std::string>{"autre"});  // the current page's markers only
  ImageTest png(600, 400);
  Dessine(*png.canvas);
  png.Sauve("annotation_reperes.png");
  // none when the first setting has no quantity, or its abscissa is not quantity 0
  g.coordonnee[1].codeY = grandeurInconnue;
  Dessine(*img.canvas);
  EXPECT_TRUE(reperes().empty());
  g.coordonnee[1].codeY = y;
  g.coordonnee[1].codeX = y;
  Dessine(*img.canvas);
  EXPECT_TRUE(reperes().empty());
}

TEST_F(Annotation, EntreesDouteuses) {
  ImageTest img(600, 400);
  Tdessin* nan = Texte({"nan"}, NAN, NAN);
  nan->MotifTexte = mtFleche;
  Tdessin* infini = Ligne(INFINITY, 0, 1, 1);
  infini->TexteLigne = tlPente;
  Tdessin* lie = Texte({"lié"}, 3, 0);
  lie->nomX = "t";  // a variable, not a constant: cleared
  lie->nomY = "absent";
  Tdessin* page9 = Ligne(1, 0, 3, 1);
  page9->NumPage = 9;
  page9->TexteLigne = tlPente;
  Tdessin* zero = Ligne(2, 1, 2, 1);  // a line of length 0
  zero->MotifTexte = mtDoubleFleche;
  zero->TexteLigne = tlEquation;
  Tdessin* minuscule = Texte({"a"}, 3, 0);
  minuscule->MotifTexte = mtDoubleFleche;
  minuscule->hauteur = 0;
  Dessine(*img.canvas);
  EXPECT_TRUE(lie->nomX.empty());
  EXPECT_TRUE(lie->nomY.empty());
  EXPECT_EQ(infini->sousDessin, nullptr);  // not drawn, no legend
  for (int i = 0; i < g.Dessins.Count(); ++i) {
    EXPECT_NE(g.Dessins[i]->NumPage, 9);  // page 9 of 1: removed
    EXPECT_TRUE(g.Dessins[i]->Identification != identDroite || g.Dessins[i]->proprietaire);  // no orphan legend
  }
  ASSERT_NE(zero->sousDessin, nullptr);
  Dessine(*img.canvas, {0, 0, 60, 40});  // a tiny output
}

TEST_F(Annotation, ReferencesEffaceesAvecLAnnotation) {
  ImageTest img(600, 400);
  Tdessin* ligne = Ligne(1, 0, 5, 2);
  ligne->TexteLigne = tlPente;
  Dessine(*img.canvas);
  Tdessin* legende = ligne->sousDessin;
  ASSERT_NE(legende, nullptr);
  // the legend removed alone: the line forgets it and makes a new one at the next drawing
  g.Dessins.Remove(legende);
  EXPECT_EQ(ligne->sousDessin, nullptr);
  Dessine(*img.canvas);
  ASSERT_NE(ligne->sousDessin, nullptr);
  // the current annotation and the one being dragged are cleared with it
  g.SetDessinCourant(ligne->x1i, ligne->y1i);
  ASSERT_EQ(g.DessinCourant, ligne);
  EXPECT_EQ(g.posDessinCourant, sdPoint1);
  g.superposition.dessinFugitif = ligne;
  g.SupprimeDessin(ligne);
  EXPECT_EQ(g.DessinCourant, nullptr);
  EXPECT_EQ(g.posDessinCourant, sdNone);
  EXPECT_EQ(g.superposition.dessinFugitif, nullptr);
  EXPECT_EQ(g.Dessins.Count(), 0);
  // an equivalence deleted by a click no longer is the current one
  auto* e = new Tequivalence(&g);
  e->ve = 3;
  e->phe = 0;
  g.Equivalences[1].Add(e);
  g.EquivalenceCourante = e;
  int x, yy;
  g.WindowRT(3, 0, 1, x, yy);
  EXPECT_TRUE(g.SupprReticule(x + 40, yy));  // away from it: nothing removed
  EXPECT_EQ(g.Equivalences[1].Count(), 1);
  EXPECT_TRUE(g.SupprReticule(x + 7, yy + 8));
  EXPECT_EQ(g.Equivalences[1].Count(), 0);
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
  // the working equivalence and the engine go together
  g.EquivalenceCourante = g.EquivalenceTampon.get();
  g.ResetEquivalence();
  EXPECT_EQ(g.EquivalenceCourante, nullptr);
}

}  // namespace
