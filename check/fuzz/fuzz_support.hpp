// What the fuzz harnesses share: reading an input as lines or variables,
// the documented decimal grammar, and stopping on a broken property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmosa_fuzz {

// The input split at each newline (a trailing newline ends the last line).
std::vector<std::string> lines(const uint8_t* data, size_t size);

// The input as variables: one NAME=value a line, split at the first '='; a
// later line of the same name wins, lines without '=' are ignored.
std::map<std::string, std::string> variables(const uint8_t* data, size_t size);

// Whether the input holds a NUL byte, which no argument or environment value can.
bool hasNul(const uint8_t* data, size_t size);

// The value of a documented decimal number: one to `maxDigits` digits, no
// sign or space, no greater than `max`. Empty when `text` is not one.
std::optional<uint64_t> documentedDecimal(const std::string& text, uint64_t max,
                                          size_t maxDigits = SIZE_MAX);

// `text` split at every `separator`.
std::vector<std::string> split(const std::string& text, char separator);

// Reports a broken property with the input's context and aborts, which
// libFuzzer records as a finding.
[[noreturn]] void violated(const std::string& what);

inline void require(bool holds, const std::string& what) {
    if (!holds) violated(what);
}

// The first variable that the documented grammar rejects, and what that
// grammar expected; an empty name when every value is documented.
struct Blame {
    std::string name;
    std::string expected;
};

// Looks at the variables of `names` that are set, in that order, asking
// `malformed(name, value)` for what a rejected value lacks ("" if accepted).
template <class Names, class Malformed>
Blame firstMalformed(const Names& names, const std::map<std::string, std::string>& values,
                     Malformed malformed) {
    for (const auto& name : names) {
        const auto found = values.find(name);
        if (found == values.end()) continue;
        std::string expected = malformed(found->first, found->second);
        if (!expected.empty()) return {found->first, expected};
    }
    return {};
}

}  // namespace velmosa_fuzz
