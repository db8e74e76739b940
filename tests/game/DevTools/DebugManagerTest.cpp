/*
 * Exercises the developer-tools manager from its boot call to its panel, its input pad, its
 * control page and the waits that hold the boot back. A test stores preferences first when it
 * needs them, calls Boot, then acts through the panel's controls or the input state and steps
 * frames so that the effects arrive. Results are read from the objects, the preferences and the
 * captured log. The tools override, the gameplay pause, the quality settings and the stored
 * preferences are shared, static state, so what is written before Boot decides how the manager
 * wakes up.
 */
#include "game/Core/DevToolsGate.h"
#include "game/DevTools/ControlPanel.h"
#include "game/DevTools/DebugManager.h"
#include "game/DevTools/DebugPanel.h"
#include "game/DevTools/InputCheatPanel.h"
#include "game/DevTools/MobilePerformanceLauncher.h"
#include "game/Level/Panels/FinalCoinCollectManager.h"
#include "game/Onboarding/GameplayPause.h"

#include "engine/async/Task.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "tests/support/RuntimeFixture.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Corvanta::DebugBox::ControlPanel;
using Corvanta::DebugBox::DebugPanel;
using Corvanta::DebugBox::InputCheatPanel;

// Puts the static state that these tests change back to known values on both sides of each test,
// so that their order does not matter.
class DebugManagerTest : public testing_support::RuntimeTest {
  protected:
    // The base fixture goes first because the runtime has to exist before pause and quality are
    // touched. The quality level starts at Highest, so a later reading of 0 shows that the manager
    // changed it.
    void SetUp() override {
        RuntimeTest::SetUp();
        GameplayPause::Reset();
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::Highest);
    }
    // Runs also when an ASSERT has ended the test body early. The base tear-down comes last, since
    // the lines before it still use the runtime.
    void TearDown() override {
        // The override is a static optional. Left filled, it would decide the tools state for
        // whichever test runs next.
        DebugManager::toolsActiveOverride.reset();
        GameplayPause::Reset();
        engine::QualitySettings::SetQualityLevel(engine::QualitySettings::Highest);
        // Set separately because the forced quality in the auto-open test leaves the vSync count
        // at 0.
        engine::QualitySettings::SetVSyncCount(1);
        RuntimeTest::TearDown();
    }
    // The override has to be in place before CreateAtBoot, which reads the tools state while the
    // manager is made. A test that boots twice must destroy the first manager beforehand, because
    // a second one removes itself while the first is alive.
    DebugManager* Boot(bool tools) {
        DebugManager::toolsActiveOverride = tools;
        DebugManager* manager = DebugManager::CreateAtBoot();
        DebugManager::StartTools();
        StepFrames(1);  // the panel's start
        return manager;
    }
    // Preferences that should affect start-up have to be written before Boot; the manager loads
    // them while it wakes.
    engine::Preferences& Prefs() { return engine::Storage::Prefs(); }
};

// With the tools off the manager still exists and can be asked for its waits, but it is disabled
// and owns no panel. The waits come back already completed, so a boot that awaits them is not held
// for a single frame.
TEST_F(DebugManagerTest, WithTheToolsOffTheWaitsCompleteAtOnceAndNothingIsShown) {
    DebugManager* manager = Boot(false);
    ASSERT_EQ(DebugManager::Instance(), manager);
    EXPECT_FALSE(manager->IsDebug());
    EXPECT_FALSE(manager->enabled());
    EXPECT_EQ(manager->Panel(), nullptr);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<DebugPanel>(true), nullptr);
    engine::Task<void> finished = manager->AwaitDebugPanelFinished();
    engine::Task<void> closed = manager->AwaitDebugPanelClosed();
    EXPECT_TRUE(finished.IsCompleted());
    EXPECT_TRUE(closed.IsCompleted());
    // Not even F2 brings a panel.
    engine::Input::SetKey(SDLK_F2, true);
    StepFrames(2);
    // Released again so that the held key does not reach the frames stepped below.
    engine::Input::SetKey(SDLK_F2, false);
    EXPECT_EQ(engine::GameObject::FindObjectOfType<DebugPanel>(true), nullptr);
    // The missing log line shows that the key was not handled at all, which the missing panel
    // alone would not prove.
    EXPECT_FALSE(log_->Contains("F2 key pressed"));
    // A second manager removes itself.
    engine::GameObject::Create("Another")->AddComponent<DebugManager>();
    // The step gives the second manager its chance to wake up, notice the first and go, leaving
    // Instance unchanged.
    StepFrames(1);
    EXPECT_EQ(DebugManager::Instance(), manager);
}

