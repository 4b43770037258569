// The graph's dialogs driven through their widgets: coordinates, manual scale, animation parameters, vector
// options, page identification and curve properties; the vectors menu and the identification labels of the
// window. Each dialog is rendered under png/ for a look.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QToolButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "FenetreGraphe.h"
#include "calc/Recalcul.h"
#include "model/Dessin.h"
#include "documents/FenetresDocument.h"
#include "indicateur/Indicateur.h"
#include "platform/BoiteCouleur.h"
#include "platform/ChoixPages.h"
#include "text/FormatNombre.h"
#include "graphvar/ui/animation/AnimParamDlg.h"
#include "graphvar/ui/dialogues/CoordonneesDlg.h"
#include "graphvar/ui/dialogues/IdentPagesDlg.h"
#include "graphvar/ui/dialogues/OptionsVitesseDlg.h"
#include "graphvar/ui/dialogues/PropCourbe.h"
#include "graphvar/ui/fenetre/TraceDefaut.h"
#include "graphvar/ui/dialogues/ZoomManuelDlg.h"

namespace {

void Choisit(QComboBox* c, int i) {
  ASSERT_GE(i, 0);
  c->setCurrentIndex(i);
  emit c->activated(i);
}
void Choisit(QComboBox* c, const QString& texte) { Choisit(c, c->findText(texte)); }
void Clic(QAbstractButton* b) {
  ASSERT_TRUE(b->isVisibleTo(b->window()) && b->isEnabled()) << b->objectName().toStdString();
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}
void ClicOnglet(QTabBar* t, int i) { QTest::mouseClick(t, Qt::LeftButton, {}, t->tabRect(i).center()); }

std::vector<std::string> Noms(const TstrListe& l) { return {l.begin(), l.end()}; }

class Dialogues : public FenetreGraphe {
protected:
  TcodeGrandeur t = 0, x = 0, y = 0, U = 0, I = 0;
  static constexpr double R = 2, omega = 2 * M_PI;
  // t in s, a circle x, y in m of radius R at omega, U in V, I in A.
  void Document(int n = 100, int pages = 1) {
    t = Ajoute("t", "s");
    x = Ajoute("x", "m");
    y = Ajoute("y", "m");
    U = Ajoute("U", "V");
    I = Ajoute("I", "A");
    for (int p = 1; p <= pages; ++p)
      Page(n, [&](TcodeGrandeur c, int r) {
        const double s = 0.01 * r;
        return c == t ? s : c == x ? R * std::cos(omega * s) : c == y ? R * std::sin(omega * s) : c == U ? 1 + r : 0.02 * r + p;
      });
    Courante(1);
  }
  // The next modal dialog of type D runs action, then closes with OK (or cancel); message boxes answer Yes.
  template <class D>
  void Pendant(std::function<void(D&)> action, bool ok = true) {
    DefinitPuitsDialogues([this, action, ok](QDialog& d) {
      if (auto* b = qobject_cast<QMessageBox*>(&d)) {
        boites.push_back(b->text());
        QTimer::singleShot(0, b, [b] { b->accept(); });
        return;
      }
      D* cible = dynamic_cast<D*>(&d);
      QTimer::singleShot(0, &d, [&d, cible, action, ok] {
        if (cible) action(*cible);
        if (ok) d.accept();
        else d.reject();
      });
    });
  }
  TFcoordonneesPhys& Coordonnees() {
    TFcoordonneesPhys& d = f->Fcoordonnees();
    d.Transfert.AssignEntree(G());
    d.Agraphe = &G();
    d.modeleEnCours = d.modelePermis = false;
    d.show();
    return d;
  }
};

// ---------------------------------------------------------------------------------------------------------------
// coordinates

TEST_F(Dialogues, CoordonneesAllerRetourAvecLeGraphe) {
  Document();
  Ouvre();
  TFcoordonneesPhys& d = Coordonnees();
  ASSERT_EQ(d.TabCourbes->count(), 4);  // x and y in m on world 1, U in V on world 2, I in A without scale
  EXPECT_EQ(d.TabCourbes->tabText(0), "x=f(t)");
  EXPECT_EQ(d.TabCourbes->tabText(2), "U=f(t)");
  EXPECT_EQ(Noms(d.ListeVar), (std::vector<std::string>{"t", "x", "y", "U", "I"}));
  EXPECT_TRUE(d.AbscisseUniqueCB->isChecked());
  EXPECT_TRUE(d.SuperPagesCB->isHidden());  // one page
  Rendu(d, "coordonnees");
  // OK with nothing changed gives the graph its own settings back
  const TtransfertGraphe avant = d.Transfert;
  Clic(d.OKBtn);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(d.Transfert.nomX[i], avant.nomX[i]);
    EXPECT_EQ(d.Transfert.nomY[i], avant.nomY[i]);
    EXPECT_EQ(d.Transfert.iMonde[i], avant.iMonde[i]) << i;
  }
  // the second curve shows I, the grid is drawn, the X axis reversed on the Astronomie tab
  d.show();
  ClicOnglet(d.TabCourbes, 1);
  EXPECT_EQ(d.CourbeCourante, 2);
  EXPECT_EQ(d.RepresentationGB->title(), "Options de représentation de y(t)");
  Choisit(d.ListeY, "I");
  EXPECT_EQ(d.TabCourbes->tabText(1), "I=f(t)");
  Clic(d.QuadrillageCB);
  Clic(d.OKBtn);
  d.Transfert.AssignSortie(G());
  EXPECT_EQ(G().coordonnee[2].nomY, "I");
  EXPECT_TRUE(G().OptionGraphe.contient(OgQuadrillage));
  // through the window's button: the copy goes back to the graph on OK only
  Pendant<TFcoordonneesPhys>([](TFcoordonneesPhys& c) { Choisit(c.ListeY, "U"); }, false);
  QTest::mouseClick(f->CoordonneesBtn, Qt::LeftButton);
  EXPECT_EQ(G().coordonnee[1].nomY, "x");
  Pendant<TFcoordonneesPhys>([](TFcoordonneesPhys& c) { Choisit(c.ListeY, "U"); });
  QTest::mouseClick(f->CoordonneesBtn, Qt::LeftButton);
  Peint();
  EXPECT_EQ(G().coordonnee[1].nomY, "U");
  EXPECT_TRUE(G().grapheOK);
}

