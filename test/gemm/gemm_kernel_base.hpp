// The GEMM kernel interface every benchmark case is driven through, and the
// common implementation the GEMM kernel classes derive from.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>

#include <zel/zel_runtime.h>
#include <velmosa/velmosa.hpp>

#include "gemm/gemm_case_state.hpp"
#include "zel_resource.hpp"

namespace velmosa {

// One GEMM case.
struct ProblemParams {
    std::pair<int64_t, int64_t> threadBlockSize;        // x, y
    std::tuple<int64_t, int64_t, int64_t> problemSize;  // M, N, K
    double alpha;
    double beta;
};

struct KernelI {
    // Whether the results header has been written; one per program.
    static bool sHeaderPrinted;

    KernelI() = default;
    virtual ~KernelI() {}
    virtual void setup(const ProblemParams& problem) = 0;
    virtual void exec() = 0;
    virtual void validateResults() = 0;
    virtual void reportResults(std::ostream& stream, bool omitHeader, bool omitSkipped,
                               bool omitFailed, bool omitPassed) = 0;
    virtual void tearDown() = 0;
    virtual ZelResource* getResource() const = 0;
    virtual std::ostream& printHeader(std::ostream& stream) const = 0;
    virtual std::ostream& printKernel(std::ostream& stream) const = 0;
};

// Takes ownership of a new kernel object. One control-block type serves every
// kernel class, so a catalogue unit instantiates no shared-pointer machinery
// per class; the virtual destructor deletes the whole object.
std::shared_ptr<KernelI> adoptKernel(KernelI* kernel);

// The header line followed by the kernel's row; googletest prints test
// parameters with it.
inline std::ostream& operator<<(std::ostream& stream, const KernelI& kernel) {
    kernel.printHeader(stream);
    return kernel.printKernel(stream);
}

template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT, typename OutputT,
          typename ComputeT, typename LayoutA, typename LayoutB, typename LayoutC,
          typename LayoutD = LayoutC>
struct GemmKernelBase : public KernelI, protected GemmCaseState {
protected:
    // Host-side handle of a GEMM device kernel.
    using KernelFunc = void (*)(uint32_t m, uint32_t n, uint32_t k, const InputT* a,
                                const InputT* b, const OutputT* c, OutputT* d, uint32_t lda,
                                uint32_t ldb, uint32_t ldc, uint32_t ldd, ComputeT alpha,
                                ComputeT beta);

    GemmKernelBase();
    virtual ~GemmKernelBase();

public:
    void setup(const ProblemParams& problem) override;
    void exec() override;
    void validateResults() override;
    void reportResults(std::ostream& stream, bool omitHeader, bool omitSkipped, bool omitFailed,
                       bool omitPassed) override;
    void tearDown() override;
    ZelResource* getResource() const override;
    std::ostream& printHeader(std::ostream& stream) const override;
    std::ostream& printKernel(std::ostream& stream) const override;

    // The device-kernel instance, or null, for the installed device and the
    // case's thread block, and whether that instance may run.
    template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass>
    KernelFunc dispatchKernelFunc() const;
    template <template <uint32_t, uint32_t, uint32_t, uint32_t> class TestGuard>
    bool dispatchGuard() const;
    // The same for a class whose rules are a constexpr function of the key
    // (Rules::builds(const detail::DispatchKey&)): the instance, or null,
    // and whether one exists.
    template <template <uint32_t, uint32_t, uint32_t, uint32_t> class KernelClass, typename Rules>
    KernelFunc dispatchRuleKernelFunc() const;
    template <typename Rules>
    bool dispatchRule() const;

protected:
    virtual KernelFunc kernelImpl() const = 0;
    // Dynamic shared memory per block, in bytes.
    virtual uint32_t ldsUsage() const;
    virtual dim3 gridDim() const;
    virtual dim3 blockDim() const;
    virtual bool checkDevice() const;
    virtual bool checkSizes() const;
    virtual bool checkLds() const;
    virtual bool checkQuirks() const;
    virtual void reset();

    // Reference path: the vendor BLAS product is timed, nothing is
    // validated on the host.
    static constexpr bool mIsCpuRef = false;
    static constexpr bool mRunRefFlag = false;
    static constexpr bool mBenchRef = true;

    // The scalars of the case; the rest of its state is GemmCaseState's.
    ComputeT mAlpha = 0;
    ComputeT mBeta = 0;

private:
    // The state the work compiled once for every configuration takes.
    GemmCaseState& caseState() { return *this; }
    const GemmCaseState& caseState() const { return *this; }
};

}  // namespace velmosa

// Every instance the programs use is compiled once, in instantiations/.
#include "gemm/instantiations/gemm_instances.hpp"
