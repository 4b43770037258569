// The window's state through the document: a kv3 document written and read back by the document files, the kvx
// element checked by xmllint and Python's xml.etree, older and damaged sections read into the window.
#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>

#include "FenetreGraphe.h"
#include "documents/kv3/FichierKv3.h"
#include "documents/qt/FichierKvx.h"
#include "fileio/FichierTexte.h"
#include "indicateur/Indicateur.h"

namespace {

// Fixture for the tests that save the window's state and read it back. A test calls Document for
// the data, Ouvre for the window, then Reglages, which works through f and fits page 1, so both
// must come before it.
class SectionFenetre : public FenetreGraphe {
protected:
  TcodeGrandeur t = 0, x = 0, l = 0;
  void Document(int pages = 3) {
    t = Ajoute("t", "s");
    x = Ajoute("x", "m");
    l = Ajoute("λ", "mV");
    // On page p, x = (2 + p)t + 1, an exact line that a*t+b can fit, with another slope on each
    // page: on page 1, row 10 has t = 1 and x = 4.
    for (int p = 1; p <= pages; ++p)
      Page(25, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : c == x ? (2 + p) * 0.1 * r + 1 : 10 * std::sin(0.2 * r); });
  }
  // The window as the user left it: two graphs side by side, settings, a fitted model on page 1.
  void Reglages() {
    TgrapheVex& g = G();
    g.coordonnee[1].nomX = "t";
    g.coordonnee[1].nomY = "x";
    g.coordonnee[1].couleur = RGB(0, 0, 255);
    g.coordonnee[1].Motif = mCarre;
    // The round trip does not give this spline back: opening the modelling panel further down
    // changes the line kind, and the kv3 test expects LiModele.
    g.coordonnee[1].Ligne = LiSpline;
    g.coordonnee[1].Trace = {trLigne, trPoint};
    g.coordonnee[1].iMondeC = 1;
    g.coordonnee[2].nomX = "t";
    g.coordonnee[2].nomY = "λ";
    g.coordonnee[2].couleur = RGB(200, 10, 30);
    g.coordonnee[2].Motif = mLosange;
    g.coordonnee[2].iMondeC = 2;
    g.OptionGraphe = {OgQuadrillage};
    g.monde[0].zeroInclus = false;
    g.monde[1].axeInverse = true;
    g.modif.ajoute(gmXY);
    f->DeuxGraphesClick(DeuxGrVert);
    TgrapheVex& g2 = G(2);
    g2.coordonnee[1].nomX = "x";
    g2.coordonnee[1].nomY = "λ";
    g2.modif.ajoute(gmXY);
    f->sectionLue.options.niveauGris = 1.9;
    f->sectionLue.options.BandeConfiance = true;
    // The text goes in before it is validated, and is validated before the fit. The fit sets
    // ModeleCalcule on page 1, which the reading tests need in order to see a new fit posted.
    f->AfficheModelisation(true);
    f->RemplaceLignesModele({"x(t)=a*t+b"});
    f->ValideModele();
    f->LanceAjustement(true);
    Peint();
    ASSERT_TRUE(ctx().page(1).ModeleCalcule);
  }
  std::string Fichier(const char* nom) { return (temp.path() + "/" + nom).toStdString(); }
};

