// Posted re-layouts: with a backend that has an event loop, requests mark the container and
// post one re-layout that every request before it shares; a query of placed geometry runs it
// first, so it answers what the re-layout would place.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "toolkit/controls/backend.h"
#include "toolkit/controls/panel.h"

namespace {

using testing_support::FlowFixture;
using testing_support::Pos;

// A backend without windows whose "event loop" is the test: it counts the posts, and a turn of
// the loop is RunPostedRelayouts.
class PostingBackend : public tk::Backend {
 public:
  std::unique_ptr<tk::ControlPeer> CreatePeer(tk::TControl&) override { return nullptr; }
  bool PostRelayouts() override {
    ++posts;
    return true;
  }
  int RunEventLoop() override { return 0; }
  void Quit(int) override {}
  int posts = 0;
};

class PostedRelayout : public ::testing::Test {
 protected:
  void SetUp() override { tk::SetCurrentBackend(&backend); }
  void TearDown() override { tk::SetCurrentBackend(nullptr); }
  PostingBackend backend;
};

// Changes of every kind that move the panel's buttons: a setting, the panel's size, a child's
// size, a child coming and one going.
void ManyChanges(FlowFixture& f) {
  f.panel->SetFlowStyle(flow::fsRightLeftTopBottom);
  f.panel->SetWidth(240);
  f.buttons[0]->SetWidth(90);
  f.Add();
  f.buttons[2]->SetParent(nullptr);
}

TEST_F(PostedRelayout, ManyChangesInOneTurnOfTheLoopLayOutOnce) {
  FlowFixture f(302, 150);
  f.AddMany(6);
  tk::RunPostedRelayouts();
  const uint64_t passes = f.panel->LayoutPassCount();
  const int posts = backend.posts;
  ManyChanges(f);
  EXPECT_EQ(backend.posts, posts + 1) << "one post for all the requests";
  EXPECT_TRUE(f.panel->RelayoutPosted());
  tk::RunPostedRelayouts();  // the loop's turn
  EXPECT_FALSE(f.panel->RelayoutPosted());
  EXPECT_EQ(f.panel->LayoutPassCount(), passes + 1);
  tk::RunPostedRelayouts();
  EXPECT_EQ(f.panel->LayoutPassCount(), passes + 1) << "a second turn has nothing to do";
}

// Each query, asked right after the changes, answers what the posted re-layout places, and
// runs it once: the same answer as after the loop's turn.
struct QueryCase {
  const char* name;
  std::function<std::string(FlowFixture&)> ask;
};

std::string Text(const tk::TRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

const QueryCase kQueries[] = {
    {"Left", [](FlowFixture& f) { return std::to_string(f.buttons[1]->Left()); }},
    {"Top", [](FlowFixture& f) { return std::to_string(f.buttons[5]->Top()); }},
    {"BoundsRect", [](FlowFixture& f) { return Text(f.buttons[0]->BoundsRect()); }},
    {"RowCount", [](FlowFixture& f) { return std::to_string(f.panel->RowCount()); }},
    {"RowOfControl",
     [](FlowFixture& f) { return std::to_string(f.panel->RowOfControl(f.buttons[5])); }},
    {"Row", [](FlowFixture& f) { return Text(f.panel->Row(0).bounds); }},
    {"FirstControlIn",
     [](FlowFixture& f) {
       const tk::TControl* c = f.panel->FirstControlIn({0, 30, 240, 60});
       return c != nullptr ? c->Name() : std::string("none");
     }},
    {"PreferredSize",
     [](FlowFixture& f) {
       f.panel->SetAutoSize(true);
       return std::to_string(f.panel->Height());
     }},
};

TEST_F(PostedRelayout, AQueryAnswersThePlacedGeometryBeforeTheLoopsTurn) {
  for (const QueryCase& q : kQueries) {
    SCOPED_TRACE(q.name);
    FlowFixture settled(302, 150);
    settled.AddMany(6);
    ManyChanges(settled);
    tk::RunPostedRelayouts();
    const std::string expected = q.ask(settled);
    tk::RunPostedRelayouts();

    FlowFixture f(302, 150);
    f.AddMany(6);
    tk::RunPostedRelayouts();
    ManyChanges(f);
    ASSERT_TRUE(f.panel->RelayoutPosted());
    EXPECT_EQ(q.ask(f), expected);
    EXPECT_FALSE(f.panel->RelayoutPosted()) << "the query ran the posted re-layout";
  }
}

// A container freed while its re-layout is posted leaves the queue: the loop's turn does not
// reach it. Nested containers run inner first, so the outer one's pass reads them placed.
TEST_F(PostedRelayout, FreedContainersLeaveTheQueueAndInnerOnesRunFirst) {
  tk::TComponent root(nullptr);
  auto* outer = new tk::TPanel(&root);
  outer->SetBevelOuter(tk::bvNone);
  outer->SetBounds(0, 0, 300, 200);
  auto* inner = new flow::TFlowPanel(&root);
  inner->SetBevelOuter(tk::bvNone);
  inner->SetAlign(tk::alTop);
  inner->SetAutoSize(true);
  inner->SetParent(outer);
  auto* below = new tk::TPanel(&root);
  below->SetAlign(tk::alTop);
  below->SetHeight(20);
  below->SetParent(outer);
  tk::RunPostedRelayouts();
  for (int i = 0; i < 5; ++i) {
    auto* b = new tk::TButton(&root);
    b->SetBounds(0, 0, 100, 25);
    b->SetParent(inner);
  }
  auto* doomed = new tk::TPanel(&root);
  doomed->SetParent(outer);
  doomed->SetWidth(50);
  ASSERT_TRUE(inner->RelayoutPosted());
  delete doomed;
  tk::RunPostedRelayouts();
  EXPECT_EQ(inner->Height(), 25 * inner->RowCount());
  EXPECT_GT(inner->RowCount(), 1);
  EXPECT_EQ(below->Top(), inner->Height())
      << "the outer panel stacked the inner one at its new height";
}

}  // namespace
