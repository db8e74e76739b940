#include "game/Gifts/GameLevelManager.h"

#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"

#include "engine/log/Debug.h"

#include <exception>

namespace game {

const std::vector<GameLevel>& GameLevelManager::GameLevels() {
    if (_gameLevels) return *_gameLevels;
    try {
        const std::shared_ptr<game::GameLevels>& data = AppConfig::Data().LevelConfig.Data();
        if (data && data->gameLevel) {
            // Shares ownership of the whole loaded file while pointing at the list inside it.
            // Nothing is copied, and the pointers handed out stay valid as long as the cache holds
            // on.
            _gameLevels = std::shared_ptr<const std::vector<GameLevel>>(data, &*data->gameLevel);
        } else {
            // The empty list is cached like a real one, so a file that arrives later is not picked
            // up until a reset.
            _gameLevels = std::make_shared<const std::vector<GameLevel>>();
        }
        // Logged at most once per fill, since later calls return at the top.
        if (_gameLevels->empty()) engine::Debug::LogWarning("游戏关卡配置数据为空，请检查配置文件");
    } catch (const std::exception& e) {
        // Not expected; should it happen, the level list stays empty rather than unset.
        engine::Debug::LogError(std::string("加载游戏关卡配置失败：") + e.what() + "\n" +
                                engine::DescribeException(std::current_exception()));
        _gameLevels = std::make_shared<const std::vector<GameLevel>>();
    }
    return *_gameLevels;
}

const UnLimited& GameLevelManager::GetUnLimited() {
    if (_unLimited) return *_unLimited;
    try {
        const std::shared_ptr<game::GameLevels>& data = AppConfig::Data().LevelConfig.Data();
        if (data && data->unLimited) {
            _unLimited = std::shared_ptr<const UnLimited>(data, &*data->unLimited);
        } else {
            _unLimited = std::make_shared<const UnLimited>();
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("加载无限道具配置失败：") + e.what() + "\n" +
                                engine::DescribeException(std::current_exception()));
        _unLimited = std::make_shared<const UnLimited>();
    }
    return *_unLimited;
}

const GameLevel* GameLevelManager::GetMainLevels(int level) {
    for (const GameLevel& main : GameLevels()) {
        if (main.mainLevelId == level) return &main;
    }
    return nullptr;
}

const GameLevel* GameLevelManager::GetSubLevels(int level) {
    return GetMainLevels(level);
}

const SubLevel* GameLevelManager::GetSubLevel(int mainLevel, int subLevel) {
    const GameLevel* main = GetMainLevels(mainLevel);
    if (!main || !main->subLevel) return nullptr;
    for (const SubLevel& sub : *main->subLevel) {
        // Matches by id, not by position: with ids 3, 1, 2 listed, asking for 1 gives the second
        // entry.
        if (sub.levelId == subLevel) return &sub;
    }
    return nullptr;
}

}  // namespace game
