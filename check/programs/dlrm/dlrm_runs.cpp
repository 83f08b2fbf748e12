/*
 * Runs a program with a given environment and turns its output into rows that tests can compare
 * for equality. Measured figures differ from run to run, so table() swaps them for placeholders,
 * and row() writes the same placeholders into the expected text. The two must agree on separators,
 * field order and placeholder names. suiteRows() builds whole expected tables from row().
 */
#include "dlrm_runs.hpp"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "results.hpp"

namespace dlrm_runs {

const std::vector<Program>& programs() {
    static const std::vector<Program> kPrograms = {
        {"glenmar", GLENMAR_PROGRAM, "DlrmDotLdsTestBasic", "EmulationSmokeDlrmDotLdsTestBasic",
         "EmulationRegressionDlrmDotLdsTestBasic"},
        {"junmar", JUNMAR_PROGRAM, "DlrmDotTestBasic", "EmulationSmokeDlrmDotTestBasic",
         "EmulationRegressionDlrmDotTestBasic"},
    };
    return kPrograms;
}

const std::vector<check_model::Device>& devices() {
    static const std::vector<check_model::Device> kDevices = {check_model::device("tarnc"),
                                                              check_model::device("lumea")};
    return kDevices;
}

check::RunResult run(const Program& program, const std::vector<std::string>& args,
                     std::map<std::string, std::string> env) {
    check::RunOptions options;
    options.env = std::move(env);
    return check::runProgram(program.path, args, options);
}

const char* const kHeader =
    "TileSize, DataT, Direction, MatM, MatK, MatB, elapsedMs, Problem Size(GFlops), TFlops/s, "
    "Efficiency(%), Result";

namespace {

bool isPositiveNumber(const std::string& text) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end check rejects trailing text, so "1.25ms" fails although strtod reads 1.25 from it;
    // zero fails as well.
    return *end == '\0' && value > 0.0;
}

bool isNonNegativeInteger(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        // The cast matters because isdigit is undefined for negative char values other than EOF.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> table(const std::string& out) {
    std::vector<std::string> result;
    const check::ResultTable parsed = check::resultTable(out);
    for (const std::string& line : parsed.lines) {
        std::vector<std::string> fields = check::splitRow(line);
        // The size test comes first because the others index up to field 10. Field 7, the problem
        // size, is kept as printed since it follows from the matrix sizes. SKIPPED rows and the
        // header fall through unchanged.
        if (fields.size() == 11 && fields[10] == "BENCH" && isPositiveNumber(fields[6]) &&
            isPositiveNumber(fields[8]) && isNonNegativeInteger(fields[9])) {
            fields[6] = "<ms>";
            fields[8] = "<tflops>";
            fields[9] = "<eff>";
            std::string joined = fields[0];
            for (size_t i = 1; i < fields.size(); ++i) joined += ", " + fields[i];
            result.push_back(joined);
        } else {
            result.push_back(line);
        }
    }
    return result;
}

// kernel and size index the tables unchecked, so both must be 0 to 3. For size 1, backward, the
// work is 2 * 32 * 128 * 128 * 64 = 67108864 operations, printed as 0.0671089.
std::string row(int kernel, int size, bool backward, bool skipped) {
    static const char* const kKernels[] = {"16, f32", "32, f32", "16, f16", "32, f16"};
    static const char* const kSizes[] = {"32, 32, 64", "32, 128, 64", "128, 128, 64", "1024, 1024, 64"};
    // Work of one launch: 2 M M K B forward, 2 M K K B backward, in GFlop.
    static const char* const kGFlops[][2] = {{"0.0041943", "0.0041943"},
                                             {"0.0167772", "0.0671089"},
                                             {"0.268435", "0.268435"},
                                             {"137.439", "137.439"}};
    std::string text = std::string(kKernels[kernel]) + ", " + (backward ? "Backwards" : "Forwards") + ", " +
                       kSizes[size] + ", ";
    if (skipped) return text + "n/a, n/a, n/a, n/a, SKIPPED";
    return text + "<ms>, " + kGFlops[size][backward ? 1 : 0] + ", <tflops>, <eff>, BENCH";
}

std::vector<std::string> suiteRows(const std::vector<int>& indices, bool (*skipped)(int index)) {
    std::vector<int> selected = indices;
    if (selected.empty()) {
        for (int index = 0; index < 32; ++index) selected.push_back(index);
    }
    std::vector<std::string> rows;
    for (int index : selected) {
        // index = 8 kernel + 2 size + direction
        rows.push_back(row(index / 8, index % 8 / 2, index % 2 == 1, skipped(index)));
    }
    return rows;
}

}  // namespace dlrm_runs
