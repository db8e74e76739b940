/*
 * Builds the list of one role's owned photo sets and keeps it current. SetRoleId matches the
 * player's photos to the role record and starts a refresh, which fills the groups through
 * SetGroupData, one coroutine per group. A purchase event for the same role runs SetRoleId again
 * while the view is enabled. The second store button lives among the cells, so both clearing and
 * filling have to work around it.
 */
#include "game/Roles/CharacterPhotosView.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleDialogueScene.h"
#include "game/Roles/RoleResStoreGroupMoreView.h"
#include "game/Roles/RoleResStoreGroupView.h"
#include "game/Roles/RoleSO.h"
#include "game/UI/Layers/Pages.h"

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

CharacterPhotosView::CharacterPhotosView() : ComponentBase("CharacterPhotosView", "CharacterPhotoView") {}

CharacterPhotosView::CharacterPhotosView(const CharacterPhotosView& other) = default;

void CharacterPhotosView::SetRoleId(const std::string& roleId) {
    std::shared_ptr<RoleSO> record = BeginRefresh(roleId);
    if (!record) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    const std::vector<UserCharacterPhotoModel> owned =
        ImagePackGameController::GetUserCharacterPhotoByRoleId(roleId);
    for (size_t i = 0; i < owned.size(); ++i) {
        const std::string id = owned[i].Id.value_or("");
        // The list follows the order of the player's photos, not the record's. A photo whose id
        // the record lacks is skipped but still uses up its index: with owned ids a, x, b and no x
        // in the record, the cells get indexes 0 and 2.
        for (CharacterPhotoItem& entry : record->CharacterPhotos) {
            if (entry.CharacterPhotoId != id) continue;
            auto photo = std::make_shared<CharacterPhoto>();
            photo->RoleId = roleId;
            photo->IsOwned = true;
            photo->index = static_cast<int>(i);
            // This pointer aims at the entry inside the record but shares ownership of the whole
            // record, so the entry lives as long as any cell holds it. The record's photo vector
            // must not be resized meanwhile, or the pointer would dangle.
            photo->photoData = std::shared_ptr<CharacterPhotoItem>(record, &entry);
            _data.push_back(photo);
            break;
        }
    }
    ++builds_;
    StartRefresh();
}

engine::Task<void> CharacterPhotosView::SetGroupData(Rarity, engine::Ref<engine::Transform> groupRef,
                                                     Photos snapshot, int version,
                                                     engine::CancellationToken token) {
    engine::Transform* group = groupRef.get();
    if (!group || !IsCurrentRefresh(version, token)) co_return;
    engine::Transform* keep = toPhotoStoreBtn2.get() ? toPhotoStoreBtn2->transform() : nullptr;
    // Counts down so that the indexes still to visit stay valid if a child leaves the group at
    // once. The store button is spared.
    for (int i = group->childCount() - 1; i >= 0; --i)
        if (group->GetChild(i) != keep) engine::Object::Destroy(group->GetChild(i)->gameObject());
    // An empty list ends here, after the clearing, so old cells go and the button stays.
    if (snapshot.empty()) co_return;
    if (engine::Transform* parent = group->parent()) parent->gameObject()->SetActive(true);
    group->gameObject()->SetActive(true);
    auto fill = FillGroup(groupRef, std::move(snapshot), token);
    co_await fill;
}

void CharacterPhotosView::OnEntryPlaced() {
    // A cell placed after the button would push it out of last place, so it is moved back each
    // time.
    if (engine::Button* last = toPhotoStoreBtn2.get()) last->transform()->SetAsLastSibling();
}

void CharacterPhotosView::RefreshData(std::string roleId, std::string, RoleResPreviewType previewType) {
    if (previewType == RoleResPreviewType::Photo && roleId == _roleId) SetRoleId(roleId);
}

void CharacterPhotosView::OnClickToPhotoStoreBtn() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    const std::string roleId = _roleId;
    pages->Open(LAYERS::RoleResStoreGroupMore, true, false, {}, [roleId](engine::Transform* screen) {
        // Gathered when the screen opens, so it reflects the photos of that moment. The vector is
        // a local and its address is valid only until the callback returns.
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
    // The view may be destroyed while the sprite loads, so after the await it is reached through
    // this reference and not through this.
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
    // Purchases made while the view is disabled do not reach it; the list then changes at the next
    // SetRoleId.
    if (subscribed_)
        EventManager::OnBuyCharacterPhotoSuccess.Unsubscribe(
            engine::Bind<&CharacterPhotosView::RefreshData>(this));
    subscribed_ = false;
    StopRefresh();
}

}  // namespace game
