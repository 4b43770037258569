#pragma once
// The mouse tools of the variables graph window: what a press, a move and a release do with each tool, the keys
// that move the pointer and the reticles, the touch gestures, the tool menu and the pop-up menus of the graphs,
// and the actions that end a drag (erase, fit bounds, move the worlds). The window owns one; everything that
// follows the mouse is overlay state of the graphs, drawn by their paint boxes.
//
// Names used for the same routines elsewhere: SelectionnePoint = SetPointCourant; RetraceCurseurs = TraceCurseurs;
// VideHeaderXY = RazHeaderXY; EffacePoints = EffaceZone; BornesRectangle = BornesZone; AppliqueBorne =
// FinDeplaceBorne; DeplaceGraphe = DeplaceMonde; MethodeTangente = LigneRappelCourante.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/GrapheVex.h"
#include "ui/PaintBoxGraphe.h"

class QAction;
class QActionGroup;
class QKeyEvent;
class QLabel;
class QMenu;
class QPainter;
class QTimer;
class TFgrapheVariab;
class TChoixTangenteDlg;
class TCurseurModeleDlg;
class TSavePositionDlg;
class TlisteIndicateurs;

class ToutilsGraphe : public QObject {
public:
  explicit ToutilsGraphe(TFgrapheVariab& fenetre);
  ~ToutilsGraphe() override;
  // The tool menu, the pop-up menus and the gestures of the graphs.
  void ConstruitMenus();
  bool eventFilter(QObject* objet, QEvent* e) override;
  // The data cursor dialog for a graph: true when confirmed (TReticuleDataDlg by default).
  std::function<bool(TgrapheVex&)> dialogueCurseurDonnees;

  // --- the tool ---
  void SetCurseur(Tcurseur t);
  // A tool item of the menu chosen (its tag); ctrl: the Ctrl key is down.
  void ChoixCurseurClick(Tcurseur a, bool ctrl = false);
  void OrigineBtnClick();
  void FinReticuleItemClick();
  void DemarreCurseur(int i);
  // The tangents dialog and the automatic tangents: true when the choice was handled here.
  bool ChoixTangentes();
  // The movable tangents placed on the current page (steepest row, then the walks before and after).
  void TangentesAutomatiques();

  // --- the mouse (graph g of the window) ---
  void Souris(int g, const TsourisGraphe& s);
  void PaintBoxMouseDown(int g, const TsourisGraphe& s);
  void PaintBoxMouseMove(int g, const TsourisGraphe& s);
  void PaintBoxMouseUp(int g, const TsourisGraphe& s);
  // Actions ending a drag.
  void EffaceZone(int x, int y);
  void BornesZone(int x, int y);
  void FinDeplaceBorne();
  void DeplaceMonde(int x, int y);
  void EtireZoneGeste(int x, int y);
  void DeplaceBorneGeste(int x, int y);
  // The graphical model drag's timer tick.
  void TimerModeleTimer();

  // --- the keyboard: true when the key was used ---
  bool FormShortCut(QKeyEvent* k);
  bool FormKeyDown(QKeyEvent* k);
  bool FormKeyPress(QKeyEvent* k);
  bool Touche(QKeyEvent* k);
  // The function keys the tools take before the menus' shortcuts (F3, F4, F9, F10 when they apply).
  bool ToucheReservee(QKeyEvent* k) const;

  // --- gestures of PaintBox1 and PaintBox2 (from their touches) ---
  // What a gesture does: kind 259 zoom, 260 pan; etat 1 begin, 2 move, 3 end; (x, y) in the graph's pixels;
  // distance between the fingers of a pinch.
  void Geste(int g, int genre, int etat, int x, int y, int distance);

  // --- current point, transient figures, status bar ---
  void SetPointCourant(int row, int courbe);
  void TraceCurseurs(int i);
  void RazHeaderXY();
  // Drawn by paint box g over its overlay: the origin line and the ring of the current point.
  void Surcouche(int g, QPainter& p);

  // --- menus ---
  void CurseurMenuPopup();
  void MenuIndicateurPopup();
  void IndicateurItemClick(int index);
  void MenuAxesPopup();
  void MenuReticulePopup();
  void TableauXYItemClick();
  void ViderXYItemClick();
  void DessinDeleteItemClick();
  void DessinOptionsItemClick();
  void ImprimeGrItemClick();
  void SavePosItemClick();
  void ProprieteCourbeClick();
  // Opens the model-value table (lrXdeY) and computes its row ligneXdeY.
  void OuvreTableauModele();
  void CalculCurseurModele();

