#pragma once
// Lists that own their items: emptying a list by any path frees every item exactly once.
#include <algorithm>
#include <memory>
#include <vector>

template <class T>
class TlisteProprietaire {
public:
  TlisteProprietaire() = default;
  TlisteProprietaire(const TlisteProprietaire&) = delete;
  TlisteProprietaire& operator=(const TlisteProprietaire&) = delete;
  ~TlisteProprietaire() { Clear(); }

  // Takes ownership; returns the index.
  int Add(T* item) {
    items_.emplace_back(item);
    return static_cast<int>(items_.size()) - 1;
  }
  T* Get(int i) const { return i >= 0 && i < Count() ? items_[i].get() : nullptr; }
  T* operator[](int i) const { return Get(i); }
  // Replaces item i, freeing the one it held.
  void Put(int i, T* item) {
    if (i < 0 || i >= Count()) {
      delete item;
      return;
    }
    if (items_[i].get() != item) items_[i].reset(item);
  }
  // Removes the first occurrence and frees the item, which is freed even when absent; its index or -1.
  int Remove(T* item) {
    auto it = std::find_if(items_.begin(), items_.end(), [item](const auto& p) { return p.get() == item; });
    if (it == items_.end()) {
      delete item;
      return -1;
    }
    const int i = static_cast<int>(it - items_.begin());
    std::unique_ptr<T> p = std::move(*it);  // out of the list before it is freed, so that the list stays whole
    items_.erase(it);
    return i;
  }
  // Removes and frees item i.
  void Delete(int i) {
    if (i < 0 || i >= Count()) return;
    std::unique_ptr<T> p = std::move(items_[i]);
    items_.erase(items_.begin() + i);
  }
  // Frees the items in index order (those not yet freed stay reachable meanwhile), then empties the list.
  void Clear() {
    for (auto& p : items_) {
      std::unique_ptr<T> q = std::move(p);
    }
    items_.clear();
  }
  int Count() const { return static_cast<int>(items_.size()); }
  // Stable sort by a comparator returning <0, 0, >0, which must be a total order.
  template <class Compare>
  void Trie(Compare compare) {
    std::stable_sort(items_.begin(), items_.end(),
                     [&](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return compare(*a, *b) < 0; });
  }
  int IndexOf(const T* item) const {
    for (int i = 0; i < Count(); ++i)
      if (items_[i].get() == item) return i;
    return -1;
  }

private:
  std::vector<std::unique_ptr<T>> items_;
};
