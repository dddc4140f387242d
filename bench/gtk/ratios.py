#!/usr/bin/env python3
"""Prints FlowView's and QListView's figures against GtkGridView's from one run of each.

Usage: ratios.py FLOWVIEW.json GRIDVIEW.json (Google Benchmark's --benchmark_out files of
flowview_bench and gridview_bench). A benchmark "<case>/<view>/<N>" counts by its median over
repetitions, or by its one run without them; times in ms.
"""
import json
import sys

CASES = [
    ("scroll", "scroll", "scroll by a page and paint"),
    ("reflowpaint", "reflowpaint", "width change and paint"),
    ("uniformpaint", "reflowpaint", "  uniform sizes"),
    ("reflow", "reflow", "width change, layout alone"),
]
UNIT = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def figures(path):
    """{(case, view, n): ms} of one benchmark output."""
    with open(path, encoding="utf-8") as f:
        runs = json.load(f)["benchmarks"]
    found, medians = {}, set()
    for run in runs:
        parts = run["run_name"].split("/")
        if len(parts) < 3 or not parts[2].isdigit():
            continue
        key = (parts[0], parts[1], int(parts[2]))
        median = run.get("run_type") == "aggregate" and run.get("aggregate_name") == "median"
        if run.get("run_type") != "iteration" and not median:
            continue
        if key in medians and not median:
            continue
        ms = run["real_time"] * UNIT[run["time_unit"]]
        if median:
            medians.add(key)
            found[key] = [ms]
        else:
            found.setdefault(key, []).append(ms)
    return {k: sorted(v)[len(v) // 2] for k, v in found.items()}


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    qt, gtk = figures(sys.argv[1]), figures(sys.argv[2])
    counts = sorted({k[2] for k in gtk})
    label = {1000: "1e3", 10000: "1e4", 100000: "1e5", 1000000: "1e6"}
    print("FlowView and QListView against GtkGridView, one X server, one run (ms; ratio = x GtkGridView)")
    print(f"{'case':<30} {'N':<4} {'FlowView':>9} {'QListView':>9} {'GtkGridView':>11} "
          f"{'Flow/Gtk':>8} {'QLV/Gtk':>8}")
    misses = []

    def cell(v, width, precision):
        return f"{v:{width}.{precision}f}" if v is not None else f"{'-':>{width}}"

    for qt_case, gtk_case, what in CASES:
        for n in counts:
            ours, lv = qt.get((qt_case, "ours", n)), qt.get((qt_case, "listview", n))
            theirs = gtk.get((gtk_case, "gtk", n))
            if ours is None and lv is None:
                continue
            r1 = ours / theirs if ours is not None and theirs else None
            r2 = lv / theirs if lv is not None and theirs else None
            print(f"{what:<30} {label.get(n, n):<4} {cell(ours, 9, 3)} {cell(lv, 9, 3)} "
                  f"{cell(theirs, 11, 3)} {cell(r1, 8, 3)} {cell(r2, 8, 3)}")
            if qt_case in ("scroll", "reflowpaint") and r1 is not None and r1 > 1.0:
                misses.append(f"{what.strip()} at {label.get(n, n)}: {r1:.3f}x GtkGridView")
    print("  GtkGridView: its change plus the frame clock's phases from update to the frame drawn")
    print("  (layout alone: to the layout phase's end); Qt: the change, a synchronous repaint and a")
    print("  round trip to the X server. Targets: FlowView <= 1.0x GtkGridView with paint.")
    print("Targets not met:", "none" if not misses else "")
    for m in misses:
        print("  " + m)


if __name__ == "__main__":
    main()
