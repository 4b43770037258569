/*
 * Builds the main window and runs its pages and child windows. Child windows come from creators
 * registered by type; they are made on first request, framed in the MDI area, then kept and hidden
 * rather than destroyed. Change notices go through the relay, which is installed as the global
 * notifier and passes them to the window handlers, while its callbacks refresh the page bar, the
 * menus and the auto-save. A page change sends one notice before the current page moves and
 * another after it. The layout number disposition_ is shared by the menu, the display of windows
 * and the resize handling, which places the windows again.
 */
#include "app/principal/VexMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/principal/BarreAvancement.h"
#include "app/principal/ClavierGrec.h"
#include "app/MessagesApp.h"
#include "app/pages/MessagesPagesDlg.h"
#include "app/demarrage/PiecesPrincipal.h"
#include "app/demarrage/RegistreFichiers.h"
#include "app/pages/SelectionDlg.h"
#include "app/options/AutoSauvegarde.h"
#include "app/options/MessagesOptions.h"
#include "base/Reglages.h"
#include "base/Services.h"
#include "data/TableGrandeurs.h"
#include "data/Liaison.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/MessagesPlateforme.h"
#include "platform/TexteQt.h"
#include "text/Dossiers.h"

namespace {
std::string ss(const QString& t) { return t.toStdString(); }

// The table is a local static, built on first use, so a creator can be registered even during the
// static initialisation of another source file.
std::array<TcreateurFenetre, static_cast<size_t>(TfenetreEnfant::Nombre)>& Createurs() {
  static std::array<TcreateurFenetre, static_cast<size_t>(TfenetreEnfant::Nombre)> c;
  return c;
}

QString MenuTexte(std::string_view t) { return qs(t); }
}  // namespace

// A second registration for the same window replaces the first. A window already created is not
// affected, because Ouvre returns the existing one before it looks here.
void EnregistreCreateurFenetre(TfenetreEnfant fenetre, TcreateurFenetre createur) {
  Createurs()[static_cast<size_t>(fenetre)] = std::move(createur);
}

// The quantities window has no entry in the table: Ouvre builds it directly, so it is reported as
// present.
bool CreateurFenetrePresent(TfenetreEnfant fenetre) {
  return fenetre == TfenetreEnfant::Valeurs || static_cast<bool>(Createurs()[static_cast<size_t>(fenetre)]);
}

TcrochetsPrincipal& crochetsPrincipal() {
  static TcrochetsPrincipal c;
  return c;
}

// Closing the box with Escape counts as Cancel, and a result other than Yes or No also becomes
// Annuler, so a question left unanswered does not lose the document.
TreponseSauvegarde OuiNonAnnuler(const std::string& question) {
  QMessageBox b(QMessageBox::Question, qs(MsgTitreConfirmation), qs(question),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QApplication::activeWindow());
  LargeurPourTitre(b);
  b.setDefaultButton(QMessageBox::Yes);
  b.setEscapeButton(QMessageBox::Cancel);
  const int r = ExecuteDialogue(b);
  return r == QMessageBox::Yes ? TreponseSauvegarde::Oui : r == QMessageBox::No ? TreponseSauvegarde::Non
                                                                                 : TreponseSauvegarde::Annuler;
}

// ---------------------------------------------------------------------------------------------------------------
// creation

