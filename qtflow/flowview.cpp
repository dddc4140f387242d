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
#include <QRegion>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionRubberBand>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QtGlobal>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <typeinfo>
#include <vector>

#include "flow/engine.h"
#include "flow/placement.h"
#include "flow/uniform.h"
#include "qtflow/flow_geometry.h"
#include "qtflow/flow_settings_qt.h"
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

// Past this many insertions and removals between passes, asking every item's size again costs
// less than shifting the engine's items for each (a proxy's filter sends one per run of rows).
constexpr size_t kNoticesBeforeRefill = 32;

// Whether the engine would place two items alike (the view's part of them).
bool SameItem(const FlowItem& a, const FlowItem& b) {
  return a.kind == b.kind && a.width == b.width && a.height == b.height &&
         a.wrapAfter == b.wrapAfter && a.grow == b.grow && a.crossAlign == b.crossAlign;
}

constexpr size_t kGone = SIZE_MAX;

}  // namespace

struct FlowView::Private {
  explicit Private(FlowView* view) : q(view) {}

  FlowView* q;

  // The engine's last pass, placing more of the flow (asking the model for more rows) as a key
  // or a drop reaches past it.
  struct Lazy final : EnginePlacement {
    Lazy(FlowEngine& engine, Private& view) : EnginePlacement(engine), d(view) {}
    bool Reach(size_t i) override;
    bool ReachRow(size_t r) override;
    Private& d;
  };
  // The engine, and the last pass's placement: the engine's, or the uniform flow's when every
  // item is a copy of one and it could place them all without the engine holding any. Place
  // chooses one per pass; every question goes to the one chosen.
  struct Placements {
    explicit Placements(Private& view) : byEngine(engine, view) {}
    FlowEngine engine;
    Lazy byEngine;
    UniformPlacement byCopies;
    FlowPlacement* chosen = &byEngine;

    FlowPlacement& operator*() const { return *chosen; }
    FlowPlacement* operator->() const { return chosen; }
    bool Uniform() const { return chosen == &byCopies; }
    // The engine's items and their storage go; the engine's placement is chosen (it has none).
    void Release() {
      std::destroy_at(&engine);
      std::construct_at(&engine);
      chosen = &byEngine;
    }
  } flow{*this};

  detail::FlowSettingsQt settings{"flow::FlowView", 0};
  // How the model's items are asked for their sizes: the column shown, the options the
  // delegates get, a grid cell every item takes (when valid), whether the grow role counts, and
  // whether every item is a copy of the first (uniform). Set through Ask.
  struct Asking {
    int column = 0;
    ViewMode viewMode = ListMode;
    bool wordWrap = false;
    QSize grid;
    bool grow = true;
    bool uniform = false;
  } ask;
  // A change of how items are asked: every item is asked again.
  template <class T>
  void Ask(T Asking::*field, T value) {
    if (ask.*field == value) return;
    ask.*field = value;
    Remeasure();
    Invalidate();
  }

  // The engine holds the first rows of the model; after a refill the first batch covers the
  // viewport and the rest join in batches from the event loop. known: the model's rows as the
  // notices tell them; notices: those that moved rows since the last pass; refill: every item's
  // size is asked again before the next pass (a reset, a new layout of the model, too many
  // notices), else the engine's items follow each notice (set by Remeasure). The listener is
  // the context of the model's and the delegates' connections, which go with it.
  struct Fill {
    size_t known = 0;
    size_t notices = 0;
    bool refill = true;
    QTimer batches;
    QObject listener;
  } fill;

  // When the flow is placed again: dirty, after a change; placing, in Place, which sets the
  // scroll bars and the offset from what it placed; placedFor, the viewport size of the last
  // pass.
  struct Pass {
    bool dirty = true;
    bool placing = false;
    QSize placedFor;
    bool Due(QSize vp) const { return dirty || vp != placedFor; }
  } pass;

  // The contents: the flow's area starts at the margin; rows that advance toward smaller cross
  // coordinates start from the far edge of the contents (shift). Right to left mirrors x about
  // the contents' width.
  struct Content {
    int margin = 0;
    int64_t w = 0, h = 0, shiftX = 0, shiftY = 0;
    bool mirror = false;

    // Fits the contents to a pass of the style at a viewport of vp, whose flow has the extent
    // need (margins included) and mainExtent along; whether the flow moved on them as a whole.
    bool Fit(TFlowStyle style, QSize vp, std::pair<int64_t, int64_t> need, int64_t mainExtent,
             bool rtl);
    // From the flow's coordinates to the viewport's scrolled by offset (the contents' at 0).
    detail::ScreenMap Map(QPoint offset) const {
      // Right to left the contents mirror about their width.
      const int64_t x = mirror ? w - shiftX : shiftX;
      return {mirror, x - offset.x(), shiftY - offset.y()};
    }
  } content;

  // Scroll anchoring: the item kept at its place in the viewport across passes, or the flow's
  // start shown after the next pass (toStart).
  struct Anchor {
    QPersistentModelIndex index;
    QPoint at;
    bool held = false;
    bool toStart = true;
  } anchor;

  // The items the viewport showed before the notices since the last pass, from the row
  // before the first edited one on (a continued pass moves none before it), by their rows now,
  // with their viewport rectangles; gone: where those the notices took stood; offset: the
  // viewport's then. The pass after repaints only what moved (a row inserted out of sight
  // repaints none); while it tracks, the offset the pass moves leaves the pixels where they are.
  struct Seen {
    bool tracking = false;
    size_t from = 0;
    QPoint offset;
    std::vector<std::pair<size_t, QRect>> items;
    QRect gone;
  } seen;

  // The mouse and drags: the press a rubber band starts from (in contents) and the band, a
  // drop's row and its indicator, in viewport coordinates; the rows a drag of the view's own
  // took, while it runs, and whether its drop moved them.
  struct Gesture {
    QPoint pressContent;
    QRect rubber;
    int dropRow = -1;
    QRect dropLine;
    bool movedInDrop = false;
    std::vector<QPersistentModelIndex> dragged;
    // The drop indicator goes; what it covered, to repaint.
    QRect EndDrop() {
      const QRect was = dropLine.adjusted(-2, -2, 2, 2);
      dropRow = -1;
      dropLine = QRect();
      return was;
    }
  } gesture;

  // Hidden rows, followed by the model as persistent indexes; their rows sorted, found again
  // after each notice (Lost).
  class HiddenRows {
   public:
    bool Any() const { return !indexes_.empty(); }
    bool Has(size_t row) const {
      const std::vector<size_t>& rows = Rows();
      return std::binary_search(rows.begin(), rows.end(), row);
    }
    const std::vector<size_t>& Rows() const {
      if (indexes_.empty()) {  // (the rows found before a reset go with it)
        rows_.clear();
      } else if (!found_) {
        rows_.clear();
        for (const QPersistentModelIndex& h : indexes_)
          if (h.isValid()) rows_.push_back(static_cast<size_t>(h.row()));
        std::sort(rows_.begin(), rows_.end());
        found_ = true;
      }
      return rows_;
    }
    void Set(const QModelIndex& index, bool hide) {
      auto& h = indexes_;
      if (hide)
        h.emplace_back(index);
      else
        h.erase(std::remove(h.begin(), h.end(), QPersistentModelIndex(index)), h.end());
      h.erase(std::remove_if(h.begin(), h.end(), [](const auto& p) { return !p.isValid(); }),
              h.end());
      found_ = false;
    }
    void Clear() { indexes_.clear(); }
    void Lost() { found_ = false; }

