// The pass's routine as the whole pass (pass.cpp) and the incremental one (reflow.cpp) both run
// it: the plan of balanced rows, the shared cross space, and a run that continues the last pass.
// Not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "flow/break_rule.h"
#include "flow/item.h"
#include "flow/pass.h"
#include "flow/reflow.h"

namespace flow::run {

using rule::Wide;

struct Plan {
  const size_t* next = nullptr;  // list index of the next row start, or nullptr for greedy
  const size_t* end = nullptr;
};

// Distribution of free cross space: rows' count and the free space, when it is shared.
struct Spread {
  TFlowJustify rule = fjStart;
  Wide free = 0;
  Wide rows = 0;
  // The main extent the last allowed row (FlowParams::maxRows) leaves free, when items are cut.
  Wide reserve = 0;
};

// A run that continues the last pass from one of its rows and may end at a later one.
struct Resume {
  size_t from = 0;                      // the placed item the first row run starts with
  Wide crossDone = 0;                   // that row's cross offset
  size_t rowIndex = 0;                  // and index
  size_t stopFrom = 0;                  // rows starting at or after this entry may end the run
  std::span<const FlowRow> oldRows;     // the last pass's rows that may match, in order
  std::span<const int64_t> oldOffsets;  // and their cross offsets
  ptrdiff_t shift = 0;                  // an entry past the edit has its last-pass index plus shift
  size_t endAt = SIZE_MAX;              // a row starting at or after this entry ends the run
                                        // unmatched: the entries from there on stay unplaced
  // Out: the index in oldRows of the row the run ended at, or oldRows.size() for none; the
  // entry it starts at.
  size_t matched = 0, stoppedAt = 0;
  bool cut = false;  // the run ended at endAt
};

// Where a run records its rows, and the run it continues.
struct RunOut {
  std::vector<FlowRow>* rows = nullptr;  // null: records nothing
  std::vector<int64_t>* offsets = nullptr;
  std::vector<int64_t>* thicknesses = nullptr;
  std::vector<size_t>* growers = nullptr;
  Resume* resume = nullptr;
};

// Points out at b's growers and rows, the rows cleared and marked as those of params.
inline void RecordInto(RunOut& out, FlowPassBuffers& b, const FlowParams& params) {
  out.growers = &b.growers;
  out.rows = &b.rows;
  out.offsets = &b.rowOffsets;
  out.thicknesses = &b.rowThicknesses;
  b.rows.clear();
  b.rowOffsets.clear();
  b.rowThicknesses.clear();
  b.rowsParams = params;
  b.rowsValid = true;
}

// Breaks, measures and places the items in the parameters' style (the routine of pass.cpp).
FlowResult Run(const FlowParams& p, std::span<FlowItem> items, Plan plan, Spread spread,
               RunOut& out);

// What Continue asks of the items it continues a pass over: an entry's rule, a run of the
// routine that continues the last pass (out.resume set), and a whole pass.
struct ContinueHooks {
  std::function<TWrapAfter(size_t)> wrapAt;
  std::function<FlowResult(RunOut&)> run;
  std::function<FlowResult()> whole;
  // Set: the run may end at the first row that starts past entry placeThrough, and *placedEnd
  // is the entry the placed rows end at (count when every entry is placed).
  size_t placeThrough = SIZE_MAX;
  size_t* placedEnd = nullptr;
};

// ReflowFlow over any store of count items: the rows of buffers' last pass kept before the
// edit and after the run's end, the run's own in between.
FlowResult Continue(const FlowParams& params, size_t count, FlowPassBuffers& buffers,
                    const FlowEdit& edit, const ContinueHooks& hooks);

// ReflowFlow that may end at the first row starting past entry through, as ContinueHooks's
// placeThrough; *placedEnd is where the placed rows end.
FlowResult ReflowThrough(const FlowParams& params, std::span<FlowItem> items,
                         FlowPassBuffers& buffers, const FlowEdit& edit, size_t through,
                         size_t* placedEnd);

}  // namespace flow::run
