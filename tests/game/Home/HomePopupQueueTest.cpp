// The home's automatic popups as the game builds the home: the entry reveals, the day's sign-in, the
// unread news and the business event's opening page come one at a time and in that order, each once the
// one before it has closed; none opens over another tab or page; the sign-in opens by itself once a day
// whatever the tutorial's switches say, and not for a round whose seven days are claimed.
#include "tests/game/Roles/DialogueFixture.h"

#include "game/Core/UserGameDataController.h"
#include "game/Core/Utils.h"
#include "game/LiveFeatures/GameAnnouncementManager.h"
#include "game/LiveFeatures/SignInController.h"
#include "game/LiveFeatures/UserSignInManager.h"
#include "game/Core/SaveRecords.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRunner.h"
#include "game/Home/Home.h"
#include "game/Home/HomePopupQueue.h"
#include "game/UI/Layers/TabViewGroup.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/Time.h"
#include "engine/json/DateTime.h"

#include <cstdlib>
#include <ctime>
#include <optional>

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using testing_dialogue::DialogueTest;
using testing_dialogue::StandardContent;

std::string Feature(const char* function, int entryCondition, const std::string& extra = "") {
    return fmt::format(R"({{"Function":"{0}","FunctionName":"{0}","IsOpen":true,"IsShow":true,)"
                       R"("FunctionGroups":["LeftColumn"],"UnlockId":0,"LangKey":"Function.{0}",)"
                       R"("EntryCondition":{1}{2}}})",
                       function, entryCondition, extra);
}

std::shared_ptr<GameAnnouncementModel> News(const std::string& id) {
    auto a = std::make_shared<GameAnnouncementModel>();
    a->AnnouncementId = id;
    a->AnnouncementEnum = AnnouncementEnum::System;
    a->AnnouncementTitle = "Title." + id;
    a->AnnouncementContent = "Body." + id;
    return a;
}

// The screens of the popups, as the layer manager names them.
constexpr const char* kSignIn = "DAO";
constexpr const char* kNews = "ANNouncementPopupPanel";
constexpr const char* kEvent = "BizEventEnterPanel";

