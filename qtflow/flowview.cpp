#include "qtflow/flowview.h"

#include <QAbstractProxyModel>
#include <QAccessible>
#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemDelegate>
#include <QMimeData>
#include <QModelRoleData>
#include <QModelRoleDataSpan>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionRubberBand>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <typeinfo>
#include <vector>

#include "flow/engine.h"
#include "flow/uniform.h"
#include "qtflow/flowview_accessible.h"

// Map of this file: the flow's mapping to contents and viewport (Place, ItemRect, Span); model
// notices; the settings; queries (visualRect, indexAt, rows); scrolling and anchoring;
// selection; moveCursor; painting and the mouse; drag and drop.

namespace flow {

namespace {

// The far cross edge of an area whose rows do not depend on it: positions then stay the same
// as the flow grows, so that the incremental pass can continue the last one.
constexpr int32_t kOpenCross = INT32_MAX / 4;

int Clamp32(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2));
}

bool CrossForward(TFlowStyle s) {
  const int i = static_cast<int>(s);
  return i == 0 || i == 1 || i == 4 || i == 5;
}

// Past this many insertions and removals between passes, asking every item's size again costs
// less than shifting the engine's items for each (a proxy's filter sends one per run of rows).
constexpr size_t kNoticesBeforeRefill = 32;

// The last pass's places and rows: the engine's, or the uniform flow's when every item is a
// copy of one and it could place them all without the engine holding any.
struct Places {
  FlowEngine engine;
  UniformFlow uniform;
  bool uniformPlaced = false;
  int64_t mainExtent = 0;

  // The items placed with their rows (a continued pass may leave a tail for later).
  size_t Count() const { return uniformPlaced ? uniform.Count() : engine.placedCount(); }
  bool Unfinished() const { return !uniformPlaced && engine.placedCount() < engine.count(); }
  size_t RowCount() const { return uniformPlaced ? uniform.RowCount() : engine.rowCount(); }
  FlowRow Row(size_t r) const { return uniformPlaced ? uniform.Row(r) : engine.row(r); }
  // The row of a placed item; -1 for one that takes no place (hidden).
  ptrdiff_t RowOf(size_t i) const {
    return uniformPlaced ? static_cast<ptrdiff_t>(uniform.RowOf(i)) : engine.rowOf(i);
  }
  FlowItem Item(size_t i) const { return uniformPlaced ? uniform.Item(i) : engine.item(i); }
  // Of the placed rows.
  int64_t CrossExtent() const {
    if (uniformPlaced) return uniform.CrossExtent();
    const size_t rows = engine.rowCount();
    if (!Unfinished()) return engine.lastResult().crossExtent;
    if (rows == 0) return 0;
    const Rect& b = engine.row(rows - 1).bounds;
    const Rect& a = engine.row(0).bounds;
    return IsRowStyle(engine.lastParams().style)
               ? std::max<int64_t>(b.bottom, a.bottom) - std::min<int64_t>(a.top, b.top)
               : std::max<int64_t>(b.right, a.right) - std::min<int64_t>(a.left, b.left);
  }
  // The rows meeting the cross span [from, to), as [first, end).
  std::pair<size_t, size_t> RowsMeeting(int64_t from, int64_t to) const {
    if (uniformPlaced) return uniform.RowsMeeting(from, to);
    const int32_t a = Saturate32(from), b = Saturate32(to);
    const bool rows = IsRowStyle(engine.lastParams().style);
    return engine.rowsMeeting(rows ? Rect{INT32_MIN, a, INT32_MAX, b}
                                   : Rect{a, INT32_MIN, b, INT32_MAX});
  }
  std::optional<size_t> ItemAt(int64_t x, int64_t y) const {
    if (uniformPlaced) return uniform.ItemAt(x, y);
    const ptrdiff_t i = engine.itemAt({Saturate32(x), Saturate32(y)});
    return i < 0 ? std::nullopt : std::optional<size_t>(static_cast<size_t>(i));
  }
};

}  // namespace

struct FlowView::Private {
  explicit Private(FlowView* view) : q(view) {}

  FlowView* q;
  Places flow;
  bool uniform = false;
  // Every item's size is asked again before the next pass (a reset, a new layout of the
  // model, too many notices); else the engine's items follow each notice.
  bool refill = true;
  size_t notices = 0;
  // The engine holds the first rows of the model; after a refill the first batch covers the
  // viewport and the rest join in batches from the event loop. known: the model's rows as the
  // notices tell them.
  size_t known = 0;
  QTimer batches;
  bool toStart = true;      // show the flow's start after the next pass
  FlowParams settings;      // everything but the area
  bool rowStretch = false;  // RowStretch: every item stretches across its row
  int margin = 0;
  ViewMode viewMode = ListMode;
  bool wordWrap = false;
  QSize grid;  // valid: every item is a cell of this size
  bool grow = true;
  int column = 0;
  bool dirty = true;
  bool placing = false;  // in Place, which sets the scroll bars from what it placed
  QSize placedFor;       // the viewport size of the last pass
  // While a continued pass leaves the tail unplaced, the scroll range keeps the extent of the
  // last finished flow (the tail moves by about the edit); the rest is placed from the event loop.
  int64_t finishedCross = 0;
  size_t placedItems = 0;  // the engine's items at the last pass

  // Contents: the flow's area starts at the margin; rows that advance toward smaller cross
  // coordinates start from the far edge of the contents. Right to left mirrors x about the
  // contents' width.
  int64_t contentW = 0, contentH = 0, shiftX = 0, shiftY = 0;
  bool mirror = false;
  int64_t needW = 0, needH = 0;  // the flow's extent with its margins

  // Scroll anchoring: the item kept at its place in the viewport across passes.
  QPersistentModelIndex anchor;
  QPoint anchorAt;
  bool anchored = false;

  // Rubber band and drop indicator, in viewport coordinates.
  QPoint pressContent;
  QRect rubber;
  int dropRow = -1;
  QRect dropLine;
  bool movedInDrop = false;
  // The rows a drag of the view's own took, while it runs.
  std::vector<QPersistentModelIndex> dragged;

  std::vector<QMetaObject::Connection> connections;

  // Hidden rows, followed by the model as persistent indexes; their rows sorted, found again
  // after each notice.
  std::vector<QPersistentModelIndex> hidden;
  mutable std::vector<size_t> hiddenRows;
  mutable bool hiddenFound = true;
  bool Hidden(size_t i) const {
    if (hidden.empty()) {  // (the rows found before a reset go with it)
      hiddenRows.clear();
      return false;
    }
    if (!hiddenFound) {
      hiddenRows.clear();
      for (const QPersistentModelIndex& h : hidden)
        if (h.isValid()) hiddenRows.push_back(static_cast<size_t>(h.row()));
      std::sort(hiddenRows.begin(), hiddenRows.end());
      hiddenFound = true;
    }
    return std::binary_search(hiddenRows.begin(), hiddenRows.end(), i);
  }
  // Selects the model rows [lo, hi] that are not hidden.
  void SelectShown(QItemSelection& selection, size_t lo, size_t hi) const {
    Hidden(0);  // finds the hidden rows
    size_t from = lo;
    const auto h0 = std::lower_bound(hiddenRows.begin(), hiddenRows.end(), lo);
    for (auto h = h0; h != hiddenRows.end() && *h <= hi; ++h) {
      if (*h > from) selection.select(IndexOf(from), IndexOf(*h - 1));
      from = *h + 1;
    }
    if (from <= hi) selection.select(IndexOf(from), IndexOf(hi));
  }
  // Whether item i of the last pass takes a place (hidden ones take none).
  bool Shown(size_t i) const {
    return flow.uniformPlaced || flow.engine.kind(i) == ItemKind::kPlaced;
  }

  bool Rows() const { return IsRowStyle(settings.style); }
  QAbstractItemModel* Model() const { return q->model(); }
  int ModelCount() const {
    QAbstractItemModel* m = Model();
    return m != nullptr && column < m->columnCount(q->rootIndex()) ? m->rowCount(q->rootIndex())
                                                                   : 0;
  }
  QModelIndex IndexOf(size_t i) const {
    return Model()->index(static_cast<int>(i), column, q->rootIndex());
  }
  bool Ours(const QModelIndex& parent) const { return parent == q->rootIndex(); }

  void Invalidate() {
    dirty = true;
    hiddenFound = false;
    q->scheduleDelayedItemsLayout();
    q->viewport()->update();
  }
  // Before the first show a resize leaves the viewport at its first size (the resize event
  // waits for the show): the scroll area lays it out now, so that the flow fills the size set.
  void LayOutViewport() const {
    if (!q->isVisible() && q->testAttribute(Qt::WA_PendingResizeEvent))
      q->setViewportMargins(q->viewportMargins());
  }
  void Ensure() const {
    LayOutViewport();
    auto* self = const_cast<Private*>(this);
    const QSize vp = q->viewport()->size();
    if (dirty || vp != placedFor || !Covers()) self->Place();
  }
  // Whether the placed rows reach past the viewport (scrolled into a tail not yet placed).
  bool Covers() const {
    return !flow.Unfinished() ||
           CrossSpan(q->viewport()->rect()).second +
                   (Rows() ? q->viewport()->height() : q->viewport()->width()) <=
               flow.CrossExtent();
  }

