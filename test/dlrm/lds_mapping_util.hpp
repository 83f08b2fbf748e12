// Shared-memory layout tags of the LDS-staged DLRM kernels.
#pragma once

namespace velmosa {

// Tiles are staged in shared memory row by row, each wave reading its own
// fragments from there.
struct LdsRF {};

}  // namespace velmosa
