/*
 * Shows the 3-D curve and sends the same drawing to the screen, the printer, picture files and the
 * clipboard. Each output supplies a painter or canvas and a size, and they all end in the
 * DessineSur overload that takes a TcanvasGraphe, which checks the coordinates before drawing.
 * Document messages reach WMVexMaj, which marks the view as modified and asks for a repaint;
 * between majRaz and the next file or data message nothing is drawn. Mouse and paint events of the
 * drawing area come through the event filter, since that area is a plain widget.
 */
#include "graphe3d/Graphe3D.h"

#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "base/Reglages.h"
#include "base/Services.h"
#include "data/Contexte.h"
#include "draw/CanvasQt.h"
#include "export/CanvasEmf.h"
#include "graphe3d/Coordonnees3D.h"
#include "graphe3d/MessagesGraphe3D.h"
#include "graphvar/ui/fenetre/ImagesGraphe.h"
#include "graphvar/ui/fenetre/MessagesGrapheVariab.h"
#include "model/MessagesGraphe.h"
#include "model/ReglagesGraphe.h"
#include "platform/Dialogues.h"
#include "platform/Impression.h"
#include "platform/TexteQt.h"

namespace {

// Shared by the screen, the bitmaps and the SVG so that they look alike; DessineSur itself does
// not fill the background.
const QColor fondGraphe3D = Qt::white;

QString Tr3D(const char* t) { return QString::fromUtf8(t); }
// The status-bar part of a "short|long" hint is the tool tip when there is no short one.
QString Bulle(const char* t) {
  // "Copier graphe|Copier le graphe..." gives "Copier graphe", while a hint starting with "|" has
  // an empty first part and gives the text after the bar.
  const QStringList parties = Tr3D(t).split('|');
  return parties[0].isEmpty() && parties.size() > 1 ? parties[1] : parties[0];
}
std::string Remplace(const char* modele, const QString& valeur) { return Tr3D(modele).arg(valeur).toStdString(); }

}  // namespace

Tfgraphe3D::Tfgraphe3D(QWidget* parent) : QWidget(parent) {
  setWindowTitle(Tr3D(TxtTitreGraphe3D));
  // Closing deletes the window, so it must be created on the heap and no pointer to it may be used
  // after that.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* outils = new QHBoxLayout;
  auto bouton = [&](const char* texte, const char* bulle, const char* nom, void (Tfgraphe3D::*action)()) {
    auto* b = new QToolButton(this);
    b->setText(Tr3D(texte));
    b->setToolTip(Bulle(bulle));
    b->setObjectName(nom);
    // The member pointer is captured by value because the click comes long after the constructor's
    // local variables are gone.
    connect(b, &QToolButton::clicked, this, [this, action] { (this->*action)(); });
    outils->addWidget(b);
    return b;
  };
  AxesBtn = bouton(TxtAxes3D, HintAxes3D, "AxesBtn", &Tfgraphe3D::CoordonneesClick);
  AxesBtn->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
  ImprimeBtn = bouton(TxtImprimer3D, HintImprimer3D, "ImprimeBtn", &Tfgraphe3D::ImprimeClick);
  ImprimeBtn->setShortcut(QKeySequence(Qt::ALT | Qt::Key_I));
  CopierBtn = bouton(TxtCopier3D, HintCopier3D, "CopierBtn", &Tfgraphe3D::CopierClick);
  outils->addStretch();

  PaintBox = new QWidget(this);
  PaintBox->setObjectName("PaintBox");
  PaintBox->setToolTip(Bulle(HintPaintBox3D));
  PaintBox->setMinimumSize(200, 150);
  PaintBox->setContextMenuPolicy(Qt::CustomContextMenu);
  // Painting and rotation depend on this filter: PaintBox has no paint or mouse code of its own.
  PaintBox->installEventFilter(this);
  PopupMenu = new QMenu(this);
  PopupMenu->addAction(Tr3D(TxtMenuCoordonnees3D), this, [this] { CoordonneesClick(); });
  PopupMenu->addAction(Tr3D(TxtMenuCopier3D), this, [this] { CopierClick(); });
  PopupMenu->addAction(Tr3D(TxtMenuImprimer3D), this, [this] { ImprimeClick(); });
  PopupMenu->addAction(Tr3D(TxtMenuEnregistrer3D), this, [this] { EnregistrerClick(); });
  connect(PaintBox, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu->popup(PaintBox->mapToGlobal(p)); });

  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(0, 0, 0, 0);
  colonne->addLayout(outils);
  colonne->addWidget(PaintBox, 1);
  resize(500, 400);
  VisibiliteImprime();
}

