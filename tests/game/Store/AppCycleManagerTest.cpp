// The life-cycle watcher: unhandled exceptions reported only from 2 s on, from the engine's notice
// (a component hook here); pauses logged as Logout only once the configuration is ready; the quit's
// Logout and closing session.
#include "game/Store/AppCycleManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/LiveFeatures/UserActionsManager.h"
#include "game/Store/GamePlayActionBIManager.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "platform/analytics/AnalyticsService.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace game {
namespace {

// Fails in its update once told to, as a faulty feature would.
class Faulty : public engine::ComponentBase<Faulty> {
  public:
    bool fail = false;
    void Update() override {
        if (!fail) return;
        fail = false;
        throw std::runtime_error("the gift fell through the box");
    }
};

class AppCycleManagerTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        platform::AnalyticsService::Reset();
        GameCommonController::ResetForTests();
        UserActionsManager::Instance().ResetForTests();
        AppConfig::Manager().MarkNotReadyForTesting();
        engine::Application::NotifyPause(false);  // as an earlier test may have left it
        manager_ = AppCycleManager::CreateAtBoot();
        StepFrames(1);
    }
    void TearDown() override {
        engine::Application::NotifyPause(false);
        AppConfig::Manager().MarkNotReadyForTesting();
        RuntimeTest::TearDown();
    }

    int Published(const std::string& code) const {
        int n = 0;
        for (const auto& e : platform::AnalyticsService::TrackedEvents())
            n += e.name == "LogError" && e.properties.value("code", "") == code;
        return n;
    }
    static std::vector<UserActionsModel> Logouts() {
        return UserActionsController::GetUserActionsRecords(UserActionsType::Logout, "", StatsWay::All, {},
                                                            {}, 0);
    }

    AppCycleManager* manager_ = nullptr;
};

TEST_F(AppCycleManagerTest, AnExceptionIsPublishedOnlyFromTwoSecondsOn) {
    Faulty* faulty = engine::GameObject::Create("Faulty")->AddComponent<Faulty>();
    faulty->fail = true;
    StepFrames(2);
    EXPECT_EQ(Published("UnhandledException"), 0);
    EXPECT_FALSE(manager_->ShouldReportException("", ""));

    StepSeconds(2.0);
    EXPECT_TRUE(manager_->ShouldReportException("", ""));
    faulty->fail = true;
    StepFrames(2);
    ASSERT_EQ(Published("UnhandledException"), 1);
    const auto error = platform::AnalyticsService::TrackedEvents().back().properties;
    EXPECT_NE(error.at("error").get<std::string>().find("the gift fell through the box"), std::string::npos);
    EXPECT_EQ(log_->Count("UnhandledException: ", engine::LogLevel::Error), 1);

    engine::Application::NotifyUnhandledException(nullptr);  // a notice without an exception
    EXPECT_EQ(platform::AnalyticsService::TrackedEvents().back().properties.at("error"), "null");
    // The log stream is not wired; the handler itself still reports when called.
    manager_->OnLogMessageReceived("c", "", true);
    EXPECT_EQ(Published("logMessageReceivedException"), 1);
}

TEST_F(AppCycleManagerTest, APauseBeforeTheConfigurationIsReadyOnlyLogsAndAfterItLogsOut) {
    engine::Application::NotifyPause(true);
    EXPECT_EQ(log_->Count("[AppCycleManager] Ignoring pause before configuration is ready."), 1);
    EXPECT_TRUE(Logouts().empty());
    engine::Application::NotifyPause(false);
    EXPECT_EQ(log_->Count("Application resumed from background.", engine::LogLevel::Warning), 1);

    AppConfig::Manager().MarkReadyForTesting();
    engine::Application::NotifyPause(true);
    engine::Application::NotifyPause(false);
    engine::Application::NotifyPause(true);
    ASSERT_EQ(Logouts().size(), 2u);
    EXPECT_EQ(Logouts()[0].Key, "Pause");
    EXPECT_EQ(Logouts()[0].KeyValue, "");
}

TEST_F(AppCycleManagerTest, QuittingLogsOutAndClosesTheSession) {
    GamePlayActionBIManager::Instance()->StartGameSession();
    engine::Application::NotifyQuitting();
    ASSERT_EQ(Logouts().size(), 1u);  // no readiness check on quit
    EXPECT_EQ(Logouts()[0].Key, "Quit");
    EXPECT_EQ(log_->Count("Application quitting..."), 1);
    const auto last = platform::AnalyticsService::TrackedEvents().back();
    EXPECT_EQ(last.name, "GameSessionEvent");
    EXPECT_EQ(last.properties.at("exit_reason"), "OnApplicationQuit");
    EXPECT_TRUE(last.properties.contains("session_end_date"));
    EXPECT_EQ(GamePlayActionBIManager::Instance()->CurrentSession(), nullptr);
}

}  // namespace
}  // namespace game
