/*
 * Starts and stops the engine runtime around each test and advances it by explicit frames.
 */
#include "tests/support/RuntimeFixture.h"

#include <cmath>

namespace testing_support {

void RuntimeTest::SetUp() {
    engine::RuntimeOptions options;
    options.dataDir = dataDir_.str();
    options.language = "en";
    options.headless = true;
    engine::Runtime::Initialize(options);
    engine::Debug::AddSink(log_);
}

void RuntimeTest::TearDown() {
    // The sink outlasts the shutdown, so log_ can still capture messages from it.
    engine::Runtime::Shutdown();
    engine::Debug::RemoveSink(log_);
}

void RuntimeTest::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Runtime::Step(dt);
}

void RuntimeTest::StepSeconds(double seconds, float dt) {
    // Rounds up, less a tiny tolerance: a quotient of 2.5 steps 3 frames, and 3.0000005 also steps
    // 3.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    StepFrames(frames, dt);
}

}  // namespace testing_support
