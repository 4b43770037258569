#pragma once
// The sound window: a WAV file, or a compressed sound decoded into the window's private temporary WAV, shown whole
// in the upper plot and as the selected extract in the lower one; the extract chosen with the mouse, the keyboard
// and the zoom arrows, played, and handed to the document as a page. A recording from the sound card becomes the
// window's sound through the same temporary WAV.
#include <QElapsedTimer>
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
class ILecteurSon;
class ISourceSon;
class QCheckBox;
class QTimer;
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
  // recording, playing, saving
  void RecordBtnClick();
  void StopBtnClick();
  void PlayBtnClick();
  void SaveFileBtnClick();
  void ModeBtnClick();
  void Timer1Timer();
  // The window activated: the output opened again; deactivated: released for the other windows.
  void Activation(bool active);

  // What the window is doing; the commands' states follow it.
  enum class Tetat { Vide, Charge, Joue, Enregistre, Arret };
  Tetat etat = Tetat::Vide;

  // controls
  QToolButton *OpenFileBtn, *PlayBtn, *StopBtn, *RecordBtn, *ModeBtn, *VexmetraBtn, *SaveFileBtn, *ExitBtn;
  QLabel *DureeTot, *FreqLabel, *PositionLabel, *DureeLabel, *FreqVexLabel;
  QCheckBox *BoucleCB, *EnveloppeCB;
  QToolButton *ZoomGauche, *ZoomDroite;  // the two arrows of ZoomUD
  QFrame* Panneau;
  QTimer* Timer1;  // 110 ms: the play cursor and the countdown after "Stop"
  QWidget *PaintBox, *PaintBoxZoom;  // the plots (paint widgets of the window)

  // state, as the design names it
  grapheu::TgrapheSon graphe, grapheZoom;
  TcurseurTemps curseurT = curNormal;
  int debutPB = 0, finPB = 0;
  int Xdeplace = 0;
  int positionPB = -1;  // the play cursor's column; -1: none
  bool stopEnCours = false;
  QElapsedTimer startRecord;
  int compteur = 0, compteurMax = 0;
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
  std::string fichierLecteur;  // the file the player holds; empty: "Jouer" stays off
  int filterIndex = 0;
  std::string repertoire;  // initial folder of the open dialog; empty: the sounds folder of the options
  bool occupe = false;     // a decoding runs: the other commands wait
  QPoint souris;           // the pointer over the upper plot

  // painting, called by the plots
  void PaintBoxPaint(QPainter& p);
  void PaintBoxZoomPaint(QPainter& p);

protected:
  void changeEvent(QEvent* e) override;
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
  void ArretLecture();
  void FinLecture();
  void FinEnregistrement(const std::string& panne);
  bool OuvreLecteur();
  std::unique_ptr<ILecteurSon> lecteur_;
  std::unique_ptr<ISourceSon> source_;
  std::string enregistre_;  // the bytes of the recording so far
  uint32_t freqEnregistre_ = 0;
  int bitsEnregistre_ = 16;
  friend class TboiteSon;
};
