#pragma once
// The main window: the multi-document frame that holds the one open document's life (opening through one
// dispatch by extension, the question before changes are lost, saving, recent files, caption), creates the child
// windows on demand from one ordered list, relays the change notices and carries the page bar.
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/demarrage/LigneCommande.h"
#include "app/demarrage/RelaisMaj.h"
#include "app/valeurs/Valeurs.h"

class QAction;
class QLabel;
class QTableView;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class TFVexmetraMain;

// The child windows of the frame, in the order the relay forwards to them after the quantities window.
enum class TfenetreEnfant { Valeurs, GrapheVariab, GrapheFFT, Statistique, GrapheParam, GrapheEuler, Graphe3D, Nombre };

// A window of a folder below app/ as the main window creates it: the widget shown in the frame and the handler
// of its change notices (registered with the relay).
struct TfenetreCreee {
  QWidget* widget = nullptr;
  TgestionnaireMaj gestionnaire;
};
using TcreateurFenetre = std::function<TfenetreCreee(TFVexmetraMain& principal)>;
// Each window issue fills its slot at start-up; an empty slot has no window yet.
void EnregistreCreateurFenetre(TfenetreEnfant fenetre, TcreateurFenetre createur);
bool CreateurFenetrePresent(TfenetreEnfant fenetre);

// What changed in one showing of the options dialog, for the main window's reaction after OK.
struct TmodifsOptions {
  bool preferences = false, uniteSI = false, derivee = false, police = false, graphe = false;
};

// What later parts of the program add to the main window: settings files, options, auto-save, menu rules.
// Empty until filled; each is called where the main window's design calls it.
struct TcrochetsPrincipal {
  std::function<void(TFVexmetraMain&)> LitOptionsFenetre;    // at creation: window settings, recent files
  std::function<void(TFVexmetraMain&)> EcritOptionsFenetre;  // at a normal close
  std::function<void()> ResetConfig;                         // the options a document carries, back to default
  std::function<void(TFVexmetraMain&)> SauveEtatCourant;     // auto-save
  std::function<void(TFVexmetraMain&)> VerifSauvegarde;      // auto-save when 10 minutes have passed
  std::function<void(TFVexmetraMain&)> UpdateMenuItems;      // enabling rules of the menus
  std::function<void(TFVexmetraMain&)> OptionsItemClick;     // the options dialog
  std::function<void(TFVexmetraMain&)> RecupItemClick;       // recovery of the auto-save file
};
TcrochetsPrincipal& crochetsPrincipal();

class TFVexmetraMain : public QMainWindow, public IHoteValeurs {
public:
  explicit TFVexmetraMain(const TligneCommande& ligne = {}, QWidget* parent = nullptr);
  ~TFVexmetraMain() override;

  // --- document lifecycle ---
  // Opens a document; verif asks to save the open one first; isPasco: ".TXT" and ".CSV" with the Pasco layout.
  bool LitFichier(const std::string& nom, bool verif, bool isPasco);
  // May the open document be closed (after an optional save)? When true, it has been reset.
  bool VerifSauve();
  // The question of VerifSauve without the reset: may the open document be closed (after an optional save)?
  bool DemandeSauve();
  void FermeDocument();
  void FinOuvertureFichier(bool LectureOK);
  void FileOpenItemClick();
  bool FileSaveItemClick();
  bool FileSaveAsItemClick();
  // Save As once the dialog answered: the typed name and the filter index (1..4).
  bool EnregistreSous(const std::string& nomTape, int filtre);
  void NewSimulationItemClick();
  // A file handed over by another start of the program (empty: only come forward).
  void WMVexOuvreFichier(const std::string& chemin);

  // --- recent files ---
  std::vector<std::string> MruList;  // six entries, most recent first, empty strings allowed
  void AjouteFichierRecent(const std::string& nom);
  void RetireFichierRecent(const std::string& nom);
  void MajMenuRecent();
  void MruItemClick(int numero);

  // --- child windows ---
  TFValeurs* FValeurs = nullptr;
  TFValeurs* GrandeursOpen();
  QWidget* Fenetre(TfenetreEnfant f) const { return fenetres_[static_cast<size_t>(f)]; }
  QWidget* Ouvre(TfenetreEnfant f);
  QMdiSubWindow* Cadre(QWidget* fenetre) const;
  void GrandeursBtnClick();
  // F5 toggles between the graph and the quantities window; the "Graphe" button always shows the graph.
  void GrapheBtnClick(bool bouton);
  // A layout chosen from the Fenêtre menu (0..4), or the current one again (-1).
  void WindowClick(int disposition = -1);
  void RestaureFenetre(QWidget* fenetre);
  void RestaureFenetres();
  QMdiArea* ZoneClient() const { return mdi_; }

  // --- change notices and page bar ---
  TrelaisMaj relais;
  void DiffuseMaj(int typeMaj);
  void MajBarrePage();
  void AffValeurParametre() override;
  void PageSuivClick();
  void PagePrecClick();
  void PageDebutBtnClick();
  void PageFinBtnClick();

