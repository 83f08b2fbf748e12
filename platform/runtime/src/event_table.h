// Events: runtime-owned records of a point on the event clock.
#pragma once

#include <cstdint>
#include <unordered_set>

#include "zel/zel_runtime.h"

struct zelEventRecord_st {
    bool recorded = false;
    int64_t atNs = 0;  // event clock, nanoseconds
};

namespace zel_runtime {

class EventTable {
public:
    zelEvent_t create() {
        auto* event = new zelEventRecord_st;
        mEvents.insert(event);
        return event;
    }
    bool destroy(zelEvent_t event) {
        if (mEvents.erase(event) == 0) return false;
        delete event;
        return true;
    }
    bool known(zelEvent_t event) const { return event && mEvents.count(event) != 0; }

private:
    std::unordered_set<zelEvent_t> mEvents;
};

}  // namespace zel_runtime
