#pragma once
// The acquisition windows' slots among the measuring forms, and their host over the main window.
#include <optional>

#include "app/demarrage/PiecesPrincipal.h"

void EnregistreFenetresAcquisition();
// The board window whose table made the open document (its kind alone does not tell the serial window from the
// network ones); forgotten when the document is closed.
std::optional<TformeMesure> FormeCarteDuDocument();
void OublieFormeCarte();
