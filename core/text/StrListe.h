#pragma once
// A list of names where constants appear as "Cte:name" and groups are split by a separator line.
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view SeparateurListe = "________________";  // 16 underscores

class TstrListe : public std::vector<std::string> {
public:
  using std::vector<std::string>::vector;
  // Index of the first entry equal to nom once its "Cte:" prefix is removed; for the separator, the index of the
  // entry before it; -1 when absent.
  int MyIndexOf(std::string_view nom) const;
};
