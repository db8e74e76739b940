/*
 * Builds the whole home scene afresh for each test, drives it with simulated taps and stepped
 * time, and reads back positions, label texts, active flags, sounds and log lines. The fixture
 * resets the static services first, gives the player the starting assets, subscribes to two events
 * and then loads the scene, whose builder fills in the pointers the tests use. Assets, stored
 * preferences, events and the log are shared between the game code and the tests, so a test can
 * change them directly and watch the screen follow. Many checks fall just before or just after the
 * end of a delay or slide, so the stepped durations add up within a test and changing one shifts
 * the checks after it.
 */
#include "game/Home/HomeShell.h"

#include "game/Audio/Audio.h"
#include "game/Core/EventManager.h"
#include "game/Economy/HeartPanel.h"
#include "game/Economy/NormalRewardModel.h"
#include "game/Economy/RewardPresentation.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Economy/UserAssetsManager.h"
#include "game/Store/LoadingView.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/Home/CoinPanel.h"
#include "game/Home/DiamondPanel.h"
#include "game/Home/Heart.h"
#include "game/Home/Home.h"
#include "game/Home/HomeTabBtn.h"
#include "game/UI/Layers/MainPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Layers/TabView.h"
#include "game/UI/Layers/TabViewGroup.h"
#include "game/UI/Layers/TopPanel.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/json/DateTime.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using game::CURRENCY;
using game::HomeTabName;
using game::LAYERS;
using game::Pages;
using game::RewardPresentation;
using game::UserAssetsController;

// The home scene as the game builds it: the shell, the layer manager with its dialog cards, and a
// sound manager with one short click so that sounds can be counted.
class HomeShellTest : public testing_support::RuntimeTest {
  protected:
    // The order matters: the static services and the asset cache may still hold the last test's
    // state, so they are reset before the assets are initialised, and the scene is loaded last
    // because its panels show those assets as soon as they are built.
    void SetUp() override {
        RuntimeTest::SetUp();
        RewardPresentation::Reset();
        game::UserAssetsManager::Instance().ResetCacheForTests();
        game::PagesServices::Reset();
        game::InstallHomeServices();
        UserAssetsController::Init();  // 20 coins, 0 gems, 5 energy
        // Both subscriptions come before the scene is loaded, because the home raises the expiry
        // event while it is being enabled; subscribed later, the trace would miss that first
        // entry.
        game::EventManager::OnCheckUserAssetsServiceExpireEvent.Subscribe([this] { trace_ += "expire;"; });
        game::EventManager::OnIntegrateUserActionsDataEvent.Subscribe([this] { trace_ += "integrate;"; });
        {
            engine::ConstructionScope scope;
            audio_ = engine::GameObject::Create("Audio")->AddComponent<game::Audio>();
            audio_->openLayerAudio = {
                false,
                engine::AudioClip::Create("open", 1, 8000, std::vector<std::int16_t>(800, 100)),
                {},
                {}};
            // The scene load below would otherwise destroy the sound manager and leave audio_
            // pointing at a dead object.
            engine::Object::DontDestroyOnLoad(audio_->gameObject());
        }
        // The store rules of the layer manager look at the scene's name.
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            canvas_ = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = game::BuildHomeShell(canvas_->transform());
            pages_ = game::BuildPagesRoot(canvas_->transform());
            game::BuildScreenCards(pages_);
        });
        engine::SceneManager::LoadScene("MainScene");
        // The builder above sets canvas_, parts_ and pages_, so no test may touch them before this
        // load has run.
        StepFrames(1);
    }
    // The events are static and the subscribed lambdas hold this fixture, so they have to be
    // cleared before it is destroyed. Clearing removes the game's own subscribers as well, which
    // is fine only because the scene ends with the test.
    void TearDown() override {
        game::EventManager::OnCheckUserAssetsServiceExpireEvent.Clear();
        game::EventManager::OnIntegrateUserActionsDataEvent.Clear();
        game::PagesServices::Reset();
        RewardPresentation::Reset();
        game::UserAssetsManager::Instance().ResetCacheForTests();
        RuntimeTest::TearDown();
    }
    std::string CoinText() { return std::string(parts_.coins->label->text()); }
    std::string GemText() { return std::string(parts_.gems->label->text()); }
    engine::RectTransform* Bar() {
        return parts_.topPanel->gameObject()->GetComponent<engine::RectTransform>();
    }
    // Finds a screen by the name of its object under the layer root, whether it is shown or
    // hidden, so tests can check that a screen is closed. The result is used without a null check,
    // so the name has to be one that BuildScreenCards creates.
    engine::GameObject* Screen(const char* name) { return pages_->transform()->Find(name)->gameObject(); }
    engine::GameObject* Tab(const char* name) { return parts_.tabs->transform()->Find(name)->gameObject(); }

    game::Audio* audio_ = nullptr;
    engine::Canvas* canvas_ = nullptr;
    game::HomeShellParts parts_;
    Pages* pages_ = nullptr;
    std::string trace_;
};

