"""Unit tests of the mutation tool's lexer and rules (check/mutation/mutate)."""
import json
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the checkout is never written to
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mutate.lexer import format_literal, int_literal, lex  # noqa: E402
from mutate.rules import ALL_RULES, generate  # noqa: E402
from mutate.source import Source  # noqa: E402
from mutate.cli import read_results  # noqa: E402
from mutate.slots import remove_objects_since  # noqa: E402


def mutants(code, rule, rules=None):
    """The mutated texts of code (a function body unless it holds braces of
    its own) for one rule."""
    if "{" not in code:
        code = "void f() {\n%s\n}\n" % code
    src = Source("x.cpp", code)
    return [m.after for m in generate(src, set(rules or [rule])) if m.rule == rule]


class LexerTest(unittest.TestCase):
    def texts(self, code):
        return [(t.kind, t.text) for t in lex(code)]

    def test_comments_strings_and_preprocessor_lines_are_not_code(self):
        code = ('#define TWICE(a) \\\n  ((a) + (a))\n'
                'int x = 1; // a < b\n'
                '/* if (a) */ s = "a && b" + u8"c" + R"d(x) " )d";\n'
                "c = '\\'';\n")
        self.assertEqual(self.texts(code), [
            ("id", "int"), ("id", "x"), ("op", "="), ("num", "1"), ("op", ";"),
            ("id", "s"), ("op", "="), ("str", '"a && b"'), ("op", "+"), ("str", 'u8"c"'),
            ("op", "+"), ("str", 'R"d(x) " )d"'), ("op", ";"),
            ("id", "c"), ("op", "="), ("str", "'\\''"), ("op", ";")])
        self.assertEqual([t.line for t in lex(code)][0], 3)
        self.assertEqual([t.line for t in lex(code)][-1], 5)

    def test_longest_punctuator_and_numbers(self):
        self.assertEqual([t.text for t in lex("a<<=b->*c>>=1'000 0x1Fu 1.5e+3f .5 d<=>e")],
                         ["a", "<<=", "b", "->*", "c", ">>=", "1'000", "0x1Fu", "1.5e+3f", ".5",
                          "d", "<=>", "e"])

    def test_integer_literals_keep_their_base_width_and_suffix(self):
        cases = [("0x10u", 0, "0x00u"), ("0x7Fu", 128, "0x80u"), ("1'000", 999, "999"),
                 ("017", 1, "01"), ("0b101", 6, "0b110"), ("8ull", 9, "9ull")]
        for text, value, expected in cases:
            with self.subTest(text=text):
                lit = int_literal(text)
                self.assertIsNotNone(lit)
                self.assertEqual(format_literal(value, *lit[1:]), expected)
        for text in ("1.5", "1e3", ".5f"):
            self.assertIsNone(int_literal(text), text)


