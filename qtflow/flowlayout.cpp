#include "qtflow/flowlayout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "flow/engine.h"
#include "qtflow/flow_animator.h"
#include "qtflow/flow_geometry.h"
#include "qtflow/flow_settings_qt.h"

namespace flow {

namespace {

// The main size of the pass that finds the widest row: as far as coordinates go.
constexpr int32_t kUnbounded = INT32_MAX;

// What the pass needs of an item, read from Qt once per invalidation.
struct Hint {
  QSize size, min, max;  // size: the size hint bounded by min and max
  bool empty = true;
  bool heightForWidth = false;
};

struct Entry {
  QLayoutItem* item = nullptr;
  const QWidget* widget = nullptr;  // the item's widget when it was put in, a key of widgets
  TWrapAfter wrap = waAuto;
  uint16_t grow = 0;
  QRect applied;  // the rectangle last given to the item
  bool placed = false;
  // Hidden by the layout past its last allowed row, with the hint it had when it was shown;
  // hidden is null once the widget is being destroyed.
  bool cut = false;
  Hint cutHint;
  QPointer<QWidget> hidden;
  // Kept shown under the row limit, at the end of the last row.
  bool alwaysShown = false;
};

// Sizes reported to Qt stay within its largest widget size, so that Qt adding margins to
// them stays in range.
int HintSize(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, 0, QWIDGETSIZE_MAX));
}

int32_t ClampToInt(int64_t v) {
  return Saturate32(v);
}

// A rectangle's height as a hint, without the overflow of QRect::height() for extreme corners.
int HeightOf(const QRect& r) {
  return HintSize(int64_t{r.bottom()} + 1 - r.top());
}

// The area inside the margins, in 64 bits: margins may be as large as an int goes.
struct Inner {
  int64_t left, top, right, bottom;  // right and bottom exclusive, never before left and top
  Rect Area() const {
    return {ClampToInt(left), ClampToInt(top), ClampToInt(right), ClampToInt(bottom)};
  }
};
Inner InnerOf(const QRect& r, const QMargins& m) {
  const int64_t left = int64_t{r.left()} + m.left(), top = int64_t{r.top()} + m.top();
  return {left, top, std::max(left, int64_t{r.right()} + 1 - m.right()),
          std::max(top, int64_t{r.bottom()} + 1 - m.bottom())};
}

// The size the overflow widget takes: its hint within its minimum and maximum, as a widget
// item of Qt's layouts.
QSize OverflowSize(const QWidget& w) {
  return w.sizeHint()
      .expandedTo(w.minimumSizeHint())
      .boundedTo(w.maximumSize())
      .expandedTo(w.minimumSize());
}

// An item's rectangle, moved back inside the range a QRect can express (its last column and
// row are x + width - 1 and y + height - 1) for places the pass saturated.
QRect ItemRect(int64_t x, int64_t y, int width, int height) {
  const auto fit = [](int64_t v, int size) {
    return static_cast<int>(std::clamp<int64_t>(v, int64_t{INT32_MIN} + 1, INT32_MAX - size));
  };
  return {fit(x, width), fit(y, height), width, height};
}

// The entries in flow order, with how many hold each widget (so that a widget not held is
// known at once) and how many are layouts; the counts follow every insert and erase.
class Entries {
 public:
  size_t size() const { return list_.size(); }
  Entry& operator[](size_t i) { return list_[i]; }
  const Entry& operator[](size_t i) const { return list_[i]; }
  auto begin() { return list_.begin(); }
  auto end() { return list_.end(); }
  auto begin() const { return list_.begin(); }
  auto end() const { return list_.end(); }
  auto rbegin() const { return list_.rbegin(); }
  auto rend() const { return list_.rend(); }

  bool Holds(const QWidget* w) const { return widgets_.count(w) != 0; }
  // Entries that are layouts: each gets its rectangle on every pass.
  bool AnyLayout() const { return nestedLayouts_ > 0; }

  void Insert(size_t index, QLayoutItem* item) {
    const QWidget* w = item->widget();
    Entry e;
    e.item = item;
    e.widget = w;
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(index), std::move(e));
    if (w != nullptr) ++widgets_[w];
    if (item->layout() != nullptr) ++nestedLayouts_;
  }
  QLayoutItem* Erase(size_t index) {
    QLayoutItem* item = list_[index].item;
    Forget(list_[index].widget);
    if (item->layout() != nullptr) --nestedLayouts_;
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }
  // Entry i holds a new widget item for to.
  void Replace(size_t i, QLayoutItem* item, const QWidget* to) {
    Entry& e = list_[i];
    Forget(e.widget);
    e.item = item;
    e.widget = to;
    e.placed = false;
    ++widgets_[to];
  }
  // The entry at from moves to index to, the others keeping their order.
  void Move(size_t from, size_t to) {
    const auto at = [this](size_t i) { return list_.begin() + static_cast<std::ptrdiff_t>(i); };
    if (from < to)
      std::rotate(at(from), at(from + 1), at(to + 1));
    else
      std::rotate(at(to), at(from), at(from + 1));
  }
  // Every entry, the layout left with none.
  std::vector<Entry> TakeAll() {
    widgets_.clear();
    nestedLayouts_ = 0;
    return std::exchange(list_, {});
  }

 private:
  void Forget(const QWidget* w) {
    if (w == nullptr) return;
    if (auto it = widgets_.find(w); it != widgets_.end() && --it->second == 0) widgets_.erase(it);
  }

  std::vector<Entry> list_;
  std::unordered_map<const QWidget*, int> widgets_;
  size_t nestedLayouts_ = 0;
};

}  // namespace

struct FlowLayout::Private {
  Entries entries;
  // The re-entry counters: every change to the entries, invalidation and placing pass counts,
  // so that a placing loop notices the layout changed by a callback of an item it placed;
  // depth counts the setGeometry calls running inside one another.
  struct Reentry {
    uint64_t changes = 0;
    int depth = 0;
    uint64_t Note() { return ++changes; }
    bool ChangedSince(uint64_t pass) const { return changes != pass; }
  } reentry;
  detail::FlowSettingsQt settings{"flow::FlowLayout", -1};

  // What the items told since the last invalidation and what it gives, dropped by
  // invalidate(): then every hint is read again, and every item pushed to the engine again.
  struct Told {
    std::vector<Hint> hints;
    bool valid = false;
    std::optional<QSize> sizeHint, minimumSize;
    // Qt's widget items ask a nested layout twice: asked afresh each time, nested containers
    // would cost 2^depth.
    std::optional<Qt::Orientations> expanding;
    // Items depend on the main size: some has a height for its width, or the largest hint
    // along the main axis (widest) is clamped by a narrower main size.
    bool anyHeightForWidth = false;
    int64_t widest = 0;
    QSize uniformSize;  // the cells' size, from the hints and cellSize
    bool anyAligned = false;
    int32_t spacerGap = 0;  // the control gap, which a spacer takes back
  } told;
  int reportedColumnWidth = -1;  // the width a column style last reported in its hints
  bool growPosted = false;       // a window's growth to the height its rows need is on its way

  // The flow's state: one item per entry, the rows, the measures at any main size (it asks
  // SizeAt for the items' sizes at a main size, HeightFor for a grown item's height). Entries
  // added or taken are told as they come and go; after an invalidation every item is pushed
  // again (Push), and the engine notices those that changed.
  FlowEngine engine;

  // What the last setGeometry gave the items, and the entries changed since. A call with the
  // same rectangle and direction moves nothing while the items are unchanged; every entry's
  // rectangle is its item's place from the last pass through map, when fromItems.
  struct Applied {
    bool valid = false;
    QRect rect;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool fromItems = false;
    detail::ScreenMap map;  // from the flow's coordinates to the parent's: right to left mirrors
    // The entries pushes found changed since (a measure may push before it): given their
    // rectangles again, as a changed size need not move them.
    size_t changedBegin = 0, changedEnd = 0;

