// The role catalogue: every role record of the content label "Role", loaded once the content update
// has succeeded and indexed by role id in the order the records arrived; a record that cannot be read
// is left out with one line and the rest load. Each record that arrives
// gives the player the illustrations and photo sets whose unlock rules are already met; the look-ups
// serve the character pages, the photo store, the reward screens and the gallery.
#pragma once

#include "game/Core/IDontDestroyOnLoad.h"
#include "game/Core/MonoSingleton.h"
#include "game/Gifts/UnlockType.h"
#include "game/Roles/RoleSO.h"

#include "engine/async/Task.h"
#include "engine/content/AsyncOperationHandle.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class RoleAddressableManager : public MonoSingleton<RoleAddressableManager>, public IDontDestroyOnLoad {
  public:
    static constexpr const char* RoleLabel = "Role";

    // Photo sets grouped by the unlock type of their rule: groups in the order their type first
    // occurs, sets in list order.
    using PhotoGroups = std::vector<std::pair<UnlockType, std::vector<std::shared_ptr<CharacterPhotoItem>>>>;

    RoleAddressableManager() = default;
    // A copy starts empty: the index and the load are never shared.
    RoleAddressableManager(const RoleAddressableManager& other) : MonoSingleton(other) {}

    // A new list of every indexed record (empty before the first record arrives).
    [[nodiscard]] std::vector<std::shared_ptr<RoleSO>> GetAllRoleSO() const { return roles_; }
    // The record of the role, or null with a warning.
    [[nodiscard]] std::shared_ptr<RoleSO> FindSO(std::string_view roleId) const;
    // The first photo set or illustration of a role with that id; null with a warning when the role
    // is not indexed or has no such entry. The entry shares the role record's lifetime.
    [[nodiscard]] std::shared_ptr<CharacterPhotoItem> FindPhoto(std::string_view roleId,
                                                                std::string_view photoId) const;
    [[nodiscard]] std::shared_ptr<CharacterIllustrationItem> FindIllustration(
        std::string_view roleId, std::string_view illustrationId) const;
    // The role's photo sets by unlock type; none (with a warning) for a role not indexed or without
    // photo sets. Sets whose rule is not configured are left out.
    [[nodiscard]] std::optional<PhotoGroups> FindPhotos(std::string_view roleId) const;
    // The photo sets of every indexed role, grouped the same way.
    [[nodiscard]] PhotoGroups FindPhotos() const;
    // Gives the set a discount drawn from the photo store's discount settings: a whole number between
    // the two bounds (both included), in tenths of the full price, 1 to 10.
    void AddDiscountToPhoto(CharacterPhotoItem& photo) const;
    // Runs the registration again for every indexed role.
    void HandleData();
    [[nodiscard]] bool IsLoaded() const { return isLoaded_; }

    // Loads every record of the label, one after another; runs when the content update succeeds.
    void LoadAllRoleSO();
    // Indexes one record as the label load does (tests add theirs here): a null record or an empty id
    // is skipped, a known id warned and skipped; a new record is registered.
    void AddRoleSO(const std::shared_ptr<RoleSO>& role) { OnSingleLoaded(role); }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    using RoleHandle = engine::AsyncOperationHandle<RoleSO>;

    void OnSingleLoaded(const std::shared_ptr<RoleSO>& role);
    engine::Task<void> LoadEachRole(std::vector<std::string> keys);
    // The player gets the role's illustrations, then its photo sets, whose rules are met.
    void HandleSigleRoleData(const std::string& roleId);
    [[nodiscard]] const RoleSO* Indexed(std::string_view roleId) const;
    static void AddToGroups(PhotoGroups& groups, const std::shared_ptr<RoleSO>& role);

    std::vector<std::shared_ptr<RoleSO>> roles_;
    bool isLoaded_ = false;
    bool loadStarted_ = false;
    std::vector<RoleHandle> loadHandles_;
    bool subscribed_ = false;
};

}  // namespace game
