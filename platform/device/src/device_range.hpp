// Guards the kernels' writes: a range outside the live device allocations
// would fault on a GPU, so the launch fails instead of touching host memory.
#pragma once

#include <cstddef>

namespace zel_device::detail {

// True if [pointer, pointer + bytes) lies within one live device allocation.
bool inDeviceMemory(const void* pointer, size_t bytes);

}  // namespace zel_device::detail
