#include "kernel_registry.h"

namespace zel_runtime {

void** KernelRegistry::addCodeObject(const void* image) {
    // Every unit of a program registers the program's image; its records
    // are read the first time only.
    const auto* codeObject = static_cast<const zelCodeObjectImage*>(image);
    if (codeObject != nullptr && mImages.insert(codeObject).second) {
        for (const zelKernelRecord* record = codeObject->begin; record != codeObject->end; ++record) {
            addFunction(record->hostFunction,
                        {record->deviceName ? record->deviceName : "", record->entry, record->descriptor});
        }
    }
    // The handle is a cell of its own, so every registration is distinct
    // even for the same image.
    auto** handle = new void*(const_cast<void*>(image));
    mCodeObjects.insert(handle);
    return handle;
}

void KernelRegistry::removeCodeObject(void** handle) {
    if (mCodeObjects.erase(handle) == 0) return;
    delete handle;
    if (mCodeObjects.empty()) {
        mFunctions.clear();
        mImages.clear();
    }
}

void KernelRegistry::addFunction(const void* handle, KernelFunction function) {
    mFunctions.emplace(handle, std::move(function));
}

const KernelFunction* KernelRegistry::find(const void* handle) const {
    const auto it = mFunctions.find(handle);
    return it == mFunctions.end() ? nullptr : &it->second;
}

}  // namespace zel_runtime
