// Compile-time helpers of the product.
#pragma once

namespace velmosa {
namespace detail {

// A compile-time value carried as a type.
template <typename T, T V>
struct integral_constant {
    static constexpr T value = V;
    using value_type = T;
    using type = integral_constant;
    constexpr operator value_type() const noexcept { return value; }
    constexpr value_type operator()() const noexcept { return value; }
};

}  // namespace detail
}  // namespace velmosa
