"""The command line: options, and the run that hands mutants to the slots."""

import argparse
import concurrent.futures
import json
import os
import random
import re
import signal
import threading
import time

from . import __doc__ as PACKAGE_DOC
from .config import Config, read_accepted
from .coverage import coverage_pass, covering_tests, load_coverage
from .processes import PROCS, say
from .report import mutant_line, record, report, short
from .rules import ALL_RULES
from .scope import DEFAULT_TARGETS, changed_lines, generate_all, repo_files, select_files
from .slots import Slot


def parse_args(argv):
    cpus = os.cpu_count() or 2
    p = argparse.ArgumentParser(
        prog="scripts/mutate", formatter_class=argparse.RawDescriptionHelpFormatter,
        description=PACKAGE_DOC.split("\n\n")[0],
        epilog="""
rules: %s

Verdicts: killed (a test failed), survived (the whole suite passed),
not executed (coverage shows no test runs the line; no build), no build,
timed out, accepted (a survivor listed in the accepted list).
Lines that no coverage data describes, or files changed since the coverage
pass, run the whole suite.

Files: WORK/coverage/coverage.json.gz (per-test line coverage),
WORK/results.jsonl (every mutant of the last run), WORK/survivors.jsonl
(survivors and not-executed mutants, with a diff and a ready accepted-list
line each), WORK/slotNN/ (source copy and build tree of each parallel slot).
""" % ", ".join(ALL_RULES))
    p.add_argument("targets", nargs="*", help="files or folders to mutate (default: test platform)")
    p.add_argument("--list", action="store_true", help="print the mutants only; build nothing")
    p.add_argument("--base", metavar="REV", help="mutate only lines changed since REV (working tree)")
    p.add_argument("--rules", default=",".join(ALL_RULES), help="comma-separated rules to apply")
    p.add_argument("--max", type=int, metavar="N", help="run at most N mutants (sampled)")
    p.add_argument("--minutes", type=float, metavar="M", help="start no mutant after M minutes")
    p.add_argument("--seed", type=int, default=1, help="seed of the sampling order (default 1)")
    p.add_argument("--only", metavar="IDS", help="comma-separated mutant ids to run (see results)")
    p.add_argument("--resume", action="store_true",
                   help="keep WORK/results.jsonl and run only the mutants it has no verdict "
                        "for (and those --only names)")
    p.add_argument("--jobs", type=int, default=1, metavar="K", help="mutants at once (slots)")
    p.add_argument("--build-jobs", type=int, metavar="J",
                   help="ninja and ctest parallelism per slot (default cores / K)")
    p.add_argument("--work", metavar="DIR",
                   help="work directory (default /tmp/mutate-<checkout name>)")
    p.add_argument("--coverage-pass", action="store_true",
                   help="(re)build the coverage tree and record per-test coverage first")
    p.add_argument("--covering-only", action="store_true",
                   help="a mutant in a .cpp file runs only the tests that execute its line")
    p.add_argument("--no-coverage", action="store_true",
                   help="ignore coverage data: every mutant runs the whole suite")
    p.add_argument("--timeout", type=float, default=None, metavar="S",
                   help="seconds for a mutant's test runs (default 4 x the suite's "
                        "baseline x the slots, min 120)")
    p.add_argument("--test-timeout", type=float, default=300, metavar="S",
                   help="seconds for one CTest test (default 300)")
    p.add_argument("--whole-build", action="store_true",
                   help="build the whole tree for a header mutant too, then run the suite "
                        "(default: build and run one reached test at a time)")
    p.add_argument("--build-timeout", type=float, default=1800, metavar="S",
                   help="seconds for a mutant's build (default 1800)")
    p.add_argument("--config", metavar="FILE", help="skip configuration "
                   "(default check/mutation/skip.txt): 'file GLOB', 'line REGEX', 'message REGEX'")
    p.add_argument("--skip-file", action="append", default=[], metavar="GLOB",
                   help="do not mutate files matching GLOB (repository-relative)")
    p.add_argument("--skip-line", action="append", default=[], metavar="REGEX",
                   help="do not mutate lines matching REGEX")
    p.add_argument("--no-skips", action="store_true", help="ignore the skip configuration file")
    p.add_argument("--accepted", metavar="FILE",
                   help="accepted survivors (default check/mutation/accepted.txt)")
    p.add_argument("--summary-depth", type=int, default=2, metavar="D",
                   help="folder depth of the summary (default 2)")
    args = p.parse_args(argv)
    args.rules = [r.strip() for r in args.rules.split(",") if r.strip()]
    for r in args.rules:
        if r not in ALL_RULES:
            p.error("unknown rule %r; rules: %s" % (r, ", ".join(ALL_RULES)))
    if args.jobs < 1:
        p.error("--jobs must be at least 1")
    args.build_jobs = args.build_jobs or max(1, cpus // args.jobs)
    return args


def read_results(path):
    """{id: the last record of it} from a results file, if there is one."""
    found = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line:
                    entry = json.loads(line)
                    found[entry["id"]] = entry
    return found


def find_root():
    """The checkout holding this package (check/mutation/mutate/)."""
    return os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))


