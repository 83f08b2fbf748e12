/*
 * Vets a tiled launch before its kernel body runs, then supplies that body with its samples as
 * float. admitTiledLaunch rejects a malformed context or zero tile size first, so the typed bodies
 * read the descriptor without checking again. Float samples come back as a view, while _Float16
 * samples are widened on the worker pool into staging.
 */
#include "dlrm_launch.hpp"

#include <algorithm>
#include <memory>

#include <zel/emulation.h>

#include "dlrm_layout.hpp"

namespace zel_device::dlrm {

uint64_t ldsBytesNeeded(const DlrmDescriptor& descriptor, uint32_t waveSize) {
    if (waveSize == 0) return 0;
    const uint64_t tile = uint64_t(descriptor.tileSize) * descriptor.tileSize;
    // With tBlockX 256, waves of 64, tiles of 16 and float elements this is (4 + 1) * 2 * 256 * 4
    // = 10240 bytes.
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
    // A wave size that is not positive becomes 0, which makes rowsPerBlock return 0, so the launch
    // ends as an invalid configuration.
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

FloatSamples asFloatSamples(const float* samples, uint64_t, uint64_t offset, uint64_t, uint64_t,
                            Staging) {
    FloatSamples view;
    view.base = samples;
    view.stride = offset;
    return view;
}

namespace {

// Uninitialised floats: of the calling thread, grown as needed and kept,
// up to kKeptStagingFloats; past that, `owned` for the caller alone.
float* staging(Staging role, uint64_t count, std::unique_ptr<float[]>& owned) {
    if (count > kKeptStagingFloats) {
        owned.reset(new float[count]);
        return owned.get();
    }
    struct Buffer {
        std::unique_ptr<float[]> data;
        uint64_t size = 0;
    };
    // One buffer per role, because the backward kernel holds its converted input and accumulator
    // at the same time.
    thread_local Buffer buffers[2];
    Buffer& buffer = buffers[role == Staging::Input ? 0 : 1];
    if (buffer.size < count) {
        buffer.data.reset();
        buffer.data.reset(new float[count]);
        buffer.size = count;
    }
    return buffer.data.get();
}

// Rows a conversion task takes at least.
constexpr uint64_t kMinConvertedPerTask = uint64_t(1) << 16;

}  // namespace

FloatSamples asFloatSamples(const _Float16* samples, uint64_t count, uint64_t offset, uint64_t rows,
                            uint64_t cols, Staging role) {
    FloatSamples copy;
    copy.stride = rows * cols;
    // Taken here on the launching thread; inside the tasks below, staging would return each
    // worker's own buffer.
    float* const out = staging(role, count * copy.stride, copy.owned);
    copy.base = out;
    zel_emulation::parallelFor(
        count * rows,
        [&](uint64_t first, uint64_t last) {
            for (uint64_t r = first; r < last; ++r) {
                // r counts rows across samples: with 4 rows each, r = 6 is row 2 of sample 1. The
                // source steps by offset, while the copy is packed without gaps.
                const _Float16* in = samples + (r / rows) * offset + (r % rows) * cols;
                host_gemm::widen(host_gemm::Type::F16, in, out + r * cols, cols);
            }
        },
        std::max<uint64_t>(1, kMinConvertedPerTask / std::max<uint64_t>(cols, 1)));
    return copy;
}

}  // namespace zel_device::dlrm
