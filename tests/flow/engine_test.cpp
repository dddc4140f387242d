// The engine against the pass it owns: after any sequence of edits, its placements, rows and
// result are those of a whole pass over the same items; what it reports unmoved stands where
// it stood; its row queries answer what a scan of every item answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "flow/engine.h"
#include "flow/pass.h"
#include "toolkit/core/geometry.h"

namespace {

using flow::FlowEngine;
using flow::FlowItem;
using flow::FlowParams;
using flow::ItemKind;

// What varies between the random runs: which features the items and settings use.
struct Mix {
  const char* name;
  bool rules = false, spacing = false, grow = false, settings = false, kinds = true;
};

class Random {
 public:
  explicit Random(uint32_t seed) : gen_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  bool Chance(int percent) { return Int(0, 99) < percent; }

  FlowItem Item(const Mix& m) {
    FlowItem it;
    it.width = Chance(5) ? 0 : Int(1, 120);
    it.height = Chance(5) ? 0 : Int(1, 40);
    it.kind = !m.kinds || Chance(85) ? ItemKind::kPlaced
                                     : (Chance(50) ? ItemKind::kHidden : ItemKind::kEmpty);
    if (m.rules && Chance(30)) it.wrapAfter = static_cast<flow::TWrapAfter>(Int(1, 3));
    if (m.spacing && Chance(30)) {
      it.spaceLeft = Int(0, 4), it.spaceTop = Int(0, 4), it.spaceRight = Int(0, 4);
      it.spaceBottom = Int(0, 4), it.around = Int(0, 3);
    }
    if (m.grow && Chance(30)) {
      it.grow = static_cast<uint16_t>(Int(1, 3));
      if (Chance(50)) it.maxMain = it.width + Int(0, 60);
    }
    return it;
  }

  FlowParams Params(const Mix& m) {
    FlowParams p;
    p.style = static_cast<flow::TFlowStyle>(Int(0, 7));
    const int main = Int(50, 600);
    p.area = flow::IsRowStyle(p.style) ? tk::TRect{Int(-20, 20), Int(-20, 20), 0, 0}
                                       : tk::TRect{Int(-20, 20), Int(-20, 20), 0, 0};
    p.area.right = p.area.left + (flow::IsRowStyle(p.style) ? main : Int(50, 600));
    p.area.bottom = p.area.top + (flow::IsRowStyle(p.style) ? Int(50, 600) : main);
    p.controlGap = Chance(50) ? 0 : Int(0, 8);
    p.rowGap = Chance(50) ? 0 : Int(0, 8);
    if (m.settings) {
      p.justify = static_cast<flow::TFlowJustify>(Int(0, 5));
      p.layout = static_cast<flow::TTextLayout>(Int(0, 2));
      if (Chance(30)) p.distribution = static_cast<flow::TRowDistribution>(Int(1, 5));
      if (Chance(20)) p.maxPerRow = Int(1, 5);
      p.balanced = Chance(15);
      p.autoWrap = !Chance(10);
    }
    return p;
  }

