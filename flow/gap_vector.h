// The engine's per-item storage: a vector with a gap where it was last edited, so that items
// put in or taken out where the last edit was cost only themselves, and moving the gap costs
// only the items it passes over (inserting one item in the middle of a million moves none of
// the others after the first time). A pass reads the items as one span: the whole list with
// the gap moved past its end, or, for a pass that continues the last from an item on, a span
// whose entries from that item on are the items.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace flow {

template <class T>
class GapVector {
 public:
  size_t size() const { return data_.size() - gap_; }
  bool empty() const { return size() == 0; }
  // Entries held, gap included.
  size_t capacity() const { return data_.capacity(); }
  T& operator[](size_t i) { return data_[i < at_ ? i : i + gap_]; }
  const T& operator[](size_t i) const { return data_[i < at_ ? i : i + gap_]; }

  // Room for n entries at the end, as a vector's reserve.
  void reserve(size_t n) {
    if (n <= size()) return;
    MoveGap(size());
    data_.reserve(n + gap_);
  }
  void assign(size_t n, const T& value) {
    data_.assign(n, value);
    at_ = n;
    gap_ = 0;
  }
  // n entries of value at i; those from i on move up by n.
  void insert(size_t i, size_t n, const T& value) {
    MoveGap(i);
    if (gap_ < n && at_ + gap_ == data_.size()) {
      // At the end the storage grows as a vector's does.
      data_.insert(data_.end(), n - gap_, value);
      gap_ = n;
    } else if (gap_ < n) {
      Widen(n);
    }
    std::fill_n(data_.begin() + static_cast<ptrdiff_t>(at_), n, value);
    at_ += n;
    gap_ -= n;
  }
  // Entries [i, i + n) go.
  void erase(size_t i, size_t n) {
    MoveGap(i);
    gap_ += n;
    // A gap much larger than the items (most of them erased) is given back.
    if (gap_ > kMostGap && gap_ > size()) {
      MoveGap(size());
      data_.resize(size());
      data_.shrink_to_fit();
      gap_ = 0;
    }
  }
  // Entries [from, from + n) move to stand before entry to (an index outside that range).
  void move(size_t from, size_t n, size_t to) {
    const size_t lo = std::min(from, to), hi = std::max(from + n, to);
    // The range is one run of storage once the gap stands outside it.
    if (at_ > lo && at_ < hi) MoveGap(at_ - lo < hi - at_ ? lo : hi);
    T* const base = &(*this)[lo] - lo;
    if (to > from)
      std::rotate(base + from, base + from + n, base + to);
    else
      std::rotate(base + to, base + from, base + from + n);
  }

  // Every entry, in order: the gap moved past the last.
  std::span<T> whole() {
    MoveGap(size());
    return {data_.data(), size()};
  }
  // size() entries of which those from i on are the entries [i, size()) (the gap moved before
  // i if it stood after); the ones before i are not the entries and must not be read.
  std::span<T> from(size_t i) {
    if (at_ > i) MoveGap(i);
    return {data_.data() + gap_, size()};
  }

 private:
  static constexpr size_t kLeastGap = 64, kMostGap = 65'536;

  void MoveGap(size_t to) {
    const auto at = [this](size_t k) { return data_.begin() + static_cast<ptrdiff_t>(k); };
    if (to < at_)
      std::move_backward(at(to), at(at_), at(at_ + gap_));
    else if (to > at_)
      std::move(at(at_ + gap_), at(to + gap_), at(at_));
    at_ = to;
  }
  // Room for at least n more entries: the storage made again with a gap of n and a share of
  // the size more, so that growing one by one copies each entry a bounded number of times.
  void Widen(size_t n) {
    const size_t more = n + std::clamp(size() / 64, kLeastGap, kMostGap);
    std::vector<T> next(data_.size() - gap_ + more);
    const auto at = [this](size_t k) { return data_.begin() + static_cast<ptrdiff_t>(k); };
    std::move(data_.begin(), at(at_), next.begin());
    std::move(at(at_ + gap_), data_.end(), next.begin() + static_cast<ptrdiff_t>(at_ + more));
    data_.swap(next);
    gap_ = more;
  }

  std::vector<T> data_;
  size_t at_ = 0;   // the gap's first entry: entries before it are items [0, at_)
  size_t gap_ = 0;  // entries in the gap
};

}  // namespace flow
