// Collects the per-control times of one benchmark run so that ratios can be printed from it.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Prints the usual console report and remembers, for every benchmark named
// "<family>/<case>/<N>", its wall time per iteration divided by N (ns per control). With
// repetitions, the median of the repeated runs counts.
class Recorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // ns per control of "<family>/<case>" at n, if it ran.
  std::optional<double> NsPerControl(const std::string& familyCase, size_t n) const;
  // Wall ns per iteration of "<family>/<case>" at n, if it ran.
  std::optional<double> NsPerIteration(const std::string& familyCase, size_t n) const;
  // The "<family>/<case>" names seen, in the order they first ran.
  const std::vector<std::string>& Seen() const { return order_; }

 private:
  std::optional<double> Median(const std::string& familyCase, size_t n) const;
  // Wall ns per iteration of every run of a benchmark.
  std::map<std::string, std::map<size_t, std::vector<double>>> results_;
  std::vector<std::string> order_;
};

// Formats a ratio (or "-" when a figure is missing) in a fixed-width column.
std::string Cell(std::optional<double> value, int width = 9, int precision = 2);

// A ratio of two optional figures.
std::optional<double> Ratio(std::optional<double> a, std::optional<double> b);

// Bytes the heap has handed out and not taken back (allocator overhead included).
size_t HeapBytesInUse();

}  // namespace bench
