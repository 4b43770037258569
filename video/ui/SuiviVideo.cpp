// The video window's automatic measurement: one or two targets (and a moving origin) clicked on one frame, then
// followed by colour frame after frame into the measurement store, while the chronophotograph is painted.
#include <QCheckBox>
#include <QFileDialog>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "base/Services.h"
#include "platform/Dialogues.h"
#include "platform/TexteQt.h"
#include "text/FormatNombre.h"
#include "video/mesure/CorrectionRS.h"
#include "video/ui/ChronoVideo.h"
#include "video/ui/FormeVideo.h"
#include "video/ui/MessagesVideo.h"

// Gives a view on the image's own pixels, converting the image in place if needed; the view is
// valid only while that image lives and is not reassigned. bits() detaches shared data, so writing
// through the view does not alter other QImage copies. The stride is passed because rows may be
// padded: 101 pixels take 303 bytes but normally occupy 304.
TvuePixels TffmpegForm::Vue(QImage& im) const {
  if (im.format() != QImage::Format_RGB888) im = im.convertToFormat(QImage::Format_RGB888);
  return {im.bits(), im.width(), im.height(), static_cast<std::ptrdiff_t>(im.bytesPerLine())};
}

// Prepares a run: copies the controls into the measurement store, returns to the start of the
// selection, empties the counts and asks for the first click. ChoixCible then takes the clicks and
// SuitCibles the following frames.
void TffmpegForm::DebutMesuresAuto() {
  SetModeSouris(bsChronoInit);
  LitEchelle();
  TCorrectionRS& c = correctionRS();
  c.SetRSvalue(RollingShutterSE->value());
  c.SetHauteur(Hauteur);
  c.SetAngleX(angleX);
  c.SetSigneY(static_cast<float>(signeY));
  c.SetIncertXY(IncertitudeSE->value());
  TrackBarChange();
  if (TrackBar->SelStart() > 0) TrackBar->setValue(TrackBar->SelStart());
  // The limit is applied before SetNPoints, so the store never receives more than two targets from
  // here.
  if (NbreSE->value() > 2) {
    services().dialogues->Information(std::string(MsgDeuxMobiles));
    NbreSE->setValue(2);
  }
  c.SetNPoints(NbreSE->value());
  c.SetWithOrigine(origineMobileCB->isChecked());
  Nmes = 0;
  c.SetNbre(0);
  // Index 0 is the moving origin and 1 onwards are the targets; without a moving origin the clicks
  // start at 1.
  if (origineMobileCB->isChecked()) {
    PointCourant = 0;
    services().dialogues->Information(std::string(MsgCliquerOrigine));
  } else {
    PointCourant = 1;
    services().dialogues->Information(std::string(MsgCliquerCible));
  }
  // Taken after the slider has gone back to the start. bitmapFin is a deep copy because it is the
  // image painted on and saved, while bitmapInit stays as the reference.
  bitmapInit = bitmapC.convertToFormat(QImage::Format_RGB888);
  bitmapFin = bitmapInit.copy();
  if (!VideoChronoForm) VideoChronoForm = new TVideoChronoForm(this);
  VideoChronoForm->Image1->image = bitmapInit;
  MesureBtn->setText("Stop");
  Grid->setColumnCount(3);
  Grid->setHorizontalHeaderLabels({"t(s)", "x(m)", "y(m)"});
  EffaceLignes(1);
}

// Handles one click: stores the position and colour of the current point for frame 0, then either
// asks for the next point or starts the tracking. With a moving origin and two targets, the clicks
// fill indexes 0, 1 and 2.
void TffmpegForm::ChoixCible() {
  if (PointCourant < 0 || PointCourant >= TCorrectionRS::MaxObjets) return;
  TCorrectionRS& c = correctionRS();
  c.Temps[0] = TempsImage(TrackBar->value());
  const QPointF p = P(bsChronoInit);
  c.XY[static_cast<size_t>(PointCourant)][0] = {static_cast<float>(p.x()), static_cast<float>(p.y())};
  EnTetes();
  // the clicked frame is the table's first row, as it is handed over
  c.SetNbre(1);
  MetCellule(0, 1, c.StrT(0));
  // The origin has no columns of its own. Column 0 is the time, target 1 uses columns 1 and 2,
  // target 2 uses 3 and 4.
  if (PointCourant > 0) {
    MetCellule(2 * PointCourant - 1, 1, c.StrX(PointCourant, 0));
    MetCellule(2 * PointCourant, 1, c.StrY(PointCourant, 0));
  }
  CouleurCible[static_cast<size_t>(PointCourant)] = LitCouleurCible(Vue(bitmapC), p.x(), p.y());
  MajBoutons();
  if (PointCourant >= NbreSE->value()) {
    SetModeSouris(bsChrono);
    MetAide(qs(MsgPatientez));
    // Frame 0 holds the clicked positions, so the first tracked frame is stored at index 1.
    Nmes = 1;
    c.SetNbre(1);
    LitEchelle();
    TimerChrono->start();
    StopBtn->setEnabled(true);
  } else {
    PointCourant += 1;
    services().dialogues->Information(std::string(PointCourant == 1 ? MsgCliquerCible : MsgCliquerDeuxieme));
  }
}

