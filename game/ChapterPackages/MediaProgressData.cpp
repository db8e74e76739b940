/*
 * Works out what the saved progress does not hold directly: full file paths, download checks,
 * chapter counts and the completed share. File paths depend on the storage root, which is asked
 * for again at each use, so the same record can give another full path once the root changes. The
 * counters walk their lists on each call and keep no totals.
 */
#include "game/ChapterPackages/MediaProgressData.h"

#include "game/ChapterPackages/ChapterPackagesManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace game {

namespace {

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

std::string MediaResourceData::StorageRoot() {
    const ChapterPackagesManager* manager = ChapterPackagesManager::Existing();
    return manager ? manager->BaseStoragePath() : std::string();
}

std::string MediaResourceData::LocalMediaPath() const {
    if (localMediaPath_.empty()) return {};
    fs::path recorded(localMediaPath_);
    // An absolute path whose file is gone goes on to the join below, where an absolute right-hand
    // side replaces the root, so the recorded path comes back.
    if (recorded.is_absolute() && IsFile(recorded)) return localMediaPath_;
    return (fs::path(StorageRoot()) / recorded).string();
}

void MediaResourceData::SetLocalMediaPath(const std::string& path) {
    localMediaPath_ = path;
    const std::string root = StorageRoot();
    // Without a root the path stays as given, and a relative path needs no change.
    if (root.empty() || path.empty() || !fs::path(path).is_absolute()) return;
    // Both sides are normalised first because the comparison is purely textual: with root
    // "/data/pkg", "/data/pkg/a/../b/1.mp4" is recorded as "b/1.mp4", while "/data/other/1.mp4"
    // gives "../other/1.mp4" and stays absolute.
    fs::path relative =
        fs::path(path).lexically_normal().lexically_relative(fs::path(root).lexically_normal());
    // A path outside the root keeps its full form: a relative one would climb out of a moved root.
    if (relative.empty() || *relative.begin() == "..") return;
    localMediaPath_ = relative.string();
}

std::optional<std::string> MediaResourceData::StoredLocalMediaPath() const {
    if (localMediaPath_.empty()) return std::nullopt;
    return localMediaPath_;
}

bool MediaResourceData::IsExpired() const {
    // An ExpireTime left at its MinValue default counts as expired.
    return engine::DateTime::UtcNow().Ticks() > ExpireTime.Ticks();
}

bool MediaResourceData::HasLocalFile() const {
    return !localMediaPath_.empty() && IsFile(LocalMediaPath());
}

std::optional<std::string> MediaResourceData::GetDisplayUrl() const {
    // The disk is checked on each call, so a deleted file brings the remote URL back; expiry plays
    // no part.
    if (HasLocalFile()) return LocalMediaPath();
    return MediaUrl;
}

bool ChapterMediaItem::IsDownloaded() const {
    // The state alone is not enough, since the file can vanish after the download.
    return DownloadState == game::DownloadState::Downloaded && MediaResource && MediaResource->MediaData &&
           MediaResource->MediaData->HasLocalFile();
}

int MediaChapterProgress::UnlockedMedia() const {
    // An absent item is not counted here but is in TotalMedia, so one null entry keeps
    // AreAllMediaUnlocked false.
    return static_cast<int>(std::count_if(Items.begin(), Items.end(),
                                          [](const auto& item) { return item && item->IsUnlocked(); }));
}

int MediaChapterProgress::DownloadedMedia() const {
    return static_cast<int>(std::count_if(Items.begin(), Items.end(), [](const auto& item) {
        // Goes by the recorded state without a disk check, unlike ChapterMediaItem::IsDownloaded.
        return item && item->DownloadState == DownloadState::Downloaded;
    }));
}

int MediaPackageProgress::UnlockedChapters() const {
    return static_cast<int>(std::count_if(Chapters.begin(), Chapters.end(), [](const auto& chapter) {
        // Completed chapters count too: Locked, Unlocked and Completed together give 2.
        return chapter && chapter->State != ChapterState::Locked;
    }));
}

int MediaPackageProgress::CompletedChapters() const {
    return static_cast<int>(std::count_if(Chapters.begin(), Chapters.end(), [](const auto& chapter) {
        return chapter && chapter->State == ChapterState::Completed;
    }));
}

std::shared_ptr<MediaChapterProgress> MediaPackageProgress::GetCurrentChapter() const {
    // Even for an index in range the entry itself may be null.
    if (CurrentChapterIndex < 0 || CurrentChapterIndex >= TotalChapters()) return nullptr;
    return Chapters[static_cast<std::size_t>(CurrentChapterIndex)];
}

bool MediaPackageProgress::UnlockNextChapter() {
    const int next = CurrentChapterIndex + 1;
    // All checks come before the index moves; a null entry fails like the end. With three
    // chapters, index 1 moves to 2, and from 2 the call returns false.
    if (next < 0 || next >= TotalChapters() || !Chapters[static_cast<std::size_t>(next)]) return false;
    CurrentChapterIndex = next;
    Chapters[static_cast<std::size_t>(next)]->State = ChapterState::Unlocked;
    return true;
}

std::shared_ptr<MediaPackageProgress> MediaProgressData::Find(const std::string& packageId) const {
    // No map at all reads the same as an unknown id.
    if (!PackageProgress) return nullptr;
    auto it = PackageProgress->find(packageId);
    return it == PackageProgress->end() ? nullptr : it->second;
}

float ChapterPackageInfo::ProgressPercentage() const {
    if (!Data || Data->TotalChapters() == 0) return 0.0f;
    // A fraction, not a percentage: 1 of 4 chapters gives 0.25, where integer division would give
    // 0.
    return static_cast<float>(Data->CompletedChapters()) / static_cast<float>(Data->TotalChapters());
}

}  // namespace game