TEST_F(SectionFenetre, Kv3EcritPuisRelu) {
  Document();
  Ouvre();
  Reglages();
  const std::string nom = Fichier("doc.kv3");
  ASSERT_TRUE(EcritFichierKv3(nom, TsauvegardeKv3::Copie));
  // the load of the document, as the main window makes it
  f->WMVexMaj(majRaz, 0);
  // Shows that the reset emptied the graph, so the values checked after the reading come from the
  // file and not from the old state.
  EXPECT_TRUE(G().coordonnee[1].nomY.empty());
  RazDonnees();
  // LitFichierKv3 takes no argument: the name of the document to read has to be set in the context
  // first.
  ctx().NomFichierData = nom;
  ASSERT_TRUE(LitFichierKv3()) << ctx().MessageLecture;
  EXPECT_TRUE(f->configCharge);
  Courante(1);
  // Emptied just before the two updates, because the posted messages are compared as a whole list
  // further down.
  f->messagesPostes.clear();
  f->WMVexMaj(majGrandeur, 0);
  f->WMVexMaj(majFichier, 0);
  const TgrapheVex& g = G();
  EXPECT_EQ(g.coordonnee[1].nomY, "x");
  EXPECT_EQ(g.coordonnee[1].couleur, RGB(0, 0, 255));
  EXPECT_EQ(g.coordonnee[1].Motif, mCarre);
  EXPECT_EQ(g.coordonnee[1].Ligne, LiModele);  // the modelling panel draws its ordinates as models
  EXPECT_EQ(g.coordonnee[2].nomY, "λ");       // a Greek name through the 8-bit code
  EXPECT_EQ(g.coordonnee[2].couleur, RGB(200, 10, 30));
  EXPECT_EQ(g.coordonnee[2].Motif, mLosange);
  EXPECT_EQ(g.coordonnee[2].iMondeC, 2);
  EXPECT_TRUE(g.OptionGraphe.contient(OgQuadrillage));
  EXPECT_FALSE(g.monde[0].zeroInclus);
  EXPECT_TRUE(g.monde[1].axeInverse);
  EXPECT_EQ(f->nbreGraphe, DeuxGrVert);
  EXPECT_TRUE(f->DeuxGraphesVert->isChecked());
  EXPECT_EQ(G(2).coordonnee[1].nomX, "x");
  EXPECT_EQ(G(2).coordonnee[1].nomY, "λ");
  // 1.9 has no exact binary form, so this comparison accepts a difference in the last few bits
  // after the passage through the file.
  EXPECT_DOUBLE_EQ(f->sectionLue.options.niveauGris, 1.9);
  EXPECT_TRUE(f->sectionLue.options.BandeConfiance);
  EXPECT_EQ(f->memoModele->toPlainText(), "x(t)=a*t+b");
  EXPECT_TRUE(f->PanneauModeleOuvert());
  // page 1 was computed: its fit is posted, and runs
  EXPECT_EQ(f->messagesPostes, (std::vector<std::pair<int, int>>{{WM_VexCalculGraphe, 3}}));
  // Delivers the posted fit, which until now was only waiting; page 1 must be computed again
  // afterwards.
  QApplication::processEvents();
  EXPECT_TRUE(ctx().page(1).ModeleCalcule);
  Peint();
  Rendu(*f, "document-relu");
}

TEST_F(SectionFenetre, AnnotationsTangentesEtPagesDuDocument) {
  Document();
  Ouvre();
  Reglages();
  auto* texte = new Tdessin(&G());
  // 1.25 is exact in binary, so the plain equality used after the reading can hold.
  texte->x1 = 1.25;
  texte->y1 = 3;
  texte->Texte = {"maximum", "x = 4 m"};
  G().Dessins.Add(texte);
  // After the reading, the third argument must come back as x2 = 1.5 and the fifth as ve = 1.
  auto* e = new Tequivalence(0.5, 2, 1.5, 3, 1, 2.5, 0.75, &G());
  e->commentaire = "tangente";
  e->pen.couleur = RGB(0, 128, 0);
  G().Equivalences[2].Add(e);
  // The entry is an owning pointer, so the object has to be created before its fields are set.
  // After the reading the pointer is checked before anything is read through it.
  f->transferts[3] = std::make_unique<TtransfertGraphe>();
  f->transferts[3]->nomX[1] = "t";
  f->transferts[3]->nomY[1] = "λ";
  f->transferts[3]->Couleur[1] = RGB(1, 2, 3);
  f->grapheParPage = true;
  const std::string nom = Fichier("doc.kv3");
  ASSERT_TRUE(EcritFichierKv3(nom, TsauvegardeKv3::Copie));
  f->WMVexMaj(majRaz, 0);
  RazDonnees();
  ctx().NomFichierData = nom;
  ASSERT_TRUE(LitFichierKv3()) << ctx().MessageLecture;
  Courante(1);
  f->WMVexMaj(majGrandeur, 0);
  f->WMVexMaj(majFichier, 0);
  Peint();
  // An assertion and not an expectation: a wrong count must stop the test before the next lines
  // index entry 0.
  ASSERT_EQ(G().Dessins.Count(), 1);
  EXPECT_EQ(G().Dessins[0]->Texte, (std::vector<std::string>{"maximum", "x = 4 m"}));
  EXPECT_EQ(G().Dessins[0]->x1, 1.25);
  ASSERT_EQ(G().Equivalences[2].Count(), 1);  // listed by the page and by the section: one
  EXPECT_EQ(G().Equivalences[2][0]->commentaire, "tangente");
  EXPECT_EQ(G().Equivalences[2][0]->pen.couleur, RGB(0, 128, 0));
  EXPECT_EQ(G().Equivalences[2][0]->ve, 1);
  EXPECT_EQ(G().Equivalences[2][0]->x2, 1.5);  // the segment, from the page's lines
  EXPECT_TRUE(f->grapheParPage);
  ASSERT_TRUE(f->transferts[3]);
  EXPECT_EQ(f->transferts[3]->nomY[1], "λ");
  EXPECT_EQ(f->transferts[3]->Couleur[1], RGB(1, 2, 3));
}

