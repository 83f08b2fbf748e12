/*
 * Turns a test program's output into one record per test in a single pass. A flag tells whether
 * the scan is between a test's RUN line and its result line, and lines outside that span are
 * dropped.
 */
#include "run_rows.hpp"

#include "run_program.hpp"

namespace check {

namespace {

constexpr const char kRun[] = "[ RUN      ] ";
constexpr const char kOk[] = "[       OK ] ";
constexpr const char kFailed[] = "[  FAILED  ] ";

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<TestOutput> testOutputs(const std::string& out) {
    std::vector<TestOutput> tests;
    bool inTest = false;
    for (const std::string& line : lines(out)) {
        if (startsWith(line, kRun)) {
            tests.push_back({line.substr(sizeof(kRun) - 1), {}, false});
            inTest = true;
        } else if (inTest && (startsWith(line, kOk) || startsWith(line, kFailed))) {
            tests.back().passed = startsWith(line, kOk);
            // With the flag off, FAILED lines in the closing summary are not taken for results.
            inTest = false;
        } else if (inTest) {
            tests.back().lines.push_back(line);
        }
    }
    return tests;
}

std::vector<std::string> columns(const std::string& row) {
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t at = row.find(", "); at != std::string::npos; at = row.find(", ", start)) {
        result.push_back(row.substr(start, at - start));
        start = at + 2;
    }
    // The last field has no separator after it, so an empty row gives one empty column.
    result.push_back(row.substr(start));
    return result;
}

}  // namespace check
