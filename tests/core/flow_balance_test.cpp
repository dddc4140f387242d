// Balanced rows: worked cases in all eight styles through a panel, and random cases through the
// pass, judged by a rule checker of their own and, when small, against every arrangement.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "flow/pass.h"
#include "flow_frame.h"

namespace {

using flow::FlowItem;
using flow::ItemKind;
using flow::TWrapAfter;
using testing_support::AllStyles;
using testing_support::Box;
using testing_support::FlowPos;
using testing_support::StyledFlow;
using F = std::vector<FlowPos>;
// Checks that balanced rows are as even as the wrap rules allow without using more rows than
// greedy wrapping. Hand-worked cases go through a panel in each style and compare positions, while
// random cases call the layout pass directly. For those, RunPass lays out a copy of the case,
// RowStarts turns the resulting rows into start indexes, and Check walks the items again to count
// rows, add up the cost and ask Judge about each boundary. The checker has to agree with the
// greedy result first, since only then does its verdict on the balanced one mean anything.
constexpr FlowPos kHidden{-1, -1};

// One expected list serves every style, so positions are given along the row and across it rather
// than as left and top. Each rule pairs a control's index with what applies at the boundary after
// that control.
struct BalanceCase {
  const char* name;
  int32_t mainSize;
  std::vector<int32_t> lengths;  // 25 thick
  flow::FlowSettings settings;
  std::vector<std::pair<int, TWrapAfter>> rules = {};
  std::vector<int> hidden = {};
  F expected = {};
  // Found by GoogleTest through argument-dependent lookup, so a failure shows the case's name
  // instead of a dump of its members.
  friend void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }
};

class Balanced : public testing::TestWithParam<std::tuple<BalanceCase, flow::TFlowStyle>> {};

TEST_P(Balanced, EvensOutTheRows) {
  const auto& [c, style] = GetParam();
  StyledFlow flow(style, c.mainSize, 400);
  flow::FlowSettings s = c.settings;
  // Switched on here for every case, so the case settings leave it out.
  s.balanced = true;
  testing_support::UseSettings(flow.Panel(), s);
  for (int32_t length : c.lengths) flow.Add(Box{length, 25});
  for (int i : c.hidden) flow.Fixture().buttons[static_cast<size_t>(i)]->SetVisible(false);
  for (auto [i, rule] : c.rules) flow.Fixture().Entry(i).SetWrapAfter(rule);
  // Hidden controls keep their index in the list and are expected as the pair of -1.
  EXPECT_EQ(flow.Positions(c.hidden), c.expected);
}

// In a row of 260, five of these fit (250). Splitting 5 + 2 leaves 10 and 160 free, a cost of 100
// + 25600 = 25700; 4 + 3 leaves 60 and 110, which costs 3600 + 12100 = 15700, the same as 3 + 4.
const std::vector<int32_t> kSeven50(7, 50);

