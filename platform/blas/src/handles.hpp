#pragma once

#include "vantor/vantor.h"

namespace vantor_impl {

// True for a handle that vantor_create_handle made and that is not destroyed.
bool isLiveHandle(vantor_handle handle);

}  // namespace vantor_impl
