"""Build slots: a source copy and its build tree each, where one mutant at a
time is applied, built and tested."""

import json
import os
import re
import shutil
import threading
import time

from .processes import PROCS


def cmake_configure(src, build, extra, log):
    if os.path.exists(os.path.join(build, "build.ninja")):
        return
    os.makedirs(build, exist_ok=True)
    code, out = PROCS.call(["cmake", "-S", src, "-B", build, "-G", "Ninja",
                            "-DCMAKE_BUILD_TYPE=Release"] + extra, log=log)
    if code != 0:
        raise SystemExit("configuring %s failed; see %s" % (build, log))


def sync_tree(root, files, dest):
    """Makes dest a copy of the repository's files; copies only what differs,
    so that an incremental build rebuilds only what changed. A copied file
    gets the time of the copy, not the original's: a mutant left in place by
    a killed run was older than the objects built from it."""
    wanted = set(files)
    for rel in files:
        s = os.path.join(root, rel)
        d = os.path.join(dest, rel)
        try:
            if os.path.getsize(s) == os.path.getsize(d):
                with open(s, "rb") as a, open(d, "rb") as b:
                    if a.read() == b.read():
                        continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(d), exist_ok=True)
        shutil.copy(s, d)
    for dirpath, dirnames, filenames in os.walk(dest):
        if dirpath == dest and ".git" in dirnames:
            dirnames.remove(".git")
        for name in filenames:
            rel = os.path.relpath(os.path.join(dirpath, name), dest).replace(os.sep, "/")
            if rel not in wanted:
                os.remove(os.path.join(dirpath, name))


def ctest_names(build):
    code, out = PROCS.call(["ctest", "-N"], cwd=build)
    names = re.findall(r"^\s*Test\s+#\d+:\s+(\S+)\s*$", out, re.M)
    return names


