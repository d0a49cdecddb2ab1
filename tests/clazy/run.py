#!/usr/bin/env python3
"""clazy (levels 0 and 1) over the programs' code and their tests, as the build compiles it.

Usage: run.py CLAZY SOURCE_DIR BUILD_DIR
Reads BUILD_DIR/compile_commands.json and checks every source of the program folders, with the
headers of those folders. Any diagnostic fails: a warning is an error here as in the build.
The tests go without the checks that only save time (constants of Qt classes at namespace
scope, a pattern compiled where it is used, QFileInfo made to ask one question): a test's speed
is not the programs'.
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys

FOLDERS = ("kit", "deskclock", "logoswap", "fakefault", "tikot")
CHECKS = "level0,level1"
TEST_CHECKS = CHECKS + ",no-non-pod-global-static,no-use-static-qregularexpression,no-qfileinfo-exists"


def main():
    clazy, source_dir, build_dir = sys.argv[1:4]
    source_dir = os.path.realpath(source_dir)
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    roots = [os.path.join(source_dir, folder) + os.sep for folder in FOLDERS]
    files = sorted({os.path.realpath(c["file"]) for c in commands
                    if any(os.path.realpath(c["file"]).startswith(r) for r in roots)})
    if not files:
        print("clazy: no sources of the programs in the compile commands", file=sys.stderr)
        return 1
    headers = "^" + re.escape(source_dir + os.sep) + "(" + "|".join(FOLDERS) + ")/"

    def check(path):
        checks = TEST_CHECKS if os.sep + "tests" + os.sep in path else CHECKS
        run = subprocess.run([clazy, "-p", build_dir, "--checks=" + checks, "--header-filter=" + headers,
                              "--ignore-dirs=" + re.escape(os.path.realpath(build_dir)), path],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return run.returncode, run.stdout

    found = []
    failed = False
    workers = min(8, os.cpu_count() or 1)
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for path, (code, output) in zip(files, pool.map(check, files)):
            failed |= code != 0
            for line in output.splitlines():
                # A header's diagnostic comes once for every source that includes it.
                if re.search(r": (warning|error): ", line) and line not in found:
                    found.append(line)
            if code != 0 and not found:
                print(output)
    for line in found:
        print(line)
    print(f"clazy {CHECKS}: {len(files)} sources, {len(found)} diagnostics")
    return 1 if failed or found else 0


if __name__ == "__main__":
    sys.exit(main())