// One case a row or two reads better than one field a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Balanced,
    testing::Combine(
        testing::Values(
            // Greedy gives 5 + 3.
            BalanceCase{.name = "EightInTwoEvenRows", .mainSize = 400,
                        .lengths = std::vector<int32_t>(8, 75),
                        .expected = F{{0, 0}, {75, 0}, {150, 0}, {225, 0}, {0, 25}, {75, 25}, {150, 25}, {225, 25}}},
            // Greedy 5 + 2; 4 + 3 and 3 + 4 cost the same: the fuller first row wins.
            BalanceCase{.name = "TiesGoToFullerEarlierRows", .mainSize = 260, .lengths = kSeven50,
                        .expected = F{{0, 0}, {50, 0}, {100, 0}, {150, 0}, {0, 25}, {50, 25}, {100, 25}}},
            BalanceCase{.name = "KeepsGreedyWhenItIsBest", .mainSize = 260,
                        .lengths = {100, 50, 50, 100, 100},
                        .expected = F{{0, 0}, {100, 0}, {150, 0}, {0, 25}, {100, 25}}},
            // The forced row stays; the eight after it share two rows evenly.
            BalanceCase{.name = "ForcedBreakStays", .mainSize = 260,
                        .lengths = std::vector<int32_t>(10, 50), .rules = {{1, flow::waForce}},
                        .expected = F{{0, 0}, {50, 0}, {0, 25}, {50, 25}, {100, 25}, {150, 25}, {0, 50}, {50, 50}, {100, 50}, {150, 50}}},
            // 4 + 3 would split the forbidden pair 3-4: 3 + 4 instead.
            BalanceCase{.name = "ForbiddenPairStaysTogether", .mainSize = 260, .lengths = kSeven50,
                        .rules = {{3, flow::waForbid}},
                        .expected = F{{0, 0}, {50, 0}, {100, 0}, {0, 25}, {50, 25}, {100, 25}, {150, 25}}},
            // The avoided pair fits, so it may not be split either.
            BalanceCase{.name = "AvoidedPairThatFitsStaysTogether", .mainSize = 260,
                        .lengths = kSeven50, .rules = {{3, flow::waAvoid}},
                        .expected = F{{0, 0}, {50, 0}, {100, 0}, {0, 25}, {50, 25}, {100, 25}, {150, 25}}},
            // Greedy 5 + 3 (415 < 430); 4 + 4 with the gaps.
            BalanceCase{.name = "WithGaps", .mainSize = 430, .lengths = std::vector<int32_t>(8, 75),
                        .settings = {.controlGap = 10, .rowGap = 5},
                        .expected = F{{0, 0}, {85, 0}, {170, 0}, {255, 0}, {0, 30}, {85, 30}, {170, 30}, {255, 30}}},
            // Greedy 3 + 3 + 1 under the limit; 3 + 2 + 2 is more even.
            BalanceCase{.name = "UnderTheRowLimit", .mainSize = 1000, .lengths = kSeven50,
                        .settings = {.maxPerRow = 3},
                        .expected = F{{0, 0}, {50, 0}, {100, 0}, {0, 25}, {50, 25}, {0, 50}, {50, 50}}},
            // Seven placed controls: 4 + 3.
            BalanceCase{.name = "HiddenControlsTakeNoPart", .mainSize = 400,
                        .lengths = std::vector<int32_t>(8, 75), .hidden = {2},
                        .expected = F{{0, 0}, {75, 0}, kHidden, {150, 0}, {225, 0}, {0, 25}, {75, 25}, {150, 25}}},
            BalanceCase{.name = "JustifiedBalancedRows", .mainSize = 400,
                        .lengths = std::vector<int32_t>(8, 75),
                        .settings = {.justify = flow::fjCenter},
                        .expected = F{{50, 0}, {125, 0}, {200, 0}, {275, 0}, {50, 25}, {125, 25}, {200, 25}, {275, 25}}},
            BalanceCase{.name = "NothingToBalanceWithoutAutoWrap", .mainSize = 100,
                        .lengths = {50, 50, 50}, .settings = {.autoWrap = false},
                        .expected = F{{0, 0}, {50, 0}, {100, 0}}}),
        testing::ValuesIn(AllStyles())),
    [](const testing::TestParamInfo<Balanced::ParamType>& p) {
      // Test names must be unique and may hold only letters, digits and underscores, so the case
      // and the style together make the name.
      return std::string(std::get<0>(p.param).name) + "_" +
             testing_support::StyleName(std::get<1>(p.param));
    });
// clang-format on

// --- Random cases through the pure pass ---

struct Case {
  std::vector<FlowItem> items;
  flow::FlowParams params;
};

bool Rows(const Case& c) {
  return flow::IsRowStyle(c.params.style);
}
// The helpers from here on translate an item into length along the row and thickness across it, so
// the checker is written once for both directions. They widen to 64 bits before anything is summed
// or squared.
int64_t Length(const Case& c, const FlowItem& it) {
  return Rows(c) ? it.OuterWidth() : it.OuterHeight();
}
int64_t Thickness(const Case& c, const FlowItem& it) {
  return Rows(c) ? it.OuterHeight() : it.OuterWidth();
}
int64_t MainSize(const Case& c) {
  return Rows(c) ? c.params.area.Width() : c.params.area.Height();
}
bool ChainRule(TWrapAfter w) {
  return w == flow::waAvoid || w == flow::waForbid;
}

