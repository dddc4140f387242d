// A Qt layout that places its items one after another, wrapping into rows (or columns), by the
// flow pass the flow panel uses. Any QLayoutItem takes part: widgets, nested layouts, spacers.
#pragma once

#include <QLayout>
#include <QObject>
#include <QRect>
#include <QSize>
#include <memory>

#include "qtflow/qtflow_export.h"

class QWidget;

namespace flow {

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
  // (the top for rows that run downward), centred, or against the other side.
  enum RowAlignment : int { RowTop, RowCenter, RowBottom };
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
  };
  Q_ENUM(RowDistribution)

  explicit FlowLayout(QWidget* parent = nullptr);
  ~FlowLayout() override;

  // The items, in flow order. The layout owns them. As Qt's layouts do, these refuse with a
  // warning a null widget or layout, the parent widget (or one of its ancestors), this layout,
  // a layout containing it, and a layout that already has a parent.
  void addItem(QLayoutItem* item) override;
  void addWidget(QWidget* widget);
  void addLayout(QLayout* layout);
  void insertItem(int index, QLayoutItem* item);
  void insertWidget(int index, QWidget* widget);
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

  // An item's stretch factor (as CSS flex-grow; 0, the default, keeps its size): a row's free
  // space is shared among its items in proportion to their factors, each growing at most to
  // its maximum size, before justify shares what is left. 0..65535; the forms fail (the index
  // form with a warning) for a value outside that or an item not in this layout.
  bool setStretch(int index, int stretch);
  bool setStretchFactor(QWidget* widget, int stretch);
  bool setStretchFactor(QLayout* layout, int stretch);
  int stretch(int index) const;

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
  // The rows changed: a setGeometry placed some item elsewhere, or the rows' number or extent
  // changed.
  void flowChanged();

 private:
  struct Private;
  std::unique_ptr<Private> d_;
};

}  // namespace flow
