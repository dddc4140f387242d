// The flow panel's ordered list of controls: one entry per child, in flow order, each with
// the wrap rule for the boundary after its control. Entries name their control without
// owning it.
#pragma once

#include <string>

#include "flowpanel/flow_types.h"
#include "toolkit/collection.h"
#include "toolkit/control.h"

namespace flow {

class TCustomFlowPanel;
class TFlowPanelControlList;

class TFlowPanelControl : public tk::TCollectionItem {
 public:
  std::string ClassName() const override { return "TFlowPanelControl"; }

  tk::TControl* Control() const { return control_; }
  // Stores the control and makes the owning panel its parent; requests no layout itself.
  void SetControl(tk::TControl* control);
  TWrapAfter WrapAfter() const { return wrapAfter_; }
  void SetWrapAfter(TWrapAfter value);
  void SetIndex(int value) override;

  std::string GetDisplayName() const override;
  TCustomFlowPanel* OwnerPanel() const;
  TFlowPanelControlList* List() const;

 protected:
  // Copies only the wrap rule into another entry; the destination keeps its control.
  void AssignTo(tk::TPersistent* dest) const override;

 private:
  friend class TFlowPanelControlList;
  friend class TCustomFlowPanel;
  tk::TControl* control_ = nullptr;
  TWrapAfter wrapAfter_ = waAuto;
};

class TFlowPanelControlList : public tk::TOwnedCollection {
 public:
  explicit TFlowPanelControlList(TCustomFlowPanel* owner);
  std::string ClassName() const override { return "TFlowPanelControlList"; }

  TFlowPanelControl* Items(int index) const {
    return static_cast<TFlowPanelControl*>(TCollection::Items(index));
  }
  TFlowPanelControl* Add() { return static_cast<TFlowPanelControl*>(TCollection::Add()); }

  // First index whose entry names control, or -1.
  int IndexOfControl(const tk::TControl* control) const;
  // Lists control unless it is listed already: at index when one is given (replacing that
  // entry's control), else in the first entry without a control, else in a new last entry.
  // Touches neither the control's parent nor the layout.
  void RegisterControl(tk::TControl* control, int index = -1);
  // Deletes the last entry that names control; nothing if none does.
  void UnregisterControl(const tk::TControl* control);

  TCustomFlowPanel* OwnerPanel() const { return panel_; }

 private:
  TCustomFlowPanel* panel_;
};

}  // namespace flow
