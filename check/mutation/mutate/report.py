"""Reporting: one line per mutant, the summary per folder, the result records."""

import difflib
import time

from .processes import say

VERDICTS = ("not executed", "killed", "survived", "no build", "timed out", "accepted")


def short(text, width=70):
    return text if len(text) <= width else text[:width - 1] + "…"


def describe(m):
    """The changed part of the line(s), before and after, with context."""
    sm = difflib.SequenceMatcher(None, m.before, m.after, autojunk=False)
    ops = [op for op in sm.get_opcodes() if op[0] != "equal"]
    if not ops:
        return m.before, m.after
    a0 = min(op[1] for op in ops)
    a1 = max(op[2] for op in ops)
    b0 = min(op[3] for op in ops)
    b1 = max(op[4] for op in ops)
    pad = 20
    lo = max(0, a0 - pad)
    before = ("…" if lo else "") + m.before[lo:a1 + pad] + ("…" if a1 + pad < len(m.before) else "")
    lo_b = max(0, b0 - pad)
    after = ("…" if lo_b else "") + m.after[lo_b:b1 + pad] + ("…" if b1 + pad < len(m.after) else "")
    return before, after


def mutant_line(m):
    before, after = describe(m)
    return "%s:%d  %s → %s" % (m.path, m.line, before, after)


def folder_of(path, depth):
    parts = path.split("/")[:-1]
    return "/".join(parts[:depth]) or "."


def summary(mutants, depth):
    """A table per folder of the mutants generated and their verdicts ('not
    run': left out by the budget or the sample)."""
    columns = ("generated", "not run") + VERDICTS
    rows = {"total": dict.fromkeys(columns, 0)}
    for m in mutants:
        for key in (folder_of(m.path, depth), "total"):
            r = rows.setdefault(key, dict.fromkeys(columns, 0))
            r["generated"] += 1
            r[m.verdict or "not run"] += 1
    lines = ["%-28s" % "folder" + "".join("%13s" % c for c in columns)]
    for key in sorted(k for k in rows if k != "total") + ["total"]:
        lines.append("%-28s" % key + "".join("%13d" % rows[key][c] for c in columns))
    return "\n".join(lines)


def record(m, diff_source):
    entry = {"id": m.id, "file": m.path, "line": m.line, "rule": m.rule,
             "occurrence": m.occurrence, "before": m.before, "after": m.after,
             "verdict": m.verdict, "seconds": round(m.seconds, 1), "units": m.units, "note": m.note,
             "accept": m.accepted_entry() + "REASON"}
    if diff_source is not None:
        entry["diff"] = "".join(difflib.unified_diff(
            diff_source.splitlines(True), m.apply(diff_source).splitlines(True),
            "a/" + m.path, "b/" + m.path, n=1))
    return entry


def report(generated, finished, args, started, results_path, survivors_path):
    say("")
    say(summary(generated, args.summary_depth))
    say("")
    say("%d of %d mutants in %.1f min; results: %s; survivors: %s"
        % (len(finished), len(generated), (time.time() - started) / 60, results_path,
           survivors_path))
    return 0
