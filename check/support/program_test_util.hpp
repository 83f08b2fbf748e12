// Helpers shared by the program-level tests.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_program.hpp"

namespace check {

// Full names (prefix/suite.test/index) listed by --gtest_list_tests, in
// order; with `withParams`, each followed by " = " and the printed parameter.
std::vector<std::string> listedTests(const std::string& listing, bool withParams = false);

// Path of a file of the source tree, and the 1-based line of its first
// line that contains `needle` (0 when none does).
std::string sourcePath(const std::string& relative);
int lineOf(const std::string& relative, const std::string& needle);

// "zel error: 'TEXT'(CODE) at FILE:LINE" for a check in a source file; the
// programs name their sources by their path in the source tree.
std::string zelErrorLine(const std::string& text, int code, const std::string& relative,
                         const std::string& needle);
// The ", "-separated fields of a result row.
std::vector<std::string> splitRow(const std::string& line);

// Expects `actual` to be the rows `expected`, field by field. A field of an
// expected row is literal, or a placeholder for a measured figure: <g>
// general floating, <f> fixed with six decimals, <i> integer.
void expectTable(const std::vector<std::string>& actual, const std::vector<std::string>& expected);

std::string korsmiErrorLine(const std::string& text, int code, const std::string& relative,
                            const std::string& needle);

// The program run on an emulated device (KORZEL_DEVICE), and once per
// device with the runs in parallel, results in device order.
RunResult runOnDevice(const std::string& program, const std::string& device,
                      const std::vector<std::string>& args);
std::vector<RunResult> runOnDevices(const std::string& program, const std::vector<std::string>& args,
                                    const std::vector<std::string>& devices);

// Compares two lists of any length and reports the first difference.
testing::AssertionResult sameList(const std::vector<std::string>& actual,
                                  const std::vector<std::string>& expected);

}  // namespace check