TEST_F(HomeShellTest, TheTopBarSlidesInOnceAndAShowDuringAHideBringsItBack) {
    StepSeconds(0.4);
    EXPECT_NEAR(Bar()->anchoredPosition().y, game::TopPanel::kShownY, 0.01f);
    EXPECT_TRUE(parts_.topPanel->IsShowing());

    parts_.topPanel->Show();
    EXPECT_FALSE(engine::Tweens::IsTweening(Bar())) << "a bar that shows is not slid again";

    parts_.topPanel->Hide();
    // The hide is still under way after 0.28 s: the bar has left its shown place, which lies below
    // the hidden one, but is still active.
    StepSeconds(0.28);
    const float midway = Bar()->anchoredPosition().y;
    EXPECT_GT(midway, game::TopPanel::kShownY);
    parts_.topPanel->Show();
    // Long enough for the interrupted hide to have run out, since 0.4 s is enough for a whole one
    // further down. If its completion were still pending, it would switch the bar off here.
    StepSeconds(0.5);
    EXPECT_TRUE(parts_.topPanel->gameObject()->activeSelf()) << "the reversed hide never deactivates the bar";
    EXPECT_NEAR(Bar()->anchoredPosition().y, game::TopPanel::kShownY, 0.01f);

    parts_.topPanel->Hide();
    StepSeconds(0.4);
    EXPECT_FALSE(parts_.topPanel->gameObject()->activeSelf());
    EXPECT_NEAR(Bar()->anchoredPosition().y, game::TopPanel::kHiddenY, 0.01f);
}

TEST_F(HomeShellTest, TheTopBarsCountersButtonsAndIconsDoNotOverlap) {
    struct Box {
        const char* name;
        float x0, y0, x1, y1;
    };
    // Corners 0 and 2 are opposite, so taking the smaller and larger of each coordinate gives a
    // proper box whichever way the rectangle's axes run.
    auto box = [](const char* name, engine::Component* part) {
        auto* rect = part->gameObject()->GetComponent<engine::RectTransform>();
        auto c = rect->GetWorldCorners();
        return Box{name, std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                   std::max(c[0].y, c[2].y)};
    };
    engine::Transform* bar = Bar();
    const Box parts[] = {
        box("coin icon", parts_.coinIcon),
        box("coin number", parts_.coins->label.get()),
        box("coin +", parts_.coins->btnCoin.get()),
        box("energy icon", parts_.energyIcon),
        box("energy number", parts_.energy->gameObject()->GetComponent<engine::Text>()),
        box("gem icon", parts_.gemIcon),
        box("gem number", parts_.gems->label.get()),
        box("gem +", parts_.gems->btnDiamond.get()),
        box("settings", bar->Find("Settings")->GetComponent<engine::RectTransform>()),
    };
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        for (std::size_t j = i + 1; j < std::size(parts); ++j) {
            const Box &a = parts[i], &b = parts[j];
            // The first three letters tell which counter a part belongs to, such as "coi" or
            // "gem". Only the first of the pair is tested for being an icon, so each icon has to
            // stay ahead of its own number and button in the list.
            const bool sameCounter = std::string(a.name).substr(0, 3) == std::string(b.name).substr(0, 3);
            if (sameCounter && std::string(a.name).find("icon") != std::string::npos)
                continue;  // on its pill
            // Parts may touch or cross by up to half a unit. If one ends at x = 100, a neighbour
            // starting at 99.6 passes because 99.6 is not below 99.5, while one starting at 99
            // counts as overlapping if the heights cross too.
            const bool overlap =
                a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
            EXPECT_FALSE(overlap) << a.name << " and " << b.name;
        }
    }
    auto* barRect = dynamic_cast<engine::RectTransform*>(bar);
    auto edges = barRect->GetWorldCorners();
    // The parts are held to the bar's width alone; their height against the bar is not checked.
    for (const Box& p : parts) {
        EXPECT_GE(p.x0, std::min(edges[0].x, edges[2].x)) << p.name;
        EXPECT_LE(p.x1, std::max(edges[0].x, edges[2].x)) << p.name;
    }
}

