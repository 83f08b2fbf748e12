/* The system-management library called from C. */
#include "c_calls.h"

korsmi_status_t cKorsmiGetClkFreq(korsmi_processor_handle processor, unsigned clkType,
                                  korsmi_frequencies_t* frequencies) {
    return korsmi_get_clk_freq(processor, (korsmi_clk_type_t)clkType, frequencies);
}

korsmi_status_t cKorsmiStatusCodeToString(unsigned status, const char** text) {
    return korsmi_status_code_to_string((korsmi_status_t)status, text);
}
