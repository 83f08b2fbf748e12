# VELMOSA_SANITIZE: sanitizers of the whole build, the platform libraries and
# the tests included. "address,undefined" (scripts/test.sh --sanitize) or
# "thread" (scripts/test.sh --tsan); empty for none. Include before any
# target is defined.
set(VELMOSA_SANITIZE "" CACHE STRING
  "Sanitizers of everything built: address,undefined, thread, or empty for none")
set_property(CACHE VELMOSA_SANITIZE PROPERTY STRINGS "" "address,undefined" "thread")

if(VELMOSA_SANITIZE STREQUAL "")
  return()
elseif(VELMOSA_SANITIZE STREQUAL "address,undefined")
  # The whole undefined group, and float-cast-overflow from outside it: an
  # out-of-range float-to-integer conversion is undefined too. Left out:
  # float-divide-by-zero, since a throughput over a zero elapsed time is an
  # IEEE infinity by design.
  set(velmosa_checks address,undefined,float-cast-overflow)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's bounds check also on trailing arrays (Clang's bounds has it).
    string(APPEND velmosa_checks ",bounds-strict")
  endif()
  set(velmosa_asan_defaults
    "detect_leaks=1:halt_on_error=1:abort_on_error=1:check_initialization_order=1:detect_stack_use_after_return=1:strict_string_checks=1")
  set(velmosa_ubsan_defaults "halt_on_error=1:abort_on_error=1:print_stacktrace=1")
  set(velmosa_tsan_defaults "")
elseif(VELMOSA_SANITIZE STREQUAL "thread")
  set(velmosa_checks thread)
  set(velmosa_asan_defaults "")
  set(velmosa_ubsan_defaults "")
  set(velmosa_tsan_defaults "halt_on_error=1:abort_on_error=1")
  # Tests that count the process's threads allow for the sanitizer's own.
  add_compile_definitions(VELMOSA_THREAD_SANITIZER)
else()
  message(FATAL_ERROR "VELMOSA_SANITIZE: '${VELMOSA_SANITIZE}' is none of address,undefined and thread")
endif()

# Every report ends the process: the first finding fails its test.
add_compile_options(-fsanitize=${velmosa_checks} -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=${velmosa_checks})

# The runtimes' default options, compiled into every executable, so that
# programs started by the tests or by hand get them too; ASAN_OPTIONS,
# UBSAN_OPTIONS and TSAN_OPTIONS from the environment add to them and win.
# A report aborts (SIGABRT), which no test takes for a program's own exit
# status 1.
add_library(velmosa_sanitizer_defaults OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_defaults.cpp)
target_compile_definitions(velmosa_sanitizer_defaults PRIVATE
  VELMOSA_ASAN_DEFAULTS="${velmosa_asan_defaults}"
  VELMOSA_UBSAN_DEFAULTS="${velmosa_ubsan_defaults}"
  VELMOSA_TSAN_DEFAULTS="${velmosa_tsan_defaults}")
link_libraries("$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:velmosa_sanitizer_defaults>")
