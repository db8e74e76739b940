#include "game/Roles/CharacterPhotosView.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/CharacterPhotoView.h"
#include "game/Roles/RarityGroupView.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/RoleResStoreGroupMoreView.h"
#include "game/Roles/RoleResStoreGroupView.h"
#include "game/Roles/RoleSO.h"
#include "game/UI/Scroll/GridHeightAuto.h"
#include "game/UI/Layers/Pages.h"

#include "engine/async/Async.h"
#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

void CharacterPhotosView::CancelRefresh() {
    if (_refreshCts) _refreshCts->Cancel();
    _refreshCts.reset();
}

void CharacterPhotosView::SetRoleId(const std::string& roleId) {
    CancelRefresh();
    _roleId = roleId;
    ++_refreshVersion;
    _data.clear();
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<RoleSO> record = catalogue ? catalogue->FindSO(roleId) : nullptr;
    if (!record) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    const std::vector<UserCharacterPhotoModel> owned =
        ImagePackGameController::GetUserCharacterPhotoByRoleId(roleId);
    for (size_t i = 0; i < owned.size(); ++i) {
        const std::string id = owned[i].Id.value_or("");
        for (CharacterPhotoItem& entry : record->CharacterPhotos) {
            if (entry.CharacterPhotoId != id) continue;
            auto photo = std::make_shared<CharacterPhoto>();
            photo->RoleId = roleId;
            photo->IsOwned = true;
            photo->index = static_cast<int>(i);
            photo->photoData = std::shared_ptr<CharacterPhotoItem>(record, &entry);
            _data.push_back(photo);
            break;
        }
    }
    ++builds_;
    _refreshCts = std::make_shared<engine::CancellationTokenSource>();
    RefreshPhotoGroups(_data, _refreshVersion, _refreshCts->Token()).BindTo(this).Forget();
}

bool CharacterPhotosView::IsCurrentRefresh(int refreshVersion, const engine::CancellationToken& token) const {
    return !IsDestroyed() && isActiveAndEnabled() && refreshVersion == _refreshVersion &&
           !token.IsCancellationRequested();
}

