// Fault injection of the BLAS library: in-process control and VANTOR_FAIL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <vantor/emulation.h>
#include <vantor/vantor.h>

#include "host_matrix.hpp"

namespace {

using gemm_test::DeviceCopy;

// Checks that planned faults make chosen library calls return vantor_status_internal_error while
// the calls around them work as usual. A plan names functions, separated by commas, and an
// optional @N picks the Nth call; without it the first call fails. The plan and the call counts
// are shared by the whole process, and setting a plan starts the counts again, so a test sets its
// plan before its first library call. The gemm helper computes in * in + in on 2 x 2 matrices.
// Reading VANTOR_FAIL at load time is tested in child processes, since this one has already loaded
// the library.
vantor_status gemm(vantor_handle handle, const DeviceCopy<float>& in,
                   const DeviceCopy<float>& out) {
    const float alpha = 1, beta = 1;
    return vantor_gemm_ex(handle, vantor_operation_none, vantor_operation_none, 2, 2, 2, &alpha,
                          in.get(), vantor_datatype_f32_r, 2, in.get(), vantor_datatype_f32_r, 2,
                          &beta, in.get(), vantor_datatype_f32_r, 2, out.get(),
                          vantor_datatype_f32_r, 2, vantor_datatype_f32_r,
                          vantor_gemm_algo_standard, 0, 0);
}

class VantorFaults : public ::testing::Test {
protected:
    // The plan would otherwise outlive the test and reach whichever one runs next in this process.
    void TearDown() override { vantor_emulation::setFaults(""); }
};

TEST_F(VantorFaults, NthCallFailsAndDoesNothingElse) {
    ASSERT_TRUE(vantor_emulation::setFaults("vantor_gemm_ex@2,vantor_create_handle"));
    // A recognisable value that is compared but not used as a handle. Starting from null would not
    // show whether the failed call had written null to the output.
    vantor_handle handle = reinterpret_cast<vantor_handle>(0x1);
    const size_t live = vantor_emulation::liveHandles();
    EXPECT_EQ(vantor_create_handle(&handle), vantor_status_internal_error);
    EXPECT_EQ(handle, reinterpret_cast<vantor_handle>(0x1));
    EXPECT_EQ(vantor_emulation::liveHandles(), live);
    // The same call now succeeds: an entry spoils one call, not all calls from then on.
    ASSERT_EQ(vantor_create_handle(&handle), vantor_status_success);

    DeviceCopy<float> in(std::vector<float>(4, 1.0f)), out(std::vector<float>(4, 0.0f));
    EXPECT_EQ(gemm(handle, in, out), vantor_status_success);
    // Each element is 1 * 1 + 1 * 1 from the product plus 1 from C, which makes 3.
    EXPECT_EQ(out.read(), std::vector<float>(4, 3.0f));
    // A second output buffer of zeros, because the first one already holds the 3s of the
    // successful call and could not show that the failed call wrote nothing.
    DeviceCopy<float> untouched(std::vector<float>(4, 0.0f));
    EXPECT_EQ(gemm(handle, in, untouched), vantor_status_internal_error);
    EXPECT_EQ(untouched.read(), std::vector<float>(4, 0.0f));
    EXPECT_EQ(gemm(handle, in, untouched), vantor_status_success);

    // Failed calls are counted too: one failed and one good create give 2, and the three gemm
    // calls include the one that failed.
    EXPECT_EQ(vantor_emulation::callCount("vantor_create_handle"), 2u);
    EXPECT_EQ(vantor_emulation::callCount("vantor_gemm_ex"), 3u);
    EXPECT_EQ(vantor_emulation::callCount("vantor_destroy_handle"), 0u);
    EXPECT_EQ(vantor_destroy_handle(handle), vantor_status_success);
    EXPECT_EQ(vantor_emulation::callCount("vantor_destroy_handle"), 1u);
    // Asking for an unknown name gives 0, while the same kind of name in a plan is an error.
    EXPECT_EQ(vantor_emulation::callCount("vantor_nothing"), 0u);
}

// The null handle and m = -1 would each earn a status of their own, so getting
// vantor_status_internal_error shows that the fault is taken first.
TEST_F(VantorFaults, FaultsAreCheckedBeforeArguments) {
    ASSERT_TRUE(vantor_emulation::setFaults("vantor_gemm_ex"));
    const float one = 1;
    EXPECT_EQ(vantor_gemm_ex(nullptr, vantor_operation_none, vantor_operation_none, -1, 1, 1, &one,
                             nullptr, vantor_datatype_f32_r, 1, nullptr, vantor_datatype_f32_r, 1,
                             &one, nullptr, vantor_datatype_f32_r, 1, nullptr,
                             vantor_datatype_f32_r, 1, vantor_datatype_f32_r,
                             vantor_gemm_algo_standard, 0, 0),
              vantor_status_internal_error);
}

TEST_F(VantorFaults, MalformedSpecsAreRejectedAndKeepThePlan) {
    ASSERT_TRUE(vantor_emulation::setFaults("vantor_create_handle@2"));
    // The specs cover an unknown function, a count of zero, a count that is no number, an empty
    // entry after a comma and a negative count. vantor_destroy_handle is refused as well, although
    // its calls are counted.
    for (const std::string spec :
         {"vantor_frobnicate", "vantor_gemm_ex@0", "vantor_gemm_ex@x", "vantor_gemm_ex,",
          "vantor_destroy_handle", "vantor_gemm_ex@-1"}) {
        std::string error;
        EXPECT_FALSE(vantor_emulation::setFaults(spec, &error)) << spec;
        EXPECT_NE(error.find(spec), std::string::npos) << error;
    }
    // The plan set at the top still holds with its count unused: the first create passes and the
    // second fails.
    vantor_handle handle = nullptr;
    EXPECT_EQ(vantor_create_handle(&handle), vantor_status_success);
    EXPECT_EQ(vantor_create_handle(&handle), vantor_status_internal_error);
}

// Sets a variable for the death tests' children, which are fresh processes
// that load the library with the parent's environment.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : mName(name) { setenv(name, value, 1); }
    ~ScopedEnv() { unsetenv(mName); }

private:
    // Keeps the pointer and not a copy, so the name must outlive this object; the tests pass
    // string literals.
    const char* mName;
};

