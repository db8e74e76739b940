/*
 * Fills the viewer for one photo set and loads its pictures in order into item objects kept under
 * photoParent. SetData stores the set, starts a fresh cancellation source and launches InitPhoto,
 * which reuses or clones an item per picture and wires its button to OnClickPhotoItem. Disabling
 * the view drops the set, cancels the load and releases the assets, so SetData has to run again
 * before pictures can be shown or opened.
 */
#include "game/Roles/RolePhotoShowView.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/RoleResPreviewView.h"
#include "game/Roles/RoleView.h"
#include "game/UI/Layers/Pages.h"

#include "engine/content/AssetReference.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void RolePhotoShowView::OnDestroy() {
    if (tachieCts) tachieCts->Cancel();
}

void RolePhotoShowView::OnDisable() {
    if (CharacterPhotoStoreView* cell = characterPhotoView.get()) cell->SetData(nullptr, false, false);
    _data.reset();
    // Cancel before releasing: an InitPhoto that resumes later then stops at its token check and
    // sets no sprite.
    if (tachieCts) tachieCts->Cancel();
    tachieCts.reset();
    AddressableAssetHelper::ReleaseAll(this);
    // The search includes inactive objects, because items hidden after a larger set still hold
    // listeners.
    if (engine::Transform* parent = photoParent.get())
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* button =
                    parent->GetChild(i)->gameObject()->GetComponentInChildren<engine::Button>(true))
                button->onClick().RemoveAllListeners();
}

void RolePhotoShowView::SetData(const CharacterPhotoItem& characterPhotoItem, const std::string& roleId) {
    // Hide all items first; InitPhoto turns on the ones it needs. After a set of five, a set of
    // three leaves items 3 and 4 hidden.
    if (engine::Transform* parent = photoParent.get())
        for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
    if (tachieCts) tachieCts->Cancel();
    tachieCts = std::make_shared<engine::CancellationTokenSource>();
    _data = characterPhotoItem;
    if (RoleView* role = roleView.get()) role->SetId(roleId, "", false, false);
    _photo = CharacterPhoto{};
    _photo.photoData = std::make_shared<CharacterPhotoItem>(characterPhotoItem);
    _photo.RoleId = roleId;
    _photo.IsOwned = true;
    _photo.index = 0;
    if (CharacterPhotoStoreView* cell = characterPhotoView.get()) cell->SetData(_photo, false, true);
    // InitPhoto reads _data, so that must be set by now. It is not awaited: the count and title
    // below do not wait for the pictures.
    InitPhoto(tachieCts->Token()).Forget();
    if (engine::Text* count = countText.get()) {
        std::string text = LocaleManager::Text("PhotoCount");
        const std::string n = std::to_string(characterPhotoItem.CharacterPhotoChildren.size());
        // Replaces the first "{0}" (3 characters) with the count: "Photos: {0}" with 12 pictures
        // becomes "Photos: 12". A text without the mark is shown unchanged.
        if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, n);
        count->SetText(text);
    }
    if (engine::Text* title = titleText.get())
        title->SetText(characterPhotoItem.CharacterPhotoDesc.empty()
                           ? std::string()
                           : LocaleManager::Text(characterPhotoItem.CharacterPhotoDesc));
}

engine::Task<void> RolePhotoShowView::InitPhoto(engine::CancellationToken token) {
    engine::Transform* parent = photoParent.get();
    if (!parent || !_data) co_return;
    // A copy, because _data can be reset or replaced while the loop is suspended in a load.
    const std::vector<CharacterPhotoItemChild> children = _data->CharacterPhotoChildren;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Read again on every round: the parent may have been destroyed during the previous await.
        parent = photoParent.get();
        if (!parent || token.IsCancellationRequested()) co_return;
        engine::GameObject* item = nullptr;
        // Items are matched to pictures by child index. With two children and five pictures, 0 and
        // 1 are reused and 2 to 4 are cloned from the template.
        if (static_cast<int>(i) < parent->childCount()) {
            item = parent->GetChild(static_cast<int>(i))->gameObject();
        } else if (engine::GameObject* original = photoItemTemplate.get()) {
            item = engine::Instantiate(original, parent);
        }
        if (!item) co_return;
        item->SetActive(true);
        engine::Ref<engine::GameObject> itemRef(item);
        const engine::AssetReference reference(children[i].CharacterPhotoSprite);
        // One slot per picture, so that every picture shown keeps its asset.
        auto load = AddressableAssetHelper::LoadAssetReferenceSprite(
            &reference, this, std::string(TachieAssetSlot) + ":" + std::to_string(i), token);
        std::shared_ptr<engine::Sprite> sprite = co_await load;
        if (token.IsCancellationRequested() || !itemRef.get()) co_return;
        if (auto* image = itemRef->GetComponentInChildren<engine::Image>(true)) image->SetSprite(sprite);
        if (auto* button = itemRef->GetComponentInChildren<engine::Button>(true)) {
            // A reused item may still carry the listener of an earlier set; without this a tap
            // would open that picture as well.
            button->onClick().RemoveAllListeners();
            const std::string childId = children[i].CharacterPhotoChildId;
            engine::Ref<RolePhotoShowView> self(this);
            button->onClick().AddListener([self, childId] {
                if (RolePhotoShowView* view = self.get()) view->OnClickPhotoItem(childId);
            });
        }
    }
}

void RolePhotoShowView::OnClickPhotoItem(const std::string& childId) {
    Pages* pages = Pages::Instance();
    if (!pages || !_data) return;
    // The ids are copied so that the callback needs nothing from this view, whenever the preview
    // screen is ready.
    const std::string photoId = _data->CharacterPhotoId;
    const std::string roleId = _photo.RoleId;
    pages->Open(LAYERS::PreviewPanel, true, false, {}, [photoId, roleId, childId](engine::Transform* screen) {
        if (auto* view =
                screen ? screen->gameObject()->GetComponentInChildren<RoleResPreviewView>(true) : nullptr)
            view->SetPhotoResId(photoId, roleId, childId);
    });
}

}  // namespace game
