// A test fixture with a fresh runtime: a temporary data folder, the log captured, and helpers that
// step frames instead of sleeping.
#pragma once

#include "engine/core/Runtime.h"
#include "engine/log/Debug.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Steps `frames` frames of `dt` seconds each.
    void StepFrames(int frames, float dt = 1.0f / 60.0f);
    // Steps frames of `dt` until at least `seconds` have passed.
    void StepSeconds(double seconds, float dt = 1.0f / 60.0f);

    TempDir dataDir_{"runtime"};
    std::shared_ptr<engine::CaptureSink> log_ = std::make_shared<engine::CaptureSink>();
};

}  // namespace testing_support