    bool Holds(const QRect& r, Qt::LayoutDirection d) const {
      return valid && r == rect && d == direction;
    }
    // The map of a pass over inner in direction d: right to left mirrors every place inside
    // the area, as Qt's layouts do.
    static detail::ScreenMap MapFor(const Inner& inner, Qt::LayoutDirection d) {
      const bool mirror = d == Qt::RightToLeft;
      return {mirror, mirror ? inner.left + inner.right : 0, 0};
    }
    // With sizes and map unchanged, only the items the pass moved can differ from what they
    // were given.
    bool Continues(bool refill, const detail::ScreenMap& m) const {
      return !refill && fromItems && m.mirror == map.mirror && m.dx == map.dx;
    }
    void NoteChanged(size_t lo, size_t hi) {
      changedBegin = changedBegin < changedEnd ? std::min(changedBegin, lo) : lo;
      changedEnd = std::max(changedEnd, hi);
    }
    // Entries inserted or taken moved those noted changed: the next setGeometry looks at all
    // count.
    void Shifted(size_t count) {
      if (changedBegin < changedEnd) NoteChanged(0, count);
    }
    // The entries of count to give their rectangles again after a pass that moved
    // [movedBegin, movedEnd): those and the changed ones when the pass continues what was
    // applied, else all. The changed ones are forgotten.
    std::pair<size_t, size_t> ToGive(bool continues, size_t movedBegin, size_t movedEnd,
                                     size_t count) {
      size_t from = 0, to = count;
      if (continues) {
        from = movedBegin;
        to = movedEnd;
        if (changedBegin < changedEnd) {
          from = from < to ? std::min(from, changedBegin) : changedBegin;
          to = std::min(std::max(to, changedEnd), count);
        }
      }
      changedBegin = changedEnd = 0;
      return {from, to};
    }
    void Record(const QRect& r, Qt::LayoutDirection d, const detail::ScreenMap& m) {
      fromItems = true;
      map = m;
      rect = r;
      direction = d;
      valid = true;
    }
    // An item's callback changed the layout while it was given its rectangle: nothing is
    // known of what the items hold.
    void Lost() { valid = fromItems = false; }
  } applied;

  // How items get their rectangles: at once, or gliding there from where they stood when a
  // duration is set (the animator is made when one is first set); giving, while an item's
  // setGeometry runs.
  struct Handover {
    std::unique_ptr<detail::FlowAnimator> animator;
    int duration = 0;
    QEasingCurve easing{QEasingCurve::OutCubic};
    bool giving = false;

    // Gives an item its rectangle, or makes its widget glide there when animations are on in
    // parent and the item stood somewhere before.
    void Give(const QWidget* parent, QLayoutItem* item, const QRect& r, bool wasPlaced,
              const QPointer<FlowLayout>& alive);
    // True while the layout (or its animation) moves its items.
    bool Giving() const { return giving || (animator != nullptr && animator->Stepping()); }
    void SetDuration(int ms) {
      duration = ms;
      if (ms > 0 && animator == nullptr) {
        animator = std::make_unique<detail::FlowAnimator>();
        animator->setEasing(easing);
      }
      if (animator != nullptr) {
        animator->setGlideDuration(ms);
        if (ms == 0) animator->Finish();
      }
    }
    void SetEasing(const QEasingCurve& e) {
      easing = e;
      if (animator != nullptr) animator->setEasing(e);
    }
    // A widget leaving the layout stops where it is.
    void Forget(QWidget* w) {
      if (animator != nullptr) animator->Forget(w);
    }
    // The layout goes: an animator whose step runs (its move deleted the layout) goes once
    // that step has returned.
    void Release() {
      if (animator != nullptr && animator->Stepping()) {
        animator->Abandon();
        animator.release()->deleteLater();
      }
    }
  } handover;

  bool Rows() const { return settings.Rows(); }
  const FlowLayout* owner = nullptr;

  // What the settings need of the items.
  bool Uniform() const { return settings.values().Uniform(); }
  QSize UniformSize() const {
    const FlowSettings& s = settings.values();
    return QSize(s.uniformCells || s.cellWidth > 0 ? told.uniformSize.width() : 0,
                 s.uniformCells || s.cellHeight > 0 ? told.uniformSize.height() : 0);
  }

  // The widget at the end of the last row while items are hidden, the count it shows and the
  // count overflowChanged last gave (posted: a signal is on its way, while the parent is
  // hidden), and the connection of a button's clicks.
  struct OverflowWidget {
    QPointer<QWidget> widget;
    int count = 0;
    int reported = 0;
    bool posted = false;
    QMetaObject::Connection click;

    // The widget while it is a child of the layout's parent widget: one the program moved
    // elsewhere is left alone.
    QWidget* Here(const FlowLayout& layout) const {
      QWidget* w = widget.data();
      return w != nullptr && w->parentWidget() == layout.parentWidget() ? w : nullptr;
    }
    // w takes the place of the widget, hidden until a pass shows it.
    void Set(FlowLayout& layout, QWidget* w);
    // The items hidden now are hidden in number: overflowChanged says so when that changed,
    // at once or, while the parent is hidden, after this turn of the event loop; false when a
    // slot deleted the layout.
    bool Report(FlowLayout& layout, int hidden, const QPointer<FlowLayout>& alive);
  } overflow;
  Qt::LayoutDirection direction = Qt::LeftToRight;  // of the last fill

  // The alignment flags that stand across the rows (vertical ones in row styles).
  Qt::Alignment CrossFlags(Qt::Alignment a) const {
    return a & (Rows() ? Qt::AlignVertical_Mask : Qt::AlignHorizontal_Mask);
  }
  // A Qt alignment across the rows as the engine's: top and bottom on screen (left and right
  // in column styles, mirrored right to left) against the side the rows start from.
  CrossAlign CrossOf(Qt::Alignment a) const {
    // visualAlignment adds AlignLeft where no horizontal flag is set: asked only for a flag.
    if (CrossFlags(a) == 0) return CrossAlign::kRow;
    a = CrossFlags(QStyle::visualAlignment(direction, a));
    if (a & (Qt::AlignVCenter | Qt::AlignHCenter)) return CrossAlign::kCenter;
    bool nearSide;  // top, or left before mirroring
    if (Rows()) {
      nearSide = (a & Qt::AlignTop) != 0;
    } else {
      nearSide = (a & Qt::AlignLeft) != 0;
      if (direction == Qt::RightToLeft) nearSide = !nearSide;
    }
    return nearSide == IsCrossForward(settings.values().style) ? CrossAlign::kStart
                                                               : CrossAlign::kEnd;
  }
  // The layout's own alignment along the rows as a justify rule, while justify is the start.
  TFlowJustify JustifyOf(Qt::Alignment a) const {
    const Qt::Alignment along = Rows() ? Qt::AlignHorizontal_Mask : Qt::AlignVertical_Mask;
    if ((a & along) == 0) return fjStart;
    a = QStyle::visualAlignment(direction, a) & along;
    if (a & Qt::AlignJustify) return fjSpaceBetween;
    if (a & (Qt::AlignHCenter | Qt::AlignVCenter)) return fjCenter;
    bool nearSide;
    if (Rows()) {
      nearSide = (a & Qt::AlignLeft) != 0;
      if (direction == Qt::RightToLeft) nearSide = !nearSide;
    } else {
      nearSide = (a & Qt::AlignTop) != 0;
    }
    return nearSide == IsMainForward(settings.values().style) ? fjStart : fjEnd;
  }
  // Hides the widgets past the last allowed row, shows those back that have room again, and
  // places the widgets always shown and then the overflow widget at the end of the last row;
  // false when an item's callback deleted the layout.
  bool Overflow(FlowLayout& layout, const FlowResult& placed, const detail::ScreenMap& map,
                const QPointer<FlowLayout>& alive);
  // The room along the last row the widgets always shown from index from on take, with a gap
  // each, and how many they are.
  std::pair<int64_t, size_t> KeptRoom(size_t from, int64_t gap) const;
  // Qt gives a window no height for its width: when the rows need more height than the
  // window has at its width, it grows (once control returns to the event loop) to the height
  // its layout needs, as it opens with.
  void GrowWindow(const FlowLayout& layout);
  // Puts the overflow widget after the last shown item in the focus chain.
  void OverflowFocusOrder(const FlowLayout& layout);
  // The engine's parameters for a pass over area by this layout.
  FlowParams Params(const FlowLayout& layout, const Rect& area) const;

  void Insert(size_t index, QLayoutItem* item) {
    entries.Insert(index, item);
    reentry.Note();
    // The engine makes an empty item there; the next push says what it is.
    engine.inserted(index, 1);
    told.valid = false;
    applied.Shifted(entries.size());
  }
  QLayoutItem* Erase(size_t index) {
    QLayoutItem* item = entries.Erase(index);
    reentry.Note();
    engine.removed(index, 1);
    applied.Shifted(entries.size());
    return item;
  }

