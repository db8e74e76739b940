/*
 * Draws one group of the store from a list handed in by the store screen. SetData stores the list
 * and its page start, then fills the cells and the title; an empty list shows the sold-out mark
 * instead. The discount badge runs apart from the cells: SetData starts its timer, Update advances
 * it and OnDisable stops it. The more button passes the full list, not just the visible page, to
 * the list screen.
 */
#include "game/Roles/RoleResStoreGroupView.h"

#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterPhotoStoreView.h"
#include "game/Roles/RoleResStoreGroupMoreView.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

std::string RoleResStoreGroupView::GroupTitle(RoleResStoreGroupType type, int startIndex) {
    switch (type) {
        case RoleResStoreGroupType::Discount:
            return LocaleManager::Text("DiscountGroup");
        case RoleResStoreGroupType::VIP:
            return LocaleManager::Text("VIPGroup");
        case RoleResStoreGroupType::BizEvent:
            return LocaleManager::Text("BizEventGroup");
        case RoleResStoreGroupType::Normal: {
            const std::string text = LocaleManager::Text("NormalGroup");
            // The pattern comes from the locale text, so it is only checked at run time; if it is
            // malformed, the title falls back to the raw text. A start index of 4 gives page 4 / 4
            // + 1 = 2.
            try {
                return fmt::format(fmt::runtime(text), startIndex / kPageSize + 1);
            } catch (const fmt::format_error&) {
                return text;
            }
        }
        case RoleResStoreGroupType::ALL:
            return LocaleManager::Text("ALLGroup");
    }
    return {};
}

void RoleResStoreGroupView::Start() {
    // SetData calls this as well as the engine, because data can arrive before the engine's own
    // Start; without the guard the button would get its listener twice and open the list screen
    // twice per click.
    if (wired_) return;
    wired_ = true;
    if (engine::Button* more = moreButton.get())
        more->onClick().AddListener(engine::Bind<&RoleResStoreGroupView::MoreButtonClick>(this));
}

void RoleResStoreGroupView::SetData(const SharedPhotos* items, const std::string& roleId, bool isDiscount,
                                    int startIndex) {
    Start();
    UpdateDiscountIcon();
    if (!items || items->empty()) {
        if (engine::Transform* container = itemContainer.get())
            for (int i = 0; i < container->childCount(); ++i)
                container->GetChild(i)->gameObject()->SetActive(false);
        if (engine::GameObject* mark = soldOut.get()) mark->SetActive(true);
        return;
    }
    _startIndex = startIndex;
    if (engine::GameObject* mark = soldOut.get()) mark->SetActive(false);
    _isDiscount = isDiscount;
    items_ = *items;
    _roleId = roleId;
    UpdateItems();
    GroupNameTextUpdate();
}

void RoleResStoreGroupView::UpdateItems() {
    engine::Transform* container = itemContainer.get();
    if (!container) return;
    for (int i = 0; i < container->childCount(); ++i) container->GetChild(i)->gameObject()->SetActive(false);
    SharedPhotos shown;
    for (const auto& photo : items_)
        if (photo && (_roleId.empty() || photo->RoleId == _roleId)) shown.push_back(photo);
    // The start index counts within the photos left after the role filter, not within items_. With
    // 6 matching photos and a start of 4, only photos 4 and 5 get cells; the other cells stay
    // hidden from the loop above.
    for (int k = 0; k < kPageSize && _startIndex + k < static_cast<int>(shown.size()); ++k) {
        engine::GameObject* cell = nullptr;
        if (k < container->childCount()) {
            cell = container->GetChild(k)->gameObject();
            cell->SetActive(true);
        } else if (engine::GameObject* original = itemView.get()) {
            cell = engine::Instantiate(original, container);
            cell->SetActive(true);
        }
        if (!cell) break;
        if (auto* view = cell->GetComponent<CharacterPhotoStoreView>())
            view->SetData(shown[_startIndex + k], _isDiscount, false);
    }
}

void RoleResStoreGroupView::GroupNameTextUpdate() {
    if (engine::Text* title = groupNameText.get()) title->SetText(GroupTitle(groupType, _startIndex));
}

void RoleResStoreGroupView::UpdateDiscountIcon() {
    if (!discountIcon.get() || discountImages.empty()) return;
    // The first sprite is set right away, so the badge does not wait a full period before it shows
    // something. Each SetData call therefore also moves the badge on by one sprite.
    SetDiscountIcon();
    badgeRunning_ = true;
    badgeElapsed_ = 0;
}

void RoleResStoreGroupView::Update() {
    if (!badgeRunning_) return;
    badgeElapsed_ += engine::Time::deltaTime();
    // A loop rather than a single step, so a long frame catches up and the remainder is kept: 7 s
    // elapsed advances two sprites and leaves 1 s.
    while (badgeElapsed_ >= kBadgeSeconds) {
        badgeElapsed_ -= kBadgeSeconds;
        SetDiscountIcon();
    }
}

void RoleResStoreGroupView::SetDiscountIcon() {
    if (discountImages.empty()) return;
    // index names the next sprite to show and is wrapped again after use; this check covers a
    // sprite list that has become shorter since the last step.
    if (index >= static_cast<int>(discountImages.size())) index = 0;
    if (engine::Image* icon = discountIcon.get()) icon->SetSprite(discountImages[index]);
    if (++index >= static_cast<int>(discountImages.size())) index = 0;
}

void RoleResStoreGroupView::MoreButtonClick() {
    Pages* pages = Pages::Instance();
    if (!pages) return;
    // Copies are captured instead of this, so the callback does not depend on this view still
    // existing or on its list staying unchanged until the screen is ready. The photos themselves
    // stay shared, as only the pointers are copied.
    const SharedPhotos list = items_;
    const RoleResStoreGroupType type = groupType;
    const std::string role = _roleId;
    pages->Open(
        LAYERS::RoleResStoreGroupMore, true, false, {}, [list, type, role](engine::Transform* screen) {
            if (auto* view =
                    screen ? screen->gameObject()->GetComponentInChildren<RoleResStoreGroupMoreView>(true)
                           : nullptr)
                view->SetData(&list, type, role);
        });
}

}  // namespace game
