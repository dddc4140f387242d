#include "flow/balance.h"

#include <algorithm>
#include <limits>

#include "flow/break_rule.h"

namespace flow {

namespace {

using rule::Wide;
constexpr uint64_t kUnreachable = std::numeric_limits<uint64_t>::max();

// Positions below are indexes among the placed items: a row "from a" starts with placed item
// a, and "the boundary t" lies before placed item t. Whether the greedy rule demands a break
// at t depends only on where the row started, and only monotonically: a row that starts later
// holds less, so it is demanded no sooner. Hence the greedy row from a ends at next[a], which
// never decreases with a, and rowsFrom[a] (rows the greedy pass needs from a to the end) never
// increases. Every allowed arrangement with the greedy number R of rows, which is the least
// any allowed arrangement has, starts its row k at some a with rowsFrom[a] = R - k + 1: the
// rows before a and from a must both be as few as they can be.
class Planner {
 public:
  Planner(const BalanceInput& in, BalanceScratch& s) : in_(in), s_(s) {}

  bool Gather(std::span<const FlowItem> items) {
    s_.index.clear();
    s_.prefix.assign(1, 0);
    s_.thick.assign(1, 0);
    s_.before.clear();
    s_.group.clear();
    s_.groupCount.clear();
    plain_ = true;
    for (size_t i = 0; i < items.size(); ++i) {
      const FlowItem& it = items[i];
      plain_ = plain_ && it.wrapAfter == waAuto;
      if (it.kind != ItemKind::kPlaced) continue;
      const Wide own = in_.rows ? rule::MainExtent<true>(it) : rule::MainExtent<false>(it);
      const Wide cross = in_.rows ? rule::CrossExtent<true>(it) : rule::CrossExtent<false>(it);
      if (own < 0) return false;
      plain_ = plain_ && cross > 0;
      const TWrapAfter before = i > 0 ? items[i - 1].wrapAfter : waAuto;
      const rule::Group g = in_.rows ? rule::TestGroup<true>(items, i, before, own, in_.gap)
                                     : rule::TestGroup<false>(items, i, before, own, in_.gap);
      s_.index.push_back(i);
      s_.prefix.push_back(s_.prefix.back() + own);
      s_.thick.push_back(s_.thick.back() + (cross > 0 ? 1 : 0));
      s_.before.push_back(before);
      s_.group.push_back(g.extent);
      s_.groupCount.push_back(g.count);
    }
    return true;
  }

  size_t Count() const { return s_.index.size(); }

  // Greedy row ends for every start (two pointers, by the monotony above) and row counts.
  size_t GreedyRows() {
    const size_t m = Count();
    s_.next.resize(m);
    s_.rowsFrom.resize(m + 1);
    size_t t = 1;
    for (size_t a = 0; a < m; ++a) {
      t = std::max(t, a + 1);
      while (t < m && !Demanded(a, t)) ++t;
      s_.next[a] = t;
    }
    s_.rowsFrom[m] = 0;
    for (size_t a = m; a-- > 0;) s_.rowsFrom[a] = 1 + s_.rowsFrom[s_.next[a]];
    return s_.rowsFrom[0];
  }

  // Least cost of the rows before a, for every a that can start a row. The starts from which
  // v rows remain form one run (rowsFrom never increases, and steps by at most 1), and a row
  // from a start of the run for v + 1 ends where one of the run for v begins; so the runs are
  // solved in turn, each from the reachable starts of the run before.
  bool Solve(std::vector<size_t>& starts) {
    const size_t m = Count();
    s_.cost.assign(m, kUnreachable);
    s_.parent.assign(m, 0);
    s_.cost[0] = 0;
    auto runEnd = [&](size_t from) {
      size_t end = from + 1;
      while (end < m && s_.rowsFrom[end] == s_.rowsFrom[from]) ++end;
      return end;
    };
    for (size_t run = 0;;) {
      const size_t end = runEnd(run);
      s_.reach.clear();
      for (size_t p = run; p < end; ++p)
        if (s_.cost[p] != kUnreachable) s_.reach.push_back(p);
      if (end == m) break;  // the last row's run
      const size_t nextEnd = runEnd(end);
      if (plain_ && !s_.reach.empty()) {
        Divide(end, nextEnd, 0, s_.reach.size() - 1);
      } else {
        for (size_t a = end; a < nextEnd; ++a) {
          const Best best = BestBefore(a);
          s_.cost[a] = best.cost;
          s_.parent[a] = best.start;
        }
      }
      run = end;
    }
    const Best last = BestBefore(m);
    if (last.cost == kUnreachable) return false;
    starts.clear();
    for (size_t a = last.start; a != 0; a = s_.parent[a]) starts.push_back(s_.index[a]);
    std::reverse(starts.begin(), starts.end());
    return true;
  }

