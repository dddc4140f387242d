// Random sequences of run-time operations on a flow panel, its children and its list, checked
// after every step against a small model: which controls are children, the entries in order,
// how many layout passes each operation must cause, and where every control must stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "flowpanel/flow_panel.h"
#include "random.h"
#include "reference_flow.h"
#include "toolkit/controls/button.h"

namespace {

using model::Random;

constexpr uint64_t kSeeds[] = {7, 424242, 0xC0FFEE};
constexpr int kSteps = 3000;
// Limits the controls alive at once, not the records: freed controls keep theirs.
constexpr size_t kMaxControls = 40;

// What the model knows of one control.
struct Record {
  // Null once the control is freed. The record itself stays, so its index serves as a lasting id
  // for childOrder_ and the entries.
  tk::TButton* control = nullptr;
  bool alive = true;
  bool child = false;
  bool visible = true;
  // Where the control is expected to stand, not merely what was last requested: a pass overwrites
  // left and top.
  int32_t left = 0, top = 0, width = 0, height = 0;
  int32_t space[5] = {0, 0, 0, 0, 0};  // left, top, right, bottom, around
};

struct Entry {
  int record = -1;  // -1: no control
  flow::TWrapAfter wrapAfter = flow::waAuto;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// Each operation acts on the real panel and then repeats its effect on childOrder_, entries_ and
// the records, calling ExpectPass when the panel should lay itself out. Check then compares the
// two sides. An operation that changes one side only shows up as a disagreement in the same step.
class PanelModel {
 public:
  explicit PanelModel(uint64_t seed) : rng_(seed) {
    panel_ = new flow::TFlowPanel(&root_);
    panel_->SetName("FlowPanel1");
    panel_->SetBounds(0, 0, width_, height_);
    // Passes caused by the set-up above are taken as the starting point, so the first step counts
    // only its own.
    passes_ = panel_->LayoutPassCount();
  }

  // Runs one random operation and checks the panel against the model. Returns a description
  // of the first disagreement, or an empty string.
  std::string Step() {
    // Cleared before each operation, since an operation that does nothing expects no pass and
    // leaves no description.
    expectedPasses_ = 0;
    lastOp_.clear();
    RunRandomOperation();
    return Check();
  }

  const std::string& LastOperation() const { return lastOp_; }

 private:
  // --- operations -------------------------------------------------------------------------

  void RunRandomOperation() {
    // Twenty equally likely draws, where a repeated case doubles the weight. An operation that
    // finds nothing to work on hands over to another one, mostly AddNew.
    switch (rng_.Between(0, 19)) {
      case 0:
      case 1:
        return AddNew();
      case 2:
        return Reattach();
      case 3:
        return Detach();
      case 4:
        return Free();
      case 5:
      case 6:
        return MoveEntry();
      case 7:
      case 8:
        return SetWrap();
      case 9:
        return AssignList();
      case 10:
        return ToggleVisible();
      case 11:
        return ChangeFlowSetting();
      case 12:
        return ChangeFrame();
      case 13:
        return ResizePanel();
      case 14:
        return UpdateBracket();
      case 15:
        return ResizeOrMoveChild();
      case 16:
        return ChangeSpacing();
      case 17:
        return ToggleDesigning();
      case 18:
        return ConnectEmptyEntry();
      default:
        return Realign();
    }
  }

  void AddNew() {
    // At the limit a control is freed instead. Free hands back to AddNew only when nothing is
    // alive, so the two cannot call each other forever.
    if (Alive() >= kMaxControls) return Free();
    const int id = NewRecord();
    Log("add new #", id);
    Attach(id);
  }

  void Reattach() {
    const int id = PickRecord([](const Record& r) { return r.alive && !r.child; });
    if (id < 0) return AddNew();
    Log("reattach #", id);
    Attach(id);
  }

  void Attach(int id) {
    records_[id].control->SetParent(panel_);
    BecomeChild(id);
    // Registering: already listed, else the first entry without a control, else a new one.
    if (std::none_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.record == id; })) {
      // A reused entry keeps its wrap rule: a control joining an empty entry with waForce is
      // followed by a forced break, while a new entry starts with waAuto.
      auto empty = std::find_if(entries_.begin(), entries_.end(),
                                [](const Entry& e) { return e.record < 0; });
      if (empty != entries_.end())
        empty->record = id;
      else
        entries_.push_back({id, flow::waAuto});
    }
    // Expected even inside an update bracket, which holds back only changes to entry rules and
    // positions.
    ExpectPass();
  }