TFVexmetraMain::TFVexmetraMain(const TligneCommande& ligne, QWidget* parent) : QMainWindow(parent) {
  setObjectName("FVexmetraMain");
  Legende(qs(MsgVexmetra));
  resize(1000, 700);
  optionsVisibles_ = ligne.optionsVisibles;
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("ZoneClient");
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // a client area that changes size (main window maximised, page bar shown) arranges its windows again
  mdi_->installEventFilter(this);
  auto* centre = new QWidget(this);
  auto* l = new QVBoxLayout(centre);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  // These two calls must come before the layout is filled: ConstruitBarrePage creates PanelPage
  // and CommPagePanel, which are added just below.
  ConstruitMenus();
  ConstruitBarrePage();
  l->addWidget(PanelPage);
  l->addWidget(CommPagePanel);
  l->addWidget(mdi_, 1);
  setCentralWidget(centre);
  connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
    // leaving the quantities window brings its pending calculations up to date
    if (FValeurs && fenetreActive_ == FValeurs && (!w || w->widget() != FValeurs)) FValeurs->FormDeactivate();
    // Updated after the test above, which needs the window being left. It becomes null when no
    // child window is active.
    fenetreActive_ = w ? w->widget() : nullptr;
  });

  // the relay: page bar, auto-save and menu rules around the forwarding
  relais.MajBarrePage = [this] { MajBarrePage(); };
  // The hook is looked up at each call and not copied, so one installed or replaced later is taken
  // into account.
  relais.SauveEtatCourant = [this] {
    if (crochetsPrincipal().SauveEtatCourant) crochetsPrincipal().SauveEtatCourant(*this);
  };
  relais.UpdateMenuItems = [this] { UpdateMenuItems(); };
  // The global service now points to a member of this window; the destructor must take it back
  // before the member dies.
  services().notifieur = &relais;
  // the windows below app/ reach the page-choice dialog through this
  DefinitChoixPages(&choixPagesDlg());
  TbarreAvancement::MontreLesCalculs(this);

  // creation steps: the auto-save name, the document kind, recent files, settings, Options menu
  ctx().genreAcquisition = 0;
  // Six empty names, one for each of the six recent file actions made in ConstruitMenus.
  MruList.assign(6, std::string());
  if (crochetsPrincipal().LitOptionsFenetre) {
    try {
      crochetsPrincipal().LitOptionsFenetre(*this);
    } catch (...) {
      // the settings file never stops the program: the built-in defaults stay
    }
  }
  ActionOptions->setVisible(optionsVisibles_);
  MajMenuRecent();
  LitExemples();
  MajMenuAide();
  MajMenuAcquisition();
  // Ctrl+letter gives Greek letters in every field
  InstalleClavierGrec(true);
  // Cleared after the settings hook and the menu setup, so the session starts with an unnamed and
  // unmodified document whatever they did.
  ctx().ModifFichier = false;
  ctx().NomFichierData.clear();
  ModifConfigAcq = false;
  UpdateMenuItems();
  MajBarrePage();
}

TFVexmetraMain::~TFVexmetraMain() {
  InstalleClavierGrec(false);
  // The default notifier is put back only if the relay is still the one installed, so a notifier
  // set by someone else meanwhile is left in place.
  if (services().notifieur == &relais) services().notifieur = &notifieurParDefaut();
  DefinitChoixPages(nullptr);
  TbarreAvancement::MontreLesCalculs(nullptr);
}

bool TFVexmetraMain::OptionsVisibles() const { return optionsVisibles_; }

