// The dialogue screen: a one-group scene, which illustration and background each group shows, a press
// while typing, the end in its order, the two events of every close, and a throwing close handler.
#include "tests/game/Roles/DialogueFixture.h"

#include "engine/ui/Image.h"

namespace game {
namespace {

using testing_dialogue::DialogueJson;
using testing_dialogue::DialogueTest;
using testing_dialogue::EntryJson;
using testing_dialogue::EventJson;
using testing_dialogue::Group;
using testing_dialogue::Scene;

// Plays dialogue record D1 through the real screen and checks what is shown, what is raised and
// what is counted. Load writes the record with an event and an entry that lead to it, then loads
// the content and builds the home screen, so it has to run before Open. Open goes through
// EventManager, and the tests then press on with PressNext and read the view. A scene's play count
// is kept under a key made of the dialogue id, the scene name and the order, so the two arguments
// of Open decide which counter a test must look at.
class RoleDialogueViewTest : public DialogueTest {
  protected:
    // D1 holds the scenes: start, and one per day group (order = its position).
    void Load(const Scene& start, const std::vector<Scene>& days = {}) {
        // The start scene goes in as given, while each day scene is a copy whose kind and order
        // are overwritten: days[0] becomes kind 6 with order 0, whatever the caller wrote there.
        std::vector<Scene> scenes{start};
        for (std::size_t i = 0; i < days.size(); ++i) {
            Scene day = days[i];
            day.kind = 6;
            day.order = static_cast<int>(i);
            scenes.push_back(day);
        }
        // The records are chained by key: E1 pairs R1 with V1, V1 names D1, and D1 holds the
        // scenes. A key changed in one place must change in the record that names it.
        WriteContent({{"dlg/D1", "DialogueRole", DialogueJson("D1", scenes)},
                      {"biz/V1", "BizEventSO", EventJson("V1", "D1")},
                      {"enter/E1", "BizEventEnterSO", EntryJson({{"R1", "V1"}})}});
        LoadAll();
        BuildHome();
    }
    void Open(RoleDialogueScene scene = RoleDialogueScene::BizEventStart, int order = -1) {
        EventManager::OpenRoleDialogue("D1", scene, order);
        StepFrames(3);
    }
};

TEST_F(RoleDialogueViewTest, OneGroupEndsOnTheFirstPressAndTheScreenShowsNameAndAvatar) {
    Load(Scene{2, -1, true, {{"Only"}}});
    Open();
    ASSERT_TRUE(Shown("DialoguePanel"));
    EXPECT_EQ(View()->CharacterNameText->text(), "Mira");
    EXPECT_TRUE(View()->CharacterAvatar->gameObject()->activeSelf());
    EXPECT_TRUE(View()->isTalking);
    PressNext();
    EXPECT_FALSE(Shown("DialoguePanel"));
    EXPECT_FALSE(View()->isTalking);
    EXPECT_EQ(Count("RoleDialogue_D1_BizEventStart_-1"), 1);
}

TEST_F(RoleDialogueViewTest, EachGroupShowsItsOwnPictureTheScenesOnTheFirstOrKeepsTheOneBefore) {
    struct Case {
        const char* name;
        Scene scene;
        std::vector<std::pair<std::string, std::string>> shown;  // (illustration, background) per group
    };
    // In the first case group a names no picture and takes the scene's pair, b brings pic/ill2 and
    // keeps pic/bg, and c brings pic/bg2 and keeps pic/ill2. In the second, b keeps what group a
    // showed and does not fall back to the scene's pictures.
    const Case cases[] = {
        {"scene's first, own, kept",
         {2, -1, true, {{"a"}, {"b", "pic/ill2"}, {"c", "", "pic/bg2"}}},
         {{"pic/ill", "pic/bg"}, {"pic/ill2", "pic/bg"}, {"pic/ill2", "pic/bg2"}}},
        {"the first group's own over the scene's",
         {2, -1, true, {{"a", "pic/ill2", "pic/bg2"}, {"b"}}},
         {{"pic/ill2", "pic/bg2"}, {"pic/ill2", "pic/bg2"}}},
        {"neither: cleared", {2, -1, true, {{"a"}, {"b"}}, "", ""}, {{"", ""}, {"", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs content of its own, so the fixture is taken down and set up again by
        // hand. The pair stays balanced with the calls gtest makes around the whole test.
        TearDown();
        SetUp();
        Load(c.scene);
        Open();
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(View()->ShownIllustration(), c.shown[i].first);
            EXPECT_EQ(View()->ShownBackground(), c.shown[i].second);
            // The names are checked at once, but the sprite only after some frames, which leave
            // the picture time to load.
            StepFrames(3);
            // The image shows a picture exactly when one is named.
            EXPECT_EQ(View()->CharacterIllustrationImage->gameObject()->activeSelf(),
                      !c.shown[i].first.empty());
            EXPECT_EQ(View()->CharacterIllustrationImage->sprite() != nullptr, !c.shown[i].first.empty());
            // No press follows the last group, since it would end the scene.
            if (i + 1 < c.shown.size()) PressNext();
        }
    }
}

TEST_F(RoleDialogueViewTest, APressWhileTypingShowsTheNextGroupAndOnTheLastEndsTheScene) {
    Load(Scene{2, -1, true, {{"first line of the scene"}, {"second line of the scene"}}});
    Open();
    ASSERT_TRUE(View()->textShowLineByLine->IsTyping());
    EXPECT_LT(Line().size(), std::string("first line of the scene").size());
    PressNext();
    // With the second group showing, index is already 2: it stands one past the zero-based
    // position of the group on screen.
    EXPECT_EQ(View()->index, 2);
    // The two lines start with different letters, so one typed character is enough to tell them
    // apart.
    EXPECT_EQ(Line().substr(0, 1), "s") << "the second group replaced the first at once";
    ASSERT_TRUE(View()->textShowLineByLine->IsTyping());
    PressNext();
    EXPECT_FALSE(Shown("DialoguePanel")) << "the last press ends the scene while its line is typed";
    EXPECT_EQ(Count("RoleDialogue_D1_BizEventStart_-1"), 1);
}

TEST_F(RoleDialogueViewTest, TheEndClosesTheScreenRaisesBothEventsCallsBackThenCountsTheScene) {
    Load(Scene{2, -1, true, {{"a"}}});
    Open();
    std::vector<std::string> trace;
    EventManager::OnCloseRoleDialogue.Subscribe([&] { trace.push_back("close"); });
    EventManager::OnActivityPageSwitchBackgroundEvent.Subscribe([&] { trace.push_back("background"); });
    // The callback records the state at the moment it is called, which is how the test sees the
    // order inside a single press.
    View()->onDialogueComplete = [&](LAYERS lay) {
        trace.push_back(std::string("complete ") + (Shown("DialoguePanel") ? "open" : "closed") +
                        (View()->isTalking ? " talking " : " quiet ") +
                        std::to_string(static_cast<int>(lay)) + " count " +
                        std::to_string(Count("RoleDialogue_D1_BizEventStart_-1")));
    };
    PressNext();
    trace.push_back("count " + std::to_string(Count("RoleDialogue_D1_BizEventStart_-1")));
    // The callback finds the panel closed, isTalking still set and the scene uncounted. The count
    // rises only after the callback returns, so code run from it must not expect the finished
    // scene to be counted.
    EXPECT_EQ(trace, (std::vector<std::string>{"close", "background", "complete closed talking 0 count 0",
                                               "count 1"}));
}

TEST_F(RoleDialogueViewTest, EveryCloseRaisesBothEventsAndAThrowingCloseHandlerIsLogged) {
    // Two groups in the start scene make the hide below fall mid-scene; the day scene has one, so
    // a single press finishes it.
    Load(Scene{2, -1, true, {{"a"}, {"b"}}}, {Scene{6, 0, false, {{"d"}}}});
    int closes = 0;
    int backgrounds = 0;
    EventManager::OnCloseRoleDialogue.Subscribe([&] {
        ++closes;
        throw std::runtime_error("broken task item");
    });
    EventManager::OnActivityPageSwitchBackgroundEvent.Subscribe([&] { ++backgrounds; });

    // Hidden another way mid-scene: both events, the scene not counted.
    Open();
    // This bypasses the press path: the page is hidden from outside, and the close events still
    // have to come.
    pages_->Hide(LAYERS::DialoguePanel, true);
    StepFrames(2);
    EXPECT_FALSE(Shown("DialoguePanel"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(Count("RoleDialogue_D1_BizEventStart_-1"), 0);
    EXPECT_TRUE(log_->Contains("[RoleDialogueView] CloseRoleDialogue: "));
    EXPECT_TRUE(log_->Contains("broken task item"));

    // Played to its end despite the throwing handler: closed, both events, counted.
    Open(RoleDialogueScene::BizEventDayComplete, 0);
    ASSERT_TRUE(Shown("DialoguePanel"));
    PressNext();
    EXPECT_FALSE(Shown("DialoguePanel"));
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(backgrounds, 2);
    EXPECT_EQ(Count("RoleDialogue_D1_BizEventDayComplete_0"), 1);
}

}  // namespace
}  // namespace game
