#include "video/conv/qt/ExecuteurQt.h"

#include <QMetaObject>
#include <QPointer>

// Queued rather than blocking-queued: the converter waits for the call itself, so that a window destroying its
// converter during a delivery (the conversion thread waiting, the window's thread in the destructor) does not lock.
TExecuteur ExecuteurQt(QObject* receveur) {
  QPointer<QObject> cible(receveur);
  return [cible](std::function<void()> appel) {
    if (cible) QMetaObject::invokeMethod(cible.data(), std::move(appel), Qt::QueuedConnection);
  };
}
