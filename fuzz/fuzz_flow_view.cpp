// Fuzzes FlowView with a byte-coded run of operations on a list model and the view (Qt's
// offscreen platform): rows inserted, removed, moved and reset; rows hidden and shown; sizes
// changed (from the model's size hint role, or from a delegate's sizeHint); rows dropped at
// a point through the view's drag and drop events; scrolling, scrollTo and resizes; every
// setting set to any value; the event loop turned (delayed layouts, batches).
//
// At each check, and at the end of every input: the view, placed in full, must place every
// row where a new view on a copy of the model, with the same settings, hidden rows, size and
// scroll position places it (the same visualRect for every row, the same indexAt at sample
// points, the same scroll ranges and rows); no shown item overlaps another; a hidden row has
// an empty rectangle; every shown row's rectangle lies inside the contents.
#include <QAbstractListModel>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/step_bytes.h"
#include "qtflow/flowview.h"

namespace {

using flow::FlowLayout;
using flow::FlowView;

bool trace = false;

// The steps' bytes; values mostly small.
class Bytes : public StepBytes {
 public:
  using StepBytes::StepBytes;
  int Value() { return StepBytes::Value(24, 2, 7); }
};

// One row of the model.
struct Item {
  int w = 0, h = 0;
  int wrap = -1;  // a FlowLayout::WrapRule, or none
  int grow = -1;  // a stretch factor, or none
  int id = 0;
  bool operator==(const Item&) const = default;
};

constexpr int kSizeRole = Qt::UserRole + 1;  // the size a delegate reads
constexpr char kMime[] = "application/x-flow-fuzz-rows";

// A list whose rows say their size, wrap rule and stretch; rows move, reset and drop.
class Model : public QAbstractListModel {
 public:
  std::vector<Item> items;
  int nextId = 1;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(items.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Item& it = items[static_cast<size_t>(index.row())];
    switch (role) {
      case Qt::SizeHintRole:
      case kSizeRole:
        return QSize(it.w, it.h);
      case Qt::DisplayRole:
        return it.id;
      case flow::WrapRole:
        return it.wrap >= 0 ? QVariant(it.wrap) : QVariant();
      case flow::GrowRole:
        return it.grow >= 0 ? QVariant(it.grow) : QVariant();
      default:
        return {};
    }
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    const Qt::ItemFlags f = QAbstractListModel::flags(index) | Qt::ItemIsDropEnabled;
    return index.isValid() ? f | Qt::ItemIsDragEnabled : f;
  }
  Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
  QStringList mimeTypes() const override { return {kMime}; }
  QMimeData* mimeData(const QModelIndexList& indexes) const override {
    QByteArray bytes;
    for (const QModelIndex& i : indexes) {
      const Item& it = items[static_cast<size_t>(i.row())];
      bytes.append(reinterpret_cast<const char*>(&it), sizeof it);
    }
    auto* mime = new QMimeData;
    mime->setData(kMime, bytes);
    return mime;
  }
  bool dropMimeData(const QMimeData* mime, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override {
    if (action == Qt::IgnoreAction) return true;
    if (!mime->hasFormat(kMime) || column > 0 || parent.isValid()) return false;
    const QByteArray bytes = mime->data(kMime);
    const size_t n = static_cast<size_t>(bytes.size()) / sizeof(Item);
    if (n == 0) return false;
    if (row < 0 || row > rowCount()) row = rowCount();
    std::vector<Item> dropped(n);
    std::memcpy(dropped.data(), bytes.data(), n * sizeof(Item));
    for (Item& it : dropped) it.id = nextId++;
    Insert(row, dropped);
    return true;
  }
  bool moveRows(const QModelIndex& from, int first, int count, const QModelIndex& to,
                int row) override {
    const int n = rowCount();
    if (from.isValid() || to.isValid() || count <= 0 || first < 0 || first + count > n || row < 0 ||
        row > n || (row >= first && row <= first + count))
      return false;
    if (!beginMoveRows({}, first, first + count - 1, {}, row)) return false;
    const auto b = items.begin();
    if (row < first)
      std::rotate(b + row, b + first, b + first + count);
    else
      std::rotate(b + first, b + first + count, b + row);
    endMoveRows();
    return true;
  }

  void Insert(int row, const std::vector<Item>& rows) {
    if (rows.empty()) return;
    beginInsertRows({}, row, row + static_cast<int>(rows.size()) - 1);
    items.insert(items.begin() + row, rows.begin(), rows.end());
    endInsertRows();
  }
  void Remove(int row, int count) {
    beginRemoveRows({}, row, row + count - 1);
    items.erase(items.begin() + row, items.begin() + row + count);
    endRemoveRows();
  }
  void Reset(std::vector<Item> rows) {
    beginResetModel();
    items = std::move(rows);
    endResetModel();
  }
  void Change(int row, const Item& it, QList<int> roles) {
    items[static_cast<size_t>(row)] = it;
    emit dataChanged(index(row), index(row), roles);
  }
};

// A delegate that reads each item's size from a role of its own.
class SizeDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    return index.data(kSizeRole).toSize();
  }
};