  void BecomeChild(int id) {
    records_[id].child = true;
    // Appended in the order of attaching. Check compares this order with the panel's children, and
    // AssignList hands out entries by it.
    childOrder_.push_back(id);
  }

  void LeaveParent(int id) {
    records_[id].child = false;
    // The control must be a child here: for an id that is not found, erase would be given the end
    // iterator.
    childOrder_.erase(std::find(childOrder_.begin(), childOrder_.end(), id));
    for (size_t i = entries_.size(); i-- > 0;)
      if (entries_[i].record == id) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    // Its entry is gone, so the flow changes even when the control itself was hidden (a hidden
    // control still counts in a chain and its rule still forces a break).
    ExpectPass();
  }

  void Detach() {
    const int id = PickChild();
    if (id < 0) return AddNew();
    Log("detach #", id);
    // The control lives on without a parent and keeps its last place, so Reattach or
    // ConnectEmptyEntry can take it up later.
    records_[id].control->SetParent(nullptr);
    LeaveParent(id);
  }

  void Free() {
    // Takes children and loose controls alike; freeing a loose one expects no pass.
    const int id = PickRecord([](const Record& r) { return r.alive; });
    if (id < 0) return AddNew();
    Log("free #", id);
    // The control is deleted while still attached, so the panel has to drop the child and its
    // entry by itself; the model follows afterwards.
    delete records_[id].control;
    records_[id].control = nullptr;
    if (records_[id].child) LeaveParent(id);
    records_[id].alive = false;
  }

  void MoveEntry() {
    if (entries_.empty()) return AddNew();
    const int count = static_cast<int>(entries_.size());
    const int from = static_cast<int>(rng_.Between(0, count - 1));
    // Reaches past both ends on purpose. With 5 entries, 6 is expected to land at 4 and -2 at 0,
    // as the clamp below works out.
    const int to = static_cast<int>(rng_.Between(-2, count + 1));
    Log("move entry ", from, " to ", to);
    panel_->ControlList().Items(from)->SetIndex(to);
    const int target = std::clamp(to, 0, count - 1);
    // An entry that ends up where it was causes no pass, even if the requested index was out of
    // range.
    if (target == from) return;
    const Entry moved = entries_[static_cast<size_t>(from)];
    entries_.erase(entries_.begin() + from);
    // The target counts positions after the removal: moving 0 to 2 in A B C D gives B C A D.
    entries_.insert(entries_.begin() + target, moved);
    EntryChanged();
  }

  void SetWrap() {
    if (entries_.empty()) return AddNew();
    const int i = static_cast<int>(rng_.Between(0, static_cast<int64_t>(entries_.size()) - 1));
    const auto w = rng_.Pick<flow::TWrapAfter>(4);
    Log("wrap entry ", i, " = ", static_cast<int>(w));
    panel_->ControlList().Items(i)->SetWrapAfter(w);
    Entry& e = entries_[static_cast<size_t>(i)];
    // Setting the rule it already has must not lay anything out.
    if (e.wrapAfter == w) return;
    e.wrapAfter = w;
    EntryChanged();
  }

  void AssignList() {
    flow::TFlowPanelControlList source(nullptr);
    std::vector<Entry> rebuilt;
    // The source can be empty, shorter than the present list or up to three entries longer. Longer
    // ones leave entries without a control, which Attach and ConnectEmptyEntry then fill.
    const int64_t n = rng_.Between(0, static_cast<int64_t>(entries_.size()) + 3);
    for (int64_t i = 0; i < n; ++i) {
      const auto w = rng_.Pick<flow::TWrapAfter>(4);
      source.Add()->SetWrapAfter(w);
      rebuilt.push_back({-1, w});
    }
    Log("assign a list of ", n);
    panel_->SetControlList(source);
    // The rules come from the source; the children are listed again in child order.
    for (int id : childOrder_) {
      // With three children and a source of two rules, the first two children take those rules and
      // the third gets a new waAuto entry.
      auto empty =
          std::find_if(rebuilt.begin(), rebuilt.end(), [](const Entry& e) { return e.record < 0; });
      if (empty != rebuilt.end())
        empty->record = id;
      else
        rebuilt.push_back({id, flow::waAuto});
    }
    // The old entries go entirely, along with their rules; only the children carry over.
    entries_ = rebuilt;
    ExpectPass();
  }

