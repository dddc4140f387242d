#include "flowpanel/flow_control_list.h"

#include "flowpanel/flow_panel.h"

namespace flow {

TFlowPanelControlList* TFlowPanelControl::List() const {
  return static_cast<TFlowPanelControlList*>(Collection());
}

TCustomFlowPanel* TFlowPanelControl::OwnerPanel() const {
  TFlowPanelControlList* list = List();
  return list ? list->OwnerPanel() : nullptr;
}

void TFlowPanelControl::SetControl(tk::TControl* control) {
  if (control == control_) return;
  control_ = control;
  if (control != nullptr) {
    if (TCustomFlowPanel* panel = OwnerPanel()) {
      panel->WatchControl(control);
      control->SetParent(panel);
    }
  }
}

void TFlowPanelControl::SetWrapAfter(TWrapAfter value) {
  if (value == wrapAfter_) return;
  wrapAfter_ = value;
  if (TCustomFlowPanel* panel = OwnerPanel()) panel->EntryChanged();
}

void TFlowPanelControl::SetIndex(int value) {
  const int before = Index();
  TCollectionItem::SetIndex(value);
  if (Index() == before) return;
  if (TCustomFlowPanel* panel = OwnerPanel()) panel->EntryChanged();
}

std::string TFlowPanelControl::GetDisplayName() const {
  if (control_ != nullptr) return "[" + control_->Name() + "]";
  return ClassName();
}

void TFlowPanelControl::AssignTo(tk::TPersistent* dest) const {
  if (auto* entry = dynamic_cast<TFlowPanelControl*>(dest)) {
    entry->wrapAfter_ = wrapAfter_;
    return;
  }
  TCollectionItem::AssignTo(dest);
}

TFlowPanelControlList::TFlowPanelControlList(TCustomFlowPanel* owner)
    : TOwnedCollection(
          owner, [] { return std::make_unique<TFlowPanelControl>(); }, "TFlowPanelControl"),
      panel_(owner) {}

int TFlowPanelControlList::IndexOfControl(const tk::TControl* control) const {
  if (control == nullptr) return -1;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->control_ == control) return i;
  return -1;
}

void TFlowPanelControlList::RegisterControl(tk::TControl* control, int index) {
  if (control == nullptr || IndexOfControl(control) >= 0) return;
  if (index == -1) {
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->control_ == nullptr) {
        index = i;
        break;
      }
  }
  TFlowPanelControl* entry = index == -1 ? Add() : Items(index);
  entry->control_ = control;
  if (panel_ != nullptr) panel_->WatchControl(control);
}

void TFlowPanelControlList::UnregisterControl(const tk::TControl* control) {
  if (control == nullptr) return;
  for (int i = Count() - 1; i >= 0; --i) {
    if (Items(i)->control_ == control) {
      Items(i)->control_ = nullptr;
      Delete(i);
      return;
    }
  }
}

}  // namespace flow
