// A fresh directory under the temporary folder that is removed, with all it
// holds, when the object goes: a test leaves nothing behind, passed or not.
#pragma once

#include <string>

namespace check {

class TempDirectory {
public:
    // Creates the directory under $TMPDIR (or /tmp when it is unset or empty).
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return mPath; }
    // The path of an entry of the directory.
    std::string file(const std::string& name) const { return mPath + "/" + name; }

private:
    std::string mPath;
};

}  // namespace check
