// Cooperation configurations of the cooperative GEMM kernel: which group of
// threads shares the staging of the A and B tiles, and in which order they
// are staged. The tags only select a device-kernel instance and the name
// printed in the results table.
#pragma once

namespace velmosa {
namespace CooperativeGemm {

namespace WorkgroupLevel {
struct LdsNT {};
struct LdsTN {};
}  // namespace WorkgroupLevel

namespace WaveLevel {
struct LdsNT {};
struct LdsTN {};
}  // namespace WaveLevel

namespace BlockLevel {
struct LdsNT {};
struct LdsTN {};
// Staged through the register file.
struct LdsRF {};
}  // namespace BlockLevel

}  // namespace CooperativeGemm

namespace detail {

// The name of a cooperation configuration in the results table.
template <typename GemmConfig>
struct GemmConfigName;

#define VELMOSA_GEMM_CONFIG_NAME(TAG, NAME)            \
    template <>                                        \
    struct GemmConfigName<CooperativeGemm::TAG> {      \
        static constexpr const char* value = NAME;     \
    }
VELMOSA_GEMM_CONFIG_NAME(WorkgroupLevel::LdsNT, "Workgroup_LdsNT");
VELMOSA_GEMM_CONFIG_NAME(WorkgroupLevel::LdsTN, "Workgroup_LdsTN");
VELMOSA_GEMM_CONFIG_NAME(WaveLevel::LdsNT, "Wave_LdsNT");
VELMOSA_GEMM_CONFIG_NAME(WaveLevel::LdsTN, "Wave_LdsTN");
VELMOSA_GEMM_CONFIG_NAME(BlockLevel::LdsNT, "Block_LdsNT");
VELMOSA_GEMM_CONFIG_NAME(BlockLevel::LdsTN, "Block_LdsTN");
VELMOSA_GEMM_CONFIG_NAME(BlockLevel::LdsRF, "Block_LdsRF");
#undef VELMOSA_GEMM_CONFIG_NAME

template <typename GemmConfig>
inline constexpr const char* kGemmConfigName = GemmConfigName<GemmConfig>::value;

}  // namespace detail
}  // namespace velmosa
