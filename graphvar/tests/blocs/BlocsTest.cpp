// The graph engine's blocks inside the variables graph's section: annotations, tangents and per-page settings
// written with the section and read back into the graphs (kv3 and kvx), older sections without them, and damaged
// blocks dropped without disturbing the rest of the section.
#include <gtest/gtest.h>

#include <QDomDocument>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "OutilsDocument.h"
#include "blocs/BlocsGraphe.h"
#include "data/Contexte.h"
#include "fileio/FichierTexte.h"
#include "indicateur/Indicateur.h"
#include "model/Dessin.h"
#include "model/GrapheVex.h"
#include "model/PersistanceGraphe.h"
#include "model/ReglagesGraphe.h"
#include "ports/HoteGraphe.h"
#include "section/SectionGrapheVar.h"
#include "sectionxml/SectionXml.h"

using namespace sectiongv;

namespace {

const std::string FinSection = "\xC2\xA3" "0 FIN";

// The graphs and per-page settings of one window.
struct Fenetre {
  THoteGrapheMemoire hote;
  std::array<std::unique_ptr<TgrapheVex>, 4> g;
  TblocsGraphe::Ttransferts transferts;
  Fenetre() {
    for (int i = 1; i <= 3; ++i) {
      g[i] = std::make_unique<TgrapheVex>();
      g[i]->SetHote(&hote);
    }
  }
  TblocsGraphe Blocs(const TlisteIndicateurs* liste) {
    return TblocsGraphe({nullptr, g[1].get(), g[2].get(), g[3].get()}, transferts, liste);
  }
};

class Blocs : public ::testing::Test {
protected:
  std::filesystem::path dossier;
  TlisteIndicateurs liste;
  void SetUp() override {
    char modele[] = "/tmp/blocsgvXXXXXX";
    ASSERT_NE(mkdtemp(modele), nullptr);
    dossier = modele;
    ResetContexte();
    resetReglagesGraphe();
    AjouteEssai("t", Variable, g_experimentale, "s");
    AjouteEssai("u", Variable, g_experimentale, "V");
    liste.Charge("", "");
  }
  void TearDown() override { std::filesystem::remove_all(dossier); }

