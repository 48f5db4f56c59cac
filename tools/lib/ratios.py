#!/usr/bin/env python3
"""Prints the ratio of each benchmark to its baseline, one line each:

    <name>: <ratio>x (target <= <target>x)

with " MISSED" after a line whose ratio is above its target, or which could
not be measured. It is a report: it exits 0 whatever the ratios are.

Reads the files named on the command line (directories are searched for
files), telling their kind from their content:
  - Google Benchmark JSON (--benchmark_format=json or --benchmark_out): the
    fastest repetition's CPU time, or the median aggregate when the file
    holds aggregates only;
  - hyperfine JSON (--export-json): the median of each command, under its
    name (-n/--command-name) or its command line; files of one stem
    ("startup.1.json", "startup.2.json", ...) pool their runs, so that
    commands timed in alternating rounds are each represented by the median
    of all their runs;
  - ratios measured elsewhere, as JSON (a list of {"name", "ratio",
    "target"} objects, or such a list under "ratios"), or as text lines
    "<name> <ratio> <target>" (blank lines and "#" comments are skipped;
    the name may hold spaces, the last two words are the numbers).

A measurement is known by the stem of its file (the executable's name for
Google Benchmark, e.g. "measure_bench") and its benchmark name. To report a
new ratio, append a row to RATIOS.
"""

import json
import math
import os
import statistics
import sys
from dataclasses import dataclass


@dataclass(frozen=True)
class Ratio:
    name: str  # what the printed line is called
    source: str  # stem of the result file, e.g. "measure_bench"
    benchmark: str  # the measured benchmark
    baseline: str  # the benchmark it is divided by, from the same file
    target: float  # the ratio it should not exceed


