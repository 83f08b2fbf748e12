// Member definitions of GemmKernelBase. Only the instantiation units
// include this. What depends on the template arguments stays here: types,
// layouts, tile sizes and the virtual calls; the rest is compiled once, in
// gemm_case_state, gemm_geometry, gemm_timing, gemm_reference and
// gemm_report, on the GemmCaseState the base derives from.
#pragma once

#include <limits>
#include <type_traits>

#include "gemm/gemm_fill.hpp"
#include "gemm/gemm_geometry.hpp"
#include "gemm/gemm_kernel_base.hpp"
#include "gemm/gemm_reference.hpp"
#include "gemm/gemm_report.hpp"
#include "gemm/gemm_resource.hpp"
#include "gemm/gemm_timing.hpp"
#include "gemm/gemm_type_names.hpp"

namespace velmosa {

namespace detail {

// The pointers come in A, B, C, D order and stay owned by the resource. The view is built when
// needed and not stored, because a later setup may grow the storage behind it.
template <typename InputT, typename OutputT>
GemmBuffers gemmBuffers(GemmResource<InputT, OutputT>& data) {
    return {data.deviceA().get(), data.deviceB().get(), data.deviceC().get(), data.deviceD().get()};
}

}  // namespace detail

// The parameter names here must match those used in the member bodies below. Both macros are
// undefined at the end, so they do not leak into the including unit.
#define VELMOSA_GEMM_KERNEL_BASE_TEMPLATE                                              \
    template <uint32_t BlockM, uint32_t BlockN, uint32_t BlockK, typename InputT,      \
              typename OutputT, typename ComputeT, typename LayoutA, typename LayoutB, \
              typename LayoutC, typename LayoutD>
#define VELMOSA_GEMM_KERNEL_BASE                                                                 \
    GemmKernelBase<BlockM, BlockN, BlockK, InputT, OutputT, ComputeT, LayoutA, LayoutB, LayoutC, \
                   LayoutD>

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
VELMOSA_GEMM_KERNEL_BASE::GemmKernelBase() {}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
VELMOSA_GEMM_KERNEL_BASE::~GemmKernelBase() {}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
void VELMOSA_GEMM_KERNEL_BASE::reset() {
    // Back to the constructed values.
    caseState() = GemmCaseState();
    mAlpha = 0;
    mBeta = 0;
}

// Returns the same object that setup fills and exec launches on, since all of them ask for it by
// InputT and OutputT alone; block sizes and layouts play no part.
VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
ZelResource* VELMOSA_GEMM_KERNEL_BASE::getResource() const {
    return &detail::gemmResource<InputT, OutputT>();
}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
uint32_t VELMOSA_GEMM_KERNEL_BASE::ldsUsage() const {
    // This one figure feeds both checkLds and the launch in exec, so the amount checked is the
    // amount requested.
    return 0u;
}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
dim3 VELMOSA_GEMM_KERNEL_BASE::gridDim() const {
    return detail::gemmBaseGrid(caseState(), BlockM, BlockN);
}

// Threads per block, not waves: a 64 x 2 block has 128 threads.
VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
dim3 VELMOSA_GEMM_KERNEL_BASE::blockDim() const {
    return dim3(mTBlockX, mTBlockY, 1u);
}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
bool VELMOSA_GEMM_KERNEL_BASE::checkDevice() const {
    return detail::gemmDeviceSupported();
}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
bool VELMOSA_GEMM_KERNEL_BASE::checkSizes() const {
    // Through the grid's virtual slot: a kernel class's own grid is tested.
    return detail::gemmBaseSizesFit(caseState(), gridDim(), BlockM, BlockN, BlockK);
}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
bool VELMOSA_GEMM_KERNEL_BASE::checkLds() const {
    return detail::gemmLdsFits(ldsUsage());
}

// The base class adds no restriction. Setup asks this last, after the case fields are stored, so a
// replacement may read sizes, alpha and beta.
VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
bool VELMOSA_GEMM_KERNEL_BASE::checkQuirks() const {
    return true;
}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
void VELMOSA_GEMM_KERNEL_BASE::setup(const ProblemParams& problem) {
    detail::storeGemmCase(caseState(), problem, std::is_same_v<LayoutA, row_major>,
                          std::is_same_v<LayoutB, row_major>, std::is_same_v<LayoutC, row_major>,
                          std::is_same_v<LayoutD, row_major>);
    // float: to nearest, ties to even; int: toward zero; double: unchanged.
    mAlpha = static_cast<ComputeT>(problem.alpha);
    mBeta = static_cast<ComputeT>(problem.beta);

    // Every check runs, whatever the earlier ones gave.
    const bool deviceFits = checkDevice();
    mRunFlag = mRunFlag && deviceFits;
    const bool sizesFit = checkSizes();
    mRunFlag = mRunFlag && sizesFit;
    const bool ldsFits = checkLds();
    mRunFlag = mRunFlag && ldsFits;
    const bool quirksPass = checkQuirks();
    mRunFlag = mRunFlag && quirksPass;
    if (!mRunFlag) {
        return;
    }

    GemmResource<InputT, OutputT>& dataInstance = detail::gemmResource<InputT, OutputT>();
    // Sized from the 64-bit sizes; the buffers are read after the growth.
    dataInstance.resizeStorage(problem.problemSize);
    detail::gemmFillInput<InputT, OutputT, LayoutA>(dataInstance.deviceA().get(), mM, mK);
    detail::gemmFillInput<InputT, OutputT, LayoutB>(dataInstance.deviceB().get(), mK, mN);
    detail::gemmFillOutput<InputT, OutputT, LayoutC>(dataInstance.deviceC().get(), mM, mN);
    detail::gemmFillOutputValue<InputT, OutputT, LayoutD>(dataInstance.deviceD().get(), mM, mN,
                                                          std::numeric_limits<OutputT>::signaling_NaN());
}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
void VELMOSA_GEMM_KERNEL_BASE::exec() {
    if (!mRunFlag) {
        return;
    }
    const detail::GemmScalars scalars{&mAlpha, &mBeta};

    // One launch of the device kernel; the kernel and its geometry are
    // asked for anew every time.
    auto velmosaKernel = [this, &scalars]() {
        GemmResource<InputT, OutputT>& data = detail::gemmResource<InputT, OutputT>();
        const KernelFunc function = kernelImpl();
        const dim3 grid = gridDim();
        const dim3 block = blockDim();
        const uint32_t ldsBytes = ldsUsage();
        detail::launchGemmKernel(reinterpret_cast<const void*>(function), grid, block, ldsBytes,
                                 caseState(), scalars, detail::gemmBuffers(data));
    };
    detail::runKernelPhase(detail::RunRef(velmosaKernel), caseState(),
                           &detail::devicePeakGFlopsPerSec<InputT>);

    if constexpr (!detail::kIsFloat8<InputT> && mBenchRef) {
        GemmResource<InputT, OutputT>& data = detail::gemmResource<InputT, OutputT>();
        // The library reads C column-major; D is filled again before it
        // writes its product there.
        if constexpr (std::is_same_v<LayoutC, row_major>) {
            detail::gemmFillOutput<InputT, OutputT, col_major>(data.deviceC().get(), mM, mN);
        }
        detail::gemmFillOutputValue<InputT, OutputT, LayoutD>(data.deviceD().get(), mM, mN,
                                                              std::numeric_limits<OutputT>::signaling_NaN());

        static constexpr detail::ReferenceTypes kTypes{
            detail::kVantorOperation<LayoutA>, detail::kVantorOperation<LayoutB>,
            detail::kVantorType<InputT>,       detail::kVantorType<InputT>,
            detail::kVantorType<OutputT>,      detail::kVantorType<OutputT>,
            detail::kVantorType<ComputeT>};
        detail::runReferencePhase(kTypes, caseState(), scalars, detail::gemmBuffers(data),
                                  &detail::devicePeakGFlopsPerSec<InputT>);
    }
}

// Nothing is compared here, so mValidationResult keeps its value.
VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
void VELMOSA_GEMM_KERNEL_BASE::validateResults() {}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
void VELMOSA_GEMM_KERNEL_BASE::reportResults(std::ostream& stream, bool omitHeader,
                                             bool omitSkipped, bool omitFailed, bool omitPassed) {
    detail::reportGemmCase(*this, caseState(), stream, omitHeader, omitSkipped, omitFailed,
                           omitPassed);
}

// Nothing is freed: the buffers belong to the resource, which other cases of the same types also
// use.
VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
void VELMOSA_GEMM_KERNEL_BASE::tearDown() {}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
std::ostream& VELMOSA_GEMM_KERNEL_BASE::printHeader(std::ostream& stream) const {
    // printKernel passes the same condition, so header and row agree on whether the reference
    // columns belong to this input type.
    return detail::writeGemmHeader(stream, !detail::kIsFloat8<InputT>);
}

VELMOSA_GEMM_KERNEL_BASE_TEMPLATE
std::ostream& VELMOSA_GEMM_KERNEL_BASE::printKernel(std::ostream& stream) const {
    static constexpr detail::GemmRowKind kKind{
        BlockM,
        BlockN,
        BlockK,
        {detail::kLayoutLetter<LayoutA>, detail::kLayoutLetter<LayoutB>,
         detail::kLayoutLetter<LayoutC>, detail::kLayoutLetter<LayoutD>},
        {detail::kGemmTypeName<InputT>, detail::kGemmTypeName<OutputT>,
         detail::kGemmTypeName<ComputeT>},
        std::is_integral_v<ComputeT>,
        !detail::kIsFloat8<InputT>};
    return detail::writeGemmRow(stream, kKind, caseState(), static_cast<double>(mAlpha),
                                static_cast<double>(mBeta));
}

#undef VELMOSA_GEMM_KERNEL_BASE
#undef VELMOSA_GEMM_KERNEL_BASE_TEMPLATE

}  // namespace velmosa