TEST_F(Dialogues, CoordonneesAjoutEtSuppressionDeCourbes) {
  Document();
  Ouvre();
  TFcoordonneesPhys& d = f->Fcoordonnees();
  d.Transfert = TtransfertGraphe();
  d.Transfert.nomX[1] = "t";
  d.Transfert.nomY[1] = "x";
  for (int i = 2; i <= MaxOrdonnee; ++i) d.Transfert.nomY[i].clear();
  d.show();
  ASSERT_EQ(d.TabCourbes->count(), 1);
  EXPECT_TRUE(d.SupprimeBtn->isHidden());
  // each new curve: the first quantity no curve shows, on the axis of its unit, else a free side, else none;
  // once every variable is shown, entry 1 of the list
  const struct {
    const char* y;
    int monde;
  } ajouts[] = {{"y", 1}, {"U", 2}, {"I", 3}, {"x", 1}, {"x", 1}};
  int n = 1;
  for (const auto& a : ajouts) {
    Clic(d.AjouteBtn);
    ++n;
    ASSERT_EQ(d.TabCourbes->count(), n);
    EXPECT_EQ(d.CourbeCourante, n);
    EXPECT_EQ(d.Transfert.nomY[n], a.y) << n;
    EXPECT_EQ(d.Transfert.nomX[n], "t");
    EXPECT_EQ(d.Transfert.iMonde[n], a.monde) << n;
    EXPECT_EQ(d.MondeCB->currentIndex(), std::min(a.monde, 3) - 1);
  }
  EXPECT_TRUE(d.AjouteBtn->isHidden());  // six curves
  // deleting the second curve moves the next ones up
  ClicOnglet(d.TabCourbes, 1);
  Clic(d.SupprimeBtn);
  ASSERT_EQ(d.TabCourbes->count(), 5);
  EXPECT_EQ(d.CourbeCourante, 1);
  const char* restent[] = {"x", "U", "I", "x", "x"};
  const int mondes[] = {1, 2, 3, 1, 1};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(d.Transfert.nomY[i], restent[i - 1]);
    EXPECT_EQ(d.Transfert.iMonde[i], mondes[i - 1]);
  }
  EXPECT_FALSE(d.AjouteBtn->isHidden());
  while (d.TabCourbes->count() > 1) Clic(d.SupprimeBtn);
  EXPECT_TRUE(d.SupprimeBtn->isHidden());
  // OK empties the slots after the last tab; a single curve on the right-hand side goes to the left
  d.Transfert.iMonde[1] = 2;
  Clic(d.OKBtn);
  EXPECT_EQ(d.Transfert.nomY[2], "");
  EXPECT_EQ(d.Transfert.iMonde[1], 1);
}

TEST_F(Dialogues, CoordonneesMondesAuValidation) {
  Document(100, 2);
  Ouvre();
  const struct {
    bool analyseur, superpose;
    std::array<int, 3> avant, apres;
  } cas[] = {
      {true, false, {1, 1, 2}, {1, 2, 3}},   // separate curves: one world each
      {true, true, {1, 3, 3}, {1, 3, 4}},    // superposed pages: as chosen, those without scale apart
      {false, false, {1, 3, 3}, {1, 3, 4}},  // the same without the analyser
  };
  for (const auto& c : cas) {
    TFcoordonneesPhys& d = f->Fcoordonnees();
    d.Transfert = TtransfertGraphe();
    const char* noms[] = {"x", "U", "I"};
    for (int i = 1; i <= 3; ++i) {
      d.Transfert.nomX[i] = "t";
      d.Transfert.nomY[i] = noms[i - 1];
      d.Transfert.iMonde[i] = c.avant[static_cast<size_t>(i - 1)];
    }
    for (int i = 4; i <= MaxOrdonnee; ++i) d.Transfert.nomY[i].clear();
    d.show();
    ASSERT_FALSE(d.SuperPagesCB->isHidden());  // two pages
    if (c.analyseur != d.AnalyseurCB->isChecked()) Clic(d.AnalyseurCB);
    if (c.superpose != d.SuperPagesCB->isChecked()) Clic(d.SuperPagesCB);
    EXPECT_EQ(d.PagesGB->isHidden(), !c.superpose);
    if (c.analyseur) {
      EXPECT_TRUE(d.AbscisseUniqueCB->isChecked());
      EXPECT_TRUE(d.PolaireCB->isHidden());
      EXPECT_FALSE(d.MemeEchelleCB->isHidden());
    }
    Clic(d.OKBtn);
    for (int i = 1; i <= 3; ++i)
      EXPECT_EQ(d.Transfert.iMonde[i], c.apres[static_cast<size_t>(i - 1)]) << c.analyseur << c.superpose << i;
    EXPECT_EQ(d.Transfert.optionGr.contient(OgAnalyseurLogique), c.analyseur);
    EXPECT_EQ(d.Transfert.SuperposePage, c.superpose);
  }
}

TEST_F(Dialogues, CoordonneesNomsDisparusEtSeparateur) {
  Document();
  const TcodeGrandeur m0 = Ajoute("m0", "kg", Constante);
  ASSERT_NE(m0, grandeurInconnue);
  Ouvre();
  TFcoordonneesPhys& d = f->Fcoordonnees();
  d.Transfert = TtransfertGraphe();
  d.Transfert.nomX[1] = "t";
  d.Transfert.nomY[1] = "parti";  // a name that no longer exists: entry 1
  d.Transfert.nomX[2] = "t";
  d.Transfert.nomY[2] = "disparu";  // no tab
  d.Transfert.nomX[3] = "";
  d.Transfert.nomY[3] = "I";  // takes the common abscissa
  for (int i = 4; i <= MaxOrdonnee; ++i) d.Transfert.nomY[i].clear();
  d.show();
  EXPECT_EQ(Noms(d.ListeVar),
            (std::vector<std::string>{"t", "x", "y", "U", "I", std::string(SeparateurListe), "Cte:m0"}));
  ASSERT_EQ(d.TabCourbes->count(), 2);
  EXPECT_EQ(d.TabCourbes->tabText(0), "x=f(t)");
  EXPECT_EQ(d.TabCourbes->tabText(1), "I=f(t)");
  // the separator selects the entry above it; a constant loses its prefix
  Choisit(d.ListeY, 5);
  EXPECT_EQ(d.Transfert.nomY[1], "I");
  EXPECT_EQ(d.ListeY->currentIndex(), 4);
  Choisit(d.ListeY, 6);
  EXPECT_EQ(d.Transfert.nomY[1], "m0");
  EXPECT_EQ(d.TabCourbes->tabText(0), "m0=f(t)");
  // with a single abscissa a new X goes to every curve
  Choisit(d.ListeX, "U");
  EXPECT_EQ(d.Transfert.nomX[2], "U");
  EXPECT_EQ(d.TabCourbes->tabText(1), "I=f(U)");
  d.reject();
}

TEST_F(Dialogues, CoordonneesLignesIndisponibles) {
  Document(3000);
  Ouvre();
  TFcoordonneesPhys& d = Coordonnees();
  if (!d.LigneCB->isChecked()) Clic(d.LigneCB);
  ASSERT_FALSE(d.LigneRG->isHidden());
  auto* m = qobject_cast<QStandardItemModel*>(d.LigneRG->model());
  ASSERT_TRUE(m);
  const QColor gris = d.palette().color(QPalette::Disabled, QPalette::Text);
  // no model and 3000 rows: "Modèle" and "Lissage" are grey and fall back to segments
  EXPECT_EQ(m->item(LiModele)->foreground().color(), gris);
  EXPECT_EQ(m->item(LiSpline)->foreground().color(), gris);
  EXPECT_NE(m->item(LiSinc)->foreground().color(), gris);
  for (int l : {LiModele, LiSpline}) {
    Choisit(d.LigneRG, l);
    EXPECT_EQ(d.Transfert.Ligne[1], LiDroite) << l;
    EXPECT_EQ(d.LigneRG->currentIndex(), LiDroite);
  }
  // Shannon's interpolation is there, and forces the points
  Choisit(d.LigneRG, LiSinc);
  EXPECT_EQ(d.Transfert.Ligne[1], LiSinc);
  EXPECT_TRUE(d.PointCB->isChecked());
  // a model in progress: line and points forced, drawn by the model, until "Sans modélisation"
  d.modeleEnCours = d.modelePermis = true;
  d.MajCourbe();
  EXPECT_EQ(d.Transfert.Ligne[1], LiModele);
  EXPECT_FALSE(d.LigneCB->isEnabled());
  EXPECT_EQ(d.LigneCB->toolTip(), "Obligatoire (modélisation en cours)");
  Clic(d.SansModeleBtn);
  EXPECT_FALSE(d.modeleEnCours);
  EXPECT_TRUE(d.LigneCB->isEnabled());
  EXPECT_TRUE(d.SansModeleBtn->isHidden());
  d.reject();
}

