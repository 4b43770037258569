#pragma once
// The converter's delivered events run on a Qt object's thread (the window that asked for the conversion): each call
// is queued to that thread, and the conversion thread waits until it ran. Nothing on the conversion thread ever
// processes the application's events.
#include <QObject>

#include "video/conv/AVConverter.h"

// Calls queued to the receiver's thread; a call still queued when the receiver is destroyed never runs (the
// converter, destroyed with its window, stops waiting for it).
TExecuteur ExecuteurQt(QObject* receveur);
