#pragma once
// TVideoChronoForm: the chronophotograph built from a video, shown stretched in proportion; the user writes the
// time step on it where he clicks, and it is saved again.
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

class QPushButton;

// The picture, stretched in proportion and centred; a click goes to the window.
class TImageChrono : public QWidget {
public:
  explicit TImageChrono(QWidget* parent) : QWidget(parent) {}
  QImage image;
  // where the picture is drawn in the widget
  QRectF Cadre() const;
  std::function<void(QPointF)> clic;

protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

class TVideoChronoForm : public QWidget {
public:
  explicit TVideoChronoForm(QWidget* parent = nullptr);
  TImageChrono* Image1;
  QPushButton* PasBtn;
  std::string dtStr;
  std::string nomFichierBmp;
  bool attenteClic = false;
  void FormActivate();
  void PasBtnClick();
  // pos in Image1's own pixels
  void Image1Click(QPointF pos);

protected:
  void showEvent(QShowEvent* e) override;
};
