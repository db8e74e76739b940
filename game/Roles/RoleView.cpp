#include "game/Roles/RoleView.h"

#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LocalRes/LocalResController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RolePictures.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
std::string Localized(const std::optional<std::string>& key) {
    return key && !key->empty() ? LocaleManager::Text(*key) : std::string();
}
}  // namespace

std::string RoleView::InfoLine(const RoleOrThemeModel& role, const std::string& otherInfo) {
    std::string line = otherInfo;
    bool first = true;
    for (const std::string& part :
         {role.Birthday.value_or(""), Localized(role.IpAddressLangKey), Localized(role.SimpleDescLangKey)}) {
        if (part.empty()) continue;
        line += first ? " | " : ", ";
        line += part;
        first = false;
    }
    return line;
}

void RoleView::SetId(const std::string& roleId, const std::string& otherInfo, bool isHasaite,
                     bool isMainCharacterUnlock) {
    Draw(ImagePackGameController::GetRoleOrTheme(roleId), roleId, std::nullopt, otherInfo, isHasaite,
         isMainCharacterUnlock);
}

void RoleView::SetData(const RoleOrThemeModel* role, const std::string& otherInfo, bool isHasaite,
                       bool isMainCharacterUnlock) {
    Draw(role, role && role->Id ? *role->Id : std::string(), std::nullopt, otherInfo, isHasaite,
         isMainCharacterUnlock);
}

void RoleView::SetDataWithImageKey(const RoleOrThemeModel* role, const std::string& avatarKey,
                                   const std::string& otherInfo, bool isHasaite, bool isMainCharacterUnlock) {
    Draw(role, role && role->Id ? *role->Id : std::string(), avatarKey, otherInfo, isHasaite,
         isMainCharacterUnlock);
}

void RoleView::Draw(const RoleOrThemeModel* role, const std::string& id,
                    const std::optional<std::string>& avatarKey, const std::string& otherInfo, bool isHasaite,
                    bool isMainCharacterUnlock) {
    const int version = ++version_;
    roleId_ = id;
    std::string name = role ? Localized(role->NameLangKey) : std::string();
    if (name.empty()) name = id;
    if (isHasaite) name = "@" + name;
    if (auto* text = nameText.get()) text->SetText(name);
    if (auto* text = infoText.get()) text->SetText(role ? InfoLine(*role, otherInfo) : otherInfo);
    if (auto* frame = frameImage.get()) {
        const int rarity = role ? static_cast<int>(role->Rarity) : 0;
        std::optional<LocalResModel> style =
            LocalResController::GetLocalResConfig(LocalResType::RoleBorderStyle, std::to_string(rarity));
        if (style && engine::SpriteLibrary::Has(style->Value))
            frame->SetSprite(engine::SpriteLibrary::GetShared(style->Value));
    }
    if (auto* lock = lockObj.get()) {
        const bool owned = !id.empty() && ImagePackGameController::GetUserRoleOrTheme(id) != nullptr;
        lock->SetActive(!isMainCharacterUnlock && !owned);
    }
    if (!role) return;
    engine::Ref<RoleView> self(this);
    auto wanted = [self, version, id] {
        RoleView* view = self.get();
        return view && view->isActiveAndEnabled() && view->version_ == version && view->roleId_ == id;
    };
    const std::string avatar = avatarKey ? *avatarKey : role->Avatar.value_or("");
    LoadRolePicture(this, "RoleView.Avatar", avatar, avatarImage, wanted, "RoleView").Forget();
    LoadRolePicture(this, "RoleView.Cover", role->Cover.value_or(""), coverImage, wanted, "RoleView")
        .Forget();
}

}  // namespace game
