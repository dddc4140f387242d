/*
 * Keeps a list of small tile records, an id and a size each, and serves it to views as a flat
 * model. Name and colour are worked out from the id on request, so only names changed through
 * setData are stored, in renamed_. An id stays with its tile when rows move, so name and colour go
 * along. Changes to the list's rows stand between the matching begin and end calls, from which
 * views, proxies and persistent indexes learn of them.
 */
#include "examples/image_browser/tile_model.h"

#include <QColor>

#include <algorithm>

namespace example {

namespace {

// A small, fast generator: the same seed gives the same tiles everywhere.
uint32_t Next(uint32_t& state) {
  // The state is both the result and the next input. A state of 0 would stay 0 for good, which is
  // why generate replaces a seed of 0.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

}  // namespace

TileModel::TileModel(QObject* parent) : QAbstractListModel(parent) {}

void TileModel::generate(int count, uint32_t seed, bool varied, QSize uniform) {
  beginResetModel();
  tiles_.assign(static_cast<size_t>(std::max(0, count)), Tile{});
  // Ids start from 0 again, so names kept from the old tiles would turn up on new ones.
  renamed_.clear();
  uint32_t state = seed == 0 ? 0x9E3779B9u : seed;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    Tile& t = tiles_[i];
    t.id = static_cast<uint32_t>(i);
    if (varied) {
      // The remainder is 0 to 120, so widths run from 60 to 180; heights run from 50 to 130 in the
      // same way.
      t.width = static_cast<uint16_t>(60 + Next(state) % 121);
      t.height = static_cast<uint16_t>(50 + Next(state) % 81);
    } else {
      t.width = static_cast<uint16_t>(uniform.width());
      t.height = static_cast<uint16_t>(uniform.height());
    }
  }
  nextId_ = static_cast<uint32_t>(tiles_.size());
  endResetModel();
}

QSize TileModel::tileSize(int row) const {
  const Tile& t = tiles_[static_cast<size_t>(row)];
  return {t.width, t.height};
}

QString TileModel::tileName(int row) const {
  const uint32_t id = tiles_[static_cast<size_t>(row)].id;
  // Looks for an entry, not for text, so a tile renamed to an empty name keeps that name.
  const auto it = renamed_.find(id);
  return it != renamed_.end() ? *it : QStringLiteral("tile %1").arg(id);
}

int TileModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(tiles_.size());
}

QVariant TileModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return {};
  return Value(index.row(), role);
}

// Views of many items ask for several roles at once: the index is checked once.
void TileModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
  const bool valid =
      index.isValid() && index.model() == this && static_cast<size_t>(index.row()) < tiles_.size();
  // For an invalid index each entry is cleared, so the caller finds no value left from an earlier
  // use.
  for (QModelRoleData& d : roleDataSpan) {
    if (valid)
      d.setData(Value(index.row(), d.role()));
    else
      d.clearData();
  }
}

// Does not check row; data and multiData do so before they call it.
QVariant TileModel::Value(int row, int role) const {
  const Tile& t = tiles_[static_cast<size_t>(row)];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return tileName(row);
    case Qt::SizeHintRole:
      return QSize(t.width, t.height);
    case Qt::UserRole:  // the tile's colour, from its id
      // 37 and 360 have no common factor, so 360 ids in a row get 360 different hues, with
      // neighbours 37 degrees apart: id 10 gives 370 % 360 = 10.
      return QColor::fromHsv(static_cast<int>(t.id * 37u % 360u), 120, 220);
    default:
      return {};
  }
}

bool TileModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
    return false;
  Tile& t = tiles_[static_cast<size_t>(index.row())];
  if (role == Qt::EditRole || role == Qt::DisplayRole) {
    renamed_[t.id] = value.toString();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
  }
  if (role == Qt::SizeHintRole) {
    // Sides are stored in 16 bits, so they are limited before the cast: 70000 by -5 becomes 65535
    // by 0 instead of wrapping.
    const QSize s = value.toSize().boundedTo(QSize(65535, 65535)).expandedTo(QSize(0, 0));
    t.width = static_cast<uint16_t>(s.width());
    t.height = static_cast<uint16_t>(s.height());
    emit dataChanged(index, index, {Qt::SizeHintRole});
    return true;
  }
  return false;
}

Qt::ItemFlags TileModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags f = QAbstractListModel::flags(index);
  // The invalid index stands for the space outside the items. Only it accepts drops, so a dragged
  // tile lands between others and not on one.
  if (!index.isValid()) return f | Qt::ItemIsDropEnabled;
  return f | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

bool TileModel::insertRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || row > rowCount() || count <= 0) return false;
  beginInsertRows(parent, row, row + count - 1);
  std::vector<Tile> fresh(static_cast<size_t>(count));
  // Fresh ids keep new tiles from taking over the name of a removed one.
  for (Tile& t : fresh) t = Tile{nextId_++, 75, 60};
  tiles_.insert(tiles_.begin() + row, fresh.begin(), fresh.end());
  endInsertRows();
  return true;
}

bool TileModel::removeRows(int row, int count, const QModelIndex& parent) {
  if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount()) return false;
  beginRemoveRows(parent, row, row + count - 1);
  tiles_.erase(tiles_.begin() + row, tiles_.begin() + row + count);
  endRemoveRows();
  return true;
}

bool TileModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                         const QModelIndex& destinationParent, int destinationChild) {
  // The destination is counted before the move. For rows 2 and 3 the destinations 2, 3 and 4 lie
  // in or next to the block and would change nothing, so they are refused.
  if (sourceParent.isValid() || destinationParent.isValid() || count <= 0 || sourceRow < 0 ||
      sourceRow + count > rowCount() || destinationChild < 0 || destinationChild > rowCount() ||
      (destinationChild >= sourceRow && destinationChild <= sourceRow + count))
    return false;
  if (!beginMoveRows(sourceParent, sourceRow, sourceRow + count - 1, destinationParent,
                     destinationChild))
    return false;
  const auto at = [this](int i) { return tiles_.begin() + i; };
  // Rotating only the span between block and destination keeps the other tiles in order. In A B C
  // D E, moving row 3 to 1 gives A D B C E, and moving row 1 to 4 gives A C D B E, with B just
  // before E.
  if (destinationChild < sourceRow)
    std::rotate(at(destinationChild), at(sourceRow), at(sourceRow + count));
  else
    std::rotate(at(sourceRow), at(sourceRow + count), at(destinationChild));
  endMoveRows();
  return true;
}

Qt::DropActions TileModel::supportedDropActions() const {
  return Qt::MoveAction | Qt::CopyAction;
}

}  // namespace example
