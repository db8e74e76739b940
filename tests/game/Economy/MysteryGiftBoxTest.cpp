// The mystery gift box: the entrance and the routing of the home features, the list's cards with the
// advert box's daily count, and the details screen's cells, pictures and buttons.
#include "game/Economy/BoxBlindData.h"
#include "game/Economy/BoxBlindEntrance.h"
#include "game/Economy/BoxBlindUnit.h"
#include "game/Economy/BoxScreens.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconViewController.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Store/ToStoreAlertPanel.h"
#include "game/UI/Toasts/ToastItem.h"
#include "tests/game/Economy/BoxScreensFixture.h"

#include "engine/core/DeviceClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace game {
namespace {

// Matches the whole text of a toast, not a part of it. A toast item without a text component is
// passed over.
bool ToastShown(const std::string& text) {
    for (ToastItem* item : engine::GameObject::FindObjectsOfType<ToastItem>())
        if (item->messageText && item->messageText->text() == text) return true;
    return false;
}

// Box 10002 carries the details test: one guaranteed reward, one grand one and seven others, two
// of them flagged IsShow. Seven are more than the five cells, so the order of filling shows. Boxes
// 10001 and 10003 need one reward each. The function list holds the mystery gift entrance and the
// four features that have no screen.
constexpr const char* kBoxes = R"({"boxConfig":[
  {"Id":10001,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"10","RewardLevel":1}}]},
  {"Id":10002,"BoxLevel":2,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"Reward":{"Type":1,"Key":"COIN","Value":"10"}},
    {"IsGrand":true,"Reward":{"Type":1,"Key":"GEM","Value":"50"}},
    {"Reward":{"Type":2,"Key":"GO1","Value":"1"}},
    {"IsShow":true,"Reward":{"Type":2,"Key":"GO3","Value":"1"}},
    {"Reward":{"Type":2,"Key":"SHUFFLE","Value":"1"}},
    {"Reward":{"Type":2,"Key":"GOALL","Value":"1"}},
    {"IsShow":true,"Reward":{"Type":8,"Key":"","Value":"2"}},
    {"Reward":{"Type":1,"Key":"COIN","Value":"99"}},
    {"Reward":{"Type":1,"Key":"GEM","Value":"7"}}]},
  {"Id":10003,"BoxLevel":1,"IsOpen":true,"BoxRewardModels":[
    {"IsGuaranteed":true,"IsShow":true,"Reward":{"Type":1,"Key":"COIN","Value":"1","RewardLevel":1}}]}],
  "functionConfig":[
    {"Function":15,"FunctionName":"MysteryGiftIcon","IsOpen":true,"IsShow":true,"UnlockId":0},
    {"Function":8,"FunctionName":"MiniPackIcon","IsOpen":true,"IsShow":true,"UnlockId":0},
    {"Function":9,"FunctionName":"VipPackIcon","IsOpen":true,"IsShow":true,"UnlockId":0},
    {"Function":14,"FunctionName":"AdCountDown","IsOpen":true,"IsShow":true,"UnlockId":0},
    {"Function":19,"FunctionName":"GiftUpgrade","IsOpen":true,"IsShow":true,"UnlockId":0}]})";

// Most tests go in through the entrance, as a player does, and then look at the cards; OpenDetails
// goes straight to the details screen for a given box. The advert count comes from the opening log
// and the device clock, so tests steer it with LogOpenings and the clock.
class MysteryGiftBoxTest : public box_testing::BoxScreensTest {
  protected:
    std::string Config() const override { return kBoxes; }
    void SetUp() override {
        BoxScreensTest::SetUp();
        // A fixed time in the middle of a day puts the logged openings on one date, and the count
        // test can then cross midnight on purpose.
        engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 5, 4, 10, 0, 0, engine::DateTimeKind::Utc));
    }
    // The box is handed to the view in the callback that receives the opened layer. The steps
    // afterwards give the page time to open and fill before a test reads its cells.
    void OpenDetails(LotteryType type, int boxId) {
        pages_->Open(LAYERS::BoxShowPage, true, false, {}, [=](engine::Transform* layer) {
            layer->gameObject()->GetComponent<BoxBlindShowView>()->SetId(type, boxId);
        });
        StepMs(400);
    }
    // Writes opening records without opening a box: the last argument, the rewards, is empty and
    // no opening screen runs. The records alone are enough to use up the day's advert openings.
    static void LogOpenings(int n) {
        for (int i = 0; i < n; ++i)
            UserOpenBoxManager::Instance().AddUserOpenBoxDatas(GetBoxWay::BOXBLIND, "AdSkipTicket", 10001, 1,
                                                               {});
    }
    std::vector<BoxBlindData*> Cards() { return engine::GameObject::FindObjectsOfType<BoxBlindData>(true); }
    // Answers null when no card has the type, so a test that may run into this asserts on the
    // result before using it.
    BoxBlindData* Card(LotteryType type) {
        for (BoxBlindData* card : Cards())
            if (card->LotteryType == type) return card;
        return nullptr;
    }
};

