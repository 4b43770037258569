#pragma once
// The quantities window: its "Expressions" tab (the memo of definitions, compiled into the quantity table and
// recomputed over every page, the value column, the control variable of simulations) and its tables "Tableau"
// and "Paramètres". One window for the whole run, created on demand and then hidden or shown.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "app/valeurs/GrillesValeurs.h"
#include "app/valeurs/LogiqueValeurs.h"
#include "documents/FenetresDocument.h"
#include "ExecutionPython.h"

class QAction;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TvueMathML;
class QMenu;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTextEdit;
class QTimer;
class QToolButton;
class TPaletteGrandeurs;
struct TGrilleTexte;
struct TgrilleTexte;

// What the quantities window asks of the main window.
class IHoteValeurs {
public:
  virtual ~IHoteValeurs() = default;
  // The constants shown in the page bar.
  virtual void AffValeurParametre() = 0;
  // Auto-save after a compilation that created quantities, after points typed, and every 10 minutes.
  virtual void SauvegardeGrandeurs() = 0;
  virtual void SauvegardePoints(int nmes) = 0;
  virtual void VerifSauvegarde() = 0;
  // The layout of the windows (4: manual).
  virtual int Disposition() = 0;
  virtual void SetDisposition(int disposition) = 0;
  // A notice for the variables graph alone, when it exists (a new number format: its labels).
  virtual void MajGrapheVariab(int /*typeMaj*/, intptr_t /*codeMaj*/) {}
};

class THoteValeursMemoire : public IHoteValeurs {
public:
  int affichages = 0, sauvegardesGrandeurs = 0, verifications = 0, disposition = 0;
  std::vector<int> sauvegardesPoints;
  void AffValeurParametre() override { ++affichages; }
  void SauvegardeGrandeurs() override { ++sauvegardesGrandeurs; }
  void SauvegardePoints(int nmes) override { sauvegardesPoints.push_back(nmes); }
  void VerifSauvegarde() override { ++verifications; }
  int Disposition() override { return disposition; }
  void SetDisposition(int d) override { disposition = d; }
};

class TFValeurs : public QWidget, public ITextesDocument, public ISectionFenetre, public IHotePython {
public:
  explicit TFValeurs(IHoteValeurs& hote, QWidget* parent = nullptr);
  ~TFValeurs() override;

  // --- calculation (the "Expressions" tab) ---
  void CompileMemo();
  // sender: the control that asks (nullptr, MajBtn or the "RàZ" item compile at once; others only what pending)
  void MajBtnClick(QObject* sender = nullptr);
  void WMVexCalcul(int commande);
  // WM_VexCalcul posted: runs once the current event is over.
  void PosteCalcul(int commande);
  void WMVexMaj(int typeMaj, intptr_t codeMaj);
  void RandomBtnClick();
  void RecalculSimulation();
  void ChangeAngle(bool isDegre);
  void PassageEnRadian(bool force);
  void TrigoBtnClick();
  void UniteSIBtnClick();
  void AfficheValeurLigne(int ligne);
  void PrepareSimulationBox();
  void AfficheSimulationBox();
  // An edit of the control-variable box: pending recomputation.
  void SimulationChange();
  bool ValideSimulation(QLineEdit* edit);
  void NmesSpinClick(bool haut);
  void NomEditValide();
  bool UniteEditValide();
  // The window loses the focus: pending calculations run.
  void FormDeactivate();

  // --- tables ---
  void TraceGrid();
  void TraceGridVariab();
  void TraceGridParam();
  bool ValideCelluleVariab(int ligne, int colonne, const QString& texte);
  bool ValideCelluleParam(int ligne, int colonne, const QString& texte);
  bool ValideCelluleParamGlb(int ligne, int colonne, const QString& texte);
  void SupprimeLignes();
  void RazPage();
  void DeltaBtnClick(bool incertitudes);

  // --- commands of the selection dialogs (CommandesPages.cpp) ---
  void TriBtnClick();
  void TriPageBtnClick();
  void DeleteVarBtnClick(bool parametres);
  void PhaseBtnClick();
  // The line appended to the expressions memo, without starting a compilation.
  void AjouteLigneMemo(const std::string& ligne) override;

