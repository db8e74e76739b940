// The illustrations tab of the character panel: every illustration of one role, grouped by rarity
// into the rarity groups of its scroll content, one entry per frame. A newer role or disabling stops
// an older refresh before its next entry.
#pragma once

#include "game/Roles/CharacterIllustrationView.h"
#include "game/Roles/CharacterPhoto.h"

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class CharacterIllustrationsView : public engine::ComponentBase<CharacterIllustrationsView> {
  public:
    using Items = std::vector<std::shared_ptr<CharacterIllustrationItemData>>;

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> illustrationViewTemplate;

    void SetRoleId(const std::string& roleId);
    [[nodiscard]] bool IsCurrentRefresh(int refreshVersion, const engine::CancellationToken& token) const;
    void ClearIllustrationGroups();

    [[nodiscard]] const Items& data() const { return _data; }
    [[nodiscard]] const std::string& roleId() const { return _roleId; }

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Task<void> RefreshIllustrationGroups(Items snapshot, int version,
                                                 engine::CancellationToken token);
    engine::Task<void> SetIllustrationGroupData(Rarity rarity, engine::Ref<engine::Transform> group,
                                                Items items, int version, engine::CancellationToken token);
    void CancelRefresh();

    Items _data;
    std::string _roleId;
    std::shared_ptr<engine::CancellationTokenSource> _refreshCts;
    int _refreshVersion = 0;
};

}  // namespace game
