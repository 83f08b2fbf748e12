// The googletest fixture of the DLRM benchmarks: one case of one kernel
// object per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

#include "dlrm/dlrm_kernel_base.hpp"

namespace velmosa {

// Kernel object, thread block (x, y), problem size (M, K, B), direction.
using DlrmTestParamsT = std::tuple<std::shared_ptr<KernelI>, std::pair<int64_t, int64_t>,
                                   std::tuple<int64_t, int64_t, int64_t>, DlrmDirection_t>;

struct DlrmDotTest : public testing::TestWithParam<DlrmTestParamsT> {
    void SetUp() override {
        static KernelI* sLastKernelRun = nullptr;
        const DlrmTestParamsT& param = GetParam();
        const std::shared_ptr<KernelI>& kernel = std::get<0>(param);
        // A change of element type releases the previous type's buffers.
        if (sLastKernelRun != nullptr && sLastKernelRun->getResource() != kernel->getResource()) {
            sLastKernelRun->getResource()->reset();
        }
        sLastKernelRun = kernel.get();
        kernel->setup(ProblemParams{std::get<1>(param), std::get<2>(param), std::get<3>(param)});
    }

    void TearDown() override { std::get<0>(GetParam())->tearDown(); }

    virtual void RunKernel() {
        const std::shared_ptr<KernelI>& kernel = std::get<0>(GetParam());
        kernel->exec();
        kernel->validateResults();
        kernel->reportResults();
    }

    // An unreported run that brings the device and the buffers up to speed.
    virtual void Warmup() { std::get<0>(GetParam())->exec(); }
};

}  // namespace velmosa