  // --- palette, new quantity, properties, printing, copies (CommandesValeurs.cpp) ---
  // "Ajouter": the new-quantity dialog, its kind by the tab shown.
  void AddBtnClick();
  // The properties dialog of the quantity of a table's column; true after OK.
  bool ModifGrandeurClick(QTableView* grille, int colonne);
  // A universal constant of the palette: its comment and definition at the top of the memo, then compiled.
  void InsereConstante(int numero);
  void RemplitListeGrandeur() override;
  // Prints the memo, the parameters and on request the variables.
  void ImprimeBtnClick();
  // The memo, or a table, copied as rich text.
  void CopierBtnClick();
  void CopierTableauClick(bool parametres);
  // A table as the printer and the copies take it: names, units, then the rows.
  TGrilleTexte GrilleTexte(QTableView* grille) const;
  // The variables table as "Copier" puts it on the clipboard: names, units, then the rows.
  TgrilleTexte GrilleVariablesEchange() const;
  // --- the main window's edit commands on the variables table (CommandesEdition.cpp) ---
  // A text into a cell of the table (model coordinates) when that cell may be edited: a number read with the
  // quantity's format (an empty text: missing), a text variable's text. False when nothing was written.
  bool SetValeurVariab(int colonne, int ligne, std::string_view texte);
  // The clipboard's comma text as a block from the current cell, clipped to the table.
  void CollerGrille();
  // After cells were written: the page computed again, one refresh of the table, one notice.
  void ApresCollage();

  // --- the "Python" tab (OngletsPython.cpp) ---
  // Entering the tab: the interpreter started (once); false, with a message and back to the expressions, when it
  // cannot start.
  bool EntreePython();
  void CalcPythonBtnClick();
  void ListeGrandeurPythonClick(const QString& texte);
  void PythonDllBtnClick();
  void AidePythonBtnClick();
  void RafraichitTables() override;
  // The script's output gathered so far, into the output pane.
  void VideSortiePython();
  // --- the "MathPlayer" tab ---
  // The page built from the document, written to this instance's page file, and shown.
  void AfficheMathML();
  // "Désactiver MathPlayer": back to the expressions, the tab hidden until the window comes back with the option on.
  void DesactiveMathPlayer();
  // The tab shown while the option "MathPlayer" is on.
  void AfficheOngletMathPlayer();
  std::string FichierMathML;  // the page file of the last build

  // --- document texts ---
  std::vector<std::string> MemoGrandeurs() const override;
  void SetMemoGrandeurs(std::vector<std::string> lignes) override;
  std::vector<std::string> MemoPython() const override;
  void SetMemoPython(std::vector<std::string> l) override;
  bool PythonEdite() const override { return pythonEdite_; }
  void SetPythonEdite(bool e) override { pythonEdite_ = e; }
  bool PagesIndependantes() const override;
  void SetPagesIndependantes(bool independantes) override;
  void SetMemoModele(std::vector<std::string> l) override { memoModele_ = std::move(l); }
  // The parameters graph's model text lives in that window once app/ has wired it (TmodeleGlb), here until then.
  struct TmodeleGlb {
    std::function<bool()> existe;
    std::function<std::vector<std::string>()> lit;
    std::function<void(std::vector<std::string>)> ecrit;
    std::function<void()> vide;  // the document emptied
  };
  static TmodeleGlb& ModeleGlb() {
    static TmodeleGlb m;
    return m;
  }
  bool FenetreModeleGlbExiste() const override { return ModeleGlb().existe && ModeleGlb().existe(); }
  std::vector<std::string> MemoModeleGlb() const override {
    return ModeleGlb().lit ? ModeleGlb().lit() : memoModeleGlb_;
  }
  void SetMemoModeleGlb(std::vector<std::string> l) override {
    if (ModeleGlb().ecrit) ModeleGlb().ecrit(std::move(l));
    else memoModeleGlb_ = std::move(l);
  }
  void Recompile() override { MajBtnClick(nullptr); }
  // --- window section "FENETRE" (manual layout only) ---
  bool AEcrire() const override;
  void EcritConfig(TFichierTexte& f) override;
  void LitConfig(TFichierTexte& f) override;

  // state (the design's names)
  bool CompilationEnCours = false, Recompiler = false, MajSimulation = false, MajNmes = false;
  bool ErreurCompile = false, MajGridVariab = true, prevenirPi = true;
  int MesureCourante = 0, oldNmes = 0;
  std::vector<std::string> memoModele_;

