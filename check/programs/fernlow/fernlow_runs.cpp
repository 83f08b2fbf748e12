#include "fernlow_runs.hpp"

#include <cctype>
#include <future>
#include <regex>

#include <gtest/gtest.h>

namespace fernlow {

namespace {

check::RunResult run(const char* program, const std::string& device,
                     const std::vector<std::string>& args) {
    check::RunOptions options;
    options.env["KORZEL_DEVICE"] = device;
    return check::runProgram(program, args, options);
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(", ", start)) != std::string::npos; start = comma + 2) {
        fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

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

check::RunResult runFernlow(const std::string& device, const std::vector<std::string>& args) {
    return run(FERNLOW_PROGRAM, device, args);
}

check::RunResult runIvdane(const std::string& device, const std::vector<std::string>& args) {
    return run(IVDANE_PROGRAM, device, args);
}

std::vector<check::RunResult> runFernlowOn(const std::vector<std::string>& devices,
                                           const std::vector<std::string>& args) {
    std::vector<std::future<check::RunResult>> runs;
    for (const std::string& device : devices) {
        runs.push_back(std::async(std::launch::async, runFernlow, device, args));
    }
    std::vector<check::RunResult> results;
    for (auto& result : runs) results.push_back(result.get());
    return results;
}

const std::string kFullHeader =
    "TBlkX, TBlkY, BlkM, BlkN, BlkK, MatM, MatN, MatK, alpha, lda, ldb, beta, ldc, ldd, "
    "LytA_LytB_LytC_LytD, Ti_To_Tc, elapsedMs, Problem Size(GFlops), TFlops/s, Efficiency(%), "
    "Vantor TFlops/s(%), Vantor Efficiency(%), Result";
const std::string kFloat8Header =
    "TBlkX, TBlkY, BlkM, BlkN, BlkK, MatM, MatN, MatK, alpha, lda, ldb, beta, ldc, ldd, "
    "LytA_LytB_LytC_LytD, Ti_To_Tc, elapsedMs, Problem Size(GFlops), TFlops/s, Efficiency(%), "
    "Result";

std::vector<std::string> tableLines(const std::string& out) {
    std::vector<std::string> table;
    for (const std::string& line : check::lines(out)) {
        if (line.rfind("TBlkX, ", 0) == 0 ||
            (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))) {
            table.push_back(line);
        }
    }
    return table;
}

std::string row(const std::string& config, const std::string& type, bool runs,
                const std::string& gflops) {
    const bool float8 = isFloat8(type);
    const std::string head = config + ", " + typeColumn(type) + ", ";
    if (!runs) {
        return head +
               (float8 ? "n/a, n/a, n/a, n/a, SKIPPED" : "n/a, n/a, n/a, n/a, n/a, n/a, SKIPPED");
    }
    return head + "<g>, " + gflops + ", <g>, <i>, " + (float8 ? "" : "<f>, <i>, ") + "BENCH";
}

std::string emulationRow(const std::string& device, const Kernel& kernel) {
    const std::string block = std::to_string(kernel.blockM);
    const std::string config = std::to_string(2 * waveSize(device)) + ", 2, " + block + ", " +
                               block + ", " + std::to_string(kernel.blockK) +
                               ", 256, 256, 256, 2, 256, 256, 2, 256, 256, " + kernel.layouts[0] +
                               "_" + kernel.layouts[1] + "_N_N";
    return row(config, kernel.type, hasInstance(device, kernel), "0.0335544");
}

void expectTable(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << testing::PrintToString(actual);
    for (size_t i = 0; i < expected.size(); ++i) {
        const std::vector<std::string> want = split(expected[i]);
        const std::vector<std::string> got = split(actual[i]);
        bool same = want.size() == got.size();
        for (size_t f = 0; same && f < want.size(); ++f) same = fieldMatches(want[f], got[f]);
        EXPECT_TRUE(same) << "line " << i << "\n  expected: " << expected[i]
                          << "\n  actual:   " << actual[i];
    }
}

}  // namespace fernlow
