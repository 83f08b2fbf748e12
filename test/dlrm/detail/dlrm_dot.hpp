// The direct DLRM kernels: one device-kernel instance per element type and
// tile size, reading global memory without shared-memory staging.
#pragma once

#include <zel_device/dlrm_kernels.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <velmosa/internal/type_traits.hpp>

#include "dlrm/dlrm_kernel_base.hpp"

namespace velmosa {

template <uint32_t TileSize, typename DataT>
struct DlrmDotKernel : public DlrmKernelBase<TileSize, DataT> {
private:
    using Base = DlrmKernelBase<TileSize, DataT>;

public:
    DlrmDotKernel() = default;
    ~DlrmDotKernel() override = default;

    typename Base::KernelFwdFunc kernelFwdImpl() const override { return &dlrmDotFwd<DataT, TileSize>; }
    typename Base::KernelBwdFunc kernelBwdImpl() const override { return &dlrmDotBwd<DataT, TileSize>; }
    typename Base::KernelTrilFunc kernelTrilImpl() const override { return &trilReconstruct<DataT>; }
};

// Kernel-list policy: (DataT, tile size) -> a direct kernel object.
struct DlrmDotGenerator {
    using ResultT = std::shared_ptr<KernelI>;

    template <typename DataT, uint32_t TileSize>
    static ResultT generate(std::tuple<DataT, detail::integral_constant<uint32_t, TileSize>>) {
        return std::make_shared<DlrmDotKernel<TileSize, DataT>>();
    }
};

}  // namespace velmosa
