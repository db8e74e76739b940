// The event page from the home: the entry entered, the page's day row, task list, countdown and
// background; a day's tasks claimed from their buttons, the main reward's screen followed by the
// day-complete scene and then the next day; the locked tabs' toasts; the grand reward.
#include "tests/game/Roles/DialogueFixture.h"

#include "game/Economy/ShowRewardsView.h"
#include "game/Gifts/EventDataNoti.h"
#include "game/Economy/UserAssetsController.h"
#include "game/LiveFeatures/BizEventEnterView.h"
#include "game/LiveFeatures/BizEventView.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/LiveFeatures/UserBizEventManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/UI/Buttons/CloseBtn.h"
#include "game/UI/Toasts/ToastItem.h"
#include "game/UI/Toasts/ToastsManager.h"
#include "game/Core/Utils.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <iostream>

namespace game {
namespace {

using testing_dialogue::DialogueJson;
using testing_dialogue::DialogueTest;
using testing_dialogue::EntryJson;
using testing_dialogue::Record;
using testing_dialogue::Scene;

// Plays the event page as a player would, by tapping its widgets on a home built from generated
// JSON records. The path is the same in the page tests: the content is written and loaded, the
// home built, the event entered through its role card, and the opening dialogue pressed through.
// Player actions are then recorded directly, and the page is closed, the events evaluated and the
// page opened again before a claim is tapped, because the page shows the statuses found by that
// evaluation. The tests share a pinned clock, on which the day locks and the countdown depend. A
// last test checks the countdown's text by itself, without a home.
std::string Rule(int id, int type, const std::string& key, int value) {
    return fmt::format(R"({{"Id":{},"Type":{},"Key":"{}","Value":{},"UnlockDesc":"Rule.{}"}})", id, type, key, value,
                       id);
}
// The value is written as a JSON string, unlike the bare number in Rule: a 10 coin prize holds
// "Value":"10". The image key repeats the asset key.
std::string Prize(int type, const std::string& key, const std::string& value) {
    return fmt::format(R"({{"Type":{},"Key":"{}","Value":"{}","ImageKey":"{}"}})", type, key, value, key);
}
// The prize and the rule arrive as finished JSON objects and are inserted unquoted. One flag
// drives both isShow and isGrandFinal, so an ordinary task has both false.
std::string TaskJson(int id, const std::string& rule, const std::string& prize, bool main) {
    return fmt::format(R"({{"rewardId":{},"reward":{},"unlockConfig":{},"isShow":{},"isGrandFinal":{}}})", id, prize,
                       rule, main ? "true" : "false", main ? "true" : "false");
}
// An event of `days` days (period 7): each a login (10 coins), a won level (20 coins) and the stage
// task over both (5 gems); the grand reward `grand` over every day.
std::string EventWithDays(const std::string& id, const std::string& dialogueId, int days,
                          const std::string& grand = Prize(1, "GEM", "30")) {
    std::string list;
    // Rule ids are 800 + day * 10 + task id, so day 2 uses 821, 822 and 824, and no day's rule
    // meets the grand reward's 899. The task ids 1, 2 and 4 repeat in each day, so a task is only
    // identified together with its group.
    for (int d = 0; d < days; ++d) {
        const std::string tasks = TaskJson(1, Rule(800 + d * 10 + 1, 15, "Login", 1), Prize(1, "COIN", "10"), false) +
                                  "," +
                                  TaskJson(2, Rule(800 + d * 10 + 2, 15, "PassLevel", 1), Prize(1, "COIN", "20"), false) +
                                  "," + TaskJson(4, Rule(800 + d * 10 + 4, 20, "", 0), Prize(1, "GEM", "5"), true);
        list += fmt::format(R"({}{{"sort":{},"levelRewards":[{}]}})", list.empty() ? "" : ",", d, tasks);
    }
    // Doubled braces are literal braces for fmt; the numbered fields let the id appear three
    // times, as the id itself and inside the title and description.
    return fmt::format(
        R"({{"id":"{0}","version":"1","durationDays":7,"eventTitle":"Title.{0}","eventDesc":"Desc.{0}","eventBgUrl":"pic/bg","eventIconUrl":"pic/icon","dialogueId":"{1}","dayRewardGroups":[{2}],"isGrandFinalReward":true,"grandFinalReward":{3}}})",
        id, dialogueId, list, TaskJson(100, Rule(899, 20, "", 0), grand, true));
}

// Holds the pinned time, the content and the taps shared by the page tests. Days, tabs and rows
// are counted from 0 here, while the page shows the first day as 1.
class BizEventPageTest : public DialogueTest {
  protected:
    void SetUp() override {
        DialogueTest::SetUp();
        ::setenv("TZ", "UTC0", 1);
        ::tzset();
        // The time zone is UTC by now, so local and UTC dates agree. The expected end of the event
        // and the remaining time are worked out from this moment, 10:00 on 4 March.
        SetNow(engine::DateTime(2030, 3, 4, 10, 0, 0, engine::DateTimeKind::Utc));
        // Earlier subscribers are dropped first, so a raised action is recorded through this one
        // handler and not counted twice.
        EventManager::OnUserActionsEvent.Clear();
        EventManager::OnUserActionsEvent.Subscribe(
            [](UserActionsType type, engine::Decimal count, std::string key, std::string value, bool unlock) {
                UserActionsController::AddUserActionsConfig(type, count, std::move(key), std::move(value), unlock);
            });
        UserAssetsController::Init();
    }
    void TearDown() override {
        // With BIZ_DUMP set in the environment, the captured log is printed. This comes before the
        // base fixture's teardown, while the log is still at hand.
        if (::getenv("BIZ_DUMP"))
            for (const auto& line : log_->Lines()) std::cout << line << "\n";
        // The handler must not stay subscribed for the tests that follow.
        EventManager::OnUserActionsEvent.Clear();
        DialogueTest::TearDown();
        ::unsetenv("TZ");
        ::tzset();
    }
    // Moves device time and server time together, so that both agree on the current day. The
    // countdown check moves the device clock alone.
    static void SetNow(engine::DateTime utc) {
        engine::DeviceClock::SetUtcNow(utc);
        Utils::SetServerDateTime(utc);
    }
    // D1: the start (background pic/bg), day 0's and day 1's completion scenes (pic/bg2 and pic/ill2).
    static std::vector<Record> Content(int days = 3, const std::string& grand = Prize(1, "GEM", "30")) {
        // The second field is the scene's order: the day index for a day's completion scene, -1
        // for the start and closing scenes. The differing backgrounds let BackgroundKey tell which
        // scene the page took.
        const Scene start{2, -1, true, {{"S1"}}, "pic/ill", "pic/bg"};
        const Scene day0{6, 0, true, {{"A1"}}, "pic/ill", "pic/bg2"};
        const Scene day1{6, 1, true, {{"B1"}}, "pic/ill2", "pic/bg"};
        const Scene complete{3, -1, false, {{"C1"}}};
        // The entry record stays last, because a test swaps it through content.back().
        return {{"dlg/D1", "DialogueRole", DialogueJson("D1", {start, day0, day1, complete})},
                {"biz/V1", "BizEventSO", EventWithDays("V1", "D1", days, grand)},
                {"enter/E1", "BizEventEnterSO", EntryJson({{"R1", "V1"}})}};
    }
    // The order matters: the records are written before they are loaded, and the home is built
    // once they are there. A toast layer left from an earlier scene is kept instead of building a
    // second one.
    void Start(std::vector<Record> content = Content()) {
        EventDataNoti::Instance();  // the rewards popup's notifier, as the boot installs it
        WriteContent(content);
        LoadAll();
        BuildHome();
        if (!ToastsManager::Existing()) BuildToastLayer(engine::GameObject::Find("MainCanvas")->transform());
        StepFrames(2);
    }
    // Invokes the click event directly, without going through input, so whether a button is
    // interactable has to be checked separately. A failed ASSERT here ends only this helper; the
    // calling test runs on.
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->onClick().Invoke();
        StepFrames(3);
    }
    void Close(const char* screen) {
        engine::Transform* close = Screen(screen)->transform()->Find("[PageObject]/CloseButton");
        ASSERT_NE(close, nullptr);
        Tap(close->gameObject()->GetComponent<engine::Button>());
        // Gives the screen time to close before a caller checks that it is hidden.
        StepSeconds(0.5);
    }
    engine::Button* HomeEventIcon() const {
        engine::GameObject* icon = engine::GameObject::Find("Event");
        return icon ? icon->GetComponent<engine::Button>() : nullptr;
    }
    BizEventEnterView* Entry() const { return Screen("BizEventEnterPanel")->GetComponent<BizEventEnterView>(); }
    BizEventView* Page() const { return Screen("BizEventPanel")->GetComponent<BizEventView>(); }
    // The index is the row's position, not the task id: row 2 holds task 4, the stage task. Rows
    // without a task stay in the list, hidden.
    BizEventTaskItem* Item(int i) const {
        return Page()->RewardArea->RewardGroupArea->GetChild(i)->gameObject()->GetComponent<BizEventTaskItem>();
    }
    // The index is the day's group id, so Tab(0) is the tab labelled 1. Tabs beyond the event's
    // days exist too, but are inactive.
    DayManager* Tab(int i) const {
        return Page()->RewardArea->ProcessBarManager->doorParent->GetChild(i)->gameObject()->GetComponent<DayManager>();
    }
    // From the home: the entry, the only role, Enter; the opening scene played through.
    void EnterTheEvent() {
        Tap(HomeEventIcon());
        ASSERT_TRUE(Shown("BizEventEnterPanel"));
        Tap(Entry()->BizEventEnterRoleViews[0]->button.get());
        Tap(Entry()->EnterButton.get());
        ASSERT_TRUE(Shown("BizEventPanel"));
        ASSERT_TRUE(Shown("DialoguePanel"));
        PressThrough();
        // The sign-in card may come up during this second; it is closed so that it does not lie
        // over the page. Without a card CloseSignIn does nothing.
        StepSeconds(1);
        CloseSignIn();
        ASSERT_TRUE(Shown("BizEventPanel"));
    }
    // The day's sign-in card the home shows by itself, closed by its close control.
    void CloseSignIn() {
        if (!Shown("DAO")) return;
        engine::Transform* close = Screen("DAO")->transform()->Find("[PageObject]/CloseButton");
        // The close control may sit directly under the card instead of under its page object, so
        // both places are tried.
        if (!close) close = Screen("DAO")->transform()->Find("CloseButton");
        ASSERT_NE(close, nullptr);
        Tap(close->gameObject()->GetComponent<engine::Button>());
        StepSeconds(0.5);
    }
    void PressThrough() {
        // At most six presses, so a dialogue that does not end fails the assertion below instead
        // of looping for ever. The scenes used here have one line each.
        for (int i = 0; i < 6 && Shown("DialoguePanel"); ++i) {
            StepSeconds(0.5);
            PressNext();
        }
        StepFrames(2);
        ASSERT_FALSE(Shown("DialoguePanel"));
    }
    // The home shows again: the events are evaluated, and the icon opens the page afresh.
    void Reopen() {
        // The page is closed first, because the icon has to open it again with the new statuses.
        if (Shown("BizEventPanel")) Close("BizEventPanel");
        CloseSignIn();
        // Turns the recorded actions into claimable rewards. It has to run before the icon is
        // tapped, or the page may still show the old statuses.
        BizEventController::CalculateTargetReward();
        Tap(HomeEventIcon());
        ASSERT_TRUE(Shown("BizEventPanel"));
        StepSeconds(0.3);
    }
    // The rewards popup's Claim, as the player taps it once the reveal is over; it closes after.
    void TakeRewards() {
        ASSERT_TRUE(Shown("ShowRewardsView"));
        // Lets the reveal finish before Claim is tapped.
        StepSeconds(0.5);
        Tap(Screen("ShowRewardsView")->GetComponent<ShowRewardsView>()->ClaimBtn.get());
        StepSeconds(1.0);
        ASSERT_FALSE(Shown("ShowRewardsView"));
    }
    // Lists the active toasts in child order; the tests read the last one as the newest. With no
    // toast layer the list is empty.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> out;
        // The toast layer outlives the scene it was first built in; later copies give way to it.
        ToastsManager* toasts = ToastsManager::Existing();
        if (!toasts || !toasts->toastItemParent) return out;
        engine::Transform* column = toasts->toastItemParent.get();
        for (int i = 0; i < column->childCount(); ++i)
            if (auto* item = column->GetChild(i)->gameObject()->GetComponent<ToastItem>())
                if (column->GetChild(i)->gameObject()->activeSelf()) out.push_back(item->message().Content);
        return out;
    }
    static int Coins() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::COIN); }
    static int Gems() { return UserAssetsController::GetUserAssetsCurrencyDatas(CURRENCY::GEM); }
    std::string BackgroundKey() const {
        const auto& scene = Page()->BGView->Current();
        return scene ? scene->Background : "<none>";
    }

};

