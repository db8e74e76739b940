// Every store the level can lead to, opened from its real trigger: a titled card whose close control
// returns to the screen below; once the screens below are gone too, play takes taps again and the
// clock runs, and it stood while they showed.
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "game/Level/Dock/Clock.h"
#include "game/Level/LuckyStar/AngelStarManager.h"
#include "game/Level/LuckyStar/AngelStarView.h"
#include "game/Level/Panels/AdsInGame.h"
#include "game/Level/Panels/FinallyGameoverPanel.h"
#include "game/Level/Panels/GameoverPanel.h"
#include "game/Level/Panels/PurchasePanel.h"
#include "game/Economy/ShowRewardsView.h"
#include "game/Gifts/EventDataNoti.h"
#include "game/Onboarding/GameplayPause.h"
#include "game/Store/StoreTabPanel.h"
#include "game/Store/StoreTabViewGroup.h"
#include "game/Store/ToStoreAlertPanel.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using level_panels_testing::LevelPanelsTest;

// Opens stores and popups over a running level and checks that closing them gives play back. A
// LayerCase carries a trigger that starts the level and leads to the layer, the screens expected
// under it and the way out of those; one parameterised test walks through it. The case lambdas
// stand outside the fixture, so the class republishes the protected helpers it inherits. An
// assertion that fails inside a helper ends that helper only, so the tests look at HasFatalFailure
// after the trigger and before they read the screens.
class LevelLayersTest : public LevelPanelsTest {
  public:
    using LevelPanelsTest::Layers;
    using LevelPanelsTest::Open;
    using LevelPanelsTest::SetCoins;
    using LevelPanelsTest::SetEnergy;
    using LevelPanelsTest::Start;
    using LevelPanelsTest::Step;
    using LevelPanelsTest::StepSeconds;

