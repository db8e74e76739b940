// The gift-level pages as their openers show them: the home's Hard warning (52) and the level's
// not-enough fail page (51): warning then options, the timers pause of the fail page, the start
// control bound to skip the warning, what the tutorial hears, and giving up.
#include "game/Core/EventManager.h"
#include "game/Gifts/ElementLevelPages.h"
#include "game/Gifts/ElementLevelWarning.h"
#include "game/ImagePacks/ImagePackGameStartGameBtnView.h"
#include "game/Level/Panels/AnimBrokenHeart.h"
#include "game/Level/Panels/ElementLevelPanelOptions.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Onboarding/OnboardingGrowth.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/OnboardingFakes.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

class ElementLevelPagesTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameplayPause::Reset();
        OnboardingGrowth::Reset();
        OnboardingFailureGrowth::Reset();
        LocaleManager::Reset();
        LocaleManager::Initialize();
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
    }
    void TearDown() override {
        EventManager::OnGameOver.Clear();
        GameplayPause::Reset();
        OnboardingGrowth::Reset();
        OnboardingFailureGrowth::Reset();
        LocaleManager::Reset();
        RuntimeTest::TearDown();
    }
    // The home's layer manager with its screens, or the level's with the fail page.
    void Load(const std::string& scene) {
        engine::SceneManager::RegisterScene(scene, [this, scene](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
            pages_ = BuildPagesRoot(canvas->transform());
            if (scene == "MainScene") {
                BuildScreenCards(pages_);
            } else {
                engine::Transform* screen = pages_->transform()->Find("ElementLevelNotEnoughFail");
                BuildElementLevelNotEnoughFail(screen);
                screen->gameObject()->SetActive(false);
            }
        });
        engine::SceneManager::LoadScene(scene);
        StepFrames(2);
    }
    ElementLevelWarning* Open(LAYERS lay, const std::string& pack) {
        pages_->Open(lay, true, true, {}, [pack](engine::Transform* screen) {
            screen->gameObject()->GetComponent<ElementLevelWarning>()->InitUI(pack);
        });
        StepFrames(1);
        return pages_->transform()
            ->Find(std::string(LayerName(lay)))
            ->gameObject()
            ->GetComponent<ElementLevelWarning>();
    }
    static ElementLevelPanelOptions* Options(ElementLevelWarning* page) {
        return page->optionsPanel->GetComponent<ElementLevelPanelOptions>();
    }
    Pages* pages_ = nullptr;
};

TEST_F(ElementLevelPagesTest, TheHardWarningShowsItsOptionsAfterASecondAndPausesNothing) {
    Load("MainScene");
    ElementLevelWarning* page = Open(LAYERS::ElementLevelMaybeLowWarning, "P");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetLayerType(), LAYERS::ElementLevelMaybeLowWarning);
    EXPECT_TRUE(page->warningPanel->activeSelf());
    EXPECT_FALSE(page->optionsPanel->activeSelf());
    EXPECT_FALSE(GameplayPause::TimersPaused()) << "the home's warning pauses nothing";
    EXPECT_EQ(page->startGameBtn->PackageId(), "P");
    EXPECT_TRUE(page->startGameBtn->isSkipTipShow) << "starting from the page never warns again";
    EXPECT_EQ(OnboardingGrowth::LastOpenedPack(), "P");

    StepSeconds(1.1);
    EXPECT_FALSE(page->optionsPanel->activeSelf());
    StepSeconds(0.15);
    EXPECT_FALSE(page->warningPanel->activeSelf());
    EXPECT_TRUE(page->optionsPanel->activeSelf());
    EXPECT_FALSE(Options(page)->IsPresentationReady());

    // Closed during the intro, the options are not ready; opened again, the page starts over.
    pages_->Hide(LAYERS::ElementLevelMaybeLowWarning, true);
    StepSeconds(6);
    EXPECT_FALSE(Options(page)->IsPresentationReady());
    page = Open(LAYERS::ElementLevelMaybeLowWarning, "P");
    EXPECT_TRUE(page->warningPanel->activeSelf());
    StepSeconds(1.3 + ElementLevelPanelOptions::kIntroSeconds + 0.2);
    EXPECT_TRUE(Options(page)->IsPresentationReady());
}

TEST_F(ElementLevelPagesTest, TheFailPageHoldsTheTimersUntilClosedAndOffersGivingUp) {
    Load("GameScene");
    testing_support::CompleteGrowthLesson();  // the page is the failure-growth lesson's window after it
    ElementLevelWarning* page = Open(LAYERS::ElementLevelNotEnoughFail, "P");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(GameplayPause::TimersPaused());
    EXPECT_EQ(OnboardingFailureGrowth::Window(), page);
    EXPECT_TRUE(OnboardingFailureGrowth::IsWindowActive());
    StepSeconds(1.3);
    // In the level the heart neither shakes nor fades, and the buttons are not held back.
    auto* heart = page->optionsPanel->GetComponentInChildren<AnimBrokenHeart>(true);
    ASSERT_NE(heart, nullptr);
    EXPECT_FLOAT_EQ(heart->gameObject()->GetComponent<engine::Image>()->color().a, 1.0f);
    EXPECT_TRUE(heart->buttons->gameObject()->activeSelf());

    StepSeconds(ElementLevelPanelOptions::kIntroSeconds);
    // Over the fail page the start control offers to try again (pack "P" has no configured role, so
    // its own control is locked and shows no hint: the choice is read from the open screens).
    EXPECT_EQ(ImagePackGameStartGameBtnView::HintFor(pages_, Difficulty::Normal).key, "TryAgain");
    std::vector<bool> overs;
    EventManager::OnGameOver.Subscribe([&overs](bool isFinal) { overs.push_back(isFinal); });
    engine::Transform* giveUp = page->optionsPanel->transform()->Find("[Buttons]/Row/GiveUp");
    ASSERT_NE(giveUp, nullptr);
    giveUp->gameObject()->GetComponent<engine::Button>()->Press();
    StepSeconds(0.6);
    EXPECT_EQ(overs, std::vector<bool>{true});
    EXPECT_FALSE(page->gameObject()->activeSelf());
    EXPECT_FALSE(GameplayPause::TimersPaused()) << "released when the page closed";
    EXPECT_FALSE(OnboardingFailureGrowth::IsWindowActive());
}

}  // namespace
}  // namespace game
