// ChapterPackagesManager, what changes what the player owns: the preload packages at boot, unlocking a
// package, unlocking a chapter item with every earlier locked one (each downloaded in turn) and
// completing a chapter.
#include "game/ChapterPackages/ChapterPackagesManager.h"

#include "engine/async/Async.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

namespace game {

namespace {

constexpr const char* kPrefix = "[PackageResource] => ";

// A listener's failure is its own: the unlock goes on.
template <class... Args>
void RaiseGuarded(const engine::Event<Args...>& event, Args... args) {
    try {
        event.Raise(args...);
    } catch (...) {
        engine::Debug::LogException(std::current_exception());
    }
}

}  // namespace

// The first work of a package unlocked at boot, shared between the waiting boot and the work itself.
struct ChapterPackagesManager::UnlockWait {
    bool done = false;
    // The boot stopped waiting: the work saves what it changed once it ends.
    bool gaveUp = false;
};

engine::Task<void> ChapterPackagesManager::UnlockPreloadPackages(ProgressSink onProgress) {
    const std::vector<std::string> ids =
        _config ? _config->Management.PreloadPackageIds : std::vector<std::string>{};
    const int n = static_cast<int>(ids.size());
    int counted = 0;
    for (const std::string& id : ids) {
        if (!CheckPackageUnlock(id)) {
            engine::Task<bool> unlocking = UnlockPackage(id, true, true);
            (void)co_await unlocking;
        }
        ++counted;
        if (onProgress)
            onProgress(0.2f + 0.4f * std::min(static_cast<float>(counted) / static_cast<float>(n), 1.0f),
                       ReadingMessage);
    }
    if (counted > 0) {
        engine::Task<bool> saving = SaveProgress();
        (void)co_await saving;
    }
}

engine::Task<void> ChapterPackagesManager::InitializeUnlockedPackageMedia(ProgressSink onProgress) {
    const std::vector<std::string> ids = _progress.UnlockedPackageIds;
    const int m = static_cast<int>(ids.size());
    int counted = 0;
    bool initialized = false;
    for (const std::string& id : ids) {
        if (!_progress.Find(id)) {
            engine::Task<void> creating = InitializePackageChapters(id, true);
            co_await creating;
            initialized = true;
        }
        ++counted;
        if (onProgress)
            onProgress(0.6f + 0.4f * std::min(static_cast<float>(counted) / static_cast<float>(m), 1.0f),
                       DoneMessage);
    }
    if (initialized) {
        engine::Task<bool> saving = SaveProgress();
        (void)co_await saving;
    }
}

engine::Task<bool> ChapterPackagesManager::UnlockPackage(std::string packageId, bool waitForCompletion,
                                                         bool skipSave) {
    if (CheckPackageUnlock(packageId) || _unlockingPackages.count(packageId)) co_return true;
    if (!FindPackage(packageId)) {
        engine::Debug::LogError(std::string(kPrefix) + "图包不存在: " + packageId);
        co_return false;
    }
    _unlockingPackages.insert(packageId);
    const bool hadRecord = _progress.Find(packageId) != nullptr;
    try {
        engine::Task<void> creating = InitializePackageChapters(packageId, true);
        co_await creating;
    } catch (...) {
        _unlockingPackages.erase(packageId);
        throw;
    }
    _unlockingPackages.erase(packageId);
    // Recorded as unlocked only with its chapters: a record without any would be saved unlocked with
    // nothing in it to play or unlock.
    std::shared_ptr<MediaPackageProgress> record = _progress.Find(packageId);
    if (!record || record->Chapters.empty()) {
        if (record && !hadRecord) _progress.PackageProgress->erase(packageId);
        engine::Debug::LogError(std::string(kPrefix) + "图包没有章节，不解锁: " + packageId);
        co_return false;
    }
    if (!CheckPackageUnlock(packageId)) _progress.UnlockedPackageIds.push_back(packageId);
    bool saved = true;
    if (!skipSave) {
        engine::Task<bool> saving = SaveProgress();
        saved = co_await saving;
    }
    if (waitForCompletion) {
        // A stalled service must not hold the boot: the wait is bounded, the work goes on by itself.
        auto wait = std::make_shared<UnlockWait>();
        StartInBackground(RunAwaitedUnlock(packageId, wait));
        const double start = engine::Time::realtimeSinceStartup();
        while (!wait->done && engine::Time::realtimeSinceStartup() - start < PreloadWaitSeconds) {
            auto next = engine::NextFrame();
            co_await next;
        }
        if (!wait->done) {
            wait->gaveUp = true;
            engine::Debug::LogWarning(fmt::format("{}图包首个媒体 {} 秒内未完成，后台继续: {}", kPrefix,
                                                  PreloadWaitSeconds, packageId));
        }
    } else {
        StartInBackground(UnlockPackageWork(packageId, true));
    }
    RaiseGuarded(OnPackageUnlocked, packageId);
    if (!saved) {
        // Unlocked for this run; the answer says the store does not hold it yet (the next save of the
        // progress writes it).
        engine::Debug::LogError(std::string(kPrefix) + "图包解锁未保存: " + packageId);
        co_return false;
    }
    engine::Debug::Log(std::string(kPrefix) + "图包解锁成功: " + packageId);
    co_return true;
}

engine::Task<void> ChapterPackagesManager::RunAwaitedUnlock(std::string packageId,
                                                            std::shared_ptr<UnlockWait> wait) {
    std::exception_ptr failure;
    try {
        engine::Task<void> work = UnlockPackageWork(packageId, false);
        co_await work;
    } catch (...) {
        failure = std::current_exception();
    }
    wait->done = true;
    if (wait->gaveUp) {
        engine::Task<bool> saving = SaveProgress();
        (void)co_await saving;
    }
    if (failure) std::rethrow_exception(failure);
}

engine::Task<void> ChapterPackagesManager::UnlockPackageAsync(std::string packageId) {
    engine::Task<void> work = UnlockPackageWork(std::move(packageId), true);
    co_await work;
}

engine::Task<void> ChapterPackagesManager::UnlockPackageWork(std::string packageId, bool save) {
    engine::Task<std::shared_ptr<MediaItemList>> listing = LoadNextChapterResource(packageId);
    (void)co_await listing;
    engine::Task<std::shared_ptr<MediaResource>> covering = LoadChapterCoverResource(packageId, 1);
    (void)co_await covering;
    engine::Task<bool> unlocking = UnlockChapterItemCore(packageId, 1, 0, save);
    (void)co_await unlocking;
}

engine::Task<bool> ChapterPackagesManager::UnlockChapterItem(std::string packageId, int chapterId,
                                                             int mediaIndex) {
    engine::Task<bool> unlocking = UnlockChapterItemCore(std::move(packageId), chapterId, mediaIndex, true);
    co_return co_await unlocking;
}

engine::Task<bool> ChapterPackagesManager::UnlockChapterItemCore(std::string packageId, int chapterId,
                                                                 int mediaIndex, bool save) {
    engine::Debug::Log(fmt::format("{}单个节处理: packageId:{}  chapterId：{}  Index：{}", kPrefix, packageId,
                                   chapterId, mediaIndex));
    if (!_progress.Find(packageId)) {
        engine::Debug::LogError(std::string(kPrefix) + "图包进度不存在: " + packageId);
        co_return false;
    }
    std::shared_ptr<MediaChapterProgress> chapter = FindChapter(packageId, chapterId);
    if (!chapter) {
        engine::Debug::LogError(fmt::format("{}章节不存在: {}", kPrefix, chapterId));
        co_return false;
    }
    // An empty list is one not loaded yet (an offline first boot, say), not a chapter with everything
    // unlocked: it is loaded first, waiting for a load already under way.
    const auto key = std::make_pair(packageId, chapterId);
    for (int attempt = 0; chapter->Items.empty() && attempt < 2; ++attempt) {
        while (_chaptersFetching.count(key)) {
            auto next = engine::NextFrame();
            co_await next;
        }
        if (!chapter->Items.empty()) break;
        engine::Task<std::shared_ptr<MediaItemList>> loading = LoadChapterResource(packageId, chapterId);
        (void)co_await loading;
    }
    if (chapter->Items.empty()) {
        engine::Debug::LogError(
            fmt::format("{}章节媒体列表为空，无法解锁: {}-{}-{}", kPrefix, packageId, chapterId, mediaIndex));
        co_return false;
    }
    if (chapter->State == ChapterState::Locked) chapter->State = ChapterState::Unlocked;
    if (chapter->TotalMedia() == mediaIndex + 2) {
        // The next chapter's list is ready by the time this one ends.
        StartInBackground([](ChapterPackagesManager* self, std::string id) -> engine::Task<void> {
            engine::Task<std::shared_ptr<MediaItemList>> listing = self->LoadNextChapterResource(id);
            (void)co_await listing;
        }(this, packageId));
    }
    PreloadSectionSlideTransitionData(packageId, chapterId, mediaIndex + 1);

    // A refetch may rebuild the list while an item downloads: the items are taken as they stand now.
    const MediaItemList items = chapter->Items;
    for (const std::shared_ptr<ChapterMediaItem>& item : items) {
        if (!item) continue;
        const bool locked = item->State == MediaItemState::Locked;
        if (!(item->Index == mediaIndex || (item->Index < mediaIndex && locked))) continue;
        item->Unlock();
        // Only a change is announced and counted; an item unlocked before is only downloaded again,
        // which finds its files.
        if (locked) {
            ++_progress.TotalMediaUnlocked;
            RaiseGuarded(OnMediaUnlocked, packageId, chapterId, item->Index);
        }
        engine::Task<bool> downloading = DownloadMedia(packageId, chapterId, item->Index);
        (void)co_await downloading;
    }
    if (chapter->AreAllMediaUnlocked()) {
        engine::Task<void> completing = CompleteChapter(packageId, chapterId);
        co_await completing;
    }
    if (save) {
        // The answer follows the store: an unlock it did not keep answers false (the state stays in
        // memory and the next save of the progress writes it).
        engine::Task<bool> saving = SaveProgress();
        const bool saved = co_await saving;
        co_return saved;
    }
    co_return true;
}

engine::Task<void> ChapterPackagesManager::CompleteChapter(std::string packageId, int chapterId) {
    std::shared_ptr<MediaPackageProgress> package = _progress.Find(packageId);
    if (!package) throw std::runtime_error("no progress of the package " + packageId);
    if (std::shared_ptr<MediaChapterProgress> chapter = FindChapter(packageId, chapterId)) {
        chapter->State = ChapterState::Completed;
        RaiseGuarded(OnChapterCompleted, packageId, chapterId);
    }
    if (package->CompletedChapters() == package->TotalChapters()) {
        package->State = PackageState::Completed;
        package->CompleteTime = engine::DateTime::UtcNow();
    }
    co_return;
}

}  // namespace game
