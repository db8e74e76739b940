/*
 * Checks how quality levels and the vsync count are clamped and applied, then how the pipeline
 * name and refresh rate are reported. All of these are static engine settings that a test changes
 * directly and reads back at once, with no frame drawn. What a test leaves behind would reach the
 * next one, so the fixture or the test itself puts it back.
 */
#include "engine/render/NullRenderer.h"
#include "engine/render/PostProcessing.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

namespace {

using engine::QualitySettings;

// The restore runs after failed tests too, so no test inherits a low level or an odd vsync count.
class QualitySettingsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        QualitySettings::SetQualityLevel(QualitySettings::Highest);
        QualitySettings::SetVSyncCount(1);
    }
};

TEST_F(QualitySettingsTest, NamedLevelsInIndexOrderAndWhatEachSets) {
    // The position of a name is its level: 0 is the power-saving one, 1 the highest.
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Mobile_PowerSaving", "Mobile_High"}));
    QualitySettings::SetQualityLevel(0);
    EXPECT_TRUE(QualitySettings::IsLowest());
    EXPECT_FALSE(QualitySettings::postProcessing());
    QualitySettings::SetQualityLevel(1);
    EXPECT_FALSE(QualitySettings::IsLowest());
    EXPECT_TRUE(QualitySettings::postProcessing());
    // Out of range is clamped, as before the levels had names.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    QualitySettings::SetQualityLevel(-3);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(QualitySettingsTest, ExpensiveChangesWaitForALevelChangeThatAppliesThem) {
    // Starting high turns post-processing on, so that the next call has a state to leave alone.
    QualitySettings::SetQualityLevel(1);
    QualitySettings::SetQualityLevel(0, false);
    EXPECT_TRUE(QualitySettings::IsLowest());        // budgets follow at once
    EXPECT_TRUE(QualitySettings::postProcessing());  // post-processing keeps its state
    // The level is already 0, yet the call still applies the held-back change; a set to the
    // current level is not skipped.
    QualitySettings::SetQualityLevel(0, true);
    EXPECT_FALSE(QualitySettings::postProcessing());
}

TEST_F(QualitySettingsTest, VSyncCountIsKeptInTheSwapRange) {
    QualitySettings::SetVSyncCount(0);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    QualitySettings::SetVSyncCount(-1);
    EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    QualitySettings::SetVSyncCount(9);
    // The count is held to 0 through 4: -1 becomes 0 and 9 becomes 4.
    EXPECT_EQ(QualitySettings::vSyncCount(), 4);
}

TEST_F(QualitySettingsTest, PipelineNameFollowsTheBackEndAndTheRefreshRateIsARatio) {
    engine::Renderer::SetCurrent(nullptr);
    EXPECT_EQ(engine::RenderPipeline::name(), "Built-in / None");
    auto null = engine::CreateNullRenderer();
    engine::Renderer::SetCurrent(null.get());
    EXPECT_EQ(engine::RenderPipeline::name(), "Null");
    EXPECT_EQ(null->deviceName(), "Null");
    // SetCurrent was given a raw pointer, so it is cleared before the local owner destroys the
    // renderer.
    engine::Renderer::SetCurrent(nullptr);

    engine::Screen::SetRefreshRate({60000, 1001});
    // The rate is kept as numerator and denominator: 60000 / 1001 is about 59.94. An empty ratio
    // reads as 0.0.
    EXPECT_NEAR(engine::Screen::refreshRate().value(), 59.94, 0.01);
    engine::Screen::SetRefreshRate({});
    EXPECT_EQ(engine::Screen::refreshRate().value(), 0.0);
}

}  // namespace
