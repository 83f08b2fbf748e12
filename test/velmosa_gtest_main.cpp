// Entry point of every GPU program: own options, the emulation filter,
// then googletest.
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "program_exit.hpp"
#include "velmosa_options.hpp"
#include "velmosa_stdout.hpp"

int main(int argc, char** argv) {
    using velmosa::VelmosaOptions;
    // A write past a file-size limit then fails with EFBIG and is reported
    // as a lost write, instead of the signal ending the process part way
    // through a row.
    std::signal(SIGXFSZ, SIG_IGN);
    velmosa::trackStandardOutput();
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
    const int result = testing::UnitTest::GetInstance()->Run();
    // googletest's result does not know about rows that never reached an
    // output; a write failure ends the run with status 1.
    const int status = options->closeOutputs() ? result : EXIT_FAILURE;
    velmosa::noteExitBegun();
    return status;
}
