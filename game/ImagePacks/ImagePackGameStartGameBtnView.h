// The "Date" button of one image pack, the only way from the home screen into a level. It shows the
// pack's state (completed, locked, or playable with the difficulty of its current chapter), says under
// its label what starting means on the screen it sits on, warns before a Hard chapter unless it sits in
// a popup that already warned, checks that the player has energy (the level itself spends it) and
// starts the level through the loading screen. A second button opens the pre-level gift options.
#pragma once

#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameConfig.h"
#include "game/Roles/UnlockView.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/render/Color.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class Pages;

class ImagePackGameStartGameBtnView : public engine::ComponentBase<ImagePackGameStartGameBtnView> {
  public:
    // The lock badge of a completed pack.
    static constexpr int kCompletedUnlockId = 100000;
    static constexpr float kPulseScale = 1.05f;
    static constexpr float kPulseSeconds = 0.6f;

    engine::Ref<engine::Text> btnLabel;
    engine::Ref<engine::Text> btnHintLabel;
    engine::Ref<engine::Text> difficultyText;
    engine::Ref<engine::Button> viewGiftBtn;
    engine::Ref<engine::Button> startGameBtn;
    engine::Ref<engine::GameObject> stars;
    Difficulty difficulty = Difficulty::Easy;
    std::shared_ptr<UnlockDetail> unlockDetail;
    engine::Ref<UnlockView> unlockView;
    bool isSkipTipShow = false;
    engine::Color BtnLabelNormalColor = engine::Color::FromBytes(255, 234, 189, 255);
    engine::Color BtnLabelLockedColor = engine::Color::FromBytes(255, 255, 255, 168);
    engine::Color BtnLabelReadyColor = engine::Color::FromBytes(0, 255, 0, 199);

    // Binds the button to a pack and refreshes it.
    void InitView(const std::string& imgPackId, bool isSkipTipShow);
    void UpdateUI();
    void UpdateSkin(int difficulty);
    void OnClick();
    void OpenGiftOptions();
    [[nodiscard]] bool IsGiftEntryAvailable() const;
    [[nodiscard]] const std::string& PackageId() const { return _imgPackageId; }
    void StartAnimation();
    void StopAnimation();

    // The localised word of a difficulty value ("Relaxed" for any value outside 1 and 2).
    [[nodiscard]] static std::string DifficultyKey(int difficulty);
    // The hint under the label by the screens open around the button: the localisation key ("" for
    // none) and whether it reads in the ready colour.
    struct Hint {
        std::string key;
        bool ready = false;
    };
    [[nodiscard]] static Hint HintFor(const Pages* pages, Difficulty difficulty);
    // "Image/ImagePackSkin/StartBtn{n}".
    [[nodiscard]] static std::string SkinSprite(int skin);
    // The skin the start button shows now (0 to 2 by difficulty, 3 locked; other values as given).
    [[nodiscard]] int Skin() const { return skin_; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The tutorial's hook on the home's gift entry: bound as the GiftUpgrade entry, shown by its
    // ShouldShow, the home's entries refreshed.
    void BindGiftEntryLesson();
    // No rule (a pack without a configured role) locks nothing.
    [[nodiscard]] bool Unlocked() const { return !unlockDetail || unlockDetail->IsUnlock; }

    std::string _imgPackageId;
    int skin_ = 0;
};

}  // namespace game
