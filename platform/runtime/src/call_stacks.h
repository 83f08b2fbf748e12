// Launch configurations pushed by the launch syntax, one stack per thread.
//
// The stacks live in the runtime's never-destroyed state rather than in
// thread-local storage, so pushes and pops from static destructors at exit
// stay valid.
#pragma once

#include <map>
#include <thread>
#include <vector>

#include "zel/zel_runtime.h"

namespace zel_runtime {

struct CallConfiguration {
    dim3 grid;
    dim3 block;
    size_t sharedMem = 0;
    zelStream_t stream = nullptr;
};

class CallStacks {
public:
    void push(const CallConfiguration& config) {
        mStacks[std::this_thread::get_id()].push_back(config);
    }
    // False when this thread's stack is empty.
    bool pop(CallConfiguration* config) {
        const auto it = mStacks.find(std::this_thread::get_id());
        if (it == mStacks.end()) return false;
        *config = it->second.back();
        it->second.pop_back();
        if (it->second.empty()) mStacks.erase(it);  // no growth from finished threads
        return true;
    }

private:
    std::map<std::thread::id, std::vector<CallConfiguration>> mStacks;
};

}  // namespace zel_runtime