 private:
  std::mt19937 gen_;
};

// Places of the placed items, rows and extent of a whole pass over the reference items.
void ExpectSameAsWholePass(FlowEngine& engine, std::vector<FlowItem> reference,
                           const FlowParams& params) {
  flow::FlowPassBuffers buffers;
  const flow::FlowResult want = flow::LayOutFlow(params, reference, &buffers);
  ASSERT_EQ(engine.count(), reference.size());
  EXPECT_EQ(engine.lastResult().crossExtent, want.crossExtent);
  ASSERT_EQ(engine.rowCount(), buffers.rows.size());
  for (size_t r = 0; r < buffers.rows.size(); ++r) {
    EXPECT_EQ(engine.row(r).first, buffers.rows[r].first) << "row " << r;
    EXPECT_EQ(engine.row(r).last, buffers.rows[r].last) << "row " << r;
    EXPECT_EQ(engine.row(r).bounds, buffers.rows[r].bounds) << "row " << r;
  }
  for (size_t i = 0; i < reference.size(); ++i) {
    if (reference[i].kind != ItemKind::kPlaced) continue;
    const tk::TPoint at = engine.position(i);
    EXPECT_EQ(at.x, reference[i].left) << "item " << i;
    EXPECT_EQ(at.y, reference[i].top) << "item " << i;
    EXPECT_EQ(engine.placedWidth(i), reference[i].PlacedWidth(params.style)) << "item " << i;
    EXPECT_EQ(engine.placedHeight(i), reference[i].PlacedHeight(params.style)) << "item " << i;
  }
}

// One random edit of the engine and the reference items (or new parameters); false when
// there is nothing to place after it.
bool RandomEdit(Random& rnd, const Mix& mix, FlowEngine& engine, std::vector<FlowItem>& ref,
                FlowParams& params) {
  const int op = rnd.Int(0, 9);
  const size_t n = ref.size();
  if (op == 0 && n > 0) {
    const size_t i = static_cast<size_t>(rnd.Int(0, static_cast<int>(n) - 1));
    FlowItem it = rnd.Item(mix);
    it.left = engine.position(i).x, it.top = engine.position(i).y;
    engine.set(i, it);
    ref[i] = it;
  } else if (op == 1) {
    const size_t i = static_cast<size_t>(rnd.Int(0, static_cast<int>(n)));
    const size_t k = static_cast<size_t>(rnd.Int(1, 4));
    engine.inserted(i, k);
    ref.insert(ref.begin() + static_cast<ptrdiff_t>(i), k, FlowItem{});
    for (size_t j = i; j < i + k; ++j) {
      ref[j] = rnd.Item(mix);
      engine.set(j, ref[j]);
    }
  } else if (op == 2 && n > 0) {
    const size_t i = static_cast<size_t>(rnd.Int(0, static_cast<int>(n) - 1));
    const size_t k = std::min(n - i, static_cast<size_t>(rnd.Int(1, 3)));
    engine.removed(i, k);
    ref.erase(ref.begin() + static_cast<ptrdiff_t>(i), ref.begin() + static_cast<ptrdiff_t>(i + k));
  } else if (op == 3 && n > 2) {
    const size_t from = static_cast<size_t>(rnd.Int(0, static_cast<int>(n) - 2));
    const size_t k = std::min(n - from, static_cast<size_t>(rnd.Int(1, 3)));
    size_t to = static_cast<size_t>(rnd.Int(0, static_cast<int>(n)));
    if (to >= from && to <= from + k) to = 0;
    if (to >= from && to <= from + k) return false;
    engine.moved(from, k, to);
    const auto at = [&](size_t x) { return ref.begin() + static_cast<ptrdiff_t>(x); };
    if (to > from)
      std::rotate(at(from), at(from + k), at(to));
    else
      std::rotate(at(to), at(from), at(from + k));
  } else if (op == 4 && n > 0) {
    const size_t i = static_cast<size_t>(rnd.Int(0, static_cast<int>(n) - 1));
    ref[i].width = rnd.Int(0, 150);
    ref[i].height = rnd.Int(0, 40);
    engine.setSize(i, ref[i].width, ref[i].height);
  } else if (op == 5 && n > 0) {
    const size_t i = static_cast<size_t>(rnd.Int(0, static_cast<int>(n) - 1));
    ref[i].kind = static_cast<ItemKind>(rnd.Int(0, 2));
    engine.setKind(i, ref[i].kind);
  } else if (op == 6) {
    params = rnd.Params(mix);
  } else if (op == 7) {
    FlowParams m = rnd.Params(mix);
    m.measureOnly = true;
    std::vector<FlowItem> copy = ref;
    EXPECT_EQ(engine.measure(m), flow::LayOutFlow(m, copy).crossExtent) << "measure";
    return false;
  }
  return true;
}

// The rows and places of the items [0, engine.placedCount()) are a whole pass's.
void ExpectPrefixOfWholePass(const FlowEngine& engine, std::vector<FlowItem> reference,
                             const FlowParams& params) {
  flow::FlowPassBuffers buffers;
  flow::LayOutFlow(params, reference, &buffers);
  const size_t placed = engine.placedCount();
  ASSERT_LE(placed, reference.size());
  size_t rows = 0;
  while (rows < buffers.rows.size() && buffers.rows[rows].last < placed) ++rows;
  ASSERT_EQ(engine.rowCount(), rows);
  for (size_t r = 0; r < rows; ++r) {
    EXPECT_EQ(engine.row(r).first, buffers.rows[r].first) << "row " << r;
    EXPECT_EQ(engine.row(r).bounds, buffers.rows[r].bounds) << "row " << r;
  }
  for (size_t i = 0; i < placed; ++i) {
    if (reference[i].kind == ItemKind::kPlaced) {
      EXPECT_EQ(engine.position(i), (tk::TPoint{reference[i].left, reference[i].top}))
          << "item " << i;
    }
  }
}

// A random flow of up to most items and its reference items, engine and parameters.
struct RandomFlow {
  RandomFlow(uint32_t seed, const Mix& mix, int most) : rnd(seed) {
    for (int k = rnd.Int(0, most); k > 0; --k) ref.push_back(rnd.Item(mix));
    engine.assign(ref);
    params = rnd.Params(mix);
  }
  Random rnd;
  FlowEngine engine;
  std::vector<FlowItem> ref;
  FlowParams params;
};

class EngineRandom : public testing::TestWithParam<Mix> {};

TEST_P(EngineRandom, EditsThenPlacesAsAWholePass) {
  const Mix& mix = GetParam();
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(testing::Message() << mix.name << " seed " << seed);
    RandomFlow flow(seed, mix, 60);
    auto& [rnd, engine, ref, params] = flow;
    for (int step = 0; step < 25; ++step) {
      if (!RandomEdit(rnd, mix, engine, ref, params)) continue;
      std::vector<tk::TPoint> before(engine.count());
      for (size_t i = 0; i < engine.count(); ++i) before[i] = engine.position(i);
      const flow::FlowResult r = engine.place(params);
      for (size_t i = 0; i < engine.count(); ++i) {
        if (engine.kind(i) == ItemKind::kPlaced && (i < r.movedBegin || i >= r.movedEnd)) {
          EXPECT_EQ(engine.position(i), before[i]) << "step " << step << " item " << i;
        }
      }
      ExpectSameAsWholePass(engine, ref, params);
      if (testing::Test::HasFailure()) return;
    }
  }
}

