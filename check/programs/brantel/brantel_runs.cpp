/*
 * Starts brantel and lorvane on a chosen device, and models which kernel entries brantel has there
 * so that tests can predict its rows. A profile name becomes a Device, whose target decides which
 * input types a suite keeps. Entry counts and positions both derive from that type list, so they
 * shift from device to device. Going the other way, a run's standard output is split into headers
 * and fields to compare with the prediction.
 */
#include "brantel_runs.hpp"

#include <stdexcept>

namespace brantel_runs {

namespace {

check::RunResult run(const char* program, const std::string& device,
                     const std::vector<std::string>& args) {
    check::RunOptions options;
    options.env["KORZEL_DEVICE"] = device;
    return check::runProgram(program, args, options);
}

}  // namespace

check::RunResult runBrantel(const std::string& device, const std::vector<std::string>& args) {
    return run(BRANTEL_PROGRAM, device, args);
}

check::RunResult runLorvane(const std::string& device, const std::vector<std::string>& args) {
    return run(LORVANE_PROGRAM, device, args);
}

// The returned profile pointer comes from targetName, not from the argument, so it does not depend
// on the caller's string. An unknown name throws.
Device device(const std::string& profile) {
    for (int target = 0; target < coop_expect::kTargetCount; ++target) {
        if (profile == coop_expect::targetName(target)) {
            const bool float8 = coop_expect::listedOn(coop_expect::Input::F8, target) ||
                                coop_expect::listedOn(coop_expect::Input::F8Fnuz, target);
            return {coop_expect::targetName(target), target, coop_expect::waveSizeOf(target), float8};
        }
    }
    throw std::invalid_argument("unknown device " + profile);
}

// The table is built once, so pointers to its suites stay valid and can be compared. Tests pick
// suites by position: sixteen 16x16 suites come first, so index 16 is WG_32x32_NN_1x1.
const std::vector<Suite>& suites() {
    static const std::vector<Suite> kSuites = [] {
        std::vector<Suite> table;
        for (const char* ab : {"NN", "NT", "TN", "TT"}) {
            const std::string s = std::string("WG_16x16_") + ab;
            table.push_back({s + "_1x1_Medium", Types::FirstTen, {16, 32}, 16, ab, 1});
            table.push_back({s + "_1x1_F64", Types::F64, {16, 32}, 16, ab, 1});
            table.push_back({s + "_2x2", Types::All, {16}, 16, ab, 2});
            table.push_back({s + "_4x4", Types::All, {16}, 16, ab, 4});
        }
        for (const char* ab : {"NN", "NT", "TN", "TT"}) {
            const std::string s = std::string("WG_32x32_") + ab;
            table.push_back({s + "_1x1", Types::FirstTen, {16}, 32, ab, 1});
            table.push_back({s + "_2x2", Types::FirstTen, {16}, 32, ab, 2});
        }
        return table;
    }();
    return kSuites;
}

std::vector<coop_expect::Input> typesOn(const Suite& suite, const Device& device) {
    std::vector<coop_expect::Input> kept;
    for (const check_model::InputInfo& info : check_model::inputs()) {
        const bool f64 = info.input == coop_expect::Input::F64;
        // FirstTen is decided by excluding F64, not by counting.
        const bool listed = suite.types == Types::All ||
                            (suite.types == Types::FirstTen && !f64) ||
                            (suite.types == Types::F64 && f64);
        if (listed && coop_expect::listedOn(info.input, device.target)) kept.push_back(info.input);
    }
    return kept;
}

size_t entriesOn(const Suite& suite, const Device& device) {
    // The two factors of 2 are the LDS order and the configuration; entryAt's four entries per
    // block depth must agree with them.
    return typesOn(suite, device).size() * suite.blockKs.size() * 2 * 2;
}

Entry entryAt(const Suite& suite, const Device& device, size_t k) {
    const std::vector<coop_expect::Input> types = typesOn(suite, device);
    const size_t perType = suite.blockKs.size() * 4;
    const size_t inType = k % perType;
    // With depths {16, 32} a type has 8 entries: k = 5 is the first type, 5 / 4 = 1 gives depth
    // 32, 5 / 2 = 2 is even, so row-major, and odd 5 gives LdsTN.
    return {types.at(k / perType), suite.blockKs.at(inType / 4), (inType / 2) % 2 == 0,
            inType % 2 == 0 ? "Workgroup_LdsNT" : "Workgroup_LdsTN"};
}

Table table(const std::string& out) {
    Table parsed;
    for (const std::string& line : check::lines(out)) {
        if (line.rfind("GemmConfig, ", 0) == 0) {
            parsed.headers.push_back(line);
        } else if (line.rfind("Workgroup_", 0) == 0) {
            Row row;
            size_t begin = 0;
            for (size_t comma; (comma = line.find(", ", begin)) != std::string::npos;
                 begin = comma + 2) {
                row.fields.push_back(line.substr(begin, comma - begin));
            }
            // The loop stops at the last separator, so the tail is added here; it is the field
            // that result() reads.
            row.fields.push_back(line.substr(begin));
            parsed.rows.push_back(row);
        }
    }
    return parsed;
}

std::vector<uint32_t> threadBlock(size_t t, uint32_t waveSize) {
    const check_model::ThreadBlock block = check_model::threadBlocks(waveSize)[t];
    return {block.x, block.y};
}

std::vector<uint32_t> problemSize(size_t s) {
    const check_model::ProblemSize& size = check_model::problemSizes()[s];
    return {size.m, size.n, size.k};
}

}  // namespace brantel_runs
