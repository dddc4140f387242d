/*
 * Exercises the component reader from a form definition, as text or as a binary stream, to the
 * live components it builds or the error it reports. The well-formed cases look at the finished
 * tree: ownership, layout, loading state, and the order of list entries and tab stops. The faulty
 * cases are table driven and compare the exact message with its line and column or byte, then
 * check that the target form is empty again. A probe button keeps static counters shared by the
 * tests, so the fixture registers its class and clears its record before each one. Checking
 * without throwing, which collects problems up to a limit, is covered near the end.
 */
#include "forms_test_support.h"

#include "flowpanel/flow_panel.h"
#include "toolkit/controls/button.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/persistence/class_registry.h"
#include "toolkit/persistence/stream/binary_writer.h"

namespace {

using formstest::FormFixture;

// A button that counts its instances, records when it is told it is loaded, and has a stored
// property that records whether it and its owner are loading when the reader sets it.
class TProbe : public tk::TButton {
 public:
  // The count goes up in the constructor and down in the destructor, so it returns to zero only
  // when each probe made so far has been destroyed. It is static and not reset between tests: a
  // probe that outlives its test would upset the later checks for zero.
  explicit TProbe(tk::TComponent* owner) : TButton(owner) { ++alive; }
  ~TProbe() override { --alive; }
  std::string ClassName() const override { return "TProbe"; }
  // The name is recorded before the base class runs, so the list shows the order in which the
  // calls arrive, by component name.
  void Loaded() override {
    loadedOrder.push_back(Name());
    TButton::Loaded();
  }
  bool Probe() const { return probe_; }
  void SetProbe(bool v) {
    probe_ = v;
    // Owner() is followed only when the probe itself is loading, so a probe set during loading
    // must have an owner. The flag is overwritten by each call and describes the latest one.
    setWhileLoading = IsLoading() && Owner()->IsLoading();
  }

  static inline int alive = 0;
  static inline std::vector<std::string> loadedOrder;
  // Stays false if the setter is never called, so a test that expects true also proves that the
  // stored value went through SetProbe.
  bool setWhileLoading = false;

 private:
  bool probe_ = false;
};

// Adds the probe class to the inherited fixture, which supplies form_ and Read. The parameterised
// fixtures below derive from this one so that their definitions can name TProbe too.
class ComponentReader : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    // Only Probe is listed here, yet the faulty cases set Left, Width, Align and Anchors on a
    // TProbe and expect complaints about the values, not about unknown properties. Those
    // properties have to be found through the parent class named in the second argument.
    tk::ClassRegistry::Instance().Register<TProbe>(
        "TProbe", "TButton", true,
        {tk::BooleanProperty<TProbe>("Probe", &TProbe::Probe, &TProbe::SetProbe, false)});
    // The list is static and would otherwise still hold names from an earlier test in the same
    // process.
    TProbe::loadedOrder.clear();
  }
};

