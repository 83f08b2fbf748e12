#pragma once

#include <cstddef>

namespace vantor_impl {

// True if [pointer, pointer + bytes) lies within one live device allocation.
bool inDeviceMemory(const void* pointer, size_t bytes);

}  // namespace vantor_impl
