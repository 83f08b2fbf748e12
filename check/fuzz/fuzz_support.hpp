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

}  // namespace velmosa_fuzz