  // The delegates the sizes came from: one that says a size changed, or a new delegate of the
  // view or of its column, has every item asked again, as QListView asks them.
  struct Watched {
    QPointer<QAbstractItemDelegate> delegate;
    QMetaObject::Connection connection;
  };
  mutable std::vector<Watched> watched;
  mutable QAbstractItemDelegate* lastDelegate = nullptr;  // the last item's, watched
  QPointer<QAbstractItemDelegate> usedDefault, usedColumn;
  void Watch(QAbstractItemDelegate* delegate) const {
    lastDelegate = delegate;
    if (delegate == nullptr) return;
    watched.erase(std::remove_if(watched.begin(), watched.end(),
                                 [](const Watched& w) { return w.delegate.isNull(); }),
                  watched.end());
    for (const Watched& w : watched)
      if (w.delegate == delegate) return;
    auto* self = const_cast<Private*>(this);
    watched.push_back(
        {delegate, QObject::connect(delegate, &QAbstractItemDelegate::sizeHintChanged, q, [self] {
           self->refill = true;
           self->Invalidate();
         })});
  }
  // Whether the view's or its column's delegate is another than the sizes came from.
  bool NewDelegates() {
    QAbstractItemDelegate* d = q->itemDelegate();
    QAbstractItemDelegate* c = q->itemDelegateForColumn(column);
    if (d == usedDefault && c == usedColumn) return false;
    usedDefault = d;
    usedColumn = c;
    return true;
  }

  void FillItem(FlowItem& it, const QModelIndex& index, const QStyleOptionViewItem& option,
                bool rules) const {
    QAbstractItemDelegate* delegate = q->itemDelegateForIndex(index);
    if (delegate != lastDelegate) Watch(delegate);
    // One call asks the model for all the item's roles; Qt's own delegate answers a size hint
    // role with it as it stands, so that only other delegates are asked.
    std::array<QModelRoleData, 3> roles{QModelRoleData(Qt::SizeHintRole), QModelRoleData(WrapRole),
                                        QModelRoleData(GrowRole)};
    index.multiData(QModelRoleDataSpan(roles.data(), rules ? 3 : 1));
    QSize s;
    if (grid.isValid())
      s = grid;
    else if (delegate != nullptr && typeid(*delegate) == typeid(QStyledItemDelegate) &&
             roles[0].data().isValid())
      s = roles[0].data().toSize();
    else if (delegate != nullptr)
      s = delegate->sizeHint(option, index);
    it = FlowItem{};
    it.kind = Hidden(static_cast<size_t>(index.row())) ? ItemKind::kEmpty : ItemKind::kPlaced;
    it.width = std::max(0, s.width());
    it.height = std::max(0, s.height());
    if (rowStretch) it.crossAlign = CrossAlign::kStretch;
    if (!rules) return;
    bool ok = false;
    const int wrap = roles[1].data().toInt(&ok);
    if (ok && wrap >= 0 && wrap < kWrapAfterCount) it.wrapAfter = static_cast<TWrapAfter>(wrap);
    if (grow) {
      const int g = roles[2].data().toInt(&ok);
      if (ok) it.grow = static_cast<uint16_t>(std::clamp(g, 0, 65535));
    }
  }

  // Places the flow: every item after a change of the viewport or settings; after an edit, at
  // least the items through the one the viewport shows last, the anchor and item want.
  void Place(size_t want = 0);
  QRect ContentRect(const FlowItem& it) const {
    const int64_t w = it.PlacedWidth(settings.style), h = it.PlacedHeight(settings.style);
    int64_t x = it.left + shiftX;
    if (mirror) x = contentW - x - w;
    return {Clamp32(x), Clamp32(it.top + shiftY), Clamp32(w), Clamp32(h)};
  }
  QPoint Offset() const { return {q->horizontalOffset(), q->verticalOffset()}; }
  QRect ItemRect(size_t i) const { return ContentRect(flow.Item(i)).translated(-Offset()); }
  // The flow's cross span covered by a viewport rectangle.
  std::pair<int64_t, int64_t> CrossSpan(const QRect& viewportRect) const {
    const QRect c = viewportRect.translated(Offset());
    if (Rows()) return {int64_t{c.top()} - shiftY, int64_t{c.top()} + c.height() - shiftY};
    int64_t from = c.left(), to = int64_t{c.left()} + c.width();
    if (mirror) std::tie(from, to) = std::pair{contentW - to, contentW - from};
    return {from - shiftX, to - shiftX};
  }
  // The model rows of the rows meeting a viewport rectangle, as [first, end).
  std::pair<size_t, size_t> ItemsMeeting(const QRect& viewportRect) const {
    const auto [from, to] = CrossSpan(viewportRect);
    const auto [a, b] = flow.RowsMeeting(from, to);
    if (a >= b) return {0, 0};
    return {flow.Row(a).first, flow.Row(b - 1).last + 1};
  }
  std::optional<size_t> ItemAt(const QPoint& viewportPoint) const {
    const QPoint c = viewportPoint + Offset();
    int64_t x = c.x();
    if (mirror) x = contentW - 1 - x;
    return flow.ItemAt(x - shiftX, int64_t{c.y()} - shiftY);
  }