  using Gaps = detail::FlowSettingsQt::Gaps;
  // The effective gaps, asking a parent layout at most once.
  Gaps GapsOf(const FlowLayout& layout) const;
  // One placing pass over rect; false when the layout was changed (or deleted) under it.
  bool Place(FlowLayout& layout, const QRect& rect, const QPointer<FlowLayout>& alive);

  void ReadHint(size_t i) {
    QLayoutItem* item = entries[i].item;
    Hint& h = told.hints[i];
    if (entries[i].cut) {
      h = entries[i].cutHint;
      return;
    }
    h = Hint{};
    // Spacers count as empty in Qt, yet take their room, as in Qt's box layouts.
    h.empty = item->isEmpty() && item->spacerItem() == nullptr;
    if (h.empty) return;
    // Within 0..QWIDGETSIZE_MAX: an item may report anything (a QBoxLayout whose spacing is
    // huge overflows into negative sizes).
    const auto sane = [](QSize s) { return QSize(HintSize(s.width()), HintSize(s.height())); };
    h.min = sane(item->minimumSize());
    h.max = sane(item->maximumSize()).expandedTo(h.min);
    h.size = sane(item->sizeHint()).boundedTo(h.max).expandedTo(h.min);
    h.heightForWidth = item->hasHeightForWidth();
  }

  void EnsureHints() {
    if (told.valid) return;
    told.hints.resize(entries.size());
    told.anyHeightForWidth = false;
    told.widest = 0;
    told.anyAligned = false;
    told.uniformSize = QSize(0, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
      ReadHint(i);
      NoteHint(told.hints[i]);
      if (!told.hints[i].empty) told.uniformSize = told.uniformSize.expandedTo(told.hints[i].size);
      told.anyAligned = told.anyAligned || CrossFlags(entries[i].item->alignment()) != 0;
    }
    const FlowSettings& s = settings.values();
    if (s.cellWidth > 0) told.uniformSize.setWidth(s.cellWidth);
    if (s.cellHeight > 0) told.uniformSize.setHeight(s.cellHeight);
    told.valid = true;
    Push();
  }
  void NoteHint(const Hint& h) {
    if (h.empty) return;
    told.anyHeightForWidth = told.anyHeightForWidth || (h.heightForWidth && Rows());
    told.widest = std::max<int64_t>(told.widest, Rows() ? h.size.width() : h.size.height());
  }

  // The pass's item of entry i at the main-axis size the engine holds its items for, standing
  // where it stands. Hidden widgets are absent (kEmpty), as in Qt's layouts; their rules still
  // count.
  FlowItem ItemFor(size_t i) const {
    const Hint& h = told.hints[i];
    FlowItem it;
    it.wrapAfter = entries[i].wrap;
    const Point at = engine.position(i);
    it.left = at.x, it.top = at.y;
    if (h.empty) return it;
    const bool rows = Rows();
    it.kind = ItemKind::kPlaced;
    it.grow = entries[i].grow;
    it.maxMain = rows ? h.max.width() : h.max.height();
    it.maxCross = rows ? h.max.height() : h.max.width();
    it.crossAlign = CrossOf(entries[i].item->alignment());
    if (it.crossAlign == CrossAlign::kRow && settings.values().stretchItems)
      it.crossAlign = CrossAlign::kStretch;
    // A spacer takes its room and no gap, as in Qt's box layouts: its far side reaches back
    // over the gap after it, so that its neighbours stand one gap apart plus its extent, and
    // one after a spacer that heads a row follows it directly.
    if (entries[i].item->spacerItem() != nullptr)
      (rows ? it.spaceRight : it.spaceBottom) = -told.spacerGap;
    const ItemExtent size = SizeAt(i, engine.itemsMain());
    it.width = size.width;
    it.height = size.height;
    return it;
  }
  // Entry i's size for a main-axis size: its hint, no longer than the main size allows (down to
  // its minimum), with a height for width as tall as its width needs; the cells' size when
  // they are uniform.
  ItemExtent SizeAt(size_t i, int32_t mainSize) const {
    const Hint& h = told.hints[i];
    if (h.empty) return {};
    QSize size = h.size;
    if (Uniform()) {
      size = UniformSize().boundedTo(h.max).expandedTo(h.min);
    } else if (Rows()) {
      if (size.width() > mainSize) size.setWidth(std::max(h.min.width(), mainSize));
      if (h.heightForWidth) size.setHeight(HeightFor(i, size.width()));
    } else if (size.height() > mainSize) {
      size.setHeight(std::max(h.min.height(), mainSize));
    }
    return {size.width(), size.height()};
  }
  // Entry i's height at a width, within its bounds; its hint's height when it has none.
  int32_t HeightFor(size_t i, int width) const {
    const Hint& h = told.hints[i];
    if (!h.heightForWidth) return -1;
    const int hfw = entries[i].item->heightForWidth(width);
    return hfw >= 0 ? std::clamp(hfw, h.min.height(), h.max.height()) : h.size.height();
  }

  // Every entry's item given to the engine again, which notices those that changed, so that
  // the next pass continues from the first of them; the engine asks SizeAt at other main
  // sizes, all of which give the same sizes from the widest hint on unless some item has a
  // height for its width.
  void Push() {
    told.spacerGap = GapsOf(*owner).control;
    const int32_t fixedFrom =
        Uniform() ? 0 : (told.anyHeightForWidth ? INT32_MAX : static_cast<int32_t>(told.widest));
    engine.setSizeFor([this](size_t i, int32_t main) { return SizeAt(i, main); }, fixedFrom);
    for (size_t i = 0; i < entries.size(); ++i)
      if (engine.set(i, ItemFor(i))) applied.NoteChanged(i, i + 1);
  }

  int MeasureCross(const FlowLayout& layout, int mainSize);
};

namespace {

// Whether `inner` is `outer` or lies inside it.
bool Within(const QObject* inner, const QObject* outer) {
  for (const QObject* o = inner; o != nullptr; o = o->parent())
    if (o == outer) return true;
  return false;
}

// A widget the layout can hold: not null, not its parent widget nor one of that one's
// ancestors (setParent would make a loop).
bool CanHold(const QLayout& layout, const QWidget* widget, const char* call) {
  if (widget == nullptr) {
    qWarning("flow::FlowLayout::%s: the widget is null", call);
    return false;
  }
  if (Within(layout.parentWidget(), widget)) {
    qWarning(
        "flow::FlowLayout::%s: cannot add %s '%s', the layout's parent widget or one of "
        "its ancestors",
        call, widget->metaObject()->className(), qPrintable(widget->objectName()));
    return false;
  }
  return true;
}

// A layout the flow can hold: not the flow nor one containing it (it would hold itself), and
// nobody's child but the flow's own when adopted is allowed (else it would be deleted twice).
bool CanHoldLayout(const QLayout& flow, const QLayout& layout, bool adopted, const char* call) {
  if (Within(&flow, &layout)) {
    qWarning("flow::FlowLayout::%s: cannot add layout '%s' to itself or to a layout it contains",
             call, qPrintable(layout.objectName()));
    return false;
  }
  if (layout.parent() != nullptr && !adopted) {
    qWarning("flow::FlowLayout::%s: layout '%s' already has a parent", call,
             qPrintable(layout.objectName()));
    return false;
  }
  return true;
}

}  // namespace

FlowLayout::Private::Gaps FlowLayout::Private::GapsOf(const FlowLayout& layout) const {
  const FlowSettings& s = settings.values();
  if (s.controlGap >= 0 && s.rowGap >= 0) return {s.controlGap, s.rowGap};
  // Asked once for both gaps: a nested flow asking twice would cost 2^depth.
  int parentSpacing = -1;
  if (auto* parentLayout = qobject_cast<QLayout*>(layout.parent()))
    parentSpacing = parentLayout->spacing();
  return settings.Effective(layout.parentWidget(), parentSpacing);
}

FlowLayout::FlowLayout(QWidget* parent) : QLayout(parent), d_(std::make_unique<Private>()) {
  d_->owner = this;
  d_->engine.setHeightFor(
      [d = d_.get()](size_t i, int32_t width) { return d->HeightFor(i, width); });
}

FlowLayout::~FlowLayout() {
  d_->handover.Release();
  // Out of the list before they go: a nested layout removes itself from this one as it is
  // deleted, which would otherwise change the list under the loop.
  const std::vector<Entry> entries = d_->entries.TakeAll();
  for (const Entry& e : entries) delete e.item;
}

