/*
 * Fills a carousel cell with one role's item and keeps it subscribed to the snap and unlock
 * events. SetData stores the item before it fills the card, and OnSnap relies on that stored item
 * to tell a filled cell from an empty one. The subscriptions last from Start to OnDestroy, so
 * disabling a cell does not end them.
 */
#include "game/Roles/CharacterMainPageItemView.h"

#include "game/Core/EventManager.h"
#include "game/ImagePacks/CharMainPage.h"
#include "game/Roles/RoleView.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

engine::Task<void> CharacterMainPageItemCellView::SetData(std::shared_ptr<CharacterMainPageItemData> data) {
    _data = std::move(data);
    co_return;
}

engine::Task<void> CharacterMainPageItemView::SetData(std::shared_ptr<CharacterMainPageItemData> data) {
    // A null item leaves the cell with its earlier item, name and card.
    if (!data) co_return;
    _data = data;
    itemData = data;
    _index = data->index;
    gameObject()->SetName("IPGHV_" +
                          data->ImagePackGameDataUnlockInfo.ImagePackGameModel.RoleOrThemeId.value_or(""));
    // The card gets a pointer into the item, which itemData keeps alive until the cell takes
    // another one.
    if (RoleView* card = roleCard.get(); card && data->RoleOrThemeModel)
        card->SetData(&*data->RoleOrThemeModel, "", false, true);
    co_return;
}

void CharacterMainPageItemView::OnSnap(int index) {
    if (!itemData)
        engine::Debug::LogError(
            fmt::format("[CharacterMainPageItemView][OnFocusToUpdateUI] "
                        "itemData为null，无法更新UI，当前索引：{0}，单元格索引：{1}",
                        index, _index));
}

void CharacterMainPageItemView::Start() {
    if (subscribed_) return;
    EventManager::OnSnapEvent.Subscribe(engine::Bind<&CharacterMainPageItemView::OnSnap>(this));
    EventManager::OnImgPackUnlockEvent.Subscribe(
        engine::Bind<&CharacterMainPageItemView::OnUpdateUnlockDetail>(this));
    subscribed_ = true;
}

void CharacterMainPageItemView::OnDestroy() {
    if (!subscribed_) return;
    EventManager::OnSnapEvent.Unsubscribe(engine::Bind<&CharacterMainPageItemView::OnSnap>(this));
    EventManager::OnImgPackUnlockEvent.Unsubscribe(
        engine::Bind<&CharacterMainPageItemView::OnUpdateUnlockDetail>(this));
    subscribed_ = false;
}

}  // namespace game
