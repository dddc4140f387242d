/*
 * Builds a window whose buttons change the settings of a flow panel while it runs. The constructor
 * binds the fields to the components of the stored definition, then Connect gives the buttons
 * their actions, so the components must exist by then. An action that changes something ends in
 * ShowSettings, directly or through SetNumber, Select or SetFrame. ShowSettings writes the
 * captions from the panel's current values, so most settings are held by the panel alone. The form
 * itself keeps only what it cannot read back: the selected index, the plain captions, the frame
 * kind and the settings to return to.
 */
#include "examples/gallery/gallery_form.h"

#include <algorithm>
#include <iterator>

TGalleryForm* GalleryForm = nullptr;

namespace {

// Indexed by the numeric value of the flow style, so the order must be that of the enumerators;
// the asserts below check only the number of entries. The same goes for the next three tables.
constexpr const char* kStyles[] = {"left-right, top-bottom", "right-left, top-bottom",
                                   "left-right, bottom-top", "right-left, bottom-top",
                                   "top-bottom, left-right", "bottom-top, left-right",
                                   "top-bottom, right-left", "bottom-top, right-left"};
constexpr const char* kLayouts[] = {"top", "center", "bottom"};
// Names both the justification and the row distribution, which is why its size is checked against
// two counts.
constexpr const char* kShares[] = {"start",         "center",       "end",
                                   "space between", "space around", "space evenly"};
constexpr const char* kWraps[] = {"auto", "force", "avoid", "forbid"};
static_assert(std::size(kStyles) == flow::kFlowStyleCount);
static_assert(std::size(kLayouts) == flow::kTextLayoutCount);
static_assert(std::size(kShares) == flow::kFlowJustifyCount);
static_assert(std::size(kShares) == flow::kRowDistributionCount);
static_assert(std::size(kWraps) == flow::kWrapAfterCount);
// Indexed by frame_. The frame button cycles through as many kinds as there are entries here, so a
// new entry also needs its bevels and border in SetFrame.
const char* const kFrames[] = {"none", "raised bevel", "border and two bevels"};

// The next value of an enumeration of count values, wrapping round.
template <int Count, class E>
E Next(E value) {
  // Relies on values that run from 0 to Count - 1 without gaps: with four values, 3 becomes (3 +
  // 1) % 4 = 0.
  return static_cast<E>((static_cast<int>(value) + 1) % Count);
}

constexpr int32_t kGapStep = 2;

}  // namespace

TGalleryForm::TGalleryForm(tk::TComponent* owner) : tk::TForm(owner, CreateNewTag{}) {
  // The names are what ties a field to a component, so a field and its component must be renamed
  // together. The fields are still null here.
  PublishField("Flow", Flow);
  PublishField("Settings", Settings);
  PublishField("StyleButton", StyleButton);
  PublishField("LayoutButton", LayoutButton);
  PublishField("JustifyButton", JustifyButton);
  PublishField("DistributionButton", DistributionButton);
  PublishField("GapLess", GapLess);
  PublishField("GapButton", GapButton);
  PublishField("GapMore", GapMore);
  PublishField("RowGapLess", RowGapLess);
  PublishField("RowGapButton", RowGapButton);
  PublishField("RowGapMore", RowGapMore);
  PublishField("MaxLess", MaxLess);
  PublishField("MaxButton", MaxButton);
  PublishField("MaxMore", MaxMore);
  PublishField("BalancedButton", BalancedButton);
  PublishField("AutoWrapButton", AutoWrapButton);
  PublishField("FrameButton", FrameButton);
  PublishField("SelectButton", SelectButton);
  PublishField("WrapButton", WrapButton);
  PublishField("VisibleButton", VisibleButton);
  PublishField("ResetButton", ResetButton);
  InitInheritedComponent();
  // Has to come last: Connect dereferences Flow and the buttons, which are null until the
  // definition has been read.
  Connect();
}

