// The box-opening screen: the automatic first purchase and its request versions, the payments and the
// short-balance answers, the advert day, the reveal's timing and taps, the tutorial's free draw, the
// empty draw and the used announcement, and a failing opening that leaves nothing behind.
#include "game/Economy/BoxBlindShowView.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Toasts/ToastItem.h"
#include "tests/game/Economy/BoxScreensFixture.h"

#include "platform/ads/AdSdk.h"
#include "platform/ads/AdSdkSimulator.h"
#include "platform/ads/SimulatedAdClients.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

constexpr const char* kBoxes = R"({"boxConfig":[
  {"Id":10001,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"10","RewardLevel":1}}]},
  {"Id":10002,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"10","RewardLevel":1}},
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"GEM","Value":"5","RewardLevel":2}}]},
  {"Id":10003,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"1","RewardLevel":1}}]},
  {"Id":10004,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"RewardProbabilities":{"BaseProbability":[200,300]},"Reward":{"Type":1,"Key":"COIN","Value":"10"}}]}]})";

bool ToastShown(const std::string& text) {
    for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
        if (item->messageText && item->messageText->text() == text) return true;
    return false;
}

class OpenBoxViewTest : public box_testing::BoxScreensTest {
  protected:
    std::string Config() const override { return kBoxes; }
    void SetUp() override {
        BoxScreensTest::SetUp();
        engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 5, 4, 10, 0, 0, engine::DateTimeKind::Utc));
    }
    bool Active(const engine::Ref<engine::Button>& b) { return b && b->gameObject()->activeSelf(); }
    int Cells() { return Opener()->RewardUnitContainer->childCount(); }
    // Steps 20 ms frames until the reveal ended (the close button is back) or `seconds` have passed;
    // answers the seconds it took.
    double UntilRevealEnds(double seconds) {
        double t = 0;
        for (; t < seconds && !Active(Opener()->CloseButton); t += 0.02) StepFrames(1, 0.02f);
        return t;
    }
    void Tap() {
        engine::Input::SetMouseButton(0, true);
        StepFrames(1, 0.01f);
        engine::Input::SetMouseButton(0, false);
        StepFrames(1, 0.01f);
    }
};

TEST_F(OpenBoxViewTest, HidingDuringTheOneSecondDelayPreventsThePurchase) {
    Give(CURRENCY::COIN, 500);
    Request(LotteryType::COIN, 10003, 1);
    StepMs(500);
    pages_->Hide(LAYERS::OpenBoxView, true);
    StepMs(1500);
    EXPECT_EQ(Balance(CURRENCY::COIN), 520);
    EXPECT_EQ(Openings(), 0u);
}

TEST_F(OpenBoxViewTest, ANewerRequestStopsTheOlderOnesAutomaticPurchase) {
    Give(CURRENCY::COIN, 2000);
    Request(LotteryType::COIN, 10003, 10);
    StepMs(600);
    Opener()->SetData(LotteryType::COIN, 10003, 1);
    StepMs(700);  // the older request's second has passed: nothing
    EXPECT_EQ(Openings(), 0u);
    StepMs(500);
    EXPECT_EQ(Openings(), 1u);
    EXPECT_EQ(Balance(CURRENCY::COIN), 2020 - 100 + 1);
}

TEST_F(OpenBoxViewTest, TenCoinDrawsWithoutAThousandCoinsGiveTheToastAndTheAlert) {
    Give(CURRENCY::COIN, 979);  // 999 in all
    Request(LotteryType::COIN, 10003, 10);
    StepMs(1300);
    EXPECT_TRUE(ToastShown("Not enough COIN currency to buy the box."));
    ASSERT_TRUE(Shown(LAYERS::ToStoreAlertPanel));
    auto* alert = ScreenView<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel);
    EXPECT_EQ(alert->currency(), CURRENCY::COIN);
    EXPECT_FALSE(alert->openTemporaryStore());
    EXPECT_EQ(alert->layers(),
              (std::vector<LAYERS>{LAYERS::BoxShowPage, LAYERS::BoxesShowPage, LAYERS::OpenBoxView}));
    EXPECT_EQ(alert->titleText->text(), "Not enough coins");
    EXPECT_EQ(Balance(CURRENCY::COIN), 999);
    EXPECT_EQ(Openings(), 0u);
    EXPECT_TRUE(Opener()->TenTimeButton->interactable());
    EXPECT_FALSE(Opener()->busy());
}

