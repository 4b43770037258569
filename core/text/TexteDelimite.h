#pragma once
// Lists of strings held as one text, items apart by a separator (carriage return for lists of lines, a blank for
// lists of values). An item that is empty or holds a blank, a control character, a double quote or the separator
// is written in double quotes, its quotes doubled. Reading takes the same texts back; outside quotes, blanks and
// control characters separate items too, so runs of them count as one separator.
#include <string>
#include <string_view>
#include <vector>

inline constexpr char SeparateurLignes = '\r';
inline constexpr char SeparateurValeurs = ' ';

// Appends one item to texte, after the separator unless it is the first item.
void AjouteItemDelimite(std::string& texte, std::string_view item, char separateur, bool premier);
std::string TexteDelimite(const std::vector<std::string>& items, char separateur);
std::vector<std::string> ListeDelimitee(std::string_view texte, char separateur);

// The items of a text one after the other, without copying those that are not quoted (long value lists).
class TlecteurDelimite {
public:
  TlecteurDelimite(std::string_view texte, char separateur);
  // The next item; false after the last. The view lasts until the next call.
  bool Suivant(std::string_view& item);

private:
  void SauteBlancs();
  std::string_view texte_;
  char separateur_;
  std::size_t p_ = 0;
  bool videFinal_ = false;
  std::string guillemets_;
};
