/*
 * Checks settings given in Qt's terms, stores them as the engine's values and turns them into the
 * parameters of a pass. Setters refuse a bad enumeration value or count but clamp a bad gap or
 * cell size, and their result tells the caller whether anything needs laying out again. A gap of
 * -1 is stored as it is; Effective resolves it for a widget, and Params then takes the resolved
 * gaps.
 */
#include "qtflow/flow_settings_qt.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>

namespace flow::detail {

// The Qt enumerations list the engine's values in the engine's order.
static_assert(FlowLayout::BottomTopRightLeft == static_cast<int>(fsBottomTopRightLeft));
static_assert(FlowLayout::WrapForbid == static_cast<int>(waForbid));
// RowStretch follows RowEnd and has no engine value, so the check stops one short of the Qt list;
// RowsStretch is left out below in the same way.
static_assert(FlowLayout::RowEnd == static_cast<int>(raEnd));
static_assert(FlowLayout::JustifySpaceEvenly == static_cast<int>(fjSpaceEvenly));
static_assert(FlowLayout::RowsSpaceEvenly == static_cast<int>(rdSpaceEvenly));

namespace {

// An enumeration variable can hold a number outside its list, such as a cast -1, so both ends are
// checked before a value is cast to the engine's type.
template <class E>
bool InRange(E v, E last) {
  return static_cast<int>(v) >= 0 && static_cast<int>(v) <= static_cast<int>(last);
}

}  // namespace

int StyleSpacing(const QWidget* widget, Qt::Orientation orientation) {
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  if (style == nullptr) return 0;
  const int pm =
      style->pixelMetric(orientation == Qt::Horizontal ? QStyle::PM_LayoutHorizontalSpacing
                                                       : QStyle::PM_LayoutVerticalSpacing,
                         nullptr, widget);
  // A negative metric means the style has no single spacing and is asked for that between two
  // default controls. If that is negative too, the result is 0, so callers get a usable gap.
  if (pm >= 0) return pm;
  return std::max(0, style->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType,
                                          orientation, nullptr, widget));
}

// The owner pointer is kept, not copied, so the text must outlive this object. A gap of -5 is
// stored as -1.
FlowSettingsQt::FlowSettingsQt(const char* owner, int gap) : owner_(owner) {
  s_.controlGap = s_.rowGap = std::max(-1, gap);
  // As Qt's box layouts: an item that ends at the far edge fits.
  s_.exactFit = true;
}

bool FlowSettingsQt::Refused(const char* setter, int value, const char* what) const {
  qWarning("%s::%s: %d %s", owner_, setter, value, what);
  return false;
}

// Refuses a negative count with a warning, such as "setMaxPerRow: -2 is negative (0 means no
// limit)", and keeps the old value.
bool FlowSettingsQt::SetCount(int32_t& field, int value, const char* setter, const char* none) {
  if (value < 0) {
    qWarning("%s::%s: %d is negative (0 means %s)", owner_, setter, value, none);
    return false;
  }
  return Set(field, int32_t{value});
}

FlowLayout::Style FlowSettingsQt::flowStyle() const {
  return static_cast<FlowLayout::Style>(s_.style);
}
bool FlowSettingsQt::setFlowStyle(FlowLayout::Style style) {
  if (!InRange(style, FlowLayout::BottomTopRightLeft))
    return Refused("setFlowStyle", style, "is not a flow style");
  return Set(s_.style, static_cast<TFlowStyle>(style));
}

// RowStretch is the engine's start alignment with every item stretched.
FlowLayout::RowAlignment FlowSettingsQt::rowAlignment() const {
  return s_.stretchItems ? FlowLayout::RowStretch
                         : static_cast<FlowLayout::RowAlignment>(s_.layout);
}
bool FlowSettingsQt::setRowAlignment(FlowLayout::RowAlignment alignment) {
  if (!InRange(alignment, FlowLayout::RowStretch))
    return Refused("setRowAlignment", alignment, "is not a row alignment");
  const bool stretch = alignment == FlowLayout::RowStretch;
  // Both fields are set before the results are joined: a || between the calls would skip the
  // second once the first changed something. Going from RowEnd to RowStretch sets the flag and
  // also resets the layout to raStart; leaving RowStretch clears the flag, which the getter would
  // otherwise still follow.
  const bool a = Set(s_.stretchItems, stretch);
  const bool b = Set(s_.layout, stretch ? raStart : static_cast<TRowAlign>(alignment));
  return a || b;
}

