"""Mutation runs over the project's C++ sources.

Generates mutants (realistic one-line slips) from the sources by rules, and for
each one builds a scratch copy of the tree with the slip applied and runs the
CTest suite on it: a mutant no test kills is a survivor, to be answered with a
test or with a reasoned line in the accepted list (check/mutation/accepted.txt).

  scripts/mutate --list platform/runtime          print the mutants only
  scripts/mutate --coverage-pass                  coverage build, per-test line coverage
  scripts/mutate --jobs 3 --max 40 platform/blas  run 40 sampled mutants, 3 at a time
  scripts/mutate --base main                      mutate only the lines changed since main

The real tree is never written to: every mutant is applied in a slot (a source
copy and its build tree) under the work directory, and restored afterwards, also
when the run is interrupted.

Modules: lexer (tokens, integer literals), source (brackets, templates,
statements, skips), expressions (operator precedence, operand extents), mutant,
rules (one function and one table row per rule), config (skips, accepted list),
scope (files, changed lines), processes, slots (build trees), coverage, report,
cli.
"""
