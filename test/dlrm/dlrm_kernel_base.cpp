// The kernel base of the four DLRM configurations, instantiated once for
// every program.
#include "dlrm/dlrm_kernel_base.hpp"

#include "dlrm/dlrm_kernel_base_impl.hpp"
#include "velmosa_options.hpp"

namespace velmosa {

bool KernelI::sHeaderPrinted = false;

namespace {

// The DLRM table goes to standard output whatever the omit mask says, so a
// results file that cannot be opened loses no row.
const bool sRowsDeclared = (VelmosaOptions::setRowsOnStandardOutputOnly(), true);

}  // namespace

template struct DlrmKernelBase<16, float>;
template struct DlrmKernelBase<32, float>;
template struct DlrmKernelBase<16, _Float16>;
template struct DlrmKernelBase<32, _Float16>;

}  // namespace velmosa