    // Public way to the inherited Screen lookup for the case lambdas. Answers null when the layer
    // has no screen yet or its root object lacks the component T.
    template <class T>
    static T* ScreenOf(LAYERS lay) {
        return Screen<T>(lay);
    }
    // Stricter than the fixture's Click: the button must also be interactable and active in the
    // hierarchy, so a press the player could not make fails the test. A null button is reported as
    // a failure too, which lets CloseControlOf hand over its result unchecked.
    static void Press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable() && button->gameObject()->activeInHierarchy()) << button->name();
        button->onClick().Invoke();
    }
    // Only lowers the balance: asking for more gems than the player holds changes nothing.
    static void SetGems(int gems) {
        const int now = UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM);
        if (now > gems)
            UserAssetsController::UseUserAssetsCurrencyDatas(CURRENCY::GEM, now - gems, UseRewardWay::NONE);
    }
    // Answers -1 when the dock or its clock is missing. Two such answers compare equal, so the
    // "clock stands" checks alone would pass without a clock; the last check of the case test,
    // which wants the time to fall, would then fail on -1 against -1.
    static float ClockTime() {
        const Inventory* dock = Inventory::Existing();
        const Clock* clock = dock ? dock->clock.get() : nullptr;
        return clock ? clock->remainingTime : -1.0f;
    }
    // Null when the screen or its close control is missing at this path; Press turns that into a
    // test failure.
    static engine::Button* CloseControlOf(LAYERS lay) {
        engine::Transform* screen = Layers().transform()->Find(std::string(LayerName(lay)));
        engine::Transform* close = screen ? screen->Find("[PageObject]/CloseButton") : nullptr;
        return close ? close->GetComponent<engine::Button>() : nullptr;
    }
    // A missing screen, title or text component gives the same empty string as a blank title, so
    // the caller's check for a non-empty title covers them all.
    static std::string TitleOf(LAYERS lay) {
        engine::Transform* screen = Layers().transform()->Find(std::string(LayerName(lay)));
        engine::Transform* title = screen ? screen->Find("[PageObject]/Card/Header/Title") : nullptr;
        engine::Text* text = title ? title->GetComponentInChildren<engine::Text>() : nullptr;
        return text ? text->text() : std::string();
    }

    // The lucky star visits with no free use left and the player short of gems: its purchase opens the
    // gem store over the offer.
    void LuckyStarShortOfGems() {
        Start("P001");
        AngelStarManager* star = Hud().AngelStar.get();
        ASSERT_NE(star, nullptr);
        // Free uses and gems are both taken away before the visit is set pending, so that the
        // purchase can be paid neither way and has to lead to the gem store.
        star->Config.DailyFreeUses = 0;
        SetGems(0);
        star->State = OfferState::Pending;
        // Steps until the visitor arrives, for at most 600 passes; the assertion below tells an
        // arrival from a visit that never came.
        for (int frame = 0; frame < 10 * 60 && star->State != OfferState::Visiting; ++frame) Step();
        ASSERT_EQ(star->State, OfferState::Visiting);
        Press(star->View->VisitorButton.get());
        // The offer is not expected at once after the tap; 0.6 seconds pass before the state is
        // read.
        StepSeconds(0.6);
        ASSERT_EQ(star->State, OfferState::Offer);
        Press(star->View->PurchaseButton.get());
        Step(2);
        EXPECT_EQ(star->State, OfferState::Shopping);
    }
    // The store closed back to the offer; the player closes the offer.
    void LuckyStarBackToPlay() {
        // Expects the store to be closed already, with the star back from Shopping to Offer.
        // Closing the offer must also release the star's own hold on the gameplay pause, or the
        // clock would stay stopped.
        AngelStarManager* star = Hud().AngelStar.get();
        EXPECT_EQ(star->State, OfferState::Offer);
        Press(star->View->CloseButton.get());
        StepSeconds(1.0);
        EXPECT_FALSE(star->OwnsGameplayPause());
    }
    // Starts the level with edited revive limits in the item rule whose Key is 1 and opens the
    // gameover panel. The advert limit is zero in both uses, so the arguments choose the way to
    // revive: (0, 2) leaves the VIP one, (3, 0) the coin one.
    void StartWithReviveLimits(int coin, int vip) {
        Start("Guide", [=](nlohmann::json& common) {
            for (auto& rule : common["ItemRule"])
                if (rule["Key"] == 1) {
                    rule["LimitInReviveWithCoin"] = coin;
                    rule["LimitInReviveWithAd"] = 0;
                    rule["LimitInReviveWithVip"] = vip;
                }
        });
        Open(LAYERS::GameoverPanel);
    }
};

// One way from play to a layer. The trigger gets the running test as an argument because the cases
// are built before any fixture object exists.
struct LayerCase {
    const char* name;
    LAYERS layer;
    std::vector<LAYERS> below;  // the screens left under it
    // Decides whether the clock must still stand after the layer has closed; when false, the test
    // makes no claim about it at that point.
    bool belowHoldsClock;       // the screen below (or the lucky star's offer) stops the clock itself
    std::function<void(LevelLayersTest&)> trigger;
    // May be left empty; the test then hides the screens below by itself.
    std::function<void(LevelLayersTest&)> backToPlay;  // the player's own way out of what is below
};

class LevelLayerCaseTest : public LevelLayersTest, public ::testing::WithParamInterface<LayerCase> {};

