// Ownership of kernel objects, compiled once for every catalogue.
#include "gemm/gemm_kernel_base.hpp"

namespace velmosa {

std::shared_ptr<KernelI> adoptKernel(KernelI* kernel) { return std::shared_ptr<KernelI>(kernel); }

}  // namespace velmosa
