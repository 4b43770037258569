// The items of the main window's commands, put into the menus and the tool bar that the window built: new
// documents of every kind, exchange, merging and reports in Fichier; the edit commands; the page commands; the
// analysis windows in Fenêtre and the tool bar; the help menu with its examples.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include "app/MessagesApp.h"
#include "app/principal/MessagesCommandes.h"
#include "app/principal/VexMain.h"
#include "platform/TexteQt.h"

namespace {

// An item made by the menu and moved before `avant` (at the end when null).
QAction* Item(QMenu* menu, QAction* avant, std::string_view texte, const char* nom, QObject* cible,
              std::function<void()> commande) {
  // The menu is the parent because insertAction does not take ownership; the item is thus deleted
  // with its menu.
  auto* a = new QAction(qs(texte), menu);
  a->setObjectName(nom);
  // The signal's checked state is dropped, since the commands take no argument. Giving the target
  // as context ends the connection when that object is destroyed.
  QObject::connect(a, &QAction::triggered, cible, [commande = std::move(commande)] { commande(); });
  menu->insertAction(avant, a);
  return a;
}

// The separator is returned so that a caller can keep it and hide it later, as MajMenuAcquisition
// does with SeparateurAcquisition.
QAction* Separateur(QMenu* menu, QAction* avant) {
  auto* s = new QAction(menu);
  s->setSeparator(true);
  menu->insertAction(avant, s);
  return s;
}
}  // namespace

