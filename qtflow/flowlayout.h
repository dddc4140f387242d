// A Qt layout that places its items one after another, wrapping into rows (or columns), by the
// flow pass the flow panel uses. Any QLayoutItem takes part: widgets, nested layouts, spacers.
#pragma once

#include <QEasingCurve>
#include <QLayout>
#include <QObject>
#include <QRect>
#include <QSize>
#include <memory>

#include "qtflow/qtflow_export.h"

class QWidget;

namespace flow {
class FlowPlacement;
namespace detail {
class FlowSettingsQt;
struct ScreenMap;
}  // namespace detail

class FLOW_QT_EXPORT FlowLayout : public QLayout {
  Q_OBJECT
  Q_PROPERTY(Style flowStyle READ flowStyle WRITE setFlowStyle)
  Q_PROPERTY(RowAlignment rowAlignment READ rowAlignment WRITE setRowAlignment)
  Q_PROPERTY(Justify justify READ justify WRITE setJustify)
  Q_PROPERTY(RowDistribution rowDistribution READ rowDistribution WRITE setRowDistribution)
  Q_PROPERTY(int controlGap READ controlGap WRITE setControlGap)
  Q_PROPERTY(int rowGap READ rowGap WRITE setRowGap)
  Q_PROPERTY(int maxPerRow READ maxPerRow WRITE setMaxPerRow)
  Q_PROPERTY(bool balancedRows READ balancedRows WRITE setBalancedRows)
  Q_PROPERTY(bool autoWrap READ autoWrap WRITE setAutoWrap)
  Q_PROPERTY(int horizontalSpacing READ horizontalSpacing WRITE setHorizontalSpacing)
  Q_PROPERTY(int verticalSpacing READ verticalSpacing WRITE setVerticalSpacing)
  Q_PROPERTY(int animationDuration READ animationDuration WRITE setAnimationDuration)
  Q_PROPERTY(QEasingCurve animationEasing READ animationEasing WRITE setAnimationEasing)
  Q_PROPERTY(LastRow lastRow READ lastRow WRITE setLastRow)
  Q_PROPERTY(int minPerRow READ minPerRow WRITE setMinPerRow)
  Q_PROPERTY(bool uniformCells READ uniformCells WRITE setUniformCells)
  Q_PROPERTY(QSize cellSize READ cellSize WRITE setCellSize)
  Q_PROPERTY(int maxRows READ maxRows WRITE setMaxRows)

 public:
  // The enumerations hold any int, so that a value from outside (a property, a cast) can be
  // checked and refused.
  // Where the flow starts, how items advance, how rows advance. Styles 4-7 flow in columns.
  enum Style : int {
    LeftRightTopBottom,  // from the top left: items rightward, rows downward
    RightLeftTopBottom,
    LeftRightBottomTop,
    RightLeftBottomTop,
    TopBottomLeftRight,  // from the top left: items downward, columns rightward
    BottomTopLeftRight,
    TopBottomRightLeft,
    BottomTopRightLeft,
  };
  Q_ENUM(Style)

  // The rule for the boundary after an item.
  enum WrapRule : int {
    WrapAuto,    // wrap only when the next item does not fit
    WrapForce,   // the next item always starts a new row
    WrapAvoid,   // keep this item and the next together if they fit; the next may wrap alone
    WrapForbid,  // never wrap between this item and the next
  };
  Q_ENUM(WrapRule)

  // Where items thinner than their row stand across it: against the side the rows start from
  // (the top for rows that run downward, the left for columns that run rightward), centred, or
  // against the other side; or stretched to the row's thickness (each up to its maximum size).
  // RowTop and RowBottom are the older names of RowStart and RowEnd. An item's own alignment
  // (QLayout::setAlignment(widget, Qt::AlignBottom)) places it across its row instead.
  enum RowAlignment : int {
    RowStart,
    RowCenter,
    RowEnd,
    RowStretch,
    RowTop = RowStart,
    RowBottom = RowEnd,
  };
  Q_ENUM(RowAlignment)

  // How a row's free space is shared, from the row's start (its right edge in a right-to-left
  // style).
  enum Justify : int {
    JustifyStart,
    JustifyCenter,
    JustifyEnd,
    JustifySpaceBetween,
    JustifySpaceAround,
    JustifySpaceEvenly,
  };
  Q_ENUM(Justify)

  // How the rows share the free space across them, from the side the rows start from.
  enum RowDistribution : int {
    RowsStart,
    RowsCenter,
    RowsEnd,
    RowsSpaceBetween,
    RowsSpaceAround,
    RowsSpaceEvenly,
    RowsStretch,  // the rows grow, each by an equal part (CSS align-content: stretch)
  };
  Q_ENUM(RowDistribution)

