// Status texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <zel/zel_runtime.h>

#include "c_calls.h"

namespace {

// Looks up the text of each listed error code, requires it to be non-null and different from the
// fallback text, and collects the texts in a set to show that no two are alike. It then pins two
// texts literally and passes an unlisted number through a C helper to reach the fallback.
TEST(ErrorStringTest, EveryCodeHasItsOwnText) {
    const zelError_t codes[] = {
        zelSuccess, zelErrorInvalidValue, zelErrorOutOfMemory, zelErrorNotInitialized,
        zelErrorInvalidDevice, zelErrorInvalidDevicePointer, zelErrorInvalidConfiguration,
        zelErrorInvalidResourceHandle, zelErrorNotReady, zelErrorInvalidDeviceFunction,
        zelErrorLaunchOutOfResources, zelErrorIllegalAddress, zelErrorLaunchFailure, zelErrorMissingConfiguration,
        zelErrorUnknown};
    std::set<std::string> texts;
    for (const auto code : codes) {
        const char* text = zelGetErrorString(code);
        ASSERT_NE(text, nullptr);
        EXPECT_NE(std::string(text), "unrecognized error code") << code;
        texts.insert(text);
    }
    // Equal texts collapse in the set: two codes sharing one would leave 14 entries for the 15
    // codes.
    EXPECT_EQ(texts.size(), std::size(codes));
    EXPECT_STREQ(zelGetErrorString(zelSuccess), "no error");
    EXPECT_STREQ(zelGetErrorString(zelErrorLaunchOutOfResources),
                 "too many resources requested for launch");
    // From C, a code outside the enumeration's range.
    EXPECT_STREQ(cZelGetErrorString(12345), "unrecognized error code");
}

}  // namespace
