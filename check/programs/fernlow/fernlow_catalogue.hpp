// fernlow's catalogue as the single-block benchmark defines it: the suites in
// registration order with their kernel lists, which of them an emulated
// device keeps, and which kernel classes have device kernels on it.
#pragma once

#include <string>
#include <vector>

namespace fernlow {

// One kernel class: input type by its short name, square block BlockM x
// BlockM x BlockK, A/B layout letters ("NT": A column-major, B row-major).
// C and D are always column-major.
struct Kernel {
    std::string type;
    unsigned blockM;
    unsigned blockK;
    std::string layouts;
};

struct Suite {
    std::string name;
    bool benchmark;               // RunKernel over 42 cases per kernel
    std::vector<Kernel> kernels;  // the entries the device keeps, in order
};

// The 19 suites as registered, their lists after the 8-bit float gate of
// `device` (an emulated device profile such as "tarnc").
std::vector<Suite> suitesOn(const std::string& device);

int waveSize(const std::string& device);

// Whether the device has device-kernel instances of the class.
bool hasInstance(const std::string& device, const Kernel& kernel);

// "i8_i32_i32", "f64_f64_f64", "bf16_f32_f32", ...
std::string typeColumn(const std::string& type);
bool isFloat8(const std::string& type);

}  // namespace fernlow