def main(argv):
    args = parse_args(argv)
    root = find_root()
    config = Config()
    config_path = args.config or os.path.join(root, "check", "mutation", "skip.txt")
    if not args.no_skips and os.path.exists(config_path):
        config.read(config_path)
    config.skip_files.extend(args.skip_file)
    config.skip_lines.extend(re.compile(x) for x in args.skip_line)
    all_files = repo_files(root)
    targets = args.targets or list(DEFAULT_TARGETS)
    files = select_files(root, targets, config, all_files)
    changes = changed_lines(root, args.base) if args.base else None
    mutants = generate_all(root, files, config, set(args.rules), changes, all_files)
    if args.only:
        wanted = set(args.only.split(","))
        mutants = [m for m in mutants if m.id in wanted]
    generated = list(mutants)
    if args.list:
        for m in mutants:
            say("%s:%d  %s  %s → %s  [%s]" % (m.path, m.line, m.rule, m.before, m.after, m.id))
        say("%d mutants" % len(mutants))
        return 0

    work = os.path.abspath(args.work or os.path.join("/tmp", "mutate-" + os.path.basename(root)))
    os.makedirs(work, exist_ok=True)
    accepted = read_accepted(args.accepted or os.path.join(root, "check", "mutation",
                                                           "accepted.txt"))
    slots = [Slot(work, k, args.build_jobs) for k in range(args.jobs)]
    lock = threading.Lock()
    results_path = os.path.join(work, "results.jsonl")
    survivors_path = os.path.join(work, "survivors.jsonl")
    finished = []
    sources = {}

    def source_of(path):
        if path not in sources:
            with open(os.path.join(root, path), encoding="utf-8", errors="surrogateescape") as f:
                sources[path] = f.read()
        return sources[path]

    def finish(m, recorded=False):
        with lock:
            if m.verdict in ("survived", "not executed") and m.key() in accepted:
                m.note = "%s; %s" % (m.verdict, accepted[m.key()])
                m.verdict = "accepted"
            finished.append(m)
            if recorded:
                return
            extra = ("  (%s)" % short(m.note, 60)) if m.note else ""
            say("%s  %s  %.1f s%s" % (mutant_line(m), m.verdict, m.seconds, extra))
            entry = record(m, source_of(m.path))
            with open(results_path, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry) + "\n")
            if m.verdict in ("survived", "not executed"):
                with open(survivors_path, "a", encoding="utf-8") as f:
                    f.write(json.dumps(entry) + "\n")

    def on_signal(signum, frame):
        PROCS.stop_all()
        raise KeyboardInterrupt

    signal.signal(signal.SIGTERM, on_signal)
    signal.signal(signal.SIGINT, on_signal)
    started = time.time()
    threads = []
    try:
        coverage = None if args.no_coverage else load_coverage(work)
        if args.coverage_pass or (coverage is None and not args.no_coverage):
            coverage = coverage_pass(root, work, args.build_jobs * args.jobs)
        rng = random.Random(args.seed)
        rng.shuffle(mutants)
        # Keep the mutants of one file together (fewer rebuilds): files in a
        # random order, mutants in a random order within each file.
        order = {}
        for m in mutants:
            order.setdefault(m.path, len(order))
        mutants.sort(key=lambda m: order[m.path])
        if args.max is not None:
            picked = set(id(m) for m in rng.sample(mutants, min(args.max, len(mutants))))
            mutants = [m for m in mutants if id(m) in picked]
        say("%d mutants in %d files; rules: %s" % (len(mutants), len({m.path for m in mutants}),
                                                   ",".join(args.rules)))
        previous = read_results(results_path) if args.resume else {}
        rerun = set(args.only.split(",")) if args.only else set()
        kept = []
        for m in mutants:
            entry = previous.get(m.id)
            if entry is None or m.id in rerun:
                kept.append(m)
                continue
            m.verdict, m.seconds, m.note = entry["verdict"], entry["seconds"], entry["note"]
            m.units = entry.get("units")
            if m.verdict == "accepted":  # judged again against today's list
                m.verdict, _, m.note = m.note.partition("; ")
                m.note = ""
            finish(m, recorded=True)
        if previous:
            say("resumed: %d mutants have a verdict in %s" % (len(mutants) - len(kept),
                                                               results_path))
        mutants = kept
        if not args.resume:
            open(results_path, "w").close()
        with open(survivors_path, "w", encoding="utf-8") as f:
            for m in finished:
                if m.verdict in ("survived", "not executed"):
                    f.write(json.dumps(record(m, source_of(m.path))) + "\n")
        digests = {}
        queue = []
        for m in mutants:
            tests = None if coverage is None else covering_tests(coverage, root, m, digests)
            if tests is not None and not tests:
                m.verdict, m.seconds = "not executed", 0.0
                finish(m)
            else:
                queue.append((m, tests))
        if not queue:
            return report(generated, finished, args, started, results_path, survivors_path)
        say("preparing %d slot(s) under %s (%d jobs each)" % (len(slots), work, args.build_jobs))
        t0 = time.time()
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(slots)) as pool:
            list(pool.map(lambda s: s.prepare(root, all_files), slots))
        say("slots ready in %.0f s" % (time.time() - t0))
        if args.timeout is None:
            t0 = time.time()
            code, out = slots[0].ctest([], None, args.test_timeout)
            baseline = time.time() - t0
            if code != 0:
                raise SystemExit("the suite fails without any mutant in %s:\n%s"
                                 % (slots[0].build, out[-3000:]))
            # The baseline ran alone; each slot's suite shares the machine
            # with the other slots' builds and suites.
            args.timeout = max(120.0, 4 * baseline * len(slots))
            say("baseline suite: %.0f s; test timeout per mutant %.0f s" % (baseline, args.timeout))
        deadline = started + args.minutes * 60 if args.minutes else None
        # Hand mutants of one file to the same slot in turn.
        pending = list(queue)
        qlock = threading.Lock()

        def take(slot):
            with qlock:
                if not pending or (deadline and time.time() > deadline):
                    return None
                last = getattr(slot, "last_path", None)
                for k, (m, _) in enumerate(pending):
                    if m.path == last:
                        return pending.pop(k)
                return pending.pop(0)

        def worker(slot):
            while not PROCS.stopping:
                item = take(slot)
                if item is None:
                    return
                m, tests = item
                slot.last_path = m.path
                try:
                    m.verdict, m.seconds, m.note = slot.run(m, tests, args)
                    m.units = slot.units
                except KeyboardInterrupt:
                    return
                finish(m)

        threads = [threading.Thread(target=worker, args=(s,), daemon=True) for s in slots]
        for t in threads:
            t.start()
        while any(t.is_alive() for t in threads):
            for t in threads:
                t.join(0.2)
        if pending:
            say("budget reached: %d mutants not run" % len(pending))
        return report(generated, finished, args, started, results_path, survivors_path)
    except KeyboardInterrupt:
        PROCS.stop_all()
        for t in threads:
            t.join(10)
        say("interrupted")
        report(generated, finished, args, started, results_path, survivors_path)
        return 130
    finally:
        for s in slots:
            s.restore()

