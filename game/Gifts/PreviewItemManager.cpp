/*
 * Builds preview rigs under one container and hands them out by string key from the unitPreviews
 * map. Start can fill the map ahead, one gift stage at a time; CreateItemPreview adds rigs on
 * request, and ReturnItemPreview switches a rig off but leaves it in the map for reuse. An entry's
 * reference can go empty when its rig is destroyed, so lookups test the reference as well as the
 * key.
 */
#include "game/Gifts/PreviewItemManager.h"

#include "game/Common/TransformExtensions.h"
#include "game/Gifts/ElementManager.h"
#include "game/Level/Gifts/GiftAddressableManager.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

namespace game {

namespace {

// Far below the scenes, in a row.
constexpr glm::vec3 kFirstRig{0, -1000, 0};

}  // namespace

void PreviewItemManager::Awake() {
    MonoSingleton::Awake();
    if (IsDuplicate()) return;
    // A container set beforehand wins, then a child named [Previews]; a new object is made only
    // when both are missing.
    if (!container) {
        engine::Transform* found = transform()->Find("[Previews]");
        container = found ? found : engine::GameObject::Create("[Previews]", transform())->transform();
    }
}

void PreviewItemManager::Start() {
    if (IsDuplicate()) return;
    _initialization = InitializeAsync();
    _initialization.BindTo(this).Forget();
}

void PreviewItemManager::OnDestroy() {
    unitPreviews.clear();
}

engine::Task<void> PreviewItemManager::InitializeAsync() {
    elementModels = ElementManager::Instance().LoadElementData(true);
    for (const ElementModel& gift : elementModels)
        engine::Debug::Log(fmt::format("Element ID: {0}, Status: {1}", gift.Id, gift.Status));
    // Rigs, map and counter are reset together: keys left in the map would make the loop below
    // skip gifts whose rigs are gone.
    if (engine::Transform* parent = container.get()) DestroyAllChildren(parent);
    unitPreviews.clear();
    _rigsMade = 0;
    if (!preloadAll) co_return;

    // The loop suspends at its awaits, so it walks a copy that a change to elementModels cannot
    // invalidate.
    std::vector<ElementModel> gifts = elementModels;
    for (const ElementModel& gift : gifts) {
        for (int stage = 0; stage < MAX_LEVEL_STAGE; ++stage) {
            const std::string key = fmt::format("{0}_{1}", gift.Id, stage);
            // A gift listed twice keeps the rigs of its first entry.
            if (unitPreviews.count(key)) continue;
            UnitPreview* rig = NewRig();
            if (!rig) co_return;
            // The rig may be destroyed while the asset loads. The reference is read again after
            // the await, where a raw pointer could dangle; a lost rig gets no map entry.
            engine::Ref<UnitPreview> held(rig);
            auto find = GiftAddressableManager::Instance()->FindSOObj(gift.Id);
            std::shared_ptr<engine::ContentTemplate> asset = co_await find;
            UnitPreview* live = held.get();
            if (!live) continue;
            if (asset) live->CreatePreviewTargetItem(*asset, fmt::format("N{0}_{1}", gift.Id, stage));
            unitPreviews[key] = live;
            live->gameObject()->SetName(fmt::format("Element_{0}_LevelStage_{1}", gift.Id, stage));
            live->gameObject()->SetActive(false);
            // Yields after each rig so that the preload is spread over frames.
            co_await engine::NextFrame();
        }
    }
    engine::Debug::Log(
        fmt::format("[PreviewItemManager] Initialized with {0} previews", unitPreviews.size()));
}

UnitPreview* PreviewItemManager::NewRig() {
    engine::GameObject* go = engine::Templates::Instantiate(UnitPreviewPrefab, container.get());
    UnitPreview* rig = go ? go->GetComponent<UnitPreview>() : nullptr;
    if (!rig) {
        engine::Debug::LogError("[PreviewItemManager] The rig template '" + UnitPreviewPrefab +
                                "' builds no UnitPreview.");
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    // The counter moves on only for a rig that was built, so failures leave no gap: the first
    // stands at kFirstRig, the third 2 * kRigSpacing further along x.
    go->transform()->SetPosition(kFirstRig + glm::vec3(kRigSpacing * static_cast<float>(_rigsMade++), 0, 0));
    return rig;
}

UnitPreview* PreviewItemManager::CreateItemPreview(const std::string& key,
                                                   const engine::ContentTemplate* asset) {
    // For a live entry the asset argument is ignored and the existing rig is switched on; an entry
    // whose rig is gone is replaced below.
    if (auto it = unitPreviews.find(key); it != unitPreviews.end() && it->second) {
        engine::Debug::LogWarning("[PreviewItemManager] Preview for key: " + key +
                                  " already exists. Returning existing preview.");
        it->second->gameObject()->SetActive(true);
        return it->second.get();
    }
    UnitPreview* rig = NewRig();
    if (!rig) return nullptr;
    rig->gameObject()->SetActive(false);
    if (asset) rig->CreatePreviewTargetItem(*asset, key);
    unitPreviews[key] = rig;
    rig->gameObject()->SetName("Element_Preview_" + key);
    rig->gameObject()->SetActive(true);
    engine::Debug::Log("[PreviewItemManager] Created new preview for key: " + key);
    return rig;
}

// Leaves the active state alone, so a preloaded or returned rig comes back still switched off.
UnitPreview* PreviewItemManager::GetItemPreviewByKey(const std::string& key) {
    engine::Debug::Log("[PreviewItemManager] GetItemPreviewByKey with key: " + key);
    if (auto it = unitPreviews.find(key); it != unitPreviews.end() && it->second) return it->second.get();
    engine::Debug::LogWarning("[PreviewItemManager] No preview found for key: " + key);
    return nullptr;
}

void PreviewItemManager::ReturnItemPreview(const std::string& key) {
    auto it = unitPreviews.find(key);
    UnitPreview* rig = it == unitPreviews.end() ? nullptr : it->second.get();
    if (!rig) {
        engine::Debug::LogWarning("[PreviewItemManager] No preview to return for key: " + key);
        return;
    }
    rig->CancelPreviewOutputTarget();
    rig->gameObject()->SetActive(false);
    engine::Debug::Log("[PreviewItemManager] Returned preview for key: " + key);
}

}  // namespace game
