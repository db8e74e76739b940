// After a boot every start-up hook of the game is installed: a hook that nothing installs is a
// feature that silently does nothing.
#include "game/Core/AnalyticsDeviceId.h"
#include "game/Core/Cache.h"
#include "game/Core/EventManagerServices.h"
#include "game/GameMain.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class StartupHooksTest : public testing_support::RuntimeTest {
  protected:
    static void Clear() {
        EventManagerServices::Reset();
        PagesServices::Reset();
        AnalyticsDeviceId::SetSource(nullptr);
        Cache::SetCurrentExpSource(nullptr);
    }
    void TearDown() override {
        Clear();
        RuntimeTest::TearDown();
    }
};

TEST_F(StartupHooksTest, TheGamesStartUpInstallsEveryHook) {
    Clear();
    game::Install(GameOptions{});
    // The game's own hooks run before the first scene; an empty scene stands in for "Loading".
    engine::SceneManager::RegisterScene("HookProbe", [](engine::Scene&) {});
    engine::Runtime::Boot("HookProbe");

    EXPECT_TRUE(EventManagerServices::SetupGlobalData);
    EXPECT_TRUE(EventManagerServices::FailedLevel);
    EXPECT_TRUE(PagesServices::PublishPageEvent);
    EXPECT_TRUE(PagesServices::MarkSignInClosed);
    EXPECT_TRUE(PagesServices::IsHomeActive);
    EXPECT_TRUE(PagesServices::ShowShopTab);
    EXPECT_TRUE(AnalyticsDeviceId::HasSource());
    EXPECT_TRUE(Cache::HasCurrentExpSource());
}

}  // namespace
}  // namespace game
