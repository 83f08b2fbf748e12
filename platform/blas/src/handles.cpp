// Library handles: opaque values that the library hands out once each and
// recognises until they are destroyed. A handle carries no state.
#include "handles.hpp"

#include "library_state.hpp"
#include "vantor/vantor.h"

namespace vantor_impl {

bool isLiveHandle(vantor_handle handle) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.handles.count(reinterpret_cast<uintptr_t>(handle)) != 0;
}

}  // namespace vantor_impl

extern "C" {

vantor_status vantor_create_handle(vantor_handle* handle) {
    using namespace vantor_impl;
    if (countCall(Operation::CreateHandle)) return vantor_status_internal_error;
    if (handle == nullptr) return vantor_status_invalid_pointer;
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const uintptr_t value = s.nextHandle++;
    s.handles.insert(value);
    *handle = reinterpret_cast<vantor_handle>(value);
    return vantor_status_success;
}

vantor_status vantor_destroy_handle(vantor_handle handle) {
    using namespace vantor_impl;
    countCall(Operation::DestroyHandle);
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const bool live = s.handles.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
    return live ? vantor_status_success : vantor_status_invalid_handle;
}

}  // extern "C"
