// GEMM launches that the emulated device refuses, and the device checks
// that let the others through.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <zel/emulation.h>

#include "host_matrix.hpp"
#include "kernel_launch.hpp"

namespace {

using namespace gemm_test;
using velmosa::col_major;
using velmosa::row_major;

using Device = std::map<std::string, std::string>;

// f32 instances, A row-major, B, C and D column-major.
template <Variant V, uint32_t TBlockX, uint32_t TBlockY, uint32_t WaveSize, uint32_t ArchId>
const void* f32Kernel() {
    return kernelHandle<V, float, float, float, row_major, col_major, col_major, col_major,
                        TBlockX, TBlockY, WaveSize, ArchId>();
}

// The handle is an untyped address, so it says nothing about the element types; check must be
// called with matching ones. The block and sharedBytes fields are what the launch asks for, which
// may differ on purpose from what the instance was built with.
struct LaunchCase {
    const char* name;
    Device device;
    const void* handle;
    dim3 block;
    size_t sharedBytes;
    zelError_t expected;
};

class GemmKernelLaunch : public ::testing::Test {
protected:
    // The configured device outlives a test, and cases here switch to other devices and override
    // the wave size. Setting it back keeps that from reaching the tests that run next.
    void TearDown() override { zel_emulation::configure({{"KORZEL_DEVICE", "tarnc"}}); }

