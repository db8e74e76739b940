/*
 * Shows the chosen role in one of three tabs and gives the panel the skin of its rarity. The role
 * arrives through an event and the tab through SetRoleId; each is stored, so a change of one is
 * combined with the last known value of the other. Events are received only while the panel is
 * enabled.
 */
#include "game/Roles/CharacterPanel.h"

#include "game/Core/EventManager.h"
#include "game/ImagePacks/CharResMainTabView.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterIllustrationsView.h"
#include "game/Roles/CharacterPhotosView.h"

#include "engine/core/GameObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace game {

std::string CharacterPanel::BackgroundPath(Rarity rarity) {
    // The sprite name ends in the enum's own name, so renaming a Rarity value also changes the
    // path that is looked up.
    return "Image/CharMainRes/BACK" + std::string(engine::json::EnumName(rarity));
}

void CharacterPanel::SetCharMainRes(std::shared_ptr<CharacterMainPageItemData> itemData) {
    _itemData = std::move(itemData);
    SetRoleId(_btnType);
}

void CharacterPanel::SetRoleId(CharMainBtnType btnType) {
    _btnType = btnType;
    // Without a configured role the tab still switches, but its content is not reloaded; the
    // stored type is used when the next item arrives.
    if (!_itemData || !_itemData->RoleOrThemeModel) {
        SetPanelActive(btnType);
        return;
    }
    const RoleOrThemeModel& role = *_itemData->RoleOrThemeModel;
    SetSkin(role.Rarity);
    // Comes before the content is loaded, because the illustrations view hides itself when it
    // finds no record for the role, and activating the tab afterwards would show it again.
    SetPanelActive(btnType);
    const std::string id = role.Id.value_or("");
    switch (btnType) {
        case CharMainBtnType::Illustrations:
            if (auto* view = characterIllustrationsView.get()) view->SetRoleId(id);
            break;
        case CharMainBtnType::Photos:
            if (auto* view = characterPhotosView.get()) view->SetRoleId(id);
            break;
        case CharMainBtnType::Res:
            if (auto* view = charResMainTabView.get())
                view->LoadData(_itemData->ImagePackGameDataUnlockInfo.ImagePackGameModel, role.Rarity);
            break;
        case CharMainBtnType::None:
            break;
    }
}

void CharacterPanel::SetSkin(Rarity rarity) {
    engine::Image* back = BigBackgroundImage.get();
    const std::string path = BackgroundPath(rarity);
    // A rarity without a sprite keeps the previous background.
    if (back && engine::SpriteLibrary::Has(path)) back->SetSprite(engine::SpriteLibrary::GetShared(path));
}

void CharacterPanel::SetPanelActive(CharMainBtnType btnType) {
    if (auto* view = characterIllustrationsView.get())
        view->gameObject()->SetActive(btnType == CharMainBtnType::Illustrations);
    if (auto* view = characterPhotosView.get())
        view->gameObject()->SetActive(btnType == CharMainBtnType::Photos);
    if (auto* view = charResMainTabView.get()) view->gameObject()->SetActive(btnType == CharMainBtnType::Res);
    // None hides all three views and leaves the last title in place.
    const char* title = btnType == CharMainBtnType::Illustrations ? "Illustrations"
                        : btnType == CharMainBtnType::Photos      ? "Photos"
                        : btnType == CharMainBtnType::Res         ? "GameMainRes"
                                                                  : nullptr;
    if (engine::Text* text = NameText.get(); text && title) text->SetText(LocaleManager::Text(title));
}

void CharacterPanel::OnEnable() {
    EventManager::OnClickCharacterIllustration.Subscribe(engine::Bind<&CharacterPanel::SetCharMainRes>(this));
}

void CharacterPanel::OnDisable() {
    EventManager::OnClickCharacterIllustration.Unsubscribe(
        engine::Bind<&CharacterPanel::SetCharMainRes>(this));
}

}  // namespace game
