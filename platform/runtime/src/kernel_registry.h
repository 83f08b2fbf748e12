// Registered code objects and the kernel functions they hold.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "zel/zel_runtime.h"

namespace zel_runtime {

struct KernelFunction {
    std::string name;
    zelKernelEntry entry = nullptr;
    const void* descriptor = nullptr;
};

class KernelRegistry {
public:
    void** addCodeObject(const void* image);
    // Removing the last code object drops every function: programs
    // unregister their code at exit.
    void removeCodeObject(void** handle);
    // The first registration of a handle wins.
    void addFunction(const void* handle, KernelFunction function);

    const KernelFunction* find(const void* handle) const;
    size_t functionCount() const { return mFunctions.size(); }
    size_t codeObjectCount() const { return mCodeObjects.size(); }

private:
    std::unordered_map<const void*, KernelFunction> mFunctions;
    std::unordered_set<void**> mCodeObjects;
    std::unordered_set<const zelCodeObjectImage*> mImages;
};

}  // namespace zel_runtime
