#pragma once
// The program's colours (red in the low byte, as documents and settings files store them) to Qt colours and back.
// A system colour of the settings files (0x800000nn, also written 0xFF0000nn: nn the desktop's colour number, up
// to 30) takes the colour of the matching role of the application's palette.
#include <QColor>

#include "indicateur/Hls.h"

QColor VersQColor(TColor c);
TColor VersTColor(const QColor& c);
bool EstCouleurSysteme(TColor c);

// The system colours the program names.
inline constexpr TColor clSurbrillance = 0x8000000D;  // selection highlight
inline constexpr TColor clFondInfo = 0x80000018;      // tool-tip background