class HomePopupQueueTest : public DialogueTest {
  protected:
    void SetUp() override {
        DialogueTest::SetUp();
        ::setenv("TZ", "UTC", 1);  // the sign-in's days are local dates
        ::tzset();
        SetNow(DateTime(2030, 3, 10, 10, 0, 0, DateTimeKind::Utc));
        UserGameDataController::InitUserGameData();
        UserSignInManager::Instance().ResetForTests();
        OnboardingRunner::SetEvaluationForTests([](OnboardingRunner&) {});  // no lesson in the way
        WriteContent(StandardContent());
        LoadAll();
    }
    void TearDown() override {
        GameAnnouncementManager::Instance().SetAnnouncements({});
        UserSignInManager::Instance().ResetForTests();
        OnboardingRunner::Reset();
        ::unsetenv("TZ");
        ::tzset();
        DialogueTest::TearDown();
    }
    static void SetNow(DateTime utc) {
        engine::DeviceClock::SetUtcNow(utc);
        Utils::SetServerDateTime(utc);
    }
    // The home with the sign-in and event features (the event names entry E1), one unread news page,
    // and this onboarding section (none: the tutorial is off). No lesson stands in the way: the game's
    // built-in section would teach the first level first.
    void StartHome(const std::optional<std::string>& onboarding = std::nullopt) {
        GameAnnouncementManager::Instance().SetAnnouncements({News("A1")});
        std::string config = R"({"unlockConfig":[{"Id":0,"Type":0}],"functionConfig":[)" +
                             Feature("SignInIcon", 0) + "," + Feature("BizEventIcon", 2, R"(,"BizId":"E1")") +
                             "]";
        config += R"(,"onboardingConfig":)" +
                  onboarding.value_or(R"({"Enabled":false,"OperationGuidesEnabled":false})");
        config += "}";
        auto& loader = AppConfig::Data().GameCommonConfig;
        loader = std::remove_reference_t<decltype(loader)>{};
        GameCommonController::ResetForTests();
        FunctionController::Reset();
        OnboardingController::Reset();
        engine::Storage::Prefs().SetString(loader.StorageKey(), config);
        auto task = loader.InitializeAsync(std::nullopt);
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        ConfigurationManager::Instance()->MarkReadyForTesting();
        InstallHomeServices();
        engine::SceneManager::RegisterScene("Between", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("Between");
        StepFrames(1);
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::UIFactory::EnsureEventSystem();
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = BuildHomeShell(canvas->transform());
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(1);
    }
    // The screens of the layer manager shown now.
    std::vector<std::string> ShownScreens() const {
        std::vector<std::string> out;
        engine::Transform* root = pages_->transform();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->GetChild(i)->gameObject()->activeSelf())
                out.push_back(root->GetChild(i)->gameObject()->name());
        return out;
    }
    // Steps up to `seconds`, failing when two screens show at once; answers the first screen that
    // showed, or "" when none did.
    std::string StepUntilAScreenShows(double seconds) {
        const double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end) {
            StepFrames(1);
            const std::vector<std::string> shown = ShownScreens();
            EXPECT_LE(shown.size(), 1u) << "two popups at once: " << shown.front() << ", " << shown.back();
            if (!shown.empty()) return shown.front();
        }
        return "";
    }
    // Steps `seconds` with `screen` left open: nothing opens over it.
    void HoldOpen(const char* screen, double seconds) {
        const double end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end) {
            StepFrames(1);
            ASSERT_EQ(ShownScreens(), std::vector<std::string>{screen});
        }
    }
    void Close(const char* screen) {
        engine::Transform* close =
            pages_->transform()->Find(std::string(screen) + "/[PageObject]/CloseButton");
        ASSERT_NE(close, nullptr) << screen;
        StepFrames(2);  // a tap comes after the screen's first frames
        close->GetComponent<engine::Button>()->onClick().Invoke();
        for (int f = 0; f < 60 && pages_->transform()->Find(screen)->gameObject()->activeSelf(); ++f)
            StepFrames(1);
        ASSERT_FALSE(pages_->transform()->Find(screen)->gameObject()->activeSelf()) << screen << " closed";
    }
    HomePopupQueue* Queue() const { return parts_.home->GetComponent<HomePopupQueue>(); }
    static void SaveClaims(const std::string& round, const std::vector<int>& days) {
        UserSignInModel model;
        model.SignInRound = round;
        for (int d : days)
            model.SignInRecords.push_back({DateTime(2030, 3, d, 12, 0, 0, DateTimeKind::Local), d});
        ASSERT_TRUE(SaveRecords::Save(SignInController::kSaveKey, model));
        UserSignInManager::Instance().ResetForTests();
    }

    HomeShellParts parts_;
};

TEST_F(HomePopupQueueTest, HomePopupQueueOpensTheSignInThenTheNewsThenTheEventEachOnceThePreviousClosed) {
    StartHome();
    EXPECT_EQ(StepUntilAScreenShows(1), kSignIn) << "the day's sign-in first, after the home's check";
    HoldOpen(kSignIn, 4);
    Close(kSignIn);
    EXPECT_EQ(StepUntilAScreenShows(2), kNews) << "the unread news once the sign-in closed";
    HoldOpen(kNews, 4);
    Close(kNews);
    EXPECT_EQ(StepUntilAScreenShows(2), kEvent) << "the event's opening page last";
    HoldOpen(kEvent, 2);
    Close(kEvent);
    EXPECT_EQ(StepUntilAScreenShows(5), "") << "each opened once";
    EXPECT_TRUE(Queue()->IsQuiet());
    EXPECT_EQ(log_->Count("[HomePopupQueue] nothing more to show"), 1);
}

