#!/usr/bin/env python3
"""Cold start of the headless game: from process start to the first drawn logo frame.

The runner reads its first driver command only after the launch has run and the first frame
(the logo) has been drawn, so the time from spawning the process to the reply of that first
command is the cold start. Each run gets a fresh writable directory (a first start, which creates
all six save files) or reuses one (a later start). `tilvanor --help` is timed as the floor: process
start and library loading with no engine at all.

usage: scripts/cold_start.py [BUILD_DIR] [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
binary = os.path.join(build, "tilvanor")


def first_frame(write_dir):
    start = time.perf_counter()
    p = subprocess.Popen([binary, "--headless", "--now", "2026-03-05T10:00:00", "--lang", "en_US",
                          "--write-dir", write_dir, "--script", "-"],
                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    p.stdin.write("tree\n")
    p.stdin.flush()
    reply = p.stdout.readline()
    elapsed = time.perf_counter() - start
    p.stdin.write("quit\n")
    p.stdin.flush()
    p.wait()
    if '"scene":"LogoLayer"' not in reply:
        sys.exit("the first frame is not the logo: " + reply[:120])
    return elapsed


def floor():
    start = time.perf_counter()
    subprocess.run([binary, "--help"], stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def report(name, samples):
    ms = sorted(s * 1000 for s in samples)
    print(f"{name:28s} median {statistics.median(ms):7.1f} ms   min {ms[0]:7.1f}   max {ms[-1]:7.1f}   ({len(ms)} runs)")


root = tempfile.mkdtemp(prefix="tilvanor-coldstart-")
try:
    fresh = [first_frame(os.path.join(root, f"fresh{i}")) for i in range(runs)]
    kept = os.path.join(root, "kept")
    first_frame(kept)
    later = [first_frame(kept) for _ in range(runs)]
    base = [floor() for _ in range(runs)]
finally:
    shutil.rmtree(root, ignore_errors=True)

report("first start (no saves)", fresh)
report("later start (saves kept)", later)
report("floor: tilvanor --help", base)