  // ---- filling: the engine's items from the model
  size_t Filled() const { return uniform ? known : flow.engine.count(); }
  bool Pending() const { return !uniform && !refill && flow.engine.count() < known; }
  // Appends the next n model rows to the engine.
  void FillMore(size_t n) {
    QStyleOptionViewItem option;
    q->initViewItemOption(&option);
    const size_t at = flow.engine.count();
    n = std::min(n, known - at);
    flow.engine.inserted(at, n);
    // As many new items as there were: a whole pass costs no more than continuing the last,
    // and keeps no copy of the new rows.
    if (n >= at) flow.engine.allChanged();
    std::vector<FlowItem> chunk;
    for (size_t k = 0; k < n; k += chunk.size()) {
      chunk.resize(std::min<size_t>(4096, n - k));
      for (size_t j = 0; j < chunk.size(); ++j)
        FillItem(chunk[j], IndexOf(at + k + j), option, true);
      flow.engine.set(at + k, chunk);
    }
  }
  // Makes sure the engine holds and has placed row i (kAll: every row, counted after the
  // refill that Ensure may run).
  static constexpr size_t kAll = SIZE_MAX;
  void FillTo(size_t i) {
    Ensure();
    i = std::min(i, known);
    if (Pending() && i >= flow.engine.count()) {
      FillMore(std::max<size_t>(i + 1 - flow.engine.count(), 4096));
      Place(i);
    }
    if (flow.Unfinished() && i >= flow.engine.placedCount()) Place(i);
  }
  // Whether items remain to ask or to place.
  bool More() const { return Pending() || flow.Unfinished(); }
  // Whether item i is placed, placing the items through it (and a batch more) if need be.
  bool Reach(size_t i) {
    if (i >= flow.Count() && i < known && More()) FillTo(i + 4096);
    return i < flow.Count();
  }
  // Places the rows through row r whole: the row after it started, or the flow ended.
  void PlaceRows(size_t r) {
    Ensure();
    for (size_t step = 4096; flow.RowCount() <= r + 1 && More(); step *= 2)
      FillTo(flow.Count() + step);
  }
  // The pass's parameters for a viewport of the size.
  FlowParams ParamsFor(QSize vp) const {
    const bool rows = Rows();
    const int64_t vpMain = rows ? vp.width() : vp.height();
    const int64_t vpCross = rows ? vp.height() : vp.width();
    const int32_t main = static_cast<int32_t>(std::max<int64_t>(0, vpMain - 2 * int64_t{margin}));
    const int32_t cross =
        settings.distribution == rdStart && !settings.stretchRows
            ? kOpenCross
            : static_cast<int32_t>(std::max<int64_t>(0, vpCross - 2 * int64_t{margin}));
    const int32_t c0 = CrossForward(settings.style) ? 0 : -cross, c1 = c0 + cross;
    FlowParams p = settings;
    p.area = rows ? Rect{0, c0, main, c1} : Rect{c0, 0, c1, main};
    p.itemAlignments = rowStretch;
    return p;
  }
  // The flow's extent across, margins included, at a viewport extent along the rows.
  int64_t CrossAt(int64_t vpMain) {
    FillTo(kAll);
    if (known == 0) return 2 * int64_t{margin};
    QSize vp = placedFor;
    (Rows() ? vp.rwidth() : vp.rheight()) = Clamp32(vpMain);
    const FlowParams p = ParamsFor(vp);
    int64_t cross = 0;
    if (flow.uniformPlaced) {
      FlowItem one;
      QStyleOptionViewItem option;
      q->initViewItemOption(&option);
      FillItem(one, IndexOf(0), option, false);
      UniformFlow at;
      cross = at.Place(p, one, known) ? at.CrossExtent() : flow.CrossExtent();
    } else {
      cross = flow.engine.measure(p);
    }
    return cross + 2 * int64_t{margin};
  }
  void Batch() {
    if (!Pending() && flow.Unfinished()) {
      const size_t before = flow.engine.placedCount();
      Place(before + 200'000);
      if (before < flow.Count() &&
          ItemRect(before).intersects(q->viewport()->rect().adjusted(-1, -1, 1, 1)))
        q->viewport()->update();
      return;
    }
    if (!Pending()) return;
    const size_t before = flow.engine.count();
    FillMore(50'000);
    Place();
    if (before < flow.engine.count() &&
        ItemRect(before).intersects(q->viewport()->rect().adjusted(-1, -1, 1, 1)))
      q->viewport()->update();
  }

  // ---- notices: the engine's items follow the model's rows
  bool Follows(size_t knownNow) {
    known = knownNow;
    hiddenFound = false;
    if (uniform || refill) return false;
    if (++notices > kNoticesBeforeRefill || known != static_cast<size_t>(ModelCount())) {
      refill = true;
      return false;
    }
    return true;
  }
  void Inserted(size_t first, size_t n) {
    const size_t held = flow.engine.count();
    const bool tail = first > held || (first == held && held < known);  // a batch fills it
    if (!Follows(known + n) || tail) return;
    flow.engine.inserted(first, n);
    QStyleOptionViewItem option;
    q->initViewItemOption(&option);
    for (size_t i = first; i < first + n; ++i) {
      FlowItem it;
      FillItem(it, IndexOf(i), option, true);
      flow.engine.set(i, it);
    }
  }
  void Removed(size_t first, size_t n) {
    if (!Follows(known - std::min(n, known))) return;
    const size_t held = flow.engine.count();
    if (first < held) flow.engine.removed(first, std::min(n, held - first));
  }
  void Moved(size_t first, size_t n, size_t to) {
    if (!Follows(known)) return;
    if (Pending())
      refill = true;
    else
      flow.engine.moved(first, n, to);
  }
  void Changed(size_t first, size_t last) {
    if (uniform || refill || flow.engine.count() == 0) return;
    last = std::min(last, flow.engine.count() - 1);
    QStyleOptionViewItem option;
    q->initViewItemOption(&option);
    for (size_t i = first; i <= last; ++i) {
      FlowItem it;
      FillItem(it, IndexOf(i), option, true);
      const FlowItem was = flow.engine.item(i);
      if (it.width != was.width || it.height != was.height || it.wrapAfter != was.wrapAfter ||
          it.grow != was.grow || it.crossAlign != was.crossAlign)
        flow.engine.set(i, it);
    }
  }

  // The single step the view last gave a bar: a bar whose step differs has the program's,
  // which the view keeps, as QListView does. A new bar, or one whose scroll mode changed (Qt
  // then hands its step back to the view as 1), is the view's while its step is 1.
  struct BarStep {
    QPointer<QScrollBar> bar;
    ScrollMode mode = ScrollPerItem;
    int step = 1;
  };
  BarStep hStep, vStep;
  static void Step(QScrollBar* bar, ScrollMode mode, BarStep& last, int step) {
    if (last.bar != bar || last.mode != mode) last = {bar, mode, 1};
    if (bar->singleStep() != last.step) return;
    bar->setSingleStep(step);
    last.step = step;
  }

  void RememberAnchor();
  void RestoreAnchor();
  void SetOffsets(int64_t x, int64_t y);
  // Where a drop at the viewport point inserts (a model row), and the indicator's line.
  int DropTarget(const QPoint& point, QRect* line) const;
};

// ---- placing

void FlowView::Private::Place(size_t want) {
  LayOutViewport();
  dirty = false;
  const QSize vp = q->viewport()->size();
  const bool sameViewport = placedFor == vp;
  placedFor = vp;
  const size_t count = static_cast<size_t>(ModelCount());
  if (NewDelegates()) refill = true;
  FlowItem one;
  if (uniform) {
    known = count;
    if (count > 0) {
      QStyleOptionViewItem option;
      q->initViewItemOption(&option);
      FillItem(one, IndexOf(0), option, false);
    }
  } else if (refill || known != count || flow.engine.count() > count) {
    // Every item asked again: first those that fill the viewport about twice, the rest in
    // batches (Batch), so that a million items show at once.
    flow.engine.assign({});
    known = count;
    // Room for edits: an insert into full storage would copy every item to grow it.
    flow.engine.reserve(count + std::min<size_t>(count / 16, 65'536));
    const int64_t area = int64_t{vp.width()} * vp.height() * 2;
    int64_t covered = 0;
    while (flow.engine.count() < known && covered < area) {
      const size_t from = flow.engine.count();
      FillMore(512);
      for (size_t i = from; i < flow.engine.count() && covered < area; ++i) {
        const FlowItem it = flow.engine.item(i);
        // Saturates at the area: sizes and gaps near the int limit overflow a plain product.
        const int64_t w = int64_t{it.width} + settings.controlGap;
        const int64_t h = int64_t{it.height} + settings.rowGap;
        const int64_t room = area - covered;
        covered += w != 0 && h > room / w ? room : w * h + 1;
      }
    }
    // The item that keeps its place must be placed to keep it.
    if (anchored && anchor.isValid() && anchor.parent() == q->rootIndex() &&
        static_cast<size_t>(anchor.row()) >= flow.engine.count())
      FillMore(static_cast<size_t>(anchor.row()) + 4096 - flow.engine.count());
    flow.engine.allChanged();
  }
  refill = false;
  notices = 0;

  const bool rows = Rows();
  const int64_t vpMain = rows ? vp.width() : vp.height();
  const int64_t vpCross = rows ? vp.height() : vp.width();
  const bool forward = CrossForward(settings.style);
  const FlowParams p = ParamsFor(vp);
  flow.uniformPlaced = uniform && hidden.empty() && flow.uniform.Place(p, one, count);
  if (flow.uniformPlaced) {
    if (flow.engine.count() > 0) flow.engine.assign({});
    flow.mainExtent = flow.uniform.MainExtent();
  } else {
    if (uniform) {  // settings the uniform flow leaves to the engine: every copy placed
      flow.engine.assign({});
      flow.engine.append(count, one.width, one.height);
      if (rowStretch)  // stretched rows make the copies thicker than they are
        for (size_t i = 0; i < count; ++i) flow.engine.set(i, one);
      if (Hidden(0) || !hiddenRows.empty())  // (finds the hidden rows)
        for (size_t h : hiddenRows)
          if (h < count) flow.engine.setKind(h, ItemKind::kEmpty);
    }
    // An edit re-places the items from it on: those the viewport shows (as the last pass
    // placed them, moved by the items the edit added), the anchor and want, the rest later.
    size_t through = want;
    if (!uniform && sameViewport) {
      const size_t added =
          flow.engine.count() > placedItems ? flow.engine.count() - placedItems : 0;
      through = std::max(through, ItemsMeeting(q->viewport()->rect()).second + added + 1024);
      if (anchored && anchor.isValid() && anchor.parent() == q->rootIndex())
        through = std::max(through, static_cast<size_t>(anchor.row()) + 1);
    } else {
      through = SIZE_MAX;
    }
    flow.engine.place(p, through);
    placedItems = flow.engine.count();
    // Rows reaching a viewport past the old extent (the view scrolled there).
    while (flow.Unfinished() && !Covers()) flow.engine.place(p, flow.engine.placedCount() + 65'536);
    if (!flow.Unfinished()) {
      flow.mainExtent = 0;
      for (size_t r = 0; r < flow.engine.rowCount(); ++r) {
        const Rect& bounds = flow.engine.row(r).bounds;
        flow.mainExtent = std::max(flow.mainExtent, rows ? bounds.Width() : bounds.Height());
      }
      finishedCross = flow.CrossExtent();
    }  // else the rows' main extent stays the finished flow's until the tail is placed
  }
  if ((Pending() || flow.Unfinished()) && !batches.isActive()) batches.start();

  const int64_t needMain = flow.mainExtent + 2 * int64_t{margin};
  const int64_t needCross =
      (flow.Unfinished() ? std::max(finishedCross, flow.CrossExtent()) : flow.CrossExtent()) +
      2 * int64_t{margin};
  needW = rows ? needMain : needCross;
  needH = rows ? needCross : needMain;
  const int64_t contentMain = std::max(vpMain, needMain);
  const int64_t contentCross = std::max(vpCross, needCross);
  contentW = rows ? contentMain : contentCross;
  contentH = rows ? contentCross : contentMain;
  const int64_t crossShift = forward ? margin : contentCross - margin;
  // Rows that run toward the near edge start at the area's far edge: one longer than the area
  // reaches past its near edge, so the flow moves by that much to keep it in the content.
  const int64_t mainArea = std::max<int64_t>(0, vpMain - 2 * int64_t{margin});
  const int64_t mainShift =
      margin +
      (IsMainForward(settings.style) ? 0 : std::max<int64_t>(0, flow.mainExtent - mainArea));
  shiftX = rows ? mainShift : crossShift;
  shiftY = rows ? crossShift : mainShift;
  mirror = q->isRightToLeft();
  placing = true;
  q->updateGeometries();
  placing = false;
  RestoreAnchor();
}

// ---- scrolling and anchoring

void FlowView::Private::SetOffsets(int64_t x, int64_t y) {
  QScrollBar* h = q->horizontalScrollBar();
  QScrollBar* v = q->verticalScrollBar();
  const int hx = Clamp32(std::clamp<int64_t>(x, h->minimum(), h->maximum()));
  h->setValue(q->isRightToLeft() ? h->maximum() - hx : hx);
  v->setValue(Clamp32(y));
}

void FlowView::Private::RememberAnchor() {
  anchored = false;
  if (Model() == nullptr || flow.Count() == 0 || dirty) return;
  const QRect vp = q->viewport()->rect();
  const QModelIndex cur = q->currentIndex();
  QModelIndex a;
  if (cur.isValid() && cur.column() == column && Ours(cur.parent()) &&
      static_cast<size_t>(cur.row()) < flow.Count() && Shown(static_cast<size_t>(cur.row())) &&
      ItemRect(static_cast<size_t>(cur.row())).intersects(vp)) {
    a = cur;
  } else {
    // At the flow's start a view stays there; elsewhere the first item seen keeps its place.
    const QScrollBar* bar = Rows() ? q->verticalScrollBar() : q->horizontalScrollBar();
    const bool atStart = CrossForward(settings.style) != (bar->value() == bar->maximum()) &&
                         (bar->value() == bar->minimum() || bar->value() == bar->maximum());
    if (atStart || bar->maximum() == 0) return;
    const auto [first, end] = ItemsMeeting(vp);
    if (first >= end) return;
    a = IndexOf(first);
  }
  anchor = a;
  anchorAt = ItemRect(static_cast<size_t>(a.row())).topLeft();
  anchored = true;
}

void FlowView::Private::RestoreAnchor() {
  if (toStart) {
    // Rows that advance up or left start at the far end of the contents.
    toStart = false;
    anchored = false;
    const bool forward = CrossForward(settings.style);
    QScrollBar* bar = Rows() ? q->verticalScrollBar() : q->horizontalScrollBar();
    // (horizontalOffset already counts from the right edge right to left)
    bar->setValue(forward ? bar->minimum() : bar->maximum());
    RememberAnchor();
    return;
  }
  if (!anchored || !anchor.isValid() || anchor.parent() != q->rootIndex() ||
      static_cast<size_t>(anchor.row()) >= flow.Count() ||
      !Shown(static_cast<size_t>(anchor.row()))) {
    RememberAnchor();
    return;
  }
  const QRect r = ContentRect(flow.Item(static_cast<size_t>(anchor.row())));
  // Only the offset across the rows follows the anchor; along them the view stays.
  if (Rows())
    SetOffsets(q->horizontalOffset(), int64_t{r.top()} - anchorAt.y());
  else
    SetOffsets(int64_t{r.left()} - anchorAt.x(), q->verticalOffset());
  RememberAnchor();
}

// ---- the view

FlowView::FlowView(QWidget* parent)
    : QAbstractItemView(parent), d_(std::make_unique<Private>(this)) {
  // An item ending exactly at the far edge fits, as in the Qt layout (the panel breaks there).
  d_->settings.exactFit = true;
  setSelectionMode(SingleSelection);
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  viewport()->setAttribute(Qt::WA_Hover);
  d_->batches.setSingleShot(true);
  d_->batches.setInterval(0);
  connect(&d_->batches, &QTimer::timeout, this, [this] { d_->Batch(); });
  static const bool accessible = [] {
    QAccessible::installFactory(&detail::FlowViewAccessible);
    return true;
  }();
  (void)accessible;
}

FlowView::~FlowView() {
  for (const auto& c : d_->connections) disconnect(c);
  for (const auto& w : d_->watched) disconnect(w.connection);
}

void FlowView::setModel(QAbstractItemModel* model) {
  for (const auto& c : d_->connections) disconnect(c);
  d_->connections.clear();
  // Connected before the base class's own, so that the flow knows of a change first.
  if (model != nullptr) {
    auto& cs = d_->connections;
    cs.push_back(connect(model, &QAbstractItemModel::rowsRemoved, this,
                         [this](const QModelIndex& parent, int first, int last) {
                           if (!d_->Ours(parent)) return;
                           d_->Removed(static_cast<size_t>(first),
                                       static_cast<size_t>(last - first + 1));
                           d_->Invalidate();
                         }));
    cs.push_back(connect(
        model, &QAbstractItemModel::rowsMoved, this,
        [this](const QModelIndex& from, int first, int last, const QModelIndex& to, int row) {
          const bool a = d_->Ours(from), b = d_->Ours(to);
          if (a && b)
            d_->Moved(static_cast<size_t>(first), static_cast<size_t>(last - first + 1),
                      static_cast<size_t>(row));
          else if (a)
            d_->Removed(static_cast<size_t>(first), static_cast<size_t>(last - first + 1));
          else if (b)
            d_->Inserted(static_cast<size_t>(row), static_cast<size_t>(last - first + 1));
          if (a || b) d_->Invalidate();
        }));
    auto all = [this] {
      d_->refill = true;
      d_->Invalidate();
    };
    cs.push_back(connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, all));
    cs.push_back(connect(model, &QAbstractItemModel::layoutChanged, this, all));
    cs.push_back(connect(model, &QAbstractItemModel::modelReset, this, all));
    cs.push_back(connect(model, &QAbstractItemModel::columnsInserted, this, all));
    cs.push_back(connect(model, &QAbstractItemModel::columnsRemoved, this, all));
    cs.push_back(connect(model, &QAbstractItemModel::columnsMoved, this, all));
  }
  QAbstractItemView::setModel(model);
  d_->refill = true;
  d_->toStart = true;
  d_->Invalidate();
}

void FlowView::reset() {
  d_->hidden.clear();
  d_->refill = true;
  d_->toStart = true;
  d_->Invalidate();
  QAbstractItemView::reset();
}

void FlowView::setRootIndex(const QModelIndex& index) {
  QAbstractItemView::setRootIndex(index);
  d_->hidden.clear();
  d_->refill = true;
  d_->toStart = true;
  d_->Invalidate();
}

void FlowView::doItemsLayout() {
  d_->Place();
  QAbstractItemView::doItemsLayout();
}

void FlowView::rowsInserted(const QModelIndex& parent, int start, int end) {
  if (d_->Ours(parent)) {
    d_->Inserted(static_cast<size_t>(start), static_cast<size_t>(end - start + 1));
    d_->Invalidate();
  }
  QAbstractItemView::rowsInserted(parent, start, end);
}

void FlowView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
  // The roles Qt's own delegates size an item by, and the view's; any other delegate may size
  // by any role, so then every change measures again.
  static constexpr std::array<int, 7> kSizing = {Qt::DisplayRole,  Qt::DecorationRole, Qt::FontRole,
                                                 Qt::SizeHintRole, Qt::CheckStateRole, WrapRole,
                                                 GrowRole};
  const auto sizing = [&] {
    if (roles.isEmpty()) return true;
    const QAbstractItemDelegate* delegate = itemDelegateForIndex(topLeft);
    if (delegate == nullptr || (typeid(*delegate) != typeid(QStyledItemDelegate) &&
                                typeid(*delegate) != typeid(QItemDelegate)))
      return true;
    return std::any_of(roles.begin(), roles.end(), [](int r) {
      return std::find(kSizing.begin(), kSizing.end(), r) != kSizing.end();
    });
  };
  if (topLeft.isValid() && d_->Ours(topLeft.parent()) && topLeft.column() <= d_->column &&
      d_->column <= bottomRight.column() && sizing()) {
    d_->Changed(static_cast<size_t>(topLeft.row()), static_cast<size_t>(bottomRight.row()));
    d_->Invalidate();
  }
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

// ---- settings

namespace {
template <class E>
bool InRange(E v, E last) {
  return static_cast<int>(v) >= 0 && static_cast<int>(v) <= static_cast<int>(last);
}
}  // namespace

FlowLayout::Style FlowView::flowStyle() const {
  return static_cast<FlowLayout::Style>(d_->settings.style);
}
void FlowView::setFlowStyle(FlowLayout::Style style) {
  if (!InRange(style, FlowLayout::BottomTopRightLeft)) {
    qWarning("flow::FlowView::setFlowStyle: %d is not a flow style", static_cast<int>(style));
    return;
  }
  d_->settings.style = static_cast<TFlowStyle>(style);
  d_->toStart = true;
  d_->Invalidate();
}
FlowLayout::RowAlignment FlowView::rowAlignment() const {
  return d_->rowStretch ? FlowLayout::RowStretch
                        : static_cast<FlowLayout::RowAlignment>(d_->settings.layout);
}
void FlowView::setRowAlignment(FlowLayout::RowAlignment alignment) {
  if (!InRange(alignment, FlowLayout::RowStretch)) {
    qWarning("flow::FlowView::setRowAlignment: %d is not a row alignment",
             static_cast<int>(alignment));
    return;
  }
  const bool stretch = alignment == FlowLayout::RowStretch;
  // Each item's own alignment says it stretches: every item is asked again.
  if (stretch != d_->rowStretch) d_->refill = true;
  d_->rowStretch = stretch;
  d_->settings.layout = stretch ? raStart : static_cast<TTextLayout>(alignment);
  d_->Invalidate();
}
FlowLayout::Justify FlowView::justify() const {
  return static_cast<FlowLayout::Justify>(d_->settings.justify);
}
void FlowView::setJustify(FlowLayout::Justify justify) {
  if (!InRange(justify, FlowLayout::JustifySpaceEvenly)) {
    qWarning("flow::FlowView::setJustify: %d is not a justify rule", static_cast<int>(justify));
    return;
  }
  d_->settings.justify = static_cast<TFlowJustify>(justify);
  d_->Invalidate();
}
FlowLayout::RowDistribution FlowView::rowDistribution() const {
  return d_->settings.stretchRows
             ? FlowLayout::RowsStretch
             : static_cast<FlowLayout::RowDistribution>(d_->settings.distribution);
}
void FlowView::setRowDistribution(FlowLayout::RowDistribution distribution) {
  if (!InRange(distribution, FlowLayout::RowsStretch)) {
    qWarning("flow::FlowView::setRowDistribution: %d is not a row distribution",
             static_cast<int>(distribution));
    return;
  }
  d_->settings.stretchRows = distribution == FlowLayout::RowsStretch;
  d_->settings.distribution =
      d_->settings.stretchRows ? rdStart : static_cast<TRowDistribution>(distribution);
  d_->Invalidate();
}
FlowLayout::LastRow FlowView::lastRow() const {
  return d_->settings.lastRow == LastRow::kAligned ? FlowLayout::LastRowAligned
                                                   : FlowLayout::LastRowJustified;
}
void FlowView::setLastRow(FlowLayout::LastRow policy) {
  if (policy != FlowLayout::LastRowJustified && policy != FlowLayout::LastRowAligned) {
    qWarning("flow::FlowView::setLastRow: %d is not a last-row policy", static_cast<int>(policy));
    return;
  }
  d_->settings.lastRow =
      policy == FlowLayout::LastRowAligned ? LastRow::kAligned : LastRow::kJustified;
  d_->Invalidate();
}
int FlowView::controlGap() const {
  return d_->settings.controlGap;
}
void FlowView::setControlGap(int gap) {
  d_->settings.controlGap = std::max(0, gap);
  d_->Invalidate();
}
int FlowView::rowGap() const {
  return d_->settings.rowGap;
}
void FlowView::setRowGap(int gap) {
  d_->settings.rowGap = std::max(0, gap);
  d_->Invalidate();
}
void FlowView::setSpacing(int spacing) {
  d_->settings.controlGap = d_->settings.rowGap = std::max(0, spacing);
  d_->Invalidate();
}
int FlowView::spacing() const {
  return d_->settings.controlGap == d_->settings.rowGap ? d_->settings.controlGap : -1;
}
int FlowView::maxPerRow() const {
  return d_->settings.maxPerRow;
}
void FlowView::setMaxPerRow(int count) {
  if (count < 0) {
    qWarning("flow::FlowView::setMaxPerRow: %d is negative (0 means no limit)", count);
    return;
  }
  d_->settings.maxPerRow = count;
  d_->Invalidate();
}
bool FlowView::balancedRows() const {
  return d_->settings.balanced;
}
void FlowView::setBalancedRows(bool balanced) {
  d_->settings.balanced = balanced;
  d_->Invalidate();
}
bool FlowView::autoWrap() const {
  return d_->settings.autoWrap;
}
void FlowView::setAutoWrap(bool wrap) {
  d_->settings.autoWrap = wrap;
  d_->Invalidate();
}
bool FlowView::grow() const {
  return d_->grow;
}
void FlowView::setGrow(bool grow) {
  if (grow == d_->grow) return;
  d_->grow = grow;
  d_->refill = true;
  d_->Invalidate();
}
int FlowView::margin() const {
  return d_->margin;
}
void FlowView::setMargin(int margin) {
  d_->margin = std::max(0, margin);
  d_->Invalidate();
}
bool FlowView::uniformItemSizes() const {
  return d_->uniform;
}
void FlowView::setUniformItemSizes(bool uniform) {
  if (uniform == d_->uniform) return;
  d_->uniform = uniform;
  d_->refill = true;
  if (uniform) d_->flow.engine.assign({});
  d_->Invalidate();
}
FlowView::ViewMode FlowView::viewMode() const {
  return d_->viewMode;
}
void FlowView::setViewMode(ViewMode mode) {
  if (mode != ListMode && mode != IconMode) {
    qWarning("flow::FlowView::setViewMode: %d is not a view mode", static_cast<int>(mode));
    return;
  }
  if (mode == d_->viewMode) return;
  d_->viewMode = mode;
  d_->refill = true;
  d_->Invalidate();
}
bool FlowView::wordWrap() const {
  return d_->wordWrap;
}
void FlowView::setWordWrap(bool wrap) {
  if (wrap == d_->wordWrap) return;
  d_->wordWrap = wrap;
  d_->refill = true;
  d_->Invalidate();
}
QSize FlowView::gridSize() const {
  return d_->grid;
}
void FlowView::setGridSize(const QSize& size) {
  if (size == d_->grid) return;
  d_->grid = size;
  d_->refill = true;
  d_->Invalidate();
}

void FlowView::initViewItemOption(QStyleOptionViewItem* option) const {
  QAbstractItemView::initViewItemOption(option);
  if (d_->wordWrap) option->features |= QStyleOptionViewItem::WrapText;
  if (d_->viewMode == IconMode) {  // as QListView's icon mode
    if (!iconSize().isValid()) {
      const int pm = style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, this);
      option->decorationSize = QSize(pm, pm);
    }
    option->showDecorationSelected = false;
    option->decorationPosition = QStyleOptionViewItem::Top;
    option->displayAlignment = Qt::AlignCenter;
  }
  if (d_->grid.isValid()) option->rect.setSize(d_->grid);
}

int FlowView::modelColumn() const {
  return d_->column;
}
void FlowView::setModelColumn(int column) {
  // A column the model lacks (or any before a model) is refused, as QListView refuses it.
  const int columns = model() != nullptr ? model()->columnCount(rootIndex()) : 0;
  if (column < 0 || column >= columns) {
    qWarning("flow::FlowView::setModelColumn: column %d is not one of the model's %d", column,
             columns);
    return;
  }
  d_->column = column;
  d_->refill = true;
  d_->Invalidate();
}

void FlowView::setRowHidden(int row, bool hide) {
  if (model() == nullptr || row < 0 || row >= d_->ModelCount()) {
    qWarning("flow::FlowView::setRowHidden: row %d is not a row of the model", row);
    return;
  }
  if (hide == isRowHidden(row)) return;
  const QModelIndex index = d_->IndexOf(static_cast<size_t>(row));
  auto& h = d_->hidden;
  if (hide)
    h.emplace_back(index);
  else
    h.erase(std::remove(h.begin(), h.end(), QPersistentModelIndex(index)), h.end());
  h.erase(std::remove_if(h.begin(), h.end(), [](const auto& p) { return !p.isValid(); }), h.end());
  d_->hiddenFound = false;
  FlowEngine& e = d_->flow.engine;
  if (!d_->uniform && !d_->refill && static_cast<size_t>(row) < e.count())
    e.setKind(static_cast<size_t>(row), hide ? ItemKind::kEmpty : ItemKind::kPlaced);
  d_->Invalidate();
}

bool FlowView::isRowHidden(int row) const {
  return row >= 0 && d_->Hidden(static_cast<size_t>(row));
}

// ---- queries

int FlowView::rowCount() const {
  const_cast<Private&>(*d_).FillTo(Private::kAll);
  return static_cast<int>(d_->flow.RowCount());
}

QRect FlowView::rowRect(int row) const {
  if (row >= 0) const_cast<Private&>(*d_).PlaceRows(static_cast<size_t>(row));
  if (row < 0 || static_cast<size_t>(row) >= d_->flow.RowCount()) return {};
  const FlowRow r = d_->flow.Row(static_cast<size_t>(row));
  FlowItem box;  // a placed item of the row's size, at its corner
  box.kind = ItemKind::kPlaced;
  box.left = r.bounds.left;
  box.top = r.bounds.top;
  box.width = Saturate32(r.bounds.Width());
  box.height = Saturate32(r.bounds.Height());
  return d_->ContentRect(box).translated(-d_->Offset());
}

int FlowView::firstInRow(int row) const {
  const_cast<Private&>(*d_).FillTo(Private::kAll);
  if (row < 0 || static_cast<size_t>(row) >= d_->flow.RowCount()) return -1;
  const FlowRow r = d_->flow.Row(static_cast<size_t>(row));
  for (size_t k = r.first; k <= r.last; ++k)
    if (d_->Shown(k)) return static_cast<int>(k);
  return -1;
}

int FlowView::lastInRow(int row) const {
  const_cast<Private&>(*d_).FillTo(Private::kAll);
  if (row < 0 || static_cast<size_t>(row) >= d_->flow.RowCount()) return -1;
  const FlowRow r = d_->flow.Row(static_cast<size_t>(row));
  for (size_t k = r.last + 1; k-- > r.first;)
    if (d_->Shown(k)) return static_cast<int>(k);
  return -1;
}

int FlowView::rowOf(const QModelIndex& index) const {
  if (index.isValid()) const_cast<Private&>(*d_).FillTo(static_cast<size_t>(index.row()));
  if (!index.isValid() || index.model() != model() || index.column() != d_->column ||
      !d_->Ours(index.parent()) || static_cast<size_t>(index.row()) >= d_->flow.Count())
    return -1;
  return static_cast<int>(d_->flow.RowOf(static_cast<size_t>(index.row())));
}

double FlowView::bytesPerItem() const {
  d_->Ensure();
  return d_->flow.uniformPlaced ? 0 : d_->flow.engine.bytesPerItem();
}

QRect FlowView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model() || index.column() != d_->column ||
      !d_->Ours(index.parent()))
    return {};
  const_cast<Private&>(*d_).FillTo(static_cast<size_t>(index.row()));
  if (static_cast<size_t>(index.row()) >= d_->flow.Count() ||
      !d_->Shown(static_cast<size_t>(index.row())))
    return {};
  return d_->ItemRect(static_cast<size_t>(index.row()));
}

QModelIndex FlowView::indexAt(const QPoint& point) const {
  if (model() == nullptr) return {};
  d_->Ensure();
  const auto i = d_->ItemAt(point);
  return i ? d_->IndexOf(*i) : QModelIndex();
}

bool FlowView::isIndexHidden(const QModelIndex& index) const {
  return index.isValid() && index.column() == d_->column && d_->Ours(index.parent()) &&
         isRowHidden(index.row());
}

int FlowView::horizontalOffset() const {
  const QScrollBar* h = horizontalScrollBar();
  return isRightToLeft() ? h->maximum() - h->value() : h->value();
}

int FlowView::verticalOffset() const {
  return verticalScrollBar()->value();
}

void FlowView::updateGeometries() {
  const QSize vp = viewport()->size();
  // The scroll bars follow the contents placed for this viewport, never an earlier one's.
  if (!d_->placing && (d_->dirty || vp != d_->placedFor)) {
    d_->Place();
    return;
  }
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const int fromRight = isRightToLeft() ? h->maximum() - h->value() : h->value();
  h->setRange(0, Clamp32(std::max<int64_t>(0, d_->contentW - vp.width())));
  h->setPageStep(vp.width());
  d_->Step(h, horizontalScrollMode(), d_->hStep, std::max(1, vp.width() / 20));
  if (isRightToLeft()) h->setValue(h->maximum() - fromRight);
  v->setRange(0, Clamp32(std::max<int64_t>(0, d_->contentH - vp.height())));
  v->setPageStep(vp.height());
  d_->Step(v, verticalScrollMode(), d_->vStep, std::max(1, vp.height() / 20));
  QAbstractItemView::updateGeometries();
}

QSize FlowView::viewportSizeHint() const {
  // The rows' own extent: the viewport's counts no more (a view sized to it would grow with it).
  const_cast<Private&>(*d_).FillTo(Private::kAll);
  return {Clamp32(d_->needW), Clamp32(d_->needH)};
}

bool FlowView::hasHeightForWidth() const {
  return sizeAdjustPolicy() == AdjustToContents && d_->Rows();
}

namespace {
// The room a scroll area's frame and its scroll bars that are always on take (sized to its
// contents, it needs no other).
QSize Chrome(const QAbstractScrollArea& area) {
  const int f = 2 * area.frameWidth();
  const bool h = area.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
  const bool v = area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
  return {f + (v ? area.verticalScrollBar()->sizeHint().width() : 0),
          f + (h ? area.horizontalScrollBar()->sizeHint().height() : 0)};
}
}  // namespace

int FlowView::heightForWidth(int width) const {
  if (!hasHeightForWidth()) return QAbstractItemView::heightForWidth(width);
  const QSize chrome = Chrome(*this);
  return Clamp32(const_cast<Private&>(*d_).CrossAt(int64_t{width} - chrome.width()) +
                 chrome.height());
}

QSize FlowView::sizeHint() const {
  if (sizeAdjustPolicy() != AdjustToContents) return QAbstractItemView::sizeHint();
  return viewportSizeHint() + Chrome(*this);
}

QSize FlowView::minimumSizeHint() const {
  const QSize base = QAbstractItemView::minimumSizeHint();
  if (sizeAdjustPolicy() != AdjustToContents) return base;
  const int least = Clamp32(int64_t{2} * d_->margin);
  const QSize chrome = Chrome(*this);
  return d_->Rows() ? QSize(base.width(), std::min(base.height(), least + chrome.height()))
                    : QSize(std::min(base.width(), least + chrome.width()), base.height());
}

void FlowView::scrollContentsBy(int dx, int dy) {
  viewport()->scroll(dx, dy);
  if (!d_->dirty && !d_->placing) d_->RememberAnchor();
}

void FlowView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const QRect r = visualRect(index);
  if (!r.isValid() && r.isNull()) return;
  const QRect vp = viewport()->rect();
  int64_t x = horizontalOffset(), y = verticalOffset();
  // In contents, with the margin around it: the flow's ends keep their margin in view, as
  // QListView keeps its spacing.
  const int64_t m = d_->margin;
  const int64_t left = int64_t{r.left()} + x - m, top = int64_t{r.top()} + y - m;
  const int64_t width = int64_t{r.width()} + 2 * m, height = int64_t{r.height()} + 2 * m;
  auto place = [hint](int64_t offset, int64_t from, int64_t size, int64_t extent) {
    switch (hint) {
      case PositionAtTop:
        return from;
      case PositionAtBottom:
        return from + size - extent;
      case PositionAtCenter:
        return from + size / 2 - extent / 2;
      case EnsureVisible:
        break;
    }
    if (from < offset || size > extent) return from;
    if (from + size > offset + extent) return from + size - extent;
    return offset;
  };
  // Along the rows only what is needed to show the item, its start (the edge the flow comes
  // from) when it is longer than the viewport; the hint applies across them.
  auto along = [](int64_t offset, int64_t from, int64_t size, int64_t extent, bool startLow) {
    if (size > extent) return startLow ? from : from + size - extent;
    return std::clamp(offset, from + size - extent, from);
  };
  const bool forward = IsMainForward(d_->settings.style);
  if (d_->Rows()) {
    y = place(y, top, height, vp.height());
    x = along(x, left, width, vp.width(), forward != isRightToLeft());
  } else {
    x = place(x, left, width, vp.width());
    y = along(y, top, height, vp.height(), forward);
  }
  d_->SetOffsets(x, y);
}

