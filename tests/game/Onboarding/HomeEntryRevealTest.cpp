// The home's entry reveals on a stepped clock, in the home as the game builds it (the shell with its
// feature icons and the pack carousel, the layer manager and its screens): which icons wait hidden, the
// order and pace of the reveals, what stops them (a covering page, a lesson, a dialog, a gift button out
// of view), the rest pose they return to, and the day's sign-in opened once at the end.
#include "tests/game/ImagePacks/HomeCarouselFixture.h"

#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconView.h"
#include "game/Gifts/FunctionIconsView.h"
#include "game/LiveFeatures/UserSignInManager.h"
#include "game/Onboarding/HomeOnboardingView.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Onboarding/OnboardingProgress.h"
#include "game/Onboarding/OnboardingRevealGraphic.h"
#include "game/Home/HomePopupQueue.h"
#include "game/Home/Home.h"
#include "game/Home/HomeShell.h"
#include "tests/support/OnboardingFakes.h"

#include "engine/storage/Storage.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace game::testing_image_packs {
namespace {

// The tests see a reveal through this log prefix: Reveals() takes the text after it as the icon's
// name. If the view's log wording changes, tests that wait for reveals fail, but checks that no
// reveal happened would pass without proving anything, so the two must change together.
constexpr const char* kRevealLine = "[HomeOnboardingView] reveal ";

// Builds one functionConfig record as JSON text. The doubled braces are fmt's escape for a literal
// brace, and {0} fills three fields with the same name. There is no trailing comma, so callers
// join the records with ",".
std::string Feature(const char* function, int unlockId) {
    return fmt::format(R"({{"Function":"{0}","FunctionName":"{0}","IsOpen":true,"IsShow":true,)"
                       R"("FunctionGroups":["LeftColumn"],"UnlockId":{1},"LangKey":"Function.{0}"}})",
                       function, unlockId);
}

// Unlock id 500 has no rule, so it is unlocked like rule 0: the sign-in leads although its unlock id
// is the larger, the daily chest comes before the tasks by value, and the challenge comes last by its
// unlock id although its value is the smallest.
const std::string kFeatures = Feature("SignInIcon", 500) + "," + Feature("TaskIcon", 0) + "," +
                              Feature("ChallengeIcon", 500) + "," + Feature("DailyBoxIcon", 0);

// Tests prepare the saved state first, then call Configure, then Boot. The pointers below are null
// until the first Boot and are replaced by the next one, so a test that loops over cases destroys
// the old canvas before it boots again.
class HomeEntryRevealTest : public HomeCarouselTest {
  protected:
    // The base fixture goes first. The singletons are then emptied before the home's services are
    // installed, because the reset of PagesServices would otherwise undo the installation.
    void SetUp() override {
        HomeCarouselTest::SetUp();
        UserSignInManager::Instance().ResetForTests();
        PagesServices::Reset();
        InstallHomeServices();
        // An empty evaluation keeps the lesson runner from choosing lessons by itself, so a strong
        // lesson stands in the way of a reveal only when a test presents one.
        OnboardingRunner::SetEvaluationForTests([](OnboardingRunner&) {});
    }
    // A failed ASSERT leaves a test before its own clean-up, so the shared state is cleared here
    // as well. An open dialog is closed while the services are still there, and the base fixture
    // is taken down last.
    void TearDown() override {
        if (OnboardingChoiceDialog* dialog = OnboardingChoiceDialog::Active()) dialog->Close();
        PagesServices::Reset();
        UserSignInManager::Instance().ResetForTests();
        FunctionController::Reset();
        OnboardingController::Reset();
        testing_support::UninstallRecordingOverlay();
        HomeCarouselTest::TearDown();
    }
    // The rules with these home features and this onboarding section (none: no section).
    void Configure(const std::optional<std::string>& onboarding, const std::string& features = kFeatures) {
        // The home rules are extended as text: the extra sections go in before the last closing
        // brace and start with a comma, so the base object must already have a member. For example
        // {"A":1} becomes {"A":1,"functionConfig":[...]}.
        std::string rules = HomeRules();
        std::string extra = R"(,"functionConfig":[)" + features + "]";
        if (onboarding) extra += R"(,"onboardingConfig":)" + *onboarding;
        rules.insert(rules.rfind('}'), extra);
        // The controllers are reset around the reload so that a second case in the same test does
        // not start from the first one's state. Readiness is announced last, when the new rules
        // are in place.
        OnboardingController::Reset();
        ReloadRules(rules);
        FunctionController::Reset();
        ConfigurationManager::Instance()->MarkReadyForTesting();
    }
    // The home scene as the game builds it; `beforeStart` runs once the scene is built, before its
    // objects wake.
    void Boot(std::function<void(engine::Transform* home)> beforeStart = {}) {
        // The builder is stored with the scene, so it holds its own copy of `beforeStart` and not
        // a reference to Boot's parameter.
        engine::SceneManager::RegisterScene("MainScene", [this, beforeStart](engine::Scene&) {
            engine::UIFactory::EnsureEventSystem();
            canvas_ = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = BuildHomeShell(canvas_->transform());
            pages_ = BuildPagesRoot(canvas_->transform());
            BuildScreenCards(pages_);
            // The default argument is an empty std::function, and calling an empty one throws,
            // hence the check.
            if (beforeStart) beforeStart(parts_.home->transform());
        });
        engine::SceneManager::LoadScene("MainScene");
        // One frame passes before the look-ups, so a time read right after Boot is already a frame
        // into the home's life; the tolerances of the timing checks take that in.
        StepFrames(1);
        // ASSERT macros need a function that returns void, so Boot hands what it finds to the
        // tests through members.
        view_ = parts_.home->GetComponent<HomeOnboardingView>();
        ASSERT_NE(view_, nullptr);
        carousel_ = parts_.home->gameObject()->GetComponentInChildren<ImagePackGamesTabView>(true);
    }
    // The search takes in inactive objects, since the tests ask for icons that are still hidden.
    // It answers null when the home has no such icon, and Shown() would dereference that, so pass
    // only functions the shell has an icon for.
    FunctionIconView* Icon(FunctionEnum function) const {
        for (FunctionIconView* icon :
             parts_.home->gameObject()->GetComponentsInChildren<FunctionIconView>(true))
            if (icon->functionEnum == function) return icon;
        return nullptr;
    }
    // Looks at the object's own active flag, not at its parents or its opacity: an icon at the
    // start of its reveal counts as shown although it is still almost transparent.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    // Reads the whole log anew at each call, so earlier reveals stay in the list until
    // log_->Clear(). A reveal is logged when it starts, so an interrupted one is listed too.
    std::vector<std::string> Reveals() const {
        std::vector<std::string> out;
        for (const std::string& line : log_->Lines())
            if (auto at = line.find(kRevealLine); at != std::string::npos)
                out.push_back(line.substr(at + std::string(kRevealLine).size()));
        return out;
    }
    // Steps frames until `reveals` reveals were logged (at most `seconds`); the unscaled time of each.
    std::vector<double> StepUntilReveals(std::size_t reveals, double seconds) {
        // `reveals` is a total over the log, not a number of new ones. After one logged reveal,
        // asking for 4 returns three times; asking for a total already reached returns none. When
        // the time runs out the list is shorter, so callers check its size.
        std::vector<double> at;
        const double end = engine::Time::unscaledTime() + seconds;
        while (Reveals().size() < reveals && engine::Time::unscaledTime() < end) {
            const std::size_t before = Reveals().size();
            StepFrames(1);
            // A frame that logs several reveals gives the same time to all of them, which keeps
            // the list's size equal to the number of new reveals.
            for (std::size_t i = before; i < Reveals().size(); ++i)
                at.push_back(engine::Time::unscaledTime());
        }
        return at;
    }
    // The saved list, unlike Reveals(): an icon gets in when its reveal has ended. The difference
    // between the two lists shows that a reveal was interrupted or is still running.
    static std::vector<FunctionEnum> Revealed() { return testing_support::Progress().RevealedEntries; }
    // With today's sign-in recorded, the sign-in screen does not open by itself after the reveals
    // and cover the home. Configure does not touch this record, so the call may come before it.
    void SignInToday() {
        ASSERT_TRUE(UserSignInManager::Instance().InitUserSignInDatas("R1"));
        ASSERT_TRUE(UserSignInManager::Instance().AddUserSignInData(1, "R1"));
    }