void TFVexmetraMain::ConstruitMenus() {
  QMenu* fichier = MenuFichier = menuBar()->addMenu(MenuTexte(MsgMenuFichier));
  fichier->setObjectName("MenuFichier");
  QMenu* nouveau = MenuNouveau = fichier->addMenu(MenuTexte(MsgMenuNouveau));
  nouveau->setObjectName("MenuNouveau");
  ActionSimulation = nouveau->addAction(MenuTexte(MsgMenuSimulation), this, [this] { NewSimulationItemClick(); });
  ActionSimulation->setObjectName("NewSimulationItem");
  ActionOuvrir = fichier->addAction(MenuTexte(MsgMenuOuvrir), this, [this] { FileOpenItemClick(); });
  ActionOuvrir->setShortcut(Qt::Key_F3);
  ActionOuvrir->setObjectName("FileOpenItem");
  ActionEnregistrer = fichier->addAction(MenuTexte(MsgMenuEnregistrer), this, [this] { FileSaveItemClick(); });
  ActionEnregistrer->setShortcut(Qt::Key_F2);
  ActionEnregistrer->setObjectName("FileSaveItem");
  ActionEnregistrerSous =
      fichier->addAction(MenuTexte(MsgMenuEnregistrerSous), this, [this] { FileSaveAsItemClick(); });
  ActionEnregistrerSous->setObjectName("FileSaveAsItem");
  SeparateurRecents = fichier->addSeparator();
  // The index is captured by value: MruItemClick receives 0 to 5, while the object names run from
  // 1 to 6.
  for (int i = 0; i < 6; ++i) {
    ActionsRecents[i] = fichier->addAction(QString(), this, [this, i] { MruItemClick(i); });
    ActionsRecents[i]->setObjectName(QString("MruItem%1").arg(i + 1));
  }
  fichier->addSeparator();
  ActionQuitter = fichier->addAction(MenuTexte(MsgMenuQuitter), this, [this] { close(); });
  ActionQuitter->setObjectName("FileExitItem");

  MenuEdition = menuBar()->addMenu(MenuTexte(MsgMenuEdition));
  MenuEdition->setObjectName("MenuEdition");
  // The hook is tested at the click, so the item does nothing if none is installed at that moment.
  RecupItem = MenuEdition->addAction(MenuTexte(MsgMenuRecuperation), this, [this] {
    if (crochetsPrincipal().RecupItemClick) crochetsPrincipal().RecupItemClick(*this);
  });
  RecupItem->setObjectName("RecupItem");

  QMenu* pages = MenuPages = menuBar()->addMenu(MenuTexte(MsgMenuPages));
  pages->setObjectName("MenuPages");
  ActionPrecedente = pages->addAction(MenuTexte(MsgMenuPrecedente), this, [this] { PagePrecClick(); });
  ActionPrecedente->setShortcut(Qt::Key_F7);
  ActionSuivante = pages->addAction(MenuTexte(MsgMenuSuivante), this, [this] { PageSuivClick(); });
  ActionSuivante->setShortcut(Qt::Key_F8);
  pages->addSeparator();
  // Creates a page menu entry from a pointer to a member function. The pointer is captured by
  // value because the action outlives this local helper.
  auto item = [this, pages](std::string_view texte, const char* nom, void (TFVexmetraMain::*commande)()) {
    QAction* a = pages->addAction(MenuTexte(texte), this, [this, commande] { (this->*commande)(); });
    a->setObjectName(nom);
    return a;
  };
  ActionTrier = item(MsgMenuTrier, "PageTrierItem", &TFVexmetraMain::PageTrierItemClick);
  ActionSelectionner = item(MsgMenuSelectionner, "PageSelectItem", &TFVexmetraMain::PageSelectItemClick);
  ActionGrouper = item(MsgMenuGrouper, "PageGrouperItem", &TFVexmetraMain::PageGrouperItemClick);
  pages->addSeparator();
  ActionCalculerPage = item(MsgMenuCalculerPage, "PageCalculerItem", &TFVexmetraMain::PageCalculerItemClick);
  ActionRecopierPage = item(MsgMenuRecopierPage, "PageCopyItem", &TFVexmetraMain::PageCopyItemClick);
  ActionDistribuer = item(MsgMenuDistribuer, "DistribuerItem", &TFVexmetraMain::DistribuerItemClick);
  ActionEchantillonner =
      item(MsgMenuReechantillonner, "EchantillonnerItem", &TFVexmetraMain::EchantillonnerItemClick);
  // The page entries are refreshed each time the menu is about to open, so their state follows the
  // document without a notice.
  connect(pages, &QMenu::aboutToShow, this, [this] { MenuPageClick(); });

  ActionOptions = menuBar()->addAction(MenuTexte(MsgMenuOptions), this, [this] {
    if (crochetsPrincipal().OptionsItemClick) crochetsPrincipal().OptionsItemClick(*this);
  });
  ActionOptions->setObjectName("OptionsItem");

  QMenu* fenetre = MenuFenetre = menuBar()->addMenu(MenuTexte(MsgMenuFenetre));
  fenetre->setObjectName("MenuFenetre");
  ActionGrandeurs = fenetre->addAction(MenuTexte(MsgBtnGrandeurs), this, [this] { GrandeursBtnClick(); });
  // The menu entry and F5 pass false, which lets them switch between graph and quantities; the
  // tool bar button passes true and goes to the graph.
  ActionGraphe = fenetre->addAction(MenuTexte(MsgMenuGrapheF5), this, [this] { GrapheBtnClick(false); });
  ActionGraphe->setShortcut(Qt::Key_F5);
  fenetre->addSeparator();
  const std::string_view noms[5] = {" ", MsgMenuCascade, MsgMenuMosaiqueVert, MsgMenuMosaiqueHoriz, MsgMenuManuelle};
  auto* groupe = new QActionGroup(this);
  // The loop index is the layout number used by WindowClick and Arrange: 0 maximised, 1 cascade, 2
  // side by side, 3 stacked, 4 manual. The order of the names above must therefore match. The
  // action group keeps a single entry ticked.
  for (int d = 0; d < 5; ++d) {
    ActionsDisposition[d] = fenetre->addAction(MenuTexte(noms[d]), this, [this, d] { WindowClick(d); });
    ActionsDisposition[d]->setCheckable(true);
    ActionsDisposition[d]->setActionGroup(groupe);
    ActionsDisposition[d]->setObjectName(QString("Disposition%1").arg(d));
  }
  ActionsDisposition[0]->setStatusTip(qs(MsgHintMaximise));
  ActionsDisposition[0]->setToolTip(qs(MsgHintMaximise));
  ActionsDisposition[0]->setChecked(true);

  PanelStatut = addToolBar(qs(MsgVexmetra));
  PanelStatut->setObjectName("PanelStatut");
  PanelStatut->setMovable(false);
  PanelStatut->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  auto* enregistrer = PanelStatut->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                             qs(MsgBtnEnregistrer), this, [this] { FileSaveItemClick(); });
  enregistrer->setObjectName("SaveBtn");
  auto* ouvrir = PanelStatut->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), qs(MsgBtnOuvrir), this,
                                        [this] { FileOpenItemClick(); });
  ouvrir->setObjectName("OpenBtn");
  PanelStatut->addSeparator();
  BoutonGrandeurs = PanelStatut->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                           qs(MsgBtnGrandeurs), this, [this] { GrandeursBtnClick(); });
  BoutonGrandeurs->setObjectName("GrandeursBtn");
  BoutonGraphe = PanelStatut->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), qs(MsgBtnGraphe),
                                        this, [this] { GrapheBtnClick(true); });
  BoutonGraphe->setObjectName("GrapheBtn");
  // the graph button shows once the variables graph can be created
  BoutonGraphe->setVisible(static_cast<bool>(Createurs()[static_cast<size_t>(TfenetreEnfant::GrapheVariab)]));
  PanelStatut->hide();
  ConstruitCommandes();
}

