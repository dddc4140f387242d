// A placed flow as the faces that show one ask it: its style, the items placed with their rows,
// each item's box, the rows meeting a span across and the item at a point; a face that places
// in parts places more as it is asked on. Two implementations: the engine's rows
// (EnginePlacement), and a flow of equal items that holds no item (UniformPlacement). A view
// chooses one per pass and asks it without caring which.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "flow/engine.h"
#include "flow/uniform.h"

namespace flow {

// A box in the flow's own coordinates, 64-bit (an item's place and its grown size).
struct FlowBox {
  int64_t left = 0, top = 0, width = 0, height = 0;
};

class FlowPlacement {
 public:
  virtual ~FlowPlacement() = default;
  virtual TFlowStyle Style() const = 0;
  // Items [0, Count()) are placed with their rows (a continued pass may leave a tail for later).
  virtual size_t Count() const = 0;
  // Places the items through i (SIZE_MAX: every one) if more can be placed; whether item i is
  // placed now.
  virtual bool Reach(size_t i) { return i < Count(); }
  // Places the rows through row r whole if more can be placed; whether row r exists.
  virtual bool ReachRow(size_t r) { return r < RowCount(); }
  virtual bool Unfinished() const = 0;
  virtual size_t RowCount() const = 0;
  virtual FlowRow Row(size_t r) const = 0;
  // The row of a placed item; -1 for one that is not placed or takes no place (hidden).
  virtual ptrdiff_t RowOf(size_t i) const = 0;
  // Item i (< Count()) with its place and grown size, and its box.
  virtual FlowItem Item(size_t i) const = 0;
  virtual FlowBox Box(size_t i) const {
    const FlowItem it = Item(i);
    return {it.left, it.top, it.PlacedWidth(Style()), it.PlacedHeight(Style())};
  }
  // The box, each edge kept within the int range.
  flow::Rect Rect(size_t i) const {
    const FlowBox b = Box(i);
    return {Saturate32(b.left), Saturate32(b.top), Saturate32(b.left + b.width),
            Saturate32(b.top + b.height)};
  }
  // Whether placed item i takes a place.
  virtual bool Shown(size_t i) const = 0;
  // The placed rows' extent across, and the widest finished row's along.
  virtual int64_t CrossExtent() const = 0;
  virtual int64_t MainExtent() const = 0;
  // The extent across that a scroll range covers: while a tail waits, the finished flow's
  // (the tail moves by about the edit).
  virtual int64_t ScrollCross() const { return CrossExtent(); }
  // The rows whose cross span meets [from, to), as [first, end).
  virtual std::pair<size_t, size_t> RowsMeeting(int64_t from, int64_t to) const = 0;
  virtual std::optional<size_t> ItemAt(int64_t x, int64_t y) const = 0;
};

// The engine's last pass. A face that asks the engine's items of a model in parts places more
// as it is asked on (Reach, ReachRow); a face that shows its own places answers with its own
// boxes.
class EnginePlacement : public FlowPlacement {
 public:
  explicit EnginePlacement(FlowEngine& engine) : engine_(&engine) { Settle(); }

  // Places the items through item through (every item: SIZE_MAX), as FlowEngine::place.
  FlowResult Place(const FlowParams& params, size_t through) {
    heldAtPass_ = engine_->count();
    const FlowResult r = engine_->place(params, through);
    Settle();
    return r;
  }
  // The items the engine holds more than at the last pass.
  size_t AddedSincePass() const {
    return engine_->count() > heldAtPass_ ? engine_->count() - heldAtPass_ : 0;
  }