    // The fixture does not own these objects. Destroying the canvas object takes the home and its
    // pages with it, and the pointers are stale from then until the next Boot.
    engine::Canvas* canvas_ = nullptr;
    HomeShellParts parts_;
    Pages* pages_ = nullptr;
    HomeOnboardingView* view_ = nullptr;
};

// A missing section and a disabled one must act alike: no reveal, nothing saved, no entry
// component added to an icon, and visibility left to the icons' own rules.
TEST_F(HomeEntryRevealTest, HomeEntryRevealDoesNothingWithoutTheTutorialSwitch) {
    struct Case {
        const char* name;
        std::optional<std::string> onboarding;
    };
    const Case cases[] = {{"no onboarding section", std::nullopt},
                          {"the section switched off", R"({"Enabled":false})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignInToday();  // the home's own sign-in popup stays away
        Configure(c.onboarding);
        Boot();
        // Longer than the first wait and two reveals together (0.65 + 2 x 1.41 = 3.47 s), so a
        // sequence started by mistake would have logged something by now.
        StepSeconds(4);
        EXPECT_TRUE(Reveals().empty());
        EXPECT_TRUE(Revealed().empty()) << "nothing is saved";
        EXPECT_TRUE(view_->Entries().empty());
        EXPECT_FALSE(view_->IsRevealingEntries());
        // The icons show by their own rules.
        EXPECT_TRUE(Shown(Icon(FunctionEnum::SignInIcon)));
        EXPECT_TRUE(Shown(Icon(FunctionEnum::TaskIcon)));
        EXPECT_FALSE(Shown(Icon(FunctionEnum::AchievementIcon))) << "no feature record";
        EXPECT_EQ(Icon(FunctionEnum::SignInIcon)->GetComponent<OnboardingEntryView>(), nullptr);
        // The old home is destroyed and given a frame to go before the next case builds its own.
        // The sign-in manager is reset so that the next SignInToday() starts from an empty record.
        engine::Object::Destroy(canvas_->gameObject());
        StepFrames(1);
        UserSignInManager::Instance().ResetForTests();
    }
}

TEST_F(HomeEntryRevealTest, HomeEntryRevealTheSignInFirstThenByUnlockIdAbout141SecondsApart) {
    SignInToday();
    Configure(R"({"Enabled":true})");
    Boot();
    // Read after Boot has stepped its frame; the 0.05 s tolerance below covers that frame and the
    // one in which the reveal is noticed.
    const double booted = engine::Time::unscaledTime();
    for (FunctionEnum f : {FunctionEnum::SignInIcon, FunctionEnum::TaskIcon, FunctionEnum::ChallengeIcon,
                           FunctionEnum::DailyBoxIcon})
        EXPECT_FALSE(Shown(Icon(f))) << "waits for its reveal: " << engine::EnumName(f);
    EXPECT_TRUE(view_->IsRevealingEntries()) << "the sequence waits before its first reveal";

    // Stepping stops in the very frame that logs the reveal, so the checks that follow catch the
    // icon near the start of its animation, still faint and small.
    const std::vector<double> at = StepUntilReveals(1, 2);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0] - booted, HomeOnboardingView::kStartDelay, 0.05);
    // The first reveal under way: shown, out of reach, faded out and small, with the burst above it.
    FunctionIconView* signIn = Icon(FunctionEnum::SignInIcon);
    auto* entry = signIn->GetComponent<OnboardingEntryView>();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(Shown(signIn));
    EXPECT_TRUE(entry->IsRevealing);
    EXPECT_EQ(view_->Current(), entry);
    EXPECT_FALSE(entry->Group->interactable());
    EXPECT_FALSE(entry->Group->blocksRaycasts());
    EXPECT_LT(entry->Group->alpha(), 0.5f);
    // Measured against the icon's own rest scale, because the animation ends there and not at a
    // fixed 1.
    EXPECT_LT(signIn->transform()->localScale().x, 0.5f * entry->RestScale.x);
    OnboardingRevealGraphic* effect = view_->Effect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->gameObject()->name(), "OnboardingReveal");
    auto* effectCanvas = effect->GetComponent<engine::Canvas>();
    ASSERT_NE(effectCanvas, nullptr);
    // The burst has a canvas with its own sorting, set relative to the main canvas, so it draws
    // above the icon wherever the icon sits in the hierarchy. It must let taps through.
    EXPECT_TRUE(effectCanvas->overrideSorting());
    EXPECT_EQ(effectCanvas->sortingOrder(),
              canvas_->sortingOrder() + HomeOnboardingView::kEffectSortingOffset);
    EXPECT_FALSE(effect->GetComponent<engine::CanvasGroup>()->blocksRaycasts());
    EXPECT_FALSE(Shown(Icon(FunctionEnum::TaskIcon)));
    // The burst's age has to advance with the clock: after 0.4 s it must be past 0.3 s, which a
    // graphic that was created but not driven would fail.
    StepSeconds(0.4);
    EXPECT_GT(effect->Age(), 0.3f) << "the burst follows the reveal";

    // Three reveals remain, which takes about 3 x 1.41 = 4.23 s from the first; the limit of 6 s
    // leaves room for that.
    const std::vector<double> rest = StepUntilReveals(4, 6);
    ASSERT_EQ(rest.size(), 3u);
    const double first = at[0];
    double previous = first;
    for (double t : rest) {
        // The distance between two starts is the reveal itself plus a short pause: 1.25 + 0.16 =
        // 1.41 s.
        EXPECT_NEAR(t - previous, 1.41, 0.05);
        previous = t;
    }
    EXPECT_EQ(Reveals(),
              (std::vector<std::string>{"SignInIcon", "DailyBoxIcon", "TaskIcon", "ChallengeIcon"}));
    // Each reveal is saved when it ends, in reveal order.
    EXPECT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon, FunctionEnum::DailyBoxIcon,
                                                     FunctionEnum::TaskIcon}));
    // The fourth reveal has only just started, so three are saved so far. These 1.5 s cover its
    // 1.25 s and let the sequence finish.
    StepSeconds(1.5);
    EXPECT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon, FunctionEnum::DailyBoxIcon,
                                                     FunctionEnum::TaskIcon, FunctionEnum::ChallengeIcon}));
    EXPECT_FALSE(view_->IsRevealingEntries());
    EXPECT_EQ(view_->Effect(), nullptr);
    for (FunctionEnum f : Revealed()) {
        SCOPED_TRACE(std::string(engine::EnumName(f)));
        FunctionIconView* icon = Icon(f);
        auto* e = icon->GetComponent<OnboardingEntryView>();
        EXPECT_TRUE(Shown(icon));
        EXPECT_FALSE(e->IsRevealing);
        EXPECT_FLOAT_EQ(e->Group->alpha(), 1);
        EXPECT_TRUE(e->Group->interactable());
        EXPECT_TRUE(e->Group->blocksRaycasts());
        EXPECT_NEAR(icon->transform()->localScale().x, e->RestScale.x, 1e-4);
    }
    // Nothing more to reveal: a later showing of the home reveals nothing again.
    pages_->Open(LAYERS::SETTING, true, true);
    // Covering and uncovering the home makes it look for reveals again; the 3 s that follow are
    // well past a first wait, so the count staying at 4 shows that saved icons are left alone.
    StepFrames(2);
    pages_->Hide(LAYERS::SETTING, true);
    StepSeconds(3);
    EXPECT_EQ(Reveals().size(), 4u);
}