void TFVexmetraMain::ConstruitBarrePage() {
  PanelPage = new QWidget(this);
  PanelPage->setObjectName("PanelPage");
  auto* l = new QHBoxLayout(PanelPage);
  l->setContentsMargins(4, 2, 4, 2);
  l->setSpacing(2);
  // Makes a button and appends it to the bar, so the order of the calls below is the order from
  // left to right. A null text leaves the arrow alone.
  auto bouton = [this, l](Qt::ArrowType fleche, std::string_view hint, const char* nom, const char* texte) {
    auto* b = new QToolButton(PanelPage);
    b->setObjectName(nom);
    if (fleche != Qt::NoArrow) b->setArrowType(fleche);
    if (texte) b->setText(texte);
    b->setToolTip(qs(hint));
    b->setAutoRaise(true);
    l->addWidget(b);
    return b;
  };
  PageDebutBtn = bouton(Qt::NoArrow, MsgPremierePage, "PageDebutBtn", "|\u25C0");
  PagePrecBtn = bouton(Qt::LeftArrow, MsgPagePrecedente, "PagePrecBtn", nullptr);
  PanelNumPage = new QLabel(PanelPage);
  PanelNumPage->setObjectName("PanelNumPage");
  PanelNumPage->setAlignment(Qt::AlignCenter);
  PanelNumPage->setMinimumWidth(56);
  PanelNumPage->setFrameShape(QFrame::StyledPanel);
  l->addWidget(PanelNumPage);
  PageSuivBtn = bouton(Qt::RightArrow, MsgPageSuivante, "PageSuivBtn", nullptr);
  PageFinBtn = bouton(Qt::NoArrow, MsgDernierePage, "PageFinBtn", "\u25B6|");
  PageSelectBtn = bouton(Qt::NoArrow, MsgChoixPages, "PageSelectBtn", "\u2630");
  PageAddBtn = bouton(Qt::NoArrow, MsgNouvellePage, "PageAddBtn", "+");
  ConstHeader = new QWidget(PanelPage);
  ConstHeader->setObjectName("ConstHeader");
  // Keeps what follows the bar character in the hint. Without a bar, find returns npos, and npos +
  // 1 wraps to 0, so the whole text is used.
  ConstHeader->setToolTip(qs(MsgHintConstHeader.substr(MsgHintConstHeader.find('|') + 1)));
  new QHBoxLayout(ConstHeader);
  ConstHeader->layout()->setContentsMargins(0, 0, 0, 0);
  ConstHeader->layout()->setSpacing(1);
  // A plain QWidget has no clicked signal: the press is caught in eventFilter, which calls
  // ConstHeaderClick.
  ConstHeader->installEventFilter(this);
  l->addWidget(ConstHeader);
  CommentaireEdit = new QLineEdit(PanelPage);
  CommentaireEdit->setObjectName("CommentaireEdit");
  CommentaireEdit->setPlaceholderText(qs(MsgCommentaire));
  l->addWidget(CommentaireEdit, 1);
  connect(PageDebutBtn, &QToolButton::clicked, this, [this] { PageDebutBtnClick(); });
  connect(PagePrecBtn, &QToolButton::clicked, this, [this] { PagePrecClick(); });
  connect(PageSuivBtn, &QToolButton::clicked, this, [this] { PageSuivClick(); });
  connect(PageFinBtn, &QToolButton::clicked, this, [this] { PageFinBtnClick(); });
  connect(PageSelectBtn, &QToolButton::clicked, this, [this] { PageSelectItemClick(); });
  connect(PageAddBtn, &QToolButton::clicked, this, [this] { PageAddClick(); });
  // textEdited is emitted for the user's typing and not for setText, so showing another page's
  // comment in MajBarrePage does not mark the document as modified.
  connect(CommentaireEdit, &QLineEdit::textEdited, this, [](const QString& t) {
    if (Tpage* p = ctx().pageCouranteP()) {
      p->CommentaireP = ss(t);
      ctx().ModifFichier = true;  // comments are saved with the document
    }
  });
  PanelPage->hide();

  CommPagePanel = new QWidget(this);
  CommPagePanel->setObjectName("CommPagePanel");
  auto* lc = new QHBoxLayout(CommPagePanel);
  lc->setContentsMargins(4, 2, 4, 2);
  CommPageEdit = new QLineEdit(CommPagePanel);
  CommPageEdit->setObjectName("CommPageEdit");
  CommPageEdit->setPlaceholderText(qs(MsgCommentaire));
  lc->addWidget(CommPageEdit);
  // This field is shown when the document has a single page, hence the direct use of page 1. The
  // test on NbrePages protects the access when there is no page.
  connect(CommPageEdit, &QLineEdit::textEdited, this, [](const QString& t) {
    if (ctx().NbrePages >= 1) {
      ctx().page(1).CommentaireP = ss(t);
      ctx().ModifFichier = true;
    }
  });
  CommPagePanel->hide();
}