// Checks in three stages: the layer shows and the clock stands, the layer closes onto the screens
// below, and those go away so that play resumes.
TEST_P(LevelLayerCaseTest, TheLayerClosesBackToTheScreenBelowAndThenToPlay) {
    const LayerCase& c = GetParam();
    c.trigger(*this);
    // A failed assertion inside the trigger returns from the trigger alone, so without this check
    // the test would go on with a layer that was never opened.
    if (HasFatalFailure()) return;
    Step(20);
    ASSERT_TRUE(Shown(c.layer)) << LayerName(c.layer);
    EXPECT_FALSE(TitleOf(c.layer).empty()) << "a titled card";
    for (LAYERS lay : c.below) EXPECT_TRUE(Shown(lay)) << LayerName(lay);
    EXPECT_FALSE(Hud().CanInteractWithGameplay());
    // Read once the layer is up, because the clock may still have run during the trigger and the
    // steps after it.
    const float held = ClockTime();
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(ClockTime(), held) << "the clock stands while the layer shows";

    Press(CloseControlOf(c.layer));
    StepSeconds(0.6);
    EXPECT_FALSE(Shown(c.layer));
    for (LAYERS lay : c.below) EXPECT_TRUE(Shown(lay)) << "still below: " << LayerName(lay);
    if (c.belowHoldsClock) {
        EXPECT_FLOAT_EQ(ClockTime(), held) << "what is below holds the clock";
    }

    if (c.backToPlay) c.backToPlay(*this);
    // Only what still shows is hidden, since the player's way out may have closed it already.
    for (LAYERS lay : c.below)
        if (Shown(lay)) Layers().Hide(lay, true);
    StepSeconds(0.6);
    EXPECT_TRUE(Hud().CanInteractWithGameplay());
    EXPECT_TRUE(Hud().IsGameplayActive()) << "play takes taps again";
    EXPECT_FALSE(GameplayPause::TimersPaused());
    const float running = ClockTime();
    StepSeconds(1.0);
    EXPECT_LT(ClockTime(), running) << "the clock runs again";
}

// The lucky star short of gems opens the level's store on its gems tab, through the store's own tab
// group: reaching it makes no second, empty group.
TEST_F(LevelLayersTest, TheGemStoreOverTheLevelShowsTheGemsTabOfItsOwnTabGroup) {
    LuckyStarShortOfGems();
    if (HasFatalFailure()) return;
    Step(20);
    ASSERT_TRUE(Shown(LAYERS::StorePanel));
    // Looked up by type over all objects and not through the store panel, so that a second group
    // made elsewhere is counted as well.
    const std::vector<StoreTabViewGroup*> groups =
        engine::GameObject::FindObjectsOfType<StoreTabViewGroup>(true);
    ASSERT_EQ(groups.size(), 1u);
    // With no tabs the loop below would check nothing and pass.
    ASSERT_FALSE(groups[0]->storeTabs().empty());
    // Holds both ways: the gems tab must be active and every other tab inactive.
    for (const engine::Ref<StoreTabPanel>& tab : groups[0]->storeTabs())
        EXPECT_EQ(tab->gameObject()->activeSelf(), tab->Name == StoreTabName::GEMS)
            << static_cast<int>(tab->Name);
}

// A prop bought in the level shows what was bought in the rewards popup over the level, which closes back
// to the purchase panel and then to play.
TEST_F(LevelLayersTest, APropBoughtInTheLevelShowsTheRewardsPopupThatClosesBackToPlay) {
    Start();
    EventDataNoti::Instance();  // the boot's listener that opens the popup
    // Set well above zero before the panel opens, since a buyer short of coins is sent to the
    // store alert, as in the PurchaseShortOfCoinsToTheStore case.
    SetCoins(10000);
    Layers().Open(LAYERS::PurchasePanel, true, false, {}, [](engine::Transform* layer) {
        layer->gameObject()->GetComponent<PurchasePanel>()->SetData(PROP::GO1);
    });
    Step(20);
    Press(ScreenOf<PurchasePanel>(LAYERS::PurchasePanel)->currencybtn.get());
    if (HasFatalFailure()) return;
    StepSeconds(1.0);
    ASSERT_TRUE(Shown(LAYERS::ShowRewardsView)) << "the popup of the bought prop";
    auto* popup = ScreenOf<ShowRewardsView>(LAYERS::ShowRewardsView);
    ASSERT_NE(popup, nullptr) << "the level's pages build the rewards popup";
    Press(popup->ClaimBtn.get());
    StepSeconds(1.5);
    EXPECT_FALSE(Shown(LAYERS::ShowRewardsView));
    // The purchase panel may or may not remain after the claim; the test accepts both and clears
    // it before asking whether play is free.
    for (LAYERS lay : {LAYERS::PurchasePanel})
        if (Shown(lay)) Layers().Hide(lay, true);
    StepSeconds(0.6);
    EXPECT_TRUE(Hud().CanInteractWithGameplay());
    EXPECT_TRUE(Hud().IsGameplayActive());
}

