"""Expressions: the operands of a chain of binary operators of one precedence
(a && b && c, x << 16 | y, a * b / c), found by walking out from one of its
operators over brackets, template argument lists and tighter operators."""

from .lexer import CAST_KEYWORDS, KEYWORDS, OPERAND_KEYWORDS
from .source import c_style_cast, is_operand_end

# C++ binary operators by precedence, tightest first; '?' and ':' stand for
# the conditional operator.
PRECEDENCE = {".*": 4, "->*": 4, "*": 5, "/": 5, "%": 5, "+": 6, "-": 6, "<<": 7, ">>": 7,
              "<=>": 8, "<": 9, "<=": 9, ">": 9, ">=": 9, "==": 10, "!=": 10, "&": 11,
              "^": 12, "|": 13, "&&": 14, "||": 15, "?": 16, ":": 16, "=": 16, "+=": 16,
              "-=": 16, "*=": 16, "/=": 16, "%=": 16, "&=": 16, "|=": 16, "^=": 16, "<<=": 16,
              ">>=": 16, ",": 17}
CONDITIONAL = PRECEDENCE["?"]

# Tokens that belong to an operand wherever they stand: unary operators and
# member access ('*', '&', '+', '-' and '&&' only where no operand precedes).
UNARY = {"!", "~", "++", "--", "::", ".", "->", "*", "&", "+", "-", "&&"}

# Keywords that can be part of an operand.
EXPRESSION_KEYWORDS = OPERAND_KEYWORDS | CAST_KEYWORDS | {
    "sizeof", "alignof", "typeid", "decltype", "noexcept", "new", "template", "typename",
    "bool", "char", "char8_t", "char16_t", "char32_t", "double", "float", "int", "long", "short",
    "signed", "unsigned", "wchar_t"}


def is_binary(src, j):
    """Whether the operator token at j is a binary operator: one of the table
    with an operand before it (not after a cast or a control condition), and
    not an angle bracket of a template argument list."""
    t = src.tok(j)
    if t is None or t.kind != "op" or t.text not in PRECEDENCE:
        return False
    if j in src.template_open or j in src.template_close:
        return False
    if t.text not in UNARY:
        return True
    p = src.tok(j - 1)
    if not is_operand_end(p):
        return False
    if p.text == ")" and (c_style_cast(src, p.index) or src.text_of(
            src.match.get(p.index, p.index) - 1) in ("if", "while", "for", "switch")):
        return False
    return True


def template_closes(src):
    """For each outermost template opener, its closer."""
    closes = getattr(src, "_template_closes", None)
    if closes is None:
        closes = {opener: close for close, opener in src.opener_of.items()}
        src._template_closes = closes
    return closes


def walk(src, j, step, precedence):
    """From token j, in direction step (-1 or 1), the last token of the
    expression at this nesting level whose binary operators bind at least as
    tightly as precedence; with the operators of exactly that precedence met
    on the way, in the order of the walk."""
    toks = src.toks
    closes = template_closes(src)
    separators = []
    last = j - step  # nothing taken yet
    while 0 <= j < len(toks):
        t = toks[j]
        x = t.text
        if t.kind == "op":
            if x in ((")", "]") if step < 0 else ("(", "[")) and j in src.match:
                j = src.match[j]  # over a bracketed group
            elif x == ("}" if step < 0 else "{") and j in src.match and \
                    src.brace_kind.get(min(j, src.match[j])) == "init":
                j = src.match[j]  # over a braced initialiser
            elif step < 0 and j in src.opener_of:
                j = src.opener_of[j]  # over a template argument list
            elif step > 0 and j in closes:
                j = closes[j]
            elif is_binary(src, j):
                p = PRECEDENCE[x]
                if p > precedence:
                    break
                if p == precedence:
                    separators.append(j)
            elif x not in UNARY:
                break
        elif t.kind == "id" and x in KEYWORDS and x not in EXPRESSION_KEYWORDS:
            break
        last = j
        j += step
    return last, separators


