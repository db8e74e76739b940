// The profile screen opened from the home's profile button: the name with its edit-and-save control
// (plain text, at most 20 characters, trimmed), the id and its copy, the avatar fallbacks, the statistics
// lines from the action log, and the rarity labels' colours.
#include "game/Home/ProfileView.h"

#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/LiveFeatures/UserActionsController.h"
#include "game/LiveFeatures/UserActionsManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Home/Home.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/MainPanel.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Widgets/RarityText.h"
#include "game/UI/Toasts/ToastsManager.h"
#include "game/Home/UserstatsView.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/json/DateTime.h"
#include "engine/json/Decimal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Clipboard.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game {
namespace {

// The home scene is built with its shell, pages and toast layer, so a test drives the profile
// through its buttons. Clock, language and action log are put in a known state first, since their
// values end up in the texts compared.
class ProfileViewsTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        UserActionsManager::Instance().ResetForTests();
        engine::DeviceClock::SetUtcNow(engine::DateTime(2026, 3, 14, 9, 26, 53, engine::DateTimeKind::Utc));
        PagesServices::Reset();
        InstallHomeServices();
        LocaleManager::Reset();
        LocaleManager::Initialize();
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
        // Loading the scene runs this builder, which fills parts_ and pages_; pages_ is null until
        // then, and the helpers below depend on both.
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = BuildHomeShell(canvas->transform());
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
            BuildToastLayer(canvas->transform());
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
    }
    void TearDown() override {
        PagesServices::Reset();
        UserActionsManager::Instance().ResetForTests();
        RuntimeTest::TearDown();
    }
    // Looked up anew on each call and also while the screen is hidden, which the tests depend on
    // when they check that it is off.
    engine::GameObject* Screen() { return pages_->transform()->Find("UserProfilePanel")->gameObject(); }
    ProfileView* View() { return Screen()->GetComponent<ProfileView>(); }
    // The home's profile button, as the player taps it.
    void Open() {
        engine::Transform* button = parts_.mainPanel->transform()->Find("LeftColumn/Profile");
        ASSERT_NE(button, nullptr);
        button->gameObject()->GetComponent<engine::Button>()->onClick().Invoke();
        // The opening gets 0.4 seconds to finish. A failed assertion leaves only this helper, not
        // the test that called it.
        StepSeconds(0.4);
        ASSERT_TRUE(Screen()->activeSelf());
    }
    void Close() {
        Screen()
            ->transform()
            ->Find("[PageObject]/CloseButton")
            ->gameObject()
            ->GetComponent<engine::Button>()
            ->onClick()
            .Invoke();
        StepSeconds(0.4);
    }
    std::string Line(int i) {
        auto* stat =
            Screen()->transform()->Find("[PageObject]/Window/Stat" + std::to_string(i))->gameObject();
        return stat->GetComponent<UserstatsView>()->statsText->text();
    }
    // Goes through a whole edit: the edit button gives its place to the save button, the text is
    // typed in, and the save ends the editing even when the name is refused. What comes back is
    // the label's text. The checks are EXPECT ones because gtest's fatal kind needs a void
    // function.
    std::string Rename(const std::string& typed) {
        ProfileView* view = View();
        view->btnEdit->onClick().Invoke();
        EXPECT_TRUE(view->IsEditing());
        EXPECT_TRUE(view->btnSave->gameObject()->activeSelf());
        EXPECT_FALSE(view->btnEdit->gameObject()->activeSelf());
        view->inputField->SetText(typed);
        view->btnSave->onClick().Invoke();
        EXPECT_FALSE(view->IsEditing());
        return view->userNameText->text();
    }

    HomeShellParts parts_;
    Pages* pages_ = nullptr;
};

