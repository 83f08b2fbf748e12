/*
 * Parses captured googletest output in single passes over its lines. resultTable picks out lines
 * by how they start and tags each with the latest started test, while testOutputs groups the lines
 * between a test's start and end markers. Neither carries state from one call to the next.
 */
#include "results.hpp"

#include <cctype>

#include "program_test_util.hpp"
#include "run_program.hpp"

namespace check {

namespace {

constexpr const char kRun[] = "[ RUN      ] ";
constexpr const char kOk[] = "[       OK ] ";
constexpr const char kFailed[] = "[  FAILED  ] ";

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isHeader(const std::string& line) {
    for (const char* first : {"TBlkX, ", "BlocksX, ", "GemmConfig, ", "TileSize, "}) {
        if (startsWith(line, first)) return true;
    }
    return false;
}

bool isRow(const std::string& line) {
    // The cast keeps isdigit defined for bytes above 127, which a signed char would pass as
    // negative.
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) return true;
    for (const char* config : {"Workgroup_", "Wave_", "Block_"}) {
        if (startsWith(line, config)) return true;
    }
    return false;
}

}  // namespace

ResultTable resultTable(const std::string& out) {
    ResultTable table;
    std::string test;
    size_t number = 0;
    for (const std::string& line : lines(out)) {
        if (startsWith(line, kRun)) {
            test = line.substr(sizeof(kRun) - 1);
        } else if (isHeader(line) || isRow(line)) {
            (isHeader(line) ? table.headers : table.rows)
                .push_back({line, splitRow(line), test, number});
            table.lines.push_back(line);
        }
        // Counts every line, table or not, so the number indexes the whole output.
        ++number;
    }
    return table;
}

std::vector<TestOutput> testOutputs(const std::string& out) {
    std::vector<TestOutput> tests;
    bool inTest = false;
    for (const std::string& line : lines(out)) {
        if (startsWith(line, kRun)) {
            tests.push_back({line.substr(sizeof(kRun) - 1), {}, false});
            inTest = true;
        } else if (inTest && (startsWith(line, kOk) || startsWith(line, kFailed))) {
            // Only the first end marker counts: googletest's closing summary repeats FAILED lines,
            // which inTest then shuts out. A test that never ends keeps passed false.
            tests.back().passed = startsWith(line, kOk);
            inTest = false;
        } else if (inTest) {
            tests.back().lines.push_back(line);
        }
    }
    return tests;
}

}  // namespace check