// Covers the two states a page can interrupt: waiting for the first reveal, and animating one.
// Both must end with the icon hidden, no burst left and nothing saved.
TEST_F(HomeEntryRevealTest, HomeEntryRevealACoveringPageCancelsAndTheRevealHappensAgain) {
    struct Case {
        const char* name;
        double coverAfter;  // seconds after boot
    };
    // A reveal runs from about 0.65 s to 1.90 s after boot. Covering at 0.3 s falls in the wait,
    // and covering at 1.25 s falls inside the animation.
    const Case cases[] = {{"during the first wait", 0.3}, {"halfway through the reveal", 0.65 + 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        // Saved progress outlives the home, so without this the second case would find the icon
        // already revealed.
        testing_support::Progress().RevealedEntries.clear();
        SignInToday();
        Configure(R"({"Enabled":true})", Feature("SignInIcon", 0));
        Boot();
        StepSeconds(c.coverAfter);
        pages_->Open(LAYERS::SETTING, true, true);
        StepFrames(2);
        FunctionIconView* signIn = Icon(FunctionEnum::SignInIcon);
        EXPECT_FALSE(view_->IsRevealingEntries());
        EXPECT_EQ(view_->Current(), nullptr);
        EXPECT_EQ(view_->Effect(), nullptr);
        EXPECT_FALSE(Shown(signIn)) << "hidden again";
        StepSeconds(3);
        EXPECT_TRUE(Revealed().empty()) << "an interrupted reveal is not saved";
        // Is 0 when the wait was interrupted and 1 when the reveal was, since that reveal had
        // logged its start. Waiting for one more than this works in both cases.
        const std::size_t before = Reveals().size();

        pages_->Hide(LAYERS::SETTING, true);
        ASSERT_EQ(StepUntilReveals(before + 1, 1.5).size(), 1u) << "revealed from the start";
        // A small scale right after the log line shows that the animation starts over and does not
        // go on from where it was cut.
        EXPECT_LT(signIn->transform()->localScale().x, 0.5f);
        StepSeconds(1.5);
        EXPECT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon}));
        EXPECT_TRUE(Shown(signIn));
        engine::Object::Destroy(canvas_->gameObject());
        StepFrames(1);
        UserSignInManager::Instance().ResetForTests();
    }
}