// Passes that may stop after a given item place a prefix of the whole pass; the next one
// continues from where the last stopped, and a pass without a bound finishes the flow.
TEST_P(EngineRandom, PartialPassesPlaceAPrefixOfTheWholePass) {
  const Mix& mix = GetParam();
  int stopped = 0;  // passes that left items unplaced
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(testing::Message() << mix.name << " seed " << seed);
    RandomFlow flow(seed, mix, 200);
    auto& [rnd, engine, ref, params] = flow;
    for (int step = 0; step < 25; ++step) {
      if (!RandomEdit(rnd, mix, engine, ref, params)) continue;
      const size_t through = static_cast<size_t>(rnd.Int(0, static_cast<int>(ref.size()) + 2));
      engine.place(params, through);
      ASSERT_GE(engine.placedCount(), std::min(through + 1, ref.size())) << "step " << step;
      ExpectPrefixOfWholePass(engine, ref, params);
      stopped += engine.placedCount() < ref.size() ? 1 : 0;
      if (rnd.Chance(30)) {
        engine.place(params);
        ASSERT_EQ(engine.placedCount(), ref.size());
        ExpectSameAsWholePass(engine, ref, params);
      }
      if (testing::Test::HasFailure()) return;
    }
  }
  // Both the narrow pass and the general one stop early; settings that tie every row to the
  // others (balanced or distributed rows, a row limit) may place the whole flow each time.
  if (!mix.settings) {
    EXPECT_GT(stopped, 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Mixes, EngineRandom,
                         testing::Values(Mix{"narrow", false, false, false, false, false},
                                         Mix{"kinds"}, Mix{"rules", true},
                                         Mix{"spacing", false, true},
                                         Mix{"grow", false, false, true},
                                         Mix{"everything", true, true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// Row queries answer what a scan of every placed item answers.
TEST(EngineRows, QueriesMatchAScan) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Random rnd(seed);
    const Mix mix{"rows", true, true, true, true};
    std::vector<FlowItem> items;
    for (int k = rnd.Int(0, 80); k > 0; --k) items.push_back(rnd.Item(mix));
    FlowEngine engine;
    engine.assign(items);
    const FlowParams params = rnd.Params(mix);
    engine.place(params);
    for (size_t i = 0; i < engine.count(); ++i) {
      const ptrdiff_t r = engine.rowOf(i);
      if (engine.kind(i) != ItemKind::kPlaced) {
        EXPECT_EQ(r, -1);
        continue;
      }
      ASSERT_GE(r, 0);
      EXPECT_LE(engine.row(static_cast<size_t>(r)).first, i);
      EXPECT_GE(engine.row(static_cast<size_t>(r)).last, i);
    }
    for (int q = 0; q < 20; ++q) {
      const int x = rnd.Int(-40, 640), y = rnd.Int(-40, 640);
      const tk::TRect probe{x, y, x + rnd.Int(1, 200), y + rnd.Int(1, 200)};
      std::vector<size_t> want, got;
      for (size_t i = 0; i < engine.count(); ++i) {
        if (engine.kind(i) != ItemKind::kPlaced) continue;
        const tk::TRect b = engine.rect(i);
        if (b.left < probe.right && probe.left < b.right && b.top < probe.bottom &&
            probe.top < b.bottom)
          want.push_back(i);
      }
      engine.itemsIn(probe, got);
      EXPECT_EQ(got, want);
      ptrdiff_t at = -1;
      for (size_t i = 0; i < engine.count() && at < 0; ++i) {
        const tk::TRect b = engine.rect(i);
        if (engine.kind(i) == ItemKind::kPlaced && x >= b.left && x < b.right && y >= b.top &&
            y < b.bottom)
          at = static_cast<ptrdiff_t>(i);
      }
      EXPECT_EQ(engine.itemAt({x, y}), at);
    }
  }
}

// The two kinds of an item that takes no place: a hidden one's extent still counts in the
// chain it is part of (the panel's stored rule), an empty one adds nothing, as if absent (Qt's
// rule for a hidden widget).
TEST(EngineKinds, HiddenCountsInAChainEmptyDoesNot) {
  for (const auto& [kind, wrapped] :
       {std::pair{ItemKind::kHidden, true}, std::pair{ItemKind::kEmpty, false}}) {
    FlowEngine engine;
    // X, then the chain A - B - C headed by A: 50 + 100 (B's extent, if it counts) + 50.
    const FlowItem x{.width = 100, .height = 20, .kind = ItemKind::kPlaced};
    const FlowItem a{
        .width = 50, .height = 20, .wrapAfter = flow::waAvoid, .kind = ItemKind::kPlaced};
    const FlowItem b{.width = 100, .height = 20, .wrapAfter = flow::waAvoid, .kind = kind};
    const FlowItem c{.width = 50, .height = 20, .kind = ItemKind::kPlaced};
    const std::vector<FlowItem> items{x, a, b, c};
    engine.assign(items);
    FlowParams p;
    p.area = {0, 0, 300, 100};
    engine.place(p);
    SCOPED_TRACE(kind == ItemKind::kHidden ? "hidden" : "empty");
    EXPECT_EQ(engine.position(1), (wrapped ? tk::TPoint{0, 20} : tk::TPoint{100, 0}));
    EXPECT_EQ(engine.rowCount(), wrapped ? 2u : 1u);
  }
}

// LayOutFlow over items that are plain up to one entry that is not (or all plain): the same
// placements and rows as the engine's, which runs its narrow or its general pass, and every
// item it reports unmoved stands where it stood.
TEST(PurePass, PlainItemsUpToOneThatIsNotPlaceAsTheEngine) {
  enum class Odd { kNone, kSpacing, kRule, kRuleOnEmpty, kGrow };
  for (const Odd odd : {Odd::kNone, Odd::kSpacing, Odd::kRule, Odd::kRuleOnEmpty, Odd::kGrow}) {
    for (const size_t at : {size_t{0}, size_t{7}, size_t{39}}) {
      SCOPED_TRACE(testing::Message() << "odd " << static_cast<int>(odd) << " at " << at);
      Random rnd(static_cast<uint32_t>(at) * 10 + static_cast<uint32_t>(odd));
      std::vector<FlowItem> items(40);
      for (FlowItem& it : items) {
        it = {.width = rnd.Int(1, 90), .height = rnd.Int(1, 30), .kind = ItemKind::kPlaced};
        it.left = rnd.Int(-5, 5), it.top = rnd.Int(-5, 5);  // stale places: some hold, most move
      }
      FlowItem& it = items[at];
      if (odd == Odd::kSpacing) it.around = 3;
      if (odd == Odd::kRule) it.wrapAfter = flow::waAvoid;
      if (odd == Odd::kRuleOnEmpty) it.kind = ItemKind::kEmpty, it.wrapAfter = flow::waForce;
      if (odd == Odd::kGrow) it.grow = 1;
      const std::vector<FlowItem> before = items;
      FlowParams p;
      p.area = {0, 0, 200, 400};
      FlowEngine engine;
      engine.assign(items);
      engine.place(p);
      flow::FlowPassBuffers buffers;
      const flow::FlowResult r = flow::LayOutFlow(p, items, &buffers);
      ASSERT_EQ(buffers.rows.size(), engine.rowCount());
      for (size_t k = 0; k < buffers.rows.size(); ++k)
        EXPECT_EQ(buffers.rows[k].bounds, engine.row(k).bounds) << "row " << k;
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != ItemKind::kPlaced) continue;
        EXPECT_EQ((tk::TPoint{items[i].left, items[i].top}), engine.position(i)) << "item " << i;
        if (i < r.movedBegin || i >= r.movedEnd) {
          EXPECT_EQ(items[i].left, before[i].left) << "item " << i;
          EXPECT_EQ(items[i].top, before[i].top) << "item " << i;
        }
      }
    }
  }
}

