// The boot scene: the rising-only progress sinks and their mapping, the stall text and the creep,
// the failure text of each error kind, Retry starting a new run from 0, and leaving for "MainScene".
#include "game/Boot/BootScenes.h"
#include "game/Boot/StartLoading.h"
#include "game/Config/ConfigLoadException.h"
#include "game/Core/EventManager.h"
#include "game/Home/HomeShell.h"
#include "game/LiveFeatures/UserActionsType.h"
#include "game/Network/HttpRequestException.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/object/Exceptions.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using game::ConfigLoadException;
using game::StartLoading;
using ErrorType = ConfigLoadException::ErrorType;

class StartLoadingTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        game::BootScenes::Register();
        game::InstallHomeScenes();
        StartLoading::SetStagesForTesting(
            [this](game::IBootLoadable::ProgressSink sink) {
                bootSink_ = std::move(sink);
                ++bootRuns_;
                // A new source for each run, so that boot_ belongs to the latest run and a retry
                // does not receive a task that is already finished.
                boot_ = std::make_unique<engine::CompletionSource<bool>>();
                return boot_->Task();
            },
            [this](std::string url, game::HotUpdateManager::ProgressCallback sink) {
                updateUrl_ = std::move(url);
                updateSink_ = std::move(sink);
                update_ = std::make_unique<engine::CompletionSource<void>>();
                return update_->Task();
            });
        engine::SceneManager::LoadScene("Loading");
        StepFrames(1);
    }
    void TearDown() override {
        StartLoading::SetStagesForTesting({}, {});
        RuntimeTest::TearDown();
    }

    // Looked up afresh on each call, because a reload or a retry replaces the component and a
    // stored pointer would be left behind. Message() and Percent() use the result unchecked and so
    // need the boot scene to be present.
    StartLoading* Loading() { return engine::GameObject::FindObjectOfType<StartLoading>(); }
    std::string Message() { return Loading()->loadingText->text(); }
    std::string Percent() { return Loading()->loadingProcessText->text(); }

    // Steps until the boot stage has begun (the opening ramp is over).
    void UntilBootStage() {
        // Ends at once if bootSink_ is still filled from an earlier run, and gives up after 60
        // frames if the stage does not begin.
        for (int i = 0; i < 60 && !bootSink_; ++i) StepFrames(1);
        ASSERT_TRUE(bootSink_);
    }

    game::IBootLoadable::ProgressSink bootSink_;
    game::HotUpdateManager::ProgressCallback updateSink_;
    std::unique_ptr<engine::CompletionSource<bool>> boot_;
    std::unique_ptr<engine::CompletionSource<void>> update_;
    // Differs from the empty string, so a test can tell an update stage called with an empty URL
    // from one that was not called.
    std::string updateUrl_ = "<none>";
    int bootRuns_ = 0;
};

TEST_F(StartLoadingTest, TheOpeningShowsVersionAndRampsToTheRandomStop) {
    EXPECT_EQ(Loading()->appVersionText->text().substr(0, 1), "v");
    EXPECT_FALSE(Loading()->retryButton->activeSelf());
    UntilBootStage();
    // The stop is random, so a range is checked: from 0.08, less a rounding allowance, to 0.111,
    // slightly above the highest stop of 0.1.
    EXPECT_GE(Loading()->Bar(), 0.08f - 1e-4f);
    EXPECT_LE(Loading()->Bar(), 0.1f + 0.011f);
    EXPECT_EQ(Message(), "Loading game data…");
}

TEST_F(StartLoadingTest, TheBarKeepsItsPaceAtThirtyFramesPerSecond) {
    // 0.1 to 0.75 at 0.005 per 16 ms pass is about 2.1 s, at 60 frames per second as at 30.
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(1.0f / dt);
        engine::SceneManager::LoadScene("Loading");
        // Without this the second round would find the sink of the first and skip the wait for its
        // own opening.
        bootSink_ = nullptr;
        StepFrames(1, dt);
        double opening = 0;
        // Time here is the sum of the simulated steps, not the clock; the limit of 2 s ends the
        // loop if the stage does not start.
        for (; opening < 2 && !bootSink_; opening += dt) StepFrames(1, dt);
        ASSERT_TRUE(bootSink_);
        EXPECT_LT(opening, 0.25);
        bootSink_(1.0f, "read");
        double stage = 0;
        for (; stage < 10 && Loading()->Bar() < 0.749f; stage += dt) StepFrames(1, dt);
        // The way is 0.65 / 0.005 = 130 passes, or 2.08 s. A bar moved once per frame would also
        // fit at 60 frames per second (2.17 s), but would need 4.3 s at 30 and fail the upper
        // limit.
        EXPECT_GT(stage, 1.9);
        EXPECT_LT(stage, 2.4);
    }
}

