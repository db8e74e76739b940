// The VIP screen as the home shows it, reached from its tab: the showcase turns to the tier the screen
// previews (at the opening, from the tier cards and from the frames, following the last choice made
// during a rotation), and the daily coins' badge clears only once their presentation ended.
#include "game/Audio/Audio.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/ShowRewardsView.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Gifts/EventDataNoti.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Store/QueensPlayer.h"
#include "game/Store/VipStoreLayer.h"
#include "game/Home/HomeShell.h"
#include "game/Home/HomeTabBtn.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Runs the home shell with its real tabs and layers, opens the VIP screen by pressing its tab, and
// drives it through its own buttons. SetUp clears the shared static state, loads locale and
// config, and registers the scene; the scene itself is built only when OpenVipTab loads it. The
// tests therefore set the held VIP tier first, open the tab, then step time so that rotations and
// popups can play out before they check the result.
class VipShowcaseTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        RewardPresentation::Reset();
        GameCommonController::ResetForTests();
        UserAssetsManager::Instance().ResetCacheForTests();
        PagesServices::Reset();
        InstallHomeServices();
        LocaleManager::Reset();
        LocaleManager::Initialize();
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
        auto task = AppConfig::Data().GameCommonConfig.InitializeAsync(std::nullopt);  // the built-in file
        // The config task completes while the runtime is pumped, so SetUp waits here before the
        // assets controller starts. A failed assertion leaves SetUp at once, and the test body is
        // then not run.
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        UserAssetsController::Init();
        // The builder fills parts_ and pages_ when the scene loads, so both are unusable until
        // OpenVipTab has run.
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = BuildHomeShell(canvas->transform());
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
        });
    }
    void TearDown() override {
        PagesServices::Reset();
        RewardPresentation::Reset();
        GameCommonController::ResetForTests();
        UserAssetsManager::Instance().ResetCacheForTests();
        LocaleManager::Reset();
        // The time scale is global; it goes back to 1 so that a test ending in a slowed or paused
        // state can't affect the stepping of the next.
        engine::Time::SetTimeScale(1);
        RuntimeTest::TearDown();
    }
    // The home, then a tap on its VIP tab: the VIP screen the tab holds.
    VipStoreLayer* OpenVipTab() {
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
        EventDataNoti::Instance();  // opens the rewards popup, as at the home
        for (HomeTabBtn* b : engine::GameObject::FindObjectsOfType<HomeTabBtn>())
            if (b->Name == HomeTabName::VIPPanel) b->button()->Press();
        StepFrames(2);
        engine::Transform* tab = parts_.tabs->transform()->Find("VipTabView");
        // A tab that is missing or still hidden gives null, so the callers' null check also
        // catches a tab press that had no effect.
        if (!tab || !tab->gameObject()->activeInHierarchy()) return nullptr;
        return tab->gameObject()->GetComponentInChildren<VipStoreLayer>();
    }
    // Levels other than 1 and 3 fall through to if02, so a wrong level is not reported here.
    static ImageFrame* FrameOf(QueensPlayer* q, int level) {
        return level == 1 ? q->if01.get() : level == 3 ? q->if03.get() : q->if02.get();
    }
    static engine::Button* FrameButton(QueensPlayer* q, int level) {
        return FrameOf(q, level)->gameObject()->GetComponent<engine::Button>();
    }
    // Here the fallback is the permanent card: 1 gives seven days, 2 thirty days, and anything
    // else permanent.
    static engine::Button* TierCard(VipStoreLayer* vip, int level) {
        VipTierButton* card = level == 1   ? vip->sevenDaysVipButton.get()
                              : level == 2 ? vip->thirtyDaysVipButton.get()
                                           : vip->permanentVipButton.get();
        return card->gameObject()->GetComponent<engine::Button>();
    }
    static int Badge() {
        return HongdianManager::Instance().GetHongdianCount(
            HongdianKeyController::GetFunctionIconKey(FunctionEnum::VipIcon));
    }

    HomeShellParts parts_;
    Pages* pages_ = nullptr;
};