void TGalleryForm::Connect() {
  flow::TFlowPanel& f = *Flow;
  // Taken before a button can change anything, so that Reset has the stored values to go back to.
  stored_ = f.Settings();
  // items_ and captions_ grow together, so one index serves both. Entries without a control are
  // skipped, so an index into items_ need not be the entry's index in the list; the code that
  // needs the entry looks it up with IndexOfControl.
  for (int i = 0; i < f.ControlList().Count(); ++i) {
    tk::TControl* c = f.ControlList().Items(i)->Control();
    if (c == nullptr) continue;
    items_.push_back(c);
    // Kept apart because Select puts brackets round the caption that the control shows.
    captions_.push_back(c->Caption());
    const int index = static_cast<int>(items_.size()) - 1;
    c->OnClick = [this, index](tk::TControl&) { Select(index); };
  }

  StyleButton->OnClick = [this](tk::TControl&) {
    Flow->SetFlowStyle(Next<flow::kFlowStyleCount>(Flow->FlowStyle()));
    ShowSettings();
  };
  LayoutButton->OnClick = [this](tk::TControl&) {
    Flow->SetFlowLayout(Next<flow::kTextLayoutCount>(Flow->FlowLayout()));
    ShowSettings();
  };
  JustifyButton->OnClick = [this](tk::TControl&) {
    Flow->SetFlowJustify(Next<flow::kFlowJustifyCount>(Flow->FlowJustify()));
    ShowSettings();
  };
  DistributionButton->OnClick = [this](tk::TControl&) {
    Flow->SetRowDistribution(Next<flow::kRowDistributionCount>(Flow->RowDistribution()));
    ShowSettings();
  };
  // The minus and plus buttons step a number; the one between them sets it to 0.
  auto number = [this](tk::TButton* less, tk::TButton* reset, tk::TButton* more, Number n) {
    // n is captured by value, since the parameters of this helper are gone when a click arrives.
    less->OnClick = [this, n](tk::TControl&) { SetNumber(n, GetNumber(n) - NumberStep(n)); };
    reset->OnClick = [this, n](tk::TControl&) { SetNumber(n, 0); };
    more->OnClick = [this, n](tk::TControl&) { SetNumber(n, GetNumber(n) + NumberStep(n)); };
  };
  number(GapLess, GapButton, GapMore, Number::kControlGap);
  number(RowGapLess, RowGapButton, RowGapMore, Number::kRowGap);
  number(MaxLess, MaxButton, MaxMore, Number::kMaxPerRow);
  BalancedButton->OnClick = [this](tk::TControl&) {
    Flow->SetBalancedRows(!Flow->BalancedRows());
    ShowSettings();
  };
  AutoWrapButton->OnClick = [this](tk::TControl&) {
    Flow->SetAutoWrap(!Flow->AutoWrap());
    ShowSettings();
  };
  FrameButton->OnClick = [this](tk::TControl&) {
    // The kinds run 0, 1, 2 and then 0 again. As frame_ starts at 1, the first click gives kind 2.
    SetFrame((frame_ + 1) % static_cast<int>(std::size(kFrames)));
  };
  SelectButton->OnClick = [this](tk::TControl&) {
    // Without items the remainder would divide by zero.
    if (!items_.empty()) Select((selected_ + 1) % static_cast<int>(items_.size()));
  };
  WrapButton->OnClick = [this](tk::TControl&) {
    if (items_.empty()) return;
    const int entry = Flow->ControlList().IndexOfControl(items_[static_cast<size_t>(selected_)]);
    // A control that is not in the list has no rule to change.
    if (entry < 0) return;
    flow::TFlowPanelControl& e = *Flow->ControlList().Items(entry);
    e.SetWrapAfter(Next<flow::kWrapAfterCount>(e.WrapAfter()));
    ShowSettings();
  };
  VisibleButton->OnClick = [this](tk::TControl&) {
    if (items_.empty()) return;
    tk::TControl& c = *items_[static_cast<size_t>(selected_)];
    // A hidden control stays in items_, so it can still be selected with the select button and
    // shown again.
    c.SetVisible(!c.Visible());
    ShowSettings();
  };
  ResetButton->OnClick = [this](tk::TControl&) { Reset(); };
  // Marks the first item and, through ShowSettings, gives the settings buttons their first
  // captions.
  Select(0);
}

int32_t TGalleryForm::GetNumber(Number n) const {
  switch (n) {
    case Number::kControlGap:
      return Flow->ControlGap();
    case Number::kRowGap:
      return Flow->RowGap();
    case Number::kMaxPerRow:
      return Flow->MaxControlsPerRow();
  }
  return 0;
}

int32_t TGalleryForm::NumberStep(Number n) {
  // The limit moves by 1 so that each count can be reached; the gaps move by kGapStep.
  return n == Number::kMaxPerRow ? 1 : kGapStep;
}

void TGalleryForm::SetNumber(Number n, int32_t value) {
  // A minus click at a gap of 0 asks for -2 and gets 0. For the limit 0 means none, so a minus
  // click at 1 removes the limit.
  value = std::max(0, value);
  switch (n) {
    case Number::kControlGap:
      Flow->SetControlGap(value);
      break;
    case Number::kRowGap:
      Flow->SetRowGap(value);
      break;
    case Number::kMaxPerRow:
      Flow->SetMaxControlsPerRow(value);
      break;
  }
  ShowSettings();
}

void TGalleryForm::Select(int index) {
  selected_ = index;
  // Rewriting all the captions also takes the brackets off the item selected before, wherever it
  // was.
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->SetCaption(static_cast<int>(i) == index ? "[" + captions_[i] + "]" : captions_[i]);
  ShowSettings();
}

