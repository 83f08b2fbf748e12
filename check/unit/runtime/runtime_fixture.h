// A fixture that puts the emulated runtime back to its default state.
#pragma once

#include <gtest/gtest.h>

#include <zel/emulation.h>

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(zel_emulation::configure({}));
        zel_emulation::clearLaunches();
        (void)zelGetLastError();
    }
    void TearDown() override {
        zel_emulation::configure({});
        (void)zelGetLastError();
    }
};
