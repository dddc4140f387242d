#include "flowpanel/flow_panel.h"

#include <algorithm>
#include <string>

#include "toolkit/core/exceptions.h"

namespace flow {

namespace {

// Marks the panel's own edits of its list for the scope.
class ListingGuard {
 public:
  explicit ListingGuard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~ListingGuard() { flag_ = was_; }
  ListingGuard(const ListingGuard&) = delete;
  ListingGuard& operator=(const ListingGuard&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

TCustomFlowPanel::TCustomFlowPanel(tk::TComponent* owner)
    : tk::TCustomPanel(owner), controlList_(std::make_unique<TFlowPanelControlList>(this)) {}

TCustomFlowPanel::~TCustomFlowPanel() {
  // The panel's own tear-down runs first; the list goes after it, so the removal of every
  // child during the tear-down still finds its entry.
  TearDownWinControl();
}

void TCustomFlowPanel::SetControlList(const TFlowPanelControlList& source) {
  {
    ListingGuard listing(listing_);
    controlList_->Assign(&source);
    if (IsLoading()) return;
    for (tk::TControl* child : Children()) controlList_->RegisterControl(child);
  }
  RequestRelayout();
}

namespace {

void RequireNotNegative(int32_t value, const char* name) {
  if (value < 0)
    throw tk::EPropertyError(std::string(name) + " must be 0 or more, not " +
                             std::to_string(value));
}

template <class E>
void RequireKnown(E value, int count, const char* name) {
  const int v = static_cast<int>(value);
  if (v < 0 || v >= count)
    throw tk::EPropertyError(std::string(name) + " has no value " + std::to_string(v));
}

}  // namespace

void TCustomFlowPanel::SetSettings(const FlowSettings& value) {
  RequireKnown(value.style, kFlowStyleCount, "FlowStyle");
  RequireKnown(value.layout, kRowAlignCount, "FlowLayout");
  RequireKnown(value.justify, kFlowJustifyCount, "FlowJustify");
  RequireKnown(value.distribution, kRowDistributionCount, "RowDistribution");
  RequireNotNegative(value.controlGap, "ControlGap");
  RequireNotNegative(value.rowGap, "RowGap");
  RequireNotNegative(value.maxPerRow, "MaxControlsPerRow");
  RequireNotNegative(value.maxRows, "MaxRows");
  RequireKnown(value.lastRow, 2, "lastRow");
  RequireNotNegative(value.minPerRow, "minPerRow");
  // The panel sizes and aligns each control by the control's own properties.
  if (value.stretchItems || value.uniformCells || value.cellWidth != 0 || value.cellHeight != 0)
    throw tk::EPropertyError("the panel has no stretched items or uniform cells");
  if (value == settings_) return;
  settings_ = value;
  RequestRelayout();
}

void TCustomFlowPanel::SetAutoWrap(bool value) {
  SetSetting(&FlowSettings::autoWrap, value);
}

void TCustomFlowPanel::SetFlowStyle(TFlowStyle value) {
  SetSetting(&FlowSettings::style, value);
}

void TCustomFlowPanel::SetRowAlign(TRowAlign value) {
  SetSetting(&FlowSettings::layout, value);
}

void TCustomFlowPanel::SetControlGap(int32_t value) {
  SetSetting(&FlowSettings::controlGap, value);
}

void TCustomFlowPanel::SetRowGap(int32_t value) {
  SetSetting(&FlowSettings::rowGap, value);
}

void TCustomFlowPanel::SetFlowJustify(TFlowJustify value) {
  SetSetting(&FlowSettings::justify, value);
}

void TCustomFlowPanel::SetRowDistribution(TRowDistribution value) {
  SetSetting(&FlowSettings::distribution, value);
}

void TCustomFlowPanel::SetMaxControlsPerRow(int32_t value) {
  SetSetting(&FlowSettings::maxPerRow, value);
}

void TCustomFlowPanel::SetBalancedRows(bool value) {
  SetSetting(&FlowSettings::balanced, value);
}

void TCustomFlowPanel::SetMaxRows(int32_t value) {
  SetSetting(&FlowSettings::maxRows, value);
}

size_t TCustomFlowPanel::OverflowCount() const {
  tk::PlacePosted();
  return settings_.maxRows > 0 && engine_.placed() ? engine_.lastResult().overflowCount : 0;
}

void TCustomFlowPanel::ListChanged(bool entry) {
  // The panel's own edits of its list are noted where it makes them.
  if (listing_ || IsLoading() || IsDestroying()) return;
  // Held until the list's bracket ends (and then the panel's, which holds entries' changes).
  if (controlList_->UpdateCount() > 0) {
    held_ = true;
    controlList_->ReportAtEndOfUpdate();  // back here when the bracket ends
    return;
  }
  if (entry && IsUpdating()) {
    held_ = true;
    return;
  }
  // A child's pass comes at once; what the panel's bracket holds still waits for its end.
  if (entry) held_ = false;
  RequestRelayout();
}

void TCustomFlowPanel::Updated() {
  tk::TCustomPanel::Updated();
  if (held_ && !IsUpdating()) ListChanged();
}

void detail::SetContinuePasses(TCustomFlowPanel& panel, bool value) {
  panel.engine_.setContinuePasses(value);
}

void TCustomFlowPanel::WatchControl(tk::TControl* control) {
  // Children need no watch: a child that goes away leaves the panel first.
  if (control != nullptr && control->Parent() != this) control->FreeNotification(this);
}

void TCustomFlowPanel::Notification(tk::TComponent* component, tk::TOperation operation) {
  tk::TCustomPanel::Notification(component, operation);
  if (operation != tk::TOperation::opRemove || !controlList_->Lists(component)) return;
  // A listed control that is not a child was freed: its entries must not outlive it. (A child
  // leaves the panel, and so the list, before it is freed.)
  {
    tk::CollectionUpdateGuard update(*controlList_);  // one pass for every entry deleted
    for (int i = controlList_->Count() - 1; i >= 0; --i)
      if (controlList_->Items(i)->control_ == component) controlList_->Delete(i);
  }
  grown_.erase(component);
}

void TCustomFlowPanel::ChildChanged(tk::TControl* child) {
  tk::TCustomPanel::ChildChanged(child);
  // A pass checks the controls it moves itself. One child changed since a pass whose
  // placements stand is read again alone, and the next pass continues the last.
  // A child no entry names takes no part in a pass (it is read when an entry comes to name it).
  if (!controlList_->Lists(child)) return;
  if (itemsValid_ && lastPassHolds_ && (changedChild_ == nullptr || changedChild_ == child))
    changedChild_ = child;
  else
    itemsValid_ = false;
}

bool TCustomFlowPanel::TracksTail() const {
  return itemsValid_ && lastPassHolds_ && itemsRevision_ == controlList_->ContentRevision() &&
         engine_.count() == static_cast<size_t>(controlList_->Count());
}

void TCustomFlowPanel::NoteAppended(tk::TControl* child) {
  const size_t at = engine_.count();
  const bool indexed = indexRevision_ == itemsRevision_ && !entryIndex_.empty();
  engine_.inserted(at, 1);
  passControls_.push_back(child);
  ++listedControls_;
  placed_.emplace_back();
  RereadOne(at);
  itemsRevision_ = controlList_->ContentRevision();
  if (indexed) {
    entryIndex_.emplace(child, at);
    indexRevision_ = itemsRevision_;
  }
}

void TCustomFlowPanel::NoteLastRemoved(const tk::TControl* child) {
  const bool indexed = indexRevision_ == itemsRevision_ && !entryIndex_.empty();
  engine_.removed(engine_.count() - 1, 1);
  if (passControls_.back() != nullptr) --listedControls_;
  passControls_.pop_back();
  placed_.pop_back();
  itemsRevision_ = controlList_->ContentRevision();
  if (indexed) {
    entryIndex_.erase(child);
    indexRevision_ = itemsRevision_;
  }
}

void TCustomFlowPanel::ControlChange(tk::TControl* child, bool inserting) {
  HandleControlChange(child, inserting);
}

void TCustomFlowPanel::HandleControlChange(tk::TControl* child, bool inserting) {
  // While a stored definition is read, its list is authoritative.
  if (IsLoading()) return;
  if (inserting && child->Parent() == this) {
    RelayoutGuard suspended(*this);
    child->SetAnchors(0);
    child->SetAlign(tk::alNone);
    // A child appended to a list whose last pass stands is read alone, and the next pass
    // continues the last.
    const bool tracked = TracksTail();
    const auto before = static_cast<size_t>(controlList_->Count());
    {
      ListingGuard listing(listing_);
      controlList_->RegisterControl(child);
    }
    if (tracked && static_cast<size_t>(controlList_->Count()) == before + 1 &&
        controlList_->Items(static_cast<int>(before))->control_ == child)
      NoteAppended(child);
    ListChanged(false);
    return;
  }
  const bool listed = controlList_->Lists(child);
  // So is a list whose last entry goes.
  const bool last = listed && TracksTail() && !passControls_.empty() &&
                    passControls_.back() == child && !controlList_->NamesAControlTwice();
  {
    ListingGuard listing(listing_);
    controlList_->UnregisterControl(child);
  }
  if (last && static_cast<size_t>(controlList_->Count()) + 1 == engine_.count())
    NoteLastRemoved(child);
  grown_.erase(child);
  // The container asks for a pass only when a shown child leaves, but a hidden control's
  // entry shapes the flow too (its extent counts in a chain, its rule can force a break).
  if (listed) ListChanged(false);
}

// A pass keeps what it read between passes, so a change of anything read here must reach
// ChildChanged or the list's ContentRevision.
void TCustomFlowPanel::ReadEntry(const TFlowPanelControl& entry, bool designing,
                                 FlowItem& it) const {
  it.wrapAfter = entry.WrapAfter();
  it.grow = static_cast<uint16_t>(entry.Grow());
  const tk::TControl* c = entry.Control();
  if (c == nullptr) {
    it.kind = ItemKind::kEmpty;
    return;
  }
  it.kind = (c->Visible() || designing) ? ItemKind::kPlaced : ItemKind::kHidden;
  const tk::detail::TStandingBounds b = tk::detail::StandingBounds(*c);
  it.width = b.width;
  it.height = b.height;
  if (!grown_.empty()) {
    const auto g = grown_.find(c);
    if (g != grown_.end() && g->second.givenWidth == it.width &&
        g->second.givenHeight == it.height) {
      it.width = g->second.width;
      it.height = g->second.height;
    }
  }
  const tk::TControlBorderSpacing& s = c->BorderSpacing();
  it.spaceLeft = s.Left();
  it.spaceTop = s.Top();
  it.spaceRight = s.Right();
  it.spaceBottom = s.Bottom();
  it.around = s.Around();
}

bool TCustomFlowPanel::LastPassStands() const {
  return lastPassHolds_ && ItemsCurrent();
}

bool TCustomFlowPanel::ReachOfLastPass(tk::TFarEdges& reach) const {
  // With no control named twice and every listed one a child, as many listed controls as
  // children means each child is listed once.
  if (!LastPassStands() || listedControls_ != static_cast<size_t>(ControlCount())) return false;
  reach = {INT64_MIN, INT64_MIN};
  for (size_t i = 0; i < engine_.count(); ++i) {
    // Placed items are the shown controls; each stands at the place and size the pass gave.
    if (engine_.kind(i) != ItemKind::kPlaced) continue;
    const FlowItem it = engine_.item(i);
    reach.right = std::max(reach.right,
                           int64_t{it.left} + engine_.placedWidth(i) + it.spaceRight + it.around);
    reach.bottom = std::max(reach.bottom,
                            int64_t{it.top} + engine_.placedHeight(i) + it.spaceBottom + it.around);
  }
  return true;
}

bool TCustomFlowPanel::ItemsCurrent() const {
  // What RefreshItems would find nothing to read again for.
  return itemsValid_ && changedChild_ == nullptr &&
         itemsRevision_ == controlList_->ContentRevision() && itemsDesigning_ == IsDesigning() &&
         !engine_.dirty();
}

size_t TCustomFlowPanel::EntryIndexOf(const tk::TControl* control) {
  if (indexRevision_ != itemsRevision_ || entryIndex_.empty()) {
    entryIndex_.clear();
    for (size_t i = 0; i < passControls_.size(); ++i)
      if (passControls_[i] != nullptr) entryIndex_.emplace(passControls_[i], i);
    indexRevision_ = itemsRevision_;
  }
  const auto found = entryIndex_.find(control);
  return found == entryIndex_.end() ? passControls_.size() : found->second;
}

bool TCustomFlowPanel::RereadOne(size_t i) {
  const TFlowPanelControl& entry = *controlList_->Items(static_cast<int>(i));
  tk::TControl* c = entry.control_;
  if (c != passControls_[i]) return false;
  FlowItem it;
  ReadEntry(entry, IsDesigning(), it);
  const tk::detail::TStandingBounds b = tk::detail::StandingBounds(*c);
  placed_[i] = {b.left, b.top};
  it.left = b.left;
  it.top = b.top;
  engine_.set(i, it);
  if (entry.Grow() > 0 || (!grown_.empty() && grown_.count(c) != 0)) {
    sizedBegin_ = std::min(sizedBegin_, i);
    sizedEnd_ = std::max(sizedEnd_, i + 1);
  }
  return true;
}

void TCustomFlowPanel::RefreshItems() {
  const bool designing = IsDesigning();
  const uint64_t revision = controlList_->ContentRevision();
  const tk::TControl* child = changedChild_;
  changedChild_ = nullptr;
  if (itemsValid_ && itemsRevision_ == revision && itemsDesigning_ == designing) {
    // Entries appended or removed at the end were told to the engine as they came and went.
    if (child == nullptr) return;
    // Named once (the list is trusted), so its one entry is all that changed.
    const size_t k = EntryIndexOf(child);
    if (k < engine_.count() && RereadOne(k)) return;
  }
  const auto count = static_cast<size_t>(controlList_->Count());
  if (engine_.count() > count)
    engine_.removed(count, engine_.count() - count);
  else
    engine_.inserted(engine_.count(), count - engine_.count());
  passControls_.resize(count);
  placed_.resize(count);
  bool allChildren = true;
  listedControls_ = 0;
  sizedBegin_ = count, sizedEnd_ = 0;
  for (size_t i = 0; i < count; ++i) {
    const TFlowPanelControl& entry = *controlList_->Items(static_cast<int>(i));
    FlowItem it;
    ReadEntry(entry, designing, it);
    tk::TControl* c = entry.control_;
    passControls_[i] = c;
    if (c != nullptr) {
      ++listedControls_;
      if (entry.Grow() > 0 || (!grown_.empty() && grown_.count(c) != 0)) {
        sizedBegin_ = std::min(sizedBegin_, i);
        sizedEnd_ = i + 1;
      }
      const tk::detail::TStandingBounds b = tk::detail::StandingBounds(*c);
      placed_[i] = {b.left, b.top};
      // A pass then reports as moved exactly the items whose control it must move.
      it.left = b.left;
      it.top = b.top;
      // Only a child's changes reach ChildChanged; any other control is read every pass.
      allChildren = allChildren && c->Parent() == this;
    }
    engine_.set(i, it);
  }
  engine_.allChanged();
  // A control named twice is moved once per entry, the last move winning; where it stands
  // then says nothing about either entry's placement, so such a list is never trusted.
  itemsValid_ = allChildren && !controlList_->NamesAControlTwice();
  itemsRevision_ = revision;
  itemsDesigning_ = designing;
}

void TCustomFlowPanel::AlignControls(tk::TControl*, tk::TRect& area) {
  ++layoutPasses_;
  // A list may name controls that are not children; only a panel with neither has nothing.
  if (ControlCount() == 0 && controlList_->Count() == 0) {
    engine_.assign({});
    passControls_.clear();
    placed_.clear();
    lastPassHolds_ = false;
    return;
  }
  RelayoutGuard suspended(*this);
  try {
    area = InnerArea(area);
    const bool held = lastPassHolds_;
    RefreshItems();
    const FlowParams params = FlowParams::For(settings_, area);
    // With the same parameters and items the pass would put every control where it stands.
    const bool same = held && engine_.placed() && params == engine_.lastParams();
    lastPassHolds_ = false;
    const size_t count = engine_.count();
    size_t begin = 0, end = same ? 0 : count;
    if (!same) {
      // The engine continues its last pass where only some items changed since.
      const FlowResult r = engine_.place(params);
      // While the items are trusted, each placed item held where its control stands before
      // the pass, so the controls outside the moved range already stand at their places, and
      // at their sizes outside the entries that grow or grew.
      if (itemsValid_) {
        begin = r.movedBegin, end = r.movedEnd;
        if (sizedBegin_ < sizedEnd_) {
          begin = begin < end ? std::min(begin, sizedBegin_) : sizedBegin_;
          end = std::max(end, sizedEnd_);
        }
      }
    }
    // Moves come last, in list order, once every placement is known. While nothing but this
    // loop has touched the controls, one that already stands at its place is left alone
    // (SetBounds would do nothing); after any outside change every control gets SetBounds.
    constexpr size_t kAhead = 16;  // controls are scattered in memory: fetch them ahead
    for (size_t i = begin; i < end; ++i) {
      if (i + kAhead < end)
        if (const tk::TControl* ahead = passControls_[i + kAhead])
          tk::detail::PrefetchBounds(*ahead);
      if (engine_.kind(i) != ItemKind::kPlaced) continue;
      const tk::TPoint place = engine_.position(i);
      tk::TPoint& at = placed_[i];
      const bool sized = i >= sizedBegin_ && i < sizedEnd_;
      if (itemsValid_ && at == place && !sized) continue;
      tk::TControl* c = passControls_[i];
      const int32_t w = engine_.placedWidth(i), h = engine_.placedHeight(i);
      PlaceControl(*c, place.x, place.y, w, h);
      at = place;
      if (sized) NoteGrownSize(c, i, w, h);
      const tk::detail::TStandingBounds b = tk::detail::StandingBounds(*c);
      if (b.left != place.x || b.top != place.y || b.width != w || b.height != h)
        itemsValid_ = false;
      if (!itemsValid_) end = count;
    }
    if (settings_.maxRows > 0) CutOverflow();
    lastPassHolds_ = itemsValid_;
  } catch (...) {
    itemsValid_ = false;
    engine_.allChanged();
    throw;
  }
}

void TCustomFlowPanel::StoredChildSize(const tk::TControl& child, int32_t& width,
                                       int32_t& height) const {
  const auto g = grown_.find(&child);
  if (g == grown_.end() || g->second.givenWidth != child.Width() ||
      g->second.givenHeight != child.Height())
    return;
  width = g->second.width;
  height = g->second.height;
}

// The controls past the last allowed row take no room; each is sized anew (the sized range)
// once a pass places it again.
void TCustomFlowPanel::CutOverflow() {
  const FlowResult& r = engine_.lastResult();
  if (r.overflowCount == 0) return;
  for (size_t i = r.overflowFrom; i < engine_.count(); ++i) {
    tk::TControl* c = passControls_[i];
    if (c == nullptr || engine_.kind(i) != ItemKind::kPlaced) continue;
    if (c->Width() != 0 || c->Height() != 0) {
      PlaceControl(*c, c->Left(), c->Top(), 0, 0);
      NoteGrownSize(c, i, 0, 0);
      placed_[i] = {c->Left(), c->Top()};
    }
    sizedBegin_ = std::min(sizedBegin_, i);
    sizedEnd_ = std::max(sizedEnd_, i + 1);
    if (c->Width() != 0 || c->Height() != 0) itemsValid_ = false;
  }
}

void TCustomFlowPanel::NoteGrownSize(const tk::TControl* c, size_t entry, int32_t width,
                                     int32_t height) {
  const FlowItem it = engine_.item(entry);
  if (width == it.width && height == it.height)
    grown_.erase(c);
  else
    grown_[c] = {it.width, it.height, width, height};
}

void TCustomFlowPanel::ChangeScale(int32_t num, int32_t den) {
  FlowSettings s = settings_;
  s.controlGap = tk::MulDivRound(s.controlGap, num, den);
  s.rowGap = tk::MulDivRound(s.rowGap, num, den);
  SetSettings(s);
  tk::TCustomPanel::ChangeScale(num, den);
}

int32_t TCustomFlowPanel::PreferredCrossSize(int32_t mainSize) const {
  tk::PlacePosted();
  const bool rows = IsRowStyle(settings_.style);
  const tk::TRect outer =
      rows ? tk::TRect{0, 0, mainSize, Height()} : tk::TRect{0, 0, Width(), mainSize};
  const FlowParams p = FlowParams::For(settings_, InnerArea(outer));
  // The engine measures from its items (or its last pass), brought up to date first: reading
  // the controls is what the next pass does first anyway.
  if (!ItemsCurrent()) const_cast<TCustomFlowPanel*>(this)->RefreshItems();
  return tk::Saturate32(engine_.measure(p) + 2 * FrameWidth());
}

bool TCustomFlowPanel::HeightForWidth(int32_t width, int32_t& height) const {
  if (!IsRowStyle(settings_.style)) return false;
  height = PreferredCrossSize(width);
  return true;
}

bool TCustomFlowPanel::WidthForHeight(int32_t height, int32_t& width) const {
  if (IsRowStyle(settings_.style)) return false;
  width = PreferredCrossSize(height);
  return true;
}

tk::TControl* TCustomFlowPanel::FirstControlIn(const tk::TRect& rect) const {
  for (int i = 0; i < controlList_->Count(); ++i) {
    tk::TControl* c = controlList_->Items(i)->control_;
    if (c == nullptr || c->Parent() != this) continue;
    if (tk::TControl* found = ShownControlIn(c, rect, IsDesigning())) return found;
  }
  return nullptr;
}

TCustomFlowPanel::RowInfo TCustomFlowPanel::Row(int index) const {
  tk::PlacePosted();
  if (index < 0 || index >= RowCount())
    throw tk::EListError("List index out of bounds (" + std::to_string(index) + ")");
  const FlowRow& r = engine_.row(static_cast<size_t>(index));
  return {r.bounds, static_cast<int>(r.first), static_cast<int>(r.last), static_cast<int>(r.count),
          r.overLimit};
}

int TCustomFlowPanel::RowOfControl(const tk::TControl* control) const {
  tk::PlacePosted();
  if (control == nullptr) return -1;
  const auto it = std::find(passControls_.begin(), passControls_.end(), control);
  if (it == passControls_.end()) return -1;
  return static_cast<int>(engine_.rowOf(static_cast<size_t>(it - passControls_.begin())));
}

void TCustomFlowPanel::CalculatePreferredSize(int32_t& width, int32_t& height,
                                              bool withThemeSpace) {
  MeasurePreferredSize(width, height, withThemeSpace);
}

void TCustomFlowPanel::MeasurePreferredSize(int32_t& width, int32_t& height, bool withThemeSpace) {
  // The container's own measure walks every child; the last pass's items say the same.
  tk::TFarEdges reach;
  if (ReachOfLastPass(reach))
    SizeToReach(reach, width, height);
  else
    tk::TCustomPanel::CalculatePreferredSize(width, height, withThemeSpace);
  if (controlList_->Count() == 0) return;
  if (settings_.distribution != rdStart) {
    // Distributed rows stand wherever the panel's own size puts them; the size they need
    // comes from measuring them at the current main size.
    if (IsRowStyle(settings_.style))
      height = PreferredCrossSize(Width());
    else
      width = PreferredCrossSize(Height());
    return;
  }
  // The container's own measure covered every child; while the last pass's items are current
  // every listed control is a child.
  if (ItemsCurrent()) return;
  // A placed control's position already includes the frame's near side; add the far side.
  const int64_t frame = FrameWidth();
  const bool rows = IsRowStyle(settings_.style);
  const bool designing = IsDesigning();
  int64_t w = width, h = height;
  for (int i = 0; i < controlList_->Count(); ++i) {
    const tk::TControl* c = controlList_->Items(i)->control_;
    if (c == nullptr || (!c->Visible() && !designing)) continue;
    const tk::TFarEdges e = tk::FarEdges(*c);
    if (rows)
      h = std::max(h, e.bottom + frame);
    else
      w = std::max(w, e.right + frame);
  }
  width = tk::Saturate32(w);
  height = tk::Saturate32(h);
}

}  // namespace flow
