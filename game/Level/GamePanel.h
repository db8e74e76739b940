// The level HUD, a scene singleton of the level scene (none elsewhere). What stands here today is what
// the level's gifts read of it: whether it shows score feedback of its own.
#pragma once

#include "game/Level/GiftScorePresenter.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace game {

class GamePanel : public engine::ComponentBase<GamePanel> {
  public:
    // The live HUD, or null outside the level scene.
    [[nodiscard]] static GamePanel* Instance() { return _instance.get(); }

    engine::Ref<GiftScorePresenter> ScoreFeedback;

  protected:
    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance.get() == this) _instance = nullptr;
    }

  private:
    static inline engine::Ref<GamePanel> _instance;
};

}  // namespace game