// Rows that run past 32 bits: the positions saturate as in the whole pass, on the narrow store
// and the general one, placed whole, continued after an edit and stopped early.
TEST(EngineExtreme, PositionsPastThirtyTwoBitsSaturateAsTheWholePass) {
  for (int style = 0; style < flow::kFlowStyleCount; ++style) {
    for (const bool spaced : {false, true}) {
      SCOPED_TRACE(testing::Message() << "style " << style << (spaced ? " spaced" : " narrow"));
      FlowParams p;
      p.style = static_cast<flow::TFlowStyle>(style);
      p.area = {-1'000, -1'000, 1'000, 1'000};
      std::vector<FlowItem> ref(40);
      for (size_t i = 0; i < ref.size(); ++i) {
        // Two to a row, each row 2^29 thick: the rows leave 32 bits after the eighth.
        ref[i] = {.width = 900, .height = 900, .kind = ItemKind::kPlaced};
        (flow::IsRowStyle(p.style) ? ref[i].height : ref[i].width) = 1 << 29;
        if (spaced) ref[i].around = 1;
      }
      FlowEngine engine;
      engine.assign(ref);
      engine.place(p);
      ExpectSameAsWholePass(engine, ref, p);
      // One item made narrower near the start: a continued pass over rows out of range.
      ref[3].width = ref[3].height = 800;
      (flow::IsRowStyle(p.style) ? ref[3].height : ref[3].width) = 1 << 29;
      engine.set(3, ref[3]);
      engine.place(p, 5);
      ExpectPrefixOfWholePass(engine, ref, p);
      engine.place(p);
      ExpectSameAsWholePass(engine, ref, p);
      if (testing::Test::HasFailure()) return;
    }
  }
}