TEST_F(MysteryGiftBoxTest, TheEntranceOpensTheBoxListWithItsThreeCards) {
    FunctionIconViewController::AddListener(FunctionEnum::MysteryGiftIcon);
    StepMs(500);
    ASSERT_TRUE(Shown(LAYERS::BoxesShowPage));
    ASSERT_EQ(Cards().size(), 3u);
    BoxBlindData* ads = Card(LotteryType::ADS);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->BoxId, 10001);
    EXPECT_GT(ads->transform()->childCount(), 0);
}

TEST_F(MysteryGiftBoxTest, TheAdvertCardCountsTheDaysOpeningsAndBouncesGentlyBelowSix) {
    FunctionIconViewController::AddListener(FunctionEnum::MysteryGiftIcon);
    StepMs(300);
    BoxBlindData* ads = Card(LotteryType::ADS);
    ASSERT_NE(ads, nullptr);
    struct Case {
        int openings;
        const char* text;
        bool interactable;
    };
    // The first opening of the day is free and has its own label; five more follow. After one
    // opening the card shows 5/5, after five 1/5, and after six 0/5 in grey with the button off.
    const Case cases[] = {{0, "<color=#FFFFFF>Free(1/1)</color>", true},
                          {1, "<color=#FFFFFF>5/5</color>", true},
                          {5, "<color=#FFFFFF>1/5</color>", true},
                          {6, "<color=#808080>0/5</color>", false}};
    int logged = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.openings);
        // The log keeps growing through the loop, so only the difference is added: 0, 1, 4 and 1
        // openings make the totals 0, 1, 5 and 6.
        LogOpenings(c.openings - logged);
        logged = c.openings;
        // The card redraws its label and button on this event; writing to the log is not relied on
        // to do it.
        EventManager::AdsTimesUpdate();
        EXPECT_EQ(ads->AdsTimesText->text(), c.text);
        EXPECT_EQ(ads->OpenButton->interactable(), c.interactable);
    }
    // Six openings are logged by now, yet the bounce is still the gentle one: the event refreshed
    // the text and the button but left the idle motion as it was. It changes when the card is
    // enabled again, as the lines below check.
    EXPECT_FLOAT_EQ(ads->idleStrength(), 0.05f);
    EXPECT_FLOAT_EQ(ads->idleInterval(), 3.5f);
    EXPECT_FLOAT_EQ(Card(LotteryType::GEM)->idleStrength(), 0.1f);
    EXPECT_FLOAT_EQ(Card(LotteryType::GEM)->idleDelay(), 0.3f);
    // Past the limit the card bounces as the others do once it shows again.
    ads->gameObject()->SetActive(false);
    ads->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(ads->idleStrength(), 0.1f);
    EXPECT_TRUE(ads->idlePlaying());

    // The first second of the next day: yesterday's six openings stop counting although they are
    // still in the log. SetAdsTimes is called directly because the clock's change raises no event
    // here.
    engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 5, 5, 0, 0, 0, engine::DateTimeKind::Utc));
    ads->SetAdsTimes();
    EXPECT_EQ(ads->AdsTimesText->text(), "<color=#FFFFFF>Free(1/1)</color>");
    EXPECT_TRUE(ads->OpenButton->interactable());
}

TEST_F(MysteryGiftBoxTest, ACardTapPlaysItsEffectAndOpensTheDetailsATenthOfASecondLater) {
    FunctionIconViewController::AddListener(FunctionEnum::MysteryGiftIcon);
    StepMs(300);
    Card(LotteryType::GEM)->OnOpenButtonClick();
    // One frame of 50 ms is still inside the delay of a tenth of a second; the three that follow
    // bring the total to 200 ms, well past it.
    StepFrames(1, 0.05f);
    EXPECT_FALSE(Shown(LAYERS::BoxShowPage));
    StepFrames(3, 0.05f);
    ASSERT_TRUE(Shown(LAYERS::BoxShowPage));
    // The screen must get the tapped card's own box and type, not those of another card in the
    // list.
    EXPECT_EQ(Details()->boxId(), 10002);
    EXPECT_EQ(Details()->lotteryType(), LotteryType::GEM);
}