bool FlowView::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::LayoutDirectionChange:
      d_->toStart = true;
      d_->Invalidate();
      break;
    case QEvent::StyleChange:
    case QEvent::FontChange:
      d_->refill = true;
      d_->Invalidate();
      break;
    default:
      break;
  }
  return QAbstractItemView::event(event);
}

void FlowView::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  if (viewport()->size() != d_->placedFor) d_->Invalidate();
}

// ---- selection

void FlowView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (selectionModel() == nullptr || model() == nullptr) return;
  d_->Ensure();
  QItemSelection selection;
  // Clicks and keys select in flow order from the item at one corner (where the selection
  // started) to the one at the other; a rubber band selects the items it meets.
  if (state() != DragSelectingState) {
    const auto a = d_->ItemAt(rect.topLeft()), b = d_->ItemAt(rect.bottomRight());
    if (a && b) {
      d_->SelectShown(selection, std::min(*a, *b), std::max(*a, *b));
      selectionModel()->select(selection, command);
      return;
    }
  }
  const QRect r = rect.normalized().adjusted(0, 0, 1, 1);
  const auto [first, end] = d_->ItemsMeeting(r);
  size_t runFrom = 0;
  bool inRun = false;
  auto close = [&](size_t to) {
    if (inRun) selection.select(d_->IndexOf(runFrom), d_->IndexOf(to - 1));
    inRun = false;
  };
  for (size_t i = first; i < end; ++i) {
    if (!d_->Shown(i)) {  // a hidden item ends a run
      close(i);
      continue;
    }
    const bool meets = d_->ItemRect(i).intersects(r);
    if (meets && !inRun) {
      runFrom = i;
      inRun = true;
    } else if (!meets) {
      close(i);
    }
  }
  close(end);
  selectionModel()->select(selection, command);
}