// The boot and the screens reach the manager only through the gate in game/Core.
TEST_F(DebugManagerTest, TheGateIsTheLiveManagerAndNothingWithoutOne) {
    EXPECT_EQ(DevToolsGate::Current(), nullptr);
    DebugManager* manager = Boot(true);
    DevToolsGate* gate = DevToolsGate::Current();
    // Asserted, not just expected, because the gate is dereferenced from here on. The cast makes
    // the comparison one between base pointers.
    ASSERT_EQ(gate, static_cast<DevToolsGate*>(manager));
    EXPECT_TRUE(DevToolsGate::ToolsActive());
    // The flag is written on the manager and read through the gate, which shows that both look at
    // the same data.
    manager->debugData.isDebug = true;
    EXPECT_TRUE(gate->IsDebug());
    // The open panel holds the loading screen for its quiet second.
    engine::Task<void> finished = gate->AwaitDebugPanelFinished();
    EXPECT_FALSE(finished.IsCompleted());
    // 21 steps of 0.05 s make 1.05 s, just past the limit of one second.
    StepSeconds(1.05, 0.05f);
    EXPECT_TRUE(finished.IsCompleted());
    engine::Object::Destroy(manager->gameObject());
    // Destroy needs a frame to take effect, unlike the DestroyImmediate used in the tests that
    // boot again straight away.
    StepFrames(1);
    EXPECT_EQ(DevToolsGate::Current(), nullptr);
}

// The address is prefix, platform in lower case, version and a file name chosen by the
// environment. It needs no panel, so the tools can stay off.
TEST_F(DebugManagerTest, TheMetaFileAddress) {
    DebugManager* manager = Boot(false);
    manager->metaURLPrefix = "https://cdn.example.test/cfg";
    // An empty version means that none was saved, and an empty url means that no address may be
    // built. An empty string as version is a different case: it is a saved value, and it is
    // refused.
    struct Row {
        const char* env;
        const char* platform;
        std::optional<std::string> version;
        std::optional<std::string> url;
    };
    // The environment picks the file: Prod A gives meta0.json, Test meta-test.json, Dev
    // meta-dev.json, while Prod B and Default share meta.json. Local yields no address even with a
    // good version. The version becomes a path segment, so a slash, a bare ".." or an empty text
    // is refused, while dots, dashes and underscores as in "2.0-rc_1" pass. Without a saved
    // version the application's own is used.
    const Row rows[] = {
        {"Prod A", "Android", "1.2.3", "https://cdn.example.test/cfg/android/1.2.3/meta0.json"},
        {"Test", "iOS", "2.0", "https://cdn.example.test/cfg/ios/2.0/meta-test.json"},
        {"Dev", "Default", "2.0-rc_1", "https://cdn.example.test/cfg/android/2.0-rc_1/meta-dev.json"},
        {"Prod B", "Android", "7", "https://cdn.example.test/cfg/android/7/meta.json"},
        {"Default", "Android", "7", "https://cdn.example.test/cfg/android/7/meta.json"},
        {"Local", "Android", "1.2.3", std::nullopt},
        {"Prod A", "Android", "../x", std::nullopt},
        {"Prod A", "Android", "..", std::nullopt},
        {"Prod A", "Android", "1.2/3", std::nullopt},
        {"Prod A", "Android", "", std::nullopt},
        {"Prod A", "Android", std::nullopt,
         "https://cdn.example.test/cfg/android/" + engine::Application::version() + "/meta0.json"},
    };
    // One manager serves all rows, so each pass sets all three fields and nothing is left from the
    // row before.
    for (const Row& row : rows) {
        manager->debugData.env = row.env;
        manager->debugData.platform = row.platform;
        manager->debugData.version = row.version;
        EXPECT_EQ(manager->GetMetaUrl(), row.url) << row.env << " " << row.version.value_or("(none)");
    }
    EXPECT_TRUE(
        log_->Contains("[DebugPanel] GetMetaUrl: https://cdn.example.test/cfg/android/1.2.3/meta0.json"));
    // Four versions are refused: "../x", "..", "1.2/3" and the empty one. The Local row also gives
    // no address but adds no such warning.
    EXPECT_EQ(log_->Count("is not a plain name"), 4);
    // Default still produces an address in GetMetaUrl, yet it does not count as a rewrite;
    // choosing Dev does.
    manager->debugData.env = "Default";
    EXPECT_FALSE(manager->HasRewriteMetaUrl());
    manager->debugData.env = "Dev";
    EXPECT_TRUE(manager->HasRewriteMetaUrl());
}

