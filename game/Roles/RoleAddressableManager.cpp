#include "game/Roles/RoleAddressableManager.h"

#include "engine/log/Debug.h"

namespace game {

std::shared_ptr<RoleSO> RoleAddressableManager::FindSO(std::string_view roleId) const {
    for (const auto& role : roles_)
        if (role && role->RoleId == roleId) return role;
    engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId));
    return nullptr;
}

std::shared_ptr<CharacterPhotoItem> RoleAddressableManager::FindPhoto(std::string_view roleId,
                                                                      std::string_view photoId) const {
    for (const auto& role : roles_) {
        if (!role || role->RoleId != roleId) continue;
        for (CharacterPhotoItem& photo : role->CharacterPhotos)
            if (photo.CharacterPhotoId == photoId) return std::shared_ptr<CharacterPhotoItem>(role, &photo);
        engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId) +
                                  " 的写真配置：" + std::string(photoId));
        return nullptr;
    }
    engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId) + " 的配置");
    return nullptr;
}

std::shared_ptr<CharacterIllustrationItem> RoleAddressableManager::FindIllustration(
    std::string_view roleId, std::string_view illustrationId) const {
    for (const auto& role : roles_) {
        if (!role || role->RoleId != roleId) continue;
        for (CharacterIllustrationItem& item : role->CharacterIllustrations)
            if (item.RoleIllustrationId == illustrationId)
                return std::shared_ptr<CharacterIllustrationItem>(role, &item);
        engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId) +
                                  " 的插图配置：" + std::string(illustrationId));
        return nullptr;
    }
    engine::Debug::LogWarning("[RoleAddressableManager] 未找到角色：" + std::string(roleId) + " 的配置");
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