// A million uniform items in one call, placed by the narrow pass, and kept in at most 17 bytes
// an item: what a model view of that many rows may spend in the engine.
TEST(EngineScale, MillionUniformItems) {
  FlowEngine engine;
  engine.reserve(1'000'000);
  engine.append(1'000'000, 75, 25);
  FlowParams p;
  p.area = {0, 0, 1900, 1000};
  const flow::FlowResult r = engine.place(p);
  EXPECT_EQ(r.rowCount, 40'000u);
  EXPECT_EQ(engine.position(999'999), (tk::TPoint{24 * 75, 39'999 * 25}));
  EXPECT_LE(engine.bytesPerItem(), 17.0);
  // One item inserted in the middle: a continued pass, moving what follows only.
  engine.inserted(500'000, 1);
  engine.set(500'000, FlowItem{.width = 75, .height = 25, .kind = ItemKind::kPlaced});
  const flow::FlowResult again = engine.place(p);
  EXPECT_GE(again.movedBegin, 500'000u);
  EXPECT_EQ(engine.position(1'000'000), (tk::TPoint{0, 40'000 * 25}));
}

}  // namespace

namespace {

const FlowItem kBox{.width = 40, .height = 20, .kind = ItemKind::kPlaced};

FlowParams Area(int32_t main) {
  FlowParams p;
  p.area = {0, 0, main, 500};
  return p;
}

// set() of what the engine holds, results aside, is no change: nothing to place again, no
// notice, and the measures kept stay; insert() of several items is one notice, placed as the
// whole pass places them.
TEST(EngineNotices, AnUnchangedItemIsNoChangeAndAnInsertIsOne) {
  FlowEngine engine;
  engine.assign(std::vector<FlowItem>(12, kBox));
  const FlowParams p = Area(130);
  engine.place(p);
  ASSERT_TRUE(engine.placed());
  struct Case {
    const char* what;
    void (*edit)(FlowItem&);
    bool changes;
  };
  const Case cases[] = {
      {"the same item", [](FlowItem&) {}, false},
      {"a grown size only", [](FlowItem& it) { it.grownMain = 99, it.grownCross = 7; }, false},
      {"another width", [](FlowItem& it) { ++it.width; }, true},
      {"another place", [](FlowItem& it) { ++it.left; }, true},
      {"another rule", [](FlowItem& it) { it.wrapAfter = flow::waForce; }, true},
      {"another spacing", [](FlowItem& it) { it.around = 1; }, true},
      {"another bound", [](FlowItem& it) { it.maxMain = 50; }, true},
      {"another cross bound", [](FlowItem& it) { it.maxCross = 5; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowItem it = engine.item(5);
    c.edit(it);
    EXPECT_EQ(engine.set(5, it), c.changes);
    EXPECT_EQ(engine.placed(), !c.changes);
    engine.place(p);
  }
  std::vector<FlowItem> ref(engine.count());
  for (size_t i = 0; i < ref.size(); ++i) ref[i] = engine.item(i);
  const std::vector<FlowItem> more{{.width = 70, .height = 10, .kind = ItemKind::kPlaced},
                                   {.width = 20, .height = 30, .kind = ItemKind::kPlaced}};
  engine.insert(4, more);
  ref.insert(ref.begin() + 4, more.begin(), more.end());
  engine.place(p);
  ExpectSameAsWholePass(engine, ref, p);
}

// With a source of sizes the engine sizes its items for the main size it places or measures
// at: a pass at another main size asks it for every item, a measure or rowsAt there asks it on
// a copy and leaves what is placed as it was, and from fixedFrom on nothing is asked again.
TEST(EngineSource, SizesItemsForTheMainSizeItPlacesOrMeasuresAt) {
  // Items as wide as their hint (60) but never wider than the row, with a height for width:
  // a narrower item is taller.
  const auto sizeAt = [](size_t i, int32_t main) {
    const int32_t w = std::min<int32_t>(60 + static_cast<int32_t>(i % 3) * 10, main);
    return flow::ItemExtent{w, 1200 / w};
  };
  for (const bool fixed : {false, true}) {
    SCOPED_TRACE(fixed ? "fixed from 80" : "every size may differ");
    FlowEngine engine;
    int asked = 0;
    engine.setSizeFor(
        [&](size_t i, int32_t main) {
          ++asked;
          return sizeAt(i, main);
        },
        fixed ? 80 : INT32_MAX);
    // What a whole pass gives over items sized for main by hand.
    const auto sized = [&](int32_t main) {
      std::vector<FlowItem> items(9, kBox);
      for (size_t i = 0; i < items.size(); ++i) {
        const flow::ItemExtent e = sizeAt(i, main);
        items[i].width = e.width, items[i].height = e.height;
      }
      return items;
    };
    // Items given by set() are sized for itemsMain(), unbounded before any pass.
    engine.assign(sized(engine.itemsMain()));
    const FlowParams wide = Area(300);
    engine.place(wide);
    EXPECT_EQ(engine.itemsMain(), 300);
    ExpectSameAsWholePass(engine, sized(300), wide);
    const std::vector<tk::TPoint> placedAt = [&] {
      std::vector<tk::TPoint> v;
      for (size_t i = 0; i < engine.count(); ++i) v.push_back(engine.position(i));
      return v;
    }();
    for (const int32_t main : {50, 65, 400}) {
      SCOPED_TRACE(main);
      FlowParams m = Area(main);
      m.measureOnly = true;
      std::vector<FlowItem> want = sized(main);
      EXPECT_EQ(engine.measure(m), flow::LayOutFlow(m, want).crossExtent);
      flow::FlowPassBuffers buffers;
      FlowParams placing = Area(main);
      std::vector<FlowItem> natural = sized(main);
      flow::LayOutFlow(placing, natural, &buffers);
      const std::span<const flow::FlowRow> rows = engine.rowsAt(placing);
      ASSERT_EQ(rows.size(), buffers.rows.size());
      for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r].bounds, buffers.rows[r].bounds);
    }
    EXPECT_TRUE(engine.placed());
    for (size_t i = 0; i < engine.count(); ++i) EXPECT_EQ(engine.position(i), placedAt[i]);
    // Above the widest item every size is the one at 300: a fixed source is not asked.
    asked = 0;
    engine.place(Area(500));
    EXPECT_EQ(asked, fixed ? 0 : 9);
    const FlowParams narrow = Area(65);
    engine.place(narrow);
    ExpectSameAsWholePass(engine, sized(65), narrow);
  }
}

// A measure of items whose heights follow their grown widths places a copy of them, grows it
// and measures it at those heights, as a pass does, and changes nothing placed.
TEST(EngineSource, AMeasureOfGrownItemsMeasuresTheirHeightsAtTheirWidths) {
  FlowEngine engine, fresh;
  std::vector<FlowItem> items(5, kBox);
  for (FlowItem& it : items) it.grow = 1;
  const auto heightFor = [](size_t, int32_t width) { return 4000 / std::max(width, 1); };
  for (FlowEngine* e : {&engine, &fresh}) {
    e->assign(items);
    e->setHeightFor(heightFor);
  }
  engine.place(Area(300));
  for (const int32_t main : {90, 130, 300}) {
    FlowParams m = Area(main);
    m.measureOnly = true;
    const int64_t measured = engine.measure(m);
    EXPECT_EQ(measured, fresh.place(Area(main)).crossExtent) << main;
    EXPECT_TRUE(engine.placed());
    EXPECT_EQ(engine.lastParams().area.right, 300);
  }
}

}  // namespace
