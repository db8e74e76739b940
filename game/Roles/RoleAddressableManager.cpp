/*
 * Loads the role records once the hot update reports success, and answers look-ups on them by
 * role, photo and illustration id. LoadAllRoleSO gathers the labelled keys, LoadEachRole loads
 * them in turn, and OnSingleLoaded files each accepted record in roles_ and registers its pictures
 * with ImagePackGameController. The look-ups scan roles_, so while loading runs they find just the
 * roles filed so far. The load handles are kept until OnDestroy releases them.
 */
#include "game/Roles/RoleAddressableManager.h"

#include "game/Boot/HotUpdateManager.h"
#include "game/Gifts/GameCommonController.h"
#include "game/ImagePacks/ImagePackGameController.h"

#include "engine/content/ContentSystem.h"
#include "engine/core/Random.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

const std::string kTag = "[RoleAddressableManager] ";

void WarnMissingRole(std::string_view roleId) {
    engine::Debug::LogWarning(kTag + "未找到角色：" + std::string(roleId) + " 的配置");
}

}  // namespace

// A duplicate leaves before subscribing, and subscribed_ staying false tells OnDestroy that it has
// nothing to undo.
void RoleAddressableManager::Awake() {
    MonoSingleton::Awake();
    if (IsDuplicate()) return;
    subscribed_ = true;
    HotUpdateManager::SubscribeSucceeded(engine::Bind<&RoleAddressableManager::LoadAllRoleSO>(this));
}

void RoleAddressableManager::OnDestroy() {
    if (!subscribed_) return;  // a duplicate that removed itself
    subscribed_ = false;
    for (RoleHandle& handle : loadHandles_)
        if (handle.IsValid()) handle.Release();
    loadHandles_.clear();
    // The binding names the same method and object as in Awake, so that it matches the
    // subscription made there.
    HotUpdateManager::UnsubscribeSucceeded(engine::Bind<&RoleAddressableManager::LoadAllRoleSO>(this));
    roles_.clear();
    isLoaded_ = false;
}

// ---- loading ----------------------------------------------------------------------------------------

void RoleAddressableManager::LoadAllRoleSO() {
    // isLoaded_ turns true only when the whole load has ended; loadStarted_ covers the time before
    // that.
    if (isLoaded_) {
        engine::Debug::Log(kTag + "角色SO已加载，无需重复加载");
        return;
    }
    // The load runs once per process: a call while it runs or after it does not repeat it.
    if (loadStarted_) return;
    loadStarted_ = true;
    std::vector<std::string> keys =
        engine::ContentSystem::KeysWithLabels({RoleLabel}, engine::MergeMode::Union);
    LoadEachRole(std::move(keys)).BindTo(this).Forget();
}

engine::Task<void> RoleAddressableManager::LoadEachRole(std::vector<std::string> keys) {
    // One record at a time, in catalogue order: a record that cannot be loaded costs only itself.
    std::size_t skipped = 0;
    for (const std::string& key : keys) {
        RoleHandle handle = engine::ContentSystem::LoadAssetAsync<RoleSO>(key);
        engine::Task<void> done = handle.Task();
        co_await done;
        if (handle.Status() != engine::AsyncOperationStatus::Succeeded) {
            ++skipped;
            engine::Debug::LogError(kTag +
                                    fmt::format("角色SO加载失败，已跳过: {0} ({1})", key,
                                                engine::DescribeException(handle.OperationException())));
            // A failed handle never enters loadHandles_, so OnDestroy would not see it and it is
            // released here.
            if (handle.IsValid()) handle.Release();
            continue;
        }
        // The handle is kept even if OnSingleLoaded then turns the record down, so it is still
        // released in OnDestroy.
        loadHandles_.push_back(handle);
        OnSingleLoaded(handle.Result());
    }
    // Set even when records were skipped or no key was found: it means the pass is over, not that
    // every role is there.
    isLoaded_ = true;
    if (skipped > 0) engine::Debug::LogWarning(kTag + fmt::format("{0} 个角色配置无法读取，已跳过", skipped));
    // Counts the filed roles, not the keys: of 10 keys with one failure and one repeated id, this
    // reports 8 and the warning above reports 1.
    engine::Debug::Log(kTag + fmt::format("✅ 共加载 {0} 个角色配置", roles_.size()));
}

// The first record with an id wins and later ones are dropped.
void RoleAddressableManager::OnSingleLoaded(const std::shared_ptr<RoleSO>& role) {
    // An unreadable record arrives as none after its own error line.
    if (!role || role->RoleId.empty()) return;
    // Indexed is the silent look-up; FindSO would log a missing-role warning for each new role.
    if (Indexed(role->RoleId)) {
        engine::Debug::LogWarning(kTag + "角色ID重复：" + role->RoleId + "，请检查SO配置");
        return;
    }
    // The role must be in roles_ before the next call, which finds it again by id through FindSO.
    roles_.push_back(role);
    HandleSigleRoleData(role->RoleId);
}