FlowLayout::Justify FlowSettingsQt::justify() const {
  return static_cast<FlowLayout::Justify>(s_.justify);
}
bool FlowSettingsQt::setJustify(FlowLayout::Justify justify) {
  if (!InRange(justify, FlowLayout::JustifySpaceEvenly))
    return Refused("setJustify", justify, "is not a justify rule");
  return Set(s_.justify, static_cast<TFlowJustify>(justify));
}

// RowsStretch is the engine's start distribution with the rows stretched.
FlowLayout::RowDistribution FlowSettingsQt::rowDistribution() const {
  return s_.stretchRows ? FlowLayout::RowsStretch
                        : static_cast<FlowLayout::RowDistribution>(s_.distribution);
}
bool FlowSettingsQt::setRowDistribution(FlowLayout::RowDistribution distribution) {
  if (!InRange(distribution, FlowLayout::RowsStretch))
    return Refused("setRowDistribution", distribution, "is not a row distribution");
  const bool stretch = distribution == FlowLayout::RowsStretch;
  const bool a = Set(s_.stretchRows, stretch);
  const bool b =
      Set(s_.distribution, stretch ? rdStart : static_cast<TRowDistribution>(distribution));
  return a || b;
}

FlowLayout::LastRow FlowSettingsQt::lastRow() const {
  return s_.lastRow == LastRow::kAligned ? FlowLayout::LastRowAligned
                                         : FlowLayout::LastRowJustified;
}
bool FlowSettingsQt::setLastRow(FlowLayout::LastRow policy) {
  if (!InRange(policy, FlowLayout::LastRowAligned))
    return Refused("setLastRow", policy, "is not a last-row policy");
  // Mapped by name, not cast: no assertion above ties these two lists together.
  return Set(s_.lastRow,
             policy == FlowLayout::LastRowAligned ? LastRow::kAligned : LastRow::kJustified);
}

bool FlowSettingsQt::setControlGap(int gap) {
  return Set(s_.controlGap, int32_t{std::max(-1, gap)});
}
bool FlowSettingsQt::setRowGap(int gap) {
  return Set(s_.rowGap, int32_t{std::max(-1, gap)});
}
bool FlowSettingsQt::setSpacing(int spacing) {
  const bool a = setControlGap(spacing);
  const bool b = setRowGap(spacing);
  return a || b;
}

bool FlowSettingsQt::setMaxPerRow(int count) {
  return SetCount(s_.maxPerRow, count, "setMaxPerRow", "no limit");
}
bool FlowSettingsQt::setMinPerRow(int count) {
  return SetCount(s_.minPerRow, count, "setMinPerRow", "no minimum");
}
bool FlowSettingsQt::setMaxRows(int rows) {
  return SetCount(s_.maxRows, rows, "setMaxRows", "no limit");
}

bool FlowSettingsQt::setCellSize(const QSize& size) {
  // A default QSize is (-1, -1) and so clears both dimensions; (80, -1) sets only the width.
  const bool a = Set(s_.cellWidth, int32_t{std::max(0, size.width())});
  const bool b = Set(s_.cellHeight, int32_t{std::max(0, size.height())});
  return a || b;
}

FlowSettingsQt::Gaps FlowSettingsQt::Effective(const QWidget* widget, int spacing) const {
  // With a control gap of 4, a row gap of -1 and a spacing of 10 the result is {4, 10}. With a
  // spacing of -1 the row gap comes from the style, vertical in row styles and horizontal in
  // column styles.
  const auto gap = [&](int own, Qt::Orientation o) {
    if (own >= 0) return own;
    return spacing >= 0 ? spacing : StyleSpacing(widget, o);
  };
  const Qt::Orientation along = Rows() ? Qt::Horizontal : Qt::Vertical;
  const Qt::Orientation across = Rows() ? Qt::Vertical : Qt::Horizontal;
  return {gap(s_.controlGap, along), gap(s_.rowGap, across)};
}

FlowParams FlowSettingsQt::Params(const Rect& area, Gaps gaps) const {
  FlowParams p = FlowParams::For(s_, area);
  // The stored gaps may still be -1, so the resolved ones replace them here.
  p.controlGap = gaps.control;
  p.rowGap = gaps.row;
  return p;
}

}  // namespace flow::detail
