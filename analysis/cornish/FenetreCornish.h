#pragma once
// The Cornish-Bowden window: the direct linear plot of enzyme kinetics on the current page. Every pair of rows
// gives an estimate of KM and Vlim; the window shows their distribution or their cloud, fills two tables and stores
// the medians as the page's constants "KM" and "Vlim". The computation (which may create those constants) is
// queued before the paint, never run inside it.
#include <QWidget>
#include <memory>
#include <string>

#include "calculstat/Cornish.h"

class QLabel;
class QRadioButton;
class QTableWidget;
class QToolButton;
class IHoteStatistique;
class TCornishOptDlg;
class TgrapheVex;
class Tgrandeur;
class THotePaintBox;
class TpaintBoxGraphe;
class ToutilsStat;

class TFcornish : public QWidget {
public:
  explicit TFcornish(std::unique_ptr<IHoteStatistique> hote, QWidget* parent = nullptr);
  ~TFcornish() override;

  void WMVexMaj(int typeMaj, intptr_t codeMaj);
  // The queued computation, then the graph is drawn again.
  void CalculCornish();
  void OptionsClick();
  void ImprimeClick();
  void CopierClick();
  void ClipGridClick();
  // The eraser's rectangle (engine pixels) and the selected estimate removed from both lists.
  void EffaceZone(const QRect& zone);
  void SupprimeEstimation(int index);
  // 0 "KM", 1 "Vlim", 2 "KM et Vlim".
  int Affichage() const;

  std::unique_ptr<TgrapheVex> Graphe;
  std::unique_ptr<Tgrandeur> CornishK, CornishV, FrequenceGr;
  Tgrandeur* CornishCourant = nullptr;
  TcalculStatistique* statCourant = nullptr;
  bool MajGraphe = true;
  bool dessinable = false;
  int ecartees = 0;
  int calculs = 0;
  std::unique_ptr<ToutilsStat> outils;
  TCornishOptDlg* OptDlg;
  TpaintBoxGraphe* PaintBox;
  QTableWidget *StatGrid, *DistGrid;
  std::array<QRadioButton*, 3> CornishRG{};
  QLabel* Etat;
  QToolButton *OptionsBtn, *ImprimeBtn, *CopierBtn, *ClipGridBtn, *AideModeleBtn, *TexteBtn, *GommeBtn;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void Peint(TgrapheVex& g);
  void Demande();
  void Redessine();
  void Distribution(TcalculStatistique& s, Tgrandeur* axe);
  // The hint over the selected estimate.
  void HintEstimation(int index);

  std::unique_ptr<IHoteStatistique> hote_;
  std::unique_ptr<THotePaintBox> hotePaintBox_;
  bool demande_ = false;
};