// Does one tracking step and restarts the timer only if another step may follow. The timer is
// stopped first so that no tick comes in while a step is running.
void TffmpegForm::SuitCibles() {
  TimerChrono->stop();
  // A run that was stopped has left this mode, so a late tick does nothing.
  if (BorneSelect != bsChrono) return;
  TCorrectionRS& c = correctionRS();
  const int position = TrackBar->value();
  bool trouve = false;
  // Index Nmes must fit the store's arrays, and index 0 must already hold the clicked points.
  if (Nmes >= 1 && Nmes < TCorrectionRS::MaxImages) {
    TvuePixels fin = Vue(bitmapFin);
    trouve = ::SuitCibles(Vue(bitmapC), Vue(bitmapInit), &fin, CouleurCible, origineMobileCB->isChecked() ? 0 : 1,
                          NbreSE->value(), c, Nmes);
  }
  // Time, row and count change only when the step succeeds; a failed frame leaves no partial
  // measurement. Row 0 holds the headings, so frame index 1 goes to row 2.
  if (trouve) {
    c.Temps[static_cast<size_t>(Nmes)] = TempsImage(position);
    for (int k = 1; k <= NbreSE->value(); ++k) {
      MetCellule(2 * k - 1, Nmes + 1, c.StrX(k, Nmes));
      MetCellule(2 * k, Nmes + 1, c.StrY(k, Nmes));
    }
    MetCellule(0, Nmes + 1, c.StrT(Nmes));
    Nmes += 1;
    c.SetNbre(Nmes);
  }
  const bool plein = Nmes >= TCorrectionRS::MaxImages;
  // the next step must stay within the selection: no frame tracked twice
  if (trouve && !plein && position + NimagesSE->value() <= TrackBar->SelEnd()) {
    // With the slider at 20, a step of 5 and a selection ending at 25 the run goes on; ending at
    // 24 it stops here.
    TimerChrono->start();
    return;
  }
  // Must come before FinChrono, which empties bitmapFin; the window's QImage keeps the pixels
  // alive.
  if (VideoChronoForm) VideoChronoForm->Image1->image = bitmapFin;
  FinChrono();
  if (plein) AfficheErreur(std::string(MsgMaxImages));
}

// Ends a run: leaves the tracking mode, writes the painted image if a file was chosen, and frees
// both images. The write has to come before the images are emptied, and a null bitmapFin means
// there is nothing to write.
void TffmpegForm::FinChrono() {
  SetModeSouris(bsNone);
  MesureBtn->setChecked(false);
  TimerChrono->stop();
  bool ecrit = false;
  if (!nomFichierChrono.empty() && !bitmapFin.isNull()) {
    QSaveFile f(qs(nomFichierChrono));
    // QSaveFile replaces the target only at commit, so a failure in any of these steps leaves an
    // existing file as it was.
    ecrit = f.open(QIODevice::WriteOnly) && bitmapFin.save(&f, "BMP") && f.commit();
    if (!ecrit) AfficheErreur(std::string(MsgChronoNonEcrite) + nomFichierChrono);
  }
  bitmapFin = QImage();
  bitmapInit = QImage();
  TraceSurImage();
  // The button is still checked when the run ended by itself; if the user released it to stop, the
  // file is written but the window is not opened.
  if (ChronoPhotoBtn->isChecked()) {
    ChronoPhotoBtn->setChecked(false);
    if (ecrit) {
      if (!VideoChronoForm) VideoChronoForm = new TVideoChronoForm(this);
      VideoChronoForm->Image1->image = QImage(qs(nomFichierChrono));
      // the time between two painted positions
      VideoChronoForm->dtStr = "δt=" + formatReel3(NimagesSE->value() * DureeImage) + "s";
      VideoChronoForm->nomFichierBmp = nomFichierChrono;
      if (!VideoChronoForm->isVisible()) VideoChronoForm->show();
      else VideoChronoForm->FormActivate();
    }
  }
  MajBoutons();
}

// Pressing asks for a file and starts a run; releasing stops it. Cancelling the file dialog
// releases the button again.
void TffmpegForm::ChronoPhotoBtnClick() {
  if (ChronoPhotoBtn->isChecked()) {
    QFileDialog d(this);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilter("bitmap (*.bmp)");
    d.setDefaultSuffix("BMP");
    if (ExecuteDialogue(d) == QDialog::Accepted && !d.selectedFiles().isEmpty()) {
      nomFichierChrono = d.selectedFiles().front().toStdString();
      DebutMesuresAuto();
    } else {
      ChronoPhotoBtn->setChecked(false);
    }
  } else {
    // A run stopped early is dropped without writing: with a selection starting at 30, the image
    // is kept from position 41, not at 40.
    if (BorneSelect == bsChrono && TrackBar->value() > TrackBar->SelStart() + 10) {
      FinChrono();
    } else {
      TimerChrono->stop();
      SetModeSouris(bsNone);
      bitmapFin = QImage();
      bitmapInit = QImage();
    }
  }
  MajBoutons();
}