// The advert box's day against the real advert simulator, as a player meets it: the first opening free,
// then tickets, then rewarded adverts watched on the simulator's panel; the first day before the
// advert SDK has started (the game starts it 5.5 s after launch, or never when its start fails), the
// next day after it has.
class AdvertBoxOpeningDayTest : public OpenBoxViewTest {
  protected:
    static platform::AdSdkSimulator* Simulator() {
        return static_cast<platform::EditorRewardedVideoClient&>(platform::AdSdk::RewardedVideo())
            .simulator();
    }
    // Watches the advert on the simulator's panel to its end, as the player taps "观看完成".
    bool WatchAdvert() {
        for (double t = 0; t < 10; t += 0.02) {
            platform::AdSdkSimulator* s = Simulator();
            if (s && s->currentAdPanel()) {
                for (auto* b : s->currentAdPanel()->GetComponentsInChildren<engine::Button>(true))
                    if (b->gameObject()->name() == std::string("观看完成_Button")) {
                        b->onClick().Invoke();
                        return true;
                    }
            }
            StepFrames(1, 0.02f);
        }
        return false;
    }
    // One opening from the box-opening screen; with `advert`, the advert it asks for is watched.
    void Open(int opening, bool advert) {
        SCOPED_TRACE(opening);
        Request(LotteryType::ADS, 10001, 1);
        if (advert) {
            ASSERT_TRUE(WatchAdvert()) << "the advert never came to the screen";
        }
        UntilRevealEnds(12);
        ASSERT_TRUE(Active(Opener()->CloseButton));
    }
    void Close() {
        pages_->Hide(LAYERS::OpenBoxView, true);
        StepFrames(2);
    }
};

TEST_F(AdvertBoxOpeningDayTest, OneFreeThenFiveByTicketOrAdvertAgainstTheSimulatorAndFreeAgainTheNextDay) {
    platform::AdSdk::Reset();  // a run whose advert SDK has not started yet
    Give(CURRENCY::AdSkipTicket, 2);
    const char* texts[] = {"<color=#FFFFFF>5/5</color>", "<color=#FFFFFF>4/5</color>",
                           "<color=#FFFFFF>3/5</color>", "<color=#FFFFFF>2/5</color>",
                           "<color=#FFFFFF>1/5</color>", "<color=#808080>0/5</color>"};
    for (int opening = 0; opening < 6; ++opening) {
        Open(opening, opening >= 3);
        if (HasFatalFailure()) return;
        EXPECT_EQ(Openings(), static_cast<std::size_t>(opening + 1));
        EXPECT_EQ(Opener()->AdsTimesText->text(), texts[opening]);
        EXPECT_EQ(Opener()->AdsButton->interactable(), opening < 5);
        Close();
    }
    // The free one, two tickets, then three rewarded adverts, each shown once.
    EXPECT_EQ(Balance(CURRENCY::AdSkipTicket), 0);
    EXPECT_EQ(platform::AdSdk::RewardedShowCount(), 3);
    EXPECT_EQ(Balance(CURRENCY::COIN), 20 + 60);
    EXPECT_FALSE(RewardedAdManager::AnyBusy());

    // A seventh is refused by the details screen.
    pages_->Open(LAYERS::BoxShowPage, true, false, {}, [](engine::Transform* layer) {
        layer->gameObject()->GetComponent<BoxBlindShowView>()->SetId(LotteryType::ADS, 10001);
    });
    StepMs(300);
    EXPECT_EQ(Details()->AdsTimesText->text(), "<color=#80808099>0/5</color>");
    EXPECT_FALSE(Details()->AdsButton->interactable());
    Details()->ButtonClick(1);
    StepMs(100);
    EXPECT_TRUE(ToastShown("You have no ads skip tickets left."));
    EXPECT_FALSE(Shown(LAYERS::OpenBoxView));
    pages_->Hide(LAYERS::BoxShowPage, true);

    // The next UTC day, the SDK started meanwhile: free again, then adverts only (no tickets left).
    RewardedAdManager::InitializeRewardedAds();
    engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 5, 5, 0, 0, 1, engine::DateTimeKind::Utc));
    for (int opening = 6; opening < 10; ++opening) {
        Open(opening, opening > 6);
        if (HasFatalFailure()) return;
        EXPECT_EQ(Openings(), static_cast<std::size_t>(opening + 1));
        if (opening < 9) Close();
    }
    EXPECT_EQ(Opener()->AdsTimesText->text(), "<color=#FFFFFF>2/5</color>");
    EXPECT_EQ(platform::AdSdk::RewardedShowCount(), 6);
    EXPECT_EQ(Balance(CURRENCY::COIN), 20 + 100);
}

