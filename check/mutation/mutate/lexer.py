"""Lexing: the tokens of a C++ source, and its integer literals."""

import re

PUNCTUATORS = sorted("""
>>= <<= <=> ->* ... :: -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= ## .*
{ } [ ] ( ) ; : , . ? ~ ! + - * / % ^ & | = < > #
""".split(), key=len, reverse=True)

KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export
extern false float for friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return
short signed sizeof static static_assert static_cast struct switch template this thread_local
throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t while
xor xor_eq override final
""".split())

# Keywords that can be part of a type in a declaration.
TYPE_KEYWORDS = set("""
auto bool char char8_t char16_t char32_t const constexpr double float int long short signed
unsigned void volatile wchar_t struct class enum typename static inline mutable extern
thread_local register
""".split())

CAST_KEYWORDS = {"static_cast", "reinterpret_cast", "const_cast", "dynamic_cast"}

# Keywords that end an operand (so a following + - * is binary).
OPERAND_KEYWORDS = {"true", "false", "nullptr", "this"}

INTEGER_RE = re.compile(
    r"^(?P<body>0[xX][0-9a-fA-F']+|0[bB][01']+|[0-9][0-9']*)"
    r"(?P<suffix>(?:[uU](?:ll|LL|l|L|z|Z)?|(?:ll|LL|l|L|z|Z)[uU]?)?)$")
STRING_PREFIXES = {"L", "u", "U", "u8", "R", "LR", "uR", "UR", "u8R"}


class Token:
    __slots__ = ("kind", "text", "start", "end", "line", "index")

    def __init__(self, kind, text, start, end, line):
        self.kind, self.text, self.start, self.end, self.line = kind, text, start, end, line
        self.index = -1

    def __repr__(self):
        return "%s:%r@%d" % (self.kind, self.text, self.line)


def lex(text):
    """Tokens of the code: comments and preprocessor lines are dropped, string
    and character literals are single tokens of kind 'str'."""
    tokens = []
    i, n, line = 0, len(text), 1
    line_start = True  # nothing but blanks since the last newline

    def skip_string(j, quote):
        j += 1
        while j < n and text[j] != quote:
            if text[j] == "\\":
                j += 1
            elif text[j] == "\n":
                break
            j += 1
        return min(j + 1, n)

    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
            line_start = True
            continue
        if c in " \t\r\f\v":
            i += 1
            continue
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        if text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += text.count("\n", i, j)
            i = j
            continue
        if c == "#" and line_start:
            # A preprocessor directive, with its continuation lines.
            j = i
            while j < n:
                if text[j] == "\\" and j + 1 < n and text[j + 1] == "\n":
                    j += 2
                elif text.startswith("/*", j):
                    k = text.find("*/", j + 2)
                    j = n if k < 0 else k + 2
                elif text.startswith("//", j):
                    while j < n and text[j] != "\n":
                        j += 1
                elif text[j] in "\"'":
                    j = skip_string(j, text[j])
                elif text[j] == "\n":
                    break
                else:
                    j += 1
            line += text.count("\n", i, j)
            i = j
            continue
        line_start = False
        if c.isalpha() or c == "_":
            j = i + 1
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            word = text[i:j]
            if j < n and text[j] in "\"'" and word in STRING_PREFIXES:
                if word.endswith("R") and text[j] == '"':
                    k = text.find("(", j)
                    delim = text[j + 1:k]
                    e = text.find(")" + delim + '"', k)
                    e = n if e < 0 else e + len(delim) + 2
                else:
                    e = skip_string(j, text[j])
                tokens.append(Token("str", text[i:e], i, e, line))
                line += text.count("\n", i, e)
                i = e
                continue
            tokens.append(Token("id", word, i, j, line))
            i = j
            continue
        if c.isdigit() or (c == "." and i + 1 < n and text[i + 1].isdigit()):
            j = i + 1
            while j < n:
                d = text[j]
                if d in "eEpP" and j + 1 < n and text[j + 1] in "+-":
                    j += 2
                elif d.isalnum() or d in "_.":
                    j += 1
                elif d == "'" and j + 1 < n and text[j + 1].isalnum():
                    j += 1
                else:
                    break
            tokens.append(Token("num", text[i:j], i, j, line))
            i = j
            continue
        if c in "\"'":
            e = skip_string(i, c)
            tokens.append(Token("str", text[i:e], i, e, line))
            i = e
            continue
        for p in PUNCTUATORS:
            if text.startswith(p, i):
                tokens.append(Token("op", p, i, i + len(p), line))
                i += len(p)
                break
        else:
            tokens.append(Token("op", c, i, i + 1, line))
            i += 1
    for k, t in enumerate(tokens):
        t.index = k
    return tokens


def int_literal(text):
    m = INTEGER_RE.match(text)
    if not m:
        return None
    body = m.group("body").replace("'", "")
    if body[:2] in ("0x", "0X"):
        return int(body[2:], 16), "hex", m.group("suffix"), body
    if body[:2] in ("0b", "0B"):
        return int(body[2:], 2), "bin", m.group("suffix"), body
    if len(body) > 1 and body[0] == "0":
        return int(body, 8), "oct", m.group("suffix"), body
    return int(body), "dec", m.group("suffix"), body


def format_literal(value, base, suffix, body):
    if base == "hex":
        digits = "%x" % value
        if any(ch.isupper() for ch in body[2:]):
            digits = digits.upper()
        return body[:2] + digits.rjust(len(body) - 2, "0") + suffix
    if base == "bin":
        return body[:2] + bin(value)[2:] + suffix
    if base == "oct":
        return "0" + ("%o" % value) + suffix
    return str(value) + suffix