  // --- Pages menu and the page bar's choices (CommandesPages.cpp) ---
  void MenuPageClick();
  void PageSelectItemClick();
  void ConstHeaderClick();
  void PageTrierItemClick();
  void PageGrouperItemClick();
  void PageCalculerItemClick();
  void PageCopyItemClick();
  void DistribuerItemClick();
  void EchantillonnerItemClick();
  QAction *ActionTrier, *ActionSelectionner, *ActionGrouper, *ActionCalculerPage, *ActionRecopierPage;
  QAction *ActionDistribuer, *ActionEchantillonner;
  void PageAddClick();
  void PageAddItemClick();
  void PageNewSimulItemClick();
  void PageDelClick();
  void GrouperColonnesItemClick();
  void CollerPageItemClick();
  QMenu* MenuNouvellePage;
  QAction *ActionNouvelle, *ActionCreerPage, *ActionCollerPagePresse, *ActionSupprimerPage, *ActionGrouperColonnes;

  // --- File menu: new documents, acquisition programs, exchange, merging, reports (CommandesFichier.cpp) ---
  void NewClavierItemClick();
  void FileNewClipItemClick();
  void VideoItemClick();
  void SonItemClick();
  void OscilloArduinoItemClick();
  void ArduinoWifiItemClick();
  void ArduinoWifiDirectItemClick();
  void ArduinoItemClick();
  void CourbesItemClick();
  void NumerisationItemClick();
  // mesure: 0 light intensity, 1 angle and distance
  void ImageItemClick(int mesure);
  void AcqItemClick(int numero);
  void MajMenuAcquisition();
  void EnvoyerItemClick();
  void RecevoirItemClick();
  void FileAddItemClick();
  // The merge of the files chosen, as the dialog gives them.
  void Fusionne(const std::vector<std::string>& noms);
  void AjouteFichier(const std::string& nom);
  void FileCalcItemClick();
  void ImporteTraitements(const std::string& nom);
  void FilePrintItemClick();
  void PrinterSetUpItemClick();
  void ExporterLatexItemClick();
  QMenu *MenuFichier, *MenuNouveau, *MenuPages, *MenuFenetre, *MenuAide, *MenuExemples;
  QAction *ActionClavier, *ActionPressePapiers, *ActionVideo, *ActionSon, *ActionOscilloArduino;
  QAction *ActionArduinoWifi, *ActionArduinoWifiDirect, *ActionArduino, *ActionCourbes, *ActionChrono;
  QAction *ActionIntensite, *ActionAngle, *SeparateurAcquisition;
  std::array<QAction*, 13> ActionsAcquisition{};
  QAction *ActionEnvoyer, *ActionRecevoir, *ActionFusionner, *ActionImporterTraitements;
  QAction *ActionImprimer, *ActionParamImprimante, *ActionExporterLatex;
  // An acquisition or measuring form shown in front (a TformeMesure), maximized or as it was.
  void AfficheFormeMesure(int forme, bool maximise);

  // --- Edit menu (CommandesEdition.cpp) ---
  void MenuEditionClick();
  void CutItemClick();
  void CopyItemClick();
  void PasteItemClick();
  void DeleteItemClick();
  void AnnulerItemClick();
  void RestaurerItemClick();
  void UtilisateurItemClick();
  void RazItemClick();
  void RandomItemClick();
  // The edit control or table the edit commands act on: the focused one.
  void CibleEdition();
  QWidget* EditCtl = nullptr;
  QTableView* ActiveGrid = nullptr;
  QAction *ActionRestaurer, *ActionAnnuler, *ActionCouper, *ActionCopier, *ActionColler, *ActionEffacer;
  QAction *ActionCollerDocument, *ActionCollerPage, *ActionEnTete, *SeparateurEnTete, *ActionReinitialisation;
  QAction *ActionRecalculer, *BoutonAnnuler;

  // --- Window menu and buttons of the analysis windows ---
  void FourierBtnClick();
  void StatistiqueBtnClick();
  void GrapheConstBtnClick();
  void GrapheEulerBtnClick();
  void graphe3DBtnClick();
  QAction *BoutonFourier, *BoutonStatistique, *BoutonGrapheParam, *BoutonAcquisition, *BoutonGrapheEuler;
  QAction *BoutonGraphe3D, *ActionFourier, *ActionStatistique, *ActionGrapheParam, *ActionGraphe3D;
  QAction* ActionAcquisitionFenetre;

  // --- Help menu and examples (CommandesAide.cpp) ---
  void TOCitemClick();
  void DocTexteItemClick();
  void DocPdfItemClick();
  void DocModelisationItemClick();
  void ListeItemClick();
  void SiteAuteurItemClick();
  void AboutItemClick();
  void LitExemples();
  void ExempleItemClick(int numero);
  std::vector<std::string> ExemplesList;
  std::array<QAction*, 10> ActionsExemples{};
  QAction *ActionTableMatieres, *ActionListe, *ActionSiteAuteur, *ActionDocTexte, *ActionDocPdf,
      *ActionDocModelisation;
  // Each help item enabled when its document or web address exists.
  void MajMenuAide();

