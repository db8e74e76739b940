// The box-opening screen: the automatic first purchase and its request versions, the payments and the
// short-balance answers, the advert day, the reveal's timing and taps, the tutorial's free draw, the
// empty draw and the used announcement, and a failing opening that leaves nothing behind.
#include "game/Economy/BoxBlindShowView.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/ToastItem.h"
#include "tests/game/Economy/BoxScreensFixture.h"

#include "platform/ads/RewardedAdService.h"

#include "engine/core/DeviceClock.h"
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
    EXPECT_EQ(alert->layers(), (std::vector<LAYERS>{LAYERS::BoxShowPage, LAYERS::BoxesShowPage, LAYERS::OpenBoxView}));
    EXPECT_EQ(alert->titleText->text(), "Not enough coins");
    EXPECT_EQ(Balance(CURRENCY::COIN), 999);
    EXPECT_EQ(Openings(), 0u);
    EXPECT_TRUE(Opener()->TenTimeButton->interactable());
    EXPECT_FALSE(Opener()->busy());
}

TEST_F(OpenBoxViewTest, TheAdvertDayIsOneFreeOpeningThenFiveByTicketOrAdvertAndFreeAgainTheNextDay) {
    Give(CURRENCY::AdSkipTicket, 2);
    const char* texts[] = {"<color=#FFFFFF>5/5</color>", "<color=#FFFFFF>4/5</color>", "<color=#FFFFFF>3/5</color>",
                           "<color=#FFFFFF>2/5</color>", "<color=#FFFFFF>1/5</color>", "<color=#808080>0/5</color>"};
    for (int opening = 0; opening < 6; ++opening) {
        SCOPED_TRACE(opening);
        Request(LotteryType::ADS, 10001, 1);
        if (opening == 0) {
            StepMs(300);
            EXPECT_FALSE(Opener()->AdsTimesText->gameObject()->activeSelf());  // hidden while it opens
        }
        UntilRevealEnds(12);
        ASSERT_TRUE(Active(Opener()->CloseButton));
        EXPECT_EQ(Openings(), static_cast<std::size_t>(opening + 1));
        EXPECT_EQ(Opener()->AdsTimesText->text(), texts[opening]);
        EXPECT_EQ(Opener()->AdsButton->interactable(), opening < 5);
        pages_->Hide(LAYERS::OpenBoxView, true);
        StepFrames(2);
    }
    // The free one, two tickets, then three rewarded adverts.
    EXPECT_EQ(Balance(CURRENCY::AdSkipTicket), 0);
    EXPECT_EQ(platform::RewardedAdService::ShowCount(), 3);
    EXPECT_EQ(Balance(CURRENCY::COIN), 20 + 60);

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

    // The next UTC day the first opening is free again.
    engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 5, 5, 0, 0, 1, engine::DateTimeKind::Utc));
    Details()->InitBtnShow();
    EXPECT_EQ(Details()->AdsTimesText->text(), "<color=#FFFFFF99>Free(1/1)</color>");
    EXPECT_TRUE(Details()->AdsButton->interactable());
    Details()->ButtonClick(1);
    UntilRevealEnds(12);
    EXPECT_EQ(Openings(), 7u);
    EXPECT_EQ(platform::RewardedAdService::ShowCount(), 3);
}

}  // namespace
}  // namespace game
