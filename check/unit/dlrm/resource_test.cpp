// DLRM buffer sets: what each sizing allocates, what it keeps, and reset.
// Device memory is observed through the emulation's allocation list.
#include <gtest/gtest.h>
#include <zel/emulation.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "dlrm_probe.hpp"

namespace {

using Resource = dlrm_test::OwnResource<float>;
using HalfResource = dlrm_test::OwnResource<_Float16>;
using Size = Resource::ProblemSize;

// Bytes of the live device allocation at `pointer`; -1 when there is none.
int64_t liveBytes(const void* pointer) {
    // Only an exact match with the start address counts, and a live zero-length buffer gives 0,
    // which callers rely on to tell it from a released one.
    for (const zel_emulation::Allocation& allocation : zel_emulation::allocations()) {
        if (allocation.pointer == pointer) return static_cast<int64_t>(allocation.bytes);
    }
    return -1;
}

// The device pointers of the seven pairs, in field order.
template <typename R>
std::vector<const void*> devicePointers(R& r) {
    return {r.deviceInput().get(),        r.deviceOutput().get(), r.deviceAccFwd().get(),
            r.deviceUpstreamGrad().get(), r.deviceGrad().get(),   r.deviceBottomMlpGrad().get(),
            r.deviceAccBwd().get()};
}

// A pointer passes only while it is still a live allocation of zero bytes; one that was released
// gives -1 and fails.
template <typename R>
void expectAllZeroLength(R& r) {
    for (const void* pointer : devicePointers(r)) EXPECT_EQ(liveBytes(pointer), 0);
}

TEST(DlrmResource, NewSetHoldsSevenZeroLengthDeviceBuffers) {
    // Counts are compared with this starting value, since other buffer sets in the process may
    // hold allocations of their own.
    const size_t before = zel_emulation::allocations().size();
    {
        Resource r;
        // Seven device buffers are added; the host halves of the pairs do not appear in the device
        // list.
        EXPECT_EQ(zel_emulation::allocations().size(), before + 7);
        expectAllZeroLength(r);
        EXPECT_NE(r.hostInput().get(), nullptr);
        EXPECT_NE(r.hostOutputRef().get(), nullptr);
        EXPECT_EQ(r.currentElementCountFwd(), Resource::ElementCountFwd(0, 0, 0));
        EXPECT_EQ(r.currentElementCountBwd(), Resource::ElementCountBwd(0, 0, 0, 0, 0));
        EXPECT_EQ(r.maxFwdCapacity(), Resource::ElementCountFwd(0, 0, 0));
        EXPECT_EQ(r.maxBwdCapacity(), Resource::ElementCountBwd(0, 0, 0, 0, 0));
    }
    // Destruction gives all device memory back.
    EXPECT_EQ(zel_emulation::allocations().size(), before);
}

// Follows one set through four sizings. The current counts take the size of the latest case, while
// the capacities and buffers only grow, pair by pair; the input pair serves both directions.
TEST(DlrmResource, SizingsGrowOnlyThePairsThatNeedIt) {
    Resource r;
    // Forward (32, 32, 64): input 65536, output 64 x 528, accumulator 65536.
    r.resizeFwdStorage(Size(32, 32, 64));
    // 64 x 32 x 32 = 65536 for the input and the accumulator; a packed sample has 32 x 33 / 2 =
    // 528 elements, and 64 of them make 33792.
    EXPECT_EQ(r.currentElementCountFwd(), Resource::ElementCountFwd(65536, 33792, 65536));
    EXPECT_EQ(r.maxFwdCapacity(), Resource::ElementCountFwd(65536, 33792, 65536));
    // The backward record already shows the input's new capacity, although no backward sizing has
    // taken place yet.
    EXPECT_EQ(std::get<0>(r.maxBwdCapacity()), 65536);
    EXPECT_EQ(liveBytes(r.deviceInput().get()), 65536 * 4);
    EXPECT_EQ(liveBytes(r.deviceOutput().get()), 33792 * 4);
    EXPECT_EQ(liveBytes(r.deviceAccFwd().get()), 65536 * 4);
    EXPECT_EQ(liveBytes(r.deviceGrad().get()), 0);

    // Backward of the same size grows the backward pairs and keeps the input.
    const void* input = r.deviceInput().get();
    const void* output = r.deviceOutput().get();
    r.resizeBwdStorage(Size(32, 32, 64));
    EXPECT_EQ(r.deviceInput().get(), input);
    EXPECT_EQ(r.deviceOutput().get(), output);
    // The upstream gradient is packed like the output, hence 33792 again, and the bottom MLP
    // gradient has 64 x 32 = 2048 elements.
    EXPECT_EQ(r.currentElementCountBwd(), Resource::ElementCountBwd(65536, 33792, 65536, 65536, 2048));
    EXPECT_EQ(r.maxBwdCapacity(), Resource::ElementCountBwd(65536, 33792, 65536, 65536, 2048));
    EXPECT_EQ(liveBytes(r.deviceUpstreamGrad().get()), 33792 * 4);
    EXPECT_EQ(liveBytes(r.deviceGrad().get()), 65536 * 4);
    EXPECT_EQ(liveBytes(r.deviceBottomMlpGrad().get()), 2048 * 4);
    EXPECT_EQ(liveBytes(r.deviceAccBwd().get()), 65536 * 4);

    // A larger forward case grows the forward pairs only; both capacity
    // records follow the shared input pair.
    const auto backward = std::make_tuple(r.deviceUpstreamGrad().get(), r.deviceGrad().get(),
                                          r.deviceBottomMlpGrad().get(), r.deviceAccBwd().get());
    r.resizeFwdStorage(Size(128, 128, 64));
    EXPECT_EQ(r.maxFwdCapacity(), Resource::ElementCountFwd(1048576, 64 * 8256, 1048576));
    EXPECT_EQ(std::get<0>(r.maxBwdCapacity()), 1048576);
    EXPECT_EQ(liveBytes(r.deviceInput().get()), 1048576 * 4);
    EXPECT_EQ(std::make_tuple(r.deviceUpstreamGrad().get(), r.deviceGrad().get(),
                              r.deviceBottomMlpGrad().get(), r.deviceAccBwd().get()),
              backward);

    // A smaller backward case after it reallocates nothing.
    const auto all = devicePointers(r);
    const size_t live = zel_emulation::allocations().size();
    r.resizeBwdStorage(Size(32, 32, 64));
    EXPECT_EQ(devicePointers(r), all);
    EXPECT_EQ(zel_emulation::allocations().size(), live);
    // The current counts drop back to the small case while the input capacity below stays at
    // 1048576, the largest size seen so far.
    EXPECT_EQ(r.currentElementCountBwd(), Resource::ElementCountBwd(65536, 33792, 65536, 65536, 2048));
    EXPECT_EQ(r.maxBwdCapacity(), Resource::ElementCountBwd(1048576, 33792, 65536, 65536, 2048));
}

// The shared input pair seen from the other side: a backward sizing of 64 x 32 x 128 = 262144
// elements is entered in the forward capacity as well, and the larger forward case then raises
// both records to 1048576.
TEST(DlrmResource, BackwardInputCapacityServesALaterForwardCase) {
    Resource r;
    r.resizeBwdStorage(Size(32, 128, 64));
    EXPECT_EQ(liveBytes(r.deviceInput().get()), 262144 * 4);
    EXPECT_EQ(std::get<0>(r.maxFwdCapacity()), 262144);
    r.resizeFwdStorage(Size(128, 128, 64));
    EXPECT_EQ(liveBytes(r.deviceInput().get()), 1048576 * 4);
    EXPECT_EQ(std::get<0>(r.maxBwdCapacity()), 1048576);
}

// Asking again for a size already held must keep every device pointer, so repeated cases cause no
// new device allocations.
TEST(DlrmResource, SameSizeTwiceReallocatesNoDeviceBuffer) {
    HalfResource r;
    r.resizeFwdStorage(Size(64, 32, 4));
    const auto pointers = devicePointers(r);
    const size_t live = zel_emulation::allocations().size();
    r.resizeFwdStorage(Size(64, 32, 4));
    EXPECT_EQ(devicePointers(r), pointers);
    EXPECT_EQ(zel_emulation::allocations().size(), live);
    // Half-precision buffers take two bytes per element, the forward
    // accumulator four.
    EXPECT_EQ(liveBytes(r.deviceInput().get()), 4 * 64 * 32 * 2);
    // The accumulator is M x M a sample, 64 x 64, where the input is M x K, 64 x 32.
    EXPECT_EQ(liveBytes(r.deviceAccFwd().get()), 4 * 64 * 64 * 4);
}

// After reset() the set must look newly built: each buffer is swapped for a zero-length one, so
// the number of live allocations stays the same while the sizes fall to 0.
TEST(DlrmResource, ResetReleasesEveryPairAndTheNextSizingStartsOver) {
    Resource r;
    r.resizeFwdStorage(Size(32, 32, 64));
    r.resizeBwdStorage(Size(32, 32, 64));
    const size_t live = zel_emulation::allocations().size();
    r.reset();
    EXPECT_EQ(zel_emulation::allocations().size(), live);
    expectAllZeroLength(r);
    // The capacities have to fall along with the buffers; if an old value stayed, the next sizing
    // would take the zero-length buffers as large enough and keep them.
    EXPECT_EQ(r.maxFwdCapacity(), Resource::ElementCountFwd(0, 0, 0));
    EXPECT_EQ(r.maxBwdCapacity(), Resource::ElementCountBwd(0, 0, 0, 0, 0));
    EXPECT_EQ(r.currentElementCountFwd(), Resource::ElementCountFwd(0, 0, 0));
    EXPECT_EQ(r.currentElementCountBwd(), Resource::ElementCountBwd(0, 0, 0, 0, 0));

    // The same size as before the reset has to allocate in full again.
    r.resizeFwdStorage(Size(32, 32, 64));
    EXPECT_EQ(liveBytes(r.deviceInput().get()), 65536 * 4);
    EXPECT_EQ(liveBytes(r.deviceOutput().get()), 33792 * 4);
    EXPECT_EQ(liveBytes(r.deviceAccFwd().get()), 65536 * 4);
}

// The figure is for one sample, whatever the batch: 32 x 31 / 2 + 32 = 528 even with a batch of
// 64, and 1024 x 1023 / 2 + 1024 = 524800.
TEST(DlrmResource, PackedInteractionSize) {
    EXPECT_EQ(Resource::calcTrilSize(Size(128, 128, 1)), 8256);
    EXPECT_EQ(Resource::calcTrilSize(Size(32, 32, 64)), 528);
    EXPECT_EQ(Resource::calcTrilSize(Size(1024, 1024, 64)), 524800);
}

}  // namespace
