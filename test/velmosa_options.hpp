// Process-wide command-line options of the GPU programs.
#pragma once

#include <cstdint>
#include <string>

#include "singleton.hpp"
#include "velmosa_ostream.hpp"

namespace velmosa {

enum EmulationOption : uint32_t {
    NONE = 0,
    SMOKE = 1,
    REGRESSION = 2,
    EXTENDED = 3,
};

class VelmosaOptions : public LazySingleton<VelmosaOptions> {
public:
    VelmosaOptions() = default;

    // Reads the program's own options; leaves argv untouched. A command-line
    // error ends the program with a message and a usage line.
    void parseOptions(int argc, char** argv);

    void setOmits(int mask);
    void setEmulationOption(EmulationOption option);

    // At the end of the run: closes the results file and flushes standard
    // output. Writes one error line to standard error for each of them that
    // lost anything written to it; false when one did.
    bool closeOutputs();

    velmosaOStream& ostream();
    bool omitSkipped() const;
    bool omitFailed() const;
    bool omitPassed() const;
    bool omitCout() const;
    EmulationOption emulationOption() const;

private:
    VelmosaOptions(const VelmosaOptions&);
    VelmosaOptions& operator=(const VelmosaOptions&);

    EmulationOption parseEmulationOption(const std::string& value);

    velmosaOStream mOstream;
    bool mOmitSkipped = false;
    bool mOmitFailed = false;
    bool mOmitPassed = false;
    bool mOmitCout = false;
    EmulationOption mEmulationOption = NONE;
};

}  // namespace velmosa
