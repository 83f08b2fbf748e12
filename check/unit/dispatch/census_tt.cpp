/*
 * Forwards to layoutSuites, instantiated with the TT layout pair.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

LayoutSuites brantelSuitesTT() { return census::layoutSuites<census::co::TT>(); }

}  // namespace dispatch_check