TEST_F(StartLoadingTest, TheBootSinkMapsReportsAndKeepsOnlyRisingOnes) {
    UntilBootStage();
    bootSink_(0.5f, "configuration");  // 0.1 + 0.65 * 0.5
    // The bar needs 0.325 / 0.005 = 65 passes, about one second. The wait leaves room for that,
    // yet is too short for the stall text to replace the message.
    StepSeconds(2.0);
    EXPECT_NEAR(Loading()->Bar(), 0.425f, 1e-4);
    EXPECT_EQ(Message(), "configuration");
    // 0.425 is shown as 42%, not 43%.
    EXPECT_EQ(Percent(), "42%");

    // It maps to 0.1 + 0.65 * 0.2 = 0.23. The text of an ignored report is dropped along with its
    // value.
    bootSink_(0.2f, "lower");  // below the target: ignored
    StepSeconds(0.5);
    EXPECT_NEAR(Loading()->Bar(), 0.425f, 1e-4);
    EXPECT_EQ(Message(), "configuration");

    // Finishing before the bar reached the target still leaves it at 0.75; the update stage then
    // maps 0.75 + 0.15 r.
    bootSink_(0.6f, "more");
    boot_->TrySetResult(true);
    StepFrames(30);
    EXPECT_GE(Loading()->Bar(), 0.75f);
    EXPECT_EQ(Message(), "Checking for updates…");
    EXPECT_EQ(updateUrl_, "");  // an empty package URL still runs the update stage
    // Maps to 0.9; the 0.15 from the end of the boot stage takes 30 passes, about half a second.
    updateSink_(1.0f, "downloaded");
    StepSeconds(1.0);
    EXPECT_NEAR(Loading()->Bar(), 0.9f, 1e-4);
    EXPECT_EQ(Message(), "downloaded");
}

TEST_F(StartLoadingTest, WithoutReportsTheStallTextComesAfterAbout188PassesAndTheBarCreepsToTheStageEnd) {
    UntilBootStage();
    bootSink_(0.1f, "reading");  // target 0.165
    StepSeconds(1.0);
    ASSERT_EQ(Message(), "reading");
    // The timer starts counting once the target stops changing: 3 s at 0.016 per pass.
    int passes = 0;
    while (Message() != StartLoading::StallMessage && passes < 400) {
        StepFrames(1);
        ++passes;
    }
    // 188 passes after the report, of which the second of following the target took about 60.
    EXPECT_GE(passes, 118);
    // 188 * 0.016 is 3.008 s, the first pass beyond 3 s. Less the 60 or so already stepped that
    // leaves about 128, and the limits allow for a few passes either way.
    EXPECT_LE(passes, 132);
    float stalled = Loading()->Bar();
    StepFrames(10);
    // The creep is about 0.001 per pass, a fifth of the normal pace.
    EXPECT_NEAR(Loading()->Bar(), stalled + 0.01f, 2e-3);
    EXPECT_EQ(Message(), StartLoading::StallMessage);

    // A report that lifts the target above the bar brings back its message.
    bootSink_(0.5f, "back");
    StepFrames(2);
    EXPECT_EQ(Message(), "back");

    // Left alone long enough, the creep stops at 0.75.
    StepSeconds(30.0);
    EXPECT_NEAR(Loading()->Bar(), 0.75f, 1.5e-3);
    EXPECT_EQ(Message(), StartLoading::StallMessage);
}

