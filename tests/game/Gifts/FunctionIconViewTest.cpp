// The home feature icons: what the catalogue entry makes of an icon (hidden, locked, captioned), the
// daily chest's countdown to UTC midnight, the tap's routing, and the tutorial's hold on unrevealed
// entries.
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationManager.h"
#include "game/Core/Utils.h"
#include "game/Economy/BoxBlindEntrance.h"
#include "game/Economy/BoxScreens.h"
#include "game/Gifts/FunctionController.h"
#include "game/Gifts/FunctionIconView.h"
#include "game/Gifts/FunctionIcons.h"
#include "game/Gifts/GameCommonController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingEntryView.h"
#include "game/Roles/UnlockView.h"
#include "game/Home/Home.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"

#include "engine/core/DeviceClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// Builds one functionConfig entry as JSON text. The one name serves as Function, as FunctionName
// and, after "Function.", as the LangKey. The text is joined without escaping, so a name must hold
// no quotes or backslashes. Feature("TaskIcon", 0, false) gives IsOpen false, IsShow true,
// UnlockId 0 and ComingSoon false.
std::string Feature(const char* function, int unlockId, bool open = true, bool show = true,
                    bool comingSoon = false) {
    return std::string(R"({"Function":")") + function + R"(","FunctionName":")" + function +
           R"(","IsOpen":)" + (open ? "true" : "false") + R"(,"IsShow":)" + (show ? "true" : "false") +
           R"(,"UnlockId":)" + std::to_string(unlockId) + R"(,"LangKey":"Function.)" + function +
           R"(","ComingSoon":)" + (comingSoon ? "true" : "false") + "}";
}

// Gives each entry its own reason to look different: TaskIcon is closed, VipIcon is open but not
// shown, PhotoIcon is announced only, and AchievementIcon and MysteryGiftIcon share unlock 705,
// which asks for level 5. Unlock 0 is the free one. Without onboarding the section is left out
// altogether, not written as disabled.
std::string Common(bool onboarding) {
    const std::string features = "[" + Feature("SignInIcon", 0) + "," + Feature("TaskIcon", 0, false) + "," +
                                 Feature("DailyBoxIcon", 0) + "," + Feature("AchievementIcon", 705) + "," +
                                 Feature("VipIcon", 0, true, false) + "," +
                                 Feature("PhotoIcon", 0, true, true, true) + "," +
                                 Feature("MysteryGiftIcon", 705) + "]";
    return R"({"unlockConfig":[{"Id":0,"Type":0},{"Id":705,"Type":7,"Value":5,"UnlockSimpleDesc":"Lv.5"}],)"
           R"("functionConfig":)" +
           features + (onboarding ? R"(,"onboardingConfig":{"Enabled":true})" : "") + "}";
}