TEST_F(ComponentReader, BuildsTheAppWindowTree) {
  const auto created = Read(formstest::AppFormText());
  // Nine is the flow panel and its eight buttons; the form is not counted, since it is the object
  // being read into. The check is fatal because the rest of the test relies on the whole tree.
  ASSERT_EQ(created.size(), 9u);
  EXPECT_EQ(form_->Name(), "Form1");
  EXPECT_EQ(form_->Left(), 389);
  EXPECT_EQ(form_->Top(), 232);
  EXPECT_EQ(form_->ClientWidth(), 302);
  EXPECT_EQ(form_->ClientHeight(), 150);
  EXPECT_EQ(form_->HorzScrollBar().page, 1);
  EXPECT_EQ(form_->VertScrollBar().page, 50);
  EXPECT_TRUE(form_->AutoScroll());
  EXPECT_EQ(form_->Caption(), "Form1");
  EXPECT_EQ(form_->LibraryVersion(), "6.8");
  EXPECT_FALSE(form_->Visible());
  // Loading must be over by the time Read returns, for the root as well as for its children.
  EXPECT_FALSE(form_->IsLoading());

  auto* panel = dynamic_cast<flow::TFlowPanel*>(form_->FindComponent("FlowPanel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Owner(), form_.get());
  EXPECT_EQ(panel->Parent(), form_.get());
  EXPECT_EQ(panel->Align(), tk::alClient);
  EXPECT_EQ(panel->BevelOuter(), tk::bvNone);
  EXPECT_TRUE(panel->AutoWrap());
  EXPECT_EQ(panel->FlowStyle(), flow::fsLeftRightTopBottom);
  // Fatal on a mismatch, because the loop below indexes entries 0 to 7.
  ASSERT_EQ(panel->ControlList().Count(), 8);
  for (int i = 0; i < 8; ++i) {
    const std::string name = "Button" + std::to_string(i + 1);
    auto* button = dynamic_cast<tk::TButton*>(form_->FindComponent(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->Parent(), panel);
    EXPECT_EQ(button->Caption(), name);
    // Zero is the empty set: no anchor is in it.
    EXPECT_EQ(button->Anchors(), 0);
    EXPECT_EQ(button->TabOrder(), i);
    // Buttons of 75 by 25 flow four to a row, since four take 300 of the 302 client width and a
    // fifth would need 375. Button6 has i = 5, so it sits at Left 75 * 1 = 75 and Top 25 * 1 = 25.
    EXPECT_EQ(button->Left(), 75 * (i % 4));
    EXPECT_EQ(button->Top(), 25 * (i / 4));
    EXPECT_EQ(panel->ControlList().Items(i)->Control(), button);
    EXPECT_EQ(panel->ControlList().Items(i)->WrapAfter(), flow::waAuto);
  }
}

TEST_F(ComponentReader, KeepsEveryoneLoadingUntilAllExistThenLoadsInReadOrder) {
  // The list entry names B before B's own object has been read, so the reference can be settled
  // only once the whole tree exists. A comes ahead of the panel and B lies inside it, which gives
  // the loading order something to show across nesting levels.
  Read(
      "object Form1: TForm\n"
      "  object A: TProbe\n"
      "    Probe = True\n"
      "  end\n"
      "  object Panel: TFlowPanel\n"
      "    ControlList = <\n"
      "      item\n"
      "        Control = B\n"
      "        WrapAfter = waForce\n"
      "        Index = 0\n"
      "      end>\n"
      "    object B: TProbe\n"
      "    end\n"
      "  end\n"
      "end\n");
  auto* a = dynamic_cast<TProbe*>(form_->FindComponent("A"));
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->setWhileLoading);
  EXPECT_EQ(TProbe::loadedOrder, (std::vector<std::string>{"A", "B"}));
  auto* panel = dynamic_cast<flow::TFlowPanel*>(form_->FindComponent("Panel"));
  ASSERT_EQ(panel->ControlList().Count(), 1);  // the stored list, not one entry per insertion
  // The forward reference must end at the very component that was built later under that name.
  EXPECT_EQ(panel->ControlList().Items(0)->Control(), form_->FindComponent("B"));
  EXPECT_EQ(panel->ControlList().Items(0)->WrapAfter(), flow::waForce);
}

// Stored positions that point past the siblings read so far still take effect: entries are
// ordered by their Index and controls by their TabOrder once all exist.
TEST_F(ComponentReader, AppliesStoredPositionsOnceAllSiblingsExist) {
  // The stored positions are the exact reverse of the reading order. A reader that ignored them
  // would leave A, B, C in both lists and fail, and A asks for place 2 while none of its siblings
  // exists yet.
  Read(
      "object Form1: TForm\n"
      "  object Panel: TFlowPanel\n"
      "    ControlList = <\n"
      "      item\n        Control = A\n        WrapAfter = waForce\n        Index = 2\n      end\n"
      "      item\n        Control = B\n        WrapAfter = waAvoid\n        Index = 1\n      end\n"
      "      item\n        Control = C\n        WrapAfter = waAuto\n        Index = 0\n      end>\n"
      "    object A: TButton\n      TabOrder = 2\n    end\n"
      "    object B: TButton\n      TabOrder = 1\n    end\n"
      "    object C: TButton\n      TabOrder = 0\n    end\n"
      "  end\n"
      "end\n");
  auto* panel = dynamic_cast<flow::TFlowPanel*>(form_->FindComponent("Panel"));
  ASSERT_NE(panel, nullptr);
  const auto& list = panel->ControlList();
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0)->Control()->Name(), "C");
  EXPECT_EQ(list.Items(1)->Control()->Name(), "B");
  // WrapAfter is checked along with the control to show that an entry moves as a whole, keeping
  // its other values when it is put in order.
  EXPECT_EQ(list.Items(1)->WrapAfter(), flow::waAvoid);
  EXPECT_EQ(list.Items(2)->Control()->Name(), "A");
  EXPECT_EQ(list.Items(2)->WrapAfter(), flow::waForce);
  std::vector<std::string> tabOrder;
  for (const tk::TWinControl* c : panel->TabList()) tabOrder.push_back(c->Name());
  EXPECT_EQ(tabOrder, (std::vector<std::string>{"C", "B", "A"}));
}

