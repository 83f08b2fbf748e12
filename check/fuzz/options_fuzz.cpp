// The programs' own command line: one argument a line of the input.
//
// Rejected: one of the documented message and usage pairs, naming the bad
// value verbatim, and nothing read is kept. Accepted: the options are those
// the documented rules give (a value option takes the next argument, the
// last -os and --emulation win, --omit masks read as std::stoi reads and
// add up, anything else is googletest's), and printed back as a command
// line they read the same.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "velmosa_options.hpp"

namespace {

using velmosa::CommandLine;
using velmosa::CommandLineError;
using velmosa_fuzz::require;

const char* const kOmitUsage = "Usage: --omit *integer_mask*";
const char* const kEmulationUsage = "Usage: --emulation [smoke|regression|extended]";
const char* const kStreamUsage = "Usage: -os || --output_stream *file.csv*";

bool sameOptions(const CommandLine& a, const CommandLine& b) {
    return a.versionRequests == b.versionRequests && a.fileName == b.fileName &&
           a.omitMask == b.omitMask && a.emulation == b.emulation;
}

std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

// The documented rules, option by option; false with `error` at the first
// command-line error.
bool expectedOptions(const std::vector<std::string>& args, CommandLine* out,
                     CommandLineError* error) {
    CommandLine model;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool last = i + 1 == args.size();
        const auto fail = [&](std::string message, const char* usage) {
            *error = {std::move(message), usage, model.versionRequests};
            return false;
        };
        if (arg == "-v" || arg == "--version") {
            ++model.versionRequests;
        } else if (arg == "-os" || arg == "--output_stream") {
            if (last) return fail("Missing output stream", kStreamUsage);
            model.fileName = args[++i];
        } else if (arg == "--omit") {
            if (last) return fail("Missing omit integer mask", kOmitUsage);
            const std::string& value = args[++i];
            try {
                model.omitMask |= std::stoi(value);
            } catch (const std::logic_error&) {
                return fail("Invalid omit integer mask: " + value, kOmitUsage);
            }
        } else if (arg == "--emulation") {
            if (last) return fail("Missing emulation option", kEmulationUsage);
            const std::string value = lowered(args[++i]);
            if (value == "smoke") {
                model.emulation = velmosa::SMOKE;
            } else if (value == "regression") {
                model.emulation = velmosa::REGRESSION;
            } else if (value == "extended") {
                model.emulation = velmosa::EXTENDED;
            } else {
                return fail("Invalid emulation option: " + args[i], kEmulationUsage);
            }
        }
    }
    *out = model;
    return true;
}

// The options as a command line in their documented form.
std::vector<std::string> printed(const CommandLine& options) {
    std::vector<std::string> args;
    for (int i = 0; i < options.versionRequests; ++i) args.push_back(i % 2 ? "--version" : "-v");
    if (!options.fileName.empty()) args.insert(args.end(), {"-os", options.fileName});
    if (options.omitMask != 0) args.insert(args.end(), {"--omit", std::to_string(options.omitMask)});
    const char* const names[] = {"", "smoke", "regression", "extended"};
    if (options.emulation != velmosa::NONE) {
        args.insert(args.end(), {"--emulation", names[options.emulation]});
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (velmosa_fuzz::hasNul(data, size)) return 0;
    const std::vector<std::string> args = velmosa_fuzz::lines(data, size);

    const CommandLine untouched{-7, "untouched.csv", 0x55, velmosa::REGRESSION};
    CommandLine read = untouched;
    CommandLineError error;
    const bool valid = velmosa::readCommandLine(args, &read, &error);

    CommandLine expected;
    CommandLineError expectedError;
    const bool expectedValid = expectedOptions(args, &expected, &expectedError);
    require(valid == expectedValid, valid ? "a command-line error went unreported"
                                          : "a valid command line was rejected: " + error.message);
    if (!valid) {
        require(error.message == expectedError.message,
                "message '" + error.message + "', documented '" + expectedError.message + "'");
        require(std::string(error.usage) == expectedError.usage, "wrong usage line");
        require(error.versionRequests == expectedError.versionRequests,
                "wrong count of -v before the error");
        require(sameOptions(read, untouched), "a rejected command line changed the options");
        return 0;
    }
    require(sameOptions(read, expected), "options differ from the documented rules");
    require(read.emulation >= velmosa::NONE && read.emulation <= velmosa::EXTENDED,
            "emulation level out of range");

    CommandLine again;
    require(velmosa::readCommandLine(printed(read), &again, &error),
            "printed options rejected: " + error.message);
    require(sameOptions(read, again), "printed options read differently");
    return 0;
}