// Sizes far from the edges of int: the view saturates what lies past them, where items may
// overlap. Sometimes huge all the same.
Item NewItem(Bytes& in, Model& m) {
  Item it;
  const uint8_t kind = in.Byte();
  if (kind < 240) {
    it.w = in.Byte() % 120;
    it.h = in.Byte() % 60;
  } else if (kind < 252) {
    it.w = in.Byte() * 40;
    it.h = in.Byte() * 40;
  } else {
    it.w = kind & 1 ? INT_MAX : in.Int();
    it.h = kind & 2 ? INT_MAX : in.Int();
  }
  if (kind % 5 == 1) it.wrap = in.Byte() % 5;  // 4: not a rule
  if (kind % 7 == 2) it.grow = in.Byte() % 4;
  it.id = m.nextId++;
  return it;
}

// The settings a view takes, as the view reports them.
struct Settings {
  FlowLayout::Style style;
  FlowLayout::RowAlignment alignment;
  FlowLayout::Justify justify;
  FlowLayout::RowDistribution distribution;
  FlowLayout::LastRow lastRow;
  int controlGap, rowGap, maxPerRow, margin;
  bool balanced, autoWrap, grow, uniform;
  Qt::LayoutDirection direction;

  static Settings Of(const FlowView& v) {
    return {v.flowStyle(),        v.rowAlignment(),   v.justify(),  v.rowDistribution(),
            v.lastRow(),          v.controlGap(),     v.rowGap(),   v.maxPerRow(),
            v.margin(),           v.balancedRows(),   v.autoWrap(), v.grow(),
            v.uniformItemSizes(), v.layoutDirection()};
  }
  void To(FlowView& v) const {
    v.setFlowStyle(style);
    v.setRowAlignment(alignment);
    v.setJustify(justify);
    v.setRowDistribution(distribution);
    v.setLastRow(lastRow);
    v.setControlGap(controlGap);
    v.setRowGap(rowGap);
    v.setMaxPerRow(maxPerRow);
    v.setMargin(margin);
    v.setBalancedRows(balanced);
    v.setAutoWrap(autoWrap);
    v.setGrow(grow);
    v.setUniformItemSizes(uniform);
    v.setLayoutDirection(direction);
  }
};

void SetSetting(FlowView& v, Bytes& in) {
  const uint8_t which = in.Byte();
  const int value = in.Value();
  switch (which % 14) {
    case 0:
      v.setFlowStyle(static_cast<FlowLayout::Style>(value));
      break;
    case 1:
      v.setRowAlignment(static_cast<FlowLayout::RowAlignment>(value));
      break;
    case 2:
      v.setJustify(static_cast<FlowLayout::Justify>(value));
      break;
    case 3:
      v.setRowDistribution(static_cast<FlowLayout::RowDistribution>(value));
      break;
    case 4:
      v.setLastRow(static_cast<FlowLayout::LastRow>(value));
      break;
    case 5:
      v.setControlGap(value);
      break;
    case 6:
      v.setRowGap(value);
      break;
    case 7:
      v.setSpacing(value);
      break;
    case 8:
      v.setMaxPerRow(value);
      break;
    case 9:
      v.setMargin(value);
      break;
    case 10:
      v.setBalancedRows(value & 1);
      break;
    case 11:
      v.setAutoWrap(value & 1);
      break;
    case 12:
      v.setGrow(value & 1);
      break;
    case 13:
      v.setUniformItemSizes(value & 1);
      break;
  }
}

// The view under test and the window that holds it (and the views built to compare), kept
// from input to input; the view and its model are made anew for each input.
struct Stage {
  QWidget* window = nullptr;
  void Start() {
    window = new QWidget;  // lives for the whole process
    window->resize(800, 600);
    window->move(20000, 20000);  // away from the pointer
    // Shown, so that the views get their resize events; never painted but by the paint step.
    window->setUpdatesEnabled(false);
    window->show();
  }
};
Stage* stage = nullptr;