TEST_F(HomeShellTest, RollDurationsFollowTheChange) {
    struct Case {
        int change;
        float seconds;
    };
    // The expected times fit 0.4 s plus a thousandth of a second per unit, kept between 0.4 and 2
    // s: 50 gives 0.45, 1600 just reaches 2, and 5000 would give 5.4 but stays at 2. No change and
    // a loss both take the shortest time.
    for (const Case& c :
         {Case{50, 0.45f}, Case{5000, 2.0f}, Case{1600, 2.0f}, Case{0, 0.4f}, Case{-30, 0.4f}})
        EXPECT_FLOAT_EQ(game::CurrencyPanelBase::RollSeconds(c.change), c.seconds) << c.change;
}

TEST_F(HomeShellTest, ACounterRollsOnlyForItsCurrencyAfterTheCountUpDelay) {
    EXPECT_EQ(CoinText(), "20");
    EXPECT_EQ(GemText(), "0");
    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 50, game::GetRewardWay::TASK);
    EXPECT_EQ(log_->Count("[CoinPanel] Current Coin Count: 20, Change Amount: 50, After Change: 70, Event: "),
              1);
    EXPECT_EQ(log_->Count("[DiamondPanel]"), 0);

    // The roll starts 0.85 s after the change and lasts 0.45 s for 50 coins. The three checks fall
    // at 0.8 s, before it starts, at 1.05 s, in the middle of it, and at 1.35 s, just after its
    // end at 1.3 s.
    StepSeconds(0.8);
    EXPECT_EQ(CoinText(), "20") << "the label waits for the flight";
    StepSeconds(0.25);
    const std::string rolling = CoinText();
    EXPECT_TRUE(std::all_of(rolling.begin(), rolling.end(), [](char ch) { return std::isdigit(ch); }))
        << "characters still rolling show digits: " << rolling;
    StepSeconds(0.3);  // 0.85 s + 0.45 s have passed
    EXPECT_EQ(CoinText(), "70");
    EXPECT_EQ(GemText(), "0") << "a coin change leaves the gem label alone";

    UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::GEM, 7, game::GetRewardWay::TASK);
    StepSeconds(1.4);
    EXPECT_EQ(GemText(), "7");
    EXPECT_EQ(CoinText(), "70");
}

TEST_F(HomeShellTest, HeldGainsStayOffTheLabelUntilTheSilentRefreshSetsTheFinalAmount) {
    // The line is made outside the scope because it has to outlive it: the gain stays held after
    // the scope has closed, until the line's presentation is finished.
    auto line = std::make_shared<game::NormalRewardModel>();
    {
        auto scope = RewardPresentation::Begin();
        UserAssetsController::AddUserAssetsCurrencyDatas(CURRENCY::COIN, 100, game::GetRewardWay::TASK);
        // Has to run while the scope is open and after the grant, so that the 100 coins just held
        // are tied to this line.
        RewardPresentation::AttachCurrent({line});
    }
    // An update with no change of its own must not give the held gain away by redrawing the label
    // from the stored total. The wait after it is longer than the delay and the shortest roll
    // together, 1.25 s.
    game::EventManager::UserAssetsCurrencyUpdate(0, CURRENCY::COIN, "refresh");
    StepSeconds(1.5);
    EXPECT_EQ(CoinText(), "20") << "the held gain is not shown";
    // No frame is stepped between this call and the check, so the label has to be redrawn within
    // the call itself.
    line->Presentation->FinishSilently();
    EXPECT_EQ(CoinText(), "120") << "redrawn at once, without a roll";
}

