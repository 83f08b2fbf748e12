// A small GPU program built from the runtime core alone: the real main and
// device guard, a generated kernel list with 8-bit float entries, suites
// named like benchmark and emulation suites, a buffer set and fill
// launches. The program-level tests drive it.
#include <iostream>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "common.hpp"
#include "kernel_generator.hpp"
#include "singleton.hpp"
#include "velmosa_options.hpp"
#include "zel_device.hpp"
#include "zel_resource.hpp"

namespace {

using velmosa::LazySingleton;

template <typename T, int V>
using Entry = std::tuple<T, std::integral_constant<int, V>>;

struct ProbeGenerator {
    using ResultT = int;

    template <typename T, int V>
    static ResultT generate(std::tuple<T, std::integral_constant<int, V>>) {
        return V;
    }
};

using ProbeKernels = velmosa::KernelGenerator<
    std::tuple<Entry<float, 0>, Entry<__zel_fp8_e4m3, 1>, Entry<__zel_fp8_e5m2_fnuz, 2>,
               Entry<signed char, 3>, Entry<__zel_fp8_e5m2, 4>>,
    ProbeGenerator>;

// A buffer set: grown by the tests, freed at exit.
class ProbeResource : public velmosa::ZelResource, public LazySingleton<ProbeResource> {
public:
    ProbeResource() : mDevice(nullptr, nullptr) {}

    void grow(int64_t elements) {
        if (elements > mElements) {
            reallocDeviceHostPair(mDevice, mHost, elements);
            mElements = elements;
        }
    }
    float* device() { return mDevice.get(); }
    void reset() override {
        reallocDeviceHostPair(mDevice, mHost, 0);
        mElements = 0;
    }

private:
    DevicePtrT<float> mDevice;
    HostPtrT<float> mHost;
    int64_t mElements = 0;
};

// Writes one row to standard output and the results file, each output with
// one header line before its first row, as the benchmark tables do.
void reportRow(const std::string& row) {
    static bool sHeaderPrinted = false;
    const auto& options = LazySingleton<velmosa::VelmosaOptions>::instance();
    auto write = [&](std::ostream& stream) {
        if (!sHeaderPrinted) {
            stream << "Probe, Entry" << std::endl;
        }
        stream << row << std::endl;
    };
    if (!options->omitCout()) {
        write(std::cout);
    }
    if (options->ostream().isOpen()) {
        write(options->ostream().fstream());
    }
    sHeaderPrinted = true;
}

std::string testName() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

class ProbeTest : public testing::TestWithParam<int> {};

TEST_P(ProbeTest, RunKernel) {
    ProbeResource& resource = *LazySingleton<ProbeResource>::instance();
    resource.grow(64 * 1024);
    velmosa::MatrixUtil<velmosa::row_major>::fillLaunchKernel(resource.device(), 64u, 1024u);
    reportRow(testName() + ", " + std::to_string(GetParam()));
}

TEST_P(ProbeTest, RunKernelWithoutWarmup) { reportRow(testName() + ", " + std::to_string(GetParam())); }

// The device as the programs see it.
TEST(ProbeDevice, Describe) {
    const auto& device = LazySingleton<velmosa::ZelDevice>::instance();
    std::cout << "device: arch=" << device->getQorArch() << " warp=" << device->warpSize()
              << " lds=" << device->sharedMemSize() << " cu=" << device->cuCount()
              << " maxMhz=" << device->maxFreqMhz() << " curMhz=" << device->curFreqMhz()
              << " peakF64=" << device->peakGFlopsPerSec<double>() << std::endl;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(ProbeTests, ProbeTest, testing::ValuesIn(ProbeKernels::generate()));

class ProbeEmulationSmoke : public ProbeTest {};
TEST_P(ProbeEmulationSmoke, RunKernelWithoutWarmup) {
    reportRow(testName() + ", " + std::to_string(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(ProbeTests, ProbeEmulationSmoke, testing::ValuesIn(ProbeKernels::generate()));

class ProbeEmulationRegression : public ProbeTest {};
TEST_P(ProbeEmulationRegression, RunKernelWithoutWarmup) {
    reportRow(testName() + ", " + std::to_string(GetParam()));
}
INSTANTIATE_TEST_SUITE_P(ProbeTests, ProbeEmulationRegression, testing::Values(7));