   private:
    std::vector<QPersistentModelIndex> indexes_;
    mutable std::vector<size_t> rows_;
    mutable bool found_ = true;
  } hidden;
  // Selects the model rows [lo, hi] that are not hidden.
  void SelectShown(QItemSelection& selection, size_t lo, size_t hi) const {
    const std::vector<size_t>& hiddenRows = hidden.Rows();
    size_t from = lo;
    const auto h0 = std::lower_bound(hiddenRows.begin(), hiddenRows.end(), lo);
    for (auto h = h0; h != hiddenRows.end() && *h <= hi; ++h) {
      if (*h > from) selection.select(IndexOf(from), IndexOf(*h - 1));
      from = *h + 1;
    }
    if (from <= hi) selection.select(IndexOf(from), IndexOf(hi));
  }
  // Whether item i of the last pass takes a place (hidden ones take none).
  bool Shown(size_t i) const { return flow->Shown(i); }

  bool Rows() const { return settings.Rows(); }
  // The gaps the pass takes (-1: the view's style's spacing).
  detail::FlowSettingsQt::Gaps Gaps() const { return settings.Effective(q); }
  QAbstractItemModel* Model() const { return q->model(); }
  int ModelCount() const {
    QAbstractItemModel* m = Model();
    return m != nullptr && ask.column < m->columnCount(q->rootIndex()) ? m->rowCount(q->rootIndex())
                                                                       : 0;
  }
  QModelIndex IndexOf(size_t i) const {
    return Model()->index(static_cast<int>(i), ask.column, q->rootIndex());
  }
  bool Ours(const QModelIndex& parent) const { return parent == q->rootIndex(); }

