/*
 * Maps a status to the spelling of its enumerator, switching on the underlying integer so that a
 * value outside the enumeration can be handled too.
 */
#include <c_interface/enum_argument.hpp>

#include "vantor/vantor.h"

extern "C" const char* vantor_status_to_string(vantor_status status) {
    switch (c_interface::enumValue(status)) {
        case vantor_status_success: return "vantor_status_success";
        case vantor_status_invalid_handle: return "vantor_status_invalid_handle";
        case vantor_status_not_implemented: return "vantor_status_not_implemented";
        case vantor_status_invalid_pointer: return "vantor_status_invalid_pointer";
        case vantor_status_invalid_size: return "vantor_status_invalid_size";
        case vantor_status_memory_error: return "vantor_status_memory_error";
        case vantor_status_internal_error: return "vantor_status_internal_error";
        case vantor_status_invalid_value: return "vantor_status_invalid_value";
    }
    // Reached by unnamed values, for example 7, which lies in the gap between internal_error (6)
    // and invalid_value (11).
    return "<undefined vantor_status>";
}