TEST_F(BizEventPageTest, TheEventPageShowsItsDayRowTasksCountdownAndStartScene) {
    Start();
    EnterTheEvent();
    BizEventView* page = Page();
    EXPECT_EQ(page->TitleLabel->text(), "Title.V1");
    std::string dayTitle = LocaleManager::Text("TaskDays");
    // The expected title is built from the localized template by putting 1 in place of {0}, since
    // group 0 is shown as day 1. A template without the placeholder is compared as it stands.
    if (const auto at = dayTitle.find("{0}"); at != std::string::npos) dayTitle.replace(at, 3, "1");
    EXPECT_EQ(page->RewardArea->TitleText->text(), dayTitle);
    // Three tasks on four rows: the fourth hides; a task without progress shows 0 of its target.
    EXPECT_TRUE(Item(0)->gameObject()->activeSelf());
    EXPECT_TRUE(Item(2)->gameObject()->activeSelf());
    EXPECT_FALSE(Item(3)->gameObject()->activeSelf());
    EXPECT_EQ(Item(1)->ClaimText->text(), "0/1");
    EXPECT_FALSE(Item(1)->ClaimButton->interactable());
    EXPECT_EQ(Item(2)->currentProcessText->text(), "(0/2)") << "the stage task counts the other two";
    // Three days: three tabs along the row's width, day 1 chosen and open, the others closed.
    const float width = page->RewardArea->ProcessBarManager->doorParent->gameObject()
                            ->GetComponent<engine::RectTransform>()->rect().width;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tab(i)->gameObject()->activeSelf(), i < 3);
        if (i >= 3) continue;
        const glm::vec2 at = Tab(i)->GetComponent<engine::RectTransform>()->anchoredPosition();
        // The tabs divide the row evenly and the last one stands at its far end: on a row 600
        // wide, three days give 200, 400 and 600.
        EXPECT_NEAR(at.x, width * (i + 1) / 3.0f, 0.01f);
        EXPECT_FLOAT_EQ(at.y, -37.5f);
        EXPECT_EQ(Tab(i)->dayText->text(), std::to_string(i + 1));
        EXPECT_EQ(Tab(i)->IsUnlocked, i == 0);
        EXPECT_EQ(Tab(i)->IsSelected, i == 0);
    }
    EXPECT_EQ(BackgroundKey(), "pic/bg") << "day 0 before its main reward: the start scene";
    // The event's end: its start date plus seven days.
    EXPECT_EQ(page->Countdown->EndDate(), engine::DateTime(2030, 3, 11, 0, 0, 0, engine::DateTimeKind::Utc));
    // From 10:00 on 4 March to midnight on 11 March is 6 days 14 hours; the few seconds already
    // stepped bring it to 13h 59m and fifty-odd seconds. Searching at position 0 only compares the
    // beginning, which leaves the last digit of the seconds free.
    EXPECT_EQ(page->Countdown->TextCountdown->text().rfind("6Days 13h 59m 5", 0), 0u)
        << page->Countdown->TextCountdown->text();
    // Now 59 minutes 30 seconds remain. Only the device clock moves, which shows that the
    // countdown reads that one.
    engine::DeviceClock::SetUtcNow(engine::DateTime(2030, 3, 10, 23, 0, 30, engine::DateTimeKind::Utc));
    // Just over a second, so that one refresh of the countdown falls inside it.
    StepSeconds(1.1);
    EXPECT_EQ(page->Countdown->TextCountdown->text().rfind("0Days 0h 59m ", 0), 0u)
        << "refreshed each second: " << page->Countdown->TextCountdown->text();
    // With nothing completed the bar stands at a tenth, not at zero; with all days done it reaches
    // 1.
    EXPECT_FLOAT_EQ(page->GrandRewardItem->processFill->fillAmount(), 0.1f) << "no day completed yet";
    Close("BizEventPanel");
    EXPECT_FALSE(Shown("BizEventPanel"));
}