// How the greedy rule judges the boundary before placed item i, given the row so far.
enum class Verdict { kStay, kFree, kBreak };

// Called only for a row that already holds a control; used includes the gaps so far, and thick
// tells whether any control in the row has a thickness above 0.
Verdict Judge(const Case& c, size_t i, int64_t used, int64_t count, bool thick) {
  // The rule comes from the entry directly before in the list, even a hidden or empty one, not
  // from the last placed control.
  const TWrapAfter before = i > 0 ? c.items[i - 1].wrapAfter : flow::waAuto;
  // Tested before waForce, so a row that has no thickness yet does not break even when a break is
  // forced.
  if (!thick || !c.params.autoWrap || before == flow::waForbid) return Verdict::kStay;
  if (before == flow::waForce) return Verdict::kBreak;
  const int64_t gap = c.params.controlGap;
  int64_t extent = Length(c, c.items[i]), members = 1;
  // An item that begins a chain of avoid or forbid rules has to bring the whole chain along, so
  // all of it is measured. Inside a chain this was settled at its start, and the item counts
  // alone.
  if (!ChainRule(before)) {
    for (size_t j = i; j + 1 < c.items.size() && ChainRule(c.items[j].wrapAfter); ++j) {
      const FlowItem& next = c.items[j + 1];
      // An empty entry adds nothing, but the loop still goes on through its own rule, so it can
      // carry a chain further.
      if (next.kind == ItemKind::kEmpty) continue;
      extent += Length(c, next) + (next.kind == ItemKind::kPlaced ? gap : 0);
      members += next.kind == ItemKind::kPlaced ? 1 : 0;
    }
  }
  const int32_t limit = c.params.maxPerRow;
  // The comparison is strict, so a row filled exactly does not fit: 50 used plus 50 more in a main
  // size of 100 breaks when the gap is 0.
  const bool fits = used + gap + extent < MainSize(c) && (limit == 0 || count + members <= limit);
  if (!fits) return Verdict::kBreak;
  // An avoided boundary that fits must not be split, which leaves kFree as the only verdict under
  // which either choice is allowed.
  return before == flow::waAvoid ? Verdict::kStay : Verdict::kFree;
}

struct Checked {
  bool allowed = true;
  size_t rows = 0;
  uint64_t cost = 0;  // sum of squared free space
};

// Walks an arrangement given by the list indexes that start a row (the first excluded).
Checked Check(const Case& c, const std::vector<size_t>& starts) {
  Checked out;
  int64_t used = 0, count = 0;
  bool thick = false;
  auto closeRow = [&] {
    // A row that overflows counts as having no free space; without the clamp, squaring would
    // charge it for the excess.
    const int64_t slack = std::max<int64_t>(0, MainSize(c) - used);
    out.cost += static_cast<uint64_t>(slack * slack);
    ++out.rows;
  };
  size_t next = 0;
  for (size_t i = 0; i < c.items.size(); ++i) {
    const FlowItem& it = c.items[i];
    if (it.kind != ItemKind::kPlaced) continue;
    // The starts must be in ascending order, since next moves on only when its entry is met.
    const bool breaks = next < starts.size() && starts[next] == i;
    if (breaks) ++next;
    if (count > 0) {
      const Verdict v = Judge(c, i, used, count, thick);
      // Both directions are errors: missing a break that is due, and breaking where the row must
      // go on. The walk continues, so rows and cost are still filled in.
      if ((v == Verdict::kBreak && !breaks) || (v == Verdict::kStay && breaks)) out.allowed = false;
      if (breaks) {
        closeRow();
        // Cleared before the item is added, so the first control of a row brings no gap.
        used = count = 0;
        thick = false;
      }
    } else if (breaks) {
      out.allowed = false;  // a break before the first control
    }
    used += (count > 0 ? c.params.controlGap : 0) + Length(c, it);
    ++count;
    thick = thick || Thickness(c, it) > 0;
  }
  // The last row has no break after it and is closed here; a list without placed controls ends
  // with 0 rows.
  if (count > 0) closeRow();
  // A start left over named no placed control, or came out of order.
  if (next != starts.size()) out.allowed = false;
  return out;
}

