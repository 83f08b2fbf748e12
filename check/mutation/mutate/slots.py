"""Build slots: a source copy and its build tree each, where one mutant at a
time is applied, built and tested."""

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
    so that an incremental build rebuilds only what changed."""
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
        shutil.copy2(s, d)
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
        self.applied = None  # (path, original text) while a mutant is in place
        self.lock = threading.Lock()

    def prepare(self, root, files):
        os.makedirs(self.src, exist_ok=True)
        sync_tree(root, files, self.src)
        cmake_configure(self.src, self.build, [], os.path.join(self.dir, "configure.log"))
        code, out = self.build_tree(None)
        if code != 0:
            raise SystemExit("building %s failed:\n%s" % (self.build, out[-4000:]))

    def build_tree(self, timeout):
        """Builds; a compiler killed from outside (out of memory on a shared
        machine) is not the mutant's fault, so such a build is retried, on
        fewer jobs."""
        jobs = self.jobs
        for attempt in range(3):
            code, out = PROCS.call(["cmake", "--build", self.build, "-j", str(jobs)],
                                   timeout=timeout)
            if code in (0, None) or not re.search(
                    r"Killed signal terminated program|internal compiler error|"
                    r"virtual memory exhausted|cannot allocate memory", out):
                break
            jobs = max(1, jobs // 2)
        return code, out

    def restore(self):
        """Puts the original back, atomically (a rename), once, whichever
        thread gets here first."""
        with self.lock:
            if self.applied is not None:
                path, text = self.applied
                with open(path + ".restore", "w", encoding="utf-8", errors="surrogateescape") as f:
                    f.write(text)
                os.replace(path + ".restore", path)
                self.applied = None

    def ctest(self, select, timeout, test_timeout):
        cmd = ["ctest", "--stop-on-failure", "-j", str(self.jobs), "--timeout", str(test_timeout),
               "--output-on-failure"] + select
        return PROCS.call(cmd, cwd=self.build, timeout=timeout)

    def run(self, mutant, tests, options):
        path = os.path.join(self.src, mutant.path)
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            original = f.read()
        self.applied = (path, original)
        try:
            with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
                f.write(mutant.apply(original))
            start = time.time()
            code, out = self.build_tree(options.build_timeout)
            if code != 0:
                return ("timed out" if code is None else "no build"), time.time() - start, \
                    "build" if code is None else last_error(out)
            deadline = time.time() + options.timeout
            groups = []
            if tests:
                alternation = "^(%s)$" % "|".join(re.escape(t) for t in tests)
                groups = [["-R", alternation]]
                if not (options.covering_only and mutant.path.endswith(".cpp")):
                    groups.append(["-E", alternation])
            else:
                groups = [[]]
            for select in groups:
                remaining = max(10, deadline - time.time())
                code, out = self.ctest(select, remaining,
                                       int(min(options.test_timeout, options.timeout)) + 1)
                if code is None:
                    return "timed out", time.time() - start, "suite"
                failed = re.findall(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.+\*+(\w+)", out, re.M)
                if "No tests were found" in out and select and select[0] == "-E":
                    continue
                if code != 0:
                    if failed and all(kind.startswith("Timeout") for _, kind in failed):
                        return "timed out", time.time() - start, failed[0][0]
                    names = [n for n, _ in failed]
                    return "killed", time.time() - start, ",".join(names[:3]) or "ctest"
            return "survived", time.time() - start, ""
        finally:
            self.restore()


def last_error(out):
    for line in out.splitlines():
        if "error:" in line:
            return line.strip()[:160]
    return ""