  // A change the whole viewport shows (a setting, a reset, a move of rows).
  void Invalidate() {
    Unsee();
    Schedule();
    q->viewport()->update();
  }
  void Schedule() {
    pass.dirty = true;
    hidden.Lost();
    q->scheduleDelayedItemsLayout();
  }
  void Remeasure() { fill.refill = true; }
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
    if (pass.Due(vp) || !Covers()) self->Place();
  }
  // Whether the placed rows reach past the viewport (scrolled into a tail not yet placed).
  bool Covers() const {
    return !flow->Unfinished() ||
           CrossSpan(q->viewport()->rect()).second +
                   (Rows() ? q->viewport()->height() : q->viewport()->width()) <=
               flow->CrossExtent();
  }

  // The delegates the sizes came from: one that says a size changed, or a new delegate of the
  // view or of its column, has every item asked again, as QListView asks them.
  struct Delegates {
    std::vector<QPointer<QAbstractItemDelegate>> watched;
    QAbstractItemDelegate* last = nullptr;  // the last item's, watched
    QPointer<QAbstractItemDelegate> usedDefault, usedColumn;
  };
  mutable Delegates delegates;
  void Watch(QAbstractItemDelegate* delegate) const {
    delegates.last = delegate;
    if (delegate == nullptr) return;
    auto& w = delegates.watched;
    w.erase(std::remove_if(w.begin(), w.end(), [](const auto& d) { return d.isNull(); }), w.end());
    if (std::find(w.begin(), w.end(), delegate) != w.end()) return;
    auto* self = const_cast<Private*>(this);
    w.emplace_back(delegate);
    QObject::connect(delegate, &QAbstractItemDelegate::sizeHintChanged, &self->fill.listener,
                     [self] {
                       self->Remeasure();
                       self->Invalidate();
                     });
  }
  // Whether the view's or its column's delegate is another than the sizes came from.
  bool NewDelegates() {
    QAbstractItemDelegate* d = q->itemDelegate();
    QAbstractItemDelegate* c = q->itemDelegateForColumn(ask.column);
    if (d == delegates.usedDefault && c == delegates.usedColumn) return false;
    delegates.usedDefault = d;
    delegates.usedColumn = c;
    return true;
  }

  void FillItem(FlowItem& it, const QModelIndex& index, const QStyleOptionViewItem& option,
                bool rules) const {
    QAbstractItemDelegate* delegate = q->itemDelegateForIndex(index);
    if (delegate != delegates.last) Watch(delegate);
    // One call asks the model for all the item's roles; Qt's own delegate answers a size hint
    // role with it as it stands, so that only other delegates are asked.
    std::array<QModelRoleData, 3> roles{QModelRoleData(Qt::SizeHintRole), QModelRoleData(WrapRole),
                                        QModelRoleData(GrowRole)};
    index.multiData(QModelRoleDataSpan(roles.data(), rules ? 3 : 1));
    QSize s;
    if (ask.grid.isValid())
      s = ask.grid;
    else if (delegate != nullptr && typeid(*delegate) == typeid(QStyledItemDelegate) &&
             roles[0].data().isValid())
      s = roles[0].data().toSize();
    else if (delegate != nullptr)
      s = delegate->sizeHint(option, index);
    it = FlowItem{};
    it.kind = hidden.Has(static_cast<size_t>(index.row())) ? ItemKind::kEmpty : ItemKind::kPlaced;
    it.width = std::max(0, s.width());
    it.height = std::max(0, s.height());
    if (settings.values().stretchItems) it.crossAlign = CrossAlign::kStretch;
    if (!rules) return;
    if (!roles[1].data().isValid() && !roles[2].data().isValid()) return;
    bool ok = false;
    const int wrap = roles[1].data().toInt(&ok);
    if (ok && wrap >= 0 && wrap < kWrapAfterCount) it.wrapAfter = static_cast<TWrapAfter>(wrap);
    if (ask.grow) {
      const int g = roles[2].data().toInt(&ok);
      if (ok) it.grow = static_cast<uint16_t>(std::clamp(g, 0, 65535));
    }
  }
  // The items of model rows [first, first + n).
  void Measure(std::vector<FlowItem>& items, size_t first, size_t n) const {
    QStyleOptionViewItem option;
    q->initViewItemOption(&option);
    items.resize(n);
    for (size_t k = 0; k < n; ++k) FillItem(items[k], IndexOf(first + k), option, true);
  }
  // The engine's items [first, first + gone) become items, in one descent into the engine.
  void Store(size_t first, size_t gone, std::span<const FlowItem> items) {
    FlowEngine& e = flow.engine;
    const size_t same = std::min(gone, items.size());
    // An unchanged item leaves the flow as it is. (The engine's own test counts an item's
    // place, which the view's items do not carry.)
    for (size_t k = 0; k < same; ++k)
      if (!SameItem(e.item(first + k), items[k])) e.set(first + k, items[k]);
    if (gone > same) e.removed(first + same, gone - same);
    if (items.size() > same) e.insert(first + same, items.subspan(same));
  }

  // Places the flow: every item after a change of the viewport or settings; after an edit, at
  // least the items through the one the viewport shows last, the anchor and item want.
  void Place(size_t want = 0);
  // The first batch of a refill: the items that fill a viewport of the size about twice.
  void FillFirst(QSize vp);
  detail::ScreenMap Map(QPoint offset) const { return content.Map(offset); }
  QPoint Offset() const { return {q->horizontalOffset(), q->verticalOffset()}; }
  QRect ContentRect(const FlowBox& box) const { return Map({}).Rect(box); }
  QRect ItemRect(size_t i) const { return ContentRect(flow->Box(i)).translated(-Offset()); }
  // The flow's cross span covered by a viewport rectangle.
  std::pair<int64_t, int64_t> CrossSpan(const QRect& viewportRect) const {
    return Map(Offset()).CrossSpan(Rows(), viewportRect);
  }
  // The model rows of the rows meeting a viewport rectangle, as [first, end).
  std::pair<size_t, size_t> ItemsMeeting(const QRect& viewportRect) const {
    const auto [from, to] = CrossSpan(viewportRect);
    const auto [a, b] = flow->RowsMeeting(from, to);
    if (a >= b) return {0, 0};
    return {flow->Row(a).first, flow->Row(b - 1).last + 1};
  }
  std::optional<size_t> ItemAt(const QPoint& viewportPoint) const {
    const detail::ScreenMap map = Map(Offset());
    return flow->ItemAt(map.FlowX(viewportPoint.x()), map.FlowY(viewportPoint.y()));
  }

  // ---- filling: the engine's items from the model
  bool Pending() const { return !ask.uniform && !fill.refill && flow.engine.count() < fill.known; }
  // Appends the next n model rows to the engine.
  void FillMore(size_t n) {
    const size_t at = flow.engine.count();
    n = at < fill.known ? std::min(n, fill.known - at) : 0;
    std::vector<FlowItem> chunk;
    for (size_t k = 0; k < n; k += chunk.size()) {
      Measure(chunk, at + k, std::min<size_t>(4096, n - k));
      if (flow.engine.count() != at + k) return Remeasure();  // (as in Notice)
      Store(at + k, 0, chunk);
    }
    // As many new items as there were: a whole pass costs no more than continuing the last,
    // and keeps no copy of the new rows.
    if (n >= at) flow.engine.allChanged();
  }
  // Makes sure the engine holds and has placed row i (kAll: every row, counted after the
  // refill that Ensure may run).
  static constexpr size_t kAll = SIZE_MAX;
  void FillTo(size_t i) {
    Ensure();
    i = std::min(i, fill.known);
    if (Pending() && i >= flow.engine.count()) {
      FillMore(std::max<size_t>(i + 1 - flow.engine.count(), 4096));
      Place(i);
    }
    if (flow->Unfinished() && i >= flow.engine.placedCount()) Place(i);
  }
  // Whether items remain to ask or to place.
  bool More() const { return Pending() || flow->Unfinished(); }
  // Whether item i is placed, placing the items through it (and a batch more) if need be.
  bool Reach(size_t i) {
    if (i >= flow->Count() && i < fill.known && More()) FillTo(i + 4096);
    return i < flow->Count();
  }
  // Places the rows through row r whole: the row after it started, or the flow ended.
  void PlaceRows(size_t r) {
    Ensure();
    for (size_t step = 4096; flow->RowCount() <= r + 1 && More(); step *= 2)
      FillTo(flow->Count() + step);
  }
  // The pass's parameters for a viewport of the size.
  FlowParams ParamsFor(QSize vp) const {
    const bool rows = Rows();
    const int64_t vpMain = rows ? vp.width() : vp.height();
    const int64_t vpCross = rows ? vp.height() : vp.width();
    const int32_t main =
        static_cast<int32_t>(std::max<int64_t>(0, vpMain - 2 * int64_t{content.margin}));
    const int32_t cross =
        settings.values().distribution == rdStart && !settings.values().stretchRows
            ? kOpenCross
            : static_cast<int32_t>(std::max<int64_t>(0, vpCross - 2 * int64_t{content.margin}));
    const int32_t c0 = IsCrossForward(settings.values().style) ? 0 : -cross, c1 = c0 + cross;
    return settings.Params(rows ? Rect{0, c0, main, c1} : Rect{c0, 0, c1, main}, Gaps());
  }
  // The flow's extent, margins included: along the rows and across them.
  std::pair<int64_t, int64_t> Need() const {
    return {flow->MainExtent() + 2 * int64_t{content.margin},
            flow->ScrollCross() + 2 * int64_t{content.margin}};
  }
  // The flow's extent across, margins included, at a viewport extent along the rows.
  int64_t CrossAt(int64_t vpMain) {
    FillTo(kAll);
    if (fill.known == 0) return 2 * int64_t{content.margin};
    QSize vp = pass.placedFor;
    (Rows() ? vp.rwidth() : vp.rheight()) = Clamp32(vpMain);
    const FlowParams p = ParamsFor(vp);
    int64_t cross = 0;
    if (flow.Uniform()) {
      FlowItem one;
      QStyleOptionViewItem option;
      q->initViewItemOption(&option);
      FillItem(one, IndexOf(0), option, false);
      UniformFlow at;
      cross = at.Place(p, one, fill.known) ? at.CrossExtent() : flow->CrossExtent();
    } else {
      cross = flow.engine.measure(p);
    }
    return cross + 2 * int64_t{content.margin};
  }
  void Batch() {
    if (!Pending() && flow->Unfinished()) {
      const size_t before = flow.engine.placedCount();
      Place(before + 200'000);
      if (before < flow->Count() &&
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
  // The one entrance of the model's rows: rows [first, first + removed) were replaced by added
  // rows (a change of their data: as many as were). The engine's items follow in one descent;
  // too many notices between passes, or a count they do not explain, ask every item again.
  void Notice(size_t first, size_t removed, size_t added) {
    Track(first, removed, added);
    Schedule();
    const size_t held = flow.engine.count();
    const bool resized = removed != added;
    const bool tail = first > held || (first == held && held < fill.known);  // a batch fills it
    fill.known = fill.known - std::min(removed, fill.known) + added;
    if (ask.uniform || fill.refill) return;
    if (resized && (++fill.notices > kNoticesBeforeRefill ||
                    fill.known != static_cast<size_t>(ModelCount()))) {
      Remeasure();
      return;
    }
    if (resized && tail) return;
    const size_t gone = first < held ? std::min(removed, held - first) : 0;
    std::vector<FlowItem> items;
    Measure(items, first, resized ? added : gone);  // a change measures the items held
    // A delegate that edited the model while it was asked leaves the engine's items unknown.
    if (fill.refill || flow.engine.count() != held) return Remeasure();
    Store(first, gone, items);
  }
  // Rows [first, first + n) moved to stand before row to.
  void Moved(size_t first, size_t n, size_t to) {
    Invalidate();
    if (ask.uniform || fill.refill) return;
    if (++fill.notices > kNoticesBeforeRefill || fill.known != static_cast<size_t>(ModelCount()) ||
        Pending())
      Remeasure();
    else
      flow.engine.moved(first, n, to);
  }
  // Anything may have changed: every item is asked again.
  void Renew() {
    Remeasure();
    Invalidate();
  }
  // Whether a data change of the roles may change an item's size.
  bool Sizing(const QModelIndex& index, const QList<int>& roles) const;
  void Listen(QAbstractItemModel* model);

  // ---- repainting what the notices moved
  // The viewport's items as the last pass placed them, seen at the first notice after it; each
  // notice maps them to their rows.
  void Track(size_t first, size_t removed, size_t added) {
    if (!pass.dirty && !seen.tracking) {
      seen.tracking = true;
      seen.items.clear();
      seen.gone = QRect();
      seen.offset = Offset();
      // The first item of the row before the edited one (every item when it has none).
      seen.from = first;
      if (first < flow->Count()) {
        const ptrdiff_t r = flow->RowOf(first);
        seen.from = r <= 0 ? 0 : flow->Row(static_cast<size_t>(r) - 1).first;
      }
      const auto [a, b] = ItemsMeeting(q->viewport()->rect());
      for (size_t i = std::max(a, seen.from); i < b; ++i)
        if (Shown(i)) seen.items.emplace_back(i, ItemRect(i));
    } else if (seen.tracking && first < seen.from) {
      // Items before those seen: their old places are not known.
      Unsee();
      q->viewport()->update();
    }
    if (!seen.tracking) return;
    auto& items = seen.items;
    for (auto& [i, r] : items) {
      if (i < first) continue;
      if (i < first + removed) {
        seen.gone |= r;
        i = kGone;
      } else {
        i = i - removed + added;
      }
    }
    items.erase(
        std::remove_if(items.begin(), items.end(), [](const auto& e) { return e.first == kGone; }),
        items.end());
  }
  // The viewport as seen is gone (a change shown whole, or a scroll before the pass).
  void Unsee() {
    seen.tracking = false;
    seen.items.clear();
  }
  // After a pass: the items that stand elsewhere on screen, or show another row, and those
  // the notices took; everything when the contents moved as a whole, the pass moved items
  // before those seen (movedFrom: the first it moved), or the offset moved those.
  void RepaintMoved(bool contentsMoved, size_t movedFrom) {
    if (!seen.tracking) return;
    seen.tracking = false;
    const auto [a, b] = ItemsMeeting(q->viewport()->rect());
    if (contentsMoved || movedFrom < seen.from ||
        (Offset() != seen.offset && a < std::min(b, seen.from))) {
      seen.items.clear();
      q->viewport()->update();
      return;
    }
    QRect damage = seen.gone;
    auto was = seen.items.begin();
    const auto end = seen.items.end();
    for (size_t j = std::max(a, seen.from); j < b; ++j) {
      if (!Shown(j)) continue;
      const QRect r = ItemRect(j);
      for (; was != end && was->first < j; ++was) damage |= was->second;  // not shown now
      if (was != end && was->first == j) {
        if (was->second != r) damage |= was->second | r;
        ++was;
      } else {
        damage |= r;
      }
    }
    for (; was != end; ++was) damage |= was->second;
    seen.items.clear();
    if (!damage.isEmpty()) q->viewport()->update(damage);
  }

  // The single step the view last gave a bar: a bar whose step differs has the program's,
  // which the view keeps, as QListView does. A new bar, or one whose scroll mode changed (Qt
  // then hands its step back to the view as 1), is the view's while its step is 1.
  struct BarStep {
    QPointer<QScrollBar> bar;
    ScrollMode mode = ScrollPerItem;
    int step = 1;
    // Gives the bar the step unless it has the program's.
    void Give(QScrollBar* to, ScrollMode in, int value) {
      if (bar != to || mode != in) *this = {to, in, 1};
      if (to->singleStep() != step) return;
      to->setSingleStep(value);
      step = value;
    }
  };
  std::array<BarStep, 2> steps;  // horizontal, vertical

  void RememberAnchor();
  void RestoreAnchor();
  void SetOffsets(int64_t x, int64_t y);
  // Where a drop at the viewport point inserts (a model row), and the indicator's line.
  int DropTarget(const QPoint& point, QRect* line) const;
};

bool FlowView::Private::Lazy::Reach(size_t i) {
  if (i != SIZE_MAX) return d.Reach(i);
  d.FillTo(kAll);
  return false;
}

bool FlowView::Private::Lazy::ReachRow(size_t r) {
  d.PlaceRows(r);
  return r < d.flow->RowCount();
}

// ---- placing

void FlowView::Private::FillFirst(QSize vp) {
  // Every item asked again: first those that fill the viewport about twice, the rest in
  // batches (Batch), so that a million items show at once. The engine's storage goes with
  // the old items.
  const size_t count = fill.known;
  flow.Release();
  // Room for edits: an insert into full storage would copy every item to grow it.
  flow.engine.reserve(count + std::min<size_t>(count / 16, 65'536));
  const int64_t area = int64_t{vp.width()} * vp.height() * 2;
  int64_t covered = 0;
  const detail::FlowSettingsQt::Gaps gaps = Gaps();
  while (flow.engine.count() < count && covered < area) {
    const size_t from = flow.engine.count();
    FillMore(512);
    if (flow.engine.count() == from) break;  // (the model changed while asked)
    for (size_t i = from; i < flow.engine.count() && covered < area; ++i) {
      const FlowItem it = flow.engine.item(i);
      // Saturates at the area: sizes and gaps near the int limit overflow a plain product.
      const int64_t w = int64_t{it.width} + gaps.control;
      const int64_t h = int64_t{it.height} + gaps.row;
      const int64_t room = area - covered;
      covered += w != 0 && h > room / w ? room : w * h + 1;
    }
  }
  // The item that keeps its place must be placed to keep it.
  const QPersistentModelIndex& a = anchor.index;
  if (anchor.held && a.isValid() && a.parent() == q->rootIndex() &&
      static_cast<size_t>(a.row()) >= flow.engine.count())
    FillMore(static_cast<size_t>(a.row()) + 4096 - flow.engine.count());
  flow.engine.allChanged();
}

void FlowView::Private::Place(size_t want) {
  LayOutViewport();
  const bool wasPlacing = pass.placing;
  pass.placing = true;
  pass.dirty = false;
  const QSize vp = q->viewport()->size();
  const bool sameViewport = pass.placedFor == vp;
  pass.placedFor = vp;
  const size_t count = static_cast<size_t>(ModelCount());
  if (NewDelegates()) Remeasure();
  FlowItem one;
  if (ask.uniform) {
    fill.known = count;
    if (count > 0) {
      QStyleOptionViewItem option;
      q->initViewItemOption(&option);
      FillItem(one, IndexOf(0), option, false);
    }
  } else if (fill.refill || fill.known != count || flow.engine.count() > count) {
    fill.known = count;
    FillFirst(vp);
  }
  fill.refill = false;
  fill.notices = 0;

  const FlowParams p = ParamsFor(vp);
  size_t movedFrom = SIZE_MAX;  // the first item the engine's passes moved
  // The placement, chosen once: copies of one item need no engine while the uniform flow
  // supports the settings.
  if (ask.uniform && !hidden.Any() && flow.byCopies.Place(p, one, count)) {
    if (flow.engine.count() > 0) flow.Release();
    flow.chosen = &flow.byCopies;
  } else {
    flow.chosen = &flow.byEngine;
    if (ask.uniform) {  // settings the uniform flow leaves to the engine: every copy placed
      flow.engine.assign({});
      flow.engine.append(count, one.width, one.height);
      if (settings.values().stretchItems)  // stretched rows make the copies thicker than they are
        for (size_t i = 0; i < count; ++i) flow.engine.set(i, one);
      for (size_t h : hidden.Rows())
        if (h < count) flow.engine.setKind(h, ItemKind::kEmpty);
    }
    // An edit re-places the items from it on: those the viewport shows (as the last pass
    // placed them, moved by the items the edit added), the anchor and want, the rest later.
    size_t through = want;
    if (!ask.uniform && sameViewport) {
      through = std::max(through, ItemsMeeting(q->viewport()->rect()).second +
                                      flow.byEngine.AddedSincePass() + 1024);
      const QPersistentModelIndex& a = anchor.index;
      if (anchor.held && a.isValid() && a.parent() == q->rootIndex())
        through = std::max(through, static_cast<size_t>(a.row()) + 1);
    } else {
      through = SIZE_MAX;
    }
    const auto note = [&movedFrom](const FlowResult& r) {
      if (r.movedBegin < r.movedEnd) movedFrom = std::min(movedFrom, r.movedBegin);
    };
    note(flow.byEngine.Place(p, through));
    // Rows reaching a viewport past the old extent (the view scrolled there).
    while (flow->Unfinished() && !Covers())
      note(flow.byEngine.Place(p, flow.engine.placedCount() + 65'536));
  }
  if ((Pending() || flow->Unfinished()) && !fill.batches.isActive()) fill.batches.start();

  const bool moved =
      content.Fit(settings.values().style, vp, Need(), flow->MainExtent(), q->isRightToLeft());
  q->updateGeometries();
  RestoreAnchor();
  pass.placing = wasPlacing;
  RepaintMoved(moved, movedFrom);
}

bool FlowView::Private::Content::Fit(TFlowStyle style, QSize vp, std::pair<int64_t, int64_t> need,
                                     int64_t mainExtent, bool rtl) {
  const int64_t wasShiftX = shiftX, wasShiftY = shiftY, wasWidth = w;
  const bool wasMirror = mirror;
  const bool rows = IsRowStyle(style);
  const int64_t vpMain = rows ? vp.width() : vp.height();
  const int64_t vpCross = rows ? vp.height() : vp.width();
  const int64_t contentMain = std::max(vpMain, need.first);
  const int64_t contentCross = std::max(vpCross, need.second);
  w = rows ? contentMain : contentCross;
  h = rows ? contentCross : contentMain;
  const int64_t crossShift = IsCrossForward(style) ? margin : contentCross - margin;
  // Rows that run toward the near edge start at the area's far edge: one longer than the area
  // reaches past its near edge, so the flow moves by that much to keep it in the content.
  const int64_t mainArea = std::max<int64_t>(0, vpMain - 2 * int64_t{margin});
  const int64_t mainShift =
      margin + (IsMainForward(style) ? 0 : std::max<int64_t>(0, mainExtent - mainArea));
  shiftX = rows ? mainShift : crossShift;
  shiftY = rows ? crossShift : mainShift;
  mirror = rtl;
  return shiftX != wasShiftX || shiftY != wasShiftY || mirror != wasMirror ||
         (mirror && w != wasWidth);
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
  anchor.held = false;
  if (Model() == nullptr || flow->Count() == 0 || pass.dirty) return;
  const QRect vp = q->viewport()->rect();
  const QModelIndex cur = q->currentIndex();
  QModelIndex a;
  if (cur.isValid() && cur.column() == ask.column && Ours(cur.parent()) &&
      static_cast<size_t>(cur.row()) < flow->Count() && Shown(static_cast<size_t>(cur.row())) &&
      ItemRect(static_cast<size_t>(cur.row())).intersects(vp)) {
    a = cur;
  } else {
    // At the flow's start a view stays there; elsewhere the first item seen keeps its place.
    const QScrollBar* bar = Rows() ? q->verticalScrollBar() : q->horizontalScrollBar();
    const bool atStart =
        IsCrossForward(settings.values().style) != (bar->value() == bar->maximum()) &&
        (bar->value() == bar->minimum() || bar->value() == bar->maximum());
    if (atStart || bar->maximum() == 0) return;
    const auto [first, end] = ItemsMeeting(vp);
    if (first >= end) return;
    a = IndexOf(first);
  }
  anchor.index = a;
  anchor.at = ItemRect(static_cast<size_t>(a.row())).topLeft();
  anchor.held = true;
}

void FlowView::Private::RestoreAnchor() {
  if (anchor.toStart) {
    // Rows that advance up or left start at the far end of the contents.
    anchor.toStart = false;
    anchor.held = false;
    const bool forward = IsCrossForward(settings.values().style);
    QScrollBar* bar = Rows() ? q->verticalScrollBar() : q->horizontalScrollBar();
    // (horizontalOffset already counts from the right edge right to left)
    bar->setValue(forward ? bar->minimum() : bar->maximum());
    RememberAnchor();
    return;
  }
  const QPersistentModelIndex& a = anchor.index;
  if (!anchor.held || !a.isValid() || a.parent() != q->rootIndex() ||
      static_cast<size_t>(a.row()) >= flow->Count() || !Shown(static_cast<size_t>(a.row()))) {
    RememberAnchor();
    return;
  }
  const QRect r = ContentRect(flow->Box(static_cast<size_t>(a.row())));
  // Only the offset across the rows follows the anchor; along them the view stays.
  if (Rows())
    SetOffsets(q->horizontalOffset(), int64_t{r.top()} - anchor.at.y());
  else
    SetOffsets(int64_t{r.left()} - anchor.at.x(), q->verticalOffset());
  RememberAnchor();
}

// ---- the view

FlowView::FlowView(QWidget* parent)
    : QAbstractItemView(parent), d_(std::make_unique<Private>(this)) {
  // An item ending exactly at the far edge fits, as in the Qt layout (the panel breaks there).
  setSelectionMode(SingleSelection);
  setHorizontalScrollMode(ScrollPerPixel);
  setVerticalScrollMode(ScrollPerPixel);
  viewport()->setAttribute(Qt::WA_Hover);
  d_->fill.batches.setSingleShot(true);
  d_->fill.batches.setInterval(0);
  connect(&d_->fill.batches, &QTimer::timeout, this, [this] { d_->Batch(); });
  static const bool accessible = [] {
    QAccessible::installFactory(&detail::FlowViewAccessible);
    return true;
  }();
  (void)accessible;
}

FlowView::~FlowView() = default;

void FlowView::Private::Listen(QAbstractItemModel* model) {
  // Connected before the base class's own, so that the flow knows of a change first.
  QObject* const on = &fill.listener;
  QObject::connect(model, &QAbstractItemModel::rowsInserted, on,
                   [this](const QModelIndex& parent, int first, int last) {
                     if (Ours(parent))
                       Notice(static_cast<size_t>(first), 0, static_cast<size_t>(last - first + 1));
                   });
  QObject::connect(model, &QAbstractItemModel::rowsRemoved, on,
                   [this](const QModelIndex& parent, int first, int last) {
                     if (Ours(parent))
                       Notice(static_cast<size_t>(first), static_cast<size_t>(last - first + 1), 0);
                   });
  QObject::connect(
      model, &QAbstractItemModel::rowsMoved, on,
      [this](const QModelIndex& from, int first, int last, const QModelIndex& to, int row) {
        const bool a = Ours(from), b = Ours(to);
        const size_t n = static_cast<size_t>(last - first + 1);
        if (a && b)
          Moved(static_cast<size_t>(first), n, static_cast<size_t>(row));
        else if (a)
          Notice(static_cast<size_t>(first), n, 0);
        else if (b)
          Notice(static_cast<size_t>(row), 0, n);
      });
  QObject::connect(
      model, &QAbstractItemModel::dataChanged, on,
      [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
        if (topLeft.isValid() && Ours(topLeft.parent()) && topLeft.column() <= ask.column &&
            ask.column <= bottomRight.column() && Sizing(topLeft, roles)) {
          const size_t n = static_cast<size_t>(bottomRight.row() - topLeft.row() + 1);
          Notice(static_cast<size_t>(topLeft.row()), n, n);
        }
      });
  const auto renew = [this] { Renew(); };
  QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, on, renew);
  QObject::connect(model, &QAbstractItemModel::layoutChanged, on, renew);
  QObject::connect(model, &QAbstractItemModel::modelReset, on, renew);
  QObject::connect(model, &QAbstractItemModel::columnsInserted, on, renew);
  QObject::connect(model, &QAbstractItemModel::columnsRemoved, on, renew);
  QObject::connect(model, &QAbstractItemModel::columnsMoved, on, renew);
}

bool FlowView::Private::Sizing(const QModelIndex& index, const QList<int>& roles) const {
  // The roles Qt's own delegates size an item by, and the view's; any other delegate may size
  // by any role, so then every change measures again.
  static constexpr std::array<int, 7> kSizing = {Qt::DisplayRole,  Qt::DecorationRole, Qt::FontRole,
                                                 Qt::SizeHintRole, Qt::CheckStateRole, WrapRole,
                                                 GrowRole};
  if (roles.isEmpty()) return true;
  const QAbstractItemDelegate* delegate = q->itemDelegateForIndex(index);
  if (delegate == nullptr || (typeid(*delegate) != typeid(QStyledItemDelegate) &&
                              typeid(*delegate) != typeid(QItemDelegate)))
    return true;
  return std::any_of(roles.begin(), roles.end(), [](int r) {
    return std::find(kSizing.begin(), kSizing.end(), r) != kSizing.end();
  });
}

void FlowView::setModel(QAbstractItemModel* model) {
  if (QAbstractItemModel* old = this->model()) old->disconnect(&d_->fill.listener);
  if (model != nullptr) d_->Listen(model);
  QAbstractItemView::setModel(model);
  // Without a model the engine keeps no item.
  if (model == nullptr) d_->flow.Release();
  d_->Remeasure();
  d_->anchor.toStart = true;
  d_->Invalidate();
}

void FlowView::reset() {
  d_->hidden.Clear();
  d_->anchor.toStart = true;
  d_->Renew();
  QAbstractItemView::reset();
}

void FlowView::setRootIndex(const QModelIndex& index) {
  QAbstractItemView::setRootIndex(index);
  d_->hidden.Clear();
  d_->anchor.toStart = true;
  d_->Renew();
}

void FlowView::doItemsLayout() {
  if (d_->seen.tracking) {
    // After notices alone the pass repaints what moved, where the base class repaints
    // everything. A posted layout is this one: it runs now (this function again) and goes.
    executeDelayedItemsLayout();
    if (d_->seen.tracking) d_->Place();
    return;
  }
  d_->Place();
  QAbstractItemView::doItemsLayout();
}

void FlowView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
}

void FlowView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles) {
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

// ---- settings

FlowLayout::Style FlowView::flowStyle() const {
  return d_->settings.flowStyle();
}
void FlowView::setFlowStyle(FlowLayout::Style style) {
  if (!d_->settings.setFlowStyle(style)) return;
  d_->anchor.toStart = true;
  d_->Invalidate();
}
FlowLayout::RowAlignment FlowView::rowAlignment() const {
  return d_->settings.rowAlignment();
}
void FlowView::setRowAlignment(FlowLayout::RowAlignment alignment) {
  const bool stretched = d_->settings.values().stretchItems;
  if (!d_->settings.setRowAlignment(alignment)) return;
  // Each item's own alignment says it stretches: every item is asked again.
  if (stretched != d_->settings.values().stretchItems) d_->Remeasure();
  d_->Invalidate();
}
FlowLayout::Justify FlowView::justify() const {
  return d_->settings.justify();
}
void FlowView::setJustify(FlowLayout::Justify justify) {
  if (d_->settings.setJustify(justify)) d_->Invalidate();
}
FlowLayout::RowDistribution FlowView::rowDistribution() const {
  return d_->settings.rowDistribution();
}
void FlowView::setRowDistribution(FlowLayout::RowDistribution distribution) {
  if (d_->settings.setRowDistribution(distribution)) d_->Invalidate();
}
FlowLayout::LastRow FlowView::lastRow() const {
  return d_->settings.lastRow();
}
void FlowView::setLastRow(FlowLayout::LastRow policy) {
  if (d_->settings.setLastRow(policy)) d_->Invalidate();
}
int FlowView::controlGap() const {
  return d_->settings.controlGap();
}
void FlowView::setControlGap(int gap) {
  if (d_->settings.setControlGap(gap)) d_->Invalidate();
}
int FlowView::rowGap() const {
  return d_->settings.rowGap();
}
void FlowView::setRowGap(int gap) {
  if (d_->settings.setRowGap(gap)) d_->Invalidate();
}
int FlowView::effectiveControlGap() const {
  return d_->Gaps().control;
}
int FlowView::effectiveRowGap() const {
  return d_->Gaps().row;
}
void FlowView::setSpacing(int spacing) {
  if (d_->settings.setSpacing(spacing)) d_->Invalidate();
}
int FlowView::spacing() const {
  return d_->Gaps().Common();
}
int FlowView::horizontalSpacing() const {
  return d_->Gaps().Horizontal(d_->Rows());
}
void FlowView::setHorizontalSpacing(int spacing) {
  if (d_->settings.setHorizontalSpacing(spacing)) d_->Invalidate();
}
int FlowView::verticalSpacing() const {
  return d_->Gaps().Vertical(d_->Rows());
}
void FlowView::setVerticalSpacing(int spacing) {
  if (d_->settings.setVerticalSpacing(spacing)) d_->Invalidate();
}
int FlowView::maxPerRow() const {
  return d_->settings.maxPerRow();
}
void FlowView::setMaxPerRow(int count) {
  if (d_->settings.setMaxPerRow(count)) d_->Invalidate();
}
int FlowView::minPerRow() const {
  return d_->settings.minPerRow();
}
void FlowView::setMinPerRow(int count) {
  if (d_->settings.setMinPerRow(count)) d_->Invalidate();
}
bool FlowView::balancedRows() const {
  return d_->settings.balancedRows();
}
void FlowView::setBalancedRows(bool balanced) {
  if (d_->settings.setBalancedRows(balanced)) d_->Invalidate();
}
bool FlowView::autoWrap() const {
  return d_->settings.autoWrap();
}
void FlowView::setAutoWrap(bool wrap) {
  if (d_->settings.setAutoWrap(wrap)) d_->Invalidate();
}
bool FlowView::grow() const {
  return d_->ask.grow;
}
void FlowView::setGrow(bool grow) {
  d_->Ask(&Private::Asking::grow, grow);
}
int FlowView::margin() const {
  return d_->content.margin;
}
void FlowView::setMargin(int margin) {
  d_->content.margin = std::max(0, margin);
  d_->Invalidate();
}
bool FlowView::uniformItemSizes() const {
  return d_->ask.uniform;
}
void FlowView::setUniformItemSizes(bool uniform) {
  if (uniform == d_->ask.uniform) return;
  if (uniform) d_->flow.engine.assign({});
  d_->Ask(&Private::Asking::uniform, uniform);
}
FlowView::ViewMode FlowView::viewMode() const {
  return d_->ask.viewMode;
}
void FlowView::setViewMode(ViewMode mode) {
  if (mode != ListMode && mode != IconMode) {
    qWarning("flow::FlowView::setViewMode: %d is not a view mode", static_cast<int>(mode));
    return;
  }
  d_->Ask(&Private::Asking::viewMode, mode);
}
bool FlowView::wordWrap() const {
  return d_->ask.wordWrap;
}
void FlowView::setWordWrap(bool wrap) {
  d_->Ask(&Private::Asking::wordWrap, wrap);
}
QSize FlowView::gridSize() const {
  return d_->ask.grid;
}
void FlowView::setGridSize(const QSize& size) {
  d_->Ask(&Private::Asking::grid, size);
}

void FlowView::initViewItemOption(QStyleOptionViewItem* option) const {
  QAbstractItemView::initViewItemOption(option);
  if (d_->ask.wordWrap) option->features |= QStyleOptionViewItem::WrapText;
  if (d_->ask.viewMode == IconMode) {  // as QListView's icon mode
    if (!iconSize().isValid()) {
      const int pm = style()->pixelMetric(QStyle::PM_IconViewIconSize, nullptr, this);
      option->decorationSize = QSize(pm, pm);
    }
    option->showDecorationSelected = false;
    option->decorationPosition = QStyleOptionViewItem::Top;
    option->displayAlignment = Qt::AlignCenter;
  }
  if (d_->ask.grid.isValid()) option->rect.setSize(d_->ask.grid);
}

int FlowView::modelColumn() const {
  return d_->ask.column;
}
void FlowView::setModelColumn(int column) {
  // A column the model lacks (or any before a model) is refused, as QListView refuses it.
  const int columns = model() != nullptr ? model()->columnCount(rootIndex()) : 0;
  if (column < 0 || column >= columns) {
    qWarning("flow::FlowView::setModelColumn: column %d is not one of the model's %d", column,
             columns);
    return;
  }
  d_->ask.column = column;
  d_->Remeasure();
  d_->Invalidate();
}

void FlowView::setRowHidden(int row, bool hide) {
  if (model() == nullptr || row < 0 || row >= d_->ModelCount()) {
    qWarning("flow::FlowView::setRowHidden: row %d is not a row of the model", row);
    return;
  }
  if (hide == isRowHidden(row)) return;
  d_->hidden.Set(d_->IndexOf(static_cast<size_t>(row)), hide);
  FlowEngine& e = d_->flow.engine;
  if (!d_->ask.uniform && !d_->fill.refill && static_cast<size_t>(row) < e.count())
    e.setKind(static_cast<size_t>(row), hide ? ItemKind::kEmpty : ItemKind::kPlaced);
  d_->Invalidate();
}

bool FlowView::isRowHidden(int row) const {
  return row >= 0 && d_->hidden.Has(static_cast<size_t>(row));
}

// ---- queries

int FlowView::rowCount() const {
  const_cast<Private&>(*d_).FillTo(Private::kAll);
  return static_cast<int>(d_->flow->RowCount());
}

QRect FlowView::rowRect(int row) const {
  if (row >= 0) const_cast<Private&>(*d_).PlaceRows(static_cast<size_t>(row));
  if (row < 0 || static_cast<size_t>(row) >= d_->flow->RowCount()) return {};
  const FlowRow r = d_->flow->Row(static_cast<size_t>(row));
  const FlowBox box{r.bounds.left, r.bounds.top, Saturate32(r.bounds.Width()),
                    Saturate32(r.bounds.Height())};
  return d_->ContentRect(box).translated(-d_->Offset());
}

int FlowView::firstInRow(int row) const {
  const_cast<Private&>(*d_).FillTo(Private::kAll);
  if (row < 0 || static_cast<size_t>(row) >= d_->flow->RowCount()) return -1;
  const FlowRow r = d_->flow->Row(static_cast<size_t>(row));
  for (size_t k = r.first; k <= r.last; ++k)
    if (d_->Shown(k)) return static_cast<int>(k);
  return -1;
}

int FlowView::lastInRow(int row) const {
  const_cast<Private&>(*d_).FillTo(Private::kAll);
  if (row < 0 || static_cast<size_t>(row) >= d_->flow->RowCount()) return -1;
  const FlowRow r = d_->flow->Row(static_cast<size_t>(row));
  for (size_t k = r.last + 1; k-- > r.first;)
    if (d_->Shown(k)) return static_cast<int>(k);
  return -1;
}

int FlowView::rowOf(const QModelIndex& index) const {
  if (index.isValid()) const_cast<Private&>(*d_).FillTo(static_cast<size_t>(index.row()));
  if (!index.isValid() || index.model() != model() || index.column() != d_->ask.column ||
      !d_->Ours(index.parent()) || static_cast<size_t>(index.row()) >= d_->flow->Count())
    return -1;
  return static_cast<int>(d_->flow->RowOf(static_cast<size_t>(index.row())));
}

double FlowView::bytesPerItem() const {
  d_->Ensure();
  return d_->flow.Uniform() ? 0 : d_->flow.engine.bytesPerItem();
}

QRect FlowView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != model() || index.column() != d_->ask.column ||
      !d_->Ours(index.parent()))
    return {};
  const_cast<Private&>(*d_).FillTo(static_cast<size_t>(index.row()));
  if (static_cast<size_t>(index.row()) >= d_->flow->Count() ||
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
  return index.isValid() && index.column() == d_->ask.column && d_->Ours(index.parent()) &&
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
  if (!d_->pass.placing && d_->pass.Due(vp)) {
    d_->Place();
    return;
  }
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  const int fromRight = isRightToLeft() ? h->maximum() - h->value() : h->value();
  h->setRange(0, Clamp32(std::max<int64_t>(0, d_->content.w - vp.width())));
  h->setPageStep(vp.width());
  d_->steps[0].Give(h, horizontalScrollMode(), std::max(1, vp.width() / 20));
  if (isRightToLeft()) h->setValue(h->maximum() - fromRight);
  v->setRange(0, Clamp32(std::max<int64_t>(0, d_->content.h - vp.height())));
  v->setPageStep(vp.height());
  d_->steps[1].Give(v, verticalScrollMode(), std::max(1, vp.height() / 20));
  QAbstractItemView::updateGeometries();
}

QSize FlowView::viewportSizeHint() const {
  // The rows' own extent: the viewport's counts no more (a view sized to it would grow with it).
  const_cast<Private&>(*d_).FillTo(Private::kAll);
  const auto [main, cross] = d_->Need();
  return d_->Rows() ? QSize(Clamp32(main), Clamp32(cross)) : QSize(Clamp32(cross), Clamp32(main));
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
  const int least = Clamp32(int64_t{2} * d_->content.margin);
  const QSize chrome = Chrome(*this);
  return d_->Rows() ? QSize(base.width(), std::min(base.height(), least + chrome.height()))
                    : QSize(std::min(base.width(), least + chrome.width()), base.height());
}

void FlowView::scrollContentsBy(int dx, int dy) {
  // The offset a pass after notices moves (the anchor) moves the items with it: the pass
  // repaints those that stand elsewhere on screen. A scroll before that pass repaints all.
  if (d_->pass.placing && d_->seen.tracking) return;
  if (d_->seen.tracking) {
    d_->Unsee();
    viewport()->update();
  }
  viewport()->scroll(dx, dy);
  if (!d_->pass.dirty && !d_->pass.placing) d_->RememberAnchor();
}

void FlowView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const QRect r = visualRect(index);
  if (!r.isValid() && r.isNull()) return;
  const QRect vp = viewport()->rect();
  int64_t x = horizontalOffset(), y = verticalOffset();
  // In contents, with the margin around it: the flow's ends keep their margin in view, as
  // QListView keeps its spacing.
  const int64_t m = d_->content.margin;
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
  const bool forward = IsMainForward(d_->settings.values().style);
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
      d_->anchor.toStart = true;
      d_->Invalidate();
      break;
    case QEvent::StyleChange:
    case QEvent::FontChange:
      d_->Remeasure();
      d_->Invalidate();
      break;
    default:
      break;
  }
  return QAbstractItemView::event(event);
}

void FlowView::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  if (viewport()->size() != d_->pass.placedFor) d_->Invalidate();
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
  int from = 0;
  for (const size_t h : d_->hidden.Rows()) {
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
    if (!range.isValid() || !d_->Ours(range.parent()) || range.left() > d_->ask.column ||
        range.right() < d_->ask.column)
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
    if (i.column() == d_->ask.column && d_->Ours(i.parent()) && !isRowHidden(i.row()))
      out.push_back(i);
  return out;
}

// ---- keyboard

QModelIndex FlowView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  if (model() == nullptr) return {};
  // Keys place the rows they need, as painting does (End all of them).
  d_->Ensure();
  const detail::FlowGeometry geometry(*d_->flow, d_->Map(d_->Offset()));
  // The keys go to items that are shown and enabled, as QListView's do.
  const detail::FlowGeometry::Usable usable = [&](size_t k) {
    return (model()->flags(d_->IndexOf(k)) & Qt::ItemIsEnabled) != 0;
  };
  const auto first = geometry.First(usable);
  if (!first) return {};
  const QModelIndex cur = currentIndex();
  if (!cur.isValid() || !d_->Ours(cur.parent()) || !d_->Reach(static_cast<size_t>(cur.row())) ||
      !d_->Shown(static_cast<size_t>(cur.row())))
    return d_->IndexOf(*first);
  using Key = detail::FlowGeometry::Key;
  Key key = Key::kHome;
  switch (action) {
    case MoveLeft:
      key = Key::kLeft;
      break;
    case MoveRight:
      key = Key::kRight;
      break;
    case MoveUp:
      key = Key::kUp;
      break;
    case MoveDown:
      key = Key::kDown;
      break;
    case MoveNext:
      key = Key::kNext;
      break;
    case MovePrevious:
      key = Key::kPrevious;
      break;
    case MoveHome:
      return d_->IndexOf(*first);
    case MoveEnd:
      key = Key::kEnd;
      break;
    case MovePageUp:
      key = Key::kPageUp;
      break;
    case MovePageDown:
      key = Key::kPageDown;
      break;
    default:
      return cur;
  }
  const int64_t page = d_->Rows() ? viewport()->height() : viewport()->width();
  const auto to = geometry.Move(static_cast<size_t>(cur.row()), key, usable, page);
  return to ? d_->IndexOf(*to) : cur;
}

// ---- painting and the mouse

namespace {

// The default delegate's paint (QStyledItemDelegate on the Fusion style) of a one-line text item
// without an icon or a check box, laid out and shaped once: the style lays the same text out
// three times (its size, its elision, its drawing) and shapes it again to draw, which is most
// of a page's paint. The same rectangles,
// layout and calls as the style's, so the same pixels; any other item is left to the delegate.
struct DefaultItemPaint {
  // The delegate's own option setup, reached through a class that may name it.
  struct Access : QStyledItemDelegate {
    static constexpr auto kInit = &Access::initStyleOption;
  };

  const QWidget* widget;
  const QStyle* style;
  bool fusion;  // the style whose item drawing this repeats, not proxied

  explicit DefaultItemPaint(const QWidget* w)
      : widget(w),
        style(w->style()),
        fusion(style->proxy() == style &&
               qstrcmp(style->metaObject()->className(), "QFusionStyle") == 0) {}

  // Paints the item and returns true, or returns false having painted nothing.
  bool Paint(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
             const QAbstractItemDelegate* delegate) const {
    if (!fusion || delegate == nullptr || typeid(*delegate) != typeid(QStyledItemDelegate))
      return false;
    QStyleOptionViewItem opt = option;
    (static_cast<const QStyledItemDelegate*>(delegate)->*Access::kInit)(&opt, index);
    constexpr auto kOthers = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration |
                             QStyleOptionViewItem::HasCheckIndicator;
    if (!(opt.features & QStyleOptionViewItem::HasDisplay) || (opt.features & kOthers) ||
        !opt.icon.isNull() || (opt.state & QStyle::State_Editing) || opt.text.isEmpty() ||
        opt.text.back() == u' ' || opt.widget != widget ||
        opt.decorationPosition == QStyleOptionViewItem::Bottom)
      return false;
    // Left-to-right scripts without controls: one run, no bidi reordering.
    for (const QChar c : opt.text)
      if (c.unicode() < 0x20 || c.unicode() >= 0x0590) return false;
    // The size the style measures (no wrapping: the natural width, margins on both sides).
    const int sizeMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1;
    const int drawMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect display = opt.rect;  // no icon, no check box: the whole item
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(opt.direction);
    textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    QTextLayout layout(opt.text, opt.font);
    layout.setTextOption(textOption);
    layout.setCacheEnabled(true);  // the glyphs shaped for the layout are the ones drawn
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
      layout.endLayout();
      return false;
    }
    line.setLineWidth(display.width() - 2 * drawMargin);
    const qreal natural = line.naturalTextWidth();
    const QSize textSize(qCeil(natural) + 2 * sizeMargin, qCeil(line.height()));
    const QRect textRect = opt.showDecorationSelected
                               ? display
                               : QStyle::alignedRect(opt.direction, opt.displayAlignment,
                                                     textSize.boundedTo(display.size()), display);
    const QRect inner = textRect.adjusted(drawMargin, 0, -drawMargin, 0);
    // The whole line fits: a new width only moves it within the line.
    const bool fits = textSize.height() > 0 && natural <= inner.width() &&
                      natural <= display.width() - 2 * drawMargin;
    if (fits) {
      line.setLineWidth(inner.width());
      line.setPosition(QPointF(0, 0));
    }
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    if (!fits || !oneLine) return false;  // wrapped or elided: the style's own way
    const QRect aligned = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                              layout.boundingRect().size().toSize(), inner);
    if (line.height() + aligned.top() <= inner.top()) return false;  // above the item: not drawn

    painter.save();
    painter.setClipRegion(painter.hasClipping() ? painter.clipRegion() & opt.rect
                                                : QRegion(opt.rect));
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, &painter, widget);
    QPalette::ColorGroup cg =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active)) cg = QPalette::Inactive;
    painter.setPen(opt.palette.color(
        cg, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    layout.draw(&painter, QPointF(inner.x(), aligned.top()));
    if (opt.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(opt);
      focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      const QPalette::ColorGroup fg =
          opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
      focus.backgroundColor = opt.palette.color(
          fg, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
    }
    painter.restore();
    return true;
  }
};

}  // namespace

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
  const DefaultItemPaint fast(this);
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
    QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
    if (delegate != nullptr && !fast.Paint(painter, option, index, delegate))
      delegate->paint(&painter, option, index);
  }
  if (!d_->gesture.rubber.isNull()) {
    QStyleOptionRubberBand band;
    band.initFrom(this);
    band.shape = QRubberBand::Rectangle;
    band.opaque = false;
    band.rect = d_->gesture.rubber;
    painter.save();
    style()->drawControl(QStyle::CE_RubberBand, &band, &painter);
    painter.restore();
  }
  if (d_->gesture.dropRow >= 0 && showDropIndicator())
    painter.fillRect(d_->gesture.dropLine, palette().color(QPalette::Highlight));
}