TEST_F(ProfileViewsTest, MissingValuesShowTheirFallbacksAndTheScreenClosesBackToTheHome) {
    auto player = UserGameDataController::GetUserData();
    // The record is emptied before the screen opens, as the view fills its labels from it on
    // opening.
    player->Name.reset();
    player->Id.reset();
    player->AvatarImageKey.clear();
    Open();
    ProfileView* view = View();
    EXPECT_EQ(view->userNameText->text(), "Player000");
    EXPECT_EQ(view->userUUIDText->text(), "000000000");
    EXPECT_EQ(view->userAvatarImage->sprite(),
              engine::SpriteLibrary::GetShared(ProfileView::DefaultAvatar).get());
    EXPECT_EQ(view->userAvatarBorderImage->sprite(),
              engine::SpriteLibrary::GetShared(ProfileView::DefaultAvatarFrame).get());
    EXPECT_FALSE(view->IsEditing());
    Close();
    EXPECT_FALSE(Screen()->activeSelf());
    EXPECT_TRUE(parts_.home->gameObject()->activeInHierarchy());
}

TEST_F(ProfileViewsTest, RenamesAreStoredAsTypedCappedAtTwentyCharactersAndShownAsPlainText) {
    UserGameDataController::SetUserData("Ada");
    Open();
    struct Case {
        std::string typed;
        std::string stored;
    };
    // The cases build on one another: the empty save comes back as the name stored before it, Ada.
    // The last name has 21 characters of three UTF-8 bytes each and loses only the final one, so
    // the cap counts characters, not bytes: 20 characters, 60 bytes, stay.
    const Case cases[] = {
        {"", "Ada"},                                   // an empty save keeps the name
        {"<b>Bo</b>", "<b>Bo</b>"},                    // tags are text
        {std::string(21, 'x'), std::string(20, 'x')},  // capped
        {"\u5F20\u4E09\u674E\u56DB\u738B\u4E94\u8D75\u516D\u5B59\u4E03\u5468\u516B\u5434\u4E5D\u90D1\u5341"
         "\u94B1\u4E00\u51AF\u4E8C\u9648",
         "\u5F20\u4E09\u674E\u56DB\u738B\u4E94\u8D75\u516D\u5B59\u4E03\u5468\u516B\u5434\u4E5D\u90D1\u5341"
         "\u94B1\u4E00\u51AF\u4E8C"},
    };
    std::string previous = "Ada";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::string expected = c.typed.empty() ? previous : c.stored;
        EXPECT_EQ(Rename(c.typed), expected);
        EXPECT_FALSE(View()->userNameText->richText()) << "a name never restyles its label";
        // Dropping the cached record forces the next read to come from the store, so a name that
        // was only changed in memory fails here.
        PlayerGameDataManager::ResetCacheForTests();  // what a new run reads
        EXPECT_EQ(UserGameDataController::GetUserData()->Name.value_or(""), expected);
        previous = expected;
    }
}

// Names are stored without the spaces around them; one of nothing but spaces is refused with a notice
// and the name shown stays.
TEST_F(ProfileViewsTest, ProfileNameTrimKeepsNamesWithoutTheSpacesAroundThem) {
    UserGameDataController::SetUserData("Ada");
    Open();
    std::vector<std::string> toasts;
    // The handler sees a toast when it goes away, not when it appears, so each case has to wait
    // for its notice to run out before counting.
    ToastsManager::OnToastHidden.Subscribe([&toasts](ToastMessage m) { toasts.push_back(m.Content); });
    struct Case {
        std::string typed;
        std::string stored;
        bool refused;
    };
    // Trimming happens on both sides of the cap. The last name is 19 letters, two spaces and a y,
    // 22 characters in all; the cap leaves 19 letters and one space, and the second trim takes
    // that space. The two refused cases expect the name stored before them, so the order of the
    // cases matters.
    const Case cases[] = {
        {"  Bo  ", "Bo", false},
        {"\tCy\n", "Cy", false},
        {"\u3000\u674E\u56DB\u3000", "\u674E\u56DB", false},  // the ideographic space too
        {"Di  Ed", "Di  Ed", false},                          // spaces inside stay
        {"   ", "Di  Ed", true},
        {"\u00A0\u3000", "Di  Ed", true},
        {std::string(19, 'x') + "  y", std::string(19, 'x'), false},  // capped, then trimmed again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        toasts.clear();
        EXPECT_EQ(Rename(c.typed), c.stored);
        if (c.refused) EXPECT_EQ(View()->inputField->text(), c.stored) << "the input shows the name kept";
        PlayerGameDataManager::ResetCacheForTests();  // what a new run reads
        EXPECT_EQ(UserGameDataController::GetUserData()->Name.value_or(""), c.stored);
        StepSeconds(3.5);
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "Please enter a name"), c.refused ? 1 : 0);
    }
    // The handler writes to a vector local to this test, so the static event must let go of it
    // before the test returns.
    ToastsManager::OnToastHidden.Clear();
}

