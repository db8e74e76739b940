// The settings panel: music and vibration switches, the language and graphics-quality choices, the
// tutorial restart, the product's links and the player's id. The home opens it as its SETTING screen
// (isMainMenu true); a level shows its own copy from the HUD (isMainMenu false), and while that one is
// open the level clock and the combo countdown stand still.
#pragma once

#include "game/Core/GraphicsQualityPreference.h"
#include "game/Onboarding/OnboardingChoiceDialog.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

namespace game {

class SetPanel : public engine::ComponentBase<SetPanel> {
  public:
    using QualityPreference = GraphicsQualityPreference::QualityPreference;
    // The quality preference of each quality entry, in entry order.
    static constexpr std::array<QualityPreference, 3> QualityOptions{
        QualityPreference::High, QualityPreference::Low, QualityPreference::Smart};
    // The language of each language entry.
    static constexpr std::array<const char*, 9> Languages{"en", "ja", "ko", "zh-Hans", "zh-Hant",
                                                          "de", "fr", "es", "pt"};

    bool isMainMenu = true;
    engine::Ref<engine::Button> Supportbtn, TermsOfUsebtn, Privatebtn;
    engine::Ref<engine::Button> AudioBtn;
    engine::Ref<engine::GameObject> AudioOn, AudioOff;
    engine::Ref<engine::Button> ShakeBtn;
    engine::Ref<engine::GameObject> ShakeOn, ShakeOff;
    engine::Ref<engine::Button> Continue, Returnbtn;
    engine::Ref<engine::Button> ReopenTutorialButton;  // optional
    engine::Ref<OnboardingChoiceDialog> tutorialDialog;
    engine::Ref<engine::Text> UidText;
    engine::Ref<engine::Dropdown> dropdown;
    engine::Ref<engine::Dropdown> qualityDropdown;  // optional

    void OnClickAudio();
    void OnClickShake();
    void OnClickClose();
    void OnClickReturn();
    void OnClickSupport();
    void OnClickTermsOfUse();
    void OnClickPrivacy();
    // 1..8 take the entry's language, anything else "en".
    void SetLanguage(int index);
    // Outside 0..2 does nothing.
    void SetQuality(int index);
    void ReopenTutorial();

    // The text of `key`, unless it is missing, empty or the key itself: then `fallback`.
    [[nodiscard]] static std::string GetQualityText(const std::string& key, const std::string& fallback);
    // The language of an entry: 1..8 from the table, anything else "en".
    [[nodiscard]] static std::string LanguageCode(int index);
    // The entry of a language code (exact match), else 0.
    [[nodiscard]] static int LanguageIndex(const std::string& code);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnClickLanguage(const std::string& code);
    void RefreshTutorialButton();
    void RefreshQuality();
    void OpenLink(const std::string& url);
    [[nodiscard]] static bool InLevelScene();
    bool pausedClock_ = false;
};

}  // namespace game
