/*
 * Creates a uniquely named directory in the constructor and removes its whole tree in the
 * destructor, so the directory lives as long as the object.
 */
#include "temp_directory.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace check {

TempDirectory::TempDirectory() {
    const char* base = std::getenv("TMPDIR");
    const std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmosa-check-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy of
    // the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary directory from " + pattern);
    }
    mPath = buffer.data();
}

TempDirectory::~TempDirectory() {
    // A destructor must not throw; what cannot be removed stays.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

}  // namespace check
