// Version of the velmosa product.
#pragma once

#define VELMOSA_VERSION_MAJOR 2
#define VELMOSA_VERSION_MINOR 2
#define VELMOSA_VERSION_PATCH 2

#include <string>

// The product version as major.minor.patch.
inline std::string velmosa_get_version() {
    return std::to_string(VELMOSA_VERSION_MAJOR) + "." + std::to_string(VELMOSA_VERSION_MINOR) + "." +
           std::to_string(VELMOSA_VERSION_PATCH);
}
