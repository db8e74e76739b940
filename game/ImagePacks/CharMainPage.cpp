#include "game/ImagePacks/CharMainPage.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterMainPageItemsView.h"
#include "game/Roles/RoleAddressableManager.h"

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void MainBtn::Start() {
    if (wired_) return;
    wired_ = true;
    if (engine::Button* b = button.get()) b->onClick().AddListener(engine::Bind<&MainBtn::OnClick>(this));
}

void MainBtn::OnClick() {
    if (CharacterPanel* panel = characterPanel.get()) panel->SetRoleId(btnType);
    if (auto* page = gameObject()->GetComponentInParent<CharMainPage>()) page->MarkTab(btnType);
}

std::string CharMainPage::BackgroundKeyOf(const std::string& roleId) {
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<RoleSO> record = catalogue ? catalogue->FindSO(roleId) : nullptr;
    if (!record || record->CharacterIllustrations.empty()) return {};
    UserRoleOrThemeGameModel* user = ImagePackGameController::GetUserRoleOrTheme(roleId);
    if (user && !user->CharacterIllustrationId.empty())
        for (const CharacterIllustrationItem& ill : record->CharacterIllustrations)
            if (ill.RoleIllustrationId == user->CharacterIllustrationId) return ill.Background;
    return record->CharacterIllustrations.front().Background;
}

void CharMainPage::MarkTab(CharMainBtnType type) {
    for (const auto& ref : mainBtns)
        if (MainBtn* btn = ref.get())
            if (engine::Image* mark = btn->selectedImage.get())
                mark->gameObject()->SetActive(btn->btnType == type);
}

void CharMainPage::ShowRole(std::shared_ptr<CharacterMainPageItemData> item) {
    if (!item || !item->RoleOrThemeModel) return;
    roleId_ = item->RoleOrThemeModel->Id.value_or("");
    if (engine::Text* name = roleNameText.get()) {
        const std::string key = item->RoleOrThemeModel->NameLangKey.value_or("");
        name->SetText(key.empty() ? roleId_ : LocaleManager::Text(key));
    }
    if (CharacterPanel* panel = characterPanel.get()) MarkTab(panel->BtnType());
    const std::string key = BackgroundKeyOf(roleId_);
    if (key == backgroundKey_) return;
    backgroundKey_ = key;
    LoadBackground(key, ++version_).BindTo(this).Forget();
}

void CharMainPage::OnChangeIllustration(std::string roleId, std::string) {
    if (roleId != roleId_) return;
    const std::string key = BackgroundKeyOf(roleId_);
    if (key == backgroundKey_) return;
    backgroundKey_ = key;
    LoadBackground(key, ++version_).BindTo(this).Forget();
}

void CharMainPage::OnDragOffset(float offsetX) {
    if (engine::Image* back = Background.get())
        if (auto* rect = dynamic_cast<engine::RectTransform*>(back->transform()))
            rect->SetAnchoredPosition({offsetX * 0.15f, rect->anchoredPosition().y});
}

engine::Task<void> CharMainPage::LoadBackground(std::string key, int version) {
    engine::Ref<CharMainPage> self(this);
    if (key.empty()) {
        AddressableAssetHelper::Release(this, BackgroundSlot);
        co_return;
    }
    const engine::AssetReference reference(key);
    auto load = AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, BackgroundSlot);
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    CharMainPage* page = self.get();
    if (!page || page->version_ != version || !sprite) co_return;
    if (engine::Image* back = page->Background.get()) {
        back->SetSprite(sprite);
        back->SetColor(engine::Color(1, 1, 1, 1));
    }
}

void CharMainPage::OnEnable() {
    if (subscribed_) return;
    EventManager::OnClickCharacterIllustration.Subscribe(engine::Bind<&CharMainPage::ShowRole>(this));
    EventManager::OnChangeCharacterIllustration.Subscribe(
        engine::Bind<&CharMainPage::OnChangeIllustration>(this));
    EventManager::OnChangeCharacterListDragBackgroundOffsetX.Subscribe(
        engine::Bind<&CharMainPage::OnDragOffset>(this));
    subscribed_ = true;
}

void CharMainPage::OnDisable() {
    if (!subscribed_) return;
    EventManager::OnClickCharacterIllustration.Unsubscribe(engine::Bind<&CharMainPage::ShowRole>(this));
    EventManager::OnChangeCharacterIllustration.Unsubscribe(
        engine::Bind<&CharMainPage::OnChangeIllustration>(this));
    EventManager::OnChangeCharacterListDragBackgroundOffsetX.Unsubscribe(
        engine::Bind<&CharMainPage::OnDragOffset>(this));
    subscribed_ = false;
    backgroundKey_.clear();
    ++version_;
    AddressableAssetHelper::ReleaseAll(this);
}

}  // namespace game
