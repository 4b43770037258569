// The parameters graph in the document: its kv3 section and kvx element written by one window and read by another,
// the kvx read by Python's own XML parser, the window's place, and damaged elements that must leave the settings as
// they were.
#include <QDomDocument>
#include <QFile>
#include <cstdlib>

#include "FenetreParam.h"
#include "fileio/FichierTexte.h"

namespace {
// Tests of saving and loading the parameters graph window, run through f, the window under test,
// and G(), the graph it holds. The writing helpers turn the current settings into kv3 text or a
// kvx document. The reading helpers feed such data back, and the tests then compare G() field by
// field. LitKv3 replaces f itself, whereas LitKvx loads into whatever window f holds, so a test
// that wants a fresh reader must create it first. A load leaves majFichierEnCours set, and the
// tests send WMVexMaj(majFichier, 0) before they paint.
class SectionParam : public FenetreParam {
protected:
  void SixOrdonnees() {
    // Curves are numbered from 1, so the empty entry only fills index 0.
    const char* noms[] = {"", "k", "phi", "m", "k", "phi", "m"};
    for (int i = 1; i <= 6; ++i) {
      G().coordonnee[i].nomX = "m";
      // Names repeat from the fourth curve on, which makes two curves with the same quantity part
      // of the round trip.
      G().coordonnee[i].nomY = noms[i];
      // Curves 1 and 2 get worlds 1 and 2, and curves 3 to 6 share world 3.
      G().coordonnee[i].iMondeC = i <= 2 ? i : 3;
    }
    G().NbreOrdonnee = 6;
  }
  std::string Kv3() {
    TFichierTexte e;
    e.OuvreEcritureMemoire();
    f->EcritConfig(e);
    return e.PrendTexte();
  }
  // A second window reads the lines; the line left current.
  std::string LitKv3(const std::string& texte) {
    // The new window gets a host of its own. hote does not follow it, so it is cleared and stays
    // unusable until Ouvre() sets it again.
    f = std::make_unique<TfgrapheParam>(std::make_unique<THoteGrapheParamMemoire>());
    hote = nullptr;
    TFichierTexte l;
    // The literal is split because a hex escape takes every hex digit after it: "\xA30" would be
    // read as one oversized character. The added line stands for the next section, where the read
    // has to stop.
    l.OuvreTexte(texte + "\xA3" "0 FIN\r\n");
    std::string ligne;
    // LitConfig starts from the line already current, so the first header must be read before the
    // call.
    l.LitLigne(ligne);
    f->LitConfig(l);
    return l.LigneLue;
  }
  QDomDocument Kvx() {
    QDomDocument doc;
    QDomElement e = doc.createElement("GrapheP");
    doc.appendChild(e);
    f->EcritConfigXML(e);
    return doc;
  }
  void LitKvx(const QString& xml) {
    QDomDocument doc;
    // A failed ASSERT leaves only this helper; the calling test carries on with its checks.
    ASSERT_TRUE(doc.setContent(xml));
    f->LitConfigXML(doc.documentElement());
  }
};
}  // namespace

TEST_F(SectionParam, Kv3SixOrdonneesEtPlace) {
  DocumentMasses();
  for (int disposition : {0, 4}) {
    SCOPED_TRACE(disposition);
    Ouvre();
    hote->disposition = disposition;
    hote->place = {0, 12, 34, 500, 300};
    SixOrdonnees();
    const std::string texte = Kv3();
    // the place only in the manual layout
    EXPECT_EQ(texte.find("&5 FENETRE") != std::string::npos, disposition == 4);
    // Ending exactly here shows that the reader took as many lines as the writer announced. The
    // file holds the single byte A3, and the line comes back as UTF-8.
    EXPECT_EQ(LitKv3(texte), "£0 FIN");
    EXPECT_TRUE(f->majFichierEnCours);
    for (int i = 1; i <= 6; ++i) {
      EXPECT_EQ(G().coordonnee[i].nomX, "m") << i;
      EXPECT_EQ(G().coordonnee[i].iMondeC, i <= 2 ? i : 3) << i;
    }
    EXPECT_EQ(G().coordonnee[2].nomY, "phi");
    EXPECT_EQ(G().coordonnee[6].nomY, "m");
    // painted once the load ends: six curves
    f->resize(600, 400);
    f->show();
    // This message ends the load, and without it the window would still be in the state checked by
    // majFichierEnCours above.
    f->WMVexMaj(majFichier, 0);
    Peint();
    EXPECT_EQ(G().NbreOrdonnee, 6);
  }
  // a document that holds a place restores it whatever the layout
  LitKv3("&2 Y\r\nk\r\nphi\r\n&5 FENETRE\r\n0\r\n40\r\n50\r\n420\r\n310\r\n");
  // The window takes ownership through the unique_ptr; h is kept only to look at the host while f
  // is alive.
  auto* h = new THoteGrapheParamMemoire;
  f = std::make_unique<TfgrapheParam>(std::unique_ptr<IHoteGrapheParam>(h));
  TFichierTexte l;
  // The 5 in the header counts the lines that follow, one for each field of Tplace in order.
  l.OuvreTexte("&5 FENETRE\r\n2\r\n40\r\n50\r\n420\r\n310\r\n\xA3" "0 FIN\r\n");
  std::string ligne;
  l.LitLigne(ligne);
  f->LitConfig(l);
  // ASSERT rather than EXPECT, because the next line dereferences the optional.
  ASSERT_TRUE(h->placeImposee);
  EXPECT_EQ(*h->placeImposee, (sectiongp::Tplace{2, 40, 50, 420, 310}));
}

