// Running brantel and lorvane on emulated devices, brantel's suite table,
// and reading result rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cooperative_expectations.hpp"
#include "program_test_util.hpp"

namespace brantel_runs {

inline constexpr const char* kPrefix = "Gemm_PGR1_LB2_MP0_MB_CP/";

check::RunResult runBrantel(const std::string& device, const std::vector<std::string>& args);
check::RunResult runLorvane(const std::string& device, const std::vector<std::string>& args);

// A device to list or run on: its profile and what its kernel lists keep.
struct Device {
    const char* profile;
    int target;  // index into check_model::targets()
    uint32_t waveSize;
    bool float8;  // keeps one 8-bit-float kind (two types)
};

Device device(const std::string& profile);

enum class Types { FirstTen, All, F64 };

// One row of brantel's suite table.
struct Suite {
    std::string name;
    Types types;
    std::vector<uint32_t> blockKs;  // block depths, in order
    uint32_t blockMN;
    const char* layoutsAB;  // "NN", "NT", "TN" or "TT"
    uint32_t blocksPerWave;
};

const std::vector<Suite>& suites();

// The input types a suite keeps on a device, in catalogue order.
std::vector<coop_expect::Input> typesOn(const Suite& suite, const Device& device);

// Kernel entries of a suite on a device.
size_t entriesOn(const Suite& suite, const Device& device);

// One catalogue entry of a suite, by position on a device.
struct Entry {
    coop_expect::Input input;
    uint32_t blockK;
    bool ldsRowMajor;
    const char* config;
};

Entry entryAt(const Suite& suite, const Device& device, size_t k);

// A result row split at ", "; `fields[0]` is the configuration name.
struct Row {
    std::vector<std::string> fields;
    const std::string& result() const { return fields.back(); }
};

// The header line and the result rows of a run's standard output.
struct Table {
    std::vector<std::string> headers;
    std::vector<Row> rows;
};

Table table(const std::string& out);

// The standard thread block t (0, 1, 2) and problem size s (0 to 13).
std::vector<uint32_t> threadBlock(size_t t, uint32_t waveSize);
std::vector<uint32_t> problemSize(size_t s);

}  // namespace brantel_runs
