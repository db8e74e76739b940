// The sign-in day cell and the older scene components: the find items, the score panels and the older
// menu scene with its settings panel.
#include "game/Home/MainMenu.h"
#include "game/Level/Panels/OlderLevelModes.h"
#include "game/LiveFeatures/RewardSignInUnit.h"
#include "game/Home/SetPanel.h"

#include "game/Audio/BgmManager.h"
#include "game/Core/EventManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Level/Gifts/Object.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

// The find item and the score panels are added to an object that is switched off, given their
// fields, and only then switched on, so what they do on being enabled finds its labels and numbers
// in place.
class OlderScenesTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        canvas_ = engine::UIFactory::CreateCanvas("Canvas");
    }
    // A tapped gift of that kind, as the level announces it.
    void Tap(int id) {
        // No click is simulated: the gift is a bare object carrying an id, and the event is raised
        // directly. The effect on labels and counters is there when Tap returns.
        engine::GameObject* go = engine::GameObject::Create("Gift");
        auto* gift = go->AddComponent<Object>();
        gift->id = id;
        EventManager::SafeInvoke(EventManager::OnObjectClicked, gift, "ObjectClicked");
    }
    engine::Canvas* canvas_ = nullptr;
};

TEST_F(OlderScenesTest, TheSignInDayCellsBadgeKeyNamesItsDay) {
    engine::GameObject* go = engine::GameObject::Create("Day3", canvas_->transform());
    go->SetActive(false);
    auto* cell = go->AddComponent<RewardSignInUnit>();
    cell->Day = 3;
    engine::GameObject* badge = engine::GameObject::Create("RedDot", go->transform());
    cell->redDotPoint = badge;
    EXPECT_EQ(cell->Key(), "RewardSignIn_3");
    EXPECT_EQ(cell->RedDotObj(), badge);
}

TEST_F(OlderScenesTest, AFindItemCountsBelowZeroAndCompletesOnceAtZero) {
    engine::GameObject* go = engine::GameObject::Create("Find", canvas_->transform());
    go->SetActive(false);
    auto* item = go->AddComponent<FindUIitem>();
    item->id = 1001;
    // Two matching taps bring this to zero; the third one below takes it to -1, as 2 - 3.
    item->nums = 2;
    item->UIImage = engine::UIFactory::CreateImage("Picture", go->transform(), "", {80, 80});
    item->completeImage = engine::UIFactory::CreateImage("Done", go->transform(), "UI/Check", {80, 80});
    item->numtext = engine::UIFactory::CreateLabel(go->transform(), "", 30, engine::Color::white());
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(item->numtext->text(), "2");
    EXPECT_FALSE(item->completeImage->gameObject()->activeSelf());
    EXPECT_NE(item->UIImage->sprite(), nullptr) << "the gift's picture from the atlas";
    Tap(1002);  // another kind
    EXPECT_EQ(item->numtext->text(), "2");
    Tap(1001);
    Tap(1001);
    // Completion is known as soon as the second tap returns, before a frame passes; the picture
    // changes follow over time.
    EXPECT_TRUE(item->completed());
    StepSeconds(0.6);
    // By 0.6 seconds the number has given way to the check mark, whose fill then has until 1.2
    // seconds to reach 1.
    EXPECT_FALSE(item->numtext->gameObject()->activeSelf());
    EXPECT_TRUE(item->completeImage->gameObject()->activeSelf());
    StepSeconds(0.6);
    EXPECT_NEAR(item->completeImage->fillAmount(), 1.0f, 1e-3f);
    // A completed item still listens: the count goes on falling and is written to the label,
    // though the label is hidden by now.
    Tap(1001);
    EXPECT_EQ(item->numtext->text(), "-1");
    EXPECT_EQ(item->nums, -1);
}

TEST_F(OlderScenesTest, DisablingABoomPanelStopsTheLevelMusicAndTapsRaiseItsScore) {
    UserGameDataController::GetUserGameData()->isAudioOn = true;
    BgmManager* bgm = nullptr;
    {
        engine::ConstructionScope scope;
        bgm = engine::GameObject::Create("BgmManager")->AddComponent<BgmManager>();
        bgm->GameSceneBgmClips = {
            engine::AudioClip::Create("level", 1, 8000, std::vector<std::int16_t>(8000, 1))};
    }
    StepFrames(1);
    // Both kinds run through the same checks by way of a BoomPanel pointer. The second pass also
    // finds the music stopped by the first and expects the new panel to start it again.
    for (bool convey : {false, true}) {
        SCOPED_TRACE(convey ? "convey" : "boom");
        engine::GameObject* go = engine::GameObject::Create("Score", canvas_->transform());
        go->SetActive(false);
        BoomPanel* panel = convey ? go->AddComponent<ConveryPanel>() : go->AddComponent<BoomPanel>();
        // Each tap adds this whatever the gift's id: 1001 and 1003 give 5 + 5 = 10.
        panel->increaseScore = 5;
        panel->scoretext = engine::UIFactory::CreateLabel(go->transform(), "", 30, engine::Color::white());
        go->SetActive(true);
        // No frame is stepped after switching the panel on, so the label must be filled during the
        // activation itself.
        EXPECT_EQ(panel->scoretext->text(), "Score:0");
        EXPECT_TRUE(bgm->bgmSource->isPlaying());
        Tap(1001);
        Tap(1003);
        EXPECT_EQ(panel->scoretext->text(), "Score:10");
        go->SetActive(false);
        EXPECT_FALSE(bgm->bgmSource->isPlaying()) << "the music stops with the panel";
        // A panel that is off no longer hears taps, so the score stays at 10 instead of going to
        // 15.
        Tap(1001);
        EXPECT_EQ(panel->score, 10);
    }
}

TEST_F(OlderScenesTest, TheOlderMenuSceneOpensItsSettingsPanelWhichOnlyCloses) {
    MainMenu::Register();
    engine::SceneManager::LoadScene(MainMenu::SceneName);
    StepFrames(2);
    engine::GameObject* root = engine::GameObject::Find("MainMenu");
    ASSERT_NE(root, nullptr);
    auto* menu = root->GetComponent<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->FunctionPanel->activeSelf());
    ASSERT_NE(menu->numbers(), nullptr);
    EXPECT_EQ(menu->numbers()->spriteCount(), 30) << "the \"BlackNums\" atlas";
    menu->Setbtn->onClick().Invoke();
    ASSERT_TRUE(menu->SetPanel->activeSelf());
    auto* settings = menu->SetPanel->GetComponent<SetPanel>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isMainMenu);
    // With isMainMenu set the return button only hides the panel; the scene name checked below
    // shows that it loads nothing.
    settings->Returnbtn->onClick().Invoke();
    StepFrames(1);
    EXPECT_FALSE(menu->SetPanel->activeSelf());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), MainMenu::SceneName) << "the menu stays";
    StepSeconds(2.0);
    // The pulse changes the scale over time, so the check asks for more than the resting 1 and not
    // for an exact size.
    EXPECT_GT(menu->startrect->localScale().x, 1.0f) << "the start button pulses";
}

}  // namespace
}  // namespace game