void RoleAddressableManager::HandleSigleRoleData(const std::string& roleId) {
    std::shared_ptr<RoleSO> role = FindSO(roleId);
    if (!role) return;
    for (const CharacterIllustrationItem& item : role->CharacterIllustrations)
        ImagePackGameController::AddCharacterIllustration(roleId, item.RoleIllustrationId, item.UnlockId,
                                                          false);
    for (const CharacterPhotoItem& item : role->CharacterPhotos)
        ImagePackGameController::AddCharacterPhoto(roleId, item.CharacterPhotoId, item.UnlockId, false);
}

// Registers the pictures of the filed roles again, by the same path that loading uses.
void RoleAddressableManager::HandleData() {
    for (const std::shared_ptr<RoleSO>& role : GetAllRoleSO())
        if (role) HandleSigleRoleData(role->RoleId);
}

// ---- look-ups ---------------------------------------------------------------------------------------

const RoleSO* RoleAddressableManager::Indexed(std::string_view roleId) const {
    for (const auto& role : roles_)
        if (role && role->RoleId == roleId) return role.get();
    return nullptr;
}

std::shared_ptr<RoleSO> RoleAddressableManager::FindSO(std::string_view roleId) const {
    for (const auto& role : roles_)
        if (role && role->RoleId == roleId) return role;
    WarnMissingRole(roleId);
    return nullptr;
}

// The result points at the item inside the role's own list and shares ownership of the whole role,
// so the role lives as long as the pointer does. Changes made through it reach the record itself,
// and it stays good only while the list's items are not moved.
std::shared_ptr<CharacterPhotoItem> RoleAddressableManager::FindPhoto(std::string_view roleId,
                                                                      std::string_view photoId) const {
    std::shared_ptr<RoleSO> role = FindSO(roleId);
    if (!role) return nullptr;
    for (CharacterPhotoItem& photo : role->CharacterPhotos)
        if (photo.CharacterPhotoId == photoId) return std::shared_ptr<CharacterPhotoItem>(role, &photo);
    engine::Debug::LogWarning(kTag + "未找到角色：" + std::string(roleId) + " 的写真配置：" +
                              std::string(photoId));
    return nullptr;
}

std::shared_ptr<CharacterIllustrationItem> RoleAddressableManager::FindIllustration(
    std::string_view roleId, std::string_view illustrationId) const {
    std::shared_ptr<RoleSO> role = FindSO(roleId);
    if (!role) return nullptr;
    for (CharacterIllustrationItem& item : role->CharacterIllustrations)
        if (item.RoleIllustrationId == illustrationId)
            return std::shared_ptr<CharacterIllustrationItem>(role, &item);
    engine::Debug::LogWarning(kTag + "未找到角色：" + std::string(roleId) + " 的插图配置：" +
                              std::string(illustrationId));
    return nullptr;
}

// Groups appear in the order their unlock type is first met: photos of types A, B, A give group A
// with two photos, then group B with one. Calling it for several roles keeps adding to the same
// groups.
void RoleAddressableManager::AddToGroups(PhotoGroups& groups, const std::shared_ptr<RoleSO>& role) {
    for (CharacterPhotoItem& photo : role->CharacterPhotos) {
        std::shared_ptr<UnlockDetail> detail = GameCommonController::GetUnlockDetail(photo.UnlockId);
        if (!detail) continue;  // an unconfigured rule sells nothing and shows nothing
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == detail->UnlockType; });
        // Inserting can move the existing groups, so the iterator is taken anew from insert.
        if (group == groups.end()) group = groups.insert(groups.end(), {detail->UnlockType, {}});
        group->second.push_back(std::shared_ptr<CharacterPhotoItem>(role, &photo));
    }
}

// No value means an unknown role or one without photos. A role whose photos all lack an unlock
// rule gives an empty set of groups instead, so callers should tell the two apart.
std::optional<RoleAddressableManager::PhotoGroups> RoleAddressableManager::FindPhotos(
    std::string_view roleId) const {
    std::shared_ptr<RoleSO> role = FindSO(roleId);
    if (!role) return std::nullopt;
    if (role->CharacterPhotos.empty()) {
        engine::Debug::LogWarning(kTag + "未找到角色：" + std::string(roleId) + " 的写真配置");
        return std::nullopt;
    }
    PhotoGroups groups;
    AddToGroups(groups, role);
    return groups;
}

RoleAddressableManager::PhotoGroups RoleAddressableManager::FindPhotos() const {
    PhotoGroups groups;
    for (const std::shared_ptr<RoleSO>& role : roles_)
        if (role) AddToGroups(groups, role);
    return groups;
}

// Writes the drawn discount into the given photo and changes nothing in the manager.
void RoleAddressableManager::AddDiscountToPhoto(CharacterPhotoItem& photo) const {
    const PhotoStoreDiscountConfig settings = GameCommonController::GetPhotoStoreDiscountValues();
    // The two settings may come in either order; 9 and 6 both ways give a low of 6 and a high of
    // 9.
    const int low = std::min(settings.MaxDiscount, settings.MinDiscount);
    const int high = std::max(settings.MaxDiscount, settings.MinDiscount);
    // The bounds are the discount numbers themselves (6 sells at 60 %); the prices read tenths.
    const int drawn = engine::Random::Range(low, high + 1);
    // Settings outside 1 to 10 are pulled in after the draw: a drawn 0 becomes 1 and a drawn 12
    // becomes 10.
    photo.Discount = static_cast<float>(std::clamp(drawn, 1, 10));
}

}  // namespace game