TEST_F(SectionFenetre, KvxLuParXmllintEtPython) {
  Document();
  Ouvre();
  Reglages();
  QDomDocument doc;
  QDomElement racine = doc.createElement("Graphe");
  doc.appendChild(racine);
  // EcritConfigXML fills the element it is given. The same element serves twice: saved to disk for
  // the two outside tools, then passed directly to LitConfigXML.
  f->EcritConfigXML(racine);
  const QString nom = temp.path() + "/graphe.xml";
  {
    // The inner block closes the file at its end, which flushes it to disk before xmllint and
    // Python open it.
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(doc.toByteArray());
  }
  const Sortie lint = Execute("xmllint", {"--noout", nom});
  EXPECT_EQ(lint.code, 0) << lint.texte.toStdString();
  const Sortie py = Python(
      "import sys, xml.etree.ElementTree as E\n"
      "r = E.parse(sys.argv[1]).getroot()\n"
      "print(r.tag, [c.get('Index') for c in r.findall('COORD')], r.find('OPTIONS') is not None,\n"
      "      [m.get('Page') for m in r.findall('MODELECALC')], r.find('COORD').find('Couleur').text,\n"
      "      r.findall('COORD')[1].find('Y').text)\n",
      {nom});
  EXPECT_EQ(py.code, 0) << py.texte.toStdString();
  // RGB puts blue in the third byte, so RGB(0, 0, 255) is written as 255 × 65536 = 16711680. The
  // three pages are listed, whether fitted or not.
  EXPECT_EQ(py.texte.trimmed(), "Graphe ['1', '2'] True ['1', '2', '3'] 16711680 λ");
  // read back into a fresh window: graph 1, the blue of ordinate 1, the pages' flags
  f.reset();
  // The data were not cleared, so the quantity names held in the element still exist for the new
  // window.
  Ouvre();
  f->LitConfigXML(racine);
  EXPECT_TRUE(f->configCharge);
  EXPECT_EQ(G().coordonnee[1].couleur, RGB(0, 0, 255));
  EXPECT_EQ(G().coordonnee[2].nomY, "λ");
  EXPECT_TRUE(G().OptionGraphe.contient(OgQuadrillage));
  EXPECT_TRUE(f->ModeleCalc[1]);
  EXPECT_FALSE(f->ModeleCalc[2]);
  EXPECT_TRUE(G(2).coordonnee[1].nomY.empty());  // the kvx element holds graph 1 only
}

