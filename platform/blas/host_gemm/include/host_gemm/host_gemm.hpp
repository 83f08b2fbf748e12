// The host GEMM engine shared by the emulated BLAS library and the emulated
// GEMM device kernels: D = alpha * A * B + beta * C on strided matrices of
// any layout, computed through the CPU BLAS.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host_gemm {

// Storage types. F16 is IEEE binary16 (both 16-bit half types of the
// platform); F32 also carries the 32-bit reduced-precision float data.
enum class Type : uint8_t {
    F32,
    F64,
    F16,
    BF16,
    I8,
    I32,
    Fp8E4M3,
    Fp8E4M3Fnuz,
    Fp8E5M2,
    Fp8E5M2Fnuz,
};

// Accumulation types: float for every floating input narrower than 64
// bits, double for 64-bit floats, 32-bit integers (exact) for 8-bit integers.
enum class Compute : uint8_t { F32, F64, I32 };

size_t typeSize(Type type);

// True for (input, output, compute) triples the engine computes: inputs of
// compute F32 with any floating output other than F64, F64 with F64, and
// I8 with I32.
bool supported(Type input, Type output, Compute compute);

// Scalars alpha and beta, in the compute type.
union Scalar {
    float f32;
    double f64;
    int32_t i32;
};

// A strided matrix: element (row, col) lies at index
// rowMajor ? row * ld + col : col * ld + row.
struct Matrix {
    const void* data;
    Type type;
    bool rowMajor;
    uint64_t ld;
};

struct OutMatrix {
    void* data;
    Type type;
    bool rowMajor;
    uint64_t ld;
};

// The smallest leading dimension a rows x cols matrix allows (at least 1).
uint64_t minLd(uint64_t rows, uint64_t cols, bool rowMajor);

// Number of elements from (0, 0) to (rows - 1, cols - 1) inclusive; 0 for
// an empty matrix.
uint64_t extent(uint64_t rows, uint64_t cols, bool rowMajor, uint64_t ld);

// out[i] = float(in[i]) for `count` elements of any type but F64 and I32
// (8-bit integers exactly), vectorised: a table for the 8-bit floats, the
// processor's conversion instructions for F16, a shift for BF16.
void widen(Type type, const void* in, float* out, uint64_t count);

// out[i] = in[i] rounded to nearest even in `type`, any floating type but
// F64, as the element types' own conversions round.
void narrow(const float* in, Type type, void* out, uint64_t count);

// D (m x n) = alpha * A (m x k) * B (k x n) + beta * C (m x n), accumulated
// in `compute`. Preconditions: supported(a.type, d.type, compute), b.type
// == a.type, c.type == d.type, every leading dimension at least minLd, and
// D does not overlap A, B or C except that C may be D itself (same data,
// layout and leading dimension). With beta == 0, C is not read. Integer
// results wrap modulo 2^32 like 32-bit device arithmetic. Spreads its work
// over the emulation's worker pool, in tiles of D that each take one
// single-threaded CPU BLAS call; called from inside a pool task it runs on
// the calling thread alone. May throw std::bad_alloc, and std::length_error
// for extents past the BLAS integer range.
void gemm(uint64_t m, uint64_t n, uint64_t k, Compute compute, Scalar alpha, const Matrix& a,
          const Matrix& b, Scalar beta, const Matrix& c, const OutMatrix& d);

}  // namespace host_gemm