// Runs once, after the window has made its menus, its tool bar and the actions used here as
// landmarks, such as ActionSimulation, SeparateurRecents, RecupItem, ActionTrier and
// BoutonGrandeurs. A second run would add every item again.
void TFVexmetraMain::ConstruitCommandes() {
  auto item = [this](QMenu* menu, QAction* avant, std::string_view texte, const char* nom,
                     std::function<void()> commande) { return Item(menu, avant, texte, nom, this, std::move(commande)); };

  // File > Nouveau
  QMenu* n = MenuNouveau;
  // The keyboard goes before the simulation item the window already made; the items that follow
  // are added at the end of the menu.
  ActionClavier = item(n, ActionSimulation, MsgMenuClavier, "NewClavierItem", [this] { NewClavierItemClick(); });
  ActionPressePapiers = item(n, nullptr, MsgMenuPressePapiers, "FileNewClipItem", [this] { FileNewClipItemClick(); });
  // Kept in a member because MajMenuAcquisition shows or hides it each time the New menu opens.
  ActionVideo = item(n, nullptr, MsgMenuVideo, "VideoItem", [this] { VideoItemClick(); });
  ActionSon = item(n, nullptr, MsgMenuSon, "SonItem", [this] { SonItemClick(); });
  ActionOscilloArduino =
      item(n, nullptr, MsgMenuOscilloArduino, "OscilloArduinoItem", [this] { OscilloArduinoItemClick(); });
  ActionArduinoWifi = item(n, nullptr, MsgMenuArduinoWifi, "ArduinoWifiItem", [this] { ArduinoWifiItemClick(); });
  ActionArduinoWifiDirect =
      item(n, nullptr, MsgMenuArduinoWifiDirect, "ArduinoWifiDirectItem", [this] { ArduinoWifiDirectItemClick(); });
  ActionArduino = item(n, nullptr, MsgMenuArduino, "ArduinoItem", [this] { ArduinoItemClick(); });
  QMenu* image = n->addMenu(qs(MsgMenuImage));
  image->setObjectName("MenuImage");
  ActionCourbes = item(image, nullptr, MsgMenuCourbes, "CourbesItem", [this] { CourbesItemClick(); });
  ActionChrono = item(image, nullptr, MsgMenuChronophotographie, "NumerisationItem", [this] { NumerisationItemClick(); });
  // The two items share one handler; 0 asks for intensity and 1 for angle or distance.
  ActionIntensite = item(image, nullptr, MsgMenuIntensite, "IntensiteItem", [this] { ImageItemClick(0); });
  ActionAngle = item(image, nullptr, MsgMenuAngleDistance, "AngleItem", [this] { ImageItemClick(1); });
  SeparateurAcquisition = Separateur(n, nullptr);
  // The items are made without text and get the program names from MajMenuAcquisition. Each holds
  // its own copy of i, so item 2 starts the third program of the list.
  for (int i = 0; i < static_cast<int>(ActionsAcquisition.size()); ++i) {
    ActionsAcquisition[i] = item(n, nullptr, "", "", [this, i] { AcqItemClick(i); });
    // Set after the item is made, since the name is composed with its number and Item takes a
    // fixed one.
    ActionsAcquisition[i]->setObjectName(QString("AcqItem%1").arg(i));
  }
  // The names are refreshed just before the menu appears, so a change in the list of programs
  // shows at the next opening.
  connect(n, &QMenu::aboutToShow, this, [this] { MajMenuAcquisition(); });

  // File: exchange, merging, reports
  QMenu* f = MenuFichier;
  // Every item below goes before this same action, so they appear in the order of the code. Moving
  // a line here moves the item in the menu.
  QAction* avant = SeparateurRecents;
  Separateur(f, avant);
  ActionFusionner = item(f, avant, MsgMenuFusionner, "FileAddItem", [this] { FileAddItemClick(); });
  ActionImporterTraitements =
      item(f, avant, MsgMenuImporterTraitements, "FileCalcItem", [this] { FileCalcItemClick(); });
  ActionEnvoyer = item(f, avant, MsgMenuEnvoyer, "EnvoyerItem", [this] { EnvoyerItemClick(); });
  ActionRecevoir = item(f, avant, MsgMenuRecevoir, "RecevoirItem", [this] { RecevoirItemClick(); });
  Separateur(f, avant);
  ActionImprimer = item(f, avant, MsgMenuImprimer, "FilePrintItem", [this] { FilePrintItemClick(); });
  ActionImprimer->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
  ActionParamImprimante =
      item(f, avant, MsgMenuParamImprimante, "PrinterSetUpItem", [this] { PrinterSetUpItemClick(); });
  ActionExporterLatex = item(f, avant, MsgMenuExporterLatex, "ExporterLatexItem", [this] { ExporterLatexItemClick(); });
  connect(f, &QMenu::aboutToShow, this, [this] { UpdateMenuItems(); });

  // Edit
  QMenu* e = MenuEdition;
  avant = RecupItem;
  ActionRestaurer = item(e, avant, MsgMenuAnnulerSuppression, "RestaurerItem", [this] { RestaurerItemClick(); });
  ActionAnnuler = item(e, avant, MsgMenuAnnuler, "AnnulerItem", [this] { AnnulerItemClick(); });
  ActionAnnuler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  Separateur(e, avant);
  ActionCouper = item(e, avant, MsgMenuCouper, "CutItem", [this] { CutItemClick(); });
  ActionCouper->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  ActionCopier = item(e, avant, MsgMenuCopier, "CopyItem", [this] { CopyItemClick(); });
  ActionCopier->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  ActionColler = item(e, avant, MsgMenuColler, "PasteItem", [this] { PasteItemClick(); });
  ActionColler->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  ActionEffacer = item(e, avant, MsgMenuEffacer, "DeleteItem", [this] { DeleteItemClick(); });
  ActionEffacer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  Separateur(e, avant);
  // The same command as the clipboard item of the New menu; a change in FileNewClipItemClick acts
  // on both.
  ActionCollerDocument = item(e, avant, MsgMenuCollerDocument, "CollerDocumentItem", [this] { FileNewClipItemClick(); });
  ActionCollerPage = item(e, avant, MsgMenuCollerPage, "CollerPageItem", [this] { CollerPageItemClick(); });
  SeparateurEnTete = Separateur(e, avant);
  ActionEnTete = item(e, avant, MsgMenuEnTete, "UtilisateurItem", [this] { UtilisateurItemClick(); });
  Separateur(e, avant);
  ActionReinitialisation = item(e, avant, MsgMenuReinitialisation, "RazItem", [this] { RazItemClick(); });
  ActionRecalculer = item(e, avant, MsgMenuRecalculer, "RandomItem", [this] { RandomItemClick(); });
  // a hidden item: F4 is held by the window itself, since a hidden action takes no shortcut
  ActionRecalculer->setVisible(false);
  auto* f4 = new QAction(this);
  f4->setObjectName("RandomShortcut");
  f4->setShortcut(Qt::Key_F4);
  connect(f4, &QAction::triggered, this, [this] { RandomItemClick(); });
  // A shortcut acts only for an action attached to a widget; being a child of the window is not
  // enough.
  addAction(f4);
  Separateur(e, avant);
  // The edit items are brought up to date as the menu opens; the closing handler below then
  // enables the four clipboard commands again.
  connect(e, &QMenu::aboutToShow, this, [this] { MenuEditionClick(); });
  // the menu closed, the shortcuts act again on whatever has the focus then (each command checks its target)
  connect(e, &QMenu::aboutToHide, this, [this] {
    for (QAction* a : {ActionCouper, ActionCopier, ActionColler, ActionEffacer}) a->setEnabled(true);
  });

  // Pages
  QMenu* p = MenuPages;
  avant = ActionTrier;
  // Made by hand because insertMenu takes an existing menu and, unlike addMenu, does not own it;
  // hence the parent given here. What insertMenu returns is the entry in the Pages menu that
  // stands for the whole submenu.
  MenuNouvellePage = new QMenu(qs(MsgMenuNouvelle), p);
  MenuNouvellePage->setObjectName("MenuNouvellePage");
  ActionNouvelle = p->insertMenu(avant, MenuNouvellePage);
  ActionNouvelle->setObjectName("PageAddItem");
  ActionCreerPage = item(MenuNouvellePage, nullptr, MsgMenuCreerPageVierge, "PageNewItem", [this] { PageAddClick(); });
  ActionCollerPagePresse =
      item(MenuNouvellePage, nullptr, MsgMenuPressePapiersPage, "PagePresseItem", [this] { CollerPageItemClick(); });
  connect(MenuNouvellePage, &QMenu::aboutToShow, this, [this] { PageAddItemClick(); });
  ActionSupprimerPage = item(p, avant, MsgMenuSupprimerPage, "PageDelItem", [this] { PageDelClick(); });
  Separateur(p, avant);
  // The list is read after the insertions above, since they shift the places of the actions that
  // follow.
  const QList<QAction*> pagesActions = p->actions();
  const qsizetype apresGrouper = pagesActions.indexOf(ActionGrouper) + 1;
  // The item goes right after ActionGrouper. If that one is last, say at place 6 of 7, the next
  // place is 7, outside the list, and null puts the item at the end.
  ActionGrouperColonnes = item(p, apresGrouper < pagesActions.size() ? pagesActions[apresGrouper] : nullptr,
                               MsgMenuGrouperColonnes, "GrouperColonnesItem", [this] { GrouperColonnesItemClick(); });

  // Fenêtre: the analysis windows and the acquisition
  QMenu* w = MenuFenetre;
  const QList<QAction*> fenetreActions = w->actions();
  // value() gives null when the place is outside the list, so a graph item that comes last simply
  // has the new ones added at the end.
  avant = fenetreActions.value(fenetreActions.indexOf(ActionGraphe) + 1);
  ActionFourier = item(w, avant, MsgBtnFourier, "FourierItem", [this] { FourierBtnClick(); });
  ActionStatistique = item(w, avant, MsgBtnStatistique, "StatistiqueItem", [this] { StatistiqueBtnClick(); });
  ActionGrapheParam = item(w, avant, MsgBtnGrapheParam, "GrapheConstItem", [this] { GrapheConstBtnClick(); });
  ActionGraphe3D = item(w, avant, MsgBtnGraphe3D, "Graphe3DItem", [this] { graphe3DBtnClick(); });
  // The text of kind 0 is only a starting one, chosen before any acquisition is known. The item
  // runs PageAddClick, like the acquisition button of the tool bar.
  ActionAcquisitionFenetre =
      item(w, avant, MsgMenuAcquisitionGenre[0], "AcquisitionItem", [this] { PageAddClick(); });
  connect(w, &QMenu::aboutToShow, this, [this] { UpdateMenuItems(); });

  // tool bar: Annuler after Ouvrir, the window buttons after Graphe
  QToolBar* t = PanelStatut;
  // A copy of the actions before any button is added here, used only to find the place of
  // BoutonAnnuler.
  const QList<QAction*> barre = t->actions();
  BoutonAnnuler = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), qs(MsgBtnAnnuler), t);
  BoutonAnnuler->setObjectName("UndoBtn");
  BoutonAnnuler->setToolTip(qs(MsgBtnAnnuler));
  // The button runs the command of RestaurerItem, not the one that Ctrl+Z runs through
  // ActionAnnuler.
  connect(BoutonAnnuler, &QAction::triggered, this, [this] { RestaurerItemClick(); });
  // The place is before the action that precedes BoutonGrandeurs. With BoutonGrandeurs at place 3,
  // the button goes before the action at 2 and so just after the one at 1.
  t->insertAction(barre.value(barre.indexOf(BoutonGrandeurs) - 1), BoutonAnnuler);
  // These buttons are added at the end of the bar, so their order on screen is the order of the
  // calls below.
  auto bouton = [this, t](QStyle::StandardPixmap icone, std::string_view texte, const char* nom,
                          std::function<void()> commande) {
    QAction* a = t->addAction(style()->standardIcon(icone), qs(texte), this, std::move(commande));
    a->setObjectName(nom);
    return a;
  };
  BoutonFourier = bouton(QStyle::SP_MediaSeekForward, MsgBtnFourier, "FourierBtn", [this] { FourierBtnClick(); });
  BoutonStatistique =
      bouton(QStyle::SP_FileDialogInfoView, MsgBtnStatistique, "StatistiqueBtn", [this] { StatistiqueBtnClick(); });
  BoutonGrapheParam =
      bouton(QStyle::SP_FileDialogListView, MsgBtnGrapheParam, "GrapheConstBtn", [this] { GrapheConstBtnClick(); });
  BoutonAcquisition = bouton(QStyle::SP_MediaPlay, MsgBtnAcquisition, "AcquisitionBtn", [this] { PageAddClick(); });
  auto* menuAcquisition = new QMenu(this);
  // MajMenuAcquisition finds the popup by this name among the window's children; with another name
  // or parent its entries would stay without text.
  menuAcquisition->setObjectName("MenuBoutonAcquisition");
  // The entries stand in the order of the program list, like the items of the New menu, and call
  // the same AcqItemClick with their number.
  for (int i = 0; i < 6; ++i) {
    QAction* a = menuAcquisition->addAction(QString(), this, [this, i] { AcqItemClick(i); });
    a->setObjectName(QString("AcqPopupItem%1").arg(i));
  }
  // The bar makes the button widget for the action itself, so it has to be asked for. The cast
  // gives null if that widget is not a tool button, and the bar then goes without the popup.
  if (auto* b = qobject_cast<QToolButton*>(t->widgetForAction(BoutonAcquisition))) {
    b->setMenu(menuAcquisition);
    // The button keeps two uses: a click on it runs PageAddClick, while its arrow opens the list
    // of programs.
    b->setPopupMode(QToolButton::MenuButtonPopup);
  }
  BoutonGrapheEuler =
      bouton(QStyle::SP_BrowserReload, MsgBtnGrapheEuler, "GrapheEulerBtn", [this] { GrapheEulerBtnClick(); });
  BoutonGraphe3D = bouton(QStyle::SP_DriveDVDIcon, MsgBtnGraphe3D, "Graphe3DBtn", [this] { graphe3DBtnClick(); });

  // Aide
  QMenu* a = MenuAide = menuBar()->addMenu(qs(MsgMenuAide));
  a->setObjectName("MenuAide");
  ActionTableMatieres = item(a, nullptr, MsgMenuTableMatieres, "TOCitem", [this] { TOCitemClick(); });
  ActionDocTexte = item(a, nullptr, MsgMenuDocTexte, "DocTexteItem", [this] { DocTexteItemClick(); });
  ActionDocPdf = item(a, nullptr, MsgMenuDocPdf, "DocPdfItem", [this] { DocPdfItemClick(); });
  ActionDocModelisation =
      item(a, nullptr, MsgMenuDocModelisation, "DocModelisationItem", [this] { DocModelisationItemClick(); });
  // MajMenuAide runs at each opening, before the help menu is drawn.
  connect(a, &QMenu::aboutToShow, this, [this] { MajMenuAide(); });
  Separateur(a, nullptr);
  MenuExemples = a->addMenu(qs(MsgMenuExemples));
  MenuExemples->setObjectName("MenuExemples");
  for (int i = 0; i < static_cast<int>(ActionsExemples.size()); ++i) {
    // Like the acquisition items, these are made empty with a number of their own; they stay
    // hidden until they have an example to stand for.
    ActionsExemples[i] = item(MenuExemples, nullptr, "", "", [this, i] { ExempleItemClick(i); });
    ActionsExemples[i]->setObjectName(QString("ExempleItem%1").arg(i));
    ActionsExemples[i]->setVisible(false);
  }
  // A submenu is hidden through the action that stands for it in its parent; the visibility of the
  // QMenu itself concerns the opened popup.
  MenuExemples->menuAction()->setVisible(false);
  Separateur(a, nullptr);
  ActionListe = item(a, nullptr, MsgMenuListe, "ListeItem", [this] { ListeItemClick(); });
  ActionSiteAuteur = item(a, nullptr, MsgMenuSiteAuteur, "SiteAuteurItem", [this] { SiteAuteurItemClick(); });
  Separateur(a, nullptr);
  // No member keeps this item, as nothing here changes it later; the menu owns it.
  item(a, nullptr, MsgMenuAPropos, "AboutItem", [this] { AboutItemClick(); });
}
