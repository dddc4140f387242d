// The panel keeps what a pass read of its entries and controls between passes and leaves
// controls that already stand at their place alone. Whatever changes, and however, the next
// pass must place every control as a pass that reads everything afresh would.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "panel_fixture.h"

namespace {

using testing_support::FlowFixture;

// Every listed control stands where a pass that reads every entry and control afresh puts it:
// a rule changed and changed back inside the list's bracket makes the panel read everything
// again in one pass, and that pass must move nothing.
void ExpectFreshPlacements(FlowFixture& f) {
  flow::TFlowPanelControlList& list = f.panel->ControlList();
  auto where = [&list] {
    std::vector<tk::TRect> out;
    for (int i = 0; i < list.Count(); ++i)
      if (const tk::TControl* c = list.Items(i)->Control()) out.push_back(c->BoundsRect());
    return out;
  };
  const std::vector<tk::TRect> before = where();
  const uint64_t passes = f.panel->LayoutPassCount();
  flow::TFlowPanelControl& entry = *list.Items(0);
  const flow::TWrapAfter rule = entry.WrapAfter();
  {
    tk::CollectionUpdateGuard update(list);
    entry.SetWrapAfter(rule == flow::waAuto ? flow::waForce : flow::waAuto);
    entry.SetWrapAfter(rule);
  }
  EXPECT_EQ(f.panel->LayoutPassCount(), passes + 1);
  EXPECT_EQ(where(), before);
}

// A button that moves another control whenever it is moved itself.
class Pusher : public tk::TButton {
 public:
  using tk::TButton::TButton;
  tk::TControl* victim = nullptr;
  void SetBounds(int32_t l, int32_t t, int32_t w, int32_t h) override {
    tk::TButton::SetBounds(l, t, w, h);
    if (victim != nullptr) victim->SetBounds(999, 999, victim->Width(), victim->Height());
  }
};

// A button that takes a width of 40 whatever it is asked, once it refuses.
class Stubborn : public tk::TButton {
 public:
  using tk::TButton::TButton;
  bool refuse = false;
  void SetBounds(int32_t l, int32_t t, int32_t w, int32_t h) override {
    tk::TButton::SetBounds(l, t, refuse ? 40 : w, h);
  }
};

struct Change {
  const char* name;
  bool laysOut;  // the change itself leads to a pass
  std::function<void(FlowFixture&)> apply;
};

class PassCache : public testing::TestWithParam<Change> {};

TEST_P(PassCache, NextPassPlacesAsAFreshOne) {
  FlowFixture f(302, 150);
  f.AddMany(9);
  f.panel->Realign();  // a pass that finds everything in place
  GetParam().apply(f);
  if (GetParam().laysOut) ExpectFreshPlacements(f);
  f.panel->Realign();
  ExpectFreshPlacements(f);
  f.panel->SetWidth(301);  // and a pass that moves things
  ExpectFreshPlacements(f);
}

// Changes a test makes to a control that the panel is not the parent of reach it by no hook.
tk::TButton* Loose(FlowFixture& f) {
  auto* b = new tk::TButton(&f.root);
  b->SetBounds(0, 0, 75, 25);
  f.panel->ControlList().RegisterControl(b, 0);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PassCache,
    testing::Values(
        Change{"Resize", true, [](FlowFixture& f) { f.buttons[1]->SetWidth(140); }},
        Change{"ResizeLastInItsRow", true, [](FlowFixture& f) { f.buttons[8]->SetWidth(70); }},
        Change{"HideTheFirstOfARow", true, [](FlowFixture& f) { f.buttons[4]->SetVisible(false); }},
        // Appended and removed at the end, each read alone; then a size in the new tail.
        Change{"AppendThenResizeIt", true,
               [](FlowFixture& f) {
                 f.Add(200, 30);
                 f.Add();
                 f.buttons.back()->SetWidth(150);
               }},
        Change{"RemoveTheLast", true,
               [](FlowFixture& f) {
                 f.buttons.back()->SetParent(nullptr);
                 f.buttons.pop_back();
                 f.buttons.back()->SetWidth(10);
               }},
        Change{"PanelNarrower", true, [](FlowFixture& f) { f.panel->SetWidth(200); }},
        Change{"PanelSetting", true, [](FlowFixture& f) { f.panel->SetControlGap(9); }},
        Change{"MoveAway", false, [](FlowFixture& f) { f.buttons[2]->SetLeft(500); }},
        Change{"Hide", true, [](FlowFixture& f) { f.buttons[0]->SetVisible(false); }},
        Change{"Spacing", true, [](FlowFixture& f) { f.buttons[3]->BorderSpacing().SetAround(6); }},
        Change{"SpacingAssign", true,
               [](FlowFixture& f) {
                 tk::TButton other(nullptr);
                 other.BorderSpacing().SetLeft(30);
                 f.buttons[4]->BorderSpacing().Assign(&other.BorderSpacing());
               }},
        Change{"WrapRule", true, [](FlowFixture& f) { f.Entry(1).SetWrapAfter(flow::waForce); }},
        Change{"RuleByAssign", false,
               [](FlowFixture& f) {
                 flow::TFlowPanelControl forced;
                 forced.SetWrapAfter(flow::waForce);
                 f.Entry(0).Assign(&forced);
               }},
        Change{"ListMove", false, [](FlowFixture& f) { f.panel->ControlList().Move(0, 5); }},
        Change{"EntryIndex", true, [](FlowFixture& f) { f.Entry(6).SetIndex(1); }},
        Change{"EntryDeleted", false, [](FlowFixture& f) { f.panel->ControlList().Delete(2); }},
        Change{"EntryEmptied", false, [](FlowFixture& f) { f.Entry(0).SetControl(nullptr); }},
        Change{"Designing", true,
               [](FlowFixture& f) {
                 f.buttons[1]->SetVisible(false);
                 f.panel->Realign();
                 f.root.SetDesigning(true);
               }},
        Change{"LooseControl", false,
               [](FlowFixture& f) {
                 tk::TButton* b = Loose(f);
                 f.panel->Realign();
                 b->SetWidth(200);
               }},
        // The pass moves the pusher, which knocks a later control off the place it had and
        // would keep.
        Change{"MovedByAnother", true,
               [](FlowFixture& f) {
                 auto* p = new Pusher(&f.root);
                 p->SetBounds(0, 0, 75, 25);
                 p->SetParent(f.panel);
                 f.panel->ControlList().Items(9)->SetIndex(1);
                 f.Entry(3).SetWrapAfter(flow::waForce);  // rows: B1 P B2 B3 | B4 ...
                 f.panel->Realign();
                 p->victim = f.buttons[5];
                 f.buttons[0]->SetWidth(70);
               }},
        // The pass moves a control that then takes another width than the pass read; that
        // pass placed the rest by the width it read, the next must use the new one.
        Change{"RefusesItsSize", false,
               [](FlowFixture& f) {
                 auto* s = new Stubborn(&f.root);
                 s->SetBounds(0, 0, 75, 25);
                 s->SetParent(f.panel);
                 f.panel->ControlList().Items(9)->SetIndex(1);
                 f.panel->Realign();
                 s->refuse = true;
                 f.buttons[0]->SetWidth(70);
               }}),
    [](const testing::TestParamInfo<Change>& p) { return std::string(p.param.name); });

// A pass over unchanged controls moves none of them: no SetBounds reaches them.
TEST(PassCacheMoves, SameSizePassCallsNoSetBounds) {
  struct Counting : tk::TButton {
    using tk::TButton::TButton;
    int calls = 0;
    void SetBounds(int32_t l, int32_t t, int32_t w, int32_t h) override {
      ++calls;
      tk::TButton::SetBounds(l, t, w, h);
    }
  };
  FlowFixture f(302, 150);
  std::vector<Counting*> counted;
  for (int i = 0; i < 6; ++i) {
    auto* c = new Counting(&f.root);
    c->SetBounds(0, 0, 75, 25);
    c->SetParent(f.panel);
    counted.push_back(c);
  }
  for (Counting* c : counted) c->calls = 0;
  f.panel->Realign();
  for (Counting* c : counted) EXPECT_EQ(c->calls, 0);
  f.Entry(1).SetWrapAfter(flow::waForce);  // the first two stay, the other four move
  const std::vector<int> calls = {0, 0, 1, 1, 1, 1};
  for (size_t i = 0; i < counted.size(); ++i) EXPECT_EQ(counted[i]->calls, calls[i]) << i;
}

}  // namespace