class RuleTest(unittest.TestCase):
    def check(self, rule, cases):
        for code, expected in cases:
            with self.subTest(rule=rule, code=code):
                self.assertEqual(mutants(code, rule), expected)

    def test_boundary(self):
        self.check("boundary", [
            ("if (a < b) x();", ["if (a <= b) x();"]),
            ("y = a >= b;", ["y = a > b;"]),
            ("std::vector<int> v;", []),
        ])

    def test_equality(self):
        self.check("equality", [
            ("y = a == b;", ["y = a != b;"]),
            ("struct S { bool operator==(const S&) const = default; };", []),
        ])

    def test_logical(self):
        self.check("logical", [
            ("y = a && b;", ["y = a || b;"]),
            ("auto&& r = f();", []),
        ])

    def test_arithmetic(self):
        self.check("arithmetic", [
            ("y = a + b;", ["y = a - b;"]),
            ("y -= a;", ["y += a;"]),
            ("T* p = q;", []),
            ('s = "a" + t;', []),
        ])

    def test_literal(self):
        self.check("literal", [
            ("y = 5;", ["y = 6;", "y = 4;", "y = 0;", "y = 1;"]),
            ("y = 2;", ["y = 3;", "y = 1;", "y = 0;"]),
            ("y = 0;", ["y = 1;"]),
            # Not 0 as a divisor or a step.
            ("y = x / 4;", ["y = x / 5;", "y = x / 3;", "y = x / 1;"]),
            ("i += 8;", ["i += 9;", "i += 7;", "i += 1;"]),
            ("y = 0x10u;", ["y = 0x11u;", "y = 0x0fu;", "y = 0x00u;", "y = 0x01u;"]),
            # return-const covers a returned constant; template arguments stay.
            ("return 3;", []),
            ("std::array<int, 4> a;", []),
            # Not 0 as a bit-field width, nor a case label the switch has.
            ("struct S { unsigned w : 3; };", ["struct S { unsigned w : 4; };",
                                                "struct S { unsigned w : 2; };",
                                                "struct S { unsigned w : 1; };"]),
        ])
        self.assertNotIn("switch (n) { case 1: f(); case 1: g(); }",
                         mutants("switch (n) { case 3: f(); case 1: g(); }", "literal"))
        self.assertIn("switch (n) { case 0: f(); case 1: g(); }",
                      mutants("switch (n) { case 3: f(); case 1: g(); }", "literal"))

    def test_negate(self):
        self.check("negate", [
            ("if (a) f();", ["if (!(a)) f();"]),
            ("while (a && b) f();", ["while (!(a && b)) f();"]),
            ("if constexpr (A) f();", []),
            ("if (auto p = g(); p) f();", []),
        ])

    def test_remove_call(self):
        self.check("remove-call", [
            ("f(a);", [";"]),
            ("obj.run(a, b);", [";"]),
            ("y = f(a);", []),
            ("v.reserve(4);", []),
        ])

    def test_swap_args(self):
        self.check("swap-args", [
            ("f(a, b);", ["f(b, a);"]),
            ("f(&a, b);", []),
            ("y = std::min(a, b);", []),
        ])

    def test_return_const(self):
        self.check("return-const", [
            ("return true;", ["return false;"]),
            ("return 0;", ["return 1;"]),
            ("return 7;", ["return 6;", "return 8;"]),
            ("return -1;", ["return 0;"]),
        ])

    def test_drop_term(self):
        self.check("drop-term", [
            # Each operand of a condition replaced by what removes it, in
            # the && chain and in the || chain that holds it.
            ("y = a && b || c;", ["y = true && b || c;", "y = a && true || c;",
                                  "y = false || c;", "y = a && b || false;"]),
            ("if (!p || p->n == 0) f();", ["if (false || p->n == 0) f();",
                                           "if (!p || false) f();"]),
            # The operands of a mask or an offset, with their operator; a
            # subtracted one stays.
            ("y = a | b << 2 | c;", ["y = b << 2 | c;", "y = a | c;", "y = a | b << 2;"]),
            ("y = f(a == b | c);", ["y = f(c);", "y = f(a == b);"]),
            ("y = a + b * k - c;", ["y = b * k - c;", "y = a - c;"]),
            ("y = a - b + c;", ["y = a - b;"]),
            ("y = v[i + 1];", ["y = v[1];", "y = v[i];"]),
            # An address stays: the rest would not be one.
            ("void f(const float* base) { p = base + i; q = v.data() + i; }",
             ["void f(const float* base) { p = base; q = v.data() + i; }",
              "void f(const float* base) { p = base + i; q = v.data(); }"]),
            # No string concatenation, no floating-point sum.
            ('s = name + "x";', []),
            ("y = 0.5f + x;", []),
            # Compile-time conditions, static_asserts, template arguments
            # and fold expressions stay.
            ("if constexpr (kWide && !kFast) f();", []),
            ("y = sizeof(a + b);", []),
            ('static_assert(a && b > 0, "m");', []),
            ("std::enable_if_t<A && B> *p;", []),
            ("return (xs && ...);", []),
            ("auto&& r = f();", []),
        ])

    def test_collapse(self):
        self.check("collapse", [
            ("y = c ? a : b;", ["y = a;", "y = b;"]),
            ("y = c ? a : d ? e : g;", ["y = a;", "y = d ? e : g;",
                                        "y = c ? a : e;", "y = c ? a : g;"]),
            ("y = g(c ? a + 1 : b);", ["y = g(a + 1);", "y = g(b);"]),
            ("y = c ? a : throw E();", ["y = a;"]),
            ("y = c ? a : a;", []),
            # Parenthesised where the argument's operators bind less tightly.
            ("y = std::max(a, b - 1) * 2;", ["y = a * 2;", "y = (b - 1) * 2;"]),
            ("y = std::min<size_t>(a, b - 1);", ["y = a;", "y = b - 1;"]),
            ("y = std::clamp(v, lo, hi);", ["y = v;", "y = lo;", "y = hi;"]),
            ("y = min(a, b);", ["y = a;", "y = b;"]),
            ("y = v.max(a, b);", []),
            ("y = std::min({a, b, c});", []),
            ("int max(int a, int b);", []),
            ("std::array<int, std::max(A, B)> a;", []),
        ])

    def test_reorder(self):
        self.check("reorder", [
            ("y = (a * b) / c;", ["y = a / c * b;"]),
            ("y = a * b / c;", ["y = a / c * b;"]),
            ("y = a / c * b;", ["y = a * b / c;"]),
            ("y = a * b / c * d;", ["y = a / c * b * d;", "y = a * b * d / c;"]),
            ("y = x + (a * b) / c;", ["y = x + a / c * b;"]),
            ("y = a * 2.0 / c;", []),
            ("y = double(a) * b / c;", []),
            ("y = a % b / c;", []),
            ("y = x / (a * b);", []),
        ])

    def test_ids_do_not_depend_on_the_other_rules(self):
        code = "void f() { y = a < 3 && b != 4 ? c + 1 : std::max(d, 2) / e * 5; }"
        alone = {}
        for rule in ALL_RULES:
            alone.update({m.id: m.after for m in generate(Source("x.cpp", code), {rule})})
        together = {m.id: m.after for m in generate(Source("x.cpp", code), set(ALL_RULES))}
        self.assertEqual(alone, together)
        self.assertEqual(len(together), len(generate(Source("x.cpp", code), set(ALL_RULES))))