TEST_F(OpenBoxViewTest, TenOpeningsAreTenDrawsAndTenRecordsRevealedQuickly) {
    Give(CURRENCY::COIN, 1000);
    Request(LotteryType::COIN, 10003, 10);
    const double took = UntilRevealEnds(30);
    ASSERT_TRUE(Active(Opener()->CloseButton));
    EXPECT_EQ(Openings(), 10u);
    EXPECT_EQ(log_->Count("礼盒奖励第"), 10);
    EXPECT_EQ(Cells(), 10);
    EXPECT_EQ(Balance(CURRENCY::COIN), 20 + 1000 - 1000 + 10);
    // 1 s, the box's opening, 1.9 s for the first prize and 0.55 s for each of the nine others: far
    // below the 20 s of ten slow prizes.
    EXPECT_LT(took, 10.0);
    EXPECT_GT(took, 1.0 + 1.9 + 9 * 0.55);
}

TEST_F(OpenBoxViewTest, ALevelTwoPrizeAfterTheFirstWaitsWithTheReadyEffectAndATapCutsTheWait) {
    Give(CURRENCY::GEM, 200);
    Request(LotteryType::GEM, 10002, 1);
    const double slow = UntilRevealEnds(30);
    ASSERT_TRUE(Active(Opener()->CloseButton));
    // The first prize 1.5 + 0.4 + 0.1, the second 2.4 s of waiting, then 3.0 + 0.4 + 0.1.
    EXPECT_GT(slow, 1.0 + 2.0 + 2.4 + 3.5);
    EXPECT_EQ(log_->Count("[OpenBox] Playing"), 1);

    pages_->Hide(LAYERS::OpenBoxView, true);
    StepFrames(2);
    Request(LotteryType::GEM, 10002, 1);
    StepMs(100);                                                         // the last reveal's cells are gone
    for (int i = 0; i < 1000 && Cells() < 1; ++i) StepFrames(1, 0.02f);  // the first prize settled
    StepMs(200);
    ASSERT_TRUE(Opener()->isRevealingReward());
    const double before = engine::Time::unscaledTime();
    Tap();  // cuts the 2.4 s wait
    StepFrames(3, 0.02f);
    Tap();  // completes the flight
    const double rest = UntilRevealEnds(30) + (engine::Time::unscaledTime() - before);
    EXPECT_EQ(Cells(), 2);
    EXPECT_LT(rest, 2.0);
    EXPECT_EQ(Openings(), 2u);
}

TEST_F(OpenBoxViewTest, TheTutorialsFreeDrawIgnoresASecondTapAndEndsWithOnlyTheCloseButton) {
    testing_support::GrantFailureGrowthDraw(10002);
    Request(LotteryType::GEM, 10002, 1);
    EXPECT_EQ(Opener()->tutorialSource(), OnboardingDrawSource::FailureGrowth);
    StepMs(1100);
    Opener()->OneTimeButtonClick();
    Opener()->TenTimeButtonClick();
    UntilRevealEnds(30);
    EXPECT_EQ(Openings(), 1u);
    EXPECT_EQ(Balance(CURRENCY::GEM), 5);  // free: the prize only
    EXPECT_TRUE(Active(Opener()->CloseButton));
    EXPECT_FALSE(Active(Opener()->OneTimeButton));
    EXPECT_FALSE(Active(Opener()->TenTimeButton));
    EXPECT_TRUE(testing_support::Progress().FailureGrowthDrawSettled);
    EXPECT_TRUE(testing_support::Progress().FailureGrowthAfterDrawPending)
        << "the reminder after the draw is due";
    EXPECT_FALSE(testing_support::Progress().FailureGrowthDrawRewards.empty()) << "the paid lines stay kept";
    EXPECT_EQ(OnboardingDrawEntitlements::Resolve(10002), OnboardingDrawSource::None);
}