  void ToggleVisible() {
    // Loose controls are toggled too. Their change shows in the layout only once they are
    // attached.
    const int id = PickRecord([](const Record& r) { return r.alive; });
    if (id < 0) return AddNew();
    Record& r = records_[id];
    Log("visible #", id, " = ", !r.visible);
    r.visible = !r.visible;
    r.control->SetVisible(r.visible);
    if (r.child) ExpectPass();
  }

  void ChangeFlowSetting() {
    switch (rng_.Between(0, 2)) {
      case 0: {
        const auto v = rng_.Pick<flow::TFlowStyle>(8);
        Log("style ", static_cast<int>(v));
        panel_->SetFlowStyle(v);
        // The comparison has to come before the new value is stored; drawing the current value
        // again must cause no pass.
        if (v != style_) ExpectPass();
        style_ = v;
        break;
      }
      case 1: {
        const auto v = rng_.Pick<flow::TTextLayout>(3);
        Log("layout ", static_cast<int>(v));
        panel_->SetFlowLayout(v);
        if (v != layout_) ExpectPass();
        layout_ = v;
        break;
      }
      default: {
        const bool v = rng_.Chance(70);
        Log("autowrap ", v);
        panel_->SetAutoWrap(v);
        if (v != autoWrap_) ExpectPass();
        autoWrap_ = v;
        break;
      }
    }
  }

  void ChangeFrame() {
    // Calls the setter through a member pointer and compares with the model's old value before
    // storing. A changed value expects a pass even if the frame stays as thick, as when the bevel
    // width changes while both bevels are bvNone.
    auto change = [&](auto& field, auto value, auto set) {
      (panel_->*set)(value);
      if (field != value) ExpectPass();
      field = value;
    };
    switch (rng_.Between(0, 3)) {
      case 0: {
        const auto v = static_cast<int32_t>(rng_.Between(0, 6));
        Log("border width ", v);
        return change(borderWidth_, v, &flow::TFlowPanel::SetBorderWidth);
      }
      case 1: {
        const auto v = static_cast<int32_t>(rng_.Between(1, 4));
        Log("bevel width ", v);
        return change(bevelWidth_, v, &flow::TFlowPanel::SetBevelWidth);
      }
      case 2: {
        const auto v = rng_.Pick<tk::TBevelCut>(4);
        Log("bevel outer ", static_cast<int>(v));
        return change(bevelOuter_, v, &flow::TFlowPanel::SetBevelOuter);
      }
      default: {
        const auto v = rng_.Pick<tk::TBevelCut>(4);
        Log("bevel inner ", static_cast<int>(v));
        return change(bevelInner_, v, &flow::TFlowPanel::SetBevelInner);
      }
    }
  }

  void ResizePanel() {
    // Keeping the size leaves at most a move of the panel, which must not cause a pass.
    const bool keepSize = rng_.Chance(25);
    // Sizes go down to zero, where the frame, up to 6 + 4 + 4 = 14 on each side, leaves no room
    // inside.
    const auto w = keepSize ? width_ : static_cast<int32_t>(rng_.Between(0, 700));
    const auto h = keepSize ? height_ : static_cast<int32_t>(rng_.Between(0, 500));
    const auto x = static_cast<int32_t>(rng_.Between(0, 30));
    Log("panel bounds ", x, ",0 ", w, "x", h);
    panel_->SetBounds(x, 0, w, h);
    // The area is the client rectangle, so only a size change matters.
    if (w != width_ || h != height_) ExpectPass();
    width_ = w;
    height_ = h;
  }

  void UpdateBracket() {
    // At depth 0 this always begins a bracket. At depth 3 it either ends one or does nothing, and
    // then no pass is expected.
    if (updateDepth_ > 0 && rng_.Chance(50)) {
      Log("end update");
      panel_->Updated();
      // Only the outermost end lays out: after a rule change at depth 2 the first end expects
      // nothing and the second one pass. The flag stays set if another operation lays the panel
      // out meanwhile, so the pass at the end is still expected.
      if (--updateDepth_ == 0 && entryPending_) {
        entryPending_ = false;
        ExpectPass();
      }
    } else if (updateDepth_ < 3) {
      Log("begin update");
      panel_->Updating();
      ++updateDepth_;
    }
  }

