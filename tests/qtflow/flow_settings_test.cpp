// The flow settings FlowLayout and FlowView share: every one of the holder's list takes and
// refuses the same values in both classes, reads back alike, and places alike.
#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QStandardItemModel>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <climits>
#include <string>
#include <vector>

#include "qtflow/flow_settings_qt.h"
#include "qtflow/flowview.h"
#include "qtflow/flowwidget.h"
#include "tests/qtflow/qt_messages.h"

namespace {

using flow::FlowLayout;
using flow::FlowView;

// The values tried on a property of its type: every enumerator and one past each end; gaps
// and counts around 0 and at the int limit.
std::vector<QVariant> Candidates(const QMetaProperty& p) {
  std::vector<QVariant> out;
  if (p.isEnumType()) {
    const QMetaEnum e = p.enumerator();
    out.push_back(-1);
    for (int k = 0; k < e.keyCount(); ++k) out.push_back(e.value(k));
    out.push_back(e.keyCount() + 1);
  } else if (p.metaType().id() == QMetaType::Int) {
    for (int v : {INT_MIN, -5, -1, 0, 1, 7, INT_MAX}) out.push_back(v);
  } else if (p.metaType().id() == QMetaType::Bool) {
    out.push_back(true);
    out.push_back(false);
  }
  return out;
}

// What a setter made of a value: whether it warned, and every setting read back after it.
struct Outcome {
  bool warned = false;
  std::vector<std::string> after;  // name=value
};

template <class T>
Outcome Write(T& object, const char* name, const QVariant& value) {
  const QMetaObject* meta = object.metaObject();
  const QMetaProperty p = meta->property(meta->indexOfProperty(name));
  WarningLog log;
  QVariant v = value;
  if (p.isEnumType()) v.convert(p.metaType());  // an int out of the enumeration too
  p.write(&object, v);
  Outcome out{log.Count() > 0, {}};
  for (const char* setting : flow::detail::kFlowSettings)
    out.after.push_back(std::string(setting) + "=" +
                        object.property(setting).toString().toStdString());
  return out;
}

TEST(FlowSettings, TheLayoutAndTheViewTakeAndRefuseTheSameValues) {
  for (const char* name : flow::detail::kFlowSettings) {
    SCOPED_TRACE(name);
    const QMetaObject& lm = FlowLayout::staticMetaObject;
    const QMetaObject& vm = FlowView::staticMetaObject;
    const int li = lm.indexOfProperty(name), vi = vm.indexOfProperty(name);
    ASSERT_GE(li, 0);
    ASSERT_GE(vi, 0) << "FlowView lacks the setting";
    ASSERT_TRUE(vm.property(vi).isWritable());
    ASSERT_EQ(lm.property(li).metaType(), vm.property(vi).metaType());
    const std::vector<QVariant> values = Candidates(lm.property(li));
    ASSERT_FALSE(values.empty());
    for (const QVariant& value : values) {
      SCOPED_TRACE(value.toString().toStdString());
      QWidget host;
      auto* layout = new FlowLayout(&host);
      FlowView view;
      // Both start from the same gaps: the view's default is 0, the layout's -1.
      layout->setSpacing(0);
      const Outcome l = Write(*layout, name, value), v = Write(view, name, value);
      EXPECT_EQ(l.warned, v.warned);
      EXPECT_EQ(l.after, v.after);
    }
  }
}

// Each case by its meaning: what the layout and the view read back.
TEST(FlowSettings, GapsOfMinusOneAreTheStylesSpacingInBoth) {
  QWidget host;
  auto* layout = new FlowLayout(&host);
  FlowView view;
  for (int set : {-1, -7}) {
    SCOPED_TRACE(set);
    layout->setControlGap(set);
    layout->setRowGap(set);
    view.setControlGap(set);
    view.setRowGap(set);
    EXPECT_EQ(view.controlGap(), -1);
    EXPECT_EQ(view.rowGap(), -1);
    EXPECT_EQ(layout->controlGap(), -1);
    // As QLayout's own spacing (the style's layout spacing; Fusion has one).
    const int h = view.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, &view);
    const int v = view.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, &view);
    ASSERT_GT(h, 0);
    EXPECT_EQ(view.effectiveControlGap(), h);
    EXPECT_EQ(view.effectiveRowGap(), v);
    EXPECT_EQ(view.horizontalSpacing(), h);
    EXPECT_EQ(view.verticalSpacing(), v);
    EXPECT_EQ(view.effectiveControlGap(), layout->effectiveControlGap());
    EXPECT_EQ(view.effectiveRowGap(), layout->effectiveRowGap());
    EXPECT_EQ(view.spacing(), layout->spacing());
  }
  // In columns the control gap lies down the screen.
  view.setFlowStyle(FlowLayout::TopBottomLeftRight);
  view.setHorizontalSpacing(3);
  EXPECT_EQ(view.rowGap(), 3);
  view.setVerticalSpacing(9);
  EXPECT_EQ(view.controlGap(), 9);
  EXPECT_EQ(view.spacing(), -1);
}

