#include "bench/support/recorder.h"

#include <malloc.h>

#include <cstdio>

namespace bench {

void Recorder::ReportRuns(const std::vector<Run>& runs) {
  benchmark::ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    const std::string& name = run.run_name.function_name;
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) continue;
    const std::string familyCase = name.substr(0, slash);
    const size_t n = std::stoull(name.substr(slash + 1));
    const double ns =
        run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    if (!results_.count(familyCase)) order_.push_back(familyCase);
    results_[familyCase][n] = {ns, ns / static_cast<double>(n)};
  }
}

std::optional<double> Recorder::NsPerControl(const std::string& familyCase, size_t n) const {
  auto f = results_.find(familyCase);
  if (f == results_.end()) return std::nullopt;
  auto r = f->second.find(n);
  if (r == f->second.end()) return std::nullopt;
  return r->second.nsPerControl;
}

std::optional<double> Recorder::NsPerIteration(const std::string& familyCase, size_t n) const {
  auto f = results_.find(familyCase);
  if (f == results_.end()) return std::nullopt;
  auto r = f->second.find(n);
  if (r == f->second.end()) return std::nullopt;
  return r->second.nsPerIteration;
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
  if (!a || !b || *b == 0) return std::nullopt;
  return *a / *b;
}

size_t HeapBytesInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

}  // namespace bench
