// Default options of the sanitizer runtimes, linked into every executable of
// a sanitizer build; the runtime of each sanitizer asks for its own.
#define VELMOSA_DEFAULTS_API extern "C" __attribute__((visibility("default"), used))

VELMOSA_DEFAULTS_API const char* __asan_default_options() { return VELMOSA_ASAN_DEFAULTS; }
VELMOSA_DEFAULTS_API const char* __ubsan_default_options() { return VELMOSA_UBSAN_DEFAULTS; }
VELMOSA_DEFAULTS_API const char* __tsan_default_options() { return VELMOSA_TSAN_DEFAULTS; }
