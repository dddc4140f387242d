#include "flowpanel/flow_panel.h"

#include <algorithm>

namespace flow {

TCustomFlowPanel::TCustomFlowPanel(tk::TComponent* owner)
    : tk::TCustomPanel(owner), controlList_(std::make_unique<TFlowPanelControlList>(this)) {
  SetAutoWrap(true);
}

TCustomFlowPanel::~TCustomFlowPanel() {
  // The panel's own tear-down runs first; the list goes after it, so the removal of every
  // child during the tear-down still finds its entry.
  TearDownWinControl();
}

void TCustomFlowPanel::SetControlList(const TFlowPanelControlList& source) {
  controlList_->Assign(&source);
  if (IsLoading()) return;
  for (tk::TControl* child : Children()) controlList_->RegisterControl(child);
  RequestRelayout();
}

void TCustomFlowPanel::SetAutoWrap(bool value) {
  if (value == autoWrap_) return;
  autoWrap_ = value;
  RequestRelayout();
}

void TCustomFlowPanel::SetFlowStyle(TFlowStyle value) {
  if (value == flowStyle_) return;
  flowStyle_ = value;
  RequestRelayout();
}

void TCustomFlowPanel::SetFlowLayout(TTextLayout value) {
  if (value == flowLayout_) return;
  flowLayout_ = value;
  RequestRelayout();
}

void TCustomFlowPanel::EntryChanged() {
  if (IsLoading() || IsDestroying()) return;
  if (IsUpdating()) {
    entryChangedInUpdate_ = true;
    return;
  }
  RequestRelayout();
}

void TCustomFlowPanel::Updated() {
  tk::TCustomPanel::Updated();
  // Changes made inside the bracket are laid out once, when it ends.
  if (!IsUpdating() && entryChangedInUpdate_) {
    entryChangedInUpdate_ = false;
    EntryChanged();
  }
}

void TCustomFlowPanel::WatchControl(tk::TControl* control) {
  // Children need no watch: a child that goes away leaves the panel first.
  if (control != nullptr && control->Parent() != this) control->FreeNotification(this);
}

void TCustomFlowPanel::Notification(tk::TComponent* component, tk::TOperation operation) {
  tk::TCustomPanel::Notification(component, operation);
  if (operation != tk::TOperation::opRemove) return;
  // A listed control that is not a child was freed: its entries must not outlive it. (A child
  // leaves the panel, and so the list, before it is freed.)
  for (int i = controlList_->Count() - 1; i >= 0; --i)
    if (controlList_->Items(i)->control_ == component) controlList_->Delete(i);
}

void TCustomFlowPanel::ControlChange(tk::TControl* child, bool inserting) {
  HandleControlChange(child, inserting);
}

void TCustomFlowPanel::HandleControlChange(tk::TControl* child, bool inserting) {
  // While a stored definition is read, its list is authoritative.
  if (IsLoading()) return;
  if (inserting && child->Parent() == this) {
    SuspendRelayout();
    try {
      child->SetAnchors(0);
      child->SetAlign(tk::alNone);
      controlList_->RegisterControl(child);
      RequestRelayout();
    } catch (...) {
      ResumeRelayout();
      throw;
    }
    ResumeRelayout();
    return;
  }
  const bool listed = controlList_->IndexOfControl(child) >= 0;
  controlList_->UnregisterControl(child);
  // The container asks for a pass only when a shown child leaves, but a hidden control's
  // entry shapes the flow too (its extent counts in a chain, its rule can force a break).
  if (listed) RequestRelayout();
}

void TCustomFlowPanel::AlignControls(tk::TControl*, tk::TRect& area) {
  ++layoutPasses_;
  if (ControlCount() == 0) return;
  SuspendRelayout();
  try {
    area = InnerArea(area);
    const int count = controlList_->Count();
    const bool designing = IsDesigning();
    items_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      const TFlowPanelControl* entry = controlList_->Items(i);
      FlowItem& it = items_[static_cast<size_t>(i)];
      it.wrapAfter = entry->wrapAfter_;
      const tk::TControl* c = entry->control_;
      if (c == nullptr) {
        it.kind = ItemKind::kEmpty;
        continue;
      }
      it.kind = (c->Visible() || designing) ? ItemKind::kPlaced : ItemKind::kHidden;
      it.width = c->Width();
      it.height = c->Height();
      const tk::TControlBorderSpacing& s = c->BorderSpacing();
      it.spaceLeft = s.Left();
      it.spaceTop = s.Top();
      it.spaceRight = s.Right();
      it.spaceBottom = s.Bottom();
      it.around = s.Around();
    }
    LayOutFlow({area, flowStyle_, flowLayout_, autoWrap_}, items_);
    // Moves come last, in list order, once every placement is known.
    for (int i = 0; i < count; ++i) {
      const FlowItem& it = items_[static_cast<size_t>(i)];
      if (it.kind == ItemKind::kPlaced)
        controlList_->Items(i)->control_->SetBounds(it.left, it.top, it.width, it.height);
    }
  } catch (...) {
    ResumeRelayout();
    throw;
  }
  ResumeRelayout();
}

void TCustomFlowPanel::CalculatePreferredSize(int32_t& width, int32_t& height,
                                              bool withThemeSpace) {
  MeasurePreferredSize(width, height, withThemeSpace);
}

void TCustomFlowPanel::MeasurePreferredSize(int32_t& width, int32_t& height,
                                            bool withThemeSpace) {
  tk::TCustomPanel::CalculatePreferredSize(width, height, withThemeSpace);
  if (controlList_->Count() == 0) return;
  // A placed control's position already includes the frame's near side; add the far side.
  const tk::TRect inner = InnerArea({0, 0, 100, 100});
  const int64_t frameRight = 100 - int64_t{inner.right};
  const int64_t frameBottom = 100 - int64_t{inner.bottom};
  const bool rows = static_cast<int>(flowStyle_) < 4;
  const bool designing = IsDesigning();
  int64_t w = width, h = height;
  for (int i = 0; i < controlList_->Count(); ++i) {
    const tk::TControl* c = controlList_->Items(i)->control_;
    if (c == nullptr || (!c->Visible() && !designing)) continue;
    const tk::TControlBorderSpacing& s = c->BorderSpacing();
    if (rows)
      h = std::max(h, int64_t{c->Top()} + c->Height() + s.Around() + s.Bottom() + frameBottom);
    else
      w = std::max(w, int64_t{c->Left()} + c->Width() + s.Around() + s.Right() + frameRight);
  }
  width = tk::Saturate32(w);
  height = tk::Saturate32(h);
}

}  // namespace flow