void FlowView::selectAll() {
  QAbstractItemModel* m = model();
  QItemSelectionModel* sm = selectionModel();
  if (m == nullptr || sm == nullptr) return;
  QItemSelectionModel::SelectionFlags command;
  switch (selectionMode()) {
    case SingleSelection:
      return;
    case MultiSelection:
    case ExtendedSelection:
      command = QItemSelectionModel::ClearAndSelect;
      if (selectionBehavior() == SelectRows) command |= QItemSelectionModel::Rows;
      if (selectionBehavior() == SelectColumns) command |= QItemSelectionModel::Columns;
      break;
    case NoSelection:
    case ContiguousSelection:
      if (!m->hasChildren(rootIndex())) return;
      command = selectionCommand(m->index(0, 0, rootIndex()));
      break;
  }
  // Every column of each run of shown rows.
  const int rows = m->rowCount(rootIndex()), columns = m->columnCount(rootIndex());
  if (rows <= 0 || columns <= 0) return;
  QItemSelection selection;
  auto run = [&](int from, int to) {
    if (from <= to)
      selection.select(m->index(from, 0, rootIndex()), m->index(to, columns - 1, rootIndex()));
  };
  d_->Hidden(0);  // finds the hidden rows
  int from = 0;
  for (const size_t h : d_->hiddenRows) {
    if (h >= static_cast<size_t>(rows)) break;
    run(from, static_cast<int>(h) - 1);
    from = static_cast<int>(h) + 1;
  }
  run(from, rows - 1);
  if (!selection.isEmpty()) sm->select(selection, command);
}

