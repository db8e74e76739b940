/*
 * Sorts the photo catalogue into the store's groups and hands each group view its list.
 * UpdateGroups does all of it in one pass whose order matters: the saved discount selection is
 * matched or drawn anew first, its photos are then taken out of the ordinary ones, and only after
 * that are the ordinary ones split into pages. The lists share the same photo records. SetData
 * only stores the role, so it has to be called before the opening that should use it.
 */
#include "game/Roles/RoleResStoreView.h"

#include "game/Core/Cache.h"
#include "game/Core/EventManager.h"
#include "game/Core/PlayerGameData.h"
#include "game/Core/UserGameDataController.h"
#include "game/Core/Utils.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Roles/RoleResStoreRoleInfo.h"
#include "game/UI/Layers/Pages.h"

#include "engine/core/GameObject.h"
#include "engine/json/DateTime.h"

#include <algorithm>

namespace game {

namespace {

// A photo without unlock details counts as None, so it is neither for sale nor in the VIP or event
// group.
UnlockType TypeOf(const CharacterPhoto& photo) {
    return photo.UnlockDetail ? photo.UnlockDetail->UnlockType : UnlockType::None;
}

bool ForSale(const CharacterPhoto& photo) {
    const UnlockType type = TypeOf(photo);
    return type == UnlockType::Coin || type == UnlockType::Gem || type == UnlockType::RoleShard;
}

}  // namespace

void RoleResStoreView::OnEnable() {
    // The layer manager builds its screens active and hides them; only a real opening refreshes (and
    // so draws the day's discounts).
    Pages* pages = Pages::Instance();
    // The subscription below does not depend on this check, so it is also made when the screen is
    // enabled without being open.
    if (pages && pages->IsOpened(gameObject())) UpdateGroups();
    if (!subscribed_) {
        EventManager::OnSelectRoleEvent.Subscribe(engine::Bind<&RoleResStoreView::OnSelectRoleEvent>(this));
        subscribed_ = true;
    }
}

void RoleResStoreView::OnDisable() {
    if (!subscribed_) return;
    EventManager::OnSelectRoleEvent.Unsubscribe(engine::Bind<&RoleResStoreView::OnSelectRoleEvent>(this));
    subscribed_ = false;
}

void RoleResStoreView::OnSelectRoleEvent(std::string id) {
    if (RoleResStoreRoleInfo* info = roleInfo.get()) info->ShowRole(id);
}

SharedPhotos RoleResStoreView::DiscountCandidates(const SharedPhotos& normal) {
    SharedPhotos candidates;
    // Entries must not be null. An owned photo or one with a discount of 0 is left out, so the
    // result can hold fewer photos than the selection has room for, or none.
    for (const auto& photo : normal)
        if (!photo->IsOwned && photo->photoData && photo->photoData->Discount > 0)
            candidates.push_back(photo);
    return candidates;
}

void RoleResStoreView::UpdateGroups() {
    if (RoleResStoreRoleInfo* info = roleInfo.get()) info->ShowRole(roleId);

    SharedPhotos all;
    for (CharacterPhoto& photo : ImagePackGameController::GetUserCharacterPhotoList())
        all.push_back(std::make_shared<CharacterPhoto>(std::move(photo)));
    // Copies the pointers, not the photos; the list screen reads this when it shows the whole
    // catalogue.
    Cache::Shop_temp_data::groupedPhotos = all;

    std::shared_ptr<PlayerGameData> data = UserGameDataController::GetUserGameData();
    discountPhotos_.clear();
    normalPhotos.clear();
    for (const auto& photo : all) {
        // Without photo data there is no photo id to compare with the saved keys.
        if (!photo->photoData) continue;
        if (data) {
            // The saved selection holds only keys, so it is turned back into photos of this
            // refresh; both role and photo id must match.
            const bool selected =
                std::any_of(data->groupedDiscountPhotoKeys.begin(), data->groupedDiscountPhotoKeys.end(),
                            [&](const DiscountPhotoKey& key) {
                                return key.RoleId == photo->RoleId &&
                                       key.CharacterPhotoId == photo->photoData->CharacterPhotoId;
                            });
            if (selected) discountPhotos_.push_back(photo);
        }
        if (ForSale(*photo)) normalPhotos.push_back(photo);
    }

    // The selection lasts from the local day it was drawn until the first opening after the next local
    // midnight; the device's clock decides, not the server's.
    const bool expired = !data || engine::DateTime::Now() >= data->discountRefreshTime.AddDays(1);
    // An empty selection is drawn again even on the same day, for instance when no saved key
    // matches a photo any more. The result is saved even if there were no candidates.
    if (discountPhotos_.empty() || expired) {
        discountPhotos_ =
            Utils::ListHelper::RandomTakeKeepOrder(DiscountCandidates(normalPhotos), kDiscountCount);
        std::vector<CharacterPhoto> chosen;
        for (const auto& photo : discountPhotos_) chosen.push_back(*photo);
        UserGameDataController::SetCurrentDiscountPhotos(chosen);
    }
    // Keeps a discounted photo from appearing on an ordinary page as well. This has to follow the
    // draw, which takes its candidates from normalPhotos. Comparing pointers is enough because
    // both lists hold the same record for a photo.
    normalPhotos.erase(std::remove_if(normalPhotos.begin(), normalPhotos.end(),
                                      [this](const std::shared_ptr<CharacterPhoto>& photo) {
                                          return std::find(discountPhotos_.begin(), discountPhotos_.end(),
                                                           photo) != discountPhotos_.end();
                                      }),
                       normalPhotos.end());

    vipPhotos.clear();
    bizEventPhotos.clear();
    for (const auto& photo : all) {
        const UnlockType type = TypeOf(*photo);
        if (type == UnlockType::VIP) vipPhotos.push_back(photo);
        if (type == UnlockType::BizEventManual || type == UnlockType::BizEventComplete)
            bizEventPhotos.push_back(photo);
    }

    // Ordinary groups take pages in the order of characterPhotosView. With 10 photos, the first
    // three get starts 0, 4 and 8; a fourth compares 10 with 12 and is hidden.
    int pageStart = 0;
    for (const engine::Ref<RoleResStoreGroupView>& ref : characterPhotosView) {
        RoleResStoreGroupView* group = ref.get();
        if (!group) continue;
        // VIP and event groups vanish when empty, whereas the discount group is given its list
        // even then and so shows its sold-out mark.
        auto showList = [&](const SharedPhotos& list) {
            group->gameObject()->SetActive(!list.empty());
            if (!list.empty()) group->SetData(&list, roleId, false, 0);
        };
        switch (group->groupType) {
            case RoleResStoreGroupType::Discount:
                group->SetData(&discountPhotos_, roleId, true, 0);
                break;
            case RoleResStoreGroupType::VIP:
                showList(vipPhotos);
                break;
            case RoleResStoreGroupType::BizEvent:
                showList(bizEventPhotos);
                break;
            case RoleResStoreGroupType::Normal:
                if (static_cast<int>(normalPhotos.size()) > pageStart) {
                    group->gameObject()->SetActive(true);
                    group->SetData(&normalPhotos, roleId, false, pageStart);
                    pageStart += RoleResStoreGroupView::kPageSize;
                } else {
                    group->gameObject()->SetActive(false);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace game