Tfgraphe3D::~Tfgraphe3D() = default;

// The button shows only when bit 10 (mask 1024) of modulesPermis is set. The popup menu's print
// entry does not depend on it.
void Tfgraphe3D::VisibiliteImprime() { ImprimeBtn->setVisible(reglages().modulesPermis & (1u << 10)); }

void Tfgraphe3D::WMVexMaj(int typeMaj, intptr_t) {
  switch (typeMaj) {
    case majModele: case majGrandeur: case majValeur: case majPages: case majSupprPage: case majTri:
    case majValeurParam:
      // Tells the next drawing to check the coordinates again, since a named quantity may have
      // gone or changed.
      vue.modification = true;
      // A data message also ends the wait started by majRaz, so drawing resumes even if majFichier
      // does not follow.
      majFichierEnCours = false;
      PaintBox->update();
      break;
    case majFichier:
      // Acts only on the first majFichier after a majRaz, or after the window's creation, as the
      // flag starts true; a repeated one is ignored. The window is restored unless the layout
      // callback exists and returns 4.
      if (majFichierEnCours) {
        if (!disposition || disposition() != 4) {
          if (restaure) restaure();
        }
        majFichierEnCours = false;
        vue.modification = true;
        PaintBox->update();
      }
      break;
    // The document is being emptied, so drawing stops until new content is announced.
    case majRaz: majFichierEnCours = true; break;
    case majPreferences: VisibiliteImprime(); break;
    default: break;
  }
}

void Tfgraphe3D::DessineSur(QPainter& p, int w, int h) {
  TcanvasQt canvas(p);
  DessineSur(canvas, w, h);
}

void Tfgraphe3D::DessineSur(TcanvasGraphe& canvas, int w, int h) {
  // During a load the quantities may be half built, and without a current page there are no values
  // to plot.
  if (majFichierEnCours || !ctx().pageCouranteP()) return;
  auto& c = vue.Coordonnee;
  if (c.nomX.empty() && c.nomY.empty() && c.nomZ.empty()) {
    // never chosen: what the dialog would offer, rather than the first constant the check falls back on
    std::vector<std::string> variables, constantes;
    ListesCoordonnees3D(variables, constantes);
    // The same limit as in the dialog: with three variables or fewer Y is a constant or parameter.
    // The names are written into the view, so this runs once as long as at least one name was
    // found.
    CoordonneesParDefaut(c, variables.size() <= 3, variables, constantes);
  }
  // The check runs only while the view is marked as modified; if it fails, the background stays
  // empty.
  if (vue.modification && !vue.VerifieCoordonnees()) return;
  try {
    calcul3d::TPantoGraph pg(canvas, Trect{0, 0, w, h});
    vue.Dessine(pg, reglagesGraphe().widthEcran);
  } catch (const calcul3d::EGraphicsError&) {
    // already told by the surface
  }
}

bool Tfgraphe3D::eventFilter(QObject* o, QEvent* e) {
  // Events of other watched objects go to the base class.
  if (o != PaintBox) return QWidget::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::Paint: {
      QPainter p(PaintBox);
      p.fillRect(PaintBox->rect(), fondGraphe3D);
      DessineSur(p, PaintBox->width(), PaintBox->height());
      // True stops the event here: the area has been painted completely, and the widget's own
      // handler has nothing to add. The mouse cases return false so that normal handling goes on.
      return true;
    }
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) vue.Clic(m->position().toPoint().x(), m->position().toPoint().y());
      return false;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(e);
      // A move event carries no single button, so the state in buttons() is tested instead of
      // button().
      if (m->buttons() & Qt::LeftButton) {
        vue.Tourne(m->position().toPoint().x(), m->position().toPoint().y(), PaintBox->width(), PaintBox->height());
        PaintBox->update();
      }
      return false;
    }
    default: return false;
  }
}

void Tfgraphe3D::Activation(bool active) {
  if (active) VisibiliteImprime();
  if (boutonEnfonce) boutonEnfonce(active);
}

