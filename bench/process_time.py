#!/usr/bin/env python3
"""Times whole processes: runs each command in turn, many rounds, and prints the
median wall time of each and its ratio to the first (the reference).

usage: process_time.py ROUNDS NAME CMD [NAME CMD ...]   (CMD is a shell line;
stdout goes to /dev/null)"""
import statistics
import subprocess
import sys
import time


def main():
    rounds = int(sys.argv[1])
    pairs = list(zip(sys.argv[2::2], sys.argv[3::2]))
    times = {name: [] for name, _ in pairs}
    for _ in range(rounds):
        for name, cmd in pairs:  # alternate, so that load changes hit all alike
            argv = ["/bin/sh", "-c", "exec " + cmd]
            start = time.perf_counter()
            done = subprocess.run(argv, stdout=subprocess.DEVNULL)
            times[name].append(time.perf_counter() - start)
            if done.returncode != 0:
                sys.exit(f"{name} failed with status {done.returncode}")
    reference = statistics.median(times[pairs[0][0]])
    for name, _ in pairs:
        median = statistics.median(times[name])
        print(f"   {name:<50} median {median * 1000:8.2f} ms   {median / reference:5.2f} x {pairs[0][0]}")


main()
