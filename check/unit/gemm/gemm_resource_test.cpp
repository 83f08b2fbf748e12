// The grow-only buffer sets: capacities, replacement on growth, release.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <zel/emulation.h>

#include "gemm/gemm_resource.hpp"
#include "gemm_check_util.hpp"

namespace {

using namespace gemm_check;

using Resource = velmosa::GemmResource<__zel_fp8_e5m2_fnuz, float>;
using Elements = Resource::MatrixElements;

size_t bytesAt(const void* pointer) {
    for (const zel_emulation::Allocation& allocation : zel_emulation::allocations()) {
        if (allocation.pointer == pointer) return allocation.bytes;
    }
    ADD_FAILURE() << "no live allocation at " << pointer;
    return 0;
}

struct Buffers {
    const void* a;
    const void* b;
    const void* c;
    const void* d;
};

Buffers buffersOf(Resource& resource) {
    return {resource.deviceA().get(), resource.deviceB().get(), resource.deviceC().get(),
            resource.deviceD().get()};
}

// Device bytes of A and B (1-byte elements) and of C and D (floats).
void expectCapacities(Resource& resource, size_t a, size_t b, size_t c, size_t d) {
    const Buffers buffers = buffersOf(resource);
    EXPECT_EQ(bytesAt(buffers.a), a);
    EXPECT_EQ(bytesAt(buffers.b), b);
    EXPECT_EQ(bytesAt(buffers.c), c * sizeof(float));
    EXPECT_EQ(bytesAt(buffers.d), d * sizeof(float));
}

TEST(GemmResource, CapacitiesOnlyGrow) {
    Resource& resource = *velmosa::LazySingleton<Resource>::instance();
    resource.reset();
    expectCapacities(resource, 0, 0, 0, 0);

    resource.resizeStorage(Resource::ProblemDims(1024, 1024, 1024));
    expectCapacities(resource, 1048576, 1048576, 1048576, 1048576);
    const Buffers grown = buffersOf(resource);

    // Smaller, then equal: nothing is reallocated.
    resource.resizeStorage(Resource::ProblemDims(256, 256, 256));
    resource.resizeStorage(Elements(1048576, 1048576, 1048576, 1048576));
    const Buffers kept = buffersOf(resource);
    EXPECT_EQ(kept.a, grown.a);
    EXPECT_EQ(kept.b, grown.b);
    EXPECT_EQ(kept.c, grown.c);
    EXPECT_EQ(kept.d, grown.d);
    expectCapacities(resource, 1048576, 1048576, 1048576, 1048576);

    // Only C and D need more: (M K, K N, M N, M N) = (524288, 262144, 2097152, 2097152).
    resource.resizeStorage(Resource::ProblemDims(2048, 1024, 256));
    expectCapacities(resource, 1048576, 1048576, 2097152, 2097152);
    EXPECT_EQ(resource.deviceA().get(), grown.a);
    EXPECT_EQ(resource.deviceB().get(), grown.b);

    // A larger M grows A, C and D but not B.
    resource.resizeStorage(Resource::ProblemDims(4096, 512, 256));
    expectCapacities(resource, 1048576, 1048576, 2097152, 2097152);
    resource.resizeStorage(Resource::ProblemDims(8192, 256, 256));
    expectCapacities(resource, 2097152, 1048576, 2097152, 2097152);
    resource.resizeStorage(Resource::ProblemDims(16384, 256, 256));
    expectCapacities(resource, 4194304, 1048576, 4194304, 4194304);
    EXPECT_EQ(resource.deviceB().get(), grown.b);

    // A reset releases everything; the same size then grows all four again.
    resource.reset();
    expectCapacities(resource, 0, 0, 0, 0);
    resource.resizeStorage(Resource::ProblemDims(256, 256, 256));
    expectCapacities(resource, 65536, 65536, 65536, 65536);

    // A second reset in a row leaves it empty.
    resource.reset();
    resource.reset();
    expectCapacities(resource, 0, 0, 0, 0);
}

}  // namespace
