// Enumeration arguments of the emulated libraries' C interfaces. A C caller
// may pass any value of an enumeration's integer type, but in C++ loading a
// value outside the enumeration's range as the enumeration is undefined; so
// the libraries read such an argument as its underlying integer and check
// that, and only a named value is used as the enumeration.
#pragma once

#include <cstring>
#include <initializer_list>
#include <type_traits>

namespace c_interface {

template <typename E>
using EnumValueT = std::underlying_type_t<E>;

// The argument's value, read from its bytes.
template <typename E>
EnumValueT<E> enumValue(const E& argument) {
    static_assert(std::is_enum_v<E>, "an enumeration argument");
    EnumValueT<E> value;
    std::memcpy(&value, &argument, sizeof value);
    return value;
}

// Whether `value` is one of `names`.
template <typename E>
bool isNamed(EnumValueT<E> value, std::initializer_list<E> names) {
    for (const E name : names) {
        if (value == EnumValueT<E>(name)) return true;
    }
    return false;
}

}  // namespace c_interface
