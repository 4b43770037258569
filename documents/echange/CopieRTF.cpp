/*
 * Collects lines of text with a point size and renders them as RTF, HTML or plain text. The Ajoute
 * methods append to one list, and taille_ carries the current size from one call to the next. The
 * three renderers read that list without changing it, so they may be called in any order and
 * repeatedly. Tables first pass through LignesGrille, which turns their cells into TAB-separated
 * lines.
 */
#include "documents/echange/CopieRTF.h"

#include <algorithm>
#include <cstdio>

#include "base/Reglages.h"
#include "text/Utilitaires.h"

std::vector<std::string> LignesGrille(const TgrilleTexte& g, bool permute) {
  std::vector<std::string> lignes;
  if (!g.cellule || g.lignes <= 0 || g.colonnes <= 0) return lignes;
  const std::string titre = g.cellule(0, 0);
  // A first column headed "i" counts as row numbers only if its unit cell is empty or absent; a
  // quantity named i with a unit, such as A, is kept.
  const bool sansPremiere = titre.empty() || (titre == "i" && (g.lignes < 2 || g.cellule(1, 0).empty()));
  const int c0 = sansPremiere ? 1 : 0;
  if (!permute) {
    for (int r = 0; r < g.lignes; ++r) {
      std::string l;
      for (int c = c0; c < g.colonnes; ++c) {
        l += g.cellule(r, c);
        l += '\t';
      }
      lignes.push_back(std::move(l));
    }
    return lignes;
  }
  // Exchanged tables are cut into blocks of nine rows, and a block gives one line per column. With
  // 20 rows and 3 kept columns the blocks hold 9, 9 and 2 rows, so 9 lines come out.
  for (int debut = 0; debut < g.lignes; debut += 9) {
    const int fin = std::min(g.lignes, debut + 9);
    for (int c = c0; c < g.colonnes; ++c) {
      std::string l;
      for (int r = debut; r < fin; ++r) {
        if (r > debut) l += '\t';
        l += g.cellule(r, c);
      }
      lignes.push_back(std::move(l));
    }
  }
  return lignes;
}

void TcopieRTF::RazRTF() {
  lignes_.clear();
  taille_ = 10;
}

void TcopieRTF::AjouteMemo(const std::vector<std::string>& lignes) {
  // The opening blank line takes the size left by the previous call, which is 8 after a table.
  lignes_.push_back({"", taille_});
  taille_ = 10;
  for (const auto& l : lignes) lignes_.push_back({l, taille_});
  lignes_.push_back({"", taille_});
}

void TcopieRTF::AjouteStringList(const std::vector<std::string>& lignes) {
  taille_ = 10;
  lignes_.push_back({"", taille_});
  for (const auto& l : lignes) lignes_.push_back({l, taille_});
}

void TcopieRTF::AjouteGrid(const TgrilleTexte& grille) {
  lignes_.push_back({"", taille_});
  for (auto& l : LignesGrille(grille, reglages().PermuteColLig)) lignes_.push_back({std::move(l), 8});
  lignes_.push_back({"", 8});
  taille_ = 8;
}

std::string TcopieRTF::Rtf() const {
  // sizes in half-points; tab stops every 48 points (960 twips)
  std::string r = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 DejaVu Sans;}}"
                  "{\\colortbl ;\\red0\\green0\\blue0;}\n\\viewkind4\\pard";
  for (int i = 0; i < 8; ++i) r += "\\tx" + std::to_string(i * 960);
  r += "\\cf1\\f0\\fs20 ";
  // Agrees with the \fs20 above, as RTF counts in half-points; a size command is then needed only
  // where the size changes. The blank after a command ends it and is not shown.
  int taille = 10;
  for (size_t k = 0; k < lignes_.size(); ++k) {
    const Tligne& l = lignes_[k];
    if (l.taille != taille) {
      taille = l.taille;
      r += "\\fs" + std::to_string(2 * taille) + ' ';
    }
    for (char32_t c : VersUtf32(l.texte)) {
      if (c == U'\\' || c == U'{' || c == U'}') {
        r += '\\';
        r += static_cast<char>(c);
      } else if (c == U'\t') {
        r += "\\tab ";
      } else if (c < 0x80 && c >= 0x20) {
        r += static_cast<char>(c);
      } else if (c >= 0x80) {
        // a character beyond ASCII: its Unicode value (signed 16 bits), '?' for older readers
        auto unite = [&r](long v) { r += "\\u" + std::to_string(v > 32767 ? v - 65536 : v) + '?'; };
        // RTF takes 16-bit units, so a character above U+FFFF goes out as a surrogate pair:
        // U+1F600 gives v = 0xF600, then D83D and DE00, written as -10179 and -8704.
        if (c > 0xFFFF) {
          const char32_t v = c - 0x10000;
          unite(static_cast<long>(0xD800 + (v >> 10)));
          unite(static_cast<long>(0xDC00 + (v & 0x3FF)));
        } else {
          unite(static_cast<long>(c));
        }
      }
    }
    r += "\\par\n";
  }
  r += "}";
  return r;
}

std::string TcopieRTF::Html() const {
  std::string h = "<html><head><meta charset=\"utf-8\"></head><body>"
                  "<pre style=\"font-family:'DejaVu Sans';tab-size:8\">";
  for (const Tligne& l : lignes_) {
    h += "<span style=\"font-size:" + std::to_string(l.taille) + "pt\">";
    // Works on bytes: those of a multi-byte UTF-8 character are 0x80 or above, so they cannot
    // match the three escaped signs.
    for (char c : l.texte) {
      if (c == '<') h += "&lt;";
      else if (c == '>') h += "&gt;";
      else if (c == '&') h += "&amp;";
      else h += c;
    }
    h += "</span>\n";
  }
  h += "</pre></body></html>";
  return h;
}

std::string TcopieRTF::Texte() const {
  std::string t;
  for (size_t k = 0; k < lignes_.size(); ++k) {
    // The newline goes between lines, so the text does not end with one.
    if (k) t += '\n';
    t += lignes_[k].texte;
  }
  return t;
}