namespace {

// The pure pass reports which placed items it moved; the panel visits only those.
TEST(FlowPassMovedRange, CoversExactlyTheItemsThatMoved) {
  std::vector<flow::FlowItem> items(4);
  for (flow::FlowItem& it : items) {
    it.width = 75;
    it.height = 25;
    it.kind = flow::ItemKind::kPlaced;
  }
  const flow::FlowParams params{{0, 0, 302, 150}};
  flow::FlowResult r = flow::LayOutFlow(params, items);
  EXPECT_EQ(r.movedBegin, 1u) << "the first item already stood at (0, 0)";
  EXPECT_EQ(r.movedEnd, 4u);

  r = flow::LayOutFlow(params, items);
  EXPECT_GE(r.movedBegin, r.movedEnd) << "a pass over unchanged items moves none";

  items[1].width = 100;  // the third shifts right by 25, the fourth to the next row
  r = flow::LayOutFlow(params, items);
  EXPECT_EQ(r.movedBegin, 2u);
  EXPECT_EQ(r.movedEnd, 4u);
  EXPECT_EQ(items[2].left, 175);
  EXPECT_EQ(items[3].top, 25);

  // Positions that need clamping to 32 bits are reported too (the range may say more).
  items[0].width = std::numeric_limits<int32_t>::max();
  r = flow::LayOutFlow(
      flow::FlowParams{{0, 0, 302, 150}, flow::fsLeftRightTopBottom, flow::tlTop, false}, items);
  EXPECT_LE(r.movedBegin, 1u);
  EXPECT_EQ(r.movedEnd, 4u);
  EXPECT_EQ(items[3].left, std::numeric_limits<int32_t>::max());
}

}  // namespace