TEST_F(MysteryGiftBoxTest, TheDetailsShowTheFlaggedRewardsToppedUpToFiveAndTheBoxsLevel) {
    OpenDetails(LotteryType::GEM, 10002);
    engine::Transform* normal = Details()->NormalRewardContainer.get();
    // The guaranteed and the grand reward have cells of their own and do not count here. GO3 and
    // the energy reward are flagged, so they come first; GO1, SHUFFLE and GOALL fill up to five in
    // configuration order, and the last two rewards, COIN 99 and GEM 7, find no room.
    ASSERT_EQ(normal->childCount(), 5);
    std::vector<std::string> keys;
    for (int i = 0; i < normal->childCount(); ++i)
        keys.push_back(normal->GetChild(i)->gameObject()->GetComponent<RewardUnit>()->reward()->Key);
    // The two flagged first, then the first three others.
    EXPECT_EQ(keys, (std::vector<std::string>{"GO3", "", "GO1", "SHUFFLE", "GOALL"}));
    EXPECT_EQ(Details()->MustgetItem->reward()->Key, "COIN");
    EXPECT_EQ(Details()->GrandItem->reward()->Value, "50");
    // The box has BoxLevel 2, and the title, the picture and the shadow colour checked below go
    // with that level.
    EXPECT_EQ(Details()->DescriptionText->text(), "Premium\nMystery Gift Box");
    EXPECT_EQ(Details()->OneTimePriceText->text(), "100");
    // Ten openings cost ten times the single price, with no discount.
    EXPECT_EQ(Details()->TenTimePriceText->text(), "1000");
    EXPECT_FALSE(Details()->AdsButton->gameObject()->activeSelf());
    EXPECT_EQ(Details()->ShowBoxIcon->sprite(), engine::SpriteLibrary::Get("Image/Box/kuang_2"));
    // The colour is given as a byte: 0xf2 is 242, and 242 / 255 is about 0.949. The tolerance
    // absorbs float rounding but is smaller than one step of 1/255.
    EXPECT_NEAR(Details()->bgEffect->shadowColor().r, 0xf2 / 255.0f, 1e-3);
}

TEST_F(MysteryGiftBoxTest, TheDetailsButtonsCheckTheBalanceAndHandTheOpeningOn) {
    // Leaves the balance short of the 100 gems that one opening costs, so the first tap must lead
    // to the store alert.
    Give(CURRENCY::GEM, 50);
    OpenDetails(LotteryType::GEM, 10002);
    Details()->ButtonClick(1);
    StepMs(300);
    ASSERT_TRUE(Shown(LAYERS::ToStoreAlertPanel));
    auto* alert = ScreenView<ToStoreAlertPanel>(LAYERS::ToStoreAlertPanel);
    EXPECT_EQ(alert->currency(), CURRENCY::GEM);
    EXPECT_TRUE(alert->openTemporaryStore());
    // The alert is told which screens lie beneath it, the list and the details.
    EXPECT_EQ(alert->layers(), (std::vector<LAYERS>{LAYERS::BoxesShowPage, LAYERS::BoxShowPage}));
    EXPECT_FALSE(Shown(LAYERS::OpenBoxView));
    // The alert is closed so that the second tap starts from the details screen alone.
    pages_->Hide(LAYERS::ToStoreAlertPanel, true);

    // The tutorial's free draw skips the check, and labels the button.
    testing_support::GrantFailureGrowthDraw(10002);
    StepFrames(2);
    ASSERT_NE(Details()->tutorialFreeLabel(), nullptr);
    EXPECT_TRUE(Details()->tutorialFreeLabel()->gameObject()->activeSelf());
    EXPECT_EQ(Details()->tutorialFreeLabel()->text(), "Free!");
    EXPECT_FALSE(Details()->OneTimeIcon->gameObject()->activeSelf());
    // The same tap with the balance still too low: now it reaches the opening screen, which shows
    // that the free draw and not new gems let it through. The source is passed on so that the
    // opener knows which tutorial draw it is.
    Details()->ButtonClick(1);
    StepMs(300);
    ASSERT_TRUE(Shown(LAYERS::OpenBoxView));
    EXPECT_EQ(Opener()->boxId(), 10002);
    EXPECT_EQ(Opener()->tutorialSource(), OnboardingDrawSource::FailureGrowth);
}

TEST_F(MysteryGiftBoxTest, TheCompactCardLabelsThePriceTheOpeningScreenCharges) {
    engine::GameObject* go = engine::GameObject::Create("Unit");
    // The unit stays inactive until its type and box are set, so that it finds both when it is
    // enabled. Adding it to an active object would start it without them.
    go->SetActive(false);
    auto* unit = go->AddComponent<BoxBlindUnit>();
    unit->lotteryType = LotteryType::COIN;
    unit->BoxId = 10003;
    go->SetActive(true);
    // Compared with the opening screen's own price first, so that label and charge cannot drift
    // apart, and then with the plain number, so that a change to both is noticed too.
    EXPECT_EQ(unit->priceUnit(), OpenBoxView::PriceUnit(CURRENCY::COIN));
    EXPECT_EQ(unit->priceUnit(), 100);
    // No configured box has this id. The card then hides itself instead of showing a price for
    // nothing.
    unit->BoxId = 999;
    unit->InitData();
    EXPECT_FALSE(go->activeSelf());
}

