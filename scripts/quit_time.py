#!/usr/bin/env python3
"""Exit of a headless game: from the reply to `quit` until the process is reaped.

Each run gets a fresh writable directory, sends the commands given (one per argument, for
example "wait 2.3"), then `quit`, reads the reply and times the wait for the process to end.

usage: scripts/quit_time.py [BUILD_DIR] [RUNS] [COMMAND ...]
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
commands = sys.argv[3:]
binary = os.path.join(build, "tilvanor")


def exit_time():
    write_dir = tempfile.mkdtemp(prefix="tv-quit-")
    try:
        p = subprocess.Popen([binary, "--headless", "--write-dir", write_dir, "--script", "-"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        for command in commands:
            p.stdin.write(command + "\n")
            p.stdin.flush()
            reply = p.stdout.readline()
            if reply.startswith("error"):
                sys.exit(f"{command}: {reply.strip()}")
        p.stdin.write("quit\n")
        p.stdin.flush()
        reply = p.stdout.readline()
        start = time.perf_counter()
        p.wait()
        elapsed = time.perf_counter() - start
        if reply.strip() != "ok":
            sys.exit("quit answered: " + reply[:120])
        return elapsed
    finally:
        shutil.rmtree(write_dir, ignore_errors=True)


ms = sorted(exit_time() * 1000 for _ in range(runs))
label = "after " + ", ".join(commands) if commands else "after a bare launch"
print(f"quit to reaped {label:24s} median {statistics.median(ms):6.2f} ms   min {ms[0]:6.2f}   max {ms[-1]:6.2f}"
      f"   ({runs} runs)")
