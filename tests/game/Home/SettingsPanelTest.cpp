// The settings panel at home (from the top bar's settings button) and in a level (from the HUD's
// settings control): the switches answer what the stores saved, the language and quality choices,
// the tutorial restart, the links, and the level clock standing only while the level's panel shows.
#include "game/Home/SetPanel.h"

#include "game/Audio/Audio.h"
#include "game/Audio/BgmManager.h"
#include "game/Config/AppInfo.h"
#include "game/Core/DataStorage.h"
#include "game/Core/LocalKeyData.h"
#include "game/Core/PlayerGameData.h"
#include "game/Core/PlayerGameDataManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/DevTools/MobilePerformanceLauncher.h"
#include "game/Level/Director/GameScene.h"
#include "game/Level/Panels/PausePanel.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Home/HomeShell.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Layers/PagesRoot.h"
#include "game/UI/Layers/TopPanel.h"
#include "tests/game/Level/Panels/LevelPanelsFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/QualitySettings.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "tests/support/RuntimeFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using Quality = MobilePerformanceLauncher::QualityPreference;

// The home scene as the game builds it, with a sound manager and the music manager playing a track.
class SettingsHomeTest : public testing_support::RuntimeTest {
  protected:
    // Order matters: the earlier run's stored settings go in first, then the services, the quality
    // presets, the language and the audio objects, and only then the scene whose panel shows them.
    void SetUp() override {
        RuntimeTest::SetUp();
        EarlierRun();
        PagesServices::Reset();
        InstallHomeServices();
        // The boot's presets, on a machine that reports nothing (roots of an empty folder).
        platform::DeviceProbe nothing;
        nothing.sysRoot = nothing.procRoot = dataDir_.Subdir("no-machine").string();
        MobilePerformanceLauncher::CreateAtBoot(nothing);
        LocaleManager::Reset();
        LocaleManager::Initialize();
        LocaleManager::Setup();
        LocaleManager::ChangeLocale("en");
        UserGameDataController::GetUserGameData()->isAudioOn = true;
        {
            engine::ConstructionScope scope;
            audio_ = engine::GameObject::Create("Audio")->AddComponent<Audio>();
            bgm_ = engine::GameObject::Create("BgmManager")->AddComponent<BgmManager>();
            bgm_->HomeSceneBgmClips = {
                engine::AudioClip::Create("home", 1, 8000, std::vector<std::int16_t>(8000, 100))};
        }
        // The builder runs on every load of the scene and replaces parts_ and pages_ with the new
        // objects, so pointers taken from the old ones must be fetched again after a reload.
        engine::SceneManager::RegisterScene("MainScene", [this](engine::Scene&) {
            engine::Canvas* canvas = engine::UIFactory::CreateCanvas("MainCanvas");
            parts_ = BuildHomeShell(canvas->transform());
            pages_ = BuildPagesRoot(canvas->transform());
            BuildScreenCards(pages_);
        });
        engine::SceneManager::LoadScene("MainScene");
        StepFrames(2);
        EventManager::OnPauseClock.Subscribe(onPause_);
    }
    void TearDown() override {
        // The delegate captures this fixture, while the event outlives it; left subscribed, it
        // would be called on a destroyed object. Keeping it as a member gives Unsubscribe the same
        // delegate that was subscribed.
        EventManager::OnPauseClock.Unsubscribe(onPause_);
        PagesServices::Reset();
        RuntimeTest::TearDown();
    }
    // Overridden to leave settings behind as a previous run would. SetUp calls it before it builds
    // the home, so the components start from those values.
    virtual void EarlierRun() {}

    engine::GameObject* Screen() { return pages_->transform()->Find("SETTING")->gameObject(); }
    SetPanel* Panel() { return Screen()->GetComponent<SetPanel>(); }
    // The top bar's settings button, as the player taps it.
    void OpenFromTopBar() {
        parts_.topPanel->OnClickSettings();
        StepSeconds(0.4);
        ASSERT_TRUE(Screen()->activeSelf());
    }
    // A marker that was never assigned counts as hidden. A false answer alone thus proves little,
    // and the tests pair it with a true one for the opposite marker.
    static bool Shown(const engine::Ref<engine::GameObject>& marker) {
        return marker && marker->activeSelf();
    }