TEST_F(DebugManagerTest, SavedSettingsLoadAndBrokenOnesFallBackToTheDefaults) {
    // Stored before Boot, since the saved settings are read once at wake-up.
    Prefs().SetString(DebugManager::DebugDataKey,
                      "{\"env\": \"Dev\", \"version\": \"3.1\", \"platform\": \"iOS\"}");
    DebugManager* manager = Boot(true);
    EXPECT_EQ(manager->debugData.env, "Dev");
    EXPECT_EQ(manager->debugData.version, "3.1");
    // Immediate, because the next Boot follows without a frame between. With the old manager still
    // alive the new one would remove itself.
    engine::Object::DestroyImmediate(manager->gameObject());

    // The text breaks off after the first entry. "Dev" could be read from it, but the result below
    // is Default: a failed parse keeps nothing of the stored text.
    Prefs().SetString(DebugManager::DebugDataKey, "{\"env\": \"Dev\", ");
    manager = Boot(true);
    EXPECT_TRUE(log_->Contains("[DebugManager] Failed to parse DebugData"));
    EXPECT_EQ(manager->debugData.env, "Default");
    EXPECT_EQ(manager->debugData.platform, "Default");
    EXPECT_FALSE(manager->debugData.version.has_value());
    EXPECT_FALSE(manager->IsDebug());
}

// The code is matched press by press, with cheatIndex as the number of right presses so far. The
// full sequence is seven presses long: Up, Up, Down, Down, Left, Right, Enter.
TEST_F(DebugManagerTest, TheCodeOpensTheControlPageAndAWrongPressStartsTheMatchAgain) {
    DebugManager* manager = Boot(true);
    DebugPanel* panel = manager->Panel();
    ASSERT_NE(panel, nullptr);
    InputCheatPanel* pad = panel->inputPanel.get();
    ASSERT_TRUE(pad->gameObject()->activeInHierarchy()) << "the pad shows first without auto-open";
    EXPECT_FALSE(panel->IsControlOpen());
    // The presses below are spelled out by hand, so the test stops here if the default sequence is
    // not the one in use.
    ASSERT_EQ(pad->cheatSequence, InputCheatPanel::DefaultSequence());
    // The first three match and bring the index to 3. The fourth should be Down, so Left throws
    // the match back to 0.
    for (const char* press : {"Up", "Up", "Down", "Left"}) pad->OnButtonClicked(press);  // wrong at the 4th
    EXPECT_EQ(pad->cheatIndex, 0);
    EXPECT_FALSE(panel->IsControlOpen());
    pad->OnButtonClicked("Up");
    EXPECT_EQ(pad->cheatIndex, 1) << "the next press starts a new match";
    // These five bring the index from 1 to 6, one short of the end, so the panel reports input in
    // progress while the page is still closed.
    for (const char* press : {"Up", "Down", "Down", "Left", "Right"}) pad->OnButtonClicked(press);
    EXPECT_TRUE(panel->IsControlInputing());
    EXPECT_FALSE(panel->IsControlOpen());
    pad->OnButtonClicked("Enter");
    EXPECT_TRUE(log_->Contains("[DebugPanel] Cheat code activated!"));
    // Wrong presses are logged too: 4 in the failed try, then 1, 5 and the final Enter make 11.
    EXPECT_EQ(log_->Count("[DebugPanel] Button clicked: "), 11);
    // A completed code also returns the index to 0, ready for another entry.
    EXPECT_EQ(pad->cheatIndex, 0);
    EXPECT_TRUE(panel->IsControlOpen());
    EXPECT_FALSE(pad->gameObject()->activeInHierarchy());
    EXPECT_TRUE(manager->IsDebug()) << "the control page has been shown";
}

