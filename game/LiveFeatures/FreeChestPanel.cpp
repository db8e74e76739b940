/*
 * Fills the screen with chest rows each time the layer is enabled, and again when the static
 * callback list is run. Both paths clear the old rows first, because RefreshView only appends. The
 * callback is registered in OnEnable and dropped in OnDisable, so running the list while no panel
 * is enabled does nothing.
 */
#include "game/LiveFeatures/FreeChestPanel.h"

#include "game/LiveFeatures/ChestItem.h"
#include "game/LiveFeatures/UserLocalChestDataManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <exception>

namespace game {

void FreeChestPanel::OnEnable() {
    BaseLayer::OnEnable();
    DestroyItem();
    RefreshView();
    ReceiveButtonRefreshView.clear();
    // The callback captures a Ref and resolves it at call time, so it does nothing once the panel
    // no longer resolves.
    engine::Ref<FreeChestPanel> self = this;
    ReceiveButtonRefreshView.push_back([self] {
        if (FreeChestPanel* panel = self.get()) {
            panel->DestroyItem();
            panel->RefreshView();
        }
    });
}

void FreeChestPanel::OnDisable() {
    DestroyItem();
    ReceiveButtonRefreshView.clear();
    BaseLayer::OnDisable();
}

void FreeChestPanel::RunReceiveButtonRefreshView() {
    // Iterates over a copy, since an action that enables or disables a panel changes the static
    // list and would invalidate the loop.
    const auto actions = ReceiveButtonRefreshView;
    for (const auto& action : actions) {
        try {
            action();
        } catch (...) {
            engine::Debug::LogException(std::current_exception());
        }
    }
}

void FreeChestPanel::DestroyItem() {
    engine::Transform* list = content.get();
    if (!list) return;
    for (int i = list->childCount() - 1; i >= 0; --i) {
        engine::GameObject* row = list->GetChild(i)->gameObject();
        row->SetActive(false);  // gone from the layout at once; destroyed at the frame's end
        engine::Object::Destroy(row);
    }
}

void FreeChestPanel::RefreshView() {
    const std::vector<ChestData> chests = UserLocalChestDataManager::ConfiguredChests();
    UserLocalChestDataManager::InitLocalData();
    bool allDone = false;
    // 0 keeps the stored entries, 2 replaces them with new ones, 1 shows every chest as open and
    // done whatever the entries say, and any other result adds no rows.
    switch (UserLocalChestDataManager::CompareTime()) {
        case 0:
            break;
        case 2:
            UserLocalChestDataManager::DeleteData();
            UserLocalChestDataManager::InitLocalData();
            break;
        case 1:
            allDone = true;
            break;
        default:
            return;
    }
    engine::Transform* list = content.get();
    ChestItem* templ = chestItemTemplate.get();
    if (!list || !templ || !UserLocalChestDataManager::userChestData) return;
    const auto& entries = UserLocalChestDataManager::userChestData->userLocalChestData;
    for (std::size_t i = 0; i < chests.size(); ++i) {
        const ChestData& chest = chests[i];
        // Entries match chests by position, not by id. With three chests and two entries, the
        // third row gets false for both flags unless allDone is set.
        const bool open = allDone || (i < entries.size() && entries[i].isReceive);
        const bool done = allDone || (i < entries.size() && entries[i].isDone);
        ChestItem* row = engine::Instantiate(templ, list);
        row->gameObject()->SetActive(true);
        row->SetVlaue(chest.id, chest.isFree, open, done, chest.reward.value_or(Reward{}));
    }
}

}  // namespace game