    Audio* audio_ = nullptr;
    BgmManager* bgm_ = nullptr;
    HomeShellParts parts_;
    Pages* pages_ = nullptr;
    int pauses_ = 0;
    engine::Delegate<void()> onPause_ = [this] { ++pauses_; };
};

class SettingsAfterVibrationOffTest : public SettingsHomeTest {
  protected:
    // Written straight to the preferences, with 0 for off, before the panel exists.
    void EarlierRun() override { engine::Storage::Prefs().SetInt("VibrateOn", 0); }
};

TEST_F(SettingsAfterVibrationOffTest, VibrationOffInAnEarlierRunShowsOffAndOneTapTurnsItOnWithOnePulse) {
    OpenFromTopBar();
    SetPanel* panel = Panel();
    EXPECT_TRUE(Shown(panel->ShakeOff));
    EXPECT_FALSE(Shown(panel->ShakeOn));
    panel->ShakeBtn->onClick().Invoke();
    EXPECT_TRUE(Shown(panel->ShakeOn));
    EXPECT_FALSE(Shown(panel->ShakeOff));
    EXPECT_EQ(log_->Count("[Haptics] Play: HeavyImpact"), 1);
    // The default of -1 tells a value that was never written from a stored 0.
    EXPECT_EQ(engine::Storage::Prefs().GetInt("VibrateOn", -1), 1);
}

TEST_F(SettingsHomeTest, MusicOffIsSavedInThePlayersRecordStopsTheMusicAndSurvivesARestart) {
    bgm_->StartBgm();
    StepFrames(1);
    ASSERT_TRUE(bgm_->bgmSource && bgm_->bgmSource->isPlaying());
    OpenFromTopBar();
    SetPanel* panel = Panel();
    EXPECT_TRUE(Shown(panel->AudioOn));
    panel->AudioBtn->onClick().Invoke();
    EXPECT_TRUE(Shown(panel->AudioOff));
    EXPECT_FALSE(Shown(panel->AudioOn));
    EXPECT_FALSE(bgm_->bgmSource->isPlaying()) << "the music stops";
    EXPECT_FALSE(audio_->IsAudioOn) << "the effects follow the music switch";
    // The switch is written twice: as 0 in the preferences and as isAudioOn in the player's
    // record, which is read back below.
    EXPECT_EQ(engine::Storage::Prefs().GetInt("AudioOn", -1), 0);
    // What the store holds, read back as a new run reads it.
    PlayerGameDataManager::ResetCacheForTests();
    EXPECT_FALSE(UserGameDataController::GetUserGameData()->isAudioOn);
    panel->OnClickClose();
    OpenFromTopBar();
    EXPECT_TRUE(Shown(panel->AudioOff)) << "the panel shows what was saved";
}

TEST_F(SettingsHomeTest, TheCloseAndReturnButtonsCloseTheHomePanelWithoutTouchingTheClock) {
    // Each pass opens the panel again, so the first way of closing must also leave it fit to be
    // reopened.
    for (bool viaReturn : {false, true}) {
        SCOPED_TRACE(viaReturn ? "return" : "close");
        OpenFromTopBar();
        SetPanel* panel = Panel();
        (viaReturn ? panel->Returnbtn : panel->Continue)->onClick().Invoke();
        StepFrames(2);
        EXPECT_FALSE(Screen()->activeSelf());
        EXPECT_TRUE(parts_.topPanel->gameObject()->activeSelf()) << "the home is where it was";
    }
    EXPECT_EQ(pauses_, 0) << "the home's panel never pauses the level clock";
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainScene");
}

