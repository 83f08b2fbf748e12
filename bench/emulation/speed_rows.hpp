// The measurements of the emulation speed benchmark: kernel launches (or
// pairs of launches) prepared as the programs make them, timed side by side.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace bench {

struct Timing {
    double wallMs = 0.0;  // the fastest hot run
    double cpuMs = 0.0;   // user + system time of the process over all hot runs
};

// One run of a prepared launch; it owns its device buffers.
using Launch = std::function<void()>;

// Runs `base` and `other` once each untimed, then `hotRuns` times each in
// turns, so that both see the same load on the machine.
std::pair<Timing, Timing> sideBySide(const Launch& base, const Launch& other, int hotRuns);

// Element types of the GEMM rows.
enum class GemmType { F32, I8, F8Fnuz, H16, Bf8Fnuz, Bf16, F16, Xf32 };
std::string gemmTypeName(GemmType type);

// The single-block GEMM kernel on a size^3 problem, A row-major, B, C and D
// column-major (as fernlow's NT rows).
Launch gemmKernel(GemmType type, uint32_t size);
// vantor_gemm_ex on the same float problem, with a handle per call.
Launch gemmReference(uint32_t size);

// The DLRM dot-interaction kernels on (m, k, b), as glenmar launches them:
// forward alone, or the reconstruction then the backward kernel.
Launch dlrmForward(bool half, uint32_t m, uint32_t k, uint32_t b);
Launch dlrmBackward(bool half, uint32_t m, uint32_t k, uint32_t b);

// One run of a program as a child process: its wall time and the CPU time
// of the child and its threads.
Timing childRun(const char* program, const char* const* arguments);

}  // namespace bench
