// The news popup from its real triggers (the News button, the home's own opening): pages with wrapping
// arrows, the seen marks of shown pages only, the reward box by its open-box record, a box id that is no
// number, and a popup with nothing to show closing itself.
#include "tests/game/LiveFeatures/LiveFeaturesFixture.h"

#include "game/Core/EventManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Economy/OpenBoxView.h"
#include "game/Economy/UserOpenBoxManager.h"
#include "game/LiveFeatures/GameAnnouncementController.h"
#include "game/LiveFeatures/GameAnnouncementManager.h"
#include "game/LiveFeatures/GameAnnouncementPopupView.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Home/Home.h"

#include "engine/ui/SpriteLibrary.h"

namespace live_testing {
namespace {

using game::AnnouncementEnum;
using game::GameAnnouncementManager;
using game::GameAnnouncementModel;
using game::GameAnnouncementPopupView;

// Drives the news popup through the home screen and checks which announcements it lists, how its
// pages turn and when a page counts as seen. Make builds an announcement, by default for every
// player and without a reward, and a test hands the list to the manager before it calls Home. The
// popup is then reached by the News icon or opened by the home itself, so tests look at Shown
// before they tap. Displaying a page raises a counter kept under the announcement's id, and those
// counters decide whether a later home opens the news unasked.
std::shared_ptr<GameAnnouncementModel> Make(std::string id, std::vector<std::string> users = {},
                                            bool reward = false, std::string box = "0") {
    auto a = std::make_shared<GameAnnouncementModel>();
    a->AnnouncementId = id;
    a->AnnouncementEnum = AnnouncementEnum::System;
    a->AnnouncementTitle = "Title." + id;
    a->AnnouncementContent = "Body." + id;
    a->UserId = std::move(users);
    a->IsHasReward = reward;
    a->RewardBoxId = std::move(box);
    return a;
}

class AnnouncementPopupTest : public LiveFeaturesTest {
  protected:
    void SetUp() override {
        LiveFeaturesTest::SetUp();
        game::UserGameDataController::InitUserGameData();
        game::UserOpenBoxManager::Instance().ResetForTests();
    }
    // The manager and the box records are singletons, so a list or record left here would show up
    // in the next test. They are emptied while the base fixture still stands.
    void TearDown() override {
        GameAnnouncementManager::Instance().SetAnnouncements({});
        game::UserOpenBoxManager::Instance().ResetForTests();
        LiveFeaturesTest::TearDown();
    }
    // Set before Home in the tests, since the player's id decides which announcements are listed.
    static void SetPlayer(const char* id) { game::UserGameDataController::GetUserData()->Id = id; }
    // The home with the day's sign-in, which it opens first, closed again.
    void Home() {
        BuildHome();
        // Waits up to 6 * 0.25 = 1.5 seconds for the sign-in and stops as soon as it shows. If it
        // does not come, there is nothing to close and the test goes on.
        for (int i = 0; i < 6 && !Screen("DAO")->activeSelf(); ++i) StepSeconds(0.25);
        if (Screen("DAO")->activeSelf()) {
            ASSERT_TRUE(CloseBack("DAO"));
        }
    }
    GameAnnouncementPopupView* Popup() {
        return Screen("ANNouncementPopupPanel")->GetComponent<GameAnnouncementPopupView>();
    }
    bool Shown() { return Screen("ANNouncementPopupPanel")->activeSelf(); }
    std::string Count() { return Popup()->countText->text(); }
    std::string Title() { return Popup()->titleText->text(); }
    // Number of times the page was displayed, not a yes or no; 0 means unseen.
    static int Seen(const std::string& id) {
        return game::HongdianManager::Instance().GetHongdianCount("AnnouncementViewed_" + id);
    }
    // Invokes the click event itself, so no pointer position is involved, then steps two frames so
    // that the page is redrawn before it is read.
    void Press(engine::Button* button) {
        button->onClick().Invoke();
        StepFrames(2);
    }
};

TEST_F(AnnouncementPopupTest, TheNewsButtonPagesRoundBothWaysAndMarksOnlyShownPagesSeen) {
    GameAnnouncementManager::Instance().SetAnnouncements({Make("A1"), Make("A2"), Make("A3")});
    Home();
    if (Shown()) {
        ASSERT_TRUE(CloseBack("ANNouncementPopupPanel"));  // the home's own opening
    }
    // The home may have opened the news already and counted A1 once. Starting again from 0 makes
    // the exact counts below hold either way.
    game::HongdianManager::Instance().SetHongdianCount("AnnouncementViewed_A1", 0);
    TapHomeIcon("News");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Count(), "1/3");
    EXPECT_EQ(Title(), "Title.A1");
    EXPECT_EQ(Seen("A1"), 1);
    EXPECT_EQ(Seen("A2"), 0) << "a page never shown stays unseen";
    EXPECT_EQ(Seen("A3"), 0);
    EXPECT_TRUE(game::GameAnnouncementController::HasUnviewedAnnouncement());

