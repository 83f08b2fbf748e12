// Expands a compile-time list of kernel parameter tuples into a run-time
// list of objects, one per entry, in order, leaving out the 8-bit float
// entries the installed device cannot run.
#pragma once

#include <tuple>
#include <type_traits>
#include <vector>

#include <zel/zel_types.h>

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

    template <typename... Entries>
    struct Expand<std::tuple<Entries...>> {
        static void apply(ResultT& result) { (generateOne<Entries>(result), ...); }
    };

    template <typename KernelParams>
    static void generateOne(ResultT& result) {
        using InputT = std::tuple_element_t<0, KernelParams>;
        if constexpr (std::is_same_v<InputT, __zel_fp8_e4m3> || std::is_same_v<InputT, __zel_fp8_e5m2>) {
            const ZelDevice::zelQorArch_t arch = LazySingleton<ZelDevice>::instance()->getQorArch();
            if (arch != ZelDevice::TARND && arch != ZelDevice::LUMEI && arch != ZelDevice::LUMEJ &&
                arch != ZelDevice::PYRAA && arch != ZelDevice::PYRAB && arch != ZelDevice::PYRAC) {
                return;
            }
        } else if constexpr (std::is_same_v<InputT, __zel_fp8_e4m3_fnuz> ||
                             std::is_same_v<InputT, __zel_fp8_e5m2_fnuz>) {
            if (LazySingleton<ZelDevice>::instance()->getQorArch() != ZelDevice::TARNC) {
                return;
            }
        }
        result.push_back(GeneratorImpl::generate(KernelParams()));
    }
};

}  // namespace velmosa