// ---- items

void FlowLayout::addItem(QLayoutItem* item) {
  insertItem(count(), item);
}

void FlowLayout::addWidget(QWidget* widget) {
  insertWidget(count(), widget);
}

void FlowLayout::addLayout(QLayout* layout) {
  if (layout == nullptr) {
    qWarning("flow::FlowLayout::addLayout: the layout is null");
    return;
  }
  if (!CanHoldLayout(*this, *layout, false, "addLayout") || !adoptLayout(layout)) return;
  d_->Insert(d_->entries.size(), layout);
  invalidate();
}

void FlowLayout::insertItem(int index, QLayoutItem* item) {
  if (item == nullptr) {
    qWarning("flow::FlowLayout::insertItem: the item is null");
    return;
  }
  // A layout adopted by addLayout comes here as this one's child, once.
  if (QLayout* l = item->layout();
      l != nullptr &&
      !CanHoldLayout(*this, *l, l->parent() == this && indexOf(l) < 0, "insertItem"))
    return;
  const int n = count();
  if (index < 0 || index > n) index = n;
  d_->Insert(static_cast<size_t>(index), item);
  invalidate();
}

void FlowLayout::insertWidget(int index, QWidget* widget) {
  if (!CanHold(*this, widget, "insertWidget")) return;
  addChildWidget(widget);
  insertItem(index, new QWidgetItemV2(widget));
}

int FlowLayout::count() const {
  return static_cast<int>(d_->entries.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return d_->entries[static_cast<size_t>(index)].item;
}

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  // A widget the row limit hid leaves visible, as it came.
  if (QWidget* w = itemAt(index)->widget(); w != nullptr) {
    // Not while Qt takes it out from the widget's destructor.
    if (const Entry& e = d_->entries[static_cast<size_t>(index)]; e.cut && !e.hidden.isNull())
      w->show();
    d_->handover.Forget(w);
  }
  QLayoutItem* item = d_->Erase(static_cast<size_t>(index));
  if (QLayout* l = item->layout(); l != nullptr && l->parent() == this) l->setParent(nullptr);
  invalidate();
  return item;
}

// Only widgets held are looked for, so that asking for one not held (as a container adopting
// its new children does) costs nothing.
int FlowLayout::indexOf(const QWidget* widget) const {
  if (widget == nullptr || !d_->entries.Holds(widget)) return -1;
  for (size_t i = 0; i < d_->entries.size(); ++i)
    if (d_->entries[i].item->widget() == widget) return static_cast<int>(i);
  return -1;
}

QLayoutItem* FlowLayout::replaceWidget(QWidget* from, QWidget* to, Qt::FindChildOptions options) {
  if (from == nullptr || to == nullptr || from == to) return nullptr;
  if (indexOf(from) < 0) {
    if (!options.testFlag(Qt::FindChildrenRecursively)) return nullptr;
    // Gathered first: a nested layout adopting `to` may take it out of this one.
    std::vector<QLayout*> nested;
    for (const Entry& e : d_->entries)
      if (QLayout* l = e.item->layout()) nested.push_back(l);
    for (QLayout* l : nested)
      if (QLayoutItem* old = l->replaceWidget(from, to, options)) return old;
    return nullptr;
  }
  if (!CanHold(*this, to, "replaceWidget")) return nullptr;
  QLayoutItem* old = itemAt(indexOf(from));
  // Adopting `to` takes it out of the layout it was in, which may be this one.
  addChildWidget(to);
  const auto at = std::find_if(d_->entries.begin(), d_->entries.end(),
                               [old](const Entry& e) { return e.item == old; });
  if (at == d_->entries.end()) return nullptr;
  auto* item = new QWidgetItemV2(to);
  item->setAlignment(old->alignment());
  const auto i = static_cast<size_t>(at - d_->entries.begin());
  d_->entries.Replace(i, item, to);
  // Its item is new: given its rectangle by the next setGeometry, though its place may stand.
  d_->applied.NoteChanged(i, i + 1);
  d_->reentry.Note();
  invalidate();
  return old;
}

// ---- wrap rules

namespace {
// The index of the entry that is layout l, -1 for none.
int IndexOfLayout(const FlowLayout& layout, const QLayout* l) {
  for (int i = 0; l != nullptr && i < layout.count(); ++i)
    if (layout.itemAt(i)->layout() == l) return i;
  return -1;
}
}  // namespace

bool FlowLayout::setWrapAfter(int index, WrapRule rule) {
  if (index < 0 || index >= count()) {
    qWarning("flow::FlowLayout::setWrapAfter: index %d is outside 0..%d", index, count() - 1);
    return false;
  }
  if (rule < WrapAuto || rule > WrapForbid) {
    qWarning("flow::FlowLayout::setWrapAfter: %d is not a wrap rule", static_cast<int>(rule));
    return false;
  }
  d_->entries[static_cast<size_t>(index)].wrap = static_cast<TWrapAfter>(rule);
  invalidate();
  return true;
}

bool FlowLayout::setWrapAfter(QWidget* widget, WrapRule rule) {
  const int i = widget != nullptr ? indexOf(widget) : -1;
  return i >= 0 && setWrapAfter(i, rule);
}

bool FlowLayout::setWrapAfter(QLayout* layout, WrapRule rule) {
  const int i = IndexOfLayout(*this, layout);
  return i >= 0 && setWrapAfter(i, rule);
}

FlowLayout::WrapRule FlowLayout::wrapAfter(int index) const {
  if (index < 0 || index >= count()) return WrapAuto;
  return static_cast<WrapRule>(d_->entries[static_cast<size_t>(index)].wrap);
}

FlowLayout::WrapRule FlowLayout::wrapAfter(QWidget* widget) const {
  return wrapAfter(widget != nullptr ? indexOf(widget) : -1);
}

// ---- stretch factors

bool FlowLayout::setStretch(int index, int stretch) {
  if (index < 0 || index >= count()) {
    qWarning("flow::FlowLayout::setStretch: index %d is outside 0..%d", index, count() - 1);
    return false;
  }
  if (stretch < 0 || stretch > UINT16_MAX) {
    qWarning("flow::FlowLayout::setStretch: stretch %d is outside 0..65535", stretch);
    return false;
  }
  d_->entries[static_cast<size_t>(index)].grow = static_cast<uint16_t>(stretch);
  invalidate();
  return true;
}

bool FlowLayout::setStretchFactor(QWidget* widget, int stretch) {
  const int i = widget != nullptr ? indexOf(widget) : -1;
  return i >= 0 && setStretch(i, stretch);
}

bool FlowLayout::setStretchFactor(QLayout* layout, int stretch) {
  const int i = IndexOfLayout(*this, layout);
  return i >= 0 && setStretch(i, stretch);
}

int FlowLayout::stretch(int index) const {
  if (index < 0 || index >= count()) return 0;
  return d_->entries[static_cast<size_t>(index)].grow;
}

// ---- settings

FlowLayout::Style FlowLayout::flowStyle() const {
  return d_->settings.flowStyle();
}
void FlowLayout::setFlowStyle(Style style) {
  if (d_->settings.setFlowStyle(style)) invalidate();
}
FlowLayout::RowAlignment FlowLayout::rowAlignment() const {
  return d_->settings.rowAlignment();
}
void FlowLayout::setRowAlignment(RowAlignment alignment) {
  if (d_->settings.setRowAlignment(alignment)) invalidate();
}
FlowLayout::Justify FlowLayout::justify() const {
  return d_->settings.justify();
}
void FlowLayout::setJustify(Justify justify) {
  if (d_->settings.setJustify(justify)) invalidate();
}
FlowLayout::RowDistribution FlowLayout::rowDistribution() const {
  return d_->settings.rowDistribution();
}
void FlowLayout::setRowDistribution(RowDistribution distribution) {
  if (d_->settings.setRowDistribution(distribution)) invalidate();
}
int FlowLayout::maxPerRow() const {
  return d_->settings.maxPerRow();
}
void FlowLayout::setMaxPerRow(int count) {
  if (d_->settings.setMaxPerRow(count)) invalidate();
}
bool FlowLayout::balancedRows() const {
  return d_->settings.balancedRows();
}
void FlowLayout::setBalancedRows(bool balanced) {
  if (d_->settings.setBalancedRows(balanced)) invalidate();
}
bool FlowLayout::autoWrap() const {
  return d_->settings.autoWrap();
}
void FlowLayout::setAutoWrap(bool wrap) {
  if (d_->settings.setAutoWrap(wrap)) invalidate();
}
FlowLayout::LastRow FlowLayout::lastRow() const {
  return d_->settings.lastRow();
}
void FlowLayout::setLastRow(LastRow policy) {
  if (d_->settings.setLastRow(policy)) invalidate();
}
int FlowLayout::minPerRow() const {
  return d_->settings.minPerRow();
}
void FlowLayout::setMinPerRow(int count) {
  if (d_->settings.setMinPerRow(count)) invalidate();
}
bool FlowLayout::uniformCells() const {
  return d_->settings.uniformCells();
}
void FlowLayout::setUniformCells(bool uniform) {
  if (d_->settings.setUniformCells(uniform)) invalidate();
}
QSize FlowLayout::cellSize() const {
  return d_->settings.cellSize();
}
void FlowLayout::setCellSize(const QSize& size) {
  if (d_->settings.setCellSize(size)) invalidate();
}
int FlowLayout::maxRows() const {
  return d_->settings.maxRows();
}
void FlowLayout::setMaxRows(int rows) {
  if (d_->settings.setMaxRows(rows)) invalidate();
}