// The close button hides the panel at once with the click as its one sound: no screen sound on top.
TEST_F(SettingsHomeTest, TheCloseButtonPlaysOnlyTheClick) {
    auto clip = [](const char* name) {
        return engine::AudioClip::Create(name, 1, 8000, std::vector<std::int16_t>(8000 * 5, 100));
    };
    audio_->openLayerAudio = {false, clip("open"), {}, {}};
    audio_->normalClickAudio = {false, clip("click"), {}, {}};
    OpenFromTopBar();
    // Everything played up to here belongs to the opening. Measuring from this count leaves the
    // click as the one sound allowed: a closing sound as well would make it before + 2.
    const int before = audio_->audioSource->oneShotCount();
    ASSERT_GE(before, 1) << "the screen sound of the opening";
    Panel()->Continue->onClick().Invoke();
    EXPECT_FALSE(Screen()->activeSelf());
    EXPECT_EQ(audio_->audioSource->oneShotCount(), before + 1);
    EXPECT_FALSE(pages_->IsOpened(Screen())) << "the layer manager knows it closed";
    OpenFromTopBar();
    EXPECT_TRUE(Screen()->activeSelf()) << "and opens it again";
}

TEST_F(SettingsHomeTest, TheLanguageChoiceFollowsTheTableAndLeavesOtherLanguagesAsTheyAre) {
    OpenFromTopBar();
    SetPanel* panel = Panel();
    ASSERT_EQ(panel->dropdown->options().size(), 9u);
    struct Case {
        int index;
        const char* code;
    };
    // The nine entries run from 0 to 8, so 9 and -1 lie just outside and both give en, while 8 is
    // the last real one.
    for (const Case& c : {Case{0, "en"}, Case{5, "de"}, Case{9, "en"}, Case{-1, "en"}, Case{8, "pt"}})
        EXPECT_EQ(SetPanel::LanguageCode(c.index), c.code) << c.index;
    panel->SetLanguage(3);
    EXPECT_EQ(LocaleManager::CurrentLocale(), "zh-Hans");
    panel->SetLanguage(5);  // no "de" file: the language stays, the choice shows the entry chosen
    EXPECT_EQ(LocaleManager::CurrentLocale(), "zh-Hans");
    panel->SetLanguage(0);
    EXPECT_EQ(LocaleManager::CurrentLocale(), "en");
    // A code without an entry answers 0, which is also the position of en, so 0 does not tell an
    // unknown language from English.
    EXPECT_EQ(SetPanel::LanguageIndex("ru"), 0);
    EXPECT_EQ(SetPanel::LanguageIndex("zh-hans"), 0) << "case counts";
    EXPECT_EQ(SetPanel::LanguageIndex("pt"), 8);
}

TEST_F(SettingsHomeTest, ACurrentLanguageOutsideTheEntriesSelectsEnglishWithoutChangingIt) {
    // A fresh home whose player has "ru", a language the choice does not offer.
    LocaleManager::AddLocaleData(
        LocaleManager::ParseLocaleFile("ru", R"({"Claim": "\u0417\u0430\u0431\u0440\u0430\u0442\u044c"})"));
    // The locale data has to be added first: changing to a language without data leaves the
    // current one, as de does in the test above.
    LocaleManager::ChangeLocale("ru");
    ASSERT_EQ(LocaleManager::CurrentLocale(), "ru");
    const std::string before = LocaleManager::CurrentLocale();
    // Loading the scene again builds a new panel while ru is current; the fixture's builder renews
    // pages_, so Panel() returns the new one.
    engine::SceneManager::LoadScene("MainScene");
    StepFrames(2);
    OpenFromTopBar();
    EXPECT_EQ(Panel()->dropdown->value(), 0);
    // Showing entry 0 must not count as choosing it, or merely opening the panel would switch a ru
    // player to en.
    EXPECT_EQ(LocaleManager::CurrentLocale(), before) << "selecting the entry changes nothing";
    LocaleManager::ChangeLocale("en");
}