TEST_F(SectionFenetre, KvxEcritPuisRelu) {
  Document();
  Ouvre();
  Reglages();
  const std::string nom = Fichier("doc.kvx");
  ASSERT_TRUE(EcritFichierKvx(nom, 46000));
  // Here the whole document goes through xmllint, not just the window's element.
  EXPECT_EQ(Execute("xmllint", {"--noout", QString::fromStdString(nom)}).code, 0);
  f->WMVexMaj(majRaz, 0);
  RazDonnees();
  ASSERT_TRUE(LitFichierKvx(nom)) << ctx().MessageLecture;
  Courante(1);
  f->messagesPostes.clear();
  f->WMVexMaj(majGrandeur, 0);
  f->WMVexMaj(majFichier, 0);
  EXPECT_TRUE(f->configCharge);
  EXPECT_EQ(G().coordonnee[1].nomY, "x");
  EXPECT_EQ(G().coordonnee[1].couleur, RGB(0, 0, 255));
  EXPECT_EQ(G().coordonnee[2].nomY, "λ");
  EXPECT_TRUE(G().OptionGraphe.contient(OgQuadrillage));
  // page 1 was computed: its fit is posted
  EXPECT_EQ(f->messagesPostes, (std::vector<std::pair<int, int>>{{WM_VexCalculGraphe, 3}}));
}

TEST_F(SectionFenetre, SectionsAnciennesEtEndommageesDansLaFenetre) {
  Document(1);
  Ouvre();
  TlisteIndicateurs indicateurs;
  indicateurs.indicateurs.push_back(std::make_unique<Tindicateur>());
  // The registered list is a local object, so the pointer is set back to null at the end of the
  // test, before the list is destroyed.
  SetListeIndicateursDocument(&indicateurs);
  const double gris = f->sectionLue.options.niveauGris;
  // The number after & is the count of lines in the block. The old name must give λ with one
  // apostrophe or two. The fourth line of the options blocks is 4, then 5, and the 5 stays as
  // spline order. The £ is an 8-bit code in a literal of its own, since a 0 right after it would
  // be taken into the hex escape.
  const std::string texte =
      "&2 X\r\nt\r\nLongueur d''onde\r\n&2 Y\r\nx\r\nLongueur d'onde\r\n&2 MONDE\r\n99\r\n2\r\n&2 MOTIF\r\n255\r\n3\r\n"
      "&5 OPTIONS\r\n1\r\n0\r\n2\r\n4\r\n3\r\n&10 OPTIONSBis\r\n0\r\n0\r\n1\r\n5\r\n3\r\n0\r\n0\r\n0\r\n0\r\n999\r\n"
      "&3 MODELECALC\r\n1\r\nx\r\n1\r\n\xA3" "0 FIN\r\n";
  TFichierTexte fichier;
  fichier.OuvreTexte(texte);
  std::string premiere;
  // LitConfig starts from a line already read, so the first block header is read here.
  fichier.LitLigneAnsi(premiere);
  f->LitConfig(fichier);
  // The reading stops on the line that opens no block and leaves it as the current line for the
  // caller.
  EXPECT_EQ(fichier.LigneLue, "£0 FIN");
  const TgrapheVex& g = G();
  EXPECT_EQ(g.coordonnee[2].nomX, "λ");
  EXPECT_EQ(g.coordonnee[2].nomY, "λ");
  EXPECT_EQ(g.coordonnee[1].iMondeC, 1);  // world 99 ignored
  EXPECT_EQ(g.coordonnee[2].iMondeC, 2);
  EXPECT_EQ(g.coordonnee[2].Motif, mCarre);
  EXPECT_EQ(reglagesGraphe().ordreSpline, 5);  // the last block read: graph 2's
  EXPECT_DOUBLE_EQ(f->sectionLue.options.niveauGris, gris);  // five lines: the later options stay
  EXPECT_EQ(G(2).indicateur, nullptr);                          // beyond the list: none
  EXPECT_EQ(f->nbreGraphe, DeuxGrVert);
  // The "x" between the two 1s is not a number, yet the line after it must still reach page 3.
  EXPECT_TRUE(f->ModeleCalc[1]);
  EXPECT_TRUE(f->ModeleCalc[3]);
  SetListeIndicateursDocument(nullptr);
}

}  // namespace
