#pragma once
// The uncertainty columns a data curve draws its bars from: the page's columns of its two quantities, a zero column
// standing for the one that has none; none when neither has a number at the curve's first row.
#include "data/Page.h"
#include "model/Courbe.h"

void Incertitudes(TCourbe& c, Tpage& page, TcodeGrandeur x, TcodeGrandeur y);
