/* The GPU runtime called from C. */
#include "c_calls.h"

const char* cZelGetErrorString(unsigned error) { return zelGetErrorString((zelError_t)error); }
