"""A mutant: the edits of one slip in one file, with its stable id."""

import hashlib


class Mutant:
    __slots__ = ("path", "rule", "edits", "line", "last_line", "before", "after", "occurrence",
                 "id", "verdict", "seconds", "note", "units")

    def __init__(self, path, rule, edits, src):
        self.path, self.rule = path, rule
        self.edits = sorted(edits)
        first = min(e[0] for e in self.edits)
        last = max(e[1] for e in self.edits)
        self.line = src.line_of_offset(first)
        self.last_line = src.line_of_offset(max(last - 1, first))
        original = "\n".join(src.lines[self.line - 1:self.last_line])
        base = sum(len(l) + 1 for l in src.lines[:self.line - 1])
        mutated = original
        for s, e, r in reversed(self.edits):
            mutated = mutated[:s - base] + r + mutated[e - base:]
        self.before = " ".join(original.split())
        self.after = " ".join(mutated.split())
        self.occurrence = 1
        self.id = ""
        self.verdict, self.seconds, self.note = None, 0.0, ""
        self.units = None  # objects compiled with the mutant in place

    def key(self):
        return "%s|%s|%s|%s|%d" % (self.path, self.rule, self.before, self.after, self.occurrence)

    def apply(self, text):
        for s, e, r in reversed(self.edits):
            text = text[:s] + r + text[e:]
        return text

    def accepted_entry(self):
        rule = self.rule if self.occurrence == 1 else "%s#%d" % (self.rule, self.occurrence)
        return "%s %s `%s` `%s` " % (self.path, rule, self.before, self.after)


def number(mutants):
    """Numbers identical mutants of a file in order and gives each its id, so
    that each has a stable key."""
    seen = {}
    for m in mutants:
        k = (m.rule, m.before, m.after)
        seen[k] = seen.get(k, 0) + 1
        m.occurrence = seen[k]
        m.id = hashlib.sha1(m.key().encode()).hexdigest()[:10]
    return mutants
