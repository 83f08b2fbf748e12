/* Calls of the emulated libraries' C interfaces made from C, where an
   enumeration argument may be any value of the enumeration's integer type
   (unsigned int, as the C++ side's underlying type): the values outside an
   enumeration's range that C++ code cannot form without undefined
   behaviour. Each passes its integers on as the enumerations. */
#pragma once

#include <korsmi/korsmi.h>
#include <vantor/vantor.h>
#include <zel/zel_runtime.h>

#ifdef __cplusplus
extern "C" {
#endif

vantor_status cVantorGemmEx(vantor_handle handle, unsigned transA, unsigned transB, vantor_int m,
                            vantor_int n, vantor_int k, const void* alpha, const void* a,
                            unsigned aType, vantor_int lda, const void* b, unsigned bType,
                            vantor_int ldb, const void* beta, const void* c, unsigned cType,
                            vantor_int ldc, void* d, unsigned dType, vantor_int ldd,
                            unsigned computeType, unsigned algo);
const char* cVantorStatusToString(unsigned status);

const char* cZelGetErrorString(unsigned error);

korsmi_status_t cKorsmiGetClkFreq(korsmi_processor_handle processor, unsigned clkType,
                                  korsmi_frequencies_t* frequencies);
korsmi_status_t cKorsmiStatusCodeToString(unsigned status, const char** text);

#ifdef __cplusplus
}  /* extern "C" */
#endif
