// The revive panel of a level lost in a way that can be undone (a full dock, the clock run out). It
// pauses the level, shows how close the next photo was and offers a revive: the dock's last three
// gifts go back to the box, paid with coins, a rewarded advert or the privilege "FreeNoAdsRevive", or
// free once in a tutorial attempt. Each paid way has its own limit per level; without any way left it
// hands over to the final panel at once.
#pragma once

#include "game/Economy/AssetTypes.h"
#include "game/Economy/UserAssetsModels.h"
#include "game/UI/Layers/BaseLayer.h"

#include "engine/async/Task.h"
#include "engine/events/Event.h"
#include "engine/object/Ref.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ImagePackRoleInfoView;
class MoveArrowUnlockImage;

class GameoverPanel : public engine::ComponentBase<GameoverPanel, BaseLayer> {
  public:
    [[nodiscard]] LAYERS GetLayerType() const override { return LAYERS::GameoverPanel; }

    engine::Ref<engine::Button> Returnbtn;
    engine::Ref<engine::Button> reviveCoinButtonAddBlock;
    engine::Ref<engine::Button> reviveADButtonAddBlock;
    engine::Ref<engine::Button> reviveJINPIAOButtonAddBlock;
    // Kept from the scene; it has no action and counts for no way.
    engine::Ref<engine::Button> reviveDiamondButtonAddBlock;
    engine::Ref<engine::GameObject> QuitSure, FinallyGameOver;
    engine::Ref<engine::RectTransform> losewindow;
    engine::Ref<engine::Text> Percent;
    // The percentage shown; kept between showings, so the next count starts from it.
    int value = 0;
    int price = 0;
    engine::Ref<engine::Text> tmpCoin, tmpGem;
    engine::Ref<MoveArrowUnlockImage> moveArrowUnlockImage;
    engine::Ref<ImagePackRoleInfoView> imagePackRoleInfoView;

    // The one handler of the four revive buttons, by the button's field name.
    void OnClickclearResurrection(const std::string& name);
    // Gives up: the final panel opens and this one hides.
    void ShowSureQuitPanel();
    void InitBtn();
    void CheckItemFull();
    void CheckButtonInteractableItem();
    void PlayButtonTween(engine::Button* button);
    void ConfigureTutorialRevive();
    void RestoreTutorialRevive();
    engine::Task<void> TutorialRevive();
    engine::Task<void> LoseCartoon();

    // The advert revive's grant: one GO3, which the panel uses when it is still shown at Completed (a
    // panel gone by then leaves it in stock). Registered at start-up.
    static constexpr const char* kAdvertGrantKind = "Revive";
    static void RegisterAdvertGrant();

    // The free-revive label made for the tutorial, once it exists.
    [[nodiscard]] engine::Text* TutorialReviveLabel() const { return tutorialReviveLabel.get(); }
    [[nodiscard]] bool TutorialReviving() const { return tutorialReviving; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The revive itself, the same for every paid way.
    // `alreadyGranted`: the prop was granted by the advert's grant; only its use is saved here.
    void Revive(const std::string& name, GetRewardWay grantWay, UseRewardWay useWay, bool alreadyGranted = false);
    void HandOver();
    // Lets go of this panel's pause of the level clock, once.
    void ReleaseClock();
    bool clockHeld_ = false;
    // Shared, so a copy of the panel keeps its own handlers' event object alive.
    std::shared_ptr<engine::Event<std::string>> reviveClicked_ =
        std::make_shared<engine::Event<std::string>>();
    engine::Ref<engine::Text> tutorialReviveLabel;
    // Instance id of each child hidden for the tutorial label -> its active state before.
    std::map<int, std::pair<engine::Ref<engine::GameObject>, bool>> tutorialButtonChildren;
    bool tutorialReviving = false;
    bool localeSubscribed_ = false;
};

}  // namespace game
