// Reading a program's standard output: its result table (the header lines
// and rows, each with the test that printed it) and the lines each test
// printed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace check {

// A header line or a row of a result table.
struct ResultLine {
    std::string text;
    std::vector<std::string> fields;  // split at ", "
    std::string test;                 // the test whose "[ RUN      ]" line precedes it
    size_t lineNumber = 0;            // 0-based line of the output

    const std::string& result() const { return fields.back(); }
};

struct ResultTable {
    std::vector<ResultLine> headers;
    std::vector<ResultLine> rows;
    std::vector<std::string> lines;  // the texts of both, in output order
};

// A header starts with the first column of a result table ("TBlkX",
// "BlocksX", "GemmConfig", "TileSize"); a row with a digit or with a
// cooperative configuration's name ("Workgroup_", "Wave_", "Block_").
ResultTable resultTable(const std::string& out);

struct TestOutput {
    std::string name;                // full test name
    std::vector<std::string> lines;  // printed between its RUN and OK lines
    bool passed = false;
};

// The tests in run order.
std::vector<TestOutput> testOutputs(const std::string& out);

}  // namespace check