TEST_F(ProfileViewsTest, TheCopyButtonPutsTheIdOnTheClipboardAndLogsIt) {
    Open();
    View()->copyUUIDButton->onClick().Invoke();
    // The question mark makes a missing id fail, where an empty default would match an empty
    // clipboard.
    EXPECT_EQ(engine::Clipboard::GetText(), UserGameDataController::GetUserData()->Id.value_or("?"));
    EXPECT_EQ(log_->Count("UUID已复制"), 1);
}

TEST_F(ProfileViewsTest, StatisticsLinesCountTheActionLog) {
    Open();
    EXPECT_EQ(Line(0), "0") << "no level won yet";
    // The screen is closed while the log grows; the second opening shows the lines with the new
    // entries.
    Close();
    // The first login registers the player, at the device's time.
    UserActionsController::AddUserActionsConfig(UserActionsType::Login, engine::Decimal::Parse("1"), "", "",
                                                false);
    UserActionsController::AddUserActionsConfig(UserActionsType::PassLevel, engine::Decimal::Parse("1.5"), "",
                                                "", false);
    UserActionsController::AddUserActionsConfig(UserActionsType::PassLevel, engine::Decimal::Parse("2"), "",
                                                "", false);
    UserActionsController::AddUserActionsConfig(UserActionsType::Game, engine::Decimal::Parse("1"), "", "",
                                                false);
    Open();
    EXPECT_EQ(Line(0), "3.5");
    EXPECT_EQ(Line(2), "1");
    EXPECT_EQ(Line(1), "1") << "one day played";
    // The joining date in local time.
    const engine::DateTime registered(2026, 3, 14, 9, 26, 53, engine::DateTimeKind::Utc);
    // The expected text goes through the same local-time conversion, so the check holds in
    // whatever time zone the machine is set to.
    EXPECT_EQ(Line(3), registered.ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss"));
}

TEST_F(ProfileViewsTest, RarityLabelsTakeTheirColoursOnceForEachNewText) {
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Labels");
    auto* label = engine::UIFactory::CreateLabel(canvas->transform(), "", 30, engine::Color::white());
    auto* rarity = label->gameObject()->AddComponent<RarityText>();
    struct Case {
        const char* text;
        engine::Color colour;
    };
    // Case counts: SR has its own colour while sr falls to ColorR, as N does.
    for (const Case& c : {Case{"SSR", rarity->ColorSSR}, Case{"SR", rarity->ColorSR},
                          Case{"sr", rarity->ColorR}, Case{"N", rarity->ColorR}}) {
        SCOPED_TRACE(c.text);
        label->SetText(c.text);
        StepFrames(1);
        EXPECT_EQ(label->color(), c.colour);
        EXPECT_EQ(label->outlineColor(), c.colour);
    }
    // Taken after the last case, whose text was N already, so setting N again is no change; three
    // frames give a repeated recolouring time to show in the log.
    const int logged = log_->Count("[RarityText] rarity changed from ");
    label->SetText("N");
    StepFrames(3);
    EXPECT_EQ(log_->Count("[RarityText] rarity changed from "), logged)
        << "the same text again changes nothing";
}

}  // namespace
}  // namespace game
