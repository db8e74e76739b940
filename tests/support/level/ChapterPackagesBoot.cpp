/*
 * Fabricates what finished downloads leave behind, then lets the real manager boot from it.
 * BootChapterPackages resets the manager, writes small pictures to the package storage and the
 * cover cache, stores a matching progress record in the preferences, and only then starts the
 * boot. Record and disk are tied by the relative paths of the pictures, so the two must change
 * together. ForgetChapterPackages lets background work end before it resets the manager.
 */
#include "tests/support/level/ChapterPackagesBoot.h"

#include "game/ChapterPackages/ChapterPackagesManager.h"
#include "game/ChapterPackages/FileCacheManager.h"
#include "game/ChapterPackages/StoredMediumIdentity.h"
#include "game/ChapterPackages/QvbMediaUtils.h"
#include "game/Config/AppConfig.h"
#include "game/Config/ConfigurationDataStore.h"
#include "game/Core/Utils.h"

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/resources/CpuImage.h"
#include "engine/resources/ImageEncoding.h"
#include "engine/storage/Storage.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Two by two pixels at four bytes each give the 16 bytes, all set to 180. The size is kept tiny
// because the same bytes are written for every item, thumbnail and cover.
std::vector<std::uint8_t> Png() {
    engine::CpuImage image;
    image.width = image.height = 2;
    image.pixels.assign(16, 180);
    return engine::EncodePng(image);
}

