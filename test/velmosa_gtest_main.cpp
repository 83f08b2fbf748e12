// Entry point of every GPU program: own options, the emulation filter,
// then googletest.
#include <gtest/gtest.h>

#include "velmosa_options.hpp"

int main(int argc, char** argv) {
    using velmosa::VelmosaOptions;
    const std::unique_ptr<VelmosaOptions>& options = velmosa::LazySingleton<VelmosaOptions>::instance();
    options->parseOptions(argc, argv);

    switch (options->emulationOption()) {
        case velmosa::SMOKE:
            testing::FLAGS_gtest_filter = "*Emulation*Smoke*";
            break;
        case velmosa::REGRESSION:
        case velmosa::EXTENDED:
            testing::FLAGS_gtest_filter = "*Emulation*Regression*";
            break;
        default:
            testing::FLAGS_gtest_filter = "-*Emulation*";
            break;
    }

    testing::InitGoogleTest(&argc, argv);
    return testing::UnitTest::GetInstance()->Run();
}
