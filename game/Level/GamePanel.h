// The level HUD, a scene singleton of the level scene (none elsewhere): the backdrop canvas behind the
// box, the function panel, the no-more-grids page, the star progress, the lucky star and the score
// feedback. The level director reads and switches these at level start.
#pragma once

#include "game/Level/AngelStarManager.h"
#include "game/Level/GameProcessHandleManager.h"
#include "game/Level/GiftScorePresenter.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

namespace game {

class GamePanel : public engine::ComponentBase<GamePanel> {
  public:
    // The live HUD, or null outside the level scene.
    [[nodiscard]] static GamePanel* Instance() { return _instance.get(); }

    bool isload = false;
    engine::Ref<engine::GameObject> BackImageCanvas;
    engine::Ref<engine::GameObject> FunctionPanel;
    // Its presence selects the not-enough fail page over the final game over.
    engine::Ref<engine::GameObject> noMoreGridsPanel;
    engine::Ref<game::GameProcessHandleManager> GameProcessHandleManager;
    // The lucky star; may be absent.
    engine::Ref<AngelStarManager> AngelStar;
    // May be absent.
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
