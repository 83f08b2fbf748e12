"""The rules: each is one function, called on every token that may be mutated,
and one row of RULES. A rule calls add(edits) once per mutant, each edit a
(start, end, replacement) of source offsets."""

from .expressions import (PRECEDENCE, bounded, chain, conditional, is_binary, template_closes,
                          top_level_ops)
from .lexer import KEYWORDS, TYPE_KEYWORDS, format_literal, int_literal
from .mutant import Mutant, number
from .source import (c_style_cast, is_operand_end, is_operand_start, looks_like_declaration,
                     toks_kind)


class Site:
    """The token a rule looks at, with its neighbours. After an if, while,
    for or switch condition a statement starts, so prev is None there (a '*'
    there dereferences)."""
    __slots__ = ("src", "tok", "i", "prev", "next")

    def __init__(self, src, tok):
        self.src, self.tok, self.i = src, tok, tok.index
        prev = src.tok(self.i - 1)
        if prev is not None and prev.text == ")" and prev.index in src.match and \
                src.text_of(src.match[prev.index] - 1) in ("if", "while", "for", "switch"):
            prev = None
        self.prev, self.next = prev, src.tok(self.i + 1)


def pure_specifier(src, i):
    """'= 0;' ending a pure virtual declaration."""
    return (src.text_of(i - 1) == "=" and src.text_of(i + 1) == ";"
            and src.text_of(i - 2) in (")", "const", "override", "noexcept"))


COMMUTATIVE_CALLS = {"min", "max", "swap", "hypot", "gcd", "lcm", "fmin", "fmax"}
NO_REMOVE_CALLS = {"assert", "reserve", "static_assert", "va_start", "va_end", "va_copy", "sizeof",
                   "decltype", "alignof"}


# --------------------------------------------------------------------------
# Operators
# --------------------------------------------------------------------------

def boundary(s, add):
    """'<' and '<=', '>' and '>=' swapped."""
    src, t, prev, nxt, i = s.src, s.tok, s.prev, s.next, s.i
    x = t.text
    if t.kind != "op" or x not in ("<", "<=", ">", ">="):
        return
    if x in ("<", ">") and (i in src.template_open or i in src.template_close):
        return
    if not (is_operand_end(prev) and is_operand_start(nxt) or
            is_operand_end(prev) and nxt is not None and nxt.text in ("-", "*", "&")):
        return
    swap = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}[x]
    add([(t.start, t.end, swap)])


def equality(s, add):
    """'==' and '!=' swapped."""
    t, prev, nxt = s.tok, s.prev, s.next
    if t.kind != "op" or t.text not in ("==", "!="):
        return
    if is_operand_end(prev) and nxt is not None and nxt.text != "default":
        add([(t.start, t.end, "!=" if t.text == "==" else "==")])


def is_logical_operator(s):
    """A '&&' or '||' between two operands (not a '&&' declarator)."""
    prev, nxt = s.prev, s.next
    if s.tok.kind != "op" or s.tok.text not in ("&&", "||"):
        return False
    if not (is_operand_end(prev) and (is_operand_start(nxt) or
                                      nxt is not None and nxt.text in ("*", "-", "&"))):
        return False
    return not (s.tok.text == "&&" and looks_like_declaration(s.src, s.i))


def logical(s, add):
    """'&&' and '||' swapped."""
    if is_logical_operator(s):
        t = s.tok
        add([(t.start, t.end, "||" if t.text == "&&" else "&&")])


def arithmetic(s, add):
    """'+' and '-', '*' and '/' swapped, also in compound assignments."""
    src, t, prev, nxt, i = s.src, s.tok, s.prev, s.next, s.i
    x = t.text
    if t.kind != "op" or x not in ("+", "-", "*", "/", "+=", "-=", "*=", "/="):
        return
    swap = {"+": "-", "-": "+", "*": "/", "/": "*",
            "+=": "-=", "-=": "+=", "*=": "/=", "/=": "*="}[x]
    if x.endswith("="):
        if is_operand_end(prev):
            add([(t.start, t.end, swap)])
        return
    if not is_operand_end(prev) or prev.kind == "str":
        return
    if prev.text == ")" and c_style_cast(src, prev.index):
        return
    if not (is_operand_start(nxt) or nxt is not None and nxt.text in ("*", "-", "&")):
        return
    if nxt is not None and nxt.kind == "str":
        return
    if x == "*":
        clear = prev.kind == "num" or prev.text in (")", "]") or (
            nxt is not None and (nxt.kind == "num" or nxt.text == "("))
        if not clear:
            if not src.in_code(i) or looks_like_declaration(src, i):
                return
            if "]" in src.enclosing_paren_owners(i)[:1]:
                return
    add([(t.start, t.end, swap)])


