// The role catalogue: the loaded role records indexed by role id, in the order they were added. What
// the rest of the game asks of it today: every loaded record, a role's illustrations and photo sets; the
// content load fills the index.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Roles/RoleSO.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class RoleAddressableManager : public MonoSingleton<RoleAddressableManager>, public IDontDestroyOnLoad {
  public:
    static constexpr const char* RoleLabel = "Role";

    // A new list of every indexed record (empty before the load).
    [[nodiscard]] std::vector<std::shared_ptr<RoleSO>> GetAllRoleSO() const { return roles_; }
    // The record of the role, or null with a warning.
    [[nodiscard]] std::shared_ptr<RoleSO> FindSO(std::string_view roleId) const;
    // The photo set or illustration of a role; null with a warning when the role is not loaded or has no
    // such entry. The entry shares the role record's lifetime.
    [[nodiscard]] std::shared_ptr<CharacterPhotoItem> FindPhoto(std::string_view roleId,
                                                                std::string_view photoId) const;
    [[nodiscard]] std::shared_ptr<CharacterIllustrationItem> FindIllustration(
        std::string_view roleId, std::string_view illustrationId) const;
    // Indexes a loaded record; a second record of one role replaces the first in place.
    void AddRoleSO(std::shared_ptr<RoleSO> role);
    [[nodiscard]] bool IsLoaded() const { return isLoaded_; }
    void SetLoaded(bool loaded) { isLoaded_ = loaded; }

  private:
    std::vector<std::shared_ptr<RoleSO>> roles_;
    bool isLoaded_ = false;
};

}  // namespace game