TEST_F(SectionParam, KvxAllerRetourLuParPython) {
  DocumentMasses();
  Ouvre();
  // Curve 1 restarts from default values, so that nothing left by Ouvre() reaches the file.
  G().coordonnee[1] = {};
  G().coordonnee[1].nomX = "m";
  G().coordonnee[1].nomY = "k";
  G().coordonnee[1].couleur = RGB(0, 0, 255);
  G().coordonnee[1].Trace = {trLigne, trPoint};
  G().coordonnee[1].Ligne = LiSpline;
  G().coordonnee[1].Motif = mCarre;
  G().coordonnee[2] = G().coordonnee[1];
  G().coordonnee[2].nomY = "phi";
  G().coordonnee[2].iMondeC = 2;
  // RGB puts red in the low byte: 10, 200, 30 are 0A, C8, 1E in hex, which gives the 0x1EC80A
  // expected by the Python check. Pure blue likewise gives 0xFF0000.
  G().coordonnee[2].couleur = RGB(10, 200, 30);
  G().NbreOrdonnee = 2;
  G().monde[2].Graduation = gLog;
  G().monde[2].zeroInclus = false;
  // Sets are stored as bit masks. The check expects 6 here, that is 2 + 4, and 3 for the two trace
  // styles, that is 1 + 2.
  G().OptionModele = {OmExtrapole, OmManuel};
  // Lines with spaces or quotes are written between double quotes with inner ones doubled, so the
  // second becomes "' l'""essai""". The third has neither and stays bare.
  f->SetMemoModele({"k = a*m + b", "' l'\"essai\"", "phi=c"});
  const QDomDocument doc = Kvx();
  QFile sortie("png/graphep.xml");
  // Opening a file for writing does not create its folder.
  QDir().mkpath("png");
  ASSERT_TRUE(sortie.open(QIODevice::WriteOnly));
  sortie.write(doc.toByteArray());
  // Closing flushes the buffer; Python opens the file by its path and must find it complete.
  sortie.close();
  // Python's parser reads what the program wrote
  const std::string py =
      "/usr/bin/python3 -c \"import xml.etree.ElementTree as E, sys; r = E.parse(sys.argv[1]).getroot(); "
      "c = r.findall('COORD'); assert [x.get('Index') for x in c] == ['1', '2']; "
      "assert [x.find('Y').text for x in c] == ['k', 'phi']; "
      "assert int(c[0].find('Couleur').text) == 0xFF0000; assert int(c[1].find('Couleur').text) == 0x1EC80A; "
      "assert c[1].find('MONDE').text == '2' and c[1].find('GRADUATION').text == '1' and c[1].find('ZERO').text == '0'; "
      "assert c[0].find('GRADUATION').text == '0' and c[0].find('LIGNE').text == '2' and c[0].find('MOTIF').text == '3'; "
      "assert int(c[0].find('TRACE').text) == 3; m = r.find('MODELE'); assert m.find('OptModele').text == '6'; "
      "t = m.find('Modelisation').text.split(chr(13)); "
      "assert t == ['\\\"k = a*m + b\\\"', '\\\"\\' l\\'\\\"\\\"essai\\\"\\\"\\\"', 'phi=c'], t\" png/graphep.xml";
  // The status is 0 only when every assert passes. XML parsers turn a raw CR into LF, so splitting
  // on chr(13) works only if the writer emits it as a character reference.
  EXPECT_EQ(std::system(py.c_str()), 0);
  // read back by another window
  f = std::make_unique<TfgrapheParam>(nullptr);
  LitKvx(doc.toString());
  EXPECT_TRUE(f->majFichierEnCours);
  EXPECT_EQ(G().coordonnee[1].couleur, RGB(0, 0, 255));
  EXPECT_EQ(G().coordonnee[1].Trace, (TsetTrace{trLigne, trPoint}));
  EXPECT_EQ(G().coordonnee[1].Ligne, LiSpline);
  EXPECT_EQ(G().coordonnee[1].Motif, mCarre);
  EXPECT_EQ(G().coordonnee[2].nomY, "phi");
  EXPECT_EQ(G().coordonnee[2].iMondeC, 2);
  EXPECT_EQ(G().coordonnee[2].couleur, RGB(10, 200, 30));
  EXPECT_EQ(G().monde[2].Graduation, gLog);
  EXPECT_FALSE(G().monde[2].zeroInclus);
  // World 1 stays linear: the logarithmic scale belongs to world 2 alone.
  EXPECT_EQ(G().monde[1].Graduation, gLin);
  EXPECT_EQ(G().OptionModele, (TsetOptionModele{OmExtrapole, OmManuel}));
  EXPECT_EQ(f->memoModele, (std::vector<std::string>{"k = a*m + b", "' l'\"essai\"", "phi=c"}));
  // The axes are found from the curve names among the quantities of the open document, before any
  // painting.
  EXPECT_EQ(G().monde[0].Axe, grandeur(IndexNom("m")));
  EXPECT_EQ(G().monde[2].Axe, grandeur(IndexNom("phi")));
}