# A hyperfine result file "startup.json" with commands named "velmora" and
# "baseline" takes a row Ratio("Start-up", "startup", "velmora", "baseline",
# 1.3), as below.
KEYSTROKE_LINE_1 = "BM_Keystroke/lines:6/line:0"
KEYSTROKE_LINE_10000 = "BM_Keystroke/lines:10000/line:9999"
KEYSTROKE_COMPARING_LINE_1 = "BM_KeystrokeCompareScales/lines:6/line:0"
KEYSTROKE_COMPARING_LINE_10000 = "BM_KeystrokeCompareScales/lines:10000/line:9999"
RATIOS = [
    Ratio("Round3Dec", "measure_bench", "BM_Round3Dec", "BM_Round3DecBaseline", 2),
    Ratio("readMeasure", "measure_bench", "BM_ReadMeasure", "BM_FromCharsBaseline", 2),
    Ratio("readLeadingNumber", "measure_bench", "BM_ReadLeadingNumber", "BM_FromCharsBaseline", 2),
    # velmora --convert of 1,000,000 lines, file to file, against the same
    # reads, conversions and Round3Dec calls on texts in memory. The
    # conversion's CPU time includes the kernel's copies of the bytes read
    # and written and the replacing of the old output (about a seventh of it
    # here), and the check that every source is a number that converts within
    # range. The fsync that has the output on disk before it replaces the old
    # file adds wall time (about 60 ms here) but little CPU time of the
    # process, as the kernel's own threads write most pages back.
    Ratio("--convert of 1,000,000 lines", "sheet_bench", "BM_ConvertFile",
          "BM_ConvertFileBaseline", 2),
    # One keystroke in a numeric box: its change event converts and writes
    # the line and the status bar, against setting the five texts of a line
    # on plain QLineEdits.
    Ratio("Keystroke at line 1", "window_bench", KEYSTROKE_LINE_1, "BM_KeystrokeBaseline", 1.3),
    Ratio("Keystroke at line 10,000", "window_bench", KEYSTROKE_LINE_10000,
          "BM_KeystrokeBaseline", 1.3),
    Ratio("Keystroke, line 10,000 against line 1", "window_bench", KEYSTROKE_LINE_10000,
          KEYSTROKE_LINE_1, 1.1),
    # The same with the repaint that follows each keystroke.
    Ratio("Keystroke with repaint, line 10,000 against line 1", "window_bench",
          "BM_KeystrokeWithRepaint/lines:10000/line:9999",
          "BM_KeystrokeWithRepaint/lines:6/line:0", 1.1),
    # The same keystroke with the Compare Scales panel open, which is told of
    # the line's new lengths as well. Each keystroke is also a step of the
    # undo stack (merged into the typing before it), with the panel open or
    # not.
    Ratio("Keystroke at line 1, journal on", "window_bench",
          "BM_KeystrokeJournal/lines:6/line:0", "BM_KeystrokeBaseline", 1.3),
    Ratio("Keystroke at line 10,000, journal on", "window_bench",
          "BM_KeystrokeJournal/lines:10000/line:9999", "BM_KeystrokeBaseline", 1.3),
    Ratio("Keystroke at line 1, Compare Scales open", "window_bench",
          KEYSTROKE_COMPARING_LINE_1, "BM_KeystrokeBaseline", 1.3),
    Ratio("Keystroke at line 10,000, Compare Scales open", "window_bench",
          KEYSTROKE_COMPARING_LINE_10000, "BM_KeystrokeBaseline", 1.3),
    # "Add Line" per click, against six plain QLineEdits created and placed
    # in a sheet holding as many lines, and against itself at 10 lines.
    Ratio("Add Line at 10 lines", "window_bench", "BM_AddLine/lines:10",
          "BM_AddLineBaseline/lines:10", 1.5),
    Ratio("Add Line at 1,000 lines", "window_bench", "BM_AddLine/lines:1000",
          "BM_AddLineBaseline/lines:1000", 1.5),
    Ratio("Add Line at 10,000 lines", "window_bench", "BM_AddLine/lines:10000",
          "BM_AddLineBaseline/lines:10000", 1.5),
    Ratio("Add Line, 10,000 lines against 10", "window_bench", "BM_AddLine/lines:10000",
          "BM_AddLine/lines:10", 1.3),
    Ratio("Add Line with repaint, 10,000 lines against 10", "window_bench",
          "BM_AddLineWithRepaint/lines:10000", "BM_AddLineWithRepaint/lines:10", 1.3),
    # "Clear All" on 10,000 lines, every 20th filled, against emptying the
    # text of all 60,000 boxes directly; then with every line already empty.
    Ratio("Clear All on 10,000 lines", "window_bench", "BM_ClearAll/filled_every:20",
          "BM_ClearAllBaseline/filled_every:20", 1.5),
    Ratio("Clear All on 10,000 empty lines", "window_bench", "BM_ClearAll/filled_every:0",
          "BM_ClearAllBaseline/filled_every:0", 1.5),
    # The same with its repaint, every 20th line filled: ten times the lines
    # should take at most 13 times as long.
    Ratio("Clear All with repaint, 10,000 lines against 1,000", "window_bench",
          "BM_ClearAllWithRepaint/lines:10000", "BM_ClearAllWithRepaint/lines:1000", 13),
    # Sheet > Open of a 10,000-line file into a new window, against making
    # the same lines by hand: "Add Line" and each source typed with setText.
    Ratio("Open a 10,000-line sheet", "window_bench", "BM_OpenSheet/iterations:1/repeats:5",
          "BM_OpenSheetBaseline/iterations:1/repeats:5", 1.3),
    # Page Down and its repaint on a sheet of 32,767 lines, the most a sheet
    # holds, from line 30,000 against from line 1.
    Ratio("Page Down at line 30,000 against line 1", "window_bench",
          "BM_PageDownWithRepaint/lines:32767/line:29999",
          "BM_PageDownWithRepaint/lines:32767/line:0", 1.2),
    # Whole processes timed by hyperfine: velmora until its first paint,
    # against a bare Qt window with one QLineEdit; and velmora opening a
    # sheet named on the command line, until its first paint, 32,767 lines
    # against 64.
    Ratio("Start-up", "startup", "velmora", "baseline", 1.3),
    Ratio("Open 32,767 lines against 64 (until painted)", "open", "lines-32767", "lines-64", 2),
]