class Slot:
    def __init__(self, work, index, jobs):
        self.index = index
        self.dir = os.path.join(work, "slot%02d" % index)
        self.src = os.path.join(self.dir, "src")
        self.build = os.path.join(self.dir, "build")
        self.log = os.path.join(self.dir, "last.log")
        self.jobs = jobs
        # (path, original text, its stat, time of the mutant) while a mutant is in place
        self.applied = None
        self.lock = threading.Lock()
        self.test_commands = None
        self.units = 0  # objects the last mutant compiled
        self.dependents = None  # {header: the objects that include it}
        self.inputs = {}  # {output: the objects it is built from}

    def prepare(self, root, files):
        os.makedirs(self.src, exist_ok=True)
        sync_tree(root, files, self.src)
        cmake_configure(self.src, self.build, [], os.path.join(self.dir, "configure.log"))
        code, out = self.build_tree(None)
        if code != 0:
            raise SystemExit("building %s failed:\n%s" % (self.build, out[-4000:]))

    def build_tree(self, timeout, target=None):
        """Builds the tree, or one output of it and what that needs; a
        compiler killed from outside (out of memory on a shared machine) is not
        the mutant's fault, so such a build is retried, on fewer jobs."""
        jobs = self.jobs
        for attempt in range(3):
            cmd = ["ninja", "-C", self.build, "-j", str(jobs)] + ([target] if target else [])
            code, out = PROCS.call(cmd, timeout=timeout)
            if code in (0, None) or not re.search(
                    r"Killed signal terminated program|internal compiler error|"
                    r"virtual memory exhausted|cannot allocate memory", out):
                break
            jobs = max(1, jobs // 2)
        return code, out

    def restore(self):
        """Puts the original back, atomically (a rename), once, whichever
        thread gets here first, with its old modification time; the objects
        compiled while the mutant was in place are removed, so the next build
        compiles those again and nothing else (a header's other dependents
        still hold the original)."""
        with self.lock:
            if self.applied is not None:
                path, text, before, written = self.applied
                with open(path + ".restore", "w", encoding="utf-8", errors="surrogateescape") as f:
                    f.write(text)
                os.utime(path + ".restore", ns=(before.st_atime_ns, before.st_mtime_ns))
                os.replace(path + ".restore", path)
                self.units = remove_objects_since(self.build, written)
                self.applied = None

    def ctest(self, select, timeout, test_timeout):
        cmd = ["ctest", "--stop-on-failure", "-j", str(self.jobs), "--timeout", str(test_timeout),
               "--output-on-failure"] + select
        return PROCS.call(cmd, cwd=self.build, timeout=timeout)

    def run(self, mutant, tests, options):
        path = os.path.join(self.src, mutant.path)
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            original = f.read()
        before = os.stat(path)
        try:
            with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
                self.applied = (path, original, before, before.st_mtime_ns + 1)
                f.write(mutant.apply(original))
            # Anything built from now on has a time at least the mutant's.
            self.applied = (path, original, before, os.stat(path).st_mtime_ns)
            start = time.time()
            if not mutant.path.endswith((".cpp", ".cc")) and not options.whole_build:
                return self.run_staged(path, tests, options, start)
            code, out = self.build_tree(options.build_timeout)
            if code != 0:
                return build_failure(code, out, start)
            budget = [options.timeout]
            groups = [[]]
            if tests:
                alternation = "^(%s)$" % "|".join(re.escape(t) for t in tests)
                groups = [["-R", alternation]]
                if not (options.covering_only and mutant.path.endswith(".cpp")):
                    groups.append(["-E", alternation])
            for select in groups:
                verdict = self.ctest_verdict(select, budget, options)
                if verdict:
                    return verdict[0], time.time() - start, verdict[1]
            return "survived", time.time() - start, ""
        finally:
            self.restore()

    def executables(self):
        """{CTest test: the build-tree output it starts} (tests that start a
        program outside the tree are left out); the test executables name the
        programs they start as dependencies, so building one builds them."""
        if self.test_commands is None:
            code, out = PROCS.call(["ctest", "--show-only=json-v1"], cwd=self.build)
            self.test_commands = {}
            if code == 0:
                for test in json.loads(out).get("tests", []):
                    command = test.get("command") or []
                    if command:
                        rel = os.path.relpath(command[0], self.build)
                        if not rel.startswith(".."):
                            self.test_commands[test["name"]] = rel
        return self.test_commands

    def objects_including(self, path):
        """The objects whose units include path, from ninja's record of the
        headers each unit read (the rules never touch an #include, so it
        holds for every mutant)."""
        if self.dependents is None:
            self.dependents = {}
            code, out = PROCS.call(["ninja", "-C", self.build, "-t", "deps"])
            obj = None
            for line in out.splitlines():
                if not line.strip():
                    continue
                if not line.startswith(" "):
                    obj = line.split(": #deps")[0]
                elif obj:
                    self.dependents.setdefault(os.path.normpath(line.strip()), set()).add(obj)
        return self.dependents.get(os.path.normpath(path), set())

    def objects_of(self, target):
        """The objects an output is built from, the programs it depends on
        included (ninja's -t inputs)."""
        if target not in self.inputs:
            code, out = PROCS.call(["ninja", "-C", self.build, "-t", "inputs", target])
            self.inputs[target] = {l.strip() for l in out.splitlines() if l.strip().endswith(".o")}
        return self.inputs[target]

    def run_staged(self, path, tests, options, start):
        """A header mutant: each test whose executable the header reaches is
        built and run on its own, those that execute the line first and then
        the cheapest to build, so a killed mutant rarely waits for the units of
        every program; a mutant that survives them is built whole and the rest
        of the suite runs."""
        including = self.objects_including(path)
        reached = {}
        for name, target in self.executables().items():
            n = len(self.objects_of(target) & including)
            if n:
                reached[name] = n
        covering = set(tests or ())
        budget = [options.timeout]
        ran = []
        for name in sorted(reached, key=lambda t: (t not in covering, reached[t], t)):
            code, out = self.build_tree(options.build_timeout, self.executables()[name])
            if code != 0:
                return build_failure(code, out, start)
            verdict = self.ctest_verdict(["-R", "^%s$" % re.escape(name)], budget, options)
            if verdict:
                return verdict[0], time.time() - start, verdict[1]
            ran.append(name)
        code, out = self.build_tree(options.build_timeout)
        if code != 0:
            return build_failure(code, out, start)
        rest = ["-E", "^(%s)$" % "|".join(re.escape(t) for t in ran)] if ran else []
        verdict = self.ctest_verdict(rest, budget, options)
        if verdict:
            return verdict[0], time.time() - start, verdict[1]
        return "survived", time.time() - start, ""

    def ctest_verdict(self, select, budget, options):
        """Runs the selected tests within what is left of budget[0] (seconds
        of test runs for the mutant, charged here); None when they pass or
        none is selected, else (verdict, note)."""
        t0 = time.time()
        code, out = self.ctest(select, max(10, budget[0]),
                               int(min(options.test_timeout, options.timeout)) + 1)
        budget[0] -= time.time() - t0
        if code is None:
            return "timed out", "suite"
        if "No tests were found" in out:
            return None
        failed = re.findall(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.+\*+(\w+)", out, re.M)
        if code != 0:
            if failed and all(kind.startswith("Timeout") for _, kind in failed):
                return "timed out", failed[0][0]
            return "killed", ",".join([n for n, _ in failed][:3]) or "ctest"
        return None


def remove_objects_since(build, since_ns):
    """Removes the object files of the build tree written at or after
    since_ns; returns how many."""
    removed = 0
    for dirpath, dirnames, filenames in os.walk(build):
        for name in filenames:
            if name.endswith((".o", ".obj", ".gch", ".pch")):
                p = os.path.join(dirpath, name)
                try:
                    if os.stat(p).st_mtime_ns >= since_ns:
                        os.remove(p)
                        removed += 1
                except OSError:
                    pass
    return removed


def build_failure(code, out, start):
    if code is None:
        return "timed out", time.time() - start, "build"
    return "no build", time.time() - start, last_error(out)


def last_error(out):
    for line in out.splitlines():
        if "error:" in line:
            return line.strip()[:160]
    return ""