  // --- rules of the menus and the reaction to the options (ReglesMenus.cpp) ---
  void UpdateMenuItems();
  void ApresOptions(const TmodifsOptions& modifs);
  // A notice to one child window alone.
  void EnvoieA(TfenetreEnfant f, int typeMaj, intptr_t codeMaj = 0);
  // Edit > Copy while the window is the active one (the graph windows copy their graph): set by the window's
  // creator.
  void DefinitCopieFenetre(TfenetreEnfant f, std::function<void()> copier) {
    copieurs_[static_cast<size_t>(f)] = std::move(copier);
  }
  const std::function<void()>& CopieFenetre(TfenetreEnfant f) const { return copieurs_[static_cast<size_t>(f)]; }

  // --- IHoteValeurs ---
  void SauvegardeGrandeurs() override;
  void SauvegardePoints(int nmes) override;
  void VerifSauvegarde() override;
  int Disposition() override { return disposition_; }
  void SetDisposition(int d) override { disposition_ = d; }
  void MajGrapheVariab(int typeMaj, intptr_t codeMaj) override;

  int NbreGrandeursSauvees = 0;
  bool ModifConfigAcq = false;
  int FiltreOuverture = 1, FiltreSauvegarde = 1;
  bool OptionsVisibles() const;

  // controls
  QToolBar* PanelStatut;
  QWidget* PanelPage;
  QWidget* CommPagePanel;
  QLabel* PanelNumPage;
  QLineEdit* CommentaireEdit;
  QLineEdit* CommPageEdit;
  QWidget* ConstHeader;
  QToolButton *PageDebutBtn, *PagePrecBtn, *PageSuivBtn, *PageFinBtn, *PageSelectBtn, *PageAddBtn;
  QAction *ActionOuvrir, *ActionEnregistrer, *ActionEnregistrerSous, *ActionSimulation, *ActionQuitter;
  QAction *ActionOptions, *ActionGraphe, *ActionSuivante, *ActionPrecedente;
  QAction *ActionGrandeurs, *BoutonGrandeurs, *BoutonGraphe;
  QMenu* MenuEdition;
  QAction* RecupItem;
  std::array<QAction*, 5> ActionsDisposition{};
  std::array<QAction*, 6> ActionsRecents{};
  QAction* SeparateurRecents;

protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;
  void changeEvent(QEvent* e) override;

private:
  QMdiArea* mdi_;
  std::array<QWidget*, static_cast<size_t>(TfenetreEnfant::Nombre)> fenetres_{};
  std::array<TgestionnaireMaj, static_cast<size_t>(TfenetreEnfant::Nombre)> gestionnaires_{};
  std::array<std::function<void()>, static_cast<size_t>(TfenetreEnfant::Nombre)> copieurs_{};
  int disposition_ = 0;
  bool optionsVisibles_ = true;
  QWidget* fenetreActive_ = nullptr;
  QString legende_;
  void Legende(const QString& texte);

  void ConstruitMenus();
  // The commands' items, put into the menus and the tool bar that ConstruitMenus made (CommandesMenus.cpp).
  void ConstruitCommandes();
  void PageVierge();
  void ConstruitBarrePage();
  void Mosaique(bool cote);
  void Cascade();
  // The child windows shown and not minimized, in their order of creation.
  QList<QMdiSubWindow*> FenetresOuvertes() const;
  // The windows placed by the current layout (WindowClick without restoring the minimized ones).
  void Arrange();
  bool reArrange_ = false;
  void MinimiseFenetres();
  void AfficheFenetre(QWidget* fenetre);
  void ChangePage(int nouvelle);
  bool EcritKv3(const std::string& nom);
  bool ConfirmeEcrasement(const std::string& nom, const std::string& confirme);

  // The open document written aside (a private temporary kv3 file) with its name, flags, recent files and
  // windows, while another file is read; Restaure reads it back after a failed open. Nothing without a page.
  class DocumentGarde {
  public:
    explicit DocumentGarde(TFVexmetraMain& principal);
    ~DocumentGarde();
    DocumentGarde(const DocumentGarde&) = delete;
    DocumentGarde& operator=(const DocumentGarde&) = delete;
    // The kept document back as it was, then the message of the failed read of echec (taken out of the recent
    // files; an empty name after a read stopped by the user); false when none was kept.
    bool Restaure(const std::string& echec);

  private:
    struct Cadre {
      QPointer<QMdiSubWindow> cadre;
      bool visible;
      Qt::WindowStates etat;
      QRect geometrie;
    };
    TFVexmetraMain& f_;
    std::string copie_, nom_;
    bool modifie_ = false;
    int genre_ = 0;
    std::vector<std::string> recents_;
    QString legende_;
    std::vector<Cadre> cadres_;
    QPointer<QMdiSubWindow> active_;
    void Oublie();
  };
};

// The file would go into the examples folder of the installation, which the program never writes.
bool DansExemples(const std::string& nom);

// The question of VerifSauve: Yes, No or Cancel (closing the box is Cancel).
enum class TreponseSauvegarde { Oui, Non, Annuler };
TreponseSauvegarde OuiNonAnnuler(const std::string& question);