TEST_F(VipShowcaseTest, TheShowcaseTurnsToThePreviewedTierFromTheOpeningTheCardsAndTheFrames) {
    // The held tier is set before the screen opens, because the opening preview is expected to
    // follow it.
    UserAssetsController::UpdateUserAssetsServiceDatas(ServiceType::VIP, 1);
    VipStoreLayer* vip = OpenVipTab();
    ASSERT_NE(vip, nullptr);
    QueensPlayer* queens = vip->queensPlayer.get();
    ASSERT_NE(queens, nullptr);
    // Long enough for one rotation to end; the loop below confirms this by checking isAnimating
    // after the same wait.
    StepSeconds(0.6);
    EXPECT_EQ(vip->selectedVip, 1) << "the held tier is previewed";
    EXPECT_EQ(queens->Middle(), FrameOf(queens, 1)) << "and its frame is in the middle";
    EXPECT_FLOAT_EQ(queens->Middle()->transform()->localScale().x, QueensPlayer::CURRENT_SCALE);

    // Each tier card brings its frame; a middle card's own frame stays.
    for (int level : {3, 2, 2, 1}) {
        SCOPED_TRACE(level);
        TierCard(vip, level)->Press();
        StepSeconds(0.6);
        EXPECT_EQ(vip->selectedVip, level);
        EXPECT_EQ(queens->Middle(), FrameOf(queens, level));
        EXPECT_FALSE(queens->isAnimating);
    }

    // Cards tapped during a rotation: the showcase ends on the last tier chosen.
    TierCard(vip, 3)->Press();
    StepSeconds(0.1);
    // Makes sure the next two taps really land during the rotation; had it already ended, they
    // would test nothing new.
    ASSERT_TRUE(queens->isAnimating);
    TierCard(vip, 2)->Press();
    TierCard(vip, 1)->Press();
    // Leaves time for the running rotation to 3 and for the turn that follows it. Ending on 1
    // shows that the later taps were kept: ignoring them would leave 3 in the middle, and stopping
    // at the first of them would leave 2.
    StepSeconds(1.6);
    EXPECT_EQ(vip->selectedVip, 1);
    EXPECT_EQ(queens->Middle(), FrameOf(queens, 1));
    EXPECT_TRUE(vip->sevenDaysVipButton->selected);

    // A side frame previews its tier, its card selected.
    FrameButton(queens, 3)->Press();
    StepSeconds(0.6);
    EXPECT_EQ(vip->selectedVip, 3);
    EXPECT_TRUE(vip->permanentVipButton->selected);
    EXPECT_EQ(queens->Middle(), FrameOf(queens, 3));
    EXPECT_FALSE(vip->chaimButton->gameObject()->activeSelf()) << "tier 3 is above the one held";

    // Away to the home and back: the screen opens on the held tier again.
    parts_.tabs->ShowTab(HomeTabName::MainPanel);
    // Tier 3 was previewed on leaving, so finding tier 1 afterwards shows that reopening resets
    // the preview. The same vip pointer is used again, so the screen object has to survive the tab
    // switch.
    StepFrames(2);
    for (HomeTabBtn* b : engine::GameObject::FindObjectsOfType<HomeTabBtn>())
        if (b->Name == HomeTabName::VIPPanel) b->button()->Press();
    StepSeconds(0.6);
    EXPECT_EQ(vip->selectedVip, 1);
    EXPECT_EQ(queens->Middle(), FrameOf(queens, 1));
}

TEST_F(VipShowcaseTest, TheDailyCoinsBadgeClearsOnceTheirPresentationEnded) {
    UserAssetsController::UpdateUserAssetsServiceDatas(ServiceType::VIP, 1);
    VipStoreLayer* vip = OpenVipTab();
    ASSERT_NE(vip, nullptr);
    // The badge is set by hand once the screen is open, so the count starts from a known 1
    // whatever the opening did to it.
    HongdianManager::Instance().SetHongdianCount(
        HongdianKeyController::GetFunctionIconKey(FunctionEnum::VipIcon), 1);
    ASSERT_TRUE(vip->chaimButton->interactable());
    // Full red is the reference for the unlocked look; after the claim the same channel must have
    // dropped below 1.
    EXPECT_EQ(vip->chaimButton->targetGraphic()->color().r, 1.0f);
    // Read before the press, because the coins are expected as soon as the popup shows, not when
    // it closes: a balance of 50 would already read 150 while the badge still counts 1.
    const int coins = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN);
    vip->chaimButton->Press();
    StepFrames(2);
    ASSERT_TRUE(pages_->IsLayerActive(LAYERS::ShowRewardsView)) << "the coins' popup";
    EXPECT_EQ(Badge(), 1) << "the badge waits for the presentation";
    EXPECT_FALSE(vip->chaimButton->interactable()) << "claimed: the button stands still at once";
    EXPECT_LT(vip->chaimButton->targetGraphic()->color().r, 1.0f) << "and looks locked";
    EXPECT_EQ(UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN), coins + 100);

    // The popup's object is looked up by its layer name, which works only once the layer is up, as
    // asserted above.
    auto* popup = engine::GameObject::Find(std::string(LayerName(LAYERS::ShowRewardsView)))
                      ->GetComponent<ShowRewardsView>();
    StepSeconds(1.0);  // the cells pop in
    // Checked again with the cells shown: the badge must wait for the claim press, not merely for
    // the popup to appear.
    EXPECT_EQ(Badge(), 1);
    popup->ClaimBtn->Press();
    // Covers what is left of the presentation after the press; only then may the badge be 0 and
    // the layer closed.
    StepSeconds(3.0);
    EXPECT_EQ(Badge(), 0) << "gone with the presentation";
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::ShowRewardsView));
    // The end of the presentation must not unlock the button again, as the day's coins stay
    // claimed.
    EXPECT_FALSE(vip->chaimButton->interactable());
}

}  // namespace
}  // namespace game
