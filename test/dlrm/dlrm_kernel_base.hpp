// The DLRM benchmark kernel interface and the implementation shared by the
// DLRM kernel classes: case fields, launch geometry, admission checks,
// timed execution and the result row.
#pragma once

#include <zel/zel_runtime.h>

#include <cstdint>
#include <ostream>
#include <tuple>
#include <utility>
#include <velmosa/velmosa.hpp>

#include "zel_resource.hpp"

namespace velmosa {

enum class DlrmDirection_t : bool {
    Forward = false,
    Backward = true,
};

// One case: thread block (x, y), problem size (M, K, B) and direction.
struct ProblemParams {
    std::pair<int64_t, int64_t> threadBlockSize;
    std::tuple<int64_t, int64_t, int64_t> problemSize;
    DlrmDirection_t passDirection;
};

struct KernelI {
    // Whether the results header has been written to standard output.
    static bool sHeaderPrinted;

    KernelI() = default;
    virtual ~KernelI() = default;

    virtual void setup(const ProblemParams& problem) = 0;
    virtual void exec() = 0;
    virtual void validateResults() = 0;
    virtual void reportResults() = 0;
    virtual void tearDown() = 0;
    virtual ZelResource* getResource() = 0;
    virtual std::ostream& printHeader(std::ostream& stream) const = 0;
    virtual std::ostream& printKernel(std::ostream& stream) const = 0;
};

// The header line, then the kernel's row as its fields stand now.
inline std::ostream& operator<<(std::ostream& stream, const KernelI& kernel) {
    kernel.printHeader(stream);
    return kernel.printKernel(stream);
}

// Element type names as they appear in the result rows.
template <typename DataT>
struct DlrmDataTypeName;

template <>
struct DlrmDataTypeName<float> {
    static constexpr const char* value = "f32";
};

template <>
struct DlrmDataTypeName<_Float16> {
    static constexpr const char* value = "f16";
};

template <uint32_t TileSize, typename DataT>
struct DlrmKernelBase : public KernelI {
public:
    void setup(const ProblemParams& problem) override;
    void exec() override;
    void validateResults() override;
    void reportResults() override;
    void tearDown() override;
    ZelResource* getResource() override;
    std::ostream& printHeader(std::ostream& stream) const override;
    std::ostream& printKernel(std::ostream& stream) const override;

protected:
    // Host-side handles of the device kernels. The forward accumulator is
    // float for every element type; the backward one has the element type.
    using KernelFwdFunc = void (*)(const DataT* __restrict__ input, DataT* __restrict__ output, float* acc,
                                   uint32_t m, uint32_t k, uint32_t b, uint32_t inputBatchOffset,
                                   uint32_t outputBatchOffset, uint32_t accBatchOffset);
    using KernelBwdFunc = void (*)(const DataT* __restrict__ input, const DataT* __restrict__ upstreamGrad,
                                   DataT* __restrict__ grad, DataT* __restrict__ bottomMlpGrad,
                                   DataT* __restrict__ acc, uint32_t m, uint32_t k, uint32_t b,
                                   uint32_t inputBatchOffset, uint32_t upstreamBatchOffset,
                                   uint32_t accBatchOffset);
    using KernelTrilFunc = void (*)(const DataT* __restrict__ upstreamGrad, DataT* __restrict__ acc,
                                    uint32_t m, uint32_t k, uint32_t b, uint32_t upstreamBatchOffset,
                                    uint32_t accBatchOffset);

    DlrmKernelBase();
    ~DlrmKernelBase() override;

    virtual KernelFwdFunc kernelFwdImpl() const = 0;
    virtual KernelBwdFunc kernelBwdImpl() const = 0;
    // Rebuilds the full accumulator from the packed upstream gradient.
    virtual KernelTrilFunc kernelTrilImpl() const = 0;

    // Dynamic shared memory of the forward and backward launches, in bytes.
    virtual uint32_t ldsUsage() const;
    virtual dim3 gridDim() const;
    virtual dim3 blockDim() const;

    virtual bool checkDevice() const;
    virtual bool checkSizes() const;
    virtual bool checkLds() const;

    virtual void reset();

    // Interaction rows covered by one thread block: TileSize rows per wave.
    uint32_t rowsPerBlock() const;

    uint32_t mTBlockX;
    uint32_t mTBlockY;
    uint32_t mM;
    uint32_t mK;
    uint32_t mB;
    uint32_t mMPadded;
    uint32_t mKPadded;
    uint32_t mRepeats;
    bool mRunFlag;
    bool mValidationResult;
    double mMaxRelativeError;
    DlrmDirection_t passDirection;
    float64_t mTotalGFlops;
    float64_t mMeasuredTFlopsPerSec;
    float64_t mElapsedTimeMs;
    int32_t mEfficiency;

private:
    // One benchmarked launch; its status is left to the check of the last
    // error that follows it.
    static void launch(const void* handle, dim3 grid, dim3 block, void** args, uint32_t ldsBytes);
};

// Instantiated once, in the kernel-base unit.
extern template struct DlrmKernelBase<16, float>;
extern template struct DlrmKernelBase<32, float>;
extern template struct DlrmKernelBase<16, _Float16>;
extern template struct DlrmKernelBase<32, _Float16>;

}  // namespace velmosa