TEST_F(Dialogues, CoordonneesLissageSousDeuxMilleLignes) {
  Document(200);
  Ouvre();
  TFcoordonneesPhys& d = Coordonnees();
  if (!d.LigneCB->isChecked()) Clic(d.LigneCB);
  if (d.PointCB->isChecked()) Clic(d.PointCB);
  Choisit(d.LigneRG, LiSpline);
  EXPECT_EQ(d.Transfert.Ligne[1], LiSpline);
  EXPECT_TRUE(d.PointCB->isChecked());
  EXPECT_FALSE(d.OrdreLissageSE->isHidden());
  d.OrdreLissageSE->setValue(5);
  Clic(d.OKBtn);
  EXPECT_EQ(reglagesGraphe().ordreSpline, 5);
}

TEST_F(Dialogues, CoordonneesPolaireEtGrapheDesParametres) {
  Document(100, 2);
  Ouvre();
  TFcoordonneesPhys& d = Coordonnees();
  EXPECT_FALSE(d.SuperPagesCB->isHidden());
  Choisit(d.ListeX, "y");  // y against x, both in m: orthonormal axes are possible
  Choisit(d.ListeY, "x");
  EXPECT_FALSE(d.OrthonormeCB->isHidden());
  d.Transfert.ZeroPolaire = 3;
  Clic(d.PolaireCB);
  EXPECT_TRUE(d.OrthonormeCB->isChecked());
  EXPECT_FALSE(d.OrthonormeCB->isEnabled());
  EXPECT_TRUE(d.AnalyseurCB->isHidden());
  EXPECT_TRUE(d.MemeZeroCB->isHidden());
  EXPECT_FALSE(d.MinidBEdit->isHidden());
  EXPECT_EQ(d.MinidBEdit->value(), 3);
  EXPECT_EQ(d.MinidBEdit->toolTip(), "Zéro");
  EXPECT_EQ(d.OrdonneeGB->title(), "Rayon");
  d.MinidBEdit->setValue(-4);
  EXPECT_EQ(d.Transfert.ZeroPolaire, -4);
  Clic(d.OKBtn);
  EXPECT_TRUE(d.Transfert.optionGr.contient(OgPolaire));
  EXPECT_TRUE(d.Transfert.optionGr.contient(OgOrthonorme));
  // a decibel axis shows its floor
  d.show();
  Clic(d.PolaireCB);
  Choisit(d.GraduationY, "décibel");
  EXPECT_EQ(d.Transfert.Grad[1], gdB);
  EXPECT_FALSE(d.MinidBEdit->isHidden());
  EXPECT_FALSE(d.OrthonormeCB->isEnabled());  // a non-linear axis
  d.reject();
  // the parameters graph never superposes pages and draws no vectors
  d.ListeConst = true;
  d.show();
  EXPECT_TRUE(d.SuperPagesCB->isHidden());
  EXPECT_FALSE(d.VitesseCB->isEnabled());
  EXPECT_EQ(d.VitesseCB->toolTip(), "Non prévu dans le graphe des paramètres");
  d.reject();
  d.ListeConst = false;
}

TEST_F(Dialogues, CoordonneesVitesseCreeLesGrandeurs) {
  Document();
  Ouvre();
  TFcoordonneesPhys& d = f->Fcoordonnees();
  d.Transfert.AssignEntree(G());
  d.Transfert.nomX[1] = "t";
  d.show();
  // X is the time: no vectors
  EXPECT_FALSE(d.VitesseCB->isEnabled());
  EXPECT_FALSE(d.CoordIncorrectLabel->isHidden());
  EXPECT_EQ(d.VitesseCB->toolTip(), "Les coordonnées doivent être différentes de la première colonne (temps?)");
  d.reject();
  d.Transfert.nomX[1] = "x";
  d.Transfert.nomY[1] = "y";
  d.show();
  if (!d.DetailBtn->isChecked()) Clic(d.DetailBtn);
  d.DetailPC->setCurrentIndex(TFcoordonneesPhys::odMecanique);
  ASSERT_TRUE(d.VitesseCB->isEnabled());
  EXPECT_TRUE(d.CoordIncorrectLabel->isHidden());
  Clic(d.VitesseCB);
  EXPECT_EQ(hote->lignes, (std::vector<std::string>{"vx=Diff(x,t)", "vy=Diff(y,t)", "v=sqrt(vx^2+vy^2)"}));
  EXPECT_TRUE(d.VitesseCB->isChecked());
  EXPECT_TRUE(d.Transfert.Trace[1].contient(trVitesse));
  EXPECT_NE(IndexNom("v"), grandeurInconnue);
  Clic(d.AccelerationCB);
  ASSERT_EQ(hote->lignes.size(), 6u);
  EXPECT_EQ(hote->lignes[3], "ax=Diff(vx,t)");
  EXPECT_EQ(hote->lignes[5], "a=sqrt(ax^2+ay^2)");
  EXPECT_TRUE(d.AccelerationCB->isChecked());
  // leaving the Mécanique tab drops the vectors
  d.DetailPC->setCurrentIndex(TFcoordonneesPhys::odTexte);
  EXPECT_FALSE(d.Transfert.Trace[1].contient(trVitesse));
  d.reject();
}

TEST_F(Dialogues, TraceParDefautSelonLeContexte) {
  const TsetTrace L{trLigne}, P{trPoint}, LP{trLigne, trPoint};
  const struct {
    TcontexteTrace contexte;
    bool simulation;
    int option, nmes;
    TsetTrace trace;
    Tligne ligne;
  } cas[] = {
      {ctFenetre, true, 1, 10, L, LiDroite},        {ctFenetre, false, 0, 10, L, LiDroite},
      {ctFenetre, false, 1, 5000, P, LiSinc},       {ctFenetre, false, 2, 10, LP, LiSpline},
      {ctCoordonnees, false, 1, 256, P, LiSinc},    {ctCoordonnees, false, 1, 257, L, LiDroite},
      {ctCoordonnees, true, 2, 10, L, LiDroite},    {ctCoordonnees, false, 2, 10, LP, LiSpline},
      {ctAnimationTemps, false, 1, 10, P, LiSinc},  {ctAnimation, false, 1, 10, LP, LiSpline},
  };
  for (const auto& c : cas) {
    reglagesGraphe().tracePointDefaut = c.option;
    Tligne l = LiSinc;  // left alone unless the rule says
    EXPECT_EQ(TraceDefaut(c.contexte, c.simulation, c.nmes, l), c.trace) << c.contexte << c.option << c.nmes;
    EXPECT_EQ(l, c.ligne) << c.contexte << c.option << c.nmes;
  }
}

