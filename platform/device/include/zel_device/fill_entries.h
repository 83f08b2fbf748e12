// Fill, compare and reduce kernels: their compile-time descriptors, device
// names, CPU implementations and fill pattern. Included by the kernel
// instances (fill_kernels.h) and by the implementations themselves, which
// must not hold instances of their own.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "zel_device/element_kind.h"

namespace zel_device {

struct FillDescriptor {
    ElementKind kind;
    bool rowMajor;
};

template <typename DataT, typename Layout>
inline constexpr FillDescriptor kFillDescriptor{kKindOf<DataT>, kRowMajor<Layout>};

struct CompareDescriptor {
    ElementKind kindA;
    ElementKind kindB;
    bool rowMajorA;
    bool rowMajorB;
};

template <typename TA, typename TB, typename LayoutA, typename LayoutB>
inline constexpr CompareDescriptor kCompareDescriptor{kKindOf<TA>, kKindOf<TB>,
                                                      kRowMajor<LayoutA>, kRowMajor<LayoutB>};

inline constexpr int kNoDescriptor = 0;

inline constexpr char kFillKernelName[] = "fillKernel";
inline constexpr char kFillValKernelName[] = "fillValKernel";
inline constexpr char kCompareEqualKernelName[] = "compareEqualKernel";
inline constexpr char kMaxReduceKernelName[] = "maxReduceKernel";

// CPU implementations, one per kernel template.
zelError_t fillEntry(const zelKernelContext* context);       // mat, m, n
zelError_t fillBatchEntry(const zelKernelContext* context);  // mat, m, k, b
zelError_t fillValEntry(const zelKernelContext* context);    // mat, m, n, value
zelError_t compareEqualEntry(const zelKernelContext* context);
zelError_t maxReduceEntry(const zelKernelContext* context);

// The value the fill kernels write at (row, col) of matrix `batch`: a small
// integer in [-2, 2] that every element type holds exactly, and that varies
// along rows, along columns and across batches so layout and offset faults
// show (each coefficient prime to 5).
constexpr int fillPattern(uint32_t row, uint32_t col, uint32_t batch = 0) {
    return int((row * 3u + col * 2u + batch * 7u + row / 5u) % 5u) - 2;
}

}  // namespace zel_device
