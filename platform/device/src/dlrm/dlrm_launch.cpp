#include "dlrm_launch.hpp"

#include <zel/emulation.h>

#include "dlrm_layout.hpp"
#include "half_convert.hpp"

namespace zel_device::dlrm {

uint64_t ldsBytesNeeded(const DlrmDescriptor& descriptor, uint32_t waveSize) {
    if (waveSize == 0) return 0;
    const uint64_t tile = uint64_t(descriptor.tileSize) * descriptor.tileSize;
    return (descriptor.tBlockX / waveSize + 1) * 2 * tile * elementSize(descriptor.kind);
}

const DlrmDescriptor* descriptorOf(const zelKernelContext* context) {
    if (context == nullptr || context->args == nullptr || context->descriptor == nullptr) {
        return nullptr;
    }
    return static_cast<const DlrmDescriptor*>(context->descriptor);
}

zelError_t admitTiledLaunch(const zelKernelContext* context, uint64_t& blockRows) {
    const DlrmDescriptor* descriptor = descriptorOf(context);
    if (descriptor == nullptr || descriptor->tileSize == 0) return zelErrorInvalidValue;
    const int warpSize = zel_emulation::device().warpSize;
    const uint32_t waveSize = warpSize > 0 ? uint32_t(warpSize) : 0;
    if (descriptor->ldsStaged) {
        const dim3& block = context->blockDim;
        if (block.x != descriptor->tBlockX || block.y != 1 || block.z != 1) {
            return zelErrorInvalidConfiguration;
        }
        if (context->sharedMemBytes < ldsBytesNeeded(*descriptor, waveSize)) {
            return zelErrorLaunchOutOfResources;
        }
    }
    blockRows = rowsPerBlock(context->blockDim, descriptor->tileSize, waveSize);
    return blockRows == 0 ? zelErrorInvalidConfiguration : zelSuccess;
}

FloatSamples asFloatSamples(const float* samples, uint64_t, uint64_t offset, uint64_t, uint64_t) {
    FloatSamples view;
    view.base = samples;
    view.stride = offset;
    return view;
}

FloatSamples asFloatSamples(const _Float16* samples, uint64_t count, uint64_t offset,
                            uint64_t rows, uint64_t cols) {
    FloatSamples copy;
    copy.stride = rows * cols;
    copy.storage.reset(new float[count * copy.stride]);
    copy.base = copy.storage.get();
    float* const out = copy.storage.get();
    zel_emulation::parallelFor(count * rows, [&](uint64_t first, uint64_t last) {
        for (uint64_t r = first; r < last; ++r) {
            const _Float16* in = samples + (r / rows) * offset + (r % rows) * cols;
            halfToFloat(in, out + r * cols, cols);
        }
    });
    return copy;
}

}  // namespace zel_device::dlrm
