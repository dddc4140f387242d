// The control list: registration, removal, assignment, entry setters and names.
#include <gtest/gtest.h>

#include "panel_fixture.h"
#include "toolkit/controls/panel.h"
#include "toolkit/core/exceptions.h"

namespace {

using testing_support::FlowFixture;

// Gives one string per entry in list order, with "-" for an entry that names no control, so a
// single comparison checks order, count and which entries are empty.
std::vector<std::string> Names(const flow::TFlowPanelControlList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i) {
    const tk::TControl* c = list.Items(i)->Control();
    out.push_back(c ? c->Name() : "-");
  }
  return out;
}

TEST(FlowControlList, RegisterListsOnceAndFillsTheFirstEmptyEntry) {
  FlowFixture f(302, 150);
  flow::TFlowPanelControlList& list = f.panel->ControlList();
  f.AddMany(2);
  // AddMany made the button a child of the panel, which already listed it, so registering it again
  // must not append a second entry.
  list.RegisterControl(f.buttons[0]);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Button1", "Button2"}));

  // Entries 2 and 3 are now both empty. The next registration must take the lower one and leave
  // the other as "-".
  list.Add();
  list.Add();
  auto* loose = new tk::TButton(&f.root);
  loose->SetName("Loose");
  list.RegisterControl(loose);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Button1", "Button2", "Loose", "-"}));
  // A given index replaces whatever that entry named.
  auto* other = new tk::TButton(&f.root);
  other->SetName("Other");
  // Overwriting entry 0 keeps the count at four. Button1 is no longer listed anywhere, hence the
  // -1 from IndexOfControl below.
  list.RegisterControl(other, 0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Other", "Button2", "Loose", "-"}));
  EXPECT_EQ(list.IndexOfControl(f.buttons[0]), -1);
  EXPECT_EQ(list.IndexOfControl(loose), 2);
  EXPECT_EQ(loose->Parent(), nullptr) << "registering does not touch the parent";
}

TEST(FlowControlList, UnregisterDeletesTheEntryNamingTheControl) {
  FlowFixture f(302, 150);
  flow::TFlowPanelControlList& list = f.panel->ControlList();
  f.AddMany(3);
  // The index counts only for a control that is not listed yet. Here Button1 stays in entry 0 and
  // entry 2 keeps Button3.
  list.RegisterControl(f.buttons[0], 2);
  EXPECT_EQ(list.Count(), 3) << "already listed: unchanged";
  list.Add()->SetControl(f.buttons[0]);  // moved to entry 3: entry 0 is left empty
  // Entry 3 is deleted rather than emptied, so the count drops from four to three. The "-" at
  // index 0 is the entry that Button1 left on the line above.
  list.UnregisterControl(f.buttons[0]);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"-", "Button2", "Button3"}));
  // Unregistering a control the list does not name changes nothing; in particular it does not
  // delete the empty entry 0.
  tk::TButton unlisted(nullptr);
  list.UnregisterControl(&unlisted);
  EXPECT_EQ(list.Count(), 3);
}