  void ResizeOrMoveChild() {
    const int id = PickRecord([](const Record& r) { return r.alive; });
    if (id < 0) return AddNew();
    Record& r = records_[id];
    const bool moveOnly = rng_.Chance(30);
    const auto l = static_cast<int32_t>(rng_.Between(-50, 500));
    const auto t = static_cast<int32_t>(rng_.Between(-50, 500));
    const auto w = moveOnly ? r.width : Size();
    const auto h = moveOnly ? r.height : Size();
    Log("bounds #", id, " ", l, ",", t, " ", w, "x", h);
    r.control->SetBounds(l, t, w, h);
    // A child that is only moved stays where it was put until the next pass brings it back. When
    // the size changes too, Check applies the pass after the values below are stored, so the
    // flow's position wins.
    if (r.child && (w != r.width || h != r.height)) ExpectPass();
    r.left = l;
    r.top = t;
    r.width = w;
    r.height = h;
  }

  void ChangeSpacing() {
    const int id = PickRecord([](const Record& r) { return r.alive; });
    if (id < 0) return AddNew();
    Record& r = records_[id];
    // The number is also the index into Record::space, so the cases below must keep its order.
    const auto side = static_cast<int>(rng_.Between(0, 4));
    const auto v = static_cast<int32_t>(rng_.Between(0, 6));
    Log("spacing #", id, " side ", side, " = ", v);
    tk::TControlBorderSpacing& s = r.control->BorderSpacing();
    switch (side) {
      case 0:
        s.SetLeft(v);
        break;
      case 1:
        s.SetTop(v);
        break;
      case 2:
        s.SetRight(v);
        break;
      case 3:
        s.SetBottom(v);
        break;
      default:
        s.SetAround(v);
        break;
    }
    if (r.child && r.space[side] != v) ExpectPass();
    r.space[side] = v;
  }

  void ToggleDesigning() {
    // The reference layout gets this flag as well, so positions are checked in both modes.
    designing_ = !designing_;
    Log("designing ", designing_);
    panel_->SetDesigning(designing_);  // lays the panel out again
    ExpectPass();
  }

