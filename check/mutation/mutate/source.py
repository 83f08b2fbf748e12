"""Source structure: brackets, templates, statements, and what is skipped."""

from .lexer import CAST_KEYWORDS, KEYWORDS, OPERAND_KEYWORDS, TYPE_KEYWORDS, lex


class Source:
    """A lexed file with the structure the rules need."""

    def __init__(self, path, text, message_patterns=(), skip_line_patterns=(), templates=(),
                 pointers=()):
        self.path, self.text = path, text
        self.templates = set(templates)
        self.lines = text.split("\n")
        self.toks = lex(text)
        self.match = {}
        self._match_brackets()
        self.in_template = [False] * len(self.toks)
        self.template_close = set()
        self.template_open = set()
        self.opener_of = {}  # template closer: its outermost opener
        self._classify_angles()
        self.brace_kind = {}
        self._classify_braces()
        self.enclosing = [None] * len(self.toks)   # innermost enclosing ( [ { token index
        self._compute_enclosing()
        self.skipped = [False] * len(self.toks)
        self._mark_skips(message_patterns, skip_line_patterns)
        # Names of pointers and arrays declared here, and of functions that
        # return a pointer anywhere.
        self.pointers = self._declared_pointers()
        self.pointer_functions = set(pointers)

    # -- brackets
    def _match_brackets(self):
        stack = []
        pairs = {")": "(", "]": "[", "}": "{"}
        for t in self.toks:
            if t.kind != "op":
                continue
            if t.text in "([{" and len(t.text) == 1:
                stack.append(t.index)
            elif t.text in pairs and len(t.text) == 1:
                # Pop to the matching opener; tolerate stray brackets.
                for k in range(len(stack) - 1, -1, -1):
                    if self.toks[stack[k]].text == pairs[t.text]:
                        self.match[stack[k]] = t.index
                        self.match[t.index] = stack[k]
                        del stack[k:]
                        break

    def tok(self, i):
        return self.toks[i] if 0 <= i < len(self.toks) else None

    def text_of(self, i):
        t = self.tok(i)
        return t.text if t else ""

    # -- templates
    def known_template(self, i):
        """Whether the identifier at i names a template: qualified by std::,
        a type trait (_t, _v), or declared as a template in the project."""
        name = self.toks[i].text
        if name in self.templates or name.endswith(("_t", "_v")):
            return True
        return self.text_of(i - 1) == "::" and self.text_of(i - 2) == "std"

    def _find_template_close(self, i, lenient=False):
        """For a '<' at i, the index of the '>' closing it as a template
        argument list, or None when it reads as a comparison. Lenient: for a
        known template, whose arguments may hold any expression."""
        stops = ((")", "]", "}", ";") if lenient else
                 (")", "]", "}", ";", "&&", "||", "?", "==", "!=", "<=", ">=", "=",
                  "+=", "-=", "*=", "/=", "|", "^", "!", "return"))
        depth = 1
        j = i + 1
        while j < len(self.toks):
            t = self.toks[j]
            x = t.text
            if t.kind == "op":
                if x in ("(", "[", "{"):
                    if j not in self.match:
                        return None
                    if x == "{":
                        j = self.match[j] + 1
                        continue
                    j = self.match[j] + 1
                    continue
                if x in stops:
                    return None
                if x == "<":
                    p = self.tok(j - 1)
                    if p is not None and (p.kind == "id" or p.text == "template"):
                        depth += 1
                    else:
                        return None
                elif x == ">":
                    depth -= 1
                    if depth == 0:
                        return j
                elif x == ">>":
                    depth -= 2
                    if depth <= 0:
                        return j
            elif t.kind == "str" and not lenient:
                return None
            j += 1
        return None

    def _classify_angles(self):
        toks = self.toks
        for t in toks:
            if t.kind != "op" or t.text != "<" or t.index in self.template_open:
                continue
            if self.in_template[t.index]:
                pass
            prev = self.tok(t.index - 1)
            if prev is None:
                continue
            if prev.text == "operator":
                continue
            known = prev.text in CAST_KEYWORDS or prev.text == "template" or (
                prev.kind == "id" and self.known_template(prev.index))
            if known or (prev.kind == "id" and prev.text not in KEYWORDS):
                close = self._find_template_close(t.index, lenient=known)
                if close is None and not known:
                    continue
                if close is None:
                    # A template whose end is not found: mutate nothing
                    # up to the end of its statement.
                    k = t.index
                    while k < len(toks) and toks[k].text not in (";", "{", "}"):
                        k += 1
                    close = max(t.index, k - 1)
                self.template_open.add(t.index)
                self.template_close.add(close)
                self.opener_of.setdefault(close, t.index)
                for k in range(t.index, close + 1):
                    self.in_template[k] = True
                # Nested openers inside are template openers too.
                for k in range(t.index + 1, close):
                    if toks[k].text == "<":
                        self.template_open.add(k)

    # -- braces
    def _classify_braces(self):
        """'code' for function bodies and blocks in them, 'init' for braced
        initialisers, 'scope' for namespaces, classes and enums."""
        toks = self.toks
        kinds = {}
        stack = []
        for t in toks:
            if t.text == "{" and t.kind == "op":
                kind = self._brace_kind(t.index, stack[-1][1] if stack else "scope")
                kinds[t.index] = kind
                stack.append((t.index, kind))
            elif t.text == "}" and t.kind == "op" and stack:
                stack.pop()
        self.brace_kind = kinds

    def _brace_kind(self, i, parent):
        prev = self.tok(i - 1)
        if prev is None:
            return "scope"
        p = prev.text
        # After ')': a function, lambda or control statement body, or a
        # constructor's body after its member initialisers.
        if p in (")", "else", "do", "try", "const", "noexcept", "override", "mutable", "]"):
            return "code"
        if p in (";", "{", "}", ":") and parent == "code":
            return "code"
        # A function with a trailing return type: -> Type {
        j = i - 1
        while j >= 0 and (toks_kind(self, j) == "id" or self.text_of(j) in ("::", "*", "&", ">", "<", ",")):
            j -= 1
        if self.text_of(j) == "->" and parent != "code":
            return "code"
        if p in ("=", "(", ",", "return", "{") or parent in ("code", "init"):
            return "init"
        return "scope"

    def _compute_enclosing(self):
        stack = []
        for t in self.toks:
            if t.kind == "op" and t.text in (")", "]", "}"):
                if stack and self.match.get(t.index) == stack[-1]:
                    stack.pop()
            self.enclosing[t.index] = stack[-1] if stack else None
            if t.kind == "op" and t.text in ("(", "[", "{") and t.index in self.match:
                stack.append(t.index)

    def innermost_brace(self, i):
        e = self.enclosing[i]
        while e is not None and self.toks[e].text != "{":
            e = self.enclosing[e]
        return e

    def in_code(self, i):
        b = self.innermost_brace(i)
        return b is not None and self.brace_kind.get(b) == "code"

    def paren_owner(self, open_index):
        return self.tok(open_index - 1)

    def enclosing_paren_owners(self, i):
        e = self.enclosing[i]
        owners = []
        while e is not None and self.toks[e].text != "{":
            if self.toks[e].text == "(":
                o = self.paren_owner(e)
                owners.append(o.text if o else "")
            else:
                owners.append("[")
            e = self.enclosing[e]
        return owners

    def statement_start(self, i):
        """Index of the first token of the statement holding token i: after
        the last ';', '{' or '}' at its nesting level, or after its enclosing
        brace."""
        j = i - 1
        while j >= 0:
            t = self.toks[j]
            if t.kind == "op":
                if t.text in (")", "]") and j in self.match:
                    j = self.match[j] - 1
                    continue
                if t.text == "}" and j in self.match and self.brace_kind.get(self.match[j]) == "init":
                    j = self.match[j] - 1
                    continue
                if t.text in (";", "{", "}"):
                    return j + 1
                if t.text == ":" and self.text_of(j - 1) in ("public", "private", "protected", "default"):
                    return j + 1
            j -= 1
        return 0

    def statement_end(self, start):
        j = start
        while j < len(self.toks):
            t = self.toks[j]
            if t.kind == "op":
                if t.text in ("(", "[") and j in self.match:
                    j = self.match[j] + 1
                    continue
                if t.text == "{" and j in self.match and self.brace_kind.get(j) == "init":
                    j = self.match[j] + 1
                    continue
                if t.text in (";", "{", "}"):
                    return j
            j += 1
        return len(self.toks) - 1

    # -- skips
    def _mark_skips(self, message_patterns, skip_line_patterns):
        toks = self.toks
        for t in toks:
            if t.text == "static_assert" and self.text_of(t.index + 1) == "(":
                close = self.match.get(t.index + 1, t.index + 1)
                for k in range(t.index, close + 1):
                    self.skipped[k] = True
        done = set()
        for t in toks:
            s = self.statement_start(t.index)
            if s in done:
                continue
            done.add(s)
            e = self.statement_end(s)
            stext = " ".join(x.text for x in toks[s:e + 1])
            if any(p.search(stext) for p in message_patterns):
                for k in range(s, e + 1):
                    self.skipped[k] = True
        if skip_line_patterns:
            bad = {n + 1 for n, l in enumerate(self.lines)
                   if any(p.search(l) for p in skip_line_patterns)}
            for t in toks:
                if t.line in bad:
                    self.skipped[t.index] = True

    # -- pointers
    def _declared_pointers(self):
        """Names declared as pointers ('T* name', 'T* const name') or arrays
        ('T name[') in declarations: at statement or member level, in
        parameter lists, and in the conditions of for, if, while and switch
        (in code, a '*' in a call's parentheses multiplies)."""
        toks = self.toks
        names = set()
        for t in toks:
            k = t.index
            if t.kind == "op" and t.text == "*":
                j = k + 2 if self.text_of(k + 1) == "const" else k + 1
                name = self.tok(j)
                if name is None or name.kind != "id" or name.text in KEYWORDS \
                        or self.text_of(j + 1) not in DECLARATOR_FOLLOW:
                    continue
            elif t.kind == "id" and t.text not in KEYWORDS and self.text_of(k + 1) == "[":
                p = self.tok(k - 1)
                if p is None or not (p.kind == "id" and (p.text not in KEYWORDS or
                                                         p.text in TYPE_KEYWORDS) or p.text == ">"):
                    continue
                name = t
            else:
                continue
            e = self.enclosing[k]
            if e is not None and toks[e].text != "{":
                owner = self.text_of(e - 1)
                if toks[e].text != "(" or self.in_code(k) and owner not in (
                        "for", "if", "while", "switch", "]"):
                    continue
            if k > 0 and declaration_start(toks, k - 1):
                names.add(name.text)
        return names

    # -- helpers for rules
    def line_of_offset(self, off):
        return self.text.count("\n", 0, off) + 1


