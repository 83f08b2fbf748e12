// A small GEMM program over the test kernel class: suites shaped like the
// catalogues' (benchmark suites with warm-up, suites without), with the
// real main, fixture and results table. The program-level tests drive it
// on emulated devices.
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gemm/gemm_common_test_params.hpp"
#include "gemm/gemm_test.hpp"
#include "gemm_test_kernel.hpp"

namespace {

using gemm_check::TestKernel;
using velmosa::col_major;
using velmosa::GemmCommonTestParams;
using velmosa::KernelI;
using velmosa::row_major;

using KernelList = std::vector<std::shared_ptr<KernelI>>;
using SizeList = std::vector<GemmCommonTestParams::ProblemSizeT>;
using BlockList = std::vector<GemmCommonTestParams::ThreadBlockT>;

template <typename Kernel>
std::shared_ptr<KernelI> make() {
    return std::make_shared<Kernel>();
}

// The middle catalogue thread block, (2 ws, 2).
BlockList middleBlock() {
    return {GemmCommonTestParams::threadBlocks()[1]};
}

auto cases(const KernelList& kernels, const BlockList& blocks, const SizeList& sizes) {
    return testing::Combine(testing::ValuesIn(kernels), testing::ValuesIn(blocks),
                            testing::ValuesIn(sizes),
                            testing::ValuesIn(GemmCommonTestParams::alphas()),
                            testing::ValuesIn(GemmCommonTestParams::betas()));
}

class ProbeFp8First : public velmosa::GemmTest {};
TEST_P(ProbeFp8First, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

class ProbeBench : public velmosa::GemmTest {};
TEST_P(ProbeBench, RunKernel) {
    RunKernel();
}

class ProbeTypes : public velmosa::GemmTest {};
TEST_P(ProbeTypes, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

class ProbeFp8Late : public velmosa::GemmTest {};
TEST_P(ProbeFp8Late, RunKernelWithoutWarmup) {
    RunKernelWithoutWarmup();
}

}  // namespace

// 3 tests: the 8-bit float form, ahead of everything else.
INSTANTIATE_TEST_SUITE_P(Probe, ProbeFp8First,
                         cases({make<TestKernel<16, 16, 32, __zel_fp8_e5m2, float, float, row_major,
                                                row_major, col_major>>()},
                               GemmCommonTestParams::threadBlocks(), {{64, 64, 64}}));

// 18 tests, index = (kernel * 3 + thread block) * 2 + size. The first case
// (64 x 32 with (ws, 4)) is skipped; so is every 64 x 32 case of the 32 x 32
// tile.
INSTANTIATE_TEST_SUITE_P(
    Probe, ProbeBench,
    cases(
        {make<
             TestKernel<16, 16, 16, zel_bfloat16, float, float, row_major, row_major, col_major>>(),
         make<
             TestKernel<16, 16, 16, zel_bfloat16, float, float, col_major, row_major, row_major>>(),
         make<TestKernel<32, 32, 16, float, float, float, col_major, col_major, col_major>>()},
        GemmCommonTestParams::threadBlocks(), {{64, 32, 64}, {128, 128, 64}}));

// 4 tests over other type pairs; the last switches back to bf16.
INSTANTIATE_TEST_SUITE_P(
    Probe, ProbeTypes,
    cases({make<TestKernel<16, 16, 16, signed char, int, int, row_major, col_major, col_major>>(),
           make<TestKernel<16, 16, 16, double, double, double, col_major, row_major, col_major>>(),
           make<TestKernel<16, 16, 16, velmosa_xfloat32, float, float, row_major, row_major,
                           col_major>>(),
           make<TestKernel<16, 16, 16, zel_bfloat16, float, float, row_major, row_major,
                           col_major>>()},
          middleBlock(), {{64, 64, 64}}));

// 1 test: an 8-bit float row after the full form.
INSTANTIATE_TEST_SUITE_P(Probe, ProbeFp8Late,
                         cases({make<TestKernel<16, 16, 32, __zel_fp8_e4m3_fnuz, float, float,
                                                row_major, row_major, col_major>>()},
                               middleBlock(), {{64, 64, 64}}));