void FlowView::mousePressEvent(QMouseEvent* event) {
  d_->gesture.pressContent = event->position().toPoint() + d_->Offset();
  QAbstractItemView::mousePressEvent(event);
}

void FlowView::mouseMoveEvent(QMouseEvent* event) {
  QAbstractItemView::mouseMoveEvent(event);
  if (state() == DragSelectingState &&
      (selectionMode() == ExtendedSelection || selectionMode() == MultiSelection)) {
    const QRect before = d_->gesture.rubber;
    d_->gesture.rubber =
        QRect(d_->gesture.pressContent - d_->Offset(), event->position().toPoint()).normalized();
    viewport()->update(QRegion(before.adjusted(-1, -1, 1, 1)) +
                       QRegion(d_->gesture.rubber.adjusted(-1, -1, 1, 1)));
  }
}

void FlowView::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractItemView::mouseReleaseEvent(event);
  if (!d_->gesture.rubber.isNull()) {
    viewport()->update(d_->gesture.rubber.adjusted(-1, -1, 1, 1));
    d_->gesture.rubber = QRect();
  }
}

// ---- drag and drop

int FlowView::Private::DropTarget(const QPoint& point, QRect* line) const {
  Ensure();
  const detail::FlowGeometry geometry(*flow, Map(Offset()));
  const auto drop = geometry.DropAt(point, {2, Gaps().control / 2, {}});
  if (!drop) {  // no row shown: after every row
    *line = QRect();
    return ModelCount();
  }
  *line = drop->line;
  return static_cast<int>(drop->index);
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
  const QRect before = d_->gesture.EndDrop();
  const bool internal = event->source() == this;
  if (model() == nullptr || dragDropMode() == NoDragDrop || dragDropMode() == DragOnly ||
      (dragDropMode() == InternalMove && !internal)) {
    viewport()->update(before);
    return;
  }
  QRect line;
  const int row = d_->DropTarget(event->position().toPoint(), &line);
  const Qt::DropAction action =
      dragDropMode() == InternalMove ? Qt::MoveAction : event->dropAction();
  if (internal ||
      model()->canDropMimeData(event->mimeData(), action, row, d_->ask.column, rootIndex())) {
    d_->gesture.dropRow = row;
    d_->gesture.dropLine = line;
    if (dragDropMode() == InternalMove) event->setDropAction(Qt::MoveAction);
    event->accept();
  }
  viewport()->update(QRegion(before) + QRegion(d_->gesture.dropLine.adjusted(-2, -2, 2, 2)));
}

