// One model of the programs' catalogues for the tests: the emulated devices,
// the GEMM input types, the built-instance table, the standard thread blocks
// and problem sizes, and the result-table headers. Worked out from the
// catalogue and instance tables as written down, not from the kernel
// classes, so that the tests compare the programs against it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace check_model {

enum class Fp8Kind { None, Ocp, Fnuz };

// An emulated device: its KORZEL_DEVICE profile name, wave size, family and
// the 8-bit float kind its kernels take.
struct Device {
    std::string name;
    uint32_t waveSize;
    std::string family;  // "tarn", "lume", "pyra"
    Fp8Kind fp8;
};

// Every supported target, in supported-table order (the programs' one
// target table).
const std::vector<Device>& targets();
// The device of a profile name; throws for an unknown one.
const Device& device(const std::string& name);

// GEMM input types in catalogue order.
enum class Input { F8, F8Fnuz, BF8, BF8Fnuz, I8, BF16, F16, H16, F32, XF32, F64 };

struct InputInfo {
    Input input;
    const char* name;      // "f8(fnuz)", the input's short name in the rows
    const char* output;    // the output and compute types' short name
    const char* rowTypes;  // Ti_To_Tc column of the result rows
    uint32_t bytes;
    Fp8Kind fp8;
};

// In catalogue order: the first ten come with every block, f64 only with
// 16x16 blocks.
const std::vector<InputInfo>& inputs();
const InputInfo& infoOf(Input input);
Input inputNamed(const std::string& name);
bool isFloat8(Input input);

// The generator keeps entries of the input on the device: every input but
// the 8-bit floats of a kind the device does not take.
bool keptOn(Input input, const Device& device);

// The device holds device-kernel instances of the input with a square
// block (blockMN x blockMN x blockK), by the instance table.
bool hasInstances(Input input, uint32_t blockMN, uint32_t blockK, const Device& device);

// The catalogue thread blocks (w, 4), (2w, 2), (4w, 1) and the standard
// problem sizes (M, N, K) of the benchmark suites, in index order: case
// index i of a kernel is block i / 14, size i % 14.
struct ThreadBlock {
    uint32_t x, y;
};
struct ProblemSize {
    uint32_t m, n, k;
};
std::vector<ThreadBlock> threadBlocks(uint32_t waveSize);
const std::vector<ProblemSize>& problemSizes();

// The header line of a GEMM results table, without its line end: the
// columns before "TBlkX" (none, or the blocks per wave), and whether the
// BLAS reference columns are there (every input but the 8-bit floats).
std::string gemmHeader(const std::string& leadingColumns, bool withReference);

}  // namespace check_model
