/*
 * Runs the two programs on an emulated device and supplies both sides of a table comparison.
 * tableLines() reduces real output to its header and rows, while row() and emulationRow() compose
 * the expected lines from the catalogue's type names, wave sizes and kernel instances.
 */
#include "fernlow_runs.hpp"
#include "check_model.hpp"
#include "program_test_util.hpp"

#include <cctype>
#include <future>

#include <gtest/gtest.h>

namespace fernlow {

namespace {

check::RunResult run(const char* program, const std::string& device,
                     const std::vector<std::string>& args) {
    check::RunOptions options;
    options.env["KORZEL_DEVICE"] = device;
    return check::runProgram(program, args, options);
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
        // The async policy starts each run on its own thread at once instead of deferring it to
        // get(). Collecting in starting order then gives device order, whichever run finishes
        // first.
        runs.push_back(std::async(std::launch::async, runFernlow, device, args));
    }
    std::vector<check::RunResult> results;
    for (auto& result : runs) results.push_back(result.get());
    return results;
}

const std::string kFullHeader = check_model::gemmHeader("", true);
const std::string kFloat8Header = check_model::gemmHeader("", false);

std::vector<std::string> tableLines(const std::string& out) {
    std::vector<std::string> table;
    for (const std::string& line : check::lines(out)) {
        // Rows are recognised by a leading digit, their first column being a number. The cast is
        // needed because isdigit is undefined for negative char values.
        if (line.rfind("TBlkX, ", 0) == 0 ||
            (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))) {
            table.push_back(line);
        }
    }
    return table;
}

std::string row(const std::string& config, const std::string& type, bool runs,
                const std::string& gflops) {
    // The 8-bit form has two columns fewer, so a skipped row holds four "n/a" instead of six.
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
    // A wave size of 32 gives a thread block of 64 x 2.
    const std::string config = std::to_string(2 * waveSize(device)) + ", 2, " + block + ", " +
                               block + ", " + std::to_string(kernel.blockK) +
                               ", 256, 256, 256, 2, 256, 256, 2, 256, 256, " + kernel.layouts[0] +
                               "_" + kernel.layouts[1] + "_N_N";
    // A skipped row ignores the figure.
    return row(config, kernel.type, hasInstance(device, kernel), "0.0335544");
}

}  // namespace fernlow