TEST_F(Dialogues, CoordonneesIndicateursEtDialoguesVoisins) {
  Document(100, 2);
  TlisteIndicateurs liste;
  liste.indicateurs.push_back(std::make_unique<Tindicateur>());
  liste.indicateurs.push_back(std::make_unique<Tindicateur>("Hélianthine", 3.7, 1, couleurs::jaune, couleurs::rouge));
  SetListeIndicateursDocument(&liste);
  Ouvre();
  TFcoordonneesPhys& d = Coordonnees();
  // indicators known: the Chimie tab, the chosen one goes to the graph and the page at once
  ASSERT_TRUE(d.DetailPC->isTabEnabled(TFcoordonneesPhys::odChimie));
  ASSERT_EQ(d.IndicateurCombo->count(), 2);
  EXPECT_TRUE(d.IndicateurCombo->itemText(1).startsWith("Hélianthine ("));
  if (!d.DetailBtn->isChecked()) Clic(d.DetailBtn);
  d.DetailPC->setCurrentIndex(TFcoordonneesPhys::odChimie);
  Clic(d.IndicateurCB);
  EXPECT_FALSE(d.IndicateurCombo->isHidden());
  Choisit(d.IndicateurCombo, 1);
  EXPECT_EQ(G().indicateur, liste.indicateurs[1].get());
  EXPECT_EQ(ctx().page(1).indicateurP, liste.indicateurs[1].get());
  EXPECT_TRUE(d.Transfert.Trace[1].contient(trIndicateur));
  // the page selection, the colours and the indicators' own dialog are asked of the rest of the program
  Clic(d.SuperPagesCB);
  choixPagesParDefaut().demandes.clear();
  Clic(d.SelectionBtn);
  ASSERT_EQ(choixPagesParDefaut().demandes.size(), 1u);
  EXPECT_EQ(choixPagesParDefaut().demandes[0].legende, "Choix des pages affichées sur le graphe");
  EXPECT_FALSE(choixPagesParDefaut().demandes[0].appelPrint);
  Clic(d.OptionsBtn);
  EXPECT_EQ(hote->optionsCouleurs, 1);
  EXPECT_EQ(d.DetailPC->currentIndex(), TFcoordonneesPhys::odChimie);
  Clic(d.ConfigIndicateurBtn);
  EXPECT_EQ(hote->configIndicateurs, 1);
  // the pages' marking: by colour, the colour list edits the active page's colour
  Clic(d.findChild<QRadioButton*>("ReperePage2"));
  EXPECT_EQ(d.CommentaireEdit->text(), "1/2");
  Clic(d.PageSuivBtn);
  EXPECT_EQ(d.CommentaireEdit->text(), "2/2");
  EXPECT_EQ(d.CouleurCombo->couleur(), reglagesGraphe().couleurPages[2]);
  Rendu(d, "coordonnees-pages");
  Clic(d.OKBtn);
  EXPECT_EQ(reglagesGraphe().reperePage, 2);
  EXPECT_TRUE(d.Transfert.SuperposePage);
  SetListeIndicateursDocument(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// manual scale

// Types text in cell (row, column) as the user does, and leaves the cell with Return.
void Tape(TZoomManuelDlg& d, int ligne, int colonne, const QString& texte) {
  d.MinMaxGrid->setCurrentCell(ligne, colonne);
  d.MinMaxGrid->editItem(d.MinMaxGrid->item(ligne, colonne));
  QLineEdit* e = nullptr;
  for (QLineEdit* l : d.MinMaxGrid->viewport()->findChildren<QLineEdit*>())
    if (l->isVisible()) e = l;
  ASSERT_TRUE(e) << ligne << "," << colonne;
  e->selectAll();
  QTest::keyClicks(e, texte);
  QTest::keyClick(e, Qt::Key_Return);
}

TEST_F(Dialogues, EchelleManuelleSelonLaGraduation) {
  Document();
  Ouvre();
  const struct {
    Tgraduation grad;
    const char *mini, *maxi;
    double minDefaut, maxDefaut, miniMonde, maxiMonde;
  } cas[] = {
      {gLin, "-2", "3", -2, 3, -2, 3},
      {gLog, "1", "1000", 1, 1000, 0, 3},           // the world holds log10
      {gInv, "2", "4", 2, 4, 0.25, 0.5},            // and the inverses
      {gdB, "-20", "0", 0.1, 1, -20, 0},            // amplitudes 10^(v/20)
  };
  for (const auto& c : cas) {
    TgrapheVex& g = G();
    g.monde[1].Graduation = c.grad;
    TZoomManuelDlg& d = f->ZoomManuelDlg();
    d.Echelle = &g;
    d.show();
    ASSERT_GE(d.Ligne[1], 1);
    const int r = d.Ligne[1];
    Tape(d, r, 1, c.mini);
    Tape(d, r, 2, c.maxi);
    Clic(d.OKBtn);
    EXPECT_NEAR(g.monde[1].minDefaut, c.minDefaut, 1e-12) << c.grad;
    EXPECT_NEAR(g.monde[1].maxDefaut, c.maxDefaut, 1e-12) << c.grad;
    EXPECT_NEAR(g.monde[1].mini, c.miniMonde, 1e-12) << c.grad;
    EXPECT_NEAR(g.monde[1].maxi, c.maxiMonde, 1e-12) << c.grad;
    EXPECT_TRUE(g.useDefault);
    // shown again as typed
    if (c.grad == gLog || c.grad == gLin) {
      d.show();
      EXPECT_EQ(d.MinMaxGrid->item(r, 2)->text().toStdString(), formatReel(c.maxDefaut));
      d.reject();
    }
  }
}

TEST_F(Dialogues, EchelleManuelleDivisionsEtPlageTropEtroite) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  TZoomManuelDlg& d = f->ZoomManuelDlg();
  d.Echelle = &g;
  d.show();
  Rendu(d, "echelle-manuelle");
  // t on world 0: no time row
  EXPECT_EQ(d.LigneTemps, -1);
  EXPECT_EQ(d.MinMaxGrid->item(0, 1)->text(), "Minimum");
  EXPECT_EQ(d.MinMaxGrid->item(d.Ligne[0], 0)->text(), "t");
  // divisions can be typed once the graduation is by hand
  Clic(d.AutoTickCB);
  EXPECT_FALSE(d.AutoTickCB->isChecked());
  const double mini1 = g.monde[1].mini, maxi1 = g.monde[1].maxi;
  const int r0 = d.Ligne[0], r1 = d.Ligne[1], r2 = d.Ligne[2];
  Tape(d, r0, 1, "0");
  Tape(d, r0, 2, "10");
  Tape(d, r0, 3, "2");
  Tape(d, r0, 4, "0");  // 0 division: 1
  Tape(d, r1, 1, "100");
  Tape(d, r1, 2, "100,5");  // within 1 %: left as it was
  Tape(d, r1, 4, "9");      // 9: 5
  Tape(d, r2, 4, "2,5");    // not a whole number: 2
  Tape(d, r2, 3, "abc");    // letters refused: the step stays
  Clic(d.OKBtn);
  EXPECT_FALSE(g.AutoTick);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 0);
  EXPECT_DOUBLE_EQ(g.monde[0].maxi, 10);
  EXPECT_EQ(g.monde[0].Nticks, 1);
  EXPECT_DOUBLE_EQ(g.monde[0].deltaAxe, 2);
  EXPECT_DOUBLE_EQ(g.monde[1].mini, mini1);
  EXPECT_DOUBLE_EQ(g.monde[1].maxi, maxi1);
  EXPECT_EQ(g.monde[1].Nticks, 5);
  EXPECT_EQ(g.monde[2].Nticks, 2);
  for (const auto& m : g.monde) EXPECT_FALSE(m.zeroInclus);
  // "Echelle Auto." frees the scale and answers 7 to the window
  d.show();
  ASSERT_FALSE(d.ZoomAutoBtn->isHidden());
  Clic(d.ZoomAutoBtn);
  EXPECT_EQ(d.result(), TZoomManuelDlg::EchelleAuto);
  EXPECT_FALSE(g.useDefault);
  EXPECT_TRUE(g.AutoTick);
  // cancel changes nothing, not even the graduation box
  d.show();
  Clic(d.AutoTickCB);
  Tape(d, r0, 1, "-50");
  Clic(d.CancelBtn);
  EXPECT_TRUE(g.AutoTick);
  EXPECT_DOUBLE_EQ(g.monde[0].mini, 0);
}

