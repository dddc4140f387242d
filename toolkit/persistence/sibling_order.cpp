#include "toolkit/persistence/sibling_order.h"

#include <algorithm>
#include <numeric>

namespace tk {

namespace {

// Free places, found from either side in nearly constant time (union-find with path halving).
class FreePlaces {
 public:
  explicit FreePlaces(std::size_t n) : after_(n + 1), before_(n + 1) {
    std::iota(after_.begin(), after_.end(), std::size_t{0});    // n: none after
    std::iota(before_.begin(), before_.end(), std::size_t{0});  // 0 stands for "none before"
  }
  // The first free place at or after p; n when there is none.
  std::size_t AtOrAfter(std::size_t p) { return Find(after_, p); }
  // The last free place at or before p; kNone when there is none.
  std::size_t AtOrBefore(std::size_t p) {
    const std::size_t shifted = Find(before_, p + 1);  // before_ is shifted by one
    return shifted == 0 ? kNone : shifted - 1;
  }
  void Take(std::size_t p) {
    after_[p] = p + 1;
    before_[p + 1] = p;
  }
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

 private:
  static std::size_t Find(std::vector<std::size_t>& next, std::size_t p) {
    while (next[p] != p) {
      next[p] = next[next[p]];
      p = next[p];
    }
    return p;
  }
  std::vector<std::size_t> after_, before_;
};

}  // namespace

std::vector<std::size_t> ArrangeSiblings(std::size_t n, std::vector<StoredPosition> positions) {
  constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);
  std::vector<std::size_t> order(n, kEmpty);
  if (n == 0) return order;
  const auto last = static_cast<int64_t>(n - 1);
  for (StoredPosition& p : positions) p.position = std::clamp<int64_t>(p.position, 0, last);
  std::stable_sort(
      positions.begin(), positions.end(),
      [](const StoredPosition& a, const StoredPosition& b) { return a.position < b.position; });
  std::vector<bool> placed(n, false);
  FreePlaces free(n);
  for (const StoredPosition& p : positions) {
    if (p.sibling >= n || placed[p.sibling]) continue;
    const auto wanted = static_cast<std::size_t>(p.position);
    std::size_t at = free.AtOrAfter(wanted);
    if (at == n) at = free.AtOrBefore(wanted);
    free.Take(at);
    order[at] = p.sibling;
    placed[p.sibling] = true;
  }
  std::size_t next = 0;
  for (std::size_t s = 0; s < n; ++s) {
    if (placed[s]) continue;
    next = free.AtOrAfter(next);
    free.Take(next);
    order[next] = s;
  }
  return order;
}

}  // namespace tk
