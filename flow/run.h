// The pass's one routine as the whole pass (pass.cpp), the continued one (reflow.cpp) and the
// engine run it over either store of items (stores.h): the plan of balanced rows, the shared
// cross space, and a run that continues the last pass. Not installed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "flow/break_rule.h"
#include "flow/buffers.h"
#include "flow/item.h"
#include "flow/stores.h"

namespace flow::run {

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

  // Whether a row that starts at entry at, offset across, in a list of count entries,
  // ends the run: it starts where a row of the last pass started, at the same cross offset,
  // with nothing changed from there on, so that the same rows follow as then; or it starts at
  // or after endAt.
  bool Ends(size_t at, Wide offset, size_t count) {
    if (at < stopFrom) return false;
    const auto start = [&](size_t k) { return static_cast<ptrdiff_t>(oldRows[k].first) + shift; };
    const auto here = static_cast<ptrdiff_t>(at);
    while (matched < oldRows.size() && start(matched) < here) ++matched;
    if (matched < oldRows.size() && start(matched) == here && oldOffsets[matched] == offset) {
      stoppedAt = at;
      return true;
    }
    if (at >= endAt && at < count) {
      stoppedAt = at;
      cut = true;
      return true;
    }
    return false;
  }
};

// Where a run records its rows, and the run it continues.
struct RunOut {
  std::vector<FlowRow>* rows = nullptr;  // null: records nothing
  std::vector<int64_t>* offsets = nullptr;
  std::vector<int64_t>* thicknesses = nullptr;
  std::vector<size_t>* growers = nullptr;
  Resume* resume = nullptr;
  bool refused = false;  // set by a run over a checked store that met an entry it cannot follow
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

// Breaks, measures and places the store's items in the parameters' style (the routine of
// pass.cpp). A plain store (Store::kPlain) is run only under NarrowParams.
template <class Store>
FlowResult Run(const FlowParams& p, const Store& items, Plan plan, Spread spread, RunOut& out);

// LayOutFlow over either store: the plan, the measures the parameters ask for, and the run,
// the rows recorded in buffers when given.
template <class Store>
FlowResult Whole(const FlowParams& params, const Store& items, FlowPassBuffers* buffers);

// ReflowFlow over either store (a source of stores: From(i) is what a run from entry i reads): the
// rows of buffers' last pass kept before the edit and after the run's end, the run's own in
// between. The run may end at the first row that starts past entry through (SIZE_MAX: none);
// *placedEnd, when given, is the entry the placed rows end at (the count when every entry is
// placed).
template <class Store>
FlowResult Continue(const FlowParams& params, const Store& items, FlowPassBuffers& buffers,
                    const FlowEdit& edit, size_t through = SIZE_MAX, size_t* placedEnd = nullptr);

extern template FlowResult Run(const FlowParams&, const WideItems&, Plan, Spread, RunOut&);
extern template FlowResult Run(const FlowParams&, const NarrowItems&, Plan, Spread, RunOut&);
extern template FlowResult Run(const FlowParams&, const PlainItems&, Plan, Spread, RunOut&);
extern template FlowResult Whole(const FlowParams&, const WideItems&, FlowPassBuffers*);
extern template FlowResult Whole(const FlowParams&, const NarrowItems&, FlowPassBuffers*);
extern template FlowResult Continue(const FlowParams&, const WideItems&, FlowPassBuffers&,
                                    const FlowEdit&, size_t, size_t*);
extern template FlowResult Continue(const FlowParams&, const NarrowItems&, FlowPassBuffers&,
                                    const FlowEdit&, size_t, size_t*);
extern template FlowResult Continue(const FlowParams&, const GappedNarrowItems&, FlowPassBuffers&,
                                    const FlowEdit&, size_t, size_t*);

}  // namespace flow::run