// With the entry guides on, the sign-in follows its icon's reveal, and the icons that wait for the
// sign-in to be closed are revealed before the news opens.
TEST_F(HomePopupQueueTest, HomePopupQueueRevealsComeFirstAndTheIconsTheSignInOpensBeforeTheNews) {
    UserGameDataController::GetUserGameData()->onboarding.EnteredAnyLevel = true;
    StartHome(R"({"Enabled":true,"OperationGuidesEnabled":false})");
    EXPECT_EQ(StepUntilAScreenShows(4), kSignIn);
    EXPECT_TRUE(log_->Contains("[HomeOnboardingView] reveal SignInIcon"));
    EXPECT_FALSE(log_->Contains("[HomeOnboardingView] reveal BizEventIcon")) << "it waits for the sign-in";
    Close(kSignIn);
    EXPECT_EQ(StepUntilAScreenShows(5), kNews);
    EXPECT_TRUE(log_->Contains("[HomeOnboardingView] reveal BizEventIcon")) << "revealed before the news";
    const std::vector<FunctionEnum>& revealed =
        UserGameDataController::GetUserGameData()->onboarding.RevealedEntries;
    EXPECT_EQ(revealed, (std::vector<FunctionEnum>{FunctionEnum::SignInIcon, FunctionEnum::BizEventIcon}));
    Close(kNews);
    EXPECT_EQ(StepUntilAScreenShows(2), kEvent);
}

// The Gifts tab or a page the player opened is not the home: the popups wait until the player is back.
TEST_F(HomePopupQueueTest, HomePopupQueueOpensNothingOverAnotherTabOrAPage) {
    StartHome();
    parts_.tabs->ShowTab(HomeTabName::GiftPanel, false);
    EXPECT_EQ(StepUntilAScreenShows(3), "") << "not over the Gifts page";
    parts_.tabs->ShowTab(HomeTabName::MainPanel, false);
    EXPECT_EQ(StepUntilAScreenShows(1), kSignIn);
    Close(kSignIn);
    Pages::Instance()->Open(LAYERS::SETTING);  // the player's tap on the cog, before the news
    StepFrames(1);
    HoldOpen("SETTING", 3);
    pages_->Hide(LAYERS::SETTING, true);
    EXPECT_EQ(StepUntilAScreenShows(2), kNews);
}

TEST_F(HomePopupQueueTest, HomePopupQueueOpensTheSignInOnceADayWhateverTheTutorialSaysAndNotForAFullRound) {
    struct Case {
        const char* name;
        std::optional<std::string> onboarding;
        bool tutorialsOff;                     // the player switched the tutorials off
        std::vector<int> claims;               // days of the round 2030-03-01 claimed on 1, 2, ... March
        std::optional<std::string> openedDay;  // the day the home last opened it by itself
        bool opens;
    };
    const Case cases[] = {
        {"no tutorial", std::nullopt, false, {}, std::nullopt, true},
        {"the tutorial on, the player's tutorials off",
         R"({"Enabled":true,"OperationGuidesEnabled":true})",
         true,
         {},
         std::nullopt,
         true},
        {"claimed today", std::nullopt, false, {10}, std::nullopt, false},
        {"six days claimed", std::nullopt, false, {1, 2, 3, 4, 5, 6}, std::nullopt, true},
        {"the round's seven days claimed", std::nullopt, false, {1, 2, 3, 4, 5, 6, 7}, std::nullopt, false},
        {"opened by itself earlier today", std::nullopt, false, {}, "2030-03-10", false},
        {"opened by itself yesterday", std::nullopt, false, {}, "2030-03-09", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveClaims("20300301", c.claims);
        engine::Storage::Prefs().DeleteKey(HomePopupQueue::kSignInOpenedDayKey);
        if (c.openedDay)
            engine::Storage::Prefs().SetString(HomePopupQueue::kSignInOpenedDayKey, *c.openedDay);
        UserGameDataController::GetUserGameData()->onboarding.TutorialsDisabled = c.tutorialsOff;
        StartHome(c.onboarding);
        const std::string shown = StepUntilAScreenShows(1.5);
        EXPECT_EQ(shown == kSignIn, c.opens) << shown;
        if (!c.opens) continue;
        Close(kSignIn);
        // The next start on the same day: not again.
        StartHome(c.onboarding);
        EXPECT_NE(StepUntilAScreenShows(1.5), kSignIn) << "once a day";
    }
}

}  // namespace
}  // namespace game
