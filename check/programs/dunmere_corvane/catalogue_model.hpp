// The block-level and wave-level catalogues as their suite tables describe
// them: suites in registration order, each with its kernel entries in list
// order, and which entries a device keeps.
#pragma once

#include <string>
#include <vector>

#include "device_model.hpp"

namespace catalogue_model {

struct TypeTriple {
    std::string input;  // name in the results table
    std::string output;
    std::string compute;
    unsigned inputBytes;
    Fp8Kind fp8;  // the 8-bit float kind of the input, if any
};

struct KernelEntry {
    TypeTriple types;
    unsigned blockM, blockN, blockK;
    char layoutA, layoutB;  // 'N' column-major, 'T' row-major
    char lds;
    std::string config;  // printed name, e.g. "Block_LdsRF"
    unsigned blocksX, blocksY;
};

struct Suite {
    std::string name;
    std::string test;                  // "RunKernel" or "RunKernelWithoutWarmup"
    bool emulation;                    // one thread block (2 ws, 2) and one size (256, 256, 256)
    std::vector<KernelEntry> entries;  // before the 8-bit float rule
};

std::vector<Suite> dunmereSuites();
std::vector<Suite> corvaneSuites();

// The entries of a suite that the kernel-list generator keeps on a device.
std::vector<KernelEntry> keptEntries(const Suite& suite, const Device& device);

constexpr const char* kPrefix = "Gemm_PGR1_LB2_MP0_MB_CP";

}  // namespace catalogue_model