// A control has one entry: an entry set to a control another entry names takes it over, and
// the control leaving the panel then leaves no entry behind.
TEST(FlowControlList, AnEntryGivenAListedControlTakesItOver) {
  FlowFixture f(302, 150), other(302, 150);
  flow::TFlowPanelControlList& list = f.panel->ControlList();
  f.AddMany(3);
  list.Items(0)->SetWrapAfter(flow::waForce);
  // The new entry 3 takes Button1 from entry 0. The old entry stays in place, empty, so the other
  // entries keep their indexes.
  list.Add()->SetControl(f.buttons[0]);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"-", "Button2", "Button3", "Button1"}));
  EXPECT_EQ(list.Items(0)->WrapAfter(), flow::waForce) << "the emptied entry keeps its rule";
  EXPECT_FALSE(list.NamesAControlTwice());
  // Two things happen at once: Button3 leaves entry 2, which becomes empty, and Button2, which
  // entry 1 named until now, drops out of the list.
  list.Items(1)->SetControl(f.buttons[2]);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"-", "Button3", "-", "Button1"}));
  EXPECT_FALSE(list.Lists(f.buttons[1]));
  EXPECT_EQ(f.buttons[1]->Parent(), f.panel) << "an entry's old control stays a child";

  // So does a listed control that is not a child.
  auto* loose = new tk::TButton(&f.root);
  loose->SetName("Loose");
  // Entries 0 and 2 are both empty here, and registering fills the first of them without giving
  // the control a parent.
  list.RegisterControl(loose);
  ASSERT_EQ(list.IndexOfControl(loose), 0);
  // The control moves from entry 0 to entry 2. Unlike RegisterControl, SetControl also makes the
  // panel its parent.
  list.Items(2)->SetControl(loose);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"-", "Button3", "Loose", "Button1"}));
  EXPECT_EQ(loose->Parent(), f.panel);

  // Changing the parent deletes entry 3 from the old list, so four entries become three, while the
  // new panel lists the button as its first entry.
  f.buttons[0]->SetParent(other.panel);
  EXPECT_FALSE(list.Lists(f.buttons[0]));
  EXPECT_EQ(Names(list), (std::vector<std::string>{"-", "Button3", "Loose"}));
  EXPECT_EQ(other.panel->ControlList().IndexOfControl(f.buttons[0]), 0);
}

// An entry cannot name its own panel or a container around it: refused before anything
// changes, naming both.
TEST(FlowControlList, RefusesThePanelOrAContainerAroundItAndStaysAsItWas) {
  struct Case {
    const char* label;
    bool outer;  // the outer panel, else the flow panel itself
    const char* error;
  };
  for (const Case& c :
       {Case{"the panel", false, "FlowPanel1 cannot be listed by its own control list"},
        Case{"a container around it", true,
             "Outer cannot be listed by FlowPanel1, which lies inside it"}}) {
    // The refusal is tried on an empty entry and on one that names Button1, because a setter that
    // cleared the old control before checking would show only in the second case.
    for (bool named : {false, true}) {
      SCOPED_TRACE(std::string(c.label) + (named ? ", entry naming Button1" : ", empty entry"));
      FlowFixture f(302, 150);
      auto* outer = new tk::TPanel(&f.root);
      outer->SetName("Outer");
      // The panel must lie inside the outer one before the entry is set, since the container check
      // depends on the parent chain.
      f.panel->SetParent(outer);
      f.AddMany(1);
      flow::TFlowPanelControlList& list = f.panel->ControlList();
      flow::TFlowPanelControl* entry = named ? list.Items(0) : list.Add();
      tk::TControl* was = entry->Control();
      tk::TControl* target = c.outer ? static_cast<tk::TControl*>(outer) : f.panel;
      // ADD_FAILURE does not leave the test, so the state checks below also run when no exception
      // comes.
      try {
        entry->SetControl(target);
        ADD_FAILURE() << "no error";
      } catch (const tk::EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), c.error);
      }
      // Entry, list and both parents must be as they were, which holds only if the check precedes
      // every change.
      EXPECT_EQ(entry->Control(), was);
      EXPECT_FALSE(list.Lists(target));
      EXPECT_EQ(list.Lists(f.buttons[0]), true);
      EXPECT_EQ(f.panel->Parent(), outer);
      EXPECT_EQ(outer->Parent(), nullptr);
      // The entry still works.
      auto* loose = new tk::TButton(&f.root);
      // In the named case this replaces Button1, in the other it fills the empty entry 1; either
      // way the list must find the control at this entry's index.
      entry->SetControl(loose);
      EXPECT_EQ(list.IndexOfControl(loose), entry->Index());
    }
  }
}

