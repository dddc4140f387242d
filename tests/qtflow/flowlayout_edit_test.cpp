// FlowLayout's own edits (items added, inserted, taken; rules and stretch set) and changes it
// hears of only by invalidate() (a hint changed, an item hidden or shown) reach its engine as
// what changed, so that the next pass continues the last. Over random sequences of them every
// place, row and measure must equal what a layout filled afresh gives.
#include <gtest/gtest.h>

#include <QLayoutItem>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "qtflow/flowlayout.h"

namespace flow {
namespace {

// What an item is: its hint and bounds, whether it is empty (a hidden widget) and whether its
// height follows its width.
struct BoxTraits {
  QSize hint, min, max;
  bool empty = false;
  bool heightForWidth = false;
};

// A layout item that is only its traits, and remembers the rectangle it was given.
class Box : public QLayoutItem {
 public:
  explicit Box(const BoxTraits& given_traits) : traits(given_traits) {}
  BoxTraits traits;
  QRect given;
  QSize sizeHint() const override { return traits.hint; }
  QSize minimumSize() const override { return traits.min; }
  QSize maximumSize() const override { return traits.max; }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool isEmpty() const override { return traits.empty; }
  bool hasHeightForWidth() const override { return traits.heightForWidth; }
  int heightForWidth(int width) const override { return 1200 / std::max(1, width) + 4; }
  void setGeometry(const QRect& r) override { given = r; }
  QRect geometry() const override { return given; }
};

struct EntryTraits {
  BoxTraits box;
  FlowLayout::WrapRule rule = FlowLayout::WrapAuto;
  int stretch = 0;
};

// The layout under test beside the list it should hold; Fresh() builds a new layout of that
// list, which fills every item and runs a whole pass.
class EditedFlow {
 public:
  EditedFlow(uint32_t seed, int style) : rng_(seed), style_(style) {
    Configure(layout_);
    for (int i = 0; i < 12; ++i) Insert(i);
  }

  void Configure(FlowLayout& l) const {
    l.setContentsMargins(3, 2, 1, 4);
    l.setControlGap(4);
    l.setRowGap(2);
    l.setFlowStyle(static_cast<FlowLayout::Style>(style_));
    l.setRowAlignment(static_cast<FlowLayout::RowAlignment>(style_ % 3));
    l.setJustify(static_cast<FlowLayout::Justify>(style_ % 2 == 0 ? 0 : 3));
  }

  // One random edit; returns what it did.
  std::string Step() {
    std::ostringstream log;
    const int n = static_cast<int>(planned_.size());
    const int at = n == 0 ? 0 : Pick(0, n - 1);
    switch (Pick(0, 9)) {
      case 0:
      case 1:
        if (n >= 40) return Step();
        Insert(Pick(0, n));
        log << "insert";
        break;
      case 2:
        if (n == 0) return Step();
        delete layout_.takeAt(at);
        planned_.erase(planned_.begin() + at);
        log << "take " << at;
        break;
      case 3: {
        if (n == 0) return Step();
        const auto rule = static_cast<FlowLayout::WrapRule>(Pick(0, 3));
        layout_.setWrapAfter(at, rule);
        planned_[static_cast<size_t>(at)].rule = rule;
        log << "rule " << at << " " << rule;
        break;
      }
      case 4: {
        if (n == 0) return Step();
        const int stretch = Pick(0, 4) == 0 ? Pick(1, 3) : 0;
        layout_.setStretch(at, stretch);
        planned_[static_cast<size_t>(at)].stretch = stretch;
        log << "stretch " << at << " " << stretch;
        break;
      }
      case 5:
      case 6: {
        // Hidden or shown, or a new hint: Qt tells the layout only by invalidate().
        if (n == 0) return Step();
        BoxTraits& traits = planned_[static_cast<size_t>(at)].box;
        if (Pick(0, 1) == 0)
          traits.empty = !traits.empty;
        else
          traits.hint = QSize(Pick(10, 90), Pick(8, 40)).expandedTo(traits.min).boundedTo(traits.max);
        BoxAt(at).traits = traits;
        layout_.invalidate();
        log << "box " << at;
        break;
      }
      case 7:
        layout_.invalidate();  // nothing changed at all
        log << "invalidate";
        break;
      default:
        // Another cross size keeps the items; another main size fills them again.
        rect_ = Pick(0, 3) == 0 ? QRect(5, 7, Pick(60, 400), Pick(60, 400))
                                : QRect(5, 7, rect_.width(), Pick(60, 400));
        if (style_ >= 4) rect_ = QRect(5, 7, rect_.height(), rect_.width());
        log << "rect " << rect_.width() << "x" << rect_.height();
        break;
    }
    // Qt asks a layout's measures before it places it, and they read the items first.
    if (Pick(0, 2) == 0) {
      if (style_ < 4) layout_.heightForWidth(rect_.width());
      layout_.sizeHint();
      log << " (measured)";
    }
    layout_.setGeometry(rect_);
    return log.str();
  }

