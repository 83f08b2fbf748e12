// The products of the DLRM kernels: many small ones at a time, spread over
// the emulation's worker pool one row block each, each computed by the host
// GEMM engine on the task's own thread.
#pragma once

#include <cstdint>
#include <functional>

#include <host_gemm/host_gemm.hpp>

namespace zel_device::dlrm {

// Rows of a result computed by one task.
inline constexpr uint64_t kRowBlock = 128;

// Runs task(sample, firstRow, endRow) for every block of kRowBlock rows of
// `rows` rows in each of `samples` samples, on the worker pool.
void forEachRowBlock(uint64_t samples, uint64_t rows,
                     const std::function<void(uint64_t, uint64_t, uint64_t)>& task);

// Row-major rows x cols result = lhs (rows x inner, row-major, leading
// dimension lhsLd) times rhs, where rhs is inner x cols row-major (leading
// dimension rhsLd) or, with rhsTransposed, the transpose of a row-major
// cols x inner matrix. The result holds float or _Float16 (`resultType`).
void product(uint64_t rows, uint64_t cols, uint64_t inner, const float* lhs, uint64_t lhsLd,
             const float* rhs, uint64_t rhsLd, bool rhsTransposed, host_gemm::Type resultType,
             void* result, uint64_t resultLd);

}  // namespace zel_device::dlrm
