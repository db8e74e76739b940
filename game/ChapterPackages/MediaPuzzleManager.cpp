/*
 * Turns the media service's answer for one puzzle into items held in memory, and works out where
 * their local files lie. RequestPackageResourcesOnly sends the request and waits; its success
 * callback builds the items and hands them to ReplacePuzzleItems, which changes the list that both
 * GetMediaPuzzleItem look-ups search. New items carry addresses and a download status but no
 * LocalFile, so IsDownloadedAndExists answers false for them until a local file is set.
 */
#include "game/ChapterPackages/MediaPuzzleManager.h"

#include "game/ChapterPackages/QvbMediaUtils.h"

#include "game/Core/UserGameDataController.h"
#include "game/Network/NetworkService.h"
#include "game/Network/QvbMediaFetchService.h"

#include "engine/async/Async.h"
#include "engine/core/Application.h"
#include "engine/log/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

namespace game {

namespace fs = std::filesystem;

namespace {

// A relative path is joined to the puzzle folder without a check that the file is there, so a
// result does not prove that a file exists; callers ask FileExists for that.
std::optional<std::string> FullPathOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    fs::path p(path);
    if (p.is_absolute() && fs::exists(p, ec)) return path;
    // A rooted path whose file is missing joins to itself.
    return (fs::path(MediaPuzzleManager::GetMediaPuzzlePersistentDataPath()) / p).string();
}

// The error_code overload turns a file system error into false instead of an exception, and a
// folder at that path counts as no file.
bool FileExists(const std::optional<std::string>& path) {
    std::error_code ec;
    return path && fs::is_regular_file(*path, ec);
}

}  // namespace

std::optional<std::string> MediaPuzzleLocalFile::GetFullPath() const {
    return FullPathOf(Path);
}

std::optional<std::string> MediaPuzzleLocalFile::GetFullCoverPath() const {
    return FullPathOf(Cover);
}

// An empty cover answers None without keeping it, so a cover set later is still recognised. Once a
// kind has been kept, changing Cover no longer changes the answer; reset _resType and
// _fileExtension together with it.
QvbResourceType MediaPuzzleLocalFile::ResType() {
    if (_resType) return *_resType;
    if (Cover.empty()) return QvbResourceType::None;
    _resType = QvbMediaUtils::GetMeidaResTypeByPathOrUrl(Cover);
    return *_resType;
}

std::string MediaPuzzleLocalFile::FileExtension() {
    if (_fileExtension) return *_fileExtension;
    if (Cover.empty()) return {};
    _fileExtension = QvbMediaUtils::GeMediaExtByPathOrUrl(Cover);
    return *_fileExtension;
}

// Looks at the disk and ignores the IsDownloaded flag. The kind comes from the cover, so an item
// whose cover is empty and whose kind was not kept before is judged by its main file alone. Not
// const, because ResType may store the kind.
bool MediaPuzzleItem::IsDownloadedAndExists() {
    if (!LocalFile || LocalFile->Path.empty() || !FileExists(LocalFile->GetFullPath())) return false;
    if (LocalFile->ResType() == QvbResourceType::Image)
        return !LocalFile->Cover.empty() && FileExists(LocalFile->GetFullCoverPath());
    return true;
}

std::string MediaPuzzleManager::GetMediaPuzzlePersistentDataPath() {
    return (fs::path(engine::Application::persistentDataPath()) / LocalStoragePath::STORAGE_PUZZLE_PATH)
        .string();
}

// The pointer leads into the vector itself. ReplacePuzzleItems erases and appends there, so do not
// hold the pointer across a fetch.
MediaPuzzleItem* MediaPuzzleManager::GetMediaPuzzleItem() {
    for (MediaPuzzleItem& item : _mediaPuzzleItems)
        if (!item.IsFetched) return &item;
    return nullptr;
}

MediaPuzzleItem* MediaPuzzleManager::GetMediaPuzzleItem(const std::string& id) {
    for (MediaPuzzleItem& item : _mediaPuzzleItems)
        if (item.Id == id) return &item;
    return nullptr;
}