// ---------------------------------------------------------------------------------------------------------------
// child windows

QMdiSubWindow* TFVexmetraMain::Cadre(QWidget* fenetre) const {
  // addSubWindow makes the frame the parent of the widget. The result is null for a null widget or
  // one that is not framed, and callers rely on that to skip windows not yet created.
  return fenetre ? qobject_cast<QMdiSubWindow*>(fenetre->parentWidget()) : nullptr;
}

// Returns the window of this type, creating it on the first call. The result is null when no
// creator is registered or when the creator gives no widget; nothing is stored then, so a later
// call tries again.
QWidget* TFVexmetraMain::Ouvre(TfenetreEnfant f) {
  const auto i = static_cast<size_t>(f);
  if (fenetres_[i]) return fenetres_[i];
  TfenetreCreee creee;
  // the analysis windows may be heavy: the document is auto-saved before one is created
  if (f != TfenetreEnfant::Valeurs && f != TfenetreEnfant::GrapheVariab && Createurs()[i] &&
      crochetsPrincipal().SauveEtatCourant)
    crochetsPrincipal().SauveEtatCourant(*this);
  if (f == TfenetreEnfant::Valeurs) {
    auto* v = new TFValeurs(*this);
    creee = {v, [v](int t, intptr_t c) { v->WMVexMaj(t, c); }};
  } else if (Createurs()[i]) {
    creee = Createurs()[i](*this);
  }
  if (!creee.widget) return nullptr;
  // Stored before the window is framed, so a nested request for the same type made during the
  // framing gets this widget and not a second one.
  fenetres_[i] = creee.widget;
  QMdiSubWindow* cadre = mdi_->addSubWindow(creee.widget);
  cadre->setObjectName(creee.widget->objectName() + "Cadre");
  cadre->setAttribute(Qt::WA_DeleteOnClose, false);
  // a window closed by its frame is only hidden: it lives as long as the program
  if (f == TfenetreEnfant::Valeurs) {
    FValeurs = static_cast<TFValeurs*>(creee.widget);
    // the quantities window maximized by the user is the layout 0
    connect(cadre, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates, Qt::WindowStates etat) {
      if (etat & Qt::WindowMaximized) disposition_ = 0;
    });
    // The quantities window has its own place in the relay; the other windows are added with
    // Enregistre if they supply a handler.
    relais.DefinitValeurs(creee.gestionnaire);
  } else if (creee.gestionnaire) {
    relais.Enregistre(creee.gestionnaire);
  }
  gestionnaires_[i] = creee.gestionnaire;
  return creee.widget;
}

// Reaches the variables graph if it is already open, and does not create it, unlike Ouvre.
void TFVexmetraMain::MajGrapheVariab(int typeMaj, intptr_t codeMaj) {
  const auto i = static_cast<size_t>(TfenetreEnfant::GrapheVariab);
  if (fenetres_[i] && gestionnaires_[i]) gestionnaires_[i](typeMaj, codeMaj);
}

TFValeurs* TFVexmetraMain::GrandeursOpen() { return static_cast<TFValeurs*>(Ouvre(TfenetreEnfant::Valeurs)); }

// Accepts null, so the result of Ouvre can be passed without a test. A minimised window is
// restored first; in layout 0 the window is maximised, in the others it keeps its place.
void TFVexmetraMain::AfficheFenetre(QWidget* fenetre) {
  QMdiSubWindow* cadre = Cadre(fenetre);
  if (!cadre) return;
  RestaureFenetre(fenetre);
  if (disposition_ == 0 && !cadre->isMaximized()) cadre->showMaximized();
  else cadre->show();
  fenetre->show();
  mdi_->setActiveSubWindow(cadre);
  fenetre->setFocus();
}

void TFVexmetraMain::GrandeursBtnClick() { AfficheFenetre(GrandeursOpen()); }