TEST_F(Dialogues, EchelleManuelleLigneDuTemps) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  for (int i = 1; i <= MaxOrdonnee; ++i) {
    g.coordonnee[i].nomX = "x";
    g.coordonnee[i].codeX = x;
  }
  g.NbreOrdonnee = 1;
  g.coordonnee[1].nomY = "y";
  g.modif.ajoute(gmXY);
  f->RedessineGraphe(1);
  Peint();
  g.MiniTemps = 0;
  g.MaxiTemps = 1;
  // through the window's button, as the user does
  Pendant<TZoomManuelDlg>([](TZoomManuelDlg& d) {
    ASSERT_GT(d.LigneTemps, 0);
    EXPECT_EQ(d.MinMaxGrid->item(d.LigneTemps, 0)->text(), "t (Mod)");
    EXPECT_EQ(d.MinMaxGrid->item(d.LigneTemps, 3)->text(), "");
    Tape(d, d.LigneTemps, 2, "5");
  });
  QTest::mouseClick(f->ZoomManuelBtn, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(g.MaxiTemps, 5);
  EXPECT_TRUE(g.monde[0].defini);
}

// ---------------------------------------------------------------------------------------------------------------
// animation parameters

TparamAnimation Param(double debut, double fin, double pas, bool log, double valeur = 0, bool actif = true) {
  TparamAnimation p{};
  p.nomA = "k";
  p.DebutA = debut;
  p.FinA = fin;
  p.PasA = pas;
  p.VariationLog = log;
  p.ValeurA = valeur;
  p.Active = actif;
  return p;
}

TEST_F(Dialogues, ReglesDesParametresDAnimation) {
  const double nan = std::nan("");
  const struct {
    TparamAnimation p;
    double debut, fin, pas, valeur;
    bool message;
  } cas[] = {
      {Param(1, 1000, 1, true, 10), 1, 1000, 1.05, 10, false},
      {Param(-2, -200, 1.1, true, 50), 2, 200, 1.1, 50, false},
      {Param(0, 50, 2, true, 1), 0.5, 50, std::pow(10.0, 1.0 / 4096), 1, true},
      {Param(0, 10, 0.001, false, 3), 0, 10, 10.0 / 8192, 3, false},
      {Param(0, 10, 6, false, 3), 0, 10, 2, 3, false},
      {Param(10, 0, -1, false, 3), 0, 10, 1, 3, false},
      {Param(5, 5, 1.2, true, 5), 5, 5, 1, 5, false},
      {Param(5, 5, 1, false, 5), 5, 5, 0, 5, false},
      {Param(0, 10, 1, false, 12), 0, 10, 1, 10, false},
      {Param(0, 10, 1, false, -3), 0, 10, 1, 0, false},
      {Param(2, 10, 1, false, nan), 2, 10, 1, 2, false},
  };
  for (const auto& c : cas) {
    TparamAnimation p = c.p;
    const std::string m = ValideParamAnimation(&p, 1);
    EXPECT_NEAR(p.DebutA, c.debut, 1e-12) << c.p.DebutA << " " << c.p.FinA;
    EXPECT_NEAR(p.FinA, c.fin, 1e-12);
    EXPECT_NEAR(p.PasA, c.pas, 1e-12) << c.p.DebutA << " " << c.p.FinA << " " << c.p.PasA;
    EXPECT_NEAR(p.ValeurA, c.valeur, 1e-12);
    EXPECT_EQ(m, c.message ? "Remplissage exponentiel avec valeur <= 0" : "");
  }
  // every parameter inactive: the last one becomes active
  TparamAnimation deux[2] = {Param(0, 1, 0.1, false, 0, false), Param(0, 1, 0.1, false, 0, false)};
  ValideParamAnimation(deux, 2);
  EXPECT_FALSE(deux[0].Active);
  EXPECT_TRUE(deux[1].Active);
  // 1 -> 1000 in steps of 1.05: about 141.6 steps
  EXPECT_NEAR(std::log10(1000.0) / std::log10(1.05), 141.6, 0.05);
}

TEST_F(Dialogues, DialogueDAnimation) {
  Document();
  Ouvre();
  TparamAnimation p[2] = {Param(0, 10, 1, false, 5), Param(1, 100, 1.1, true, 10)};
  p[0].nomA = "a";
  p[1].nomA = "b";
  TAnimParamDlg& d = f->AnimParamDlg();
  d.Charge(p, 2);
  d.show();
  ASSERT_EQ(d.ParamGrid->rowCount(), 3);
  EXPECT_EQ(d.ParamGrid->item(0, 4)->text(), "Actif");
  EXPECT_EQ(d.ParamGrid->item(2, 0)->text(), "b");
  EXPECT_EQ(d.ParamGrid->item(2, 5)->text(), "Oui");
  Rendu(d, "animation");
  // the toggles act at once; a typed range is kept only by OK
  auto clicCellule = [&](int l, int c) {
    const QRect r = d.ParamGrid->visualItemRect(d.ParamGrid->item(l, c));
    QTest::mouseClick(d.ParamGrid->viewport(), Qt::LeftButton, {}, r.center());
  };
  clicCellule(1, 4);
  clicCellule(1, 5);
  d.ParamGrid->item(1, 2)->setText("20");
  Clic(d.DesactiveBtn);
  EXPECT_FALSE(p[0].Active);
  EXPECT_TRUE(p[0].VariationLog);
  EXPECT_EQ(p[0].FinA, 10);
  d.show();
  EXPECT_EQ(d.ParamGrid->item(1, 4)->text(), "Non");
  clicCellule(1, 5);
  d.ParamGrid->item(1, 2)->setText("20");
  Clic(d.BitBtn1);
  EXPECT_FALSE(p[0].VariationLog);
  EXPECT_EQ(p[0].FinA, 20);
  EXPECT_TRUE(boites.empty());
}