    struct Step {
        bool left;
        const char* count;
        const char* title;
    };
    // From page 1, left wraps to 3 and right wraps back to 1; two more steps right reach 3, and
    // the last one wraps again. Both edges are crossed and A2 is finally shown.
    for (const Step s :
         {Step{true, "3/3", "Title.A3"}, Step{false, "1/3", "Title.A1"}, Step{false, "2/3", "Title.A2"},
          Step{false, "3/3", "Title.A3"}, Step{false, "1/3", "Title.A1"}}) {
        Press(s.left ? Popup()->leftBtn.get() : Popup()->rightBtn.get());
        EXPECT_EQ(Count(), s.count);
        EXPECT_EQ(Title(), s.title);
    }
    // A1 was displayed on opening, after the first wrap to the right and at the end of the walk,
    // which makes 3.
    EXPECT_EQ(Seen("A1"), 3) << "each display adds one";
    EXPECT_FALSE(game::GameAnnouncementController::HasUnviewedAnnouncement());
    EXPECT_TRUE(CloseBack("ANNouncementPopupPanel"));
    // Opened again, it starts from the first page.
    TapHomeIcon("News");
    EXPECT_EQ(Count(), "1/3");
}

// An empty user list addresses everyone. Player 1001 gets both entries and reads 1/2, while player
// 2002 gets the general one and reads 1/1; the hidden entry must not count in the total either.
TEST_F(AnnouncementPopupTest, AnAnnouncementForOnePlayerIsListedForThatPlayerOnly) {
    GameAnnouncementManager::Instance().SetAnnouncements({Make("ALL"), Make("ONE", {"1001"})});
    struct Case {
        const char* player;
        const char* count;
    };
    for (const Case c : {Case{"1001", "1/2"}, Case{"2002", "1/1"}}) {
        SetPlayer(c.player);
        Home();
        if (!Shown()) TapHomeIcon("News");
        ASSERT_TRUE(Shown()) << c.player;
        EXPECT_EQ(Count(), c.count) << c.player;
        EXPECT_TRUE(CloseBack("ANNouncementPopupPanel"));
    }
}

TEST_F(AnnouncementPopupTest, TheBoxFollowsItsOpenBoxRecordAndABadBoxIdOnlyLosesTheBox) {
    GameAnnouncementManager::Instance().SetAnnouncements(
        {Make("GIFT", {}, true, "10001"), Make("PLAIN"), Make("BAD", {}, true, "ten")});
    Home();
    if (!Shown()) TapHomeIcon("News");
    ASSERT_TRUE(Shown());
    // The same popup object serves the whole test, also after the box screen has covered it.
    GameAnnouncementPopupView* popup = Popup();
    EXPECT_TRUE(popup->boxBtn->gameObject()->activeSelf());
    EXPECT_TRUE(popup->boxLight->activeSelf());
    EXPECT_TRUE(popup->boxBtn->interactable());
    EXPECT_EQ(popup->boxImage->sprite(), engine::SpriteLibrary::Get("Image/Box/close"));

    // Goes from GIFT to PLAIN; the box and its light have to be switched off again, since the page
    // before had them on.
    Press(popup->rightBtn.get());
    EXPECT_FALSE(popup->boxBtn->gameObject()->activeSelf()) << "no reward, no box";
    EXPECT_FALSE(popup->boxLight->activeSelf());
    Press(popup->rightBtn.get());
    EXPECT_EQ(Count(), "3/3") << "the page shows without its box";
    EXPECT_EQ(Title(), "Title.BAD");
    EXPECT_FALSE(popup->boxBtn->gameObject()->activeSelf());
    // The id "ten" cannot be read as a number. The page keeps its title and its place in the
    // count, and the failure is logged once for its one display.
    EXPECT_EQ(log_->Count("Announcement BAD has a box id that is no whole number"), 1);

    // The box opens the box screen with this announcement.
    Press(popup->rightBtn.get());
    // The box screen has to receive the announcement's text id "10001" as the number 10001, along
    // with the way the box was obtained.
    Press(popup->boxBtn.get());
    StepSeconds(0.5);
    ASSERT_TRUE(Screen("OpenBoxView")->activeSelf());
    auto* box = Screen("OpenBoxView")->GetComponent<game::OpenBoxView>();
    EXPECT_EQ(box->lotteryType(), game::LotteryType::Announcement);
    EXPECT_EQ(box->getBoxWay(), game::GetBoxWay::ANNOUNCEMENT);
    EXPECT_EQ(box->boxId(), 10001);
    pages_->Hide(game::LAYERS::OpenBoxView, true);
    StepFrames(2);

    // Once its record exists the box shows open and takes no tap; the reward notice redraws the page.
    ASSERT_TRUE(game::UserOpenBoxManager::Instance().AddUserOpenBoxDatas(game::GetBoxWay::ANNOUNCEMENT,
                                                                         "GIFT", 10001, 1.0f, {}));
    // Taken just before the notice, because the redraw counts as another display and raises the
    // counter by one.
    const int seen = Seen("GIFT");
    game::EventManager::AnnouncementRewardReceived(popup->Announcements()[0], true);
    EXPECT_EQ(Seen("GIFT"), seen + 1);
    EXPECT_EQ(popup->boxImage->sprite(), engine::SpriteLibrary::Get("Image/Box/open"));
    EXPECT_FALSE(popup->boxBtn->interactable());
    EXPECT_TRUE(CloseBack("ANNouncementPopupPanel"));
}

TEST_F(AnnouncementPopupTest, WithNothingToShowThePopupClosesItselfAndTheHomeOpensNothing) {
    GameAnnouncementManager::Instance().SetAnnouncements({});
    Home();
    // Gives the home the same time in which it opens unseen news in the test below, so a closed
    // popup here means it chose not to.
    StepSeconds(1.5);
    EXPECT_FALSE(Shown()) << "the home opens nothing";
    TapHomeIcon("News");
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(parts_.home->isActiveAndEnabled());
    // The page manager must not go on listing the layer as active after the popup has closed
    // itself, and the home stays usable.
    EXPECT_FALSE(pages_->IsLayerActive(game::LAYERS::ANNouncementPopupPanel));
}

// The first home shows A1 only, so A2 keeps its 0 and the second home opens the news again. The
// step to the right then shows A2, and the third home finds no unseen page.
TEST_F(AnnouncementPopupTest, TheHomeOpensUnseenNewsByItselfUntilEveryPageWasSeen) {
    GameAnnouncementManager::Instance().SetAnnouncements({Make("A1"), Make("A2")});
    Home();
    StepSeconds(1.5);
    ASSERT_TRUE(Shown()) << "opened by the home";
    EXPECT_EQ(Count(), "1/2");
    EXPECT_TRUE(CloseBack("ANNouncementPopupPanel"));
    // A2 was never shown: the next home opens the news again.
    NextStart();
    Home();
    StepSeconds(1.5);
    ASSERT_TRUE(Shown());
    Press(Popup()->rightBtn.get());
    EXPECT_TRUE(CloseBack("ANNouncementPopupPanel"));
    NextStart();
    Home();
    StepSeconds(1.5);
    EXPECT_FALSE(Shown()) << "every page seen";
}

}  // namespace
}  // namespace live_testing