TEST_F(StartLoadingTest, EachKindOfFailureShowsItsTextAndRetry) {
    // Some rows are easy to mix up: a cancelled operation counts as a timeout, while
    // engine::TimeoutException gets the general text like a plain runtime_error. An ErrorType
    // outside the known values, 42 here, also falls back to the general text.
    struct Case {
        std::function<std::exception_ptr()> error;
        const char* text;
    } cases[] = {
        {[] { return std::make_exception_ptr(ConfigLoadException(ErrorType::Network, "n")); },
         StartLoading::LH_NetworkErrorHint},
        {[] { return std::make_exception_ptr(ConfigLoadException(ErrorType::ParamInvalid, "p")); },
         StartLoading::ParamInvalidHint},
        {[] { return std::make_exception_ptr(ConfigLoadException(ErrorType::Timeout, "t")); },
         StartLoading::LH_TimeoutHint},
        {[] { return std::make_exception_ptr(ConfigLoadException(ErrorType::ServerError, "s")); },
         StartLoading::LH_ServerErrorHint},
        {[] { return std::make_exception_ptr(ConfigLoadException(ErrorType::ParseError, "x")); },
         StartLoading::LH_ParseErrorHint},
        {[] { return std::make_exception_ptr(ConfigLoadException(ErrorType::DataError, "d")); },
         StartLoading::LH_DataErrorHint},
        {[] { return std::make_exception_ptr(ConfigLoadException(static_cast<ErrorType>(42), "?")); },
         StartLoading::LH_ErrorHint},
        {[] { return std::make_exception_ptr(engine::OperationCanceledException()); },
         StartLoading::LH_TimeoutHint},
        {[] { return std::make_exception_ptr(game::HttpRequestException("refused")); },
         StartLoading::LH_NetworkErrorHint},
        {[] { return std::make_exception_ptr(engine::TimeoutException("update limit")); },
         StartLoading::LH_ErrorHint},
        {[] { return std::make_exception_ptr(std::runtime_error("boom")); }, StartLoading::LH_ErrorHint},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(index++);
        // A failure ends its run, so each row gets a newly loaded scene.
        engine::SceneManager::LoadScene("Loading");
        StepFrames(1);
        bootSink_ = {};
        UntilBootStage();
        bootSink_(0.3f, "halfway");
        StepSeconds(0.5);
        float before = Loading()->Bar();
        boot_->TrySetException(c.error());
        StepFrames(3);
        EXPECT_EQ(Message(), c.text);
        EXPECT_TRUE(Loading()->retryButton->activeSelf());
        // The report aims at 0.295, and after half a second the bar is only near 0.25, so it is
        // still moving when the error arrives. The tolerance is just over one step of 0.005; three
        // further steps would exceed it, which shows that a failure halts the bar.
        EXPECT_NEAR(Loading()->Bar(), before, 0.006f);
    }
    // The log gathers the lines of all rows, so it is searched once after the loop.
    EXPECT_TRUE(log_->Contains("[Loading] Config load error (ServerError): "));
    EXPECT_TRUE(log_->Contains("[Loading] Timeout: "));
    EXPECT_TRUE(log_->Contains("[Loading] Network error: "));
    EXPECT_TRUE(log_->Contains("[Loading] Unexpected error: "));
}

TEST_F(StartLoadingTest, ABootAnsweringFalseIsANetworkFailureAndAFailedUpdateAnUnexpectedOne) {
    UntilBootStage();
    boot_->TrySetResult(false);
    StepFrames(3);
    EXPECT_EQ(Message(), StartLoading::LH_NetworkErrorHint);
    EXPECT_TRUE(log_->Contains("Configuration initialization returned failure"));

    engine::SceneManager::LoadScene("Loading");
    StepFrames(1);
    bootSink_ = {};
    UntilBootStage();
    boot_->TrySetResult(true);
    StepFrames(3);
    // update_ stays null until an update stage has run. The failed boot above did not start one,
    // so a filled pointer comes from this second run.
    ASSERT_TRUE(update_);
    update_->TrySetException(std::make_exception_ptr(std::runtime_error("catalogue")));
    StepFrames(3);
    EXPECT_EQ(Message(), StartLoading::LH_ErrorHint);
    // No progress was reported in this run; finishing the boot stage alone brought the bar to
    // 0.75.
    EXPECT_GE(Loading()->Bar(), 0.75f);
}

