/*
 * Turns program output and googletest listings into strings that tests can compare, builds
 * expected error lines from the source tree, and runs programs on chosen emulated devices.
 * splitRow decides what a field is for expectTable, which matches rows field by field so that
 * measured figures may vary. The error line builders look up their line number with lineOf at run
 * time, so the expected text follows edits to the sources.
 */
#include "program_test_util.hpp"

#include <algorithm>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

namespace check {

// Suite lines start at column 0 and test lines are indented by two spaces, so the last suite seen
// prefixes each test. "P/S." followed by "  T/0  # GetParam() = 4" gives "P/S.T/0", or "P/S.T/0 =
// 4" with parameters.
std::vector<std::string> listedTests(const std::string& listing, bool withParams) {
    std::vector<std::string> names;
    std::string suite;
    for (const std::string& line : lines(listing)) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            suite = line.substr(0, line.find(' '));  // "Prefix/Suite." possibly with a comment
            continue;
        }
        const std::string body = line.substr(2);
        const size_t comment = body.find("  # GetParam() = ");
        std::string name = suite + body.substr(0, comment);
        // 17 is the length of the marker searched for above, so the two must change together.
        if (withParams && comment != std::string::npos) {
            name += " = " + body.substr(comment + 17);
        }
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> splitRow(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(", ", start)) != std::string::npos; start = comma + 2) {
        fields.push_back(line.substr(start, comma - start));
    }
    // An empty line gives one empty field, so the result is never empty and back() on it is valid.
    fields.push_back(line.substr(start));
    return fields;
}

namespace {

// The whole field has to match: "12.500000" passes <f> but "12.5" does not, while <g> takes both.
// "nan" and "inf" fit no placeholder.
bool fieldMatches(const std::string& pattern, const std::string& field) {
    static const std::regex general("-?[0-9]+(\\.[0-9]+)?(e[-+][0-9]+)?");
    static const std::regex fixed("-?[0-9]+\\.[0-9]{6}");
    static const std::regex integer("-?[0-9]+");
    if (pattern == "<g>") return std::regex_match(field, general);
    if (pattern == "<f>") return std::regex_match(field, fixed);
    if (pattern == "<i>") return std::regex_match(field, integer);
    return pattern == field;
}

}  // namespace

void expectTable(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    // Ends this function on a count mismatch, since the loop indexes actual by the positions of
    // expected.
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> want = splitRow(expected[i]);
        const std::vector<std::string> got = splitRow(actual[i]);
        bool same = want.size() == got.size();
        for (size_t f = 0; same && f < want.size(); ++f) same = fieldMatches(want[f], got[f]);
        EXPECT_TRUE(same) << "line " << i << "\n  expected: " << expected[i]
                          << "\n  actual:   " << actual[i];
    }
}

std::string sourcePath(const std::string& relative) {
    return std::string(VELMOSA_SOURCE_DIR) + "/" + relative;
}

int lineOf(const std::string& relative, const std::string& needle) {
    std::ifstream in(sourcePath(relative));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.find(needle) != std::string::npos) return number;
    }
    // Also reached when the file cannot be opened, as the first getline then fails.
    return 0;
}

namespace {

std::string errorLine(const char* library, const std::string& text, int code,
                      const std::string& relative, const std::string& needle) {
    return std::string(library) + " error: '" + text + "'(" + std::to_string(code) + ") at " + relative +
           ":" + std::to_string(lineOf(relative, needle));
}

}  // namespace

std::string zelErrorLine(const std::string& text, int code, const std::string& relative,
                         const std::string& needle) {
    return errorLine("zel", text, code, relative, needle);
}

std::string korsmiErrorLine(const std::string& text, int code, const std::string& relative,
                            const std::string& needle) {
    return errorLine("korsmi", text, code, relative, needle);
}

RunResult runOnDevice(const std::string& program, const std::string& device,
                      const std::vector<std::string>& args) {
    RunOptions options;
    options.env["KORZEL_DEVICE"] = device;
    return runProgram(program, args, options);
}

std::vector<RunResult> runOnDevices(const std::string& program, const std::vector<std::string>& args,
                                    const std::vector<std::string>& devices) {
    std::vector<std::future<RunResult>> runs;
    for (const std::string& device : devices) {
        // The async policy gives each run its own thread; the default one could defer the runs
        // until get() and make them sequential.
        runs.push_back(std::async(std::launch::async, runOnDevice, program, device, args));
    }
    std::vector<RunResult> results;
    // get() rethrows what a run threw; the remaining futures then wait for their runs as they are
    // destroyed.
    for (auto& run : runs) results.push_back(run.get());
    return results;
}

testing::AssertionResult sameList(const std::vector<std::string>& actual,
                                  const std::vector<std::string>& expected) {
    const size_t common = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            return testing::AssertionFailure() << "item " << i << " is\n  " << actual[i]
                                               << "\nexpected\n  " << expected[i];
        }
    }
    if (actual.size() != expected.size()) {
        std::ostringstream text;
        text << actual.size() << " items, expected " << expected.size();
        // common is the smaller size, so at most one of these two branches applies: 3 items
        // against 2 reports item 2 as the first extra.
        if (actual.size() > common) text << "; first extra: " << actual[common];
        if (expected.size() > common) text << "; first missing: " << expected[common];
        return testing::AssertionFailure() << text.str();
    }
    return testing::AssertionSuccess();
}

}  // namespace check
