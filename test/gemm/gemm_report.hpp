// The GEMM results table: header line, result row and the omit rules,
// compiled once for all kernel configurations.
#pragma once

#include <cstdint>
#include <ostream>

#include "gemm/gemm_case_state.hpp"

namespace velmosa {

struct KernelI;

namespace detail {

// What a row shows of a kernel configuration's template arguments.
struct GemmRowKind {
    uint32_t blockM, blockN, blockK;
    const char* layouts[4];  // letters of A, B, C, D
    const char* types[3];    // names of the input, output and compute types
    bool integralScalars;    // alpha and beta are ints: written as signed decimals
    bool fullForm;           // with the two BLAS reference columns
};

// Each ends the line and flushes.
std::ostream& writeGemmHeader(std::ostream& stream, bool fullForm);
// alpha and beta as doubles, widened from the compute type.
std::ostream& writeGemmRow(std::ostream& stream, const GemmRowKind& kind,
                           const GemmCaseState& state, double alpha, double beta);

// Writes the header unless omitted, then the kernel's row unless an omit
// flag filters it by the kernel's state.
void reportGemmCase(const KernelI& kernel, const GemmCaseState& state, std::ostream& stream,
                    bool omitHeader, bool omitSkipped, bool omitFailed, bool omitPassed);

}  // namespace detail
}  // namespace velmosa