# --------------------------------------------------------------------------
# Literals and returned constants
# --------------------------------------------------------------------------

def literal(s, add):
    """An integer literal plus or minus one."""
    src, t, prev, nxt, i = s.src, s.tok, s.prev, s.next, s.i
    if t.kind != "num":
        return
    lit = int_literal(t.text)
    if lit is None or pure_specifier(src, i):
        return
    if prev is not None and prev.text == "return" and nxt is not None and nxt.text == ";":
        return  # the returned-constant rule covers it
    if prev is not None and prev.text == "-" and src.text_of(i - 2) == "return" \
            and nxt is not None and nxt.text == ";":
        return
    value, base, suffix, body = lit
    for v in (value + 1, value - 1):
        if v >= 0:
            add([(t.start, t.end, format_literal(v, base, suffix, body))])
    # A count or a factor become 0 or 1, a base become 0; not 0 as a divisor
    # or a bit-field width (no build) or as a step (a no-op, or a loop that
    # never ends), nor a case label the switch already has.
    prev_text = prev.text if prev is not None else ""
    for v in (0, 1):
        if v in (value, value + 1, value - 1):
            continue
        if v == 0 and (prev_text in ("/", "%", "/=", "%=", "+=", "-=") or prev_text == ":" and
                       src.text_of(i + 1) in (";", ",") and not src.in_code(i)):
            continue
        if prev_text == "case" and v in case_values(src, i):
            continue
        add([(t.start, t.end, format_literal(v, base, suffix, body))])


def case_values(src, i):
    """The integer values of the case labels of the switch holding token i."""
    brace = src.innermost_brace(i)
    values = set()
    for t in src.toks:
        if t.text == "case" and src.innermost_brace(t.index) == brace:
            lit = int_literal(src.text_of(t.index + 1))
            if lit is not None:
                values.add(lit[0])
    return values


def return_const(s, add):
    """A returned constant changed: true and false, EXIT_SUCCESS and
    EXIT_FAILURE, 0 and 1, n to n - 1 and n + 1, -n to 0."""
    src, i = s.src, s.i
    if s.tok.text != "return":
        return
    nxt, after = src.tok(i + 1), src.tok(i + 2)
    if nxt is None or not src.in_code(i):
        return
    t = nxt
    if t.text in ("true", "false") and after is not None and after.text == ";":
        add([(t.start, t.end, "false" if t.text == "true" else "true")])
    elif t.text in ("EXIT_SUCCESS", "EXIT_FAILURE") and after is not None and after.text == ";":
        add([(t.start, t.end, "EXIT_FAILURE" if t.text == "EXIT_SUCCESS" else "EXIT_SUCCESS")])
    elif t.kind == "num" and after is not None and after.text == ";":
        lit = int_literal(t.text)
        if lit is None:
            return
        value, base, suffix, body = lit
        values = [1] if value == 0 else [0] if value == 1 else [value - 1, value + 1]
        for v in values:
            add([(t.start, t.end, format_literal(v, base, suffix, body))])
    elif t.text == "-" and after is not None and after.kind == "num" \
            and src.text_of(i + 3) == ";" and int_literal(after.text):
        add([(t.start, after.end, "0")])


# --------------------------------------------------------------------------
# Statements and calls
# --------------------------------------------------------------------------

def negate(s, add):
    """An if or while condition negated."""
    src, i = s.src, s.i
    if s.tok.kind != "id" or s.tok.text not in ("if", "while"):
        return
    j = i + 1
    if src.text_of(j) == "constexpr" or src.text_of(j) != "(" or j not in src.match:
        return
    close = src.match[j]
    inner = src.toks[j + 1:close]
    if not inner or not src.in_code(i):
        return
    depth = 0
    for t in inner:
        if t.text in ("(", "[", "{"):
            depth += 1
        elif t.text in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and t.text in (";", "=", ":"):
            return  # an init-statement or a declaration
    if any(src.skipped[t.index] for t in inner):
        return
    a, b = src.toks[j], src.toks[close]
    add([(a.end, a.end, "!("), (b.start, b.start, ")")])


