// The library's calls over the emulated topology.
#include <korsmi/emulation.h>
#include <korsmi/korsmi.h>
#include <c_interface/enum_argument.hpp>

#include <algorithm>

#include "state.hpp"

using korsmi_impl::State;
using korsmi_impl::state;

namespace {

// Common prologue: counts the call, applies an injected fault, then
// requires initialisation.
#define KORSMI_ENTER(STATE, OPERATION)                                        \
    std::lock_guard<std::mutex> lock((STATE).mutex);                          \
    if ((STATE).countCall(OPERATION)) return korsmi_emulation::kInjectedFault; \
    if (!(STATE).initialised) return KORSMI_STATUS_NOT_INIT

// korsmi_init refuses any bit outside this mask: 0 to 3 are accepted, 4 gives KORSMI_STATUS_INVAL.
constexpr uint64_t kKnownInitFlags = KORSMI_INIT_KOR_CPUS | KORSMI_INIT_KOR_GPUS;

// Clock levels (Hz) of a processor, ascending, and the index of the current one.
uint32_t clockLevels(uint64_t current, uint64_t* levels, uint32_t* currentIndex) {
    // Each term is divided separately in integers: 1000 Hz gives 500, 750, 1000 and 1250, while a
    // clock of 0 gives four zeros. Small clocks can repeat a level, as 3 Hz gives 1, 1, 3 and 3.
    levels[0] = current / 2;
    levels[1] = current / 2 + current / 4;
    levels[2] = current;
    levels[3] = current + current / 4;
    *currentIndex = 2;
    return 4;
}

}  // namespace

extern "C" {

// KORSMI_ENTER can't be used here, since it would demand the initialisation this call provides.
// The call is counted before the flags are checked, so one with bad flags still advances the fault
// plan. The accepted flags are not stored and don't filter the processors. Initialisation is a
// plain flag, not a nesting count: one korsmi_shut_down undoes any number of korsmi_init calls.
korsmi_status_t korsmi_init(uint64_t init_flags) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.countCall("korsmi_init")) return korsmi_emulation::kInjectedFault;
    if ((init_flags & ~kKnownInitFlags) != 0) return KORSMI_STATUS_INVAL;
    s.initialised = true;
    return KORSMI_STATUS_SUCCESS;
}

korsmi_status_t korsmi_shut_down(void) {
    // Shutting down an uninitialised library is harmless, as after a failed
    // korsmi_init.
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An injected fault returns before the flag is cleared, so the library stays initialised after
    // a failed shutdown.
    if (s.countCall("korsmi_shut_down")) return korsmi_emulation::kInjectedFault;
    s.initialised = false;
    return KORSMI_STATUS_SUCCESS;
}

korsmi_status_t korsmi_get_socket_handles(uint32_t* socket_count,
                                          korsmi_socket_handle* socket_handles) {
    State& s = state();
    // The macro expands to a lock_guard in this function's own scope, so the mutex stays held
    // until return. It isn't recursive, so State methods called from here must not lock it
    // themselves.
    KORSMI_ENTER(s, "korsmi_get_socket_handles");
    if (socket_count == nullptr) return KORSMI_STATUS_INVAL;
    const auto& sockets = s.topology->sockets;
    // A null array asks for the size only, so a caller can allocate and call again.
    if (socket_handles == nullptr) {
        *socket_count = uint32_t(sockets.size());
        return KORSMI_STATUS_SUCCESS;
    }
    // An array that is too small is not an error: with 4 sockets and a capacity of 2, the first
    // two handles are written, the count becomes 2 and the status is success.
    const uint32_t filled = std::min<uint32_t>(*socket_count, uint32_t(sockets.size()));
    for (uint32_t i = 0; i < filled; ++i) socket_handles[i] = sockets[i].handle;
    *socket_count = filled;
    return KORSMI_STATUS_SUCCESS;
}