TEST(FlowControlList, AssignKeepsOnlyWrapRules) {
  FlowFixture source(302, 150), dest(302, 150);
  source.AddMany(3);
  source.Entry(0).SetWrapAfter(flow::waForce);
  source.Entry(2).SetWrapAfter(flow::waForbid);
  // Five entries with a rule the source does not use: Assign has to cut the count to three and
  // replace every rule, and a leftover waAvoid would show.
  for (int i = 0; i < 5; ++i) dest.panel->ControlList().Add()->SetWrapAfter(flow::waAvoid);
  dest.panel->ControlList().Assign(&source.panel->ControlList());
  const flow::TFlowPanelControlList& list = dest.panel->ControlList();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0)->WrapAfter(), flow::waForce);
  EXPECT_EQ(list.Items(1)->WrapAfter(), flow::waAuto);
  EXPECT_EQ(list.Items(2)->WrapAfter(), flow::waForbid);
  // The source's buttons stay with their own panel, so the copied entries name nothing.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"-", "-", "-"}));
}

TEST(FlowControlList, ErrorsNameWhatIsWrong) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  try {
    // Three entries have the indexes 0 to 2, so 3 is the first one past the end.
    f.panel->ControlList().Items(3);
    FAIL() << "no error";
  } catch (const tk::EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (3)");
  }
  EXPECT_THROW(f.panel->ControlList().Items(-1), tk::EListError);
  try {
    // An entry and a border spacing are unrelated classes. The error names the source class first
    // and the target class second.
    f.buttons[0]->BorderSpacing().Assign(&f.Entry(0));
    FAIL() << "no error";
  } catch (const tk::EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot assign a TFlowPanelControl to a TControlBorderSpacing.");
  }
}

TEST(FlowControlList, EntryAssignCopiesTheRuleButNotTheControl) {
  FlowFixture f(302, 150);
  f.AddMany(2);
  f.Entry(0).SetWrapAfter(flow::waAvoid);
  // Taken after the rule on entry 0 is set, because that change runs a pass of its own.
  const uint64_t passes = f.panel->LayoutPassCount();
  f.Entry(1).Assign(&f.Entry(0));
  EXPECT_EQ(f.Entry(1).WrapAfter(), flow::waAvoid);
  EXPECT_EQ(f.Entry(1).Control(), f.buttons[1]);
  // Copying the rule through Assign runs no pass, whereas a change through SetWrapAfter does.
  EXPECT_EQ(f.panel->LayoutPassCount(), passes);
}

TEST(FlowControlList, DisplayName) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  EXPECT_EQ(f.Entry(2).GetDisplayName(), "[Button3]");
  // An entry without a control falls back to its class name.
  EXPECT_EQ(f.panel->ControlList().Add()->GetDisplayName(), "TFlowPanelControl");
  EXPECT_EQ(f.Entry(0).OwnerPanel(), f.panel);
}

TEST(FlowControlList, SettingControlMakesThePanelItsParent) {
  FlowFixture f(302, 150);
  f.AddMany(1);
  auto* b = new tk::TButton(&f.root);
  b->SetName("Late");
  flow::TFlowPanelControl* entry = f.panel->ControlList().Add();
  entry->SetControl(b);
  EXPECT_EQ(b->Parent(), f.panel);
  // Becoming a child must not list the button a second time: Button1 and this entry make two.
  EXPECT_EQ(f.panel->ControlList().Count(), 2);
  // The pass has already run: Button1 covers 0 to 75, so the new button starts at 75.
  EXPECT_EQ(b->Left(), 75);
}

TEST(FlowControlList, SettersRequestALayoutOnlyForRealChanges) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  const uint64_t start = f.panel->LayoutPassCount();
  // waAuto is the rule the entry already has and 1 is its present index, so neither call may cost
  // a pass.
  f.Entry(1).SetWrapAfter(flow::waAuto);
  f.Entry(1).SetIndex(1);
  EXPECT_EQ(f.panel->LayoutPassCount(), start);
  f.Entry(1).SetWrapAfter(flow::waForce);
  EXPECT_EQ(f.panel->LayoutPassCount(), start + 1);
  f.Entry(0).SetIndex(2);  // Button2, Button3, Button1 with Button3 forcing the break
  EXPECT_EQ(f.panel->LayoutPassCount(), start + 2);
  // The waForce rule sits on Button2's entry and moves with it to index 0. Button2 is therefore
  // alone in the first row, and Button3 and Button1 share the second at 0 and 75.
  EXPECT_EQ((std::vector<testing_support::Pos>{{75, 25}, {0, 0}, {0, 25}}), f.Positions());
}

