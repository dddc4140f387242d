// The two references every headless figure is compared with, run in the same binary.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/controls/control.h"

namespace bench {

// The floor: one tight loop over plain arrays of widths and heights, with the flow's break
// test (a non-empty row breaks when the next control's far edge reaches the right edge).
struct FloorPass {
  std::vector<int32_t> width, height;  // inputs
  std::vector<int32_t> left, top;      // results
  void Run(int32_t right);
};

// Qt's example flow layout's loop, over plain rectangles instead of layout items: each item
// has its size hint and receives its geometry, the break test being the example's (the next
// item's right edge past the area's right edge, on a row that has some height).
struct RectFlowLoop {
  struct Item {
    int32_t hintWidth, hintHeight;     // inputs
    int32_t left, top, width, height;  // the geometry set
  };
  std::vector<Item> items;
  void Run(int32_t right);
};

// The plain way a general-purpose flow layout is usually written: the layout keeps its own
// list of polymorphic items, one per child; a pass asks each item for its size through a
// virtual call and computes the rectangles into a vector.
class SimpleFlowLayout {
 public:
  struct Size {
    int32_t width, height;
  };
  struct Rect {
    int32_t left, top, width, height;
  };
  class Item {
   public:
    virtual ~Item() = default;
    virtual Size SizeHint() const = 0;
  };
  // The item of one child control; it reads the control's size on every call. Defined in its
  // own file so that the pass cannot see (and devirtualise) the one implementation.
  static std::unique_ptr<Item> MakeControlItem(tk::TControl* control);

  void AddControl(tk::TControl* control);
  size_t Count() const { return items_.size(); }
  // Rectangles of every item in an area of the given width.
  std::vector<Rect> Run(int32_t right) const;

 private:
  std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace bench
