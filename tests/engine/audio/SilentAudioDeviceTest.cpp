/*
 * Drives SilentAudioDevice with a clock that the tests set by hand, so playback positions come out
 * exact without sound or waiting. The tests start voices on a clip of one second, move now_, then
 * read Time, State and Pitch back. Setting now_ notifies nobody: the device finds the new time
 * through the callback it was given.
 */
#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::AudioVoiceState;
using engine::SilentAudioDevice;
using engine::VoiceParams;

// One second of silence at 1000 Hz: positions read in whole frames.
std::shared_ptr<engine::AudioClip> Second() {
    return engine::AudioClip::Create("second", 1, 1000, std::vector<std::int16_t>(1000));
}

class SilentAudioDeviceTest : public ::testing::Test {
  protected:
    double now_ = 0.0;
    // Declared after now_, which the callback reads.
    SilentAudioDevice device_{[this] { return now_; }};
    std::shared_ptr<engine::AudioClip> clip_ = Second();
};

TEST_F(SilentAudioDeviceTest, PositionFollowsTheClockScaledByPitchAndStopsAtTheEnd) {
    auto normal = device_.Start(clip_, {});
    // At 0.25 s this voice stands at 0.25 * 2 = 0.5, and the late one, started at 0.5, at 0.75.
    auto fast = device_.Start(clip_, VoiceParams{1.0f, 2.0f, false, 0.0f});
    auto late = device_.Start(clip_, VoiceParams{1.0f, 1.0f, false, 0.5f});

    now_ = 0.25;
    EXPECT_FLOAT_EQ(device_.Time(normal), 0.25f);
    EXPECT_FLOAT_EQ(device_.Time(fast), 0.5f);
    EXPECT_FLOAT_EQ(device_.Time(late), 0.75f);

    // Pitch 2 gives 1.2 s and the late start 1.1 s, both past the end; the normal voice is at 0.6.
    now_ = 0.6;
    EXPECT_EQ(device_.State(fast), AudioVoiceState::Stopped);
    EXPECT_EQ(device_.Time(fast), 0.0f);
    EXPECT_EQ(device_.State(late), AudioVoiceState::Stopped);
    EXPECT_EQ(device_.State(normal), AudioVoiceState::Playing);
    // Ended voices stay known until released.
    EXPECT_EQ(device_.voiceCount(), 3);
    device_.Release(fast);
    EXPECT_EQ(device_.voiceCount(), 2);
}

TEST_F(SilentAudioDeviceTest, LoopWrapsPauseFreezesAndPitchChangesMidway) {
    auto voice = device_.Start(clip_, VoiceParams{1.0f, 1.0f, true, 0.0f});
    now_ = 2.25;
    EXPECT_EQ(device_.State(voice), AudioVoiceState::Playing);
    EXPECT_NEAR(device_.Time(voice), 0.25f, 1e-4f);

    device_.SetPaused(voice, true);
    now_ = 5.0;
    EXPECT_EQ(device_.State(voice), AudioVoiceState::Paused);
    EXPECT_NEAR(device_.Time(voice), 0.25f, 1e-4f);

    device_.SetPaused(voice, false);
    // From 0.25, 0.1 s at pitch 1.5 adds 0.15, hence 0.4.
    device_.SetPitch(voice, 1.5f);
    EXPECT_EQ(device_.Pitch(voice), 1.5f);
    now_ = 5.1;
    EXPECT_NEAR(device_.Time(voice), 0.4f, 1e-4f);

    device_.SetLoop(voice, false);
    // The clock stays at 5.1; Advance alone carries the voice past the end.
    device_.Advance(1.0);
    EXPECT_EQ(device_.State(voice), AudioVoiceState::Stopped);
    // A stopped voice cannot be paused back to life.
    device_.SetPaused(voice, true);
    EXPECT_EQ(device_.State(voice), AudioVoiceState::Stopped);
}

TEST_F(SilentAudioDeviceTest, AClockThatGoesBackMovesNothingAndUnknownVoicesReadStopped) {
    now_ = 10.0;
    auto voice = device_.Start(clip_, {});
    now_ = 0.0;  // the runtime was reset
    EXPECT_EQ(device_.Time(voice), 0.0f);
    // The Time call above let the device see 0, so the voice moves on from there by 0.5.
    now_ = 0.5;
    EXPECT_FLOAT_EQ(device_.Time(voice), 0.5f);

    device_.Release(voice);
    device_.Release(voice);
    EXPECT_EQ(device_.State(voice), AudioVoiceState::Stopped);
    EXPECT_EQ(device_.Pitch(voice), std::nullopt);
    EXPECT_EQ(device_.Start(nullptr, {}), engine::kNoVoice);
    EXPECT_EQ(device_.voiceCount(), 0);
}

}  // namespace
