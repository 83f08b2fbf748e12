// DLRM dot-interaction device kernels: declarations of the instances a
// program launches. Each instance is a launch stub whose handle is recorded
// in the program's code object with the CPU implementation of its kernel;
// its compile-time parameters travel in a constant descriptor.
#pragma once

#include <cstdint>

#include <zel/zel_runtime.h>

#include "zel_device/dlrm_entries.h"

// Defines one stub template per DLRM kernel. A stub records its own address with a device name, a
// CPU entry and a descriptor, then launches through that same address, so the launch can be
// matched to the record. The macros keep each parameter list and its forwarding list side by side
// for the direct and LDS forms, and are undefined once the stubs exist. The code object at the end
// is in an unnamed namespace, so each including unit has its own.
#define ZEL_DLRM_FWD_ARGUMENTS                                                                  \
    const DataT *__restrict__ input, DataT *__restrict__ output, float *acc, uint32_t m,       \
        uint32_t k, uint32_t b, uint32_t inputBatchOffset, uint32_t outputBatchOffset,         \
        uint32_t accBatchOffset
// The order must follow the parameter list above and the order that dlrmDotFwdEntry documents.
// Swapping m and k would still compile, since both are uint32_t.
#define ZEL_DLRM_FWD_ARGS \
    input, output, acc, m, k, b, inputBatchOffset, outputBatchOffset, accBatchOffset

// Here acc has the element type DataT, while the forward kernels take it as float.
#define ZEL_DLRM_BWD_ARGUMENTS                                                                  \
    const DataT *__restrict__ input, const DataT *__restrict__ upstreamGrad,                   \
        DataT *__restrict__ grad, DataT *__restrict__ bottomMlpGrad, DataT *__restrict__ acc,  \
        uint32_t m, uint32_t k, uint32_t b, uint32_t inputBatchOffset,                         \
        uint32_t upstreamBatchOffset, uint32_t accBatchOffset
#define ZEL_DLRM_BWD_ARGS                                                                    \
    input, upstreamGrad, grad, bottomMlpGrad, acc, m, k, b, inputBatchOffset, \
        upstreamBatchOffset, accBatchOffset

// Both reconstruction stubs share this list; it has no tile or block values, and their descriptors
// hold zero for them.
#define ZEL_TRIL_ARGUMENTS                                                                   \
    const DataT *__restrict__ upstreamGrad, DataT *__restrict__ acc, uint32_t m, uint32_t k, \
        uint32_t b, uint32_t upstreamBatchOffset, uint32_t accBatchOffset
#define ZEL_TRIL_ARGS upstreamGrad, acc, m, k, b, upstreamBatchOffset, accBatchOffset

// SELF and DESCRIPTOR need their own parentheses when they hold template arguments separated by
// commas, because the preprocessor would otherwise split them into several macro arguments. ARGS
// is expanded before launchStub is called and so becomes separate arguments.
#define ZEL_DLRM_STUB_BODY(SELF, NAME, ENTRY, DESCRIPTOR, ARGS) \
    ZEL_KERNEL_RECORD(&SELF, NAME, &ENTRY, DESCRIPTOR);         \
    zel_glue::launchStub(reinterpret_cast<const void*>(&SELF), ARGS)

template <typename DataT, uint32_t TileSize>
ZEL_STUB_ATTRIBUTES void dlrmDotFwd(ZEL_DLRM_FWD_ARGUMENTS) {
    ZEL_DLRM_STUB_BODY((dlrmDotFwd<DataT, TileSize>), zel_device::kDlrmDotFwdName,
                       zel_device::dlrmDotFwdEntry,
                       (zel_device::kDlrmDirectDescriptor<DataT, TileSize>), ZEL_DLRM_FWD_ARGS);
}

template <typename DataT, uint32_t TileSize>
ZEL_STUB_ATTRIBUTES void dlrmDotBwd(ZEL_DLRM_BWD_ARGUMENTS) {
    ZEL_DLRM_STUB_BODY((dlrmDotBwd<DataT, TileSize>), zel_device::kDlrmDotBwdName,
                       zel_device::dlrmDotBwdEntry,
                       (zel_device::kDlrmDirectDescriptor<DataT, TileSize>), ZEL_DLRM_BWD_ARGS);
}

template <typename DataT>
ZEL_STUB_ATTRIBUTES void trilReconstruct(ZEL_TRIL_ARGUMENTS) {
    // A single template argument has no comma, so SELF goes without parentheses. For float the
    // descriptor is {Float32, 0, false, 0, 0}.
    ZEL_DLRM_STUB_BODY(trilReconstruct<DataT>, zel_device::kTrilReconstructName,
                       zel_device::trilReconstructEntry,
                       (zel_device::kTrilDescriptor<DataT, false>), ZEL_TRIL_ARGS);
}

template <typename DataT, uint32_t TileSize, typename MappingLds, uint32_t TBlockX,
          uint32_t TBlockY>
ZEL_STUB_ATTRIBUTES void dlrmDotFwdLds(ZEL_DLRM_FWD_ARGUMENTS) {
    // MappingLds is part of the stub's identity but not of the descriptor: two instances that
    // differ only in it have different handles and equal descriptors. The entry is the one the
    // direct kernel uses.
    ZEL_DLRM_STUB_BODY((dlrmDotFwdLds<DataT, TileSize, MappingLds, TBlockX, TBlockY>),
                       zel_device::kDlrmDotFwdLdsName, zel_device::dlrmDotFwdEntry,
                       (zel_device::kDlrmLdsDescriptor<DataT, TileSize, TBlockX, TBlockY>),
                       ZEL_DLRM_FWD_ARGS);
}

template <typename DataT, uint32_t TileSize, typename MappingLds, uint32_t TBlockX,
          uint32_t TBlockY>
ZEL_STUB_ATTRIBUTES void dlrmDotBwdLds(ZEL_DLRM_BWD_ARGUMENTS) {
    ZEL_DLRM_STUB_BODY((dlrmDotBwdLds<DataT, TileSize, MappingLds, TBlockX, TBlockY>),
                       zel_device::kDlrmDotBwdLdsName, zel_device::dlrmDotBwdEntry,
                       (zel_device::kDlrmLdsDescriptor<DataT, TileSize, TBlockX, TBlockY>),
                       ZEL_DLRM_BWD_ARGS);
}

template <typename DataT>
ZEL_STUB_ATTRIBUTES void trilReconstructLds(ZEL_TRIL_ARGUMENTS) {
    // Only the name and the descriptor's ldsStaged value, true here, set this record apart from
    // the direct kernel's.
    ZEL_DLRM_STUB_BODY(trilReconstructLds<DataT>, zel_device::kTrilReconstructLdsName,
                       zel_device::trilReconstructEntry,
                       (zel_device::kTrilDescriptor<DataT, true>), ZEL_TRIL_ARGS);
}

#undef ZEL_DLRM_STUB_BODY
#undef ZEL_TRIL_ARGS
#undef ZEL_TRIL_ARGUMENTS
#undef ZEL_DLRM_BWD_ARGS
#undef ZEL_DLRM_BWD_ARGUMENTS
#undef ZEL_DLRM_FWD_ARGS
#undef ZEL_DLRM_FWD_ARGUMENTS

namespace {
// This unit's device code object.
const zel_glue::CodeObject sZelDlrmCodeObject;
}  // namespace
