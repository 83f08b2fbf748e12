// The cooperative kernel class's own geometry and report columns: launch
// grid, size admission, shared-memory need, the leading columns of the
// header and the row, and whole admission through setup on a device that
// has the instance and one that has not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cooperative_probe.hpp"
#include "emulated_device.hpp"
#include "gemm/gemm_config.hpp"

namespace {

using namespace dispatch_check;
namespace s = samples;

class CooperativeKernel : public testing::Test {
protected:
    void TearDown() override { restoreDevice(); }
};

void expectGrid(dim3 grid, uint32_t x, uint32_t y) {
    EXPECT_EQ(grid.x, x);
    EXPECT_EQ(grid.y, y);
    EXPECT_EQ(grid.z, 1u);
}

TEST_F(CooperativeKernel, GridCoversTheProblemWithOneMoreBlockForARemainder) {
    useDevice("tarna");
    Probe<s::F8x2> twoByTwo;  // 16x16 blocks, 2x2 per wave
    twoByTwo.place(128, 2, 2048, 2048, 1024);
    expectGrid(twoByTwo.gridDim(), 32, 32);  // 64 x 64 tiles
    EXPECT_TRUE(twoByTwo.checkSizes());

    Probe<s::Lorvane> fourByFour;  // 128 x 128 tiles with (2w, 2)
    struct Case {
        uint32_t m, n;
        uint32_t x, y;
    };
    for (const Case& c : {Case{256, 256, 2, 2}, Case{128, 128, 1, 1}, Case{129, 128, 2, 1},
                          Case{128, 257, 1, 3}}) {
        fourByFour.place(128, 2, c.m, c.n, 1024);
        expectGrid(fourByFour.gridDim(), c.x, c.y);
        EXPECT_TRUE(fourByFour.checkSizes()) << c.m << " x " << c.n;
    }

    // The same tiles on a wave-32 device with (2w, 2).
    useDevice("lumea");
    fourByFour.place(64, 2, 256, 256, 1024);
    expectGrid(fourByFour.gridDim(), 2, 2);
}

TEST_F(CooperativeKernel, SizeAdmission) {
    useDevice("tarna");
    Probe<s::Lorvane> kernel;
    struct Case {
        uint32_t x, y, m, n, k;
        bool admitted;
    };
    const Case cases[] = {
        {256, 1, 64, 1024, 1024, false},  // tile 256 x 64 is taller than M
        {256, 1, 256, 64, 1024, true},
        {64, 4, 64, 256, 1024, true},     // tile 64 x 256
        {64, 4, 64, 255, 1024, false},    // wider than N
        {128, 2, 128, 128, 15, false},    // K below BlockK
        {128, 2, 128, 128, 16, true},     // K equal to BlockK
        {128, 2, 128, 128, 24, true},     // K need not be a multiple
        {128, 2, 128, 128, 0, false},
    };
    for (const Case& c : cases) {
        kernel.place(c.x, c.y, c.m, c.n, c.k);
        EXPECT_EQ(kernel.checkSizes(), c.admitted)
            << c.x << "x" << c.y << " " << c.m << "x" << c.n << "x" << c.k;
    }
}

TEST_F(CooperativeKernel, SharedMemoryNeedAndItsLimit) {
    struct Case {
        const char* device;
        uint32_t x, y;
        uint32_t f16, lorvane, f64x4;
    };
    const Case cases[] = {
        {"tarna", 64, 4, 5120, 20480, 81920},
        {"tarna", 128, 2, 4096, 16384, 65536},
        {"tarna", 256, 1, 5120, 20480, 81920},
        {"lumea", 32, 4, 5120, 20480, 81920},
        {"lumea", 64, 2, 4096, 16384, 65536},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.x) + "x" + std::to_string(c.y));
        useDevice(c.device);
        Probe<s::F16x1> f16;
        Probe<s::Lorvane> lorvane;
        Probe<s::F64x4> f64x4;
        f16.place(c.x, c.y);
        lorvane.place(c.x, c.y);
        f64x4.place(c.x, c.y);
        EXPECT_EQ(f16.ldsUsage(), c.f16);
        EXPECT_EQ(lorvane.ldsUsage(), c.lorvane);
        EXPECT_EQ(f64x4.ldsUsage(), c.f64x4);
        // 65536 bytes per block: the limit itself fits.
        EXPECT_EQ(f64x4.checkLds(), c.f64x4 <= 65536);
    }
}

TEST_F(CooperativeKernel, LeadingColumnsOfTheHeaderAndTheRow) {
    Probe<s::Lorvane> lorvane;
    EXPECT_EQ(lorvane.header(), "GemmConfig, LytLds, BlocksX, BlocksY, " + lorvane.baseHeader());
    EXPECT_EQ(lorvane.row(), "Workgroup_LdsNT, N, 4, 4, " + lorvane.baseRow());
    Probe<s::F8fnuz32> fnuz;
    EXPECT_EQ(fnuz.row(), "Workgroup_LdsTN, T, 1, 1, " + fnuz.baseRow());
    Probe<s::I8RegisterFile> registerFile;
    EXPECT_EQ(registerFile.row(), "Block_LdsRF, T, 1, 1, " + registerFile.baseRow());
}

TEST(CooperativeConfigNames, EveryTagPrintsItsName) {
    namespace cg = velmosa::CooperativeGemm;
    using velmosa::detail::kGemmConfigName;
    EXPECT_STREQ(kGemmConfigName<cg::WorkgroupLevel::LdsNT>, "Workgroup_LdsNT");
    EXPECT_STREQ(kGemmConfigName<cg::WorkgroupLevel::LdsTN>, "Workgroup_LdsTN");
    EXPECT_STREQ(kGemmConfigName<cg::WaveLevel::LdsNT>, "Wave_LdsNT");
    EXPECT_STREQ(kGemmConfigName<cg::WaveLevel::LdsTN>, "Wave_LdsTN");
    EXPECT_STREQ(kGemmConfigName<cg::BlockLevel::LdsNT>, "Block_LdsNT");
    EXPECT_STREQ(kGemmConfigName<cg::BlockLevel::LdsTN>, "Block_LdsTN");
    EXPECT_STREQ(kGemmConfigName<cg::BlockLevel::LdsRF>, "Block_LdsRF");
}

// lorvane's case: admitted on a wave-64 device, skipped by the quirk check
// on a wave-32 device although sizes and shared memory fit.
TEST_F(CooperativeKernel, SetupAdmitsLorvanesCaseOnlyWhereItsInstanceExists) {
    struct Case {
        const char* device;
        int64_t x;
        bool runs;
    };
    for (const Case& c : {Case{"tarnb", 128, true}, Case{"lumeb", 64, false}}) {
        useDevice(c.device);
        Probe<s::Lorvane> kernel;
        kernel.setup(velmosa::ProblemParams{{c.x, 2}, {256, 256, 1024}, 2.0, 2.0});
        EXPECT_EQ(kernel.mRunFlag, c.runs) << c.device;
        EXPECT_TRUE(kernel.checkSizes());
        EXPECT_TRUE(kernel.checkLds());
        EXPECT_EQ(kernel.checkQuirks(), c.runs);
        kernel.getResource()->reset();
    }
}

}  // namespace