// Each obstacle is set up and lifted by a pair of functions, so the same steps check that nothing
// starts while it is there and that the reveal comes after it has gone, without the test asking
// for a refresh.
TEST_F(HomeEntryRevealTest, HomeEntryRevealALessonOrADialogBlocksUntilItEnds) {
    struct Case {
        const char* name;
        std::function<void()> block;
        std::function<void()> lift;
    };
    // Set by the last case's `block` and used by its `lift`; both capture it by reference, so it
    // is declared before the table and outlives it.
    OnboardingRunner* runner = nullptr;
    const Case cases[] = {
        {"the energy lesson is due", [] { testing_support::Progress().EnergyRestorePending = true; },
         [] { testing_support::Progress().EnergyRestorePending = false; }},
        {"the skip dialog is open",
         [] {
             OnboardingChoiceDialog::Open(nullptr, "SkipTitle", "SkipExplanation", {},
                                          {{"KeepTeaching", {}}});
         },
         [] { OnboardingChoiceDialog::Active()->Close(); }},
        {"a strong lesson shows",
         [&] {
             testing_support::InstallRecordingOverlay(dataDir_.path() / "content");
             // The chapter lessons are done: only the lesson shown below is in the way.
             for (const char* id : {"first-home", "second-date", "third-date", "fourth-date"})
                 OnboardingController::CompleteGuide(id);
             runner = OnboardingRunner::Ensure();
             const auto rule = OnboardingRunner::Rule("chapter-celebration");
             ASSERT_TRUE(rule);
             // Goes before Present: the celebration belongs to this package, and skipping it is
             // recorded under the package's name, as in "celebrate-P001".
             runner->celebrationPackage = "P001";
             runner->Present(&*rule, "CelebrateFirst", "", nullptr, nullptr, false);
             ASSERT_TRUE(OnboardingRunner::StrongActive());
         },
         [&] { runner->SkipCurrentGuide(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        testing_support::Progress().RevealedEntries.clear();
        SignInToday();
        Configure(R"({"Enabled":true})", Feature("SignInIcon", 0));
        Boot();
        // The obstacle comes after Boot but well inside the first wait, so it meets a sequence
        // that is waiting and has not revealed anything yet.
        c.block();
        // Without the obstacle the reveal would have started at about 0.65 s, so an empty log
        // after 1.5 s means it was held back.
        StepSeconds(1.5);
        EXPECT_TRUE(Reveals().empty());
        EXPECT_FALSE(view_->IsRevealingEntries());
        EXPECT_FALSE(Shown(Icon(FunctionEnum::SignInIcon)));
        c.lift();
        EXPECT_EQ(StepUntilReveals(1, 1.5).size(), 1u) << "the reveal follows once the way is free";
        StepSeconds(1.5);
        EXPECT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon}));
        engine::Object::Destroy(canvas_->gameObject());
        StepFrames(1);
        UserSignInManager::Instance().ResetForTests();
    }
}

