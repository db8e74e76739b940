// The level-up block of a won level's settlement screen: whether the level just played raised the
// player level, the image packs (dates) that level unlocks or the next one will, up to three of them as
// cards, the player-level bar, and the buttons that go on to the next level or home.
#pragma once

#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameConfig.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class UserLevelView;

class UserLevelUpUnlockContentView : public engine::ComponentBase<UserLevelUpUnlockContentView> {
  public:
    static constexpr int kMaxCards = 3;

    engine::Ref<engine::Text> DescLangKey;
    engine::Ref<engine::Button> NextLevelButton;
    engine::Ref<engine::Button> HomeButton;
    // The row of pack cards; the cards go under its content.
    engine::Ref<engine::ScrollRect> ImagePackGameScrollRect;
    // The card template, an inactive object carrying an ImagePackRoleView (and optionally a CanvasGroup).
    engine::Ref<engine::GameObject> ImagePackGameViewPrefab;
    // The block's own player-level bar.
    engine::Ref<UserLevelView> UserLevelUpView;
    std::vector<ImagePackGameModel> ImagePackGameList;
    // The unlock state of the chapter after the one just played.
    std::shared_ptr<UnlockDetail> unlockDetail;
    std::shared_ptr<engine::CancellationTokenSource> animationCancellation;

    void InitData();
    void OnNextLevelButtonClick();
    void OnHomeButtonClick();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Task<void> PlayAnimation(engine::CancellationToken token);
    engine::Transform* Row() const;
    void KillTweens();
};

}  // namespace game