class FunctionIconViewTest : public testing_support::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The clock is pinned one minute before UTC midnight, so no countdown text depends on the
        // day or time zone of the machine that runs the test.
        engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 6, 23, 59, 0, DateTimeKind::Utc));
        HongdianManager::Instance().RemoveAllListeners();
        LocaleManager::Reset();
        // Only the three captions the tests compare have a text here. A test that reads another
        // icon's caption has to add its "Function." key to this table first.
        LocaleManager::Initialize({LocaleData{"en",
                                              {{"Function.SignInIcon", "Sign-in"},
                                               {"Function.DailyBoxIcon", "Chest"},
                                               {"Function.AchievementIcon", "Trophies"}}}});
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
    }
    // The controllers and managers reset here are reached through statics and so outlive the
    // fixture. Without the resets, one test's entries, listeners or locale would still be there
    // for the next.
    void TearDown() override {
        FunctionController::Reset();
        GameCommonController::ResetForTests();
        OnboardingController::Reset();
        HongdianManager::Instance().RemoveAllListeners();
        LocaleManager::Reset();
        RuntimeTest::TearDown();
    }
    // Puts the common file where the loader looks for its stored copy and runs the loader to its
    // end. Call it before BuildHome, because the icons read their entries while they set up. The
    // resets come first so that nothing kept from an earlier configuration answers for the new
    // one.
    void Load(bool onboarding) {
        FunctionController::Reset();
        GameCommonController::ResetForTests();
        OnboardingController::Reset();
        auto& loader = AppConfig::Data().GameCommonConfig;
        engine::Storage::Prefs().SetString(loader.StorageKey(), Common(onboarding));
        auto task = loader.InitializeAsync(std::nullopt);
        // The task moves on only while the runtime is pumped. A failed ASSERT here leaves Load
        // alone; the calling test still runs on.
        ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return task.IsCompleted(); }));
        ConfigurationManager::Instance()->MarkReadyForTesting();
    }
    // A home with one icon of each feature under test and the layer manager beside it.
    void BuildHome() {
        // The builder runs when the scene is loaded, not when it is registered. The fixture's icon
        // pointers are therefore null until LoadScene below has done its work.
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            engine::RectTransform* home = engine::UIFactory::CreateStretched("Home", canvas->transform());
            home->gameObject()->AddComponent<Home>();
            signIn_ = BuildFunctionIcon(home, "SignIn", "Icon/Calendar", {0, 0}, FunctionEnum::SignInIcon);
            tasks_ = BuildFunctionIcon(home, "Tasks", "Icon/Tasks", {0, 0}, FunctionEnum::TaskIcon);
            chest_ =
                BuildFunctionIcon(home, "FreeChest", "Image/Box/close", {0, 0}, FunctionEnum::DailyBoxIcon);
            trophies_ =
                BuildFunctionIcon(home, "Trophies", "Icon/Trophy", {0, 0}, FunctionEnum::AchievementIcon);
            vip_ = BuildFunctionIcon(home, "Vip", "Icon/VIP", {0, 0}, FunctionEnum::VipIcon);
            photo_ = BuildFunctionIcon(home, "Photo", "Icon/Gallery", {0, 0}, FunctionEnum::PhotoIcon);
            // The mystery gift comes from its own builder, which hands back a button rather than
            // an icon view. A test that wants the icon has to fetch the component from the
            // button's object.
            mystery_ = BuildBoxBlindEntrance(home, 0, 0);
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
    }
    // Reads the icon object's own active flag. A hidden parent would not change the answer, which
    // is what a test of the icon's own decision needs.
    static bool Shown(const FunctionIconView* icon) { return icon->gameObject()->activeSelf(); }
    static std::string Caption(const FunctionIconView* icon) { return std::string(icon->nameDesc->text()); }

    // These point at objects the scene builder makes. They are valid only after BuildHome and only
    // while that scene lives.
    FunctionIconView *signIn_ = nullptr, *tasks_ = nullptr, *chest_ = nullptr, *trophies_ = nullptr,
                     *vip_ = nullptr, *photo_ = nullptr;
    engine::Button* mystery_ = nullptr;
    Pages* pages_ = nullptr;
};

