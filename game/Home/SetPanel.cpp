/*
 * Connects the settings controls to the audio, language, quality and tutorial code and keeps their
 * pictures and texts in step with it. Awake attaches the answers once. OnEnable reads the current
 * states again, follows language changes and holds the combo and the level clock where needed;
 * OnDisable undoes those subscriptions and holds, so the two must stay mirror images. isMainMenu
 * has to be set before Awake, which chooses the return button's answer by it.
 */
#include "game/Home/SetPanel.h"

#include "game/Audio/Audio.h"
#include "game/Config/AppInfo.h"
#include "game/Core/EventManager.h"
#include "game/Core/UserGameDataController.h"
#include "game/Level/Director/LevelFlow.h"
#include "game/Level/Score/ComboManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"
#include "game/Onboarding/OnboardingController.h"
#include "game/Onboarding/OnboardingLocalization.h"
#include "game/UI/Layers/LAYERS.h"
#include "game/UI/Layers/Pages.h"
#include "game/UI/Toasts/ToastsManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/events/Delegate.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <exception>

namespace game {

namespace {
// Uses only an Audio that already exists; without one the click is silent.
void ClickSound() {
    if (Audio* audio = Audio::Existing()) audio->Play(audio->normalClickAudio);
}
void Show(engine::Ref<engine::GameObject>& object, bool show) {
    if (engine::GameObject* go = object.get()) go->SetActive(show);
}
// Looks at the object's own switch, so a hidden parent does not change the answer.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* go = object.get();
    return go && go->activeSelf();
}
}  // namespace

// "ko" gives 2. A code that is not in the table gives 0, the same entry as "en", so the index
// alone cannot tell the two apart.
int SetPanel::LanguageIndex(const std::string& code) {
    for (std::size_t i = 0; i < Languages.size(); ++i)
        if (code == Languages[i]) return static_cast<int>(i);
    return 0;
}

std::string SetPanel::GetQualityText(const std::string& key, const std::string& fallback) {
    const std::optional<std::string> text = LocaleManager::GetLocalizedString(key);
    if (!text || text->empty() || *text == key) return fallback;
    return *text;
}

bool SetPanel::InLevelScene() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->name() == "GameScene";
}

void SetPanel::Awake() {
    // Skips a button that is not set, so optional ones need no check of their own.
    auto bind = [this](engine::Ref<engine::Button>& button, auto answer) {
        if (engine::Button* b = button.get()) b->onClick().AddListener(answer);
    };
    bind(Supportbtn, engine::Bind<&SetPanel::OnClickSupport>(this));
    bind(TermsOfUsebtn, engine::Bind<&SetPanel::OnClickTermsOfUse>(this));
    bind(Privatebtn, engine::Bind<&SetPanel::OnClickPrivacy>(this));
    bind(AudioBtn, engine::Bind<&SetPanel::OnClickAudio>(this));
    bind(ShakeBtn, engine::Bind<&SetPanel::OnClickShake>(this));
    bind(Continue, engine::Bind<&SetPanel::OnClickClose>(this));
    // On the home this button only closes the panel; in a level it leaves for "MainScene". The
    // choice is made once, so changing isMainMenu later does not move the listener.
    if (isMainMenu)
        bind(Returnbtn, engine::Bind<&SetPanel::OnClickClose>(this));
    else
        bind(Returnbtn, engine::Bind<&SetPanel::OnClickReturn>(this));
    bind(ReopenTutorialButton, engine::Bind<&SetPanel::ReopenTutorial>(this));
    if (engine::Dropdown* d = dropdown.get()) {
        d->onValueChanged().AddListener(engine::Bind<&SetPanel::SetLanguage>(this));
        // The language the player has, even one the choice does not offer, stays as it is.
        d->SetValueWithoutNotify(LanguageIndex(LocaleManager::CurrentLocale()));
    }
    if (engine::Dropdown* q = qualityDropdown.get())
        q->onValueChanged().AddListener(engine::Bind<&SetPanel::SetQuality>(this));
}

