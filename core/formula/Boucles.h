#pragma once
// Loop blocks of the definition lines: "for k:=1 to Npoints-1 do" ... "end".
#include <string>
#include <vector>

#include "formula/Element.h"

// The loop elements (BoucleFor nodes) in the order of their headers; owns them.
class TlisteBoucle {
public:
  ~TlisteBoucle();
  void Add(Pelement e) { elements_.push_back(e); }
  Pelement Get(int i) const { return elements_[static_cast<size_t>(i)]; }
  void Put(int i, Pelement e) { elements_[static_cast<size_t>(i)] = e; }
  int Count() const { return static_cast<int>(elements_.size()); }
  // Releases every element, closes any open block and empties the list.
  void Clear();

private:
  std::vector<Pelement> elements_;
};

TlisteBoucle& listeBoucle();

// Compiles one header line and appends its element; false with MessageErreur, posErreur and LongErreur set, the
// list unchanged.
bool CompileBoucle(const std::string& texte, int& posErreur, int& LongErreur);
// Closes the last block: it covers the quantities created since its header.
bool FinBoucle();