TEST_F(HomeEntryRevealTest, HomeEntryRevealAGiftButtonOutOfViewWaitsAndLeavingTheViewCancels) {
    SignInToday();
    // The sign-in icon counts as revealed beforehand, which leaves the gift button as the one
    // entry still to come.
    testing_support::Progress().RevealedEntries = {FunctionEnum::SignInIcon};
    Configure(R"({"Enabled":true})", Feature("SignInIcon", 0) + "," + Feature("GiftUpgrade", 0));
    Boot();
    StepFrames(2);
    ImagePackGameHomeView* page = Page(0);
    ASSERT_NE(page, nullptr);
    ImagePackGameStartGameBtnView* start = page->startGameBtnView.get();
    ASSERT_NE(start, nullptr);
    // Checked first, so that a missing reveal further down can be put down to the button's
    // position and not to a gift entry that is unavailable.
    ASSERT_TRUE(start->IsGiftEntryAvailable());
    std::vector<OnboardingEntryView*> gifts;
    // Many buttons share the one function, so the saved list holds GiftUpgrade once for all of
    // them. The list of entries may contain nulls, which are passed over.
    for (OnboardingEntryView* e : view_->Entries())
        if (e && e->Function == FunctionEnum::GiftUpgrade) gifts.push_back(e);
    ASSERT_GE(gifts.size(), 2u) << "every page's start button and the page template";
    // The carousel scrolled far aside: no gift button is in view.
    auto* carousel = engine::RectTransform::Of(carousel_->transform());
    // The resting position is kept so the carousel can be put back exactly; scrollAway always
    // moves from this point, so calling it twice does not add up.
    const glm::vec2 inView = carousel->anchoredPosition();
    auto scrollAway = [&] {
        carousel->SetAnchoredPosition(inView + glm::vec2(5000, 0));
        for (OnboardingEntryView* e : gifts) EXPECT_FALSE(e->IsInViewport());
    };
    scrollAway();
    StepSeconds(2);
    EXPECT_TRUE(Reveals().empty());
    for (OnboardingEntryView* e : gifts) EXPECT_FALSE(e->gameObject()->activeSelf());

    // Back in view: the start button's next binding asks for a refresh, and the reveal follows.
    carousel->SetAnchoredPosition(inView);
    // Either of the first two will do, because the list also holds the page template's button and
    // its place in the list is not assumed.
    EXPECT_TRUE(gifts.front()->IsInViewport() || gifts[1]->IsInViewport());
    // The id is copied into a string of its own first, so the argument does not depend on the
    // button's state while the button is bound again.
    start->InitView(std::string(start->PackageId()), false);
    ASSERT_EQ(StepUntilReveals(1, 1.5).size(), 1u);
    EXPECT_EQ(Reveals().back(), "GiftUpgrade");
    OnboardingEntryView* revealing = view_->Current();
    ASSERT_NE(revealing, nullptr);
    EXPECT_TRUE(revealing->IsInViewport());

    // Scrolled away halfway: the reveal stops, the button hides again and nothing is saved.
    StepSeconds(0.4);
    scrollAway();
    StepFrames(2);
    EXPECT_EQ(view_->Current(), nullptr);
    EXPECT_FALSE(revealing->IsRevealing);
    EXPECT_FALSE(revealing->gameObject()->activeSelf());
    EXPECT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon}));

    carousel->SetAnchoredPosition(inView);
    start->InitView(std::string(start->PackageId()), false);
    // The interrupted reveal has already logged one line, so the total to wait for is 2 and one
    // new time is expected.
    ASSERT_EQ(StepUntilReveals(2, 1.5).size(), 1u);
    StepSeconds(1.5);
    EXPECT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon, FunctionEnum::GiftUpgrade}));
    EXPECT_TRUE(start->viewGiftBtn->gameObject()->activeSelf()) << "revealed once, every gift button shows";
}