  void ConnectEmptyEntry() {
    auto empty =
        std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.record < 0; });
    // Without an empty entry, assigning a list is tried instead, which may create some for later
    // steps.
    if (empty == entries_.end()) return AssignList();
    int id = PickRecord([](const Record& r) { return r.alive && !r.child; });
    // Prefers a loose control and makes a new one only when there is none and the limit allows it.
    // NewRecord does not touch entries_, so the iterator found above stays valid.
    if (id < 0) {
      if (Alive() >= kMaxControls) return Free();
      id = NewRecord();
    }
    const int index = static_cast<int>(empty - entries_.begin());
    Log("connect entry ", index, " to #", id);
    // Connecting a control to an entry also makes it a child of the panel, so the model adds it to
    // childOrder_ without a new entry.
    panel_->ControlList().Items(index)->SetControl(records_[id].control);
    empty->record = id;
    BecomeChild(id);
    ExpectPass();
  }

  void Realign() {
    Log("realign");
    panel_->Realign();
    ExpectPass();
  }

  // --- model bookkeeping -------------------------------------------------------------------

  int32_t Size() { return static_cast<int32_t>(rng_.Chance(8) ? 0 : rng_.Between(1, 150)); }

  int NewRecord() {
    Record r;
    // Owned by root_, so controls still alive at the end go with the model, attached or not.
    r.control = new tk::TButton(&root_);
    r.width = Size();
    r.height = Size();
    r.left = static_cast<int32_t>(rng_.Between(-20, 300));
    r.top = static_cast<int32_t>(rng_.Between(-20, 300));
    r.visible = rng_.Chance(80);
    r.control->SetBounds(r.left, r.top, r.width, r.height);
    r.control->SetVisible(r.visible);
    if (rng_.Chance(25)) {
      for (int32_t& s : r.space) s = static_cast<int32_t>(rng_.Between(0, 5));
      tk::TControlBorderSpacing& s = r.control->BorderSpacing();
      s.SetLeft(r.space[0]);
      s.SetTop(r.space[1]);
      s.SetRight(r.space[2]);
      s.SetBottom(r.space[3]);
      s.SetAround(r.space[4]);
    }
    // This may reallocate records_, so a reference to a record must not be held across a call to
    // NewRecord.
    records_.push_back(r);
    return static_cast<int>(records_.size()) - 1;
  }

  size_t Alive() const {
    return static_cast<size_t>(
        std::count_if(records_.begin(), records_.end(), [](const Record& r) { return r.alive; }));
  }

  template <class Pred>
  int PickRecord(Pred pred) {
    // Collects the matching ids first, so each is equally likely; returns -1 when none match,
    // which callers must test before indexing.
    std::vector<int> ids;
    for (size_t i = 0; i < records_.size(); ++i)
      if (pred(records_[i])) ids.push_back(static_cast<int>(i));
    if (ids.empty()) return -1;
    return ids[static_cast<size_t>(rng_.Between(0, static_cast<int64_t>(ids.size()) - 1))];
  }
  int PickChild() {
    return PickRecord([](const Record& r) { return r.alive && r.child; });
  }

  // Entry rules and positions are laid out at once, or when the update bracket ends.
  void EntryChanged() {
    // Inside a bracket the change is only noted, and UpdateBracket expects the pass at the
    // outermost end.
    if (updateDepth_ > 0)
      entryPending_ = true;
    else
      ExpectPass();
  }
  // Set to one, not added to: an operation with several effects must still lay out just once.
  void ExpectPass() { expectedPasses_ = 1; }

  template <class... Args>
  void Log(const Args&... args) {
    std::ostringstream os;
    (os << ... << args);
    lastOp_ = os.str();
  }

  int64_t Frame() const {
    // The thickness on one side: border 3, bevel width 2, a raised outer bevel and no inner one
    // give 5.
    return int64_t{borderWidth_} + (bevelOuter_ != tk::bvNone ? bevelWidth_ : 0) +
           (bevelInner_ != tk::bvNone ? bevelWidth_ : 0);
  }

  // Where a pass puts every placed control now.
  void ApplyPass() {
    // The pass itself is still expected and counted; it just moves nothing.
    if (childOrder_.empty()) return;  // an empty panel returns at once
    reference::Settings s;
    s.area = reference::Inset({0, 0, width_, height_}, Frame());
    s.style = style_;
    s.layout = layout_;
    s.autoWrap = autoWrap_;
    s.designing = designing_;
    std::vector<reference::Control> list;
    // Entries without a control are passed on too, so placed[i] belongs to entries_[i].
    for (const Entry& e : entries_) {
      reference::Control c;
      c.wrapAfter = e.wrapAfter;
      c.present = e.record >= 0;
      if (c.present) {
        const Record& r = records_[e.record];
        c.visible = r.visible;
        c.width = r.width;
        c.height = r.height;
        c.spaceLeft = r.space[0];
        c.spaceTop = r.space[1];
        c.spaceRight = r.space[2];
        c.spaceBottom = r.space[3];
        c.around = r.space[4];
      }
      list.push_back(c);
    }
    const auto placed = reference::FlowPlacements(s, list);
    // A control the reference gives no place keeps its recorded position, and Check expects it to
    // stay there.
    for (size_t i = 0; i < entries_.size(); ++i)
      if (placed[i]) {
        records_[entries_[i].record].left = placed[i]->left;
        records_[entries_[i].record].top = placed[i]->top;
      }
  }

  // --- checking ----------------------------------------------------------------------------

  std::string Check() {
    std::ostringstream err;
    // The count since the previous check, so passes made by one step are never charged to the
    // next.
    const uint64_t passes = panel_->LayoutPassCount() - passes_;
    passes_ = panel_->LayoutPassCount();
    if (passes != expectedPasses_)
      err << passes << " layout passes, expected " << expectedPasses_ << "; ";
    // Depends on the expected count, not the measured one, so the model stays independent of the
    // panel. It must come before the positions are compared.
    if (expectedPasses_ > 0) ApplyPass();

    // Children: exactly the model's, in the model's order.
    const auto& children = panel_->Children();
    bool sameChildren = children.size() == childOrder_.size();
    for (size_t i = 0; sameChildren && i < children.size(); ++i)
      sameChildren = children[i] == records_[childOrder_[i]].control;
    if (!sameChildren) err << "children differ from the model; ";

    // Entries: the model's, in order; so every child has exactly one and none names a freed
    // control.
    const flow::TFlowPanelControlList& list = panel_->ControlList();
    if (list.Count() != static_cast<int>(entries_.size())) {
      err << list.Count() << " entries, expected " << entries_.size() << "; ";
    } else {
      for (int i = 0; i < list.Count(); ++i) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        const tk::TControl* want = e.record < 0 ? nullptr : records_[e.record].control;
        if (list.Items(i)->Control() != want || list.Items(i)->WrapAfter() != e.wrapAfter)
          err << "entry " << i << " differs; ";
      }
    }
    for (int id : childOrder_) {
      // Checks the model itself: LeaveParent removes one entry per child, so a second entry would
      // outlive its control.
      const int n = static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                                   [&](const Entry& e) { return e.record == id; }));
      if (n != 1) err << "model: child #" << id << " has " << n << " entries; ";
    }

    // Every control where the model says: placed by the last pass, or left where it was.
    for (size_t id = 0; id < records_.size(); ++id) {
      const Record& r = records_[id];
      // Freed records have no control left to ask.
      if (!r.alive) continue;
      const tk::TButton* c = r.control;
      if (c->Left() != r.left || c->Top() != r.top || c->Width() != r.width ||
          c->Height() != r.height)
        err << "#" << id << " at " << c->Left() << "," << c->Top() << " " << c->Width() << "x"
            << c->Height() << ", expected " << r.left << "," << r.top << " " << r.width << "x"
            << r.height << "; ";
    }
    return err.str();
  }

  Random rng_;
  // Owns the panel and all the buttons, and frees them when the model is destroyed.
  tk::TComponent root_{nullptr};
  flow::TFlowPanel* panel_ = nullptr;
  std::vector<Record> records_;
  std::vector<int> childOrder_;
  std::vector<Entry> entries_;
  // From here to designing_ the values must match a new panel's state, apart from the size, which
  // the constructor applies. Otherwise the first change would expect a pass wrongly, or miss one.
  flow::TFlowStyle style_ = flow::fsLeftRightTopBottom;
  flow::TTextLayout layout_ = flow::tlTop;
  bool autoWrap_ = true;
  int32_t borderWidth_ = 0, bevelWidth_ = 1;
  tk::TBevelCut bevelOuter_ = tk::bvRaised, bevelInner_ = tk::bvNone;
  int32_t width_ = 302, height_ = 150;
  bool designing_ = false;
  int updateDepth_ = 0;
  bool entryPending_ = false;
  uint64_t passes_ = 0;
  uint64_t expectedPasses_ = 0;
  std::string lastOp_;
};

