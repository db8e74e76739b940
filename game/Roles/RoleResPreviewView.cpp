#include "game/Roles/RoleResPreviewView.h"

#include "game/Core/AddressableAssetHelper.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/RoleAddressableManager.h"
#include "game/Roles/RolePictures.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void RoleResPreviewView::OnDisable() {
    ++version_;
    AddressableAssetHelper::ReleaseAll(this);
}

void RoleResPreviewView::SetPhotoResId(const std::string& photoId, const std::string& roleId,
                                       const std::string& childId) {
    photoId_ = photoId;
    roleId_ = roleId;
    childId_ = childId;
    const int version = ++version_;
    RoleAddressableManager* catalogue = RoleAddressableManager::Instance();
    std::shared_ptr<CharacterPhotoItem> item = catalogue ? catalogue->FindPhoto(roleId, photoId) : nullptr;
    if (engine::Text* title = titleText.get())
        title->SetText(item && !item->CharacterPhotoDesc.empty()
                           ? LocaleManager::Text(item->CharacterPhotoDesc)
                           : std::string());
    if (!item) return;
    std::string key;
    for (const CharacterPhotoItemChild& child : item->CharacterPhotoChildren)
        if (childId.empty() || child.CharacterPhotoChildId == childId) {
            key = child.CharacterPhotoSprite;
            break;
        }
    if (key.empty()) key = item->CharacterPhoto;
    engine::Ref<RoleResPreviewView> self(this);
    LoadRolePicture(
        this, PreviewSlot, key, previewImage,
        [self, version] {
            RoleResPreviewView* view = self.get();
            return view && view->version_ == version;
        },
        "RoleResPreviewView")
        .Forget();
}

}  // namespace game
