// The flow panel: a panel whose children are arranged by the flow layout in the order of its
// control list, which it keeps in step with its children.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "flowpanel/flow_control_list.h"
#include "flowpanel/flow_layout.h"
#include "flowpanel/flow_types.h"
#include "toolkit/panel.h"

namespace flow {

class TCustomFlowPanel : public tk::TCustomPanel {
 public:
  explicit TCustomFlowPanel(tk::TComponent* owner);
  ~TCustomFlowPanel() override;
  std::string ClassName() const override { return "TCustomFlowPanel"; }

  TFlowPanelControlList& ControlList() { return *controlList_; }
  const TFlowPanelControlList& ControlList() const { return *controlList_; }
  // Rebuilds the list from source (wrap rules only), then lists the children that the new
  // entries do not name yet, in child order, so that every child keeps exactly one entry.
  void SetControlList(const TFlowPanelControlList& source);

  bool AutoWrap() const { return autoWrap_; }
  void SetAutoWrap(bool value);
  TFlowStyle FlowStyle() const { return flowStyle_; }
  void SetFlowStyle(TFlowStyle value);
  TTextLayout FlowLayout() const { return flowLayout_; }
  void SetFlowLayout(TTextLayout value);

  // Number of layout passes run so far (passes that returned early on an empty panel count
  // too); lets callers see that a change caused no pass.
  uint64_t LayoutPassCount() const { return layoutPasses_; }

  void Updated() override;

  // Registers or unregisters a child that is inserted into or removed from this panel.
  void HandleControlChange(tk::TControl* child, bool inserting);
  // The preferred size: the container's own, with the cross dimension extended to cover
  // every control that the layout places.
  void MeasurePreferredSize(int32_t& width, int32_t& height, bool withThemeSpace);

  // Called by entries whose rule or position changed.
  void EntryChanged();
  // Makes sure the panel hears of control's destruction when it is not a child.
  void WatchControl(tk::TControl* control);

 protected:
  void AlignControls(tk::TControl* control, tk::TRect& area) override;
  void ControlChange(tk::TControl* child, bool inserting) override;
  void CalculatePreferredSize(int32_t& width, int32_t& height, bool withThemeSpace) override;
  void Notification(tk::TComponent* component, tk::TOperation operation) override;

 private:
  std::unique_ptr<TFlowPanelControlList> controlList_;
  bool autoWrap_ = true;
  TFlowStyle flowStyle_ = fsLeftRightTopBottom;
  TTextLayout flowLayout_ = tlTop;
  bool entryChangedInUpdate_ = false;
  uint64_t layoutPasses_ = 0;
  std::vector<FlowItem> items_;  // pass buffer, kept to avoid an allocation per pass
};

class TFlowPanel : public TCustomFlowPanel {
 public:
  using TCustomFlowPanel::TCustomFlowPanel;
  std::string ClassName() const override { return "TFlowPanel"; }
};

}  // namespace flow
