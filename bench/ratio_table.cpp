/*
 * Turns the recorder's timings and the memory figures into printed tables, and checks part of them
 * against fixed limits. PrintRatioTable looks up each timing by a family/name key and a count,
 * divides it by the matching reference, and prints the result section by section: passes,
 * references, set-up, scale, memory. All sections share one list of misses, which each check
 * appends to and which is printed last. The file-local helpers choose the reference, the rule
 * group and the short count label for a case.
 */
#include "bench/ratio_table.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace {

// The references a pass case is compared with: its own size distribution's.
std::string Sizes(const std::string& name) {
  // Every name but "random" falls back to uniform, so "avoid" and "forbid" are divided by
  // floor/uniform and simple/uniform.
  return name == "random" ? "random" : "uniform";
}

// These cases are held to a limit against pass/uniform at the same count, not to the floor and
// simple limits.
bool IsChain(const std::string& name) {
  return name == "avoid" || name == "forbid";
}
// Only these two names are checked against the floor, the simple layout and their own growth; a
// pass case in neither group is printed without a check.
bool HasTargets(const std::string& name) {
  return name == "uniform" || name == "random";
}

std::string Label(size_t n) {
  switch (n) {
    case 100:
      return "1e2";
    case 1'000:
      return "1e3";
    case 10'000:
      return "1e4";
    case 100'000:
      return "1e5";
    case 1'000'000:
      return "1e6";
  }
  // A count outside the powers above is printed in full, so 500 gives "500".
  return std::to_string(n);
}

}  // namespace