TEST_F(HomeEntryRevealTest, HomeEntryRevealARevealedIconComesBackAtItsRestScaleAndAZeroScaleAsOne) {
    struct Case {
        const char* name;
        float scale;
        float rest;
    };
    // A rest scale of 0 would leave the icon invisible after its reveal, so it is taken as 1;
    // another value such as 0.8 is kept.
    const Case cases[] = {{"a zero scale", 0, 1}, {"a smaller scale", 0.8f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::Progress().RevealedEntries.clear();
        SignInToday();
        Configure(R"({"Enabled":true})", Feature("SignInIcon", 0));
        // The scale is set before the icons wake, so it is in place when the home records the rest
        // pose. Set after Boot, it would come too late for that.
        Boot([&](engine::Transform* home) {
            for (FunctionIconView* icon : home->gameObject()->GetComponentsInChildren<FunctionIconView>(true))
                if (icon->functionEnum == FunctionEnum::SignInIcon)
                    icon->transform()->SetLocalScale(glm::vec3(c.scale));
        });
        FunctionIconView* signIn = Icon(FunctionEnum::SignInIcon);
        // First wait, reveal and a margin: 0.65 + 1.25 + 0.2 = 2.1 s.
        StepSeconds(0.65 + 1.25 + 0.2);
        ASSERT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon}));
        EXPECT_NEAR(signIn->GetComponent<OnboardingEntryView>()->RestScale.x, c.rest, 1e-5);
        EXPECT_NEAR(signIn->transform()->localScale().x, c.rest, 1e-4);
        EXPECT_NEAR(signIn->transform()->localScale().y, c.rest, 1e-4);
        engine::Object::Destroy(canvas_->gameObject());
        StepFrames(1);
        UserSignInManager::Instance().ResetForTests();
    }
}