# What may stand before and after a whole expression.
OPENERS = ("(", "[", "{", ";", ",")
CLOSERS = (")", "]", "}", ";", ",")


def bounded(src, first, last, precedence):
    """Whether the tokens first..last are a whole operand of its context:
    what stands around it is a bracket, a statement keyword or an operator
    that binds less tightly."""
    before, after = src.tok(first - 1), src.tok(last + 1)
    if first > last:
        return False
    if before is not None:
        if before.kind == "id":
            if before.text not in KEYWORDS or before.text in EXPRESSION_KEYWORDS:
                return False
        elif not (before.text in OPENERS or is_binary(src, before.index)
                  and PRECEDENCE[before.text] > precedence):
            return False
    if after is None:
        return True
    return after.text in CLOSERS or is_binary(src, after.index) and \
        PRECEDENCE[after.text] > precedence


def chain(src, i):
    """The chain of the binary operator at i with the operators of its
    precedence: (operands, separators), each operand a (first, last) token
    index pair, the separators the operator indices between them; None when
    its extent is unclear."""
    if not is_binary(src, i):
        return None
    precedence = PRECEDENCE[src.toks[i].text]
    first, left = walk(src, i - 1, -1, precedence)
    last, right = walk(src, i + 1, 1, precedence)
    separators = list(reversed(left)) + [i] + right
    if not bounded(src, first, last, precedence):
        return None
    operands = []
    start = first
    for s in separators + [last + 1]:
        if start > s - 1:
            return None
        operands.append((start, s - 1))
        start = s + 1
    return operands, separators


def top_level_ops(src, first, last):
    """The operator tokens of first..last outside brackets and template
    argument lists."""
    closes = template_closes(src)
    ops = []
    j = first
    while j <= last:
        t = src.toks[j]
        if t.kind == "op":
            if t.text in ("(", "[", "{") and j in src.match:
                j = src.match[j] + 1
                continue
            if j in closes:
                j = closes[j] + 1
                continue
            ops.append(t)
        j += 1
    return ops


def conditional(src, q):
    """For the '?' at q: the (first, last) token spans of its condition, its
    two arms, or None when its extent is unclear."""
    if src.text_of(q) != "?":
        return None
    first, _ = walk(src, q - 1, -1, CONDITIONAL - 1)
    if first > q - 1:
        return None
    closes = template_closes(src)
    depth = 0
    colon = None
    j = q + 1
    while j < len(src.toks):
        t = src.toks[j]
        x = t.text
        if t.kind == "op":
            if x in ("(", "[", "{") and j in src.match:
                j = src.match[j] + 1
                continue
            if j in closes:
                j = closes[j] + 1
                continue
            if x == "?":
                depth += 1
            elif x == ":":
                if depth == 0:
                    colon = j
                    break
                depth -= 1
            elif x in (")", "]", "}", ";"):
                return None
        j += 1
    if colon is None or colon == q + 1:
        return None
    # The false arm: an assignment expression, holding any conditional
    # nested in it.
    depth = 0
    j = colon + 1
    while j < len(src.toks):
        t = src.toks[j]
        x = t.text
        if t.kind == "op":
            if x in ("(", "[", "{") and j in src.match and (
                    x != "{" or src.brace_kind.get(j) == "init"):
                j = src.match[j] + 1
                continue
            if j in closes:
                j = closes[j] + 1
                continue
            if x == "?":
                depth += 1
            elif x == ":" and depth > 0:
                depth -= 1
            elif x in (")", "]", "}", ";", ",", ":", "{"):
                break
        j += 1
    end = j - 1
    if end <= colon:
        return None
    if not bounded(src, first, end, CONDITIONAL - 1):
        return None
    return (first, q - 1), (q + 1, colon - 1), (colon + 1, end)
