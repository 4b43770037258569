#pragma once
// A block of comma text pasted into a table: the clipboard's lines (apart by LF, CR LF or CR), each split as comma
// text (quoted items, blanks outside quotes separating too, as TexteDelimite.h reads them). The first line's item
// count is the block's width. The block starts at the table's current cell and is clipped to the room the table
// has on its right and below; a later line with fewer items than the first leaves the cells it lacks as they are.
#include <functional>
#include <string_view>

// One cell of the block: its row and column from the block's corner (0-based) and its text (valid during the call).
using TcelluleCollee = std::function<void(int ligne, int colonne, std::string_view texte)>;

// Calls cellule for each cell of the block within colonnesMax × lignesMax, line after line; the number of lines
// taken. Nothing is called when the first line holds no item or there is no room.
int ParcourtTexteColle(std::string_view texte, int colonnesMax, int lignesMax, const TcelluleCollee& cellule);
