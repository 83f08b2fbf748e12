// The LDS-staged DLRM kernels: tiles go through shared memory, and one
// device-kernel instance exists per thread-block shape.
#pragma once

#include <zel_device/dlrm_kernels.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <velmosa/internal/type_traits.hpp>

#include "dlrm/dlrm_kernel_base.hpp"
#include "dlrm/lds_mapping_util.hpp"
#include "singleton.hpp"
#include "zel_device.hpp"

namespace velmosa {

template <uint32_t TileSize, typename DataT, typename MappingLds>
struct DlrmDotLdsKernel : public DlrmKernelBase<TileSize, DataT> {
private:
    using Base = DlrmKernelBase<TileSize, DataT>;
    using KernelFwdFunc = typename Base::KernelFwdFunc;
    using KernelBwdFunc = typename Base::KernelBwdFunc;
    using KernelTrilFunc = typename Base::KernelTrilFunc;

    // Stands in for a shape without an instance. It is no device kernel, so
    // launching it fails and the launch check ends the program.
    template <typename Func>
    struct NoKernel;

    template <typename... Args>
    struct NoKernel<void (*)(Args...)> {
        static void run(Args...) {}
    };

    template <typename Func, template <uint32_t, uint32_t> class Instance>
    static Func select(uint32_t x, uint32_t y) {
        switch (y) {
            case 1u:
                return selectX<Func, Instance, 1u>(x);
            case 2u:
                return selectX<Func, Instance, 2u>(x);
            case 4u:
                return selectX<Func, Instance, 4u>(x);
            default:
                return &NoKernel<Func>::run;
        }
    }

    template <typename Func, template <uint32_t, uint32_t> class Instance, uint32_t Y>
    static Func selectX(uint32_t x) {
        switch (x) {
            case 32u:
                return Instance<32u, Y>::value;
            case 64u:
                return Instance<64u, Y>::value;
            case 128u:
                return Instance<128u, Y>::value;
            default:
                return &NoKernel<Func>::run;
        }
    }

    template <uint32_t X, uint32_t Y>
    struct FwdInstance {
        static constexpr KernelFwdFunc value = &dlrmDotFwdLds<DataT, TileSize, MappingLds, X, Y>;
    };

    template <uint32_t X, uint32_t Y>
    struct BwdInstance {
        static constexpr KernelBwdFunc value = &dlrmDotBwdLds<DataT, TileSize, MappingLds, X, Y>;
    };

public:
    DlrmDotLdsKernel() = default;
    ~DlrmDotLdsKernel() override = default;

    KernelFwdFunc kernelFwdImpl() const override {
        return select<KernelFwdFunc, FwdInstance>(this->mTBlockX, this->mTBlockY);
    }

    KernelBwdFunc kernelBwdImpl() const override {
        return select<KernelBwdFunc, BwdInstance>(this->mTBlockX, this->mTBlockY);
    }

    KernelTrilFunc kernelTrilImpl() const override { return &trilReconstructLds<DataT>; }

    // Two tiles per wave of the block, and one more pair.
    uint32_t ldsUsage() const override {
        const uint32_t ws = static_cast<uint32_t>(LazySingleton<ZelDevice>::instance()->warpSize());
        return (this->mTBlockX / ws + 1u) * 2u * TileSize * TileSize * static_cast<uint32_t>(sizeof(DataT));
    }
};

// Kernel-list policy: (DataT, tile size, LDS layout) -> an LDS-staged kernel
// object.
struct DlrmDotLdsGenerator {
    using ResultT = std::shared_ptr<KernelI>;

    template <typename DataT, uint32_t TileSize, typename MappingLds>
    static ResultT generate(std::tuple<DataT, detail::integral_constant<uint32_t, TileSize>, MappingLds>) {
        return std::make_shared<DlrmDotLdsKernel<TileSize, DataT, MappingLds>>();
    }
};

}  // namespace velmosa