TEST_F(FunctionIconViewTest, TheEntryDecidesWhetherTheIconShowsItsLockAndItsCaption) {
    Load(false);
    BuildHome();
    struct Case {
        const FunctionIconView* icon;
        bool shown;
        bool interactable;
        float alpha;
        bool lockShown;
        const char* caption;
        const char* why;
    };
    // The locked row follows from unlock 705: the player here has not reached level 5, so the icon
    // stays visible but its button is off, its picture is drawn at kLockedAlpha and its lock
    // shows. In the two hidden rows only the shown column is compared; the rest is filler.
    const Case cases[] = {
        {signIn_, true, true, 1.0f, false, "Sign-in", "open, free"},
        {trophies_, true, false, FunctionIconView::kLockedAlpha, true, "Trophies", "locked below level 5"},
        {tasks_, false, true, 1.0f, false, "", "closed entry: hidden"},
        {vip_, false, true, 1.0f, false, "", "entry not shown: hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Shown(c.icon), c.shown);
        // A hidden icon is checked for being hidden and nothing more, since its button, lock and
        // caption are not part of what the entry promises in that state.
        if (!c.shown) continue;
        EXPECT_EQ(c.icon->button->interactable(), c.interactable);
        EXPECT_FLOAT_EQ(c.icon->button->gameObject()->GetComponent<engine::Image>()->color().a, c.alpha);
        EXPECT_EQ(c.icon->unlockView->gameObject()->activeSelf(), c.lockShown);
        EXPECT_EQ(Caption(c.icon), c.caption);
    }
    EXPECT_EQ(std::string(trophies_->unlockView->unlockSimpleText->text()), "Lv.5");
    // The mystery gift's entrance is its feature icon: locked like any other, the entrance keeps the badge.
    auto* mysteryIcon = mystery_->gameObject()->GetComponent<FunctionIconView>();
    // An ASSERT and not an EXPECT, because a null here means the entrance was built without its
    // feature icon, and the lines after it are about what that icon does to the button.
    ASSERT_NE(mysteryIcon, nullptr);
    EXPECT_FALSE(mystery_->interactable()) << "a locked box stays closed by its icon's button";
    EXPECT_NE(mystery_->gameObject()->GetComponent<BoxBlindEntrance>()->redDotPoint.get(), nullptr);
}

TEST_F(FunctionIconViewTest, TheChestCountsDownToUtcMidnightFromOneSecondAfterItShows) {
    Load(false);
    // Set after Load and before BuildHome, so the chest sets itself up at 23:59:29. If the caption
    // were replaced at once it would read 31 seconds, not "Chest".
    engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 6, 23, 59, 29, DateTimeKind::Utc));
    BuildHome();
    EXPECT_EQ(Caption(chest_), "Chest") << "the caption until the first tick";
    engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 6, 23, 59, 30, DateTimeKind::Utc));
    // The step carries the countdown just past its first one-second tick. It does not move the
    // device clock, which stays at 23:59:30, so the text is exactly the 30 seconds left to
    // midnight and not 29.
    StepSeconds(1.05);
    EXPECT_EQ(Caption(chest_), "0h 0m 30s");
    // One second into 7 March the next midnight is 86400 - 1 = 86399 seconds away, which is 23h
    // 59m 59s. A countdown that kept its first target would be past zero here.
    engine::DeviceClock::SetUtcNow(DateTime(2030, 3, 7, 0, 0, 1, DateTimeKind::Utc));
    StepSeconds(1.0);
    EXPECT_EQ(Caption(chest_), "23h 59m 59s") << "past midnight it counts to the next one";

    // Disabled, the countdown stops; enabled again, the set-up starts over.
    chest_->gameObject()->SetActive(false);
    StepSeconds(2.0);
    EXPECT_EQ(Caption(chest_), "23h 59m 59s");
    // The caption is compared with no frame stepped in between, so enabling the object must itself
    // put "Chest" back; the countdown text returns only with the next tick.
    chest_->gameObject()->SetActive(true);
    EXPECT_EQ(Caption(chest_), "Chest");
}

TEST_F(FunctionIconViewTest, ATapRoutesTheFeatureAndAnAnnouncedOneOnlyTellsSo) {
    Load(false);
    BuildHome();
    signIn_->button->Press();
    StepFrames(2);
    EXPECT_TRUE(pages_->IsLayerActive(LAYERS::DAO));
    // The opened layer is put away and given half a second to go, so that what is active after the
    // next tap comes from that tap.
    pages_->HideAll();
    StepSeconds(0.5);

    int clicked = 0;
    // The handler is a named local that refers to another local, clicked. It must not stay
    // subscribed once the test body ends, hence the Clear on the last line.
    auto counter = [&clicked](FunctionEnum) { ++clicked; };
    OnboardingController::EntryClicked.Subscribe(counter);
    photo_->button->Press();
    StepFrames(2);
    EXPECT_FALSE(pages_->IsLayerActive(LAYERS::RoleResStorePanel)) << "coming soon: a toast, no screen";
    // An announced feature stops before the tutorial is told: EntryClicked is not raised for it,
    // so a guide waiting for a tap on an entry does not move on.
    EXPECT_EQ(clicked, 0);
    OnboardingController::EntryClicked.Clear();
}

TEST_F(FunctionIconViewTest, WhileEntryGuidesAreOnAnUnrevealedIconStaysHidden) {
    Load(true);
    // Asked after Load, once the onboarding section is in place. Where the guides are off there is
    // no hold on the icons and nothing below could be true, so the test is skipped rather than
    // failed.
    if (!OnboardingController::EntryGuidesEnabled()) GTEST_SKIP() << "entry guides off in this configuration";
    BuildHome();
    EXPECT_FALSE(Shown(signIn_)) << "not revealed yet";
    auto* entry = signIn_->gameObject()->GetComponent<OnboardingEntryView>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Function, FunctionEnum::SignInIcon);
    // The flag has to be set before the object is activated. Activation makes the icon check its
    // entry again, and without the flag it would still count as unrevealed and hide itself.
    entry->IsRevealing = true;
    signIn_->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(signIn_)) << "being revealed, it shows and sets up";
    EXPECT_EQ(Caption(signIn_), "Sign-in");
}

}  // namespace
}  // namespace game
