#pragma once
// The sound window: a WAV file, or a compressed sound decoded into the window's private temporary WAV, shown whole
// in the upper plot and as the selected extract in the lower one; the extract chosen with the mouse, the keyboard
// and the zoom arrows, and handed to the document as a page.
#include <QPoint>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/grapheu/Grapheu.h"
#include "acquisition/son/SelectionSon.h"
#include "fileio/Wav.h"
#include "graph/model/TypesGraphe.h"

class IHoteSon;
class QCheckBox;
class QLabel;
class QToolButton;
class QFrame;

class TboiteSon;

class TWaveForm : public QWidget {
public:
  explicit TWaveForm(IHoteSon& hote, QWidget* parent = nullptr);
  ~TWaveForm() override;

  // Loads a sound file; true when the document has a current page afterwards (a short sound goes to it at once).
  bool OuvreFichier(const std::string& Nom);

  // the commands, by the design's names
  void OpenFileBtnClick();
  void VexmetraBtnClick();
  void ZoomUDClick(bool droite);
  void PaintBoxMouseDown(int x);
  void PaintBoxMouseMove(int x);
  void PaintBoxMouseUp(int x);
  // The virtual pointer moved by the keyboard (and the real one where the platform lets it).
  void DeplacePointeur(int dx, int dy);

  // controls
  QToolButton *OpenFileBtn, *PlayBtn, *StopBtn, *RecordBtn, *ModeBtn, *VexmetraBtn, *SaveFileBtn, *ExitBtn;
  QLabel *DureeTot, *FreqLabel, *PositionLabel, *DureeLabel, *FreqVexLabel;
  QCheckBox *BoucleCB, *EnveloppeCB;
  QToolButton *ZoomGauche, *ZoomDroite;  // the two arrows of ZoomUD
  QFrame* Panneau;
  QWidget *PaintBox, *PaintBoxZoom;  // the plots (paint widgets of the window)

  // state, as the design names it
  grapheu::TgrapheSon graphe, grapheZoom;
  TcurseurTemps curseurT = curNormal;
  int debutPB = 0, finPB = 0;
  int Xdeplace = 0;
  int pasTrace = 1;
  std::string nomFichierWav;  // the private temporary WAV; empty until first written
  TvecteurSon vecteurSon;
  int32_t debut = 0, fin = 0;
  std::string NomFichier;  // the sound shown; empty: none
  son::Tdecimation decimation;
  int percentdone = 0;
  bool bassOK = true;  // the decoder is built in
  uint32_t FreqEch = 11025;
  int NBits = 16;
  int IndexMode = 0;
  int filterIndex = 0;
  std::string repertoire;  // initial folder of the open dialog; empty: the sounds folder of the options
  bool occupe = false;     // a decoding runs: the other commands wait
  QPoint souris;           // the pointer over the upper plot

  // painting, called by the plots
  void PaintBoxPaint(QPainter& p);
  void PaintBoxZoomPaint(QPainter& p);

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

private:
  IHoteSon& hote_;
  QPixmap trace_;  // the upper plot's trace, drawn again only when the sound or the size changes
  void Reinitialise();
  void MajSelection();
  void AdapteCurseur(int x);
  bool Charge();  // a sound loaded, paints and commands work on it
  void Decode(const std::string& Nom);
  void PrepareLecteur();
  void LitReglages();
  void EcritReglages() const;
  void MajBoutons();
  friend class TboiteSon;
};
