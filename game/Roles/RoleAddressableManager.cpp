#include "game/Roles/RoleAddressableManager.h"

#include "engine/log/Debug.h"

namespace game {

std::shared_ptr<RoleSO> RoleAddressableManager::FindSO(std::string_view roleId) const {
    for (const auto& role : roles_)
        if (role && role->RoleId == roleId) return role;
    engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId));
    return nullptr;
}

namespace {

// The loaded record of the role without FindSO's warning: the entry look-ups give their own.
std::shared_ptr<RoleSO> Loaded(const std::vector<std::shared_ptr<RoleSO>>& roles, std::string_view roleId) {
    for (const auto& role : roles)
        if (role && role->RoleId == roleId) return role;
    engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId) + " 的配置");
    return nullptr;
}

}  // namespace

std::shared_ptr<const CharacterIllustrationItem> RoleAddressableManager::FindIllustration(
    std::string_view roleId, std::string_view illustrationId) const {
    std::shared_ptr<RoleSO> role = Loaded(roles_, roleId);
    if (!role) return nullptr;
    for (const CharacterIllustrationItem& item : role->CharacterIllustrations)
        if (item.RoleIllustrationId == illustrationId) return {role, &item};
    engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId) +
                              " 的插图配置：" + std::string(illustrationId));
    return nullptr;
}

std::shared_ptr<const CharacterPhotoItem> RoleAddressableManager::FindPhoto(std::string_view roleId,
                                                                            std::string_view photoId) const {
    std::shared_ptr<RoleSO> role = Loaded(roles_, roleId);
    if (!role) return nullptr;
    for (const CharacterPhotoItem& item : role->CharacterPhotos)
        if (item.CharacterPhotoId == photoId) return {role, &item};
    engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId) +
                              " 的写真配置：" + std::string(photoId));
    return nullptr;
}

void RoleAddressableManager::AddRoleSO(std::shared_ptr<RoleSO> role) {
    if (!role) return;
    for (auto& existing : roles_) {
        if (existing && existing->RoleId == role->RoleId) {
            existing = std::move(role);
            return;
        }
    }
    roles_.push_back(std::move(role));
}

}  // namespace game