int FlowLayout::controlGap() const {
  return d_->settings.controlGap();
}
void FlowLayout::setControlGap(int gap) {
  if (d_->settings.setControlGap(gap)) invalidate();
}
int FlowLayout::rowGap() const {
  return d_->settings.rowGap();
}
void FlowLayout::setRowGap(int gap) {
  if (d_->settings.setRowGap(gap)) invalidate();
}
int FlowLayout::effectiveControlGap() const {
  return d_->GapsOf(*this).control;
}
int FlowLayout::effectiveRowGap() const {
  return d_->GapsOf(*this).row;
}
void FlowLayout::setSpacing(int spacing) {
  if (d_->settings.setSpacing(spacing)) invalidate();
}
int FlowLayout::spacing() const {
  return d_->GapsOf(*this).Common();
}
int FlowLayout::horizontalSpacing() const {
  return d_->GapsOf(*this).Horizontal(d_->Rows());
}
void FlowLayout::setHorizontalSpacing(int spacing) {
  if (d_->settings.setHorizontalSpacing(spacing)) invalidate();
}
int FlowLayout::verticalSpacing() const {
  return d_->GapsOf(*this).Vertical(d_->Rows());
}
void FlowLayout::setVerticalSpacing(int spacing) {
  if (d_->settings.setVerticalSpacing(spacing)) invalidate();
}

const detail::FlowSettingsQt& FlowLayout::settings() const {
  return d_->settings;
}

// ---- measuring

FlowParams FlowLayout::Private::Params(const FlowLayout& layout, const Rect& area) const {
  FlowParams p = settings.Params(area, GapsOf(layout));
  p.itemAlignments = p.itemAlignments || told.anyAligned;
  if (p.justify == fjStart) p.justify = JustifyOf(layout.alignment());
  if (p.distribution == rdStart && !p.stretchRows) {
    // The layout's own alignment across the rows places their block, as justify along them.
    switch (CrossOf(layout.alignment())) {
      case CrossAlign::kCenter:
        p.distribution = rdCenter;
        break;
      case CrossAlign::kEnd:
        p.distribution = rdEnd;
        break;
      default:
        break;
    }
  }
  if (QWidget* more = overflow.Here(layout); p.maxRows > 0 && more != nullptr) {
    const QSize s = OverflowSize(*more);
    p.overflowReserve = (Rows() ? s.width() : s.height()) + p.controlGap;
  }
  return p;
}

// The cross size (height for rows, width for columns) the items need at a main size, margins
// included on both; from the pass in its measuring mode, cached for a few sizes.
int FlowLayout::Private::MeasureCross(const FlowLayout& layout, int mainSize) {
  EnsureHints();
  const QMargins m = layout.contentsMargins();
  const bool rows = Rows();
  const int64_t inner =
      int64_t{mainSize} - (rows ? int64_t{m.left()} + m.right() : int64_t{m.top()} + m.bottom());
  const Rect area = rows ? Rect{0, 0, ClampToInt(inner), 0} : Rect{0, 0, 0, ClampToInt(inner)};
  return HintSize(engine.measure(Params(layout, area)) +
                  (rows ? int64_t{m.top()} + m.bottom() : int64_t{m.left()} + m.right()));
}

bool FlowLayout::hasHeightForWidth() const {
  return d_->Rows();
}

int FlowLayout::heightForWidth(int width) const {
  if (!d_->Rows()) return -1;
  return d_->MeasureCross(*this, width);
}

QSize FlowLayout::minimumSize() const {
  if (d_->told.minimumSize) return *d_->told.minimumSize;
  d_->EnsureHints();
  QSize s(0, 0);
  for (const Hint& h : d_->told.hints)
    if (!h.empty) s = s.expandedTo(h.min);
  const QMargins m = contentsMargins();
  s = QSize(HintSize(int64_t{s.width()} + m.left() + m.right()),
            HintSize(int64_t{s.height()} + m.top() + m.bottom()));
  // Columns need their width at the present height; Qt has no width for height to ask.
  if (!d_->Rows() && HeightOf(geometry()) > 0) {
    d_->reportedColumnWidth = d_->MeasureCross(*this, HeightOf(geometry()));
    s.setWidth(std::max(s.width(), d_->reportedColumnWidth));
  }
  d_->told.minimumSize = s;
  return s;
}

QSize FlowLayout::sizeHint() const {
  if (d_->told.sizeHint) return *d_->told.sizeHint;
  d_->EnsureHints();
  // The widest row with nothing to wrap it but the rules and the row limit; its own alignment,
  // justify and growing change no break, so the plain settings measure it.
  const bool rows = d_->Rows();
  FlowParams p = d_->Params(*this, Rect{0, 0, kUnbounded, kUnbounded});
  p.maxRows = 0;
  p.justify = fjStart;
  p.distribution = rdStart;
  p.layout = raStart;
  const QMargins m = contentsMargins();
  // A row of spacers alone measures one gap short: each gives back the gap after it, and the
  // last has none.
  bool anyRow = false;
  const auto widestRow = [&] {
    const std::span<const FlowRow> found = d_->engine.rowsAt(p);
    anyRow = !found.empty();
    int64_t widest = 0;
    for (const FlowRow& r : found) {
      bool spacers = r.count > 0;
      for (size_t i = r.first; i <= r.last && spacers; ++i)
        spacers = d_->engine.kind(i) != ItemKind::kPlaced || d_->entries[i].item->spacerItem();
      widest = std::max(widest, (rows ? r.bounds.Width() : r.bounds.Height()) +
                                    (spacers ? d_->told.spacerGap : 0));
    }
    return widest;
  };
  int64_t widest = widestRow();
  // Rows longer than a bound wrap within it, so that a window opens at a sensible shape: as a
  // word-wrapped QLabel, 80 average characters of the font.
  const QWidget* parent = parentWidget();
  const int64_t bound =
      80 * int64_t{QFontMetrics(parent != nullptr ? parent->font() : QApplication::font())
                       .averageCharWidth()};
  if (widest > bound && bound > 0) {
    p.area = rows ? Rect{0, 0, ClampToInt(bound), kUnbounded}
                  : Rect{0, 0, kUnbounded, ClampToInt(bound)};
    widest = widestRow();
  }
  // A row that reaches the far edge exactly fits.
  const int main = HintSize((anyRow ? widest : 0) +
                            (rows ? int64_t{m.left()} + m.right() : int64_t{m.top()} + m.bottom()));
  const int cross = d_->MeasureCross(*this, main);
  QSize s = rows ? QSize(main, cross) : QSize(cross, main);
  if (!rows && HeightOf(geometry()) > 0) s.setWidth(std::max(s.width(), minimumSize().width()));
  d_->told.sizeHint = s.expandedTo(minimumSize());
  return *d_->told.sizeHint;
}

Qt::Orientations FlowLayout::expandingDirections() const {
  if (d_->told.expanding) return *d_->told.expanding;
  Qt::Orientations o;
  for (const Entry& e : d_->entries)
    if (!e.item->isEmpty() || e.item->spacerItem() != nullptr) o |= e.item->expandingDirections();
  d_->told.expanding = o;
  return o;
}