def template_names(toks):
    """Names declared as templates in a source's tokens: classes, aliases,
    variables and functions after a 'template <...>' header."""
    names = set()
    for k, t in enumerate(toks):
        if t.text != "template" or k + 1 >= len(toks) or toks[k + 1].text != "<":
            continue
        depth, j = 0, k + 1
        while j < len(toks):
            x = toks[j].text
            depth += 1 if x == "<" else -1 if x == ">" else -2 if x == ">>" else 0
            j += 1
            if depth <= 0:
                break
        while j < len(toks) and toks[j].text == "template":
            break
        last_id = None
        while j < len(toks) and toks[j].text not in (";", "{", "=", "("):
            if toks[j].text in ("struct", "class", "union", "using") and j + 1 < len(toks) \
                    and toks[j + 1].kind == "id":
                last_id = toks[j + 1].text
                break
            if toks[j].kind == "id" and toks[j].text not in KEYWORDS:
                last_id = toks[j].text
            j += 1
        if last_id:
            names.add(last_id)
    return names


def declaration_start(toks, k, boundaries=(";", "{", "}", "(", ",", ":", ")")):
    """Whether tokens up to k (a type, as far as tokens tell) start a
    declaration: only identifiers, type keywords, '::', '*', '&' and
    template argument lists back to a statement, parameter or member
    boundary."""
    if k < 0 or not (toks[k].kind == "id" or toks[k].text in (">", ">>", "*", "&")):
        return False
    while k >= 0:
        t = toks[k]
        if t.text in (">", ">>"):
            depth = 1 if t.text == ">" else 2
            k -= 1
            while k >= 0 and depth > 0:
                x = toks[k].text
                depth += 1 if x == ">" else 2 if x == ">>" else -1 if x == "<" else 0
                if x in (";", "{", "}"):
                    return False
                k -= 1
            continue
        if t.kind == "id" and (t.text not in KEYWORDS or t.text in TYPE_KEYWORDS) \
                or t.text in ("::", "*", "&"):
            k -= 1
            continue
        break
    return k < 0 or toks[k].text in boundaries


