// The flow panel: a panel whose children are arranged by the flow layout in the order of its
// control list, which it keeps in step with its children.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "flow/engine.h"
#include "flow/settings.h"
#include "flow/types.h"
#include "flowpanel/flow_control_list.h"
#include "toolkit/controls/panel.h"

namespace flow {

class TCustomFlowPanel;
namespace detail {
// Off: every pass is a whole one (benchmarks and checks compare the two).
void SetContinuePasses(TCustomFlowPanel& panel, bool value);
}  // namespace detail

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

  // Every flow setting at once: one pass for any number of changes, none when equal.
  // EPropertyError, naming the property, for a negative number or an unknown enumeration
  // value; the panel then keeps its settings.
  const FlowSettings& Settings() const { return settings_; }
  void SetSettings(const FlowSettings& value);

  // The stored properties, one setting each (through SetSettings).
  bool AutoWrap() const { return settings_.autoWrap; }
  void SetAutoWrap(bool value);
  TFlowStyle FlowStyle() const { return settings_.style; }
  void SetFlowStyle(TFlowStyle value);
  // The row alignment; FlowLayout is its stored property (and its name since 1.0).
  TRowAlign RowAlign() const { return settings_.layout; }
  void SetRowAlign(TRowAlign value);
  TTextLayout FlowLayout() const { return RowAlign(); }
  void SetFlowLayout(TTextLayout value) { SetRowAlign(value); }
  int32_t ControlGap() const { return settings_.controlGap; }
  void SetControlGap(int32_t value);
  int32_t RowGap() const { return settings_.rowGap; }
  void SetRowGap(int32_t value);
  TFlowJustify FlowJustify() const { return settings_.justify; }
  void SetFlowJustify(TFlowJustify value);
  TRowDistribution RowDistribution() const { return settings_.distribution; }
  void SetRowDistribution(TRowDistribution value);
  int32_t MaxControlsPerRow() const { return settings_.maxPerRow; }
  void SetMaxControlsPerRow(int32_t value);
  bool BalancedRows() const { return settings_.balanced; }
  void SetBalancedRows(bool value);
  // At most this many rows (0: no limit). The controls past the last row are cut: the panel
  // gives them no room (a size of 0 x 0 at their place, while their stored size stays their
  // own) until there is room again. OverflowCount: how many the last pass cut.
  int32_t MaxRows() const { return settings_.maxRows; }
  void SetMaxRows(int32_t value);
  size_t OverflowCount() const;

  // The outer cross size (height for styles 0-3, width for 4-7) the panel needs when its outer
  // main size is mainSize: the frame on both sides plus the rows' extent (thicknesses and row
  // gaps) of the layout pass at that size, run in its measuring mode with the controls' current
  // sizes. Just the frame when no control takes part.
  int32_t PreferredCrossSize(int32_t mainSize) const;
  // The gaps are pixels too.
  void ChangeScale(int32_t num, int32_t den) override;
  bool HeightForWidth(int32_t width, int32_t& height) const override;
  bool WidthForHeight(int32_t height, int32_t& width) const override;
  // In flow order: the first listed control shown in rect.
  tk::TControl* FirstControlIn(const tk::TRect& rect) const override;
  // A control it grew keeps its own size in a stored definition.
  void StoredChildSize(const tk::TControl& child, int32_t& width, int32_t& height) const override;
  void CutOverflow();

  // The rows (columns) of the last layout pass, in flow order, in the panel's client
  // coordinates.
  struct RowInfo {
    tk::TRect bounds;        // outer boxes of its controls along the row, its thickness across
    int firstEntry = 0;      // list index of its first placed control
    int lastEntry = 0;       // list index of its last placed control
    int controlCount = 0;    // placed controls
    bool overLimit = false;  // more than MaxControlsPerRow: a waForbid chain or AutoWrap off
  };
  int RowCount() const {
    tk::PlacePosted();
    return static_cast<int>(engine_.rowCount());
  }
  // EListError outside 0..RowCount()-1.
  RowInfo Row(int index) const;
  // The row the last pass placed control in; -1 when it placed it in none.
  int RowOfControl(const tk::TControl* control) const;

  // Number of layout passes run so far (passes that returned early on an empty panel count
  // too); lets callers see that a change caused no pass.
  uint64_t LayoutPassCount() const {
    tk::PlacePosted();
    return layoutPasses_;
  }

  void Updated() override;

 protected:
  void AlignControls(tk::TControl* control, tk::TRect& area) override;
  void ControlChange(tk::TControl* child, bool inserting) override;
  void CalculatePreferredSize(int32_t& width, int32_t& height, bool withThemeSpace) override;
  void Notification(tk::TComponent* component, tk::TOperation operation) override;
  void ChildChanged(tk::TControl* child) override;