QRegion FlowView::visualRegionForSelection(const QItemSelection& selection) const {
  d_->Ensure();
  const auto [first, end] = d_->ItemsMeeting(viewport()->rect());
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || !d_->Ours(range.parent()) || range.left() > d_->column ||
        range.right() < d_->column)
      continue;
    const size_t from = std::max<size_t>(first, static_cast<size_t>(range.top()));
    const size_t to = std::min<size_t>(end, static_cast<size_t>(range.bottom()) + 1);
    for (size_t i = from; i < to; ++i)
      if (d_->Shown(i)) region += d_->ItemRect(i);
  }
  return region;
}

QModelIndexList FlowView::selectedIndexes() const {
  QModelIndexList out;
  if (selectionModel() == nullptr) return out;
  for (const QModelIndex& i : selectionModel()->selectedIndexes())
    if (i.column() == d_->column && d_->Ours(i.parent()) && !isRowHidden(i.row())) out.push_back(i);
  return out;
}

// ---- keyboard

QModelIndex FlowView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  if (model() == nullptr) return {};
  // Keys place the rows they need, as painting does (End all of them).
  d_->Ensure();
  const Places& f = d_->flow;
  // The keys go to items that are shown and enabled, as QListView's do.
  auto usable = [&](size_t k) {
    return d_->Shown(k) && (model()->flags(d_->IndexOf(k)) & Qt::ItemIsEnabled);
  };
  // The first usable item from k on in the direction of step, or none; places the rows it
  // reaches.
  auto next = [&](size_t k, int step) -> std::optional<size_t> {
    for (; d_->Reach(k); k = step < 0 ? k - 1 : k + 1)
      if (usable(k)) return k;
    return std::nullopt;
  };
  const auto firstUsable = next(0, 1);
  if (!firstUsable) return {};
  auto lastUsable = [&] {
    d_->FillTo(Private::kAll);
    return *next(f.Count() - 1, -1);
  };
  const QModelIndex cur = currentIndex();
  if (!cur.isValid() || !d_->Ours(cur.parent()) || !d_->Reach(static_cast<size_t>(cur.row())) ||
      !d_->Shown(static_cast<size_t>(cur.row())))
    return d_->IndexOf(*firstUsable);
  const size_t i = static_cast<size_t>(cur.row());
  const bool rows = d_->Rows();

  // The directions on screen: +1 where flow order (items along a row, rows across) runs
  // toward larger x or y.
  const TFlowStyle style = d_->settings.style;
  const int mirror = isRightToLeft() ? -1 : 1;
  const int mainDir = (IsMainForward(style) ? 1 : -1) * (rows ? mirror : 1);
  const int crossDir = (CrossForward(style) ? 1 : -1) * (rows ? 1 : mirror);

  // The usable item of row r nearest the current one's centre along the rows, or none.
  const QRect here = d_->ItemRect(i);
  const int64_t centre = rows ? here.center().x() : here.center().y();
  auto nearest = [&](size_t r) -> std::optional<size_t> {
    const FlowRow row = f.Row(r);
    std::optional<size_t> best;
    int64_t bestDistance = INT64_MAX;
    for (size_t k = row.first; k <= row.last; ++k) {
      if (!usable(k)) continue;
      const QRect there = d_->ItemRect(k);
      const int64_t c = rows ? there.center().x() : there.center().y();
      const int64_t dist = c > centre ? c - centre : centre - c;
      if (dist < bestDistance) {
        best = k;
        bestDistance = dist;
      }
    }
    return best;
  };
  const size_t here_row = static_cast<size_t>(f.RowOf(i));  // (shown: it has a row)
  auto hasRow = [&](size_t r, int step) {
    if (step < 0) return r > 0;
    d_->PlaceRows(r + 1);
    return r + 1 < f.RowCount();
  };
  // From row r on in the direction of step, the first row's item nearest the current one (a
  // row with nothing usable is passed over), up to and without row end.
  auto nearestFrom = [&](size_t r, int step, size_t end) -> std::optional<size_t> {
    for (; r != end; r = step < 0 ? r - 1 : r + 1) {
      if (const auto k = nearest(r)) return k;
      if (!hasRow(r, step)) break;
    }
    return std::nullopt;
  };
  auto neighbourRow = [&](int step) {
    const auto k = hasRow(here_row, step)
                       ? nearestFrom(step < 0 ? here_row - 1 : here_row + 1, step, SIZE_MAX)
                       : std::nullopt;
    return k ? d_->IndexOf(*k) : cur;
  };
  auto along = [&](int step) {
    const auto k = step < 0 ? (i == 0 ? std::nullopt : next(i - 1, -1)) : next(i + 1, 1);
    return k ? d_->IndexOf(*k) : cur;
  };
  auto key = [&](bool horizontal, int sign) {
    const bool onMain = horizontal == rows;
    return onMain ? along(sign * mainDir) : neighbourRow(sign * crossDir);
  };
  // The furthest row within a viewport's extent across in flow order (at least the next);
  // from the first or last row, the flow's first or last usable item. A page that lands on a
  // row with nothing usable goes on past it, else back toward the current row.
  auto page = [&](int step) {
    if (!hasRow(here_row, step)) return d_->IndexOf(step < 0 ? *firstUsable : lastUsable());
    const int64_t extent = rows ? viewport()->height() : viewport()->width();
    const auto startOf = [&](size_t r) {
      const FlowRow row = f.Row(r);
      return int64_t{rows ? row.bounds.top : row.bounds.left};
    };
    const int64_t from = startOf(here_row);
    size_t r = step < 0 ? here_row - 1 : here_row + 1;
    while (hasRow(r, step)) {
      const size_t after = step < 0 ? r - 1 : r + 1;
      const int64_t at = startOf(after);
      if ((at > from ? at - from : from - at) > extent) break;
      r = after;
    }
    auto k = nearestFrom(r, step, SIZE_MAX);
    if (!k) k = nearestFrom(r, -step, here_row);
    return k ? d_->IndexOf(*k) : cur;
  };

  switch (action) {
    case MoveLeft:
      return key(true, -1);
    case MoveRight:
      return key(true, 1);
    case MoveUp:
      return key(false, -1);
    case MoveDown:
      return key(false, 1);
    case MoveNext:
      return along(1);
    case MovePrevious:
      return along(-1);
    case MoveHome:
      return d_->IndexOf(*firstUsable);
    case MoveEnd:
      return d_->IndexOf(lastUsable());
    case MovePageUp:
      return page(-1);
    case MovePageDown:
      return page(1);
  }
  return cur;
}