TEST_F(OpenBoxViewTest, AnEmptyDrawAndAUsedAnnouncementEndAtTheCloseButton) {
    Give(CURRENCY::COIN, 100);
    Request(LotteryType::COIN, 10004, 1);
    UntilRevealEnds(10);
    EXPECT_TRUE(Active(Opener()->CloseButton));
    EXPECT_TRUE(Active(Opener()->OneTimeButton));
    EXPECT_EQ(Cells(), 0);
    EXPECT_FALSE(Opener()->busy());
    pages_->Hide(LAYERS::OpenBoxView, true);
    StepFrames(2);

    auto announcement = std::make_shared<GameAnnouncementModel>();
    announcement->AnnouncementId = "news-7";
    announcement->RewardBoxId = "10001";
    int received = 0;
    auto count = [&](std::shared_ptr<GameAnnouncementModel> a, bool ok) {
        received += a == announcement && ok;
    };
    EventManager::OnAnnouncementRewardReceived.Subscribe(count);
    auto open = [&] {
        pages_->Open(LAYERS::OpenBoxView, true, false, {}, [&](engine::Transform* layer) {
            layer->gameObject()->GetComponent<OpenBoxView>()->SetDataFromAnnouncement(
                LotteryType::Announcement, announcement);
        });
    };
    open();
    UntilRevealEnds(12);
    EXPECT_EQ(received, 1);
    ASSERT_TRUE(RewardController::GetUserOpenBoxDetail(GetBoxWay::ANNOUNCEMENT, "news-7", 10001));
    const int coins = Balance(CURRENCY::COIN);
    pages_->Hide(LAYERS::OpenBoxView, true);
    StepFrames(2);

    open();  // used: nothing opens, the way out is shown
    StepMs(3000);
    EXPECT_TRUE(Active(Opener()->CloseButton));
    EXPECT_EQ(Balance(CURRENCY::COIN), coins);
    EXPECT_EQ(received, 1);
    EXPECT_EQ(RewardController::GetUserOpenBoxDatas().size(), 1u);  // an empty draw records nothing
    EventManager::OnAnnouncementRewardReceived.Clear();
}

TEST_F(OpenBoxViewTest, AFailingFourthOpeningOfTenLeavesBalanceAndLogAsTheyWere) {
    Give(CURRENCY::COIN, 1000);
    Restart();
    const int coins = Balance(CURRENCY::COIN);
    int records = 0;
    bool failed = false;
    engine::Storage::SaveGames().ObserveWritesForTests([&](std::string_view key) {
        if (key == UserOpenBoxManager::kSaveKey && ++records == 4 && !failed) {
            failed = true;
            throw std::runtime_error("disk gone");
        }
    });
    Request(LotteryType::COIN, 10003, 10);
    StepMs(1300);
    engine::Storage::SaveGames().ObserveWritesForTests({});
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ToastShown("Failed to open the box."));
    EXPECT_TRUE(Active(Opener()->TenTimeButton));
    EXPECT_TRUE(Opener()->TenTimeButton->interactable());
    EXPECT_EQ(Balance(CURRENCY::COIN), coins);
    Restart();
    UserOpenBoxManager::Instance().ResetForTests();
    EXPECT_EQ(Balance(CURRENCY::COIN), coins);
    EXPECT_EQ(Openings(), 0u);
}

TEST_F(OpenBoxViewTest, AnAdvertThatAnswersCompletedTwiceOpensOnce) {
    Give(CURRENCY::COIN, 0);
    Request(LotteryType::ADS, 10001, 1);
    UntilRevealEnds(12);  // the free opening of the day
    pages_->Hide(LAYERS::OpenBoxView, true);
    StepFrames(2);
    RewardedAdManager::AdResultCallback answer;
    RewardedAdManager::SetShowHookForTests(
        [&](RewardedAdManager::AdResultCallback cb) { answer = std::move(cb); });
    Request(LotteryType::ADS, 10001, 1);
    StepMs(1100);
    ASSERT_TRUE(answer);
    answer(AdStatus::Completed, "", 1);
    answer(AdStatus::Completed, "", 1);
    UntilRevealEnds(12);
    answer(AdStatus::Completed, "", 1);
    StepMs(500);
    EXPECT_EQ(Openings(), 2u);
    // A press while the advert runs does nothing either.
    pages_->Hide(LAYERS::OpenBoxView, true);
    StepFrames(2);
    answer = {};
    Request(LotteryType::ADS, 10001, 1);
    StepMs(1100);
    Opener()->AdsButtonClick();
    answer(AdStatus::Skipped, RewardedAdManager::kBusyMessage, 0);
    EXPECT_EQ(Openings(), 2u);
    EXPECT_TRUE(Opener()->AdsButton->interactable());
}

}  // namespace
}  // namespace game
