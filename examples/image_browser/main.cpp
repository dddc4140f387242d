// An image browser over flow::FlowView: 100,000 generated tiles of varied sizes, filtered by
// name as you type, selected with the mouse and keyboard, reordered by dragging.
//   flow_image_browser [--count N] [--filter TEXT] [--select A:B] [--screenshot FILE] [--report]
// --report prints, once shown, the screen centres of the filter box and of the first tiles, and
// the first tiles' names whenever rows move (for driving it from outside).
#include <QApplication>
#include <QCommandLineParser>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>

#include "examples/image_browser/tile_model.h"
#include "qtflow/flowview.h"

namespace {

// A tile: its colour as a rounded picture, its name below, a frame when selected.
class TileDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Paints from back to front: the selection's background, the picture with its outline, the
  // caption, and last the focus frame, which nothing may cover.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The pen, brush and render hint changed below must not leak into whatever is painted next
    // with the same painter; restore at the end puts them back.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect.adjusted(2, 2, -2, -2);
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    if (selected) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(pal.color(QPalette::Highlight).lighter(160));
      painter->drawRoundedRect(option.rect.adjusted(0, 0, -1, -1), 6, 6);
    }
    // The caption strip follows the font. With a font height of 16 and a tile 60 high, text is 20:
    // the picture takes pixel rows 5 to 37 of the tile and the caption rows 39 to 56.
    const int text = option.fontMetrics.height() + 4;
    const QRect picture = r.adjusted(3, 3, -3, -text);
    QPainterPath path;
    path.addRoundedRect(picture, 5, 5);
    // TileModel answers Qt::UserRole with the tile's colour.
    const QColor colour = index.data(Qt::UserRole).value<QColor>();
    QLinearGradient g(picture.topLeft(), picture.bottomRight());
    g.setColorAt(0, colour.lighter(120));
    g.setColorAt(1, colour.darker(130));
    painter->fillPath(path, g);
    painter->setPen(selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->setPen(pal.color(QPalette::Text));
    const QRect caption(r.left(), r.bottom() - text + 2, r.width(), text - 2);
    // A name wider than the tile ends in an ellipsis instead of running into the neighbouring
    // tile.
    painter->drawText(
        caption, Qt::AlignCenter,
        option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, caption.width()));
    if (option.state & QStyle::State_HasFocus) {
      painter->setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DashLine));
      painter->setBrush(Qt::NoBrush);
      // A 1 pixel outline reaches one pixel beyond the rectangle's width and height, so both are
      // reduced by 1 to keep it inside the item.
      painter->drawRoundedRect(option.rect.adjusted(0, 0, -1, -1), 6, 6);
    }
    painter->restore();
  }
};

