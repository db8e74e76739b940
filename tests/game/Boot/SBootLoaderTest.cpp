// The boot data loader: progress mapping and order, the error-report scope, a configuration that
// answers false, and failures after the configuration wrapped as data errors.
#include "game/Boot/SBootLoader.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/Config/ConfigLoadException.h"
#include "platform/errorreport/ErrorReporter.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using game::ConfigLoadException;
using game::SBootLoader;

// A boot step that reports a few values, then answers or throws as told.
class FakeStep : public game::IBootLoadable {
  public:
    // Raw values between 0 and 1, as a step reports them; the loader maps them into its own range
    // before the test sees them.
    std::vector<float> reports{0.1f, 0.5f, 1.0f};
    bool answer = true;
    bool fail = false;
    int calls = 0;

    // The co_return makes the body a coroutine, so the throw is held by the task and does not
    // reach the caller directly. The reports go out before the failure, and the call is counted in
    // either case.
    engine::Task<bool> LoadOnBootAsync(ProgressSink onProgress) override {
        ++calls;
        for (float r : reports) onProgress(r, "step");
        if (fail) throw std::runtime_error("packages broke");
        co_return answer;
    }
};

class SBootLoaderTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        platform::ErrorReporter::Reset();
        // The loader keeps these pointers in static state while the steps belong to this fixture,
        // so TearDown has to clear them before the fixture is gone.
        SBootLoader::SetConfigurationStepForTesting(&config_);
        SBootLoader::SetChapterPackagesStepForTesting(&packages_);
    }
    void TearDown() override {
        SBootLoader::SetConfigurationStepForTesting(nullptr);
        SBootLoader::SetChapterPackagesStepForTesting(nullptr);
        RuntimeTest::TearDown();
    }

    // Every call appends to the same list, so a test that boots twice would find the progress of
    // both boots in progress_. The sink holds this, so the fixture must outlive the task.
    engine::Task<bool> Boot() {
        return SBootLoader::BootLoadGameDataAsync(
            [this](float p, const std::string& m) { progress_.emplace_back(p, m); });
    }

    FakeStep config_;
    FakeStep packages_;
    std::vector<std::pair<float, std::string>> progress_;
};

