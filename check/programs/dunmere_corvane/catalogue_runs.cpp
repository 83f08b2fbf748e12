/*
 * Predicts which tests and result rows a device should give, and reads a program's real output
 * into the same form. expectedTests() expands suites into numbered cases, from which names() and
 * expectedRow() derive the text to compare. report() extracts headers and rows from the output,
 * and sameList() and sameRows() describe the first difference. expectedRow() and report() build
 * the same fifteen-field key independently, so a change to the fields or their order must be made
 * in both.
 */
#include "catalogue_runs.hpp"

#include <algorithm>
#include <array>
#include <future>
#include <sstream>

namespace catalogue_model {

namespace {

std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// These two constants are filled during start-up, so initialisers of globals in other source files
// must not rely on them. They differ only in the last argument.
const std::string kFullHeader =
    check_model::gemmHeader("GemmConfig, LytLds, BlocksX, BlocksY, ", true);
const std::string kFp8Header =
    check_model::gemmHeader("GemmConfig, LytLds, BlocksX, BlocksY, ", false);

std::vector<TestCase> expectedTests(const std::vector<Suite>& suites, const Device& device) {
    const unsigned w = device.waveSize;
    std::vector<TestCase> tests;
    for (const Suite& suite : suites) {
        const std::string base = std::string(kPrefix) + "/" + suite.name + "." + suite.test + "/";
        // Numbering restarts in each suite and counts kept entries only. When a device drops an
        // 8-bit float entry, the later entries of that suite move down to lower indices.
        int index = 0;
        for (const KernelEntry& entry : keptEntries(suite, device)) {
            // Emulation suites have one case per kernel: a wave size of 64 gives thread block
            // (128, 2) with size 256 in all three dimensions.
            if (suite.emulation) {
                tests.push_back(
                    {base + std::to_string(index), index, true, entry, {2 * w, 2, 256, 256, 256}});
                ++index;
                continue;
            }
            // The problem size varies fastest, then the thread block, then the kernel. The loops
            // must keep this nesting for the indices to match the program's.
            for (const check_model::ThreadBlock& tb : check_model::threadBlocks(w)) {
                for (const check_model::ProblemSize& size : check_model::problemSizes()) {
                    tests.push_back({base + std::to_string(index),
                                     index,
                                     false,
                                     entry,
                                     {tb.x, tb.y, size.m, size.n, size.k}});
                    ++index;
                }
            }
        }
    }
    return tests;
}

std::vector<std::string> names(const std::vector<TestCase>& tests) {
    std::vector<std::string> result;
    result.reserve(tests.size());
    for (const TestCase& test : tests) result.push_back(test.name);
    return result;
}

Row expectedRow(const TestCase& test, const Device& device) {
    const KernelEntry& e = test.entry;
    const Case& c = test.c;
    // Layouts N and T give "N_T_N_N". The first letter is made a string because adding a char to a
    // literal would be pointer arithmetic.
    const std::string layouts = std::string(1, e.layoutA) + "_" + e.layoutB + "_N_N";
    const std::string types = e.types.input + "_" + e.types.output + "_" + e.types.compute;
    return {test.name,
            join({e.config, std::string(1, e.lds), std::to_string(e.blocksX),
                  std::to_string(e.blocksY), std::to_string(c.tBlockX), std::to_string(c.tBlockY),
                  std::to_string(e.blockM), std::to_string(e.blockN), std::to_string(e.blockK),
                  std::to_string(c.m), std::to_string(c.n), std::to_string(c.k), layouts, types,
                  caseRuns(e, c, device) ? "BENCH" : "SKIPPED"})};
}

Report report(const std::string& out) {
    Report result;
    // Rows do not carry their test's name, so each one is credited to the latest RUN line before
    // it.
    std::string test;
    int number = 0;
    for (const std::string& line : check::lines(out)) {
        if (startsWith(line, "[ RUN      ] ")) {
            // The prefix "[ RUN      ] " is 13 characters long.
            test = line.substr(13);
        } else if (startsWith(line, "GemmConfig, ")) {
            // A negative value means not seen yet, so only the first header's zero-based line
            // number is kept, while all header texts are collected for checking repeats.
            if (result.headerLine < 0) result.headerLine = number;
            result.headers.push_back(line);
        } else if (startsWith(line, "Block_") || startsWith(line, "Wave_") ||
                   startsWith(line, "Workgroup_")) {
            if (result.firstRowLine < 0) result.firstRowLine = number;
            const std::vector<std::string> c = check::splitRow(line);
            // The minimum keeps a row with fewer than 12 columns from being read past its end.
            std::vector<std::string> key(c.begin(), c.begin() + std::min<size_t>(c.size(), 12));
            // Columns 18 and 19 are compared with the layouts and types, and the last one with the
            // outcome; columns 12 to 17 stay out of the key. A row too short for this keeps a
            // shorter key, which cannot equal a complete one and so shows up as a difference.
            if (c.size() > 20) {
                key.push_back(c[18]);
                key.push_back(c[19]);
                key.push_back(c.back());
            }
            result.rows.push_back({test, join(key)});
        }
        ++number;
    }
    return result;
}

std::vector<check::RunResult> runOnDevices(const std::string& program,
                                           const std::vector<std::string>& args,
                                           const std::vector<std::string>& profiles) {
    std::vector<std::future<check::RunResult>> runs;
    for (const std::string& profile : profiles) {
        // Each profile runs on its own thread. Program and arguments can be captured by reference
        // because the runs are finished before this function returns; the profile is copied into
        // each task.
        runs.push_back(std::async(std::launch::async, [&program, &args, profile] {
            check::RunOptions options;
            options.env["KORZEL_DEVICE"] = profile;
            return check::runProgram(program, args, options);
        }));
    }
    std::vector<check::RunResult> results;
    // Collecting in launch order makes result i belong to profile i, whichever run finishes first.
    // An exception from a run is rethrown here.
    for (auto& run : runs) results.push_back(run.get());
    return results;
}

// Indices 3 and 7 give "--gtest_filter=*.RunKernel/3:*.RunKernel/7". The slash after RunKernel
// keeps RunKernelWithoutWarmup cases out, so the emulation suites are not selected.
std::string indexFilter(const std::vector<int>& indices) {
    std::string filter = "--gtest_filter=";
    for (size_t i = 0; i < indices.size(); ++i) {
        filter += (i == 0 ? "*.RunKernel/" : ":*.RunKernel/") + std::to_string(indices[i]);
    }
    return filter;
}

namespace {

// The common length is compared first, so a wrong item is reported before a wrong count. If only
// the lengths differ, the message shows the first extra or missing item, and at most one of the
// two can apply.
template <typename T, typename Show>
testing::AssertionResult compare(const std::vector<T>& actual, const std::vector<T>& expected,
                                 Show show) {
    const size_t common = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < common; ++i) {
        if (!(actual[i] == expected[i])) {
            return testing::AssertionFailure() << "item " << i << " is\n  " << show(actual[i])
                                               << "\nexpected\n  " << show(expected[i]);
        }
    }
    if (actual.size() != expected.size()) {
        std::ostringstream text;
        text << actual.size() << " items, expected " << expected.size();
        if (actual.size() > common) text << "; first extra: " << show(actual[common]);
        if (expected.size() > common) text << "; first missing: " << show(expected[common]);
        return testing::AssertionFailure() << text.str();
    }
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult sameList(const std::vector<std::string>& actual,
                                  const std::vector<std::string>& expected) {
    return compare(actual, expected, [](const std::string& s) { return s; });
}

testing::AssertionResult sameRows(const std::vector<Row>& actual,
                                  const std::vector<Row>& expected) {
    // The test name is part of what is shown, so a row printed under the wrong test can be told
    // from a wrong value.
    return compare(actual, expected, [](const Row& r) { return r.test + ": " + r.key; });
}

}  // namespace catalogue_model