TEST_F(HomeEntryRevealTest, HomeEntryRevealOpensTheSignInOnceAndNotWhenSignedInToday) {
    struct Case {
        const char* name;
        bool signedIn;
        const char* onboarding;
        int opens;
    };
    // The sign-in screen needs both an unsigned day and the automatic opening, which is on when
    // the section does not mention it.
    const Case cases[] = {
        {"not signed in today", false, R"({"Enabled":true})", 1},
        {"signed in today", true, R"({"Enabled":true})", 0},
        {"the automatic opening switched off", false, R"({"Enabled":true,"AutoOpenSignIn":false})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_->Clear();
        testing_support::Progress().RevealedEntries.clear();
        engine::Storage::Prefs().DeleteKey(HomePopupQueue::kSignInOpenedDayKey);  // each case another day
        if (c.signedIn) SignInToday();
        Configure(c.onboarding, Feature("SignInIcon", 0));
        Boot();
        // Still inside the 0.65 s first wait, so the sign-in screen must not be open in any of the
        // cases.
        StepSeconds(0.5);
        EXPECT_FALSE(pages_->IsLayerActive(LAYERS::DAO)) << "not before its icon was revealed";
        // Together with the 0.5 s above this reaches 3.41 s: past the end of the reveal at about
        // 1.9 s, with time left for the screen to open.
        StepSeconds(0.65 + 1.25 + 0.16 + 0.65 + 0.2);
        ASSERT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon}));
        EXPECT_EQ(pages_->IsLayerActive(LAYERS::DAO), c.opens == 1);
        // Closed, and the home in front again: it stays closed.
        if (pages_->IsLayerActive(LAYERS::DAO)) pages_->Hide(LAYERS::DAO, true);
        // With the home in front again there is time for a second opening. The log count below
        // then covers the whole case, so an opening that had closed again would still be noticed.
        StepSeconds(3);
        EXPECT_FALSE(pages_->IsLayerActive(LAYERS::DAO));
        EXPECT_EQ(log_->Count("[HomePopupQueue] opening the day's sign-in"), c.opens);
        engine::Object::Destroy(canvas_->gameObject());
        StepFrames(1);
        UserSignInManager::Instance().ResetForTests();
    }
}