void PrintRatioTable(const Recorder& r, const MemoryFigures& memory) {
  std::vector<std::string> misses;
  // Takes the measured value and the target as text; the caller has already decided that the
  // target is missed. snprintf cuts an overlong line to the buffer.
  auto miss = [&](const std::string& what, double value, const char* target) {
    char buf[200];
    std::snprintf(buf, sizeof buf, "%s: %.2f (target %s)", what.c_str(), value, target);
    misses.push_back(buf);
  };

  std::printf("\nHeadless pass, one run (ns per control; ratios of ns per control)\n");
  std::printf("  pass: the whole pass placing every control again, nothing to move\n");
  std::printf("  relayout: a re-layout request at the same size with nothing changed\n");
  std::printf("  resize: the panel narrowed and widened in turn, moving nearly every control\n");
  std::printf("%-16s %4s %9s %9s %9s %9s %9s %9s\n", "case", "N", "ns/ctl", "/floor", "/simple",
              "simple/us", "growth", "/uniform");
  for (const std::string& fc : r.Seen()) {
    // "pass/avoid" splits into "pass" and "avoid". Without a slash, npos + 1 wraps to 0 and both
    // parts are the whole string.
    const size_t slash = fc.find('/');
    const std::string family = fc.substr(0, slash), name = fc.substr(slash + 1);
    if (family != "pass" && family != "resize" && family != "relayout") continue;
    const std::string refs = Sizes(name);
    for (size_t n : kCounts) {
      const auto ns = r.NsPerControl(fc, n);
      // A count with no figure for this case gets no row.
      if (!ns) continue;
      const auto toFloor = Ratio(ns, r.NsPerControl("floor/" + refs, n));
      const auto toSimple = Ratio(ns, r.NsPerControl("simple/" + refs, n));
      // The base is the figure at 1'000, not at the smallest count, so the row for 100 is also
      // relative to 1'000.
      const auto growth = Ratio(ns, r.NsPerControl(fc, 1'000));
      const auto toUniform =
          family == "pass" ? Ratio(ns, r.NsPerControl("pass/uniform", n)) : std::nullopt;
      // Dropping five characters removes "pass/", so pass cases print as "avoid", while the others
      // keep their family, as in "resize/uniform".
      std::printf("%-16s %4s %s %s %s %s %s %s\n", fc.substr(family == "pass" ? 5 : 0).c_str(),
                  Label(n).c_str(), Cell(ns).c_str(), Cell(toFloor).c_str(), Cell(toSimple).c_str(),
                  Cell(Ratio(1.0, toSimple)).c_str(), Cell(growth).c_str(),
                  Cell(toUniform).c_str());
      // Resize and relayout rows are informative only; the checks below apply to whole passes.
      if (family != "pass") continue;
      const std::string at = name + " at " + Label(n);
      if (HasTargets(name)) {
        // The floor limit is 3 up to 10'000 controls and 6 at 1'000'000; at 100'000 the ratio is
        // printed but not checked.
        if (n <= 10'000 && toFloor && *toFloor > 3) miss(at + ", ours / floor", *toFloor, "<= 3");
        if (n == 1'000'000 && toFloor && *toFloor > 6)
          miss(at + ", ours / floor", *toFloor, "<= 6");
        // toSimple is ours / simple, so the target of simple / ours >= 3 is tested inverted: 0.4 *
        // 3 = 1.2 exceeds 1 and is reported as 2.50, while 0.25 * 3 = 0.75 passes.
        if (toSimple && *toSimple * 3 > 1) miss(at + ", simple / ours", 1 / *toSimple, ">= 3");
        if (n == 1'000'000 && growth && *growth > 2)
          miss(at + ", ns per control 1e6 / 1e3", *growth, "<= 2");
      }
      if (IsChain(name) && toUniform && *toUniform > 2)
        miss(at + ", chain / uniform", *toUniform, "<= 2");
    }
  }

  std::printf("\nReferences\n%-16s %4s %9s %9s\n", "case", "N", "ns/ctl", "growth");
  for (const char* fc : {"floor/uniform", "floor/random", "simple/uniform", "simple/random"}) {
    for (size_t n : kCounts) {
      const auto ns = r.NsPerControl(fc, n);
      if (!ns) continue;
      std::printf("%-16s %4s %s %s\n", fc, Label(n).c_str(), Cell(ns).c_str(),
                  Cell(Ratio(ns, r.NsPerControl(fc, 1'000))).c_str());
    }
  }

  // Linear work keeps ns per control flat from one count to the next; a quadratic step shows
  // as a tenfold rise per decade.
  std::printf(
      "\nSet-up and tear-down of a panel of N buttons, one by one (uniform: each\n"
      "button parented to the panel; stored: each named by a new list entry)\n");
  std::printf("%-16s %4s %9s %9s %9s\n", "case", "N", "ns/ctl", "growth", "/decade");
  for (const char* fc : {"setup/uniform", "teardown/uniform", "setup/stored", "teardown/stored"}) {
    for (size_t n : kCounts) {
      const auto ns = r.NsPerControl(fc, n);
      if (!ns) continue;
      // The counts rise tenfold, so n / 10 is the previous one: 1'000 is compared with 100. The
      // first count has no predecessor and gets no ratio.
      const auto decade =
          n > kCounts.front() ? Ratio(ns, r.NsPerControl(fc, n / 10)) : std::nullopt;
      std::printf("%-16s %4s %s %s %s\n", fc, Label(n).c_str(), Cell(ns).c_str(),
                  Cell(Ratio(ns, r.NsPerControl(fc, 1'000))).c_str(), Cell(decade).c_str());
    }
  }

  std::printf(
      "\nScale (ratios of time, one run)\n"
      "  edit: one control's width changed through the model (last; middle within its row;\n"
      "  middle so wide that every later row shifts), one button appended to the panel and freed\n"
      "  (appendmodel), or one item appended to the pure pass's items and removed (append); the\n"
      "  pass that follows continues the last (reflow) or is whole\n");
  std::printf("%-34s %4s %9s %9s\n", "case", "N", "ratio", "target");
  // Prints one ratio and records a miss when it exists and is strictly above limit. The target
  // text is only shown, so it has to be kept in step with the number passed as limit.
  auto row = [&](const std::string& what, size_t n, std::optional<double> ratio, const char* target,
                 double limit) {
    std::printf("%-34s %4s %s %9s\n", what.c_str(), Label(n).c_str(), Cell(ratio).c_str(), target);
    if (ratio && *ratio > limit) miss(what + " at " + Label(n), *ratio, target);
  };
  // The limit is the largest allowed reflow / whole time. The shift case gets 0.6 instead of 0.01
  // because its edit moves every later row.
  const std::pair<const char*, double> edits[] = {
      {"last", 0.01}, {"middle", 0.01}, {"shift", 0.6}, {"appendmodel", 0.01}, {"append", 0.01}};
  for (size_t n : {size_t{10'000}, size_t{100'000}}) {
    for (const auto& [edit, limit] : edits) {
      const std::string e = std::string("edit/") + edit;
      char target[16];
      std::snprintf(target, sizeof target, "<= %g", limit);
      // Only 100'000 is scored. At 10'000 the row shows "-" as its target, and the limit of 1e300
      // keeps it out of the misses.
      const bool scored = n == 100'000;
      row(std::string(edit) + ": reflow / whole", n,
          Ratio(r.NsPerIteration(e + "/reflow", n), r.NsPerIteration(e + "/whole", n)),
          scored ? target : "-", scored ? limit : 1e300);
    }
  }
  for (const char* sizes : {"uniform", "random"})
    for (size_t n : kCounts) {
      // Starts at 1'000, leaving out the count of 100.
      if (n < 1'000) continue;
      const std::string s(sizes);
      row("pass " + s + ": ours / Qt example loop", n,
          Ratio(r.NsPerControl("pass/" + s, n), r.NsPerControl("qtloop/" + s, n)), "<= 1.0", 1.0);
    }
  for (const char* sizes : {"uniform", "random"})
    for (size_t n : kCounts) {
      if (n < 1'000) continue;
      const std::string s(sizes);
      row("engine " + s + ": ours / Qt example loop", n,
          Ratio(r.NsPerControl("engine/" + s, n), r.NsPerControl("qtloop/" + s, n)), "<= 1.0", 1.0);
      // The engine is held to 2 times the floor, tighter than the 2.5 allowed for the whole
      // uniform pass further down.
      row("engine " + s + ": ours / floor", n,
          Ratio(r.NsPerControl("engine/" + s, n), r.NsPerControl("floor/" + s, n)), "<= 2", 2);
      row("LayOutFlow " + s + " / engine", n,
          Ratio(r.NsPerControl("pure/" + s, n), r.NsPerControl("engine/" + s, n)), "<= 1.2", 1.2);
    }
  for (size_t n : kCounts) {
    if (n < 1'000) continue;
    row("pass uniform: ours / floor", n,
        Ratio(r.NsPerControl("pass/uniform", n), r.NsPerControl("floor/uniform", n)), "<= 2.5",
        2.5);
  }
  row("apply: model moves (resize) / pass", 100'000,
      Ratio(r.NsPerControl("resize/uniform", 100'000), r.NsPerControl("pass/uniform", 100'000)),
      "<= 5", 5);

  // Here 1e6 is both the count and the divisor from nanoseconds to milliseconds: 40'000 ns prints
  // as 0.0400 and meets the 0.05 limit. This is an absolute time, so it bypasses row, which
  // handles ratios.
  if (const auto insert = r.NsPerIteration("engine/insert", 1'000'000)) {
    std::printf("%-34s %4s %9.4f %9s\n", "engine: insert one in the middle, ms", "1e6",
                *insert / 1e6, "<= 0.05");
    if (*insert / 1e6 > 0.05) miss("engine insert at 1e6", *insert / 1e6, "<= 0.05 ms");
  }

  std::printf("\nMemory\n");
  std::printf("  heap bytes per headless control (panel of %zu buttons, after a pass): %.1f\n",
              memory.count, memory.bytesPerControl);
  std::printf("  of which objects: button %zu, list entry %zu, pass record %zu\n",
              memory.buttonBytes, memory.entryBytes, memory.itemBytes);
  if (memory.entryBytes > 48)
    miss("list entry bytes", static_cast<double>(memory.entryBytes), "<= 48");

  // Misses appear in the order they were found. A case that was not measured adds none, so "none"
  // speaks only for the figures present.
  std::printf("\nTargets not met: %s\n", misses.empty() ? "none" : "");
  for (const std::string& m : misses) std::printf("  %s\n", m.c_str());
}

}  // namespace bench