void Prepare(FlowView& v, bool sizedByDelegate) {
  // No frame and no scroll bars that come and go: the viewport is the view.
  v.setFrameShape(QFrame::NoFrame);
  v.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v.setDragDropMode(QAbstractItemView::DragDrop);
  v.setDefaultDropAction(Qt::CopyAction);
  if (sizedByDelegate) v.setItemDelegate(new SizeDelegate(&v));
}

// Far from the edges of int: a content or item past them is saturated.
bool Moderate(const Model& m, const FlowView& v) {
  int64_t sum = 0;
  for (const Item& it : m.items) sum += int64_t{it.w} + it.h;
  sum += int64_t{v.controlGap()} * static_cast<int64_t>(m.items.size());
  sum += int64_t{v.rowGap()} * static_cast<int64_t>(m.items.size()) + 2 * int64_t{v.margin()};
  return std::all_of(m.items.begin(), m.items.end(),
                     [](const Item& it) { return it.w >= 0 && it.h >= 0; }) &&
         sum < (1 << 28);
}

struct Check {
  FlowView& view;
  const Model& model;
  bool delegate;
  int step;

  [[noreturn]] void Broken(const char* what, int row = -1, QRect a = {}, QRect b = {}) const {
    const Settings s = Settings::Of(view);
    std::fprintf(stderr,
                 "flow view invariant broken at step %d: %s (row %d: %d,%d %dx%d against "
                 "%d,%d %dx%d)\n  view %dx%d, scroll %d/%d %d/%d, style %d, align %d, justify "
                 "%d, rows %d, last %d, gaps %d/%d, limit %d, margin %d, balanced %d, wrap %d, "
                 "grow %d, uniform %d, rtl %d, delegate %d\n",
                 step, what, row, a.x(), a.y(), a.width(), a.height(), b.x(), b.y(), b.width(),
                 b.height(), view.width(), view.height(), view.horizontalScrollBar()->value(),
                 view.horizontalScrollBar()->maximum(), view.verticalScrollBar()->value(),
                 view.verticalScrollBar()->maximum(), s.style, s.alignment, s.justify,
                 s.distribution, s.lastRow, s.controlGap, s.rowGap, s.maxPerRow, s.margin,
                 s.balanced, s.autoWrap, s.grow, s.uniform, s.direction == Qt::RightToLeft,
                 delegate);
    for (size_t i = 0; i < model.items.size() && i < 64; ++i) {
      const Item& it = model.items[i];
      const QRect r = view.visualRect(model.index(static_cast<int>(i)));
      std::fprintf(stderr, "  %zu: %dx%d wrap %d grow %d%s at %d,%d %dx%d\n", i, it.w, it.h,
                   it.wrap, it.grow, view.isRowHidden(static_cast<int>(i)) ? " hidden" : "", r.x(),
                   r.y(), r.width(), r.height());
    }
    std::abort();
  }

