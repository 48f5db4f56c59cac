#!/usr/bin/env python3
"""Measures the memory of the window's probe programs, each in processes of
its own, and writes the ratios as "<name> <ratio> <target>" lines that
tools/lib/ratios.py reads:

  - peak resident memory of a start-up (startup_probe, which starts as
    velmora does and quits after the first paint) against a bare Qt window
    with one QLineEdit (startup_baseline_probe);
  - peak resident memory of a start-up that opens LONG_SHEET, a sheet file
    of 32,767 lines (startup_probe LONG_SHEET), against one that opens
    SHORT_SHEET, a sheet file of 64 lines;
  - resident memory per added line (line_memory_probe window) against six
    plain QLineEdits created and placed per line (line_memory_probe plain).

The two programs of each pair run alternately, RUNS times each (10 unless
given), and each side is represented by its median. Every probe runs on the
offscreen platform; a probe that exits with another status than 0 (such as
startup_probe with a sheet it cannot open) stops the script.

usage: process_probes.py BENCH_DIR OUTPUT_FILE SHORT_SHEET LONG_SHEET [RUNS]
"""

import os
import statistics
import subprocess
import sys

STARTUP_TARGET = 1.2
OPEN_TARGET = 1.5
LINE_TARGET = 1.3


def environment():
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    return env


def run(command):
    """Runs a command to its end; returns its standard output and its peak
    resident memory in KiB, or raises when it fails."""
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=environment())
    output = process.stdout.read()
    process.stdout.close()
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {process.returncode}")
    return output.decode(), usage.ru_maxrss


def alternate(commands, runs, measure):
    """Runs the commands in turn, the first one first in odd rounds and last
    in even ones; returns each command's list of measurements."""
    results = [[] for _ in commands]
    for round_ in range(runs):
        order = list(range(len(commands)))
        if round_ % 2:
            order.reverse()
        for index in order:
            results[index].append(measure(commands[index]))
    return results


def main(arguments):
    if len(arguments) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    bench, output, short_sheet, long_sheet = arguments[:4]
    runs = int(arguments[4]) if len(arguments) == 5 else 10
    lines = []

    probe = os.path.join(bench, "startup_probe")
    bare = os.path.join(bench, "startup_baseline_probe")
    velmora, baseline = alternate([[probe], [bare]], runs, lambda command: run(command)[1])
    velmora, baseline = statistics.median(velmora), statistics.median(baseline)
    lines.append(f"# Peak resident memory at start-up, KiB, median of {runs} runs: "
                 f"velmora {velmora:.0f}, bare window {baseline:.0f}")
    lines.append(f"Start-up peak memory {velmora / baseline:.4f} {STARTUP_TARGET:g}")

    long_open, short_open = alternate([[probe, long_sheet], [probe, short_sheet]], runs,
                                      lambda command: run(command)[1])
    long_open, short_open = statistics.median(long_open), statistics.median(short_open)
    lines.append(f"# Peak resident memory opening a sheet at start-up, KiB, median of {runs} "
                 f"runs: 32,767 lines {long_open:.0f}, 64 lines {short_open:.0f}")
    lines.append(f"Open 32,767 lines peak memory against 64 {long_open / short_open:.4f} "
                 f"{OPEN_TARGET:g}")

    memory = os.path.join(bench, "line_memory_probe")
    line_runs = max(3, runs // 2)
    window, plain = alternate([[memory, "window"], [memory, "plain"]], line_runs,
                              lambda command: float(run(command)[0]))
    window, plain = statistics.median(window), statistics.median(plain)
    lines.append(f"# Resident memory per added line, bytes, median of {line_runs} runs: "
                 f"window {window:.0f}, plain boxes {plain:.0f}")
    lines.append(f"Memory per added line {window / plain:.4f} {LINE_TARGET:g}")

    with open(output, "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")
    for line in lines:
        if line.startswith("#"):
            print(line[2:])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
