// Process-wide objects created on first use and destroyed at exit.
#pragma once

#include <memory>

namespace velmosa {

template <typename T>
class LazySingleton {
public:
    static const std::unique_ptr<T>& instance() {
        static std::unique_ptr<T> sInstance = std::make_unique<T>();
        return sInstance;
    }
};

}  // namespace velmosa