  // --- state (the design's names) ---
  TFgrapheVariab& f;
  Trect zoneZoom;
  Tpixel debutZoom;
  bool panEnCours = false;
  TpanEffect panEffect = panDeplace;
  int FLastDistance = 0;
  int DeltaXcadre = 0, DeltaYcadre = 0;
  int xCurseur = 0, yCurseur = 0;
  int XorigineInt = -1;
  Tborne BorneSelect;
  TselectEquivalence selectEqCourant = seNone;
  int IndexModeleGr = 0, IndexPointModeleGr = 0;
  int Ydrag = 0;
  bool Effaces = false;
  bool mouseMoving = false;
  bool mesureDelta = false;
  int iPropCourbe = 1;
  TcodeGrandeur varXPos = grandeurInconnue, varYPos = grandeurInconnue;
  // The pointer as the tools last saw it, in the current graph's pixels; the keys move it.
  Tpixel souris{-1, -1};
  bool sourisDedans = false;
  Qt::MouseButtons boutons = Qt::NoButton;
  Tpixel oldCursorPos;
  // The last hint and the status panels of the readings.
  QString hint;
  // Caption text of the last pop-up menu shown, for the tests.
  QMenu* dernierMenu = nullptr;
  // The animation panel's keys (End, Home, arrows, PgUp, PgDn) when a parameter animation runs: true when used.
  std::function<bool(int touche, bool shift)> toucheAnimation;
  // The program's colour indicators (the indicator dialog's list); nullptr when none.
  std::function<TlisteIndicateurs*()> listeIndicateurs;
  // Random draw (F4) and graphical models' start (bounds rectangle with another choice): hooks.
  std::function<void()> tirage;
  // Menus and controls
  QMenu *CurseurMenu = nullptr, *MenuAxes = nullptr, *MenuReticule = nullptr, *MenuDessin = nullptr,
        *MenuIndicateur = nullptr;
  QAction *SelectItem = nullptr, *CurTexteItem = nullptr, *CurLigneItem = nullptr, *CurGommesItem = nullptr,
          *CurReticuleItem = nullptr, *curDataItem = nullptr, *CurReticuleModeleItem = nullptr,
          *CurModeleItem = nullptr, *addModeleItem = nullptr, *CurTangenteItem = nullptr,
          *CurOrigineItem = nullptr, *SeparateurModele = nullptr;
  QAction *TableauXYItem = nullptr, *ViderXYItem = nullptr, *ProprieteCourbe = nullptr, *SavePosItem = nullptr,
          *CoordonneesItem = nullptr, *Imprimergraphe1 = nullptr;
  QAction *tableauXYItemBis = nullptr, *ViderXYItemBis = nullptr, *FinReticuleItem = nullptr,
          *ProprieteCourbeBis = nullptr, *SavePosItemBis = nullptr;
  QAction *DessinSupprimerItem = nullptr, *ProprietesDessin = nullptr;
  QLabel *LabelX = nullptr, *LabelDeltaX = nullptr, *LabelDeltaY = nullptr;
  QTimer* TimerModele = nullptr;
  std::unique_ptr<TChoixTangenteDlg> choixTangenteDlg;
  std::unique_ptr<TSavePositionDlg> savePositionDlg;
  TCurseurModeleDlg* curseurModeleDlg = nullptr;  // owned by the window
  // Where the last pop-up menu was opened (graph pixels).
  Tpixel pointMenu;
  // The tangents table of the current page of graph 1, created on first use.
  TCurseurModeleDlg& TableauTangentes();

  // A definition line asked by a graph engine: the quantity made and computed, the line handed to the quantities
  // window.
  void AjouteLigneExpression(const std::string& ligne);
  void CourbeEquivalence(TgrapheVex& g);

private:
  TgrapheVex& G() const;
  void Hint(const QString& h);
  void Lectures(int g, int x, int y);
  void Ecarts(TgrapheVex& g);
  void ResiduPointe(int g, int x, int y);
  bool SupprimePointCourant();
  void EtireAxe(int gi, int x, int y);
  void BasculeVecteur(int gi, int x, int y);
  // The captions of the table items of a pop-up menu (after its first recall line) and of its curve item.
  void LegendesMenu(QAction* tableau, QAction* vider, QAction* propriete);
  bool SupprimeTangenteProche(TgrapheVex& g, int x, int y);
  bool SupprimeEpingleProche(TgrapheVex& g, int x, int y, bool toutes, TindiceMonde m);
  void DeplacePointeur(int dx, int dy);
  void ToucheReticule(int touche, int& r);
  void MajGrille(const std::vector<TligneGrille>& lignes);
  void AfficheMenu(QMenu* m, int g, int x, int y);
  void AppliqueBorne(TgrapheVex& g);
  void ApresEffacement(bool efface, TgrapheVex& g, int x, int y);
  Tdessin* nouveauDessin_ = nullptr;  // the annotation being drawn by the text and line tools (owned until added)
  std::unique_ptr<Tdessin> dessinPrepare_;
  bool dessinGlisse_ = false;  // an annotation is being dragged
  int grapheSouris_ = 1;
  int toucher_ = 0;  // fingers of the touch under way: 1 pan, 2 pinch
};

// The program's own cursor n (1 text, 2 eraser, 3 pencil, 4 magnifier, 5 target, 6 moving target, 7 origin,
// 8 rectangle, 9 time origin).
class QCursor;
QCursor CurseurProgramme(int n);

// The text of status panel i of a bar ("" when it has none), without the blanks around it.
QString TextePanneau(class QStatusBar* barre, int i);
