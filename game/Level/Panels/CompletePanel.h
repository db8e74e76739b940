// The panel of a won level: the role and the chapter just played, a star bar that fills, a reward
// area revealed after 3.2 s, and the way on: its next button opens the settlement screen, and the
// next-level action decides between the next level, home, a lock message and the energy store.
#pragma once

#include "game/Gifts/UnlockDetail.h"

#include "engine/async/Task.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class ProcessBarManager;
class RoleView;

class CompletePanel : public engine::ComponentBase<CompletePanel, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::GAMEWIN; }

    engine::Ref<engine::Button> NextPanelbtn;
    engine::Ref<RoleView> roleView;
    engine::Ref<engine::GameObject> winRewardPanel;
    engine::Ref<ProcessBarManager> processBarManager;

    // Hides this panel and opens the settlement screen, with a chance of the win interstitial.
    void ToNextView();
    // The next level, home, the lock message or the energy store, first match wins.
    void ToNextPanel();
    // The chapter after this one, as taken when the panel showed.
    [[nodiscard]] const std::shared_ptr<UnlockDetail>& NextChapterUnlock() const { return unlockDetail; }

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    engine::Task<void> SetupWinRewardPanel();
    engine::Task<void> SetupProgressBar();
    std::shared_ptr<UnlockDetail> unlockDetail;
};

}  // namespace game
