#pragma once
// The Euler window: recurrence relations typed in a memo, computed step by step over N steps from their initial
// values and drawn over the data of the current page, tuned by hand. The work runs in the order of the window's
// own messages, posted to itself: compile (1025 with 1), compute (1025 with 4), results and redraw (1030).
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "calcul/CalculEuler.h"
#include "model/TypesGraphe.h"
#include "numeric/Vecteur.h"

class QAbstractButton;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTextEdit;
class QTimer;
class QToolButton;
class QDomElement;
class TFichierTexte;
class TgrapheVex;
class THotePaintBox;
class TpaintBoxGraphe;
class IHoteEuler;
class IMinuterie;
class TFcoordonneesEuler;
struct TsourisGraphe;

// The window's own messages (numbers from WM_USER = 1024).
enum TmessageEuler { WM_VexCalculEuler = 1025, WM_VexResultatEuler = 1030 };
// The window's help topic.
constexpr int AideEuler = 107;

// The model's state: compiled (ModeleDefini, or PasDeModele without a model line), built, units inferred.
struct TetatEuler {
  bool ModeleDefini = false, PasDeModele = false, ModeleConstruit = false, UniteParamDefinie = false;
  bool vide() const { return !ModeleDefini && !PasDeModele && !ModeleConstruit && !UniteParamDefinie; }
};

class TFgrapheEuler : public QWidget {
public:
  explicit TFgrapheEuler(std::unique_ptr<IHoteEuler> hote, QWidget* parent = nullptr);
  ~TFgrapheEuler() override;

  // --- messages ---
  void WMVexMaj(int typeMaj, intptr_t codeMaj);
  void PosteMessage(int message, int wParam);
  void WMVexCalcul(int wParam);
  void WMVexResultat();
  // Messages posted so far (the tests read them).
  std::vector<std::pair<int, int>> messagesPostes;

  // --- commands ---
  void MajBtnClick();
  // An entry button's text into the memo at the caret, replacing the selection.
  void EntreeClick(const QString& texte);
  // N := a within 4..1024, Δt renewed, the model computed again when built.
  void SetNbrePas(int a);
  void NpasClick(bool monte);
  // Tuning of parameter r (1..6) by a factor; "0": the initial values of r from row 0.
  void ModifParam(int r, double facteur);
  void ZeroParamClick(int r);
  // The value typed in the edit of parameter r: false (focus kept, nothing recomputed) when it does not read.
  bool ValideParam(int r, bool calcul);
  void SetMinuterie(std::unique_ptr<IMinuterie> m);
  void CoordonneesClick();
  void LoupeClick();
  void ZoomAutoClick();
  void ImprimeClick();
  void CopierMetafichierClick();
  void CopierBitmapClick();
  void EnregistrerClick();
  bool Enregistre(const std::string& nom);

  // --- document section ---
  void EcritConfig(TFichierTexte& f);
  void LitConfig(TFichierTexte& f);
  void EcritConfigXML(QDomElement& e);
  void LitConfigXML(const QDomElement& e);

  IHoteEuler& Hote() { return *hote_; }
  TgrapheVex& Graphe() { return *GraphePrinc; }
  const euler::TcompilationEuler& Compilation() const { return compilation_; }
  const euler::TresultatEuler& Resultat() const { return resultat_; }

  // --- data of the window ---
  std::unique_ptr<TgrapheVex> GraphePrinc;
  int nbrePas = euler::PasInitial;
  TetatEuler etatModele;
  Tcurseur Curseur = curSelect, SauveCurseur = curSelect;
  Trect zoneZoom;
  bool zoomEnCours = false;
  int indexModeleX = 1, indexModeleY = 1;
  TcodeGrandeur indexAbscisse = 0;
  int ParamEditCourant = 1;
  bool ValeursParamChange = false;
  int oldKey = 0;
  bool MajModelePermis = true;
  bool changementMemo = false;
  bool orthoAverifier = false;
  bool oldModeleCalcule = false;
  std::array<TVecteur, 5> oldvaleurXEuler, oldvaleurYEuler;
  int oldFinC = 0;
  std::string oldParam, oldNbre;
  bool couleurVitesseImposee = false;
  std::array<QLineEdit*, euler::NbreParamMax + 1> editValeur{};
  std::array<QGroupBox*, euler::NbreParamMax + 1> panelParam{};
  std::array<bool, euler::NbreParamMax + 1> ParamInit{};
  // Panel6, Panel7, Panel8 then Panel9, Panel11, Panel10
  std::array<QGroupBox*, 2 * euler::NbrePanneaux> panneaux{};
  // per panel: "<<", "<", ">", ">>", "±", "0"
  std::array<std::array<QToolButton*, 6>, 2 * euler::NbrePanneaux> boutonsPanneau{};
  std::array<QLineEdit*, 2 * euler::NbrePanneaux> editsPanneau{};
  QAbstractButton* TimerButton = nullptr;

  // --- widgets ---
  TpaintBoxGraphe* PaintBoxPrinc;
  QSplitter* Splitter;
  QWidget* PanelModele;
  QTextEdit *memoModele, *memoResultat;
  QToolButton *MajBtn, *CoordonneesBtn, *ZommAvantBtn, *ZoomAutoBtn, *ImprimeBtn, *CopierBtn, *ToolButton1;
  QToolButton *DeltatBtn, *VarBtn, *tBtn, *NpasPlus, *NpasMoins;
  std::vector<QToolButton*> boutonsEntree;
  QLabel *DeltatLabel, *NbrePasLabel, *LabelInit;
  QMenu* CopierMenu;
  QAction *MetafichierItem, *BitmapItem, *JpegItem, *EnregistrerItem;
  QTimer* MajTimer;
  TFcoordonneesEuler* CoordonneesEuler;
  // The hint and status text of the graph.
  std::string texteAide;

protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* objet, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

private:
  // Algorithms of the window.
  void MajAxes();
  bool Compile();
  bool Construit();
  void Dispose();
  void Calcul();
  void GardeAncien();
  void EcritResultats();
  void Peint(TgrapheVex& g);
  void MajCourbes(TgrapheVex& g);
  void CompleteMemo();
  void MajLabels();
  void MemoChange();
  void SelectionneErreur(const euler::TerreurMemo& e);
  void ClignoteMaj(bool actif);
  void MajBoutonMaj();
  void RepeatTimerTimer();
  void ParamBtnPresse(QAbstractButton* b);
  void Souris(const TsourisGraphe& s);
  void DebutRepetition();
  std::vector<std::string> LignesMemo() const;
  void SetLignesMemo(const std::vector<std::string>& lignes);
  void ConstruitPanneaux(QWidget* parent);
  void AppliqueNoms();
  bool EditKey(int r, QKeyEvent* k);

  std::unique_ptr<IHoteEuler> hote_;
  std::unique_ptr<THotePaintBox> hotePaintBox_;
  std::unique_ptr<IMinuterie> minuterie_;
  euler::TcompilationEuler compilation_;
  euler::TresultatEuler resultat_;
  int paramChange_ = 1;  // the rank whose edit holds the typed value
  int largeurModele_ = 260;
  bool majCote_ = false;
  bool enPeinture_ = false;
};

// The Euler window while it exists (nullptr otherwise).
TFgrapheEuler* FgrapheEuler();