 private:
  std::unique_ptr<TFlowPanelControlList> controlList_;
  FlowSettings settings_;
  // The stored properties' one path: the settings with one field changed.
  template <class T>
  void SetSetting(T FlowSettings::*field, T value) {
    FlowSettings s = settings_;
    s.*field = value;
    SetSettings(s);
  }
  uint64_t layoutPasses_ = 0;
  bool held_ = false;  // a change waits for the brackets to end

  friend class TFlowPanelControl;
  friend class TFlowPanelControlList;
  friend void detail::SetContinuePasses(TCustomFlowPanel& panel, bool value);
  // Registers or unregisters a child that is inserted into or removed from this panel.
  void HandleControlChange(tk::TControl* child, bool inserting);
  // The preferred size: the container's own, with the cross dimension extended to cover
  // every control that the layout places.
  void MeasurePreferredSize(int32_t& width, int32_t& height, bool withThemeSpace);
  // The one path by which a change of the list reaches the panel: an entry added, deleted,
  // moved or reordered through the collection, an entry's rule, factor or index set, an entry
  // deleted because the control it named was freed, a child coming or going, and the end of
  // the list's update bracket. Any change inside that bracket is laid out when it ends; an
  // entry's change (not a child's) also waits for the end of the panel's own bracket.
  void ListChanged(bool entry = true);
  // Makes sure the panel hears of control's destruction when it is not a child.
  void WatchControl(tk::TControl* control);

  // What a pass reads of one entry: the control's own size, not one a pass gave it.
  void ReadEntry(const TFlowPanelControl& entry, bool designing, FlowItem& it) const;
  // True while the last pass's items still say what every entry would be read as.
  bool ItemsCurrent() const;
  // True while the last pass's placements stand and its items are current: a pass with the
  // same parameters would find what it found, and every placed control stands where it put it.
  bool LastPassStands() const;
  // The largest far edges of the shown children, from the last pass's items while it stands
  // and lists every child; false otherwise.
  bool ReachOfLastPass(tk::TFarEdges& reach) const;
  // Brings the engine's items, passControls_ and placed_ in step with the list and the
  // controls; reads the controls again only when something a pass reads may have changed since
  // the last, and only the one that changed when one child did.
  void RefreshItems();
  // Whether the items still stand for the list and the last pass, so that a child appended
  // or a last entry removed can be noted alone.
  bool TracksTail() const;
  void NoteAppended(tk::TControl* child);
  void NoteLastRemoved(const tk::TControl* child);
  // Reads entry i again alone; false when it names another control than the last read.
  bool RereadOne(size_t i);
  // The list index of the one entry naming control as of the last read (the size of the
  // list when none); an index built on first use after each read of every entry.
  size_t EntryIndexOf(const tk::TControl* control);
  // Remembers the size a pass gave a control, or forgets it when that is the control's own.
  void NoteGrownSize(const tk::TControl* c, size_t entry, int32_t width, int32_t height);

  // The flow's state between passes: items, rows, parameters, measures.
  mutable FlowEngine engine_;
  // What the panel adds, as an adapter of the engine: the control of each entry as of the last
  // read (a pass's places go to them), and where each stands as of its last move by a pass, so
  // that the apply loop touches no control that already stands at its place.
  std::vector<tk::TControl*> passControls_;
  std::vector<tk::TPoint> placed_;
  // Whether the engine's items still say what the controls would be read as: every listed
  // control is a child (so each change reaches ChildChanged) and none is named twice, read at
  // the list revision and designing state below.
  bool itemsValid_ = false;
  bool itemsDesigning_ = false;
  uint64_t itemsRevision_ = 0;
  // The one child that changed since the last pass, while the items are otherwise trusted.
  const tk::TControl* changedChild_ = nullptr;
  // Every control the last pass placed still stands where it put it.
  bool lastPassHolds_ = false;
  // Set while the panel edits its own list (registering a child): a change it notes itself.
  bool listing_ = false;
  std::unordered_map<const tk::TControl*, size_t> entryIndex_;
  uint64_t indexRevision_ = 0;
  // Controls a pass gave another size by growing them: their own size and the one given. One
  // that still has the given size is read at its own; any other size is its own again.
  struct GrownSize {
    int32_t width, height, givenWidth, givenHeight;
  };
  std::unordered_map<const tk::TComponent*, GrownSize> grown_;
  // List indexes of the entries that grow or whose control was grown, as of the last read: a
  // pass visits them even where nothing moved, as their sizes may change.
  size_t sizedBegin_ = 0, sizedEnd_ = 0;
  // The entries naming a control as of the last read.
  size_t listedControls_ = 0;
};

class TFlowPanel : public TCustomFlowPanel {
 public:
  using TCustomFlowPanel::TCustomFlowPanel;
  std::string ClassName() const override { return "TFlowPanel"; }
};

}  // namespace flow