def pointer_functions(toks):
    """Names declared in tokens as functions that return a pointer: 'T*
    name(' after a statement or member boundary."""
    names = set()
    for k in range(1, len(toks) - 2):
        if toks[k].text == "*" and toks[k].kind == "op" and toks[k + 1].kind == "id" \
                and toks[k + 1].text not in KEYWORDS and toks[k + 2].text == "(" \
                and declaration_start(toks, k - 1, (";", "{", "}", ":", "template")):
            names.add(toks[k + 1].text)
    return names


def toks_kind(src, j):
    t = src.tok(j)
    return t.kind if t else ""


def is_operand_end(t):
    if t is None:
        return False
    if t.kind == "num" or t.kind == "str":
        return True
    if t.kind == "id":
        return t.text not in KEYWORDS or t.text in OPERAND_KEYWORDS
    return t.text in (")", "]")


def is_operand_start(t):
    if t is None:
        return False
    if t.kind in ("num", "str"):
        return True
    if t.kind == "id":
        return t.text not in KEYWORDS or t.text in OPERAND_KEYWORDS or t.text in (
            "sizeof", "static_cast", "reinterpret_cast", "const_cast", "alignof")
    return t.text in ("(", "::", "!", "~")


DECLARATOR_FOLLOW = ("=", ";", ",", ")", "[", "{", "(", ":")


