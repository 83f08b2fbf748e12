// The CPU BLAS as the DLRM kernels use it: single-threaded calls, many at a
// time, spread over the emulation's worker pool one row block each.
#pragma once

#include <cstdint>
#include <functional>

namespace zel_device::dlrm {

// Rows of a result computed by one task.
inline constexpr uint64_t kRowBlock = 128;

// Runs task(sample, firstRow, endRow) for every block of kRowBlock rows of
// `rows` rows in each of `samples` samples, on the worker pool. The BLAS
// runs single-threaded meanwhile, so its calls from the tasks neither
// serialise nor compete with the pool; its thread count is restored after.
void forEachRowBlock(uint64_t samples, uint64_t rows,
                     const std::function<void(uint64_t, uint64_t, uint64_t)>& task);

}  // namespace zel_device::dlrm
