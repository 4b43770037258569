#pragma once
// The modelling panel on the left of the parameters graph: the model lines, the update and fit commands, one row
// per global parameter tuned by hand, the results. It fills the window's hooks and is the fit's host.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Codes.h"
#include "fit/ModeleGlb.h"
#include "graphvar/ui/fenetre/Minuterie.h"  // the held button's repeat

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTextEdit;
class QToolBar;
class QToolButton;
class QAbstractButton;
class TfgrapheParam;
class TChoixModeleGlbDlg;
class IGrapheModeleGr;
class QPainter;
struct TsourisGraphe;

class TpanneauModeleGlb : public QWidget, public IHoteModeleGlb {
public:
  explicit TpanneauModeleGlb(TfgrapheParam& fenetre, QWidget* parent);
  ~TpanneauModeleGlb() override;

  TmodeleGlb& Moteur() { return *moteur_; }
  void SetMinuterie(std::unique_ptr<IMinuterie> m);
  IMinuterie& RepeatTimer() { return *minuterie_; }

  // The panel opened (after the grip) or closed by the window.
  void Ouvre();
  void Ferme();
  void AfficheParametres();
  // Takes the typed value of row p; false (focus kept) when it does not read.
  bool ValideParametre(int p, bool poste);
  void ModifParametre(int p, double facteur);
  void AfficheResultats();
  void AjustePanneauModele();
  // Window message 1025: word 1 compiles, 4 recomputes without fitting.
  void PosteCalcul(int mot);
  void CompileModele();
  // The lines written by the program (document, tidy-up): the model is not reset.
  void EcritEditeur(const std::vector<std::string>& lignes);

  void MajBtnClick();
  void AjusteBtnClick();
  void MiseAJourClick();
  void TraceAutoClick(bool coche);
  void Chi2Click(bool coche);
  void PagesBtnClick();
  // The editor's lines framed at the top of the graph; the chosen global models and parameters as its title.
  void TitreModeleBtnClick();
  void TitreItemClick();
  void MemoChange();

  // Predefined and graphical models: the choice dialog, the model laid on the points of every page, applied after
  // each drag of one of its control points (the window's curModeleGr tool), the points drawn over the graph.
  void ModeLinBtnClick();
  bool DebutModeleGraphique();
  void AppliqueModeleGraphique();
  // Under the tool: a mouse event taken by a control point (true), the points drawn, re-placed from the parameters.
  bool SourisModeleGr(const TsourisGraphe& s);
  void DessineModeleGr(QPainter& p);
  void ReplaceModeleGr();
  TChoixModeleGlbDlg* ChoixModeleGlbDlg = nullptr;  // made on first use
  bool IsModeleVarevo = false;
  int numeroModeleGr = 1;  // the global model the graphical model stands for
  int IndexModeleGr = 0;   // the control point held by the mouse, 0 when none

  QToolBar* ToolBarModele = nullptr;
  QToolButton *ToolButton14 = nullptr, *ModeLinBtn = nullptr, *PagesBtn = nullptr, *TitreModeleBtn = nullptr,
              *MajBtn = nullptr, *AjusteBtn = nullptr;
  QTextEdit* MemoModele = nullptr;
  QCheckBox* TraceAutoCB = nullptr;
  QScrollArea* ParamScrollBox = nullptr;
  QWidget* BarreBoutons = nullptr;
  // rows 1..8: the panel, its caption, the edit, the buttons "<<", "<", ">", ">>", "±"
  std::array<QWidget*, 9> panelParam{};
  std::array<QLabel*, 9> nomParam{};
  std::array<QLineEdit*, 9> editValeur{};
  std::array<std::array<QToolButton*, 5>, 9> boutonsParam{};
  QGroupBox* ResultatGB = nullptr;
  QTextEdit* memoResultat = nullptr;
  QMenu* PopupMenuModele = nullptr;
  QAction *AjusteItem = nullptr, *FinItem = nullptr, *MajItem = nullptr, *Chi2Item = nullptr, *TitreItem = nullptr;
  bool valeursParamChange = false;
  bool ouvert = false;
  std::vector<std::string> hintResultat;

  // --- IHoteModeleGlb ---
  std::vector<std::string> LignesModele() override;
  void EcritLignesModele(const std::vector<std::string>& lignes) override;
  void SelectionneErreur(int debut, int longueur) override;
  void MajBtnActif(bool actif) override;
  void LabelErreur(const std::string& texte) override;
  std::string AbscisseGraphe() override;
  std::string OrdonneeGraphe() override;
  void GrapheSelonModele(const std::string& x, const std::string& y) override;
  void ModeleModifie() override;
  void PageDesactivee(int page) override;
  bool PanneauOuvert() override;
  bool Manuel() override;

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

private:
  void ParamBtnMouseDown(QAbstractButton* b);
  void RepeatTimerTimer();
  bool EditValeurKeyDown(int p, int touche);
  TfgrapheParam& f_;
  std::unique_ptr<TmodeleGlb> moteur_;
  std::unique_ptr<IMinuterie> minuterie_;
  std::unique_ptr<IGrapheModeleGr> grapheModeleGr_;
  QAbstractButton* TimerButton = nullptr;
  int paramChange_ = 0;
};