void FlowLayout::invalidate() {
  // Anything may have changed (a style, a hint, a widget shown): every item is read and pushed
  // again, but the engine keeps its items and rows, so that the next pass continues from the
  // first that changed.
  d_->told.valid = false;
  d_->told.sizeHint.reset();
  d_->told.minimumSize.reset();
  d_->told.expanding.reset();
  d_->applied.valid = false;
  d_->reentry.Note();
  QLayout::invalidate();
}

// ---- placing

namespace {
// A callback of a placed item may change the layout (the pass starts again, a few times at
// most, then leaves it to the layout request the change posted) or place it again (a few
// levels deep at most).
constexpr int kPlacingAttempts = 4;
constexpr int kPlacingDepth = 8;
}  // namespace

void FlowLayout::setGeometry(const QRect& rect) {
  Private& d = *d_;
  if (d.reentry.depth >= kPlacingDepth) {
    QLayout::setGeometry(rect);
    d.applied.valid = false;
    return;
  }
  // A callback may even delete this layout: then nothing of it is touched again.
  const QPointer<FlowLayout> alive(this);
  ++d.reentry.depth;
  // Each attempt records the rectangle again: a nested call may have recorded its own.
  for (int attempt = 0; attempt < kPlacingAttempts; ++attempt) {
    QLayout::setGeometry(rect);
    const bool done = d.Place(*this, rect, alive);
    if (alive.isNull()) return;
    if (done) break;
  }
  --d.reentry.depth;
}

bool FlowLayout::Private::Place(FlowLayout& layout, const QRect& rect,
                                const QPointer<FlowLayout>& alive) {
  Private& d = *this;
  const QWidget* parent = layout.parentWidget();
  const Qt::LayoutDirection layoutDirection =
      parent != nullptr ? parent->layoutDirection() : QGuiApplication::layoutDirection();
  if (d.applied.Holds(rect, layoutDirection)) return true;
  d.EnsureHints();

  const Inner inner = InnerOf(rect, layout.contentsMargins());
  const bool rows = d.Rows();
  // Items keep their sizes while the main size does, unless invalidated.
  const int64_t mainSize = rows ? inner.right - inner.left : inner.bottom - inner.top;
  // Another main size gives items their sizes at it (the engine asks for them as it places),
  // another direction their alignments: either may change any item without moving it.
  const bool refill =
      ClampToInt(mainSize) != d.engine.itemsMain() || layoutDirection != d.direction;
  if (layoutDirection != d.direction) {
    d.direction = layoutDirection;
    d.Push();
  }
  const size_t rowsBefore = d.engine.rowCount();
  const int64_t extentBefore = d.engine.lastResult().crossExtent;
  const FlowParams params = d.Params(layout, inner.Area());
  FlowResult placed = d.engine.place(params);
  // Widgets always shown that the row limit would hide take room at the end of the last row,
  // as the overflow widget does; that room may hide more of them.
  int64_t kept = 0;
  for (int attempt = 0; placed.overflowCount > 0 && attempt < kPlacingAttempts; ++attempt) {
    const int64_t need = d.KeptRoom(placed.overflowFrom, params.controlGap).first;
    if (need <= kept) break;
    kept = need;
    FlowParams again = params;
    again.overflowReserve =
        static_cast<int32_t>(std::min<int64_t>(int64_t{params.overflowReserve} + kept, INT32_MAX));
    placed = d.engine.place(again);
  }
  // Moved from the first pass's places: every item is compared.
  if (kept > 0) placed.movedBegin = 0, placed.movedEnd = d.entries.size();
  const size_t cutFrom = placed.overflowCount > 0 ? placed.overflowFrom : d.entries.size();
  const uint64_t pass = d.reentry.Note();

  const detail::ScreenMap map = Applied::MapFor(inner, layoutDirection);
  // Every item is compared unless the pass continues what was applied. A nested layout is
  // given its rectangle every time, as Qt's layouts do: whether that changes anything inside
  // is its own affair.
  const bool sameAsApplied = d.applied.Continues(refill, map);
  const auto [from, to] =
      d.applied.ToGive(sameAsApplied, placed.movedBegin, placed.movedEnd, d.entries.size());
  // False when the item's callback changed the layout: nothing of the entries is touched
  // after the call, and the next pass gives every item its place.
  const auto apply = [&](size_t i) {
    Entry& e = d.entries[i];
    if (d.engine.kind(i) != ItemKind::kPlaced) {
      e.placed = false;
      return true;
    }
    // A widget past the last allowed row is hidden, or placed at the row's end when always shown.
    if (i >= cutFrom && e.item->widget() != nullptr) {
      if (!e.alwaysShown) e.placed = false;
      return true;
    }
    const Point at = d.engine.position(i);
    const int width = d.engine.placedWidth(i);
    const QRect r = ItemRect(map.X(at.x, width), at.y, width, d.engine.placedHeight(i));
    if (e.placed && e.applied == r && e.item->layout() == nullptr) return true;
    const bool wasPlaced = e.placed;
    e.applied = r;
    e.placed = true;
    d.handover.Give(layout.parentWidget(), e.item, r, wasPlaced, alive);
    if (alive.isNull()) return false;
    if (!d.reentry.ChangedSince(pass)) return true;
    for (Entry& any : d.entries) any.placed = false;
    d.applied.Lost();
    return false;
  };
  for (size_t i = from; i < to; ++i)
    if (!apply(i)) return false;
  if (d.entries.AnyLayout() && sameAsApplied)
    for (size_t i = 0; i < d.entries.size(); ++i)
      if ((i < from || i >= to) && d.entries[i].item->layout() != nullptr && !apply(i))
        return false;
  d.applied.Record(rect, layoutDirection, map);
  if (!d.Overflow(layout, placed, map, alive)) return false;
  if (placed.movedBegin < placed.movedEnd || d.engine.rowCount() != rowsBefore ||
      d.engine.lastResult().crossExtent != extentBefore) {
    emit layout.flowChanged();
    // A slot may change the layout too.
    if (alive.isNull() || d.reentry.ChangedSince(pass)) return false;
  }

  // A column style's width depends on the height just given; when it changed, the hints
  // reported to the parent are stale and are asked again.
  if (!rows) {
    const int width = d.MeasureCross(layout, HeightOf(rect));
    if (d.reportedColumnWidth != width) {
      d.told.sizeHint.reset();
      d.told.minimumSize.reset();
      d.reportedColumnWidth = width;
      if (QWidget* w = layout.parentWidget()) w->updateGeometry();
      layout.update();
    }
  } else {
    d.GrowWindow(layout);
  }
  return true;
}

// ---- rows

namespace {

// The last pass's rows over the rectangles the layout gave out: an item takes a place when it
// was given one and is neither empty nor a spacer. Widgets kept shown under the row limit stand
// at the end of the last row.
class LayoutPlaces final : public EnginePlacement {
 public:
  LayoutPlaces(FlowEngine& engine, const Entries& entries, const detail::ScreenMap& map)
      : EnginePlacement(engine), entries_(entries), map_(map) {
    const size_t rows = engine.rowCount();
    if (rows == 0) return;
    lastRow_ = engine.row(rows - 1);
    for (size_t i = lastRow_.last + 1; i < Count(); ++i)
      if (Shown(i) && engine.rowOf(i) < 0) lastRow_.last = i;
  }
  size_t Count() const override { return std::min(entries_.size(), Engine().count()); }
  FlowRow Row(size_t r) const override { return r + 1 == RowCount() ? lastRow_ : Engine().row(r); }
  ptrdiff_t RowOf(size_t i) const override {
    if (!Shown(i)) return -1;
    const ptrdiff_t r = Engine().rowOf(i);
    return r >= 0 || i > lastRow_.last ? r : static_cast<ptrdiff_t>(RowCount()) - 1;
  }
  FlowBox Box(size_t i) const override {
    const QRect& r = entries_[i].applied;
    const int64_t x = r.left(), w = r.width();
    // The applied rectangle mirrored back into the flow's coordinates.
    return {map_.mirror ? map_.dx - x - w : x - map_.dx, int64_t{r.top()} - map_.dy, w, r.height()};
  }
  std::optional<size_t> ItemAt(int64_t x, int64_t y) const override {
    const bool rows = IsRowStyle(Style());
    const auto [first, end] = RowsMeeting(rows ? y : x, (rows ? y : x) + 1);
    for (size_t r = first; r < end; ++r) {
      const FlowRow row = Row(r);
      for (size_t i = row.first; i <= row.last; ++i) {
        if (RowOf(i) < 0) continue;
        const FlowBox b = Box(i);
        if (x >= b.left && x < b.left + b.width && y >= b.top && y < b.top + b.height) return i;
      }
    }
    return std::nullopt;
  }