// ---- painting and the mouse

void FlowView::paintEvent(QPaintEvent* event) {
  if (model() == nullptr) return;
  d_->Ensure();
  QPainter painter(viewport());
  const QRect exposed = event->rect();
  const auto [first, end] = d_->ItemsMeeting(exposed);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QItemSelectionModel* selection = selectionModel();
  const QModelIndex current = currentIndex();
  const bool focus = hasFocus() && current.isValid();
  QModelIndex hover;
  if (viewport()->underMouse()) hover = indexAt(viewport()->mapFromGlobal(QCursor::pos()));
  const QStyle::State base = option.state;
  const bool enabled = isEnabled();
  for (size_t i = first; i < end; ++i) {
    const QRect r = d_->ItemRect(i);
    if (!d_->Shown(i) || !r.intersects(exposed)) continue;
    const QModelIndex index = d_->IndexOf(i);
    option.rect = r;
    option.index = index;
    option.state = base;
    const Qt::ItemFlags flags = model()->flags(index);
    if (enabled && (flags & Qt::ItemIsEnabled))
      option.state |= QStyle::State_Enabled;
    else
      option.state &= ~QStyle::State_Enabled;
    if (selection != nullptr && selection->isSelected(index))
      option.state |= QStyle::State_Selected;
    if (focus && index == current) option.state |= QStyle::State_HasFocus;
    if (index == hover) option.state |= QStyle::State_MouseOver;
    if (QAbstractItemDelegate* delegate = itemDelegateForIndex(index))
      delegate->paint(&painter, option, index);
  }
  if (!d_->rubber.isNull()) {
    QStyleOptionRubberBand band;
    band.initFrom(this);
    band.shape = QRubberBand::Rectangle;
    band.opaque = false;
    band.rect = d_->rubber;
    painter.save();
    style()->drawControl(QStyle::CE_RubberBand, &band, &painter);
    painter.restore();
  }
  if (d_->dropRow >= 0 && showDropIndicator())
    painter.fillRect(d_->dropLine, palette().color(QPalette::Highlight));
}

void FlowView::mousePressEvent(QMouseEvent* event) {
  d_->pressContent = event->position().toPoint() + d_->Offset();
  QAbstractItemView::mousePressEvent(event);
}

void FlowView::mouseMoveEvent(QMouseEvent* event) {
  QAbstractItemView::mouseMoveEvent(event);
  if (state() == DragSelectingState &&
      (selectionMode() == ExtendedSelection || selectionMode() == MultiSelection)) {
    const QRect before = d_->rubber;
    d_->rubber = QRect(d_->pressContent - d_->Offset(), event->position().toPoint()).normalized();
    viewport()->update(QRegion(before.adjusted(-1, -1, 1, 1)) +
                       QRegion(d_->rubber.adjusted(-1, -1, 1, 1)));
  }
}

void FlowView::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractItemView::mouseReleaseEvent(event);
  if (!d_->rubber.isNull()) {
    viewport()->update(d_->rubber.adjusted(-1, -1, 1, 1));
    d_->rubber = QRect();
  }
}

// ---- drag and drop

int FlowView::Private::DropTarget(const QPoint& point, QRect* line) const {
  Ensure();
  auto* self = const_cast<Private*>(this);
  const int gapMain = std::max(0, settings.controlGap);
  // The row nearest the point across, then the first item whose centre lies past it in flow
  // order: the drop goes before that item, or after the row's last. Rows are placed while the
  // nearest is the last placed.
  const bool rows = Rows();
  const QPoint c = point;
  size_t best = 0;
  const auto [from, to] = CrossSpan(QRect(c, QSize(1, 1)));
  for (;;) {
    int64_t bestDistance = INT64_MAX;
    const auto [a, b] = flow.RowsMeeting(from - 1'000'000, to + 1'000'000);
    for (size_t r = a; r < b; ++r) {
      const FlowRow row = flow.Row(r);
      const int64_t lo = rows ? row.bounds.top : row.bounds.left;
      const int64_t hi = rows ? row.bounds.bottom : row.bounds.right;
      const int64_t d = from < lo ? lo - from : from >= hi ? from - hi + 1 : 0;
      if (d < bestDistance) {
        bestDistance = d;
        best = r;
      }
    }
    if (a >= b) best = from < 0 || flow.RowCount() == 0 ? 0 : flow.RowCount() - 1;
    if (best + 1 < flow.RowCount() || !More()) break;
    self->PlaceRows(best + 1);
  }
  if (flow.RowCount() == 0) {  // no row shown: after every row
    *line = QRect();
    return ModelCount();
  }
  const FlowRow row = flow.Row(best);
  size_t k = row.first;
  for (; k <= row.last; ++k) {
    if (!Shown(k)) continue;
    const QRect r = ItemRect(k);
    const QPoint centre = r.center();
    // Flow order along the row on screen: toward larger or smaller coordinates.
    const bool forward = IsMainForward(settings.style) != (rows && mirror);
    const int64_t at = rows ? c.x() : c.y(), mid = rows ? centre.x() : centre.y();
    if (forward ? at < mid : at > mid) break;
  }
  const bool after = k > row.last;
  const QRect r = ItemRect(after ? row.last : k);
  const bool forward = IsMainForward(settings.style) != (rows && mirror);
  // The line stands in the gap: at the near edge of the item the drop goes before, or the
  // far edge of the row's last.
  const bool atLow = forward != after;
  const int half = gapMain / 2;
  if (rows) {
    const int x = atLow ? r.left() - half - 1 : r.right() + 1 + half - 1;
    *line = QRect(x, r.top(), 2, r.height());
  } else {
    const int y = atLow ? r.top() - half - 1 : r.bottom() + 1 + half - 1;
    *line = QRect(r.left(), y, r.width(), 2);
  }
  return static_cast<int>(after ? row.last + 1 : k);
}

