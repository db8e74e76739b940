/*
 * Remembers which resource the preview screen should show and passes it to the pager. Each setter
 * stores the ids of one kind together with the preview type, and Apply picks the pager call from
 * that type. A setter called on an inactive screen only stores, and OnEnable applies the stored
 * item later, so callers can set it before the screen opens. While enabled, the screen also
 * listens for the update event, which can reload the pager and change the stored role.
 */
#include "game/Roles/RoleResPreviewView.h"

#include "game/Core/EventManager.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleRessTabView.h"

#include "engine/core/GameObject.h"

namespace game {

void RoleResPreviewView::SetImagePackId(const std::string& imagePackGameId, int subLevel, int resIndex) {
    _imagePackGameId = imagePackGameId;
    _subLevel = subLevel;
    _resIndex = resIndex;
    const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(imagePackGameId);
    // The role is not passed in but read from the pack's config; an unknown pack, or one without
    // RoleOrThemeId, leaves it empty.
    _roleId = pack ? pack->RoleOrThemeId.value_or("") : std::string();
    _previewType = RoleResPreviewType::ImagePack;
    // A screen already shown takes the new item at once.
    if (isActiveAndEnabled()) Apply();
}

void RoleResPreviewView::SetPhotoResId(const std::string& photoResId, const std::string& roleId,
                                       const std::string& childId) {
    _photoResId = photoResId;
    _roleId = roleId;
    _childId = childId;
    _previewType = RoleResPreviewType::Photo;
    if (isActiveAndEnabled()) Apply();
}

void RoleResPreviewView::SetIllusionResId(const std::string& illusionResId, const std::string& roleId) {
    _illusionResId = illusionResId;
    _roleId = roleId;
    _previewType = RoleResPreviewType::Illusion;
    if (isActiveAndEnabled()) Apply();
}

void RoleResPreviewView::Apply() {
    // The type needs its namespace here because the member of the same name hides the class inside
    // this class's methods.
    game::RoleRessTabView* pager = RoleRessTabView.get();
    if (!pager) return;
    switch (_previewType) {
        case RoleResPreviewType::Illusion:
            pager->SetPhotoOrIllusionResId(_illusionResId, _roleId, RoleResPreviewType::Illusion, "");
            break;
        case RoleResPreviewType::Photo:
            pager->SetPhotoOrIllusionResId(_photoResId, _roleId, RoleResPreviewType::Photo, _childId);
            break;
        case RoleResPreviewType::ImagePack:
            pager->SetData(_imagePackGameId, _roleId, _subLevel, _resIndex);
            break;
    }
}

void RoleResPreviewView::OnEnable() {
    Apply();
    // The flag keeps repeated enables from subscribing twice; OnDisable clears it so that the next
    // enable subscribes again.
    if (!subscribed_) {
        EventManager::OnClickToUpdateEvent.Subscribe(
            engine::Bind<&RoleResPreviewView::OnClickToUpdateEvent>(this));
        subscribed_ = true;
    }
}

void RoleResPreviewView::OnDisable() {
    if (subscribed_)
        EventManager::OnClickToUpdateEvent.Unsubscribe(
            engine::Bind<&RoleResPreviewView::OnClickToUpdateEvent>(this));
    subscribed_ = false;
}

// Kept as it was built: the reload uses the role stored before the event, and the event's type picks
// the branch.
void RoleResPreviewView::OnClickToUpdateEvent(std::string id, RoleResPreviewType previewType) {
    game::RoleRessTabView* pager = RoleRessTabView.get();
    switch (previewType) {
        case RoleResPreviewType::ImagePack:
            // An id equal to the stored role changes nothing; a different one is stored even when
            // there is no pager to reload.
            if (id != _roleId) {
                if (pager) pager->SetData(_imagePackGameId, _roleId, _subLevel, _resIndex);
                _roleId = id;
            }
            break;
        case RoleResPreviewType::Photo:
        case RoleResPreviewType::Illusion:
            if (id != _roleId) {
                if (pager)
                    pager->SetPhotoOrIllusionResId(
                        previewType == RoleResPreviewType::Photo ? _photoResId : _illusionResId, _roleId,
                        _previewType, "");
                _roleId = id;
            }
            break;
    }
}

}  // namespace game
