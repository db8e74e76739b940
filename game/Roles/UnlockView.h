// The shared lock widget laid over anything with an unlock rule: while the rule is not met it shows a
// lock icon, the rule's description and short description and a cover mask over the locked thing;
// a met rule, or none, hides it. Its info button tells the rule in a toast; for a role-shard rule it
// spends the shards and has the owner record what they bought, both in one claim, so the unlock lasts.
#pragma once

#include "game/Gifts/UnlockDetail.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/object/Ref.h"

#include <functional>
#include <memory>

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

enum class ShowUnlockInfo { All = 0, Icon = 1, Desc = 2 };

class UnlockView : public engine::ComponentBase<UnlockView> {
  public:
    static constexpr const char* kHeartLockSprite = "Image/lockIcon/heart";
    static constexpr const char* kSmallLockSprite = "Image/lockIcon/small";
    static constexpr const char* kFunctionLockSprite = "Image/lockIcon/function";

    engine::Ref<engine::Image> unlockImage;
    engine::Ref<engine::Text> unlockText;
    engine::Ref<engine::Text> unlockSimpleText;
    // The rule shown: after SetData the very object the owner holds.
    std::shared_ptr<UnlockDetail> unlockData;
    engine::Ref<engine::Button> unlockInfoButton;
    // 0 heart, 1 small, 2 function, any other value the icon of the rule's kind.
    int unlockSpriteId = 0;
    ShowUnlockInfo showInfo = ShowUnlockInfo::All;
    engine::Ref<engine::GameObject> coverMask;

    // What a role-shard unlock buys, recorded by the owner: true when it was saved. Without one a
    // role-shard rule only tells itself, and nothing is spent.
    using ShardGrant = std::function<bool()>;

    void SetData(const std::shared_ptr<UnlockDetail>& data, ShowUnlockInfo info = ShowUnlockInfo::All);
    void SetShardGrant(ShardGrant grant) { shardGrant_ = std::move(grant); }
    // Evaluates the rule of the unlock id and shows it.
    void SetId(int unlockId, ShowUnlockInfo info = ShowUnlockInfo::All);
    // A rule is held and not met.
    [[nodiscard]] bool IsLocked() const { return unlockData && !unlockData->IsUnlock; }
    void OpenUnlockInfo();
    // The icon the widget shows for its rule.
    [[nodiscard]] std::shared_ptr<engine::Sprite> IconSprite() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Refresh();
    // Spends the rule's shards from the shared pool and records the grant, in one claim.
    bool SpendShardsAndGrant();

    ShardGrant shardGrant_;
};

}  // namespace game