// With bouton false the command alternates: if the graph is active the quantities window comes
// forward, otherwise the graph does. With bouton true the graph is shown in both cases.
void TFVexmetraMain::GrapheBtnClick(bool bouton) {
  QWidget* graphe = Ouvre(TfenetreEnfant::GrapheVariab);
  // Called for its effect: the quantities window is created if needed, but not brought forward
  // here.
  GrandeursOpen();
  // until the variables graph exists, the quantities window stands in for it
  if (!graphe) {
    GrandeursBtnClick();
    return;
  }
  QMdiSubWindow* active = mdi_->activeSubWindow();
  if (bouton || !active || active->widget() != graphe) AfficheFenetre(graphe);
  else GrandeursBtnClick();
}

// Acts on minimised windows alone, so it can be run over the whole table without disturbing those
// already placed.
void TFVexmetraMain::RestaureFenetre(QWidget* fenetre) {
  QMdiSubWindow* cadre = Cadre(fenetre);
  if (!cadre || !cadre->isMinimized()) return;
  if (disposition_ == 0) cadre->showMaximized();
  else cadre->showNormal();
}

void TFVexmetraMain::RestaureFenetres() {
  for (QWidget* f : fenetres_) RestaureFenetre(f);
}

void TFVexmetraMain::MinimiseFenetres() {
  const QList<QMdiSubWindow*> l = mdi_->subWindowList();
  for (auto it = l.rbegin(); it != l.rend(); ++it) (*it)->showMinimized();
}

QList<QMdiSubWindow*> TFVexmetraMain::FenetresOuvertes() const {
  QList<QMdiSubWindow*> visibles;
  // Creation order does not depend on which window was last active, so repeating a layout puts
  // each window back in the same place.
  for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
    if (w->isVisible() && !w->isMinimized()) visibles << w;
  return visibles;
}

void TFVexmetraMain::Mosaique(bool cote) {
  const QList<QMdiSubWindow*> visibles = FenetresOuvertes();
  if (visibles.isEmpty()) return;
  // the whole client area: scroll bars shown for a moment are not kept out of it
  const QRect zone({0, 0}, mdi_->contentsRect().size());
  const int n = static_cast<int>(visibles.size());
  for (int k = 0; k < n; ++k) {
    QMdiSubWindow* w = visibles[k];
    // A maximised window is first brought back to normal so that the geometry set below applies to
    // it.
    if (w->isMaximized()) w->showNormal();
    if (cote) {
      // Both edges are computed from the full width, so rounding leaves no gap at the right. With
      // a width of 1000 and 3 windows the edges are 0, 333, 666 and 1000, giving widths of 333,
      // 333 and 334.
      const int x0 = zone.width() * k / n, x1 = zone.width() * (k + 1) / n;
      w->setGeometry(x0, 0, x1 - x0, zone.height());
    } else {
      const int y0 = zone.height() * k / n, y1 = zone.height() * (k + 1) / n;
      w->setGeometry(0, y0, zone.width(), y1 - y0);
    }
  }
}

void TFVexmetraMain::Cascade() {
  const QList<QMdiSubWindow*> visibles = FenetresOuvertes();
  if (visibles.isEmpty()) return;
  // the whole client area: scroll bars shown for a moment are not kept out of it
  const QRect zone({0, 0}, mdi_->contentsRect().size());
  const int n = static_cast<int>(visibles.size());
  // each window a title bar lower and to the right, all of the same size: at least half the area
  const int pas = std::min(style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + 6,
                           n > 1 ? std::min(zone.width(), zone.height()) / (2 * (n - 1)) : 0);
  const int l = zone.width() - pas * (n - 1), h = zone.height() - pas * (n - 1);
  for (int k = 0; k < n; ++k) {
    QMdiSubWindow* w = visibles[k];
    if (w->isMaximized()) w->showNormal();
    w->setGeometry(k * pas, k * pas, l, h);
    // Raised in turn, so each window covers the previous one except for its top and left strips,
    // and the title bars stay visible.
    w->raise();
  }
}

// Applies the current layout without restoring minimised windows in the tiled and cascaded cases.
// Layout 0 concerns the quantities window and does nothing until it exists; layout 4 leaves the
// windows where the user put them.
void TFVexmetraMain::Arrange() {
  switch (disposition_) {
    case 0:
      if (QMdiSubWindow* c = Cadre(FValeurs)) {
        c->show();
        c->showMaximized();
      }
      break;
    case 1: Cascade(); break;
    case 2: Mosaique(true); break;
    case 3: Mosaique(false); break;
    default: break;
  }
}

