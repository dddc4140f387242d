// The flow panel's ordered list of controls: one entry per child, in flow order, each with
// the wrap rule for the boundary after its control. Entries name their control without
// owning it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "flow/types.h"
#include "toolkit/controls/control.h"
#include "toolkit/core/collection.h"

namespace flow {

class TCustomFlowPanel;
class TFlowPanelControlList;

class TFlowPanelControl : public tk::TCollectionItem {
 public:
  TFlowPanelControl() = default;
  ~TFlowPanelControl() override;
  std::string ClassName() const override { return "TFlowPanelControl"; }

  tk::TControl* Control() const { return control_; }
  // Stores the control and makes the owning panel its parent; requests no layout itself.
  // Another entry of the list naming the control is left empty: a control has one entry.
  // EInvalidOperation, naming both, for the owning panel itself or a container around it; the
  // entry then stays as it was, as it does when the control cannot be given its new parent.
  void SetControl(tk::TControl* control);
  TWrapAfter WrapAfter() const { return wrapAfter_; }
  void SetWrapAfter(TWrapAfter value);
  // Stretch factor of the control along its row (flow_layout.h), 0 to kMaxGrow; 0 keeps its
  // size.
  static constexpr int32_t kMaxGrow = UINT16_MAX;
  int32_t Grow() const { return grow_; }
  void SetGrow(int32_t value);

  std::string GetDisplayName() const override;
  TCustomFlowPanel* OwnerPanel() const;
  TFlowPanelControlList* List() const;

 protected:
  // Copies the wrap rule and the factor into another entry; the destination keeps its control.
  void AssignTo(tk::TPersistent* dest) const override;

 private:
  friend class TFlowPanelControlList;
  friend class TCustomFlowPanel;
  explicit TFlowPanelControl(TFlowPanelControlList* list);
  // Every write of control_ goes through here, so that the list's index of named controls
  // stays exact.
  void Bind(tk::TControl* control);

  // wrapAfter_ and grow_ first: they fit into the base's tail padding, keeping the entry at 40
  // bytes.
  TWrapAfter wrapAfter_ = waAuto;
  uint16_t grow_ = 0;
  // The list that created the entry; unlike Collection() it is still set while the entry is
  // being deleted. Null for an entry made on its own, and once the list is going away.
  TFlowPanelControlList* list_ = nullptr;
  tk::TControl* control_ = nullptr;
};

class TFlowPanelControlList : public tk::TOwnedCollection {
 public:
  explicit TFlowPanelControlList(TCustomFlowPanel* owner);
  ~TFlowPanelControlList() override;
  std::string ClassName() const override { return "TFlowPanelControlList"; }

  TFlowPanelControl* Items(int index) const {
    return static_cast<TFlowPanelControl*>(TCollection::Items(index));
  }
  TFlowPanelControl* Add() { return static_cast<TFlowPanelControl*>(TCollection::Add()); }

  // First index whose entry names control, or -1.
  int IndexOfControl(const tk::TControl* control) const;
  // Changes whenever an entry is added, deleted or moved, or its control or rule changes.
  uint64_t ContentRevision() const { return Revision() + entryEdits_; }
  // Whether an entry names component; constant time.
  bool Lists(const tk::TComponent* component) const {
    return component != nullptr && named_.count(component) != 0;
  }
  // Whether some control is named by more than one entry; constant time.
  bool NamesAControlTwice() const { return namedTwice_ > 0; }
  // Lists control unless it is listed already: at index when one is given (replacing that
  // entry's control), else in the first entry without a control, else in a new last entry.
  // Touches neither the control's parent nor the layout.
  void RegisterControl(tk::TControl* control, int index = -1);
  // Deletes the last entry that names control; nothing if none does.
  void UnregisterControl(const tk::TControl* control);

  TCustomFlowPanel* OwnerPanel() const { return panel_; }
  // Inside an update bracket: the panel hears of it when the outermost bracket ends.
  void ReportAtEndOfUpdate() { Changed(); }

 protected:
  void Update(tk::TCollectionItem* item) override;

 private:
  friend class TFlowPanelControl;
  // An entry now names control (null: no control), or no longer does.
  void Remember(const tk::TControl* control);
  void Forget(const tk::TControl* control);

  TCustomFlowPanel* panel_;
  // How many entries name each control, and how many name none: registering and removing
  // stay constant time instead of scanning the list.
  std::unordered_map<const tk::TComponent*, uint32_t> named_;
  size_t emptyEntries_ = 0;
  size_t namedTwice_ = 0;  // controls named by two or more entries
  uint64_t entryEdits_ = 0;
};

}  // namespace flow