# Seconds per unit of Google Benchmark's time_unit.
UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def google_benchmark_times(data):
    """Seconds of CPU time per iteration for each run name: the fastest
    repetition when the file holds them, else the median aggregate. Other
    work on the machine only ever adds time, so the fastest repetition is the
    steadiest measure on a small, busy machine."""
    medians = {}
    fastest = {}
    for entry in data["benchmarks"]:
        if entry.get("error_occurred"):
            continue
        name = entry.get("run_name", entry["name"])
        seconds = entry["cpu_time"] * UNITS[entry.get("time_unit", "ns")]
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[name] = seconds
        elif name not in fastest or seconds < fastest[name]:
            fastest[name] = seconds
    return {**medians, **fastest}


def hyperfine_runs(data):
    """Wall time in seconds of every run of each command."""
    return {result["command"]: list(result["times"]) for result in data["results"]}


def given_ratio(entry):
    return str(entry["name"]), float(entry["ratio"]), float(entry["target"])


def read_text_ratios(text, path):
    ratios = []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        words = line.rsplit(None, 2)
        try:
            if len(words) != 3:
                raise ValueError
            ratios.append((words[0].rstrip(":"), float(words[1].rstrip("x")), float(words[2])))
        except ValueError:
            print(f"ratios: {path}:{number}: not '<name> <ratio> <target>': {line}",
                  file=sys.stderr)
    return ratios


def read(path, times, runs, given):
    """Adds the measurements of one file to times, its runs to runs, or its
    ratios to given."""
    stem = os.path.basename(path).split(".")[0]
    with open(path, encoding="utf-8") as file:
        text = file.read()
    try:
        data = json.loads(text)
    except ValueError:
        given.extend(read_text_ratios(text, path))
        return
    if isinstance(data, dict) and "benchmarks" in data:
        times.setdefault(stem, {}).update(google_benchmark_times(data))
    elif isinstance(data, dict) and "results" in data:
        for command, seconds in hyperfine_runs(data).items():
            runs.setdefault(stem, {}).setdefault(command, []).extend(seconds)
    elif isinstance(data, dict) and "ratios" in data:
        given.extend(given_ratio(entry) for entry in data["ratios"])
    elif isinstance(data, list):
        given.extend(given_ratio(entry) for entry in data)
    else:
        print(f"ratios: {path}: not a result file this script knows", file=sys.stderr)


def files(arguments):
    for argument in arguments:
        if os.path.isdir(argument):
            for directory, _, names in sorted(os.walk(argument)):
                for name in sorted(names):
                    yield os.path.join(directory, name)
        else:
            yield argument


def number(value):
    """2 -> "2", 1.5 -> "1.5"."""
    return f"{value:g}"


def line(name, ratio, target):
    if ratio is None or math.isnan(ratio):
        return f"{name}: not measured (target <= {number(target)}x) MISSED"
    missed = " MISSED" if ratio > target else ""
    return f"{name}: {ratio:.2f}x (target <= {number(target)}x){missed}"


def main(arguments):
    if not arguments or arguments[0] in ("-h", "--help"):
        print(f"usage: {os.path.basename(sys.argv[0])} RESULT_FILE_OR_DIRECTORY...",
              file=sys.stderr)
        print(__doc__, file=sys.stderr)
        return 0 if arguments else 2
    times = {}
    runs = {}
    given = []
    for path in files(arguments):
        try:
            read(path, times, runs, given)
        except (OSError, KeyError, TypeError, ValueError) as error:
            print(f"ratios: {path}: {error!r}", file=sys.stderr)
    for stem, commands in runs.items():
        for command, seconds in commands.items():
            if seconds:
                times.setdefault(stem, {})[command] = statistics.median(seconds)
    for row in RATIOS:
        measured = times.get(row.source, {})
        benchmark = measured.get(row.benchmark)
        baseline = measured.get(row.baseline)
        ratio = benchmark / baseline if benchmark is not None and baseline else None
        print(line(row.name, ratio, row.target))
    for name, ratio, target in given:
        print(line(name, ratio, target))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