// An invalid number keeps the current layout, which is then applied again. Minimised windows must
// be restored before Arrange, because FenetresOuvertes leaves them out.
void TFVexmetraMain::WindowClick(int disposition) {
  if (disposition >= 0 && disposition <= 4) disposition_ = disposition;
  RestaureFenetres();
  Arrange();
}

// ---------------------------------------------------------------------------------------------------------------
// change notices and page bar

void TFVexmetraMain::DiffuseMaj(int typeMaj) {
  // For a change of page, the page's constants and variables are assigned before the relay
  // forwards the notice; in the reverse order the windows would redraw with the values of the page
  // just left.
  auto& c = ctx();
  if (typeMaj == majPageCourante)
    if (Tpage* p = c.pageCouranteP()) {
      AffecteConstParam(*p);
      AffecteVariableP(*p, false);
    }
  relais.VexMaj(typeMaj, 0);
}

void TFVexmetraMain::MajBarrePage() {
  auto& c = ctx();
  c.LectureEnCours = c.ImportEnCours = false;
  MajNumerosPages();
  // The two bars exclude each other: the full page bar from two pages, the lone comment field for
  // exactly one, neither without a page.
  PanelPage->setVisible(c.NbrePages >= 2);
  CommPagePanel->setVisible(c.NbrePages == 1);
  if (Tpage* p = c.pageCouranteP()) {
    // The text is replaced only when it differs, because setText moves the cursor to the end and
    // would disturb someone typing in the field.
    if (CommentaireEdit->text() != qs(p->CommentaireP)) CommentaireEdit->setText(qs(p->CommentaireP));
  } else {
    CommentaireEdit->clear();
  }
  if (c.NbrePages == 1) {
    if (CommPageEdit->text() != qs(c.page(1).CommentaireP)) CommPageEdit->setText(qs(c.page(1).CommentaireP));
  }
  PanelNumPage->setText(QString("%1/%2").arg(c.pageCourante).arg(c.NbrePages));
  // Indices stop at 32, so pages beyond 32 share the last colour; 0 is used when there is no
  // current page.
  const int indice = std::clamp(static_cast<int>(c.pageCourante), 0, 32);
  const TColor couleur = reglagesGraphe().couleurPages[static_cast<size_t>(indice)];
  // A TColor holds red in its low byte, the reverse of the style sheet order. The value 0x804020
  // gives 20, 40 and 80, written as #204080; the fill character keeps two digits for small
  // components.
  const QString style =
      QString("color: #%1%2%3")
          .arg(couleur & 0xFF, 2, 16, QChar('0'))
          .arg((couleur >> 8) & 0xFF, 2, 16, QChar('0'))
          .arg((couleur >> 16) & 0xFF, 2, 16, QChar('0'));
  PanelNumPage->setStyleSheet(style);
  CommentaireEdit->setStyleSheet(style);
  AffValeurParametre();
}