TEST_F(HomeShellTest, TheEnergyPillRegeneratesAUnitAndItsCounterRollsUpWhileTheHomeShows) {
    ASSERT_TRUE(parts_.heartPanel);
    engine::Text* number = parts_.heartPanel->txtHeart.get();
    ASSERT_EQ(number, parts_.energy->gameObject()->GetComponent<engine::Text>()) << "the pill's own number";
    // Leaves 3 of the 5 starting units. The wait lets the label settle on 3, so that the later
    // change to 4 can come from the restored unit alone.
    UserAssetsController::UseUserAssetsEnergyDatas(2);
    StepSeconds(1.2);
    EXPECT_EQ(std::string(number->text()), "3");

    // The period began 25 minutes ago: the next check, within a second, grants one unit.
    const std::int64_t now = (engine::DeviceClock::UtcNow().Ticks() - engine::DateTime::UnixEpochTicks) /
                             engine::TimeSpan::TicksPerSecond;
    // The start of the period is kept in whole seconds since the Unix epoch, so moving it back 25
    // * 60 makes a unit due without stepping that much time.
    engine::Storage::Prefs().SetInt64(game::HeartPanel::kLastRestoreEnergyTime, now - 25 * 60);
    // Just over a second, enough for the pill's next check to grant the unit but too short for the
    // label to finish its roll.
    StepSeconds(1.05);
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 4);
    EXPECT_EQ(std::string(number->text()), "3") << "the roll waits for the flight";
    StepSeconds(1.2);
    EXPECT_EQ(std::string(number->text()), "4");

    parts_.heartPanel->btnHeart->Press();
    StepFrames(1);
    EXPECT_TRUE(Screen("HEART")->activeSelf()) << "the pill's + opens the energy store";
}

TEST_F(HomeShellTest, AUnitDueWhenTheHomeShowsRollsUpFromTheEnergyHeldBefore) {
    engine::Text* number = parts_.heartPanel->txtHeart.get();
    engine::GameObject* bar = parts_.topPanel->gameObject();
    // The pill has to be off while the stored time is changed, so that the unit is granted by the
    // check on enabling and not by a timed check before it.
    bar->SetActive(false);
    const std::int64_t now = (engine::DeviceClock::UtcNow().Ticks() - engine::DateTime::UnixEpochTicks) /
                             engine::TimeSpan::TicksPerSecond;
    engine::Storage::Prefs().SetInt64(game::HeartPanel::kLastRestoreEnergyTime, now - 30 * 60);
    bar->SetActive(true);  // the pill and then its number are enabled
    EXPECT_EQ(UserAssetsController::GetUserAssetsEnergyDatas(), 6) << "granted by the check on enable";
    // The player already holds 6 here. A label that read the stored energy on being enabled would
    // show 6 at once, and there would be nothing left to roll.
    StepSeconds(0.5);
    EXPECT_EQ(std::string(number->text()), "5") << "the number does not jump ahead of its roll";
    StepSeconds(0.8);
    EXPECT_EQ(std::string(number->text()), "6");
}

TEST_F(HomeShellTest, ShowTabShowsOneViewSelectsItsButtonAndTellsTheListeners) {
    std::vector<HomeTabName> told;
    parts_.tabs->OnTabSelected.Subscribe([&](HomeTabName t) { told.push_back(t); });
    EXPECT_TRUE(Tab("HomeTabView")->activeSelf());
    EXPECT_FALSE(Tab("GiftTabView")->activeSelf());

    // Sounds are counted from here, so any played while the scene was built do not matter.
    const int sounds = audio_->audioSource->oneShotCount();
    parts_.tabs->ShowTab(HomeTabName::GiftPanel);
    for (const char* view : {"HomeTabView", "StoreTabView", "GalleryTabView", "VipTabView", "RoleTabView"})
        EXPECT_FALSE(Tab(view)->activeSelf()) << view;
    EXPECT_TRUE(Tab("GiftTabView")->activeSelf());
    EXPECT_EQ(audio_->audioSource->oneShotCount(), sounds + 1);
    // The logged text means "switched to GiftPanel" and is matched as written, so rewording the
    // message in the game changes this count.
    EXPECT_EQ(log_->Count("切换到GiftPanel"), 1);

    parts_.tabs->ShowTab(HomeTabName::GiftPanel, false);  // the shown tab again: told again, no sound
    EXPECT_EQ(told, (std::vector<HomeTabName>{HomeTabName::GiftPanel, HomeTabName::GiftPanel}));
    EXPECT_EQ(audio_->audioSource->oneShotCount(), sounds + 1);

    auto buttons = canvas_->gameObject()->GetComponentsInChildren<game::HomeTabBtn>();
    ASSERT_EQ(buttons.size(), 6u);
    for (game::HomeTabBtn* b : buttons) {
        // The button of the shown tab shows its selected background and cannot be pressed; the
        // other five are the reverse.
        const bool mine = b->Name == HomeTabName::GiftPanel;
        EXPECT_EQ(b->button()->interactable(), !mine) << b->Key();
        EXPECT_EQ(b->BGSelected->gameObject()->activeSelf(), mine) << b->Key();
    }

    // A tap on the shop button goes through the same switch.
    for (game::HomeTabBtn* b : buttons)
        if (b->Name == HomeTabName::ShopPanel) b->button()->Press();
    EXPECT_TRUE(Tab("StoreTabView")->activeSelf());
    EXPECT_EQ(told.back(), HomeTabName::ShopPanel);
}