// The parent folders come first, since an ofstream does not create them. A file already there is
// replaced.
void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void BootChapterPackages(const std::vector<std::string>& packages) {
    using namespace game;
    ChapterPackagesManager* manager = ChapterPackagesManager::Instance();
    manager->ResetForTests();
    FileCacheManager* cache = FileCacheManager::Instance();
    cache->Initialize();
    // Without a loaded configuration nothing is planted, and the manager boots on whatever the
    // preferences already hold.
    const std::shared_ptr<ChapterPackagesConfig> config = AppConfig::Data().ChapterPackagesConfig.Data();
    if (config) {
        // Named packages are appended only when absent, so none is built or listed as unlocked
        // twice on their account: preload {A} with packages {A, B} gives {A, B}.
        std::vector<std::string> ids = config->Management.PreloadPackageIds;
        for (const std::string& id : packages)
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        const fs::path root =
            fs::path(engine::Application::persistentDataPath()) / LocalStoragePath::STORAGE_PACKAGES_PATH;
        const std::vector<std::uint8_t> png = Png();
        const engine::DateTime now = engine::DateTime::UtcNow();
        MediaProgressData progress;
        progress.PackageProgress.emplace();
        for (const std::string& id : ids) {
            const MediaPackageConfig* package = nullptr;
            for (const MediaPackageConfig& p : config->Packages)
                if (p.Id == id) package = &p;
            // An id that the configuration does not know, or a package without a Count, is passed
            // over silently and gets neither files nor a record.
            if (!package || !package->Count) continue;
            auto record = std::make_shared<MediaPackageProgress>();
            record->PackageId = id;
            record->State = PackageState::Unlocked;
            record->UnlockTime = now;
            // Chapter ids start at 1 and run up to ChapterCount, whatever the Chapters list holds.
            // A chapter without an entry there keeps the default of two pictures.
            for (int c = 1; c <= package->Count->ChapterCount; ++c) {
                auto chapter = std::make_shared<MediaChapterProgress>();
                chapter->ChapterId = c;
                chapter->LastMediaUpdateTime = now;
                int count = 2;
                const MediaChapterConfig* chapterConfig = nullptr;
                for (const MediaChapterConfig& ch : package->Chapters)
                    if (ch.Id == c) chapterConfig = &ch;
                if (chapterConfig) count = chapterConfig->Count;
                for (int i = 0; i < count; ++i) {
                    // Package A, chapter 1, item 0 gives A/1/0.png and A/1/0_thumbnail.png. Each
                    // string serves three times: below root as the file, after "/media/" as the
                    // resource's address, and unchanged as its local path.
                    const std::string medium = fmt::format("{}/{}/{}.png", id, c, i);
                    const std::string thumbnail = fmt::format("{}/{}/{}_thumbnail.png", id, c, i);
                    Write(root / medium, png);
                    Write(root / thumbnail, png);
                    auto item = std::make_shared<ChapterMediaItem>();
                    item->Index = i;
                    item->MediaResource = std::make_shared<MediaResource>();
                    // Chapter 2, item 0 gets the Id "207". The package is part of the Hid only, as
                    // in "fx-A-2-0".
                    item->MediaResource->Id = fmt::format("{}{}{}", c, i, 7);
                    item->MediaResource->Hid = fmt::format("fx-{}-{}-{}", id, c, i);
                    item->MediaResource->MediaData = std::make_shared<MediaResourceData>(
                        "/media/" + medium, QvbResourceType::Image, now.AddDays(365));
                    item->MediaResource->MediaData->SetLocalMediaPath(medium);
                    item->MediaResource->ThumbnailMediaData = std::make_shared<MediaResourceData>(
                        "/media/" + thumbnail, QvbResourceType::Image, now.AddDays(365));
                    item->MediaResource->ThumbnailMediaData->SetLocalMediaPath(thumbnail);
                    // As a download leaves them: each file with the record of its medium.
                    (void)StoredMediumIdentity::Record((root / medium).string(), *item->MediaResource);
                    (void)StoredMediumIdentity::Record((root / thumbnail).string(), *item->MediaResource);
                    chapter->Items.push_back(std::move(item));
                }
                if (chapterConfig && chapterConfig->CoverMedia) {
                    // A cover is looked up in the cache by an id made from its Hid or from its
                    // URL, depending on ResourceFrom, so the picture must be saved under the same
                    // kind of id. A missing value counts as empty text.
                    const std::string value = chapterConfig->CoverMedia->Value.value_or("");
                    const bool byHid = MediaChapterCoverConfig::ParseResourceFrom(
                                           chapterConfig->CoverMedia->ResourceFrom.text) == ResourceFrom::Hid;
                    const std::string cacheId =
                        byHid ? FileCacheManager::GetCacheId(value, QvbResourceType::Image, false)
                              : FileCacheManager::GetUrlCacheId(value);
                    if (!cacheId.empty()) (void)cache->SaveToCache(cacheId, png);
                    // A video cover's frame is already taken.
                    Write(root / fmt::format("{}/{}/cover_{}_thumbnail.png", id, c, c), png);
                }
                record->Chapters.push_back(std::move(chapter));
            }
            // Read after the loop, once the record holds all its chapters.
            record->CurrentChapterIndex = record->TotalChapters();
            (*progress.PackageProgress)[id] = record;
            progress.UnlockedPackageIds.push_back(id);
        }
        progress.LastSaveTime = now;
        // This has to be stored before LoadOnBootAsync below, or the boot would not find the
        // planted packages.
        engine::Storage::Prefs().SetString(ChapterPackagesManager::ProgressKey, Utils::ToJson(progress));
    }
    engine::Task<bool> booting = manager->LoadOnBootAsync(nullptr);
    // A failed ASSERT leaves only this function, so the caller carries on and has to check for the
    // failure itself if it matters there.
    ASSERT_TRUE(engine::Runtime::PumpUntil([&] { return booting.IsCompleted(); }, 10.0));
    ASSERT_TRUE(booting.Result());
}

void ForgetChapterPackages() {
    using namespace game;
    ChapterPackagesManager* manager = ChapterPackagesManager::Existing();
    if (!manager) return;
    // Work still running would otherwise meet a manager that was reset under it. EXPECT is used so
    // that the reset still happens when the 20 seconds run out.
    EXPECT_TRUE(engine::Runtime::PumpUntil([&] { return manager->BackgroundWorkRunning() == 0; }, 20.0));
    manager->ResetForTests();
}

}  // namespace testing_support
