// A model view that flows the rows of any QAbstractItemModel one after another, wrapping into
// rows (or columns), by the same flow pass as FlowLayout: no widget per item, only the rows
// that meet the viewport painted and hit-tested, model changes re-flowed incrementally.
#pragma once

#include <QAbstractItemView>
#include <QModelIndex>
#include <QRect>
#include <QSize>
#include <memory>

#include "qtflow/flowlayout.h"
#include "qtflow/qtflow_export.h"

namespace flow {

// Roles a model may answer per item: the rule for the boundary after the item (an int of
// FlowLayout::WrapRule) and its stretch factor (an int, 0..65535; 0 keeps its size).
enum FlowItemRole : int {
  WrapRole = Qt::UserRole + 0x0F10,
  GrowRole,
};

class FLOW_QT_EXPORT FlowView : public QAbstractItemView {
  Q_OBJECT
  Q_PROPERTY(flow::FlowLayout::Style flowStyle READ flowStyle WRITE setFlowStyle)
  Q_PROPERTY(flow::FlowLayout::RowAlignment rowAlignment READ rowAlignment WRITE setRowAlignment)
  Q_PROPERTY(flow::FlowLayout::Justify justify READ justify WRITE setJustify)
  Q_PROPERTY(flow::FlowLayout::RowDistribution rowDistribution READ rowDistribution WRITE
                 setRowDistribution)
  Q_PROPERTY(flow::FlowLayout::LastRow lastRow READ lastRow WRITE setLastRow)
  Q_PROPERTY(int controlGap READ controlGap WRITE setControlGap)
  Q_PROPERTY(int rowGap READ rowGap WRITE setRowGap)
  Q_PROPERTY(int horizontalSpacing READ horizontalSpacing WRITE setHorizontalSpacing)
  Q_PROPERTY(int verticalSpacing READ verticalSpacing WRITE setVerticalSpacing)
  Q_PROPERTY(int maxPerRow READ maxPerRow WRITE setMaxPerRow)
  Q_PROPERTY(int minPerRow READ minPerRow WRITE setMinPerRow)
  Q_PROPERTY(bool balancedRows READ balancedRows WRITE setBalancedRows)
  Q_PROPERTY(bool autoWrap READ autoWrap WRITE setAutoWrap)
  Q_PROPERTY(bool grow READ grow WRITE setGrow)
  Q_PROPERTY(int margin READ margin WRITE setMargin)
  Q_PROPERTY(bool uniformItemSizes READ uniformItemSizes WRITE setUniformItemSizes)
  Q_PROPERTY(int modelColumn READ modelColumn WRITE setModelColumn)
  Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
  Q_PROPERTY(ViewMode viewMode READ viewMode WRITE setViewMode)
  Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
  Q_PROPERTY(QSize gridSize READ gridSize WRITE setGridSize)

 public:
  // How the delegate draws an item, as in QListView: ListMode the icon left of the text on
  // one line; IconMode the icon above, centred, at the style's icon-view size.
  enum ViewMode { ListMode, IconMode };
  Q_ENUM(ViewMode)

  explicit FlowView(QWidget* parent = nullptr);
  ~FlowView() override;

