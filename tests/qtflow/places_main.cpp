// Prints where flow::FlowLayout places a row of plain widgets, for the Python binding's tests to
// compare with what the same layout does from Python.
//
//   qtflow_places W H style justify rowAlignment rowDistribution controlGap rowGap maxPerRow
//                 balanced autoWrap ITEM...
// Each ITEM is <width>x<height>[:<wrap rule>[:<stretch>]]; a stretching item may grow by 40.
// Prints one line "x y width height" per item. Exit status 2 for a malformed argument.
#include <QApplication>
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtGlobal>
#include <cstdio>
#include <memory>
#include <vector>

#include "qtflow/flowlayout.h"

namespace {

int ToInt(const char* text, bool* ok) {
  bool good = false;
  const int value = QString::fromLocal8Bit(text).toInt(&good);
  *ok = *ok && good;
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication app(argc, argv);
  if (argc < 12) {
    std::fprintf(stderr, "qtflow_places: expected 11 settings and the items, got %d arguments\n",
                 argc - 1);
    return 2;
  }
  bool ok = true;
  int settings[11];
  for (int i = 0; i < 11; ++i) settings[i] = ToInt(argv[i + 1], &ok);
  if (!ok) {
    std::fprintf(stderr, "qtflow_places: the settings must be whole numbers\n");
    return 2;
  }
  QWidget container;
  auto* layout = new flow::FlowLayout(&container);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setFlowStyle(static_cast<flow::FlowLayout::Style>(settings[2]));
  layout->setJustify(static_cast<flow::FlowLayout::Justify>(settings[3]));
  layout->setRowAlignment(static_cast<flow::FlowLayout::RowAlignment>(settings[4]));
  layout->setRowDistribution(static_cast<flow::FlowLayout::RowDistribution>(settings[5]));
  layout->setControlGap(settings[6]);
  layout->setRowGap(settings[7]);
  layout->setMaxPerRow(settings[8]);
  layout->setBalancedRows(settings[9] != 0);
  layout->setAutoWrap(settings[10] != 0);
  std::vector<QWidget*> items;
  for (int i = 12; i < argc; ++i) {
    const QStringList parts = QString::fromLocal8Bit(argv[i]).split(QLatin1Char(':'));
    const QStringList size = parts.value(0).split(QLatin1Char('x'));
    bool widthOk = false, heightOk = false, ruleOk = true, stretchOk = true;
    const int width = size.value(0).toInt(&widthOk);
    const int height = size.value(1).toInt(&heightOk);
    const int rule = parts.size() > 1 ? parts[1].toInt(&ruleOk) : 0;
    const int stretch = parts.size() > 2 ? parts[2].toInt(&stretchOk) : 0;
    if (size.size() != 2 || parts.size() > 3 || !widthOk || !heightOk || !ruleOk || !stretchOk) {
      std::fprintf(stderr, "qtflow_places: item %d ('%s') is not WIDTHxHEIGHT[:RULE[:STRETCH]]\n",
                   i - 11, argv[i]);
      return 2;
    }
    auto* widget = new QWidget(&container);
    widget->setMinimumSize(width, height);
    widget->setMaximumSize(stretch > 0 ? width + 40 : width, height);
    layout->addWidget(widget);
    layout->setWrapAfter(widget, static_cast<flow::FlowLayout::WrapRule>(rule));
    layout->setStretchFactor(widget, stretch);
    items.push_back(widget);
  }
  layout->setGeometry(QRect(0, 0, settings[0], settings[1]));
  for (QWidget* widget : items) {
    const QRect r = widget->geometry();
    std::printf("%d %d %d %d\n", r.x(), r.y(), r.width(), r.height());
  }
  return 0;
}