  // The last row of justified rows: justified as the others (the default), or placed with the
  // row before's spacing, so that a grid of equal items stays aligned.
  enum LastRow : int { LastRowJustified, LastRowAligned };
  Q_ENUM(LastRow)

  explicit FlowLayout(QWidget* parent = nullptr);
  ~FlowLayout() override;

  // The items, in flow order. The layout owns them. As Qt's layouts do, these refuse with a
  // warning a null widget or layout, the parent widget (or one of its ancestors), this layout,
  // a layout containing it, and a layout that already has a parent. The forms with a stretch
  // factor and a rule set both as setStretch and setWrapAfter do (a bad value warns and leaves
  // the default); an index outside 0..count() appends.
  void addItem(QLayoutItem* item) override;
  void addWidget(QWidget* widget);
  void addWidget(QWidget* widget, int stretch, WrapRule rule = WrapAuto);
  void addLayout(QLayout* layout);
  void addLayout(QLayout* layout, int stretch, WrapRule rule = WrapAuto);
  void insertItem(int index, QLayoutItem* item);
  void insertWidget(int index, QWidget* widget);
  void insertWidget(int index, QWidget* widget, int stretch, WrapRule rule = WrapAuto);
  void insertLayout(int index, QLayout* layout, int stretch = 0, WrapRule rule = WrapAuto);
  // Moves the item at from so that it ends at index to, with its rule and stretch factor;
  // false (with a warning) for an index outside 0..count() - 1.
  bool moveItem(int from, int to);
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  using QLayout::indexOf;
  int indexOf(const QWidget* widget) const override;
  // Puts `to` in the place of `from` (in a nested layout too, unless options say direct
  // children only), with its wrap rule and stretch; returns from's item, which the caller
  // deletes. Null, with nothing changed, when from is not found or either is null.
  QLayoutItem* replaceWidget(QWidget* from, QWidget* to,
                             Qt::FindChildOptions options = Qt::FindChildrenRecursively) override;

  // The rule after an item (WrapAuto for new items). The widget forms return false, and the
  // index forms warn, for an item that is not in this layout.
  bool setWrapAfter(int index, WrapRule rule);
  bool setWrapAfter(QWidget* widget, WrapRule rule);
  bool setWrapAfter(QLayout* layout, WrapRule rule);
  WrapRule wrapAfter(int index) const;
  WrapRule wrapAfter(QWidget* widget) const;
  WrapRule wrapAfter(QLayout* layout) const;

  // An item's stretch factor (as CSS flex-grow; 0, the default, keeps its size): a row's free
  // space is shared among its items in proportion to their factors, each growing at most to
  // its maximum size, before justify shares what is left. 0..65535; the forms fail (the index
  // form with a warning) for a value outside that or an item not in this layout.
  bool setStretch(int index, int stretch);
  bool setStretchFactor(QWidget* widget, int stretch);
  bool setStretchFactor(QLayout* layout, int stretch);
  int stretch(int index) const;
  int stretch(QWidget* widget) const;
  int stretch(QLayout* layout) const;

  // The settings; each left at its default gives the classic flow.
  Style flowStyle() const;
  void setFlowStyle(Style style);
  RowAlignment rowAlignment() const;
  void setRowAlignment(RowAlignment alignment);
  Justify justify() const;
  void setJustify(Justify justify);
  RowDistribution rowDistribution() const;
  void setRowDistribution(RowDistribution distribution);
  // At most this many items a row; 0 for no limit. Negative values are refused with a warning.
  int maxPerRow() const;
  void setMaxPerRow(int count);
  bool balancedRows() const;
  void setBalancedRows(bool balanced);
  // Off: a single row that never wraps.
  bool autoWrap() const;
  void setAutoWrap(bool wrap);
  LastRow lastRow() const;
  void setLastRow(LastRow policy);
  // At least this many items a row before it may wrap (0: no minimum); a forced wrap and the
  // end still end a row sooner. Balanced rows are not planned while it is above 1.
  int minPerRow() const;
  void setMinPerRow(int count);
  // Uniform cells: every item takes the size of the largest hint (as GtkFlowBox's homogeneous
  // children), bounded by its own maximum; a set cell size (as WPF's ItemWidth and ItemHeight)
  // gives the size instead, each dimension above 0 on its own.
  bool uniformCells() const;
  void setUniformCells(bool uniform);
  QSize cellSize() const;
  void setCellSize(const QSize& size);

