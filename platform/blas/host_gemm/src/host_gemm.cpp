/*
 * Answers the size and type questions about a product and sends the product itself to the matching
 * path: the F32 and F64 compute types to floatGemm, I32 to integerGemm. gemm checks none of its
 * arguments; the integer path reads A and B as 8-bit and C and D as 32-bit integers whatever their
 * type fields say.
 */
#include "host_gemm/host_gemm.hpp"

#include "paths.hpp"

namespace host_gemm {

size_t typeSize(Type type) {
    switch (type) {
        case Type::F64: return 8;
        case Type::F32:
        case Type::I32: return 4;
        case Type::F16:
        case Type::BF16: return 2;
        case Type::I8:
        case Type::Fp8E4M3:
        case Type::Fp8E4M3Fnuz:
        case Type::Fp8E5M2:
        case Type::Fp8E5M2Fnuz: return 1;
    }
    return 0;
}

bool supported(Type input, Type output, Compute compute) {
    switch (input) {
        case Type::F64: return output == Type::F64 && compute == Compute::F64;
        case Type::I8: return output == Type::I32 && compute == Compute::I32;
        case Type::I32: return false;
        default:
            // The inputs left here are F32, F16, BF16 and the four Fp8 types; each may be written
            // to any of those seven.
            return compute == Compute::F32 && output != Type::F64 && output != Type::I8 &&
                   output != Type::I32;
    }
}

uint64_t minLd(uint64_t rows, uint64_t cols, bool rowMajor) {
    const uint64_t line = rowMajor ? cols : rows;
    return line == 0 ? 1 : line;
}

// Stops at the last element, leaving out the padding after the final line: 3 x 2 column-major with
// ld 5 spans (2 - 1) * 5 + 3 = 8 elements, not 10.
uint64_t extent(uint64_t rows, uint64_t cols, bool rowMajor, uint64_t ld) {
    if (rows == 0 || cols == 0) return 0;
    return rowMajor ? (rows - 1) * ld + cols : (cols - 1) * ld + rows;
}

void gemm(uint64_t m, uint64_t n, uint64_t k, Compute compute, Scalar alpha, const Matrix& a,
          const Matrix& b, Scalar beta, const Matrix& c, const OutMatrix& d) {
    switch (compute) {
        case Compute::F32: detail::floatGemm(m, n, k, alpha.f32, a, b, beta.f32, c, d); return;
        case Compute::F64: detail::floatGemm(m, n, k, alpha.f64, a, b, beta.f64, c, d); return;
        case Compute::I32: detail::integerGemm(m, n, k, alpha.i32, a, b, beta.i32, c, d); return;
    }
}

}  // namespace host_gemm
