#pragma once
// A window's place kept by a document, given back inside the area the window lives in.
#include "documents/FenetresDocument.h"

class QWidget;

// fenetre: the window's frame (its MDI frame, or the window itself); a field missing keeps the current value; a
// size of nothing is raised to a size that can still be seen; state 1 minimizes, 2 maximizes.
void AppliquePlaceFenetre(QWidget* fenetre, const TplaceFenetre& place);