// Positions that collide or point past the siblings: the first free place at or after the one
// named, in ascending order of position.
TEST_F(ComponentReader, CollidingPositionsTakeTheNextFreePlace) {
  // In the list, B and C both ask for 0: B is read first and takes it, C moves on to 1, and A,
  // asking for 5, comes last at place 2. In the tab order A asks for 7 and C stores no position at
  // all, yet the outcome is the same.
  Read(
      "object Form1: TForm\n"
      "  object Panel: TFlowPanel\n"
      "    ControlList = <\n"
      "      item\n        Control = A\n        Index = 5\n      end\n"
      "      item\n        Control = B\n        Index = 0\n      end\n"
      "      item\n        Control = C\n        Index = 0\n      end>\n"
      "    object A: TButton\n      TabOrder = 7\n    end\n"
      "    object B: TButton\n      TabOrder = 0\n    end\n"
      "    object C: TButton\n    end\n"
      "  end\n"
      "end\n");
  auto* panel = dynamic_cast<flow::TFlowPanel*>(form_->FindComponent("Panel"));
  ASSERT_NE(panel, nullptr);
  std::vector<std::string> entries, tabOrder;
  for (int i = 0; i < panel->ControlList().Count(); ++i)
    entries.push_back(panel->ControlList().Items(i)->Control()->Name());
  for (const tk::TWinControl* c : panel->TabList()) tabOrder.push_back(c->Name());
  EXPECT_EQ(entries, (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(tabOrder, (std::vector<std::string>{"B", "C", "A"}));
}

struct BadCase {
  const char* label;
  const char* body;  // objects inside "object Form1: TForm"
  const char* message;
};

class BadDefinitions : public ComponentReader, public testing::WithParamInterface<BadCase> {};

// Every bad definition fails with a message naming the line, and frees all it created.
TEST_P(BadDefinitions, FailCleanly) {
  // Keep is built before the faulty part is reached, so there is already a live component to free
  // when the read fails. The duplicate name case also relies on it.
  const std::string text = std::string(
                               "object Form1: TForm\n"
                               "  object Keep: TProbe\n"
                               "  end\n") +
                           GetParam().body + "end\n";
  try {
    Read(text);
    // Reached only if the read succeeds; it ends the test at once, so the checks below run only
    // after an EReadError.
    FAIL() << "read " << GetParam().label;
  } catch (const tk::EReadError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
  // The form belongs to the fixture and survives the failure, so the reader has to remove what it
  // added to it and also end its loading state.
  EXPECT_EQ(form_->ComponentCount(), 0);
  EXPECT_EQ(TProbe::alive, 0);
  EXPECT_FALSE(form_->IsLoading());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadDefinitions,
    testing::Values(
        BadCase{"unknown class", "  object L: TLabel\n  end\n",
                "line 4, column 3: unknown class 'TLabel'"},
        BadCase{"unknown property", "  object P: TProbe\n    Colour = 1\n  end\n",
                "line 5, column 5: unknown property 'Colour' of TProbe"},
        BadCase{"wrong value type", "  object P: TProbe\n    Left = 'ten'\n  end\n",
                "line 5, column 5: property Left of TProbe takes an integer, not string"},
        BadCase{"unknown enumeration value", "  object P: TProbe\n    Align = alMiddle\n  end\n",
                "line 5, column 5: property Align of TProbe 'alMiddle' is not a value of TAlign "
                "(alNone, alTop, "
                "alBottom, alLeft, alRight, alClient, alCustom)"},
        BadCase{"unknown set element",
                "  object P: TProbe\n    Anchors = [akLeft, akMiddle]\n  end\n",
                "line 5, column 5: property Anchors of TProbe 'akMiddle' is not an element of "
                "TAnchors (akLeft, "
                "akTop, akRight, akBottom)"},
        BadCase{"integer out of range", "  object P: TProbe\n    Width = 5000000000\n  end\n",
                "line 5, column 5: property Width of TProbe 5000000000 is out of range for a "
                "32-bit integer"},
        BadCase{"value the setter refuses", "  object F: TFlowPanel\n    BevelWidth = 0\n  end\n",
                "line 5, column 5: property BevelWidth of TFlowPanel: BevelWidth must be 1 or "
                "more, not 0"},
        BadCase{"reference to a missing component",
                "  object F: TFlowPanel\n    ControlList = <\n      item\n        Control = "
                "Button9\n      end>\n  end\n",
                "line 7, column 9: property Control names the component 'Button9', which does not "
                "exist"},
        BadCase{
            "collection expected", "  object F: TFlowPanel\n    ControlList = 3\n  end\n",
            "line 5, column 5: property ControlList of TFlowPanel takes a collection, not integer"},
        BadCase{"duplicate name", "  object Keep: TProbe\n  end\n",
                "line 4, column 3: A component named Keep already exists"}),
    formstest::LabelName<BadCase>);

struct HostileCase {
  const char* label;
  // Nothing is put in front of it, so positions in the message count from its own first line.
  const char* text;          // a whole definition
  const char* message;       // read as text
  // Only a fragment, because the binary message gives byte offsets where the text message gives
  // lines and columns.
  const char* binaryPhrase;  // in the message when read as a binary stream
};

class HostileDefinitions : public ComponentReader, public testing::WithParamInterface<HostileCase> {
 protected:
  // Reads the definition, which must fail, and checks that nothing stays alive.
  std::string Refusal(std::span<const uint8_t> bytes) {
    // Stays empty if the read succeeds, so the caller's comparison fails as well as the check
    // inside.
    std::string message;
    try {
      tk::ReadComponentFrom(bytes, *form_);
      // FAIL() cannot be used here: it returns without a value, and this function returns a
      // string. ADD_FAILURE records the failure and carries on.
      ADD_FAILURE() << "read " << GetParam().label;
    } catch (const tk::EReadError& e) {
      message = e.what();
    }
    EXPECT_EQ(form_->ComponentCount(), 0);
    EXPECT_EQ(TProbe::alive, 0);
    EXPECT_FALSE(form_->IsLoading());
    return message;
  }
};

// Definitions made to break the reader: refused in text and binary form, naming the fault and
// where it was read, with nothing left alive (and, under the sanitizers, no stale access).
TEST_P(HostileDefinitions, AreRefusedInTextAndBinary) {
  // The same form_ takes the text read, the binary read and the check in turn, so each refusal
  // must leave it fit for another attempt.
  const std::string text = GetParam().text;
  EXPECT_EQ(Refusal(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())),
            GetParam().message);
  // The binary form is made from the parsed text, so the parser and the binary writer must let
  // these faults through; it is the reader that has to refuse them.
  const std::vector<uint8_t> binary = tk::stream::writeBinary(tk::stream::parseText(text));
  const std::string fromBinary = Refusal(binary);
  // A search from the end limited to position 0 is a test for a prefix: the message must begin
  // with the byte position.
  EXPECT_EQ(fromBinary.rfind("byte ", 0), 0u) << fromBinary;
  EXPECT_NE(fromBinary.find(GetParam().binaryPhrase), std::string::npos) << fromBinary;
  // The checking route reports problems in its result where the reader throws, and here it need
  // only find at least one.
  EXPECT_FALSE(tk::CheckComponent(tk::stream::parseText(text), *form_).empty());
}

// A flow panel with B and C, whose ControlList is the given text.
#define PANEL_WITH(list)             \
  "object Form1: TForm\n"            \
  "  object P: TFlowPanel\n" list    \
  "    object B: TButton\n    end\n" \
  "    object C: TButton\n    end\n" \
  "  end\n"                          \
  "end\n"

INSTANTIATE_TEST_SUITE_P(
    Faults, HostileDefinitions,
    testing::Values(
        HostileCase{"list twice with positions",
                    PANEL_WITH("    ControlList = <\n"
                               "      item\n        Index = 1\n      end\n"
                               "      item\n        Index = 0\n      end>\n"
                               "    ControlList = <\n"
                               "      item\n      end>\n"),
                    "line 10, column 5: property ControlList of TFlowPanel is given twice (first "
                    "at line 3, column 5)",
                    "property ControlList of TFlowPanel is given twice (first at byte "},
        HostileCase{"list twice with references",
                    PANEL_WITH("    ControlList = <\n"
                               "      item\n        Control = B\n      end\n"
                               "      item\n        Control = C\n        Index = 0\n      end>\n"
                               "    ControlList = <\n"
                               "      item\n        Control = C\n      end>\n"),
                    "line 11, column 5: property ControlList of TFlowPanel is given twice (first "
                    "at line 3, column 5)",
                    "is given twice (first at byte "},
        HostileCase{"reference twice in one item",
                    PANEL_WITH("    ControlList = <\n"
                               "      item\n        Control = B\n        Control = C\n"
                               "      end>\n"),
                    "line 6, column 9: property Control of TFlowPanelControl is given twice "
                    "(first at line 5, column 9)",
                    "property Control of TFlowPanelControl is given twice"},
        HostileCase{"plain value twice",
                    "object Form1: TForm\n  object B: TButton\n    Left = 1\n    TabOrder = 0\n"
                    "    Left = 2\n  end\nend\n",
                    "line 5, column 5: property Left of TButton is given twice (first at line 3, "
                    "column 5)",
                    "property Left of TButton is given twice"},
        HostileCase{"one control in two panels' lists",
                    "object Form1: TForm\n"
                    "  object P1: TFlowPanel\n"
                    "    ControlList = <\n      item\n        Control = B\n      end>\n"
                    "    object B: TButton\n    end\n"
                    "  end\n"
                    "  object P2: TFlowPanel\n"
                    "    ControlList = <\n      item\n        Control = b\n      end>\n"
                    "  end\n"
                    "end\n",
                    "line 13, column 9: property Control: B is listed by both P1 (line 5, column "
                    "9) and P2; a control can be in one list only",
                    "B is listed by both P1 (byte "},
        HostileCase{"a child named as the root",
                    "object Form1: TForm\n  object FORM1: TButton\n  end\nend\n",
                    "line 2, column 3: A component named FORM1 already exists",
                    "A component named FORM1 already exists"},
        // The root's name matches without case as any other: the entry finds the form, which
        // cannot go into its own panel.
        HostileCase{"a reference to the root in another case",
                    PANEL_WITH("    ControlList = <\n      item\n        Control = form1\n"
                               "      end>\n"),
                    "line 5, column 9: property Control: Form1 cannot be listed by P, which lies "
                    "inside it",
                    "Form1 cannot be listed by P, which lies inside it"},
        HostileCase{"an unknown root class", "object Form1: TNoSuchClass\nend\n",
                    "line 1, column 1: unknown class 'TNoSuchClass' of the root object",
                    "unknown class 'TNoSuchClass' of the root object"},
        HostileCase{"a root that is no form", "object Button1: TButton\nend\n",
                    "line 1, column 1: the root object's class TButton does not derive from "
                    "TForm, the class it is read into",
                    "the root object's class TButton does not derive from TForm"}),
    formstest::LabelName<HostileCase>);

// The same control listed twice by one panel is no rival claim: it ends at its last entry,
// and the first is left empty.
TEST_F(ComponentReader, OnePanelMayListAControlTwice) {
  // Both spellings resolve to the same button, so the second entry takes it from the first.
  Read(
      PANEL_WITH("    ControlList = <\n"
                 "      item\n        Control = B\n      end\n"
                 "      item\n        Control = b\n      end>\n"));
  auto* panel = dynamic_cast<flow::TFlowPanel*>(form_->FindComponent("P"));
  ASSERT_NE(panel, nullptr);
  // The emptied entry keeps its place in the list; it is not removed.
  EXPECT_EQ(panel->ControlList().Count(), 2);
  // Referring to the button as b must not change the name it was given.
  EXPECT_EQ(form_->FindComponent("B")->Name(), "B");
  EXPECT_EQ(panel->ControlList().Items(0)->Control(), nullptr);
  EXPECT_EQ(panel->ControlList().Items(1)->Control(), form_->FindComponent("B"));
}

TEST_F(ComponentReader, CheckReportsEveryProblemAndFreesThePartialForm) {
  // The three faults lie on different levels: a property of the root, a value in a child, and a
  // child that cannot be created. Finding all of them shows that checking goes on past each one,
  // where a read would throw at the first.
  const auto problems = tk::CheckComponent(tk::stream::parseText("object Form1: TForm\n"
                                                                 "  Colour = 1\n"
                                                                 "  object P: TProbe\n"
                                                                 "    Left = True\n"
                                                                 "  end\n"
                                                                 "  object Q: TNothing\n"
                                                                 "  end\n"
                                                                 "end\n"),
                                           *form_);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0].Describe(), "line 2, column 3: unknown property 'Colour' of TForm");
  EXPECT_EQ(problems[1].Describe(),
            "line 4, column 5: property Left of TProbe takes an integer, not boolean");
  EXPECT_EQ(problems[2].Describe(), "line 6, column 3: unknown class 'TNothing'");
  // P could be created, so a probe did exist during the check and must be gone afterwards.
  EXPECT_EQ(TProbe::alive, 0);
  EXPECT_EQ(form_->ComponentCount(), 0);
}