TEST_F(SettingsHomeTest, QualityEntriesFollowTheStoreAndTheLanguage) {
    OpenFromTopBar();
    SetPanel* panel = Panel();
    engine::Dropdown* quality = panel->qualityDropdown.get();
    ASSERT_EQ(quality->options().size(), 3u);
    EXPECT_EQ(quality->options()[0], "Graphics: High Quality");
    EXPECT_EQ(quality->value(), 2) << "no stored preference reads Smart, the third entry";

    panel->SetQuality(1);
    // The position in the list and the stored number differ: entry 1 is stored as 2. Confusing the
    // two would pick another quality.
    EXPECT_EQ(engine::Storage::Prefs().GetInt(MobilePerformanceLauncher::PreferenceKey, -1), 2);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::Lowest);
    EXPECT_EQ(quality->value(), 1);
    panel->SetQuality(3);  // outside the entries: nothing
    EXPECT_EQ(engine::Storage::Prefs().GetInt(MobilePerformanceLauncher::PreferenceKey, -1), 2);
    panel->SetQuality(0);
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), engine::QualitySettings::Highest);

    // Rebuilt in the new language while the panel is open.
    LocaleManager::ChangeLocale("zh-Hans");
    EXPECT_EQ(quality->options()[0],
              LocaleManager::Text("GraphicsQuality") + ": " + LocaleManager::Text("GraphicsQualityHigh"));
    EXPECT_NE(quality->options()[0], "Graphics: High Quality");
    // Rebuilding the texts must keep the selection: entry 0 was chosen before the language changed
    // and still is.
    EXPECT_EQ(quality->value(), 0);
    LocaleManager::ChangeLocale("en");
}

TEST_F(SettingsHomeTest, StoredQualityValuesOutsideTheEnumerationReadSmartAndBadOnesAreRefused) {
    for (int stored : {7, -1, 3}) {
        // Written past SetQualityPreference, which refuses numbers outside the enumeration;
        // reading has to cope with whatever the store holds.
        engine::Storage::Prefs().SetInt(MobilePerformanceLauncher::PreferenceKey, stored);
        EXPECT_EQ(MobilePerformanceLauncher::SelectedQualityPreference(), Quality::Smart) << stored;
    }
    // A valid value goes in first, so the refused call can be seen to leave it alone: the refusal
    // comes before the write.
    engine::Storage::Prefs().SetInt(MobilePerformanceLauncher::PreferenceKey, 1);
    try {
        MobilePerformanceLauncher::SetQualityPreference(static_cast<Quality>(5));
        FAIL() << "a value outside the enumeration is refused";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("preference"), std::string::npos);
    }
    EXPECT_EQ(engine::Storage::Prefs().GetInt(MobilePerformanceLauncher::PreferenceKey, -1), 1)
        << "nothing stored";
    EXPECT_EQ(SetPanel::GetQualityText("NoSuchKey", "Fallback"), "Fallback");
}