std::vector<size_t> RowStarts(const flow::FlowPassBuffers& b) {
  std::vector<size_t> starts;
  // Begins at the second row, because Check expects the first start to be left out.
  for (size_t r = 1; r < b.rows.size(); ++r) starts.push_back(b.rows[r].first);
  return starts;
}

// The cases depend on the order of the picks as well as on the seed, so adding or moving one
// changes every later case. The distribution's results may also differ between standard libraries.
Case RandomCase(std::mt19937& rng, int maxItems) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Case c;
  const int n = pick(1, maxItems);
  for (int i = 0; i < n; ++i) {
    FlowItem it;
    const int kind = pick(0, 19);
    // Out of 20 draws, one gives an empty entry, two a hidden one and the remaining 17 a placed
    // one.
    it.kind = kind == 0 ? ItemKind::kEmpty : kind <= 2 ? ItemKind::kHidden : ItemKind::kPlaced;
    it.width = pick(0, 120);
    // About one height in 20 is 0, which in the row styles brings up rows that have no thickness
    // yet.
    it.height = pick(0, 19) == 0 ? 0 : pick(1, 60);
    it.around = pick(0, 3) == 0 ? pick(0, 4) : 0;
    const int rule = pick(0, 19);
    it.wrapAfter = rule < 11   ? flow::waAuto
                   : rule < 13 ? flow::waForce
                   : rule < 17 ? flow::waAvoid
                               : flow::waForbid;
    c.items.push_back(it);
  }
  c.params.style = static_cast<flow::TFlowStyle>(pick(0, 7));
  c.params.area = {0, 0, pick(40, 420), pick(40, 420)};
  c.params.controlGap = pick(0, 2) == 0 ? pick(0, 12) : 0;
  c.params.maxPerRow = pick(0, 2) == 0 ? pick(1, 5) : 0;
  c.params.autoWrap = pick(0, 9) != 0;
  return c;
}

struct Outcome {
  std::vector<size_t> starts;
  size_t rows;
};

// Takes the case by value because the pass writes positions into the items; greedy and balanced
// runs thus start from the same input.
Outcome RunPass(Case c, bool balanced) {
  c.params.balanced = balanced;
  flow::FlowPassBuffers buffers;
  const flow::FlowResult r = flow::LayOutFlow(c.params, c.items, &buffers);
  EXPECT_EQ(r.rowCount, buffers.rows.size());
  return {RowStarts(buffers), r.rowCount};
}

TEST(BalancedRows, KeepTheGreedyRowCountAndEveryRule) {
  std::mt19937 rng(20261);
  for (int round = 0; round < 3000; ++round) {
    // Every tenth round may have up to 200 items, the others at most 16, which keeps the rules
    // dense and failures short to read.
    const Case c = RandomCase(rng, round % 10 == 0 ? 200 : 16);
    const Outcome greedy = RunPass(c, false);
    const Outcome balanced = RunPass(c, true);
    const Checked g = Check(c, greedy.starts), b = Check(c, balanced.starts);
    ASSERT_TRUE(g.allowed) << "round " << round << ": the checker disagrees with greedy";
    ASSERT_EQ(g.rows, greedy.rows) << "round " << round;
    ASSERT_TRUE(b.allowed) << "round " << round << ": balanced rows break a rule";
    ASSERT_EQ(b.rows, greedy.rows) << "round " << round;
    // The greedy arrangement is itself allowed and has the same number of rows, so the balanced
    // one can never cost more.
    ASSERT_LE(b.cost, g.cost) << "round " << round;
  }
}