  // What a writer puts in a file, as bytes.
  template <typename F>
  std::string Ecrit(F ecrit) {
    const std::string nom = (dossier / "ecrit.txt").string();
    TFichierTexte f;
    EXPECT_TRUE(f.OuvreEcriture(nom));
    ecrit(f);
    EXPECT_TRUE(f.Ferme());
    std::ifstream in(nom, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // The window's blocks in their text forms: every saved annotation of each graph, the first graph's
  // equivalences page by page, the per-page settings.
  std::string Etat(Fenetre& w) {
    return Ecrit([&](TFichierTexte& f) {
      for (int i = 1; i <= 3; ++i)
        for (int k = 0; k < w.g[i]->Dessins.Count(); ++k)
          if (TblocsGraphe::ASauver(*w.g[i]->Dessins[k])) {
            f.EcritLigne("graphe " + std::to_string(i));
            StoreDessin(f, *w.g[i]->Dessins[k]);
          }
      for (int p = 1; p <= 32; ++p) {
        for (int k = 0; k < w.g[1]->Equivalences[p].Count(); ++k) {
          f.EcritLigne("page " + std::to_string(p));
          StoreEquivalence(f, *w.g[1]->Equivalences[p][k]);
        }
        if (w.transferts[p]) EcritTransfert(f, *w.transferts[p], p, &liste);
      }
    });
  }

  // Annotations (a text, a framed arrow, and a line's legend made again at each drawing), tangents on pages 1
  // and 12, settings for pages 2 and 12.
  void Remplit(Fenetre& w) {
    auto* texte = new Tdessin(w.g[1].get());
    texte->x1 = 1.5;
    texte->y1 = -0.25;
    texte->NumPage = 2;
    texte->pen.couleur = 0xFF0000;
    texte->Texte = {"premi\xC3\xA8re ligne", "x = 2 \"m\"", ""};
    w.g[1]->Dessins.Add(texte);
    auto* fleche = new Tdessin(w.g[2].get());
    fleche->isTexte = false;
    fleche->x1 = 2;
    fleche->y1 = 3;
    fleche->x2 = 4;
    fleche->y2 = 5;
    fleche->MotifTexte = mtFleche;
    fleche->avecCadre = true;
    w.g[2]->Dessins.Add(fleche);
    auto* legende = new Tdessin(w.g[1].get());
    legende->Identification = identDroite;
    legende->Texte = {"y = a x"};
    w.g[1]->Dessins.Add(legende);
    for (int p : {1, 12}) {
      auto* e = new Tequivalence(1, 2, 3, 4, 7.25, 10 + p, -0.5 * p, w.g[1].get());
      e->commentaire = "Tangente " + std::to_string(p);
      e->pen.couleur = 0x00FF00;
      e->mondepH = 2;
      w.g[1]->Equivalences[p].Add(e);
    }
    for (int p : {2, 12}) {
      auto t = std::make_unique<TtransfertGraphe>();
      t->nomX[1] = "t";
      t->nomY[1] = "u";
      t->Couleur[1] = 0x123456 + p;
      t->Motif[1] = mCarre;
      t->Grad[1] = gLog;
      t->AxeInverse[1] = true;
      t->PasPoint = p;
      t->indicateur = liste.indicateurs.size() > 1 ? liste.indicateurs[1].get() : nullptr;
      w.transferts[p] = std::move(t);
    }
  }

  static TsectionGrapheVar Section() {
    TsectionGrapheVar s;
    for (int g = 1; g <= 2; ++g) {
      s.graphe[g].aEcrire = true;
      s.graphe[g].NbreOrdonnee = 1;
      s.graphe[g].ordonnee[1].nomX = "t";
      s.graphe[g].ordonnee[1].nomY = "u";
    }
    s.nbrePages = 12;
    s.grapheParPage = true;
    s.fenetre = {true, 0, 10, 20, 640, 480};
    s.ecritModeleCalc = true;
    s.ModeleCalc[12] = true;
    return s;
  }

  // The section written with the window's blocks, then opened on its first line.
  void EcritPuisOuvre(const TsectionGrapheVar& s, Fenetre& avant, TFichierTexte& r) {
    const std::string nom = (dossier / "s.kv3").string();
    {
      TFichierTexte f;
      ASSERT_TRUE(f.OuvreEcriture(nom));
      const TblocsGraphe blocs = avant.Blocs(&liste);
      EcritSection(f, s, &blocs);
      f.EcritLigne(FinSection);
      ASSERT_TRUE(f.Ferme());
    }
    ASSERT_TRUE(r.OuvreLecture(nom));
    std::string l;
    r.LitLigneAnsi(l);
  }

  // The section written, then read back into lu and w.
  void AllerRetour(const TsectionGrapheVar& s, Fenetre& avant, TsectionGrapheVar& lu, Fenetre& w) {
    TFichierTexte r;
    EcritPuisOuvre(s, avant, r);
    TblocsGraphe blocs = w.Blocs(&liste);
    LitSection(r, lu, &blocs);
    EXPECT_EQ(r.LigneLue, FinSection);
  }

  // Lines read as a section followed by "&1 Y", "y", "fin"; the line left current.
  std::string Lit(std::vector<std::string> lignes, TsectionGrapheVar& s, Fenetre& w) {
    lignes.insert(lignes.end(), {"&1 Y", "y", "fin"});
    std::string t;
    for (const auto& l : lignes) t += l + "\r\n";
    TFichierTexte f;
    f.OuvreTexte(t);
    std::string l;
    f.LitLigneAnsi(l);
    TblocsGraphe blocs = w.Blocs(&liste);
    LitSection(f, s, &blocs);
    return f.LigneLue;
  }
};

TEST_F(Blocs, Kv3AllerRetour) {
  ASSERT_GT(liste.indicateurs.size(), 1u);
  Fenetre avant;
  Remplit(avant);
  TsectionGrapheVar lu;
  Fenetre apres;
  // a tangent of page 12 already read from the page's own lines, without its world, comment or colour
  apres.g[1]->Equivalences[12].Add(new Tequivalence(1, 2, 3, 4, 7.25, 22, -6, apres.g[1].get()));
  AllerRetour(Section(), avant, lu, apres);
  EXPECT_EQ(Etat(apres), Etat(avant));
  EXPECT_EQ(apres.g[1]->Dessins.Count(), 1);  // the legend is not saved
  EXPECT_EQ(apres.g[2]->Dessins.Count(), 1);
  EXPECT_EQ(apres.g[1]->Equivalences[12].Count(), 1);  // completed, not doubled
  EXPECT_EQ(apres.transferts[2]->indicateur, liste.indicateurs[1].get());
  EXPECT_TRUE(lu.grapheParPage);
  EXPECT_EQ(lu.blocsSautes, 0);
  EXPECT_EQ(lu.blocsEndommages, 0);
  // what follows the blocks is read whole
  EXPECT_TRUE(lu.fenetre.present);
  EXPECT_EQ(lu.fenetre.hauteur, 480);
  EXPECT_TRUE(lu.ModeleCalc[12]);
  EXPECT_EQ(lu.graphe[2].ordonnee[1].nomY, "u");
}

TEST_F(Blocs, Kv3SansReglagesParPage) {
  // settings kept for pages but not in use: not written; nor are tangents of pages beyond the document
  Fenetre avant;
  Remplit(avant);
  TsectionGrapheVar s = Section();
  s.grapheParPage = false;
  s.nbrePages = 11;
  TsectionGrapheVar lu;
  Fenetre apres;
  AllerRetour(s, avant, lu, apres);
  EXPECT_FALSE(lu.grapheParPage);
  EXPECT_FALSE(apres.transferts[2] || apres.transferts[12]);
  EXPECT_EQ(apres.g[1]->Equivalences[1].Count(), 1);
  EXPECT_EQ(apres.g[1]->Equivalences[12].Count(), 0);
  EXPECT_EQ(apres.g[1]->Dessins.Count(), 1);
}

TEST_F(Blocs, SectionSansLecteurNiBlocs) {
  Fenetre avant;
  Remplit(avant);
  // written with the blocks, read by someone who does not take them: skipped by their count
  TFichierTexte r;
  EcritPuisOuvre(Section(), avant, r);
  TsectionGrapheVar lu;
  LitSection(r, lu);
  EXPECT_EQ(r.LigneLue, FinSection);
  EXPECT_EQ(lu.blocsSautes, 2 + 2 + 2);  // two annotations, two tangents, two pages
  EXPECT_FALSE(lu.grapheParPage);
  EXPECT_TRUE(lu.ModeleCalc[12]);

  // an older section, with none of the blocks: nothing added to the graphs
  Fenetre w;
  TsectionGrapheVar s;
  EXPECT_EQ(Lit({"&1 X", "t", "&1 MODELECALC", "1"}, s, w), "fin");
  EXPECT_EQ(s.graphe[1].ordonnee[1].nomX, "t");
  EXPECT_EQ(s.graphe[1].ordonnee[1].nomY, "y");
  EXPECT_EQ(Etat(w), "");
  EXPECT_FALSE(s.grapheParPage);
  EXPECT_EQ(s.blocsSautes + s.blocsEndommages, 0);
}

TEST_F(Blocs, BlocsEndommages) {
  const std::vector<std::string> dessin = {"&16 DESSIN", "1", "2", "3", "4", "3", "1 1 0 0 1 0", "0 0 1 0 0", "0",
                                           "0", "0", "1", "1", "0", "0", "Texte", "Ligne 2"};
  auto remplace = [&](int i, const char* par) {
    auto l = dessin;
    l[static_cast<size_t>(i)] = par;
    return l;
  };
  const std::vector<std::string> tangente = {"1", "2", "3", "4", "5", "1", "3", "0", "", "0"};
  auto tangenteDe = [&](const std::string& tete) {
    std::vector<std::string> l = {tete};
    l.insert(l.end(), tangente.begin(), tangente.end());
    return l;
  };
  struct Cas {
    const char* quoi;
    std::vector<std::string> lignes;
    int dessins, tangentes, pages, sautes, endommages;
  };
  const std::vector<Cas> cas = {
      {"annotation entière", dessin, 1, 0, 0, 0, 0},
      {"hauteur illisible", remplace(5, "cinq"), 0, 0, 0, 0, 1},
      {"compte plus court que les lignes fixes", {"&3 DESSIN", "1", "2", "3"}, 1, 0, 0, 0, 0},
      {"compte négatif", {"&-4 DESSIN", "&1 X", "t"}, 1, 0, 0, 0, 0},
      {"tangente de la page 12", tangenteDe("&10 TANGENTE12"), 0, 1, 0, 0, 0},
      {"tangente de la page 40", tangenteDe("&10 TANGENTE40"), 0, 0, 0, 1, 0},
      {"tangente sans page", tangenteDe("&10 TANGENTE"), 0, 0, 0, 1, 0},
      {"tangente au nombre illisible", {"&10 TANGENTE3", "1", "2", "3", "x", "5", "1", "3", "0", "", "0"}, 0, 0,
       0, 0, 1},
      {"page entière", {"&1 DEBUT PAGE2", "2", "&1 X", "t", "&1 Y", "u", "&1 FIN", "2"}, 0, 0, 1, 0, 0},
      {"page 40", {"&1 DEBUT PAGE40", "40", "&1 X", "t", "&1 FIN", "40"}, 0, 0, 0, 1, 0},
      {"page sans numéro", {"&1 DEBUT PAGE", "", "&1 X", "t", "&1 FIN", ""}, 0, 0, 0, 1, 0},
      {"monde illisible dans la page", {"&1 DEBUT PAGE2", "2", "&2 MONDE", "1", "z", "&1 FIN", "2"}, 0, 0, 0, 0, 1},
      {"page suivie d'une autre", {"&1 DEBUT PAGE2", "2", "&1 X", "t", "&1 DEBUT PAGE3", "3", "&1 X", "t",
                                   "&1 FIN", "3"}, 0, 0, 2, 0, 0},
      // without its "FIN", the page takes the blocks up to the section's end (the "Y" below is its own)
      {"page sans fin", {"&1 DEBUT PAGE2", "2", "&1 X", "t"}, 0, 0, 1, 0, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.quoi);
    Fenetre w;
    TsectionGrapheVar s;
    const std::string reste = Lit(c.lignes, s, w);
    int tangentes = 0, pages = 0;
    for (int p = 1; p <= 32; ++p) {
      tangentes += w.g[1]->Equivalences[p].Count();
      pages += w.transferts[p] ? 1 : 0;
    }
    EXPECT_EQ(w.g[1]->Dessins.Count(), c.dessins);
    EXPECT_EQ(tangentes, c.tangentes);
    EXPECT_EQ(pages, c.pages);
    EXPECT_EQ(s.blocsSautes, c.sautes);
    EXPECT_EQ(s.blocsEndommages, c.endommages);
    EXPECT_EQ(s.grapheParPage, c.pages > 0);
    // a page's own X never reaches the graph; the section's next block is read whole
    EXPECT_EQ(s.graphe[1].ordonnee[1].nomX, std::string(c.quoi) == "compte négatif" ? "t" : "");
    EXPECT_EQ(reste, "fin");
    EXPECT_EQ(s.graphe[1].ordonnee[1].nomY, std::string(c.quoi) == "page sans fin" ? "" : "y");
  }
  // a count far beyond the file: the reader stops at its end
  Fenetre w;
  TsectionGrapheVar s;
  EXPECT_EQ(Lit({"&2000000000 DESSIN", "1", "2"}, s, w), "");
  EXPECT_EQ(w.g[1]->Dessins.Count(), 0);
  EXPECT_EQ(s.blocsEndommages, 1);
}

TEST_F(Blocs, KvxAllerRetour) {
  Fenetre avant;
  Remplit(avant);
  // graph 2's annotation stays out of the element, which holds graph 1 only
  avant.g[2]->Dessins.Clear();
  for (auto& t : avant.transferts) t.reset();
  QDomDocument doc;
  QDomElement racine = doc.createElement("Graphe");
  doc.appendChild(racine);
  const TblocsGraphe ecrit = avant.Blocs(&liste);
  EcritSectionXml(racine, Section(), &ecrit);
  const QString texte = doc.toString();
  EXPECT_EQ(texte.count("<TEXTE>"), 1) << texte.toStdString();
  EXPECT_EQ(texte.count("<Tangente Page="), 2);

  QDomDocument relu;
  ASSERT_TRUE(relu.setContent(texte));
  Fenetre apres;
  apres.g[1]->Equivalences[1].Add(new Tequivalence(1, 2, 3, 4, 7.25, 11, -0.5, apres.g[1].get()));
  TblocsGraphe blocs = apres.Blocs(&liste);
  TsectionGrapheVar lu;
  LitSectionXml(relu.documentElement(), lu, &blocs);
  EXPECT_EQ(Etat(apres), Etat(avant));
  EXPECT_EQ(apres.g[1]->Equivalences[1].Count(), 1);
  EXPECT_TRUE(lu.ModeleCalc[12]);

  // tangents of a page out of range are dropped; an element without blocks adds nothing
  QDomDocument faux;
  ASSERT_TRUE(faux.setContent(QString("<Graphe><Tangente Page=\"33\"><Pente>1</Pente></Tangente>"
                                      "<Tangente Page=\"x\"/><COORD Index=\"1\"><X>t</X></COORD></Graphe>")));
  Fenetre w;
  TblocsGraphe b = w.Blocs(&liste);
  TsectionGrapheVar s;
  LitSectionXml(faux.documentElement(), s, &b);
  EXPECT_EQ(Etat(w), "");
  EXPECT_EQ(s.blocsSautes, 2);
  EXPECT_EQ(s.graphe[1].ordonnee[1].nomX, "t");
}

}  // namespace