// ---------------------------------------------------------------------------------------------------------------
// vector options

TEST_F(Dialogues, OptionsDesVecteurs) {
  Document();
  const TcodeGrandeur v1 = Ajoute("v1", "m/s"), v2 = Ajoute("v2", "m/s");
  grandeur(v1)->GenreMecanique = gm_vitesse;
  grandeur(v1)->nomVarPosition = "x";
  Ouvre();
  TOptionsVitesseDlg d(grandeur(x), grandeur(y), f.get());
  d.show();
  Rendu(d, "options-vecteurs");
  EXPECT_EQ(d.LabelX->text(), "Abscisse = x");
  EXPECT_EQ(d.VitesseX->findText("t"), -1);  // never the first quantity
  EXPECT_EQ(d.VitesseX->currentText(), "v1");
  EXPECT_EQ(d.VitesseY->currentIndex(), -1);
  Choisit(d.VitesseX, "v2");
  d.EchelleVecteurSE->setValue(10);
  Clic(d.OKBtn);
  EXPECT_EQ(grandeur(v2)->GenreMecanique, gm_vitesse);
  EXPECT_EQ(grandeur(v2)->nomVarPosition, "x");
  EXPECT_EQ(grandeur(v1)->GenreMecanique, gm_position);  // the previous velocity goes back to a position
  EXPECT_EQ(ChercheVitesse("x"), v2);
  EXPECT_DOUBLE_EQ(reglagesGraphe().longueurVecteur, 0.1);
  EXPECT_EQ(d.EchelleVecteurSE->toolTip(), "Taille en %");
  // one quantity chosen for both X and Y stays the velocity of Y
  d.show();
  Choisit(d.VitesseX, "v1");
  Choisit(d.VitesseY, "v1");
  Clic(d.OKBtn);
  EXPECT_EQ(grandeur(v1)->GenreMecanique, gm_vitesse);
  EXPECT_EQ(grandeur(v1)->nomVarPosition, "y");
  EXPECT_EQ(ChercheVitesse("y"), v1);
}

// ---------------------------------------------------------------------------------------------------------------
// vectors menu

TEST_F(Dialogues, VecteursDeuxCourbesDeviennentUneTrajectoire) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  g.NbreOrdonnee = 2;  // x(t) and y(t)
  g.coordonnee[2].nomY = "y";
  for (int i = 3; i <= MaxOrdonnee; ++i) g.coordonnee[i].nomX = g.coordonnee[i].nomY = "";
  f->VecteursItemClick(1);
  EXPECT_EQ(g.NbreOrdonnee, 1);
  EXPECT_EQ(g.coordonnee[1].nomX, "x");
  EXPECT_EQ(g.coordonnee[1].nomY, "y");
  EXPECT_TRUE(g.OptionGraphe.contient(OgOrthonorme));
  EXPECT_EQ(hote->lignes, (std::vector<std::string>{"vx=Diff(x,t)", "vy=Diff(y,t)", "v=Sqrt(vx^2+vy^2)"}));
  EXPECT_TRUE(f->VitesseItem->isChecked());
  ASSERT_NE(IndexNom("v"), grandeurInconnue);
  EXPECT_TRUE(g.coordonnee[1].Trace.contient(trVitesse));
  EXPECT_FALSE(g.coordonnee[1].Trace.contient(trAcceleration));
  // |v| of the circle: R omega, as numpy's gradient of the same samples finds it
  const Tpage& p = ctx().page(1);
  const TVecteur& V = *p.ValeurVar[IndexNom("v")];
  // (the derivative fits a parabola over 5 points: 0.3 % low at 100 points per turn)
  for (int r = 10; r < 90; r += 10) EXPECT_NEAR(V[static_cast<size_t>(r)], R * omega, 3e-3 * R * omega) << r;
  const TVecteur& X = *p.ValeurVar[x];
  const TVecteur& Y = *p.ValeurVar[y];
  QString xs, ys;
  for (int r = 0; r < 100; ++r) {
    xs += QString::number(X[static_cast<size_t>(r)], 'g', 17) + " ";
    ys += QString::number(Y[static_cast<size_t>(r)], 'g', 17) + " ";
  }
  const auto ref = Python("import numpy as np,sys\n"
                          "x=np.array(sys.argv[1].split(),float);y=np.array(sys.argv[2].split(),float)\n"
                          "v=np.hypot(np.gradient(x,0.01),np.gradient(y,0.01))\n"
                          "print(' '.join(repr(a) for a in v[10:90:10]))",
                          {xs, ys});
  ASSERT_EQ(ref.code, 0) << ref.texte.toStdString();
  const QStringList attendu = ref.texte.split(' ', Qt::SkipEmptyParts);
  ASSERT_EQ(attendu.size(), 8);
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(V[static_cast<size_t>(10 + 10 * k)], attendu[k].toDouble(), 3e-3 * R * omega);
  // the vectors on the circle
  Peint();
  Image(1, "vecteurs-cercle");
  EXPECT_EQ(g.NbreOrdonnee, 1);
  // orthonormal: one metre is as long on both axes
  int x0, y0, x1, y1;
  g.WindowRT(0, 0, 1, x0, y0);
  g.WindowRT(1, 1, 1, x1, y1);
  EXPECT_NEAR(x1 - x0, y0 - y1, 2);
  // acceleration: its quantities too, and no vectors at all clears every flag
  f->VecteursItemClick(0);
  EXPECT_EQ(hote->lignes.back(), "a=Sqrt(ax^2+ay^2)");
  EXPECT_TRUE(g.coordonnee[1].Trace.contient(trAcceleration));
  f->VecteursItemClick(-1);
  EXPECT_FALSE(g.coordonnee[1].Trace.contient(trVitesse));
  EXPECT_FALSE(g.coordonnee[1].Trace.contient(trAcceleration));
  EXPECT_TRUE(f->NoVecteursItem->isChecked());
}

TEST_F(Dialogues, VecteursContreLeTempsOuVitesseExistante) {
  Document();
  const TcodeGrandeur vx = Ajoute("vx", "m/s");
  grandeur(vx)->GenreMecanique = gm_vitesse;
  grandeur(vx)->nomVarPosition = "x";
  Ouvre();
  TgrapheVex& g = G();
  // y against t: the flags go again, nothing is created
  g.NbreOrdonnee = 1;
  g.coordonnee[1].nomY = "y";
  f->VecteursItemClick(0);
  EXPECT_TRUE(hote->lignes.empty());
  EXPECT_FALSE(g.coordonnee[1].Trace.contient(trVitesse));
  // vx exists: vy alone, no norm
  g.coordonnee[1].nomX = "x";
  f->VecteursItemClick(1);
  EXPECT_EQ(hote->lignes, (std::vector<std::string>{"vy=Diff(y,t)"}));
  EXPECT_EQ(IndexNom("v"), grandeurInconnue);
}

