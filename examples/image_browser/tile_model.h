// A list model of generated picture tiles: each has a name, a colour and a size (returned as
// Qt::SizeHintRole), 8 bytes a tile, so that a million fit. Rows can be inserted, removed,
// moved, renamed and dragged (Qt's item data mime type).
#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

namespace example {

class TileModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit TileModel(QObject* parent = nullptr);

  // count tiles: varied sizes from the seed (widths 60..180, heights 50..130), or all of one
  // size. Resets the model.
  void generate(int count, uint32_t seed, bool varied, QSize uniform = QSize(75, 25));
  QSize tileSize(int row) const;
  QString tileName(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
  bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                const QModelIndex& destinationParent, int destinationChild) override;
  Qt::DropActions supportedDropActions() const override;

 private:
  struct Tile {
    uint32_t id;
    uint16_t width, height;
  };
  QVariant Value(int row, int role) const;

  std::vector<Tile> tiles_;
  uint32_t nextId_ = 0;
  QHash<uint32_t, QString> renamed_;  // names set by editing
};

}  // namespace example
