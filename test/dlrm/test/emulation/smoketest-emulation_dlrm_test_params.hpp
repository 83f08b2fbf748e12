// Parameter lists of the DLRM smoke catalogues: the smallest size only.
#pragma once

#include <vector>

#include "dlrm/test/dlrm_test_params.hpp"

namespace velmosa {

struct EmulationDlrmTestParams : public DlrmTestParams {
    static std::vector<ProblemSizeT> problemSizes() { return {ProblemSizeT(32, 32, 64)}; }
};

}  // namespace velmosa
