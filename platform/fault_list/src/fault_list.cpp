/*
 * Turns a fault specification into entries by cutting it at commas, then splitting each piece at
 * its first '@'. Results gather in a local vector, so a failure midway leaves the caller's entries
 * untouched.
 */
#include "fault_list/fault_list.hpp"

#include <limits>

namespace fault_list {

namespace {

bool parseCall(const std::string& text, uint64_t* call) {
    if (text.empty()) return false;
    uint64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tested before the multiplication, because unsigned arithmetic would wrap silently.
        if (n > (std::numeric_limits<uint64_t>::max() - digit) / 10) return false;
        n = n * 10 + digit;
    }
    *call = n;
    // Leading zeros pass, so "007" is 7, but "0" is refused.
    return n >= 1;
}

}  // namespace

bool parse(const std::string& spec, const std::function<bool(const std::string&)>& isOperation,
           std::vector<Entry>* entries, std::string* error) {
    std::vector<Entry> parsed;
    size_t start = 0;
    // With <=, a trailing comma still yields one last empty piece, which is rejected.
    while (!spec.empty() && start <= spec.size()) {
        size_t end = spec.find(',', start);
        if (end == std::string::npos) end = spec.size();
        const std::string entry = spec.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) {
            *error = "empty entry";
            return false;
        }
        const size_t at = entry.find('@');
        // Without '@', at is npos and the whole entry becomes the name.
        const std::string name = entry.substr(0, at);
        if (!isOperation(name)) {
            *error = "unknown operation '" + name + "'";
            return false;
        }
        uint64_t call = 1;
        if (at != std::string::npos && !parseCall(entry.substr(at + 1), &call)) {
            *error = "bad call number in '" + entry + "', expected operation[@n] with n >= 1";
            return false;
        }
        parsed.push_back({name, call});
    }
    *entries = std::move(parsed);
    return true;
}

}  // namespace fault_list
