#include "gemm/gemm_report.hpp"

#include <string>

#include "gemm/gemm_kernel_base.hpp"

namespace velmosa {
namespace detail {

std::ostream& writeGemmHeader(std::ostream& stream, bool fullForm) {
    stream << "TBlkX, TBlkY, "
           << "BlkM, BlkN, BlkK, "
           << "MatM, MatN, MatK, "
           << "alpha, lda, ldb, beta, ldc, ldd, "
           << "LytA_LytB_LytC_LytD, "
           << "Ti_To_Tc, "
           << "elapsedMs, "
           << "Problem Size(GFlops), "
           << "TFlops/s, "
           << "Efficiency(%), ";
    if (fullForm) {
        stream << "Vantor TFlops/s(%), Vantor Efficiency(%), ";
    }
    stream << "Result" << std::endl;
    return stream;
}

namespace {

// The cast drops any fraction, so 2.0 prints as 2. The value must fit int32_t, since casting a
// double outside that range is undefined.
void writeScalar(std::ostream& stream, double value, bool integral) {
    if (integral) {
        stream << static_cast<int32_t>(value);
    } else {
        stream << value;
    }
}

}  // namespace

std::ostream& writeGemmRow(std::ostream& stream, const GemmRowKind& kind,
                           const GemmCaseState& state, double alpha, double beta) {
    stream << state.mTBlockX << ", " << state.mTBlockY << ", " << kind.blockM << ", "
           << kind.blockN << ", " << kind.blockK << ", " << state.mM << ", " << state.mN << ", "
           << state.mK << ", ";
    writeScalar(stream, alpha, kind.integralScalars);
    stream << ", " << state.mLda << ", " << state.mLdb << ", ";
    writeScalar(stream, beta, kind.integralScalars);
    stream << ", " << state.mLdc << ", " << state.mLdd << ", ";
    stream << kind.layouts[0] << "_" << kind.layouts[1] << "_" << kind.layouts[2] << "_"
           << kind.layouts[3] << ", ";
    stream << kind.types[0] << "_" << kind.types[1] << "_" << kind.types[2] << ", ";
    if (!state.mRunFlag) {
        stream << "n/a, n/a, n/a, n/a, ";
        if (kind.fullForm) {
            stream << "n/a, n/a, ";
        }
        stream << "SKIPPED" << std::endl;
        return stream;
    }
    stream << state.mElapsedTimeMs << ", " << state.mTotalGFlops << ", "
           << state.mMeasuredTFlopsPerSec << ", " << state.mEfficiency << ", ";
    if (kind.fullForm) {
        // Fixed notation with six decimals, whatever the stream's format.
        stream << std::to_string(state.mRefMeasuredTFlopsPerSec) << ", " << state.mRefEfficiency
               << ", ";
    }
    stream << "BENCH" << std::endl;
    return stream;
}

void reportGemmCase(const KernelI& kernel, const GemmCaseState& state, std::ostream& stream,
                    bool omitHeader, bool omitSkipped, bool omitFailed, bool omitPassed) {
    if (!omitHeader) {
        kernel.printHeader(stream);
    }
    if (omitSkipped && !state.mRunFlag) {
        return;
    }
    // Nothing is validated, so every row counts as failed.
    const bool passed = state.mValidationResult;
    if ((passed && omitPassed) || (!passed && omitFailed)) {
        return;
    }
    kernel.printKernel(stream);
}

}  // namespace detail
}  // namespace velmosa