 private:
  struct Best {
    uint64_t cost = kUnreachable;
    size_t start = 0;
  };

  rule::RowState State(size_t a, size_t t) const {
    return {s_.prefix[t] - s_.prefix[a] + in_.gap * static_cast<Wide>(t - a - 1),
            static_cast<int64_t>(t - a), s_.thick[t] - s_.thick[a] > 0};
  }

  bool Demanded(size_t a, size_t t) const {
    const rule::RowState row = State(a, t);
    return rule::MayBreak(row, s_.before[t], true) &&
           rule::MustBreak(row, s_.before[t], {s_.group[t], s_.groupCount[t]}, in_.gap,
                           in_.mainSize, limit_);
  }

  // A break at t for a row from a: allowed where demanded, and freely after waAuto.
  bool Allowed(size_t a, size_t t) const {
    const rule::RowState row = State(a, t);
    if (!rule::MayBreak(row, s_.before[t], true)) return false;
    return s_.before[t] != waAvoid ||
           rule::MustBreak(row, s_.before[t], {s_.group[t], s_.groupCount[t]}, in_.gap,
                           in_.mainSize, limit_);
  }

  // Squared free space of the row from a up to the boundary t (t = Count(): the end).
  uint64_t RowCost(size_t a, size_t t) const {
    const Wide used = s_.prefix[t] - s_.prefix[a] + in_.gap * static_cast<Wide>(t - a - 1);
    const Wide slack = std::clamp<Wide>(in_.mainSize - used, 0, Wide{1} << 31);
    return static_cast<uint64_t>(slack) * static_cast<uint64_t>(slack);
  }

  // The best row ending at boundary t among the listed starts. They run from the latest down,
  // so of equal costs the latest (fuller earlier rows) wins; they stop at the first whose
  // greedy row ends before t, as every earlier one's does too.
  Best BestBefore(size_t t) const {
    Best best;
    for (size_t k = s_.reach.size(); k-- > 0;) {
      const size_t p = s_.reach[k];
      if (s_.next[p] < t) break;
      if (t < Count() && !Allowed(p, t)) continue;
      const uint64_t c = s_.cost[p] + RowCost(p, t);
      const uint64_t total = c < s_.cost[p] ? kUnreachable - 1 : c;  // saturating
      if (total < best.cost) best = {total, p};
    }
    return best;
  }

  // Without any rule but the fit and the limit (plain), every break a greedy row reaches is
  // allowed and the row cost is a convex function of the extent, so the matrix of candidate
  // costs is Monge and the latest best start never decreases with the end: each middle end of
  // a range of ends is solved over the candidates reach[kLo..kHi], and the halves on either
  // side over the candidates up to and from its best. O(w log w) for a run of w ends.
  void Divide(size_t aLo, size_t aHi, size_t kLo, size_t kHi) {
    if (aLo >= aHi) return;
    const size_t mid = aLo + (aHi - aLo) / 2;
    Best best;
    size_t bestK = kLo;
    for (size_t k = kLo; k <= kHi; ++k) {
      const size_t p = s_.reach[k];
      if (s_.next[p] < mid) continue;
      const uint64_t c = s_.cost[p] + RowCost(p, mid);
      const uint64_t total = c < s_.cost[p] ? kUnreachable - 1 : c;  // saturating
      if (total <= best.cost) best = {total, p}, bestK = k;
    }
    s_.cost[mid] = best.cost;
    s_.parent[mid] = best.start;
    if (best.cost == kUnreachable) {
      // No greedy row from a candidate reaches mid, nor any later end.
      Divide(aLo, mid, kLo, kHi);
      return;
    }
    Divide(aLo, mid, kLo, bestK);
    Divide(mid + 1, aHi, bestK, kHi);
  }

  const BalanceInput& in_;
  BalanceScratch& s_;
  const int64_t limit_ = rule::RowLimit(in_.maxPerRow);
  bool plain_ = true;  // no chains, no forced or forbidden breaks, no row of zero thickness
};

}  // namespace

bool PlanBalancedRows(const BalanceInput& in, std::span<const FlowItem> items,
                      BalanceScratch& scratch, std::vector<size_t>& starts) {
  starts.clear();
  Planner planner(in, scratch);
  if (!planner.Gather(items)) return false;
  if (planner.Count() < 2) return true;
  if (planner.GreedyRows() < 2) return true;
  return planner.Solve(starts);
}

}  // namespace flow
