/*
 * Takes the player from a chosen pack to the loading screen. StartAsync runs SelectPack first and
 * EnterAsync only if that succeeds, since EnterAsync takes no pack and relies on the current one
 * in the cache.
 */
#include "game/Level/LevelEntry.h"

#include "game/ChapterPackages/ImgPackageData.h"
#include "game/Core/Cache.h"
#include "game/ImagePacks/ImagePackGameController.h"
#include "game/Level/LoadingScene.h"

#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"

namespace game {

bool LevelEntry::SelectPack(const std::string& packId) {
    bool configured = false;
    ImgPackageData data;
    data.PackageId = packId;
    // The lambda writes to a local by reference and the result is read on the next line, so it has
    // to run before this call returns; if it does not run, the pack counts as unknown.
    ImagePackGameController::HanldeImagePackGame(data, [&](bool known, bool) { configured = known; });
    if (!configured) {
        engine::Debug::LogError("[LevelEntry] No image pack " + packId + " in the configuration");
        return false;
    }
    Cache::UpdateCacheCurrent_ImagePackGameId(packId);
    return true;
}

engine::Task<void> LevelEntry::EnterAsync() {
    Cache::Game_cache::mode = Gamemode::Classicmode;
    engine::Task<void> load =
        engine::SceneManager::LoadSceneAsync(LoadingScene::Name, engine::LoadSceneMode::Single);
    co_await load;
}

engine::Task<void> LevelEntry::StartAsync(const std::string& packId) {
    if (!SelectPack(packId)) {
        engine::Task<void> home =
            engine::SceneManager::LoadSceneAsync("MainScene", engine::LoadSceneMode::Single);
        co_await home;
        co_return;
    }
    engine::Task<void> enter = EnterAsync();
    co_await enter;
}

}  // namespace game
