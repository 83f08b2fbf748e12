// Launch, event timing and throughput figures of a GEMM case, compiled once
// for all kernel configurations.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "gemm/gemm_case_state.hpp"

namespace velmosa {
namespace detail {

// A reference to a callable without arguments, passed without allocation.
class RunRef {
public:
    template <typename Callable>
    explicit RunRef(Callable& callable)
        : mObject(&callable), mCall([](void* object) { (*static_cast<Callable*>(object))(); }) {}

    void operator()() const { mCall(mObject); }

private:
    void* mObject;
    void (*mCall)(void*);
};

// Raw device pointers of the case's buffer set.
struct GemmBuffers {
    const void* a;
    const void* b;
    const void* c;
    void* d;
};

// alpha and beta of the case, of the kernel's compute type; passed on to the
// device kernel and the library as they are.
struct GemmScalars {
    void* alpha;
    void* beta;
};

// The device peak of the kernel's input type, in GFlop/s.
using PeakFunc = double (*)();

// Launches a benchmarked GEMM kernel on the default stream. Its 13
// arguments are m, n, k, the four buffers, the four leading dimensions and
// alpha and beta, taken from the state and the scalars. The launch's own
// status is not examined; a failed launch surfaces through the last-error
// check after it.
void launchGemmKernel(const void* function, dim3 grid, dim3 block, uint32_t ldsBytes,
                      const GemmCaseState& state, const GemmScalars& scalars,
                      const GemmBuffers& buffers);

// Runs `run` coldRuns times untimed and waits for them, then hotRuns times,
// each timed alone between two events. Returns the summed hot-run time in
// milliseconds.
double timeRuns(RunRef run, uint32_t coldRuns, uint32_t hotRuns);

// Times the kernel's launches and stores the elapsed time, the work, the
// throughput and the efficiency against the peak.
void runKernelPhase(RunRef launch, GemmCaseState& state, PeakFunc peak);

// Work of one m x n x k multiply-accumulate, in GFlop.
double gemmGFlops(uint32_t m, uint32_t n, uint32_t k);

}  // namespace detail
}  // namespace velmosa