TEST_F(BizEventPageTest, ADaysMainRewardLeadsToItsSceneThenToTheNextDayAndTheTabsToastWhileLocked) {
    Start();
    EnterTheEvent();
    // Day 1's tab while day 0 is not done, and day 2's.
    Tap(Tab(1)->button.get());
    Tap(Tab(2)->button.get());
    ASSERT_FALSE(Toasts().empty());
    // Only the newest toast is compared, the one from day 2's tab.
    EXPECT_EQ(Toasts().back(), LocaleManager::Text("BizEventDayLocked"));
    // Read before the first claim, so the sum further down covers both ordinary tasks.
    const int coins = Coins();
    // One login and one won level meet day 0's two ordinary tasks, and with them its stage task.
    UserActionsController::AddUserActionsConfig(UserActionsType::Login, 1, "", "", false);
    UserActionsController::AddUserActionsConfig(UserActionsType::PassLevel, 1, "", "", false);
    Reopen();
    ASSERT_TRUE(Item(0)->ClaimButton->interactable());
    EXPECT_EQ(Item(0)->ClaimText->text(), LocaleManager::Text("CanClaim"));
    EXPECT_TRUE(Tab(0)->hongdianImage->activeSelf()) << "claimables on day 1";
    Tap(Item(0)->ClaimButton.get());
    ASSERT_TRUE(Shown("ShowRewardsView"));
    EXPECT_EQ(Item(0)->ClaimText->text(), LocaleManager::Text("HasClaimed"));
    EXPECT_FALSE(Item(0)->ClaimButton->interactable());
    TakeRewards();
    StepSeconds(1);
    EXPECT_FALSE(Shown("DialoguePanel")) << "an ordinary task leads to no scene";
    Tap(Item(1)->ClaimButton.get());
    TakeRewards();
    // 10 for the login and 20 for the won level.
    EXPECT_EQ(Coins(), coins + 30);

    // The main reward: its screen, then 0.5 s after it closes the day-complete scene.
    ASSERT_TRUE(Item(2)->ClaimButton->interactable());
    Tap(Item(2)->ClaimButton.get());
    ASSERT_TRUE(Shown("ShowRewardsView"));
    TakeRewards();
    StepSeconds(0.6);
    ASSERT_TRUE(Shown("DialoguePanel"));
    EXPECT_EQ(View()->currentSceneDialogue->sceneType, RoleDialogueScene::BizEventDayComplete);
    // The order is the finished day's index; it tells this scene from day 1's, which has the same
    // type.
    EXPECT_EQ(View()->currentSceneDialogue->Order, 0);
    EXPECT_TRUE(Tab(0)->duihaoImage->activeSelf()) << "day 1 all claimed: the tick";
    EXPECT_FALSE(Tab(0)->hongdianImage->activeSelf());
    EXPECT_EQ(Tab(0)->rewardImage->color(), Tab(0)->rewardImageGreyColor);
    PressThrough();
    // Its close shows the next day, still closed today: it opens tomorrow.
    EXPECT_EQ(Page()->RewardArea->CurrentGroupId(), 1);
    EXPECT_EQ(BackgroundKey(), "pic/bg2") << "day 1 before its main reward: day 0's completion scene";
    // Day 0 is done, so the refusal has another reason than before, and the toast differs
    // accordingly.
    Tap(Tab(1)->button.get());
    EXPECT_EQ(Toasts().back(), LocaleManager::Text("BizEventDayOpensTomorrow"));
    Tap(Tab(0)->button.get());
    EXPECT_EQ(Page()->RewardArea->CurrentGroupId(), 0);
    // The same background as for day 1 a moment ago, reached by another rule, so the group id
    // above is what proves that the tab changed.
    EXPECT_EQ(BackgroundKey(), "pic/bg2") << "day 0 claimed: its completion scene";

    // The next day the tab opens.
    SetNow(engine::DateTime(2030, 3, 5, 9, 0, 0, engine::DateTimeKind::Utc));
    // It is 09:00 on 5 March, less than 24 hours after the start on 4 March: a tab opens with the
    // calendar date, not after a full day has passed.
    Reopen();
    EXPECT_EQ(Page()->RewardArea->CurrentGroupId(), 1);
    EXPECT_TRUE(Tab(1)->IsUnlocked);
    Close("BizEventPanel");
    EXPECT_FALSE(Shown("BizEventPanel"));
}