// The filter over the tiles; a move of its rows (a drag in the view) moves the tiles they show.
class TileFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  // The arguments are rows of the filtered list, while the source moves rows in its own numbering,
  // so each one is mapped. Tiles hidden by the filter keep their order among themselves.
  bool moveRows(const QModelIndex& parent, int row, int count, const QModelIndex& destParent,
                int dest) override {
    if (parent.isValid() || destParent.isValid() || count <= 0 || row < 0 ||
        row + count > rowCount() || dest < 0 || dest > rowCount())
      return false;
    // Each shown tile goes before the tile shown at dest (or after the last one shown).
    std::vector<QPersistentModelIndex> moving;
    // Persistent, because each move below shifts the row numbers of tiles still waiting; the
    // source keeps these indexes up to date.
    for (int k = 0; k < count; ++k) moving.emplace_back(mapToSource(index(row + k, 0)));
    const QPersistentModelIndex before = dest < rowCount()
                                             ? QPersistentModelIndex(mapToSource(index(dest, 0)))
                                             : QPersistentModelIndex();
    QAbstractItemModel* source = sourceModel();
    for (const QPersistentModelIndex& m : moving) {
      // Worked out again for each tile. If source rows 2, 5 and 8 are shown, moving the first to
      // dest 2 gives 8, just before the third; moving it to dest 3 gives 8 + 1 = 9. At the end, a
      // tile just moved is the last one shown, so the next goes after it and the order is kept.
      const int to = before.isValid() ? before.row()
                     : rowCount() > 0 ? mapToSource(index(rowCount() - 1, 0)).row() + 1
                                      : source->rowCount();
      // Such a move changes nothing, and TileModel::moveRows answers it with false, which would be
      // taken for a failure here.
      if (to == m.row() || to == m.row() + 1) continue;
      // Tiles moved before a refusal stay where they were put.
      if (!source->moveRow({}, m.row(), {}, to)) return false;
    }
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCommandLineParser args;
  args.addHelpOption();
  args.addOption({"count", "Number of tiles.", "N", "100000"});
  args.addOption({"filter", "Initial filter text.", "TEXT"});
  args.addOption({"select", "Select rows A..B of the filtered list.", "A:B"});
  args.addOption({"screenshot", "Save the window to FILE and quit.", "FILE"});
  args.addOption({"report", "Print where the filter box and the first tiles are, and the order."});
  args.process(app);

  // Declared before the window, so the view is destroyed before the two models it shows.
  example::TileModel tiles;
  // Text that is not a number counts as 0 and gives an empty list. The fixed seed gives the same
  // tiles on each run.
  tiles.generate(args.value("count").toInt(), 2024, true);
  TileFilter filtered;
  filtered.setSourceModel(&tiles);
  filtered.setFilterCaseSensitivity(Qt::CaseInsensitive);

  QWidget window;
  window.setWindowTitle("Flow image browser");
  auto* layout = new QVBoxLayout(&window);
  auto* filter = new QLineEdit;
  filter->setPlaceholderText("Filter by name, e.g. 42");
  filter->setClearButtonEnabled(true);
  auto* view = new flow::FlowView;
  // The view does not take ownership of a delegate by itself; it deletes this one as its parent.
  view->setItemDelegate(new TileDelegate(view));
  view->setModel(&filtered);
  view->setSpacing(6);
  view->setMargin(8);
  view->setJustify(flow::FlowLayout::JustifySpaceBetween);
  view->setRowAlignment(flow::FlowLayout::RowCenter);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setDragDropMode(QAbstractItemView::InternalMove);
  view->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  auto* status = new QLabel;
  // The layout makes the widgets children of the window, which deletes them.
  layout->addWidget(filter);
  layout->addWidget(view, 1);
  layout->addWidget(status);

  auto describe = [&] {
    status->setText(QStringLiteral("%1 of %2 tiles, %3 selected, %4 rows")
                        .arg(filtered.rowCount())
                        .arg(tiles.rowCount())
                        .arg(view->selectionModel()->selectedIndexes().size())
                        .arg(view->rowCount()));
  };
  QObject::connect(filter, &QLineEdit::textChanged, &filtered,
                   [&](const QString& text) { filtered.setFilterFixedString(text); });
  // A filter sends a notice per run of rows: the status is told once they are all in.
  QTimer later;
  // Starting a running timer restarts it, so a burst of notices ends in one timeout, when control
  // is back in the event loop.
  later.setSingleShot(true);
  later.setInterval(0);
  QObject::connect(&later, &QTimer::timeout, status, describe);
  const auto soon = [&later] { later.start(); };
  QObject::connect(&filtered, &QAbstractItemModel::rowsInserted, status, soon);
  QObject::connect(&filtered, &QAbstractItemModel::rowsRemoved, status, soon);
  QObject::connect(&filtered, &QAbstractItemModel::modelReset, status, soon);
  QObject::connect(&filtered, &QAbstractItemModel::layoutChanged, status, soon);
  // setModel gives the view a new selection model, so this connection has to come after it.
  QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, status, soon);

  // Goes through the edit, so the connection above applies the filter. It comes before the
  // selection, whose rows are counted in the filtered list.
  if (args.isSet("filter")) filter->setText(args.value("filter"));
  if (args.isSet("select")) {
    const QStringList ab = args.value("select").split(':');
    if (ab.size() == 2 && filtered.rowCount() > 0) {
      // An empty list is ruled out first, since clamp needs a lower bound that is not above the
      // upper one. The second value starts from the first, so 5:2 selects row 5 alone.
      const int a = std::clamp(ab[0].toInt(), 0, filtered.rowCount() - 1);
      const int b = std::clamp(ab[1].toInt(), a, filtered.rowCount() - 1);
      view->selectionModel()->select(QItemSelection(filtered.index(a, 0), filtered.index(b, 0)),
                                     QItemSelectionModel::ClearAndSelect);
      // NoUpdate moves the current index without touching the selection just made.
      view->selectionModel()->setCurrentIndex(filtered.index(b, 0), QItemSelectionModel::NoUpdate);
    }
  }
  window.resize(900, 640);
  window.show();
  view->setFocus();
  describe();
  if (args.isSet("report")) {
    auto order = [&] {
      QStringList names;
      for (int i = 0; i < std::min(8, filtered.rowCount()); ++i)
        names << filtered.index(i, 0).data().toString();
      std::printf("order: %s\n", qPrintable(names.join(',')));
      // Output to a pipe is buffered, and a program reading it would otherwise wait for these
      // lines.
      std::fflush(stdout);
    };
    QObject::connect(&filtered, &QAbstractItemModel::rowsMoved, &window, order);
    QObject::connect(&filtered, &QAbstractItemModel::layoutChanged, &window, order);
    // Connected after the filter's own connection and so called after it: the count printed is
    // that of the new text.
    QObject::connect(filter, &QLineEdit::textChanged, &window, [&](const QString& text) {
      std::printf("filtered: '%s' %d\n", qPrintable(text), filtered.rowCount());
      std::fflush(stdout);
    });
    // The delay lets the window be shown and laid out before positions are read. order is copied
    // because it is local to this block, which is left before the timer fires.
    QTimer::singleShot(300, &window, [&, order] {
      const QPoint f = filter->mapToGlobal(filter->rect().center());
      std::printf("filter %d %d\n", f.x(), f.y());
      for (int i = 0; i < std::min(8, filtered.rowCount()); ++i) {
        // The rectangle is in the coordinates of the viewport, so the viewport maps it to the
        // screen, not the view.
        const QRect r = view->visualRect(filtered.index(i, 0));
        const QPoint c = view->viewport()->mapToGlobal(r.center());
        const QPoint left = view->viewport()->mapToGlobal(QPoint(r.left(), r.center().y()));
        std::printf("tile %d %d %d %d\n", i, c.x(), c.y(), left.x());
      }
      order();
    });
  }
  if (args.isSet("screenshot")) {
    const QString file = args.value("screenshot");
    // file is copied for the same reason as order above: the block ends before the timer fires.
    QTimer::singleShot(300, &window, [&, file] {
      describe();
      window.grab().save(file);
      app.quit();
    });
  }
  return app.exec();
}
