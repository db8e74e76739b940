/*
 * Fills the widgets that present one role or theme, on its profile panel and on the level loading
 * screen. On the profile, SetData stores the role and InitData passes it on to the labels, the
 * rarity skins, the gift cards and the heartbeat bar, then settles the role's badge. The loading
 * screen gets no role handed in: it follows the current pack id to the pack and then to its role,
 * and hides the gifts when that chain breaks. The profile reuses card objects already in its
 * container, while the loading screen destroys its old cards and clones new ones.
 */
#include "game/ImagePacks/RoleOrThemeShowView.h"

#include "game/Config/ConfigurationManager.h"
#include "game/Core/Cache.h"
#include "game/Economy/UserAssetsController.h"
#include "game/Gifts/ElementController.h"
#include "game/Gifts/ElementView3.h"
#include "game/ImagePacks/HeartbeatLevelController.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/LiveFeatures/HongdianKeyController.h"
#include "game/LiveFeatures/HongdianManager.h"
#include "game/Locale/LocaleManager.h"
#include "game/Roles/CharacterDetailView.h"
#include "game/Roles/CharacterRarityView.h"
#include "game/UI/Layers/HomeTabName.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace game {

namespace {
// Lets callers pass label references that may be unset; such a label is skipped.
void Set(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}
// A missing or empty key gives an empty string, so the label is cleared instead of keeping the
// previous role's text.
std::string Localised(const std::optional<std::string>& key) {
    return key && !key->empty() ? LocaleManager::Text(*key) : std::string();
}
}  // namespace

// ---- profile ----------------------------------------------------------------------------------------------

void RoleOrThemeShowView::OnEnable() {
    // Without a configuration manager the captions fall back to "Level" and "Description". The
    // variant changes the two captions only; InitData fills the values beside them the same way in
    // both cases.
    const ConfigurationManager* config = ConfigurationManager::Existing();
    const bool variantB = config && config->GetISB();
    Set(ageKeyText.get(), LocaleManager::Text(variantB ? "Age" : "Level"));
    Set(descKeyText.get(), LocaleManager::Text(variantB ? "Job" : "Description"));
}

// The role is stored by value, so the caller's object need not outlive this view.
void RoleOrThemeShowView::SetData(const RoleOrThemeModel& role) {
    roleOrTheme = role;
    InitData();
}

// Does nothing until SetData has supplied a role.
void RoleOrThemeShowView::InitData() {
    if (!roleOrTheme) return;
    const RoleOrThemeModel& role = *roleOrTheme;
    Set(nameText.get(), Localised(role.NameLangKey));
    Set(ageText.get(), Localised(role.Birthday));
    Set(detailDescText.get(), Localised(role.SimpleDescLangKey));
    Set(raityText.get(), std::string(engine::json::EnumName(role.Rarity)));
    if (CharacterRarityView* rarity = characterRarityView.get()) rarity->SetSkin(role.Rarity);
    if (CharacterDetailView* detail = characterDetailView.get()) detail->SetSkin(role.Rarity);
    if (RoleOrThemeElementsShowView* gifts = roleOrThemeElementsShowView.get()) gifts->InitData(role);
    const std::string id = role.Id.value_or("");
    if (RoleOrThemeHeartBeatLevelShowView* heart = heartBeatLevelShowView.get()) heart->InitData(id);
    // The home tab's badge counts new roles: only a role that still counted as new lowers it, so
    // reopening a seen role leaves the badge of the others alone.
    HongdianManager& dots = HongdianManager::Instance();
    // A role without a badge key ends up with an empty one, which skips both decreases below.
    const std::string key = HongdianKeyController::GetRoleOrThemeKey(id).value_or("");
    if (!key.empty() && dots.GetHongdianCount(key) > 0) {
        dots.DecreaseHongdian(key, 1);
        dots.DecreaseHongdian(engine::json::EnumName(HomeTabName::Roles), 1);
    }
}

// Card i belongs to position i of CardGroupId. With 3 child cards, 5 ids show the first 3 gifts,
// and 2 ids leave the third card hidden.
void RoleOrThemeElementsShowView::InitData(const RoleOrThemeModel& role) {
    engine::Transform* container = roleElementViewContainer.get();
    if (!container) return;
    // Everything is hidden first, so cards of the previous role cannot stay visible when the new
    // one has fewer gifts or none.
    for (int i = 0; i < container->childCount(); ++i) container->GetChild(i)->gameObject()->SetActive(false);
    if (!role.CardGroupId) return;
    const std::vector<int>& ids = *role.CardGroupId;
    for (size_t i = 0; i < ids.size() && static_cast<int>(i) < container->childCount(); ++i) {
        engine::GameObject* child = container->GetChild(static_cast<int>(i))->gameObject();
        auto* card = child->GetComponent<ElementView3>();
        std::optional<ElementModelInPanel> detail = ElementController::GetElementDetail(ids[i], false);
        // An unknown id leaves its own card hidden and the later gifts keep their places: if the
        // second of three ids is unknown, cards 0 and 2 are shown.
        if (!detail) {
            engine::Debug::LogError(fmt::format("元素数据未找到，ID: {0}", ids[i]));
            continue;
        }
        child->SetActive(true);
        if (card) card->SetElementData(detail, true).Forget();
    }
}

