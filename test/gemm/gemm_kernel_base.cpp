// The results-header flag of a GEMM catalogue program. The single-case
// programs define it in their own test unit instead.
#include "gemm/gemm_kernel_base.hpp"

namespace velmosa {

bool KernelI::sHeaderPrinted = false;

}  // namespace velmosa