namespace {

enum class Moved { kMoved, kRefused, kNotMovable };

// Moves the rows (sorted, of one parent) to stand before row to of their model (at its end:
// after its last), in their order. A proxy that moves none has them moved in its source,
// before the source row of its row to (after the source row of its last); a source that
// moves none either refuses the drop (a proxy's data would land beside rows it may not
// show); a model without proxies that moves none leaves the move to its mime data.
Moved MoveRows(QAbstractItemModel* m, std::vector<QPersistentModelIndex> rows, int to) {
  for (bool proxied = false;; proxied = true) {
    const QModelIndex parent = rows.front().parent();
    const int column = rows.front().column();
    const int count = m->rowCount(parent);
    const QPersistentModelIndex before =
        to < count ? QPersistentModelIndex(m->index(to, column, parent)) : QPersistentModelIndex();
    bool tried = false;
    bool failed = false;
    for (const QPersistentModelIndex& p : rows) {
      if (!p.isValid()) continue;
      const int at = before.isValid() ? before.row() : m->rowCount(parent);
      if (at == p.row() || at == p.row() + 1) continue;  // already there
      if (m->moveRow(parent, p.row(), parent, at)) {
        tried = true;
        continue;
      }
      failed = true;
      break;
    }
    if (!failed || tried) return Moved::kMoved;  // (a later row that will not move stays)
    auto* proxy = qobject_cast<QAbstractProxyModel*>(m);
    if (proxy == nullptr || proxy->sourceModel() == nullptr)
      return proxied ? Moved::kRefused : Moved::kNotMovable;
    std::vector<QPersistentModelIndex> sources;
    for (const QPersistentModelIndex& p : rows) sources.emplace_back(proxy->mapToSource(p));
    const QModelIndex last = m->index(count - 1, column, parent);
    const QModelIndex target =
        to < count ? proxy->mapToSource(m->index(to, column, parent)) : proxy->mapToSource(last);
    if (!target.isValid() || std::any_of(sources.begin(), sources.end(), [&](const auto& s) {
          return !s.isValid() || s.parent() != target.parent();
        }))
      return Moved::kRefused;
    to = to < count ? target.row() : target.row() + 1;
    std::sort(sources.begin(), sources.end(),
              [](const auto& a, const auto& b) { return a.row() < b.row(); });
    rows = std::move(sources);
    m = proxy->sourceModel();
  }
}

}  // namespace

void FlowView::dragEnterEvent(QDragEnterEvent* event) {
  if (dragDropMode() == InternalMove &&
      (event->source() != this || !(event->possibleActions() & Qt::MoveAction))) {
    event->ignore();
    return;
  }
  const QStringList types = model() != nullptr ? model()->mimeTypes() : QStringList();
  const bool known = std::any_of(types.begin(), types.end(), [event](const QString& t) {
    return event->mimeData()->hasFormat(t);
  });
  if (!known || dragDropMode() == NoDragDrop || dragDropMode() == DragOnly) {
    event->ignore();
    return;
  }
  setState(DraggingState);
  event->accept();
}

void FlowView::dragMoveEvent(QDragMoveEvent* event) {
  // The base class scrolls near the edges; where the drop goes is the flow's business.
  QAbstractItemView::dragMoveEvent(event);
  event->ignore();
  const QRect before = d_->dropLine;
  d_->dropRow = -1;
  d_->dropLine = QRect();
  const bool internal = event->source() == this;
  if (model() == nullptr || dragDropMode() == NoDragDrop || dragDropMode() == DragOnly ||
      (dragDropMode() == InternalMove && !internal)) {
    viewport()->update(before.adjusted(-2, -2, 2, 2));
    return;
  }
  QRect line;
  const int row = d_->DropTarget(event->position().toPoint(), &line);
  const Qt::DropAction action =
      dragDropMode() == InternalMove ? Qt::MoveAction : event->dropAction();
  if (internal ||
      model()->canDropMimeData(event->mimeData(), action, row, d_->column, rootIndex())) {
    d_->dropRow = row;
    d_->dropLine = line;
    if (dragDropMode() == InternalMove) event->setDropAction(Qt::MoveAction);
    event->accept();
  }
  viewport()->update(QRegion(before.adjusted(-2, -2, 2, 2)) +
                     QRegion(d_->dropLine.adjusted(-2, -2, 2, 2)));
}

void FlowView::dragLeaveEvent(QDragLeaveEvent* event) {
  QAbstractItemView::dragLeaveEvent(event);
  viewport()->update(d_->dropLine.adjusted(-2, -2, 2, 2));
  d_->dropRow = -1;
  d_->dropLine = QRect();
}

void FlowView::dropEvent(QDropEvent* event) {
  const int row =
      d_->dropRow >= 0 ? d_->dropRow : d_->DropTarget(event->position().toPoint(), &d_->dropLine);
  viewport()->update(d_->dropLine.adjusted(-2, -2, 2, 2));
  d_->dropRow = -1;
  d_->dropLine = QRect();
  setState(NoState);
  stopAutoScroll();
  QAbstractItemModel* m = model();
  if (m == nullptr) return;
  const bool internal = event->source() == this;
  if (dragDropMode() == InternalMove && !internal) return;
  const Qt::DropAction action =
      dragDropMode() == InternalMove ? Qt::MoveAction : event->dropAction();
  if (internal && action == Qt::MoveAction) {
    // The rows the drag took, as they stand now. A reset, a filter or a new model that took
    // one of them away while the drag ran refuses the drop: a copy would stay beside the row
    // it was to move.
    std::vector<QPersistentModelIndex> moving = d_->dragged;
    if (moving.empty()) {  // a drag a subclass started: the selection's rows
      const QModelIndexList selected = selectedIndexes();
      moving.assign(selected.begin(), selected.end());
    }
    const bool gone = std::any_of(moving.begin(), moving.end(), [&](const auto& p) {
      return !p.isValid() || p.model() != m || !d_->Ours(p.parent());
    });
    if (gone) {
      event->ignore();
      return;
    }
    std::sort(moving.begin(), moving.end(),
              [](const auto& a, const auto& b) { return a.row() < b.row(); });
    // A proxy that moves no rows has them moved in its source; a move never writes an item.
    switch (moving.empty() ? Moved::kNotMovable : MoveRows(m, std::move(moving), row)) {
      case Moved::kMoved:
        // The rows are where they go: the drag must not remove its sources.
        d_->movedInDrop = true;
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
      case Moved::kRefused:
        event->ignore();
        return;
      case Moved::kNotMovable:
        break;  // a model without moves takes the rows' data, and the drag removes them
    }
  }
  if (m->dropMimeData(event->mimeData(), action, row, d_->column, rootIndex())) {
    event->setDropAction(action);
    event->accept();
  } else {
    event->ignore();
  }
}

void FlowView::startDrag(Qt::DropActions supportedActions) {
  QModelIndexList indexes = selectedIndexes();
  QAbstractItemModel* m = model();
  if (indexes.isEmpty() || m == nullptr) return;
  std::sort(indexes.begin(), indexes.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  QMimeData* mime = m->mimeData(indexes);
  if (mime == nullptr) return;
  std::vector<QPersistentModelIndex> sources(indexes.begin(), indexes.end());
  d_->dragged = sources;
  auto* drag = new QDrag(this);
  drag->setMimeData(mime);
  const QRect r = visualRect(indexes.front());
  if (r.isValid() && r.width() < 2048 && r.height() < 2048) {
    QPixmap pixmap(r.size());
    pixmap.fill(Qt::transparent);
    {
      QPainter p(&pixmap);
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      option.rect = QRect(QPoint(0, 0), r.size());
      option.state |= QStyle::State_Selected;
      if (QAbstractItemDelegate* delegate = itemDelegateForIndex(indexes.front()))
        delegate->paint(&p, option, indexes.front());
    }
    drag->setPixmap(pixmap);
    drag->setHotSpot(QPoint(r.width() / 2, r.height() / 2));
  }
  d_->movedInDrop = false;
  const Qt::DropAction fallback =
      dragDropMode() == InternalMove ? Qt::MoveAction : defaultDropAction();
  const Qt::DropAction done = drag->exec(supportedActions, fallback);
  d_->dragged.clear();
  if (done == Qt::MoveAction && !d_->movedInDrop) {
    // The drop copied the rows elsewhere; the sources go, from the last.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
      if (it->isValid()) m->removeRow(it->row(), it->parent());
  }
  d_->movedInDrop = false;
}

}  // namespace flow
