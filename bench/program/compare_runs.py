#!/usr/bin/env python3
"""Compares the kept runs of two builds (OUT folders of bench/program/walkthroughs.sh): the final
save and preferences must be equal, and so must the traces once the fields that depend on the
wall clock or the run's folder are left out. Exit 1 and the first differences when they are not.
    bench/program/compare_runs.py BEFORE_DIR AFTER_DIR"""
import json
import re
import sys
from pathlib import Path

# Wall-clock and per-run values: durations measured on the machine and the temporary folders.
TIMING_KEYS = {"wallMs", "elapsedMs", "durationMs", "realtime", "wall"}
TEMP_DIR = re.compile(r"(/dev/shm|/tmp)/tmp\.[A-Za-z0-9]+")


def normalised(value):
    if isinstance(value, dict):
        return {k: normalised(v) for k, v in value.items() if k not in TIMING_KEYS}
    if isinstance(value, list):
        return [normalised(v) for v in value]
    if isinstance(value, str):
        return TEMP_DIR.sub("<tmp>", value)
    return value


def records(path):
    return [normalised(json.loads(line)) for line in path.read_text().splitlines() if line.strip()]


def main():
    before, after = Path(sys.argv[1]), Path(sys.argv[2])
    failed = False
    for old in sorted(before.iterdir()):
        new = after / old.name
        if not new.exists():
            print(f"{old.name}: missing in {after}")
            failed = True
            continue
        if old.suffix == ".jsonl":
            a, b = records(old), records(new)
        else:
            a, b = normalised(json.loads(old.read_text())), normalised(json.loads(new.read_text()))
        if a == b:
            print(f"{old.name}: same" + (f" ({len(a)} records)" if isinstance(a, list) else ""))
            continue
        failed = True
        print(f"{old.name}: differs")
        if isinstance(a, list) and isinstance(b, list):
            for i, (x, y) in enumerate(zip(a, b)):
                if x != y:
                    print(f"  record {i}:\n    before {x}\n    after  {y}")
                    break
            if len(a) != len(b):
                print(f"  {len(a)} records before, {len(b)} after")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
