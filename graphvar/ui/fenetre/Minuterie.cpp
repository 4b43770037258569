/*
 * Passes each timeout of a QTimer to whatever tic holds at that moment; with an empty tic the
 * timeout does nothing.
 */
#include "graphvar/ui/fenetre/Minuterie.h"

#include <QTimer>

TminuterieQt::TminuterieQt(QObject* parent, bool coupUnique) : timer_(new QTimer(parent)) {
  timer_->setSingleShot(coupUnique);
  QObject::connect(timer_, &QTimer::timeout, [this] {
    if (tic) tic();
  });
}

void TminuterieQt::Demarre(int ms) { timer_->start(ms); }
void TminuterieQt::Arrete() { timer_->stop(); }
bool TminuterieQt::Actif() const { return timer_->isActive(); }