void TGalleryForm::SetFrame(int kind) {
  frame_ = kind;
  // Kind 1 is one outer bevel of width 1, a frame of 1 in all. Kind 2 is a border of 8 with an
  // outer and an inner bevel of 2 each, 12 in all.
  Flow->SetBevelOuter(kind == 0 ? tk::bvNone : tk::bvRaised);
  Flow->SetBevelInner(kind == 2 ? tk::bvLowered : tk::bvNone);
  Flow->SetBevelWidth(kind == 2 ? 2 : 1);
  Flow->SetBorderWidth(kind == 2 ? 8 : 0);
  ShowSettings();
}

void TGalleryForm::Reset() {
  flow::TFlowPanel& f = *Flow;
  {
    // One pass for all the rules.
    tk::CollectionUpdateGuard update(f.ControlList());
    for (int i = 0; i < f.ControlList().Count(); ++i)
      f.ControlList().Items(i)->SetWrapAfter(flow::waAuto);
  }
  for (tk::TControl* c : items_) c->SetVisible(true);
  f.SetSettings(stored_);
  // Goes through SetFrame so that frame_, which the caption is taken from, agrees with the panel.
  SetFrame(1);
  Select(0);
}

bool TGalleryForm::ApplyPreset(const std::string& name) {
  // Nothing is set back here or in the other presets: each changes only the values it names, so
  // two presets applied in a row combine.
  if (name == "classic") return true;
  flow::TFlowPanel& f = *Flow;
  if (name == "centred") {
    f.SetFlowJustify(flow::fjCenter);
    f.SetFlowLayout(flow::tlCenter);
    f.SetBalancedRows(true);
    f.SetControlGap(10);
    f.SetRowGap(10);
  } else if (name == "columns") {
    f.SetFlowStyle(flow::fsTopBottomRightLeft);
    f.SetFlowJustify(flow::fjSpaceEvenly);
    f.SetRowDistribution(flow::rdCenter);
    SetFrame(2);
  } else if (name == "limited") {
    // A forbidden chain of four under a limit of three: its row holds all four.
    f.SetMaxControlsPerRow(3);
    f.SetFlowJustify(flow::fjSpaceBetween);
    f.SetRowDistribution(flow::rdSpaceEvenly);
    // Entry 9 is tied to 10, 10 to 11 and 11 to 12, so three rules make the chain of four. The
    // fixed indexes rely on the stored definition having that many controls.
    for (int entry : {9, 10, 11}) f.ControlList().Items(entry)->SetWrapAfter(flow::waForbid);
    items_[4]->SetVisible(false);
    // Selects the hidden item, so that the visible button reads "no" and one click brings the item
    // back.
    Select(4);
  } else {
    // Reached before anything has been changed, so an unknown name leaves the panel as it was.
    return false;
  }
  // The branches call the panel's setters directly, which leaves the captions behind until this
  // call.
  ShowSettings();
  return true;
}

void TGalleryForm::ShowSettings() {
  const flow::TFlowPanel& f = *Flow;
  StyleButton->SetCaption(std::string("Style: ") + kStyles[static_cast<int>(f.FlowStyle())]);
  LayoutButton->SetCaption(std::string("Row alignment: ") +
                           kLayouts[static_cast<int>(f.FlowLayout())]);
  JustifyButton->SetCaption(std::string("Justify: ") + kShares[static_cast<int>(f.FlowJustify())]);
  DistributionButton->SetCaption(std::string("Distribution: ") +
                                 kShares[static_cast<int>(f.RowDistribution())]);
  GapButton->SetCaption("Control gap: " + std::to_string(f.ControlGap()));
  RowGapButton->SetCaption("Row gap: " + std::to_string(f.RowGap()));
  MaxButton->SetCaption(f.MaxControlsPerRow() == 0
                            ? std::string("Max per row: no limit")
                            : "Max per row: " + std::to_string(f.MaxControlsPerRow()));
  BalancedButton->SetCaption(std::string("Balanced rows: ") + (f.BalancedRows() ? "on" : "off"));
  AutoWrapButton->SetCaption(std::string("Auto wrap: ") + (f.AutoWrap() ? "on" : "off"));
  FrameButton->SetCaption(std::string("Frame: ") + kFrames[frame_]);
  // The remaining captions describe the selected item, and selected_ is no valid index when there
  // are none.
  if (items_.empty()) return;
  const tk::TControl* c = items_[static_cast<size_t>(selected_)];
  // Uses the kept caption, because the control's own has the selection brackets.
  SelectButton->SetCaption("Selected: " + captions_[static_cast<size_t>(selected_)] + " (next)");
  const int entry = f.ControlList().IndexOfControl(c);
  const flow::TWrapAfter wrap =
      entry >= 0 ? f.ControlList().Items(entry)->WrapAfter() : flow::waAuto;
  WrapButton->SetCaption(std::string("Wrap after: ") + kWraps[static_cast<int>(wrap)]);
  VisibleButton->SetCaption(std::string("Visible: ") + (c->Visible() ? "yes" : "no"));
}
