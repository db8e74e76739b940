// The level's start control of one image pack: starts the pack's current chapter when energy allows,
// warns first before a Hard chapter unless bound to skip the warning, opens the pre-level gift panel,
// and says under its label what starting means on the screen it sits on.
#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class ImagePackGameStartGameBtnView : public engine::ComponentBase<ImagePackGameStartGameBtnView> {
  public:
    engine::Ref<engine::Button> startBtn;
    engine::Ref<engine::Button> giftOptionsBtn;
    engine::Ref<engine::Text> tipText;

    void InitView(const std::string& imgPackageId, bool isSkipTipShow);
    void OnClick();
    void OpenGiftOptions();
    void UpdateUI();

    [[nodiscard]] const std::string& imgPackageId() const { return _imgPackageId; }
    [[nodiscard]] bool isSkipTipShow() const { return _isSkipTipShow; }

  protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

  private:
    [[nodiscard]] bool IsHard() const;

    std::string _imgPackageId;
    bool _isSkipTipShow = false;
};

}  // namespace game