  void Run() {
    // Placed in full: every row of the model, the batches the event loop would run done.
    // rowCount places every row first.
    const int n = model.rowCount();
    const int rows = view.rowCount();
    if (n > 0) view.visualRect(model.index(n - 1));
    if (view.rowCount() != rows) Broken("rowCount counted a flow not yet placed in full");
    const QWidget* vp = view.viewport();
    const QScrollBar* h = view.horizontalScrollBar();
    const QScrollBar* v = view.verticalScrollBar();
    const bool rtl = view.isRightToLeft();
    const int dx = rtl ? h->maximum() - h->value() : h->value(), dy = v->value();
    const bool moderate = Moderate(model, view);
    const int64_t contentW = int64_t{h->maximum()} + vp->width();
    const int64_t contentH = int64_t{v->maximum()} + vp->height();

    std::vector<QRect> shown;
    for (int r = 0; r < n; ++r) {
      const QRect rect = view.visualRect(model.index(r));
      if (view.isRowHidden(r)) {
        if (!rect.isEmpty()) Broken("a hidden row has a rectangle", r, rect);
        continue;
      }
      if (!moderate || rect.isEmpty()) continue;
      const QRect c = rect.translated(dx, dy);  // in the contents
      if (c.left() < 0 || c.top() < 0 || int64_t{c.left()} + c.width() > contentW ||
          int64_t{c.top()} + c.height() > contentH)
        Broken("a row lies outside the contents", r, c, QRect(0, 0, int(contentW), int(contentH)));
      shown.push_back(rect);
    }
    if (moderate) {
      // Overlaps: each rectangle against those that start before its right edge.
      std::vector<int> order(shown.size());
      for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
      std::sort(order.begin(), order.end(),
                [&](int a, int b) { return shown[size_t(a)].left() < shown[size_t(b)].left(); });
      for (size_t i = 0; i < order.size(); ++i) {
        const QRect& a = shown[size_t(order[i])];
        for (size_t j = i + 1; j < order.size() && shown[size_t(order[j])].left() <= a.right(); ++j)
          if (a.intersects(shown[size_t(order[j])]))
            Broken("two shown items overlap", -1, a, shown[size_t(order[j])]);
      }
    }

    // A new view on a copy of the model, placed from nothing.
    Model copy;
    copy.items = model.items;
    FlowView fresh(stage->window);
    Prepare(fresh, delegate);
    Settings::Of(view).To(fresh);
    fresh.setModel(&copy);
    for (int r = 0; r < n; ++r)
      if (view.isRowHidden(r)) fresh.setRowHidden(r, true);
    fresh.setGeometry(view.geometry());
    fresh.show();
    if (n > 0) fresh.visualRect(copy.index(n - 1));
    if (fresh.rowCount() != rows) Broken("the rows differ from a new view's");
    QScrollBar* fh = fresh.horizontalScrollBar();
    QScrollBar* fv = fresh.verticalScrollBar();
    if (!moderate) return;
    if (fh->maximum() != h->maximum() || fv->maximum() != v->maximum())
      Broken("the scroll range differs from a new view's", -1,
             QRect(0, 0, h->maximum(), v->maximum()), QRect(0, 0, fh->maximum(), fv->maximum()));
    fh->setValue(h->value());
    fv->setValue(v->value());
    for (int r = 0; r < rows; ++r)
      if (view.rowRect(r) != fresh.rowRect(r))
        Broken("a row of the flow lies elsewhere than in a new view", r, view.rowRect(r),
               fresh.rowRect(r));
    for (int r = 0; r < n; ++r) {
      const QRect a = view.visualRect(model.index(r)), b = fresh.visualRect(copy.index(r));
      if (a != b) Broken("a row lies elsewhere than in a new view", r, a, b);
    }
    // indexAt at a grid over the viewport and its edges, and at each shown item's corners.
    std::vector<QPoint> points;
    for (int i = -1; i <= 8; ++i)
      for (int j = -1; j <= 8; ++j) points.emplace_back(vp->width() * i / 7, vp->height() * j / 7);
    for (size_t i = 0; i < shown.size() && i < 200; ++i) {
      points.push_back(shown[i].topLeft());
      points.push_back(shown[i].bottomRight());
      points.push_back(shown[i].center());
    }
    for (const QPoint& p : points) {
      const QModelIndex a = view.indexAt(p), b = fresh.indexAt(p);
      if (a.row() != b.row())
        Broken("indexAt differs from a new view's", a.row(), QRect(p, QSize(1, 1)),
               QRect(QPoint(b.row(), 0), QSize(1, 1)));
    }
  }
};

// A drop of copies of some rows at a point of the viewport: enter, move, drop, as a drag
// from elsewhere would send them.
void DropAt(FlowView& v, Model& m, Bytes& in) {
  QModelIndexList rows;
  for (int k = in.Byte() % 3 + 1; k > 0 && m.rowCount() > 0; --k)
    rows.push_back(m.index(in.Byte() % m.rowCount()));
  QMimeData* mime = rows.isEmpty() ? new QMimeData : m.mimeData(rows);
  if (rows.isEmpty()) mime->setData(kMime, QByteArray(sizeof(Item), '\0'));
  const QPoint at(in.Value() % 100000 * 9, in.Value() % 100000 * 9);
  const uint8_t how = in.Byte();
  QWidget* vp = v.viewport();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
  QApplication::sendEvent(vp, &enter);
  if (how & 1) {  // a model reset while the drag goes on
    std::vector<Item> kept = m.items;
    m.Reset(std::move(kept));
  }
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, mime, Qt::LeftButton, {});
  QApplication::sendEvent(vp, &move);
  if (how & 2) {
    QDragLeaveEvent leave;
    QApplication::sendEvent(vp, &leave);
  } else {
    QDropEvent drop(at, how & 4 ? Qt::MoveAction : Qt::CopyAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(vp, &drop);
  }
  delete mime;
}