TEST(FlowControlList, UpdateBracketDefersEntryChangesToOnePass) {
  FlowFixture f(302, 150);
  f.AddMany(3);
  const uint64_t start = f.panel->LayoutPassCount();
  // Each of the two changes below would run a pass by itself; inside the bracket they wait for
  // Updated, which runs one for both.
  f.panel->Updating();
  f.Entry(0).SetWrapAfter(flow::waForce);
  f.Entry(2).SetIndex(0);
  EXPECT_EQ(f.panel->LayoutPassCount(), start);
  f.panel->Updated();
  EXPECT_EQ(f.panel->LayoutPassCount(), start + 1);
  f.panel->Updating();
  f.panel->Updated();
  EXPECT_EQ(f.panel->LayoutPassCount(), start + 1) << "an empty bracket lays nothing out";
}

// The list answers "is it listed" and "is any entry empty" without scanning; every way an
// entry gains or loses its control must keep those answers right.
TEST(FlowControlList, KnowsWhatIsListedThroughEveryChange) {
  FlowFixture f(302, 150);
  flow::TFlowPanelControlList& list = f.panel->ControlList();
  f.AddMany(3);
  tk::TButton* b0 = f.buttons[0];

  list.Add()->SetControl(b0);  // moved to a new entry 3
  EXPECT_EQ(list.IndexOfControl(b0), 3);
  EXPECT_FALSE(list.NamesAControlTwice());
  // Deletes entry 3, the one Button1 moved to. Entry 0 is still empty, so the next registration
  // goes there and the count stays at three.
  list.UnregisterControl(b0);
  EXPECT_FALSE(list.Lists(b0)) << "its one entry is gone";
  list.RegisterControl(b0);
  EXPECT_EQ(list.IndexOfControl(b0), 0) << "the entry it left is filled";
  EXPECT_EQ(list.Count(), 3);

  // Button2 and Button3 move down to 0 and 1, and with no empty entry left Button1 is appended at
  // 2.
  list.Delete(0);  // deleting the entry itself
  EXPECT_FALSE(list.Lists(b0));
  EXPECT_EQ(list.IndexOfControl(b0), -1);
  list.RegisterControl(b0);
  EXPECT_EQ(list.IndexOfControl(b0), 2) << "appended: no entry is empty";

  list.Items(0)->SetControl(nullptr);  // Button2's entry is now empty
  EXPECT_FALSE(list.Lists(f.buttons[1]));
  list.RegisterControl(f.buttons[1]);
  EXPECT_EQ(list.IndexOfControl(f.buttons[1]), 0) << "the emptied entry is filled";
  EXPECT_EQ(list.Count(), 3);

  auto* loose = new tk::TButton(&f.root);
  // Button3 and Button1 move up to 2 and 3; the lookup must count the new entry 1 as empty.
  list.Insert(1);
  list.RegisterControl(loose);
  EXPECT_EQ(list.IndexOfControl(loose), 1) << "an inserted entry is empty";

  // A list without a panel, holding one empty entry, is enough as a source.
  flow::TFlowPanelControlList other(nullptr);
  other.Add();
  list.Assign(&other);  // clears: nothing is listed any more
  for (const tk::TButton* b : f.buttons) EXPECT_FALSE(list.Lists(b));
  EXPECT_FALSE(list.Lists(loose));
  list.RegisterControl(loose);
  EXPECT_EQ(list.IndexOfControl(loose), 0);
  EXPECT_EQ(list.Count(), 1);

  // The entry must go before it can point at a freed control. It was the only entry, so the list
  // ends empty.
  delete loose;  // not a child: the panel drops its entry when it is freed
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