// A definition made of faults gets a bounded report, and nothing it made stays.
TEST_F(ComponentReader, CheckStopsAfterAThousandProblems) {
  std::string text = "object Form1: TForm\n  object P: TProbe\n";
  // The names carry a number so that each line is an unknown property of its own, not the same
  // property given twice.
  for (int i = 0; i < 1200; ++i) text += "    Colour" + std::to_string(i) + " = 1\n";
  text += "  end\nend\n";
  const auto problems = tk::CheckComponent(tk::stream::parseText(text), *form_);
  // 1000 problems and one closing notice, although the text holds 1200 faults.
  ASSERT_EQ(problems.size(), 1001u);
  EXPECT_EQ(problems[999].Describe(),
            "line 1002, column 5: unknown property 'Colour999' of TProbe");
  // The notice is the last element and carries no position, unlike the problems before it.
  EXPECT_EQ(problems.back().Describe(), "stopped after 1000 problems");
  EXPECT_EQ(TProbe::alive, 0);
  EXPECT_EQ(form_->ComponentCount(), 0);
}

TEST_F(ComponentReader, BinaryFaultsNameTheByte) {
  // The four signature bytes fill offsets 0 to 3 and the length 5 is at offset 4. The class name
  // should then start at byte 5, but only T, F and o remain, which gives the 5 bytes needed and 3
  // left in the message.
  const std::vector<uint8_t> truncated = {'T', 'P', 'F', '0', 5, 'T', 'F', 'o'};
  try {
    tk::ReadComponentFrom(truncated, *form_);
    FAIL();
  } catch (const tk::EReadError& e) {
    EXPECT_STREQ(e.what(), "byte 5: truncated stream: class name needs 5 bytes, 3 left");
  }
}

// The app's definition as a Windows editor saves it: a byte-order mark, CRLF or LF line ends.
TEST_F(ComponentReader, ReadsTextWithAByteOrderMark) {
  for (const bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CRLF" : "LF");
    std::string text = "\xEF\xBB\xBF";
    // Each line feed becomes a carriage return and line feed in the CRLF pass; all other
    // characters are copied as they are.
    for (char c : formstest::AppFormText())
      text += c == '\n' && crlf ? std::string("\r\n") : std::string(1, c);
    // A new form for each pass, so the second read does not meet component names left by the
    // first. The created components go with it at the end of the pass.
    tk::TForm form(nullptr, tk::TCustomForm::CreateNewTag{});
    const auto created = tk::ReadComponentFrom(
        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), form);
    // The same count as for the plain text, so neither the mark nor the line ends cost an object.
    EXPECT_EQ(created.size(), 9u);
    EXPECT_EQ(form.Name(), "Form1");
  }
}

}  // namespace
