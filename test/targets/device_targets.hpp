// The supported GPU targets, in one table: name searched in the runtime's
// target name, target id, family, wave size, the 8-bit float kind its
// kernels take, and which of the GEMM instance sets that not every target
// of its wave size holds it has. Every other list of targets (the device
// enumeration, the supported-target search, the dispatch tables, the
// wave-size and 8-bit float checks, the instance rules, the DLRM families)
// is derived from it.
//
// The ids are the ArchId of every device-kernel instance; the device-code
// packs are built against this same header. It depends on nothing else, so
// that code outside the programs can include it on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace velmosa {

enum class TargetFamily : uint8_t { Tarn, Lume, Pyra };

// Which 8-bit float encodings a target's kernels take: none, the standard
// e4m3/e5m2 pair, or the finite-no-negative-zero (fnuz) pair.
enum class Fp8Kind : uint8_t { None, Ocp, Fnuz };

// X(ENUMERATOR, "name", id, family, wave size, 8-bit float kind, i8 16x16x16,
// xf32, f64), in supported-table order: the name search takes the first
// match. The last three columns say whether the target holds GEMM instances
// of signed char with 16x16 blocks 16 deep, of velmosa_xfloat32 and of
// double.
//                                              i8     xf32   f64
#define VELMOSA_DEVICE_TARGETS(X)                                                 \
    X(TARNA, "tarna", 0x0100u, Tarn, 64u, None, true,  false, false)              \
    X(TARNB, "tarnb", 0x0101u, Tarn, 64u, None, true,  false, true)               \
    X(TARNC, "tarnc", 0x0102u, Tarn, 64u, Fnuz, false, true,  true)               \
    X(TARND, "tarnd", 0x0103u, Tarn, 64u, Ocp,  false, false, true)               \
    X(LUMEA, "lumea", 0x0200u, Lume, 32u, None, true,  false, false)              \
    X(LUMEB, "lumeb", 0x0201u, Lume, 32u, None, true,  false, false)              \
    X(LUMEC, "lumec", 0x0202u, Lume, 32u, None, true,  false, false)              \
    X(LUMED, "lumed", 0x0203u, Lume, 32u, None, true,  false, false)              \
    X(LUMEE, "lumee", 0x0204u, Lume, 32u, None, true,  false, false)              \
    X(LUMEF, "lumef", 0x0205u, Lume, 32u, None, true,  false, false)              \
    X(LUMEG, "lumeg", 0x0206u, Lume, 32u, None, true,  false, false)              \
    X(LUMEH, "lumeh", 0x0207u, Lume, 32u, None, true,  false, false)              \
    X(LUMEI, "lumei", 0x0208u, Lume, 32u, Ocp,  true,  false, false)              \
    X(LUMEJ, "lumej", 0x0209u, Lume, 32u, Ocp,  true,  false, false)              \
    X(PYRAA, "pyraa", 0x0300u, Pyra, 32u, Ocp,  true,  false, false)              \
    X(PYRAB, "pyrab", 0x0301u, Pyra, 32u, Ocp,  true,  false, false)              \
    X(PYRAC, "pyrac", 0x0302u, Pyra, 32u, Ocp,  true,  false, false)

struct DeviceTarget {
    const char* name;
    uint32_t id;
    TargetFamily family;
    uint32_t waveSize;
    Fp8Kind fp8;
    bool int8K16;  // signed char, 16x16 blocks 16 deep
    bool xf32;     // velmosa_xfloat32
    bool f64;      // double
};

// The row that stands for an id that is no target: id 0, no name, wave
// size 0 and no instances (its family is meaningless; test the id).
inline constexpr DeviceTarget kNoTarget{"", 0u, TargetFamily::Tarn, 0u, Fp8Kind::None,
                                        false, false, false};

namespace target_id {
#define VELMOSA_TARGET_ID(ENUMERATOR, NAME, ID, FAMILY, WAVE, FP8, INT8K16, XF32, F64) \
    inline constexpr uint32_t ENUMERATOR = ID;
VELMOSA_DEVICE_TARGETS(VELMOSA_TARGET_ID)
#undef VELMOSA_TARGET_ID
}  // namespace target_id

