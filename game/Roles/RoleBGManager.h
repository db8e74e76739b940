// The role backgrounds of a screen: two background layers and, for a list of roles, the background of
// each role's shown illustration (the first one when none is chosen or the role is not owned), loaded
// into this component's slots. The newest run wins; disabling or destroying it lets everything go.
// How the collected backgrounds are shown is the screen's choice.
#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class RoleBGManager : public engine::ComponentBase<RoleBGManager> {
  public:
    static constexpr const char* SlotPrefix = "RoleBackground:";

    engine::Ref<engine::Image> BottomBG;
    engine::Ref<engine::Image> TopBG;
    // The backgrounds of the last run, in role-list order.
    std::vector<std::shared_ptr<engine::Sprite>> roleBGs;

    // Each layer that is set takes its sprite; none clears it.
    void SetRoleBG(const std::shared_ptr<engine::Sprite>& bottomBG,
                   const std::shared_ptr<engine::Sprite>& topBG);
    // A hook for a background-change effect (an animation or a control binds to it); changes nothing.
    void BgChangeEffect() {}
    // Rebuilds roleBGs for the roles, one load after the other; none changes nothing. `illustrationId`
    // is not used.
    engine::Task<void> SetBgImage(std::optional<std::vector<std::string>> roleIds,
                                  std::string illustrationId = {});

  protected:
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // The background key of the role's shown illustration, or empty when the role is skipped.
    [[nodiscard]] static std::string BackgroundOf(const std::string& roleId);
    void Clear();

    std::shared_ptr<engine::CancellationTokenSource> cts_;
};

}  // namespace game