TEST_F(BizEventPageTest, AGrandRewardThatCannotBePaidIsRefusedAndTheItemStaysAsTheRecordIs) {
    // A role the catalogue does not know: its grant fails, so the claim is undone.
    Start(Content(1, Prize(4, "R1", "1")));
    EnterTheEvent();
    EXPECT_FALSE(Tab(1)->gameObject()->activeSelf()) << "a one-day row";
    // One day gives a single tab at width * 1 / 1, the far end of the row.
    EXPECT_NEAR(Tab(0)->GetComponent<engine::RectTransform>()->anchoredPosition().x,
                Page()->RewardArea->ProcessBarManager->doorParent->gameObject()
                    ->GetComponent<engine::RectTransform>()->rect().width,
                0.01f);
    UserActionsController::AddUserActionsConfig(UserActionsType::Login, 1, "", "", false);
    UserActionsController::AddUserActionsConfig(UserActionsType::PassLevel, 1, "", "", false);
    Reopen();
    // No day task has been claimed in this test: the grand reward becomes claimable once the day's
    // tasks are met.
    EXPECT_EQ(BizEventController::GetUserBizEventData("V1")->rewardStatus, RewardStatus::CanClaim);
    ASSERT_TRUE(Page()->GrandRewardItem->ClaimButton->interactable());
    EXPECT_FLOAT_EQ(Page()->GrandRewardItem->processFill->fillAmount(), 1.0f);
    Tap(Page()->GrandRewardItem->ClaimButton.get());
    // The failed grant must leave the record as it was, so the reward can still be claimed and the
    // button stays active.
    EXPECT_EQ(BizEventController::GetUserBizEventData("V1")->rewardStatus, RewardStatus::CanClaim);
    EXPECT_FALSE(Page()->GrandRewardItem->ClaimedImage->activeSelf());
    EXPECT_TRUE(Page()->GrandRewardItem->ClaimButton->interactable());
    EXPECT_FALSE(Shown("ShowRewardView"));
    EXPECT_FALSE(Shown("ShowRewardsView"));
    StepSeconds(1);
    // Checked after a second, longer than the delay with which a closing scene would follow a paid
    // reward.
    EXPECT_FALSE(Shown("DialoguePanel"));
}