def looks_like_declaration(src, i):
    """True when the operator at i ('*' or '&&') may be part of a declarator:
    'Type * name' with only a type-like sequence before it."""
    nxt = src.tok(i + 1)
    if nxt is None or nxt.kind != "id":
        return False
    if src.text_of(i + 2) not in DECLARATOR_FOLLOW:
        return False
    # Walk back to the start of the statement or of the enclosing ( or ,.
    j = i - 1
    while j >= 0:
        t = src.toks[j]
        if j in src.opener_of:
            j = src.opener_of[j] - 1  # over a template argument list
            continue
        if t.kind == "id" and (t.text not in KEYWORDS or t.text in TYPE_KEYWORDS):
            j -= 1
            continue
        if t.kind == "op" and t.text == "::":
            j -= 1
            continue
        break
    stop = src.tok(j)
    return stop is None or stop.text in (";", "{", "}", "(", ",", ":", ")")


def c_style_cast(src, close_index):
    """Whether the ')' at close_index ends a C-style cast like (int)."""
    open_index = src.match.get(close_index)
    if open_index is None:
        return False
    inner = src.toks[open_index + 1:close_index]
    return bool(inner) and all(t.kind == "id" and t.text in TYPE_KEYWORDS or t.text in ("*", "&")
                               for t in inner)
