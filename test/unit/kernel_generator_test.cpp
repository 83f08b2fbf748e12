// Unit tests of the kernel-list generator.
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel_generator.hpp"

namespace {

// Its result is the number held in the tuple's type, so the output vector shows which entries were
// visited and in what order.
struct Generator {
    using ResultT = int;

    template <int V>
    static ResultT generate(std::tuple<std::integral_constant<int, V>>) {
        return V;
    }
};

template <int N>
using E = std::tuple<std::integral_constant<int, N>>;

using Kernels = velmosa::KernelGenerator<std::tuple<E<3>, E<1>, E<3>>, Generator>;

// Has no body because only its return type is used, inside decltype: indices 0, 1, 2 turn into
// E<0>, E<1>, E<2>.
template <size_t... Indices>
velmosa::KernelGenerator<std::tuple<E<static_cast<int>(Indices)>...>, Generator> generateLarge(
    std::index_sequence<Indices...>);

using LargeKernels = decltype(generateLarge(std::make_index_sequence<512>()));

}  // namespace

TEST(KernelGenerator, PreservesOrderDuplicatesAndAppend) {
    EXPECT_EQ(Kernels::generate(), (std::vector<int>{3, 1, 3}));

    // The 9 must survive, since this overload adds to the caller's vector.
    std::vector<int> result{9};
    Kernels::generate(result);
    EXPECT_EQ(result, (std::vector<int>{9, 3, 1, 3}));
}

// Entry i yields i, so a lost or reordered one shows up.
TEST(KernelGenerator, LargeParameterList) {
    const std::vector<int> result = LargeKernels::generate();
    ASSERT_EQ(result.size(), 512u);
    for (size_t i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result[i], static_cast<int>(i));
    }
}