TEST_F(HomeShellTest, TheCoinButtonLeadsToTheShopTabAndATabViewBringsTheBarBack) {
    // The + beside the coins does two things: it switches to the shop tab and picks the gold
    // section there, which the shop reads from shared static data.
    parts_.coins->btnCoin->Press();
    EXPECT_TRUE(Tab("StoreTabView")->activeSelf());
    EXPECT_EQ(game::Cache::Shop_temp_data::currentStoreTab, game::StoreTabName::GOLD);

    parts_.topPanel->Hide();
    // Waits until the bar is fully hidden, so that the tab view has to bring it back from rest.
    // The bar counts as showing from the moment its slide begins, so the check needs no further
    // step.
    StepSeconds(0.4);
    parts_.tabs->ShowTab(HomeTabName::MainPanel, false);
    EXPECT_TRUE(parts_.topPanel->IsShowing()) << "every tab view shows the bar when enabled";
}

TEST_F(HomeShellTest, CloseButtonsFindTheirLayer) {
    // By the grandparent: the card's close button sits in the screen's moving content.
    pages_->Open(LAYERS::TaskPanel, true, true);
    StepFrames(1);
    // The button's parent is [PageObject] and its grandparent is TaskPanel, and that object's name
    // is read as the layer to close. Moving the button one level deeper would break this lookup.
    auto* close = Screen("TaskPanel")->transform()->Find("[PageObject]/CloseButton")->gameObject();
    auto* closer = close->GetComponent<game::CloseBtn>();
    closer->targetOpenLayer = LAYERS::AchievementPanel;
    // Hidden on purpose, so that the check after the press shows that closing a screen brings the
    // bar back.
    parts_.topPanel->Hide();
    close->GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(parts_.topPanel->IsShowing());
    EXPECT_TRUE(Screen("AchievementPanel")->activeSelf())
        << "the grandparent path opens the follow-up at once";
    StepSeconds(0.35);
    EXPECT_FALSE(Screen("TaskPanel")->activeSelf());

    // By a given layer: the follow-up waits for the hide to complete.
    auto* okButton =
        Screen("AchievementPanel")->transform()->Find("[PageObject]/Card/OkButton")->gameObject();
    // This button sits one level deeper, inside Card, so its grandparent is [PageObject], which
    // names no layer; it closes the layer it was given instead.
    okButton->GetComponent<game::CloseBtn>()->targetOpenLayer = LAYERS::DAO;
    okButton->GetComponent<engine::Button>()->Press();
    // Two frames are too few for the hide to finish, so the follow-up must still be closed; it
    // opens once the 0.35 s below have passed.
    StepFrames(2);
    EXPECT_FALSE(Screen("DAO")->activeSelf());
    StepSeconds(0.35);
    EXPECT_TRUE(Screen("DAO")->activeSelf());
    EXPECT_FALSE(Screen("AchievementPanel")->activeSelf());
    pages_->Hide(LAYERS::DAO, true);

    // Inside the advert wait overlay only the overlay closes, and the bar stays as it was.
    pages_->Open(LAYERS::LoadingView, true, true);
    StepFrames(1);
    auto* loading = Screen("LoadingView")->GetComponent<game::LoadingView>();
    ASSERT_NE(loading, nullptr);
    parts_.topPanel->Hide();
    StepSeconds(0.4);
    engine::GameObject* waitClose =
        Screen("LoadingView")->transform()->Find("[PageObject]/CloseButton")->gameObject();
    EXPECT_FALSE(waitClose->activeSelf()) << "the close button waits 5 s";
    // With the 0.4 s stepped for the bar this makes 5.1 s since the overlay opened, just past the
    // 5 s wait.
    StepSeconds(4.7);
    ASSERT_TRUE(waitClose->activeSelf());
    // The button ends the wait through the overlay, not the ordinary close: the bar stays hidden, and
    // with no advert waiting the overlay itself closes back to where the player was.
    waitClose->GetComponent<engine::Button>()->Press();
    StepSeconds(0.5);
    EXPECT_FALSE(parts_.topPanel->IsShowing());
    EXPECT_FALSE(Screen("LoadingView")->activeSelf()) << "the close hides the overlay";

    // A grandparent that names no screen only warns.
    engine::GameObject* stray = engine::GameObject::Create("NotAScreen", canvas_->transform());
    engine::GameObject* middle = engine::GameObject::Create("Middle", stray->transform());
    engine::Button* button =
        engine::UIFactory::CreateButton("X", middle->transform(), "UI/Close", "", {40, 40});
    auto* strayCloser = button->gameObject()->AddComponent<game::CloseBtn>();
    strayCloser->closeBtn = button;
    // Called directly, since the missing screen name is what is tested here and not the tap. The
    // logged text means "unrecognised layer name", and the bar has been hidden since the overlay's
    // part above.
    strayCloser->Close();
    EXPECT_EQ(log_->Count("无法识别的层级名称：NotAScreen"), 1);
    EXPECT_TRUE(parts_.topPanel->IsShowing()) << "the bar is shown before the name is read";
}

