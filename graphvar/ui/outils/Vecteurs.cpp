// The variables graph's own dialogs (coordinates, manual scale, animation parameters), its velocity and
// acceleration vectors, the page and curve identification labels and the curve-properties window.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "documents/FenetresDocument.h"
#include "indicateur/Indicateur.h"
#include "platform/ChoixPages.h"
#include "model/Dessin.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "graphvar/ui/animation/AnimParamDlg.h"
#include "graphvar/ui/dialogues/CoordonneesDlg.h"
#include "graphvar/ui/fenetre/GrapheVariab.h"
#include "graphvar/ui/outils/Hints.h"
#include "graphvar/ui/dialogues/IdentPagesDlg.h"
#include "graphvar/ui/dialogues/MessagesDialogues.h"
#include "graphvar/ui/dialogues/OptionsVitesseDlg.h"
#include "ui/PaintBoxGraphe.h"
#include "graphvar/ui/dialogues/PropCourbe.h"
#include "graphvar/ui/dialogues/ZoomManuelDlg.h"

namespace {
constexpr int ModuleVecteurs = 13;

// Turns the grandeurInconnue code into nullptr, so callers can test a pointer instead of indexing
// with an unknown code.
Tgrandeur* GrandeurNommee(const std::string& nom) {
  const TcodeGrandeur c = IndexNom(nom);
  return c == grandeurInconnue ? nullptr : grandeur(c);
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// dialogs

TFcoordonneesPhys& TFgrapheVariab::Fcoordonnees() {
  // The window is built on the first call and kept, so its hooks are set once. They read
  // indexGrCourant and hote_ when they run, and so follow a later change of current graph.
  if (!coordonnees_) {
    coordonnees_ = new TFcoordonneesPhys(this);
    coordonnees_->ajouteExpressions = [this](const std::vector<std::string>& l) { AjouteExpressions(l); };
    coordonnees_->optionsVecteurs = [this](Tgrandeur* x, Tgrandeur* y) {
      TOptionsVitesseDlg d(x, y, this);
      return ExecuteDialogue(d) == QDialog::Accepted;
    };
    coordonnees_->repeint = [this] { RedessineGraphe(indexGrCourant); };
    coordonnees_->indicateurs = [] {
      std::vector<Tindicateur*> l;
      if (const TlisteIndicateurs* liste = listeIndicateursDocument())
        for (const auto& i : liste->indicateurs) l.push_back(i.get());
      // The pointers are borrowed from the document's list, which keeps ownership; they are good
      // only while those entries exist. Without a list the result is empty.
      return l;
    };
    coordonnees_->configIndicateur = [this] { hote_->ConfigIndicateurs(); };
    coordonnees_->couleursOptions = [this] { hote_->OptionsCouleurs(); };
    coordonnees_->selectionPages = [] {
      TdemandeChoixPages demande;
      demande.legende = TxtChoixPagesGraphe;
      demande.appelPrint = false;
      choixPages().ChoixPages(demande);
    };
  }
  return *coordonnees_;
}

TZoomManuelDlg& TFgrapheVariab::ZoomManuelDlg() {
  if (!zoomManuel_) zoomManuel_ = new TZoomManuelDlg(this);
  return *zoomManuel_;
}

TAnimParamDlg& TFgrapheVariab::AnimParamDlg() {
  if (!animParam_) animParam_ = new TAnimParamDlg(this);
  return *animParam_;
}

void TFgrapheVariab::AjouteExpressions(const std::vector<std::string>& lignes) {
  if (lignes.empty()) return;
  // All lines go in before the single Recompile, so expressions that refer to one another are
  // compiled together. An empty list returns earlier and costs no compilation.
  for (const std::string& l : lignes) hote_->AjouteLigneMemo(l);
  hote_->Recompile();
  QApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------------------------
// vectors

void TFgrapheVariab::ConstruitMenuVecteurs() {
  VecteursMenu = new QMenu(VecteursBtn);
  VecteursMenu->setObjectName("VecteursMenu");
  auto* groupe = new QActionGroup(this);
  auto item = [&](const char* texte, const char* nom, int tag) {
    QAction* a = VecteursMenu->addAction(qs(texte), this, [this, tag] { VecteursItemClick(tag); });
    a->setObjectName(nom);
    a->setCheckable(true);
    a->setActionGroup(groupe);
    return a;
  };
  VitesseItem = item(TxtVitesse, "VitesseItem", 1);
  AccelerItem = item(TxtAcceleration, "AccelerItem", 2);
  VitesseAccItem = item(TxtVitesseAcc, "VitesseAccItem", 0);
  NoVecteursItem = item(TxtPasVecteurs, "NoVecteursItem", -1);
  // setChecked does not emit triggered, so this initial tick does not run VecteursItemClick, which
  // would need a current graph.
  VitesseAccItem->setChecked(true);
  VecteursMenu->addSeparator();
  OptionsItem = VecteursMenu->addAction(qs(TxtOptionsMenu), this, [this] { OptionsItemClick(); });
  OptionsItem->setObjectName("OptionsItem");
  FildeferItem = VecteursMenu->addAction(qs(TxtFilDeFer), this, [this] { FildeferItemClick(); });
  FildeferItem->setObjectName("FildeferItem");
  FildeferItem->setCheckable(true);
  connect(VecteursMenu, &QMenu::aboutToShow, this, [this] { VecteursMenuPopup(); });
  VecteursBtn->setMenu(VecteursMenu);
  VecteursBtn->setPopupMode(QToolButton::InstantPopup);
  Hint(VecteursBtn, HintVecteurs);
}

void TFgrapheVariab::VecteursItemClick(int tag) {
  // The array is indexed by tag + 1: -1 gives no vectors, 0 both, 1 velocity and 2 acceleration.
  // Ticking the item here keeps the menu right when the method is called from code rather than
  // from the menu.
  QAction* items[] = {NoVecteursItem, VitesseAccItem, VitesseItem, AccelerItem};
  if (tag >= -1 && tag <= 2) items[tag + 1]->setChecked(true);
  TgrapheVex& g = *GrapheCourant;
  TsetTrace& t = g.coordonnee[1].Trace;
  // The removals and additions leave exactly the chosen vectors whatever was set before. With tag
  // 1, acceleration is removed and velocity added; with tag -1 both go. Other trace flags are
  // kept, and curve 1's whole set is then copied to the other curves.
  if (tag == 2 || tag == -1) t.retire(trVitesse);
  if (tag == 1 || tag == -1) t.retire(trAcceleration);
  if (tag == 2 || tag == 0) t.ajoute(trAcceleration);
  if (tag == 1 || tag == 0) t.ajoute(trVitesse);
  for (int i = 2; i <= std::min(g.NbreOrdonnee, MaxOrdonnee); ++i) g.coordonnee[i].Trace = t;
  if (t.contient(trVitesse) || t.contient(trAcceleration)) {
    bool ajout = false;
    // The call stands left of || so that it runs for each curve even once ajout is true. The bound
    // is read again at each turn because VerifieVecteurs can merge two curves into one and lower
    // NbreOrdonnee.
    for (int i = 1; i <= std::min(g.NbreOrdonnee, MaxOrdonnee); ++i) ajout = VerifieVecteurs(i) || ajout;
    if (ajout) {
      // VerifieVecteurs only adds lines to the memo; the new quantities need this compilation
      // before the redraw below can use them.
      hote_->Recompile();
      QApplication::processEvents();
    }
  }
  g.modif.ajoute(gmXY);
  RedessineGraphe(indexGrCourant);
}

// Makes sure curve i has the velocity, and if asked the acceleration, that its vectors need, by
// writing derivative expressions into the memo. It returns true when it added lines, and the
// caller must then recompile. It may also rewrite the curve's coordinates or drop its vector
// traces.
bool TFgrapheVariab::VerifieVecteurs(int i) {
  if (i < 1 || i > MaxOrdonnee || NbGrandeurs() == 0) return false;
  AllumeModule(ModuleVecteurs);
  TgrapheVex& g = *GrapheCourant;
  TCoordonnee& co = g.coordonnee[i];
  TcodeGrandeur bx = IndexNom(co.nomX);
  // Code 0 is the quantity used as time further down. With x(t) and y(t) plotted, curve 1 becomes
  // X = x, Y = y, curve 2 is emptied, and the codes are looked up again because the names have
  // moved.
  if (bx == 0 && g.NbreOrdonnee == 2 && i == 1) {
    // x(t) and y(t): one trajectory y(x)
    co.nomX = co.nomY;
    co.nomY = g.coordonnee[2].nomY;
    g.NbreOrdonnee = 1;
    g.coordonnee[2].nomX.clear();
    g.coordonnee[2].nomY.clear();
    g.OptionGraphe.ajoute(OgOrthonorme);
    bx = IndexNom(co.nomX);
    co.codeX = bx;
    co.codeY = IndexNom(co.nomY);
  }
  // Vectors need two known quantities and an X other than time. Otherwise the flags are removed,
  // so that no vector is requested for this curve.
  if (bx == grandeurInconnue || bx == 0 || IndexNom(co.nomY) == grandeurInconnue) {
    co.Trace.retire(trVitesse);
    co.Trace.retire(trAcceleration);
    return false;
  }
  const std::string temps = grandeur(0)->nom;
  std::vector<std::string> lignes;
  // the position's name without a final "'"
  auto racine = [](std::string n) {
    if (!n.empty() && n.back() == '\'') n.pop_back();
    return n;
  };
  const std::string noms[2] = {co.nomX, co.nomY};
  std::string vitesse[2];
  bool creee[2] = {false, false};
  for (int k = 0; k < 2; ++k) {
    // A velocity that already exists is reused under its own name. Otherwise, with x, y and time
    // t, the lines are vx=Diff(x,t) and vy=Diff(y,t).
    const TcodeGrandeur v = ChercheVitesse(noms[k]);
    if (v != grandeurInconnue) {
      vitesse[k] = grandeur(v)->nom;
    } else {
      // a name already taken is never redefined (it may hold measured values): no velocity then
      vitesse[k] = "v" + racine(noms[k]);
      if (IndexNom(vitesse[k]) != grandeurInconnue) continue;
      lignes.push_back(vitesse[k] + "=Diff(" + noms[k] + "," + temps + ")");
      creee[k] = true;
    }
  }
  // the norms: v and a followed by the X velocity's name from its third character (vx, vy: v and a)
  const std::string& vx = vitesse[0];
  const std::string suite = vx.size() > 2 ? vx.substr(2) : std::string();
  // The norm is added only when both components were created here and its name is free. From vx
  // the suffix is empty, giving v=Sqrt(vx^2+vy^2); from vx1 it is "1", giving
  // v1=Sqrt(vx1^2+vy1^2).
  if (creee[0] && creee[1] && IndexNom("v" + suite) == grandeurInconnue)
    lignes.push_back(vx.substr(0, 1) + suite + "=Sqrt(" + vx + "^2+" + vitesse[1] + "^2)");
  if (g.coordonnee[1].Trace.contient(trAcceleration)) {
    bool creeeA[2] = {false, false};
    std::string accel[2];
    for (int k = 0; k < 2; ++k) {
      const TcodeGrandeur a = ChercheAcceleration(noms[k]);
      if (a != grandeurInconnue) {
        accel[k] = grandeur(a)->nom;
      } else {
        accel[k] = "a" + racine(noms[k]);
        if (IndexNom(accel[k]) != grandeurInconnue) continue;
        // Acceleration is the derivative of the velocity named above, for example ax=Diff(vx,t).
        // Its line follows the velocity lines in the list, so the memo defines vx before using it.
        lignes.push_back(accel[k] + "=Diff(" + vitesse[k] + "," + temps + ")");
        creeeA[k] = true;
      }
    }
    if (creeeA[0] && creeeA[1] && IndexNom("a" + suite) == grandeurInconnue)
      lignes.push_back("a" + suite + "=Sqrt(" + accel[0] + "^2+" + accel[1] + "^2)");
  }
  for (const std::string& l : lignes) hote_->AjouteLigneMemo(l);
  return !lignes.empty();
}

void TFgrapheVariab::VecteursMenuPopup() {
  const TgrapheVex& g = *GrapheCourant;
  // The wireframe entry is offered only when there is more than one curve and the second has a
  // known X that differs from the first one's.
  const bool visible = g.courbes.Count() > 1 && g.coordonnee[1].nomX != g.coordonnee[2].nomX &&
                       IndexNom(g.coordonnee[2].nomX) != grandeurInconnue;
  FildeferItem->setVisible(visible);
  FildeferItem->setChecked(g.FilDeFer);
}

void TFgrapheVariab::FildeferItemClick() {
  // Qt has already toggled the checkable action when triggered arrives, so isChecked() gives the
  // new state.
  GrapheCourant->FilDeFer = FildeferItem->isChecked();
  RedessineGraphe(indexGrCourant);
}

void TFgrapheVariab::OptionsItemClick() {
  const TCoordonnee& co = GrapheCourant->coordonnee[1];
  TOptionsVitesseDlg d(GrandeurNommee(co.nomX), GrandeurNommee(co.nomY), this);
  if (ExecuteDialogue(d) == QDialog::Accepted) {
    Graphes[1]->modif.ajoute(gmXY);
    RedessineGraphe(1);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// identification labels

void TFgrapheVariab::InitIdentPages() { ChoixIdentPagesDlg(this).InitParam(); }

void TFgrapheVariab::MajIdentAction() {
  const TgrapheVex& g = *GrapheCourant;
  IdentAction->setEnabled(g.NbreOrdonnee > 1 || (g.superposePage && ctx().NbrePages > 1));
}

void TFgrapheVariab::identifierPages() {
  // Page labels take precedence: with superposed pages and more than one page, the curves are not
  // labelled even if there are several.
  if (GrapheCourant->superposePage && ctx().NbrePages > 1) IdentifiePages();
  else IdentifieCourbes(indexGrCourant);
}

void TFgrapheVariab::IdentifiePages() {
  TgrapheVex& g = *GrapheCourant;
  if (!g.grapheOK) return;
  bool a = false;
  if (IdentAction->isEnabled() && IdentAction->isChecked()) {
    TChoixIdentPagesDlg& d = ChoixIdentPagesDlg(this);
    d.InitParam();
    ExecuteDialogue(d);
    a = d.NewIdentPageCB->isChecked();
    if (!a) {
      // The floor of 1 prevents a division by zero when there are no pages. Each page gets an
      // equal slot of the width: 600 pixels and 3 pages give slots of 200.
      const int n = std::max(ctx().NbrePages, 1);
      const int w = PaintBox[indexGrCourant]->width() / n;
      for (int p = 1; p <= ctx().NbrePages; ++p) LabelPage(p, w);
    }
  } else {
    // Going backwards keeps the indexes still to be visited valid while drawings are removed from
    // the list.
    for (int k = g.Dessins.Count() - 1; k >= 0; --k)
      if (g.Dessins[k]->NumPage > 0) g.SupprimeDessin(g.Dessins[k]);
  }
  for (int i = 1; i <= 3; ++i) {
    Graphes[i]->identificationPages = a;
    RedessineGraphe(i);
  }
}

// Keeps at most one new label per page: it removes the label of an inactive page, creates one for
// an active page that has none, and otherwise refreshes only the text, so an existing label keeps
// its place and colour.
void TFgrapheVariab::LabelPage(int p, int largeur) {
  TgrapheVex& g = *GrapheCourant;
  const Tpage* page = p >= 1 && p <= ctx().NbrePages ? ctx().pages[p].get() : nullptr;
  const bool active = page && page->Active;
  Tdessin* label = nullptr;
  for (int k = 0; k < g.Dessins.Count(); ++k)
    if (g.Dessins[k]->NumPage == p) {
      label = g.Dessins[k];
      break;
    }
  if (label && !active) {
    g.SupprimeDessin(label);
    return;
  }
  if (!active) return;
  if (!label) {
    const auto& r = reglagesGraphe();
    label = new Tdessin(&g);
    label->isTexte = true;
    label->hauteur = 3;
    label->vertical = false;
    label->NumPage = p;
    label->NumeroPage = p;
    // Colours and motifs repeat every 17 pages: page 18 takes entry 1, like page 1.
    label->pen.couleur = r.couleurPages[static_cast<size_t>(p % 17)];
    label->MotifCourbe = r.motifPages[static_cast<size_t>(p % 17)];
    // Centres the label in its page's slot: with a width of 200, pages 1, 2 and 3 get x = 100, 300
    // and 500.
    label->SetUnPointInt(largeur * (p - 1) + largeur / 2, 32);
    g.Dessins.Add(label);
  }
  label->Texte = ChoixIdentPagesDlg(this).LignesIdentification(ctx().NbreModele > 0);
}

void TFgrapheVariab::IdentifieCourbes(int index) {
  if (index < 1 || index > 3) return;
  TgrapheVex& g = *Graphes[index];
  if (IdentAction->isChecked()) {
    const Tpage* page = ctx().pageCouranteP();
    const int n = std::min(g.NbreOrdonnee, MaxOrdonnee);
    if (page && n > 0) {
      // Spreads the labels over roughly the first two thirds of the points so they do not share
      // one abscissa. With 90 points and 3 curves the step is 180 / 3 / 3 = 20, placing them at
      // points 20, 40 and 60.
      const int pas = ((2 * page->nmes()) / n) / 3;
      for (int b = 1; b <= n; ++b) {
        const TCoordonnee& co = g.coordonnee[b];
        Tgrandeur* gx = GrandeurNommee(co.nomX);
        Tgrandeur* gy = GrandeurNommee(co.nomY);
        if (!gx || !gy) continue;
        if ((gx->fonct && gx->fonct->genreC == g_texte) || (gy->fonct && gy->fonct->genreC == g_texte)) continue;
        const TcodeGrandeur cx = IndexNom(co.nomX), cy = IndexNom(co.nomY);
        bool existe = false;
        // A label is recognised by its Y code, so repeating the command adds no duplicate, and two
        // curves with the same Y share one label.
        for (int k = 0; k < g.Dessins.Count(); ++k)
          existe = existe || (g.Dessins[k]->Identification == identCoord && g.Dessins[k]->NumCoord == cy);
        if (existe) continue;
        const int ligne = std::min(b * pas, std::max(page->nmes() - 1, 0));
        const TindiceMonde m = std::clamp(co.iMondeC, 1, NbreMondes - 1);
        const Tmonde& W = g.monde[static_cast<size_t>(m)];
        const double d = (W.maxi - W.mini) / 10;
        // A constant has one value for the page; a variable is read at the chosen point. A missing
        // or too short vector gives NAN, which is handled below for y.
        auto valeur = [&](const Tgrandeur* q, TcodeGrandeur code) {
          if (q->genreG == Constante) return page->ValeurConst[code];
          const TVecteur* v = page->ValeurVar[code].get();
          return v && static_cast<size_t>(ligne) < v->size() ? (*v)[static_cast<size_t>(ligne)] : NAN;
        };
        const double x = valeur(gx, cx);
        double y = valeur(gy, cy);
        if (std::isnan(y)) y = W.maxi - d;
        // Keeps the anchor a tenth of the range away from both ends. The min and max put the
        // bounds in order even if mini exceeds maxi, as std::clamp requires. On 0 to 50, d is 5
        // and y = 48 becomes 45.
        y = std::clamp(y, std::min(W.mini + d, W.maxi - d), std::max(W.mini + d, W.maxi - d));
        // The text goes towards the middle of the axis, so it stays within the range: on 0 to 50,
        // an anchor at 10 puts it at 15 and one at 45 puts it at 40.
        const double hauteurLabel = y <= (W.mini + W.maxi) / 2 ? y + d : y - d;
        auto* label = new Tdessin(&g);
        label->isTexte = true;
        label->avecLigneRappel = false;
        label->iMonde = m;
        label->vertical = false;
        label->pen.couleur = co.couleur;
        label->MotifCourbe = co.Motif;
        label->Identification = identCoord;
        label->x1 = x;
        label->y1 = y;
        label->x2 = x;
        label->y2 = hauteurLabel;
        label->NumPoint = ligne;
        label->NumCoord = cy;
        label->NumPage = ctx().pageCourante;
        std::string texte = gy->nom;
        if (!g.UnAxeX) texte += "(" + gx->nom + ")";
        if (gy->fonct && !gy->fonct->expression.empty()) texte += " : " + gy->fonct->expression;
        label->Texte = {texte};
        g.Dessins.Add(label);
      }
    }
  } else {
    for (int k = g.Dessins.Count() - 1; k >= 0; --k)
      if (g.Dessins[k]->Identification == identCoord) g.SupprimeDessin(g.Dessins[k]);
  }
  GrapheCourant->identificationPages = false;
  RedessineGraphe(indexGrCourant);
}

// ---------------------------------------------------------------------------------------------------------------
// curve properties

void TFgrapheVariab::ProprieteCourbeClick(int b, bool tangentes) {
  if (b < 1 || b > std::min(GrapheCourant->NbreOrdonnee, MaxOrdonnee)) return;
  if (!proprietes_) {
    proprietes_ = new TPropCourbeForm(this);
    proprietes_->repeint = [this] { RedessineGraphe(indexGrCourant); };
  }
  // Works on a copy with codes looked up afresh from the names, since stored codes may no longer
  // match; the graph's own coordinate is not changed here.
  TCoordonnee co = GrapheCourant->coordonnee[b];
  co.codeX = IndexNom(co.nomX);
  co.codeY = IndexNom(co.nomY);
  // the tangent state first: the window shows its derivative group from its first showing
  proprietes_->Affecte(co, GrapheCourant, tangentes);
  // show() does not block, so the window stays open beside the graph and is reused, with new
  // contents, on the next call.
  proprietes_->show();
  proprietes_->raise();
}