engine::Task<void> CharacterPhotosView::RefreshPhotoGroups(Photos snapshot, int version,
                                                           engine::CancellationToken token) {
    engine::ScrollRect* scroll = scrollRect.get();
    if (!scroll || !scroll->content()) {
        engine::Debug::LogError("[CharacterPhotosView] the scroll view or its content is missing", this);
        co_return;
    }
    if (!photoViewTemplate.get()) {
        engine::Debug::LogError("[CharacterPhotosView] the entry template is missing", this);
        co_return;
    }
    engine::RectTransform* content = scroll->content();
    std::vector<engine::Task<void>> fills;
    for (int i = 0; i < content->childCount(); ++i) {
        engine::Transform* child = content->GetChild(i);
        auto* group = child->gameObject()->GetComponent<RarityGroupView>();
        if (!group || !group->content.get()) {
            engine::Debug::LogWarning("CharacterPhotosView contains an invalid rarity group.",
                                      child->gameObject());
            continue;
        }
        fills.push_back(SetPhotoGroupData(group->content, snapshot, version, token));
    }
    try {
        auto all = engine::WhenAll(std::move(fills));
        co_await all;
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (!IsCurrentRefresh(version, token)) co_return;
    engine::Canvas::ForceUpdateCanvases();
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
}

engine::Task<void> CharacterPhotosView::SetPhotoGroupData(engine::Ref<engine::Transform> groupRef,
                                                          Photos snapshot, int version,
                                                          engine::CancellationToken token) {
    engine::Ref<CharacterPhotosView> self(this);
    engine::Transform* group = groupRef.get();
    if (!group || !IsCurrentRefresh(version, token)) co_return;
    engine::Transform* keep = toPhotoStoreBtn2.get() ? toPhotoStoreBtn2->transform() : nullptr;
    for (int i = group->childCount() - 1; i >= 0; --i)
        if (group->GetChild(i) != keep) engine::Object::Destroy(group->GetChild(i)->gameObject());
    if (snapshot.empty()) co_return;
    if (engine::Transform* parent = group->parent()) parent->gameObject()->SetActive(true);
    group->gameObject()->SetActive(true);
    for (const auto& photo : snapshot) {
        if (token.IsCancellationRequested()) throw engine::OperationCanceledException();
        CharacterPhotosView* view = self.get();
        engine::Transform* target = groupRef.get();
        if (!view || !target || !view->photoViewTemplate.get()) co_return;
        engine::GameObject* entry = engine::Instantiate(view->photoViewTemplate.get(), target);
        if (engine::Button* last = view->toPhotoStoreBtn2.get()) last->transform()->SetAsLastSibling();
        entry->SetName("IPGHV_" + (photo->photoData ? photo->photoData->CharacterPhotoId : std::string()));
        entry->SetActive(true);
        if (auto* cell = entry->GetComponent<CharacterPhotoView>())
            cell->SetData(photo);
        else
            engine::Debug::LogWarning("[CharacterPhotosView] the entry has no CharacterPhotoView", entry);
        auto frame = engine::NextFrame(token);
        co_await frame;
    }
    group = groupRef.get();
    if (!group) co_return;
    auto* rect = dynamic_cast<engine::RectTransform*>(group);
    auto* parentRect = dynamic_cast<engine::RectTransform*>(group->parent());
    if (rect && parentRect) {
        if (auto* grid = group->gameObject()->GetComponent<GridHeightAuto>()) grid->RefreshHeight(false);
        parentRect->SetSizeDelta({parentRect->sizeDelta().x, rect->sizeDelta().y + 100});
    }
    auto frame = engine::NextFrame(token);
    co_await frame;
}

void CharacterPhotosView::RefreshData(std::string roleId, std::string, RoleResPreviewType previewType) {
    if (previewType == RoleResPreviewType::Photo && roleId == _roleId) SetRoleId(roleId);
}

void CharacterPhotosView::OnClickToPhotoStoreBtn() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    const std::string roleId = _roleId;
    pages->Open(LAYERS::RoleResStoreGroupMore, true, false, {}, [roleId](engine::Transform* screen) {
        SharedPhotos photos;
        for (const CharacterPhoto& photo : ImagePackGameController::GetUserCharacterPhotoList())
            if (photo.RoleId == roleId) photos.push_back(std::make_shared<CharacterPhoto>(photo));
        if (auto* view = screen
                             ? screen->gameObject()->GetComponentInChildren<RoleResStoreGroupMoreView>(true)
                             : nullptr)
            view->SetData(&photos, RoleResStoreGroupType::ALL, roleId);
    });
}

engine::Task<void> CharacterPhotosView::SetPhotoStoreIcon(std::shared_ptr<RoleSO> role) {
    if (!photoStoreIcon.get() || !role || role->CharacterIllustrations.empty() ||
        role->CharacterIllustrations.front().RoleIllustrationIcon.empty())
        co_return;
    engine::Ref<CharacterPhotosView> self(this);
    AddressableAssetHelper::Release(this, "CharacterIllustration.Icon");
    const engine::AssetReference reference(role->CharacterIllustrations.front().RoleIllustrationIcon);
    auto load =
        AddressableAssetHelper::LoadAssetReferenceSprite(&reference, this, "CharacterIllustration.Icon");
    std::shared_ptr<engine::Sprite> sprite = co_await load;
    if (CharacterPhotosView* view = self.get())
        if (engine::Image* icon = view->photoStoreIcon.get()) icon->SetSprite(sprite);
}

void CharacterPhotosView::Start() {
    if (started_) return;
    started_ = true;
    for (engine::Button* button : {toPhotoStoreBtn.get(), toPhotoStoreBtn2.get()})
        if (button)
            button->onClick().AddListener(engine::Bind<&CharacterPhotosView::OnClickToPhotoStoreBtn>(this));
}

void CharacterPhotosView::OnEnable() {
    if (subscribed_) return;
    EventManager::OnBuyCharacterPhotoSuccess.Subscribe(engine::Bind<&CharacterPhotosView::RefreshData>(this));
    subscribed_ = true;
}

void CharacterPhotosView::OnDisable() {
    if (subscribed_)
        EventManager::OnBuyCharacterPhotoSuccess.Unsubscribe(
            engine::Bind<&CharacterPhotosView::RefreshData>(this));
    subscribed_ = false;
    CancelRefresh();
    ++_refreshVersion;
}

void CharacterPhotosView::OnDestroy() {
    CancelRefresh();
}

}  // namespace game