void TFVexmetraMain::AffValeurParametre() {
  auto& c = ctx();
  auto& liste = c.ListeConstAffichees;
  // Names that no longer designate a constant are dropped first, for instance after a deletion.
  // The loop below indexes the quantities with these names without testing them again, so this
  // step must stay before it.
  std::erase_if(liste, [&c](const std::string& nom) {
    const TcodeGrandeur k = IndexNomGrandeur(nom);
    return k == grandeurInconnue || k >= c.NbGrandeurs || c.grandeurs[k]->genreG != Constante;
  });
  // With nothing left to show, the first three constants are taken, or fewer if the document has
  // fewer. The choice is stored in the document's list and so persists.
  if (liste.empty())
    for (int n = 0; n < c.Const.Nbre && n < 3; ++n) liste.push_back(c.grandeurs[c.Const.index[n]]->nom);
  QLayout* l = ConstHeader->layout();
  // takeAt removes the item from the layout but deletes neither it nor its widget, so both are
  // deleted here. The loop ends when the layout is empty and takeAt returns null.
  while (QLayoutItem* item = l->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  std::vector<QString> textes;
  int longueur = 0;
  Tpage* page = c.pageCouranteP();
  for (const std::string& nom : liste) {
    Tgrandeur& g = *c.grandeurs[IndexNomGrandeur(nom)];
    const double v = page ? page->ValeurConst[IndexNomGrandeur(nom)] : NaN;
    textes.push_back(" " + qs(g.formatNomEtUnite(v)) + " ");
    longueur = std::max(longueur, static_cast<int>(textes.back().size()));
  }
  // pointSize returns -1 for a font sized in pixels; the minimum of 1 keeps the widths positive.
  const int taille = std::max(1, ConstHeader->font().pointSize());
  for (const QString& t : textes) {
    auto* panneau = new QLabel(t, ConstHeader);
    panneau->setObjectName("PanneauConst");
    panneau->setFrameShape(QFrame::StyledPanel);
    panneau->setFixedWidth(longueur * taille);
    l->addWidget(panneau);
  }
  // The panels share the width of the longest text, estimated as characters times point size.
  // Three panels of 12 characters at 9 points take 108 each, so 326 in total, the last 2 covering
  // the gaps between them.
  ConstHeader->setFixedWidth(longueur * taille * static_cast<int>(textes.size()) + 2);
}

// The first notice goes out while pageCourante still designates the old page, so the windows can
// finish with it; the second follows the change. The test for zero pages also protects std::clamp,
// whose upper bound must not be below 1.
void TFVexmetraMain::ChangePage(int nouvelle) {
  auto& c = ctx();
  if (c.NbrePages == 0 || CommandeRefuseePendantCalcul()) return;
  DiffuseMaj(majAvantPage);
  c.pageCourante = std::clamp(nouvelle, 1, c.NbrePages);
  DiffuseMaj(majPageCourante);
}

// Wraps around: from page 5 of 5 the next one is page 1.
void TFVexmetraMain::PageSuivClick() {
  auto& c = ctx();
  if (c.NbrePages > 0) ChangePage(c.pageCourante >= c.NbrePages ? 1 : c.pageCourante + 1);
}

// Wraps the other way: from page 1 of 5 the previous one is page 5.
void TFVexmetraMain::PagePrecClick() {
  auto& c = ctx();
  if (c.NbrePages > 0) ChangePage(c.pageCourante <= 1 ? c.NbrePages : c.pageCourante - 1);
}

void TFVexmetraMain::PageDebutBtnClick() {
  if (ctx().pageCourante >= 2) ChangePage(1);
}

void TFVexmetraMain::PageFinBtnClick() {
  if (ctx().pageCourante < ctx().NbrePages) ChangePage(ctx().NbrePages);
}

// legende_ must be set before the title, because changeEvent compares the two and would otherwise
// put the old caption back.
void TFVexmetraMain::Legende(const QString& texte) {
  legende_ = texte;
  setWindowTitle(texte);
}

// Setting the title here raises the same event again; the second time the title equals legende_,
// so the recursion stops.
void TFVexmetraMain::changeEvent(QEvent* e) {
  // a maximized child window would add its own title: the caption stays the document's
  if (e->type() == QEvent::WindowTitleChange && windowTitle() != legende_) setWindowTitle(legende_);
  QMainWindow::changeEvent(e);
}

bool TFVexmetraMain::eventFilter(QObject* objet, QEvent* e) {
  if (objet == ConstHeader && e->type() == QEvent::MouseButtonPress) {
    ConstHeaderClick();
    return true;
  }
  // Layouts 0 and 4 are left alone. A resize can send many events in a row; the flag lets the
  // first one schedule a single arrangement for them all.
  if (objet == mdi_ && e->type() == QEvent::Resize && disposition_ >= 1 && disposition_ <= 3 && !reArrange_) {
    // once the resizing is over, the windows as the layout places them (minimized ones stay so)
    reArrange_ = true;
    QTimer::singleShot(0, this, [this] {
      // Cleared before Arrange, so a resize of the client area caused by the arrangement itself
      // can schedule another pass.
      reArrange_ = false;
      Arrange();
    });
  }
  return QMainWindow::eventFilter(objet, e);
}

// ---------------------------------------------------------------------------------------------------------------
// auto-save asked by the quantities window

void TFVexmetraMain::SauvegardeGrandeurs() {
  // Saves only when there are more quantities than at the last save made here. The count is
  // recorded afterwards, so repeated calls without a new quantity do nothing.
  if (NbreGrandeursSauvees >= ctx().NbGrandeurs) return;
  // asked before the compilation's notice goes out: the new quantities are a change already
  autoSauvegarde().DocumentChange();
  if (crochetsPrincipal().SauveEtatCourant) crochetsPrincipal().SauveEtatCourant(*this);
  NbreGrandeursSauvees = ctx().NbGrandeurs;
}

void TFVexmetraMain::SauvegardePoints(int nmes) {
  Tpage* p = ctx().pageCouranteP();
  // A margin of 8 points avoids a save at each new point: with 20 points saved, 28 does nothing
  // and 29 triggers a save, after which the count restarts from 29.
  if (!p || nmes <= p->NbrePointsSauves + 8) return;
  autoSauvegarde().DocumentChange();
  if (crochetsPrincipal().SauveEtatCourant) crochetsPrincipal().SauveEtatCourant(*this);
  p->NbrePointsSauves = nmes;
}

void TFVexmetraMain::VerifSauvegarde() {
  // Hands the check over to the hook; without one, nothing is done.
  if (crochetsPrincipal().VerifSauvegarde) crochetsPrincipal().VerifSauvegarde(*this);
}
