#include "brantel_census.hpp"

namespace dispatch_check {

const SuiteFacts& brantelSuites() {
    static const SuiteFacts kSuites = [] {
        const LayoutSuites layouts[] = {brantelSuitesNN(), brantelSuitesNT(), brantelSuitesTN(),
                                        brantelSuitesTT()};
        SuiteFacts suites;
        for (const LayoutSuites& layout : layouts) {
            suites.insert(suites.end(), layout.blocks16.begin(), layout.blocks16.end());
        }
        for (const LayoutSuites& layout : layouts) {
            suites.insert(suites.end(), layout.blocks32.begin(), layout.blocks32.end());
        }
        return suites;
    }();
    return kSuites;
}

}  // namespace dispatch_check
