/*
 * Prints the benchmark table as comma-separated text, one line per case. reportGemmCase applies
 * the header and omit rules and then asks the kernel to print itself, while the two writers only
 * format what they are handed. The writers must keep the same column order and be given the same
 * fullForm, or values land under the wrong headings.
 */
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
                           const GemmCaseFields& fields, double alpha, double beta) {
    stream << *fields.tBlockX << ", " << *fields.tBlockY << ", " << kind.blockM << ", "
           << kind.blockN << ", " << kind.blockK << ", " << *fields.m << ", " << *fields.n << ", "
           << *fields.k << ", ";
    writeScalar(stream, alpha, kind.integralScalars);
    stream << ", " << *fields.lda << ", " << *fields.ldb << ", ";
    writeScalar(stream, beta, kind.integralScalars);
    stream << ", " << *fields.ldc << ", " << *fields.ldd << ", ";
    stream << kind.layouts[0] << "_" << kind.layouts[1] << "_" << kind.layouts[2] << "_"
           << kind.layouts[3] << ", ";
    stream << kind.types[0] << "_" << kind.types[1] << "_" << kind.types[2] << ", ";
    // Placeholders fill the four measured columns, plus two in the full form, so that Result stays
    // the last column in skipped rows too.
    if (!*fields.runFlag) {
        stream << "n/a, n/a, n/a, n/a, ";
        if (kind.fullForm) {
            stream << "n/a, n/a, ";
        }
        stream << "SKIPPED" << std::endl;
        return stream;
    }
    stream << *fields.elapsedTimeMs << ", " << *fields.totalGFlops << ", "
           << *fields.measuredTFlopsPerSec << ", " << *fields.efficiency << ", ";
    if (kind.fullForm) {
        // Fixed notation with six decimals, whatever the stream's format.
        stream << std::to_string(*fields.refMeasuredTFlopsPerSec) << ", " << *fields.refEfficiency
               << ", ";
    }
    stream << "BENCH" << std::endl;
    return stream;
}

void reportGemmCase(const KernelI& kernel, std::ostream& stream, bool omitHeader, bool omitSkipped,
                    bool omitFailed, bool omitPassed, bool runFlag, bool validationResult) {
    // Comes before the filters, so the header appears even when this case's row is dropped.
    if (!omitHeader) {
        kernel.printHeader(stream);
    }
    if (omitSkipped && !runFlag) {
        return;
    }
    // Nothing is validated, so every row counts as failed.
    const bool passed = validationResult;
    // A skipped case that got past the check above is filtered here as well: with validationResult
    // false and omitFailed set, its row is dropped even though omitSkipped is off.
    if ((passed && omitPassed) || (!passed && omitFailed)) {
        return;
    }
    kernel.printKernel(stream);
}

}  // namespace detail
}  // namespace velmosa