// One wait has three ways to end: a short limit without input, a longer one once the code is being
// entered, and no limit while the control page is open.
TEST_F(DebugManagerTest, TheBootWaitsEndByTheirTimeOutsOnTheStepClock) {
    DebugManager* manager = Boot(true);
    // No input: about a second.
    engine::Task<void> quiet = manager->AwaitDebugPanelFinished();
    // 0.95 s is one step short of the limit, and the 0.1 s after it reaches 1.05 s. Checking both
    // sides pins the limit without depending on the exact frame.
    StepSeconds(0.95, 0.05f);
    EXPECT_FALSE(quiet.IsCompleted());
    StepSeconds(0.1, 0.05f);
    EXPECT_TRUE(quiet.IsCompleted());
    EXPECT_TRUE(log_->Contains("[DebugPanel] AwaitDebugPanelFinished timeout"));

    // The code being entered: about ten seconds.
    InputCheatPanel* pad = manager->Panel()->inputPanel.get();
    // A new wait has its own clock. It starts before the presses, and the two that follow leave
    // the code half entered, which moves this wait to the longer limit: 9.9 s is too early, 10.05
    // s is enough.
    engine::Task<void> entering = manager->AwaitDebugPanelFinished();
    pad->OnButtonClicked("Up");
    pad->OnButtonClicked("Up");
    StepSeconds(9.9, 0.05f);
    EXPECT_FALSE(entering.IsCompleted());
    StepSeconds(0.15, 0.05f);
    EXPECT_TRUE(entering.IsCompleted());
    EXPECT_TRUE(log_->Contains("[DebugPanel] AwaitDebugPanelFinished input timeout"));

    // With the page open the boot waits until it closes, then goes on.
    manager->Panel()->SwitchPanelTo(DebugPanel::PanelType::Control);
    engine::Task<void> held = manager->AwaitDebugPanelFinished();
    engine::Task<void> closed = manager->AwaitDebugPanelClosed();
    // Three times the longer limit, so neither time-out can be what ends a wait while the page is
    // open.
    StepSeconds(30, 0.05f);
    EXPECT_FALSE(held.IsCompleted());
    EXPECT_FALSE(closed.IsCompleted());
    manager->runInConsoleMode = true;  // console mode lets the boot go on under the page
    // Console mode frees only the first wait. The second one still needs the page to close, which
    // is why it is checked again after this step.
    StepSeconds(0.2, 0.05f);
    EXPECT_TRUE(held.IsCompleted());
    EXPECT_TRUE(log_->Contains("[DebugPanel] AwaitDebugPanelFinished finished"));
    EXPECT_FALSE(closed.IsCompleted());
    manager->Panel()->CloseAllPanel();
    StepSeconds(0.2, 0.05f);
    EXPECT_TRUE(closed.IsCompleted());
    EXPECT_TRUE(log_->Contains("[DebugPanel] AwaitDebugPanelClosed finished"));
}

