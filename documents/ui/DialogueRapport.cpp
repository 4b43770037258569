/*
 * Builds the check boxes, page choice and line edit of a base dialog, and decides which of them
 * show from the state of the open document. The constructor sets default ticks; ActiveCommun then
 * adapts visibility to the graph windows and modules present, and Coche and PagesChoisies read the
 * result, counting a hidden control as not chosen. Static helpers turn the shared context from
 * ctx() into page numbers and lines of text. Two scope guards change the current page, the cursor
 * and a widget's enabled state for a job and undo this in their destructors, so an exception
 * undoes it too.
 */
#include "documents/ui/DialogueRapport.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <exception>
#include <new>

#include "base/Reglages.h"
#include "data/Contexte.h"
#include "data/TableGrandeurs.h"
#include "fileio/FichierTexte.h"
#include "documents/FenetresRapport.h"
#include "documents/ui/MessagesRapport.h"
#include "platform/ChoixPages.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"
#include "text/TypesVex.h"

namespace {

QCheckBox* Case(QWidget* parent, std::string_view texte, const char* nom, bool coche) {
  auto* cb = new QCheckBox(qs(texte), parent);
  cb->setObjectName(nom);
  cb->setChecked(coche);
  return cb;
}

// The boxes arrive with the dialog as parent and are handed to the group, which lays them out top
// to bottom in list order. Hiding the group then hides its boxes too, which Visible relies on.
QGroupBox* Groupe(QWidget* parent, std::string_view titre, const char* nom, std::initializer_list<QWidget*> cases) {
  auto* g = new QGroupBox(qs(titre), parent);
  g->setObjectName(nom);
  auto* l = new QVBoxLayout(g);
  for (QWidget* w : cases) {
    w->setParent(g);
    l->addWidget(w);
  }
  return g;
}

// A bit position, not a mask: the value tested in modulesPermis is 1u << 8, that is 256.
constexpr int BitTableauVariables = 8;
}  // namespace

TdialogueRapport::TdialogueRapport(QWidget* parent, std::string_view legendeChoix, bool appelPrint)
    : QDialog(parent), legendeChoix_(legendeChoix), appelPrint_(appelPrint) {
  GrandeursCB = Case(this, TxtExpressions, "GrandeursCB", true);
  TableauVariabCB = Case(this, TxtTableau, "TableauVariabCB", false);
  GrapheVariabCB = Case(this, TxtGraphe, "GrapheVariabCB", true);
  ModeleVariabCB = Case(this, TxtModelisation, "ModeleVariabCB", true);
  TangenteCB = Case(this, TxtTableauEspace, "TangenteCB", false);
  VariabGB = Groupe(this, TxtVariables, "VariabGB", {TableauVariabCB, GrapheVariabCB, ModeleVariabCB, TangenteCB});
  TableauParamCB = Case(this, TxtTableau, "TableauParamCB", true);
  GrapheParamCB = Case(this, TxtGraphe, "GrapheParamCB", false);
  ModeleParamCB = Case(this, TxtModelisation, "ModeleParamCB", false);
  ParamGB = Groupe(this, TxtParametres, "ParamGB", {TableauParamCB, GrapheParamCB, ModeleParamCB});
  TableauFourierCB = Case(this, TxtTableau, "TableauFourierCB", false);
  GrapheFourierCB = Case(this, TxtGraphe, "GrapheFourierCB", true);
  FourierGB = Groupe(this, TxtFourier, "FourierGB", {TableauFourierCB, GrapheFourierCB});
  TableauStatCB = Case(this, TxtTableau, "TableauStatCB", false);
  GrapheStatCB = Case(this, TxtGraphe, "GrapheStatCB", true);
  StatistiqueGB = Groupe(this, TxtStatistique, "StatistiqueGB", {TableauStatCB, GrapheStatCB});

  PanelPages = new QWidget(this);
  PanelPages->setObjectName("PanelPages");
  GraphePageRG = new QGroupBox(qs(TxtOptionsPages), PanelPages);
  GraphePageRG->setObjectName("GraphePageRG");
  PageCouranteRB = new QRadioButton(qs(TxtPageCourante), GraphePageRG);
  PageCouranteRB->setObjectName("PageCouranteRB");
  ChoixPagesRB = new QRadioButton(qs(TxtChoixPages), GraphePageRG);
  ChoixPagesRB->setObjectName("ChoixPagesRB");
  PageCouranteRB->setChecked(true);
  auto* items = new QHBoxLayout(GraphePageRG);
  items->addWidget(PageCouranteRB);
  items->addWidget(ChoixPagesRB);
  PagesBtn = new QPushButton(qs(TxtPagesBtn), PanelPages);
  PagesBtn->setObjectName("PagesBtn");
  PagesBtn->setToolTip(qs(TxtPagesBtnAide));
  PagesBtn->hide();
  auto* pages = new QHBoxLayout(PanelPages);
  pages->setContentsMargins(0, 0, 0, 0);
  pages->addWidget(GraphePageRG, 1);
  pages->addWidget(PagesBtn, 0, Qt::AlignBottom);

  EnteteEdit = new QLineEdit(this);
  EnteteEdit->setObjectName("EnteteEdit");

  // Connected after the setChecked above, which would otherwise run the handler before PagesBtn
  // exists. A switch toggles both buttons and so runs the handler twice, which is harmless because
  // it just copies the state of ChoixPagesRB.
  connect(PageCouranteRB, &QRadioButton::toggled, this, [this] { GraphePageRGClick(); });
  connect(ChoixPagesRB, &QRadioButton::toggled, this, [this] { GraphePageRGClick(); });
  connect(PagesBtn, &QPushButton::clicked, this, [this] { PagesBtnClick(); });
}

