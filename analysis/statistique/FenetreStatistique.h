#pragma once
// The statistics window: the histogram of one quantity with its markers and the expected laws, the characteristics
// and class tables beside it. A change flags the graph; the full recomputation is queued before the next paint,
// which only draws.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "calculstat/ChoixStat.h"
#include "calculstat/DessinStat.h"
#include "calculstat/SectionStatistique.h"
#include "documents/FenetresDocument.h"
#include "documents/FenetresRapport.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QToolButton;
class QWidget;
class IHoteStatistique;
class TgrapheVex;
class Tgrandeur;
class THotePaintBox;
class TpaintBoxGraphe;
class ToutilsStat;
class TStatOptDlg;

class TFstatistique : public QWidget, public ISectionFenetre, public IGrapheRapport {
public:
  explicit TFstatistique(std::unique_ptr<IHoteStatistique> hote, QWidget* parent = nullptr);
  ~TFstatistique() override;

  // The change notices (as the main window relays them).
  void WMVexMaj(int typeMaj, intptr_t codeMaj);
  // The queued full recomputation; then the graph is drawn again.
  void Reconstruit();
  // Commands.
  void OptionsClick();
  void ListeNomClick(const std::string& nom);
  void CopierTableauClick();
  void ImprimeClick();
  void CopierGrapheClick();
  bool Enregistre(const std::string& nom);
  void EchelleClick(bool manuelle);
  // The eraser's zone released (engine pixels) and the marked value deleted.
  void EffaceZone(int xAppui, int xRelache, int yHaut, int yBas);
  void SupprimePoint(int index);

  // ISectionFenetre
  bool AEcrire() const override { return true; }
  void EcritConfig(TFichierTexte& f) override;
  void LitConfig(TFichierTexte& f) override;
  // IGrapheRapport
  void ImprimerGraphe(int& y) override;
  bool VersLatex(const std::string& NomFichier) override;
  std::vector<TgrilleTexte> Tableaux() override;

  TchoixStat choix;
  bool PoissonPermis_ = false;
  bool majFichierEnCours = false;
  bool superposition = false;
  bool dessinable = false;
  int reconstructions = 0;
  std::unique_ptr<TgrapheVex> Graphe;
  std::unique_ptr<Tgrandeur> FrequenceGrDefault;
  Tgrandeur* FrequenceGr = nullptr;
  std::unique_ptr<ToutilsStat> outils;
  TStatOptDlg* OptDlg;
  TpaintBoxGraphe* PaintBox;
  QTableWidget *StatGrid, *DistGrid;
  QListWidget* ListeNom;
  QWidget *PanelTableau, *PanelEchelle;
  QLineEdit *miniXedit, *maxiXEdit, *miniYEdit, *MaxiYEdit;
  QLabel *AbscisseLabel, *OrdonneeLabel;
  QToolButton *SelectBtn, *TexteBtn, *GommeBtn, *OptionsBtn, *GridBtn, *CopyBtn, *ImprimeBtn, *CopierBtn, *EchelleBtn,
      *SaveGrapheBtn;
  QPlainTextEdit* Memo;

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

private:
  void DemandeReconstruction();
  void Peint(TgrapheVex& g);
  void DessinePage(int numero, TColor couleur, bool premiere);
  void MajTableaux(TcalculStatistique& s);
  void RemplitListeNom();
  void Redessine();
  Tgrandeur* GrandeurStat() const;
  ToptionsStat Options() const;
  void AppliqueEchelle();

  std::unique_ptr<IHoteStatistique> hote_;
  std::unique_ptr<THotePaintBox> hotePaintBox_;
  bool reconstructionDemandee_ = false;
  bool enReconstruction_ = false;
};