korsmi_status_t korsmi_get_processor_handles(korsmi_socket_handle socket_handle,
                                             uint32_t* processor_count,
                                             korsmi_processor_handle* processor_handles) {
    State& s = state();
    KORSMI_ENTER(s, "korsmi_get_processor_handles");
    // A null handle, a processor handle or one kept from an earlier configuration matches no
    // socket and ends as KORSMI_STATUS_INVAL.
    const korsmi_impl::Socket* socket = s.topology->findSocket(socket_handle);
    if (socket == nullptr || processor_count == nullptr) return KORSMI_STATUS_INVAL;
    const auto& processors = socket->processors;
    if (processor_handles == nullptr) {
        *processor_count = uint32_t(processors.size());
        return KORSMI_STATUS_SUCCESS;
    }
    const uint32_t filled = std::min<uint32_t>(*processor_count, uint32_t(processors.size()));
    // A socket holds indices, not handles, so each one is looked up in the topology's list of
    // processors.
    for (uint32_t i = 0; i < filled; ++i) processor_handles[i] = s.topology->processors[processors[i]].handle;
    *processor_count = filled;
    return KORSMI_STATUS_SUCCESS;
}

korsmi_status_t korsmi_get_gpu_device_bdf(korsmi_processor_handle processor_handle,
                                          korsmi_bdf_t* bdf) {
    State& s = state();
    KORSMI_ENTER(s, "korsmi_get_gpu_device_bdf");
    const korsmi_impl::Processor* processor = s.topology->findProcessor(processor_handle);
    if (processor == nullptr || bdf == nullptr) return KORSMI_STATUS_INVAL;
    const korsmi_impl::PciAddress address = s.address(*processor);
    // Clears the whole word before the fields are filled in. Both sources of the address, parsePci
    // and the masking in State::address, keep each part within its field's width.
    bdf->as_uint = 0;
    bdf->function_number = address.function;
    bdf->device_number = address.device;
    bdf->bus_number = address.bus;
    bdf->domain_number = address.domain;
    return KORSMI_STATUS_SUCCESS;
}

korsmi_status_t korsmi_get_clk_freq(korsmi_processor_handle processor_handle,
                                    korsmi_clk_type_t clk_type, korsmi_frequencies_t* f) {
    State& s = state();
    KORSMI_ENTER(s, "korsmi_get_clk_freq");
    const korsmi_impl::Processor* processor = s.topology->findProcessor(processor_handle);
    if (processor == nullptr || f == nullptr) return KORSMI_STATUS_INVAL;
    if (!c_interface::isNamed(c_interface::enumValue(clk_type), {KORSMI_CLK_TYPE_SYS})) {
        return KORSMI_STATUS_NOT_SUPPORTED;
    }
    const uint64_t gpuClock = s.gpuClockHz();
    // The other processors run at half the GPU's clock (one more Hz, so
    // they differ even at a clock of 0).
    const uint64_t current = processor->isGpu ? gpuClock : gpuClock / 2 + 1;
    *f = korsmi_frequencies_t{};
    f->has_deep_sleep = false;
    f->num_supported = clockLevels(current, f->frequency, &f->current);
    if (s.reportedClockLevel) f->current = *s.reportedClockLevel;
    return KORSMI_STATUS_SUCCESS;
}

korsmi_status_t korsmi_status_code_to_string(korsmi_status_t status, const char** status_string) {
    if (status_string == nullptr) return KORSMI_STATUS_INVAL;
    switch (c_interface::enumValue(status)) {
        case KORSMI_STATUS_SUCCESS: *status_string = "Success"; break;
        case KORSMI_STATUS_INVAL: *status_string = "Invalid parameters"; break;
        case KORSMI_STATUS_NOT_SUPPORTED: *status_string = "Operation not supported"; break;
        case KORSMI_STATUS_FILE_ERROR: *status_string = "File access error"; break;
        case KORSMI_STATUS_PERMISSION: *status_string = "Permission denied"; break;
        case KORSMI_STATUS_OUT_OF_RESOURCES: *status_string = "Out of memory or other resources"; break;
        case KORSMI_STATUS_INTERNAL_EXCEPTION: *status_string = "Internal exception"; break;
        case KORSMI_STATUS_INPUT_OUT_OF_BOUNDS: *status_string = "Input out of bounds"; break;
        case KORSMI_STATUS_INIT_ERROR: *status_string = "Initialisation error"; break;
        case KORSMI_STATUS_NOT_INIT: *status_string = "Library not initialised"; break;
        case KORSMI_STATUS_UNKNOWN_ERROR: *status_string = "Unknown error"; break;
        default: *status_string = "Unrecognised status code"; break;
    }
    return KORSMI_STATUS_SUCCESS;
}

}  // extern "C"
