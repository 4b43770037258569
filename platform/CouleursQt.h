#pragma once
// The program's colours (red in the low byte, as documents store them) to Qt colours and back.
#include <QColor>

#include "indicateur/Hls.h"

QColor VersQColor(TColor c);
TColor VersTColor(const QColor& c);