// The pack offers that take turns in one slot stand apart while the tutorial runs: the pair is switched
// off and hidden, each icon moves into the column where the pair was, and each is revealed on its own.
TEST_F(HomeEntryRevealTest, HomeEntryRevealThePackPairIsTakenApartAndEachIconRevealedOnItsOwn) {
    // Signed in, so that no sign-in screen comes up over the home between the reveals.
    SignInToday();
    Configure(R"({"Enabled":true})",
              Feature("SignInIcon", 500) + "," + Feature("MiniPackIcon", 0) + "," + Feature("AdFreeIcon", 0));
    Boot();
    auto* pair = parts_.home->gameObject()->GetComponentInChildren<FunctionIconsView>(true);
    ASSERT_NE(pair, nullptr);
    EXPECT_FALSE(pair->enabled());
    EXPECT_FALSE(pair->gameObject()->activeSelf());
    EXPECT_FALSE(pair->IsSwitching());
    FunctionIconView* mini = Icon(FunctionEnum::MiniPackIcon);
    FunctionIconView* adFree = Icon(FunctionEnum::AdFreeIcon);
    ASSERT_NE(mini, nullptr);
    ASSERT_NE(adFree, nullptr);
    engine::Transform* column = pair->transform()->parent();
    EXPECT_EQ(mini->transform()->parent(), column);
    EXPECT_EQ(adFree->transform()->parent(), column);
    // The icons go in where the pair stood and push it back: a pair at index 3 leaves the mini
    // pack at 3, the advert-free icon at 4 and itself at 5.
    EXPECT_EQ(adFree->transform()->GetSiblingIndex(), mini->transform()->GetSiblingIndex() + 1);
    EXPECT_EQ(pair->transform()->GetSiblingIndex(), adFree->transform()->GetSiblingIndex() + 1)
        << "the icons take the pair's place, in the pair's order";
    for (FunctionIconView* icon : {mini, adFree}) {
        EXPECT_FALSE(Shown(icon)) << "waits for its own reveal";
        EXPECT_FLOAT_EQ(icon->GetComponent<OnboardingEntryView>()->RestScale.x, 1.0f)
            << "the advert-free icon's turn-away scale is not its rest pose";
    }

    // The times are not needed here; a reveal that did not come in time shows up as a shorter list
    // in the comparison below.
    StepUntilReveals(3, 6);
    StepSeconds(1.5);
    EXPECT_EQ(Reveals(), (std::vector<std::string>{"SignInIcon", "AdFreeIcon", "MiniPackIcon"}));
    EXPECT_TRUE(Shown(mini));
    EXPECT_TRUE(Shown(adFree));
    EXPECT_FLOAT_EQ(mini->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(adFree->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(pair->gameObject()->activeSelf()) << "the pair stays apart";
    // Both icons hang in the same column, so their anchored heights can be compared; the larger y
    // is the higher place. The order in the column differs from the order of the reveals, where
    // the advert-free icon comes first.
    const float miniAt = engine::RectTransform::Of(mini->transform())->anchoredPosition().y;
    const float adFreeAt = engine::RectTransform::Of(adFree->transform())->anchoredPosition().y;
    EXPECT_GE(miniAt - adFreeAt, 112.0f) << "each in a slot of its own, the mini pack above";
}

// A restart of the tutorial empties the revealed list: the home hides the icons at once and reveals
// them again.
TEST_F(HomeEntryRevealTest, HomeEntryRevealARestartHidesTheIconsAndRevealsThemAgain) {
    SignInToday();
    Configure(R"({"Enabled":true})", Feature("SignInIcon", 0));
    Boot();
    StepSeconds(0.65 + 1.25 + 0.2);
    ASSERT_EQ(Revealed(), (std::vector<FunctionEnum>{FunctionEnum::SignInIcon}));
    // Lets the finished sequence come to rest, so the restart meets an idle home and must set off
    // a new sequence by itself.
    StepSeconds(1);
    OnboardingController::RestartTutorials();
    StepFrames(1);
    EXPECT_FALSE(Shown(Icon(FunctionEnum::SignInIcon)));
    // The log still holds the reveal from before the restart, so the total is 2 while one new time
    // is returned.
    EXPECT_EQ(StepUntilReveals(2, 1.5).size(), 1u);
}

}  // namespace
}  // namespace game::testing_image_packs

namespace {

// The shipped home features: the sign-in icon waits for a first level, the side icons for the sign-in
// closed after it; the tab bar's features are never hidden. The start button's gift entry waits for no
// window: the third chapter's lesson shows it when it teaches upgrades, whatever the player did with
// the sign-in.
TEST(HomeEntryRevealContentTest, HomeEntryRevealShippedEntryConditions) {
    using nlohmann::json;
    // Reads the shipped configuration itself and needs no home or fixture. The text is
    // dereferenced directly, so the resource must be found for the test to run.
    const json common = json::parse(*engine::Resources::LoadText("Json/GameCommonConfig/0"));
    std::map<std::string, int> conditions;
    for (const json& f : common["functionConfig"])
        conditions[f["FunctionName"].get<std::string>()] = f.value("EntryCondition", 0);
    // The whole map is compared, so adding, removing or renaming a feature in the configuration
    // fails here until this table follows. A record without an EntryCondition counts as 0, the
    // same as one that states 0.
    const std::map<std::string, int> expected{
        {"SignInIcon", 1},      {"ChallengeIcon", 2},   {"TaskIcon", 2},     {"DailyBoxIcon", 2},
        {"MysteryGiftIcon", 2}, {"AchievementIcon", 2}, {"BizEventIcon", 2}, {"GiftUpgrade", 0},
        {"GALLERY", 0},         {"VipIcon", 0},         {"MiniPackIcon", 2}, {"AdFreeIcon", 2}};
    EXPECT_EQ(conditions, expected);
}

}  // namespace
