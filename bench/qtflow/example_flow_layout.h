// The reference flow layout: Qt's documented example's behaviour, written for the benchmark.
// Items stand left to right at their size hints, a new row starting when the next would pass
// the right edge, with fixed spacing between items and rows. Every setGeometry places every
// item.
#pragma once

#include <QLayout>
#include <QList>

namespace bench {

class ExampleFlowLayout : public QLayout {
 public:
  ExampleFlowLayout(QWidget* parent, int spacing);
  ~ExampleFlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // Places the items in rect (or only measures) and returns the height used.
  int Flow(const QRect& rect, bool place) const;

  QList<QLayoutItem*> items_;
  int spacing_;
};

}  // namespace bench
