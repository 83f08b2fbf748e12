"""Configuration: what is never mutated, and the accepted survivors."""

import fnmatch
import os
import re

DEFAULT_MESSAGE_PATTERNS = [
    r"^(std :: )?(cerr|clog|cout) <<",
    r"^(std :: )?fprintf \( stderr",
    r"^(std :: )?(perror|puts) \(",
    r"^(std :: )?fputs \(.*stderr \) $",
]


class Config:
    def __init__(self):
        self.skip_files = []
        self.skip_lines = []
        self.messages = [re.compile(p) for p in DEFAULT_MESSAGE_PATTERNS]

    def read(self, path):
        with open(path, encoding="utf-8") as f:
            for n, raw in enumerate(f, 1):
                line = raw.strip()
                if not line or line.startswith("#"):
                    continue
                kind, _, value = line.partition(" ")
                value = value.strip()
                if kind == "file":
                    self.skip_files.append(value)
                elif kind == "line":
                    self.skip_lines.append(re.compile(value))
                elif kind == "message":
                    self.messages.append(re.compile(value))
                else:
                    raise SystemExit("%s:%d: unknown entry kind %r (file, line, message)"
                                     % (path, n, kind))

    def file_skipped(self, rel):
        return any(fnmatch.fnmatchcase(rel, g) for g in self.skip_files)


ACCEPTED_RE = re.compile(r"^(\S+)\s+([a-z-]+)(?:#(\d+))?\s+`([^`]*)`\s+`([^`]*)`\s+(.+)$")


def read_accepted(path):
    """Accepted survivors: 'file rule[#n] `before` `after` reason'."""
    accepted = {}
    if not os.path.exists(path):
        return accepted
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            m = ACCEPTED_RE.match(line)
            if not m:
                raise SystemExit("%s:%d: expected: file rule[#n] `before` `after` reason" % (path, n))
            key = "%s|%s|%s|%s|%d" % (m.group(1), m.group(2), m.group(4), m.group(5),
                                      int(m.group(3) or 1))
            accepted[key] = m.group(6)
    return accepted