TEST_F(SettingsHomeTest, TheIdLabelShowsThePlayersIdAndTheLinksOpenOnlyWebAndMailAddresses) {
    OpenFromTopBar();
    const std::string id = UserGameDataController::GetUserData()->Id.value_or("");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(Panel()->UidText->text(), "UID\uFF1A" + id);

    struct Case {
        const char* url;
        bool opens;
    };
    // Of the five, the web and mail addresses open, the file and javascript ones are refused, and
    // the empty one is logged as having no link. That gives the 2 refusals and 1 missing link
    // counted below, and 2 openings.
    for (const Case& c :
         {Case{"https://example.org/terms", true}, Case{"mailto:help@example.org", true},
          Case{"file:///etc/passwd", false}, Case{"", false}, Case{"javascript:alert(1)", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine::Application::OpenURL(c.url), c.opens);
    }
    EXPECT_EQ(log_->Count("OpenURL refused"), 2);
    EXPECT_EQ(log_->Count("has no link to open"), 1);
    // The support button hands its setting on; an empty setting opens nothing.
    const bool configured = !AppInfo::SupportUrl().empty();
    Panel()->Supportbtn->onClick().Invoke();
    EXPECT_EQ(log_->Count("[Application] OpenURL: "), configured ? 3 : 2);
    EXPECT_EQ(log_->Count("has no link to open"), configured ? 1 : 2);
}

TEST_F(SettingsHomeTest, WithoutAPlayerRecordTheIdLabelReadsNines) {
    // An empty pointer takes the record away. If the controller still answers with a profile, the
    // case cannot arise and the test is skipped.
    PlayerGameDataManager::Instance().SetUserData(std::shared_ptr<PlayerData>());
    if (UserGameDataController::GetUserData()) GTEST_SKIP() << "the facade always makes a profile";
    OpenFromTopBar();
    EXPECT_EQ(Panel()->UidText->text(), "UID\uFF1A000000000");
}

// ---- in a level ---------------------------------------------------------------------------------------

class SettingsLevelTest : public level_panels_testing::LevelPanelsTest {
  protected:
    SetPanel* LevelPanel() {
        engine::GameObject* go = Hud().SetPanel.get();
        return go ? go->GetComponent<SetPanel>() : nullptr;
    }
};

TEST_F(SettingsLevelTest, TheHudsSettingsControlStopsTheClockAndComboOnEveryOpeningAndResumesOnEveryClose) {
    Start();
    ComboManager* combo = ComboManager::Existing();
    ASSERT_NE(combo, nullptr);
    combo->AddCombo();
    ASSERT_NE(LevelPanel(), nullptr);
    EXPECT_FALSE(LevelPanel()->isMainMenu);
    // The second round shows that pausing and resuming belong to each opening and closing, not
    // just the first: both counters must equal the round's number.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        Hud().OnClickSet();
        Step(2);
        EXPECT_TRUE(Hud().SetPanel->activeSelf());
        EXPECT_EQ(pausesSeen_, opening);
        EXPECT_FALSE(Hud().IsGameplayActive());
        // Both readings are taken two steps after the opening, with the pause already in force, so
        // a second of stepping must leave them as they are.
        const int comboLeft = combo->comboLeftTime;
        const float adSeconds = Hud().AdPlayingSeconds();
        StepSeconds(1.0);
        EXPECT_EQ(combo->comboLeftTime, comboLeft) << "the combo waits";
        EXPECT_FLOAT_EQ(Hud().AdPlayingSeconds(), adSeconds);
        LevelPanel()->Continue->onClick().Invoke();
        Step(2);
        EXPECT_FALSE(Hud().SetPanel->activeSelf());
        EXPECT_EQ(resumesSeen_, opening);
        EXPECT_TRUE(Hud().IsGameplayActive()) << "the level is where it was";
    }
}

// The star's preview, the pause panel and the settings each hold the combo's window as its own: one of
// them letting go while another still holds it leaves the window where it stood.
TEST_F(SettingsLevelTest, ComboPauseOwnersHoldTheWindowUntilTheLastOneLetsGo) {
    Start();
    ComboManager* combo = ComboManager::Existing();
    ASSERT_NE(combo, nullptr);
    combo->AddCombo();
    // Half a second of play puts the window in mid-run, so a later reset to the full length would
    // show as a change.
    StepSeconds(0.5);
    int previewsDone = 0;
    engine::Delegate<void()> onDone([&previewsDone] { ++previewsDone; });
    EventManager::OnProcessDone.Subscribe(onDone);

    // The preview of a star begins while the pause panel shows, which then closes.
    Hud().OnClickPause();
    Step(2);
    // From here the pause panel and the preview both hold the window. Closing the panel releases
    // one hold; with a single on-off flag the countdown would start again at that point.
    EventManager::StarProcessBegin();
    Step(2);
    const int left = combo->comboLeftTime;
    Hud().PausePanel->GetComponent<PausePanel>()->OnClickcontinue();
    StepSeconds(1.0);
    ASSERT_FALSE(Hud().PausePanel->activeSelf());
    // The preview must still be going on, or the unchanged window would prove nothing about its
    // hold.
    EXPECT_EQ(previewsDone, 0);
    EXPECT_EQ(combo->comboLeftTime, left) << "the preview still holds the window";

    // The settings opened and closed during the preview: the same.
    Hud().OnClickSet();
    Step(2);
    LevelPanel()->Continue->onClick().Invoke();
    StepSeconds(1.0);
    ASSERT_FALSE(Hud().SetPanel->activeSelf());
    EXPECT_EQ(previewsDone, 0);
    EXPECT_EQ(combo->comboLeftTime, left) << "the preview still holds the window";

    // The preview ends (at the latest by its safety timer): the window runs on from where it stood.
    for (int i = 0; i < 30 * 60 && previewsDone == 0; ++i) Step();
    // The loop gives up after 1800 steps, so this tells an ended preview from one that never
    // ended. It also stops on the step in which the preview ends, which is why the window still
    // reads the same just below.
    ASSERT_EQ(previewsDone, 1);
    EXPECT_EQ(combo->comboLeftTime, left);
    StepSeconds(0.5);
    EXPECT_LT(combo->comboLeftTime, left);
    EXPECT_EQ(combo->ComboNum(), 1);
    EventManager::OnProcessDone.Unsubscribe(onDone);
}