// The pause is kept per owner, so closing the control page may give back its own pause but not one
// that somebody else still holds.
TEST_F(DebugManagerTest, TheControlPagePausesUnderItsOwnNameAndKeepsAnotherOwnersPause) {
    DebugManager* manager = Boot(true);
    int other = 0;
    // The address of the local variable serves as the owner's identity, so the same address has to
    // be passed to Release.
    GameplayPause::Set(&other, OnboardingPause::Full);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Opening and closing the page adds a second owner and removes it again. One owner remains, so
    // the time scale stays at 0.
    manager->Panel()->SwitchPanelTo(DebugPanel::PanelType::Control);
    manager->Panel()->CloseAllPanel();
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the other owner's pause stays";
    EXPECT_TRUE(GameplayPause::FullPaused());
    // The last owner lets go here, and only then does the time scale return to 1.
    GameplayPause::Release(&other);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    // Alone it stops the clock while open, and gives it back when it closes.
    manager->Panel()->SwitchPanelTo(DebugPanel::PanelType::Control);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    manager->Panel()->CloseAllPanel();
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

// The button looks for the collector when it is pressed, not when the page is built, so the same
// page first fails and then succeeds once a collector exists.
TEST_F(DebugManagerTest, FloatingCoinTextsCoinTestRunsFromTheControlPageAndClosesIt) {
    DebugManager* manager = Boot(true);
    ControlPanel* page = manager->Panel()->controlPanel.get();
    manager->Panel()->SwitchPanelTo(DebugPanel::PanelType::Control);
    ASSERT_TRUE(page->coinPoolTestBtn);
    // Outside a level there is no collector: a warning, and the page stays.
    page->coinPoolTestBtn->onClick().Invoke();
    EXPECT_TRUE(log_->Contains("[DebugBox] The coin test needs a level"));
    EXPECT_TRUE(manager->Panel()->IsControlOpen());
    auto* collector =
        engine::GameObject::Create("FinalCoinCollectManager")->AddComponent<FinalCoinCollectManager>();
    // Both transforms are filled in before the button is pressed, since the collector needs a
    // place to start from and one to fly to.
    collector->collector = engine::GameObject::Create("Collector")->transform();
    collector->collectorTarget = engine::GameObject::Create("Target")->transform();
    page->coinPoolTestBtn->onClick().Invoke();
    // No frame is stepped after the press, so the completion is logged within the click itself.
    EXPECT_EQ(log_->Count("[FinalCoinCollector] CoinPool play completed."), 1);
    EXPECT_FALSE(manager->Panel()->IsControlOpen()) << "closed so that the coins fly on a running clock";
}

// F2 switches the panel object on and off, while the manager outlives it and has to cope once the
// panel is gone.
TEST_F(DebugManagerTest, F2TogglesThePanelAndASceneUnloadDropsIt) {
    DebugManager* manager = Boot(true);
    DebugPanel* panel = manager->Panel();
    // One full press: a frame with the key down, then a frame with it up. Without the second frame
    // the next call would find the key still held and not a new press.
    auto pressF2 = [this] {
        engine::Input::SetKey(SDLK_F2, true);
        StepFrames(1);
        engine::Input::SetKey(SDLK_F2, false);
        StepFrames(1);
    };
    // The panel starts visible on its input pad, so the first press hides it.
    pressF2();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(log_->Contains("[DebugPanel] F2 key pressed, toggling control panel"));
    pressF2();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->IsControlOpen()) << "it comes back on the control page";
    panel->CloseAllPanel();

    // Both scenes build nothing. Loading B after A makes sure that a scene is unloaded before the
    // panel is looked for.
    engine::SceneManager::RegisterScene("A", [](engine::Scene&) {});
    engine::SceneManager::RegisterScene("B", [](engine::Scene&) {});
    engine::SceneManager::LoadScene("A");
    StepFrames(2);
    engine::SceneManager::LoadScene("B");
    StepFrames(2);
    EXPECT_EQ(manager->Panel(), nullptr);
    // Without a panel the wait is complete at once, as with the tools off, so a boot after a scene
    // change cannot hang on it.
    EXPECT_TRUE(manager->AwaitDebugPanelFinished().IsCompleted());
    pressF2();  // no panel: nothing
    EXPECT_EQ(engine::GameObject::FindObjectOfType<DebugPanel>(true), nullptr);
}

