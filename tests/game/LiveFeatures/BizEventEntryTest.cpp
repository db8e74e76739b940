// The business event reached from the home: the entry opens by itself once the event's content is
// ready, a card is chosen and entered (the choice stored, the event page opened, the opening dialogue
// typed over it and played to its end), and the home's event icon leads to the event page from then
// on without the dialogue. Enter without a card, and a card whose event is missing, store nothing.
#include "tests/game/Roles/DialogueFixture.h"

#include "game/LiveFeatures/BizEventEnterView.h"
#include "game/UI/Buttons/CloseBtn.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "platform/analytics/AnalyticsService.h"

namespace game {
namespace {

using testing_dialogue::DialogueTest;
using testing_dialogue::EntryJson;
using testing_dialogue::EventJson;
using testing_dialogue::Record;
using testing_dialogue::StandardContent;

class BizEventEntryTest : public DialogueTest {
  protected:
    void Start(std::vector<Record> content = StandardContent()) {
        WriteContent(content);
        LoadAll();
        BuildHome();
    }
    BizEventEnterView* Entry() const {
        return Screen("BizEventEnterPanel")->GetComponent<BizEventEnterView>();
    }
    BizEventView* EventPage() const { return Screen("BizEventPanel")->GetComponent<BizEventView>(); }
    engine::Button* HomeEventIcon() const {
        engine::Transform* icon =
            engine::GameObject::Find("Event") ? engine::GameObject::Find("Event")->transform() : nullptr;
        return icon ? icon->gameObject()->GetComponent<engine::Button>() : nullptr;
    }
    void Tap(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        button->onClick().Invoke();
        StepFrames(3);
    }
    void Close(const char* screen) {
        engine::Transform* close = Screen(screen)->transform()->Find("[PageObject]/CloseButton");
        ASSERT_NE(close, nullptr);
        Tap(close->gameObject()->GetComponent<engine::Button>());
        StepSeconds(0.5);
    }
    engine::Button* Card(int i) const { return Entry()->BizEventEnterRoleViews[i]->button.get(); }
    // The roles of the ActivityJoin events sent, in order.
    static std::vector<std::string> Joins() {
        std::vector<std::string> roles;
        for (const auto& e : platform::AnalyticsService::TrackedEvents())
            if (e.name == "ActivityJoin") roles.push_back(e.properties.value("role_id", std::string()));
        return roles;
    }
    std::string SelectedRole() const {
        auto entry = BizEventController::GetUserBizEventEnter("E1");
        return entry ? entry->selectedRoleId : "<none>";
    }
};

TEST_F(BizEventEntryTest,
       ARoleChosenOnTheEntryOpensItsEventWithTheOpeningDialogueOnceAndTheIconLeadsThereLater) {
    // Game time at half speed: the home's check (on game time) comes after the event's first look (on
    // real time), and the event still waits for it.
    engine::Time::SetTimeScale(0.5f);
    Start();
    StepSeconds(2);
    engine::Time::SetTimeScale(1);
    // The day's sign-in card first; once it is closed the entry opens by itself.
    ASSERT_TRUE(Shown("DAO"));
    EXPECT_FALSE(Shown("BizEventEnterPanel"));
    Close("DAO");
    StepSeconds(2);
    ASSERT_TRUE(Shown("BizEventEnterPanel")) << "the entry opens by itself once the event is ready";
    ASSERT_NE(BizEventController::GetUserBizEventEnter("E1"), nullptr);
    EXPECT_TRUE(BizEventController::GetUserBizEventEnter("E1")->resourceReadyPopupShown);
    EXPECT_EQ(Entry()->TitleLabel->text(), "Title.E1");
    EXPECT_EQ(Entry()->BizEventEnterRoleViews[0]->RoleNameLabel->text(), "Name.R1");
    EXPECT_EQ(Entry()->BizEventEnterRoleViews[1]->gameObject()->name(), "R2");

    Tap(Entry()->EnterButton.get());
    EXPECT_TRUE(log_->Contains("[BizEventEnterView]进入活动失败：未选择角色"));
    EXPECT_TRUE(Shown("BizEventEnterPanel"));

    Tap(Card(0));
    EXPECT_EQ(Entry()->CurrentIndex, 0);
    EXPECT_EQ(Entry()->TitleLabel->text(), "Title.V1") << "the selected role's event";
    Tap(Card(1));
    EXPECT_EQ(Entry()->CurrentIndex, 1);
    EXPECT_FALSE(Entry()->BizEventEnterRoleViews[0]->IsSelected()) << "one card at a time";
    Tap(Card(1));
    EXPECT_EQ(Entry()->CurrentIndex, -1);
    EXPECT_EQ(Entry()->TitleLabel->text(), "Title.E1");
    Tap(Card(0));

    platform::AnalyticsService::Reset();
    Tap(Entry()->EnterButton.get());
    EXPECT_EQ(SelectedRole(), "R1");
    EXPECT_EQ(Joins(), (std::vector<std::string>{"R1"})) << "the join reported once, with its role";
    EXPECT_FALSE(Shown("BizEventEnterPanel"));
    ASSERT_TRUE(Shown("BizEventPanel"));
    EXPECT_EQ(EventPage()->TitleLabel->text(), "Title.V1");
    ASSERT_TRUE(Shown("DialoguePanel")) << "the opening dialogue over the event page";
    EXPECT_EQ(View()->currentDialogueSO->Id, "D1");
    StepSeconds(0.03);
    EXPECT_EQ(Line().substr(0, 1), "S");
    for (int i = 0; i < 3; ++i) PressNext();
    EXPECT_FALSE(Shown("DialoguePanel"));
    EXPECT_TRUE(Shown("BizEventPanel")) << "the scene ends on the event page";
    EXPECT_EQ(Count("RoleDialogue_D1_BizEventStart_-1"), 1);

    // Back home; the icon now leads to the event page, with no dialogue.
    Close("BizEventPanel");
    EXPECT_FALSE(Shown("BizEventPanel"));
    Tap(HomeEventIcon());
    EXPECT_TRUE(Shown("BizEventPanel"));
    EXPECT_FALSE(Shown("BizEventEnterPanel"));
    EXPECT_FALSE(Shown("DialoguePanel"));
    EXPECT_EQ(EventPage()->TitleLabel->text(), "Title.V1");
}

TEST_F(BizEventEntryTest, ACardWhoseEventIsNotLoadedStoresNothingAndTheEntryStays) {
    std::vector<Record> content = StandardContent();
    content.back() = {"enter/E1", "BizEventEnterSO", EntryJson({{"R1", "V1"}, {"R9", "V9"}})};
    Start(content);
    Tap(HomeEventIcon());
    ASSERT_TRUE(Shown("BizEventEnterPanel"));
    platform::AnalyticsService::Reset();
    Tap(Card(1));
    Tap(Entry()->EnterButton.get());
    EXPECT_TRUE(log_->Contains("未找到活动ID为V9的活动配置"));
    EXPECT_EQ(SelectedRole(), "");
    EXPECT_TRUE(Joins().empty());
    EXPECT_TRUE(Shown("BizEventEnterPanel"));
    EXPECT_FALSE(Shown("BizEventPanel"));
    EXPECT_FALSE(Shown("DialoguePanel"));
    Close("BizEventEnterPanel");
    EXPECT_FALSE(Shown("BizEventEnterPanel"));
}

}  // namespace
}  // namespace game
