/*
 * Files each reported time under its benchmark name and count, then answers queries with medians.
 * Missing figures travel as empty optionals through the ratio to the printed cell, so callers need
 * no checks of their own.
 */
#include "bench/support/recorder.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>

namespace bench {

void Recorder::ReportRuns(const std::vector<Run>& runs) {
  benchmark::ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    // With repetitions, the median aggregate stands for its runs (and may come alone).
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type != Run::RT_Iteration && !median) continue;
    const std::string& name = run.run_name.function_name;
    // The last slash splits off the count: "a/b/1000" becomes "a/b" and 1000. A non-numeric tail
    // makes stoull throw.
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string familyCase = name.substr(0, slash);
    const size_t n = std::stoull(name.substr(slash + 1));
    // The multiplier is units per second, so 2.5 us gives 2.5 * 1e9 / 1e6 = 2500 ns.
    const double ns =
        run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    // Must precede the indexing below, which creates the entry and would hide a first sighting.
    if (!results_.count(familyCase)) order_.push_back(familyCase);
    std::vector<double>& samples = results_[familyCase][n];
    // Drops the single runs, leaving the aggregate as the only sample.
    if (median) samples.clear();
    samples.push_back(ns);
  }
}

std::optional<double> Recorder::Median(const std::string& familyCase, size_t n) const {
  auto f = results_.find(familyCase);
  if (f == results_.end()) return std::nullopt;
  auto r = f->second.find(n);
  if (r == f->second.end() || r->second.empty()) return std::nullopt;
  std::vector<double> v = r->second;
  std::sort(v.begin(), v.end());
  const size_t k = v.size();
  // An even count averages the middle two: 1, 2, 3, 10 gives 2.5.
  return k % 2 == 1 ? v[k / 2] : (v[k / 2 - 1] + v[k / 2]) / 2;
}

std::optional<double> Recorder::NsPerControl(const std::string& familyCase, size_t n) const {
  const auto ns = Median(familyCase, n);
  if (!ns) return std::nullopt;
  return *ns / static_cast<double>(n);
}

std::optional<double> Recorder::NsPerIteration(const std::string& familyCase, size_t n) const {
  return Median(familyCase, n);
}

std::string Cell(std::optional<double> value, int width, int precision) {
  char buf[64];
  if (value)
    std::snprintf(buf, sizeof buf, "%*.*f", width, precision, *value);
  else
    std::snprintf(buf, sizeof buf, "%*s", width, "-");
  return buf;
}

std::optional<double> Ratio(std::optional<double> a, std::optional<double> b) {
  // A zero divisor counts as missing, so Cell prints "-".
  if (!a || !b || *b == 0) return std::nullopt;
  return *a / *b;
}

size_t HeapBytesInUse() {
  const struct mallinfo2 m = mallinfo2();
  // Large blocks obtained through mmap are counted apart from the arenas, so both fields are
  // needed.
  return m.uordblks + m.hblkhd;
}

}  // namespace bench
