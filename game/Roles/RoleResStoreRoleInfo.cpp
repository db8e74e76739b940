/*
 * Shows the picked role's name and first illustration icon, or the state without a role. ShowRole
 * launches OnSelectRoleEvent as a detached task, which switches the containers and sets the name
 * at once, then waits for the sprite. The sprite is loaded under a fixed slot of this component,
 * and OnDisable releases that same slot.
 */
#include "game/Roles/RoleResStoreRoleInfo.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleAddressableManager.h"

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void RoleResStoreRoleInfo::Start() {
    if (started_) return;
    started_ = true;
    ChangeRoleInfo(false);
    if (engine::Button* button = selectRoleBtn.get())
        button->onClick().AddListener(engine::Bind<&RoleResStoreRoleInfo::OnSelectRoleBtnClick>(this));
}

void RoleResStoreRoleInfo::OnDisable() {
    AddressableAssetHelper::Release(this, TachieAssetSlot);
}

void RoleResStoreRoleInfo::ChangeRoleInfo(bool isShow) {
    if (engine::GameObject* shown = roleContainer.get()) shown->SetActive(isShow);
    if (engine::GameObject* none = noneRoleContainer.get()) none->SetActive(!isShow);
}

void RoleResStoreRoleInfo::OnSelectRoleBtnClick() {
    if (onSelectRole) onSelectRole();
}

void RoleResStoreRoleInfo::ShowRole(const std::string& roleId) {
    // The reference and id are passed as parameters, not captured: a coroutine keeps its
    // parameters in its own frame, while captures would die with the temporary lambda at the end
    // of this statement.
    engine::Ref<RoleResStoreRoleInfo> self(this);
    [](engine::Ref<RoleResStoreRoleInfo> info, std::string id) -> engine::Task<void> {
        try {
            if (RoleResStoreRoleInfo* panel = info.get()) {
                auto show = panel->OnSelectRoleEvent(id);
                co_await show;
            }
        } catch (...) {
            engine::Debug::LogError("[RoleResStoreRoleInfo] " +
                                    engine::DescribeException(std::current_exception()));
        }
    }(self, roleId)
                                                                      .Forget();
}

engine::Task<void> RoleResStoreRoleInfo::OnSelectRoleEvent(std::string roleId) {
    ChangeRoleInfo(!roleId.empty());
    if (roleId.empty()) co_return;
    _roleId = roleId;
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<RoleSO> record = catalogue ? catalogue->FindSO(roleId) : nullptr;
    if (!record || record->CharacterIllustrations.empty() ||
        record->CharacterIllustrations.front().RoleIllustrationIcon.empty()) {
        // The role container was already switched on for the non-empty id, so it has to be
        // switched back when the role has no record or no icon.
        ChangeRoleInfo(false);
        co_return;
    }
    ChangeRoleInfo(true);
    if (engine::Text* name = currentRoleNameText.get()) {
        const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(roleId);
        // A role without a config entry or a name key is shown by its raw id.
        name->SetText(role && role->NameLangKey ? LocaleManager::Text(*role->NameLangKey) : roleId);
    }
    // The panel may be destroyed while the sprite loads, so after the await its members are
    // reached only through this reference. The asset reference is a local for a similar reason: it
    // lives in the coroutine frame until the load ends.
    engine::Ref<RoleResStoreRoleInfo> self(this);
    const engine::AssetReference reference(record->CharacterIllustrations.front().RoleIllustrationIcon);
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, TachieAssetSlot);
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    if (RoleResStoreRoleInfo* panel = self.get())
        if (engine::Image* image = panel->currentRoleImg.get()) image->SetSprite(sprite);
}

}  // namespace game