TEST_F(HomeShellTest, TheMaskClosesTheScreenNamedByItsParent) {
    pages_->Open(LAYERS::FreeChestPanel, true, true);
    StepFrames(1);
    // The mask hangs directly under the screen, outside [PageObject], so the name it needs is its
    // parent's and not its grandparent's.
    Screen("FreeChestPanel")->transform()->Find("Mask")->GetComponent<engine::Button>()->Press();
    StepSeconds(0.35);
    EXPECT_FALSE(Screen("FreeChestPanel")->activeSelf());
}

TEST_F(HomeShellTest, HomeRaisesTheExpiryCheckFirstAndDisablingCancelsItsTimedChecks) {
    EXPECT_EQ(trace_, "expire;") << "raised when the home was enabled, before any timed check";
    // Stops short of the 500 ms after which the home runs its timed check; the next 0.1 s carries
    // the clock past it.
    StepSeconds(0.45);
    EXPECT_FALSE(Screen("DAO")->activeSelf());
    StepSeconds(0.1);
    EXPECT_TRUE(Screen("DAO")->activeSelf()) << "not signed in today: the sign-in opens after 500 ms";
    EXPECT_EQ(trace_, "expire;integrate;");
    EXPECT_TRUE(parts_.home->IsPollingBizEvent());

    // The sign-in is closed here so that finding it closed at the end proves the cancelled check
    // did not open it.
    pages_->Hide(LAYERS::DAO, true);
    parts_.home->gameObject()->SetActive(false);
    EXPECT_FALSE(parts_.home->IsPollingBizEvent());
    parts_.home->gameObject()->SetActive(true);
    EXPECT_EQ(trace_, "expire;integrate;expire;");
    // Disabled again before any frame is stepped, so the check started by the second enable is
    // still waiting. The full second that follows is twice its delay, enough for it to show up had
    // it survived.
    parts_.home->gameObject()->SetActive(false);
    StepSeconds(1.0);
    EXPECT_EQ(trace_, "expire;integrate;expire;") << "the cancelled check never ran";
    EXPECT_FALSE(Screen("DAO")->activeSelf());
}

TEST_F(HomeShellTest, TheMainPanelSlidesItsColumnsInAndCallsBackWhenTheRightOneArrives) {
    StepSeconds(0.7);
    EXPECT_NEAR(parts_.mainPanel->MLeftRec->anchoredPosition().x, 0, 0.01f);
    EXPECT_NEAR(parts_.mainPanel->MRightRec->anchoredPosition().x, 0, 0.01f);
    int done = 0;
    // Passing false slides the columns out, the left one to the negative offset and the right one
    // to the positive. The callback comes once, not once per column.
    parts_.mainPanel->PlayMiddlePanelAnim(false, 0.3f, [&] { ++done; });
    StepSeconds(0.35);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(parts_.mainPanel->MLeftRec->anchoredPosition().x, -game::MainPanel::kColumnOffset, 0.01f);
    EXPECT_NEAR(parts_.mainPanel->MRightRec->anchoredPosition().x, game::MainPanel::kColumnOffset, 0.01f);

    game::EventManager::RedDotChanged(true);
    EXPECT_TRUE(parts_.mainPanel->redPoint->activeSelf());

    // The callback hangs on the right column's slide, so with that column gone the count stays at
    // 1. Code that waits for the callback needs the right column to be set.
    parts_.mainPanel->MRightRec = nullptr;
    parts_.mainPanel->PlayMiddlePanelAnim(true, 0.2f, [&] { ++done; });
    StepSeconds(0.3);
    EXPECT_EQ(done, 1) << "without a right column nothing calls back";
}

}  // namespace