  bool Shown(size_t i) const override {
    const Entry& e = entries_[i];
    return e.placed && e.applied.isValid() && !e.item->isEmpty() && e.item->spacerItem() == nullptr;
  }

 private:
  const Entries& entries_;
  detail::ScreenMap map_;
  FlowRow lastRow_;
};

}  // namespace

std::unique_ptr<FlowPlacement> FlowLayout::placedFlow(detail::ScreenMap* map) const {
  *map = d_->applied.map;
  return std::make_unique<LayoutPlaces>(d_->engine, d_->entries, *map);
}

int FlowLayout::rowCount() const {
  return static_cast<int>(d_->engine.rowCount());
}

QRect FlowLayout::rowRect(int row) const {
  if (row < 0 || row >= rowCount()) {
    qWarning("flow::FlowLayout::rowRect: row %d is outside 0..%d", row, rowCount() - 1);
    return {};
  }
  const Rect b = d_->engine.row(static_cast<size_t>(row)).bounds;
  const auto width = static_cast<int>(std::min<int64_t>(b.Width(), INT32_MAX));
  const auto height = static_cast<int>(std::min<int64_t>(b.Height(), INT32_MAX));
  const detail::ScreenMap& map = d_->applied.map;
  return ItemRect(map.X(b.left, b.Width()), b.top, width, height);
}

int FlowLayout::rowOf(QLayoutItem* item) const {
  for (size_t i = 0; i < d_->entries.size() && item != nullptr; ++i)
    if (d_->entries[i].item == item) return static_cast<int>(d_->engine.rowOf(i));
  return -1;
}

int FlowLayout::rowOf(QWidget* widget) const {
  const int i = widget != nullptr ? indexOf(widget) : -1;
  return i < 0 ? -1 : static_cast<int>(d_->engine.rowOf(static_cast<size_t>(i)));
}

// ---- animated re-flow

// The item's setGeometry may change or delete this layout (alive then is null) or delete the
// widget: nothing of either is touched after it then.
void FlowLayout::Private::Handover::Give(const QWidget* parent, QLayoutItem* item, const QRect& r,
                                         bool wasPlaced, const QPointer<FlowLayout>& alive) {
  QWidget* w = item->widget();
  const bool glide =
      animator != nullptr && duration > 0 && wasPlaced && w != nullptr && parent != nullptr &&
      parent->isVisible() &&
      parent->style()->styleHint(QStyle::SH_Widget_Animation_Duration, nullptr, parent) > 0;
  const bool wasGiving = std::exchange(giving, true);
  if (!glide) {
    if (animator != nullptr && w != nullptr) animator->Forget(w);
    item->setGeometry(r);
  } else {
    const QPointer<QWidget> widget(w);
    // Where the item would put its widget: the rectangle itself when nothing adjusts it (no
    // alignment, no height for width, within the maximum, no layout margins: the item's
    // rectangle is the widget's); else the item works it out (the widget then goes back).
    const QRect from = w->geometry();
    QRect to = r;
    const QSize max = w->maximumSize();
    if (item->alignment() != 0 || item->hasHeightForWidth() || item->geometry() != from ||
        r.width() > max.width() || r.height() > max.height()) {
      item->setGeometry(r);
      if (alive.isNull() || widget.isNull()) return;
      to = w->geometry();
      if (to != from) w->setGeometry(from);
      if (alive.isNull() || widget.isNull()) return;
    }
    if (to != from) animator->MoveTo(w, from, to, animator->Now());
  }
  if (!alive.isNull()) giving = wasGiving;
}

int FlowLayout::animationDuration() const {
  return d_->handover.duration;
}
void FlowLayout::setAnimationDuration(int ms) {
  if (ms < 0) {
    qWarning("flow::FlowLayout::setAnimationDuration: %d ms is negative (0 turns it off)", ms);
    return;
  }
  d_->handover.SetDuration(ms);
}
QEasingCurve FlowLayout::animationEasing() const {
  return d_->handover.easing;
}
void FlowLayout::setAnimationEasing(const QEasingCurve& easing) {
  d_->handover.SetEasing(easing);
}

bool FlowLayout::placing() const {
  return d_->handover.Giving();
}

QRect FlowLayout::placedGeometry(int index) const {
  if (index < 0 || index >= count()) return {};
  const Entry& e = d_->entries[static_cast<size_t>(index)];
  return e.placed ? e.applied : QRect();
}

// ---- Qt's spellings

void FlowLayout::addWidget(QWidget* widget, int stretch, WrapRule rule) {
  insertWidget(count(), widget, stretch, rule);
}

namespace {
// Sets a new item's factor and rule; the setters warn about bad values.
void SetUp(FlowLayout& layout, int index, int stretch, FlowLayout::WrapRule rule) {
  if (stretch != 0) layout.setStretch(index, stretch);
  if (rule != FlowLayout::WrapAuto) layout.setWrapAfter(index, rule);
}
int Clamped(int index, int count) {
  return index < 0 || index > count ? count : index;
}
}  // namespace

void FlowLayout::insertWidget(int index, QWidget* widget, int stretch, WrapRule rule) {
  const int before = count();
  index = Clamped(index, before);
  insertWidget(index, widget);
  if (count() > before) SetUp(*this, index, stretch, rule);
}

void FlowLayout::addLayout(QLayout* layout, int stretch, WrapRule rule) {
  const int before = count();
  addLayout(layout);
  if (count() > before) SetUp(*this, before, stretch, rule);
}

void FlowLayout::insertLayout(int index, QLayout* layout, int stretch, WrapRule rule) {
  if (layout == nullptr) {
    qWarning("flow::FlowLayout::insertLayout: the layout is null");
    return;
  }
  if (!CanHoldLayout(*this, *layout, false, "insertLayout") || !adoptLayout(layout)) return;
  index = Clamped(index, count());
  d_->Insert(static_cast<size_t>(index), layout);
  invalidate();
  SetUp(*this, index, stretch, rule);
}

bool FlowLayout::moveItem(int from, int to) {
  const int n = count();
  if (from < 0 || from >= n || to < 0 || to >= n) {
    qWarning("flow::FlowLayout::moveItem: %d to %d is outside 0..%d", from, to, n - 1);
    return false;
  }
  if (from == to) return true;
  d_->entries.Move(static_cast<size_t>(from), static_cast<size_t>(to));
  d_->engine.moved(static_cast<size_t>(from), 1, static_cast<size_t>(from < to ? to + 1 : to));
  invalidate();
  return true;
}

FlowLayout::WrapRule FlowLayout::wrapAfter(QLayout* layout) const {
  return wrapAfter(IndexOfLayout(*this, layout));
}
int FlowLayout::stretch(QWidget* widget) const {
  return stretch(widget != nullptr ? indexOf(widget) : -1);
}
int FlowLayout::stretch(QLayout* layout) const {
  return stretch(IndexOfLayout(*this, layout));
}

// ---- rows of their own: uniform cells, the last row, limits of items and rows

std::pair<int64_t, size_t> FlowLayout::Private::KeptRoom(size_t from, int64_t gap) const {
  int64_t room = 0;
  size_t count = 0;
  for (size_t i = from; i < entries.size() && i < engine.count(); ++i) {
    if (!entries[i].alwaysShown || entries[i].item->widget() == nullptr ||
        engine.kind(i) != ItemKind::kPlaced)
      continue;
    const FlowItem& it = engine.item(i);
    room += (Rows() ? it.width : it.height) + gap;
    ++count;
  }
  return {room, count};
}

