// The flow settings of a Qt class: FlowLayout and FlowView hold one each, FlowWidget uses its
// layout's. It maps the Qt enumerations to the engine's and checks each value, once for all of
// them: a setter refuses what Qt's own classes would refuse (a warning naming the class's
// setter, nothing changed) and returns whether the settings changed.
#pragma once

#include <QSize>
#include <Qt>

#include "flow/item.h"
#include "flow/settings.h"
#include "qtflow/flowlayout.h"

class QWidget;

namespace flow::detail {

// The settings' property names. Each of kFlowSettings is a Q_PROPERTY of that name, with its
// getter and its setter set<Name>, of FlowLayout, FlowWidget and FlowView alike, with the same
// values and meaning; each of kLayoutSettings one of FlowLayout and FlowWidget only. The Python
// tests check the bindings against these lists.
inline constexpr const char* kFlowSettings[] = {
    "flowStyle",  "rowAlignment", "justify",           "rowDistribution", "lastRow",
    "controlGap", "rowGap",       "horizontalSpacing", "verticalSpacing", "maxPerRow",
    "minPerRow",  "balancedRows", "autoWrap",
};
inline constexpr const char* kLayoutSettings[] = {
    "uniformCells",      "cellSize", "maxRows",
    "animationDuration",  // kept by the layout's animator
    "animationEasing",
};

// The style's spacing between two controls in an orientation, for a widget (null: the
// application's style): its layout spacing, else its spacing between two default controls.
// What a gap of -1 takes where no parent layout gives one.
int StyleSpacing(const QWidget* widget, Qt::Orientation orientation);

class FlowSettingsQt {
 public:
  // owner names the class in warnings ("flow::FlowLayout"); gap is both gaps' default.
  FlowSettingsQt(const char* owner, int gap);

  // The engine's settings; the gaps as set (-1: the style's spacing).
  const FlowSettings& values() const { return s_; }
  bool Rows() const { return IsRowStyle(s_.style); }

  FlowLayout::Style flowStyle() const;
  bool setFlowStyle(FlowLayout::Style style);
  FlowLayout::RowAlignment rowAlignment() const;
  bool setRowAlignment(FlowLayout::RowAlignment alignment);
  FlowLayout::Justify justify() const;
  bool setJustify(FlowLayout::Justify justify);
  FlowLayout::RowDistribution rowDistribution() const;
  bool setRowDistribution(FlowLayout::RowDistribution distribution);
  FlowLayout::LastRow lastRow() const;
  bool setLastRow(FlowLayout::LastRow policy);
  // 0 or more, or -1 (any negative value) for the style's spacing, as Qt's layouts take it.
  int controlGap() const { return s_.controlGap; }
  bool setControlGap(int gap);
  int rowGap() const { return s_.rowGap; }
  bool setRowGap(int gap);
  bool setSpacing(int spacing);  // both gaps
  // The gaps by their direction on screen: the control gap lies along the rows.
  bool setHorizontalSpacing(int spacing) {
    return Rows() ? setControlGap(spacing) : setRowGap(spacing);
  }
  bool setVerticalSpacing(int spacing) {
    return Rows() ? setRowGap(spacing) : setControlGap(spacing);
  }
  // Counts: 0 or more (0: no limit or minimum).
  int maxPerRow() const { return s_.maxPerRow; }
  bool setMaxPerRow(int count);
  int minPerRow() const { return s_.minPerRow; }
  bool setMinPerRow(int count);
  int maxRows() const { return s_.maxRows; }
  bool setMaxRows(int rows);
  bool balancedRows() const { return s_.balanced; }
  bool setBalancedRows(bool balanced) { return Set(s_.balanced, balanced); }
  bool autoWrap() const { return s_.autoWrap; }
  bool setAutoWrap(bool wrap) { return Set(s_.autoWrap, wrap); }
  bool uniformCells() const { return s_.uniformCells; }
  bool setUniformCells(bool uniform) { return Set(s_.uniformCells, uniform); }
  // Each dimension 0 or more (a negative one is taken as 0: none set).
  QSize cellSize() const { return {s_.cellWidth, s_.cellHeight}; }
  bool setCellSize(const QSize& size);

  // The gaps a pass takes: a gap set to 0 or more as it is; -1 the given spacing when it is 0
  // or more (a parent layout's), else the style's for the widget.
  struct Gaps {
    int control, row;
    int Horizontal(bool rows) const { return rows ? control : row; }
    int Vertical(bool rows) const { return rows ? row : control; }
    // Both gaps when they are equal, else -1 (as QGridLayout tells its spacing).
    int Common() const { return control == row ? control : -1; }
  };
  Gaps Effective(const QWidget* widget, int spacing = -1) const;
  // A pass's parameters over area with the gaps it takes.
  FlowParams Params(const Rect& area, Gaps gaps) const;

 private:
  template <class T>
  static bool Set(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
  }
  bool Refused(const char* setter, int value, const char* what) const;
  bool SetCount(int32_t& field, int value, const char* setter, const char* none);

  const char* owner_;
  FlowSettings s_;
};

}  // namespace flow::detail
