/*
 * Joins the twelve partial lists into one table, built on the first call and then shared by
 * reference.
 */
#include "brantel_census.hpp"

namespace dispatch_check {

const SuiteFacts& brantelSuites() {
    static const SuiteFacts kSuites = [] {
        SuiteFacts suites;
        // The order here fixes the suite indices: NN fills 0 to 3, and the 32x32 suites start at
        // 16.
        for (SuiteFacts (*part)() :
             {brantelBlocks16NN, brantelMultiBlocks16NN, brantelBlocks16NT, brantelMultiBlocks16NT,
              brantelBlocks16TN, brantelMultiBlocks16TN, brantelBlocks16TT, brantelMultiBlocks16TT,
              brantelBlocks32NN, brantelBlocks32NT, brantelBlocks32TN, brantelBlocks32TT}) {
            const SuiteFacts facts = part();
            suites.insert(suites.end(), facts.begin(), facts.end());
        }
        return suites;
    }();
    return kSuites;
}

}  // namespace dispatch_check
