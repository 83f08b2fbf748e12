// CPU implementation of the three GEMM kernels. The grid's blocks together
// cover one rectangle of D from its origin; that rectangle is computed in
// a single product of the host GEMM engine, and D outside it stays as it was.
#include <optional>

#include <host_gemm/host_gemm.hpp>

#include "../device_range.hpp"
#include "../kernel_args.hpp"
#include "launch_geometry.hpp"
#include "zel_device/gemm_entries.h"

namespace zel_device {

namespace {

using detail::argument;
using host_gemm::Compute;
using host_gemm::Type;

Type engineType(ElementKind kind) {
    switch (kind) {
        case ElementKind::Fp8E4M3: return Type::Fp8E4M3;
        case ElementKind::Fp8E4M3Fnuz: return Type::Fp8E4M3Fnuz;
        case ElementKind::Fp8E5M2: return Type::Fp8E5M2;
        case ElementKind::Fp8E5M2Fnuz: return Type::Fp8E5M2Fnuz;
        case ElementKind::Int8: return Type::I8;
        case ElementKind::Int32: return Type::I32;
        case ElementKind::BFloat16: return Type::BF16;
        case ElementKind::Float16:
        case ElementKind::Half: return Type::F16;
        case ElementKind::Float32:
        case ElementKind::XFloat32: return Type::F32;
        case ElementKind::Float64: return Type::F64;
    }
    return Type::F32;
}

std::optional<Compute> engineCompute(ElementKind kind) {
    switch (kind) {
        case ElementKind::Float32: return Compute::F32;
        case ElementKind::Float64: return Compute::F64;
        case ElementKind::Int32: return Compute::I32;
        default: return std::nullopt;
    }
}

// Argument `index` (alpha or beta) in the compute type.
host_gemm::Scalar scalarArgument(const zelKernelContext& context, unsigned index,
                                 Compute compute) {
    host_gemm::Scalar scalar{};
    switch (compute) {
        case Compute::F32: scalar.f32 = argument<float>(context, index); break;
        case Compute::F64: scalar.f64 = argument<double>(context, index); break;
        case Compute::I32: scalar.i32 = argument<int32_t>(context, index); break;
    }
    return scalar;
}

bool isZero(host_gemm::Scalar scalar, Compute compute) {
    switch (compute) {
        case Compute::F32: return scalar.f32 == 0.0f;
        case Compute::F64: return scalar.f64 == 0.0;
        case Compute::I32: return scalar.i32 == 0;
    }
    return false;
}

// A rows x cols matrix with leading dimension ld at `data` fits its
// leading dimension and lies in device memory.
enum class Fit { Ok, BadLd, OutOfMemory };
Fit fits(const void* data, Type type, uint64_t rows, uint64_t cols, bool rowMajor, uint64_t ld) {
    if (rows == 0 || cols == 0) return Fit::Ok;
    if (ld < host_gemm::minLd(rows, cols, rowMajor)) return Fit::BadLd;
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(host_gemm::extent(rows, cols, rowMajor, ld),
                               host_gemm::typeSize(type), &bytes)) {
        return Fit::OutOfMemory;
    }
    return detail::inDeviceMemory(data, bytes) ? Fit::Ok : Fit::OutOfMemory;
}

}  // namespace

zelError_t gemmEntry(const zelKernelContext* context) {
    if (context == nullptr || context->args == nullptr || context->descriptor == nullptr) {
        return zelErrorInvalidValue;
    }
    const auto& descriptor = *static_cast<const GemmDescriptor*>(context->descriptor);
    if (const zelError_t status = detail::checkLaunch(descriptor, *context); status != zelSuccess) {
        return status;
    }
    const Type input = engineType(descriptor.input);
    const Type output = engineType(descriptor.output);
    const std::optional<Compute> compute = engineCompute(descriptor.compute);
    if (!compute || !host_gemm::supported(input, output, *compute)) {
        return zelErrorInvalidDeviceFunction;
    }

    // m, n, k, a, b, c, d, lda, ldb, ldc, ldd, alpha, beta
    const auto m = argument<uint32_t>(*context, 0);
    const auto n = argument<uint32_t>(*context, 1);
    const auto k = argument<uint32_t>(*context, 2);
    const host_gemm::Matrix a{argument<const void*>(*context, 3), input, descriptor.rowMajorA,
                              argument<uint32_t>(*context, 7)};
    const host_gemm::Matrix b{argument<const void*>(*context, 4), input, descriptor.rowMajorB,
                              argument<uint32_t>(*context, 8)};
    const host_gemm::Matrix c{argument<const void*>(*context, 5), output, descriptor.rowMajorC,
                              argument<uint32_t>(*context, 9)};
    const host_gemm::OutMatrix d{argument<void*>(*context, 6), output, descriptor.rowMajorD,
                                 argument<uint32_t>(*context, 10)};
    const host_gemm::Scalar alpha = scalarArgument(*context, 11, *compute);
    const host_gemm::Scalar beta = scalarArgument(*context, 12, *compute);

    const detail::GemmRegion region = detail::coveredRegion(descriptor, context->gridDim, m, n);
    if (region.rows == 0 || region.cols == 0) return zelSuccess;

    // What the covered blocks read and write; C is not read when beta is 0.
    const Fit fitsA = fits(a.data, input, region.rows, k, a.rowMajor, a.ld);
    const Fit fitsB = fits(b.data, input, k, region.cols, b.rowMajor, b.ld);
    const Fit fitsC = isZero(beta, *compute)
                          ? Fit::Ok
                          : fits(c.data, output, region.rows, region.cols, c.rowMajor, c.ld);
    const Fit fitsD = fits(d.data, output, region.rows, region.cols, d.rowMajor, d.ld);
    for (const Fit fit : {fitsA, fitsB, fitsC, fitsD}) {
        if (fit == Fit::BadLd) return zelErrorInvalidValue;
    }
    for (const Fit fit : {fitsA, fitsB, fitsC, fitsD}) {
        if (fit == Fit::OutOfMemory) return zelErrorLaunchFailure;  // an illegal address
    }

    host_gemm::gemm(region.rows, region.cols, k, *compute, alpha, a, b, beta, c, d);
    return zelSuccess;
}

}  // namespace zel_device