// The name of a case becomes the suffix of its test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Triggers, LevelLayerCaseTest,
    ::testing::Values(
        LayerCase{"LuckyStarPurchaseShortOfGems",
                  LAYERS::StorePanel,
                  {},
                  true,
                  [](LevelLayersTest& t) { t.LuckyStarShortOfGems(); },
                  [](LevelLayersTest& t) { t.LuckyStarBackToPlay(); }},
        LayerCase{
            "ReviveVipWithoutThePrivilege",
            LAYERS::VIP,
            {LAYERS::GameoverPanel},
            true,
            [](LevelLayersTest& t) {
                t.StartWithReviveLimits(0, 2);
                t.Press(t.ScreenOf<GameoverPanel>(LAYERS::GameoverPanel)->reviveJINPIAOButtonAddBlock.get());
            },
            {}},
        LayerCase{"ReviveShortOfCoinsToTheStore",
                  LAYERS::StorePanel,
                  {LAYERS::GameoverPanel},
                  true,
                  [](LevelLayersTest& t) {
                      t.StartWithReviveLimits(3, 0);
                      // The coins go after the panel has opened but before the press, so the
                      // revive is allowed by its limit of 3 and fails on the balance alone.
                      t.SetCoins(0);
                      t.Press(
                          t.ScreenOf<GameoverPanel>(LAYERS::GameoverPanel)->reviveCoinButtonAddBlock.get());
                      // The alert needs these steps to appear before its store button can be
                      // pressed. It is not listed among the screens below, so the test does not
                      // ask whether it stays.
                      t.Step(20);
                      t.Press(t.ScreenOf<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel)->storeButton.get());
                  },
                  {}},
        LayerCase{"PurchaseShortOfCoinsToTheStore",
                  LAYERS::StorePanel,
                  {},
                  false,
                  [](LevelLayersTest& t) {
                      t.Start();
                      t.SetCoins(0);
                      t.Layers().Open(LAYERS::PurchasePanel, true, false, {}, [](engine::Transform* layer) {
                          layer->gameObject()->GetComponent<PurchasePanel>()->SetData(PROP::GO1);
                      });
                      t.Step(20);
                      t.Press(t.ScreenOf<PurchasePanel>(LAYERS::PurchasePanel)->currencybtn.get());
                      t.Step(20);
                      t.Press(t.ScreenOf<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel)->storeButton.get());
                  },
                  {}},
        LayerCase{"RetryWithoutEnergy",
                  LAYERS::HEART,
                  {LAYERS::FinallyGameoverPanel},
                  true,
                  [](LevelLayersTest& t) {
                      t.Start();
                      // Emptied before the panel opens, so that the restart button leads to the
                      // energy layer.
                      t.SetEnergy(0);
                      t.Open(LAYERS::FinallyGameoverPanel);
                      t.Press(
                          t.ScreenOf<FinallyGameoverPanel>(LAYERS::FinallyGameoverPanel)->Restartbtn.get());
                  },
                  {}},
        LayerCase{"CountdownNoAdsPackage",
                  LAYERS::BUY_PACKAGE,
                  {LAYERS::COUNTDOWN},
                  false,
                  [](LevelLayersTest& t) {
                      t.Start();
                      LevelPanelsTest::AdvertEligiblePlayer();  // the countdown is for players imposed
                                                                // adverts are for
                      InterstitialAdManager::SetReadyForTests(true);
                      t.Open(LAYERS::COUNTDOWN);
                      t.Press(t.ScreenOf<AdsInGame>(LAYERS::COUNTDOWN)->noADsButton.get());
                  },
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
