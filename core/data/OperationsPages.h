#pragma once
// Operations that move pages: sorting pages by a constant or a parameter, grouping pages.
#include "data/Codes.h"

void TriPagesConst(TcodeGrandeur code);
void TriPagesParam(TCodeParam index);
// Appends the rows of the active pages to the first active page and deletes them.
void GrouperPages();
// Turns pages 2..NbrePages into new variables of page 1 and deletes them.
void GrouperColonnes();