// ---- loading screen ---------------------------------------------------------------------------------------

void RoleOrThemeShowViewLoadingScene::HideGifts() {
    // Switches off the gift view's whole object; InitData switches it on again once there are
    // gifts to show.
    if (RoleOrThemeElementsShowViewLoadingScene* gifts = roleOrThemeElementsShowViewLoadingScene.get())
        gifts->gameObject()->SetActive(false);
}

void RoleOrThemeShowViewLoadingScene::InitData() {
    // Guide mode shows no gifts and returns before the current pack id is read.
    if (Cache::Game_cache::mode == Gamemode::Guide) {
        HideGifts();
        return;
    }
    const std::string packId = Cache::Game_cache::current_ImagePackGameId.value_or("");
    engine::Debug::Log("RoleOrThemeShowViewLoadingScene: currentImagePackGameId = " + packId);
    const ImagePackGameModel* pack = ImagePackGameController::GetImagePackGameConfig(packId);
    if (!pack) {
        engine::Debug::LogError("ImagePackGame not found: " + packId);
        HideGifts();
        return;
    }
    const std::string roleId = pack->RoleOrThemeId.value_or("");
    const RoleOrThemeModel* role = ImagePackGameController::GetRoleOrTheme(roleId);
    if (!role) {
        engine::Debug::LogError("RoleOrTheme not found: " + roleId);
        HideGifts();
        return;
    }
    // A missing list and an empty one both count as 0, so CardGroupId is known to hold a value
    // when it is dereferenced further down.
    const int count = role->CardGroupId ? static_cast<int>(role->CardGroupId->size()) : 0;
    engine::Debug::Log(
        fmt::format("RoleOrThemeShowViewLoadingScene: imagePackGame found, CardGroupId count = {0}", count));
    if (count == 0) {
        engine::Debug::LogWarning(
            "RoleOrThemeShowViewLoadingScene: CardGroupId is null or empty for ImagePackGame " + packId);
        HideGifts();
        return;
    }
    if (RoleOrThemeElementsShowViewLoadingScene* gifts = roleOrThemeElementsShowViewLoadingScene.get()) {
        // An earlier call may have hidden the object, so it is activated before the cards are
        // built.
        gifts->gameObject()->SetActive(true);
        gifts->InitData(*role->CardGroupId);
    }
}

void RoleOrThemeElementsShowViewLoadingScene::InitData(const std::vector<int>& elementIds) {
    engine::Transform* container = elementItemsContainer.get();
    if (!container) return;
    // Walking from the last child down keeps the remaining indices right whether a destroyed child
    // leaves the container at once or later. All children go, so the template has to live outside
    // this container.
    for (int i = container->childCount() - 1; i >= 0; --i)
        engine::Object::Destroy(container->GetChild(i)->gameObject());
    if (elementIds.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    engine::GameObject* prototype = elementTemplate.get();
    if (!prototype) return;
    for (int id : elementIds) {
        std::optional<ElementModelInPanel> detail = ElementController::GetElementDetail(id, false);
        // An unknown id creates no card here, so the remaining cards follow each other without a
        // gap.
        if (!detail) {
            engine::Debug::LogError(fmt::format("元素数据未找到，ID: {0}", id));
            continue;
        }
        engine::GameObject* card = engine::Instantiate(prototype, container);
        card->SetName(fmt::format("Element_{0}", id));
        // Activated explicitly, so the card shows even when the template itself is kept inactive.
        card->SetActive(true);
        if (auto* view = card->GetComponent<ElementView3>()) view->SetElementData(detail, true).Forget();
    }
}

// ---- shards and heartbeat ---------------------------------------------------------------------------------

void RoleOrThemeShardsShowView::InitData() {
    // The count is read afresh on each call, and OnEnable makes that call whenever the view is
    // enabled.
    Set(countText.get(), std::to_string(UserAssetsController::GetUserAssetsRoleShardsDatas("").shardsCount));
}

// Both values become floats before the division: 30 of 120 gives 0.25, where integer division
// would give 0. The result is not clamped here, so 150 of 100 gives 1.5.
float RoleOrThemeHeartBeatLevelShowView::Fill(int experience, int need) {
    return need > 0 ? static_cast<float>(experience) / static_cast<float>(need) : 0.0f;
}

void RoleOrThemeHeartBeatLevelShowView::InitData(const std::string& roleOrThemeId) {
    // For an unknown role the level, intimacy and bar are left as they were.
    if (!ImagePackGameController::GetRoleOrTheme(roleOrThemeId)) {
        engine::Debug::LogError("RoleOrTheme not found: " + roleOrThemeId);
        return;
    }
    const HeartbeatLevel level = HeartbeatLevelController::GetCurrentLevelAndExp(roleOrThemeId);
    Set(levelText.get(), std::to_string(level.level));
    Set(intimacyLevelText.get(), std::string(engine::json::EnumName(level.intimacy)));
    if (engine::Image* fill = fillImage.get()) fill->SetFillAmount(Fill(level.expInLevel, level.needOfLevel));
}

}  // namespace game