  TFlowStyle Style() const override { return engine_->lastParams().style; }
  size_t Count() const override { return engine_->placedCount(); }
  bool Unfinished() const override { return engine_->placedCount() < engine_->count(); }
  size_t RowCount() const override { return engine_->rowCount(); }
  FlowRow Row(size_t r) const override { return engine_->row(r); }
  ptrdiff_t RowOf(size_t i) const override { return engine_->rowOf(i); }
  FlowItem Item(size_t i) const override { return engine_->item(i); }
  bool Shown(size_t i) const override { return engine_->kind(i) == ItemKind::kPlaced; }
  int64_t CrossExtent() const override {
    if (!Unfinished()) return engine_->lastResult().crossExtent;
    const size_t rows = engine_->rowCount();
    if (rows == 0) return 0;
    const flow::Rect& b = engine_->row(rows - 1).bounds;
    const flow::Rect& a = engine_->row(0).bounds;
    return IsRowStyle(engine_->lastParams().style)
               ? std::max<int64_t>(b.bottom, a.bottom) - std::min<int64_t>(a.top, b.top)
               : std::max<int64_t>(b.right, a.right) - std::min<int64_t>(a.left, b.left);
  }
  int64_t MainExtent() const override { return mainExtent_; }
  int64_t ScrollCross() const override {
    return Unfinished() ? std::max(finishedCross_, CrossExtent()) : CrossExtent();
  }
  std::pair<size_t, size_t> RowsMeeting(int64_t from, int64_t to) const override {
    const int32_t a = Saturate32(from), b = Saturate32(to);
    const bool rows = IsRowStyle(engine_->lastParams().style);
    return engine_->rowsMeeting(rows ? flow::Rect{INT32_MIN, a, INT32_MAX, b}
                                     : flow::Rect{a, INT32_MIN, b, INT32_MAX});
  }
  std::optional<size_t> ItemAt(int64_t x, int64_t y) const override {
    const ptrdiff_t i = engine_->itemAt({Saturate32(x), Saturate32(y)});
    return i < 0 ? std::nullopt : std::optional<size_t>(static_cast<size_t>(i));
  }

 protected:
  const FlowEngine& Engine() const { return *engine_; }

 private:
  // A finished flow's extents; while a tail waits they stay the last finished flow's.
  void Settle() {
    if (Unfinished()) return;
    const bool rows = IsRowStyle(engine_->lastParams().style);
    mainExtent_ = 0;
    for (size_t r = 0; r < engine_->rowCount(); ++r) {
      const flow::Rect& bounds = engine_->row(r).bounds;
      mainExtent_ = std::max(mainExtent_, rows ? bounds.Width() : bounds.Height());
    }
    finishedCross_ = CrossExtent();
  }

  FlowEngine* engine_;
  int64_t mainExtent_ = 0, finishedCross_ = 0;
  size_t heldAtPass_ = 0;
};

// Copies of one item, placed without holding any.
class UniformPlacement final : public FlowPlacement {
 public:
  // Whether the copies could be placed so (UniformFlow::Place); else the engine places them.
  bool Place(const FlowParams& params, const FlowItem& item, size_t count) {
    style_ = params.style;
    return flow_.Place(params, item, count);
  }

  TFlowStyle Style() const override { return style_; }
  size_t Count() const override { return flow_.Count(); }
  bool Unfinished() const override { return false; }
  size_t RowCount() const override { return flow_.RowCount(); }
  FlowRow Row(size_t r) const override { return flow_.Row(r); }
  ptrdiff_t RowOf(size_t i) const override {
    return i < flow_.Count() ? static_cast<ptrdiff_t>(flow_.RowOf(i)) : -1;
  }
  FlowItem Item(size_t i) const override { return flow_.Item(i); }
  bool Shown(size_t) const override { return true; }
  int64_t CrossExtent() const override { return flow_.CrossExtent(); }
  int64_t MainExtent() const override { return flow_.MainExtent(); }
  std::pair<size_t, size_t> RowsMeeting(int64_t from, int64_t to) const override {
    return flow_.RowsMeeting(from, to);
  }
  std::optional<size_t> ItemAt(int64_t x, int64_t y) const override { return flow_.ItemAt(x, y); }

 private:
  UniformFlow flow_;
  TFlowStyle style_ = fsLeftRightTopBottom;
};

}  // namespace flow