void FlowView::dragLeaveEvent(QDragLeaveEvent* event) {
  QAbstractItemView::dragLeaveEvent(event);
  viewport()->update(d_->gesture.EndDrop());
}

void FlowView::dropEvent(QDropEvent* event) {
  const int row = d_->gesture.dropRow >= 0
                      ? d_->gesture.dropRow
                      : d_->DropTarget(event->position().toPoint(), &d_->gesture.dropLine);
  viewport()->update(d_->gesture.EndDrop());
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
    std::vector<QPersistentModelIndex> moving = d_->gesture.dragged;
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
        d_->gesture.movedInDrop = true;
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
  if (m->dropMimeData(event->mimeData(), action, row, d_->ask.column, rootIndex())) {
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
  d_->gesture.dragged = sources;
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
  d_->gesture.movedInDrop = false;
  const Qt::DropAction fallback =
      dragDropMode() == InternalMove ? Qt::MoveAction : defaultDropAction();
  const Qt::DropAction done = drag->exec(supportedActions, fallback);
  d_->gesture.dragged.clear();
  if (done == Qt::MoveAction && !d_->gesture.movedInDrop) {
    // The drop copied the rows elsewhere; the sources go, from the last.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it)
      if (it->isValid()) m->removeRow(it->row(), it->parent());
  }
  d_->gesture.movedInDrop = false;
}

}  // namespace flow