TEST_F(SBootLoaderTest, ReportsMappedProgressInBootOrderAndSetsTheErrorScope) {
    engine::Task<bool> boot = Boot();
    StepFrames(2);
    ASSERT_TRUE(boot.IsCompleted());
    EXPECT_TRUE(boot.Result());
    EXPECT_TRUE(SBootLoader::IsInited);

    // Each step's three reports are scaled into a share of the whole. The configuration gets 0.05
    // + 0.5 * r, so 0.1, 0.5 and 1.0 become 0.1, 0.3 and 0.55; the packages get 0.55 + 0.4 * r, so
    // the same values become 0.59, 0.75 and 0.95. The other three, 0.05, the second 0.55 and 1.0,
    // are the loader's own.
    std::vector<float> expected{0.05f, 0.1f, 0.3f, 0.55f, 0.55f, 0.59f, 0.75f, 0.95f, 1.0f};
    // An ASSERT, because the loop below indexes both lists by the expected length.
    ASSERT_EQ(progress_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(progress_[i].first, expected[i], 1e-5) << i;
    EXPECT_EQ(progress_.front().second, "Loading game data…");
    EXPECT_EQ(progress_.back().second, "Loading game data…");

    EXPECT_TRUE(game::FileCacheManager::Instance()->Initialized);
    const auto& tags = platform::ErrorReporter::Tags();
    EXPECT_EQ(tags.at("bi_device_id"), "");
    EXPECT_EQ(tags.at("Debug"), "false");
    EXPECT_EQ(tags.at("Dev"), "false");
    EXPECT_EQ(tags.at("N"), "false");
    EXPECT_FALSE(platform::ErrorReporter::User().Id.empty());
    EXPECT_TRUE(log_->Contains("[SBootLoader] Current user ID: <redacted>"));
    EXPECT_FALSE(log_->Contains(platform::ErrorReporter::User().Id)) << "the player id is never logged";

    // The scope is written before the configuration runs, the timing record only at the end.
    auto lines = log_->Lines();
    // Gives the index of the first line holding the text, or -1. A missing line on the right-hand
    // side of the comparisons below therefore fails them.
    auto at = [&](std::string_view text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(at("[FileCacheManager]"), at("[SBootLoader] Current user ID"));
    EXPECT_LT(at("[SBootLoader] Current user ID"), at("[GamePlayActionBIManager] Game session"));

    // Awaiting after a successful boot completes at its first check.
    engine::Task<void> waiting = SBootLoader::AwaitInit();
    StepFrames(1);
    EXPECT_TRUE(waiting.IsCompleted());
}

TEST_F(SBootLoaderTest, AConfigurationAnsweringFalseStopsBeforeThePackages) {
    config_.answer = false;
    engine::Task<bool> boot = Boot();
    StepFrames(2);
    ASSERT_TRUE(boot.IsCompleted());
    EXPECT_FALSE(boot.Result());
    EXPECT_FALSE(SBootLoader::IsInited);
    EXPECT_EQ(packages_.calls, 0);
    EXPECT_FALSE(log_->Contains("LoadGameTimes"));

    // AwaitInit keeps waiting until a later boot succeeds.
    engine::Task<void> waiting = SBootLoader::AwaitInit();
    // A whole second covers many checks of the waiting task, so it is not merely between two of
    // them.
    StepSeconds(1.0);
    EXPECT_FALSE(waiting.IsCompleted());
    config_.answer = true;
    engine::Task<bool> retry = Boot();
    // Longer than a few frames, because the waiter notices the finished boot only at its next
    // check.
    StepSeconds(0.3);
    EXPECT_TRUE(retry.IsCompleted());
    EXPECT_TRUE(waiting.IsCompleted());
}

TEST_F(SBootLoaderTest, AFailureAfterTheConfigurationArrivesAsADataError) {
    packages_.fail = true;
    engine::Task<bool> boot = Boot();
    StepFrames(2);
    ASSERT_TRUE(boot.IsFaulted());
    // The task only stores the exception, so it has to be thrown again to be looked at. One of
    // another type is not caught here and makes the test fail. The original error travels inside
    // the new one and is unpacked the same way.
    try {
        std::rethrow_exception(boot.Exception());
    } catch (const ConfigLoadException& e) {
        EXPECT_EQ(e.Type(), ConfigLoadException::ErrorType::DataError);
        EXPECT_STREQ(e.what(), "Failed to initialize game data");
        try {
            std::rethrow_exception(e.InnerException());
        } catch (const std::runtime_error& inner) {
            EXPECT_STREQ(inner.what(), "packages broke");
        }
    }
    EXPECT_FALSE(SBootLoader::IsInited);
    EXPECT_TRUE(log_->Contains("[SBootLoader] Post-config initialization failed: "));
}

TEST_F(SBootLoaderTest, AConfigurationFailurePassesUnchanged) {
    struct Throwing : game::IBootLoadable {
        // The co_return is never reached, but without it this would be a plain function that
        // throws at the caller instead of returning a faulted task.
        engine::Task<bool> LoadOnBootAsync(ProgressSink) override {
            throw ConfigLoadException(ConfigLoadException::ErrorType::ServerError, "down");
            co_return true;
        }
    } throwing;
    SBootLoader::SetConfigurationStepForTesting(&throwing);
    engine::Task<bool> boot = Boot();
    StepFrames(2);
    ASSERT_TRUE(boot.IsFaulted());
    // The inner handler checks the error type and throws on, so that the macro can confirm the
    // class as well. A wrapped error would show up here as DataError.
    EXPECT_THROW(
        {
            try {
                std::rethrow_exception(boot.Exception());
            } catch (const ConfigLoadException& e) {
                EXPECT_EQ(e.Type(), ConfigLoadException::ErrorType::ServerError);
                throw;
            }
        },
        ConfigLoadException);
    EXPECT_EQ(packages_.calls, 0);
}

}  // namespace