TEST(VantorFailEnvironment, LoadReadsTheVariable) {
    // The threadsafe style runs the test program again for the child, so the library is loaded
    // anew and sees the variable. A plain fork would inherit a library that is already loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const ScopedEnv env("VANTOR_FAIL", "vantor_create_handle@2");
    // The child reports through its exit code: 0 if the first create passed and the second failed,
    // else 2, which differs from the 1 used for a malformed variable.
    EXPECT_EXIT(
        {
            vantor_handle handle = nullptr;
            const bool first = vantor_create_handle(&handle) == vantor_status_success;
            const bool second = vantor_create_handle(&handle) == vantor_status_internal_error;
            std::exit(first && second ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// Re-reading the variable replaces the faults in place: a valid value sets
// its own, an unset one clears them.
TEST_F(VantorFaults, ConfigureFromEnvironmentReplacesTheFaults) {
    struct Case {
        const char* value;  // nullptr: unset
        bool secondCreateFails;
    };
    for (const Case c : {Case{"vantor_create_handle@2", true}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        ASSERT_TRUE(vantor_emulation::setFaults("vantor_create_handle"));
        if (c.value) {
            setenv("VANTOR_FAIL", c.value, 1);
        } else {
            unsetenv("VANTOR_FAIL");
        }
        vantor_emulation::configureFromEnvironment();
        unsetenv("VANTOR_FAIL");
        vantor_handle first = nullptr, second = nullptr;
        ASSERT_EQ(vantor_create_handle(&first), vantor_status_success);
        EXPECT_EQ(vantor_create_handle(&second),
                  c.secondCreateFails ? vantor_status_internal_error : vantor_status_success);
        EXPECT_EQ(vantor_destroy_handle(first), vantor_status_success);
        if (!c.secondCreateFails) {
            EXPECT_EQ(vantor_destroy_handle(second), vantor_status_success);
        }
    }
}

TEST(VantorFailEnvironment, MalformedValueEndsTheProcessAtLoad) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        // The child never calls the library: loading it is enough.
        const ScopedEnv env("VANTOR_FAIL", "vantor_gemm_ex@zero");
        // The statement would exit with 0, so an exit code of 1 can only come from the library
        // while it loads.
        EXPECT_EXIT(std::exit(0), ::testing::ExitedWithCode(1),
                    "vantor: invalid VANTOR_FAIL value 'vantor_gemm_ex@zero'");
    }
    // The variable is unset again here, so the child loads normally and sets it itself. If
    // configureFromEnvironment returned, the statement would end without an exit and the death
    // test would fail.
    EXPECT_EXIT(
        {
            setenv("VANTOR_FAIL", "bogus", 1);
            vantor_emulation::configureFromEnvironment();
        },
        ::testing::ExitedWithCode(1), "VANTOR_FAIL");
}

}  // namespace