TEST_F(Dialogues, VecteursNeRedefinissentPasUnNomPris) {
  Document();
  // "vx" holds measured values without being x's velocity
  const TcodeGrandeur vx = Ajoute("vx", "m/s");
  (*ctx().page(1).ValeurVar[vx])[3] = 42;
  Ouvre();
  TgrapheVex& g = G();
  g.NbreOrdonnee = 1;
  g.coordonnee[1].nomX = "x";
  g.coordonnee[1].nomY = "y";
  f->VecteursItemClick(1);
  EXPECT_EQ(hote->lignes, (std::vector<std::string>{"vy=Diff(y,t)"}));  // and no norm
  EXPECT_EQ((*ctx().page(1).ValeurVar[vx])[3], 42);
  EXPECT_EQ(ChercheVitesse("x"), grandeurInconnue);
  // the same through the coordinates dialog: the box stays unchecked
  TFcoordonneesPhys& d = Coordonnees();
  if (!d.DetailBtn->isChecked()) Clic(d.DetailBtn);
  d.DetailPC->setCurrentIndex(TFcoordonneesPhys::odMecanique);
  Clic(d.VitesseCB);
  EXPECT_FALSE(d.VitesseCB->isChecked());
  EXPECT_EQ(hote->lignes.size(), 1u);
  d.reject();
}

TEST_F(Dialogues, VecteursDePositionsPrimees) {
  t = Ajoute("t", "s");
  const TcodeGrandeur xp = Ajoute("x'", "m"), yp = Ajoute("y'", "m");
  ASSERT_NE(xp, grandeurInconnue);
  ASSERT_NE(yp, grandeurInconnue);
  Page(50, [&](TcodeGrandeur c, int r) { return c == t ? 0.1 * r : c == xp ? std::cos(0.1 * r) : std::sin(0.1 * r); });
  Courante(1);
  Ouvre();
  TgrapheVex& g = G();
  g.NbreOrdonnee = 1;
  g.coordonnee[1].nomX = "x'";
  g.coordonnee[1].nomY = "y'";
  // the final "'" is dropped from the new names
  f->VecteursItemClick(1);
  EXPECT_EQ(hote->lignes, (std::vector<std::string>{"vx=Diff(x',t)", "vy=Diff(y',t)", "v=Sqrt(vx^2+vy^2)"}));
  EXPECT_NE(IndexNom("v"), grandeurInconnue);
}

TEST_F(Dialogues, MenuDesVecteurs) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  g.NbreOrdonnee = 1;
  g.coordonnee[1].nomX = "x";
  g.coordonnee[1].nomY = "y";
  for (int i = 2; i <= MaxOrdonnee; ++i) g.coordonnee[i].nomX = g.coordonnee[i].nomY = "";
  g.modif.ajoute(gmXY);
  f->RedessineGraphe(1);
  Peint();
  // the tool button shows for a trajectory; its items are the menu's
  EXPECT_TRUE(VisibleBarre(f->VecteursBtn));
  ASSERT_EQ(f->VecteursBtn->menu(), f->VecteursMenu);
  f->AccelerItem->trigger();
  EXPECT_TRUE(g.coordonnee[1].Trace.contient(trAcceleration));
  EXPECT_FALSE(g.coordonnee[1].Trace.contient(trVitesse));
  EXPECT_NE(IndexNom("ax"), grandeurInconnue);
  EXPECT_EQ(hote->compilations, 1);
  // the wire frame needs two curves of different abscissae
  emit f->VecteursMenu->aboutToShow();
  EXPECT_FALSE(f->FildeferItem->isVisible());
  // "Options": the vector options of the first setting's quantities
  Pendant<TOptionsVitesseDlg>([](TOptionsVitesseDlg& d) {
    EXPECT_EQ(d.LabelY->text(), "Ordonnée = y");
    d.NbreSE->setValue(32);
  });
  f->OptionsItem->trigger();
  EXPECT_EQ(reglagesGraphe().nbreVecteurs, 32);
}

// ---------------------------------------------------------------------------------------------------------------
// identification

TEST_F(Dialogues, IdentificationDesPagesSuperposees) {
  Document(100, 3);
  ctx().page(2).Active = false;
  Ouvre();
  TgrapheVex& g = G();
  g.superposePage = true;
  g.modif.ajoute(gmXY);
  Peint();
  f->RedessineGraphe(1);
  Peint();
  ASSERT_TRUE(f->IdentAction->isEnabled());
  Pendant<TChoixIdentPagesDlg>([this](TChoixIdentPagesDlg& d) {
    Rendu(d, "identification-pages");
    d.NewIdentPageCB->setChecked(false);
  });
  f->IdentAction->trigger();
  const int w = f->PaintBox[1]->width() / 3;
  std::vector<Tdessin*> labels;
  for (int k = 0; k < g.Dessins.Count(); ++k)
    if (g.Dessins[k]->NumPage > 0) labels.push_back(g.Dessins[k]);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]->NumPage, 1);
  EXPECT_EQ(labels[0]->x1i, w / 2);
  EXPECT_EQ(labels[1]->NumPage, 3);
  EXPECT_EQ(labels[1]->x1i, 2 * w + w / 2);
  EXPECT_EQ(labels[1]->pen.couleur, reglagesGraphe().couleurPages[3]);
  EXPECT_EQ(labels[0]->Texte, (std::vector<std::string>{"%S"}));
  EXPECT_FALSE(g.identificationPages);
  Image(1, "identification-pages");
  // the second run removes them
  f->IdentAction->trigger();
  for (int k = 0; k < g.Dessins.Count(); ++k) EXPECT_EQ(g.Dessins[k]->NumPage, 0);
  // with the side panel the engines identify the pages themselves
  Pendant<TChoixIdentPagesDlg>([](TChoixIdentPagesDlg& d) { d.NewIdentPageCB->setChecked(true); });
  f->IdentAction->trigger();
  EXPECT_TRUE(g.identificationPages);
  EXPECT_EQ(g.Dessins.Count(), 0);
}

