// Control and inspection interface of the emulated vendor BLAS library, for
// the project's own tests. The benchmark programs never use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor_emulation {

// Fault injection: a comma-separated list of operation[@n] (n >= 1), where
// operation is vantor_create_handle or vantor_gemm_ex. The n-th call of the
// operation (counted from now; default the first) fails: it returns
// vantor_status_internal_error and does nothing else. Replaces the current
// faults and restarts the call counts; returns false and sets `error` for
// a malformed spec, leaving everything unchanged.
//
// The environment variable VANTOR_FAIL holds the same list; the library
// reads it when it is loaded. A malformed value there writes a message naming
// VANTOR_FAIL to standard error and ends the process with status 1.
bool setFaults(const std::string& spec, std::string* error = nullptr);

// Calls of the operation (vantor_create_handle, vantor_destroy_handle or
// vantor_gemm_ex) since the library's first use or the last setFaults,
// failed ones included; 0 for an unknown name.
uint64_t callCount(const std::string& operation);

// Re-reads VANTOR_FAIL exactly as the library's load does, including
// the message and exit on a malformed value. For tests of that path.
void configureFromEnvironment();

// Handles created and not yet destroyed.
size_t liveHandles();

}  // namespace vantor_emulation