def remove_call(s, add):
    """A statement that is only a call: name(...); obj.f(...); ns::f(...);"""
    src, i, t = s.src, s.i, s.tok
    if t.kind != "id" or src.in_template[i]:
        return
    if t.text in KEYWORDS or t.text in NO_REMOVE_CALLS:
        return
    prev = src.tok(i - 1)
    if prev is not None:
        p = prev.text
        if p == ")":
            owner = src.tok(src.match.get(prev.index, prev.index) - 1)
            if owner is None or owner.text not in ("if", "while", "for"):
                return
        elif p == ":":
            if src.text_of(i - 2) not in ("public", "private", "protected", "default") \
                    and src.text_of(i - 3) != "case":
                return
        elif p not in (";", "{", "}", "else", "do"):
            return
        if p == "}" and src.brace_kind.get(src.match.get(prev.index)) == "init":
            return
    if not src.in_code(i):
        return
    j = i + 1
    last_group = None
    while j < len(src.toks):
        x = src.toks[j].text
        if x in ("::", ".", "->"):
            if toks_kind(src, j + 1) != "id":
                return
            j += 2
            continue
        if x in ("(", "[") and j in src.match:
            last_group = j if x == "(" else None
            j = src.match[j] + 1
            continue
        break
    if last_group is None or src.text_of(j) != ";" or src.text_of(last_group - 1) in NO_REMOVE_CALLS:
        return
    if any(src.skipped[k] or src.in_template[k] for k in range(i, j + 1)):
        return
    end_tok = src.toks[src.match[last_group]]
    add([(t.start, end_tok.end, "")])


def split_arguments(src, open_index):
    """The arguments between the '(' at open_index and its ')', each a list
    of tokens."""
    close = src.match[open_index]
    args, cur = [], []
    j = open_index + 1
    while j < close:
        t = src.toks[j]
        if t.text in ("(", "[", "{") and j in src.match:
            group = src.toks[j:src.match[j] + 1]
            cur.extend(group)
            j = src.match[j] + 1
            continue
        if t.text == "<" and j in src.template_open:
            k = j
            while k < close and not (k in src.template_close and src.toks[k].text in (">", ">>")):
                k += 1
            cur.extend(src.toks[j:k + 1])
            j = k + 1
            continue
        if t.text == ",":
            args.append(cur)
            cur = []
        else:
            cur.append(t)
        j += 1
    args.append(cur)
    return args


def swap_args(s, add):
    """Two adjacent arguments of a call swapped."""
    src, i, t, nxt = s.src, s.i, s.tok, s.next
    if nxt is None or nxt.text != "(":
        return
    if t.kind != "id" or t.text in KEYWORDS or t.text in COMMUTATIVE_CALLS:
        return
    if not src.in_code(i) or src.skipped[i]:
        return
    open_index = i + 1
    if open_index not in src.match:
        return
    args = split_arguments(src, open_index)
    if len(args) < 2 or any(not a for a in args):
        return
    for a in args:
        if a[0].text in ("[",) or a[0].text in TYPE_KEYWORDS:
            return  # a lambda, or a parameter declaration
        for u, v in zip(a, a[1:]):
            if u.kind == "id" and v.kind == "id" and u.text not in ("new", "sizeof", "return"):
                return  # 'Type name': a declaration
        if any(src.skipped[x.index] or src.in_template[x.index] for x in a):
            return
    for k in range(len(args) - 1):
        a, b = args[k], args[k + 1]
        ta = src.text[a[0].start:a[-1].end]
        tb = src.text[b[0].start:b[-1].end]
        if ta == tb:
            continue
        # An address against a value, a string or a null pointer against
        # anything else cannot have one type: such a swap would not build.
        if (a[0].text == "&") != (b[0].text == "&") or (a[0].kind == "str") != (b[0].kind == "str") \
                or (len(a) == 1 and a[0].text == "nullptr") != (len(b) == 1 and b[0].text == "nullptr"):
            continue
        add([(a[0].start, a[-1].end, tb), (b[0].start, b[-1].end, ta)])


# --------------------------------------------------------------------------
# Terms, choices and order
# --------------------------------------------------------------------------

# Parentheses whose contents the compiler evaluates, or never evaluates: a
# slip there mostly stops the build instead of changing what runs.
COMPILE_TIME_OWNERS = ("constexpr", "decltype", "noexcept", "sizeof", "alignof", "alignas",
                       "static_assert")