// isVisibleTo also answers before the dialog is on screen, when isVisible would be false for all
// its controls.
bool TdialogueRapport::Visible(const QWidget* w) const { return w->isVisibleTo(this); }

// A tick left on a hidden box does not count: GrapheFourierCB is ticked by default, yet gives
// false while FourierGB is hidden.
bool TdialogueRapport::Coche(const QCheckBox* cb) const { return Visible(cb) && cb->isChecked(); }

bool TdialogueRapport::PagesChoisies() const { return Visible(GraphePageRG) && ChoixPagesRB->isChecked(); }

void TdialogueRapport::GraphePageRGClick() { PagesBtn->setVisible(ChoixPagesRB->isChecked()); }

void TdialogueRapport::PagesBtnClick() {
  TdemandeChoixPages demande;
  demande.legende = legendeChoix_;
  demande.appelPrint = appelPrint_;
  choixPages().ChoixPages(demande);
}

// A null graph pointer means that there is no such window, and its controls are hidden. Apart from
// ModeleParamCB and the page choice, ticks are left as they were, so they last from one activation
// to the next.
void TdialogueRapport::ActiveCommun() {
  auto& c = ctx();
  IGrapheVariabRapport* variab = GrapheVariabRapport();
  IGrapheRapport* param = GrapheRapport(TgrapheRapport::Parametres);
  TableauParamCB->setVisible(c.Const.Nbre + c.NbreParamNormal() > 0);
  GrapheParamCB->setVisible(param != nullptr);
  const bool modeleParam = param && param->PanneauModeleVisible();
  ModeleParamCB->setVisible(modeleParam);
  // Cleared as well as hidden, so that it comes back unticked if the model panel shows again
  // later.
  if (!modeleParam) ModeleParamCB->setChecked(false);
  FourierGB->setVisible(GrapheRapport(TgrapheRapport::Fourier) != nullptr);
  StatistiqueGB->setVisible(GrapheRapport(TgrapheRapport::Statistique) != nullptr);
  // A negative method becomes a huge unsigned value and fails the size test below, so the label
  // then gets no method name instead of reading outside the table.
  const auto methode = static_cast<size_t>(dossiers().MethodeTangente);
  TangenteCB->setText(qs(TxtTableauEspace) + qs(methode < NomsLigneRappel.size() ? NomsLigneRappel[methode] : ""));
  TangenteCB->setVisible(variab && variab->NbreEquivalences() > 0);
  // the variables window is always there in the program; without it there is no graph to give
  GrapheVariabCB->setVisible(variab != nullptr);
  TableauVariabCB->setVisible(reglages().modulesPermis & (1u << BitTableauVariables));
  PageCouranteRB->setChecked(true);
  // setChecked emits no signal when the button was already checked, so the handler cannot be
  // counted on to hide this one.
  PagesBtn->hide();
}

