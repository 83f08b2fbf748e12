// Kernel lists that the benchmark and the emulation suites of the
// block-level catalogue share. The benchmark unit of each list compiles its
// kernel classes and defines the function; the emulation units only call
// it, so each class is compiled once per program.
#pragma once

#include <memory>
#include <vector>

#include "gemm/gemm_kernel_base.hpp"

namespace velmosa {
namespace block_level {

// The kernels of Kernels16x16<LayoutsAB, 2>, in its order: defined by the
// unit of the benchmark suite BLK_16x16_<LayoutsAB>_2x2.
template <typename LayoutsAB>
std::vector<std::shared_ptr<KernelI>> kernels16x16Of2x2();

}  // namespace block_level
}  // namespace velmosa