def compile_time(src, i):
    return any(o in COMPILE_TIME_OWNERS for o in src.enclosing_paren_owners(i))


def span_text(src, span):
    return src.text[src.toks[span[0]].start:src.toks[span[1]].end]


def clean(src, first, last):
    """No token of first..last is skipped."""
    return not any(src.skipped[k] for k in range(first, last + 1))


def numeric(src, first, last):
    """Whether first..last may be integer arithmetic: no string, no floating
    literal, no floating type named."""
    for k in range(first, last + 1):
        t = src.toks[k]
        if t.kind == "str" or t.kind == "num" and int_literal(t.text) is None:
            return False
        if t.text in ("float", "double"):
            return False
    return True


ADDRESS_CALLS = {"data", "begin", "end", "cbegin", "cend", "rbegin", "rend", "c_str", "get",
                 "addressof"}


def pointer_like(src, a, b):
    """Whether the operand a..b looks like an address: a name declared as a
    pointer or an array, a call of such a function or of data(), begin() and
    the like, an address taken, this, or a cast to a pointer type."""
    toks = src.toks
    first, last = toks[a], toks[b]
    if first.text == "&" or first.kind == "str" or a == b and first.text == "this":
        return True
    if last.text == ")" and src.match.get(b, b) - 1 >= a:
        callee = toks[src.match[b] - 1]
        if callee.text in ADDRESS_CALLS or callee.text in src.pointer_functions:
            return True
        if callee.text in (">", ">>") and src.text_of(callee.index - 1) == "*":
            return True  # static_cast<T*>(...)
        return False
    if last.kind == "id":
        return last.text in src.pointers
    return False


def drop_term(s, add):
    """One term of a condition or of a value built from terms dropped: each
    operand of a '&&' chain replaced by true, of a '||' chain by false, each
    added operand of a '|' or '+' chain removed with its operator."""
    src, t, i = s.src, s.tok, s.i
    x = t.text
    if t.kind != "op" or x not in ("&&", "||", "|", "+", "-"):
        return
    if x in ("&&", "||") and not is_logical_operator(s):
        return
    found = chain(src, i)
    if found is None:
        return
    operands, separators = found
    if separators[0] != i:
        return  # once per chain, at its first operator
    first, last = operands[0][0], operands[-1][1]
    if not clean(src, first, last) or compile_time(src, i):
        return
    toks = src.toks
    if x in ("&&", "||"):
        neutral = "true" if x == "&&" else "false"
        for a, b in operands:
            if a == b and toks[a].text in ("true", "false"):
                continue
            add([(toks[a].start, toks[b].end, neutral)])
        return
    if x != "|" and not numeric(src, first, last):
        return  # a concatenation of strings, or a floating-point sum
    joins = [toks[k].text for k in separators]
    if "|" not in joins and "+" not in joins:
        return
    for k, (a, b) in enumerate(operands):
        if pointer_like(src, a, b):
            continue  # the rest would not be an address
        if k == 0:
            if joins[0] in ("+", "|"):
                add([(toks[a].start, toks[operands[1][0]].start, "")])
        elif joins[k - 1] in ("+", "|"):
            add([(toks[operands[k - 1][1]].end, toks[b].end, "")])


MIN_MAX_ARGUMENTS = {"min": 2, "max": 2, "clamp": 3}


def replacement(src, tokens, start, end):
    """The text of an argument put in place of the whole call start..end:
    parenthesised where its operators bind less tightly than those around
    the call."""
    text = src.text[tokens[0].start:tokens[-1].end]
    ops = [PRECEDENCE[o.text] for o in top_level_ops(src, tokens[0].index, tokens[-1].index)
           if is_binary(src, o.index)]
    if ops and not bounded(src, start, end, max(ops)):
        return "(%s)" % text
    return text


