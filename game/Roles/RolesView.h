// The roles screen of the home's Roles tab: one role card per role, built one per frame, and at every
// showing a look for roles that became unlocked since the last one: their cards are bound again, shown,
// badged and their "new" marker switched on.
#pragma once

#include "game/ImagePacks/ImagePackGameConfig.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace engine

namespace game {

class ImageFrame;

class RolesView : public engine::ComponentBase<RolesView> {
  public:
    engine::Ref<engine::GameObject> roleViewTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<ImageFrame> imageFrame;
    engine::Ref<engine::Transform> roleItemsContainer;
    std::optional<std::vector<RoleOrThemeModel>> rolesData;
    std::map<std::string, bool> unlockStateCache;

    static constexpr std::array<const char*, 5> NewUnlockMarkerNames = {"[Hongdian]", "Hongdian", "RedDot",
                                                                        "NewUnlock", "New"};

    [[nodiscard]] static bool GetIsUnlocked(const std::string& roleId);
    void CacheUnlockState(const std::vector<RoleOrThemeModel>& list);
    void MarkAsNewUnlock(engine::Transform* roleViewTransform, const std::string& roleId);
    void InitImageFrame();

    // The cards were built since the screen started (tests and the bench wait on it).
    [[nodiscard]] bool cardsBuilt() const { return cardsBuilt_; }

  protected:
    void Start() override;
    void OnEnable() override;

  private:
    engine::Task<void> InitRoleViews();
    engine::Task<void> CheckDataUpdate();

    bool cardsBuilt_ = false;
};

}  // namespace game
