// Runs of dunmere and corvane on emulated devices, and what the catalogue
// model expects of them: the result rows of a run in order, each reduced to
// the columns that identify its kernel and case.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_model.hpp"
#include "cooperative_rules.hpp"
#include "device_model.hpp"
#include "program_test_util.hpp"
#include "run_program.hpp"

namespace catalogue_model {

using check::runOnDevices;
using check::sameList;
using check_model::caseRuns;
using check_model::expectedTests;
using check_model::testNames;

// A result row, as the test it belongs to and its identifying columns:
// configuration, LDS letter, blocks per wave, thread block, tile, size,
// layouts, types and result ("BENCH" or "SKIPPED").
struct Row {
    std::string test;
    std::string key;
    bool operator==(const Row& other) const { return test == other.test && key == other.key; }
};

Row expectedRow(const TestCase& test, const Device& device);

struct Report {
    std::vector<std::string> headers;  // header lines, in order of appearance
    int headerLine = -1;               // line of the first header
    int firstRowLine = -1;
    std::vector<Row> rows;
};

// The header lines and rows of a run's standard output; a row belongs to
// the test whose "[ RUN      ]" line precedes it.
Report report(const std::string& out);

// Header of the full form and of the 8-bit float form, with the four
// cooperative columns in front.
extern const std::string kFullHeader;
extern const std::string kFp8Header;

// A googletest filter selecting, in every benchmark suite, the tests with
// these indices.
std::string indexFilter(const std::vector<int>& indices);

// Compares two lists of rows of any length and reports the first
// difference.
testing::AssertionResult sameRows(const std::vector<Row>& actual, const std::vector<Row>& expected);

}  // namespace catalogue_model