    // One launch over an 8 x 8 x 4 problem with a grid that covers it all,
    // of an instance with inputs In and outputs Out. A refused launch
    // reports its status on return, through zelGetLastError and in the
    // launch log, and leaves D as it was.
    template <typename In = float, typename Out = In>
    void check(const LaunchCase& c) {
        SCOPED_TRACE(c.name);
        // Fatal, because on another device the expected status would mean nothing.
        ASSERT_TRUE(zel_emulation::configure(c.device));
        const uint32_t m = 8, n = 8, k = 4;
        HostMatrix<In> a(m, k, true, k, 1), b(k, n, false, k, 1);
        // D starts at -5, a value the product cannot give, so a D that was left alone is told
        // apart from one that was computed.
        HostMatrix<Out> cm(m, n, false, m, 1), d(m, n, false, m, -5);
        DeviceCopy<In> devA(a.data), devB(b.data);
        DeviceCopy<Out> devC(cm.data), devD(d.data);
        GemmArgs<In, Out, Out> args{m, n, k, devA.get(), devB.get(), devC.get(), devD.get(),
                                    k, k, m, m, Out(1), Out(1)};
        EXPECT_EQ(args.launch(c.handle, dim3(8, 8, 1), c.block, c.sharedBytes), c.expected);
        EXPECT_EQ(zelGetLastError(), c.expected);
        const auto launches = zel_emulation::launches();
        ASSERT_FALSE(launches.empty());
        EXPECT_EQ(launches.back().status, c.expected);
        const std::vector<Out> result = devD.read();
        // A, B and C are all ones and both scalars are 1, so each element of D is k * 1 + 1 = 5
        // after a successful launch.
        const Out value = c.expected == zelSuccess ? Out(k) + Out(1) : Out(-5);
        EXPECT_EQ(result, std::vector<Out>(m * n, value));
    }
};

constexpr Variant kCoop = Variant::Cooperative;
constexpr Variant kMulti = Variant::MultiBlock;
constexpr Variant kSingle = Variant::SingleBlock;

TEST_F(GemmKernelLaunch, BlockShapeMustBeTheInstances) {
    const Device tarnc{{"KORZEL_DEVICE", "tarnc"}};
    // The instance is built for a 64 x 2 block, 128 threads. A swapped 2 x 64 block has the same
    // number of threads, so the shape has to be compared per dimension and not by its product.
    const void* single = f32Kernel<kSingle, 64, 2, 64, kTarnc>();
    for (const LaunchCase& c : std::vector<LaunchCase>{
             {"matching block", tarnc, single, dim3(64, 2, 1), 0, zelSuccess},
             {"block x", tarnc, single, dim3(128, 2, 1), 0, zelErrorInvalidConfiguration},
             {"block y", tarnc, single, dim3(64, 1, 1), 0, zelErrorInvalidConfiguration},
             {"block z", tarnc, single, dim3(64, 2, 2), 0, zelErrorInvalidConfiguration},
             {"x and y swapped", tarnc, f32Kernel<kMulti, 64, 2, 64, kTarnc>(), dim3(2, 64, 1), 0,
              zelErrorInvalidConfiguration},
         }) {
        check(c);
    }
}

TEST_F(GemmKernelLaunch, DeviceMustBeTheInstancesTargetAndWaveSize) {
    const void* tarnc64 = f32Kernel<kMulti, 64, 2, 64, kTarnc>();
    const void* tarnc32 = f32Kernel<kMulti, 64, 2, 32, kTarnc>();
    const void* lumea32 = f32Kernel<kMulti, 64, 2, 32, kLumea>();
    const void* tarnb64 = f32Kernel<kMulti, 64, 2, 64, kTarnb>();
    const void* tarna64 = f32Kernel<kMulti, 64, 2, 64, kTarna>();
    const dim3 block(64, 2, 1);
    // Target and wave size must both match; either one alone is not enough. The target is searched
    // for inside the architecture name, so x-tarnb:sramecc+ counts as tarnb. The name tarnb+tarna
    // contains two targets and resolves to tarna although tarnb stands first in it, because the
    // order of the table decides. A name with no known target, such as gpu9, is refused.
    for (const LaunchCase& c : std::vector<LaunchCase>{
             {"wave-32 device", {{"KORZEL_DEVICE", "lumea"}}, tarnc64, block, 0,
              zelErrorInvalidDeviceFunction},
             {"wave-32 instance on lumea", {{"KORZEL_DEVICE", "lumea"}}, lumea32, block, 0,
              zelSuccess},
             {"other target, same wave size", {{"KORZEL_DEVICE", "tarnc"}}, tarnb64, block, 0,
              zelErrorInvalidDeviceFunction},
             {"wave-32 instance on a wave-64 device", {{"KORZEL_DEVICE", "tarnc"}}, tarnc32,
              block, 0, zelErrorInvalidDeviceFunction},
             {"wave size overridden to 32",
              {{"KORZEL_DEVICE", "tarnc"}, {"KORZEL_WARP_SIZE", "32"}}, tarnc32, block, 0,
              zelSuccess},
             {"target named inside the architecture name",
              {{"KORZEL_DEVICE", "tarnc"}, {"KORZEL_ARCH_NAME", "x-tarnb:sramecc+"}}, tarnb64,
              block, 0, zelSuccess},
             {"first target in table order wins",
              {{"KORZEL_DEVICE", "tarnc"}, {"KORZEL_ARCH_NAME", "tarnb+tarna"}}, tarna64, block,
              0, zelSuccess},
             {"unknown architecture", {{"KORZEL_DEVICE", "tarnc"}, {"KORZEL_ARCH_NAME", "gpu9"}},
              tarnc64, block, 0, zelErrorInvalidDeviceFunction},
         }) {
        check(c);
    }
}

// Need: (TBlockX / wave + TBlockY) x BlockM x BlocksX x BlockK x element bytes x 2.
TEST_F(GemmKernelLaunch, CooperativeKernelNeedsItsSharedMemory) {
    const Device tarnc{{"KORZEL_DEVICE", "tarnc"}};
    const Device lumea{{"KORZEL_DEVICE", "lumea"}};
    // A block of 64 x 2 at wave size 64 gives 64 / 64 + 2 = 3, and 3 * 4 * 2 * 4 * 4 * 2 = 768
    // bytes.
    const size_t need64 = (64 / 64 + 2) * 4 * 2 * 4 * 4 * 2;   // 768
    const size_t need32 = (96 / 32 + 1) * 4 * 2 * 4 * 4 * 2;   // 1024
    // Here 100 / 64 is cut to 1 before anything is multiplied, so the need is 2 * 256 = 512.
    // Dividing without truncation would give 656, and the exact-need case would then be refused.
    const size_t needOdd = (100 / 64 + 1) * 4 * 2 * 4 * 4 * 2;  // integer division first: 512
    const void* coop64 = f32Kernel<kCoop, 64, 2, 64, kTarnc>();
    const void* coop32 = f32Kernel<kCoop, 96, 1, 32, kLumea>();
    const void* coopOdd = f32Kernel<kCoop, 100, 1, 64, kTarnc>();
    // Each need is tried exactly and one byte short, which fixes the limit from both sides: a
    // formula that is too large fails the first case, one that is too small the second.
    for (const LaunchCase& c : std::vector<LaunchCase>{
             {"exact need", tarnc, coop64, dim3(64, 2, 1), need64, zelSuccess},
             {"one byte short", tarnc, coop64, dim3(64, 2, 1), need64 - 1,
              zelErrorInvalidConfiguration},
             {"none", tarnc, coop64, dim3(64, 2, 1), 0, zelErrorInvalidConfiguration},
             {"wave 32, exact need", lumea, coop32, dim3(96, 1, 1), need32, zelSuccess},
             {"wave 32, one byte short", lumea, coop32, dim3(96, 1, 1), need32 - 1,
              zelErrorInvalidConfiguration},
             {"odd block, exact need", tarnc, coopOdd, dim3(100, 1, 1), needOdd, zelSuccess},
             {"odd block, one byte short", tarnc, coopOdd, dim3(100, 1, 1), needOdd - 1,
              zelErrorInvalidConfiguration},
             {"non-cooperative needs none", tarnc, f32Kernel<kMulti, 64, 2, 64, kTarnc>(),
              dim3(64, 2, 1), 0, zelSuccess},
         }) {
        check(c);
    }
    // An f64 element takes 8 bytes, a signed char 1: the 64 x 2 block on
    // tarnc with its exact need, and one byte short.
    const auto exactAndShort = [&](const char* exact, const char* shortName, const void* handle,
                                   size_t elementBytes) {
        // Everything but the element size is the same as in need64, so the need is 3 * 64 * 8 =
        // 1536 bytes for f64 and 3 * 64 * 1 = 192 for signed char.
        const size_t need = (64 / 64 + 2) * 4 * 2 * 4 * elementBytes * 2;
        return std::vector<LaunchCase>{
            {exact, tarnc, handle, dim3(64, 2, 1), need, zelSuccess},
            {shortName, tarnc, handle, dim3(64, 2, 1), need - 1, zelErrorInvalidConfiguration}};
    };
    for (const LaunchCase& c :
         exactAndShort("f64, exact need", "f64, one byte short",
                       kernelHandle<kCoop, double, double, double, row_major, col_major, col_major,
                                    col_major, 64, 2, 64, kTarnc>(),
                       8)) {
        // The element type has to repeat that of the handle, because check builds the buffers and
        // the kernel arguments from it.
        check<double>(c);
    }
    for (const LaunchCase& c :
         exactAndShort("signed char, exact need", "signed char, one byte short",
                       kernelHandle<kCoop, int8_t, int32_t, int32_t, row_major, col_major,
                                    col_major, col_major, 64, 2, 64, kTarnc>(),
                       1)) {
        // Inputs take 1 byte and outputs 4. The need follows the input size: counting 4 bytes
        // would ask for 768, and the launch with 192 would be refused.
        check<int8_t, int32_t>(c);
    }
}

// Buffers outside device memory fault like an illegal address on a GPU;
// leading dimensions below what the covered part needs are invalid.
TEST_F(GemmKernelLaunch, BadBuffersAndLeadingDimensionsFail) {
    ASSERT_TRUE(zel_emulation::configure({{"KORZEL_DEVICE", "tarnc"}}));
    const void* handle = f32Kernel<kSingle, 64, 2, 64, kTarnc>();
    const uint32_t m = 8, n = 8, k = 4;
    // Ordinary host memory, which the emulated device does not own. It is large enough for any of
    // the four matrices, so only its location can make the launch fail.
    std::vector<float> host(64, 0.0f);
    // The buffers have exactly the size of their matrices, with no spare elements, so a leading
    // dimension one too large already runs past the end.
    DeviceCopy<float> devA(std::vector<float>(m * k, 1)), devB(std::vector<float>(k * n, 1));
    DeviceCopy<float> devC(std::vector<float>(m * n, 1)), devD(std::vector<float>(m * n, 0));
    // The leading dimensions are the smallest valid ones: k for the row-major A and the
    // column-major B, m for the column-major C and D. Each case below copies these arguments and
    // changes a single field, so its status can only come from that field.
    const GemmArgs<float, float, float> good{m, n, k, devA.get(), devB.get(), devC.get(),
                                             devD.get(), k, k, m, m, 1.0f, 1.0f};
    struct Bad {
        const char* name;
        GemmArgs<float, float, float> args;
        zelError_t expected;
    };
    std::vector<Bad> cases;
    cases.push_back({"host D", good, zelErrorLaunchFailure});
    cases.back().args.d = host.data();
    cases.push_back({"host A", good, zelErrorLaunchFailure});
    cases.back().args.a = host.data();
    cases.push_back({"host B", good, zelErrorLaunchFailure});
    cases.back().args.b = host.data();
    cases.push_back({"host C", good, zelErrorLaunchFailure});
    cases.back().args.c = host.data();
    cases.push_back({"D past its allocation", good, zelErrorLaunchFailure});
    // With ldd 9, the last element of D would be at 7 * 9 + 7 = 70, while the allocation has 64.
    cases.back().args.ldd = m + 1;
    cases.push_back({"B past its allocation", good, zelErrorLaunchFailure});
    // With ldb 5, the last element of B would be at 7 * 5 + 3 = 38, while the allocation has 32.
    cases.back().args.ldb = k + 1;
    cases.push_back({"C past its allocation", good, zelErrorLaunchFailure});
    cases.back().args.ldc = m + 1;
    cases.push_back({"lda below k for row-major A", good, zelErrorInvalidValue});
    // Rows of 4 elements spaced 3 apart would overlap. This is reported as an invalid value and
    // not as a launch failure, although the addresses stay inside the buffer.
    cases.back().args.lda = k - 1;
    cases.push_back({"ldc below m for column-major C", good, zelErrorInvalidValue});
    cases.back().args.ldc = m - 1;
    for (Bad& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.args.launch(handle, dim3(2, 1, 1), dim3(64, 2, 1), 0), c.expected);
        EXPECT_EQ(zelGetLastError(), c.expected);
    }
    // The cases share host and devD, so one look at each after the loop shows that none of the
    // refused launches wrote anything.
    EXPECT_EQ(host, std::vector<float>(64, 0.0f));
    EXPECT_EQ(devD.read(), std::vector<float>(m * n, 0.0f));
}

}  // namespace