void MediaPuzzleManager::RequestMediaPuzzleResources(const std::function<void(bool)>& onComplete) {
    if (onComplete) onComplete(false);
}

void MediaPuzzleManager::ReplacePuzzleItems(const std::string& puzzleId, std::vector<MediaPuzzleItem> items) {
    // The underscore keeps ids with a common beginning apart: replacing puzzle "p1" removes "p1_7"
    // but leaves "p10_7".
    const std::string prefix = puzzleId + "_";
    std::erase_if(_mediaPuzzleItems,
                  [&](const MediaPuzzleItem& item) { return item.Id.starts_with(prefix); });
    for (MediaPuzzleItem& item : items) _mediaPuzzleItems.push_back(std::move(item));
}

engine::Task<void> MediaPuzzleManager::RequestPackageResourcesOnly(MediaPuzzleConfig packageConfig) {
    const std::string puzzleId = packageConfig.Id;
    try {
        std::shared_ptr<PlayerData> player = UserGameDataController::GetUserData();
        // A missing player, or one without an id, still makes a request, under the shared name
        // "default_user".
        std::string uid = player && player->Id ? *player->Id : std::string("default_user");
        QvbMediaFetchService::MediaFetchItemV3 item{packageConfig.ResTag, packageConfig.Count, std::nullopt,
                                                    false};

        // Shared by both callbacks and the wait below. Each callback sets it before doing anything
        // else, so an early return does not leave the coroutine waiting.
        auto done = std::make_shared<bool>(false);
        // The answer may come after this manager died with its object: it then changes nothing.
        engine::Ref<MediaPuzzleManager> self(this);
        QvbMediaFetchService::Instance()->FetchMediaV3(
            uid, std::string(NetworkService::EndpointUrls::ResourceV3SyncEndpoint), {item},
            [self, done, packageConfig](const QvbMediaFetchService::UrlsMap& urls) {
                *done = true;
                auto it = urls.find(packageConfig.ResTag);
                engine::Debug::Log(fmt::format(
                    "[ImgPackageManager] Successfully fetched image URLs for package {0}, Count: {1}",
                    packageConfig.Id, it == urls.end() ? std::string() : std::to_string(it->second.size())));
                // An answer without the tag keeps the puzzle's earlier items, as a failed request
                // does; a tag with an empty list goes on and clears them.
                if (it == urls.end()) return;
                std::vector<MediaPuzzleItem> items;
                // A negative Count is raised to 0 before the conversion to an unsigned size, where
                // it would become huge. With Count 5 and 3 addresses, 3 items are made; with Count
                // 2, the first 2.
                std::size_t take = std::min<std::size_t>(it->second.size(), std::max(packageConfig.Count, 0));
                for (std::size_t i = 0; i < take; ++i) {
                    const MediaSourceUrlItem& medium = it->second[i];
                    MediaPuzzleItem puzzleItem;
                    puzzleItem.Id = packageConfig.Id + "_" + std::to_string(medium.id);
                    puzzleItem.UrlFile.id = medium.id;
                    puzzleItem.UrlFile.l = medium.l;
                    puzzleItem.UrlFile.s = medium.s;
                    puzzleItem.UrlFile.v = medium.v;
                    puzzleItem.UrlFile.hid = medium.hid;
                    puzzleItem.DownloadStatusInfo = std::make_shared<QvbMediaDownloadStatusInfo>();
                    puzzleItem.DownloadStatusInfo->Id = puzzleItem.Id;
                    items.push_back(std::move(puzzleItem));
                }
                if (MediaPuzzleManager* manager = self.get())
                    manager->ReplacePuzzleItems(packageConfig.Id, std::move(items));
            },
            [done, puzzleId](const std::string& error) {
                *done = true;
                engine::Debug::LogError("[ImgPackageManager] Failed to fetch image URLs for package " +
                                        puzzleId + ": " + error);
            });
        auto waiting = engine::WaitUntil([done] { return *done; });
        co_await waiting;
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            "[ImgPackageManager] Exception occurred while requesting resources for package " + puzzleId +
            ": " + e.what());
    }
}

}  // namespace game
