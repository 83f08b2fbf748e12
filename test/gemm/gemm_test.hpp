// The googletest fixture every GEMM suite derives from.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

#include <gtest/gtest.h>

#include "gemm/gemm_kernel_base.hpp"

namespace velmosa {

// Kernel, thread block (x, y), problem size (M, N, K), alpha, beta.
using GemmTestParamT = std::tuple<std::shared_ptr<KernelI>, std::pair<int64_t, int64_t>,
                                  std::tuple<int64_t, int64_t, int64_t>, double, double>;

class GemmTest : public testing::TestWithParam<GemmTestParamT> {
public:
    // Keeps one buffer set resident: the previous case's set is released
    // when this case uses another one. Then sets the case up.
    void SetUp() override;
    void TearDown() override;

    // Test body of the benchmark suites: the first case of the process runs
    // once more beforehand, as a warm-up.
    virtual void RunKernel();
    // Test body of the emulation suites and the single-case programs.
    virtual void RunKernelWithoutWarmup();

private:
    // Execution, the unused validation and the report of one case.
    void runAndReport();
};

}  // namespace velmosa