// Page numbers start at 1 and come out in ascending order: with pages 1 and 3 active out of 4, the
// result is {1, 3}. Empty slots are skipped, and the result may be empty.
std::vector<TCodePage> TdialogueRapport::PagesActives() {
  auto& c = ctx();
  std::vector<TCodePage> p;
  for (TCodePage k = 1; k <= c.NbrePages && k <= MaxPages; ++k)
    if (c.pages[k] && c.pages[k]->Active) p.push_back(k);
  return p;
}

std::string TdialogueRapport::LigneSimulation(const Tpage& page) {
  Tgrandeur* g = ctx().grandeurs[0];
  if (!g) return {};
  return g->nom + "=" + g->formatValeurEtUnite(page.miniSimulation) + ".." + g->formatValeurEtUnite(page.maxiSimulation);
}

std::vector<std::string> TdialogueRapport::ConstantesAffichees() {
  auto& c = ctx();
  std::vector<std::string> t;
  const Tpage* page = c.pageCouranteP();
  if (!page) return t;
  // A displayed name may no longer match a quantity. The code is checked against both bounds and
  // the slot against null before ValeurConst is indexed, and a name that fails is left out without
  // a message.
  for (const std::string& nom : c.ListeConstAffichees) {
    const TcodeGrandeur code = IndexNom(nom);
    if (code < 0 || code >= grandeurInconnue || !c.grandeurs[code]) continue;
    t.push_back(c.grandeurs[code]->formatNomEtUnite(page->ValeurConst[code]));
  }
  return t;
}

// The test for an empty line protects substr(1), which throws on an empty string. A line holding
// the comment character alone gives an empty text.
std::vector<std::string> TdialogueRapport::CommentairesModele() {
  std::vector<std::string> t;
  for (const std::string& l : ctx().TexteModelisation)
    if (isCommentaire(l) && !l.empty()) t.push_back(l.substr(1));
  return t;
}

TgardePage::TgardePage() : page_(ctx().pageCourante) {}

// Without a call to Change nothing is restored or redrawn. Drawing errors are swallowed because an
// exception leaving a destructor would end the program. The page is put back before the redraw,
// which must show the restored page.
TgardePage::~TgardePage() {
  if (!change_) return;
  ctx().pageCourante = page_;
  if (IGrapheVariabRapport* g = GrapheVariabRapport()) {
    // a graph that fails to draw must not hide what stopped the job
    try {
      g->RedessinePage();
    } catch (...) {
    }
  }
}

void TgardePage::Change(TCodePage p) {
  // Set even when p is already the current page, so the destructor will redraw in that case too.
  change_ = true;
  ctx().pageCourante = p;
}

// The widget must outlive this object, since the destructor uses it again. Override cursors form a
// stack in Qt, so guards may be nested as long as each push has its pop.
Toccupation::Toccupation(QWidget* w) : w_(w) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  w_->setEnabled(false);
}

Toccupation::~Toccupation() {
  w_->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

// Call it from inside a catch block: the bare throw raises the current exception again to sort it
// by type, and with none in flight it would terminate the program. bad_alloc must be caught before
// std::exception, its base class, or its own message would never be used.
std::string MessageException() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return std::string(MsgMemoireInsuffisante);
  } catch (const std::exception& e) {
    // the program's own exceptions carry their French message
    return e.what();
  } catch (...) {
    return std::string(MsgErreurInattendue);
  }
}
