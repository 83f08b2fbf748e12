"""The mutant generator of scripts/mutate on a fixture: the mutants listed
are the expected ones, and none is on a line the fixture marks 'none'."""
import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
fixture = os.path.join(here, "fixture.cpp")
out = subprocess.run([sys.executable, os.path.join(root, "scripts", "mutate"), "--list",
                      "--no-skips", fixture], stdout=subprocess.PIPE, text=True, check=True).stdout
listed = [re.sub(r"  \[[0-9a-f]+\]$", "", line) for line in out.splitlines()]
with open(os.path.join(here, "fixture.expected"), encoding="utf-8") as f:
    expected = f.read().splitlines()
failures = []
if listed != expected:
    import difflib
    failures.append("mutants differ from fixture.expected:\n" + "\n".join(
        difflib.unified_diff(expected, listed, "expected", "listed", lineterm="")))
with open(fixture, encoding="utf-8") as f:
    none_lines = {n for n, line in enumerate(f, 1) if line.rstrip().endswith("// none")}
for line in listed:
    m = re.match(r"check/mutation/fixture\.cpp:(\d+) ", line)
    if m and int(m.group(1)) in none_lines:
        failures.append("mutant on a line marked none: " + line)
if failures:
    print("\n".join(failures))
    sys.exit(1)
print("%d mutants as expected" % (len(listed) - 1))