TEST_F(BizEventPageTest, TheGrandRewardOfAGemPrizeLeadsToTheClosingScene) {
    Start(Content(1));
    EnterTheEvent();
    UserActionsController::AddUserActionsConfig(UserActionsType::Login, 1, "", "", false);
    UserActionsController::AddUserActionsConfig(UserActionsType::PassLevel, 1, "", "", false);
    Reopen();
    // Read just before the tap. The stage task's 5 gems are not claimed here, so the difference is
    // exactly the grand reward's 30.
    const int gems = Gems();
    Tap(Page()->GrandRewardItem->ClaimButton.get());
    // The gems are already there while the rewards popup is still open; its Claim button only
    // closes the popup.
    EXPECT_EQ(Gems(), gems + 30);
    ASSERT_TRUE(Shown("ShowRewardsView"));
    TakeRewards();
    StepSeconds(0.6);
    ASSERT_TRUE(Shown("DialoguePanel"));
    EXPECT_EQ(View()->currentSceneDialogue->sceneType, RoleDialogueScene::BizEventComplete);
}

TEST_F(BizEventPageTest, TheEntryShowsAsManyRolesAsCardsOneSelectionAndItsPreview) {
    std::vector<Record> content = Content();
    // Five roles for four cards: the fifth gets no card, and the first four keep their order. All
    // of them lead to V1, so the title shown does not depend on which card is chosen.
    content.back() = {"enter/E1", "BizEventEnterSO",
                      EntryJson({{"R1", "V1"}, {"R2", "V1"}, {"R3", "V1"}, {"R4", "V1"}, {"R5", "V1"}})};
    Start(content);
    Tap(HomeEventIcon());
    ASSERT_TRUE(Shown("BizEventEnterPanel"));
    BizEventEnterView* entry = Entry();
    ASSERT_EQ(entry->BizEventEnterRoleViews.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(*entry->BizEventEnterRoleViews[i]->GetRoleId(), "R" + std::to_string(i + 1));
    // Both helpers read the widgets at the moment of the call, so they can be used again after
    // each tap.
    auto mask = [&](int i) { return entry->BizEventEnterRoleViews[i]->RoleIllustrationImageMask->gameObject()->activeSelf(); };
    auto previewY = [&] {
        return entry->BottomRewardShow->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    };
    EXPECT_TRUE(entry->BottomText->activeSelf());
    // Choosing a card: the others darken, the preview slides in, the texts are its event's.
    Tap(entry->BizEventEnterRoleViews[1]->button.get());
    // A second lets the scaling and the sliding settle before positions and sizes are compared.
    StepSeconds(1);
    EXPECT_EQ(entry->CurrentIndex, 1);
    EXPECT_FALSE(mask(1));
    EXPECT_TRUE(mask(0));
    EXPECT_TRUE(mask(3));
    EXPECT_FALSE(entry->BottomText->activeSelf());
    EXPECT_NEAR(previewY(), entry->previewShownY, 0.5f);
    EXPECT_EQ(entry->TitleLabel->text(), "Title.V1");
    // The chosen card stands at 0.8 and the others at 0.7.
    EXPECT_NEAR(entry->BizEventEnterRoleViews[1]->transform()->localScale().x, 0.8f, 0.01f);
    EXPECT_NEAR(entry->BizEventEnterRoleViews[0]->transform()->localScale().x, 0.7f, 0.01f);
    // Another card takes the selection over.
    Tap(entry->BizEventEnterRoleViews[2]->button.get());
    StepSeconds(1);
    EXPECT_EQ(entry->CurrentIndex, 2);
    EXPECT_FALSE(entry->BizEventEnterRoleViews[1]->IsSelected());
    EXPECT_TRUE(mask(1));
    // Tapping the chosen card again: nothing chosen, no card darkened, the preview out, the entry's texts.
    Tap(entry->BizEventEnterRoleViews[2]->button.get());
    StepSeconds(1);
    // -1 means that no card is chosen, the same state as before the first tap.
    EXPECT_EQ(entry->CurrentIndex, -1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(mask(i)) << i;
    EXPECT_TRUE(entry->BottomText->activeSelf());
    EXPECT_NEAR(previewY(), entry->previewHiddenY, 0.5f);
    EXPECT_EQ(entry->TitleLabel->text(), "Title.E1");
    // The entry's countdown ends at the exact time its period started plus its days.
    const auto record = BizEventController::GetUserBizEventEnter("E1");
    ASSERT_NE(record, nullptr);
    // Unlike the event page, whose end falls on midnight, the entry counts from the stored start
    // with its time of day.
    EXPECT_EQ(entry->Countdown->EndDate(), record->startDate.AddDays(7));
    Tap(entry->EnterButton.get());
    EXPECT_TRUE(log_->Contains("[BizEventEnterView]进入活动失败：未选择角色"));
    // Closing by the screen's own control also shows that the refused Enter left the entry open.
    Close("BizEventEnterPanel");
    EXPECT_FALSE(Shown("BizEventEnterPanel"));
}

TEST(BizEventCountdownTest, FiftyHoursAheadReadsTwoDaysTwoHoursAndZeroOncePast) {
    const engine::DateTime now(2030, 3, 4, 10, 0, 0, engine::DateTimeKind::Utc);
    // 50 hours are 2 * 24 + 2; units that are zero are still written out.
    EXPECT_EQ(CountdownView::Format(now, now.AddHours(50)), "2Days 2h 0m 0s");
    EXPECT_EQ(CountdownView::Format(now, now.AddSeconds(61)), "0Days 0h 1m 1s");
    // Once the end has passed the text is a bare "0", without units, and never a negative time.
    EXPECT_EQ(CountdownView::Format(now, now.AddSeconds(-1)), "0");
}

}  // namespace
}  // namespace game
