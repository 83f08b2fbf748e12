/*
 * Drives one GEMM case per test through its kernel: SetUp hands over the parameters, the body
 * executes, validates and reports, and TearDown ends the case. Function-local statics and
 * KernelI::sHeaderPrinted carry state from one case to the next.
 */
#include "gemm/gemm_test.hpp"

#include <iostream>

#include "singleton.hpp"
#include "velmosa_options.hpp"

namespace velmosa {

void GemmTest::SetUp() {
    static ZelResource* sLastResourceRun = nullptr;

    const GemmTestParamT param = GetParam();
    const std::shared_ptr<KernelI> kernel = std::get<0>(param);
    ZelResource* resource = kernel->getResource();
    if (sLastResourceRun != nullptr && sLastResourceRun != resource) {
        // Runs before kernel->setup below, so the old set is released before the new case is
        // prepared.
        sLastResourceRun->reset();
    }
    sLastResourceRun = resource;

    ProblemParams params;
    params.threadBlockSize = std::get<1>(param);
    params.problemSize = std::get<2>(param);
    params.alpha = std::get<3>(param);
    params.beta = std::get<4>(param);
    kernel->setup(params);
}

void GemmTest::TearDown() {
    std::get<0>(GetParam())->tearDown();
}

void GemmTest::RunKernel() {
    static bool ranWarmup = false;
    if (!ranWarmup) {
        std::get<0>(GetParam())->exec();
        ranWarmup = true;
        // Sets the case up afresh, so the reported run does not continue from the warm-up's state.
        // The resource is the same one, so nothing is reset.
        SetUp();
    }
    runAndReport();
}

void GemmTest::RunKernelWithoutWarmup() {
    runAndReport();
}

void GemmTest::runAndReport() {
    const std::shared_ptr<KernelI> kernel = std::get<0>(GetParam());
    VelmosaOptions& options = *LazySingleton<VelmosaOptions>::instance();

    kernel->exec();
    kernel->validateResults();

    // Both outputs get the same header flag, so each writes its header once.
    if (!options.omitCout()) {
        kernel->reportResults(std::cout, KernelI::sHeaderPrinted, options.omitSkipped(),
                              options.omitFailed(), options.omitPassed());
    }
    if (options.ostream().isOpen()) {
        kernel->reportResults(options.ostream().fstream(), KernelI::sHeaderPrinted,
                              options.omitSkipped(), options.omitFailed(), options.omitPassed());
    }
    // Set only after both outputs are served; setting it between them would cost the second one
    // its header.
    KernelI::sHeaderPrinted = true;
}

}  // namespace velmosa