void SetPanel::OnEnable() {
    // The panel listens only while enabled. The two direct calls below catch up with a language
    // change made while it was hidden.
    LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&SetPanel::RefreshTutorialButton>(this));
    LocaleManager::OnLocaleChanged.Subscribe(engine::Bind<&SetPanel::RefreshQuality>(this));
    RefreshTutorialButton();
    RefreshQuality();
    if (InLevelScene())
        if (ComboManager* combo = ComboManager::Existing()) combo->Pause(this);
    const auto gameData = UserGameDataController::GetUserGameData();
    // Without a game record the music counts as on, and without an Audio the vibration does too.
    const bool musicOn = !gameData || gameData->isAudioOn;
    Show(AudioOn, musicOn);
    Show(AudioOff, !musicOn);
    const Audio* audio = Audio::Existing();
    const bool vibrateOn = audio ? audio->IsVibrateOn : true;
    Show(ShakeOn, vibrateOn);
    Show(ShakeOff, !vibrateOn);
    if (engine::Text* uid = UidText.get()) {
        const auto player = UserGameDataController::GetUserData();
        uid->SetText("UID\uFF1A" + (player && player->Id ? *player->Id : std::string("000000000")));
    }
    if (!isMainMenu) {
        EventManager::PauseClock(this);
        // Remembers that this panel took the hold, so that OnDisable releases exactly what was
        // taken and does not ask isMainMenu again.
        pausedClock_ = true;
    }
}

void SetPanel::OnDisable() {
    // The dialog belongs to this panel and goes with it; the cleared reference lets ReopenTutorial
    // open a new one next time.
    if (OnboardingChoiceDialog* dialog = tutorialDialog.get()) dialog->Close();
    tutorialDialog = nullptr;
    // No handle is kept from Subscribe: the delegate is bound again from the same method and
    // object, and must be matched by these.
    LocaleManager::OnLocaleChanged.Unsubscribe(engine::Bind<&SetPanel::RefreshTutorialButton>(this));
    LocaleManager::OnLocaleChanged.Unsubscribe(engine::Bind<&SetPanel::RefreshQuality>(this));
    if (InLevelScene())
        if (ComboManager* combo = ComboManager::Existing()) combo->Resume(this);
    if (pausedClock_) {
        pausedClock_ = false;
        EventManager::ResumeClock(this);
    }
}

void SetPanel::OnClickAudio() {
    const auto gameData = UserGameDataController::GetUserGameData();
    const bool turnOn = !(gameData && gameData->isAudioOn);
    if (!UserGameDataController::SetAudioOn(turnOn))
        engine::Debug::LogWarning("[SetPanel] The music switch waits to be saved");
    // The markers show what the record holds.
    const bool on = gameData ? gameData->isAudioOn : turnOn;
    Show(AudioOn, on);
    Show(AudioOff, !on);
    // The effects follow the music switch ("AudioOn").
    if (Audio* audio = Audio::Existing()) audio->SetAudioOn(on);
    // Played after the switch, so the click already follows the new setting.
    ClickSound();
}

void SetPanel::OnClickShake() {
    // The picture shown is the state that gets flipped, which is why OnEnable must set it from
    // Audio first.
    const bool turnOn = !Shown(ShakeOn);
    Show(ShakeOn, turnOn);
    Show(ShakeOff, !turnOn);
    if (Audio* audio = Audio::Existing()) audio->SetVibrateOn(turnOn);
    ClickSound();
}

void SetPanel::OnClickClose() {
    // At once, without a transition or the screen sound (the click is the one sound); a screen of the
    // layer manager is hidden through it, so that it knows the screen closed.
    Pages* pages = Pages::Instance();
    // A panel that Pages did not open, such as a level's own copy, is simply switched off.
    if (pages && pages->IsOpened(gameObject()))
        pages->HideAtOnce(gameObject());
    else
        gameObject()->SetActive(false);
    ClickSound();
}

void SetPanel::OnClickReturn() {
    // Switching off comes before the load, so OnDisable runs while the level scene is still the
    // active one: InLevelScene holds, and the combo and the clock get their resume.
    gameObject()->SetActive(false);
    level_flow::LoadScene("MainScene");
    ClickSound();
}