TEST_F(SettingsLevelTest, ThePauseControlStillShowsThePausePanel) {
    Start();
    Hud().OnClickPause();
    Step(2);
    EXPECT_TRUE(Hud().PausePanel->activeSelf());
    EXPECT_FALSE(Hud().SetPanel->activeSelf());
}

// The level's settings panel is the home's: a level built before the home installed it opens without
// one, says so, and its settings control does nothing.
TEST_F(SettingsLevelTest, WithoutTheHomesPanelTheLevelOpensAndItsSettingsControlDoesNothing) {
    // Swapping in a null builder returns the one installed. It goes back right after Start, the
    // step that builds the level, so that later tests get their panel.
    const GameScene::SettingsPanelBuilder installed = GameScene::SetSettingsPanelBuilder(nullptr);
    Start();
    GameScene::SetSettingsPanelBuilder(installed);
    EXPECT_EQ(LogCount("[GameScene] no settings panel installed"), 1);
    EXPECT_EQ(Hud().SetPanel.get(), nullptr);
    Hud().OnClickSet();
    Step(2);
    // Without a panel there is no close button to resume the level, so the control must not pause
    // it either.
    EXPECT_TRUE(Hud().IsGameplayActive());
    EXPECT_EQ(pausesSeen_, 0);
}

TEST_F(SettingsLevelTest, TheLevelsReturnButtonLeavesForTheHome) {
    Start();
    Hud().OnClickSet();
    Step(2);
    // In a level isMainMenu is false, and the same return button that only closes the panel at
    // home loads MainScene here.
    LevelPanel()->Returnbtn->onClick().Invoke();
    Step(3);
    EXPECT_EQ(ActiveSceneName(), "MainScene");
}

TEST_F(SettingsLevelTest, ConfirmingTheTutorialRestartStartsItOverWithAFourSecondToast) {
    Start();
    AppConfig::Manager().MarkReadyForTesting();  // the guides follow the configuration once it is ready
    ASSERT_TRUE(OnboardingController::OperationGuidesEnabled());
    auto progress = UserGameDataController::GetUserGameData();
    // Both fields are set to what the restart has to undo; otherwise the checks could pass on
    // values that were empty from the start.
    progress->onboarding.CompletedGuides = {"first"};
    progress->onboarding.TutorialsDisabled = true;
    Hud().OnClickSet();
    Step(2);
    SetPanel* panel = LevelPanel();
    // The button only asks: the restart follows once the dialog is answered, with choice 0 as the
    // confirmation.
    panel->ReopenTutorialButton->onClick().Invoke();
    OnboardingChoiceDialog* dialog = OnboardingChoiceDialog::Current();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(panel->tutorialDialog.get(), dialog);
    dialog->Choose(0);
    // One step lets the dialog go; the panel's reference to it must then read empty.
    Step(1);
    EXPECT_EQ(OnboardingChoiceDialog::Current(), nullptr);
    EXPECT_EQ(panel->tutorialDialog.get(), nullptr);
    EXPECT_TRUE(progress->onboarding.CompletedGuides.empty());
    EXPECT_FALSE(progress->onboarding.TutorialsDisabled);
    ToastsManager* toasts = ToastsManager::Existing();
    ASSERT_NE(toasts, nullptr);
    EXPECT_EQ(toasts->visibleCount(), 1);
    // After 3.5 seconds the toast is still up and at 5.0 it is gone, which brackets the four
    // seconds with a margin on either side.
    StepSeconds(3.5);
    EXPECT_EQ(toasts->visibleCount(), 1);
    StepSeconds(1.5);
    EXPECT_EQ(toasts->visibleCount(), 0);
}

}  // namespace
}  // namespace game
