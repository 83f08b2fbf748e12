// Tiny kernels for the runtime's tests, declared the way the device
// library declares its instances: a launch stub whose handle is registered
// at start-up with a host entry.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include <zel/emulation.h>
#include <zel/zel_runtime.h>

namespace rt_test {

struct CountDescriptor {
    int tag;
};
inline constexpr CountDescriptor kCountDescriptor{42};
inline constexpr char kCountBlocksName[] = "countBlocks";
inline constexpr char kFailingName[] = "failingKernel";
inline constexpr char kTouchName[] = "touchByte";

// What the count entry saw on its latest run.
struct SeenLaunch {
    int runs = 0;
    zelKernelContext context{};
    uint32_t* hits = nullptr;
    uint32_t step = 0;
};
SeenLaunch& seen();

// Adds `step` to hits[block] for every block of the grid (linear index).
zelError_t countBlocksEntry(const zelKernelContext* context);
// Returns zelErrorUnknown without doing anything else.
zelError_t failingEntry(const zelKernelContext* context);
// Writes one byte at base + offset, or reads it if `write` is 0, from one
// host thread; the runtime does not check the range.
zelError_t touchByteEntry(const zelKernelContext* context);

}  // namespace rt_test

void countBlocks(uint32_t* hits, uint32_t step);
ZEL_STUB_ATTRIBUTES inline void countBlocks(uint32_t* hits, uint32_t step) {
    ZEL_KERNEL_RECORD(&countBlocks, rt_test::kCountBlocksName, &rt_test::countBlocksEntry,
                      rt_test::kCountDescriptor);
    zel_glue::launchStub(reinterpret_cast<const void*>(&countBlocks), hits, step);
}

void failingKernel();
ZEL_STUB_ATTRIBUTES inline void failingKernel() {
    ZEL_KERNEL_RECORD(&failingKernel, rt_test::kFailingName, &rt_test::failingEntry,
                      rt_test::kCountDescriptor);
    zel_glue::launchStub(reinterpret_cast<const void*>(&failingKernel));
}

void touchByte(unsigned char* base, uint64_t offset, uint32_t write);
ZEL_STUB_ATTRIBUTES inline void touchByte(unsigned char* base, uint64_t offset, uint32_t write) {
    ZEL_KERNEL_RECORD(&touchByte, rt_test::kTouchName, &rt_test::touchByteEntry,
                      rt_test::kCountDescriptor);
    zel_glue::launchStub(reinterpret_cast<const void*>(&touchByte), base, offset, write);
}

namespace {
// The test program's code object.
const zel_glue::CodeObject sTestCodeObject;
}  // namespace

namespace rt_test {

inline const void* countHandle() { return reinterpret_cast<const void*>(&countBlocks); }
inline const void* failingHandle() { return reinterpret_cast<const void*>(&failingKernel); }
inline const void* touchHandle() { return reinterpret_cast<const void*>(&touchByte); }

// Registers the test kernels again (a test may have dropped every
// registration by unregistering the last code object).
inline void registerTestKernels() {
    __zelRegisterFunction(nullptr, countHandle(), kCountBlocksName, &countBlocksEntry,
                          &kCountDescriptor);
    __zelRegisterFunction(nullptr, failingHandle(), kFailingName, &failingEntry, &kCountDescriptor);
    __zelRegisterFunction(nullptr, touchHandle(), kTouchName, &touchByteEntry, &kCountDescriptor);
}

}  // namespace rt_test
