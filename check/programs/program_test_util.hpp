// Helpers shared by the program-level tests.
#pragma once

#include <string>
#include <vector>

#include "run_program.hpp"

namespace check {

// Full names (prefix/suite.test/index) listed by --gtest_list_tests, in
// order; with `withParams`, each followed by " = " and the printed parameter.
std::vector<std::string> listedTests(const std::string& listing, bool withParams = false);

// Path of a file of the source tree, and the 1-based line of its first
// line that contains `needle` (0 when none does).
std::string sourcePath(const std::string& relative);
int lineOf(const std::string& relative, const std::string& needle);

// "zel error: 'TEXT'(CODE) at FILE:LINE" for a check in a source file.
std::string zelErrorLine(const std::string& text, int code, const std::string& relative,
                         const std::string& needle);
std::string korsmiErrorLine(const std::string& text, int code, const std::string& relative,
                            const std::string& needle);

}  // namespace check
