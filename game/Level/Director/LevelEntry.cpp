#include "game/Level/Director/LevelEntry.h"

#include "game/ChapterPackages/ImgPackageData.h"
#include "game/Core/Cache.h"
#include "game/Gifts/UnlockDetail.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/Loading/LoadingScene.h"

#include "engine/core/SceneManager.h"
#include "engine/json/JsonRecord.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <memory>

namespace game {

namespace {

LevelEntry::Selection lastStart = LevelEntry::Selection::Selected;

// The rule that keeps the pack from the player, for the refusal line.
std::string LockReason(const std::string& packId) {
    const std::shared_ptr<UnlockDetail> rule =
        ImagePackGameController::GetRoleOrThemeImagePackGameUnlockConfig(packId);
    if (!rule) return "its role or rule is not configured";
    return fmt::format("rule {0}: {1} {2}, now {3}", rule->Id, engine::EnumName(rule->UnlockType),
                       rule->Value, rule->CurrentValue);
}

}  // namespace

LevelEntry::Selection LevelEntry::Select(const std::string& packId) {
    bool configured = false;
    ImgPackageData data;
    data.PackageId = packId;
    ImagePackGameController::HanldeImagePackGame(data, [&](bool known, bool) { configured = known; });
    if (!configured) {
        engine::Debug::LogError("[LevelEntry] No image pack " + packId + " in the configuration");
        return Selection::Unknown;
    }
    // The level's stars are saved to the record and its end is read from it.
    if (!ImagePackGameController::GetUserImagePackGameConfig(packId)) {
        engine::Debug::LogError("[LevelEntry] Image pack " + packId + " is locked for this player (" +
                                LockReason(packId) + ")");
        return Selection::Locked;
    }
    if (ImagePackGameController::IsLevelComplete(packId)) {
        engine::Debug::LogError("[LevelEntry] Image pack " + packId +
                                " is complete: no chapter left to play");
        return Selection::Complete;
    }
    Cache::UpdateCacheCurrent_ImagePackGameId(packId);
    return Selection::Selected;
}

engine::Task<void> LevelEntry::EnterAsync() {
    Cache::Game_cache::mode = Gamemode::Classicmode;
    engine::Task<void> load =
        engine::SceneManager::LoadSceneAsync(LoadingScene::Name, engine::LoadSceneMode::Single);
    co_await load;
}

engine::Task<void> LevelEntry::StartAsync(const std::string& packId) {
    lastStart = Select(packId);
    if (lastStart != Selection::Selected) {
        engine::Task<void> home =
            engine::SceneManager::LoadSceneAsync("MainScene", engine::LoadSceneMode::Single);
        co_await home;
        co_return;
    }
    engine::Task<void> enter = EnterAsync();
    co_await enter;
}

engine::Task<void> LevelEntry::EnterChallengeAsync() {
    Cache::Game_cache::mode = Gamemode::BlackHolemode;
    Cache::sceneName = "GameScene";
    engine::Debug::Log("[LevelEntry] Entering the black-hole challenge");
    engine::Task<void> load =
        engine::SceneManager::LoadSceneAsync(LoadingScene::Name, engine::LoadSceneMode::Single);
    co_await load;
}

std::optional<std::string> LevelEntry::StartButtonPack() {
    std::vector<ImagePackGameDataUnlockInfo> packs =
        ImagePackGameController::GetAllRoleOrThemeMainConfigsOrderByUnlock(false);
    std::erase_if(packs,
                  [](const ImagePackGameDataUnlockInfo& p) { return p.ImagePackGameModel.Id == "Guide"; });
    if (packs.empty()) return std::nullopt;
    const ImagePackGameDataUnlockInfo* pick = &packs.front();
    for (const ImagePackGameDataUnlockInfo& pack : packs)
        if (pack.UnlockSortIndex == 0) {
            pick = &pack;
            break;
        }
    return pick->ImagePackGameModel.Id;
}

engine::Task<void> LevelEntry::StartChallengeAsync(std::optional<std::string> packId) {
    if (!packId) packId = StartButtonPack();
    lastStart = packId ? Select(*packId) : Selection::Unknown;
    if (lastStart != Selection::Selected) {
        engine::Task<void> home =
            engine::SceneManager::LoadSceneAsync("MainScene", engine::LoadSceneMode::Single);
        co_await home;
        co_return;
    }
    engine::Task<void> enter = EnterChallengeAsync();
    co_await enter;
}

LevelEntry::Selection LevelEntry::LastStart() {
    return lastStart;
}

}  // namespace game
