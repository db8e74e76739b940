#include "game/ChapterPackages/ChapterPackagesManager.h"

#include "game/Config/AppConfig.h"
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

std::optional<SlideTransition> ChapterPackagesManager::GetChapterSlideTransition(const std::string& packageId,
                                                                                 int chapterId, int section) {
    try {
        const std::shared_ptr<ChapterPackagesConfig>& config = AppConfig::Data().ChapterPackagesConfig.Data();
        const MediaPackageConfig* package = nullptr;
        if (config)
            for (const MediaPackageConfig& p : config->Packages)
                if (p.Id && *p.Id == packageId) {
                    package = &p;
                    break;
                }
        if (!package) {
            engine::Debug::LogError("[PackageResource] => 图包不存在: " + packageId);
            return std::nullopt;
        }
        for (const MediaChapterConfig& chapter : package->Chapters) {
            if (chapter.Id != chapterId || !chapter.SlideTransitions) continue;
            auto entry = chapter.SlideTransitions->find(section);
            if (entry != chapter.SlideTransitions->end() && entry->second.Type) return entry->second;
            break;
        }
        return config->Management.SlideTransition;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[PackageResource] => 获取转场特效失败: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace game