TEST_F(StartLoadingTest, RetryReloadsTheSceneAndStartsANewRunFromZero) {
    UntilBootStage();
    bootSink_(0.8f, "far");
    StepSeconds(2.0);
    boot_->TrySetException(std::make_exception_ptr(ConfigLoadException(ErrorType::Network, "down")));
    StepFrames(2);
    ASSERT_GT(Loading()->Bar(), 0.5f);
    // Kept only to compare addresses; after the next frame the old component must not be used
    // through it.
    StartLoading* failed = Loading();
    failed->OnRetryButtonClicked();
    StepFrames(1);
    StartLoading* fresh = Loading();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, failed);
    EXPECT_LT(fresh->Bar(), 0.03f);
    EXPECT_FALSE(fresh->retryButton->activeSelf());
    EXPECT_TRUE(log_->Contains("[Loading] Retry button clicked"));
    bootSink_ = {};
    UntilBootStage();
    // One run from the scene loaded in SetUp and one from the retry.
    EXPECT_EQ(bootRuns_, 2);
}

TEST_F(StartLoadingTest, TheSinksOfAReplacedBootSceneDoNothing) {
    UntilBootStage();
    // A copy is needed because the retried run stores its own sink in bootSink_.
    game::IBootLoadable::ProgressSink staleSink = bootSink_;
    boot_->TrySetException(std::make_exception_ptr(ConfigLoadException(ErrorType::Network, "down")));
    StepFrames(2);
    // The failure text is read through a static call, so it can be asked for without a live scene,
    // as a headless run needs.
    EXPECT_EQ(StartLoading::LastFailure(),
              "Network unavailable. Please check your Wi-Fi or mobile data, then tap Retry.");
    Loading()->OnRetryButtonClicked();
    StepFrames(2);  // the old scene is destroyed and freed at the end of the frame
    EXPECT_EQ(StartLoading::LastFailure(), std::nullopt) << "a retried boot has not failed";
    float bar = Loading()->Bar();
    staleSink(1.0f, "from the run left behind");  // must not reach the freed scene, nor the new one
    StepFrames(30);
    EXPECT_LT(Loading()->Bar(), bar + 0.2f);
    EXPECT_NE(Message(), "from the run left behind");
}

TEST_F(StartLoadingTest, AHeadlessRunQuitsOnTheFailureScreen) {
    StartLoading::SetQuitOnFailure(true);
    UntilBootStage();
    EXPECT_FALSE(engine::Application::quitRequested());
    boot_->TrySetException(std::make_exception_ptr(ConfigLoadException(ErrorType::Timeout, "slow")));
    StepFrames(2);
    // The switch is static and TearDown does not reset it, so it is turned off here before later
    // tests load the scene.
    StartLoading::SetQuitOnFailure(false);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_EQ(StartLoading::LastFailure(),
              "Connection timed out. Please move to a better signal area and tap Retry.");
}

TEST_F(StartLoadingTest, ASuccessfulRunRampsToTheEndThenOpensMainSceneAndSendsLogin) {
    int logins = 0;
    engine::Delegate<void(game::UserActionsType, engine::Decimal, std::string, std::string, bool)> handler =
        [&logins](game::UserActionsType type, engine::Decimal, std::string, std::string, bool unlock) {
            if (type == game::UserActionsType::Login && unlock) ++logins;
        };
    // The handler refers to the local counter, so it has to be unsubscribed before the test
    // returns; the same delegate object is kept for that call.
    game::EventManager::OnUserActionsEvent.Subscribe(handler);
    UntilBootStage();
    boot_->TrySetResult(true);
    StepFrames(3);
    update_->TrySetResult();
    // The closing ramp (0.01 per 50 ms) runs in the boot scene; "Ready!" and the scene change follow
    // in the same frame.
    std::string lastMessage;
    float lastBar = 0;
    int frames = 0;
    for (; frames < 120 && engine::SceneManager::GetActiveScene()->name() == "Loading"; ++frames) {
        // Text and bar are recorded before each step, so once the scene has changed they still
        // hold the last state seen in the boot scene.
        if (StartLoading* live = Loading()) {
            lastMessage = Message();
            lastBar = live->Bar();
        }
        StepFrames(1);
    }
    game::EventManager::OnUserActionsEvent.Unsubscribe(handler);
    EXPECT_EQ(lastMessage, "Almost ready…");
    EXPECT_GE(lastBar, 0.98f);
    // Ten steps of 0.01 at 50 ms each last half a second, about 30 frames; far fewer would mean
    // that the bar had jumped to the end.
    EXPECT_GE(frames, 25);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainScene");
    EXPECT_EQ(logins, 1);
}

}  // namespace