  // controls
  QTabWidget* Feuillets;
  QWidget *ParamSheet, *VariabSheet, *ExpSheet;
  QTextEdit* Memo;
  QTextEdit* ConstGlbEdit;
  QToolButton *MajBtn, *TrigoBtn, *UniteSIBtn;
  QTimer* MajTimer;
  QGroupBox* SimulationBox;
  QLineEdit *NomEdit, *UniteEdit, *MiniEdit, *MaxiEdit, *NmesEdit, *DeltaEdit;
  QToolButton *NmesPlus, *NmesMoins;
  QCheckBox *LogBox, *PagesIndependantesCB;
  QLabel *DeltaLabel, *FreqEchLabel, *NbreLabel;
  QStatusBar* StatusBar;
  TPaletteGrandeurs* Palette;
  QToolButton *AddBtn, *ImprimeBtn, *CopierBtn;
  QMenu* PopupMenuExpr;
  // "Tableau"
  QTableView* GridVariab;
  TmodeleVariab* ModeleVariab;
  QToolButton *TriBtn, *DeleteVarBtn, *PhaseBtn, *TriPageBtn, *DeleteParamBtn;
  QToolButton *DelLinesBtn, *RazBtn, *DeltaBtn, *TrigoBtnBis, *RandomBtnBis, *UniteSIBtnBis;
  QToolButton *AddVarBtn, *PrintVarBtn, *CopyGridBtn;
  QMenu* PopupMenuGrid;
  QLabel* UniteSILabelVariab;
  // "Python"
  QWidget* PythonSheet = nullptr;
  QPlainTextEdit *MemoSource = nullptr, *MemoResultat = nullptr;
  QListWidget* ListeGrandeurPython = nullptr;
  QLabel* PythonVersionLabel = nullptr;
  QComboBox* cbPyVersions = nullptr;
  QPushButton *CalcPythonBtn = nullptr, *AidePythonBtn = nullptr, *PythonDllBtn = nullptr;
  std::unique_ptr<TexecutionPython> ExecutionPython;
  std::string prefixeVexmetraPython = "Vexmetra.";
  std::string pathPython;
  QString sortiePython_;
  // "MathPlayer"
  QWidget* MathSheet = nullptr;
  QScrollArea* DefilementMathML = nullptr;
  TvueMathML* VueMathML = nullptr;
  QPushButton *BitBtn1 = nullptr, *Button1 = nullptr;
  // "Paramètres"
  QTableView* GridParam;
  QTableView* GridParamGlb;
  TmodeleParam* ModeleParam;
  TmodeleParamGlb* ModeleParamGlb;
  QToolButton* DeltaParamBtn;
  QToolButton *AddParamBtn, *PrintParamBtn, *CopyParamBtn;

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  IHoteValeurs& hote_;
  std::vector<std::string> memoModeleGlb_;
  bool pythonEdite_ = false;
  bool imageMaj_ = false;  // the blinking state of MajBtn
  bool incertitudes_ = false;
  bool majEnCours_ = false;  // the memo is being rewritten by the window itself
  std::vector<double> sauveLigne_;
  std::string dernierTexteTape_;
  // The memo lines as the last compilation applied them: a compilation of other lines changes the document, and
  // one that runs out of memory goes back to them.
  std::vector<std::string> memoApplique_;

  void Construit();
  QWidget* ConstruitExpressions();
  QWidget* ConstruitTableau();
  QWidget* ConstruitParametres();
  QWidget* ConstruitPython();
  QWidget* ConstruitMathPlayer();
  void RemplitListePython();
  void MemoChange();
  void ImageMajBtn(bool aJour);
  void AfficheAngle();
  void AfficheUniteSI();
  void RafraichitValeurs();
  void SelectionneErreur(int debut, int longueur);
  void EffaceMarques();
  bool VerifParametresExp();
  void FeuilletChange(int onglet);
  TchampsSimulation ChampsSimulation() const;
  void MessageStatut(const std::string& texte);
  // The print buttons follow the module permission.
  void AfficheBoutonsImpression();
  void ApresRetourGrille(QTableView* grille, int ligne, int colonne, bool ajout);
  bool ajoutPoint_ = false, ajoutPage_ = false;
};
