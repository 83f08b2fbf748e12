"""Coverage: per-test line coverage from a coverage build, and the tests that
execute a mutant's lines."""

import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import shutil
import sys
import time

from .processes import PROCS, say
from .slots import cmake_configure, ctest_names


def gcov_lines(gcda_files, gcov_dir, root):
    """{file: {line: count}} from gcov's JSON output for a set of .gcda files
    (their .gcno alongside); header lines of several units are summed."""
    result = {}
    batch = 40
    for k in range(0, len(gcda_files), batch):
        chunk = gcda_files[k:k + batch]
        code, out = PROCS.call(["gcov", "--json-format", "--stdout"] + chunk, cwd=gcov_dir)
        for doc in out.splitlines():
            doc = doc.strip()
            if not doc.startswith("{"):
                continue
            data = json.loads(doc)
            cwd = data.get("current_working_directory", gcov_dir)
            for f in data.get("files", []):
                path = os.path.normpath(os.path.join(cwd, f["file"]))
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                if rel.startswith(".."):
                    continue
                lines = result.setdefault(rel, {})
                for ln in f.get("lines", []):
                    n = ln["line_number"]
                    lines[n] = lines.get(n, 0) + ln["count"]
    return result


def coverage_pass(root, work, jobs):
    """Builds a coverage tree of the real sources, runs every CTest test on
    its own (jobs at a time, each writing its counts under its own prefix)
    and records which tests execute each line."""
    cov = os.path.join(work, "coverage")
    build = os.path.join(cov, "build")
    log = os.path.join(cov, "build.log")
    os.makedirs(cov, exist_ok=True)
    flags = ["-DCMAKE_CXX_FLAGS=--coverage", "-DCMAKE_EXE_LINKER_FLAGS=--coverage",
             "-DCMAKE_SHARED_LINKER_FLAGS=--coverage"]
    say("coverage: building %s" % build)
    t0 = time.time()
    cmake_configure(root, build, flags, log)
    code, out = PROCS.call(["cmake", "--build", build, "-j", str(jobs)], log=log)
    if code != 0:
        raise SystemExit("coverage build failed; see %s" % log)
    say("coverage: built in %.0f s" % (time.time() - t0))
    names = ctest_names(build)
    if not names:
        raise SystemExit("no CTest tests in %s" % build)
    tests_dir = os.path.join(cov, "tests")
    shutil.rmtree(tests_dir, ignore_errors=True)
    for dirpath, _, filenames in os.walk(build):
        for name in filenames:
            if name.endswith(".gcda"):
                os.remove(os.path.join(dirpath, name))
    strip = len([p for p in os.path.abspath(build).split(os.sep) if p])
    gcno = []
    for dirpath, _, filenames in os.walk(build):
        gcno.extend(os.path.relpath(os.path.join(dirpath, n), build)
                    for n in filenames if n.endswith(".gcno"))

    def one(name):
        prefix = os.path.join(tests_dir, name)
        os.makedirs(prefix, exist_ok=True)
        env = dict(os.environ, GCOV_PREFIX=prefix, GCOV_PREFIX_STRIP=str(strip))
        start = time.time()
        code, out = PROCS.call(["ctest", "-R", "^%s$" % re.escape(name), "--output-on-failure",
                                "--timeout", "1500"], cwd=build, env=env)
        seconds = time.time() - start
        gcda = []
        for rel in gcno:
            d = os.path.join(prefix, rel[:-5] + ".gcda")
            if os.path.exists(d):
                link = d[:-5] + ".gcno"
                if not os.path.exists(link):
                    os.symlink(os.path.join(build, rel), link)
                gcda.append(os.path.relpath(d, prefix))
        lines = gcov_lines(gcda, prefix, root)
        return name, code == 0, seconds, lines, out

    t0 = time.time()
    per_test = {}
    times = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        for name, ok, seconds, lines, out in pool.map(one, names):
            times[name] = round(seconds, 1)
            say("coverage: %-28s %s %6.1f s" % (name, "passed" if ok else "FAILED", seconds))
            if not ok:
                sys.stdout.write(out[-3000:])
            per_test[name] = lines
    say("coverage: tests ran in %.0f s" % (time.time() - t0))
    # Merge: for each file and line, the tests that execute it; lines gcov
    # knows but no test executes get an empty list.
    merged = {}
    for index, name in enumerate(names):
        for rel, lines in per_test[name].items():
            table = merged.setdefault(rel, {})
            for n, count in lines.items():
                covering = table.setdefault(str(n), [])
                if count > 0:
                    covering.append(index)
    digests = {}
    for rel in merged:
        p = os.path.join(root, rel)
        if os.path.exists(p):
            digests[rel] = file_digest(p)
    data = {"tests": names, "times": times, "files": merged, "digests": digests,
            "created": time.strftime("%Y-%m-%d %H:%M:%S")}
    path = os.path.join(cov, "coverage.json.gz")
    with gzip.open(path, "wt", encoding="utf-8") as f:
        json.dump(data, f)
    say("coverage: %d files, written to %s" % (len(merged), path))
    return data


def file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha1(f.read()).hexdigest()


def load_coverage(work):
    path = os.path.join(work, "coverage", "coverage.json.gz")
    if not os.path.exists(path):
        return None
    with gzip.open(path, "rt", encoding="utf-8") as f:
        return json.load(f)


def covering_tests(coverage, root, mutant, digest_cache):
    """None when coverage says nothing of the mutant's lines (unknown: all
    tests run), else the names of the tests that execute them (empty: not
    executed)."""
    if coverage is None:
        return None
    rel = mutant.path
    table = coverage["files"].get(rel)
    if table is None:
        return None
    if rel not in digest_cache:
        digest_cache[rel] = file_digest(os.path.join(root, rel))
    if coverage["digests"].get(rel) != digest_cache[rel]:
        return None  # the file changed since the coverage pass
    known = False
    tests = set()
    for n in range(mutant.line, mutant.last_line + 1):
        entry = table.get(str(n))
        if entry is not None:
            known = True
            tests.update(entry)
    if not known:
        return None
    if not tests and not rel.endswith((".cpp", ".cc")):
        # A header's constexpr code also runs in the compiler, which gcov
        # does not count: a line no test executes may still decide a build.
        return None
    names = coverage["tests"]
    return [names[k] for k in sorted(tests)]
