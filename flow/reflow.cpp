#include "flow/reflow.h"

#include <algorithm>
#include <vector>

#include "flow/break_rule.h"
#include "flow/run.h"

namespace flow {

using namespace run;

namespace run {

template <class Store>
FlowResult Continue(const FlowParams& params, const Store& items, FlowPassBuffers& buffers,
                    const FlowEdit& edit, size_t through, size_t* placedEnd) {
  FlowPassBuffers& b = buffers;
  const size_t count = items.Count();
  const std::vector<FlowRow>& old = b.rows;
  // Distributed and balanced rows depend on every row; a measure records nothing.
  const bool whole = !b.rowsValid || !(b.rowsParams == params) || params.measureOnly ||
                     params.balanced || params.distribution != rdStart || params.stretchRows ||
                     params.lastRow != LastRow::kJustified || params.maxRows > 0 || old.empty() ||
                     edit.first > count || edit.count > count - edit.first ||
                     static_cast<ptrdiff_t>(edit.count) < edit.inserted;
  const auto wholePass = [&] {
    if (placedEnd != nullptr) *placedEnd = count;
    return Whole(params, items.From(0), &buffers);
  };
  if (whole) return wholePass();
  // The first entry whose place may change: the head of the chain the edit starts in (a
  // head is tested with its whole chain), and the break before its row was decided with the
  // row before, which so runs again too.
  size_t head = edit.first;
  while (head > 0 && rule::Chains(items.Rule(head - 1))) --head;
  const auto holding = std::partition_point(old.begin(), old.end(),
                                            [head](const FlowRow& r) { return r.first <= head; });
  const size_t rowOfHead = static_cast<size_t>(holding - old.begin());  // one past
  if (rowOfHead < 2) return wholePass();
  const size_t startRow = rowOfHead - 2;

  Resume resume;
  resume.from = old[startRow].first;
  resume.crossDone = b.rowOffsets[startRow];
  resume.rowIndex = startRow;
  resume.stopFrom = edit.first + edit.count;
  resume.shift = edit.inserted;
  if (placedEnd != nullptr && through < SIZE_MAX)
    resume.endAt = std::max(through + 1, resume.stopFrom);
  // Last-pass rows that may match start past the edit.
  const size_t oldStop =
      static_cast<size_t>(static_cast<ptrdiff_t>(resume.stopFrom) - edit.inserted);
  const auto firstCandidate =
      std::partition_point(old.begin() + static_cast<ptrdiff_t>(startRow), old.end(),
                           [oldStop](const FlowRow& r) { return r.first < oldStop; });
  const size_t candidate = static_cast<size_t>(firstCandidate - old.begin());
  resume.oldRows = std::span<const FlowRow>(old).subspan(candidate);
  resume.oldOffsets = std::span<const int64_t>(b.rowOffsets).subspan(candidate);

  RunOut out;
  out.growers = &b.growers;
  out.rows = &b.freshRows;
  out.offsets = &b.freshOffsets;
  out.thicknesses = &b.freshThicknesses;
  out.resume = &resume;
  b.freshRows.clear();
  b.freshOffsets.clear();
  b.freshThicknesses.clear();
  resume.matched = 0;
  resume.stoppedAt = count;
  FlowResult r = Run(params, items.From(resume.from), {}, {}, out);

  // The rows: those before the run, the run's, and the last pass's from where it ended.
  if (placedEnd != nullptr) *placedEnd = resume.cut ? resume.stoppedAt : count;
  // A cut run is followed by none of the last pass's rows: they wait for the next run.
  const size_t kept =
      !resume.cut && resume.matched < resume.oldRows.size() && resume.stoppedAt < count
          ? candidate + resume.matched
          : old.size();
  auto splice = [&](auto& all, const auto& fresh) {
    const ptrdiff_t diff =
        static_cast<ptrdiff_t>(fresh.size()) - static_cast<ptrdiff_t>(kept - startRow);
    const auto tail = all.begin() + static_cast<ptrdiff_t>(kept);
    if (diff > 0)
      all.insert(tail, static_cast<size_t>(diff), {});
    else if (diff < 0)
      all.erase(tail + diff, tail);
    std::copy(fresh.begin(), fresh.end(), all.begin() + static_cast<ptrdiff_t>(startRow));
  };
  const size_t reusedFrom = startRow + b.freshRows.size();
  splice(b.rows, b.freshRows);
  splice(b.rowOffsets, b.freshOffsets);
  splice(b.rowThicknesses, b.freshThicknesses);
  if (edit.inserted != 0)
    for (size_t k = reusedFrom; k < b.rows.size(); ++k) {
      b.rows[k].first =
          static_cast<size_t>(static_cast<ptrdiff_t>(b.rows[k].first) + edit.inserted);
      b.rows[k].last = static_cast<size_t>(static_cast<ptrdiff_t>(b.rows[k].last) + edit.inserted);
    }
  b.rowsValid = true;

  const size_t rowCount = b.rows.size();
  r.rowCount = rowCount;
  r.crossExtent = rowCount == 0 ? 0 : b.rowOffsets.back() + b.rowThicknesses.back();
  return r;
}

template FlowResult Continue(const FlowParams&, const WideItems&, FlowPassBuffers&, const FlowEdit&,
                             size_t, size_t*);
template FlowResult Continue(const FlowParams&, const GappedNarrowItems&, FlowPassBuffers&,
                             const FlowEdit&, size_t, size_t*);
template FlowResult Continue(const FlowParams&, const NarrowItems&, FlowPassBuffers&,
                             const FlowEdit&, size_t, size_t*);

}  // namespace run

FlowResult ReflowFlow(const FlowParams& params, std::span<FlowItem> items, FlowPassBuffers& buffers,
                      const FlowEdit& edit) {
  return Continue(params, WideItems{items}, buffers, edit);
}

}  // namespace flow
