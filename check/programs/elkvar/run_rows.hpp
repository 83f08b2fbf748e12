// The result lines a GEMM program printed for each test it ran, read from
// its standard output.
#pragma once

#include <string>
#include <vector>

namespace check {

struct TestOutput {
    std::string name;                // full test name
    std::vector<std::string> lines;  // printed between its RUN and OK lines
    bool passed = false;
};

// The tests in run order.
std::vector<TestOutput> testOutputs(const std::string& out);

// The columns of a row, split at ", ".
std::vector<std::string> columns(const std::string& row);

}  // namespace check
