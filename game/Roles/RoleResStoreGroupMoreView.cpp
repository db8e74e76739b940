/*
 * Lists a whole photo group in one container, reusing its child cells and cloning more when they
 * run out. SetData stores the list, role and group type but draws nothing itself: the first Update
 * that finds both the waiting flag and a non-empty list builds the cells. Picking another role
 * later redraws at once from the stored list.
 */
#include "game/Roles/RoleResStoreGroupMoreView.h"

#include "game/Core/Cache.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/RoleResStoreRoleInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Text.h"

namespace game {

std::string RoleResStoreGroupMoreView::GroupTitle(RoleResStoreGroupType type) {
    switch (type) {
        case RoleResStoreGroupType::Discount:
            return LocaleManager::Text("DiscountGroup");
        case RoleResStoreGroupType::VIP:
            return LocaleManager::Text("VIPGroup");
        case RoleResStoreGroupType::BizEvent:
            return LocaleManager::Text("BizEventGroup");
        // Normal lands here too, without a page number, since this screen lists the group as a
        // whole rather than one page of it.
        default:
            return LocaleManager::Text("AllGroup");
    }
}

void RoleResStoreGroupMoreView::HideCells() {
    if (engine::Transform* container = itemContainer.get())
        for (int i = 0; i < container->childCount(); ++i)
            container->GetChild(i)->gameObject()->SetActive(false);
}

void RoleResStoreGroupMoreView::SetData(const SharedPhotos* items, RoleResStoreGroupType type,
                                        const std::string& roleId) {
    HideCells();
    if (!items || items->empty()) return;
    items_ = *items;
    _roleId = roleId;
    if (RoleResStoreRoleInfo* info = roleInfo.get()) info->ShowRole(roleId);
    groupType = type;
    if (engine::Text* title = groupNameText.get()) title->SetText(GroupTitle(type));
}

void RoleResStoreGroupMoreView::Update() {
    if (!waiting_ || items_.empty()) return;
    // Cleared before drawing so the cells are built once per enable, not every frame.
    waiting_ = false;
    UpdateItems();
}

void RoleResStoreGroupMoreView::UpdateItems() {
    engine::Transform* container = itemContainer.get();
    SharedPhotos shown;
    for (const auto& photo : items_)
        if (photo && (_roleId.empty() || photo->RoleId == _roleId)) shown.push_back(photo);
    if (engine::GameObject* tip = tipText.get()) tip->SetActive(shown.empty());
    if (!container) return;
    // Cells past the last photo are not switched off here; SetData and OnSelectRoleEvent hide them
    // all beforehand. With 2 children and 3 photos, cells 0 and 1 are reused and the third is
    // cloned.
    for (std::size_t k = 0; k < shown.size(); ++k) {
        engine::GameObject* cell = nullptr;
        if (static_cast<int>(k) < container->childCount()) {
            cell = container->GetChild(static_cast<int>(k))->gameObject();
        } else if (engine::GameObject* original = itemView.get()) {
            cell = engine::Instantiate(original, container);
        }
        if (!cell) break;
        cell->SetActive(true);
        if (auto* view = cell->GetComponent<CharacterPhotoStoreView>())
            view->SetData(shown[k], groupType == RoleResStoreGroupType::Discount, false);
    }
}

void RoleResStoreGroupMoreView::OnSelectRoleEvent(const std::string& roleId) {
    HideCells();
    _roleId = roleId;
    if (RoleResStoreRoleInfo* info = roleInfo.get()) info->ShowRole(roleId);
    // Only the whole catalogue is fetched again, from the list the store cached at its last
    // refresh; other groups keep the list given to SetData and are just filtered anew.
    if (groupType == RoleResStoreGroupType::ALL) items_ = Cache::Shop_temp_data::groupedPhotos;
    UpdateItems();
}

}  // namespace game