TEST(BalancedRows, AreTheMostEvenAllowedArrangement) {
  std::mt19937 rng(7);
  for (int round = 0; round < 1500; ++round) {
    // Twelve items have at most 11 boundaries, so no more than 2048 arrangements are tried in a
    // round.
    const Case c = RandomCase(rng, 12);
    std::vector<size_t> placed;
    for (size_t i = 0; i < c.items.size(); ++i)
      if (c.items[i].kind == ItemKind::kPlaced) placed.push_back(i);
    if (placed.size() < 2) continue;
    const size_t rows = RunPass(c, false).rows;
    uint64_t best = UINT64_MAX;
    const size_t boundaries = placed.size() - 1;
    // Bit k set means that a row starts at placed control k + 1. With controls at 0, 2 and 5, mask
    // 2 gives the single start 5.
    for (uint32_t mask = 0; mask < (1u << boundaries); ++mask) {
      std::vector<size_t> starts;
      for (size_t k = 0; k < boundaries; ++k)
        if (mask & (1u << k)) starts.push_back(placed[k + 1]);
      const Checked a = Check(c, starts);
      // Arrangements with another row count are left out, as spending more rows or fewer is not
      // the planner's choice.
      if (a.allowed && a.rows == rows) best = std::min(best, a.cost);
    }
    const Checked b = Check(c, RunPass(c, true).starts);
    // Compares costs rather than starts, because several arrangements can be equally even.
    ASSERT_EQ(b.cost, best) << "round " << round;
  }
}

// Without any wrap rule the planner takes a shortcut over long rows; an empty entry at the end
// with waForce changes no break but makes it plan the long way. Both must agree.
TEST(BalancedRows, TheShortcutWithoutRulesAgreesWithTheLongWay) {
  std::mt19937 rng(99);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 300; ++round) {
    Case c;
    const int n = pick(2, 400);
    const int widest = pick(1, 3) == 1 ? 8 : 120;  // tiny controls make long rows
    for (int i = 0; i < n; ++i) {
      FlowItem it;
      it.kind = pick(0, 9) == 0 ? ItemKind::kHidden : ItemKind::kPlaced;
      it.width = pick(0, widest);
      it.height = pick(1, 40);
      c.items.push_back(it);
    }
    c.params.area = {0, 0, pick(20, 600), 400};
    c.params.controlGap = pick(0, 1) == 0 ? pick(0, 6) : 0;
    c.params.maxPerRow = pick(0, 3) == 0 ? pick(1, 40) : 0;
    const Outcome shortcut = RunPass(c, true);
    Case longWay = c;
    FlowItem tail;
    // Added as the last entry, it has no boundary after it and shifts no index, so the starts of
    // both runs can be compared directly.
    tail.wrapAfter = flow::waForce;
    longWay.items.push_back(tail);
    const Outcome reference = RunPass(longWay, true);
    ASSERT_EQ(Check(c, shortcut.starts).cost, Check(longWay, reference.starts).cost)
        << "round " << round;
    // Stricter than equal cost: the two ways must also settle ties alike.
    ASSERT_EQ(shortcut.starts, reference.starts) << "round " << round;
    ASSERT_TRUE(Check(c, shortcut.starts).allowed) << "round " << round;
  }
}

TEST(BalancedRows, NegativeSpacingFallsBackToGreedy) {
  Case c;
  for (int i = 0; i < 6; ++i) {
    FlowItem it;
    it.kind = ItemKind::kPlaced;
    it.width = 50;
    it.height = 20;
    // The third item's spacing outweighs its width, 50 - 80 = -30, so adding it makes the row
    // shorter. Row lengths then no longer grow with each control, and the result must equal the
    // greedy one.
    it.spaceLeft = i == 2 ? -80 : 0;
    c.items.push_back(it);
  }
  c.params.area = {0, 0, 120, 200};
  EXPECT_EQ(RunPass(c, true).starts, RunPass(c, false).starts);
}

}  // namespace