TEST(PanelOperationsModel, RandomOperationsKeepTheInvariants) {
  for (uint64_t seed : kSeeds) {
    // Each seed starts with a new panel and an empty model, so a failure is reproduced by its seed
    // and step alone.
    PanelModel model(seed);
    for (int step = 0; step < kSteps; ++step) {
      const std::string problem = model.Step();
      ASSERT_TRUE(problem.empty()) << "seed " << seed << " step " << step << " ("
                                   << model.LastOperation() << "): " << problem;
    }
  }
}

}  // namespace

// Found by the model: a hidden child's entry shapes the flow, so removing or freeing it must
// re-flow the rest even though the container asks for no pass when a hidden child leaves.
TEST(PanelOperationsModel, RemovingAHiddenChildReflows) {
  // A control leaves the panel in two ways, by being freed and by losing its parent; both must
  // close the gap.
  for (const bool free : {false, true}) {
    tk::TComponent root(nullptr);
    auto* panel = new flow::TFlowPanel(&root);
    // Without the outer bevel the flow starts at 0,0, and 302 holds all three buttons of 75 in one
    // row, so only the rule can cause a break.
    panel->SetBevelOuter(tk::bvNone);
    panel->SetBounds(0, 0, 302, 150);
    std::vector<tk::TButton*> b;
    for (int i = 0; i < 3; ++i) {
      b.push_back(new tk::TButton(&root));
      b.back()->SetBounds(0, 0, 75, 25);
      b.back()->SetParent(panel);
    }
    b[1]->SetVisible(false);
    panel->ControlList().Items(1)->SetWrapAfter(flow::waForce);
    ASSERT_EQ(b[2]->BoundsRect(), (tk::TRect{0, 25, 75, 50})) << "the hidden entry forces a break";
    if (free)
      delete b[1];
    else
      b[1]->SetParent(nullptr);
    // With the entry gone, its rule no longer breaks the row, and the last button moves up beside
    // the first, from 75 to 150.
    EXPECT_EQ(b[2]->BoundsRect(), (tk::TRect{75, 0, 150, 25})) << (free ? "freed" : "removed");
  }
}