  // ---- the flow settings: FlowLayout's style, row alignment, justify, row distribution, last
  // row, gaps (by their direction on screen too), maxPerRow, minPerRow, balanced rows and auto
  // wrap, by the same names, enumerations and meanings, refusing the same values. Not its
  // maxRows (a view scrolls to the rows past any limit, and has no overflow widget), uniform
  // cells (uniformItemSizes and gridSize here, as in QListView) or animation. Each left at its
  // default gives the classic flow.
  FlowLayout::Style flowStyle() const;
  void setFlowStyle(FlowLayout::Style style);
  FlowLayout::RowAlignment rowAlignment() const;
  void setRowAlignment(FlowLayout::RowAlignment alignment);
  FlowLayout::Justify justify() const;
  void setJustify(FlowLayout::Justify justify);
  FlowLayout::RowDistribution rowDistribution() const;
  void setRowDistribution(FlowLayout::RowDistribution distribution);
  FlowLayout::LastRow lastRow() const;
  void setLastRow(FlowLayout::LastRow policy);
  // Space between neighbouring items of a row and between rows (default 0, as QListView's
  // spacing). -1 (any negative value) takes the view's style's layout spacing, as FlowLayout
  // takes its parent widget's; the getters return what was set, the effective ones what is
  // used.
  int controlGap() const;
  void setControlGap(int gap);
  int rowGap() const;
  void setRowGap(int gap);
  int effectiveControlGap() const;
  int effectiveRowGap() const;
  void setSpacing(int spacing);  // both gaps
  // The common effective gap, or -1 while they differ (as QGridLayout tells it).
  int spacing() const;
  // The gaps by their direction on screen, as FlowLayout's: the getters return the effective
  // gap.
  int horizontalSpacing() const;
  void setHorizontalSpacing(int spacing);
  int verticalSpacing() const;
  void setVerticalSpacing(int spacing);
  // At most and at least this many items a row (0: no limit, no minimum), as FlowLayout's;
  // negative counts are refused with a warning.
  int maxPerRow() const;
  void setMaxPerRow(int count);
  int minPerRow() const;
  void setMinPerRow(int count);
  bool balancedRows() const;
  void setBalancedRows(bool balanced);
  bool autoWrap() const;  // off: one row that never wraps
  void setAutoWrap(bool wrap);
  // On (the default), items with a GrowRole above 0 share their row's free space; off, the
  // role is not asked.
  bool grow() const;
  void setGrow(bool grow);
  // Space around the flow inside the viewport (0 or more; default 0).
  int margin() const;
  void setMargin(int margin);

  // On, every item is as large as the first (its wrap rule and stretch are not asked either):
  // the view asks for one size only and lays out any number of items without visiting each.
  bool uniformItemSizes() const;
  void setUniformItemSizes(bool uniform);
  // The delegate's item options (default ListMode); the item text wrapped at word breaks (off
  // by default); a valid grid size makes every item a cell of that size (the delegate draws
  // in it and is not asked for a size), invalid (the default) sizes each item by its hint.
  ViewMode viewMode() const;
  void setViewMode(ViewMode mode);
  bool wordWrap() const;
  void setWordWrap(bool wrap);
  QSize gridSize() const;
  void setGridSize(const QSize& size);
  // The model column whose items are flowed (default 0); one the model lacks, or any before a
  // model is set, is refused with a warning, as QListView refuses it.
  int modelColumn() const;
  void setModelColumn(int column);
  // A hidden row takes no place in the flow, is not painted, hit or selected and is skipped
  // by the keys, as in QListView; a reset or a new root index shows every row again.
  void setRowHidden(int row, bool hide);
  bool isRowHidden(int row) const;

  // ---- the rows of the last pass, in flow order
  int rowCount() const;  // places every row to count them
  // A row's rectangle in viewport coordinates (the outer boxes of its items along it, its
  // thickness across), the model rows of the first and last item shown in it (-1 for no such
  // row), and the row an item stands in (-1 for a hidden item, or an index that is not one of
  // the view's items), as FlowLayout answers for its rows.
  QRect rowRect(int row) const;
  int firstInRow(int row) const;
  int lastInRow(int row) const;
  int rowOf(const QModelIndex& index) const;

  // ---- QAbstractItemView
  void setModel(QAbstractItemModel* model) override;
  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void doItemsLayout() override;
  void reset() override;
  void setRootIndex(const QModelIndex& index) override;
  // Selects every row but the hidden ones, as QListView does.
  void selectAll() override;
  // Bytes the view holds per item for its flow (the engine's items; none for uniform sizes).
  double bytesPerItem() const;
  // With AdjustToContents (setSizeAdjustPolicy) the view sizes itself to its rows: the hint is
  // the rows' extent at its width (row styles; the columns' at its height in column styles),
  // and row styles have a height for width. Either measures every item.
  // Its minimum then holds the frame and margins only (the view scrolls below its rows).
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void initViewItemOption(QStyleOptionViewItem* option) const override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  QModelIndexList selectedIndexes() const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;

  // The flow follows the model through connections of its own; these are the base class's.
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void startDrag(Qt::DropActions supportedActions) override;
  QSize viewportSizeHint() const override;

 private:
  struct Private;
  std::unique_ptr<Private> d_;
};

}  // namespace flow