def collapse(s, add):
    """A choice collapsed to one of its arms: a conditional expression to
    each arm, std::min, std::max and std::clamp to each argument."""
    src, t, i = s.src, s.tok, s.i
    toks = src.toks
    if t.kind == "op" and t.text == "?":
        found = conditional(src, i)
        if found is None:
            return
        cond, yes, no = found
        if not clean(src, cond[0], no[1]) or compile_time(src, i):
            return
        texts = []
        for a, b in (yes, no):
            arm = toks[a:b + 1]
            if arm[0].text == "throw":
                continue
            text = src.text[arm[0].start:arm[-1].end]
            if any(o.text == "," for o in top_level_ops(src, a, b)):
                text = "(%s)" % text
            texts.append(text)
        if len(texts) == 2 and texts[0] == texts[1]:
            return
        for text in texts:
            add([(toks[cond[0]].start, toks[no[1]].end, text)])
        return
    if t.kind != "id" or t.text not in MIN_MAX_ARGUMENTS:
        return
    start = i
    prev = src.tok(i - 1)
    if prev is not None and prev.text == "::":
        if src.text_of(i - 2) != "std" or src.text_of(i - 3) in ("::", ".", "->"):
            return
        start = i - 2
    elif prev is not None and (prev.kind != "op" or prev.text in (".", "->", "~")) \
            and prev.text != "return":
        return  # a member, a declaration or a definition
    j = i + 1
    if j in src.template_open:
        j = template_closes(src).get(j)
        if j is None:
            return
        j += 1
    if src.text_of(j) != "(" or j not in src.match:
        return
    args = split_arguments(src, j)
    if len(args) != MIN_MAX_ARGUMENTS[t.text] or any(not a for a in args):
        return
    close = src.match[j]
    if not clean(src, start, close) or compile_time(src, i):
        return
    seen = set()
    for a in args:
        text = replacement(src, a, start, close)
        if text not in seen:
            seen.add(text)
            add([(toks[start].start, toks[close].end, text)])


def reorder(s, add):
    """Integer arithmetic reordered: (a * b) / c written as a / c * b, and
    a / c * b as a * b / c."""
    src, t, i = s.src, s.tok, s.i
    if t.kind != "op" or t.text != "/":
        return
    found = chain(src, i)
    if found is None:
        return
    operands, separators = found
    first, last = operands[0][0], operands[-1][1]
    if not clean(src, first, last) or compile_time(src, i) or not numeric(src, first, last):
        return
    toks, text = src.toks, src.text
    k = separators.index(i)

    def term(n):  # the n-th separator with the operand after it
        return separators[n], operands[n + 1][1]

    for n in (k - 1, k):
        if n < 0 or n + 1 >= len(separators):
            continue
        (s1, e1), (s2, e2) = term(n), term(n + 1)
        if {toks[s1].text, toks[s2].text} != {"*", "/"}:
            continue
        one = text[toks[s1].start:toks[e1].end]
        two = text[toks[s2].start:toks[e2].end]
        gap = text[toks[e1].end:toks[s2].start]
        add([(toks[s1].start, toks[e2].end, two + gap + one)])
    # (a * b) / c: the product's last factor moved past the division.
    a, b = operands[k]
    if toks[a].text != "(" or src.match.get(a) != b or k > 0 and toks[separators[k - 1]].text != "*":
        return
    inner = top_level_ops(src, a + 1, b - 1)
    if not inner or inner[-1].text != "*":
        return
    found = chain(src, inner[-1].index)
    if found is None or found[0][0][0] != a + 1 or found[0][-1][1] != b - 1 or \
            any(toks[x].text != "*" for x in found[1]):
        return
    star = inner[-1]
    s1, e1 = term(k)
    head = text[toks[a + 1].start:star.start]
    factor = text[star.start:toks[b - 1].end]
    division = text[toks[s1].start:toks[e1].end]
    add([(toks[a].start, toks[e1].end, head + division + " " + factor)])


# --------------------------------------------------------------------------
# The table
# --------------------------------------------------------------------------

# In the order of --help; on one token the rules apply in this order.
RULES = (
    ("boundary", boundary),
    ("equality", equality),
    ("logical", logical),
    ("arithmetic", arithmetic),
    ("literal", literal),
    ("negate", negate),
    ("remove-call", remove_call),
    ("swap-args", swap_args),
    ("return-const", return_const),
    ("drop-term", drop_term),
    ("collapse", collapse),
    ("reorder", reorder),
)
ALL_RULES = tuple(name for name, _ in RULES)


def generate(src, rules):
    """All mutants of a Source for the rules named."""
    out = []
    table = [(name, fn) for name, fn in RULES if name in rules]
    for t in src.toks:
        if src.skipped[t.index] or src.in_template[t.index]:
            continue
        if t.kind == "op" and src.text_of(t.index - 1) == "operator":
            continue
        site = Site(src, t)
        for name, fn in table:
            fn(site, lambda edits, name=name: out.append(Mutant(src.path, name, edits, src)))
    return number(out)
