// A runtime with the home scene's layer manager and its screens built (the reward screens with their
// own layouts), the progression notifier listening, the built-in locale tables and the common
// configuration loaded.
#pragma once

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/EventManager.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Gifts/EventDataNoti.h"
#include "game/Gifts/GameCommonController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace reward_testing {

class RewardScreensTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        game::RewardPresentation::Reset();
        game::GameCommonController::ResetForTests();
        game::LocaleManager::Reset();
        game::LocaleManager::Initialize();
        game::LocaleManager::Setup();
        game::LocaleManager::ChangeLocale("en");
        BeforeConfig();
        auto task = game::AppConfig::Data().GameCommonConfig.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        {
            engine::ConstructionScope scope;
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            pages_ = game::BuildPagesRoot(canvas->transform());
            game::BuildScreenCards(pages_);
        }
        game::EventDataNoti::Instance();
        StepFrames(2);  // the layer manager hides its screens when it starts
    }
    void TearDown() override {
        game::EventManager::OnRewardViewComplete.Clear();
        game::RewardPresentation::Reset();
        game::GameCommonController::ResetForTests();
        game::LocaleManager::Reset();
        engine::Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }
    // Runs before the common configuration is loaded (a test's own cached copy goes in here).
    virtual void BeforeConfig() {}
    // Steps frames of 10 ms for `ms` milliseconds.
    void StepMs(int ms) {
        for (int t = 0; t < ms; t += 10) StepFrames(1, 0.01f);
    }
    template <class View>
    View* ScreenView(game::LAYERS lay) {
        engine::GameObject* screen = engine::GameObject::Find(std::string(game::LayerName(lay)));
        return screen ? screen->GetComponent<View>() : nullptr;
    }
    game::Pages* pages_ = nullptr;
};

}  // namespace reward_testing
