/*
 * Keeps the flow panel's entries in step with two tallies, how many entries name each control and
 * how many name none, so that membership tests need no scan. Writes of an entry's control pass
 * through Bind, which updates both tallies and the edit count that feeds ContentRevision. The
 * panel reaches the list through RegisterControl and UnregisterControl as children come and go,
 * while SetControl works the other way and makes the named control a child. Wrap and grow changes
 * are counted first and then reported to the panel.
 */
#include "flowpanel/flow_control_list.h"

#include <string>

#include "flowpanel/flow_panel.h"
#include "toolkit/core/exceptions.h"

namespace flow {

static_assert(sizeof(void*) != 8 || sizeof(TFlowPanelControl) == 40,
              "a list entry takes 40 bytes on 64-bit targets");

TFlowPanelControl::TFlowPanelControl(TFlowPanelControlList* list) : list_(list) {
  // A new entry names nothing yet, so it counts as empty until Bind gives it a control; the
  // destructor takes back whichever tally it holds by then.
  if (list_ != nullptr) list_->Remember(nullptr);
}

TFlowPanelControl::~TFlowPanelControl() {
  if (list_ != nullptr) list_->Forget(control_);
}

void TFlowPanelControl::Bind(tk::TControl* control) {
  if (control == control_) return;
  if (list_ != nullptr) {
    list_->Remember(control);  // first: if it fails, nothing has changed
    list_->Forget(control_);
    ++list_->entryEdits_;
  }
  control_ = control;
}

TFlowPanelControlList* TFlowPanelControl::List() const {
  return static_cast<TFlowPanelControlList*>(Collection());
}

TCustomFlowPanel* TFlowPanelControl::OwnerPanel() const {
  TFlowPanelControlList* list = List();
  return list ? list->OwnerPanel() : nullptr;
}

namespace {

std::string NameOf(const tk::TComponent& c) {
  return c.Name().empty() ? "an unnamed " + c.ClassName() : c.Name();
}

}  // namespace

void TFlowPanelControl::SetControl(tk::TControl* control) {
  if (control == control_) return;
  TCustomFlowPanel* panel = control != nullptr ? OwnerPanel() : nullptr;
  if (panel != nullptr) {
    // Refused before anything changes: the panel cannot hold itself or a container around it.
    for (const tk::TControl* p = panel; p != nullptr; p = p->Parent())
      if (p == control)
        throw tk::EInvalidOperation(p == panel ? NameOf(*control) +
                                                     " cannot be listed by its own control list"
                                               : NameOf(*control) + " cannot be listed by " +
                                                     NameOf(*panel) + ", which lies inside it");
  }
  // A control has one entry: naming it here takes it from the entry that named it, which is
  // left empty (so a stored list naming a control twice still reads, ending at its last entry).
  TFlowPanelControl* from = nullptr;
  // Looked up before Bind, since afterwards this entry names the control too and the search could
  // return it instead of the old one.
  if (control != nullptr && list_ != nullptr && list_->Lists(control)) {
    const int at = list_->IndexOfControl(control);
    if (at >= 0) from = list_->Items(at);
  }
  tk::TControl* was = control_;
  // For a moment two entries name the control: its count goes from 1 to 2, and back to 1 when the
  // other entry is emptied.
  Bind(control);
  if (from != nullptr) from->Bind(nullptr);
  if (panel == nullptr) return;
  try {
    // The entry already names the control here, so if the new parent passes it to RegisterControl,
    // that call returns without adding a second entry.
    panel->WatchControl(control);
    control->SetParent(panel);
  } catch (...) {
    Bind(was);
    if (from != nullptr) from->Bind(control);
    throw;
  }
}

void TFlowPanelControl::SetWrapAfter(TWrapAfter value) {
  if (value == wrapAfter_) return;
  wrapAfter_ = value;
  if (list_ != nullptr) ++list_->entryEdits_;
  if (TCustomFlowPanel* panel = OwnerPanel()) panel->ListChanged();
}

void TFlowPanelControl::SetGrow(int32_t value) {
  // Checked before the cast to 16 bits, which would turn 65536 into 0.
  if (value < 0 || value > kMaxGrow)
    throw tk::EPropertyError("Grow must be 0 to " + std::to_string(kMaxGrow) + ", not " +
                             std::to_string(value));
  if (value == grow_) return;
  grow_ = static_cast<uint16_t>(value);
  if (list_ != nullptr) ++list_->entryEdits_;
  if (TCustomFlowPanel* panel = OwnerPanel()) panel->ListChanged();
}

std::string TFlowPanelControl::GetDisplayName() const {
  if (control_ != nullptr) return "[" + control_->Name() + "]";
  return ClassName();
}

void TFlowPanelControl::AssignTo(tk::TPersistent* dest) const {
  if (auto* entry = dynamic_cast<TFlowPanelControl*>(dest)) {
    entry->wrapAfter_ = wrapAfter_;
    entry->grow_ = grow_;
    // Only the revision moves here; the panel is not told of the copy by this method.
    if (entry->list_ != nullptr) ++entry->list_->entryEdits_;
    return;
  }
  TCollectionItem::AssignTo(dest);
}

TFlowPanelControlList::TFlowPanelControlList(TCustomFlowPanel* owner)
    : TOwnedCollection(
          owner, [this] { return std::unique_ptr<TFlowPanelControl>(new TFlowPanelControl(this)); },
          "TFlowPanelControl"),
      panel_(owner) {}

TFlowPanelControlList::~TFlowPanelControlList() {
  // The entries outlive this part of the list (the base frees them); they must not report.
  for (int i = 0; i < Count(); ++i) Items(i)->list_ = nullptr;
}

void TFlowPanelControlList::Update(tk::TCollectionItem* item) {
  tk::TOwnedCollection::Update(item);
  if (panel_ != nullptr) panel_->ListChanged();
}

// Only the step from 1 to 2 raises namedTwice_, so a control named by three entries still counts
// once.
void TFlowPanelControlList::Remember(const tk::TControl* control) {
  if (control == nullptr)
    ++emptyEntries_;
  else if (++named_[control] == 2)
    ++namedTwice_;
}

// The control must have been remembered before, as the lookup result is used directly. A count
// that reaches 0 is erased because Lists tests for the key, not its value.
void TFlowPanelControlList::Forget(const tk::TControl* control) {
  if (control == nullptr) {
    --emptyEntries_;
    return;
  }
  auto it = named_.find(control);
  if (it->second == 2) --namedTwice_;
  if (--it->second == 0) named_.erase(it);
}

int TFlowPanelControlList::IndexOfControl(const tk::TControl* control) const {
  if (!Lists(control)) return -1;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->control_ == control) return i;
  return -1;
}

void TFlowPanelControlList::RegisterControl(tk::TControl* control, int index) {
  if (control == nullptr || Lists(control)) return;
  // With entries A, none, B, a new control C lands at index 1; when no entry is empty the scan is
  // skipped.
  if (index == -1 && emptyEntries_ > 0) {
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->control_ == nullptr) {
        index = i;
        break;
      }
  }
  TFlowPanelControl* entry = index == -1 ? Add() : Items(index);
  entry->Bind(control);
  if (panel_ != nullptr) panel_->WatchControl(control);
}

void TFlowPanelControlList::UnregisterControl(const tk::TControl* control) {
  if (!Lists(control)) return;
  for (int i = Count() - 1; i >= 0; --i) {
    if (Items(i)->control_ == control) {
      // Emptied before deletion, so Lists is already false for the control while Delete runs, and
      // the entry's destructor lowers only the empty tally.
      Items(i)->Bind(nullptr);
      Delete(i);
      return;
    }
  }
}

}  // namespace flow
