#include "game/ChapterPackages/ChapterPackagesManager.h"

#include "game/Config/ConfigurationManager.h"

#include "engine/log/Debug.h"

namespace game {

engine::Task<bool> ChapterPackagesManager::LoadOnBootAsync(ProgressSink onProgress) {
    if (onProgress) onProgress(0.2f, ReadingMessage);
    const auto& config = ConfigurationManager::Instance()->DataStore().ChapterPackagesConfig.Data();
    packageCount_ = config ? config->Packages.size() : 0;
    engine::Debug::Log("[ChapterPackagesManager] " + std::to_string(packageCount_) + " chapter packages");
    if (onProgress) onProgress(1.0f, DoneMessage);
    co_return true;
}

}  // namespace game
