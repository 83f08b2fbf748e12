// Running the DLRM programs and reading their result table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "check_model.hpp"
#include "program_test_util.hpp"

namespace dlrm_runs {

struct Program {
    const char* name;
    const char* path;
    const char* mainSuite;
    const char* smokeSuite;
    const char* regressionSuite;
};

const std::vector<Program>& programs();

// A wave-64 target and a wave-32 target of the lume family.
const std::vector<check_model::Device>& devices();

check::RunResult run(const Program& program, const std::vector<std::string>& args,
                     std::map<std::string, std::string> env);

extern const char* const kHeader;

// The header and the rows of the result table, in output order, with the
// measured figures of every measured row checked for form and replaced by
// <ms>, <tflops> and <eff>. Anything malformed is left as it is, so it
// shows in the comparison.
std::vector<std::string> table(const std::string& out);

// The row a catalogue entry prints, with placeholders for measured figures.
// kernel: 0 (16, f32), 1 (32, f32), 2 (16, f16), 3 (32, f16); size: index
// into (32, 32, 64), (32, 128, 64), (128, 128, 64), (1024, 1024, 64).
std::string row(int kernel, int size, bool backward, bool skipped);

// The rows of a 32-case suite, in index order, for the given indices (all
// when empty); skipped decides per index.
std::vector<std::string> suiteRows(const std::vector<int>& indices, bool (*skipped)(int index));

}  // namespace dlrm_runs