void SetPanel::OpenLink(const std::string& url) {
    engine::Application::OpenURL(url);
    ClickSound();
}

void SetPanel::OnClickSupport() {
    OpenLink(AppInfo::SupportUrl());
}
void SetPanel::OnClickTermsOfUse() {
    OpenLink(AppInfo::TermsOfUseUrl());
}
void SetPanel::OnClickPrivacy() {
    OpenLink(AppInfo::PrivacyUrl());
}

// 3 gives "zh-Hans"; -1 and 9 give "en". Entry 0 also takes the fallback, which equals
// Languages[0]. The bound 8 is the table's last index, so a longer table needs it raised, and a
// name added at the same position in the builder's kLanguageNames.
std::string SetPanel::LanguageCode(int index) {
    return index >= 1 && index <= 8 ? Languages[static_cast<std::size_t>(index)] : "en";
}

void SetPanel::SetLanguage(int index) {
    OnClickLanguage(LanguageCode(index));
}

void SetPanel::OnClickLanguage(const std::string& code) {
    ClickSound();
    // The texts are not touched here: the panel's own refreshes run from OnLocaleChanged.
    LocaleManager::ChangeLocale(code);
}

void SetPanel::SetQuality(int index) {
    if (index < 0 || index > 2) return;
    GraphicsQualityPreference::SetQualityPreference(QualityOptions[static_cast<std::size_t>(index)]);
    // Rebuilds the choice from the stored preference, so it shows what was kept and not merely
    // what was tapped.
    RefreshQuality();
    ClickSound();
}

void SetPanel::RefreshTutorialButton() {
    engine::Button* button = ReopenTutorialButton.get();
    if (!button) return;
    // The same condition is tested again in ReopenTutorial, as it may have changed since this
    // refresh.
    button->SetInteractable(OnboardingController::OperationGuidesEnabled());
    if (engine::Text* label = button->gameObject()->GetComponentInChildren<engine::Text>(true))
        label->SetText(OnboardingLocalization::Get("Restart"));
}

void SetPanel::RefreshQuality() {
    engine::Dropdown* quality = qualityDropdown.get();
    if (!quality) return;
    // The entries hold translated text, so they are made anew each time; without the clearing,
    // three more would be added to the old ones. With no translations the first reads "Graphics:
    // High Quality".
    quality->ClearOptions();
    const std::string prefix = GetQualityText("GraphicsQuality", "Graphics") + ": ";
    quality->AddOptions({prefix + GetQualityText("GraphicsQualityHigh", "High Quality"),
                         prefix + GetQualityText("GraphicsQualityLow", "Low Quality"),
                         prefix + GetQualityText("GraphicsQualitySmart", "Smart Mode")});
    const QualityPreference selected = GraphicsQualityPreference::SelectedQualityPreference();
    // The entries above must stand in the order of QualityOptions, since the index is the only
    // link between them. Setting without notice keeps this from calling SetQuality, which calls
    // RefreshQuality.
    for (std::size_t i = 0; i < QualityOptions.size(); ++i)
        if (QualityOptions[i] == selected) quality->SetValueWithoutNotify(static_cast<int>(i));
    // The index may be the same as before while its text is in another language, so the caption is
    // refreshed explicitly.
    quality->RefreshShownValue();
}

void SetPanel::ReopenTutorial() {
    // A second tap while the dialog is open does nothing.
    if (!OnboardingController::OperationGuidesEnabled() || tutorialDialog.get()) return;
    ClickSound();
    // The callback holds a checked reference instead of a bare pointer, for the case that the
    // panel is gone when it runs.
    engine::Ref<SetPanel> self = this;
    tutorialDialog = OnboardingChoiceDialog::Open(this, "Restart", "RestartExplanation",
                                                  [self] {
                                                      if (SetPanel* panel = self.get())
                                                          panel->tutorialDialog = nullptr;
                                                  },
                                                  {{"RestartConfirm",
                                                    [] {
                                                        OnboardingController::RestartTutorials();
                                                        ToastsManager::ShowInfo(
                                                            OnboardingLocalization::Get("Restarted"), 4);
                                                    }},
                                                   {"Cancel", nullptr}});
}

}  // namespace game
