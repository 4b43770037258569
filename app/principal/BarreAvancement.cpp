#include "app/principal/BarreAvancement.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/principal/MessagesCommandes.h"
#include "data/TableGrandeurs.h"
#include "platform/TexteQt.h"

namespace {
constexpr int Graduations = 1000;
// The events a user makes: dropped while a read lets the others through, but Escape.
bool EvenementUtilisateur(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress: case QEvent::KeyRelease: case QEvent::ShortcutOverride: case QEvent::Shortcut:
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: case QEvent::Wheel: case QEvent::ContextMenu: case QEvent::Close:
    case QEvent::DragEnter: case QEvent::DragMove: case QEvent::Drop: case QEvent::TouchBegin:
      return true;
    default:
      return false;
  }
}

// A recalculation's bar, under the wait cursor: it runs inside a command, no event is handled meanwhile.
class TcalculMontre : public IAvancement {
public:
  TcalculMontre(QMainWindow& fenetre, int64_t total) : barre_(fenetre, qs(MsgCalculDesPages), total, false) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~TcalculMontre() override { QApplication::restoreOverrideCursor(); }
  TcalculMontre(const TcalculMontre&) = delete;
  TcalculMontre& operator=(const TcalculMontre&) = delete;
  bool Avance(int64_t fait) override { return barre_.Avance(fait); }

private:
  TbarreAvancement barre_;
};
}  // namespace

void TbarreAvancement::MontreLesCalculs(QMainWindow* fenetre) {
  if (!fenetre) {
    avancementCalcul() = nullptr;
    return;
  }
  avancementCalcul() = [fenetre](int64_t total) -> std::unique_ptr<IAvancement> {
    return std::make_unique<TcalculMontre>(*fenetre, total);
  };
}

void TbarreAvancement::SuitEcriture(QMainWindow& fenetre, const QString& texte,
                                    std::function<std::optional<std::pair<int64_t, int64_t>>()> etat) {
  auto* minuterie = new QTimer(&fenetre);
  auto montree = std::make_shared<bool>(false);
  QObject::connect(minuterie, &QTimer::timeout, minuterie, [&fenetre, texte, etat, minuterie, montree] {
    // a step of this thread holds the bar: it hides it at its end, the next tick shows this one again
    if (avancement()) {
      *montree = false;
      return;
    }
    QStatusBar* s = fenetre.statusBar();
    QProgressBar* b = Barre(fenetre);
    const auto e = etat();
    if (!e) {
      if (*montree) {
        b->reset();
        s->findChild<QLabel*>("TexteAvancement")->clear();
        s->hide();
      }
      minuterie->deleteLater();
      return;
    }
    if (!*montree) {
      *montree = true;
      s->findChild<QLabel*>("TexteAvancement")->setText(texte);
      s->show();
    }
    const auto [fait, total] = *e;
    b->setValue(static_cast<int>(std::min<int64_t>(Graduations, fait * Graduations / std::max<int64_t>(total, 1))));
  });
  minuterie->start(100);
}

int64_t TbarreAvancement::LignesDocument() {
  auto& c = ctx();
  int64_t n = 0;
  for (int p = 1; p <= c.NbrePages; ++p) n += c.page(p).nmes();
  return n;
}

double& TbarreAvancement::DelaiAffichage() {
  static double d = 0.5;
  return d;
}

QProgressBar* TbarreAvancement::Barre(QMainWindow& fenetre) {
  if (auto* b = fenetre.findChild<QProgressBar*>("BarreAvancement")) return b;
  QStatusBar* s = fenetre.statusBar();
  s->setObjectName("BarreEtat");
  // the text in a label of its own: the menus' status tips would wipe a status message
  auto* texte = new QLabel(s);
  texte->setObjectName("TexteAvancement");
  s->addWidget(texte, 1);
  auto* b = new QProgressBar(s);
  b->setObjectName("BarreAvancement");
  b->setRange(0, Graduations);
  b->setFixedWidth(240);
  b->setTextVisible(true);
  s->addPermanentWidget(b);
  s->hide();
  return b;
}

TbarreAvancement::TbarreAvancement(QMainWindow& fenetre, const QString& texte, int64_t total, bool interruptible)
    : fenetre_(fenetre), texte_(texte), total_(std::max<int64_t>(total, 1)), interruptible_(interruptible),
      avant_(avancement()) {
  debut_.start();
  dernier_.start();
  avancement() = this;
  if (DelaiAffichage() <= 0) Affiche();
}

TbarreAvancement::~TbarreAvancement() {
  avancement() = avant_;
  if (!affichee_) return;
  QProgressBar* b = Barre(fenetre_);
  b->reset();
  fenetre_.statusBar()->findChild<QLabel*>("TexteAvancement")->clear();
  fenetre_.statusBar()->hide();
}

void TbarreAvancement::Affiche() {
  affichee_ = true;
  QProgressBar* b = Barre(fenetre_);
  b->setValue(0);
  fenetre_.statusBar()->findChild<QLabel*>("TexteAvancement")->setText(texte_);
  fenetre_.statusBar()->show();
}

bool TbarreAvancement::Avance(int64_t fait) {
  fait_ += std::max<int64_t>(fait, 0);
  if (!affichee_ && debut_.elapsed() >= DelaiAffichage() * 1000) Affiche();
  if (!affichee_) return false;
  QProgressBar* b = Barre(fenetre_);
  b->setValue(static_cast<int>(std::min<int64_t>(Graduations, fait_ * Graduations / total_)));
  if (interruptible_) {
    // a read runs from the event loop: the windows repaint and Escape is heard (the filter holds the rest back)
    if (!pompee_ || dernier_.elapsed() >= 50 || b->value() >= Graduations) {
      pompee_ = true;
      dernier_.restart();
      qApp->installEventFilter(this);
      QApplication::processEvents();
      qApp->removeEventFilter(this);
    }
  } else {
    // a write may run inside a change notice: no event loop, only the status bar painted at once
    fenetre_.statusBar()->repaint();
  }
  return interrompue_;
}

bool TbarreAvancement::eventFilter(QObject* objet, QEvent* e) {
  if (!EvenementUtilisateur(e->type())) return QObject::eventFilter(objet, e);
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) interrompue_ = true;
  return true;
}
