#pragma once
// The trace a curve takes when its setting has none. Three places ask, each with its own rule on the option
// "TracePoint" (0 lines, 1 points, 2 both smoothed): the window's curves, the coordinates dialog (points only up to
// 256 rows) and the animation (points only while the time is animated).
#include "model/TypesGraphe.h"

enum TcontexteTrace { ctFenetre, ctCoordonnees, ctAnimation, ctAnimationTemps };

// simulation: the document is a simulation; nmes: rows of the current page. The line kind becomes LiSpline
// with both lines and points, LiDroite with lines alone, and is left as it is otherwise.
TsetTrace TraceDefaut(TcontexteTrace contexte, bool simulation, int nmes, Tligne& ligne);
