/*
 * Forwards to layoutSuites, instantiated with the NT layout pair.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

LayoutSuites brantelSuitesNT() { return census::layoutSuites<census::co::NT>(); }

}  // namespace dispatch_check
