#pragma once
// The copies of the quantities window (memo and tables) built line by line and put on the clipboard, in the order
// the exchange's rich-text copy takes them: RazRTF, then memos, lists and tables, then EnvoieRTF.
// Until that copy is part of the program, the lines go to the clipboard as plain text: TAB-separated tables that
// paste as columns.
#include <string>
#include <vector>

struct TGrilleTexte;

class TcopieValeurs {
public:
  void RazRTF() { lignes_.clear(); }
  // An empty line, the memo's lines, an empty line.
  void AjouteMemo(const std::vector<std::string>& lignes);
  // An empty line, then the list's lines.
  void AjouteStringList(const std::vector<std::string>& lignes);
  // An empty line, each row as its cells each followed by a TAB (a row-number column "i" left out), an empty line.
  void AjouteGrid(const TGrilleTexte& grille);
  void EnvoieRTF() const;
  const std::vector<std::string>& Lignes() const { return lignes_; }

private:
  std::vector<std::string> lignes_;
};