void Tfgraphe3D::CoordonneesClick() {
  // Created at the first use and kept as a child of this window, which deletes it.
  if (!Fcoordonnees3D) Fcoordonnees3D = new TFcoordonnees3D(this);
  if (Fcoordonnees3D->Execute(vue.Coordonnee)) {
    vue.modification = true;
    PaintBox->update();
  }
}

void Tfgraphe3D::ImprimeClick() {
  if (!OuiNon(TxtImpressionGraphe3D)) return;
  int y = 0;
  std::string erreur;
  // a printer that fails says why and ends the job
  if (!DebutImpression(QPageLayout::Landscape, y, &erreur)) {
    if (!erreur.empty()) AfficheErreur(erreur);
    return;
  }
  // A missing painter skips the drawing only: the job was started, so FinImpression must still
  // run.
  if (QPainter* p = CanevasImpression()) {
    const QRect r = p->viewport();
    DessineSur(*p, r.width(), r.height());
  }
  FinImpression();
}

namespace {

QImage Image(Tfgraphe3D& f, QImage::Format format) {
  QImage image(LargeurImageGraphe, HauteurImageGraphe, format);
  // A new QImage has undefined pixels, and the drawing does not cover them all.
  image.fill(fondGraphe3D);
  QPainter p(&image);
  f.DessineSur(p, LargeurImageGraphe, HauteurImageGraphe);
  return image;
}

QByteArray Svg(Tfgraphe3D& f) {
  return SvgDessin(Tr3D(TxtTitreGraphe3D), fondGraphe3D, [&f](QPainter& p, int w, int h) { f.DessineSur(p, w, h); });
}

QByteArray Pdf(Tfgraphe3D& f) {
  return PdfDessin(Tr3D(TxtTitreGraphe3D), [&f](QPainter& p, int w, int h) { f.DessineSur(p, w, h); });
}

QByteArray EnFormat(const QImage& image, const char* format) {
  QBuffer tampon;
  // With no array given, QBuffer writes into its own, so the encoded bytes never touch the disk. A
  // failed save leaves them empty, which Enregistre treats as an error.
  tampon.open(QIODevice::WriteOnly);
  image.save(&tampon, format);
  return tampon.data();
}

}  // namespace

// The picture is built wholly in memory before the file is written, so a drawing or encoding
// failure does not damage an existing file. A refused overwrite returns false without a message,
// an empty result or a failed write shows one. An extension not matched below is written as PDF.
bool Tfgraphe3D::Enregistre(const std::string& nomDonne) {
  QString nom = qs(nomDonne), ext;
  if (!NomImageGraphe(nom, ext)) return false;
  if (QFileInfo::exists(nom) && !OuiNon(Remplace(MsgFichierExiste, nom))) return false;
  QByteArray octets;
  if (ext == "png") octets = EnFormat(Image(*this, QImage::Format_RGB32), "PNG");
  else if (ext == "jpg" || ext == "jpeg") octets = EnFormat(Image(*this, QImage::Format_RGB32), "JPEG");
  else if (ext == "bmp") octets = EnFormat(Image(*this, QImage::Format_RGB32), "BMP");
  else if (ext == "svg") octets = Svg(*this);
  else if (ext == "emf") {
    TcanvasEmf emf(LargeurImageGraphe, HauteurImageGraphe);
    DessineSur(emf, LargeurImageGraphe, HauteurImageGraphe);
    // Termine closes the metafile and returns its bytes, so it must come after the drawing.
    const std::vector<char> o = emf.Termine();
    octets = QByteArray(o.data(), static_cast<qsizetype>(o.size()));
  }
  else octets = Pdf(*this);
  if (octets.isEmpty() || !EcritImage(nom, octets)) {
    AfficheErreur(Remplace(MsgEnregistrementImpossible, nom));
    return false;
  }
  return true;
}

void Tfgraphe3D::EnregistrerClick() {
  const std::string nom = ChoixImageGraphe(this);
  if (!nom.empty()) Enregistre(nom);
}

void Tfgraphe3D::CopierClick() {
  auto* donnees = new QMimeData;
  // With the gcEMF setting the clipboard gets the SVG beside the bitmap, and the receiving program
  // picks the form it can read.
  if (reglagesGraphe().FormatPressePapier == gcEMF) donnees->setData("image/svg+xml", Svg(*this));
  donnees->setImageData(Image(*this, QImage::Format_RGB32));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(donnees);
}
