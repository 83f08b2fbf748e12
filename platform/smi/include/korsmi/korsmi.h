// System-management library (kor_smi): sockets, processors, PCI addresses
// and clock levels of the vendor's devices.
// Usable from C and C++.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

// Declares a C interface that goes from sockets to their processors, then reads a processor's PCI
// address or clock levels. Calls return a status and hand results back through pointers, so check
// the status before reading them.
typedef enum korsmi_status_t {
    KORSMI_STATUS_SUCCESS = 0,
    KORSMI_STATUS_INVAL = 1,
    KORSMI_STATUS_NOT_SUPPORTED = 2,
    KORSMI_STATUS_FILE_ERROR = 4,
    KORSMI_STATUS_PERMISSION = 5,
    KORSMI_STATUS_OUT_OF_RESOURCES = 6,
    KORSMI_STATUS_INTERNAL_EXCEPTION = 7,
    KORSMI_STATUS_INPUT_OUT_OF_BOUNDS = 8,
    KORSMI_STATUS_INIT_ERROR = 9,
    KORSMI_STATUS_NOT_INIT = 32,
    KORSMI_STATUS_UNKNOWN_ERROR = 0x7FFFFFFF,
} korsmi_status_t;

// The CPU and GPU flags are separate bits and combine to 3; the all-processors value is 0, so a
// bitwise and cannot detect it.
typedef enum korsmi_init_flags_t {
    KORSMI_INIT_ALL_PROCESSORS = 0,
    KORSMI_INIT_KOR_CPUS = 1,
    KORSMI_INIT_KOR_GPUS = 2,
} korsmi_init_flags_t;

typedef enum korsmi_clk_type_t {
    KORSMI_CLK_TYPE_SYS = 0,
    KORSMI_CLK_TYPE_DF = 1,
    KORSMI_CLK_TYPE_DCEF = 2,
    KORSMI_CLK_TYPE_SOC = 3,
    KORSMI_CLK_TYPE_MEM = 4,
} korsmi_clk_type_t;

// Both handle types are void pointers, so the compiler accepts a socket where a processor is
// expected.
typedef void* korsmi_socket_handle;
typedef void* korsmi_processor_handle;

typedef union korsmi_bdf_t {
    // The widths 3 + 5 + 8 + 48 fill the 64 bits of as_uint. Where fields start at the low bit, as
    // on x86-64 Linux, domain 0, bus 3, device 2, function 1 reads as 0x311.
    struct {
        uint64_t function_number : 3;
        uint64_t device_number : 5;
        uint64_t bus_number : 8;
        uint64_t domain_number : 48;
    };
    uint64_t as_uint;
} korsmi_bdf_t;

#define KORSMI_MAX_NUM_FREQUENCIES 33

typedef struct korsmi_frequencies_t {
    bool has_deep_sleep;
    uint32_t num_supported;
    // Index into frequency; compare it with num_supported before use, since a faulty library may
    // report a level past the list.
    uint32_t current;
    uint64_t frequency[KORSMI_MAX_NUM_FREQUENCIES];
} korsmi_frequencies_t;

korsmi_status_t korsmi_init(uint64_t init_flags);
korsmi_status_t korsmi_shut_down(void);
korsmi_status_t korsmi_get_socket_handles(uint32_t* socket_count,
                                          korsmi_socket_handle* socket_handles);
korsmi_status_t korsmi_get_processor_handles(korsmi_socket_handle socket_handle,
                                             uint32_t* processor_count,
                                             korsmi_processor_handle* processor_handles);
korsmi_status_t korsmi_get_gpu_device_bdf(korsmi_processor_handle processor_handle,
                                          korsmi_bdf_t* bdf);
korsmi_status_t korsmi_get_clk_freq(korsmi_processor_handle processor_handle,
                                    korsmi_clk_type_t clk_type, korsmi_frequencies_t* f);
korsmi_status_t korsmi_status_code_to_string(korsmi_status_t status, const char** status_string);

#ifdef __cplusplus
}  // extern "C"
#endif
