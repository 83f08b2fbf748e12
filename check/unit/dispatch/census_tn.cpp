/*
 * Forwards to layoutSuites, instantiated with the TN layout pair.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

LayoutSuites brantelSuitesTN() { return census::layoutSuites<census::co::TN>(); }

}  // namespace dispatch_check