// Needs no fixture, as the routing is a plain lookup from feature to screen. Two features may
// share a screen, as the welcome pack and the advert-free offer do.
TEST(FeatureRouting, EveryFeatureOpensItsScreenAndFourOnlyTellTheTutorial) {
    const std::pair<FunctionEnum, LAYERS> routed[] = {
        {FunctionEnum::SignInIcon, LAYERS::DAO},
        {FunctionEnum::WelcomePackIcon, LAYERS::BUY_PACKAGE},
        {FunctionEnum::AdFreeIcon, LAYERS::BUY_PACKAGE},
        {FunctionEnum::ChallengeIcon, LAYERS::CHALLENGESTART},
        {FunctionEnum::BoostIcon, LAYERS::ITMEMPACK},
        {FunctionEnum::ImagePackIcon, LAYERS::IMGPACKS},
        {FunctionEnum::GALLERY, LAYERS::GALLERY},
        {FunctionEnum::VipIcon, LAYERS::VIP},
        {FunctionEnum::PiggyBankIcon, LAYERS::PIGGYBANK},
        {FunctionEnum::DailyBoxIcon, LAYERS::FreeChestPanel},
        {FunctionEnum::TaskIcon, LAYERS::TaskPanel},
        {FunctionEnum::MysteryGiftIcon, LAYERS::BoxesShowPage},
        {FunctionEnum::AchievementIcon, LAYERS::AchievementPanel},
        {FunctionEnum::PhotoIcon, LAYERS::RoleResStorePanel}};
    for (const auto& [feature, screen] : routed)
        EXPECT_EQ(FunctionIconViewController::RoutedScreen(feature), screen);
    // An empty answer means no screen to open. None is in this list besides the four features, so
    // the lookup also has an answer for the value that names no feature.
    for (FunctionEnum feature : {FunctionEnum::None, FunctionEnum::MiniPackIcon, FunctionEnum::VipPackIcon,
                                 FunctionEnum::AdCountDown, FunctionEnum::GiftUpgrade})
        EXPECT_FALSE(FunctionIconViewController::RoutedScreen(feature));
}

TEST_F(MysteryGiftBoxTest, ANotifyOnlyFeatureTellsTheTutorialAndAComingSoonOneOnlyToasts) {
    std::vector<FunctionEnum> heard;
    auto listen = [&](FunctionEnum f) { heard.push_back(f); };
    // The listener holds a reference to the local vector, while the event outlives the test. It
    // must be cleared before the function returns, or a later click would write to a vector that
    // no longer exists.
    OnboardingController::EntryClicked.Subscribe(listen);
    for (FunctionEnum f : {FunctionEnum::MiniPackIcon, FunctionEnum::VipPackIcon, FunctionEnum::AdCountDown,
                           FunctionEnum::GiftUpgrade})
        FunctionIconViewController::AddListener(f);
    StepMs(300);
    EXPECT_EQ(heard, (std::vector<FunctionEnum>{FunctionEnum::MiniPackIcon, FunctionEnum::VipPackIcon,
                                                FunctionEnum::AdCountDown, FunctionEnum::GiftUpgrade}));
    // Goes through every layer rather than a chosen few, so a feature that opened an unexpected
    // screen is caught as well. None is left out because it is not a screen.
    for (int i = 0; i < kLayerCount; ++i)
        if (static_cast<LAYERS>(i) != LAYERS::None) {
            EXPECT_FALSE(Shown(static_cast<LAYERS>(i))) << i;
        }

    FunctionModel soon;
    // TaskIcon normally routes to the task panel, and the model is open and shown. ComingSoon is
    // thus the one setting that can hold the screen back here.
    soon.Function = FunctionEnum::TaskIcon;
    soon.FunctionName = "TaskIcon";
    soon.IsOpen = true;
    soon.IsShow = true;
    soon.ComingSoon = true;
    FunctionController::SetFunctionDatas({std::make_shared<FunctionModel>(soon)});
    // Forgets the four clicks above, so that an empty list at the end speaks for the coming-soon
    // feature alone.
    heard.clear();
    FunctionIconViewController::AddListener(FunctionEnum::TaskIcon);
    StepMs(300);
    EXPECT_TRUE(ToastShown("Coming soon!"));
    EXPECT_FALSE(Shown(LAYERS::TaskPanel));
    EXPECT_TRUE(heard.empty());
    OnboardingController::EntryClicked.Clear();
    // Drops the function list set above, which is static state and would otherwise reach the tests
    // that follow.
    FunctionController::Reset();
}

}  // namespace
}  // namespace game
