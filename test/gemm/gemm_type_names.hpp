// Compile-time facts about the GEMM element types and layouts: their names
// in the results table, the BLAS datatypes they go to the library as, and
// which inputs are 8-bit floats (no BLAS reference).
#pragma once

#include <type_traits>

#include <vantor/vantor.h>
#include <zel/zel_types.h>
#include <velmosa/velmosa.hpp>

#include "element_kinds.hpp"

namespace velmosa {
namespace detail {

template <typename T>
struct GemmTypeName;

#define VELMOSA_GEMM_TYPE_NAME(TYPE, NAME)         \
    template <>                                    \
    struct GemmTypeName<TYPE> {                    \
        static constexpr const char* value = NAME; \
    }
VELMOSA_GEMM_TYPE_NAME(zel_bfloat16, "bf16");
VELMOSA_GEMM_TYPE_NAME(_Float16, "f16");
VELMOSA_GEMM_TYPE_NAME(__half, "h16");
VELMOSA_GEMM_TYPE_NAME(float, "f32");
VELMOSA_GEMM_TYPE_NAME(double, "f64");
VELMOSA_GEMM_TYPE_NAME(signed char, "i8");
VELMOSA_GEMM_TYPE_NAME(int, "i32");
VELMOSA_GEMM_TYPE_NAME(velmosa_xfloat32, "xf32");
VELMOSA_GEMM_TYPE_NAME(__zel_fp8_e4m3, "f8");
VELMOSA_GEMM_TYPE_NAME(__zel_fp8_e4m3_fnuz, "f8(fnuz)");
VELMOSA_GEMM_TYPE_NAME(__zel_fp8_e5m2, "bf8");
VELMOSA_GEMM_TYPE_NAME(__zel_fp8_e5m2_fnuz, "bf8(fnuz)");
#undef VELMOSA_GEMM_TYPE_NAME

template <typename T>
inline constexpr const char* kGemmTypeName = GemmTypeName<T>::value;

// "T" for row-major, "N" for column-major.
template <typename Layout>
inline constexpr const char* kLayoutLetter = std::is_same_v<Layout, row_major> ? "T" : "N";

using velmosa::kIsFloat8;

template <typename T>
struct VantorType;

#define VELMOSA_VANTOR_TYPE(TYPE, VALUE)                \
    template <>                                         \
    struct VantorType<TYPE> {                           \
        static constexpr vantor_datatype value = VALUE; \
    }
VELMOSA_VANTOR_TYPE(zel_bfloat16, vantor_datatype_bf16_r);
VELMOSA_VANTOR_TYPE(_Float16, vantor_datatype_f16_r);
VELMOSA_VANTOR_TYPE(__half, vantor_datatype_f16_r);
VELMOSA_VANTOR_TYPE(float, vantor_datatype_f32_r);
VELMOSA_VANTOR_TYPE(velmosa_xfloat32, vantor_datatype_f32_r);  // goes as plain 32-bit float data
VELMOSA_VANTOR_TYPE(double, vantor_datatype_f64_r);
VELMOSA_VANTOR_TYPE(signed char, vantor_datatype_i8_r);
VELMOSA_VANTOR_TYPE(int, vantor_datatype_i32_r);
#undef VELMOSA_VANTOR_TYPE

template <typename T>
inline constexpr vantor_datatype kVantorType = VantorType<T>::value;

// A row-major operand is the transpose of the column-major matrix the
// library reads.
template <typename Layout>
inline constexpr vantor_operation kVantorOperation =
    std::is_same_v<Layout, row_major> ? vantor_operation_transpose : vantor_operation_none;

}  // namespace detail
}  // namespace velmosa