void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  qInstallMessageHandler(Quiet);
  static int argc = 1;
  static char name[] = "fuzz_flow_view";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives for the whole process
  stage = new Stage;
  stage->Start();
  // FLOW_FUZZ_TRACE=1 lists the operations, to follow an input that broke something.
  trace = qEnvironmentVariableIsSet("FLOW_FUZZ_TRACE");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  // The first byte: the view's make-up (sizes from a delegate or the role).
  const bool delegate = in.Byte() & 1;
  {
    Model model;
    FlowView view(stage->window);
    Prepare(view, delegate);
    view.setModel(&model);
    view.setGeometry(0, 0, 300, 200);
    view.show();
    int checks = 0;
    int steps = 0;
    for (; in.More() && steps < 300; ++steps) {
      const uint8_t op = in.Byte();
      const int n = model.rowCount();
      if (trace) std::fprintf(stderr, "step %d: operation %d (%d rows)\n", steps, op % 16, n);
      switch (op % 16) {
        case 0:
        case 1: {  // rows inserted
          const int at = n == 0 ? 0 : in.Byte() % (n + 1);
          std::vector<Item> rows(in.Byte() % 4 + 1);
          for (Item& it : rows) it = NewItem(in, model);
          model.Insert(at, rows);
          break;
        }
        case 2:
          if (n > 0) {
            const int at = in.Byte() % n;
            model.Remove(at, std::min(n - at, in.Byte() % 3 + 1));
          }
          break;
        case 3:
          if (n > 0) {
            const int from = in.Byte() % n;
            const int count = std::min(n - from, in.Byte() % 3 + 1);
            model.moveRows({}, from, count, {}, in.Byte() % (n + 1));
          }
          break;
        case 4: {  // a reset, to new rows (sometimes many: the view fills them in batches)
          const uint8_t kind = in.Byte();
          std::vector<Item> rows(kind < 240 ? kind % 24 : 600 + kind * 8);
          const Item one = NewItem(in, model);
          for (size_t i = 0; i < rows.size(); ++i) {
            rows[i] = i < 8 ? NewItem(in, model) : one;
            rows[i].id = model.nextId++;
          }
          model.Reset(std::move(rows));
          break;
        }
        case 5:
        case 6:
          if (n > 0) view.setRowHidden(in.Byte() % n, op % 16 == 5);
          break;
        case 7:
          if (n > 0) {  // a size, rule or stretch changed
            const int row = in.Byte() % n;
            Item it = NewItem(in, model);
            it.id = model.items[static_cast<size_t>(row)].id;
            const uint8_t roles = in.Byte();
            QList<int> list;
            if (roles & 1) list.push_back(delegate ? kSizeRole : int(Qt::SizeHintRole));
            if (roles & 2) list.push_back(flow::WrapRole);
            if (roles & 4) list.push_back(flow::GrowRole);
            model.Change(row, it, list);
          }
          break;
        case 8:
        case 9:
          SetSetting(view, in);
          break;
        case 10:
          DropAt(view, model, in);
          break;
        case 11: {  // scrolling
          const uint8_t how = in.Byte();
          if (how % 3 == 0 && n > 0)
            view.scrollTo(model.index(in.Byte() % n),
                          static_cast<QAbstractItemView::ScrollHint>(how / 3 % 4));
          else
            (how % 3 == 1 ? view.horizontalScrollBar() : view.verticalScrollBar())
                ->setValue(in.Value() % 100000 * 13);
          break;
        }
        case 12:
          view.resize(in.Byte() * 3, in.Byte() * 2);
          break;
        case 13:
          view.setLayoutDirection(view.isRightToLeft() ? Qt::LeftToRight : Qt::RightToLeft);
          break;
        case 14:  // the event loop: delayed layouts, batches, a paint now and then
          if (in.Byte() % 4 == 0) {
            stage->window->setUpdatesEnabled(true);
            view.viewport()->repaint();
            stage->window->setUpdatesEnabled(false);
          }
          QApplication::processEvents();
          break;
        case 15:
          if (checks++ < 4) Check{view, model, delegate, steps}.Run();
          break;
      }
    }
    Check{view, model, delegate, steps}.Run();
  }
  QApplication::processEvents();
  return 0;
}