// A widget of a fixed hint that may grow, as a view's item of that size hint.
class Box : public QWidget {
 public:
  explicit Box(QSize hint, QWidget* parent) : QWidget(parent), hint_(hint) {}
  QSize sizeHint() const override { return hint_; }
  QSize minimumSizeHint() const override { return hint_; }

 private:
  QSize hint_;
};

struct Scene {
  static constexpr int kCount = 11;
  static QSize SizeOf(int i) { return {30 + 9 * (i % 4), 14 + 5 * (i % 3)}; }

  Scene() {
    layout = new FlowLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kCount; ++i) {
      layout->addWidget(new Box(SizeOf(i), &host));
      auto* item = new QStandardItem(QString::number(i));
      item->setData(SizeOf(i), Qt::SizeHintRole);
      model.appendRow(item);
    }
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setModel(&model);
  }
  // Both over an area of the size; the places of the items in each.
  void Place(QSize area, std::vector<QRect>& inLayout, std::vector<QRect>& inView) {
    view.resize(area);
    view.doItemsLayout();
    layout->setGeometry(QRect(QPoint(0, 0), area));
    inLayout.clear();
    inView.clear();
    for (int i = 0; i < kCount; ++i) {
      inLayout.push_back(layout->placedGeometry(i));
      inView.push_back(view.visualRect(model.index(i, 0)));
    }
  }

  QWidget host;
  FlowLayout* layout;
  QStandardItemModel model;
  FlowView view;
};

TEST(FlowSettings, EachSettingPlacesTheViewsItemsAsTheLayoutsWidgets) {
  struct Case {
    const char* name;
    QVariant value;
  };
  const Case cases[] = {
      {"flowStyle", FlowLayout::RightLeftTopBottom},
      {"flowStyle", FlowLayout::TopBottomLeftRight},
      {"flowStyle", FlowLayout::BottomTopRightLeft},
      {"rowAlignment", FlowLayout::RowCenter},
      {"rowAlignment", FlowLayout::RowEnd},
      {"rowAlignment", FlowLayout::RowStretch},
      {"justify", FlowLayout::JustifySpaceBetween},
      {"justify", FlowLayout::JustifyEnd},
      {"rowDistribution", FlowLayout::RowsCenter},
      {"rowDistribution", FlowLayout::RowsStretch},
      {"lastRow", FlowLayout::LastRowAligned},
      {"controlGap", 5},
      {"controlGap", -1},
      {"rowGap", 4},
      {"rowGap", -1},
      {"horizontalSpacing", 3},
      {"verticalSpacing", -1},
      {"maxPerRow", 2},
      {"minPerRow", 4},
      {"balancedRows", true},
      {"autoWrap", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value.toString().toStdString());
    Scene s;
    // Justified rows, for the last row's rule to show.
    if (std::string(c.name) == "lastRow") {
      s.layout->setJustify(FlowLayout::JustifySpaceBetween);
      s.view.setJustify(FlowLayout::JustifySpaceBetween);
    }
    ASSERT_TRUE(s.layout->setProperty(c.name, c.value));
    ASSERT_TRUE(s.view.setProperty(c.name, c.value));
    std::vector<QRect> inLayout, inView;
    s.Place(QSize(150, 200), inLayout, inView);
    ASSERT_FALSE(inLayout.front().isEmpty());
    EXPECT_EQ(inView, inLayout);
  }
}

}  // namespace
