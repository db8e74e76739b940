/*
 * Checks haptic feedback through its log lines and its counter, so no device that vibrates is
 * needed. The fixture adds a capturing sink to the static logger and resets the static Haptics
 * state around each test, which lets the tests expect exact counts from zero.
 */
#include "platform/haptics/Haptics.h"

#include "engine/log/Debug.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::HapticFeedback;
using platform::Haptics;

class HapticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset comes before the sink is added, and in TearDown after it is removed, so anything
        // it might log stays out of the captured lines.
        Haptics::Reset();
        engine::Debug::AddSink(capture_);
    }
    void TearDown() override {
        engine::Debug::RemoveSink(capture_);
        Haptics::Reset();
    }
    std::shared_ptr<engine::CaptureSink> capture_ = std::make_shared<engine::CaptureSink>();
};

TEST_F(HapticsTest, EveryPresetLogsOneLineUnderItsName) {
    const struct {
        HapticFeedback kind;
        const char* line;
    } cases[] = {
        {HapticFeedback::LightImpact, "[Haptics] Play: LightImpact"},
        {HapticFeedback::MediumImpact, "[Haptics] Play: MediumImpact"},
        {HapticFeedback::HeavyImpact, "[Haptics] Play: HeavyImpact"},
        {HapticFeedback::RigidImpact, "[Haptics] Play: RigidImpact"},
        {HapticFeedback::SoftImpact, "[Haptics] Play: SoftImpact"},
        {HapticFeedback::Selection, "[Haptics] Play: Selection"},
        {HapticFeedback::Success, "[Haptics] Play: Success"},
        {HapticFeedback::Warning, "[Haptics] Play: Warning"},
        {HapticFeedback::Failure, "[Haptics] Play: Failure"},
    };
    for (const auto& c : cases) {
        // Emptied for each preset, so the size of 1 below means one line per Play and index 0 is
        // that line.
        capture_->Clear();
        Haptics::Play(c.kind);
        ASSERT_EQ(capture_->Lines().size(), 1u) << c.line;
        EXPECT_EQ(capture_->Records()[0].message, c.line);
        EXPECT_EQ(capture_->Records()[0].level, engine::LogLevel::Info);
    }
    // Clearing the log leaves the counter alone, so it has added up the nine rows. A new row needs
    // this number raised too.
    EXPECT_EQ(Haptics::playedCount(), 9);
}

TEST_F(HapticsTest, SwitchedOffPlaysNothingUntilSwitchedOnAgain) {
    EXPECT_TRUE(Haptics::enabled());
    Haptics::SetEnabled(false);
    Haptics::Play(HapticFeedback::HeavyImpact);
    // A Play while switched off is dropped, not saved up: after switching on, one more call brings
    // the count to 1, not 2.
    EXPECT_EQ(capture_->Count("[Haptics]"), 0);
    EXPECT_EQ(Haptics::playedCount(), 0);

    Haptics::SetEnabled(true);
    Haptics::Play(HapticFeedback::HeavyImpact);
    EXPECT_EQ(capture_->Count("[Haptics] Play: HeavyImpact"), 1);
    EXPECT_EQ(Haptics::playedCount(), 1);
}

TEST_F(HapticsTest, AValueOutsideThePresetsWarnsAndDoesNotCount) {
    // 42 has no name, so the warning shows the number and HapticFeedbackName gives empty text.
    Haptics::Play(static_cast<HapticFeedback>(42));
    EXPECT_EQ(capture_->Count("[Haptics] Unknown feedback kind: 42", engine::LogLevel::Warning), 1);
    EXPECT_EQ(Haptics::playedCount(), 0);
    EXPECT_TRUE(platform::HapticFeedbackName(static_cast<HapticFeedback>(42)).empty());
}

}  // namespace