TEST_F(Dialogues, IdentificationDeDixSeptPagesEtChoixDesConstantes) {
  Document(20, 17);
  const TcodeGrandeur masse = Ajoute("Masse", "kg", Constante);
  Ouvre();
  TChoixIdentPagesDlg& d = ChoixIdentPagesDlg(f.get());
  d.InitParam();
  ASSERT_EQ(d.ListeConstBox->count(), 1);
  d.ListeConstBox->item(0)->setCheckState(Qt::Checked);
  // a refill keeps the name checked whatever its case; a new constant comes unchecked
  grandeur(masse)->nom = "masse";
  Ajoute("k", "", Constante);
  d.InitParam();
  ASSERT_EQ(d.ListeConstBox->count(), 2);
  EXPECT_EQ(d.ListeConstBox->item(0)->checkState(), Qt::Checked);
  EXPECT_EQ(d.ListeConstBox->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(d.LignesIdentification(false), (std::vector<std::string>{"%S", "%C1"}));
  d.ListeConstBox->item(1)->setCheckState(Qt::Checked);
  d.CommentaireCB->setChecked(false);
  EXPECT_EQ(d.LignesIdentification(false), (std::vector<std::string>{"%C1 ; %C2"}));
  d.CommentaireCB->setChecked(true);
  // page 17 takes the colour and marker of index 0
  TgrapheVex& g = G();
  g.superposePage = true;
  Peint();
  f->RedessineGraphe(1);
  Peint();
  Pendant<TChoixIdentPagesDlg>([](TChoixIdentPagesDlg& c) { c.NewIdentPageCB->setChecked(false); });
  f->IdentAction->trigger();
  const Tdessin* p17 = nullptr;
  for (int k = 0; k < g.Dessins.Count(); ++k)
    if (g.Dessins[k]->NumPage == 17) p17 = g.Dessins[k];
  ASSERT_TRUE(p17);
  EXPECT_EQ(p17->pen.couleur, reglagesGraphe().couleurPages[0]);
  EXPECT_EQ(p17->MotifCourbe, reglagesGraphe().motifPages[0]);
  // the legend rows of the side panel: the same lines, the page's values in place
  ctx().page(3).CommentaireP = "essai trois";
  ctx().page(3).ValeurConst[masse] = 2.5;
  const std::string legende = g.legendePage(3);
  EXPECT_EQ(legende.rfind("essai trois\n", 0), 0u) << legende;
  EXPECT_NE(legende.find("masse"), std::string::npos) << legende;
}

TEST_F(Dialogues, IdentificationDesCourbes) {
  Document();
  Ouvre();
  TgrapheVex& g = G();
  ASSERT_EQ(g.NbreOrdonnee, 4);
  ASSERT_TRUE(f->IdentAction->isEnabled());
  auto labels = [&] {
    std::vector<const Tdessin*> l;
    for (int k = 0; k < g.Dessins.Count(); ++k)
      if (g.Dessins[k]->Identification == identCoord) l.push_back(g.Dessins[k]);
    return l;
  };
  f->IdentAction->trigger();
  auto l = labels();
  ASSERT_EQ(l.size(), 4u);
  // rows b * ((2 * 100 / 4) / 3) = 16 b; the label a tenth of the axis above or below the point
  EXPECT_EQ(l[0]->NumPoint, 16);
  EXPECT_EQ(l[3]->NumPoint, 64);
  EXPECT_EQ(l[0]->NumCoord, x);
  EXPECT_EQ(l[0]->Texte, (std::vector<std::string>{"x"}));
  for (const Tdessin* d : l) {
    const Tmonde& m = g.monde[static_cast<size_t>(d->iMonde)];
    const double dixieme = (m.maxi - m.mini) / 10;
    EXPECT_NEAR(std::fabs(d->y2 - d->y1), std::fabs(dixieme), 1e-9);
    EXPECT_EQ(d->y2 > d->y1, d->y1 <= (m.mini + m.maxi) / 2);
  }
  Image(1, "identification-courbes");
  // never twice for one quantity
  f->IdentifieCourbes(1);
  EXPECT_EQ(labels().size(), 4u);
  // unchecked: removed
  f->IdentAction->trigger();
  EXPECT_TRUE(labels().empty());
}

// ---------------------------------------------------------------------------------------------------------------
// curve properties

TEST_F(Dialogues, ProprietesDUneSinusoide) {
  // 4 V peak, 2 Hz sampled at 1 kHz over 2 s: whole periods of 500 rows; a phase, or none (the curve then starts
  // right on its mean)
  const TcodeGrandeur tt = Ajoute("t", "s"), u = Ajoute("u", "V"), w = Ajoute("w", "V");
  Page(2000, [&](TcodeGrandeur c, int r) {
    const double s = 0.001 * r;
    return c == tt ? s : c == u ? 4 * std::sin(2 * M_PI * 2 * s + 0.3) : 4 * std::sin(2 * M_PI * 2 * s);
  });
  Courante(1);
  Ouvre();
  TgrapheVex& g = G();
  g.coordonnee[2].nomY = "w";
  g.coordonnee[2].nomX = "t";
  g.NbreOrdonnee = 2;
  for (int b : {2, 1}) {
    f->ProprieteCourbeClick(b);
    TPropCourbeForm* p = f->ProprietesCourbe();
    ASSERT_TRUE(p && p->isVisible());
    EXPECT_NEAR(p->periode, 0.5, 0.0015) << b;
    EXPECT_NEAR(p->valeurEff, 4 / std::sqrt(2.0), 1e-3 * 4 / std::sqrt(2.0)) << b;
    EXPECT_NEAR(p->valeurMoy, 0, 0.02) << b;
  }
  TPropCourbeForm* p = f->ProprietesCourbe();
  EXPECT_TRUE(p->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(p->CourbeEdit->text(), "Caractéristiques de t(u)");
  EXPECT_NEAR(p->valeurMax - p->valeurMin, 8, 1e-3);
  EXPECT_FALSE(p->Grid->item(0, 1)->text().isEmpty());
  EXPECT_NE(p->Grid->item(0, 1)->text(), "?");
  EXPECT_TRUE(p->Grid->item(1, 1)->text().contains("Hz")) << p->Grid->item(1, 1)->text().toStdString();
  Rendu(*p, "proprietes-courbe");
  (void)u;
  (void)w;
  // the derivative's settings: odd counts 3..15 by the arrows, the cubic needs 5; notices 2 then 31
  p->DeriveGB->setVisible(true);
  p->NbreEdit->setValue(3);
  p->NbreEdit->stepBy(-1);
  EXPECT_EQ(p->NbreEdit->value(), 3);
  p->NbreEdit->stepBy(1);
  EXPECT_EQ(p->NbreEdit->value(), 5);
  p->NbreEdit->setValue(15);
  p->NbreEdit->stepBy(1);
  EXPECT_EQ(p->NbreEdit->value(), 15);
  p->NbreEdit->setValue(3);
  notifieur.recus.clear();
  p->degres[2]->click();
  EXPECT_EQ(p->NbreEdit->value(), 5);
  EXPECT_EQ(reglages().DeriveeDegre, 3);
  EXPECT_EQ(reglages().DeriveeNbrePoints, 5);
  ASSERT_GE(notifieur.recus.size(), 2u);
  EXPECT_EQ(notifieur.recus[notifieur.recus.size() - 2].first, majValeur);
  EXPECT_EQ(notifieur.recus.back().first, majDerivee);
}

TEST_F(Dialogues, ProprietesSansPeriode) {
  const TcodeGrandeur tt = Ajoute("t", "s"), u = Ajoute("u", "V");
  Page(12, [&](TcodeGrandeur c, int r) { return c == tt ? r : std::sin(r); });
  Courante(1);
  Ouvre();
  (void)u;
  f->ProprieteCourbeClick(1);
  TPropCourbeForm* p = f->ProprietesCourbe();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Grid->item(0, 1)->text(), "?");  // under 16 rows
  EXPECT_EQ(p->Grid->item(1, 1)->text(), "?");
  EXPECT_FALSE(p->Grid->item(2, 1)->text().isEmpty());
}

}  // namespace
