// The measurements of the emulation speed benchmark: each returns the wall
// and CPU time of the hot runs of one kernel (or pair of kernels) launched
// as the programs launch it.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct Timing {
    double wallMs = 0.0;  // hot runs together
    double cpuMs = 0.0;   // user + system time of the process meanwhile
};

// Element types of the GEMM rows.
enum class GemmType { F32, I8, F8Fnuz, H16, Bf8Fnuz, Bf16, F16, Xf32 };
std::string gemmTypeName(GemmType type);

// The single-block GEMM kernel on a size^3 problem, A row-major, B, C and D
// column-major (as fernlow's NT rows).
Timing gemmKernel(GemmType type, uint32_t size);
// vantor_gemm_ex on the same float problem, with a handle per call.
Timing gemmReference(uint32_t size);

// The DLRM dot-interaction kernels on (m, k, b), as glenmar launches them:
// forward alone, or the reconstruction then the backward kernel.
Timing dlrmForward(bool half, uint32_t m, uint32_t k, uint32_t b);
Timing dlrmBackward(bool half, uint32_t m, uint32_t k, uint32_t b);

// One run of a program as a child process: its wall time and the CPU time
// of the child and its threads.
Timing childRun(const char* program, const char* const* arguments);

}  // namespace bench