TEST_F(SectionParam, KvxEndommage) {
  DocumentMasses();
  Ouvre();
  // These are the values that each damaged element below must leave in place.
  G().coordonnee[1].nomX = "m";
  G().coordonnee[1].nomY = "k";
  G().coordonnee[1].iMondeC = 1;
  G().coordonnee[1].Ligne = LiDroite;
  G().coordonnee[1].Motif = mCroix;
  struct Cas {
    const char* xml;
  } cas[] = {
      {"<COORD Index='7'><X>t</X><Y>y</Y></COORD>"},
      {"<COORD Index='0'><X>t</X><Y>y</Y></COORD>"},
      {"<COORD Index='un'><X>t</X><Y>y</Y></COORD>"},
      {"<COORD Index='1'><MONDE>11</MONDE><LIGNE>4</LIGNE><MOTIF>-1</MOTIF><GRADUATION>5</GRADUATION></COORD>"},
      {"<COORD Index='1'><MONDE>0</MONDE><LIGNE>x</LIGNE><MOTIF>17</MOTIF><GRADUATION>-1</GRADUATION></COORD>"},
  };
  // The first three cases aim at a curve number that is outside 1 to 6 or not a number. The last
  // two aim at curve 1 with values out of range or unreadable.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.xml);
    // The sound element comes first, so the damaged one is read over a curve already filled.
    LitKvx(QString("<GrapheP><COORD Index='1'><X>m</X><Y>k</Y></COORD>%1</GrapheP>").arg(c.xml));
    EXPECT_EQ(G().coordonnee[1].nomY, "k");
    EXPECT_EQ(G().coordonnee[1].iMondeC, 1);
    EXPECT_EQ(G().coordonnee[1].Ligne, LiDroite);
    EXPECT_EQ(G().coordonnee[1].Motif, mCroix);
    EXPECT_EQ(G().monde[1].Graduation, gLin);
    // A bad index must not spill into another curve either.
    for (int i = 2; i <= 6; ++i) EXPECT_TRUE(G().coordonnee[i].nomY.empty()) << i;
  }
  // unknown names give the default axes at the next drawing; the load goes on
  LitKvx("<GrapheP><COORD Index='1'><X>inconnue</X><Y>k</Y></COORD></GrapheP>");
  f->WMVexMaj(majFichier, 0);
  Peint();
  // The unknown "inconnue" has given way to "m", while "k", which the document knows, is kept.
  EXPECT_EQ(G().coordonnee[1].nomX, "m");
  EXPECT_EQ(G().coordonnee[1].nomY, "k");
  EXPECT_TRUE(G().grapheOK);
}
