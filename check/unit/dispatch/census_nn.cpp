/*
 * Forwards to layoutSuites, instantiated with the NN layout pair.
 */
#include "brantel_census_lists.hpp"

namespace dispatch_check {

LayoutSuites brantelSuitesNN() { return census::layoutSuites<census::co::NN>(); }

}  // namespace dispatch_check
