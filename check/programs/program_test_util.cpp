/*
 * Rebuilds full test names from a googletest listing, and composes the exact error line a program
 * should print for a failed library call. The line number in such an error is found by searching
 * the source file at test time, so expectations follow edits to that file.
 */
#include "program_test_util.hpp"

#include <fstream>

namespace check {

std::vector<std::string> listedTests(const std::string& listing, bool withParams) {
    std::vector<std::string> names;
    std::string suite;
    for (const std::string& line : lines(listing)) {
        if (line.empty()) continue;
        if (line[0] != ' ') {
            // The suite keeps its trailing dot and applies to the indented lines below it:
            // "ProbeTests/ProbeTest." and "  RunKernel/0  # GetParam() = 0" give
            // "ProbeTests/ProbeTest.RunKernel/0", plus " = 0" with parameters.
            suite = line.substr(0, line.find(' '));  // "Prefix/Suite." possibly with a comment
            continue;
        }
        const std::string body = line.substr(2);
        const size_t comment = body.find("  # GetParam() = ");
        std::string name = suite + body.substr(0, comment);
        if (withParams && comment != std::string::npos) {
            name += " = " + body.substr(comment + 17);
        }
        names.push_back(name);
    }
    return names;
}

std::string sourcePath(const std::string& relative) {
    return std::string(VELMOSA_SOURCE_DIR) + "/" + relative;
}

int lineOf(const std::string& relative, const std::string& needle) {
    std::ifstream in(sourcePath(relative));
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The first match wins, so a needle must not occur earlier in the file; an unreadable file
        // also gives 0.
        if (line.find(needle) != std::string::npos) return number;
    }
    return 0;
}

namespace {

std::string errorLine(const char* library, const std::string& text, int code,
                      const std::string& relative, const std::string& needle) {
    return std::string(library) + " error: '" + text + "'(" + std::to_string(code) + ") at " +
           sourcePath(relative) + ":" + std::to_string(lineOf(relative, needle));
}

}  // namespace

std::string zelErrorLine(const std::string& text, int code, const std::string& relative,
                         const std::string& needle) {
    return errorLine("zel", text, code, relative, needle);
}

std::string korsmiErrorLine(const std::string& text, int code, const std::string& relative,
                            const std::string& needle) {
    return errorLine("korsmi", text, code, relative, needle);
}

}  // namespace check
