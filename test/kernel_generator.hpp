// Expands a compile-time list of kernel parameter tuples into a run-time
// list of objects, one per entry, in order, leaving out the 8-bit float
// entries the installed device cannot run.
#pragma once

#include <initializer_list>
#include <tuple>
#include <vector>

#include "element_kinds.hpp"
#include "zel_device.hpp"

namespace velmosa {

template <typename TestParams, typename GeneratorImpl>
struct KernelGenerator {
    using ResultT = std::vector<typename GeneratorImpl::ResultT>;

    static ResultT generate() {
        ResultT result;
        generate(result);
        return result;
    }

    static void generate(ResultT& result) { Expand<TestParams>::apply(result); }

private:
    template <typename Tuple>
    struct Expand;

    // The element of the braced list below: empty, so the list stores nothing.
    struct Generated {};

    template <typename... Entries>
    struct Expand<std::tuple<Entries...>> {
        // A braced list runs its elements in order, and its depth does not
        // grow with the list as a fold over the comma operator does.
        static void apply(ResultT& result) {
            (void)std::initializer_list<Generated>{(generateOne<Entries>(result), Generated{})...};
        }
    };

    template <typename KernelParams>
    static void generateOne(ResultT& result) {
        using InputT = std::tuple_element_t<0, KernelParams>;
        // 8-bit float entries only on the targets that take their kind.
        if constexpr (kIsFloat8<InputT>) {
            const ZelDevice::zelQorArch_t arch = LazySingleton<ZelDevice>::instance()->getQorArch();
            if (targetFp8Kind(arch) != kFp8KindOf<InputT>) {
                return;
            }
        }
        result.push_back(GeneratorImpl::generate(KernelParams()));
    }
};

}  // namespace velmosa
