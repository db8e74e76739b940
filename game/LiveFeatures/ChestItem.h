// One chest of the free-chest chain: its reward, the free or advert marker, the lock and done masks.
// A free chest is claimed at once, an advert chest after a completed advert; the claim marks it done,
// opens the next one and pays, all in one claim.
#pragma once

#include "game/Economy/NormalRewardModel.h"
#include "game/Config/Reward.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class RewardUnit;

class ChestItem : public engine::ComponentBase<ChestItem> {
  public:
    engine::Ref<RewardUnit> iron;  // the reward's icon
    engine::Ref<engine::Text> num;
    engine::Ref<engine::GameObject> free, tv, lockMask, doneMask;
    engine::Ref<engine::Button> cilckButton;
    std::string numstring;
    bool isFree = false;
    int id = 0;
    game::Reward reward;
    std::shared_ptr<NormalRewardModel> normalRewardModel;

    void SetVlaue(int id, bool isFree, bool isReceive, bool isDone, const game::Reward& prizeType);
    // The chest's badge and the prize's presentation after a committed claim.
    void AddPrizeNum();
    void ButtonClickEvent();

    // The advert chest's grant: the claim of the chest in the data, saved when the advert is earned;
    // a row still shown at Completed presents it. Registered at start-up.
    static constexpr const char* kAdvertGrantKind = "AdvertChest";
    static void RegisterAdvertGrant();

  protected:
    void OnEnable() override;

  private:
    // Steps 1 to 5 of a claim; false when nothing was paid.
    bool Claim();
    // What a committed claim shows: the rows rebuilt, the prize's popup.
    void Present();
};

}  // namespace game
