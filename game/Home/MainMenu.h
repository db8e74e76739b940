// The older menu scene "MainMenu": its root component with the settings, match, store and energy
// buttons and their panels, the pulsing start button and the two attention loops. Only the older
// game-over panel's return-to-menu button leads here.
#pragma once

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <memory>

namespace engine {
class SpriteAtlas;
}  // namespace engine

namespace game {

class MainMenu : public engine::ComponentBase<MainMenu> {
  public:
    static constexpr const char* SceneName = "MainMenu";

    engine::Ref<engine::Button> Setbtn, Matchbtn, Storeben, Heartbtn;
    engine::Ref<engine::GameObject> SetPanel, MatchPanel, StorePanel, HeartPanel, FunctionPanel, LotteryPanel;
    engine::Ref<engine::RectTransform> startrect;
    engine::Ref<engine::GameObject> Staricon;

    void OpenFunctionPanel();
    void OpenLottery();
    [[nodiscard]] const engine::SpriteAtlas* numbers() const { return numbers_.get(); }

    // Registers the scene (its builder makes the menu with its panels).
    static void Register();
    static void Build();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    engine::Task<void> MatchButtonLoop();
    engine::Task<void> StoreButtonLoop();
    engine::Task<void> MusicAfterASecond();
    std::shared_ptr<engine::SpriteAtlas> numbers_;
    engine::Tween pulse_;
    int run_ = 0;
};

}  // namespace game