class SlotFilesTest(unittest.TestCase):
    """What a restored slot and a resumed run rest on."""

    def test_only_objects_built_since_the_mutant_are_removed(self):
        with tempfile.TemporaryDirectory() as build:
            os.makedirs(os.path.join(build, "a", "b"))
            paths = {name: os.path.join(build, "a", "b", name)
                     for name in ("old.o", "new.o", "at.o", "new.txt", "prog")}
            for p in paths.values():
                open(p, "w").close()
            since = 2_000_000_000 * 10**9
            for name, t in (("old.o", since - 1), ("new.o", since + 5), ("at.o", since),
                            ("new.txt", since + 5), ("prog", since + 5)):
                os.utime(paths[name], ns=(t, t))
            self.assertEqual(remove_objects_since(build, since), 2)
            self.assertEqual(sorted(os.listdir(os.path.join(build, "a", "b"))),
                             ["new.txt", "old.o", "prog"])

    def test_the_last_record_of_a_mutant_holds(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "results.jsonl")
            self.assertEqual(read_results(path), {})
            with open(path, "w") as f:
                for i, verdict in (("a1", "survived"), ("b2", "killed"), ("a1", "killed")):
                    f.write(json.dumps({"id": i, "verdict": verdict}) + "\n")
                f.write("\n")
            self.assertEqual({k: v["verdict"] for k, v in read_results(path).items()},
                             {"a1": "killed", "b2": "killed"})


if __name__ == "__main__":
    unittest.main()
