/*
 * Splits raw fuzz input into lines and variables, models the documented decimal grammar for the
 * harnesses to compare against, and aborts when a property breaks. `variables` builds on `lines`;
 * the functions share no state.
 */
#include "fuzz_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velmosa_fuzz {

std::vector<std::string> lines(const uint8_t* data, size_t size) {
    std::vector<std::string> result;
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        result.push_back(text.substr(start, end - start));
        // When the last line has no newline this steps past the end of the text, which ends the
        // loop.
        start = end + 1;
    }
    return result;
}

std::map<std::string, std::string> variables(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> result;
    for (const std::string& line : lines(data, size)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) result[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return result;
}

// The size is tested first because `data` may be null for an empty input.
bool hasNul(const uint8_t* data, size_t size) { return size != 0 && std::memchr(data, 0, size); }

std::optional<uint64_t> documentedDecimal(const std::string& text, uint64_t max, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Compared as digit strings, so that no arithmetic can wrap.
    const size_t first = text.find_first_not_of('0');
    // Without leading zeros, a longer string is a larger number and equal lengths compare as text:
    // against 2147483647, "2147483648" is refused. Stripped zeros still count towards `maxDigits`.
    const std::string digits = first == std::string::npos ? "0" : text.substr(first);
    const std::string limit = std::to_string(max);
    if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) {
        return std::nullopt;
    }
    return std::stoull(digits);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // Unlike `lines`, a trailing separator yields a final empty part, and empty text yields
        // one empty part.
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

void violated(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace velmosa_fuzz
