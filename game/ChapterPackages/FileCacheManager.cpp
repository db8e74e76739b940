#include "game/ChapterPackages/FileCacheManager.h"

#include "engine/core/Application.h"
#include "engine/log/Debug.h"

#include <filesystem>
#include <system_error>

namespace game {

void FileCacheManager::Initialize() {
    if (initialized_) return;
    std::filesystem::path folder =
        std::filesystem::path(engine::Application::temporaryCachePath()) / CacheFolderName;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        engine::Debug::LogError("[FileCacheManager] Cannot create " + folder.string() + ": " + ec.message());
    cacheDirectory_ = folder.string();
    initialized_ = true;
    engine::Debug::Log("[FileCacheManager]缓存管理器初始化完成，目录: " + cacheDirectory_);
}

}  // namespace game