  // What differs from a layout of the same list filled afresh; empty when nothing does.
  std::string Compare() {
    FlowLayout fresh;
    Configure(fresh);
    for (const EntryTraits& e : planned_) {
      fresh.addItem(new Box(e.box));
      fresh.setWrapAfter(fresh.count() - 1, e.rule);
      fresh.setStretch(fresh.count() - 1, e.stretch);
    }
    fresh.setGeometry(rect_);
    std::ostringstream err;
    for (int i = 0; i < fresh.count(); ++i) {
      if (planned_[static_cast<size_t>(i)].box.empty) continue;
      const QRect want = static_cast<Box*>(fresh.itemAt(i))->given;
      const QRect got = BoxAt(i).given;
      if (got != want)
        err << "item " << i << " at " << Text(got) << ", fresh " << Text(want) << "; ";
    }
    if (layout_.rowCount() != fresh.rowCount())
      err << layout_.rowCount() << " rows, fresh " << fresh.rowCount() << "; ";
    else
      for (int r = 0; r < fresh.rowCount(); ++r)
        if (layout_.rowRect(r) != fresh.rowRect(r)) err << "row " << r << " differs; ";
    for (int i = 0; i < fresh.count(); ++i)
      if (layout_.rowOf(layout_.itemAt(i)) != fresh.rowOf(fresh.itemAt(i)))
        err << "item " << i << " in another row; ";
    if (style_ < 4) {
      const int width = rect_.width() / 2 + 20;
      if (layout_.heightForWidth(width) != fresh.heightForWidth(width))
        err << "height for " << width << " differs; ";
    }
    return err.str();
  }

 private:
  static std::string Text(const QRect& r) {
    std::ostringstream os;
    os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return os.str();
  }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  Box& BoxAt(int i) { return *static_cast<Box*>(layout_.itemAt(i)); }

  void Insert(int at) {
    EntryTraits e;
    e.box.min = QSize(Pick(5, 20), Pick(5, 15));
    e.box.max = e.box.min + QSize(Pick(0, 120), Pick(0, 40));
    e.box.hint = QSize(Pick(10, 90), Pick(8, 40)).expandedTo(e.box.min).boundedTo(e.box.max);
    e.box.empty = Pick(0, 7) == 0;
    e.box.heightForWidth = style_ < 4 && Pick(0, 5) == 0;
    layout_.insertItem(at, new Box(e.box));
    planned_.insert(planned_.begin() + at, e);
  }

  std::mt19937 rng_;
  int style_;
  FlowLayout layout_;
  std::vector<EntryTraits> planned_;
  QRect rect_{5, 7, 300, 200};
};

TEST(FlowLayoutEdits, RandomEditsPlaceAsAFreshLayout) {
  for (int style = 0; style < 8; ++style)
    for (uint32_t seed = 1; seed <= 6; ++seed) {
      EditedFlow flow(seed * 31 + static_cast<uint32_t>(style), style);
      std::string history;
      for (int step = 0; step < 60; ++step) {
        history += flow.Step() + "; ";
        const std::string problem = flow.Compare();
        ASSERT_TRUE(problem.empty()) << "style " << style << " seed " << seed << " step " << step
                                     << ": " << problem << "\nafter: " << history;
      }
    }
}

}  // namespace
}  // namespace flow
