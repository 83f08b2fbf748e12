// The DLRM fixture across cases: a change of element type releases the
// previous type's buffer set; cases of the same type keep it.
#include <gtest/gtest.h>
#include <zel/emulation.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "dlrm/test/dlrm_dot_test.hpp"
#include "dlrm_probe.hpp"

namespace {

using velmosa::DlrmDirection_t;
using velmosa::DlrmResource;
using velmosa::LazySingleton;

int64_t liveBytes(const void* pointer) {
    for (const zel_emulation::Allocation& allocation : zel_emulation::allocations()) {
        if (allocation.pointer == pointer) return static_cast<int64_t>(allocation.bytes);
    }
    return -1;
}

const std::shared_ptr<velmosa::KernelI> kHalf = std::make_shared<velmosa::DlrmDotKernel<16, _Float16>>();
const std::shared_ptr<velmosa::KernelI> kHalfLds =
    std::make_shared<velmosa::DlrmDotLdsKernel<16, _Float16, velmosa::LdsRF>>();
const std::shared_ptr<velmosa::KernelI> kFloat = std::make_shared<velmosa::DlrmDotKernel<32, float>>();

std::vector<velmosa::DlrmTestParamsT> cases() {
    const int64_t x = 2 * dlrm_test::waveSize();
    return {
        {kHalf, {x, 1}, {32, 32, 2}, DlrmDirection_t::Forward},
        {kHalfLds, {x, 1}, {32, 32, 2}, DlrmDirection_t::Backward},
        {kFloat, {x, 1}, {32, 32, 2}, DlrmDirection_t::Forward},
        {kHalf, {x, 1}, {32, 32, 2}, DlrmDirection_t::Forward},
    };
}

class DlrmFixture : public velmosa::DlrmDotTest {};

template <typename DataT>
const void* input() {
    return LazySingleton<DlrmResource<DataT>>::instance()->deviceInput().get();
}

// Runs in index order; each case looks at what its SetUp left behind.
TEST_P(DlrmFixture, ReleasesTheBufferSetOnAChangeOfElementType) {
    static const void* sHalfInput = nullptr;
    const int64_t halfBytes = 2 * 32 * 32 * 2;
    const std::shared_ptr<velmosa::KernelI>& kernel = std::get<0>(GetParam());
    if (kernel == kFloat) {
        EXPECT_EQ(liveBytes(input<_Float16>()), 0);
    } else if (sHalfInput == nullptr) {
        // Earlier tests may have grown the set further.
        sHalfInput = input<_Float16>();
        EXPECT_GE(liveBytes(sHalfInput), halfBytes);
    } else if (std::get<3>(GetParam()) == DlrmDirection_t::Backward) {
        // Same element type, other kernel: the set is kept as it was.
        EXPECT_EQ(input<_Float16>(), sHalfInput);
    } else {
        // Back from float: the float set is released, the half set sized anew.
        EXPECT_EQ(liveBytes(input<float>()), 0);
        EXPECT_EQ(liveBytes(input<_Float16>()), halfBytes);
    }
    RunKernel();
}

INSTANTIATE_TEST_SUITE_P(DlrmKernelTests, DlrmFixture, ::testing::ValuesIn(cases()));

}  // namespace