  // At most this many rows (0: no limit). The widgets past the last row are hidden (and shown
  // again when there is room) and get no rectangle (placedGeometry is empty); when there are
  // such, the widgets always shown among them and then the overflow widget, if set, take the
  // end of the last row (centred across it), which makes room for them by moving items out.
  // overflowChanged reports the number hidden when it changes.
  int maxRows() const;
  void setMaxRows(int rows);
  // The widget at the end of the last row while items are hidden (a "+N" button), owned by
  // the parent widget; not one of the items, and after the last shown item in the focus chain.
  // A QAbstractButton or QLabel named "qt_flow_overflow" gets the text "+N"; a button's clicks
  // are overflowClicked. Refused with a warning: one of the items, the parent widget or one of
  // its ancestors. One the program moves to another parent is left alone (not placed, shown
  // nor hidden, and no room kept for it) until it is a child of the parent widget again.
  QWidget* overflowWidget() const;
  void setOverflowWidget(QWidget* widget);
  int overflowCount() const;
  // A widget kept shown under the row limit (an entry box at the end of a bar of tags): when
  // it would be hidden, it stands at the end of the last row, in flow order with the others
  // kept, before the overflow widget. False for a widget that is not one of the items; off for
  // new items.
  bool setAlwaysShown(QWidget* widget, bool on);
  bool isAlwaysShown(QWidget* widget) const;

  // Space between neighbouring items of a row and between neighbouring rows. -1 (any negative
  // value) leaves it to the style's layout spacing, as Qt's layouts do; the getters return what
  // was set, the effective ones what is used.
  int controlGap() const;
  void setControlGap(int gap);
  int rowGap() const;
  void setRowGap(int gap);
  int effectiveControlGap() const;
  int effectiveRowGap() const;
  // Both gaps at once; spacing() is the common effective gap, or -1 when they differ.
  void setSpacing(int spacing) override;
  int spacing() const override;
  // The gaps by their direction on screen, as QGridLayout names them: in row styles the
  // horizontal spacing is the control gap and the vertical one the row gap, in column styles
  // the other way round. The getters return the effective gap.
  int horizontalSpacing() const;
  void setHorizontalSpacing(int spacing);
  int verticalSpacing() const;
  void setVerticalSpacing(int spacing);

  // Animated re-flow: with a duration above 0, widgets glide from where they stand to their new
  // place when the flow changes (a resize, an insert, a hide), along the easing curve; a change
  // while they move re-targets them from where they are. Off (0) by default, and off while the
  // style says so (QStyle::SH_Widget_Animation_Duration 0) or the parent is hidden.
  int animationDuration() const;
  void setAnimationDuration(int ms);
  QEasingCurve animationEasing() const;
  void setAnimationEasing(const QEasingCurve& easing);

  // The rectangle the last placing gave the item at index (where it stands once any animation
  // ends); an empty rectangle for an item not placed (a widget hidden past the last allowed
  // row too) or an index outside the layout.
  QRect placedGeometry(int index) const;

  // The widest row with nothing but the rules to break it; rows longer than 80 average
  // characters of the parent's font wrap within that, so that a window opens as a block of
  // rows. A window whose rows need more height than it has at its width grows to its layout's
  // height for that width (unless that layout sets no or a fixed size, or it is maximised).
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  Qt::Orientations expandingDirections() const override;
  // Rows (styles 0-3) have a height for each width; columns report the width they need at the
  // present height through minimumSize and sizeHint.
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  void setGeometry(const QRect& rect) override;
  void invalidate() override;

  // The rows (columns in styles 4-7) of the last setGeometry, in flow order: how many, each
  // one's rectangle (the outer boxes of its items along it, its thickness across, in the
  // parent's coordinates, mirrored right to left as the items are), and the row an item stands
  // in (-1 for an item that is not placed, or not in this layout).
  int rowCount() const;
  QRect rowRect(int row) const;
  int rowOf(QLayoutItem* item) const;
  int rowOf(QWidget* widget) const;

 Q_SIGNALS:
  // The number of items hidden past the last allowed row changed; while the parent widget is
  // hidden, the changes of one turn of the event loop are one signal, after it.
  void overflowChanged(int hidden);
  // The overflow widget, a QAbstractButton, was clicked.
  void overflowClicked();
  // The rows changed: a setGeometry placed some item elsewhere, or the rows' number or extent
  // changed.
  void flowChanged();

 private:
  friend class FlowWidget;
  // The items of the last setGeometry with their rows as the container's keys, separators and
  // drop line go by (an item without a place, empty or a spacer takes none), and map: from
  // their places to the parent's coordinates.
  std::unique_ptr<FlowPlacement> placedFlow(detail::ScreenMap* map) const;
  // The settings, which FlowWidget reads.
  const detail::FlowSettingsQt& settings() const;
  // True while the layout (or its animation) moves its items.
  bool placing() const;
  // Puts a shown overflow widget after the last shown item in the focus chain again.
  void placeOverflowInFocusChain();
  struct Private;
  std::unique_ptr<Private> d_;
};

}  // namespace flow
