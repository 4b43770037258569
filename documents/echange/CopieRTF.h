#pragma once
// The rich-text copy that windows put on the clipboard so that their tables and texts paste into a word processor
// with aligned columns: lines built in order (memos, lists, tables) and given out as RTF (font table, sizes 10 and
// 8, eight tab stops), HTML and plain text.
#include <string>
#include <vector>

#include "documents/echange/Echange.h"

class TcopieRTF {
public:
  // Empty again; the next lines in size 10.
  void RazRTF();
  // An empty line, the memo's lines in size 10, an empty line.
  void AjouteMemo(const std::vector<std::string>& lignes);
  // An empty line then the list's lines, in size 10.
  void AjouteStringList(const std::vector<std::string>& lignes);
  // An empty line, the table as TAB-separated lines in size 8 (blocks of nine rows, one line per column, when
  // rows and columns are exchanged for printing), an empty line.
  void AjouteGrid(const TgrilleTexte& grille);

  std::string Rtf() const;
  std::string Html() const;
  std::string Texte() const;
  bool EstVide() const { return lignes_.empty(); }

private:
  struct Tligne {
    std::string texte;
    int taille;
  };
  std::vector<Tligne> lignes_;
  int taille_ = 10;
};

// The lines of a table as AjouteGrid writes them (the first column left out when it is a row-number column).
std::vector<std::string> LignesGrille(const TgrilleTexte& grille, bool permute);
