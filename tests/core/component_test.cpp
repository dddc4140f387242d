// Components: ownership, names, state flags and free notification.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/component.h"
#include "toolkit/core/exceptions.h"

namespace {

// Checks how components own, name, flag and notify each other by driving small trees and looking
// at what they leave behind. Tracked and the local Watching write each event as a string into a
// vector belonging to the running test, and the test compares that vector with the exact sequence
// it expects. The vector is held by pointer or reference, so it has to outlive the components that
// write to it. Children made with an owner are freed by that owner, while those made with a null
// owner are deleted by hand.
struct Tracked : tk::TComponent {
  Tracked(tk::TComponent* owner, std::vector<std::string>* log, std::string tag)
      : TComponent(owner), log_(log), tag_(std::move(tag)) {}
  ~Tracked() override { log_->push_back("free " + tag_); }
  void Notification(tk::TComponent* c, tk::TOperation op) override {
    // The name is read during the call, so the component being removed must still have it when its
    // observers are told.
    if (op == tk::TOperation::opRemove) log_->push_back(tag_ + " told of " + c->Name());
  }
  std::vector<std::string>* log_;
  std::string tag_;
};

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
  // Declared outside the inner block because the destructors run at the end of that block and
  // still push into it.
  std::vector<std::string> log;
  {
    tk::TComponent root(nullptr);
    new Tracked(&root, &log, "a");
    new Tracked(&root, &log, "b");
    EXPECT_EQ(root.ComponentCount(), 2);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"free b", "free a"}));
}

TEST(Component, FreeingAnOwnedComponentRemovesItFromItsOwner) {
  tk::TComponent root(nullptr);
  auto* c = new tk::TComponent(&root);
  c->SetName("Child");
  EXPECT_EQ(root.FindComponent("child"), c) << "names compare without case";
  // The child has to leave the owner's list here, or the root's destructor would free it a second
  // time.
  delete c;
  EXPECT_EQ(root.ComponentCount(), 0);
  EXPECT_EQ(root.FindComponent("Child"), nullptr);
}

TEST(Component, NamesAreIdentifiersUniqueWithinTheOwner) {
  tk::TComponent root(nullptr);
  auto* a = new tk::TComponent(&root);
  auto* b = new tk::TComponent(&root);
  a->SetName("Button1");
  EXPECT_THROW(b->SetName("BUTTON1"), tk::EComponentError);
  for (const char* bad : {"1abc", "a b", "a-b", "ä"})
    EXPECT_THROW(b->SetName(bad), tk::EComponentError) << bad;
  b->SetName("_ok2");
  EXPECT_EQ(b->Name(), "_ok2");
  try {
    b->SetName("Button1");
  } catch (const tk::EComponentError& e) {
    EXPECT_STREQ(e.what(), "A component named Button1 already exists");
  }
}

// A stored definition holds names of up to 255 characters: a longer one is refused at once, not
// when the form is written, and the message quotes only its start.
TEST(Component, NamesAreAtMost255Characters) {
  tk::TComponent c(nullptr);
  // The longest name that is accepted; it also serves as the old value that each refusal below
  // must leave in place.
  c.SetName(std::string(255, 'A'));
  EXPECT_EQ(c.Name().size(), 255u);
  struct Case {
    std::string name;
    const char* message;
  };
  // The third name breaks two rules, a leading digit and the length, and the length message is the
  // one expected. The short bad name is quoted whole, without a count.
  const Case cases[] = {
      {std::string(256, 'B'),
       "\"BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB...\" (256 characters) is not a valid component name: "
       "a name has at most 255 characters"},
      {std::string(65536, 'C'),
       "\"CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC...\" (65536 characters) is not a valid component name: "
       "a name has at most 255 characters"},
      {"1" + std::string(65535, 'D'),
       "\"1DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD...\" (65536 characters) is not a valid component name: "
       "a name has at most 255 characters"},
      {"1abc", "\"1abc\" is not a valid component name"},
  };
  for (const Case& k : cases) {
    try {
      c.SetName(k.name);
      // Reached only when SetName did not throw, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << "took a name of " << k.name.size();
    } catch (const tk::EComponentError& e) {
      EXPECT_STREQ(e.what(), k.message);
    }
    EXPECT_EQ(c.Name(), std::string(255, 'A'));
  }
}

