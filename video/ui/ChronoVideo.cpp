/*
 * Shows the chronophotograph and writes the time step on it. PasBtnClick arms attenteClic, then a
 * left button released over Image1 reaches Image1Click through the clic callback, which draws
 * dtStr into the picture and saves it to nomFichierBmp. Both strings have to be set before the
 * window is shown, since showing it refreshes the button's text.
 */
#include "video/ui/ChronoVideo.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include "base/Services.h"
#include "platform/TexteQt.h"
#include "video/ui/MessagesVideo.h"

QRectF TImageChrono::Cadre() const {
  if (image.isNull() || width() <= 0 || height() <= 0) return {};
  // The smaller ratio makes the whole picture fit: 300x200 in a 900x500 widget gives min(3, 2.5) =
  // 2.5, so 750x500 with 75 pixels free on each side.
  const double s = std::min(static_cast<double>(width()) / image.width(), static_cast<double>(height()) / image.height());
  const double l = image.width() * s, h = image.height() * s;
  return {(width() - l) / 2, (height() - h) / 2, l, h};
}

void TImageChrono::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  if (!image.isNull()) p.drawImage(Cadre(), image);
}

void TImageChrono::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && clic) clic(e->position());
}

TVideoChronoForm::TVideoChronoForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName("VideoChronoForm");
  setWindowTitle(qs(MsgTitreChrono));
  auto* l = new QVBoxLayout(this);
  Image1 = new TImageChrono(this);
  Image1->setObjectName("Image1");
  l->addWidget(Image1, 1);
  PasBtn = new QPushButton("Indiquer le pas sur l'image", this);
  PasBtn->setObjectName("PasBtn");
  l->addWidget(PasBtn);
  resize(640, 520);
  connect(PasBtn, &QPushButton::clicked, this, [this] { PasBtnClick(); });
  Image1->clic = [this](QPointF p) { Image1Click(p); };
}

void TVideoChronoForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  FormActivate();
}

void TVideoChronoForm::FormActivate() {
  PasBtn->setText(qs("Indiquer le pas \"" + dtStr + "\"sur l'image"));
  attenteClic = false;
}

void TVideoChronoForm::PasBtnClick() {
  services().dialogues->Information(std::string(MsgPlacerPas) + dtStr);
  attenteClic = true;
}

void TVideoChronoForm::Image1Click(QPointF pos) {
  if (!attenteClic || Image1->image.isNull()) return;
  // the picture is stretched: the click brought back to the picture's own pixels
  const QRectF c = Image1->Cadre();
  // A click in the margins leaves attenteClic set, so the user can try again.
  if (!c.contains(pos) || c.width() <= 0) return;
  const double s = c.width() / Image1->image.width();
  const QPoint p(static_cast<int>((pos.x() - c.left()) / s), static_cast<int>((pos.y() - c.top()) / s));
  QImage im = Image1->image.convertToFormat(QImage::Format_RGB888);
  {
    QPainter pt(&im);
    QFont f("DejaVu Sans Mono");
    f.setPointSize(std::max(1, Image1->height() / 16));
    pt.setFont(f);
    pt.setPen(Qt::black);
    // drawText places the baseline; adding the ascent puts the text's top at the click.
    pt.drawText(QPoint(p.x(), p.y() + pt.fontMetrics().ascent()), qs(dtStr));
  }
  Image1->image = im;
  Image1->update();
  // QSaveFile replaces the old file only at commit, so a failed save leaves that one as it was.
  QSaveFile fichier(qs(nomFichierBmp));
  if (!fichier.open(QIODevice::WriteOnly) || !im.save(&fichier, "BMP") || !fichier.commit())
    AfficheErreur(std::string(MsgChronoNonEcrite) + nomFichierBmp);
  attenteClic = false;
}
