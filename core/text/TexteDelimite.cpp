/*
 * Writes and reads lists packed into one text. The writer decides item by item whether quotes are
 * needed; the reader walks the text once with a position that rests on the start of an item
 * between calls, since the constructor and each call skip blanks ahead.
 */
#include "text/TexteDelimite.h"

namespace {
bool Blanc(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

void AjouteItemDelimite(std::string& texte, std::string_view item, char separateur, bool premier) {
  if (!premier) texte.push_back(separateur);
  bool entreGuillemets = item.empty();
  for (char c : item)
    if (Blanc(c) || c == '"' || c == separateur) {
      entreGuillemets = true;
      break;
    }
  if (!entreGuillemets) {
    texte.append(item);
    return;
  }
  // an empty item is quoted too, or it would vanish between two separators when read back
  texte.push_back('"');
  // Doubling keeps an inner quote apart from the closing one: a"b is written "a""b".
  for (char c : item) {
    if (c == '"') texte.push_back('"');
    texte.push_back(c);
  }
  texte.push_back('"');
}

std::string TexteDelimite(const std::vector<std::string>& items, char separateur) {
  std::string t;
  for (std::size_t i = 0; i < items.size(); ++i) AjouteItemDelimite(t, items[i], separateur, i == 0);
  return t;
}

std::vector<std::string> ListeDelimitee(std::string_view texte, char separateur) {
  std::vector<std::string> items;
  TlecteurDelimite l(texte, separateur);
  std::string_view item;
  while (l.Suivant(item)) items.emplace_back(item);
  return items;
}

TlecteurDelimite::TlecteurDelimite(std::string_view texte, char separateur) : texte_(texte), separateur_(separateur) {
  SauteBlancs();
}

void TlecteurDelimite::SauteBlancs() {
  while (p_ < texte_.size() && Blanc(texte_[p_])) ++p_;
}

bool TlecteurDelimite::Suivant(std::string_view& item) {
  if (videFinal_) {
    // a separator that is not a blank ends the text: one more, empty item
    videFinal_ = false;
    item = {};
    return true;
  }
  const std::size_t n = texte_.size();
  if (p_ >= n) return false;
  if (texte_[p_] == '"') {
    // Quoted items need this buffer because undoubling changes their text; the next quoted item
    // overwrites it. A missing closing quote takes the rest of the text.
    guillemets_.clear();
    ++p_;
    while (p_ < n) {
      const char c = texte_[p_++];
      if (c != '"') {
        guillemets_.push_back(c);
      } else if (p_ < n && texte_[p_] == '"') {
        guillemets_.push_back('"');
        ++p_;
      } else {
        break;
      }
    }
    item = guillemets_;
  } else {
    const std::size_t debut = p_;
    while (p_ < n && !Blanc(texte_[p_]) && texte_[p_] != separateur_) ++p_;
    item = texte_.substr(debut, p_ - debut);
  }
  SauteBlancs();
  if (p_ < n && texte_[p_] == separateur_) {
    ++p_;
    // Tested before blanks are skipped: with a comma, "a," gives "a" and an empty item, but "a, "
    // gives only "a".
    videFinal_ = p_ == n;
    SauteBlancs();
  }
  return true;
}