#define VELMOSA_TARGET_ROW(ENUMERATOR, NAME, ID, FAMILY, WAVE, FP8, INT8K16, XF32, F64) \
    DeviceTarget{NAME, ID, TargetFamily::FAMILY, WAVE, Fp8Kind::FP8, INT8K16, XF32, F64},
inline constexpr DeviceTarget kDeviceTargets[] = {VELMOSA_DEVICE_TARGETS(VELMOSA_TARGET_ROW)};
#undef VELMOSA_TARGET_ROW

// A view of a target table; the programs use kTargets, and a test may build
// its derived tables from a table of its own.
struct TargetTable {
    const DeviceTarget* rows;
    size_t count;

    constexpr const DeviceTarget* begin() const { return rows; }
    constexpr const DeviceTarget* end() const { return rows + count; }

    // The row of a target id, by value; kNoTarget for an id that is no
    // target of the table. A value rather than a pointer into the table, so
    // that compile-time rules never compare an address with null (not a
    // constant expression under the null-pointer sanitizer checks).
    constexpr DeviceTarget row(uint32_t id) const {
        for (const DeviceTarget& target : *this) {
            if (target.id == id) return target;
        }
        return kNoTarget;
    }

    // The position of a target id in the table, or count when absent.
    constexpr size_t indexOf(uint32_t id) const {
        for (size_t index = 0; index < count; ++index) {
            if (rows[index].id == id) return index;
        }
        return count;
    }

    // The id of the first target, in table order, whose name occurs in
    // `deviceName`; 0 when none does.
    constexpr uint32_t match(const char* deviceName) const {
        for (const DeviceTarget& target : *this) {
            if (contains(deviceName, target.name)) return target.id;
        }
        return 0u;
    }

    // The wave size of the target's family; 0 for an unknown id.
    constexpr uint32_t waveSize(uint32_t id) const { return row(id).waveSize; }

    // The 8-bit float kind the target's kernels take; None for an unknown id.
    constexpr Fp8Kind fp8Kind(uint32_t id) const { return row(id).fp8; }

    constexpr bool isOfFamily(uint32_t id, TargetFamily family) const {
        const DeviceTarget target = row(id);
        return target.id != 0u && target.family == family;
    }

private:
    static constexpr bool contains(const char* text, const char* word) {
        for (; *text != '\0'; ++text) {
            size_t length = 0;
            while (word[length] != '\0' && text[length] == word[length]) ++length;
            if (word[length] == '\0') return true;
        }
        return *word == '\0';
    }
};

inline constexpr TargetTable kTargets{kDeviceTargets, std::size(kDeviceTargets)};

// A usable table: nonzero distinct ids, wave size 32 or 64, and every name
// found as its own row by the name search (no earlier name inside it).
constexpr bool isValidTargetTable(const TargetTable& targets) {
    for (size_t index = 0; index < targets.count; ++index) {
        const DeviceTarget& target = targets.rows[index];
        if (target.id == 0u || targets.indexOf(target.id) != index) return false;
        if (target.waveSize != 32u && target.waveSize != 64u) return false;
        if (targets.match(target.name) != target.id) return false;
    }
    return true;
}

static_assert(isValidTargetTable(kTargets), "every target row has its own id, wave size and name");

// The row of a target id as a compile-time constant, looked up once per id
// however many kernel instances ask; kNoTarget for an unknown id.
template <uint32_t Id>
inline constexpr DeviceTarget kTargetRow = kTargets.row(Id);

constexpr uint32_t targetWaveSize(uint32_t id) { return kTargets.waveSize(id); }
constexpr bool isWave64Target(uint32_t id) { return targetWaveSize(id) == 64u; }
constexpr bool isWave32Target(uint32_t id) { return targetWaveSize(id) == 32u; }
constexpr Fp8Kind targetFp8Kind(uint32_t id) { return kTargets.fp8Kind(id); }

}  // namespace velmosa