// Runs both ways through the stored settings: from the preferences into the engine and the page's
// controls, then from the controls back to the engine and the preferences.
TEST_F(DebugManagerTest, AutoOpenShowsTheFilledControlPageAndItsChangesAreStored) {
    Prefs().SetInt(DebugManager::AutoOpenKey, 1);
    Prefs().SetInt(DebugManager::KeepQualityForcedKey, 1);
    Prefs().SetInt(DebugManager::QualityLevelKey, 0);
    Prefs().SetString(DebugManager::DebugDataKey, "{\"env\": \"Prod A\", \"platform\": \"Android\"}");
    DebugManager* manager = Boot(true);
    EXPECT_TRUE(log_->Contains("[DebugManager] Keep Quality Forced enabled on startup"));
    // The stored level 0 replaces the Highest set by the fixture, and forcing the quality also
    // turns vSync off.
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(engine::QualitySettings::vSyncCount(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30) << "the stored default without a preset";
    DebugPanel* panel = manager->Panel();
    ASSERT_TRUE(panel->IsControlOpen());
    ControlPanel* page = panel->controlPanel.get();
    // Dropdown values are positions in their lists: environment 4 is Prod A, platform 2 is Android
    // and FPS 0 is 30.
    EXPECT_EQ(page->envDropdown->value(), 4);
    EXPECT_EQ(page->platformDropdown->value(), 2);
    EXPECT_EQ(page->qualityDropdown->options(), engine::QualitySettings::names());
    EXPECT_EQ(page->qualityDropdown->value(), 0);
    EXPECT_EQ(page->fpsDropdown->value(), 0);
    EXPECT_EQ(page->versionInput->text(), engine::Application::version())
        << "the app's version when none saved";
    EXPECT_TRUE(page->keepQualityToggle->isOn());
    EXPECT_TRUE(page->autoOpenToggle->isOn());
    EXPECT_NE(page->debugText->text().find("Meta API: "), std::string::npos);
    EXPECT_NE(page->debugText->text().find("/meta0.json"), std::string::npos);

    // Setting the value runs the page's handler. Position 1 means 60, which is applied, stored and
    // logged in one go.
    page->fpsDropdown->SetValue(1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Prefs().GetInt(DebugManager::FpsKey), 60);
    EXPECT_TRUE(log_->Contains("[DebugPanel] Selected FPS: 60"));
    page->qualityDropdown->SetValue(1);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_TRUE(log_->Contains("[DebugPanel] Selected Quality Level: Mobile_High"));
    page->envDropdown->SetValue(2);
    // The stored text is parsed, not compared as a string, so the order of its keys and its
    // spacing do not matter.
    EXPECT_EQ(nlohmann::json::parse(Prefs().GetString(DebugManager::DebugDataKey))["env"], "Test");
    // The handler is called directly. The shown address now has the new version together with the
    // file for Test chosen just before, so both changes meet in the text.
    page->OnVersionChanged("4.0");
    EXPECT_NE(page->debugText->text().find("/4.0/meta-test.json"), std::string::npos);
    page->fpsToggle->SetIsOn(true);
    EXPECT_EQ(Prefs().GetInt(DebugManager::ShowFpsKey), 1);
    EXPECT_TRUE(manager->fpsOverlay->activeSelf());
    page->OnConsoleMode();
    // One call turns the mode on, and the button's own label carries the state.
    EXPECT_EQ(page->consoleModeBtn->gameObject()->GetComponentInChildren<engine::Text>(true)->text(),
              "Console Mode: ON");
    page->closeBtn->onClick().Invoke();
    EXPECT_FALSE(panel->IsControlOpen());
}

// The text function is static and needs no manager. It tries each brace-delimited span as JSON,
// indents what parses and leaves the rest as typed.
TEST_F(DebugManagerTest, TheDebugAreaIndentsTheJsonObjectsOfTheMessage) {
    // The first span parses and is printed over three lines with an indent of two. The second does
    // not parse and stays as it is.
    EXPECT_EQ(ControlPanel::DebugAreaText("u", "got {\"a\":1} and {not json} end"),
              "Meta API: u\nreturns:\ngot {\n  \"a\": 1\n} and {not json} end");
    // The shortest span: a nested object does not parse from its first brace to its first close.
    EXPECT_EQ(ControlPanel::DebugAreaText("u", "{\"a\":{\"b\":1}}"),
              "Meta API: u\nreturns:\n{\"a\":{\"b\":1}}");
}

// The manager passes two of its switches on to the performance launcher, which has to exist before
// they are set.
TEST_F(DebugManagerTest, ThePanelHoldsThePresetsWhenAsked) {
    platform::DeviceProbe nothing;
    // Both roots lead into the test's own data directory, so the launcher's result does not depend
    // on the machine running the test.
    nothing.sysRoot = nothing.procRoot = dataDir_.Subdir("no-machine").string();
    MobilePerformanceLauncher* launcher = MobilePerformanceLauncher::CreateAtBoot(nothing);
    DebugManager* manager = Boot(true);
    manager->SetKeepQualityForced(true);
    manager->SetShowQualityInfo(true);
    EXPECT_TRUE(launcher->keepQualityForced);
    EXPECT_TRUE(launcher->showDebugOverlay);
    // The launcher lives on without the manager and keeps both flags, so the next boot has
    // something to clear.
    engine::Object::DestroyImmediate(manager->gameObject());
    // The switched-off wake-up clears both.
    Boot(false);
    EXPECT_FALSE(launcher->keepQualityForced);
    EXPECT_FALSE(launcher->showDebugOverlay);
}

}  // namespace
}  // namespace game
