"""Scope: the files of the tree, the lines changed since a revision, and the
mutants of the files chosen."""

import os
import re
import subprocess

from .lexer import lex
from .rules import generate
from .source import Source, pointer_functions, template_names

EXTENSIONS = (".cpp", ".hpp", ".h", ".cc")
DEFAULT_TARGETS = ("test", "platform")


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **kw)


def repo_files(root):
    """The files of the tree: git's tracked and untracked-but-not-ignored
    files, or, outside a git checkout (a copy of the tree), every file but
    hidden folders and build trees."""
    r = run(["git", "-C", root, "ls-files", "-co", "--exclude-standard", "-z"])
    if r.returncode == 0:
        return [p for p in r.stdout.split("\0") if p and os.path.isfile(os.path.join(root, p))]
    files = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith(".") and not d.startswith("build"))
        for name in filenames:
            files.append(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))
    return sorted(files)


def select_files(root, targets, config, all_files):
    chosen = []
    for target in targets:
        absolute = os.path.abspath(target)
        if not os.path.exists(absolute) or os.path.relpath(absolute, root).startswith(".."):
            absolute = os.path.join(root, target)
        rel = os.path.relpath(absolute, root).replace(os.sep, "/")
        if rel.startswith(".."):
            raise SystemExit("%s is outside the repository" % target)
        if os.path.isfile(absolute):
            chosen.append(rel)
            continue
        if not os.path.isdir(absolute):
            raise SystemExit("no such file or folder: %s" % target)
        prefix = "" if rel == "." else rel + "/"
        chosen.extend(p for p in all_files if p.startswith(prefix) and p.endswith(EXTENSIONS))
    seen = set()
    result = []
    for p in chosen:
        if p not in seen and not config.file_skipped(p):
            seen.add(p)
            result.append(p)
    return sorted(result)


def changed_lines(root, base):
    """{file: set(lines)} changed in the working tree since base; untracked
    files count as changed throughout."""
    r = run(["git", "-C", root, "diff", "-U0", "--no-color", "--no-ext-diff", base, "--"])
    if r.returncode != 0:
        raise SystemExit("git diff %s failed: %s" % (base, r.stderr.strip()))
    changes = {}
    current = None
    for line in r.stdout.splitlines():
        if line.startswith("+++ "):
            name = line[4:]
            current = None if name == "/dev/null" else name[2:] if name.startswith("b/") else name
            if current is not None:
                changes.setdefault(current, set())
        elif line.startswith("@@") and current is not None:
            m = re.match(r"@@ -\S+ \+(\d+)(?:,(\d+))? @@", line)
            start, count = int(m.group(1)), int(m.group(2) or 1)
            changes[current].update(range(start, start + count))
    r = run(["git", "-C", root, "ls-files", "--others", "--exclude-standard", "-z"])
    for p in r.stdout.split("\0"):
        if p:
            changes[p] = None  # the whole file
    return changes


def read_text(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        return f.read()


def generate_all(root, files, config, rules, changes=None, all_files=()):
    # Names of templates and of functions returning a pointer, from every
    # file of the tree.
    templates, pointers = set(), set()
    for rel in sorted(set(all_files) | set(files)):
        if rel.endswith(EXTENSIONS):
            toks = lex(read_text(os.path.join(root, rel)))
            templates |= template_names(toks)
            pointers |= pointer_functions(toks)
    mutants = []
    for rel in files:
        if changes is not None and rel not in changes:
            continue
        src = Source(rel, read_text(os.path.join(root, rel)), config.messages, config.skip_lines,
                     templates, pointers)
        for m in generate(src, rules):
            if changes is not None and changes[rel] is not None:
                if not any(n in changes[rel] for n in range(m.line, m.last_line + 1)):
                    continue
            mutants.append(m)
    return mutants
