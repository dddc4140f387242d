// The engine's gapped storage against a plain vector: after any sequence of edits at any place
// it holds the same entries, and a pass's spans read them.
#include "flow/gap_vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using flow::GapVector;

void ExpectSame(const GapVector<int>& g, const std::vector<int>& v) {
  ASSERT_EQ(g.size(), v.size());
  for (size_t i = 0; i < v.size(); ++i) ASSERT_EQ(g[i], v[i]) << "entry " << i;
}

TEST(GapVector, EditsAnywhereKeepTheEntriesOfAVector) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    const auto pick = [&](size_t lo, size_t hi) {
      return std::uniform_int_distribution<size_t>(lo, hi)(gen);
    };
    GapVector<int> g;
    std::vector<int> v;
    int next = 0;
    for (int step = 0; step < 400; ++step) {
      const size_t n = v.size();
      switch (pick(0, 5)) {
        case 0:
        case 1: {  // a run put in; now and then a long one, past any gap
          const size_t i = pick(0, n), k = pick(0, 9) == 0 ? pick(100, 3000) : pick(1, 4);
          g.insert(i, k, next);
          v.insert(v.begin() + static_cast<ptrdiff_t>(i), k, next);
          ++next;
          break;
        }
        case 2: {
          if (n == 0) break;
          const size_t i = pick(0, n - 1), k = std::min(n - i, pick(1, pick(0, 9) == 0 ? 3000 : 3));
          g.erase(i, k);
          v.erase(v.begin() + static_cast<ptrdiff_t>(i), v.begin() + static_cast<ptrdiff_t>(i + k));
          break;
        }
        case 3: {
          if (n < 2) break;
          const size_t from = pick(0, n - 1), k = std::min(n - from, pick(1, 5));
          const size_t to = pick(0, n);
          if (to >= from && to <= from + k) break;
          g.move(from, k, to);
          const auto at = [&](size_t x) { return v.begin() + static_cast<ptrdiff_t>(x); };
          if (to > from)
            std::rotate(at(from), at(from + k), at(to));
          else
            std::rotate(at(to), at(from), at(from + k));
          break;
        }
        case 4: {  // a continued pass's span: right from its first entry on, and written through
          const size_t from = pick(0, n);
          const std::span<int> s = g.from(from);
          ASSERT_EQ(s.size(), n);
          for (size_t i = from; i < n; ++i) {
            ASSERT_EQ(s[i], v[i]) << "from " << from << " entry " << i;
            s[i] = v[i] = next++;
          }
          break;
        }
        default: {
          const std::span<int> s = g.whole();
          ASSERT_TRUE(std::equal(s.begin(), s.end(), v.begin(), v.end()));
          break;
        }
      }
      ExpectSame(g, v);
      ASSERT_GE(g.capacity(), g.size());
    }
  }
}

// Inserting or erasing where the last edit was leaves the entries after it where they are
// stored: an entry there keeps its address as its index moves.
TEST(GapVector, EditsAtThePlaceOfTheLastMoveNothingAfterIt) {
  GapVector<int> g;
  g.insert(0, 100'000, 7);
  g.insert(50'000, 1, 1);
  const int* const stored = &g[60'000];
  for (int k = 0; k < 50; ++k) {
    g.insert(50'000, 1, 2);
    ASSERT_EQ(&g[60'001], stored);
    g.erase(50'000, 1);
    ASSERT_EQ(&g[60'000], stored);
  }
  EXPECT_EQ(g.size(), 100'001u);
}

}  // namespace