bool FlowLayout::Private::Overflow(FlowLayout& layout, const FlowResult& placed,
                                   const detail::ScreenMap& map,
                                   const QPointer<FlowLayout>& alive) {
  const size_t from = placed.overflowCount > 0 ? placed.overflowFrom : entries.size();
  // A widget's hide or show event may change the entries: each is looked at afresh.
  for (size_t i = 0; i < entries.size() && i < engine.count(); ++i) {
    Entry& e = entries[i];
    QWidget* w = e.item->widget();
    if (w == nullptr) continue;
    const bool cut = i >= from && engine.kind(i) == ItemKind::kPlaced && !e.alwaysShown;
    if (cut && !e.cut) {
      e.cutHint = i < told.hints.size() ? told.hints[i] : Hint{};
      e.cut = true;
      e.hidden = w;
      e.placed = false;
      applied.NoteChanged(i, i + 1);
      w->hide();
    } else if (!cut && e.cut) {
      // Its item took no rectangle while hidden: the next pass gives it one.
      e.cut = false;
      e.hidden = nullptr;
      e.placed = false;
      applied.NoteChanged(i, i + 1);
      w->show();
    } else {
      continue;
    }
    if (alive.isNull()) return false;
  }
  const bool rows = Rows();
  const int64_t gap = layout.effectiveControlGap();
  const size_t kept = KeptRoom(from, gap).second;
  const int count = static_cast<int>(placed.overflowCount - std::min(placed.overflowCount, kept));
  QWidget* more = overflow.Here(layout);
  if (placed.overflowCount > 0 && engine.rowCount() > 0) {
    // After the last row's last item (before it in a backward style), centred across: the
    // widgets always shown in flow order, then the overflow widget.
    const Rect row = engine.row(engine.rowCount() - 1).bounds;
    const bool forward = IsMainForward(settings.values().style);
    int64_t pen =
        forward ? (rows ? row.right : row.bottom) + gap : (rows ? row.left : row.top) - gap;
    const int64_t crossLo = rows ? row.top : row.left;
    const int64_t thick = rows ? row.Height() : row.Width();
    const auto at = [&](const QSize& size) {
      const int64_t main = rows ? size.width() : size.height();
      const int64_t cross = rows ? size.height() : size.width();
      const int64_t lo = forward ? pen : pen - main;
      pen = forward ? pen + main + gap : pen - main - gap;
      const int64_t across = crossLo + (thick - cross) / 2;
      const int64_t x = rows ? lo : across, y = rows ? across : lo;
      return ItemRect(map.X(x, size.width()), y, size.width(), size.height());
    };
    for (size_t i = from; i < entries.size() && i < engine.count(); ++i) {
      Entry& e = entries[i];
      if (!e.alwaysShown || e.item->widget() == nullptr || engine.kind(i) != ItemKind::kPlaced)
        continue;
      const FlowItem& it = engine.item(i);
      const QRect r = at(QSize(it.width, it.height));
      if (e.placed && e.applied == r) continue;
      const bool wasPlaced = e.placed;
      e.applied = r;
      e.placed = true;
      handover.Give(layout.parentWidget(), e.item, r, wasPlaced, alive);
      if (alive.isNull()) return false;
    }
    if (more != nullptr && count == 0) {
      more->hide();
      if (alive.isNull()) return false;
    } else if (more != nullptr) {
      if (more->objectName() == QLatin1String("qt_flow_overflow")) {
        const QString text = QStringLiteral("+%1").arg(count);
        if (auto* b = qobject_cast<QAbstractButton*>(more)) b->setText(text);
        if (auto* l = qobject_cast<QLabel*>(more)) l->setText(text);
      }
      const QPointer<QWidget> guard(more);
      more->setGeometry(at(OverflowSize(*more)));
      if (!guard.isNull()) more->show();
      if (!guard.isNull()) more->raise();
      if (alive.isNull()) return false;
      OverflowFocusOrder(layout);
    }
  } else if (more != nullptr) {
    more->hide();
    if (alive.isNull()) return false;
  }
  return overflow.Report(layout, count, alive);
}

bool FlowLayout::Private::OverflowWidget::Report(FlowLayout& layout, int hidden,
                                                 const QPointer<FlowLayout>& alive) {
  count = hidden;
  if (count == reported) return true;
  // While the parent is hidden (a window placed at Qt's first size and then at its hint's as
  // it opens), the changes of one turn of the event loop make one signal.
  const QWidget* parent = layout.parentWidget();
  if (parent == nullptr || parent->isVisible()) {
    reported = count;
    emit layout.overflowChanged(count);
    return !alive.isNull();
  }
  if (!posted) {
    posted = true;
    QMetaObject::invokeMethod(
        &layout,
        [&layout] {
          OverflowWidget& o = layout.d_->overflow;
          o.posted = false;
          if (o.count == o.reported) return;
          o.reported = o.count;
          emit layout.overflowChanged(o.count);
        },
        Qt::QueuedConnection);
  }
  return true;
}

void FlowLayout::Private::OverflowWidget::Set(FlowLayout& layout, QWidget* w) {
  if (QWidget* old = Here(layout)) old->hide();
  QObject::disconnect(click);
  widget = w;
  if (w == nullptr) return;
  if (QWidget* parent = layout.parentWidget(); parent != nullptr && w->parentWidget() != parent)
    w->setParent(parent);
  w->hide();
  if (auto* button = qobject_cast<QAbstractButton*>(w))
    click =
        QObject::connect(button, &QAbstractButton::clicked, &layout, &FlowLayout::overflowClicked);
}

void FlowLayout::Private::GrowWindow(const FlowLayout& layout) {
  const QWidget* parent = layout.parentWidget();
  if (growPosted || parent == nullptr || !parent->isVisible()) return;
  QWidget* window = parent->window();
  // The height a window's layout needs at the window's width, when it may take it.
  const auto need = [](const QWidget& w) {
    const QLayout* top = w.layout();
    if (top == nullptr || !top->hasHeightForWidth() ||
        top->sizeConstraint() == QLayout::SetNoConstraint ||
        top->sizeConstraint() == QLayout::SetFixedSize ||
        (w.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0)
      return -1;
    return std::min(top->totalHeightForWidth(w.width()), w.maximumHeight());
  };
  if (window->height() >= need(*window)) return;
  growPosted = true;
  const QPointer<const FlowLayout> alive(&layout);
  QMetaObject::invokeMethod(
      window,
      [window, alive, need] {
        if (!alive.isNull()) alive->d_->growPosted = false;
        if (const int height = need(*window); window->height() < height)
          window->resize(window->width(), height);
      },
      Qt::QueuedConnection);
}

void FlowLayout::Private::OverflowFocusOrder(const FlowLayout& layout) {
  // Shown, or to be shown with its parent: not hidden by a call.
  const auto shown = [](const QWidget* w) {
    return !w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide);
  };
  QWidget* more = overflow.Here(layout);
  if (more == nullptr || !shown(more)) return;
  QWidget* last = nullptr;
  for (auto e = entries.rbegin(); e != entries.rend() && last == nullptr; ++e)
    if (QWidget* w = e->item->widget();
        w != nullptr && shown(w) && !w->isWindow() && w->window() == more->window())
      last = w;
  if (last == nullptr || more->previousInFocusChain() == last) return;
  QWidget::setTabOrder(last, more);
  // Qt takes a widget that the chain wraps to from last (the first after the window) as in
  // order already: it moves after another item first.
  if (more->previousInFocusChain() != last) {
    for (const Entry& e : entries)
      if (QWidget* w = e.item->widget(); w != nullptr && w != last && shown(w) &&
                                         w->focusPolicy() != Qt::NoFocus &&
                                         w->window() == more->window()) {
        QWidget::setTabOrder(w, more);
        break;
      }
    QWidget::setTabOrder(last, more);
  }
}

QWidget* FlowLayout::overflowWidget() const {
  return d_->overflow.widget.data();
}
void FlowLayout::setOverflowWidget(QWidget* widget) {
  if (widget == d_->overflow.widget.data()) return;
  if (widget != nullptr && indexOf(widget) >= 0) {
    qWarning("flow::FlowLayout::setOverflowWidget: the widget is one of the items");
    return;
  }
  // Re-parenting the parent widget or an ancestor would make a loop.
  if (widget != nullptr && !CanHold(*this, widget, "setOverflowWidget")) return;
  d_->overflow.Set(*this, widget);
  invalidate();
}

bool FlowLayout::setAlwaysShown(QWidget* widget, bool on) {
  const int i = widget != nullptr ? indexOf(widget) : -1;
  if (i < 0) return false;
  d_->entries[static_cast<size_t>(i)].alwaysShown = on;
  invalidate();
  return true;
}

bool FlowLayout::isAlwaysShown(QWidget* widget) const {
  const int i = widget != nullptr ? indexOf(widget) : -1;
  return i >= 0 && d_->entries[static_cast<size_t>(i)].alwaysShown;
}

void FlowLayout::placeOverflowInFocusChain() {
  d_->OverflowFocusOrder(*this);
}

int FlowLayout::overflowCount() const {
  return d_->overflow.count;
}

}  // namespace flow