// One rule for every name, the owner's included: no two of an owner and what it owns share a
// name, whatever the case; renaming keeps the lookup exact.
TEST(Component, NamesDifferFromTheOwnersAndRenamesAreFound) {
  tk::TComponent root(nullptr);
  root.SetName("Form1");
  auto* a = new tk::TComponent(&root);
  EXPECT_THROW(a->SetName("form1"), tk::EComponentError);
  a->SetName("Button1");
  // The same clash seen from the other side: here the owner asks for a name that its child holds.
  EXPECT_THROW(root.SetName("BUTTON1"), tk::EComponentError);
  a->SetName("button1");  // only the case changes: still the same component
  EXPECT_EQ(root.FindComponent("BUTTON1"), a);
  a->SetName("Other");
  EXPECT_EQ(root.FindComponent("button1"), nullptr);
  EXPECT_EQ(root.FindComponent("OTHER"), a);
  // An empty name takes the component out of the lookup, which frees "Other" for the next
  // component.
  a->SetName("");
  EXPECT_EQ(root.FindComponent("Other"), nullptr);
  auto* b = new tk::TComponent(&root);
  b->SetName("Other");
  EXPECT_EQ(root.FindComponent("other"), b);
  // Refused earlier while the child held this name, and accepted now because the child has given
  // it up.
  root.SetName("Button1");
  EXPECT_EQ(root.Name(), "Button1");
}

// Each component whose designing flag changes hears of it once, owners first, after every
// flag of the tree is set.
TEST(Component, DesigningChangedComesAfterEveryFlagIsSet) {
  struct Watching : tk::TComponent {
    Watching(tk::TComponent* owner, std::vector<std::string>& log)
        : tk::TComponent(owner), log_(log) {}
    // Climbs to the topmost owner and checks the whole tree at the moment of the call, so "all"
    // shows that no flag was still waiting to be set.
    void DesigningChanged() override {
      std::string seen = Name() + ":";
      const tk::TComponent* root = this;
      while (root->Owner() != nullptr) root = root->Owner();
      seen += AllDesigning(*root) ? "all" : "some";
      log_.push_back(seen);
    }
    static bool AllDesigning(const tk::TComponent& c) {
      if (!c.IsDesigning()) return false;
      for (const tk::TComponent* o : c.OwnedComponents())
        if (!AllDesigning(*o)) return false;
      return true;
    }
    std::vector<std::string>& log_;
  };
  std::vector<std::string> log;
  Watching root(nullptr, log);
  root.SetName("Root");
  auto* a = new Watching(&root, log);
  a->SetName("A");
  // Owned by A rather than the root, so the expected order A, B, C is depth first; going level by
  // level would give A, C, B.
  auto* b = new Watching(a, log);
  b->SetName("B");
  auto* c = new Watching(&root, log);
  c->SetName("C");
  root.SetDesigning(true);
  EXPECT_EQ(log, (std::vector<std::string>{"Root:all", "A:all", "B:all", "C:all"}));
  log.clear();
  root.SetDesigning(true);
  EXPECT_TRUE(log.empty()) << "no flag changed";
  // Only B changes, so only B is told, and its walk from the root then finds its own cleared flag
  // and reports "some".
  b->SetDesigning(false);
  EXPECT_EQ(log, (std::vector<std::string>{"B:some"}));
}

TEST(Component, StateFlags) {
  tk::TComponent root(nullptr);
  auto* child = new tk::TComponent(&root);
  root.SetDesigning(true);
  EXPECT_TRUE(child->IsDesigning());
  root.BeginLoading();
  EXPECT_TRUE(root.IsLoading());
  root.Loaded();
  EXPECT_FALSE(root.IsLoading());
  root.Updating();
  root.Updating();
  root.Updated();
  EXPECT_TRUE(root.IsUpdating()) << "brackets nest";
  root.Updated();
  EXPECT_FALSE(root.IsUpdating());
  EXPECT_FALSE(root.IsDestroying());
}

TEST(Component, FreeNotificationTellsObserversOnceInEitherOrder) {
  std::vector<std::string> log;
  auto* observer = new Tracked(nullptr, &log, "observer");
  auto* observed = new tk::TComponent(nullptr);
  observed->SetName("Observed");
  observed->FreeNotification(observer);
  // Registering the same observer twice must still lead to a single message.
  observed->FreeNotification(observer);
  delete observed;
  EXPECT_EQ(log, (std::vector<std::string>{"observer told of Observed"}));
  // The other way round: the observer goes first, the observed must not call it later.
  auto* second = new tk::TComponent(nullptr);
  second->FreeNotification(observer);
  // This also logs "free observer", after the last comparison. What matters is that the next
  // delete does not reach the freed observer.
  delete observer;
  delete second;
}

}  // namespace
