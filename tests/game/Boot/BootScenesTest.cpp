// "MainScene": the boot's canvas and background, with the home the home installs over them; without one
// the scene still opens and says why it is bare.
#include "game/Boot/BootScenes.h"
#include "game/Home/Home.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/HomeRoot.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace {

// The installed home is static state shared by the whole test program. SetUp takes it out and
// keeps what was there, so each test starts with none, and TearDown puts it back for later tests.
class BootScenesTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        game::BootScenes::Register();
        // The setter returns the previous content, which is the only copy kept for TearDown.
        installed_ = game::BootScenes::SetMainSceneContent(nullptr);
    }
    void TearDown() override {
        game::BootScenes::SetMainSceneContent(installed_);
        RuntimeTest::TearDown();
    }
    void LoadMainScene() {
        engine::SceneManager::LoadScene("MainScene");
        // Two frames let the load finish and the new scene's objects start before anything is
        // looked up.
        StepFrames(2);
    }

    game::BootScenes::MainSceneContent installed_ = nullptr;
};

TEST_F(BootScenesTest, MainSceneBuildsTheHomeTheHomeInstalled) {
    game::InstallHomeScenes();
    LoadMainScene();
    ASSERT_NE(game::Home::Instance(), nullptr);
    EXPECT_NE(game::Pages::Instance(), nullptr) << "the screens over the shell";
    EXPECT_NE(engine::GameObject::Find("Background"), nullptr);
    // Counts every line with this prefix, so the complaint about a missing home is ruled out too.
    EXPECT_EQ(log_->Count("[BootScenes]"), 0);
    EXPECT_TRUE(log_->Contains("[MainScene] scene ready"));
}

TEST_F(BootScenesTest, MainSceneWithoutAHomeInstalledSaysSoAndShowsItsBackground) {
    LoadMainScene();
    EXPECT_EQ(engine::GameObject::FindObjectOfType<game::HomeRoot>(true), nullptr);
    EXPECT_EQ(game::Pages::Instance(), nullptr);
    EXPECT_NE(engine::GameObject::Find("Background"), nullptr);
    // The missing home is reported once as an error, yet the scene still reaches its ready line.
    EXPECT_EQ(log_->Count("[BootScenes] no home installed", engine::LogLevel::Error), 1);
    EXPECT_TRUE(log_->Contains("[MainScene] scene ready"));
}

}  // namespace
